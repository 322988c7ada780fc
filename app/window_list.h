// Every window of the program, registered by name: the one place that knows
// them all.
#pragma once

namespace forms {
class Context;
}  // namespace forms

namespace quorbit {

// Registers every window of the program by name.
void register_windows(forms::Context& ctx);

}  // namespace quorbit

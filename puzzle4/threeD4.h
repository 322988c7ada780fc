// The four-number puzzle window.
#pragma once

namespace forms {
class Context;
}

namespace quorbit {

// Registers the four-number window by name.
void register_four_number_window(forms::Context& ctx);

}  // namespace quorbit

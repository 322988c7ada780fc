// The animated tutorials: the puzzle tutorial and the warm-up tutorial.
#pragma once

namespace forms {
class Context;
}

namespace quorbit {

// Registers the tutorials' windows by name.
void register_tutorial_windows(forms::Context& ctx);

}  // namespace quorbit

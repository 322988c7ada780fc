// The help pages, the no-solution page and the About box.
#pragma once

namespace forms {
class Context;
}

namespace quorbit {

// Registers the help pages' windows by name.
void register_help_windows(forms::Context& ctx);

}  // namespace quorbit

// The five-number puzzle window.
#pragma once

namespace forms {
class Context;
}

namespace quorbit {

// Registers the five-number window by name.
void register_five_number_window(forms::Context& ctx);

}  // namespace quorbit

#include "help/help_pages.h"

namespace quorbit {

void register_help_windows(forms::Context&) {}

}  // namespace quorbit

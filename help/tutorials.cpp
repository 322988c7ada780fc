#include "help/tutorials.h"

namespace quorbit {

void register_tutorial_windows(forms::Context&) {}

}  // namespace quorbit

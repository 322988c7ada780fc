#include "puzzle4/threeD4.h"

namespace quorbit {

void register_four_number_window(forms::Context&) {}

}  // namespace quorbit

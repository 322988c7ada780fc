#include "puzzle5/threeDS.h"

namespace quorbit {

void register_five_number_window(forms::Context&) {}

}  // namespace quorbit

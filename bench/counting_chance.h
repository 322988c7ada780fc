// A seeded chance that counts the fractions it hands out, so that a
// benchmark can report how many draws a problem costs.
#pragma once

#include <cstdint>

#include "forms/services.h"

namespace bench_support {

class CountingChance : public forms::Chance {
public:
    explicit CountingChance(std::uint64_t seed) : chance_(seed) {}
    double random_fraction() override {
        ++draws;
        return chance_.random_fraction();
    }
    void reseed() override {}
    std::int64_t draws = 0;

private:
    forms::SeededChance chance_;
};

}  // namespace bench_support

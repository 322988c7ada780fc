// A chance for the rule tests: it hands out the fractions it is told, once
// each and in order. A draw beyond the script fails the test by an exception,
// which also ends a generator that would otherwise start over for ever; a
// reseed fails the test, since drawing a problem must never reseed.
//
// A test derives its own script language from it:
//   class Draws : public testing_support::StrictDraws<Draws> { ... };
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/services.h"

namespace testing_support {

template <class Self>
class StrictDraws : public forms::Chance {
public:
    // The next draw of a whole number from 1 to range gives value.
    Self& then(int value, int range) {
        fractions_.push_back(range == 0 ? 0.5 : (value - 0.5) / range);
        return self();
    }
    Self& fraction(double r) {
        fractions_.push_back(r);
        return self();
    }

    double random_fraction() override {
        if (next_ == fractions_.size()) {
            throw std::runtime_error("draw " + std::to_string(next_ + 1) + " is not scripted");
        }
        return fractions_[next_++];
    }
    void reseed() override { ADD_FAILURE() << "drawing a problem reseeded its chance"; }

    // Draws scripted and not yet taken.
    std::size_t left() const { return fractions_.size() - next_; }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    std::vector<double> fractions_;

private:
    std::size_t next_ = 0;
};

}  // namespace testing_support

/*
 * Implements the real clock and the two chances. SystemClock reads a steady clock for spans and
 * the local calendar for the date, which format_date writes month first. random_whole builds on
 * whatever random_fraction a Chance gives.
 */
#include "forms/services.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace forms {

std::int64_t SystemClock::now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string SystemClock::date_text() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return format_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string format_date(int year, int month, int day) {
    char text[16];
    // Example: year 2026, month 3, day 7 gives "03-07-2026".
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

int Chance::random_whole(int k) {
    // With r in [0, 1), k * r + 1 lies in [1, k + 1) and truncation gives 1 to k; for k = 6 and r
    // = 0.5 it is 4.
    return static_cast<int>(k * random_fraction() + 1);
}

SeededChance::SeededChance() { reseed(); }

double SeededChance::random_fraction() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

void SeededChance::reseed() {
    using namespace std::chrono;
    engine_.seed(static_cast<std::uint64_t>(
        high_resolution_clock::now().time_since_epoch().count()));
}

double ScriptedChance::random_fraction() {
    if (values_.empty()) return 0.0;
    // The index wraps, so three values come back as v0, v1, v2, v0 and on.
    double r = values_[next_ % values_.size()];
    ++next_;
    return r;
}

}  // namespace forms

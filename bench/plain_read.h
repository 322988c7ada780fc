// The baseline that reading the player file is measured against: every line
// of the same file read with std::getline and nothing else done with it,
// timed in the same run, since absolute times drift with the machine's load.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

inline std::size_t plain_read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t bytes = 0;
    while (std::getline(in, line)) bytes += line.size();
    return bytes;
}

// The processor time of this thread, in seconds: the time the thread is
// kept waiting on a busy machine is not counted.
inline double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The processor seconds that work takes.
double seconds_of(const auto& work) {
    const double start = thread_seconds();
    work();
    return thread_seconds() - start;
}

// The middle value; the mean of the two middle ones for an even count.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    double value = values[middle];
    if (values.size() % 2 == 0) value = (value + *std::max_element(values.begin(), values.begin() + middle)) / 2;
    return value;
}

// Some work against the plain read of a file, round after round: the reads
// and the work take turns (read, work, read, work, ..., read), and each round
// sets its work against the mean of the reads just before and just after it,
// so that a change in the machine's pace touches both sides of a ratio alike.
// The median of the rounds' ratios leaves out the few that something else
// running at the time disturbed.
class AgainstPlainRead {
public:
    // The file is read once untimed, to have it in the page cache.
    explicit AgainstPlainRead(std::string path) : path_(std::move(path)) {
        plain_read(path_);
        before_ = timed_read();
    }

    // Times one round of work and the read after it; returns the processor
    // seconds of the work.
    double round(const auto& work) {
        const double took = seconds_of(work);
        const double after = timed_read();
        const double plain = (before_ + after) / 2;
        ratios_.push_back(took / plain);
        plain_.push_back(plain);
        before_ = after;
        return took;
    }

    double ratio() const { return median(ratios_); }
    double plain_seconds() const { return median(plain_); }
    double lowest_ratio() const { return ratios_.empty() ? 0 : *std::min_element(ratios_.begin(), ratios_.end()); }
    double highest_ratio() const { return ratios_.empty() ? 0 : *std::max_element(ratios_.begin(), ratios_.end()); }

private:
    double timed_read() const {
        return seconds_of([&] { plain_read(path_); });
    }

    std::string path_;
    double before_ = 0;
    std::vector<double> ratios_;
    std::vector<double> plain_;
};

}  // namespace bench_support

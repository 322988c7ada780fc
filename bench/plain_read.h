// The baseline that reading the player file is measured against: every line
// of the same file read with std::getline and nothing else done with it,
// timed in the same run, since absolute times drift with the machine's load.
#pragma once

#include <time.h>

#include <cstddef>
#include <fstream>
#include <string>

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

}  // namespace bench_support

// The baseline that reading the player file is measured against: every line
// of the same file read with std::getline and nothing else done with it,
// timed in the same run, since absolute times drift with the machine's load.
#pragma once

#include <chrono>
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

// The seconds that work takes.
double seconds_of(const auto& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench_support

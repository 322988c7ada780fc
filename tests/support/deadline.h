// A guard for code that must never hang: when the guarded scope has not ended
// in time, the test program says what hung and ends at once, so that the fault
// fails the test instead of stopping the whole run for ever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class Deadline {
public:
    Deadline(std::chrono::seconds limit, std::string what)
        : what_(std::move(what)), watchdog_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (cv_.wait_for(lock, limit, [this] { return done_; })) return;
              std::fprintf(stderr, "\n%s: still running after %lld seconds, stopped\n",
                           what_.c_str(), static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          }) {}

    ~Deadline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        watchdog_.join();
    }

    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread watchdog_;  // last, so that it starts after everything it uses
};

}  // namespace testing_support

// What the real-server sound test and the latency benchmark share: a client of
// the audio server of their own (to record its output, to play reference
// sounds beside the game's, and to list the server's streams), and the
// reading of a recording.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

namespace soundlab {

constexpr int RATE = 22050;  // the rate of the cues and of every recording
using Clock = std::chrono::steady_clock;
double ms_between(Clock::time_point from, Clock::time_point to);
void sleep_until(Clock::time_point t);
void sleep_ms(double ms);

// A connection to the server (PULSE_SERVER) on a thread of its own.
class Client {
public:
    explicit Client(const std::string& application_name);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Connects, waiting up to the limit; false with the reason when not.
    bool connect(double limit_ms, std::string& error);

    void lock();
    void unlock();
    // Waits, unlocked, for an operation to finish; false when it did not
    // within the limit (the operation is then cancelled).
    bool finish(pa_operation* operation, double limit_ms);

    pa_context* context() const { return context_; }
    pa_threaded_mainloop* loop() const { return loop_; }

private:
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

// A stream playing into the server, as a desktop's volume mixer lists it.
struct SinkInput {
    std::uint32_t index = 0;
    std::string application;  // application.name
    std::string role;         // media.role
    std::string media;        // media.name
};
bool list_sink_inputs(Client& client, std::vector<SinkInput>& inputs, double limit_ms = 10000);

// The names in the server's sample cache.
bool list_samples(Client& client, std::vector<std::string>& names, double limit_ms = 10000);

// Takes a sound out of the server's sample cache.
bool remove_sample(Client& client, const std::string& name, double limit_ms = 10000);

// Puts 16-bit mono samples at RATE into the server's sample cache under the
// name, and plays them from there.
bool upload_sample(Client& client, const std::string& name, const std::vector<std::int16_t>& samples,
                   std::string& error, double limit_ms = 20000);
void play_sample(Client& client, const std::string& name);

// Records a source of the server (a sink's monitor) at RATE, mono, from
// construction on, and keeps for every piece it receives the time it came.
// From those it tells when each sample was mixed, and where the recording
// lost time: a piece that comes later than all pieces before it, for good,
// means samples that never came.
class Recorder {
public:
    Recorder(Client& client, const std::string& source);
    ~Recorder();
    bool start(std::string& error, double limit_ms = 10000);

    // The samples so far, and the time each was mixed.
    struct Take {
        std::vector<std::int16_t> samples;
        std::vector<std::pair<std::size_t, double>> pieces;  // end index, ms since origin it came
        std::vector<std::size_t> holes;                      // where the server said data was lost
        Clock::time_point origin;
        // The time sample i was mixed, in ms since origin; and the sample
        // mixed at time t.
        double time_of(std::size_t i) const;
        std::size_t index_at(double t) const;
        // Whether the recording lost time or data between these samples.
        bool gap_between(std::size_t from, std::size_t to) const;
        // The offset, at piece k, of the least delay seen within a second on
        // either side: a piece's come time less its length of samples.
        double anchor(std::size_t piece, bool after) const;
    };
    Take take() const;
    // The last samples so far (up to n), and when the last of them came (ms
    // since origin).
    std::pair<std::vector<std::int16_t>, double> tail(std::size_t n) const;

private:
    static void on_read(pa_stream* stream, std::size_t bytes, void* self);
    Client& client_;
    std::string source_;
    pa_stream* stream_ = nullptr;
    mutable std::mutex mutex_;
    Take take_;
};

// ------------------------------------------------------------ reading sound

// The samples of a WAV file of 16-bit mono PCM at RATE (the cues), at the
// level they are played; empty when the bytes are not one.
std::vector<std::int16_t> cue_samples(const std::string& file_name);

// A tone at the frequency, for the length, with short fades; at the level.
std::vector<std::int16_t> tone(double hz, double ms, double level);

// Sound strength in blocks of BLOCK samples. The sound below about 4 kHz is
// what a cue is judged by (low_pass, then block_power: mean squares); the
// reference tone at REFERENCE_HZ, far above it, is judged apart (tone_power:
// the mean square of the tone alone).
constexpr int BLOCK = RATE / 100;
constexpr double REFERENCE_HZ = 8000;
std::vector<float> low_pass(const std::vector<std::int16_t>& samples);
std::vector<double> block_power(const std::vector<float>& samples, std::size_t from, std::size_t blocks);
std::vector<double> tone_power(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t blocks,
                               double hz = REFERENCE_HZ);

// Where the opening of the cue best matches the recording, searched between
// the two indices; -1 when nothing there resembles it.
long find_opening(const std::vector<std::int16_t>& recording, const std::vector<std::int16_t>& cue,
                  std::size_t from, std::size_t to);

// The median and the 95th percentile (nearest rank).
struct Spread {
    double median = 0, p95 = 0;
    std::size_t count = 0;
};
Spread spread(std::vector<double> values);

}  // namespace soundlab

/*
 * Connects to a PulseAudio server through a threaded main loop, records a source with arrival
 * times, and analyses short sounds. Client owns the loop and context. Each helper starts an
 * operation under the loop lock, unlocks, and hands the operation to finish, which waits locked
 * until a callback signals the loop. Recorder appends every fragment the server delivers to a Take
 * under its own mutex, with the sample count and the milliseconds since start. Take turns those
 * pieces into a mapping between sample indices and times. The remaining functions read a cue file,
 * make tones, filter, measure block power, locate a cue in a recording and summarise values.
 */
#include "tools/sound_lab.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "forms/pulse_sound.h"

namespace soundlab {

// Signed: negative when to lies before from.
double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void sleep_until(Clock::time_point t) { std::this_thread::sleep_until(t); }

// Truncated to whole microseconds, so 1.2345 ms sleeps 1234 µs.
void sleep_ms(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(std::int64_t(ms * 1000))); }

// ------------------------------------------------------------------ Client

namespace {

// Wakes every thread blocked in pa_threaded_mainloop_wait; 0 means the signalling thread does not
// wait for an accept.
void signal_loop(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }

// Waits, locked, until the condition holds or the limit passes; the loop's
// callbacks signal it.
template <class Condition>
bool wait_for(pa_threaded_mainloop* loop, double limit_ms, Condition done) {
    // The caller must hold the loop lock, because pa_threaded_mainloop_wait releases it while
    // blocked and takes it back on waking. A 2.5 ms limit becomes 2500 µs.
    auto end = Clock::now() + std::chrono::microseconds(std::int64_t(limit_ms * 1000));
    while (!done()) {
        if (Clock::now() >= end) return false;
        // The loop has no timed wait: a timer wakes this one at least every
        // 50 ms, so that the limit holds when nothing else happens.
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
        timeval when;
        pa_gettimeofday(&when);
        pa_timeval_add(&when, 50 * 1000);
        // A one-shot timer run on the loop thread; it only signals, so the condition is checked
        // again.
        pa_time_event* tick = api->time_new(
            api, &when, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* l) {
                signal_loop(static_cast<pa_threaded_mainloop*>(l));
            },
            loop);
        pa_threaded_mainloop_wait(loop);
        // Freed after every wake, whether the timer or another signal caused it, so at most one
        // timer is pending.
        api->time_free(tick);
    }
    return true;
}

}  // namespace

// No connection is made yet. The state callback signals the loop so that connect's wait wakes on
// each state change. The loop starts last, after the context and its callback exist.
Client::Client(const std::string& application_name) {
    loop_ = pa_threaded_mainloop_new();
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, application_name.c_str());
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), application_name.c_str(), properties);
    pa_proplist_free(properties);
    pa_context_set_state_callback(
        context_, [](pa_context*, void* loop) { signal_loop(static_cast<pa_threaded_mainloop*>(loop)); }, loop_);
    pa_threaded_mainloop_start(loop_);
}

// The state callback is cleared before disconnecting so nothing signals a loop about to be freed.
// The lock is released before stop, which joins the loop thread.
Client::~Client() {
    pa_threaded_mainloop_lock(loop_);
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

// Autospawn is off. The result is false when the connect call fails, when the limit passes, or
// when the state turns bad. The error text comes from the context's errno in each of these cases.
bool Client::connect(double limit_ms, std::string& error) {
    lock();
    bool ok = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
              wait_for(loop_, limit_ms, [&] {
                  pa_context_state_t state = pa_context_get_state(context_);
                  // Stopping on any bad state as well as READY lets a refused connection return
                  // without using the whole limit.
                  return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
              }) &&
              pa_context_get_state(context_) == PA_CONTEXT_READY;
    if (!ok) error = std::string("cannot connect to the audio server: ") + pa_strerror(pa_context_errno(context_));
    unlock();
    return ok;
}

void Client::lock() { pa_threaded_mainloop_lock(loop_); }
void Client::unlock() { pa_threaded_mainloop_unlock(loop_); }

// Takes the caller's reference to a non-null operation and always releases it; a null operation
// counts as failure. The caller must not hold the lock, because this locks itself. On timeout the
// operation is cancelled, so its callback no longer runs once this returns.
bool Client::finish(pa_operation* operation, double limit_ms) {
    if (!operation) return false;
    lock();
    bool done = wait_for(loop_, limit_ms, [&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    if (!done) pa_operation_cancel(operation);
    // Only DONE counts; an operation that ended CANCELLED returns false.
    done = done && pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    unlock();
    return done;
}

// --------------------------------------------------------- the server's lists

bool list_sink_inputs(Client& client, std::vector<SinkInput>& inputs, double limit_ms) {
    // Listing may live on the stack because finish returns only after the operation has ended or
    // been cancelled.
    struct Listing {
        Client* client;
        std::vector<SinkInput> found;
    } listing{&client, {}};
    client.lock();
    pa_operation* operation = pa_context_get_sink_input_info_list(
        client.context(),
        [](pa_context*, const pa_sink_input_info* info, int eol, void* self) {
            auto* l = static_cast<Listing*>(self);
            // The callback runs once per input, then once more with eol set; only that last call
            // signals the waiting thread.
            if (eol) {
                signal_loop(l->client->loop());
                return;
            }
            // A missing property becomes an empty string.
            auto text = [&](const char* key) {
                const char* value = pa_proplist_gets(info->proplist, key);
                return std::string(value ? value : "");
            };
            l->found.push_back({info->index, text(PA_PROP_APPLICATION_NAME), text(PA_PROP_MEDIA_ROLE),
                                text(PA_PROP_MEDIA_NAME)});
        },
        &listing);
    client.unlock();
    if (!client.finish(operation, limit_ms)) return false;
    // On failure the caller's vector is left as it was.
    inputs = std::move(listing.found);
    return true;
}

bool list_samples(Client& client, std::vector<std::string>& names, double limit_ms) {
    struct Listing {
        Client* client;
        std::vector<std::string> found;
    } listing{&client, {}};
    client.lock();
    pa_operation* operation = pa_context_get_sample_info_list(
        client.context(),
        [](pa_context*, const pa_sample_info* info, int eol, void* self) {
            auto* l = static_cast<Listing*>(self);
            if (eol) signal_loop(l->client->loop());
            else l->found.emplace_back(info->name ? info->name : "");
        },
        &listing);
    client.unlock();
    if (!client.finish(operation, limit_ms)) return false;
    names = std::move(listing.found);
    return true;
}

// The callback ignores its success flag, so the result comes from the operation's final state
// alone.
bool remove_sample(Client& client, const std::string& name, double limit_ms) {
    client.lock();
    pa_operation* operation = pa_context_remove_sample(
        client.context(), name.c_str(), [](pa_context*, int, void* loop) { signal_loop(static_cast<pa_threaded_mainloop*>(loop)); },
        client.loop());
    client.unlock();
    return client.finish(operation, limit_ms);
}

// The sample is mono S16LE at RATE, two bytes per sample: 480 samples announce 960 bytes. Upload
// lives on the stack; both callbacks are cleared before it goes out of scope.
bool upload_sample(Client& client, const std::string& name, const std::vector<std::int16_t>& samples,
                   std::string& error, double limit_ms) {
    struct Upload {
        Client* client;
        const std::vector<std::int16_t>* samples;
        bool written = false;
    } upload{&client, &samples};
    std::size_t bytes = samples.size() * 2;
    pa_sample_spec spec{PA_SAMPLE_S16LE, RATE, 1};
    client.lock();
    pa_stream* stream = pa_stream_new(client.context(), name.c_str(), &spec, nullptr);
    bool ok = stream != nullptr;
    if (ok) {
        pa_stream_set_state_callback(
            stream, [](pa_stream*, void* self) { signal_loop(static_cast<Upload*>(self)->client->loop()); }, &upload);
        // The server asks for the whole sample at once.
        pa_stream_set_write_callback(
            stream,
            [](pa_stream* s, std::size_t, void* self) {
                auto* u = static_cast<Upload*>(self);
                // The flag makes the data go out once even if the server asks again.
                if (u->written) return;
                u->written = true;
                pa_stream_write(s, u->samples->data(), u->samples->size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
                // Finishing the upload moves the stream to TERMINATED once the server has stored
                // the sample, which ends the wait below.
                pa_stream_finish_upload(s);
            },
            &upload);
        // Success needs both TERMINATED and a completed write; FAILED or a timeout gives false.
        ok = pa_stream_connect_upload(stream, bytes) >= 0 &&
             wait_for(client.loop(), limit_ms, [&] {
                 pa_stream_state_t state = pa_stream_get_state(stream);
                 return state == PA_STREAM_TERMINATED || state == PA_STREAM_FAILED;
             }) &&
             pa_stream_get_state(stream) == PA_STREAM_TERMINATED && upload.written;
        // Cleared before the unref so that no later callback reaches upload after this returns.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    if (!ok) error = "the server did not take the sample " + name + ": " + pa_strerror(pa_context_errno(client.context()));
    client.unlock();
    return ok;
}

// No result is awaited or returned: the operation's reference is dropped at once.
void play_sample(Client& client, const std::string& name) {
    client.lock();
    if (pa_operation* o = pa_context_play_sample(client.context(), name.c_str(), nullptr, PA_VOLUME_NORM, nullptr, nullptr))
        pa_operation_unref(o);
    client.unlock();
}

// ---------------------------------------------------------------- Recorder

Recorder::Recorder(Client& client, const std::string& source) : client_(client), source_(source) {}

// Nothing to release unless start created a stream.
Recorder::~Recorder() {
    if (!stream_) return;
    client_.lock();
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    if (pa_stream_get_state(stream_) == PA_STREAM_READY) pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    client_.unlock();
}

// The origin is stamped before the stream exists, so every piece time counts from the same moment.
// fragsize asks for 20 ms fragments: at 48000 Hz mono 16-bit that is 960 samples, or 1920 bytes.
// With PA_STREAM_ADJUST_LATENCY the server sizes its latency from that request.
bool Recorder::start(std::string& error, double limit_ms) {
    pa_sample_spec spec{PA_SAMPLE_S16LE, RATE, 1};
    client_.lock();
    take_.origin = Clock::now();
    stream_ = pa_stream_new(client_.context(), "recording", &spec, nullptr);
    bool ok = stream_ != nullptr;
    if (ok) {
        pa_buffer_attr buffer;
        buffer.maxlength = std::uint32_t(-1);  // the server keeps what this one has no time to read
        buffer.fragsize = std::uint32_t(pa_usec_to_bytes(20 * 1000, &spec));
        // -1 leaves these fields, which concern playback, at the server's defaults.
        buffer.tlength = buffer.prebuf = buffer.minreq = std::uint32_t(-1);
        pa_stream_set_state_callback(
            stream_, [](pa_stream*, void* c) { signal_loop(static_cast<Client*>(c)->loop()); }, &client_);
        pa_stream_set_read_callback(stream_, on_read, this);
        ok = pa_stream_connect_record(stream_, source_.c_str(), &buffer, PA_STREAM_ADJUST_LATENCY) >= 0 &&
             wait_for(client_.loop(), limit_ms, [&] { return pa_stream_get_state(stream_) != PA_STREAM_CREATING; }) &&
             pa_stream_get_state(stream_) == PA_STREAM_READY;
    }
    if (!ok) error = "cannot record " + source_ + ": " + pa_strerror(pa_context_errno(client_.context()));
    client_.unlock();
    return ok;
}

// Runs on the loop thread with the loop lock held, draining every readable fragment. Null data
// with a nonzero size is a hole: zeros stand in for it and the hole's first index is recorded.
// Each fragment adds a piece holding the sample count after it and its arrival time. For example,
// 960 samples arriving first at 21.3 ms give the piece (960, 21.3).
void Recorder::on_read(pa_stream* stream, std::size_t, void* self) {
    auto* recorder = static_cast<Recorder*>(self);
    const void* data;
    std::size_t bytes;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        {
            std::lock_guard<std::mutex> hold(recorder->mutex_);
            Take& take = recorder->take_;
            std::size_t n = bytes / 2;
            if (data) {
                auto* samples = static_cast<const std::int16_t*>(data);
                take.samples.insert(take.samples.end(), samples, samples + n);
            } else {
                take.holes.push_back(take.samples.size());
                take.samples.insert(take.samples.end(), n, 0);
            }
            take.pieces.emplace_back(take.samples.size(), ms_between(take.origin, Clock::now()));
        }
        // Each successful peek needs its drop before the next peek; it happens after the mutex is
        // released.
        pa_stream_drop(stream);
    }
}

// Returns a copy under the mutex, so callers can read it while recording goes on.
Recorder::Take Recorder::take() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return take_;
}

// Gives the last n samples, or fewer if fewer exist, with the arrival time of the newest piece (0
// before any).
std::pair<std::vector<std::int16_t>, double> Recorder::tail(std::size_t n) const {
    std::lock_guard<std::mutex> hold(mutex_);
    n = std::min(n, take_.samples.size());
    return {std::vector<std::int16_t>(take_.samples.end() - long(n), take_.samples.end()),
            take_.pieces.empty() ? 0.0 : take_.pieces.back().second};
}

namespace {

constexpr double ANCHOR_SPAN_MS = 1000;  // how far the least delay is sought
constexpr double GAP_MS = 30;            // time lost that counts as a gap

// The arrival time minus the audio duration up to the piece's end: when sample 0 would have been
// captured had this piece arrived without delay. A piece ending at sample 4800 and arriving at 120
// ms gives 20 ms at 48000 Hz. Less delay gives a smaller value.
double piece_offset(const Recorder::Take& take, std::size_t k) {
    return take.pieces[k].second - 1000.0 * double(take.pieces[k].first) / RATE;
}

// Finds the first piece whose end count exceeds i, which is the piece holding sample i; indices
// past the last piece map to the last one. With pieces ending at 960 and 1920: 959 maps to 0, 960
// to 1, and 5000 to 1. pieces must not be empty.
std::size_t piece_of(const Recorder::Take& take, std::size_t i) {
    auto at = std::upper_bound(take.pieces.begin(), take.pieces.end(), i,
                               [](std::size_t v, const auto& p) { return v < p.first; });
    return at == take.pieces.end() ? take.pieces.size() - 1 : std::size_t(at - take.pieces.begin());
}

}  // namespace

// The least offset among pieces that arrived within ANCHOR_SPAN_MS after the given piece, or
// before it when after is false. This picks the least-delayed arrival nearby as the estimate.
double Recorder::Take::anchor(std::size_t piece, bool after) const {
    double t = pieces[piece].second;
    double least = piece_offset(*this, piece);
    if (after) {
        for (std::size_t k = piece; k < pieces.size() && pieces[k].second <= t + ANCHOR_SPAN_MS; ++k)
            least = std::min(least, piece_offset(*this, k));
    } else {
        // Walks k from piece down to 0 without wrapping the unsigned index.
        for (std::size_t k = piece + 1; k-- > 0 && pieces[k].second >= t - ANCHOR_SPAN_MS;)
            least = std::min(least, piece_offset(*this, k));
    }
    return least;
}

// Sample i's capture time in milliseconds from the origin: its piece's anchor plus its position at
// RATE.
double Recorder::Take::time_of(std::size_t i) const {
    if (pieces.empty()) return 0;
    return anchor(piece_of(*this, i), true) + 1000.0 * double(i) / RATE;
}

// Inverts time_of. The first guess assumes an anchor of 0; each round subtracts the anchor found
// at the current guess, clamping the index into the recorded range.
std::size_t Recorder::Take::index_at(double t) const {
    if (pieces.empty()) return 0;
    // The anchors only grow, and slowly: two rounds find the sample.
    double guess = t * RATE / 1000.0;
    for (int round = 0; round < 2; ++round) {
        std::size_t i = std::size_t(std::clamp(guess, 0.0, double(samples.size())));
        guess = (t - anchor(piece_of(*this, std::min(i, samples.empty() ? 0 : samples.size() - 1)), true)) * RATE / 1000.0;
    }
    // Clamped to [0, samples.size()], so times beyond the recording give the end index.
    return std::size_t(std::clamp(guess, 0.0, double(samples.size())));
}

// True when nothing is recorded yet. It is also true when a hole starts inside [from, to] or one
// sample before from, or when to has not been recorded. Otherwise it compares the later anchor
// near to with the earlier anchor near from, so more than GAP_MS of lost time counts as a gap.
bool Recorder::Take::gap_between(std::size_t from, std::size_t to) const {
    if (pieces.empty()) return true;
    for (std::size_t hole : holes)
        if (hole + 1 >= from && hole <= to) return true;
    if (to >= samples.size()) return true;  // not recorded yet
    return anchor(piece_of(*this, to), true) - anchor(piece_of(*this, from), false) > GAP_MS;
}

// ------------------------------------------------------------ reading sound

std::vector<std::int16_t> cue_samples(const std::string& file_name) {
    // Returns an empty vector when the file cannot be read or is not 16-bit mono at RATE. The
    // bytes are taken as int16 in host order, dropping an odd trailing byte, then scaled by
    // CUE_LEVEL with rounding.
    forms::PcmSound pcm;
    if (!forms::read_sound(file_name, pcm) || pcm.bits != 16 || pcm.channels != 1 || pcm.rate != RATE) return {};
    std::vector<std::int16_t> samples(std::size_t(pcm.samples.size() / 2));
    std::memcpy(samples.data(), pcm.samples.constData(), samples.size() * 2);
    for (auto& s : samples) s = std::int16_t(std::lround(s * forms::CUE_LEVEL));
    return samples;
}

std::vector<std::int16_t> tone(double hz, double ms, double level) {
    // The sample count is truncated. Linear ramps of up to 5 ms at each end avoid clicks,
    // shrinking to half the tone when it is shorter than 10 ms.
    std::size_t n = std::size_t(ms * RATE / 1000);
    std::size_t fade = std::min<std::size_t>(n / 2, RATE / 200);  // 5 ms
    std::vector<std::int16_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double gain = level * 32767;
        if (i < fade) gain *= double(i) / double(fade);
        // n - i - 1 makes the last sample's gain exactly 0. With n = 10 and fade = 5, sample 9
        // gets 0 and sample 5 gets 4/5.
        if (n - i <= fade) gain *= double(n - i - 1) / double(fade);
        out[i] = std::int16_t(std::lround(gain * std::sin(2 * M_PI * hz * double(i) / RATE)));
    }
    return out;
}

std::vector<float> low_pass(const std::vector<std::int16_t>& samples) {
    // Two second-order Butterworth sections at 4 kHz: a fourth-order low pass,
    // 24 dB down at the reference tone.
    const double fc = 4000, q = 1 / std::sqrt(2.0);
    double w = 2 * M_PI * fc / RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    double b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    // Both passes use the same coefficients, and each starts with zeroed state, so the first few
    // outputs carry a start-up transient.
    std::vector<float> out(samples.begin(), samples.end());
    for (int section = 0; section < 2; ++section) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : out) {
            double x = v, y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            v = float(y);
        }
    }
    return out;
}

// The mean square of each BLOCK-sample block starting at from. Blocks that run past the end are
// still divided by BLOCK, so they read low, or 0 when entirely past it.
std::vector<double> block_power(const std::vector<float>& samples, std::size_t from, std::size_t blocks) {
    std::vector<double> power(blocks, 0.0);
    for (std::size_t b = 0; b < blocks; ++b) {
        double sum = 0;
        for (std::size_t i = from + b * BLOCK; i < from + (b + 1) * BLOCK && i < samples.size(); ++i)
            sum += double(samples[i]) * samples[i];
        power[b] = sum / BLOCK;
    }
    return power;
}

// Goertzel at hz, restarted for each block. A sine of amplitude 1000 at that frequency reads about
// 500000.
std::vector<double> tone_power(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t blocks,
                               double hz) {
    std::vector<double> power(blocks, 0.0);
    double coefficient = 2 * std::cos(2 * M_PI * hz / RATE);
    for (std::size_t b = 0; b < blocks; ++b) {
        double s1 = 0, s2 = 0;
        for (std::size_t i = from + b * BLOCK; i < from + (b + 1) * BLOCK && i < samples.size(); ++i) {
            double s = samples[i] + coefficient * s1 - s2;
            s2 = s1, s1 = s;
        }
        // A sine of amplitude A gives A^2 / 2.
        double magnitude = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        power[b] = 2 * magnitude / (double(BLOCK) * BLOCK);
    }
    return power;
}

long find_opening(const std::vector<std::int16_t>& recording, const std::vector<std::int16_t>& cue, std::size_t from,
                  std::size_t to) {
    // The first 100 ms of the cue that carry sound: long enough that a voice's
    // next pitch period does not match as well as its start.
    std::size_t start = 0;
    while (start < cue.size() && std::abs(cue[start]) < 300) ++start;
    // The sounding part is found from the first sample at or above 300 in magnitude. Its length is
    // capped at RATE/10 samples (100 ms). If under RATE/200 samples (5 ms) remain, the cue counts
    // as silent and -1 is returned.
    std::size_t length = std::min<std::size_t>(cue.size() - std::min(start, cue.size()), RATE / 10);
    if (length < RATE / 200) return -1;
    double energy = 0;
    for (std::size_t j = 0; j < length; ++j) energy += double(cue[start + j]) * cue[start + j];
    long best = -1;
    double best_score = 0.5;  // a normalised correlation below this is not the cue
    // i is where the sounding part lines up, so the cue's own start i - start ranges over [from,
    // to]. Windows that would run past the recording are not tried.
    for (std::size_t i = from + start; i + length <= recording.size() && i <= to + start; ++i) {
        double dot = 0, heard = 0;
        for (std::size_t j = 0; j < length; ++j) {
            dot += double(recording[i + j]) * cue[start + j];
            heard += double(recording[i + j]) * recording[i + j];
        }
        // A silent window has no defined correlation and is skipped.
        if (heard <= 0) continue;
        double score = dot / std::sqrt(energy * heard);
        // Strictly greater, so among equal scores the earliest position wins; the result is the
        // index of the cue's sample 0.
        if (score > best_score) best_score = score, best = long(i - start);
    }
    return best;
}

// Sorts its own copy. An empty input gives count 0 and the other fields at their defaults. The
// median is the upper middle for even counts. p95 is the nearest rank: for 10 values the median is
// values[5] and p95 is values[ceil(9.5) - 1] = values[9].
Spread spread(std::vector<double> values) {
    Spread s;
    s.count = values.size();
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.median = values[values.size() / 2];
    s.p95 = values[std::min(values.size() - 1, std::size_t(std::ceil(0.95 * double(values.size()))) - 1)];
    return s;
}

}  // namespace soundlab

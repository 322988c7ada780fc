/*
 * Plays short sound cues through a PulseAudio server, with requests coming from other threads.
 * play() pushes each request onto a lock-free stack and wakes the threaded main loop through an
 * eventfd; play_asked() then takes the whole stack, oldest first, and hands each loadable cue to
 * the plays_ bookkeeping, while upload, play_cached, open_stream, close_stream, stop and forget
 * act on the server. Each cue file is read once as WAV PCM, scaled to CUE_LEVEL, cut to
 * LONGEST_CUE_BYTES with a fade, and kept in sounds_. Cues that fit the server's sample cache are
 * uploaded and played from it; larger ones get a playback stream of their own. A failed connection
 * is dropped and made anew a second later.
 */
#include "forms/pulse_sound.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <pulse/pulseaudio.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace forms {

// A name that is an existing file on disk is read from there; any other name is looked up among
// the built-in sounds. An unreadable file yields an empty array, which parse_wav rejects.
QByteArray sound_file_bytes(const std::string& file_name) {
    QString name = QString::fromStdString(file_name);
    QFile file(QFileInfo(name).isFile() ? name : QStringLiteral(":/sounds/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

namespace {

// The top byte is widened to unsigned before the shift, so a byte of 0x80 or more does not shift
// into the sign bit of int.
std::uint32_t le32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}

int le16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8);
}

}  // namespace

// Walks the RIFF chunks after the 12-byte header: the last "fmt " chunk before "data" sets
// channels, rate and bits, and the first "data" chunk gives the samples. Only uncompressed PCM
// with 8 or 16 bits, one or two channels and 1000 to 192000 Hz is accepted; anything else, a data
// chunk before any format, or no data at all returns false, and sound may then be partly written.
bool parse_wav(const QByteArray& bytes, PcmSound& sound) {
    const char* p = bytes.constData();
    qsizetype n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    bool have_format = false;
    for (qsizetype at = 12; at + 8 <= n;) {
        std::uint32_t size = le32(p + at + 4);
        const char* body = p + at + 8;
        // A chunk whose declared size runs past the end is clipped to the bytes actually present.
        qsizetype available = std::min<qsizetype>(size, n - at - 8);
        if (std::memcmp(p + at, "fmt ", 4) == 0 && available >= 16) {
            if (le16(body) != 1) return false;  // PCM only
            sound.channels = le16(body + 2);
            sound.rate = int(le32(body + 4));
            sound.bits = le16(body + 14);
            have_format = true;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (!have_format || (sound.bits != 8 && sound.bits != 16) || sound.channels < 1 ||
                sound.channels > 2 || sound.rate < 1000 || sound.rate > 192000)
                return false;
            qsizetype frame = sound.channels * sound.bits / 8;
            // A trailing partial frame is dropped: 1003 bytes of 16-bit stereo, with 4-byte
            // frames, keep 1000.
            sound.samples = QByteArray(body, available - available % frame);
            return !sound.samples.isEmpty();
        }
        // Chunks are padded to an even length, so an odd size skips one byte more.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return false;
}

bool read_sound(const std::string& file_name, PcmSound& sound) {
    if (parse_wav(sound_file_bytes(file_name), sound)) return true;
    // A local file this service cannot play leaves the built-in cue.
    QFile built_in(QStringLiteral(":/sounds/") + QString::fromStdString(file_name));
    // Reset so that fields left by the failed parse do not carry over into the built-in attempt.
    sound = PcmSound{};
    return built_in.open(QIODevice::ReadOnly) && parse_wav(built_in.readAll(), sound);
}

namespace {

// The level is in the samples themselves: a server may set a stream's volume
// to one it remembers for the program, whatever the program asks.
void scale_to_level(PcmSound& sound) {
    char* p = sound.samples.data();
    if (sound.bits == 16) {
        for (qsizetype i = 0; i + 1 < sound.samples.size(); i += 2) {
            auto u = reinterpret_cast<unsigned char*>(p + i);
            // 16-bit samples are signed little-endian pairs, each scaled, rounded and written back
            // in the same byte order.
            auto v = std::int16_t(u[0] | (u[1] << 8));
            auto scaled = std::int16_t(std::lround(v * CUE_LEVEL));
            u[0] = std::uint8_t(scaled & 0xff);
            u[1] = std::uint8_t((scaled >> 8) & 0xff);
        }
    } else {
        // 8-bit samples are unsigned around 128, so the offset is taken off before scaling and
        // added back after: 228 at a level of 0.5 becomes 178.
        for (qsizetype i = 0; i < sound.samples.size(); ++i) {
            auto u = reinterpret_cast<unsigned char*>(p + i);
            *u = std::uint8_t(128 + std::lround((int(*u) - 128) * CUE_LEVEL));
        }
    }
}

}  // namespace

// Sounds of at most LONGEST_CUE_BYTES are left alone; longer ones are cut to a whole number of
// frames and the last FADE_MS of what remains fades linearly to silence, so the cut ends quietly.
void fit_to_longest(PcmSound& sound) {
    qsizetype frame = sound.channels * sound.bits / 8;
    if (frame <= 0 || sound.samples.size() <= LONGEST_CUE_BYTES) return;
    sound.samples.truncate(LONGEST_CUE_BYTES - LONGEST_CUE_BYTES % frame);
    qsizetype frames = sound.samples.size() / frame;
    // The fade is capped at the frame count, so a cut shorter than the fade fades from its first
    // frame.
    qsizetype fade = std::min<qsizetype>(frames, qsizetype(sound.rate) * FADE_MS / 1000);
    char* p = sound.samples.data();
    for (qsizetype f = frames - fade; f < frames; ++f) {
        // The gain runs from (fade-1)/fade down to 0 on the last frame: a 4-frame fade gives 0.75,
        // 0.5, 0.25, 0.
        double gain = double(frames - 1 - f) / double(fade);
        for (int c = 0; c < sound.channels; ++c) {
            auto u = reinterpret_cast<unsigned char*>(p + f * frame + c * (sound.bits / 8));
            if (sound.bits == 16) {
                auto v = std::int16_t(u[0] | (u[1] << 8));
                auto scaled = std::int16_t(std::lround(v * gain));
                u[0] = std::uint8_t(scaled & 0xff);
                u[1] = std::uint8_t((scaled >> 8) & 0xff);
            } else {
                *u = std::uint8_t(128 + std::lround((int(*u) - 128) * gain));
            }
        }
    }
}

// The name depends on the format and the samples as well as the file name, so changed content
// gives a different cache name.
std::string cache_name(const std::string& file_name, const PcmSound& sound) {
    // FNV-1a over the format and the samples.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&](const char* p, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) hash = (hash ^ std::uint8_t(p[i])) * 1099511628211ull;
    };
    const int format[3] = {sound.rate, sound.channels, sound.bits};
    mix(reinterpret_cast<const char*>(format), sizeof format);
    mix(sound.samples.constData(), sound.samples.size());
    // A desktop's mixer may show it beside the game's name while it plays.
    // PulseAudio takes letters, digits, '.', '-' and '_' in a name.
    char hex[9];
    // Folds the 64-bit hash to 32 bits, for eight hex digits.
    std::snprintf(hex, sizeof hex, "%08x", unsigned((hash >> 32) ^ hash));
    std::string name = "Quorbit-" + file_name + "-" + hex;
    // Every other character becomes '_': a file "door open.wav" gives the segment "door_open.wav".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    return name;
}

namespace {

pa_sample_spec spec_of(const PcmSound& pcm) {
    pa_sample_spec spec;
    // Anything not 16-bit is taken as unsigned 8-bit, the only other width parse_wav accepts.
    spec.format = pcm.bits == 16 ? PA_SAMPLE_S16LE : PA_SAMPLE_U8;
    spec.rate = std::uint32_t(pcm.rate);
    spec.channels = std::uint8_t(pcm.channels);
    return spec;
}

// Lets go of a stream, disconnected first where it was connected: nothing of
// it is heard of again.
void let_go(pa_stream* stream, bool connected = false) {
    // Callbacks are cleared first, so no later event for this stream reaches the player.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (connected) pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

// What a desktop's mixer shows of a play: the game, the media role that its
// volume is kept under, and the cue.
pa_proplist* play_properties(const std::string& cue) {
    // The caller owns the list and frees it once the server call has taken it, as play_cached and
    // open_stream do.
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, cue.c_str());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Quorbit");
    return properties;
}

}  // namespace

// A play request on its way: the server's answer comes back with it.
struct PulseSoundPlayer::Pending {
    // Handed to the server's answer callback, which frees it; forget frees it when the request is
    // cancelled.
    PulseSoundPlayer* player;
    Request request;
};

// Only cues whose samples load are kept in cues_. Each failed setup step returns early without a
// running loop, and play() then does nothing.
PulseSoundPlayer::PulseSoundPlayer(const std::vector<std::string>& cues) {
    for (const auto& cue : cues)
        if (!sound(cue).samples.isEmpty()) cues_.push_back(cue);
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd_ < 0) return;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    // Runs play_asked in the loop thread whenever play() writes to the eventfd.
    wake_event_ = api->io_new(
        api, wake_fd_, PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
            static_cast<PulseSoundPlayer*>(self)->play_asked();
        },
        this);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        api->io_free(wake_event_);
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        return;
    }
    // connect creates and uses the context, so outside the loop thread it runs under the loop
    // lock.
    pa_threaded_mainloop_lock(loop_);
    connect();
    pa_threaded_mainloop_unlock(loop_);
}

PulseSoundPlayer::~PulseSoundPlayer() {
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        // Set first, so a retry timer that fires during teardown does not reconnect.
        stopping_ = true;
        drop_connection();
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        api->io_free(wake_event_);
        if (clock_event_) api->time_free(clock_event_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    if (wake_fd_ >= 0) ::close(wake_fd_);
    // Requests pushed by play() that the loop never took are freed here.
    for (Asked* left = asked_.load(); left;) {
        std::unique_ptr<Asked> taken(left);
        left = taken->next;
    }
}

void PulseSoundPlayer::beep() { QApplication::beep(); }

void PulseSoundPlayer::connect() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Quorbit");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Quorbit", properties);
    pa_proplist_free(properties);
    if (!context_) {
        retry_later();
        return;
    }
    pa_context_set_state_callback(context_, on_context_state, this);
    // Never spawn a server: that would make the caller wait.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) retry_later();
}

void PulseSoundPlayer::drop_connection() {
    // The bookkeeping forgets its plays first; unfinished uploads are then released without their
    // callbacks.
    plays_.forget_all();
    for (auto& [stream, cue] : uploads_) {
        let_go(stream);
    }
    uploads_.clear();
    if (context_) {
        // Callbacks are cleared before disconnecting, so the state change that follows does not
        // schedule another retry.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

// A second from now the connection is dropped and made anew.
void PulseSoundPlayer::retry_later() {
    // At most one retry is scheduled at a time, and none once the destructor has begun.
    if (retry_pending_ || stopping_) return;
    retry_pending_ = true;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    timeval when;
    pa_gettimeofday(&when);
    pa_timeval_add(&when, 1000 * 1000);
    api->time_new(
        api, &when,
        [](pa_mainloop_api* a, pa_time_event* event, const timeval*, void* self) {
            // The timer fires once and is freed inside its own callback.
            a->time_free(event);
            auto* player = static_cast<PulseSoundPlayer*>(self);
            player->retry_pending_ = false;
            if (player->stopping_) return;
            // reconnect drops the old context, whatever its state, before making a new one.
            player->reconnect();
        },
        this);
}

void PulseSoundPlayer::reconnect() {
    drop_connection();
    connect();
}

// Connected: the service hears of every play that ends, and the cues are
// put into the cache.
void PulseSoundPlayer::on_context_state(pa_context* context, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        pa_context_set_subscribe_callback(
            context,
            [](pa_context* c, pa_subscription_event_type_t type, std::uint32_t index, void* s) {
                on_event(c, int(type), index, s);
            },
            player);
        // Only sink inputs are subscribed to; a play from the cache runs as one, and its removal
        // marks the end of that play.
        if (pa_operation* o = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
            pa_operation_unref(o);
        // On each new connection plays_ is given the loadable cues and the current time.
        player->plays_.connected(player->cues_, player->now_ms());
        player->keep_time();
    } else if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        player->retry_later();
    }
}

void PulseSoundPlayer::on_event(pa_context*, int type, std::uint32_t index, void* self) {
    // Only the removal of a sink input is passed on; new and changed sink inputs and every other
    // facility are ignored.
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK_INPUT &&
        (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE)
        static_cast<PulseSoundPlayer*>(self)->plays_.ended(index);
}

// pa_rtclock_now is in microseconds; the result is in milliseconds with the fraction kept.
double PulseSoundPlayer::now_ms() const { return double(pa_rtclock_now()) / 1000.0; }

// While the server owes an answer, the bookkeeping is told the time four
// times a second.
void PulseSoundPlayer::keep_time() {
    // At most one clock event exists at a time; none is scheduled while plays_ awaits nothing, and
    // each tick schedules the next only if it still does.
    if (clock_event_ || !plays_.awaiting()) return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    timeval when;
    pa_gettimeofday(&when);
    pa_timeval_add(&when, 250 * 1000);
    clock_event_ = api->time_new(
        api, &when,
        [](pa_mainloop_api* a, pa_time_event* event, const timeval*, void* self) {
            a->time_free(event);
            auto* player = static_cast<PulseSoundPlayer*>(self);
            player->clock_event_ = nullptr;
            player->plays_.tick(player->now_ms());
            player->keep_time();
        },
        this);
}

void PulseSoundPlayer::play(const std::string& file_name) {
    if (!loop_) return;
    // Pushes onto a lock-free stack, newest first; play_asked reverses it.
    auto* asked = new Asked{file_name, asked_.load(std::memory_order_relaxed)};
    // On failure compare_exchange_weak loads the current head into asked->next, so the loop only
    // needs to try again.
    while (!asked_.compare_exchange_weak(asked->next, asked, std::memory_order_release, std::memory_order_relaxed)) {
    }
    std::uint64_t one = 1;
    if (::write(wake_fd_, &one, sizeof one) < 0) {
        // The counter is full of wake-ups the service has not read yet: it
        // will find this cue with them.
    }
}

// Takes every cue asked so far, oldest first; without a connection they are
// dropped.
void PulseSoundPlayer::play_asked() {
    std::uint64_t count;
    // Reading resets the eventfd counter, so one wake-up may collect several requests.
    if (::read(wake_fd_, &count, sizeof count) < 0) {
        // Nothing to read: an earlier wake-up took this one's cues along.
    }
    // Takes the whole stack at once; a push after this lands in the next batch.
    Asked* latest = asked_.exchange(nullptr, std::memory_order_acquire);
    std::vector<std::string> asked;
    while (latest) {
        std::unique_ptr<Asked> taken(latest);
        asked.push_back(std::move(taken->name));
        latest = taken->next;
    }
    double now = now_ms();
    // Walked in reverse to play the oldest first; cues whose samples fail to load are skipped.
    for (auto name = asked.rbegin(); name != asked.rend(); ++name)
        if (!sound(*name).samples.isEmpty()) plays_.play(*name, now);
    keep_time();
}

// Loads on first use and keeps the result, failures included: a cue that cannot be read is stored
// with empty samples and not read again. cache_names_ gets an entry only for cues that loaded.
const PcmSound& PulseSoundPlayer::sound(const std::string& name) {
    auto found = sounds_.find(name);
    if (found == sounds_.end()) {
        PcmSound pcm;
        if (read_sound(name, pcm)) {
            scale_to_level(pcm);
            fit_to_longest(pcm);
            cache_names_[name] = cache_name(name, pcm);
        }
        found = sounds_.emplace(name, std::move(pcm)).first;
    }
    return found->second;
}

double PulseSoundPlayer::length_ms(const std::string& cue) {
    const PcmSound& pcm = sound(cue);
    qsizetype frame = pcm.channels * pcm.bits / 8;
    // Whole frames over the rate: 88200 bytes of 16-bit stereo at 44100 Hz is 22050 frames, or 500
    // ms. A cue with no format gives 0.
    return frame > 0 ? 1000.0 * double(pcm.samples.size() / frame) / pcm.rate : 0;
}

bool PulseSoundPlayer::streamed(const std::string& cue) { return !fits_cache(sound(cue)); }

PulseSoundPlayer::Upload PulseSoundPlayer::upload(const std::string& cue) {
    const PcmSound& pcm = sound(cue);
    pa_sample_spec spec = spec_of(pcm);
    // The stream's name is the cue's cache name; the uploaded sample is kept under it, and
    // play_cached plays it by that name.
    pa_stream* stream = pa_stream_new(context_, cache_names_[cue].c_str(), &spec, nullptr);
    if (!stream) return nullptr;
    pa_stream_set_state_callback(stream, on_upload_state, this);
    pa_stream_set_write_callback(stream, on_upload_write, this);
    // The upload's length is given up front as the size of the whole sample.
    if (pa_stream_connect_upload(stream, std::size_t(pcm.samples.size())) < 0) {
        let_go(stream);
        return nullptr;
    }
    // Lets the upload callbacks find which cue a stream carries.
    uploads_[stream] = cue;
    return stream;
}

// The server asks for the whole cue at once, and has it in its cache when
// the upload ends.
void PulseSoundPlayer::on_upload_write(pa_stream* stream, std::size_t, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    auto found = player->uploads_.find(stream);
    if (found == player->uploads_.end()) return;
    // Cleared at once, so the cue is written in one piece and only once, whatever length the
    // server asked for.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    const QByteArray& samples = player->sound(found->second).samples;
    if (pa_stream_write(stream, samples.constData(), std::size_t(samples.size()), nullptr, 0, PA_SEEK_RELATIVE) < 0 ||
        pa_stream_finish_upload(stream) < 0) {
        player->plays_.uploaded(stream, false, player->now_ms());
        // Erased and let go at once, so the state change that follows does not report the upload a
        // second time.
        player->uploads_.erase(found);
        let_go(stream, true);
    }
}

void PulseSoundPlayer::on_upload_state(pa_stream* stream, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    pa_stream_state_t state = pa_stream_get_state(stream);
    if (state != PA_STREAM_TERMINATED && state != PA_STREAM_FAILED) return;
    // A stream no longer in uploads_ has already been handled.
    if (!player->uploads_.erase(stream)) return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    // TERMINATED means the upload finished and the sample is in the cache; FAILED means it is not.
    player->plays_.uploaded(stream, state == PA_STREAM_TERMINATED, player->now_ms());
    pa_stream_unref(stream);
    player->keep_time();
}

PulseSoundPlayer::Request PulseSoundPlayer::play_cached(const std::string& cue) {
    pa_proplist* properties = play_properties(cue);
    // Each call takes a new request number; 0 is returned when the request could not be sent.
    Request request = next_request_++;
    // On the heap, because the answer callback needs both the player and the request.
    auto* pending = new Pending{this, request};
    pa_operation* operation = pa_context_play_sample_with_proplist(
        context_, cache_names_[cue].c_str(), nullptr, PA_VOLUME_INVALID, properties,
        [](pa_context*, std::uint32_t index, void* p) {
            std::unique_ptr<Pending> answered(static_cast<Pending*>(p));
            PulseSoundPlayer* player = answered->player;
            auto found = player->pending_.find(answered->request);
            // A request no longer in pending_ is ignored.
            if (found == player->pending_.end()) return;
            pa_operation_unref(found->second.first);
            player->pending_.erase(found);
            std::optional<std::uint32_t> play;
            // PA_INVALID_INDEX means the server did not play the sample; it reaches plays_ as an
            // empty optional.
            if (index != PA_INVALID_INDEX) play = index;
            player->plays_.started(answered->request, play, player->now_ms());
        },
        pending);
    pa_proplist_free(properties);
    if (!operation) {
        delete pending;
        return 0;
    }
    // The operation and its Pending are kept together, so forget can cancel the one and free the
    // other.
    pending_[request] = {operation, pending};
    return request;
}

void PulseSoundPlayer::forget(Request request) {
    auto found = pending_.find(request);
    if (found == pending_.end()) return;
    // Cancelling keeps the answer callback from running, so the Pending is freed here instead.
    pa_operation_cancel(found->second.first);
    pa_operation_unref(found->second.first);
    delete found->second.second;
    pending_.erase(found);
}

void PulseSoundPlayer::stop(std::uint32_t play) {
    // Ends the play by its sink input index without waiting for the result.
    if (pa_operation* o = pa_context_kill_sink_input(context_, play, nullptr, nullptr)) pa_operation_unref(o);
}

// A cue too large for the cache: a stream of its own, written as the server
// asks, drained and closed. It asks for a second of sound ahead, so that a
// busy desktop that keeps the service waiting a moment does not break it up.
PulseSoundPlayer::Stream PulseSoundPlayer::open_stream(const std::string& cue) {
    const PcmSound& pcm = sound(cue);
    pa_sample_spec spec = spec_of(pcm);
    pa_proplist* properties = play_properties(cue);
    pa_stream* stream = pa_stream_new_with_proplist(context_, cue.c_str(), &spec, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream) return 0;
    pa_buffer_attr buffer;
    // Every field set to -1 is left to the server's default.
    buffer.maxlength = std::uint32_t(-1);
    // For example, 44100 Hz 16-bit stereo gives 176400 bytes.
    buffer.tlength = std::uint32_t(pa_usec_to_bytes(1000 * 1000, &spec));
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);
    pa_stream_set_state_callback(stream, on_stream_state, this);
    pa_stream_set_write_callback(stream, on_stream_write, this);
    // No volume of its own: the one a player gave the game's sounds holds.
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        let_go(stream);
        return 0;
    }
    // Stream ids are kept apart from request numbers and grow per player.
    Stream id = next_stream_++;
    streams_[stream] = Streaming{id, cue};
    return id;
}

void PulseSoundPlayer::close_stream(Stream id) {
    // Searched by id; the loop returns right after erasing, since the erase ends the iteration.
    for (auto& [stream, playing] : streams_) {
        if (playing.id != id) continue;
        // The pending drain is cancelled, so on_stream_drained never runs for a closed stream.
        if (playing.drain) {
            pa_operation_cancel(playing.drain);
            pa_operation_unref(playing.drain);
        }
        let_go(stream, true);
        streams_.erase(stream);
        return;
    }
}

// The stream has played to its end, or failed: the bookkeeping hears of it,
// and it is closed.
void PulseSoundPlayer::end_stream(pa_stream* stream) {
    auto found = streams_.find(stream);
    if (found == streams_.end()) return;
    Stream id = found->second.id;
    // Closed first, so the stream is already gone when plays_ hears of its end.
    close_stream(id);
    plays_.stream_ended(id);
}

void PulseSoundPlayer::on_stream_state(pa_stream* stream, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    auto found = player->streams_.find(stream);
    if (found == player->streams_.end()) return;
    pa_stream_state_t state = pa_stream_get_state(stream);
    // READY tells plays_ that the stream has begun, with the time.
    if (state == PA_STREAM_READY) player->plays_.stream_ready(found->second.id, player->now_ms());
    else if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) player->end_stream(stream);
}

void PulseSoundPlayer::on_stream_write(pa_stream* stream, std::size_t bytes, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    auto found = player->streams_.find(stream);
    if (found == player->streams_.end()) return;
    Streaming& playing = found->second;
    const QByteArray& samples = player->sound(playing.cue).samples;
    qsizetype left = samples.size() - playing.written;
    // Writes no more than the server asked for and no more than is left.
    qsizetype piece = std::min<qsizetype>(qsizetype(bytes), left);
    if (piece > 0) {
        if (pa_stream_write(stream, samples.constData() + playing.written, std::size_t(piece), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            player->end_stream(stream);
            return;
        }
        playing.written += piece;
    }
    // Returns until every byte has been written, and does not start a second drain.
    if (playing.written < samples.size() || playing.drain) return;
    // All of it is with the server: closed once the server has played it.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    playing.drain = pa_stream_drain(stream, on_stream_drained, player);
    // If the drain cannot be started, the stream ends at once.
    if (!playing.drain) player->end_stream(stream);
}

void PulseSoundPlayer::on_stream_drained(pa_stream* stream, int, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    auto found = player->streams_.find(stream);
    if (found == player->streams_.end()) return;
    // Released and cleared before end_stream, so close_stream does not cancel an operation that is
    // already done.
    pa_operation_unref(found->second.drain);
    found->second.drain = nullptr;
    player->end_stream(stream);
}

}  // namespace forms

#include "forms/pulse_sound.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <pulse/pulseaudio.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace forms {

QByteArray sound_file_bytes(const std::string& file_name) {
    QString name = QString::fromStdString(file_name);
    QFile file(QFileInfo(name).isFile() ? name : QStringLiteral(":/sounds/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

namespace {

std::uint32_t le32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}

int le16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8);
}

}  // namespace

bool parse_wav(const QByteArray& bytes, PcmSound& sound) {
    const char* p = bytes.constData();
    qsizetype n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    bool have_format = false;
    for (qsizetype at = 12; at + 8 <= n;) {
        std::uint32_t size = le32(p + at + 4);
        const char* body = p + at + 8;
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
            sound.samples = QByteArray(body, available - available % frame);
            return !sound.samples.isEmpty();
        }
        at += 8 + qsizetype(size) + (size & 1);
    }
    return false;
}

bool read_sound(const std::string& file_name, PcmSound& sound) {
    if (parse_wav(sound_file_bytes(file_name), sound)) return true;
    // A local file this service cannot play leaves the built-in cue.
    QFile built_in(QStringLiteral(":/sounds/") + QString::fromStdString(file_name));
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
            auto v = std::int16_t(u[0] | (u[1] << 8));
            auto scaled = std::int16_t(std::lround(v * CUE_LEVEL));
            u[0] = std::uint8_t(scaled & 0xff);
            u[1] = std::uint8_t((scaled >> 8) & 0xff);
        }
    } else {
        for (qsizetype i = 0; i < sound.samples.size(); ++i) {
            auto u = reinterpret_cast<unsigned char*>(p + i);
            *u = std::uint8_t(128 + std::lround((int(*u) - 128) * CUE_LEVEL));
        }
    }
}

}  // namespace

PulseSoundPlayer::PulseSoundPlayer(const std::vector<std::string>& cues) {
    for (const auto& cue : cues) sound(cue);
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd_ < 0) return;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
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
    pa_threaded_mainloop_lock(loop_);
    connect();
    pa_threaded_mainloop_unlock(loop_);
}

PulseSoundPlayer::~PulseSoundPlayer() {
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        stopping_ = true;
        drop_connection();
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        api->io_free(wake_event_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    if (wake_fd_ >= 0) ::close(wake_fd_);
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
    streams_.forget_all();
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

// A second from now the connection is dropped and made anew.
void PulseSoundPlayer::retry_later() {
    if (retry_pending_ || stopping_) return;
    retry_pending_ = true;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    timeval when;
    pa_gettimeofday(&when);
    pa_timeval_add(&when, 1000 * 1000);
    api->time_new(
        api, &when,
        [](pa_mainloop_api* a, pa_time_event* event, const timeval*, void* self) {
            a->time_free(event);
            auto* player = static_cast<PulseSoundPlayer*>(self);
            player->retry_pending_ = false;
            if (player->stopping_) return;
            player->drop_connection();
            player->connect();
        },
        this);
}

// Connected: every cue known so far gets its waiting stream.
void PulseSoundPlayer::on_context_state(pa_context* context, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        for (const auto& [name, pcm] : player->sounds_)
            if (!pcm.samples.isEmpty()) player->streams_.prepare(name);
    } else if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        player->retry_later();
    }
}

void PulseSoundPlayer::on_stream_state(pa_stream* stream, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: player->streams_.ready(stream); break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED: player->streams_.ended(stream); break;
    default: break;
    }
}

void PulseSoundPlayer::on_drained(pa_stream* stream, int, void* self) {
    static_cast<PulseSoundPlayer*>(self)->streams_.drained(stream);
}

void PulseSoundPlayer::play(const std::string& file_name) {
    if (!loop_) return;
    auto* asked = new Asked{file_name, asked_.load(std::memory_order_relaxed)};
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
    if (::read(wake_fd_, &count, sizeof count) < 0) {
        // Nothing to read: an earlier wake-up took this one's cues along.
    }
    Asked* latest = asked_.exchange(nullptr, std::memory_order_acquire);
    std::vector<std::string> asked;
    while (latest) {
        std::unique_ptr<Asked> taken(latest);
        asked.push_back(std::move(taken->name));
        latest = taken->next;
    }
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) return;
    for (auto name = asked.rbegin(); name != asked.rend(); ++name)
        if (!sound(*name).samples.isEmpty()) streams_.play(*name);
}

const PcmSound& PulseSoundPlayer::sound(const std::string& name) {
    auto found = sounds_.find(name);
    if (found == sounds_.end()) {
        PcmSound pcm;
        if (read_sound(name, pcm)) scale_to_level(pcm);
        found = sounds_.emplace(name, std::move(pcm)).first;
    }
    return found->second;
}

PulseSoundPlayer::Stream PulseSoundPlayer::open(const std::string& cue, bool corked) {
    const PcmSound& pcm = sound(cue);
    pa_sample_spec spec;
    spec.format = pcm.bits == 16 ? PA_SAMPLE_S16LE : PA_SAMPLE_U8;
    spec.rate = std::uint32_t(pcm.rate);
    spec.channels = std::uint8_t(pcm.channels);
    pa_stream* stream = pa_stream_new(context_, cue.c_str(), &spec, nullptr);
    if (!stream) return nullptr;
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(pcm.samples.size());  // room for the whole cue
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);
    pa_stream_set_state_callback(stream, on_stream_state, this);
    auto flags = corked ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS;
    if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        return nullptr;
    }
    return stream;
}

bool PulseSoundPlayer::fill(Stream stream, const std::string& cue, bool start_now) {
    const QByteArray& samples = sound(cue).samples;
    if (pa_stream_write(stream, samples.constData(), std::size_t(samples.size()), nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
    if (start_now) start(stream);
    return true;
}

void PulseSoundPlayer::start(Stream stream) {
    if (pa_stream_is_corked(stream) == 1)
        if (pa_operation* uncork = pa_stream_cork(stream, 0, nullptr, nullptr)) pa_operation_unref(uncork);
    if (pa_operation* drain = pa_stream_drain(stream, on_drained, this)) pa_operation_unref(drain);
}

void PulseSoundPlayer::close(Stream stream) {
    if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
}

void PulseSoundPlayer::release(Stream stream) {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    close(stream);
    pa_stream_unref(stream);
}

}  // namespace forms

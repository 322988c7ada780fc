#include "forms/pulse_sound.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <pulse/pulseaudio.h>

#include <cstring>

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

// Each cue peaks at about -3 dB of full scale; at this level two of them
// sounding together still stay below it, so the server's mix never clips.
constexpr double LEVEL = 0.70;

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

PulseSoundPlayer::PulseSoundPlayer() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return;
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    connect();
    pa_threaded_mainloop_unlock(loop_);
}

PulseSoundPlayer::~PulseSoundPlayer() {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    stopping_ = true;
    drop_connection();
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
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
    for (auto& [stream, cue] : cue_of_) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    cue_of_.clear();
    playing_.clear();
    waiting_.clear();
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

void PulseSoundPlayer::on_context_state(pa_context* context, void* self) {
    pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        static_cast<PulseSoundPlayer*>(self)->retry_later();
}

// Ready: the whole cue goes to the server at once. A play drains at once; a
// waiting play stays corked until asked.
void PulseSoundPlayer::on_stream_state(pa_stream* stream, void* self) {
    auto* player = static_cast<PulseSoundPlayer*>(self);
    if (pa_stream_get_state(stream) != PA_STREAM_READY) return;
    auto cue = player->cue_of_.find(stream);
    if (cue == player->cue_of_.end()) return;
    const QByteArray& samples = player->sounds_[cue->second].samples;
    pa_stream_write(stream, samples.constData(), std::size_t(samples.size()), nullptr, 0, PA_SEEK_RELATIVE);
    if (pa_stream_is_corked(stream) == 1) return;
    if (pa_operation* drain = pa_stream_drain(stream, on_drained, self)) pa_operation_unref(drain);
}

void PulseSoundPlayer::on_drained(pa_stream* stream, int, void*) {
    if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
}

void PulseSoundPlayer::play(const std::string& file_name) {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) start(file_name);
    pa_threaded_mainloop_unlock(loop_);
}

void PulseSoundPlayer::start(const std::string& name) {
    auto sound = sounds_.find(name);
    if (sound == sounds_.end()) {
        PcmSound pcm;
        if (!parse_wav(sound_file_bytes(name), pcm)) pcm = PcmSound{};
        sound = sounds_.emplace(name, std::move(pcm)).first;
    }
    if (sound->second.samples.isEmpty()) return;

    // Streams that have ended are let go.
    for (auto it = cue_of_.begin(); it != cue_of_.end();) {
        pa_stream_state_t state = pa_stream_get_state(it->first);
        if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED) {
            ++it;
            continue;
        }
        for (auto* table : {&playing_, &waiting_}) {
            auto entry = table->find(it->second);
            if (entry != table->end() && entry->second == it->first) table->erase(entry);
        }
        pa_stream_set_state_callback(it->first, nullptr, nullptr);
        pa_stream_unref(it->first);
        it = cue_of_.erase(it);
    }
    // The same cue still playing is cut; others play on.
    if (auto older = playing_.find(name); older != playing_.end()) {
        pa_stream_set_state_callback(older->second, nullptr, nullptr);
        if (pa_stream_get_state(older->second) == PA_STREAM_READY) pa_stream_disconnect(older->second);
        playing_.erase(older);
    }
    // The waiting play starts if the server has it whole; else a new one goes.
    pa_stream* stream = nullptr;
    if (auto waiting = waiting_.find(name); waiting != waiting_.end()) {
        pa_stream* ready = waiting->second;
        waiting_.erase(waiting);
        if (pa_stream_get_state(ready) == PA_STREAM_READY) {
            if (pa_operation* uncork = pa_stream_cork(ready, 0, nullptr, nullptr)) pa_operation_unref(uncork);
            if (pa_operation* drain = pa_stream_drain(ready, on_drained, this)) pa_operation_unref(drain);
            stream = ready;
        } else {
            pa_stream_set_state_callback(ready, nullptr, nullptr);
            pa_stream_disconnect(ready);
        }
    }
    if (!stream) stream = new_stream(name, false);
    if (stream) playing_[name] = stream;
    if (pa_stream* next = new_stream(name, true)) waiting_[name] = next;
}

pa_stream* PulseSoundPlayer::new_stream(const std::string& name, bool corked) {
    const PcmSound& pcm = sounds_[name];
    pa_sample_spec spec;
    spec.format = pcm.bits == 16 ? PA_SAMPLE_S16LE : PA_SAMPLE_U8;
    spec.rate = std::uint32_t(pcm.rate);
    spec.channels = std::uint8_t(pcm.channels);
    pa_stream* stream = pa_stream_new(context_, name.c_str(), &spec, nullptr);
    if (!stream) return nullptr;
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(pcm.samples.size());  // room for the whole cue
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);
    pa_cvolume volume;
    pa_cvolume_set(&volume, spec.channels, pa_sw_volume_from_linear(LEVEL));
    pa_stream_set_state_callback(stream, on_stream_state, this);
    cue_of_[stream] = name;
    auto flags = corked ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS;
    if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, &volume, nullptr) < 0) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        cue_of_.erase(stream);
        pa_stream_unref(stream);
        return nullptr;
    }
    return stream;
}

}  // namespace forms

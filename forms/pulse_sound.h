// The real sound service: every cue a short stream of its own on the audio
// server (PulseAudio, or PipeWire's PulseAudio service), handed over whole.
#pragma once

#include <QByteArray>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "forms/cue_streams.h"
#include "forms/services.h"

struct pa_context;
struct pa_io_event;
struct pa_stream;
struct pa_threaded_mainloop;

namespace forms {

// The bytes of a sound file: the file of that name in the working directory if
// there is one, else the copy built into the program; empty when neither is.
QByteArray sound_file_bytes(const std::string& file_name);

// The samples of a WAV file of 8- or 16-bit PCM; false for anything else.
struct PcmSound {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    QByteArray samples;
};
bool parse_wav(const QByteArray& bytes, PcmSound& sound);

// The level every cue is played at, of its file's: each cue peaks at about
// -3 dB of full scale, and two of them sounding together still stay below it,
// so the server's mix never clips.
inline constexpr double CUE_LEVEL = 0.70;

// The samples of a cue: the working folder's file of that name when it is a WAV
// file this service can play, else the built-in one; false when neither is.
bool read_sound(const std::string& file_name, PcmSound& sound);

// Plays each cue whole, at once, mixed over whatever else is playing; a cue
// asked again while it still plays starts over. Each play is a stream of its
// own that holds the whole cue on the server, so nothing in this program has
// to keep up with the sound card while it plays. Each cue's next play waits on
// the server, corked, and starts when asked: the cues named at construction
// are read at once and made ready as soon as the server is there.
//
// play() never waits: it hands the cue to the service's own thread, which
// talks to the server. Without an audio server the cue is dropped, and the
// connection is tried again every second, also after the server went away.
class PulseSoundPlayer : public SoundPlayer {
public:
    explicit PulseSoundPlayer(const std::vector<std::string>& cues = {});
    ~PulseSoundPlayer() override;
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;
    void play(const std::string& file_name) override;
    void beep() override;

    // What CueStreams asks of the server; run on the service's thread.
    using Stream = pa_stream*;
    Stream open(const std::string& cue, bool corked);
    bool fill(Stream stream, const std::string& cue, bool start);
    void start(Stream stream);
    void close(Stream stream);
    void release(Stream stream);

private:
    // Everything below runs on the service's thread, or with its lock held.
    void connect();
    void drop_connection();
    void retry_later();
    void play_asked();
    const PcmSound& sound(const std::string& name);
    static void on_context_state(pa_context* context, void* self);
    static void on_stream_state(pa_stream* stream, void* self);
    static void on_drained(pa_stream* stream, int success, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_io_event* wake_event_ = nullptr;
    int wake_fd_ = -1;
    bool retry_pending_ = false;
    bool stopping_ = false;
    // Every cue's samples, at the level they are played.
    std::map<std::string, PcmSound> sounds_;
    CueStreams<PulseSoundPlayer> streams_{*this};

    // The cues asked by play() and not yet started, the latest first: a list
    // that play() adds to and the service's thread takes whole, neither of
    // them ever waiting for the other.
    struct Asked {
        std::string name;
        Asked* next;
    };
    std::atomic<Asked*> asked_{nullptr};
};

}  // namespace forms

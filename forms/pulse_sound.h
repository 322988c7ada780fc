// The real sound service: every cue a short stream of its own on the audio
// server (PulseAudio, or PipeWire's PulseAudio service), handed over whole.
#pragma once

#include <QByteArray>
#include <map>
#include <string>

#include "forms/services.h"

struct pa_context;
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

// Plays each cue whole, at once, mixed over whatever else is playing; a cue
// asked again while it still plays starts over. Each play is a stream of its
// own that holds the whole cue on the server, so nothing in this program has
// to keep up with the sound card while it plays; after a cue's first play its
// next one waits on the server, corked, and starts when asked. play() never waits: without an
// audio server the cue is dropped, and the connection is tried again every
// second, also after the server went away.
class PulseSoundPlayer : public SoundPlayer {
public:
    PulseSoundPlayer();
    ~PulseSoundPlayer() override;
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;
    void play(const std::string& file_name) override;
    void beep() override;

private:
    // Everything below runs with the main loop's lock held.
    void connect();
    void drop_connection();
    void start(const std::string& name);
    void retry_later();
    static void on_context_state(pa_context* context, void* self);
    static void on_stream_state(pa_stream* stream, void* self);
    static void on_drained(pa_stream* stream, int success, void* self);

    pa_stream* new_stream(const std::string& name, bool corked);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool retry_pending_ = false;
    bool stopping_ = false;
    std::map<std::string, PcmSound> sounds_;
    // Every stream, and the cue it plays.
    std::map<pa_stream*, std::string> cue_of_;
    // The latest play of each cue, and its next play waiting corked with the
    // whole cue already on the server.
    std::map<std::string, pa_stream*> playing_;
    std::map<std::string, pa_stream*> waiting_;
};

}  // namespace forms

// The real sound service: the cues in the audio server's sample cache
// (PulseAudio, or PipeWire's PulseAudio service), each play the server's own.
#pragma once

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "forms/cue_plays.h"
#include "forms/services.h"

struct pa_context;
struct pa_io_event;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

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

// The longest cue played, some three minutes of CD-quality stereo; a longer
// one is played to there, fading out over its last FADE_MS.
inline constexpr qsizetype LONGEST_CUE_BYTES = 16 * 1024 * 1024 - 4096;
inline constexpr int FADE_MS = 500;
// Cuts a cue to the longest played, with a fade-out at its end.
void fit_to_longest(PcmSound& sound);

// The largest cue played from the server's sample cache, a quarter of what
// both servers play whole from there: PipeWire's PulseAudio service keeps a
// cached sound in 4 MiB whatever its format, and plays a larger one wrongly
// (its end first, then noise or silence) or fails altogether with it;
// PulseAudio keeps up to 16 MiB. A larger cue, a long sound file of the
// player's own, plays through a stream of its own. The built-in cues are
// far smaller.
inline constexpr qsizetype LARGEST_CACHED_CUE_BYTES = 1024 * 1024;
inline bool fits_cache(const PcmSound& sound) { return sound.samples.size() <= LARGEST_CACHED_CUE_BYTES; }

// The name a cue has in the server's sample cache: its file name and what it
// holds, so that two copies of the game with different cues of one name never
// play each other's, and one that starts again finds its cues in place.
std::string cache_name(const std::string& file_name, const PcmSound& sound);

// Plays each cue whole, at once, mixed over whatever else is playing; a cue
// asked again while it still plays starts over. The cues are put into the
// audio server's sample cache as soon as the server is there (those named at
// construction are read at once), and each play is the server's own stream
// from there, ended by the server; a cue too large for the cache plays
// through a stream of the service's, closed once it has drained. Between
// plays nothing of the game stands on the server, and a desktop's mixer lists
// the game only while a cue sounds, as "Quorbit" with the media role "game",
// so that the volume a player gives it there holds for the cues after it.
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

    // What CuePlays asks of the server; run on the service's thread.
    using Upload = pa_stream*;
    using Request = std::uint64_t;
    using Stream = std::uint64_t;
    bool streamed(const std::string& cue);
    Upload upload(const std::string& cue);
    Request play_cached(const std::string& cue);
    void stop(std::uint32_t play);
    void forget(Request request);
    Stream open_stream(const std::string& cue);
    void close_stream(Stream stream);
    void reconnect();
    double length_ms(const std::string& cue);

private:
    // Everything below runs on the service's thread, or with its lock held.
    void connect();
    void drop_connection();
    void retry_later();
    void keep_time();
    void play_asked();
    double now_ms() const;
    const PcmSound& sound(const std::string& name);
    static void on_context_state(pa_context* context, void* self);
    static void on_event(pa_context* context, int type, std::uint32_t index, void* self);
    static void on_upload_state(pa_stream* stream, void* self);
    static void on_upload_write(pa_stream* stream, std::size_t bytes, void* self);
    static void on_stream_state(pa_stream* stream, void* self);
    static void on_stream_write(pa_stream* stream, std::size_t bytes, void* self);
    static void on_stream_drained(pa_stream* stream, int success, void* self);
    void end_stream(pa_stream* stream);

    struct Server {
        // CuePlays calls the service's play_cached() as play().
        PulseSoundPlayer& player;
        using Upload = PulseSoundPlayer::Upload;
        using Request = PulseSoundPlayer::Request;
        using Stream = PulseSoundPlayer::Stream;
        bool streamed(const std::string& cue) { return player.streamed(cue); }
        Upload upload(const std::string& cue) { return player.upload(cue); }
        Request play(const std::string& cue) { return player.play_cached(cue); }
        void stop(std::uint32_t play) { player.stop(play); }
        void forget(Request request) { player.forget(request); }
        Stream open(const std::string& cue) { return player.open_stream(cue); }
        void close(Stream stream) { player.close_stream(stream); }
        void reconnect() { player.reconnect(); }
        double length_ms(const std::string& cue) { return player.length_ms(cue); }
    };

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_io_event* wake_event_ = nullptr;
    pa_time_event* clock_event_ = nullptr;
    int wake_fd_ = -1;
    bool retry_pending_ = false;
    bool stopping_ = false;
    // Every cue's samples, at the level they are played, and its cache name.
    std::map<std::string, PcmSound> sounds_;
    std::map<std::string, std::string> cache_names_;
    std::vector<std::string> cues_;  // named at construction: cached on connecting
    Server server_{*this};
    CuePlays<Server> plays_{server_};
    // The play requests the server has not answered yet.
    struct Pending;
    std::map<Request, std::pair<pa_operation*, Pending*>> pending_;
    Request next_request_ = 1;
    std::map<pa_stream*, std::string> uploads_;
    // The cues playing through streams of their own.
    struct Streaming {
        Stream id;
        std::string cue;
        qsizetype written = 0;
        pa_operation* drain = nullptr;
    };
    std::map<pa_stream*, Streaming> streams_;
    Stream next_stream_ = 1;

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

// Which cues are on the audio server, which of them play, and what is asked
// of the server next: the sound service's bookkeeping, apart from the server,
// so that any pace and order of the server's answers can be tried without one.
//
// Every cue small enough is put once into the server's sample cache, one
// upload at a time, and played from there: the server makes the stream of
// each play and ends it when the cue has sounded, so that nothing of the game
// stands on the server between plays. A cue too large for the cache to hold
// safely (a long sound file of the player's own) plays through a stream of
// its own instead, written, drained and closed. Whatever the pace of play(),
// the game has at most one upload and, per cue, at most one play asked of the
// server and not yet answered: a play asked while its cue is still being
// uploaded or started joins that one. A cue asked again while it plays cuts
// its older play. An upload or a play the server has not answered within
// GIVE_UP_MS is given up for good, and the connection is made anew: a server
// that stalls gets no more of the game's plays until it answers again.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// Server offers, for its handles of an upload, a play request and a stream
// (Server::Upload, Server::Request, Server::Stream; a value-initialised one
// is none):
//   bool streamed(const std::string& cue)   whether the cue plays through a
//                                           stream of its own, not the cache
//   Upload upload(const std::string& cue)   starts putting the cue into the
//                                           cache; none when refused
//   Request play(const std::string& cue)    asks the server to play the cached
//                                           cue; none when refused
//   void stop(std::uint32_t play)           ends a play the server started
//   void forget(Request)                    its answer is no longer awaited
//   Stream open(const std::string& cue)     opens a stream that plays the cue
//                                           once, drains and closes; none when
//                                           refused
//   void close(Stream)                      closes it at once, wherever it is
//                                           (nothing of it is told after)
//   void reconnect()                        drops the connection (forget_all()
//                                           follows) and makes it anew
//   double length_ms(const std::string& cue)
// and is told back: uploaded(), started(), ended(), stream_ready(),
// stream_ended(); tick() with the time.
template <class Server>
class CuePlays {
public:
    using Upload = typename Server::Upload;
    using Request = typename Server::Request;
    using Stream = typename Server::Stream;
    static constexpr double GIVE_UP_MS = 2000;
    // A play this close to its end is left to end: the server may have ended
    // it already (it starts a play before its answer reaches the game), and
    // a number it no longer has is not the game's to stop.
    static constexpr double END_MARGIN_MS = 20;

    explicit CuePlays(Server& server) : server_(server) {}
    CuePlays(const CuePlays&) = delete;
    CuePlays& operator=(const CuePlays&) = delete;

    // Connected, at the time given: the cues are put into the cache, one
    // after another.
    void connected(const std::vector<std::string>& cues, double now) {
        forget_all();
        connected_ = true;
        for (const auto& cue : cues)
            if (!server_.streamed(cue)) queue_.push_back(cue);
        next_upload(now);
    }

    // The connection is gone: nothing is awaited any more, and what played
    // is forgotten too (a server that started anew numbers its plays anew).
    void forget_all() {
        for (auto& [cue, state] : cues_) {
            if (state.request) server_.forget(*state.request);
            if (state.stream) server_.close(*state.stream);
        }
        cues_.clear();
        queue_.clear();
        uploading_.reset();
        connected_ = false;
    }

    // The cue is asked for, at the time given (ms, monotonic). Without a
    // connection it is dropped.
    void play(const std::string& cue, double now) {
        if (!connected_) return;
        Cue& state = cues_[cue];
        if (server_.streamed(cue)) {
            open(cue, state, now);
            return;
        }
        if (state.request) return;  // joins the play being started
        if (state.cached) {
            start(cue, state, now);
            return;
        }
        // Joins its upload, which comes first; played then if this, its
        // latest ask, is not long past.
        state.wanted = true;
        state.wanted_at = now;
        if (uploading_ != cue) {
            std::erase(queue_, cue);
            queue_.push_front(cue);
            next_upload(now);
        }
    }

    // The upload has ended, into the cache or not.
    void uploaded(Upload upload, bool ok, double now) {
        if (!uploading_ || !(upload == upload_)) return;
        std::string cue = *uploading_;
        uploading_.reset();
        Cue& state = cues_[cue];
        state.cached = ok;
        // A play asked long ago is not started now, out of place.
        if (ok && state.wanted && now - state.wanted_at < GIVE_UP_MS) start(cue, state, now);
        state.wanted = false;
        next_upload(now);
    }

    // The server answered a play request: started as the given play, or not
    // (then the cue is put into the cache again on its next play: the server
    // may have lost it).
    void started(Request request, std::optional<std::uint32_t> play, double now) {
        for (auto& [cue, state] : cues_) {
            if (!state.request || !(*state.request == request)) continue;
            state.request.reset();
            state.playing = play;
            state.started_at = now;
            if (!play) state.cached = false;
            return;
        }
    }

    // A play has ended on the server: it sounded to its end, or was stopped.
    void ended(std::uint32_t play) {
        for (auto& [cue, state] : cues_)
            if (state.playing == play) state.playing.reset();
    }

    // The server took the stream: it plays from now on.
    void stream_ready(Stream stream, double now) {
        if (Cue* state = owner(stream)) {
            state->stream_ready = true;
            state->started_at = now;
        }
    }

    // The stream has closed: drained to its end, or failed.
    void stream_ended(Stream stream) {
        if (Cue* state = owner(stream)) state->stream.reset();
    }

    // Time passes: an upload, a request or a stream unanswered for too long
    // gives up the connection; a stream that is still open well after its
    // end (its drain never answered) is closed.
    void tick(double now) {
        bool stalled = uploading_ && now - upload_at_ >= GIVE_UP_MS;
        for (auto& [cue, state] : cues_) {
            stalled = stalled || (state.request && now - state.asked_at >= GIVE_UP_MS) ||
                      (state.stream && !state.stream_ready && now - state.asked_at >= GIVE_UP_MS);
            if (state.stream && state.stream_ready &&
                now - state.started_at >= server_.length_ms(cue) + GIVE_UP_MS) {
                server_.close(*state.stream);
                state.stream.reset();
            }
        }
        if (!stalled) return;
        forget_all();
        server_.reconnect();
    }

    // Whether anything is awaited of the server, so that time must be kept.
    bool awaiting() const {
        if (uploading_) return true;
        for (const auto& [cue, state] : cues_)
            if (state.request || state.stream) return true;
        return false;
    }

private:
    struct Cue {
        bool cached = false;
        bool wanted = false;  // to play once it is cached
        double wanted_at = 0;
        std::optional<Request> request;  // asked of the server, not yet answered
        double asked_at = 0;             // that request, or the stream's opening
        std::optional<std::uint32_t> playing;  // its play on the server, while it sounds
        double started_at = 0;                 // that play, or the stream's
        std::optional<Stream> stream;  // its own stream, until it has closed
        bool stream_ready = false;
    };

    Cue* owner(Stream stream) {
        for (auto& [cue, state] : cues_)
            if (state.stream && *state.stream == stream) return &state;
        return nullptr;
    }

    void start(const std::string& cue, Cue& state, double now) {
        if (state.playing && now + END_MARGIN_MS < state.started_at + server_.length_ms(cue))
            server_.stop(*state.playing);
        state.playing.reset();
        Request request = server_.play(cue);
        if (request == Request{}) return;
        state.request = request;
        state.asked_at = now;
    }

    // A streamed cue: one stream at a time, the older one cut.
    void open(const std::string& cue, Cue& state, double now) {
        if (state.stream && !state.stream_ready) return;  // joins the stream being opened
        if (state.stream) server_.close(*state.stream);
        state.stream.reset();
        Stream stream = server_.open(cue);
        if (stream == Stream{}) return;
        state.stream = stream;
        state.stream_ready = false;
        state.asked_at = now;
    }

    void next_upload(double now) {
        while (!uploading_ && !queue_.empty()) {
            std::string cue = queue_.front();
            queue_.pop_front();
            Cue& state = cues_[cue];
            if (state.cached) continue;
            Upload upload = server_.upload(cue);
            if (upload == Upload{}) {
                state.wanted = false;  // tried again on its next play
                continue;
            }
            upload_ = upload;
            uploading_ = cue;
            upload_at_ = now;
        }
    }

    Server& server_;
    bool connected_ = false;
    std::map<std::string, Cue> cues_;
    std::deque<std::string> queue_;  // waiting for their upload
    std::optional<std::string> uploading_;
    Upload upload_{};
    double upload_at_ = 0;
};

}  // namespace forms

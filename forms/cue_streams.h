// Which of the audio server's streams play which cue, and what becomes of
// each of them: the sound service's bookkeeping, apart from the server, so
// that any order of the server's events can be tried without one.
//
// Each cue has at most one play and at most one waiting stream: the cue's
// next play, made corked ahead of time with the whole cue already on the
// server, so that it starts the moment it is asked. A stream is made, becomes
// ready, plays (or waits), is closed and ends; every stream that ends is let
// go of, whatever happened to it before, and a stream given up while the
// server is still making it is closed as soon as it is ready.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace forms {

// Server offers, for its handle of a stream, Server::Stream:
//   Stream open(const std::string& cue, bool corked)
//       starts making a stream for the cue; a null Stream when refused
//   bool fill(Stream, const std::string& cue, bool start)
//       the stream is ready: hands it the whole cue, and when start is true
//       lets it play to its end; false when the server would not take it
//   void start(Stream)        lets a filled, corked stream play to its end
//   void close(Stream)        ends a ready stream
//   void release(Stream)      lets go of a stream that ended (or of any
//                             stream, when the connection is dropped)
template <class Server>
class CueStreams {
public:
    using Stream = typename Server::Stream;

    explicit CueStreams(Server& server) : server_(server) {}
    CueStreams(const CueStreams&) = delete;
    CueStreams& operator=(const CueStreams&) = delete;

    // Makes the cue's waiting stream, unless it has one.
    void prepare(const std::string& cue) {
        if (waiting_.count(cue)) return;
        if (Stream s = server_.open(cue, true)) {
            entries_[s] = Entry{cue, Role::Waiting, false};
            waiting_[cue] = s;
        }
    }

    // The cue's older play is cut; its waiting stream plays (at once, or as
    // soon as the server has it ready); the next play is prepared. Other
    // cues play on.
    void play(const std::string& cue) {
        if (auto older = playing_.find(cue); older != playing_.end()) {
            Stream s = older->second;
            playing_.erase(older);
            give_up(s);
        }
        if (auto next = waiting_.find(cue); next != waiting_.end()) {
            Stream s = next->second;
            waiting_.erase(next);
            Entry& entry = entries_[s];
            entry.role = Role::Playing;
            playing_[cue] = s;
            if (entry.ready) server_.start(s);
        } else if (Stream s = server_.open(cue, false)) {
            entries_[s] = Entry{cue, Role::Playing, false};
            playing_[cue] = s;
        }
        prepare(cue);
    }

    // The server has made the stream.
    void ready(Stream s) {
        auto found = entries_.find(s);
        if (found == entries_.end() || found->second.ready) return;
        Entry& entry = found->second;
        entry.ready = true;
        if (entry.role == Role::Closing) {
            server_.close(s);
        } else if (!server_.fill(s, entry.cue, entry.role == Role::Playing)) {
            forget_role(s, entry.cue);
            entry.role = Role::Closing;
            server_.close(s);
        }
    }

    // The stream has played to its end.
    void drained(Stream s) {
        auto found = entries_.find(s);
        if (found == entries_.end() || found->second.role == Role::Closing) return;
        forget_role(s, found->second.cue);
        give_up(s);
    }

    // The stream failed or was closed: it is let go of. A cue whose waiting
    // stream failed makes a new one when it is next played.
    void ended(Stream s) {
        auto found = entries_.find(s);
        if (found == entries_.end()) return;
        forget_role(s, found->second.cue);
        entries_.erase(found);
        server_.release(s);
    }

    // The connection is gone: every stream is let go of.
    void forget_all() {
        for (auto& [s, entry] : entries_) server_.release(s);
        entries_.clear();
        playing_.clear();
        waiting_.clear();
    }

    std::size_t streams() const { return entries_.size(); }

private:
    enum class Role { Waiting, Playing, Closing };
    struct Entry {
        std::string cue;
        Role role;
        bool ready;
    };

    // Closed now if the server has it ready, else as soon as it has.
    void give_up(Stream s) {
        Entry& entry = entries_[s];
        if (entry.role == Role::Closing) return;
        entry.role = Role::Closing;
        if (entry.ready) server_.close(s);
    }

    void forget_role(Stream s, const std::string& cue) {
        for (auto* table : {&playing_, &waiting_}) {
            auto it = table->find(cue);
            if (it != table->end() && it->second == s) table->erase(it);
        }
    }

    Server& server_;
    std::map<Stream, Entry> entries_;
    std::map<std::string, Stream> playing_;
    std::map<std::string, Stream> waiting_;
};

}  // namespace forms

// The sound service's bookkeeping of streams, against a pretend audio server
// that makes streams ready, drains and ends them in any order.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "forms/cue_streams.h"

using forms::CueStreams;

namespace {

// Keeps every stream it was asked for, and fails the test when one is used in
// a way a real server refuses (closed before it is ready, filled twice, used
// after it was let go of).
struct PretendServer {
    using Stream = int;  // 0: refused
    struct Made {
        std::string cue;
        bool corked;
        bool ready = false, filled = false, started = false, drained = false;
        bool closed = false, ended = false, released = false;
    };
    std::map<int, Made> made;
    std::set<std::string> refused_cues;
    bool refuse_data = false;
    std::vector<int> started_now;  // started during the current call

    int open(const std::string& cue, bool corked) {
        if (refused_cues.count(cue)) return 0;
        int id = int(made.size()) + 1;
        made[id] = Made{cue, corked};
        return id;
    }
    bool fill(int s, const std::string& cue, bool start_now) {
        Made& m = made.at(s);
        EXPECT_EQ(m.cue, cue);
        EXPECT_TRUE(m.ready && !m.filled && !m.released) << "stream " << s;
        if (refuse_data) return false;
        m.filled = true;
        if (start_now) start(s);
        return true;
    }
    void start(int s) {
        Made& m = made.at(s);
        EXPECT_TRUE(m.filled && !m.started && !m.closed) << "stream " << s;
        m.started = true;
        started_now.push_back(s);
    }
    void close(int s) {
        Made& m = made.at(s);
        EXPECT_TRUE(m.ready && !m.closed && !m.released) << "stream " << s;
        m.closed = true;
    }
    void release(int s) {
        Made& m = made.at(s);
        EXPECT_FALSE(m.released) << "stream " << s;
        m.released = true;
    }

    // What the server may do next, one of them picked at random.
    enum class Event { Ready, Drained, Ended };
    std::vector<std::pair<Event, int>> pending() const {
        std::vector<std::pair<Event, int>> events;
        for (const auto& [id, m] : made) {
            if (m.released || m.ended) continue;
            if (!m.ready) events.emplace_back(Event::Ready, id);
            else if (m.closed) events.emplace_back(Event::Ended, id);
            else if (m.started && !m.drained) events.emplace_back(Event::Drained, id);
        }
        return events;
    }
    void deliver(CueStreams<PretendServer>& streams, Event e, int s) {
        Made& m = made.at(s);
        switch (e) {
        case Event::Ready: m.ready = true; streams.ready(s); break;
        case Event::Drained: m.drained = true; streams.drained(s); break;
        case Event::Ended: m.ended = true; streams.ended(s); break;
        }
    }
    void settle(CueStreams<PretendServer>& streams, std::mt19937& random) {
        for (auto events = pending(); !events.empty(); events = pending()) {
            auto [e, s] = events[std::uniform_int_distribution<std::size_t>(0, events.size() - 1)(random)];
            deliver(streams, e, s);
        }
    }
    std::vector<int> kept() const {
        std::vector<int> ids;
        for (const auto& [id, m] : made)
            if (!m.released) ids.push_back(id);
        return ids;
    }
};

// Plays the cues at the given steps; between two plays the server delivers
// a random number of its pending events. Returns, for each cue, the stream of
// its last play.
std::map<std::string, int> play_through(PretendServer& server, CueStreams<PretendServer>& streams,
                                        const std::vector<std::string>& plays, std::mt19937& random) {
    std::map<std::string, int> last;
    std::map<std::string, int> waiting;  // the latest corked stream of each cue
    for (const auto& [id, m] : server.made)
        if (m.corked && !m.released) waiting[m.cue] = id;
    for (const auto& cue : plays) {
        int events = std::uniform_int_distribution<int>(0, 3)(random);
        for (int i = 0; i < events; ++i) {
            auto pending = server.pending();
            if (pending.empty()) break;
            auto [e, s] = pending[std::uniform_int_distribution<std::size_t>(0, pending.size() - 1)(random)];
            server.deliver(streams, e, s);
        }
        std::size_t before = server.made.size();
        server.started_now.clear();
        streams.play(cue);
        // The play is the waiting stream started now, a new uncorked one, or
        // the waiting one that starts once ready.
        int stream = waiting[cue];
        if (!server.started_now.empty()) stream = server.started_now.front();
        for (std::size_t id = before + 1; id <= server.made.size(); ++id) {
            if (!server.made[int(id)].corked) stream = int(id);
            else waiting[cue] = int(id);
        }
        last[cue] = stream;
    }
    return last;
}

}  // namespace

// Whatever order the server's events come in, the last play of each cue is
// heard to its end, each cue keeps one waiting stream, and every other stream
// is closed and let go of: also plays asked again before the server made the
// older ones, and plays asked in the same instant.
TEST(CueStreams, EveryOrderOfEventsLeavesOneWaitingStreamPerCueAndTheLastPlayHeard) {
    const std::vector<std::vector<std::string>> schedules = {
        {"pop"},
        {"pop", "pop", "pop"},
        {"pop", "pop", "laser", "pop", "laser", "laser", "pop"},
        std::vector<std::string>(30, "tada"),
    };
    for (const auto& schedule : schedules) {
        for (unsigned seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE(testing::Message() << schedule.size() << " plays, seed " << seed);
            std::mt19937 random(seed);
            PretendServer server;
            CueStreams<PretendServer> streams(server);
            if (seed % 2) {  // prepared on connecting, or not
                streams.prepare("pop");
                streams.prepare("tada");
            }
            auto last = play_through(server, streams, schedule, random);
            server.settle(streams, random);

            std::set<std::string> cues(schedule.begin(), schedule.end());
            if (seed % 2) cues.insert({"pop", "tada"});
            auto kept = server.kept();
            ASSERT_EQ(kept.size(), cues.size());
            EXPECT_EQ(streams.streams(), cues.size());
            for (int id : kept) {
                const auto& m = server.made[id];
                EXPECT_TRUE(m.corked && m.filled && !m.started) << m.cue;
                cues.erase(m.cue);
            }
            EXPECT_TRUE(cues.empty());
            for (const auto& [cue, id] : last) {
                const auto& m = server.made[id];
                EXPECT_TRUE(m.started && m.drained) << cue << " stream " << id;
            }
            if (HasFailure()) return;
        }
    }
}

// A cue the server will not make a stream for is silent, and tried again on
// its next play; other cues play on.
TEST(CueStreams, ARefusedStreamIsTriedAgainOnTheNextPlay) {
    std::mt19937 random(7);
    PretendServer server;
    CueStreams<PretendServer> streams(server);
    server.refused_cues = {"pop"};
    streams.play("pop");
    streams.play("tada");
    server.settle(streams, random);
    EXPECT_EQ(streams.streams(), 1u);  // tada's waiting stream

    server.refused_cues.clear();
    auto last = play_through(server, streams, {"pop"}, random);
    server.settle(streams, random);
    EXPECT_TRUE(server.made[last["pop"]].drained);
    EXPECT_EQ(streams.streams(), 2u);
}

// Streams that fail on the server, or that will not take the cue's data, are
// let go of; the cue's next play makes new ones.
TEST(CueStreams, FailedStreamsAreLetGoAndReplaced) {
    std::mt19937 random(3);
    PretendServer server;
    CueStreams<PretendServer> streams(server);
    server.refuse_data = true;
    streams.prepare("pop");
    streams.play("tada");
    server.settle(streams, random);
    EXPECT_EQ(streams.streams(), 0u);
    EXPECT_TRUE(server.kept().empty());

    server.refuse_data = false;
    streams.prepare("pop");
    server.settle(streams, random);
    int waiting = server.kept().at(0);
    server.made[waiting].ended = true;  // the server drops it
    streams.ended(waiting);
    EXPECT_EQ(streams.streams(), 0u);
    auto last = play_through(server, streams, {"pop"}, random);
    server.settle(streams, random);
    EXPECT_TRUE(server.made[last["pop"]].drained);
    EXPECT_EQ(server.kept().size(), 1u);
}

// The connection dropped: every stream is let go of, whatever it was doing.
TEST(CueStreams, DroppingTheConnectionLetsGoOfEveryStream) {
    std::mt19937 random(5);
    PretendServer server;
    CueStreams<PretendServer> streams(server);
    play_through(server, streams, {"pop", "pop", "tada", "laser", "pop"}, random);
    streams.forget_all();
    EXPECT_TRUE(server.kept().empty());
    EXPECT_EQ(streams.streams(), 0u);
    streams.play("pop");  // starts afresh
    EXPECT_EQ(streams.streams(), 2u);
}

// The sound service's bookkeeping against pretend audio servers that answer
// at once, late, never, out of order, or not at all as asked; that lose a
// cached sound, start a play before the game hears of it, tell of its end
// late, or let another program cut it short; while plays come in bursts of
// hundreds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "forms/cue_plays.h"

using forms::CuePlays;

namespace {

struct Behaviour {
    const char* what;
    double upload_ms = 5;   // how long an upload takes; < 0: never answered
    double answer_ms = 5;   // how long the answer to a play request takes; < 0: never
    double stream_ms = 5;   // how long a stream takes to be ready; < 0: never
    double drain_ms = 0;    // how long after its end a stream's drain is answered; < 0: never
    bool shuffled = false;  // answers in any order
    double refuse = 0;      // share of uploads, requests and streams refused outright
    double fail = 0;        // share of uploads that fail, of plays not started, of streams that fail
    double lose = 0;        // share of play requests before which the server has lost the cue's sound
    double early_ms = 0;    // a play starts up to this long before its answer reaches the game
    double cut_short = 0;   // share of plays that another program ends early
    double told_late_ms = 0;  // the end of a play is told up to this late
};

const Behaviour HEALTHY{"healthy"};

// Keeps every upload, request, play and stream, delivers its answers when
// they are due, and fails the test where the bookkeeping asks more of it than
// it may.
struct PretendServer {
    using Upload = int;   // 0: none
    using Request = int;  // 0: none
    using Stream = int;   // 0: none
    struct Play {
        std::string cue;
        double started = 0, length = 0;
        bool stopped = false, ended = false, told_ended = false;
        bool cut_short = false;  // ended early by another program
        bool orphaned = false;   // started on a connection since dropped
        double end() const { return started + length; }
    };
    struct Asked {
        std::string cue;
        double at;
        bool forgotten = false, answered = false;
    };
    struct OwnStream {
        std::string cue;
        bool ready = false, closed = false, ended = false, orphaned = false;
        bool answered = false;  // ready, or failed
        bool open() const { return !closed && !ended && !orphaned; }
    };
    enum Kind { UPLOAD_ENDS, REQUEST_ANSWERED, PLAY_ENDS, END_TOLD, STREAM_READY, STREAM_DRAINED };
    struct Due {
        double at;
        Kind kind;
        int id;
    };

    Behaviour behaviour;
    std::mt19937 random;
    CuePlays<PretendServer>* plays = nullptr;
    double now = 0;
    int reconnects = 0;
    bool reconnecting = false;
    std::map<int, std::string> uploads;  // upload id: cue
    std::map<int, Asked> asked;          // request id: what
    std::map<std::uint32_t, Play> sounding;
    std::map<int, OwnStream> streams;
    std::vector<Due> due;
    std::map<std::string, bool> in_cache;     // what the server holds
    std::map<std::string, bool> told_cached;  // what it told this connection of its uploads
    std::map<std::string, double> last_request;  // cue: when it was last asked of the server
    std::map<std::string, double> last_started;  // cue: when it last started to sound
    int next_id = 1;
    std::uint32_t next_play = 100;

    PretendServer(Behaviour b, unsigned seed) : behaviour(b), random(seed) {}

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); }
    bool streamed(const std::string& cue) { return cue == "song"; }
    double length_ms(const std::string& cue) {
        return cue == "song" ? 3000 : cue == "applause" ? 1800 : cue == "pop" ? 100 : 450;
    }
    void after(double ms, Kind kind, int id) {
        if (ms >= 0) due.push_back({now + ms, kind, id});
    }
    std::size_t open_uploads() const { return uploads.size(); }
    std::size_t open_requests(const std::string& cue) const {
        std::size_t n = 0;
        for (const auto& [id, a] : asked) n += a.cue == cue && !a.answered && !a.forgotten;
        return n;
    }
    std::size_t open_streams() const {
        std::size_t n = 0;
        for (const auto& [id, s] : streams) n += s.open();
        return n;
    }

    Upload upload(const std::string& cue) {
        EXPECT_FALSE(streamed(cue)) << cue << " is played through a stream, not put into the cache";
        EXPECT_EQ(open_uploads(), 0u) << "a second upload at once";
        if (chance(behaviour.refuse)) return 0;
        int id = next_id++;
        uploads[id] = cue;
        after(behaviour.upload_ms, UPLOAD_ENDS, id);
        return id;
    }
    Request play(const std::string& cue) {
        EXPECT_FALSE(streamed(cue)) << cue << " is played through a stream, not from the cache";
        EXPECT_EQ(open_requests(cue), 0u) << "a second request for " << cue;
        EXPECT_TRUE(told_cached[cue]) << cue << " asked to play, but the server did not say it took it";
        // The cue's older play is stopped first, unless it is about to end.
        for (auto& [index, p] : sounding)
            if (p.cue == cue && !p.ended && !p.stopped && !p.orphaned &&
                p.end() > now + CuePlays<PretendServer>::END_MARGIN_MS)
                ADD_FAILURE() << cue << " asked again without cutting its older play";
        if (chance(behaviour.refuse)) return 0;
        if (chance(behaviour.lose)) in_cache[cue] = false;
        int id = next_id++;
        asked[id] = {cue, now};
        last_request[cue] = now;
        after(behaviour.answer_ms, REQUEST_ANSWERED, id);
        return id;
    }
    void stop(std::uint32_t index) {
        Play& p = sounding.at(index);
        EXPECT_FALSE(p.told_ended) << "stopped a play the server said had ended";
        EXPECT_FALSE(p.ended && !p.cut_short) << "stopped a play after it had sounded to its end";
        EXPECT_FALSE(p.stopped) << "stopped a play twice";
        p.stopped = true;
        if (!p.ended) after(0, PLAY_ENDS, int(index));
    }
    void forget(Request id) {
        Asked& a = asked.at(id);
        EXPECT_FALSE(a.answered || a.forgotten);
        a.forgotten = true;
    }
    Stream open(const std::string& cue) {
        EXPECT_TRUE(streamed(cue)) << cue << " is played from the cache, not through a stream";
        for (const auto& [id, s] : streams) {
            if (s.cue == cue && s.open()) ADD_FAILURE() << "a second stream for " << cue;
            if (s.cue == cue && !s.answered && !s.orphaned) ADD_FAILURE() << "a second stream asked for " << cue;
        }
        if (chance(behaviour.refuse)) return 0;
        int id = next_id++;
        streams[id] = {cue};
        last_request[cue] = now;
        after(behaviour.stream_ms, STREAM_READY, id);
        return id;
    }
    void close(Stream id) {
        OwnStream& s = streams.at(id);
        EXPECT_FALSE(s.closed) << "closed a stream twice";
        EXPECT_FALSE(s.ended) << "closed a stream that had ended";
        EXPECT_FALSE(s.orphaned) << "closed a stream of a connection since dropped";
        s.closed = true;
    }
    void reconnect() {
        ++reconnects;
        reconnecting = true;
        for (auto& [id, a] : asked)
            EXPECT_TRUE(a.answered || a.forgotten) << "request " << id << " left awaited over a reconnect";
        for (auto& [id, s] : streams) EXPECT_FALSE(s.open()) << "stream " << id << " left open over a reconnect";
        // The old connection's answers never come, and its streams go with
        // it; the server's own plays sound on.
        for (auto& [index, p] : sounding) p.orphaned = true;
        for (auto& [id, s] : streams) s.orphaned = true;
        std::erase_if(due, [](const Due& d) { return d.kind != PLAY_ENDS; });
        uploads.clear();
        told_cached.clear();
    }

    void deliver(const Due& d) {
        switch (d.kind) {
        case UPLOAD_ENDS: {
            auto found = uploads.find(d.id);
            if (found == uploads.end()) return;
            const bool ok = !chance(behaviour.fail);
            in_cache[found->second] = told_cached[found->second] = ok;
            uploads.erase(found);
            plays->uploaded(d.id, ok, now);
            break;
        }
        case REQUEST_ANSWERED: {
            Asked& a = asked.at(d.id);
            if (a.forgotten) return;
            a.answered = true;
            std::optional<std::uint32_t> index;
            if (in_cache[a.cue] && !chance(behaviour.fail)) {
                index = next_play++;
                Play p{a.cue, now - uniform(0, behaviour.early_ms), length_ms(a.cue)};
                double ends = p.end();
                if (chance(behaviour.cut_short)) {
                    p.cut_short = true;
                    ends = p.started + uniform(0.1, 0.9) * p.length;
                }
                sounding[*index] = p;
                due.push_back({std::max(now, ends), PLAY_ENDS, int(*index)});
                last_started[a.cue] = now;
            }
            plays->started(d.id, index, now);
            break;
        }
        case PLAY_ENDS: {
            Play& p = sounding.at(std::uint32_t(d.id));
            if (p.ended) return;
            p.ended = true;
            if (!p.orphaned) after(uniform(0, behaviour.told_late_ms), END_TOLD, d.id);
            break;
        }
        case END_TOLD: {
            sounding.at(std::uint32_t(d.id)).told_ended = true;
            plays->ended(std::uint32_t(d.id));
            break;
        }
        case STREAM_READY: {
            OwnStream& s = streams.at(d.id);
            s.answered = true;
            if (!s.open()) return;
            if (chance(behaviour.fail)) {
                s.ended = true;
                plays->stream_ended(d.id);
                return;
            }
            s.ready = true;
            last_started[s.cue] = now;
            plays->stream_ready(d.id, now);
            if (behaviour.drain_ms >= 0) after(length_ms(s.cue) + behaviour.drain_ms, STREAM_DRAINED, d.id);
            break;
        }
        case STREAM_DRAINED: {
            OwnStream& s = streams.at(d.id);
            if (!s.open()) return;
            s.ended = true;
            plays->stream_ended(d.id);
            break;
        }
        }
    }

    // Time moves on by the step: what is due is delivered, in order or not.
    void advance(double step) {
        double until = now + step;
        for (;;) {
            std::vector<std::size_t> ready;
            for (std::size_t i = 0; i < due.size(); ++i)
                if (due[i].at <= until) ready.push_back(i);
            if (ready.empty()) break;
            std::size_t pick = ready.front();
            if (behaviour.shuffled) pick = ready[std::uniform_int_distribution<std::size_t>(0, ready.size() - 1)(random)];
            else
                for (std::size_t i : ready)
                    if (due[i].at < due[pick].at) pick = i;
            Due d = due[pick];
            due.erase(due.begin() + long(pick));
            now = std::max(now, std::min(d.at, until));
            deliver(d);
        }
        now = until;
    }

    std::size_t sounding_now() const {
        std::size_t n = 0;
        for (const auto& [index, p] : sounding) n += !p.ended;
        for (const auto& [id, s] : streams) n += s.open() && s.ready;
        return n;
    }
};

const std::vector<std::string> CUES = {"pop", "tada", "applause", "song"};

// The bookkeeping on a pretend server, with the service's clock of four
// ticks a second, and a new connection a step after the old one was dropped.
struct Session {
    PretendServer server;
    CuePlays<PretendServer> plays{server};
    double last_tick = 0;

    Session(Behaviour b, unsigned seed) : server(b, seed) {
        server.plays = &plays;
        plays.connected(CUES, server.now);
    }
    void step(double ms) {
        server.advance(ms);
        if (server.now - last_tick >= 250) plays.tick(last_tick = server.now);
        if (server.reconnecting) {
            server.reconnecting = false;
            plays.connected(CUES, server.now);
        }
    }
    void wait(double ms) {
        for (double waited = 0; waited < ms; waited += 50) step(50);
    }
};

}  // namespace

// Whatever the server's pace and mishaps, plays in bursts of hundreds never
// have more than one upload and one request or stream per cue open at a time;
// every play asked again cuts its older one, and no play is stopped once it
// has ended; a server that does not answer is given up with its connection;
// nothing of the game is left on the server; and once the server is well
// again, every cue plays.
TEST(CuePlays, BurstsOfPlaysStayBoundedWhateverTheServersPace) {
    const Behaviour behaviours[] = {
        {"answers at once", 0, 0, 0},
        {"answers late", 400, 700, 600, 300},
        {"answers out of order", 30, 90, 60, 20, true},
        {.what = "never answers a play", .answer_ms = -1},
        {.what = "never opens a stream", .stream_ms = -1},
        {.what = "never answers an upload", .upload_ms = -1},
        {.what = "never answers a stream's drain", .drain_ms = -1},
        {"refuses and fails some", 20, 40, 30, 10, true, 0.2, 0.2},
        {.what = "loses cached sounds", .lose = 0.1},
        {.what = "starts plays before it answers, tells their ends late, and lets another program cut some",
         .answer_ms = 10, .early_ms = 15, .cut_short = 0.2, .told_late_ms = 80},
    };
    for (const Behaviour& b : behaviours) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << b.what << ", seed " << seed);
            Session run(b, seed);
            PretendServer& server = run.server;
            std::mt19937 random(seed);
            std::map<std::string, double> last_play;  // cue: its last play() not joined to an open one
            std::size_t most_sounding = 0;
            for (int i = 0; i < 300; ++i) {
                const std::string& cue = CUES[std::uniform_int_distribution<std::size_t>(0, CUES.size() - 1)(random)];
                bool joins = server.open_requests(cue) > 0;
                for (const auto& [id, s] : server.streams) joins = joins || (s.cue == cue && s.open() && !s.ready);
                run.plays.play(cue, server.now);
                if (!joins) last_play[cue] = server.now;
                // Three plays 1 ms apart, then a pause of up to 100 ms.
                run.step(i % 3 == 2 ? std::uniform_int_distribution<int>(1, 100)(random) : 1);
                most_sounding = std::max(most_sounding, server.sounding_now());
                for (const auto& c : CUES) ASSERT_LE(server.open_requests(c), 1u);
            }
            run.wait(10000);
            if (b.answer_ms < 0 || b.upload_ms < 0 || b.stream_ms < 0) {
                EXPECT_GT(server.reconnects, 0) << "a server that does not answer is given up";
            } else {
                // Beside a cut play that was about to end, at most one play per cue.
                EXPECT_LE(most_sounding, 2 * CUES.size());
                EXPECT_EQ(server.sounding_now(), 0u);
                EXPECT_EQ(server.open_streams(), 0u) << "a stream left on the server";
            }
            if (b.refuse == 0 && b.fail == 0 && b.lose == 0 && b.answer_ms >= 0 && b.upload_ms >= 0 &&
                b.stream_ms >= 0) {
                EXPECT_EQ(server.reconnects, 0);
                for (const auto& [cue, at] : last_play)
                    EXPECT_GE(server.last_request[cue], at - 1e-9) << cue << "'s last play was never asked of the server";
            }

            // The server is well again: each cue asked, once and some
            // seconds later again, sounds each time.
            server.behaviour = HEALTHY;
            run.wait(3000);
            for (int time = 0; time < 2; ++time) {
                for (const auto& cue : CUES) {
                    double asked = server.now;
                    run.plays.play(cue, asked);
                    run.wait(3000);
                    EXPECT_GE(server.last_started[cue], asked) << cue << " was not heard once the server was well";
                }
            }
            run.wait(6000);
            EXPECT_EQ(server.open_streams(), 0u) << "a stream left on the server";
        }
    }
}

// A play asked while its cue is still being put into the cache is asked of
// the server once the cue is there, and only once; unless its latest ask is
// so long past by then that the sound would be out of place.
TEST(CuePlays, APlayAskedDuringItsUploadJoinsIt) {
    const struct {
        double upload_ms, asked_again_at;
        bool played;
    } cases[] = {{300, 100, true}, {1900, 100, false}, {1900, 3700, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "upload of " << c.upload_ms << " ms, asked again at " << c.asked_again_at);
        Behaviour slow{"slow uploads", c.upload_ms, 10};
        PretendServer server(slow, 1);
        CuePlays<PretendServer> plays(server);
        server.plays = &plays;
        plays.connected({"pop", "tada"}, 0);
        plays.play("tada", 0);  // next after pop, which is on its way
        server.advance(c.asked_again_at);
        plays.play("tada", server.now);
        server.advance(2 * c.upload_ms + 100 - c.asked_again_at);
        ASSERT_EQ(server.asked.size(), c.played ? 1u : 0u);
        if (!server.asked.empty()) {
            EXPECT_EQ(server.asked.begin()->second.cue, "tada");
        }
        server.advance(3 * c.upload_ms);
        plays.play("pop", server.now);
        EXPECT_EQ(server.last_request.count("pop"), 1u) << "cached by now, and played at once";
    }
}

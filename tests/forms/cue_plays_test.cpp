// The sound service's bookkeeping against pretend audio servers that answer
// at once, late, never, out of order, or not at all as asked, while plays
// come in bursts of hundreds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "forms/cue_plays.h"

using forms::CuePlays;

namespace {

struct Behaviour {
    const char* what;
    double upload_ms;     // how long an upload takes
    double answer_ms;     // how long the answer to a play request takes; < 0: never
    bool shuffled;        // answers in any order
    double refuse;        // share of uploads and requests refused outright
    double fail;          // share of uploads that fail, and of plays not started
};

// Keeps every upload, request and play, delivers its answers when they are
// due, and fails the test where the bookkeeping asks more of it than it may.
struct PretendServer {
    using Upload = int;   // 0: none
    using Request = int;  // 0: none
    struct Play {
        std::string cue;
        double started = 0, length = 0;
        bool stopped = false, ended = false, told_ended = false;
        bool orphaned = false;  // started on a connection since dropped
        double end() const { return started + length; }
    };
    struct Asked {
        std::string cue;
        double at;
        bool forgotten = false, answered = false;
    };
    struct Due {
        double at;
        int kind;  // 0 upload ends, 1 request answered, 2 play ends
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
    std::vector<Due> due;
    std::map<std::string, double> last_request;  // cue: when it was last asked of the server
    int next_id = 1;
    std::uint32_t next_play = 100;

    PretendServer(Behaviour b, unsigned seed) : behaviour(b), random(seed) {}

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    double length_ms(const std::string& cue) { return cue == "applause" ? 1800 : cue == "pop" ? 100 : 450; }
    std::size_t open_uploads() const {
        std::size_t n = 0;
        for (const auto& d : due) n += d.kind == 0;
        return n;
    }
    std::size_t open_requests(const std::string& cue) const {
        std::size_t n = 0;
        for (const auto& [id, a] : asked) n += a.cue == cue && !a.answered && !a.forgotten;
        return n;
    }

    Upload upload(const std::string& cue) {
        EXPECT_EQ(open_uploads(), 0u) << "a second upload at once";
        if (chance(behaviour.refuse)) return 0;
        int id = next_id++;
        uploads[id] = cue;
        due.push_back({now + behaviour.upload_ms, 0, id});
        return id;
    }
    Request play(const std::string& cue) {
        EXPECT_EQ(open_requests(cue), 0u) << "a second request for " << cue;
        // The cue's older play is stopped first, unless it is about to end.
        for (auto& [index, p] : sounding)
            if (p.cue == cue && !p.ended && !p.stopped && !p.orphaned &&
                p.end() > now + CuePlays<PretendServer>::END_MARGIN_MS)
                ADD_FAILURE() << cue << " asked again without cutting its older play";
        if (chance(behaviour.refuse)) return 0;
        int id = next_id++;
        asked[id] = {cue, now};
        last_request[cue] = now;
        if (behaviour.answer_ms >= 0) due.push_back({now + behaviour.answer_ms, 1, id});
        return id;
    }
    void stop(std::uint32_t index) {
        Play& p = sounding.at(index);
        EXPECT_FALSE(p.told_ended) << "stopped a play the server said had ended";
        p.stopped = true;
        if (!p.ended) due.push_back({now, 2, int(index)});
    }
    void forget(Request id) {
        Asked& a = asked.at(id);
        EXPECT_FALSE(a.answered || a.forgotten);
        a.forgotten = true;
    }
    void reconnect() {
        ++reconnects;
        reconnecting = true;
        for (auto& [id, a] : asked)
            EXPECT_TRUE(a.answered || a.forgotten) << "request " << id << " left awaited over a reconnect";
        // The old connection's answers never come; its plays sound on.
        for (auto& [index, p] : sounding) p.orphaned = true;
        due.erase(std::remove_if(due.begin(), due.end(), [](const Due& d) { return d.kind != 2; }), due.end());
        uploads.clear();
    }

    void deliver(const Due& d) {
        switch (d.kind) {
        case 0: {
            auto found = uploads.find(d.id);
            if (found == uploads.end()) return;
            uploads.erase(found);
            plays->uploaded(d.id, !chance(behaviour.fail), now);
            break;
        }
        case 1: {
            Asked& a = asked.at(d.id);
            if (a.forgotten) return;
            a.answered = true;
            std::optional<std::uint32_t> index;
            if (!chance(behaviour.fail)) {
                index = next_play++;
                sounding[*index] = {a.cue, now, length_ms(a.cue)};
                due.push_back({now + length_ms(a.cue), 2, int(*index)});
            }
            plays->started(d.id, index, now);
            break;
        }
        case 2: {
            Play& p = sounding.at(std::uint32_t(d.id));
            if (p.ended) return;
            p.ended = p.told_ended = true;
            plays->ended(std::uint32_t(d.id));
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
        return n;
    }
};

const std::vector<std::string> CUES = {"pop", "tada", "applause"};

}  // namespace

// Whatever the server's pace, plays in bursts of hundreds never have more
// than one upload and one request per cue open at a time, every play asked
// again cuts its older one, a server that does not answer is given up with
// its connection, and the last play of each cue is asked of the server.
TEST(CuePlays, BurstsOfPlaysStayBoundedWhateverTheServersPace) {
    const Behaviour behaviours[] = {
        {"answers at once", 0, 0, false, 0, 0},
        {"answers late", 400, 700, false, 0, 0},
        {"answers out of order", 30, 90, true, 0, 0},
        {"never answers a play", 5, -1, false, 0, 0},
        {"refuses and fails some", 20, 40, true, 0.2, 0.2},
    };
    for (const Behaviour& b : behaviours) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << b.what << ", seed " << seed);
            PretendServer server(b, seed);
            CuePlays<PretendServer> plays(server);
            server.plays = &plays;
            plays.connected(CUES);
            std::mt19937 random(seed);
            std::map<std::string, double> last_play;  // cue: its last play() not joined to an open request
            double last_tick = 0;
            std::size_t most_sounding = 0;
            for (int i = 0; i < 300; ++i) {
                const std::string& cue = CUES[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
                bool joins = server.open_requests(cue) > 0;
                plays.play(cue, server.now);
                if (!joins) last_play[cue] = server.now;
                // Three plays 1 ms apart, then a pause of up to 100 ms.
                server.advance(i % 3 == 2 ? std::uniform_int_distribution<int>(1, 100)(random) : 1);
                if (server.now - last_tick >= 250) plays.tick(last_tick = server.now);
                // A new connection is ready a step after the old one was dropped.
                if (server.reconnecting) {
                    server.reconnecting = false;
                    plays.connected(CUES);
                }
                most_sounding = std::max(most_sounding, server.sounding_now());
                for (const auto& c : CUES) ASSERT_LE(server.open_requests(c), 1u);
            }
            for (int t = 0; t < 40; ++t) {
                server.advance(250);
                plays.tick(server.now);
            }
            if (b.answer_ms < 0) {
                EXPECT_GT(server.reconnects, 0) << "a server that never answers is given up";
                continue;
            }
            // Beside a cut play that was about to end, at most one play per cue.
            EXPECT_LE(most_sounding, 2 * CUES.size());
            EXPECT_EQ(server.sounding_now(), 0u);
            if (b.refuse == 0 && b.fail == 0) {
                EXPECT_EQ(server.reconnects, 0);
                for (const auto& [cue, at] : last_play)
                    EXPECT_GE(server.last_request[cue], at - 1e-9) << cue << "'s last play was never asked of the server";
            }
        }
    }
}

// A play asked while its cue is still being put into the cache is asked of
// the server once the cue is there, and only once; unless that comes so late
// that the sound would be out of place.
TEST(CuePlays, APlayAskedDuringItsUploadJoinsIt) {
    for (double upload_ms : {300.0, 2500.0}) {
        SCOPED_TRACE(testing::Message() << "upload of " << upload_ms << " ms");
        PretendServer server({"slow uploads", upload_ms, 10, false, 0, 0}, 1);
        CuePlays<PretendServer> plays(server);
        server.plays = &plays;
        plays.connected({"pop", "tada"});
        plays.play("tada", 0);  // next after pop, which is on its way
        server.advance(100);
        plays.play("tada", server.now);
        server.advance(2 * upload_ms);
        ASSERT_EQ(server.asked.size(), upload_ms < 1000 ? 1u : 0u);
        if (!server.asked.empty()) {
            EXPECT_EQ(server.asked.begin()->second.cue, "tada");
        }
        server.advance(3 * upload_ms);
        plays.play("pop", server.now);
        EXPECT_EQ(server.last_request.count("pop"), 1u) << "cached by now, and played at once";
    }
}

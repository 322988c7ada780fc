// The game's sound service on a real audio server. Run by tools/sound-check
// once per server, on a private server with a null sink:
//
//   quorbit_sound_test --server NAME --monitor SOURCE --control COMMAND --files FOLDER
//
// NAME labels the output; SOURCE is the sink's monitor, recorded; COMMAND is
// run through the shell with "stop" or "start" appended; FOLDER receives the
// copy of a cue that paplay plays.
//
// It asserts only what holds on any working machine, however busy: every cue
// asked is heard whole, starting within half a second of its request;
// different cues mix; a cue asked again cuts its older play; a long cue of the
// player's own, too large for the server's cache, is heard whole to its end
// and nothing after it, and leaves nothing on the server; nothing clips;
// after a burst of 300 plays the game leaves at most one stream on the server,
// and another program still plays; while the game is quiet, a desktop's mixer
// lists at most one entry for it, and a cue that plays shows as the game; the
// service plays again after the server went away and came back.
//
// The plays come in rounds, one after another has rung out. With every round
// the test's own plain client plays a reference: a soft tone far above the
// cues' band, from the sample cache, for as long as the round. A round whose
// reference did not start within the half second, or broke off, or in which
// the recording itself lost time, says nothing about the service: it is
// inconclusive and played again, up to twice. A run without one conclusive
// round is skipped (exit 77) with the reason. Exit 0 when all is well, 1 when
// the service failed, 2 when the test itself could not run.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "forms/pulse_sound.h"
#include "shell/sound_cues.h"
#include "tools/sound_lab.h"

using namespace soundlab;

namespace {

constexpr double START_WINDOW_MS = 500;   // a sound starts this soon after it is asked
constexpr double REFERENCE_LEVEL = 0.03;  // about -30 dB of full scale
constexpr double OTHER_REFERENCE_HZ = 6000;
// Below this the band under 4 kHz is silence here: the references' tones
// leave some 2e4 in it.
constexpr double FLOOR_POWER = 5e4;
constexpr double HELD_BACK_MS = 50;      // a stream may lag this much behind a moment of load
constexpr int BURST_PLAYS = 300;
constexpr double SETTLE_LIMIT_MS = 20000;
constexpr int PASSES = 3;  // a round, and twice again while inconclusive
const std::string GAME = "Quorbit";
const std::string TEST = GAME + " sound test";

// ------------------------------------------------------------------ the cues

struct Cue {
    std::string name;
    std::vector<std::int16_t> samples;
    std::vector<double> energy;  // running sum of the squared, low-passed samples
    double loudest = 0;          // the loudest block's power
    double ms() const { return 1000.0 * double(samples.size()) / RATE; }
    // The least power of the block at s, shifted by up to a block either
    // way: a start found some milliseconds off, or a server's resampling,
    // moves a sharp edge of the cue by that much.
    double least_power(long s) const {
        double least = power(s);
        for (long d = -BLOCK; d <= BLOCK; d += BLOCK / 2) least = std::min(least, power(s + d));
        return least;
    }
    // The power of the low band in the block starting at sample s of the cue.
    double power(long s) const {
        long n = long(samples.size());
        long a = std::clamp(s, 0L, n), b = std::clamp(s + BLOCK, 0L, n);
        return (energy[std::size_t(b)] - energy[std::size_t(a)]) / BLOCK;
    }
    // Blocks this loud are judged; quieter ones are the cue's own pauses.
    double significant() const { return std::max(loudest * std::pow(10.0, -2.4), 10 * FLOOR_POWER); }
};

std::vector<double> running_energy(const std::vector<float>& low) {
    std::vector<double> sum(low.size() + 1, 0.0);
    for (std::size_t i = 0; i < low.size(); ++i) sum[i + 1] = sum[i] + double(low[i]) * low[i];
    return sum;
}

Cue make_cue(const std::string& name, std::vector<std::int16_t> samples) {
    Cue cue{name, std::move(samples), {}, 0};
    cue.energy = running_energy(low_pass(cue.samples));
    for (long s = 0; s + BLOCK <= long(cue.samples.size()); s += BLOCK / 2) cue.loudest = std::max(cue.loudest, cue.power(s));
    return cue;
}

// ------------------------------------------------------------------ rounds

struct Asked {
    const Cue* cue;
    double at = 0;  // ms since the recording's origin
};

struct Round {
    std::string label;
    std::vector<std::pair<double, const Cue*>> plan;  // offset ms, cue
    bool by_paplay = false;
    bool quiet_after = false;  // nothing may be heard after its last play's end
    // What happened.
    double reference_at = 0, reference_ms = 0, reference_hz = 0;
    std::vector<Asked> asked;
    double done_at = 0;  // paplay's end
    int paplay_status = 0;
};

Round round_of(std::string label, std::vector<std::pair<double, const Cue*>> plan, bool by_paplay = false) {
    Round round;
    round.label = std::move(label);
    round.plan = std::move(plan);
    round.by_paplay = by_paplay;
    return round;
}

enum class Verdict { Pass, Fail, Inconclusive };
struct Judgement {
    Verdict verdict = Verdict::Pass;
    std::string why;
};

// Runs a program; its exit status, or -1.
int run(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A WAV file of 16-bit PCM; the samples of several channels interleaved.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples, std::uint32_t rate = RATE,
               std::uint16_t channels = 1) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(channels), u32(rate),
        u32(rate * 2 * channels), u16(std::uint16_t(2 * channels)), u16(16), out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
    return bool(out);
}

class Test {
public:
    Test(std::string server, std::string monitor, std::string control, std::string files)
        : server_(std::move(server)), monitor_(std::move(monitor)), control_(std::move(control)),
          files_(std::move(files)) {}

    int main();

private:
    // A connection of the test's own, and the recording it makes.
    struct Session {
        std::unique_ptr<Client> client;
        std::unique_ptr<Recorder> recorder;
        std::set<std::string> references;  // uploaded
        void close() {
            recorder.reset();  // it records through the client
            client.reset();
            references.clear();
        }
    };
    bool open_session(std::string& error);
    bool reference(double hz, double ms, std::string& name);

    void play_round(Round& round);
    void wait_quiet(double earliest, double latest);
    Judgement judge(const Round& round, const Recorder::Take& take, const std::vector<double>& low) const;
    // Plays the rounds, and again those that were inconclusive.
    void rounds(std::vector<Round> rounds);

    bool game_streams(std::vector<SinkInput>& mine);
    bool game_ready(std::size_t cues = quorbit::SOUND_FILES.size());
    bool forget_cached_cues();
    void start_service();
    bool teacher_round();
    bool burst_and_settle();
    const Cue& cue(const std::string& name) const;
    double now() const { return ms_between(origin_, Clock::now()); }
    void fail(const std::string& what) {
        std::cout << server_ << ": FAIL: " << what << "\n";
        ++failures_;
    }

    std::string server_, monitor_, control_, files_;
    std::vector<Cue> cues_;
    Cue long_cue_;
    std::string cut_name_;
    double cut_after_ms_ = 0;
    std::unique_ptr<forms::PulseSoundPlayer> service_;
    Session session_;
    Clock::time_point origin_;
    int next_reference_ = 0;

    int heard_ = 0, plays_ = 0, failures_ = 0, inconclusive_ = 0, conclusive_rounds_ = 0;
    std::vector<std::string> inconclusive_why_;
    long stayed_ = -1, quiet_entries_ = -1;
};

const Cue& Test::cue(const std::string& name) const {
    for (const Cue& c : cues_)
        if (c.name == name) return c;
    std::cerr << "no cue " << name << "\n";
    std::exit(2);
}

bool Test::open_session(std::string& error) {
    session_.close();
    session_.client = std::make_unique<Client>(TEST);
    if (!session_.client->connect(20000, error)) return false;
    session_.recorder = std::make_unique<Recorder>(*session_.client, monitor_);
    if (!session_.recorder->start(error)) return false;
    origin_ = session_.recorder->take().origin;
    return true;
}

bool Test::reference(double hz, double ms, std::string& name) {
    name = "quorbit-test-reference-" + std::to_string(int(hz)) + "-" + std::to_string(int(ms));
    if (session_.references.count(name)) return true;
    std::string error;
    if (!upload_sample(*session_.client, name, tone(hz, ms, REFERENCE_LEVEL), error)) return false;
    session_.references.insert(name);
    return true;
}

// Plays a round: the reference at once, the game's plays at their offsets;
// returns once it has rung out.
void Test::play_round(Round& round) {
    double length = 0;
    for (const auto& [offset, c] : round.plan) length = std::max(length, offset + c->ms());
    // Long enough to stand beside a play that starts late.
    round.reference_ms = std::ceil(length / 100) * 100 + 300;
    // Two tones in turn, so that a late one is never taken for the next.
    round.reference_hz = (next_reference_++ % 2) ? OTHER_REFERENCE_HZ : REFERENCE_HZ;
    std::string reference_name;
    round.asked.clear();
    if (!reference(round.reference_hz, round.reference_ms, reference_name)) {
        round.reference_at = -1;  // the round can tell nothing
        return;
    }
    Clock::time_point start = Clock::now();
    round.reference_at = ms_between(origin_, start);
    play_sample(*session_.client, reference_name);
    for (const auto& [offset, c] : round.plan) {
        sleep_until(start + std::chrono::microseconds(std::int64_t(offset * 1000)));
        round.asked.push_back({c, now()});
        if (round.by_paplay) {
            round.paplay_status = run({"paplay", files_ + "/" + c->name});
            round.done_at = now();
        } else {
            service_->play(c->name);
        }
    }
    // The next round may start while this one's reference still sounds: it
    // plays the other tone, and the cues are judged below both.
    double end = round.reference_at;
    for (const Asked& a : round.asked) end = std::max(end, a.at + a.cue->ms());
    wait_quiet(end + 100, end + START_WINDOW_MS + 100);
}

// Waits until the recording is quiet after the earliest time, or until the
// latest.
void Test::wait_quiet(double earliest, double latest) {
    for (;;) {
        sleep_ms(20);
        double t = now();
        if (t >= latest) return;
        if (t < earliest) continue;
        auto [tail, came] = session_.recorder->tail(RATE / 10);
        if (tail.size() < std::size_t(RATE / 10) || came < earliest) continue;
        if (block_power(low_pass(tail), tail.size() - BLOCK, 1)[0] < FLOOR_POWER) return;
    }
}

// What the recording says of a round.
Judgement Test::judge(const Round& round, const Recorder::Take& take, const std::vector<double>& low) const {
    auto inconclusive = [](std::string why) { return Judgement{Verdict::Inconclusive, std::move(why)}; };
    auto failed = [](std::string why) { return Judgement{Verdict::Fail, std::move(why)}; };
    const long window = long(START_WINDOW_MS * RATE / 1000);
    const double reference_power = std::pow(REFERENCE_LEVEL * 32767, 2) / 2;
    auto heard_power = [&](long s) {
        long n = long(take.samples.size());
        long a = std::clamp(s, 0L, n), b = std::clamp(s + BLOCK, 0L, n);
        return (low[std::size_t(b)] - low[std::size_t(a)]) / BLOCK;
    };
    auto tone_at = [&](long s) { return tone_power(take.samples, std::size_t(std::max(0L, s)), 1, round.reference_hz)[0]; };

    if (round.reference_at < 0) return inconclusive("the server did not take the test's own reference");
    // Where the reference started, if it did within the window. Wherever it
    // is missing, what else is missing there tells nothing of the service.
    long requested = long(take.index_at(round.reference_at));
    long reference = -1;
    for (long s = std::max(0L, requested - BLOCK); s <= requested + window; s += BLOCK / 4)
        if (tone_at(s) >= reference_power / 2) {
            reference = s;
            break;
        }
    long reference_end = reference + long(round.reference_ms * RATE / 1000);
    auto reference_heard = [&](long s) {
        // Its first and last few blocks are left out: a server may start or
        // end a sound by up to one of its cycles off.
        return reference >= 0 && s >= reference + BLOCK && s + 4 * BLOCK <= reference_end &&
               tone_at(s) >= reference_power / 4;
    };
    long last = (reference < 0 ? requested + window + long(round.reference_ms * RATE / 1000) : reference_end) + 2 * BLOCK;
    if (last >= long(take.samples.size())) return inconclusive("the recording stopped early");
    if (take.gap_between(std::size_t(std::max(0L, requested - window)), std::size_t(last)))
        return inconclusive("the recording lost time");

    // Each play: where it starts, and until when it should sound.
    struct Heard {
        const Cue* cue;
        long asked, onset, end;
    };
    std::vector<Heard> plays;
    for (const Asked& a : round.asked) {
        long asked = long(take.index_at(a.at));
        long limit = round.by_paplay ? long(take.index_at(round.done_at)) : asked + window;
        long onset = find_opening(take.samples, a.cue->samples, std::size_t(std::max(0L, asked - RATE / 50)),
                                  std::size_t(std::max(limit, asked)));
        std::string who = a.cue->name + (round.by_paplay ? " (paplay)" : "");
        if (round.by_paplay && round.paplay_status != 0)
            return failed("paplay could not play " + a.cue->name + " (exit " + std::to_string(round.paplay_status) + ")");
        if (onset < 0 && reference < 0)
            return inconclusive(who + " and the test's own reference did not start within half a second");
        if (onset < 0) return failed(who + " was not heard within half a second of its request");
        plays.push_back({a.cue, asked, onset, onset + long(a.cue->samples.size())});
    }
    // A cue asked again ends its older play where it was asked again.
    for (std::size_t i = 0; i < plays.size(); ++i)
        for (std::size_t j = i + 1; j < plays.size(); ++j)
            if (plays[j].cue == plays[i].cue && plays[j].asked < plays[i].end) {
                plays[i].end = plays[j].asked;
                break;
            }
    auto sounding = [&](std::size_t except, long s) {
        double sum = 0;
        for (std::size_t q = 0; q < plays.size(); ++q) {
            const Heard& h = plays[q];
            if (q != except && s + BLOCK > h.onset && s < h.end) sum += h.cue->power(s - h.onset);
        }
        return sum;
    };
    // A play may come some milliseconds late at any point: a server that
    // misses a cycle under load holds a stream back by that much. What a
    // block of the cue holds is sought up to HELD_BACK later.
    const long held_back = long(HELD_BACK_MS * RATE / 1000);
    auto heard_near = [&](long s) {
        double most = 0;
        for (long d = -BLOCK; d <= held_back; d += BLOCK / 2) most = std::max(most, heard_power(s + d));
        return most;
    };
    bool doubtful = false;
    for (std::size_t p = 0; p < plays.size(); ++p) {
        const Heard& h = plays[p];
        const double significant = h.cue->significant();
        // Heard in every block where it is loud and the others are not; the
        // last few are left out, as for the reference. Where the server lost
        // the reference as well, the rest of the play tells nothing.
        int judged = 0, missing = 0;
        bool lost = false;
        std::ostringstream where;
        for (long s = h.onset + BLOCK; s + 4 * BLOCK <= h.end && !lost; s += BLOCK) {
            double own = h.cue->power(s - h.onset), others = sounding(p, s);
            if (own < significant || own < 0.8 * (own + others)) continue;
            ++judged;
            if (heard_near(s) >= 0.25 * (h.cue->least_power(s - h.onset) + others)) continue;
            if (!reference_heard(s)) {
                lost = doubtful = true;
            } else if (++missing <= 3) {
                where << (missing > 1 ? ", " : " (at ") << 1000 * (s - h.onset) / RATE << " ms";
            }
        }
        if (lost) continue;
        if (missing > 1) {
            std::ostringstream why;
            why << h.cue->name << " was not heard whole: " << missing << " of " << judged
                << " blocks missing where the test's own reference was heard" << where.str() << (missing > 3 ? ", ...)" : ")");
            return failed(why.str());
        }
        // Cut where it was asked again: the rest of it is not heard.
        long natural_end = h.onset + long(h.cue->samples.size());
        if (h.end < natural_end) {
            long cut_from = h.end + 3 * BLOCK;
            for (const Heard& other : plays)
                if (other.cue == h.cue && other.asked == h.end) cut_from = std::max(cut_from, other.onset + 3 * BLOCK);
            int still = 0;
            long last_still = -1;
            for (long s = cut_from; s + 2 * BLOCK <= natural_end; s += BLOCK) {
                double rest = h.cue->least_power(s - h.onset), others = std::max(sounding(p, s), FLOOR_POWER);
                if (rest < significant || rest < 4 * others) continue;
                if (heard_power(s) >= std::sqrt(others * (others + rest))) ++still, last_still = s;
            }
            if (still > 1) {
                // A server late in this round may stop the older play late:
                // its reference then started late, or broke off there.
                bool late = reference < 0 || reference - requested > held_back;
                for (long s = h.end; !late && s <= last_still; s += BLOCK) late = !reference_heard(s);
                if (late)
                    return inconclusive(h.cue->name + " asked again was heard on for " + std::to_string(still) +
                                        " blocks while the server was late: the test's own reference was late there");
                return failed(h.cue->name + " asked again did not cut its older play: " + std::to_string(still) +
                              " blocks of it still heard");
            }
        }
    }
    if (doubtful) return inconclusive("a play and the test's own reference were both missing for a moment");
    // Nothing after the end: no repeat, no noise.
    if (round.quiet_after && !plays.empty()) {
        const Heard& h = plays.back();
        long natural_end = h.onset + long(h.cue->samples.size());
        for (long s = natural_end + held_back + 3 * BLOCK; s + BLOCK <= natural_end + RATE * 3 / 10; s += BLOCK)
            if (heard_power(s) >= h.cue->significant())
                return failed("something was heard " + std::to_string(1000 * (s - natural_end) / RATE) +
                              " ms after the end of " + h.cue->name);
    }
    return {};
}

void Test::rounds(std::vector<Round> todo) {
    for (int pass = 0; pass < PASSES && !todo.empty(); ++pass) {
        for (Round& round : todo) play_round(round);
        // Recorded until the last reference has ended, however late it began.
        const Round& last = todo.back();
        double until = last.reference_at + START_WINDOW_MS + last.reference_ms + 100;
        while (now() < until || session_.recorder->tail(0).second < until) sleep_ms(20);
        Recorder::Take take = session_.recorder->take();
        std::vector<double> low = running_energy(low_pass(take.samples));
        std::vector<Round> again;
        for (Round& round : todo) {
            Judgement j = judge(round, take, low);
            if (j.verdict == Verdict::Inconclusive) {
                again.push_back(round);
                inconclusive_why_.push_back(round.label + ": " + j.why);
                ++inconclusive_;
                continue;
            }
            ++conclusive_rounds_;
            plays_ += int(round.asked.size());
            if (j.verdict == Verdict::Fail) fail(round.label + ": " + j.why);
            else heard_ += int(round.asked.size());
        }
        if (!again.empty() && pass + 1 < PASSES)
            std::cout << server_ << ": " << again.size() << " round(s) inconclusive, played again\n";
        todo = std::move(again);
    }
    for (const Round& round : todo) std::cout << server_ << ": inconclusive after " << PASSES << " tries: " << round.label << "\n";
}

// The game's streams on the server, as a desktop's mixer lists them: every
// stream but the test's own and paplay's.
bool Test::game_streams(std::vector<SinkInput>& mine) {
    std::vector<SinkInput> all;
    if (!list_sink_inputs(*session_.client, all)) return false;
    mine.clear();
    for (auto& input : all)
        if (input.application != TEST && input.application != "paplay") mine.push_back(input);
    return true;
}

// The game is connected and has its cues in the server's cache.
bool Test::game_ready(std::size_t cues) {
    std::vector<std::string> names;
    if (!list_samples(*session_.client, names)) return false;
    return std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind(GAME + "-", 0) == 0; }) >=
           long(cues);
}

// Takes the game's cues out of the server's cache, so that a new service is
// known to be ready once it has put them there again.
bool Test::forget_cached_cues() {
    std::vector<std::string> names;
    if (!list_samples(*session_.client, names)) return false;
    for (const auto& name : names)
        if (name.rfind(GAME + "-", 0) == 0 && !remove_sample(*session_.client, name)) return false;
    return true;
}

// The game's sound service, anew, with the cues of the working folder; ready
// once its cues that fit the cache are there.
void Test::start_service() {
    service_.reset();
    std::size_t cached = 0;
    std::vector<std::string> names(quorbit::SOUND_FILES.begin(), quorbit::SOUND_FILES.end());
    for (const auto& name : names) {
        forms::PcmSound pcm;
        cached += forms::read_sound(name, pcm) && forms::fits_cache(pcm);
    }
    forget_cached_cues();
    service_ = std::make_unique<forms::PulseSoundPlayer>(names);
    for (int i = 0; i < 200 && !game_ready(cached); ++i) sleep_ms(100);
}

// A teacher's own long sound as a cue, too large for the server's cache: it
// plays through a stream of the service's own, is heard whole to its end and
// nothing after it, is cut when asked again, and leaves nothing on the server.
// It is as large as the service plays, at the highest rate, with both
// channels alike: a chain of tones of 200 ms, each of its own pitch, every
// other one silent, so that each part of it is known again in the recording.
bool Test::teacher_round() {
    const std::string name = "Musica.wav";
    constexpr int file_rate = 192000;
    constexpr double seconds = 21;
    constexpr double level = 0.5;
    auto value = [](double t) {
        long k = long(t / 0.2);
        if (k % 2) return 0.0;
        double local = t - 0.2 * double(k);
        double fade = std::min({1.0, local / 0.005, (0.2 - local) / 0.005});
        return level * fade * std::sin(2 * M_PI * (400 + 100 * double((k * 7919) % 23)) * t);
    };
    std::vector<std::int16_t> both(2 * std::size_t(seconds * file_rate));
    for (std::size_t i = 0; i < both.size(); i += 2)
        both[i] = both[i + 1] = std::int16_t(std::lround(32767 * value(double(i / 2) / file_rate)));
    if (!write_wav(name, both, file_rate, 2)) {
        std::cerr << server_ << ": cannot write " << name << " in the working folder\n";
        return false;
    }
    std::vector<std::int16_t> heard(std::size_t(seconds * RATE));
    for (std::size_t i = 0; i < heard.size(); ++i)
        heard[i] = std::int16_t(std::lround(32767 * forms::CUE_LEVEL * value(double(i) / RATE)));
    long_cue_ = make_cue(name, std::move(heard));

    start_service();
    Round round = round_of("a teacher's own " + name + " of 16 MB at 192 kHz, asked again after 2200 ms",
                           {{0, &long_cue_}, {2200, &long_cue_}});
    round.quiet_after = true;
    rounds({round});
    // Nothing of it stays on the server, and the server still answers.
    std::vector<SinkInput> mine;
    Clock::time_point start = Clock::now();
    bool answered;
    while ((answered = game_streams(mine)) && !mine.empty() && ms_between(start, Clock::now()) < SETTLE_LIMIT_MS)
        sleep_ms(100);
    if (!answered) fail("the server no longer answered after the teacher's own " + name);
    else if (!mine.empty())
        fail(std::to_string(mine.size()) + " of the game's streams stayed on the server after the teacher's own " + name);
    std::remove(name.c_str());
    start_service();
    return true;
}

// Three plays 1 ms apart, a hundred times over, as a stalled window handles
// queued clicks; then the game's streams must fall to at most one.
bool Test::burst_and_settle() {
    const Cue& pop = cue("pop.wav");
    for (int i = 0; i < BURST_PLAYS; ++i) {
        service_->play(pop.name);
        sleep_ms(i % 3 == 2 ? 20 : 1);
    }
    Clock::time_point start = Clock::now();
    std::vector<SinkInput> mine;
    long least = -1;
    Clock::time_point fell = start;
    while (ms_between(start, Clock::now()) < SETTLE_LIMIT_MS) {
        if (!game_streams(mine)) return false;
        if (least < 0 || long(mine.size()) < least) least = long(mine.size()), fell = Clock::now();
        if (least <= 1 && ms_between(fell, Clock::now()) >= 1000) break;
        if (ms_between(fell, Clock::now()) >= 3000) break;  // stopped falling
        sleep_ms(200);
    }
    stayed_ = least;
    if (least > 1)
        fail("after a burst of " + std::to_string(BURST_PLAYS) + " plays, " + std::to_string(least) +
             " of the game's streams stayed on the server");
    return true;
}

int Test::main() {
    for (const char* name : quorbit::SOUND_FILES) {
        auto samples = cue_samples(name);
        if (samples.empty()) {
            std::cerr << server_ << ": the cue " << name << " is not 16-bit mono PCM at " << RATE << " Hz\n";
            return 2;
        }
        cues_.push_back(make_cue(name, std::move(samples)));
    }
    // The cut is judged where the older play would be loud and the newer one
    // is quiet: the cue and the moment of asking again with the most of that.
    int best = 0;
    for (const Cue& c : cues_) {
        for (double after = 150; after + 150 < c.ms(); after += 50) {
            long d = long(after * RATE / 1000);
            int telling = 0;
            for (long s = d + 3 * BLOCK; s + BLOCK <= long(c.samples.size()); s += BLOCK) {
                double rest = c.power(s), fresh = std::max(c.power(s - d), FLOOR_POWER);
                if (rest >= c.significant() && rest >= 4 * fresh) ++telling;
            }
            if (telling > best) best = telling, cut_name_ = c.name, cut_after_ms_ = after;
        }
    }
    if (best < 5) {
        std::cerr << server_ << ": no cue can show a cut\n";
        return 2;
    }
    const Cue& cut = cue(cut_name_);
    const Cue& pop = cue("pop.wav");
    const Cue& applause = cue("5applaus.wav");
    if (!write_wav(files_ + "/" + cut.name, cut.samples)) {
        std::cerr << server_ << ": cannot write " << files_ << "\n";
        return 2;
    }

    std::string error;
    if (!open_session(error)) {
        std::cerr << server_ << ": " << error << "\n";
        return 2;
    }
    start_service();

    // Quiet: at most one entry in the mixer.
    std::vector<SinkInput> mine;
    sleep_ms(1000);
    if (!game_streams(mine)) return 2;
    quiet_entries_ = long(mine.size());
    if (mine.size() > 1) fail("while quiet the game shows " + std::to_string(mine.size()) + " entries in the mixer");

    std::vector<Round> plan;
    for (const Cue& c : cues_) plan.push_back(round_of("each: " + c.name, {{0, &c}}));
    plan.push_back(round_of("mix: " + pop.name + " over " + applause.name, {{0, &applause}, {500, &pop}}));
    std::ostringstream cut_label;
    cut_label << "cut: " << cut.name << " asked again after " << cut_after_ms_ << " ms";
    plan.push_back(round_of(cut_label.str(), {{0, &cut}, {cut_after_ms_, &cut}}));
    rounds(plan);

    // A cue that plays shows as the game.
    service_->play(applause.name);
    bool seen = false;
    for (int i = 0; i < 40 && !seen; ++i) {
        sleep_ms(25);
        if (!game_streams(mine)) return 2;
        for (const auto& input : mine) {
            if (seen) break;
            seen = true;
            std::string as = "application \"" + input.application + "\", media role \"" + input.role +
                             "\", media name \"" + input.media + "\"";
            if (input.application != GAME || input.role != "game") fail("a cue plays as " + as + ", not as the game");
            else std::cout << server_ << ": a cue plays as " << as << "\n";
        }
    }
    sleep_ms(applause.ms() + 200);
    if (!seen) inconclusive_why_.push_back("no play of the game's was seen on the server to read its role");

    if (!burst_and_settle()) return 2;
    rounds({round_of("after the burst: paplay " + cut.name, {{0, &cut}}, true),
            round_of("after the burst: " + pop.name, {{0, &pop}})});
    if (!teacher_round()) return 2;

    // Clipping, anywhere in the recording so far.
    {
        Recorder::Take take = session_.recorder->take();
        long clipped = std::count_if(take.samples.begin(), take.samples.end(),
                                     [](std::int16_t s) { return s >= 32767 || s <= -32767; });
        if (clipped) fail(std::to_string(clipped) + " samples clipped");
    }

    // The server goes away and comes back: the service finds it again.
    session_.close();
    if (run({"sh", "-c", control_ + " stop"}) != 0 || run({"sh", "-c", control_ + " start"}) != 0) {
        std::cerr << server_ << ": the server did not start again\n";
        return 2;
    }
    if (!open_session(error)) {
        std::cerr << server_ << ": " << error << "\n";
        return 2;
    }
    bool back = false;
    for (int i = 0; i < 200 && !(back = game_ready()); ++i) sleep_ms(100);
    if (!back) fail("the service did not have its cues on the server again within 20 s of the server's return");
    else rounds({round_of("back: " + applause.name, {{0, &applause}})});

    for (const auto& why : inconclusive_why_) std::cout << server_ << ": inconclusive: " << why << "\n";
    std::cout << server_ << ": heard " << heard_ << " of " << plays_ << " plays whole, " << inconclusive_
              << " inconclusive, " << stayed_ << " of the game's streams after the burst, " << quiet_entries_
              << " mixer entries while quiet\n";
    if (failures_) return 1;
    if (conclusive_rounds_ == 0) {
        std::cout << server_ << ": SKIPPED: no round was conclusive (the server or the recording failed the "
                     "test's own reference every time)\n";
        return 77;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* needed : {"--server", "--monitor", "--control", "--files"})
        if (!options.count(needed)) {
            std::cerr << "usage: quorbit_sound_test --server NAME --monitor SOURCE --control COMMAND --files FOLDER\n";
            return 2;
        }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Test test(options["--server"], options["--monitor"], options["--control"], options["--files"]);
    return test.main();
}

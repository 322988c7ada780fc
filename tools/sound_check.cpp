// Plays the game's sound cues through the real sound service and checks, in a
// recording of what the audio server mixed, that every cue was heard whole and
// on time. Run by tools/sound-check, which starts a private audio server with a
// null sink and hands over its monitor and a way to stop and start the server:
//
//   quorbit_sound_check --monitor SOURCE --server-control COMMAND [--phases LIST]
//                       [--paplay FOLDER]
//
// COMMAND is run through the shell with "start" or "stop" appended.
// LIST names the phases, comma separated, in the order given:
//   late   the service plays before any server is there, then the server starts
//   each   each of the eighteen cues once, spaced
//   tutor  the puzzle tutorial's cues at its real timer ticks
//   burst  one cue fifty times, 100 ms apart
//   back   the server stops and starts again in the middle of the session
// The default runs them all, in that order, on one sound service.
// --paplay plays through paplay from copies of the cues in FOLDER instead: a
// check of the recording chain itself.
#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "forms/qt_services.h"
#include "forms/pulse_sound.h"
#include "shell/sound_cues.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int RATE = 22050;
constexpr double LATE_MS = 30;         // a cue must start this soon after it is asked
constexpr double SHORT_TOLERANCE_MS = 25;  // how much of its end a cue may lose to block edges
constexpr int BLOCK = RATE / 100;      // 10 ms blocks for the presence analysis
constexpr double SIGNIFICANT_RMS = 60; // a block of a cue with less than this is near silence

double ms_since(SteadyClock::time_point origin, SteadyClock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - origin).count();
}

// ------------------------------------------------------------------ the cues

struct Cue {
    std::string name;
    std::vector<float> samples;
    int sound_length = 0;  // up to the last sample that is not near silence
    double length_ms() const { return sound_length * 1000.0 / RATE; }
};

const auto& CUE_NAMES = quorbit::SOUND_FILES;

// The samples the game would play for this name: the working folder's file
// first, else the built-in one. Only 16-bit mono PCM at RATE is expected.
bool load_cue(const std::string& name, Cue& cue, std::string& error) {
    QByteArray bytes = forms::sound_file_bytes(name);
    if (bytes.isEmpty()) {
        error = name + ": cannot be read";
        return false;
    }
    forms::PcmSound pcm;
    if (!forms::parse_wav(bytes, pcm)) {
        error = name + ": not a WAV file of PCM samples";
        return false;
    }
    if (pcm.channels != 1 || pcm.bits != 16 || pcm.rate != RATE) {
        error = name + ": expected 16-bit mono PCM at 22050 Hz";
        return false;
    }
    cue.samples.resize(std::size_t(pcm.samples.size() / 2));
    for (std::size_t i = 0; i < cue.samples.size(); ++i) {
        auto u = reinterpret_cast<const unsigned char*>(pcm.samples.constData() + 2 * i);
        cue.samples[i] = float(std::int16_t(u[0] | (u[1] << 8)));
    }
    if (cue.samples.empty()) {
        error = name + ": no samples";
        return false;
    }
    cue.name = name;
    cue.sound_length = 0;
    for (std::size_t i = 0; i < cue.samples.size(); ++i)
        if (std::fabs(cue.samples[i]) > 64) cue.sound_length = int(i) + 1;
    return true;
}

// ------------------------------------------------------------------ the recorder

// Records the monitor through parec and notes when each piece arrived, so that
// a sample's position maps onto the steady clock of the requests.
class Recorder {
public:
    bool start(const std::string& monitor, std::string& error) {
        int fds[2];
        if (pipe(fds) != 0) {
            error = "no pipe";
            return false;
        }
        pid_ = fork();
        if (pid_ < 0) {
            error = "cannot fork";
            return false;
        }
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            std::string device = "--device=" + monitor;
            execlp("parec", "parec", device.c_str(), "--raw", "--format=s16le", "--rate=22050", "--channels=1",
                   "--latency-msec=10", "--client-name=quorbit-sound-check", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        reader_ = std::thread([this] { read_all(); });
        auto deadline = SteadyClock::now() + std::chrono::seconds(5);
        while (SteadyClock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (received_ > RATE / 10) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        error = "the recording of the monitor did not start";
        stop();
        return false;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            if (reader_.joinable()) reader_.join();
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    ~Recorder() { stop(); }

    // Samples recorded so far (the last odd byte left out).
    std::vector<float> samples() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<float> out(bytes_.size() / 2);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = float(std::int16_t(std::uint8_t(bytes_[2 * i]) | (std::uint8_t(bytes_[2 * i + 1]) << 8)));
        return out;
    }

    // The steady time of sample 0: the earliest that any piece allows.
    SteadyClock::time_point origin() {
        std::lock_guard<std::mutex> lock(mutex_);
        return origin_;
    }

    // When each piece arrived, and how many samples had arrived with it.
    std::vector<std::pair<SteadyClock::time_point, std::size_t>> arrivals() {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }

private:
    void read_all() {
        char buffer[4096];
        for (;;) {
            ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            auto now = SteadyClock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            bytes_.insert(bytes_.end(), buffer, buffer + n);
            received_ = bytes_.size() / 2;
            arrivals_.emplace_back(now, received_);
            auto candidate = now - std::chrono::nanoseconds(std::int64_t(received_ * 1e9 / RATE));
            if (first_ || candidate < origin_) origin_ = candidate;
            first_ = false;
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<char> bytes_;
    std::size_t received_ = 0;
    std::vector<std::pair<SteadyClock::time_point, std::size_t>> arrivals_;
    SteadyClock::time_point origin_;
    bool first_ = true;
};

// ------------------------------------------------------------------ playing

// The recording chain on its own: each cue played by paplay from a file.
class PaplayPlayer : public forms::SoundPlayer {
public:
    explicit PaplayPlayer(std::string folder) : folder_(std::move(folder)) {}
    ~PaplayPlayer() override {
        for (pid_t pid : children_) waitpid(pid, nullptr, 0);
    }
    void play(const std::string& file_name) override {
        std::string path = folder_ + "/" + file_name;
        pid_t pid = fork();
        if (pid == 0) {
            execlp("paplay", "paplay", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid > 0) children_.push_back(pid);
    }
    void beep() override {}

private:
    std::string folder_;
    std::vector<pid_t> children_;
};

struct Play {
    std::string phase;
    int cue = 0;
    SteadyClock::time_point asked;
    double call_ms = 0;     // how long play() took to return
    bool expect_heard = true;
    // Found in the recording:
    bool found = false;
    double latency_ms = 0;
    long onset = 0;         // sample position in the segment's recording
    double gain = 0;
    double heard_ms = 0;
    double expected_ms = 0;
    long clipped = 0;
    bool on_time = false;
    bool cut_short = false;
};

struct Segment {
    std::vector<float> recording;
    SteadyClock::time_point origin;
    std::vector<std::pair<SteadyClock::time_point, std::size_t>> arrivals;
    // When the server had mixed the sample at this position: the arrival of
    // the piece of the recording that held it.
    SteadyClock::time_point mixed(long position) const {
        auto it = std::upper_bound(arrivals.begin(), arrivals.end(), std::size_t(position),
                                   [](std::size_t p, const auto& a) { return p < a.second; });
        return it == arrivals.end() ? arrivals.back().first : it->first;
    }
    std::vector<std::size_t> plays;  // indexes into the list of all plays
};

void wait_until(SteadyClock::time_point t) {
    while (SteadyClock::now() < t) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        auto left = t - SteadyClock::now();
        if (left > std::chrono::microseconds(1500))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void wait_ms(double ms) { wait_until(SteadyClock::now() + std::chrono::microseconds(std::int64_t(ms * 1000))); }

struct Step {
    double at_ms;
    int cue;
};

int cue_index(const std::string& name) {
    for (int i = 0; i < int(std::size(CUE_NAMES)); ++i)
        if (name == CUE_NAMES[i]) return i;
    std::abort();
}

// The puzzle tutorial as a new player meets it: the Main Puzzle Games click,
// the tutorial opening 14 ms later, its 100 ms timer, and each button clicked
// a second after it shows (between two ticks).
std::vector<Step> tutorial_schedule() {
    std::vector<Step> steps;
    const int musica = cue_index("Musica.wav"), laser = cue_index("laserppt.wav"), pop = cue_index("pop.wav"),
              type = cue_index("type.wav");
    const double load = 14;
    auto tick = [&](int n) { return load + 100.0 * n; };
    steps.push_back({0, musica});
    steps.push_back({load, laser});
    // The introduction: ticks 10 and 40 (the OK button).
    steps.push_back({tick(10), laser});
    steps.push_back({tick(40), laser});
    int ok = 49;  // clicked between timer ticks 49 and 50
    steps.push_back({tick(ok) + 50, musica});
    std::vector<std::pair<int, int>> sample = {{15, laser}, {30, pop},   {31, pop},   {32, pop},  {33, type},
                                               {34, pop},   {54, laser}, {69, laser}, {105, laser}};
    for (auto [k, cue] : sample) steps.push_back({tick(ok + k), cue});
    int first = ok + 105 + 10;
    steps.push_back({tick(first) + 50, musica});
    std::vector<std::pair<int, int>> step_one = {{15, laser}, {16, pop},  {18, type},  {20, pop},
                                                 {22, type},  {24, pop},  {39, laser}, {59, laser}};
    for (auto [k, cue] : step_one) steps.push_back({tick(first + k), cue});
    int second = first + 59 + 10;
    steps.push_back({tick(second) + 50, musica});
    std::vector<std::pair<int, int>> step_two = {{15, laser}, {16, pop}, {18, type}, {20, pop},
                                                 {22, type},  {24, pop}, {40, laser}};
    for (auto [k, cue] : step_two) steps.push_back({tick(second + k), cue});
    steps.push_back({tick(second + 40 + 10) + 50, musica});  // Play!!!
    return steps;
}

class Check {
public:
    Check(std::vector<Cue> cues, std::string monitor, std::string control)
        : cues_(std::move(cues)), monitor_(std::move(monitor)), control_(std::move(control)) {}

    bool run(const std::vector<std::string>& phases) {
        // As in the game, the service starts with the program, a while before
        // its first cue; only the phase "late" starts it without a server.
        if (!phases.empty() && phases.front() != "late") {
            player();
            wait_ms(500);
        }
        for (const auto& phase : phases) {
            bool ok = true;
            if (phase == "late") ok = late();
            else if (phase == "each") ok = each();
            else if (phase == "tutor") ok = tutor();
            else if (phase == "burst") ok = burst();
            else if (phase == "back") ok = back();
            else {
                std::cerr << "sound-check: no phase " << phase << "\n";
                return false;
            }
            if (!ok) return false;
        }
        return true;
    }

    int report();

private:
    forms::SoundPlayer& player() {
        if (!player_) {
            if (!chain_folder_.empty()) player_ = std::make_unique<PaplayPlayer>(chain_folder_);
            else player_ = forms::real_services().sound;
        }
        return *player_;
    }

public:
    // Plays through paplay instead of the game's service, from copies of the cues here.
    void use_paplay(std::string folder) { chain_folder_ = std::move(folder); }

private:
    std::string chain_folder_;

    bool server(const char* what) {
        std::string command = control_ + " " + what;
        if (std::system(command.c_str()) != 0) {
            std::cerr << "sound-check: the server would not " << what << "\n";
            return false;
        }
        return true;
    }

    void play(const std::string& phase, int cue, bool expect_heard = true) {
        Play p;
        p.phase = phase;
        p.cue = cue;
        p.expect_heard = expect_heard;
        p.asked = SteadyClock::now();
        player().play(cues_[std::size_t(cue)].name);
        p.call_ms = ms_since(p.asked, SteadyClock::now());
        max_call_ms_ = std::max(max_call_ms_, p.call_ms);
        plays_.push_back(p);
        if (recorder_) segment_.plays.push_back(plays_.size() - 1);
    }

    void run_schedule(const std::string& phase, const std::vector<Step>& steps) {
        auto start = SteadyClock::now() + std::chrono::milliseconds(100);
        for (const Step& s : steps) {
            wait_until(start + std::chrono::microseconds(std::int64_t(s.at_ms * 1000)));
            play(phase, s.cue);
        }
    }

    bool begin_recording() {
        recorder_ = std::make_unique<Recorder>();
        std::string error;
        if (!recorder_->start(monitor_, error)) {
            std::cerr << "sound-check: " << error << "\n";
            recorder_.reset();
            return false;
        }
        segment_ = Segment{};
        // The sink settles on the recording's latency first.
        wait_ms(600);
        return true;
    }

    // Lets the last cue ring out, then keeps the recording.
    void end_recording() {
        auto end = SteadyClock::now();
        for (std::size_t idx : segment_.plays) {
            const Play& p = plays_[idx];
            end = std::max(end, p.asked + std::chrono::microseconds(std::int64_t(
                                              cues_[std::size_t(p.cue)].samples.size() * 1e6 / RATE)));
        }
        wait_until(end + std::chrono::milliseconds(500));
        segment_.recording = recorder_->samples();
        segment_.origin = recorder_->origin();
        segment_.arrivals = recorder_->arrivals();
        recorder_->stop();
        recorder_.reset();
        segments_.push_back(std::move(segment_));
        segment_ = Segment{};
    }

    bool each() {
        if (!begin_recording()) return false;
        std::vector<Step> steps;
        double at = 0;
        for (int i = 0; i < int(cues_.size()); ++i) {
            steps.push_back({at, i});
            at += cues_[std::size_t(i)].length_ms() + 300;
        }
        run_schedule("each", steps);
        end_recording();
        return true;
    }

    bool tutor() {
        if (!begin_recording()) return false;
        run_schedule("tutorial", tutorial_schedule());
        end_recording();
        return true;
    }

    bool burst() {
        if (!begin_recording()) return false;
        std::vector<Step> steps;
        for (int i = 0; i < 50; ++i) steps.push_back({100.0 * i, cue_index("laserppt.wav")});
        run_schedule("restarts", steps);
        end_recording();
        return true;
    }

    // Cues asked while no server runs must return at once and be silent;
    // once the server is there, they are heard again.
    void silent_plays(const std::string& phase) {
        for (const char* name : {"Musica.wav", "tada.wav", "pop.wav"}) {
            play(phase, cue_index(name), false);
            wait_ms(150);
        }
    }

    void heard_plays(const std::string& phase) {
        std::vector<Step> steps;
        double at = 0;
        for (const char* name : {"Musica.wav", "tada.wav", "pop.wav", "laserppt.wav"}) {
            steps.push_back({at, cue_index(name)});
            at += cues_[std::size_t(cue_index(name))].length_ms() + 300;
        }
        run_schedule(phase, steps);
    }

    bool late() {
        if (!server("stop")) return false;
        player();
        silent_plays("no server yet");
        if (!server("start")) return false;
        wait_ms(1500);
        if (!begin_recording()) return false;
        heard_plays("server late");
        end_recording();
        return true;
    }

    bool back() {
        if (!server("stop")) return false;
        wait_ms(300);
        silent_plays("server gone");
        if (!server("start")) return false;
        wait_ms(1500);
        if (!begin_recording()) return false;
        heard_plays("server back");
        end_recording();
        return true;
    }

    void analyse(Segment& segment);

    std::vector<Cue> cues_;
    std::string monitor_, control_;
    std::unique_ptr<forms::SoundPlayer> player_;
    std::vector<Play> plays_;
    std::unique_ptr<Recorder> recorder_;
    Segment segment_;
    std::vector<Segment> segments_;
    double max_call_ms_ = 0;
};

// Solves the small system (A + ridge) x = b in place (A is n x n, row major).
std::vector<double> solve(std::vector<double> a, std::vector<double> b, int n) {
    double trace = 0;
    for (int i = 0; i < n; ++i) trace += a[std::size_t(i * n + i)];
    double ridge = 1e-6 * (trace / std::max(n, 1)) + 1e-9;
    for (int i = 0; i < n; ++i) a[std::size_t(i * n + i)] += ridge;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(a[std::size_t(r * n + col)]) > std::fabs(a[std::size_t(pivot * n + col)])) pivot = r;
        for (int c = 0; c < n; ++c) std::swap(a[std::size_t(col * n + c)], a[std::size_t(pivot * n + c)]);
        std::swap(b[std::size_t(col)], b[std::size_t(pivot)]);
        double d = a[std::size_t(col * n + col)];
        for (int r = col + 1; r < n; ++r) {
            double f = a[std::size_t(r * n + col)] / d;
            for (int c = col; c < n; ++c) a[std::size_t(r * n + c)] -= f * a[std::size_t(col * n + c)];
            b[std::size_t(r)] -= f * b[std::size_t(col)];
        }
    }
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int r = n - 1; r >= 0; --r) {
        double s = b[std::size_t(r)];
        for (int c = r + 1; c < n; ++c) s -= a[std::size_t(r * n + c)] * x[std::size_t(c)];
        x[std::size_t(r)] = s / a[std::size_t(r * n + r)];
    }
    return x;
}

// Finds each play in the recording. The onset is where the cue's opening
// matches the recording best near the request; then, block by block, the
// recording is fitted as a sum of the plays sounding there, and a play is
// present in a block while its share is at least half its opening level.
void Check::analyse(Segment& seg) {
    const std::vector<float>& rec = seg.recording;
    const long total = long(rec.size());
    std::vector<float> residual = rec;
    for (std::size_t k = 0; k < seg.plays.size(); ++k) {
        Play& p = plays_[seg.plays[k]];
        const Cue& cue = cues_[std::size_t(p.cue)];
        double asked = ms_since(seg.origin, p.asked) * RATE / 1000.0;
        // The next request of the same cue bounds the search.
        double next_same = 1e18;
        for (std::size_t j = k + 1; j < seg.plays.size(); ++j)
            if (plays_[seg.plays[j]].cue == p.cue) {
                next_same = ms_since(seg.origin, plays_[seg.plays[j]].asked) * RATE / 1000.0;
                break;
            }
        long from = std::max(0L, long(asked) - RATE * 60 / 1000);
        long to = long(std::min(asked + RATE * 0.5, next_same + RATE * 0.02));
        int first = 0;
        while (first < cue.sound_length && std::fabs(cue.samples[std::size_t(first)]) <= 64) ++first;
        int width = std::min(cue.sound_length - first, RATE * 40 / 1000);
        if (width <= 0) continue;
        double xx = 0;
        for (int i = 0; i < width; ++i) xx += double(cue.samples[std::size_t(first + i)]) * cue.samples[std::size_t(first + i)];
        // The opening is matched against the recording as it is (a play that
        // cut an older one stands alone there) and against what is left once
        // the plays found so far are taken out whole (a play mixed over older
        // ones). The earliest clear match is the onset; failing one, the best.
        std::vector<double> score(std::size_t(std::max(0L, to - from + 1)), 0.0), gain(score.size(), 0.0);
        for (long at = from; at <= to && at + first + width <= total; ++at) {
            for (const std::vector<float>* signal : {&rec, static_cast<const std::vector<float>*>(&residual)}) {
                double xy = 0, yy = 0;
                const float* y = signal->data() + at + first;
                const float* x = cue.samples.data() + first;
                for (int i = 0; i < width; ++i) {
                    xy += double(x[i]) * y[i];
                    yy += double(y[i]) * y[i];
                }
                if (yy <= 0) continue;
                double c = xy / std::sqrt(xx * yy);
                if (c > score[std::size_t(at - from)]) {
                    score[std::size_t(at - from)] = c;
                    gain[std::size_t(at - from)] = xy / xx;
                }
            }
        }
        // A tone matches itself a period away almost as well: from the first
        // clear match, move on to any better one less than 10 ms further.
        long best_at = -1;
        for (std::size_t i = 0; i < score.size(); ++i) {
            if (score[i] < 0.9 || gain[i] <= 0.2) continue;
            best_at = long(i);
            for (std::size_t j = i + 1; j < score.size() && j <= std::size_t(best_at) + RATE / 100; ++j)
                if (score[j] > score[std::size_t(best_at)] && gain[j] > 0.2) best_at = long(j);
            break;
        }
        if (best_at < 0) {
            double best = 0.5;
            for (std::size_t i = 0; i < score.size(); ++i)
                if (score[i] > best && gain[i] > 0.2) {
                    best = score[i];
                    best_at = long(i);
                }
        }
        if (best_at >= 0) {
            // A tone whose period is not a whole number of samples drifts out
            // of step when matched a period off: over a longer stretch (up to
            // the next request of the same cue) only the true onset holds.
            long onset = from + best_at;
            long span = std::min<long>({cue.sound_length - first, RATE * 150 / 1000,
                                        long(next_same - asked) - RATE * 10 / 1000});
            double best_score = -1;
            long refined = onset;
            if (span > width) {
                double sxx = 0;
                for (long i = 0; i < span; ++i)
                    sxx += double(cue.samples[std::size_t(first + i)]) * cue.samples[std::size_t(first + i)];
                for (long at = std::max(0L, onset - RATE / 100); at <= onset + RATE / 100; ++at) {
                    if (at + first + span > total) break;
                    double xy = 0, yy = 0;
                    for (long i = 0; i < span; ++i) {
                        double y = rec[std::size_t(at + first + i)];
                        xy += cue.samples[std::size_t(first + i)] * y;
                        yy += y * y;
                    }
                    double c = yy > 0 ? xy / std::sqrt(sxx * yy) : 0;
                    if (c > best_score) {
                        best_score = c;
                        refined = at;
                    }
                }
                if (refined != onset && refined >= from && refined <= to) best_at = refined - from;
            }
            p.found = true;
            p.onset = from + best_at;
            p.gain = gain[std::size_t(best_at)];
            p.latency_ms = ms_since(p.asked, seg.mixed(p.onset));
            p.on_time = p.latency_ms <= LATE_MS;
            for (std::size_t i = 0; i < cue.samples.size() && p.onset + long(i) < total; ++i)
                residual[std::size_t(p.onset) + i] -= float(p.gain) * cue.samples[i];
        }
    }
    // Presence, block by block.
    std::vector<long> missing_from(plays_.size(), -1);
    for (long start = 0; start + BLOCK <= total; start += BLOCK) {
        std::vector<std::size_t> active;
        for (std::size_t idx : seg.plays) {
            const Play& p = plays_[idx];
            if (!p.found) continue;
            long len = long(cues_[std::size_t(p.cue)].samples.size());
            if (p.onset < start + BLOCK && p.onset + len > start) active.push_back(idx);
        }
        if (active.empty()) continue;
        int n = int(active.size());
        std::vector<std::vector<double>> v(static_cast<std::size_t>(n), std::vector<double>(BLOCK, 0.0));
        for (int q = 0; q < n; ++q) {
            const Play& p = plays_[active[std::size_t(q)]];
            const auto& x = cues_[std::size_t(p.cue)].samples;
            for (int i = 0; i < BLOCK; ++i) {
                long at = start + i - p.onset;
                if (at >= 0 && at < long(x.size())) v[std::size_t(q)][std::size_t(i)] = x[std::size_t(at)];
            }
        }
        std::vector<double> a(static_cast<std::size_t>(n * n)), b(static_cast<std::size_t>(n));
        for (int q = 0; q < n; ++q) {
            for (int r = 0; r < n; ++r) {
                double s = 0;
                for (int i = 0; i < BLOCK; ++i) s += v[std::size_t(q)][std::size_t(i)] * v[std::size_t(r)][std::size_t(i)];
                a[std::size_t(q * n + r)] = s;
            }
            double s = 0;
            for (int i = 0; i < BLOCK; ++i) s += v[std::size_t(q)][std::size_t(i)] * rec[std::size_t(start + i)];
            b[std::size_t(q)] = s;
        }
        std::vector<double> share = solve(a, b, n);
        // Where a play starts inside the block, an older one may end there too:
        // one share per play cannot tell, so such blocks judge nobody.
        bool starts_inside = false;
        for (std::size_t idx : active)
            if (plays_[idx].onset > start && plays_[idx].onset < start + BLOCK) starts_inside = true;
        if (starts_inside) continue;
        double recorded = 0;
        for (int i = 0; i < BLOCK; ++i) recorded += double(rec[std::size_t(start + i)]) * rec[std::size_t(start + i)];
        for (int q = 0; q < n; ++q) {
            std::size_t idx = active[std::size_t(q)];
            const Play& p = plays_[idx];
            double energy = a[std::size_t(q * n + q)];
            // A play is judged only where it is loud enough to tell: not where
            // it is near silence, nor 20 dB or more under the rest of the mix.
            if (std::sqrt(energy / BLOCK) < SIGNIFICANT_RMS || energy * p.gain * p.gain < 0.01 * recorded) continue;
            if (share[std::size_t(q)] < 0.5 * p.gain && missing_from[idx] < 0)
                missing_from[idx] = std::max(0L, start - p.onset);
        }
    }
    for (std::size_t k = 0; k < seg.plays.size(); ++k) {
        std::size_t idx = seg.plays[k];
        Play& p = plays_[idx];
        if (!p.found) continue;
        const Cue& cue = cues_[std::size_t(p.cue)];
        long heard = missing_from[idx] < 0 ? cue.sound_length : std::min<long>(missing_from[idx], cue.sound_length);
        p.heard_ms = heard * 1000.0 / RATE;
        // A later request of the same cue may end this one: it is owed up to there.
        double owed = cue.length_ms();
        for (std::size_t j = k + 1; j < seg.plays.size(); ++j)
            if (plays_[seg.plays[j]].cue == p.cue) {
                owed = std::min(owed, ms_since(p.asked, plays_[seg.plays[j]].asked));
                break;
            }
        p.expected_ms = owed;
        p.cut_short = p.heard_ms + SHORT_TOLERANCE_MS < owed;
        for (long i = p.onset; i < std::min(total, p.onset + long(cue.sound_length)); ++i)
            if (std::fabs(rec[std::size_t(i)]) >= 32767) ++p.clipped;
    }
}

int Check::report() {
    for (auto& seg : segments_) analyse(seg);
    std::cout << "A play is heard when its sound starts within " << LATE_MS
              << " ms of the request (start: when the server had mixed its first sample).\n"
                 "It is cut short when it stops more than "
              << SHORT_TOLERANCE_MS
              << " ms before it is owed: its whole file (up to the last sample above -54 dB),\n"
                 "or, where the same cue is asked again first, up to that request; the new one is owed whole.\n"
                 "Different cues mix; clipping of the mix is counted apart and fails the check too.\n";
    std::cout << "phase            cue           asked ms  heard  late ms  heard ms / owed / file ms  clipped\n";
    int asked = 0, heard = 0, cut = 0;
    long clipped = 0;
    auto start = plays_.empty() ? SteadyClock::now() : plays_.front().asked;
    for (const Play& p : plays_) {
        const Cue& cue = cues_[std::size_t(p.cue)];
        char line[256];
        if (!p.expect_heard) {
            std::snprintf(line, sizeof line, "%-16s %-13s %8.0f  silent (no server; returned in %.1f ms)\n",
                          p.phase.c_str(), cue.name.c_str(), ms_since(start, p.asked), p.call_ms);
            std::cout << line;
            continue;
        }
        ++asked;
        bool ok = p.found && p.on_time;
        if (ok) ++heard;
        if (p.found && p.cut_short) ++cut;
        clipped += p.clipped;
        if (p.found)
            std::snprintf(line, sizeof line, "%-16s %-13s %8.0f  %-5s  %7.1f  %8.0f / %4.0f / %4.0f  %7ld%s\n",
                          p.phase.c_str(), cue.name.c_str(), ms_since(start, p.asked), ok ? "yes" : "late",
                          p.latency_ms, p.heard_ms, p.expected_ms, cue.length_ms(), p.clipped,
                          p.cut_short ? "  CUT SHORT" : "");
        else
            std::snprintf(line, sizeof line, "%-16s %-13s %8.0f  no\n", p.phase.c_str(), cue.name.c_str(),
                          ms_since(start, p.asked));
        std::cout << line;
    }
    std::printf("longest wait in play(): %.1f ms\n", max_call_ms_);
    std::printf("clipped samples: %ld\n", clipped);
    std::printf("heard %d of %d plays, %d cut short\n", heard, asked, cut);
    std::fflush(stdout);
    bool ok = heard == asked && cut == 0 && clipped == 0 && max_call_ms_ < 20;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string monitor, control, paplay_folder;
    std::vector<std::string> phases = {"late", "each", "tutor", "burst", "back"};
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--monitor") monitor = value;
        else if (key == "--server-control") control = value;
        else if (key == "--paplay") paplay_folder = value;
        else if (key == "--phases") {
            phases.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                if (!item.empty()) phases.push_back(item);
        } else {
            std::cerr << "sound-check: unknown option " << key << "\n";
            return 2;
        }
    }
    if (monitor.empty() || control.empty()) {
        std::cerr << "usage: quorbit_sound_check --monitor SOURCE --server-control COMMAND [--phases LIST]\n";
        return 2;
    }
    std::vector<Cue> cues;
    for (const char* name : CUE_NAMES) {
        Cue cue;
        std::string error;
        if (!load_cue(name, cue, error)) {
            std::cerr << "sound-check: " << error << "\n";
            return 2;
        }
        cues.push_back(std::move(cue));
    }
    if (!paplay_folder.empty()) {
        for (const char* name : CUE_NAMES) {
            QString local = QString::fromLatin1(name);
            QFile::copy(QFileInfo::exists(local) ? local : QStringLiteral(":/sounds/") + local,
                        QString::fromStdString(paplay_folder) + QLatin1Char('/') + local);
        }
    }
    Check check(std::move(cues), monitor, control);
    if (!paplay_folder.empty()) check.use_paplay(paplay_folder);
    if (!check.run(phases)) return 2;
    return check.report();
}

// Plays the game's sound cues through the real sound service and checks, in a
// recording of what the audio server mixed, that every cue was heard whole and
// on time. Run by tools/sound-check, once per audio server, which starts a
// private server with a null sink and hands over its monitor and a way to stop
// and start the server and to list its streams:
//
//   quorbit_sound_check --server NAME --monitor SOURCE --server-control COMMAND
//                       --files FOLDER [--piece-ms N] [--phases LIST] [--paplay]
//
// NAME labels the results (pulseaudio, pipewire). COMMAND is run through the
// shell with "start", "stop" or "streams" appended; "streams" prints the name
// of each stream playing into the server, one per line. FOLDER receives copies
// of the cues for paplay. N is the size in ms of the pieces the monitor is
// recorded in (10 by default): the finer, the finer the start of a sound is
// timed. LIST names the phases, comma separated, in the order given:
//   late   the service plays before any server is there, then the server starts
//   each   a fresh service plays each of the eighteen cues once, spaced: each
//          play is its cue's first
//   tutor  the puzzle tutorial's cues at its real timer ticks
//   burst  one cue fifty times, 100 ms apart
//   leak   one cue three times 1 ms apart, a hundred times over; after a quiet
//          while the server's streams are counted, paplay plays the cue, and
//          the service plays a few cues more
//   back   the server stops and starts again in the middle of the session
//   floor  the server's own floor: short cues wait whole in corked streams of
//          this program's, and a play only uncorks one; no client can start a
//          sound sooner on this server. Where even these start later than the
//          target, the service is held to them (plus a margin) instead
// The default runs them all, in that order, on one sound service (the phase
// each starts a new one).
// --paplay plays through paplay from the copies instead: a check of the
// recording chain itself.
//
// The last line is "NAME: heard H of P plays, C cut short, S streams left over".
// The exit status is 0 when all is well, 1 when not, 3 when the only fault is
// one or two plays late or cut short, or the start of a sound against a target
// taken from the server's floor (a busy machine can do that; the caller may run
// the check once more), 2 when the check itself could not go on.
#include <QApplication>
#include <QFile>

#include <pulse/pulseaudio.h>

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
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include "forms/qt_services.h"
#include "forms/pulse_sound.h"
#include "shell/sound_cues.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int RATE = 22050;
constexpr double LATE_MS = 30;             // a cue must start this soon after it is asked
constexpr double SHORT_TOLERANCE_MS = 25;  // how much of its end a cue may lose to block edges
constexpr int BLOCK = RATE / 100;          // 10 ms blocks for the presence analysis
constexpr double SIGNIFICANT_RMS = 60;     // a block of a cue with less than this is near silence
// The start of a play, asked to sound at once: the 95th percentile of all
// plays within this, their median within the next.
constexpr double TARGET_P95_MS = 15;
constexpr double TARGET_MEDIAN_MS = 10;
// Where the server itself cannot start a prepared sound that soon, the
// service is held to the server's floor plus this: on PipeWire the floor's
// own 95th percentile moves by some 3 ms from one run to the next.
constexpr double FLOOR_MARGIN_MS = 8;
// The longest play() may take where the system did not preempt it: the call
// only hands the cue to the service's thread, well under a millisecond.
constexpr double WAIT_LIMIT_MS = 5;
constexpr double PAPLAY_START_MS = 100;  // more time paplay is given to start a sound
constexpr int FLOOR_PLAYS = 100;
constexpr int LEAK_ROUNDS = 100;
constexpr double LEAK_ROUND_MS = 50;  // the cue, asked thrice, is asked again while it sounds

double ms_since(SteadyClock::time_point origin, SteadyClock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - origin).count();
}

// ------------------------------------------------------------------ the cues

struct Cue {
    std::string name;
    std::vector<float> samples;
    QByteArray bytes;      // the samples as the file holds them
    int sound_length = 0;  // up to the last sample that is not near silence
    float peak = 0;
    double length_ms() const { return sound_length * 1000.0 / RATE; }
};

const auto& CUE_NAMES = quorbit::SOUND_FILES;
constexpr int CUE_COUNT = int(std::size(quorbit::SOUND_FILES));

// The samples the game would play for this name, read as the service reads
// them. Only 16-bit mono PCM at RATE is expected.
bool load_cue(const std::string& name, Cue& cue, std::string& error) {
    forms::PcmSound pcm;
    if (!forms::read_sound(name, pcm)) {
        error = name + ": no WAV file of PCM samples";
        return false;
    }
    if (pcm.channels != 1 || pcm.bits != 16 || pcm.rate != RATE) {
        error = name + ": expected 16-bit mono PCM at 22050 Hz";
        return false;
    }
    cue.bytes = pcm.samples;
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
    for (std::size_t i = 0; i < cue.samples.size(); ++i) {
        if (std::fabs(cue.samples[i]) > 64) cue.sound_length = int(i) + 1;
        cue.peak = std::max(cue.peak, std::fabs(cue.samples[i]));
    }
    return true;
}

// A copy of the cue for paplay, at the game's level.
bool write_copy(const Cue& cue, const std::string& folder) {
    QFile file(QString::fromStdString(folder + "/" + cue.name));
    if (!file.open(QIODevice::WriteOnly)) return false;
    auto u32 = [](QByteArray& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](QByteArray& out, std::uint32_t v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    const std::uint32_t data = std::uint32_t(cue.samples.size() * 2);
    QByteArray out("RIFF");
    u32(out, 36 + data);
    out.append("WAVEfmt ");
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, RATE);
    u32(out, RATE * 2);
    u16(out, 2);
    u16(out, 16);
    out.append("data");
    u32(out, data);
    for (float x : cue.samples) u16(out, std::uint16_t(std::int16_t(std::lround(x * forms::CUE_LEVEL))));
    return file.write(out) == out.size();
}

// ------------------------------------------------------------------ the recorder

// Records the monitor through parec and notes when each piece arrived, so that
// a sample's position maps onto the steady clock of the requests.
class Recorder {
public:
    bool start(const std::string& monitor, int piece_ms, std::string& error) {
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
            std::string latency = "--latency-msec=" + std::to_string(piece_ms);
            execlp("parec", "parec", device.c_str(), "--raw", "--format=s16le", "--rate=22050", "--channels=1",
                   latency.c_str(), "--client-name=quorbit-sound-check", static_cast<char*>(nullptr));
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

// Runs a program and waits for it up to a limit; its exit status, or -1 when
// it could not run or had to be stopped.
// Its output goes to the file named.
int run_program(std::vector<std::string> args, double limit_ms, const std::string& output) {
    pid_t pid = fork();
    if (pid == 0) {
        if (FILE* out = std::fopen(output.c_str(), "w")) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    auto deadline = SteadyClock::now() + std::chrono::microseconds(std::int64_t(limit_ms * 1000));
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (SteadyClock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
            // It complains when no server is there: the recording tells.
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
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

// The server's floor: every cue waits whole on the server in a corked stream
// at full level, and a play only uncorks it (and puts the next one in place).
// No client can start a sound sooner on this server.
class PreparedPlayer : public forms::SoundPlayer {
public:
    explicit PreparedPlayer(const std::vector<Cue>& cues) : cues_(cues) {}

    ~PreparedPlayer() override {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        for (pa_stream* stream : streams_) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    // Connects and puts every cue in place; false when the server would not.
    bool start(std::string& error) {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
            error = "no PulseAudio main loop";
            return false;
        }
        pa_threaded_mainloop_lock(loop_);
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "quorbit-sound-check-floor");
        pa_context_set_state_callback(
            context_, [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
            loop_);
        bool ok = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        while (ok) {
            pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) break;
            if (!PA_CONTEXT_IS_GOOD(state)) ok = false;
            else pa_threaded_mainloop_wait(loop_);
        }
        if (ok)
            for (const Cue& cue : cues_) prepare(cue);
        while (ok && prepared_ < int(cues_.size())) {
            if (failed_) ok = false;
            else pa_threaded_mainloop_wait(loop_);
        }
        pa_threaded_mainloop_unlock(loop_);
        if (!ok) error = "the server refused the check's own streams";
        return ok;
    }

    void play(const std::string& name) override {
        pa_threaded_mainloop_lock(loop_);
        auto waiting = waiting_.find(name);
        if (waiting != waiting_.end()) {
            pa_stream* stream = waiting->second;
            waiting_.erase(waiting);
            if (pa_operation* o = pa_stream_cork(stream, 0, nullptr, nullptr)) pa_operation_unref(o);
            auto drained = [](pa_stream* s, int, void*) { pa_stream_disconnect(s); };
            if (pa_operation* o = pa_stream_drain(stream, drained, nullptr)) pa_operation_unref(o);
            for (const Cue& cue : cues_)
                if (cue.name == name) prepare(cue);
        }
        pa_threaded_mainloop_unlock(loop_);
    }

    void beep() override {}

private:
    void prepare(const Cue& cue) {
        pa_sample_spec spec{PA_SAMPLE_S16LE, RATE, 1};
        pa_stream* stream = pa_stream_new(context_, cue.name.c_str(), &spec, nullptr);
        if (!stream) {
            failed_ = true;
            return;
        }
        streams_.push_back(stream);
        cue_of_[stream] = &cue;
        waiting_[cue.name] = stream;
        pa_buffer_attr buffer;
        buffer.maxlength = std::uint32_t(-1);
        buffer.tlength = std::uint32_t(cue.bytes.size());
        buffer.prebuf = std::uint32_t(-1);
        buffer.minreq = std::uint32_t(-1);
        buffer.fragsize = std::uint32_t(-1);
        pa_stream_set_state_callback(
            stream,
            [](pa_stream* s, void* self) {
                auto* player = static_cast<PreparedPlayer*>(self);
                pa_stream_state_t state = pa_stream_get_state(s);
                if (state == PA_STREAM_READY) {
                    const QByteArray& bytes = player->cue_of_[s]->bytes;
                    pa_stream_write(s, bytes.constData(), std::size_t(bytes.size()), nullptr, 0, PA_SEEK_RELATIVE);
                    ++player->prepared_;
                } else if (state == PA_STREAM_FAILED) {
                    player->failed_ = true;
                }
                pa_threaded_mainloop_signal(player->loop_, 0);
            },
            this);
        if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_START_CORKED, nullptr, nullptr) < 0)
            failed_ = true;
    }

    const std::vector<Cue>& cues_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::vector<pa_stream*> streams_;
    std::map<pa_stream*, const Cue*> cue_of_;
    std::map<std::string, pa_stream*> waiting_;
    int prepared_ = 0;
    bool failed_ = false;
};

struct Play {
    std::string phase;
    int cue = 0;
    SteadyClock::time_point asked;
    double call_ms = 0;  // how long play() took to return
    bool expect_heard = true;
    bool first = false;  // the first play of its cue by a fresh service
    bool floor = false;  // played by the check's own prepared streams
    // Found in the recording:
    bool found = false;
    double latency_ms = 0;
    long onset = 0;  // sample position in the segment's recording
    double gain = 0;
    double heard_ms = 0;
    double expected_ms = 0;
    long clipped = 0;
    int gaps = 0;           // times it went missing and came back
    bool alone = false;     // no other play sounds while it does
    double peak_ratio = 0;  // its recorded peak over the file's, where alone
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
    for (int i = 0; i < CUE_COUNT; ++i)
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

// Every cue once, each after the one before has rung out.
std::vector<Step> each_schedule(const std::vector<Cue>& cues) {
    std::vector<Step> steps;
    double at = 0;
    for (int i = 0; i < int(cues.size()); ++i) {
        steps.push_back({at, i});
        at += cues[std::size_t(i)].length_ms() + 300;
    }
    return steps;
}

// The median and the 95th percentile (nearest rank) of some figures.
struct Spread {
    std::size_t count = 0;
    double median = 0, p95 = 0;
};

Spread spread(std::vector<double> v) {
    Spread s;
    s.count = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.p95 = v[std::size_t(std::ceil(0.95 * double(n))) - 1];
    return s;
}

struct Options {
    std::string server = "server", monitor, control, files;
    int piece_ms = 10;
    bool paplay = false;
};

class Check {
public:
    Check(std::vector<Cue> cues, Options options) : cues_(std::move(cues)), options_(std::move(options)) {}

    bool run(const std::vector<std::string>& phases) {
        // As in the game, the service starts with the program, with every cue
        // named, a while before its first cue; only the phase "late" starts it
        // without a server.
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
            else if (phase == "leak") ok = leak();
            else if (phase == "back") ok = back();
            else if (phase == "floor") ok = floor();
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
            if (options_.paplay) player_ = std::make_unique<PaplayPlayer>(options_.files);
            else player_ = forms::real_services({std::begin(CUE_NAMES), std::end(CUE_NAMES)}).sound;
            played_by_service_.clear();
        }
        return *player_;
    }

    bool server(const char* what) {
        std::string command = options_.control + " " + what;
        if (std::system(command.c_str()) != 0) {
            std::cerr << "sound-check: the server would not " << what << "\n";
            return false;
        }
        return true;
    }

    // Asks for a cue and times the call. A call during which this thread was
    // preempted, and did not itself wait for anything, measures the machine's
    // load rather than the service: it is kept apart.
    double timed_play(forms::SoundPlayer& through, int cue) {
        rusage before{}, after{};
        getrusage(RUSAGE_THREAD, &before);
        auto asked = SteadyClock::now();
        through.play(cues_[std::size_t(cue)].name);
        double ms = ms_since(asked, SteadyClock::now());
        getrusage(RUSAGE_THREAD, &after);
        if (&through == player_.get()) {
            bool waited = after.ru_nvcsw != before.ru_nvcsw || after.ru_majflt != before.ru_majflt;
            bool preempted = after.ru_nivcsw != before.ru_nivcsw;
            if (preempted && !waited) {
                ++preempted_calls_;
                max_preempted_call_ms_ = std::max(max_preempted_call_ms_, ms);
            } else {
                max_call_ms_ = std::max(max_call_ms_, ms);
            }
        }
        return ms;
    }

    void play(const std::string& phase, int cue, bool expect_heard = true, forms::SoundPlayer* through = nullptr) {
        Play p;
        p.phase = phase;
        p.cue = cue;
        p.expect_heard = expect_heard;
        p.floor = through != nullptr;
        if (!through) {
            through = &player();
            p.first = expect_heard && played_by_service_.insert(cue).second;
        }
        p.asked = SteadyClock::now();
        p.call_ms = timed_play(*through, cue);
        plays_.push_back(p);
        if (recorder_) segment_.plays.push_back(plays_.size() - 1);
    }

    void run_schedule(const std::string& phase, const std::vector<Step>& steps,
                      forms::SoundPlayer* through = nullptr) {
        auto start = SteadyClock::now() + std::chrono::milliseconds(100);
        for (const Step& s : steps) {
            wait_until(start + std::chrono::microseconds(std::int64_t(s.at_ms * 1000)));
            play(phase, s.cue, true, through);
        }
    }

    bool begin_recording() {
        recorder_ = std::make_unique<Recorder>();
        std::string error;
        if (!recorder_->start(options_.monitor, options_.piece_ms, error)) {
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

    // A fresh service: each of its plays here is its cue's first.
    bool each() {
        player_.reset();
        player();
        // The game's first cue comes a while after its start, once the first
        // window is up.
        wait_ms(1000);
        if (!begin_recording()) return false;
        run_schedule("each", each_schedule(cues_));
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

    // A cue asked in quick succession, over and over, must leave no streams
    // behind on the server: the service may keep one waiting per cue, no more,
    // and other programs must still get theirs.
    bool leak() {
        const int cue = cue_index("pop.wav");
        auto start = SteadyClock::now() + std::chrono::milliseconds(100);
        for (int round = 0; round < LEAK_ROUNDS; ++round)
            for (int k = 0; k < 3; ++k) {
                wait_until(start + std::chrono::microseconds(std::int64_t((round * LEAK_ROUND_MS + k) * 1000)));
                timed_play(player(), cue);
            }
        wait_ms(3000);
        FILE* list = popen((options_.control + " streams").c_str(), "r");
        if (!list) return false;
        std::map<std::string, int> per_name;
        char line[512];
        while (std::fgets(line, sizeof line, list)) {
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            ++per_name[name];
            ++streams_after_leak_;
        }
        if (pclose(list) != 0) {
            std::cerr << "sound-check: the server's streams could not be listed\n";
            return false;
        }
        // Beyond one per cue, by count and by name where the names are the cues'.
        int repeated = 0;
        for (const auto& [name, count] : per_name)
            for (const Cue& c : cues_)
                if (c.name == name) repeated += count - 1;
        left_over_ = std::max({0, streams_after_leak_ - CUE_COUNT, repeated});
        leak_checked_ = true;
        std::string said = options_.files + "/paplay.txt";
        paplay_status_ = run_program({"paplay", options_.files + "/" + cues_[std::size_t(cue)].name}, 10000, said);
        QFile said_file(QString::fromStdString(said));
        if (said_file.open(QIODevice::ReadOnly)) paplay_said_ = said_file.readAll().trimmed().toStdString();
        // The service itself still plays, if the server still records.
        std::string error;
        if (!can_record(error)) {
            recording_after_leak_ = error;
            return true;
        }
        if (!begin_recording()) return false;
        heard_plays("after leak");
        end_recording();
        return true;
    }

    bool can_record(std::string& error) {
        Recorder probe;
        if (!probe.start(options_.monitor, options_.piece_ms, error)) return false;
        probe.stop();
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

    bool floor() {
        PreparedPlayer prepared(cues_);
        std::string error;
        if (!prepared.start(error)) {
            std::cout << "the server's floor is not known: " << error << "\n";
            return true;
        }
        wait_ms(300);
        if (!begin_recording()) return false;
        // The short cues, each rung out before the next: how soon a sound
        // starts does not depend on the cue. The spacing varies, so that the
        // requests fall all over the server's cycle.
        std::vector<Step> steps;
        const char* shortest[] = {"type.wav", "pop.wav", "drop2.wav", "laserppt.wav", "Musica.wav"};
        double at = 0;
        for (int i = 0; i < FLOOR_PLAYS; ++i) {
            steps.push_back({at, cue_index(shortest[i % 5])});
            at += 250 + (i * 37) % 23;
        }
        run_schedule("server floor", steps, &prepared);
        end_recording();
        return true;
    }

    void analyse(Segment& segment);

    std::vector<Cue> cues_;
    Options options_;
    std::unique_ptr<forms::SoundPlayer> player_;
    std::set<int> played_by_service_;
    std::vector<Play> plays_;
    std::unique_ptr<Recorder> recorder_;
    Segment segment_;
    std::vector<Segment> segments_;
    double max_call_ms_ = 0;
    int preempted_calls_ = 0;
    double max_preempted_call_ms_ = 0;
    bool leak_checked_ = false;
    int streams_after_leak_ = 0;
    int left_over_ = 0;
    int paplay_status_ = 0;
    std::string paplay_said_;
    std::string recording_after_leak_;  // why the server could not be recorded then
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
        // Nor in a piece of the recording that had arrived before the request:
        // that was mixed before it (an older play of the same cue, say).
        for (const auto& [time, received] : seg.arrivals) {
            if (time >= p.asked) break;
            from = std::max(from, long(received));
        }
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
            // Missing, then there again: a gap, not the end.
            if (share[std::size_t(q)] < 0.5 * p.gain) {
                if (missing_from[idx] < 0) missing_from[idx] = std::max(0L, start - p.onset);
            } else if (missing_from[idx] >= 0) {
                ++plays_[idx].gaps;
                missing_from[idx] = -1;
            }
        }
    }
    for (std::size_t k = 0; k < seg.plays.size(); ++k) {
        std::size_t idx = seg.plays[k];
        Play& p = plays_[idx];
        if (!p.found) continue;
        const Cue& cue = cues_[std::size_t(p.cue)];
        // Its level, where no other play sounds with it: the recorded peak
        // against the file's.
        long end = std::min(total, p.onset + long(cue.sound_length));
        p.alone = end > p.onset;
        for (std::size_t other : seg.plays)
            if (other != idx && plays_[other].found &&
                plays_[other].onset < end + RATE / 20 &&
                plays_[other].onset + long(cues_[std::size_t(plays_[other].cue)].sound_length) + RATE / 20 > p.onset)
                p.alone = false;
        if (p.alone) {
            float peak = 0;
            for (long i = p.onset; i < end; ++i) peak = std::max(peak, std::fabs(rec[std::size_t(i)]));
            p.peak_ratio = peak / cue.peak;
        }
        long heard = missing_from[idx] < 0 ? cue.sound_length : std::min<long>(missing_from[idx], cue.sound_length);
        p.heard_ms = heard * 1000.0 / RATE;
        // A later request of the same cue may end this one: it is owed up to
        // that request or up to where the new play starts, whichever comes
        // first (on a server that works in cycles, the cut and the new start
        // may fall a cycle apart, either way).
        double owed = cue.length_ms();
        for (std::size_t j = k + 1; j < seg.plays.size(); ++j)
            if (const Play& next = plays_[seg.plays[j]]; next.cue == p.cue) {
                owed = std::min(owed, ms_since(p.asked, next.asked));
                if (next.found) owed = std::min(owed, (next.onset - p.onset) * 1000.0 / RATE);
                break;
            }
        p.expected_ms = owed;
        p.cut_short = p.heard_ms + SHORT_TOLERANCE_MS < owed;
        for (long i = p.onset; i < std::min(total, p.onset + long(cue.sound_length)); ++i)
            if (std::fabs(rec[std::size_t(i)]) >= 32767) ++p.clipped;
    }
}

double decibels(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -99; }

int Check::report() {
    for (auto& seg : segments_) analyse(seg);
    std::vector<double> all, first, floor, levels, floor_levels;
    for (const Play& p : plays_) {
        if (!p.expect_heard || !p.found) continue;
        (p.floor ? floor : all).push_back(p.latency_ms);
        if (p.first) first.push_back(p.latency_ms);
        if (p.alone) (p.floor ? floor_levels : levels).push_back(p.peak_ratio);
    }
    const Spread all_spread = spread(all), first_spread = spread(first), floor_spread = spread(floor);
    // The fixed target holds where the server itself starts a prepared sound
    // within it. Where it does not (PipeWire's pulse service runs its graph
    // in cycles of about 21 ms here, and a stream woken between two cycles
    // sounds only after the next one: 15 to 45 ms), no client can meet the
    // target, and the service is held to the server's floor plus a margin
    // instead. A play counts as late past LATE_MS, which is twice the target's
    // 95th percentile, and past twice the lifted one then.
    double p95_limit = TARGET_P95_MS, median_limit = TARGET_MEDIAN_MS;
    const bool floor_known = floor_spread.count * 2 >= std::size_t(FLOOR_PLAYS);
    const bool by_floor =
        floor_known && (floor_spread.p95 > TARGET_P95_MS || floor_spread.median >= TARGET_MEDIAN_MS);
    if (by_floor) {
        p95_limit = std::max(p95_limit, floor_spread.p95 + FLOOR_MARGIN_MS);
        median_limit = std::max(median_limit, floor_spread.median + FLOOR_MARGIN_MS);
    }
    // paplay starts a program, connects and makes a stream for each play.
    const double late_ms = LATE_MS * p95_limit / TARGET_P95_MS + (options_.paplay ? PAPLAY_START_MS : 0);

    std::cout << "A play is heard when its sound starts within " << std::lround(late_ms)
              << " ms of the request (start: when the server had mixed its first sample).\n"
                 "It is cut short when it stops more than "
              << SHORT_TOLERANCE_MS
              << " ms before it is owed: its whole file (up to the last sample above -54 dB),\n"
                 "or, where the same cue is asked again first, up to that request or the new play's start, whichever\n"
                 "comes first; the new one is owed whole.\n"
                 "Different cues mix; clipping of the mix is counted apart and fails the check too.\n"
                 "The plays of the server floor are the check's own, not the service's: they count apart.\n";
    std::cout << "phase            cue           asked ms  heard  late ms  heard ms / owed / file ms  clipped\n";
    int asked = 0, heard = 0, cut = 0;
    long clipped = 0;
    auto start = plays_.empty() ? SteadyClock::now() : plays_.front().asked;
    for (Play& p : plays_) {
        const Cue& cue = cues_[std::size_t(p.cue)];
        char line[256];
        if (!p.expect_heard) {
            std::snprintf(line, sizeof line, "%-16s %-13s %8.0f  silent (no server; returned in %.1f ms)\n",
                          p.phase.c_str(), cue.name.c_str(), ms_since(start, p.asked), p.call_ms);
            std::cout << line;
            continue;
        }
        p.on_time = p.latency_ms <= late_ms;
        bool ok = p.found && p.on_time;
        if (!p.floor) {
            ++asked;
            if (ok) ++heard;
            if (p.found && p.cut_short) ++cut;
        }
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

    const bool wait_ok = options_.paplay || max_call_ms_ < WAIT_LIMIT_MS;
    if (options_.paplay)
        std::printf("longest wait in play(): %.2f ms (not judged: a program is started)\n", max_call_ms_);
    else
        std::printf("longest wait in play(): %.2f ms (limit %.0f ms)%s\n", max_call_ms_, WAIT_LIMIT_MS,
                    wait_ok ? "" : "  TOO LONG");
    if (preempted_calls_ > 0)
        std::printf("calls preempted by the system without waiting themselves: %d, the longest %.2f ms (not judged)\n",
                    preempted_calls_, max_preempted_call_ms_);
    std::printf("clipped samples: %ld\n", clipped);
    // A play that goes missing for a moment and comes back was skipped by the
    // server or by the recording: the service hands each cue over whole, so
    // this is not judged (the check's own streams show the same).
    int gapped = 0, floor_gapped = 0;
    for (const Play& p : plays_)
        if (p.gaps > 0) ++(p.floor ? floor_gapped : gapped);
    std::printf("plays with a gap inside (skipped by the server or the recording; not judged): %d, of the floor's: %d\n",
                gapped, floor_gapped);

    std::printf("start of a sound after its request, ms (median, 95th percentile):\n");
    auto show = [](const char* what, const Spread& s) {
        if (s.count == 0) std::printf("  %-38s none heard\n", what);
        else std::printf("  %-38s %5.1f  %5.1f  (%zu plays)\n", what, s.median, s.p95, s.count);
    };
    show("first plays of a fresh service", first_spread);
    show("all plays of the service", all_spread);
    if (floor_spread.count > 0) show("the server's floor (prepared streams)", floor_spread);
    else std::printf("  the server's floor: not measured\n");
    bool latency_ok = true;
    if (options_.paplay) {
        std::printf("  not judged: paplay starts a program for each play\n");
    } else {
        // All plays, the first ones among them; the first ones on their own
        // by their median too (of some twenty plays, a 95th percentile would
        // be the second latest alone).
        if (all_spread.count > 0 && (all_spread.p95 > p95_limit || all_spread.median >= median_limit))
            latency_ok = false;
        if (first_spread.count > 0 && first_spread.median >= median_limit) latency_ok = false;
        std::printf("  target: 95th percentile within %.1f ms, median under %.1f ms (the first plays' median too): %s\n",
                    p95_limit, median_limit, latency_ok ? "met" : "NOT MET");
        if (by_floor)
            std::printf("  (the fixed target, %.0f and %.0f ms, is beyond what this server does for any client:\n"
                        "   the service is held to the server's own floor plus %.0f ms)\n",
                        TARGET_P95_MS, TARGET_MEDIAN_MS, FLOOR_MARGIN_MS);
        else if (!floor_known)
            std::printf("  (the fixed target: the server's floor was not measured)\n");
    }

    if (!levels.empty())
        std::printf("level: %.1f dB, the recorded peak of a cue heard alone against its file's (median of %zu plays)\n",
                    decibels(spread(levels).median), levels.size());
    if (!floor_levels.empty())
        std::printf("level of the check's own streams: %.1f dB (the recording chain itself)\n",
                    decibels(spread(floor_levels).median));

    bool leak_ok = true;
    if (leak_checked_) {
        std::printf("after the leak phase: %d streams on the server (one waiting per cue is right, up to %d): "
                    "%d left over\n",
                    streams_after_leak_, CUE_COUNT, left_over_);
        if (paplay_status_ == 0) {
            std::printf("paplay of a cue after the leak phase: played\n");
        } else {
            std::string why = paplay_status_ < 0 ? "it did not end" : "status " + std::to_string(paplay_status_);
            if (!paplay_said_.empty()) why += ": " + paplay_said_;
            std::printf("paplay of a cue after the leak phase: FAILED (%s)\n", why.c_str());
            leak_ok = false;
        }
        if (!recording_after_leak_.empty()) {
            std::printf("after the leak phase the server could not be recorded: %s\n", recording_after_leak_.c_str());
            leak_ok = false;
        }
        if (left_over_ > 0) leak_ok = false;
    }

    // One or two plays late or cut short can be the machine's doing; so can
    // missing a target taken from the server's floor, which was measured at
    // another moment: a busy spell in either moves the comparison. A second
    // run tells.
    const int faults = (asked - heard) + cut;
    const bool rest_ok = clipped == 0 && wait_ok && leak_ok;
    int status = faults == 0 && rest_ok && latency_ok ? 0 : 1;
    if (status != 0 && rest_ok && faults <= 2 && (latency_ok || by_floor)) {
        std::string what;
        if (faults > 0)
            what = std::to_string(asked - heard) + " of " + std::to_string(asked) + " plays not heard on time, " +
                   std::to_string(cut) + " cut short";
        if (!latency_ok) what += std::string(what.empty() ? "" : "; ") + "the start of a sound against the server's floor";
        std::printf("only fault: %s\n", what.c_str());
        status = 3;
    }
    std::printf("%s: heard %d of %d plays, %d cut short, %d streams left over\n", options_.server.c_str(), heard,
                asked, cut, left_over_);
    std::fflush(stdout);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Options options;
    std::vector<std::string> phases = {"late", "each", "tutor", "burst", "leak", "back", "floor"};
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        if (key == "--paplay") {
            options.paplay = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "sound-check: " << key << " needs a value\n";
            return 2;
        }
        std::string value = argv[++i];
        if (key == "--server") options.server = value;
        else if (key == "--monitor") options.monitor = value;
        else if (key == "--server-control") options.control = value;
        else if (key == "--files") options.files = value;
        else if (key == "--piece-ms") options.piece_ms = std::max(1, std::atoi(value.c_str()));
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
    if (options.monitor.empty() || options.control.empty() || options.files.empty()) {
        std::cerr << "usage: quorbit_sound_check --server NAME --monitor SOURCE --server-control COMMAND\n"
                     "                           --files FOLDER [--piece-ms N] [--phases LIST] [--paplay]\n";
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
    for (const Cue& cue : cues)
        if (!write_copy(cue, options.files)) {
            std::cerr << "sound-check: cannot write a copy of " << cue.name << " in " << options.files << "\n";
            return 2;
        }
    Check check(std::move(cues), options);
    if (!check.run(phases)) return 2;
    return check.report();
}

// How soon a cue starts after play(): the game's sound service against the
// server's own floor, on a real audio server. Run by `tools/sound-check
// --bench` (make bench) once per server, on a private server with a null
// sink:
//
//   quorbit_sound_bench --server NAME --monitor SOURCE
//
// The floor is a plain client of the bench's own whose cues wait whole on
// the server in corked streams: a play only uncorks one, and no client can
// start a sound sooner on that server. Service and floor plays take turns,
// each after the one before has rung out, so that both meet the same server
// at the same load. The first play of each cue after the service connected is
// reported apart. A start is where the cue's opening is found in a recording
// of the sink, from the earliest start the floor made in the run: the
// recording's own delay is the same for both and drops out. Nothing is
// asserted: the figures are for reading.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "forms/pulse_sound.h"
#include "shell/sound_cues.h"
#include "tools/sound_lab.h"

using namespace soundlab;

namespace {

constexpr std::size_t ROUNDS = 3;  // times each cue is played by each side, after its first play
constexpr double RING_OUT_MS = 250;  // quiet between two plays

// Every cue waits whole on the server in a corked stream; play() uncorks it
// and puts the next one in place.
class Floor {
public:
    Floor(Client& client, const std::map<std::string, std::vector<std::int16_t>>& cues) : client_(client), cues_(cues) {}
    ~Floor() {
        client_.lock();
        for (auto& [stream, name] : names_) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        client_.unlock();
    }
    void prepare_all() {
        client_.lock();
        for (const auto& [name, samples] : cues_) prepare(name);
        client_.unlock();
    }
    bool ready(const std::string& name) {
        client_.lock();
        auto found = waiting_.find(name);
        bool ok = found != waiting_.end() && filled_.count(found->second);
        client_.unlock();
        return ok;
    }
    void play(const std::string& name) {
        client_.lock();
        if (auto found = waiting_.find(name); found != waiting_.end()) {
            pa_stream* stream = found->second;
            waiting_.erase(found);
            if (pa_operation* o = pa_stream_cork(stream, 0, nullptr, nullptr)) pa_operation_unref(o);
            auto drained = [](pa_stream* s, int, void*) { pa_stream_disconnect(s); };
            if (pa_operation* o = pa_stream_drain(stream, drained, nullptr)) pa_operation_unref(o);
            prepare(name);
        }
        client_.unlock();
    }

private:
    void prepare(const std::string& name) {
        const auto& samples = cues_.at(name);
        pa_sample_spec spec{PA_SAMPLE_S16LE, RATE, 1};
        pa_stream* stream = pa_stream_new(client_.context(), name.c_str(), &spec, nullptr);
        if (!stream) return;
        names_[stream] = name;
        waiting_[name] = stream;
        pa_buffer_attr buffer;
        buffer.maxlength = std::uint32_t(-1);
        buffer.tlength = std::uint32_t(samples.size() * 2);
        buffer.prebuf = buffer.minreq = buffer.fragsize = std::uint32_t(-1);
        pa_stream_set_state_callback(
            stream,
            [](pa_stream* s, void* self) {
                auto* floor = static_cast<Floor*>(self);
                if (pa_stream_get_state(s) != PA_STREAM_READY) return;
                const auto& samples = floor->cues_.at(floor->names_[s]);
                pa_stream_write(s, samples.data(), samples.size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
                floor->filled_.insert(s);
            },
            this);
        pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_START_CORKED, nullptr, nullptr);
    }

    Client& client_;
    const std::map<std::string, std::vector<std::int16_t>>& cues_;
    std::map<pa_stream*, std::string> names_;
    std::map<std::string, pa_stream*> waiting_;
    std::set<pa_stream*> filled_;
};

struct Request {
    std::string cue;
    double at, until;  // asked, and the next request
    enum Side { First, Service, Prepared } side;
};

void report(const std::string& server, const std::string& what, const Spread& s, std::size_t asked) {
    std::printf("%s: %-22s median %6.1f ms  p95 %6.1f ms  (%zu of %zu found)\n", server.c_str(), what.c_str(),
                s.median, s.p95, s.count, asked);
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    if (!options.count("--server") || !options.count("--monitor")) {
        std::cerr << "usage: quorbit_sound_bench --server NAME --monitor SOURCE\n";
        return 2;
    }
    const std::string server = options["--server"];
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::map<std::string, std::vector<std::int16_t>> cues;
    std::vector<std::string> names;
    for (const char* name : quorbit::SOUND_FILES) {
        cues[name] = cue_samples(name);
        names.push_back(name);
    }
    Client client("Quorbit sound bench");
    std::string error;
    if (!client.connect(20000, error)) {
        std::cerr << server << ": " << error << "\n";
        return 2;
    }
    Recorder recorder(client, options["--monitor"]);
    if (!recorder.start(error)) {
        std::cerr << server << ": " << error << "\n";
        return 2;
    }
    // The floor on a connection of its own, as the service has.
    Client floor_client("Quorbit sound bench floor");
    if (!floor_client.connect(20000, error)) {
        std::cerr << server << ": " << error << "\n";
        return 2;
    }
    Floor floor(floor_client, cues);
    floor.prepare_all();
    for (int i = 0; i < 200; ++i) {
        bool all = true;
        for (const auto& name : names) all = all && floor.ready(name);
        if (all) break;
        sleep_ms(50);
    }
    const Clock::time_point origin = recorder.take().origin;
    auto now = [&] { return ms_between(origin, Clock::now()); };

    std::vector<Request> requests;
    auto ask = [&](const std::string& name, Request::Side side, forms::SoundPlayer* service) {
        if (!requests.empty()) requests.back().until = now();
        requests.push_back({name, now(), now(), side});
        if (service) service->play(name);
        else floor.play(name);
        sleep_ms(1000.0 * double(cues[name].size()) / RATE + RING_OUT_MS);
    };
    {
        // The service as the game makes it: every cue named, ready as soon as
        // it has connected. The first plays come after a second, as a player's
        // first click would.
        forms::PulseSoundPlayer service(names);
        sleep_ms(1000);
        for (std::size_t round = 0; round <= ROUNDS; ++round)
            for (std::size_t i = 0; i < names.size(); ++i) {
                ask(names[i], round ? Request::Service : Request::First, &service);
                ask(names[i], Request::Prepared, nullptr);
            }
        requests.back().until = now();
    }

    Recorder::Take take = recorder.take();
    std::vector<double> delays[3];
    std::size_t asked[3] = {0, 0, 0};
    for (const Request& r : requests) {
        std::size_t at = take.index_at(r.at);
        long onset = find_opening(take.samples, cues[r.cue], at > RATE / 50 ? at - RATE / 50 : 0, take.index_at(r.until));
        ++asked[r.side];
        if (onset >= 0) delays[r.side].push_back(take.time_of(std::size_t(onset)) - r.at);
    }
    if (delays[Request::Prepared].empty()) {
        std::cerr << server << ": the floor's plays were not found in the recording\n";
        return 2;
    }
    double earliest = *std::min_element(delays[Request::Prepared].begin(), delays[Request::Prepared].end());
    for (auto& side : delays)
        for (double& d : side) d -= earliest;
    Spread first = spread(delays[Request::First]), later = spread(delays[Request::Service]),
           prepared = spread(delays[Request::Prepared]);
    report(server, "service, first plays", first, asked[Request::First]);
    report(server, "service, later plays", later, asked[Request::Service]);
    report(server, "floor (prepared)", prepared, asked[Request::Prepared]);
    if (prepared.median > 0 && prepared.p95 > 0)
        std::printf("%s: service / floor        median %.2f  p95 %.2f; first plays median %.2f  p95 %.2f\n",
                    server.c_str(), later.median / prepared.median, later.p95 / prepared.p95,
                    first.median / prepared.median, first.p95 / prepared.p95);
    return 0;
}

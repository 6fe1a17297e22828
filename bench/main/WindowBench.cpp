// The game's frame in a window on an X display beside the least a frame costs there. The benchmark
// starts its own X server (Xvfb, 1920 x 1080) and plays the shipped village in a 1920 x 1080 window,
// Mesa's software rasterizer drawing; without Xvfb or a display it skips with a note.
//
// Rounds of the reference frame (a clear, one full-screen textured quad blended over it, present) and of
// the game's frame (the walk of GameWalk.hpp: systems, world, interface, present) take turns in the same
// window; reported are the medians of the rounds' mean frames ("plain_ms", "project_ms") and their ratio.
// Then 600 frames of the walk are timed one by one: the mean, the worst and the worst over the mean.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameWalk.hpp"
#include "platform/desktop/ReferenceFrame.hpp"

namespace {

constexpr int Width = 1920, Height = 1080;
constexpr int WalkTimed = 600;

// An X server of the benchmark's own, on a display number it picks; stopped with the benchmark.
class XServer {
public:
    static std::optional<int> Start(XServer& server, std::string& why) {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) {
            why = "no /usr/bin/Xvfb";
            return std::nullopt;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            why = "no pipe";
            return std::nullopt;
        }
        // Made before the fork: the child only execs.
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                    "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            why = "fork failed";
            return std::nullopt;
        }
        server._pid = pid;
        // The server writes its display number once it listens.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            return std::nullopt;
        }
        return std::stoi(number);
    }
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }

private:
    pid_t _pid = -1;
};

// The game in a window on the benchmark's display, or why there is none.
struct Session {
    XServer server;
    std::unique_ptr<BenchWalk::Run> run;
    std::string why;
    Session() {
        const auto display = XServer::Start(server, why);
        if (!display) return;
        setenv("DISPLAY", (":" + std::to_string(*display)).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        try {
            run = std::make_unique<BenchWalk::Run>(Width, Height);
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    ~Session() {
        run.reset();  // the window goes before its display
        unsetenv("DISPLAY");
    }
};

// A benchmark that cannot get a display says so and passes: there is nothing to measure.
bool Skipped(benchmark::State& state, const Session& session) {
    if (session.run) return false;
    state.SetLabel("skipped: " + session.why);
    for (auto _ : state) {}
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

using Clock = std::chrono::steady_clock;

void WindowFrame(benchmark::State& state) {
    Session session;
    if (Skipped(state, session)) return;
    auto& run = *session.run;
    auto& window = run.Front()->Window();
    Platform::Desktop::ReferenceFrame reference;
    constexpr int Frames = 20;
    std::vector<double> plain, project, plainCpu, projectCpu;
    int index = 0;
    for (auto _ : state) {
        const double c0 = BenchWalk::ProcessMilliseconds();
        auto t0 = Clock::now();
        for (int f = 0; f < Frames; ++f) {
            reference.Draw(Width, Height);
            window.Present();
        }
        auto t1 = Clock::now();
        const double c1 = BenchWalk::ProcessMilliseconds();
        for (int f = 0; f < Frames; ++f) run.Frame(index++);
        auto t2 = Clock::now();
        const double c2 = BenchWalk::ProcessMilliseconds();
        plainCpu.push_back((c1 - c0) / Frames);
        projectCpu.push_back((c2 - c1) / Frames);
        plain.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / Frames);
        project.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count() / Frames);
    }
    state.counters["plain_ms"] = Median(plain);
    state.counters["project_ms"] = Median(project);
    state.counters["ratio"] = Median(project) / Median(plain);
    // The processor time of the whole process (the main thread and the rasterizer's), less swayed by
    // other programs on the machine than the wall clock.
    state.counters["plain_cpu_ms"] = Median(plainCpu);
    state.counters["project_cpu_ms"] = Median(projectCpu);
    state.counters["cpu_ratio"] = Median(projectCpu) / Median(plainCpu);
    // The walk frame by frame, as a player sees it: a frame far over the mean is a stutter.
    double total = 0.0, worst = 0.0;
    for (int f = 0; f < WalkTimed; ++f) {
        const auto t0 = Clock::now();
        run.Frame(index++);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    state.counters["walk_avg_ms"] = total / WalkTimed;
    state.counters["walk_worst_ms"] = worst;
    state.counters["worst_over_avg"] = worst * WalkTimed / total;
}
BENCHMARK(WindowFrame)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

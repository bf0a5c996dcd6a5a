// Start-up: from launching the program to its first frame shown, through Mesa's software OpenGL,
// with SDL's offscreen driver and in an X server of its own (Xvfb, when installed). Each run
// starts `tarnhollow --screenshot FILE --frames 1` as a new process on a data folder kept from a
// first run (a player's saved state exists), and times the moment its log says the first frame
// was shown. Reports the median and the worst of ten runs; skipped where the program or the
// display cannot start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path program() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path() / "tarnhollow";
}

/// Runs the program once with `env` added; the milliseconds until it said its first frame was
/// shown, or none when it never did.
std::optional<double> first_frame_ms(const fs::path& exe, const fs::path& data,
                                     const fs::path& shot, const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        close(out[0]);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        const std::string d = data.string(), s = shot.string(), p = exe.string();
        // The first frame's line is one of the log's informational lines.
        execl(p.c_str(), p.c_str(), "--screenshot", s.c_str(), "--frames", "1", "--data-dir",
              d.c_str(), "--verbose", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::optional<double> ms;
    std::string said;
    char buf[512];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        said.append(buf, static_cast<size_t>(n));
        if (!ms && said.find("first frame shown") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return ms;
}

void measure(benchmark::State& state, const std::vector<std::string>& env) {
    const fs::path exe = program();
    if (exe.empty() || !fs::exists(exe)) {
        state.SkipWithError("the program is not built beside the benchmark");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("th_startup_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<double> ms;
    for (auto _ : state) {
        // The first run makes the saved state; the ten after it are timed.
        if (!first_frame_ms(exe, dir / "data", dir / "shot.png", env)) {
            state.SkipWithError("the program showed no frame here");
            break;
        }
        for (int i = 0; i < 10; ++i)
            if (const auto t = first_frame_ms(exe, dir / "data", dir / "shot.png", env))
                ms.push_back(*t);
    }
    fs::remove_all(dir);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
    measure(state, {"SDL_VIDEODRIVER=offscreen"});
}

void BM_StartToFirstFrameXvfb(benchmark::State& state) {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    // A display number of our own, free of any other server.
    const std::string display = ":" + std::to_string(140 + getpid() % 50);
    const pid_t server = fork();
    if (server == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl(xvfb, xvfb, display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Ready once its socket is there.
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i)
        usleep(20000);
    measure(state, {"DISPLAY=" + display, "SDL_VIDEODRIVER="});
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

} // namespace

BENCHMARK(BM_StartToFirstFrameOffscreen)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartToFirstFrameXvfb)->Unit(benchmark::kMillisecond)->Iterations(1);

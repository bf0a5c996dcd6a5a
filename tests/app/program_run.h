#pragma once
// The game's own program run from a test: its arguments handed over with no shell, its standard
// output and error collected, in a fresh folder of the test's own.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace th::testing {

namespace fs = std::filesystem;

/// What a run of the program came to.
struct Ran {
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A fresh folder for one test, removed at its end.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tarnhollow-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path operator/(const std::string& name) const { return path / name; }
};

/// Runs the game's program (or `program_file`) with `args` (no shell), collecting its standard
/// output and error; with `quit_after` seconds, it is asked to quit then (as closing the window
/// does) unless it has ended by itself. `env` ("NAME=value") is added to the program's
/// environment. Safe to call from several threads at once.
inline Ran tarnhollow(const std::vector<std::string>& args, const fs::path& scratch,
                      double quit_after = 0, const std::string& program_file = TARNHOLLOW_BINARY,
                      const std::vector<std::string>& env = {}) {
    static std::atomic<int> runs{0};
    const std::string tag = std::to_string(runs++);
    const fs::path out = scratch / ("stdout-" + tag + ".txt"),
                   err = scratch / ("stderr-" + tag + ".txt");
    // Everything the child needs is made before the fork: it only opens, duplicates and executes.
    std::vector<std::string> copy = args;
    std::string program = program_file;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
        vars.emplace_back(*e);
    if (quit_after > 0) {
        vars.emplace_back("SDL_VIDEODRIVER=offscreen");
        // The GL driver's blocks outlive the leak checker's report, as in the desktop tests.
        vars.emplace_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    }
    for (const std::string& e : env)
        vars.push_back(e);
    // A later setting of the same name wins.
    std::vector<char*> envp;
    for (size_t i = 0; i < vars.size(); ++i) {
        const std::string name = vars[i].substr(0, vars[i].find('='));
        bool later = false;
        for (size_t j = i + 1; j < vars.size() && !later; ++j)
            later = vars[j].substr(0, vars[j].find('=')) == name;
        if (!later) envp.push_back(vars[i].data());
    }
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    bool ended = false;
    if (quit_after > 0) {
        for (double waited = 0; waited < quit_after && !ended; waited += 0.05) {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended) ::usleep(50000);
        }
        if (!ended) ::kill(child, SIGTERM);
    }
    if (!ended) waitpid(child, &status, 0);
    Ran r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(err, ec);
    return r;
}

} // namespace th::testing

// A balancing study as a designer runs it: 300 players of people's skill play 10 levels each on
// one worker per core, the report written. `cpu_ms_per_level` is the workers' processor time per
// level played; `s_for_10000x10` is what a study of 10,000 players and 10 levels takes at that
// pace on 15 cores with the machine to itself (the goal: under 60 s).
#include "app/balance_study.h"
#include "platform/core/temp_folder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <sstream>

namespace {

using namespace th;

double children_cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_BalanceStudy(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0)), levels = 10;
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        TempFolder scratch("tarnhollow-bench-study");
        BalanceOptions o;
        o.players = players;
        o.levels = levels;
        o.jobs = BalanceStudy::cores();
        o.out = scratch.path() / "study";
        std::ostringstream said;
        const double cpu_before = children_cpu_seconds();
        const auto begin = std::chrono::steady_clock::now();
        if (BalanceStudy::run(o, said) != BalanceStudy::ok) state.SkipWithError(said.str().c_str());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        cpu += children_cpu_seconds() - cpu_before;
    }
    const double played = static_cast<double>(state.iterations()) * players * levels;
    state.counters["cpu_ms_per_level"] = 1000.0 * cpu / played;
    state.counters["levels_per_s"] = played / wall;
    state.counters["s_for_10000x10"] = cpu / played * 10000.0 * 10 / 15;
}
BENCHMARK(BM_BalanceStudy)->Arg(300)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

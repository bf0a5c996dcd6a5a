// Engine dispatch costs: frame lists, messages by name, deferred calls, routines, tag lookups.
#include "platform/core/engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace th;

class Ticker : public Behaviour {
    TH_BEHAVIOUR(Ticker)
  public:
    int ticks = 0;
    void poke() { ++ticks; }
    Routine loop() {
        for (;;) {
            ++ticks;
            co_await wait_frames(1);
        }
    }

  protected:
    void on_frame() override { ++ticks; }
};
TH_OPERATIONS(Ticker, {"poke", &Ticker::poke}, {"loop", &Ticker::loop})

} // namespace

// The same work through a plain virtual call, as the yardstick. Outside the anonymous namespace
// and not inlined, so that the compiler cannot see every subclass and turn the call into a
// direct one: the yardstick is a real virtual call, as the engine's is.
namespace th_bench {
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void tick() = 0;
};
struct PlainTicker : PlainBase {
    int ticks = 0;
    __attribute__((noinline)) void tick() override { ++ticks; }
};
} // namespace th_bench

namespace {
using th_bench::PlainBase;
using th_bench::PlainTicker;

void BM_FrameDispatch(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.create_object("t").add<Ticker>();
    engine.step(1.0f / 60.0f);
    for (auto _ : state)
        engine.step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameDispatch)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objects)
            o->tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);

void BM_MessageByName(benchmark::State& state) {
    Engine engine;
    SceneObject& o = engine.create_object("target");
    o.add<Ticker>();
    for (auto _ : state)
        engine.send_message(o, "poke");
}
BENCHMARK(BM_MessageByName);

// The same with a name only known at run time (a button binding, a script), hashed per message.
void BM_MessageByRuntimeName(benchmark::State& state) {
    Engine engine;
    SceneObject& o = engine.create_object("target");
    o.add<Ticker>();
    const std::string name = "poke";
    for (auto _ : state)
        engine.send_message(o, name);
}
BENCHMARK(BM_MessageByRuntimeName);

void BM_DirectCall(benchmark::State& state) {
    Engine engine;
    SceneObject& o = engine.create_object("target");
    Ticker* t = &o.add<Ticker>();
    benchmark::DoNotOptimize(t);
    for (auto _ : state) {
        t->poke();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectCall);

// Schedules and runs one deferred call by name per iteration (due in the next frame).
void BM_DeferredCall(benchmark::State& state) {
    Engine engine;
    SceneObject& o = engine.create_object("target");
    Ticker& t = o.add<Ticker>();
    o.set_active(true);
    for (auto _ : state) {
        t.invoke("poke", 0.0f);
        engine.step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_DeferredCall);

// One routine resumed per frame.
void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    SceneObject& o = engine.create_object("target");
    o.add<Ticker>().start_routine("loop");
    for (auto _ : state)
        engine.step(1.0f / 60.0f);
}
BENCHMARK(BM_RoutineResume);

// A tag lookup among state.range(0) untagged objects and a few tagged ones.
void BM_FindByTag(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.create_object("untagged");
    for (int i = 0; i < 4; ++i)
        engine.create_object("tagged").set_tag("wavesystem");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.find_with_tag("wavesystem"));
}
BENCHMARK(BM_FindByTag)->Arg(10)->Arg(10000);

} // namespace

// Routines and deferred calls: time kinds, ownership, cancellation and runaways.
#include "engine_fixture.h"

namespace th::testing {
namespace {

// Exercises routines and deferred calls through one test behaviour whose methods leave traces in
// done and calls. The fixture puts it on an object named "w"; a test starts routines or queues
// calls by name, lets frames pass through the backend, then reads the traces, the log or the
// engine's counts. A routine runs up to its first wait as soon as it is started, so a trace can be
// there before a frame has run. Waits in seconds are checked in frames of 1/60 s, on both sides of
// the moment they fall due.
class Waiter : public Behaviour {
    TH_BEHAVIOUR(Waiter)
  public:
    std::vector<std::string> done;
    int calls = 0;
    void tick() { ++calls; }
    void later() { done.push_back("later"); }
    void takes_int(int) {}
    Routine scaled(float s) {
        co_await wait_seconds(s);
        done.push_back("scaled");
    }
    Routine real(float s) {
        co_await wait_real_seconds(s);
        done.push_back("real");
    }
    Routine frames(int n) {
        co_await wait_frames(n);
        done.push_back("frames");
    }
    // Keeps the pointer and not the value, so a later change to the flag is seen and the flag must
    // outlive the wait.
    Routine until(bool* flag) {
        co_await wait_until([flag] { return *flag; });
        done.push_back("until");
    }
    Routine named() {
        done.push_back("named-start");
        co_await wait_frames(1);
        done.push_back("named-end");
    }
    // Counts before it waits: one call at the start and one more for each frame that resumes it.
    Routine forever() {
        for (;;) {
            ++calls;
            co_await wait_frames(1);
        }
    }
    Routine throws() {
        // The wait moves the throw into a later frame, so the failure comes up while the scheduler
        // resumes the routine and not inside start_routine.
        co_await wait_frames(1);
        throw std::runtime_error("boom");
    }
};
// Calls by name are resolved through this table. takes_int is listed so that the refusal is about
// its argument and not about an unknown name.
TH_OPERATIONS(Waiter, {"tick", &Waiter::tick}, {"later", &Waiter::later}, {"named", &Waiter::named},
              {"takes_int", &Waiter::takes_int})

class SchedulerTest : public EngineTest {
  protected:
    SceneObject& obj = engine.create_object("w");
    Waiter& w = obj.add<Waiter>();
    bool has(const std::string& what) const {
        return std::find(w.done.begin(), w.done.end(), what) != w.done.end();
    }
};

TEST_F(SchedulerTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealAndFrameWaitsGoOn) {
    bool flag = false;
    engine.set_time_scale(0.0f);
    w.start_routine(w.scaled(0.5f));
    w.start_routine(w.real(0.5f));
    w.start_routine(w.frames(3));
    w.start_routine(w.until(&flag));
    backend.frames(2);
    EXPECT_TRUE(w.done.empty());
    backend.frame();
    EXPECT_TRUE(has("frames"));
    flag = true;
    backend.frames(30); // 33 frames of 1/60 s: past half a second of real time
    EXPECT_TRUE(has("real"));
    EXPECT_TRUE(has("until"));
    EXPECT_FALSE(has("scaled"));
    engine.set_time_scale(1.0f);
    // 29 frames are 0.483 s, just short of the wait, and two more make 0.517 s. The 33 frames
    // spent at scale zero added nothing.
    backend.frames(29);
    EXPECT_FALSE(has("scaled"));
    backend.frames(2);
    EXPECT_TRUE(has("scaled"));
}

TEST_F(SchedulerTest, TimeScaleScalesDeltaAndFrameTimeIsCapped) {
    engine.set_time_scale(0.5f);
    engine.step(0.1f);
    EXPECT_FLOAT_EQ(engine.delta(), 0.05f);
    EXPECT_FLOAT_EQ(engine.unscaled_delta(), 0.1f);
    engine.set_time_scale(1.0f);
    const double before = engine.real_time();
    engine.step(5.0f); // a long stall
    // The cap holds for the frame's delta only; the real clock below takes in the full five
    // seconds.
    EXPECT_FLOAT_EQ(engine.delta(), Time::max_frame_time);
    EXPECT_DOUBLE_EQ(engine.real_time() - before, 5.0);
}

TEST_F(SchedulerTest, RoutineStopsWhenItsObjectIsHiddenButNotWhenTheBehaviourIsDisabled) {
    w.start_routine(w.forever());
    backend.frames(2);
    // One count from the start itself and two from the frames.
    EXPECT_EQ(w.calls, 3);
    w.set_enabled(false);
    backend.frames(2);
    EXPECT_EQ(w.calls, 5) << "turning the behaviour off does not stop its routines";
    w.set_enabled(true);
    obj.set_active(false);
    backend.frames(2);
    obj.set_active(true);
    backend.frames(2);
    EXPECT_EQ(w.calls, 5) << "hiding the object stops them for good";
    EXPECT_EQ(engine.routine_count(), 0u);
}

TEST_F(SchedulerTest, RoutineOnAHiddenObjectDoesNotStartAndStopRoutineEndsOne) {
    const RoutineId id = w.start_routine(w.forever());
    w.stop_routine(id);
    backend.frames(2);
    // The single count came from start_routine, which ran the body up to its first wait before the
    // stop.
    EXPECT_EQ(w.calls, 1);
    LogCapture log;
    obj.set_active(false);
    EXPECT_EQ(w.start_routine(w.forever()), 0u);
    EXPECT_TRUE(log.contains("routine not started"));
}

TEST_F(SchedulerTest, RoutineStartedByNameAndAFailingRoutineIsLogged) {
    w.start_routine("named");
    EXPECT_EQ(w.done, (std::vector<std::string>{"named-start"}));
    backend.frame();
    EXPECT_EQ(w.done.back(), "named-end");
    LogCapture log;
    w.start_routine("tick"); // not a routine
    EXPECT_TRUE(log.contains("no routine 'tick'"));
    w.start_routine(w.throws());
    // The first frame ends the wait and lets the exception out; the routine is then dropped from
    // the count.
    backend.frames(2);
    EXPECT_TRUE(log.contains("a routine failed: boom"));
    EXPECT_EQ(engine.routine_count(), 0u);
}

TEST_F(SchedulerTest, DeferredCallRunsInScaledTimeAndWhileHidden) {
    w.invoke("later", 0.5f);
    EXPECT_TRUE(w.is_invoking("later"));
    obj.set_active(false);
    backend.frames(29);
    EXPECT_TRUE(w.done.empty());
    backend.frames(2);
    EXPECT_EQ(w.done, (std::vector<std::string>{"later"}));
    EXPECT_FALSE(w.is_invoking("later"));
}

TEST_F(SchedulerTest, RepeatingDeferredCallAndCancel) {
    w.invoke("tick", 0.0f, 0.1f);
    backend.frames(31); // about half a second
    EXPECT_GE(w.calls, 5);
    // 31 frames are 0.517 s. Calls due at 0, 0.1 and so on up to 0.5 make six, and rounding may
    // push the last one out.
    EXPECT_LE(w.calls, 6);
    w.cancel_invoke("tick");
    const int seen = w.calls;
    backend.frames(30);
    EXPECT_EQ(w.calls, seen);
}

TEST_F(SchedulerTest, DeferredCallWhoseOwnerWasDestroyedNeverRuns) {
    w.invoke("later", 0.1f);
    Handle<Waiter> h(&w);
    engine.destroy(obj);
    backend.frame();
    EXPECT_FALSE(h);
    // 20 frames are 0.333 s, well past the delay of 0.1 s, so the call would have come due by now.
    backend.frames(20);
    EXPECT_EQ(engine.deferred_call_count(), 0u);
}

TEST_F(SchedulerTest, DeferredCallToUnknownOrArgumentTakingOperationIsLoggedAndSkipped) {
    LogCapture log;
    w.invoke("nothing_here", 0.0f);
    // Both calls are refused when they are queued: the log and the count are read without running
    // a frame.
    w.invoke("takes_int", 0.0f);
    EXPECT_TRUE(log.contains("Waiter on 'w': no operation 'nothing_here'"));
    EXPECT_TRUE(log.contains("'takes_int' takes int"));
    EXPECT_EQ(engine.deferred_call_count(), 0u);
}

TEST_F(SchedulerTest, AStormOfDeferredCallsInOneFrameIsAClearErrorNotAHang) {
    LogCapture log;
    for (int i = 0; i < 50000; ++i)
        w.invoke("tick", 0.0f);
    // 30000 calls are turned away after the first 20000, yet the log gets one line and not one for
    // each.
    EXPECT_EQ(log.count("runaway"), 1);
    EXPECT_EQ(engine.deferred_call_count(), 20000u);
    backend.frame();
    EXPECT_EQ(w.calls, 20000);
    w.invoke("tick", 0.0f); // the next frame accepts calls again
    EXPECT_EQ(engine.deferred_call_count(), 1u);
}

TEST_F(SchedulerTest, AStormOfRoutinesInOneFrameIsCutOff) {
    LogCapture log;
    for (int i = 0; i < 30000; ++i)
        w.start_routine(w.forever());
    EXPECT_EQ(log.count("runaway"), 1);
    EXPECT_EQ(engine.routine_count(), 20000u);
}

} // namespace
} // namespace th::testing

// Lifecycle order, frame lists and visibility of hidden objects.
#include "engine_fixture.h"

namespace th::testing {
namespace {

// Journals bare step names, without the object's name, so the order within one frame can be
// compared as a plain list.
class Order : public Behaviour {
    TH_BEHAVIOUR(Order)
  public:
    // Writes one entry each time it is resumed and then waits a frame. It has no end of its own,
    // so it shows up in every frame that runs routines.
    Routine r() {
        for (;;) {
            journal().push_back("routine");
            co_await wait_frames(1);
        }
    }

  protected:
    void on_first_frame() override { journal().push_back("first"); }
    void on_frame() override { journal().push_back("frame"); }
    void on_after_frame() override { journal().push_back("after"); }
};
// The list is empty: this class answers no messages.
TH_OPERATIONS(Order)

TEST_F(EngineTest, SceneLoadCreatesAndShowsEveryActiveObjectBeforeAnyFirstFrame) {
    engine.register_scene("s", [](Engine& e) {
        SceneObject& a = e.create_object("a");
        a.add<Recorder>();
        e.create_object("b", &a).add<Recorder>();
        SceneObject& hidden = e.create_object("hidden");
        hidden.add<Recorder>();
        // Hidden while the scene is still being built, so the load passes it over altogether.
        hidden.set_active(false);
    });
    engine.start_scene("s");
    // Each object is created and shown before the next one's turn, parent before child. No frame
    // has run yet, so there is no "first" entry.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"a:created", "a:shown", "b:created", "b:shown"}));
    backend.frame();
    EXPECT_EQ(count("a:first"), 1);
    // Compares positions in the journal: the first-frame step comes before the frame step even
    // though both fall in the same frame.
    EXPECT_LT(at("a:first"), at("a:frame"));
    EXPECT_EQ(count("hidden:created"), 0) << "an object that starts hidden is not created at load";
}

TEST_F(EngineTest, HiddenObjectIsCreatedAtItsFirstShowingAndOnlyShownLater) {
    SceneObject* o = nullptr;
    engine.register_scene("s", [&](Engine& e) {
        o = &e.create_object("late");
        o->add<Recorder>();
        o->set_active(false);
    });
    engine.start_scene("s");
    backend.frames(3);
    EXPECT_TRUE(journal().empty());
    o->set_active(true);
    // Both steps happen inside set_active(true), without waiting for a frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"late:created", "late:shown"}));
    o->set_active(false);
    o->set_active(true);
    // Creation happens once in an object's life, while showing and hiding are reported at each
    // change.
    EXPECT_EQ(count("late:created"), 1);
    EXPECT_EQ(count("late:shown"), 2);
    EXPECT_EQ(count("late:hidden"), 1);
}

TEST_F(EngineTest, BehaviourCreatedDuringAFrameHasItsFirstFrameOnTheNext) {
    SceneObject& spawner = engine.create_object("spawner");
    Recorder& r = spawner.add<Recorder>();
    bool spawned = false;
    r.on_frame_do = [&](Recorder&) {
        // Without this guard the spawner would add a child in every frame, and the counts after
        // the second frame would cover two of them.
        if (spawned) return;
        spawned = true;
        engine.create_object("child").add<Recorder>();
    };
    backend.frame();
    // The child is created at once, inside the running frame, but the walk under way does not pick
    // it up.
    EXPECT_EQ(count("child:created"), 1);
    EXPECT_EQ(count("child:first"), 0);
    EXPECT_EQ(count("child:frame"), 0);
    backend.frame();
    EXPECT_EQ(count("child:first"), 1);
    EXPECT_EQ(count("child:frame"), 1);
}

TEST_F(EngineTest, FrameOrderIsFirstFrameEveryFrameRoutinesAfterFrame) {
    SceneObject& o = engine.create_object("o");
    Order& b = o.add<Order>();
    journal().clear();
    // Starting it writes the first "routine" entry at once, and the journal is cleared afterwards
    // so that the list below holds one frame only.
    b.start_routine(b.r()); // runs at once up to its first wait
    EXPECT_EQ(journal(), (std::vector<std::string>{"routine"}));
    journal().clear();
    backend.frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"first", "frame", "routine", "after"}));
}

TEST_F(EngineTest, DisabledBehaviourWaitsForItsFirstFrameUntilEnabled) {
    SceneObject& o = engine.create_object("o");
    Recorder& r = o.add<Recorder>();
    r.set_enabled(false);
    // Disabling a behaviour is reported in the same way as hiding its object.
    EXPECT_EQ(count("o:hidden"), 1);
    backend.frames(2);
    EXPECT_EQ(count("o:first"), 0);
    EXPECT_EQ(r.frames, 0);
    r.set_enabled(true);
    backend.frame();
    // The first-frame step was put off, not lost: it comes in the first frame after enabling,
    // together with an ordinary frame step.
    EXPECT_EQ(count("o:first"), 1);
    EXPECT_EQ(r.frames, 1);
}

TEST_F(EngineTest, BehaviourWithoutStepsIsNeverOnAFrameList) {
    SceneObject& o = engine.create_object("o");
    Idle& idle = o.add<Idle>();
    EXPECT_EQ(idle.steps(), step_none);
    // A class that overrides the three frame steps has all three bits set, in contrast to Idle
    // with none.
    EXPECT_EQ(o.add<Recorder>().steps(), step_first_frame | step_frame | step_after_frame);
    backend.frame();
    // Having no frame steps does not keep a behaviour from being told that it is shown.
    EXPECT_EQ(idle.shown, 1);
}

TEST_F(EngineTest, HidingAParentHidesChildrenAndStopsTheirFrames) {
    SceneObject& parent = engine.create_object("p");
    Recorder& child = engine.create_object("c", &parent).add<Recorder>();
    backend.frame();
    parent.set_active(false);
    EXPECT_FALSE(child.object().active_in_hierarchy());
    // The child's own flag is untouched; only the state worked out through its parents changes.
    // That is why showing the parent brings the child back.
    EXPECT_TRUE(child.object().active_self());
    EXPECT_EQ(count("c:hidden"), 1);
    backend.frames(3);
    // The one frame counted is the one before the hiding.
    EXPECT_EQ(child.frames, 1);
    parent.set_active(true);
    backend.frame();
    EXPECT_EQ(child.frames, 2);
    EXPECT_EQ(count("c:first"), 1) << "the first frame happens once";
}

TEST_F(EngineTest, HiddenObjectsGetNoMessagesAndAreNotFoundByTagOrType) {
    SceneObject& o = engine.create_object("o");
    o.set_tag("wavesystem");
    Recorder& r = o.add<Recorder>();
    EXPECT_EQ(engine.find_with_tag("wavesystem"), &o);
    EXPECT_EQ(engine.find_object_of_type<Recorder>(), &r);
    o.set_active(false);
    // The message is dropped, not kept: no poke arrives after the object is shown again.
    engine.send_message(o, "poke");
    EXPECT_EQ(r.pokes, 0);
    EXPECT_EQ(engine.find_with_tag("wavesystem"), nullptr);
    EXPECT_EQ(engine.find_object_of_type<Recorder>(), nullptr);
    o.set_active(true);
    // Changing the tag takes the object out of the search for the old one at once.
    o.set_tag("Player");
    EXPECT_EQ(engine.find_with_tag("wavesystem"), nullptr);
    EXPECT_EQ(engine.find_with_tag("Player"), &o);
}

TEST_F(EngineTest, ChildOfHiddenParentIsNotFoundEvenIfActiveItself) {
    SceneObject& p = engine.create_object("p");
    SceneObject& c = engine.create_object("c", &p);
    c.set_tag("gun");
    c.add<Idle>();
    p.set_active(false);
    EXPECT_TRUE(engine.find_all_with_tag("gun").empty());
    EXPECT_TRUE(engine.find_objects_of_type<Idle>().empty());
    // Moved to the top level, the child no longer has a hidden parent. Its own flag was on
    // throughout, so it can be found at once, without a frame.
    c.set_parent(nullptr);
    EXPECT_EQ(engine.find_all_with_tag("gun").size(), 1u);
    EXPECT_EQ(engine.find_objects_of_type<Idle>().size(), 1u);
}

TEST_F(EngineTest, DestroyingObjectsWhileTheFrameWalksThemIsSafe) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 50; ++i)
        all.push_back(&engine.create_object("r" + std::to_string(i)).add<Recorder>());
    // The plain pointers in `all` dangle once their objects are destroyed. A handle turns false
    // instead, so the callbacks and the last loop test handles.
    std::vector<Handle<Recorder>> handles(all.begin(), all.end());
    // Gives every behaviour one ordinary frame, so the counts below start from 1.
    backend.frame();
    // Each behaviour destroys the next one and hides the one after that, mid-walk.
    for (int i = 0; i < 50; ++i)
        all[i]->on_frame_do = [&, i](Recorder&) {
            // The index is checked before the handle, as the last two behaviours have no neighbour
            // to act on. The handle is checked because that neighbour may already be gone.
            if (i + 1 < 50 && handles[i + 1]) engine.destroy(handles[i + 1]->object());
            if (i + 2 < 50 && handles[i + 2]) handles[i + 2]->object().set_active(false);
        };
    backend.frame();
    // r0 runs, destroys r1 (which still runs this frame: destruction waits) and hides r2; r1
    // destroys r2 and hides r3; so the pattern repeats every four.
    EXPECT_EQ(engine.object_count(), 25u);
    // 25 of the 50 are destroyed and 25 remain. Those whose number leaves 0 on division by four,
    // r0 to r48, are the 13 still active; the 12 that leave 3 are hidden and so not found.
    EXPECT_EQ(engine.find_objects_of_type<Recorder>().size(), 13u);
    for (int i = 0; i < 50; ++i) {
        const std::string name = "r" + std::to_string(i);
        EXPECT_EQ(count(name + ":destroyed"), (i % 4 == 1 || i % 4 == 2) ? 1 : 0) << name;
        // Two frames for those that ran in the second walk, remainders 0 and 1, the latter
        // although already marked for destruction. Remainders 2 and 3 were hidden before their
        // turn and stay at 1.
        EXPECT_EQ(count(name + ":frame"), (i % 4 == 0 || i % 4 == 1) ? 2 : 1) << name;
    }
    // One more frame with the gaps in place: the survivors' callbacks meet dead handles and must
    // leave the set of survivors as it was.
    backend.frame();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(static_cast<bool>(handles[i]), !(i % 4 == 1 || i % 4 == 2));
}

} // namespace
} // namespace th::testing

// Level selection: the open count of a mission, the one-page grid, the paged grid with its page
// choice, paging and swipes, the mission badges, and the strips that scroll to the current level
// or back inside their buttons.
#include "menu_fixture.h"

#include "menus/levelSelection_Scroll.h"
#include "menus/level_next_controller.h"
#include "menus/level_selection_locking.h"
#include "menus/level_selection_scroll.h"
#include "menus/level_unlocked_handler.h"
#include "menus/mission_sel_locking.h"
#include "menus/saved_keys.h"
#include "menus/scroll_rect_snap_cs.h"
#include "menus/scroll_rect_snap_vertical.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_animation.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace th::testing {
namespace {

// The rows show three cases for missions of 40 levels. The mission holding the highest level gets
// the remainder (95 in mission 2 gives 95 - 80 = 15), a later mission gets 0, and an earlier one
// gets the whole number, such as 80 for mission 1, which is more than its own 40.
TEST(OpenCountTest, FollowsTheMissionOfTheHighestOpenLevel) {
    // clang-format off
    const struct { int unlocked, mission, open; } rows[] = {
        {0, 0, 0}, {1, 0, 1}, {39, 0, 39}, {40, 0, 40}, {41, 0, 41}, {80, 0, 80},
        {1, 1, 0}, {39, 1, 0}, {40, 1, 0}, {41, 1, 1}, {79, 1, 39}, {80, 1, 80},
        {80, 2, 0}, {95, 2, 15},
    };
    // clang-format on
    for (const auto& r : rows)
        EXPECT_EQ(mission_sel_locking::open_count(r.unlocked, r.mission), r.open)
            << r.unlocked << " " << r.mission;
}

class LevelSelectionTest : public MenuTest {
  protected:
    /// `n` slots (entry 0 empty): open slots with their data and faces, locked ones apart.
    struct Slots {
        // The lists start with an empty entry so that a level number can be used directly as an
        // index.
        std::vector<ObjectHandle> open{ObjectHandle()};
        std::vector<ObjectHandle> locked{ObjectHandle()};
        std::vector<LevelUnlockedHandler*> data{nullptr};
    };
    // Builds each slot as two siblings under `parent`, an open one and a locked one. Both start
    // active, so a grid has to hide one of them before looks() will accept the slot.
    Slots slots(SceneObject& parent, int n) {
        Slots s;
        for (int i = 1; i <= n; ++i) {
            SceneObject& open = object("Open" + std::to_string(i), true, &parent);
            auto& d = open.add<LevelUnlockedHandler>();
            d.MyText = &object("Text", true, &open).add<TextLabel>();
            d.MyOpenText = &object("OpenText", true, &open).add<TextLabel>();
            d.MyLockText = &object("LockText", true, &open).add<TextLabel>();
            d.recent = &object("Recent", true, &open);
            d.Open = &object("Face", true, &open);
            // The one-page grid marks the current level by this animation being enabled; the paged
            // grid uses `recent` and `Open` instead.
            auto& pulse = open.add<ClipAnimation>();
            pulse.add_clip("pulse", 1.0f, true);
            s.open.emplace_back(&open);
            s.locked.emplace_back(&object("Locked" + std::to_string(i), true, &parent));
            s.data.push_back(&d);
        }
        return s;
    }
    /// Which slots are open, as a string of 'o' (open), 'c' (open and current) and 'x' (locked).
    static std::string looks(const Slots& s, bool paged) {
        // Besides building the string it checks each slot, so a slot with both or neither of its
        // two objects shown fails here. With levels 1 to 3 open and 3 current, a page of eight
        // reads "oocxxxxx".
        std::string out;
        for (size_t i = 1; i < s.open.size(); ++i) {
            // Looks at the object's own flag, so the answer does not depend on whether the panel
            // around it is shown.
            const bool open = s.open[i]->active_self();
            const bool locked = s.locked[i]->active_self();
            EXPECT_NE(open, locked) << "slot " << i;
            bool current = false;
            if (open && paged) {
                current = s.data[i]->recent->active_self();
                // In an open slot exactly one of the two faces may show.
                EXPECT_NE(current, s.data[i]->Open->active_self()) << "slot " << i;
            } else if (open) {
                current = s.open[i]->get<ClipAnimation>()->enabled();
            }
            out += !open ? 'x' : current ? 'c' : 'o';
        }
        return out;
    }

    /// A hidden panel with the paged grid of `per_page` slots.
    level_next_controller& paged(int per_page) {
        Engine::Assembly assembly(engine);
        // Hidden while it is put together, so the grid has its lists and page before it is first
        // shown.
        panel = &object("LevelSelection", false);
        // Starts hidden as well: showing the page is the grid's own work, which the page test
        // checks.
        page = &object("Page", false, panel);
        page->add<Animator>();
        grid_slots = slots(*page, per_page);
        auto& g = panel->add<level_next_controller>();
        g.PanelToOpen = page;
        g.unlocked_levels = grid_slots.open;
        g.locked_levels = grid_slots.locked;
        return g;
    }
    /// Shows the panel with "levels_unlocked" = `u`.
    void show_with(int u) {
        // The key has to be written before the panel is shown, because the grid picks the number
        // up on being shown. Switching off first makes sure that switching on is a real change
        // even if the panel was already visible.
        keys::levels_unlocked.write(u);
        panel->set_active(false);
        panel->set_active(true);
    }
    // Reads the numbers from the visible text and not from MyLevel, so it tests what the player
    // sees. A text that is not a number makes stoi throw.
    std::vector<int> levels_on_page() const {
        std::vector<int> out;
        for (size_t i = 1; i < grid_slots.data.size(); ++i)
            out.push_back(std::stoi(grid_slots.data[i]->MyOpenText->text));
        return out;
    }

    SceneObject* panel = nullptr;
    SceneObject* page = nullptr;
    Slots grid_slots;
};

TEST_F(LevelSelectionTest, TheOnePageGridOpensEveryLevelUpToTheHighest) {
    SceneObject& p = object("LevelSelection", false);
    // Forty slots, so the row with 41 lies past the end: every slot is open and none is current.
    const Slots s = slots(p, 40);
    auto& grid = p.add<level_selection_locking>();
    grid.unlocked_levels = s.open;
    grid.locked_levels = s.locked;
    // clang-format off
    const struct { int unlocked; std::string looks; } rows[] = {
        {1, "c" + std::string(39, 'x')},
        {7, std::string(6, 'o') + "c" + std::string(33, 'x')},
        {40, std::string(39, 'o') + "c"},
        {41, std::string(40, 'o')},
        {0, std::string(40, 'x')},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.unlocked);
        keys::levels_unlocked.write(r.unlocked);
        // The same panel serves every row, so each row also checks that the marks of the row
        // before are cleared.
        p.set_active(false);
        p.set_active(true);
        EXPECT_EQ(grid.levels_unlocked, r.unlocked);
        EXPECT_EQ(looks(s, false), r.looks);
    }
    // The last row opened nothing, yet slot 40 still carries its number and its pulse is off.
    EXPECT_EQ(s.data[40]->MyLevel, 40);
    EXPECT_EQ(s.data[40]->MyText->text, "40");
    EXPECT_TRUE(s.open[40]->get<ClipAnimation>()->enabled() == false);
}

TEST_F(LevelSelectionTest, TheOnePageGridSkipsSlotsItsListsDoNotHave) {
    SceneObject& p = object("LevelSelection", false);
    const Slots s = slots(p, 12);
    auto& grid = p.add<level_selection_locking>();
    grid.unlocked_levels = s.open;
    grid.locked_levels = s.locked;
    // Leaves entries 0 to 4, so the grid knows the locks of levels 1 to 4 only, while its other
    // list still has all twelve slots.
    grid.locked_levels.resize(5);
    keys::levels_unlocked.write(10);
    p.set_active(true);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(s.open[static_cast<size_t>(i)]->active_self(), i <= 10) << i;
    // Levels 1 to 4 are open, so the locks the grid does know are hidden.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(s.locked[static_cast<size_t>(i)]->active_self()) << i;
    // Locks the grid was not given are left alone.
    for (int i = 5; i <= 12; ++i)
        EXPECT_TRUE(s.locked[static_cast<size_t>(i)]->active_self()) << i;
}

TEST_F(LevelSelectionTest, ThePagedGridOpensThePageOfTheCurrentLevel) {
    level_next_controller& grid = paged(8);
    // clang-format off
    const struct { int unlocked, page; std::string looks; } rows[] = {
        {1, 1, "cxxxxxxx"},
        {8, 1, "oooooooc"},
        {9, 2, "cxxxxxxx"},
        {16, 2, "oooooooc"},
        {33, 5, "cxxxxxxx"},
        {40, 5, "oooooooc"},
        {41, 1, "oooooooo"},   // past the last page: the first, every level open
        {49, 1, "oooooooo"},   // past the page after the last: the first as well
        {300, 1, "oooooooo"},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.unlocked);
        // Pages hold eight levels, so the page is (level - 1) / 8 + 1 in whole numbers: 8 gives 1,
        // 9 gives 2 and 33 gives 5. Level 41 would give 6, past the five pages, and falls back to
        // page 1.
        show_with(r.unlocked);
        EXPECT_EQ(grid.LevelsInPanel, 8);
        // Forty levels at eight slots a page.
        EXPECT_EQ(grid.TotalPanels, 5);
        EXPECT_EQ(grid.count, r.page);
        EXPECT_TRUE(page->active_self());
        EXPECT_EQ(looks(grid_slots, true), r.looks);
        // Page 5 starts at 4 * 8 + 1 = 33 and so shows 33 to 40.
        const int first = (r.page - 1) * 8 + 1;
        EXPECT_EQ(levels_on_page(), (std::vector<int>{first, first + 1, first + 2, first + 3,
                                                      first + 4, first + 5, first + 6, first + 7}));
        EXPECT_EQ(grid_slots.data[1]->MyLevel, first);
    }
}

TEST_F(LevelSelectionTest, PagesWrapBothWaysAndFireThePageAnimation) {
    level_next_controller& grid = paged(8);
    // Level 3 lies on page 1, so the first step back has to wrap to page 5.
    show_with(3);
    auto* animator = page->get<Animator>();
    grid.pre_btn_click();
    EXPECT_EQ(grid.count, 5);
    EXPECT_EQ(levels_on_page().front(), 33);
    // Levels 33 to 40 are all above 3, so the page is fully locked and has no current slot.
    EXPECT_EQ(looks(grid_slots, true), "xxxxxxxx");
    EXPECT_TRUE(animator->take_trigger("pre"));
    grid.next_btn_click();
    EXPECT_EQ(grid.count, 1);
    EXPECT_TRUE(animator->take_trigger("next"));
    // Back on page 1, the locks and the current mark are worked out afresh for the levels now
    // shown.
    EXPECT_EQ(looks(grid_slots, true), "oocxxxxx");
    grid.next_btn_click();
    EXPECT_EQ(grid.count, 2);
    EXPECT_EQ(levels_on_page().front(), 9);
    EXPECT_EQ(looks(grid_slots, true), "xxxxxxxx");
    grid.pre_btn_click();
    EXPECT_EQ(grid.count, 1);
}

TEST_F(LevelSelectionTest, AGridWithoutSlotsShowsNothingAndTurnsNoPage) {
    SceneObject& p = object("LevelSelection", false);
    auto& grid = p.add<level_next_controller>();
    // Only the unused entry 0, so there are no slots per page and no page count can be derived
    // from them.
    grid.unlocked_levels.resize(1);
    LogCapture log;
    p.set_active(true);
    // Both directions are tried, since each wraps at a different end; without slots neither may
    // move the page.
    grid.next_btn_click();
    grid.pre_btn_click();
    EXPECT_EQ(grid.count, 1);
    EXPECT_TRUE(log.contains("no slots"));
}

TEST_F(LevelSelectionTest, SidewaysSwipesTurnPagesAndOthersDoNot) {
    level_next_controller& grid = paged(8);
    // The rows build on one another: each starts on the page the last one left, so their order
    // matters. The page goes 3, 3, 3, 3, then 4 after the swipe to the left, and back to 3 and 2
    // with the two to the right.
    show_with(20); // page 3
    backend.frame();
    // clang-format off
    const struct { const char* what; glm::vec2 from, to; int page_after; } rows[] = {
        {"diagonal", {600, 300}, {800, 500}, 3},
        {"steep", {600, 300}, {640, 100}, 3},
        {"tap", {600, 300}, {600, 300}, 3},
        {"left", {800, 300}, {500, 320}, 4},
        {"right", {500, 300}, {800, 280}, 3},
        {"right", {500, 300}, {900, 300}, 2},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ScriptedInput::touch_down(0, r.from);
        backend.frame();
        // The finger passes through the midpoint, so the swipe arrives over several frames as a
        // real one does.
        ScriptedInput::touch_move(0, (r.from + r.to) * 0.5f);
        backend.frame();
        ScriptedInput::touch_move(0, r.to);
        backend.frame();
        ScriptedInput::touch_up(0);
        // The page is compared only after the release has been processed.
        backend.frames(2);
        EXPECT_EQ(grid.count, r.page_after);
    }
    // A hidden grid does not watch the fingers.
    panel->set_active(false);
    // A swipe 400 to the left, longer than the one that turned a page above, so only the hidden
    // panel can explain that the page stays at 2.
    ScriptedInput::touch_down(0, {800, 300});
    backend.frame();
    ScriptedInput::touch_move(0, {400, 300});
    backend.frame();
    ScriptedInput::touch_up(0);
    backend.frames(2);
    EXPECT_EQ(grid.count, 2);
}

TEST_F(LevelSelectionTest, MissionBadgesOpenByWholeMissions) {
    // The log is made before the badges are shown, so that it hears the sounds they cause.
    MessageLog& sounds = camera();
    SceneObject& p = object("Missions", false);
    auto& badges = p.add<mission_sel_locking>();
    for (int i = 0; i < 3; ++i) {
        badges.mission_unlocked.emplace_back(&object("Open" + std::to_string(i), true, &p));
        badges.mission_locked.emplace_back(&object("Locked" + std::to_string(i), true, &p));
    }
    // clang-format off
    const struct { int unlocked; std::string open; } rows[] = {{1, "oxx"}, {39, "oxx"}, {40, "oox"}, {79, "oox"}, {80, "ooo"}, {500, "ooo"}};
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.unlocked);
        // Cleared for each row, so the count below belongs to one showing only.
        sounds.heard.clear();
        keys::levels_unlocked.write(r.unlocked);
        p.set_active(false);
        p.set_active(true);
        std::string open;
        for (int i = 0; i < 3; ++i) {
            const bool shown = badges.mission_unlocked[static_cast<size_t>(i)]->active_self();
            // Every mission shows exactly one of its two badges.
            EXPECT_NE(shown, badges.mission_locked[static_cast<size_t>(i)]->active_self());
            open += shown ? 'o' : 'x';
        }
        EXPECT_EQ(open, r.open);
        // Three clicks on each showing, however many missions are open.
        EXPECT_EQ(sounds.count("Click"), 3);
    }
}

/// Strips on a canvas: a view with a strip of buttons 200 units apart along x (or y).
class StripTest : public MenuTest {
  protected:
    // Level i lies at 200 * (i - 1) along the strip, so level 6 is at 1000, and the strip must
    // move to -1000 to centre it. A vertical strip runs downwards, towards negative y.
    void build(int buttons, bool vertical = false) {
        Engine::Assembly assembly(engine);
        canvas = &object("Canvas");
        canvas->add<Canvas>();
        view = &object("View", true, canvas);
        view->add<UiRect>();
        strip_object = &object("Strip", true, view);
        strip = &strip_object->add<UiRect>();
        // `entries` has an empty entry 0 and is indexed by level, while `rects` starts with level
        // 1 at index 0. Mixing them up is off by one level.
        entries.assign(1, ObjectHandle());
        for (int i = 1; i <= buttons; ++i) {
            SceneObject& b = object("Level" + std::to_string(i), true, strip_object);
            auto& r = b.add<UiRect>();
            r.anchored_position =
                vertical ? glm::vec2(0, -200.0f * (i - 1)) : glm::vec2(200.0f * (i - 1), 0);
            r.size_offset = {150, 150};
            b.add<RigidBody2D>();
            b.add<BoxCollider2D>().size = {150, 150};
            entries.emplace_back(&b);
            rects.emplace_back(&r);
        }
        // A child of the view and not of the strip, so it stays put while the buttons move past
        // it.
        SceneObject& middle = object("Middle", true, view);
        middle.add<UiRect>().size_offset = {10, 10};
        mid = &middle.add<BoxCollider2D>();
        mid->size = {10, 10};
    }
    // `level` counts from 1: entry 0 is an empty handle and must not be asked for.
    BoxCollider2D* box(int level) const {
        return entries[static_cast<size_t>(level)]->get<BoxCollider2D>();
    }

    SceneObject* canvas = nullptr;
    SceneObject* view = nullptr;
    SceneObject* strip_object = nullptr;
    UiRect* strip = nullptr;
    std::vector<ObjectHandle> entries;
    std::vector<Handle<UiRect>> rects;
    BoxCollider2D* mid = nullptr;
};

TEST_F(StripTest, ThePhysicsStripRunsToTheCurrentLevelAndStopsThere) {
    build(10);
    keys::levels_unlocked.write(6);
    SceneObject& holder = object("Scroller", false);
    auto& scroll = holder.add<levelSelection_Scroll>();
    scroll.mid_coll = mid;
    scroll.unlocked = entries;
    scroll.panel = strip;
    scroll.bttn = rects;
    // Away from the start on purpose, so that the check after showing proves that the strip was
    // put back to 0.
    strip->anchored_position = {55, 0};
    holder.set_active(true);
    EXPECT_EQ(strip->anchored_position, glm::vec2(0, 0));
    EXPECT_TRUE(scroll.start);
    EXPECT_FLOAT_EQ(scroll.coll_size_x, 150.0f);
    // The boxes before the current level are off, so the first one to meet the middle is that of
    // level 6.
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(box(i)->enabled()) << i;
    for (int i = 6; i <= 10; ++i)
        EXPECT_TRUE(box(i)->enabled()) << i;

    // The frame limit turns a strip that never meets the middle into a failure instead of an
    // endless loop.
    ASSERT_TRUE(backend.frames_until([&] { return !scroll.start; }, 2000));
    EXPECT_FLOAT_EQ(scroll.speed, 10.0f);
    EXPECT_FALSE(box(6)->enabled());
    // Level 6 lies at x = 1000 in the strip: it met the middle with the strip near -1000.
    EXPECT_NEAR(strip->anchored_position.x, -1000.0f, 90.0f);
    const float stopped = strip->anchored_position.x;
    backend.frames(60);
    EXPECT_FLOAT_EQ(strip->anchored_position.x, stopped);

    // Hidden: every box is back, sized as the current level's was.
    box(3)->size = {1, 1};
    // The box of level 3 was shrunk just before, so finding 150 on it again shows that hiding
    // restores the sizes as well as switching the boxes on.
    holder.set_active(false);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(box(i)->enabled()) << i;
    EXPECT_EQ(box(3)->size, glm::vec2(150, 150));
}

TEST_F(StripTest, ThePhysicsStripPutsBackBoxesThatWereNeverThere) {
    build(3);
    keys::levels_unlocked.write(2);
    SceneObject& bare = object("Bare", true, strip_object);
    bare.add<UiRect>();
    // Becomes entry 4, with a UiRect but neither a body nor a box.
    entries.emplace_back(&bare);
    SceneObject& holder = object("Scroller", false);
    auto& scroll = holder.add<levelSelection_Scroll>();
    scroll.unlocked = entries;
    scroll.panel = strip;
    holder.set_active(true);
    // Shown and hidden at once, with no frames between: only what hiding puts back matters here,
    // so no middle collider is given.
    holder.set_active(false);
    ASSERT_NE(bare.get<BoxCollider2D>(), nullptr);
    EXPECT_NE(bare.get<RigidBody2D>(), nullptr);
    // The new box has the size of level 2's, the current level in this test.
    EXPECT_EQ(bare.get<BoxCollider2D>()->size, glm::vec2(150, 150));
}

TEST_F(StripTest, ThePhysicsStripPastItsListAimsAtItsLastEntry) {
    build(4);
    // Level 41 has no entry among four, so the last one counts as current. It lies at 600, which
    // is why the strip ends near -600.
    keys::levels_unlocked.write(41);
    SceneObject& holder = object("Scroller", false);
    auto& scroll = holder.add<levelSelection_Scroll>();
    scroll.mid_coll = mid;
    scroll.unlocked = entries;
    scroll.panel = strip;
    scroll.bttn = rects;
    holder.set_active(true);
    ASSERT_TRUE(backend.frames_until([&] { return !scroll.start; }, 2000));
    EXPECT_NEAR(strip->anchored_position.x, -600.0f, 90.0f);
}

TEST_F(StripTest, TheClampsPullADraggedStripBackInside) {
    build(5);
    auto& clamp = strip_object->add<ScrollRectSnap_CS>();
    clamp.panel = strip;
    clamp.bttn = rects;
    // With five buttons the strip may lie between 0 (level 1) and -800 (level 5), so 300 is beyond
    // the near end.
    strip->anchored_position = {300, 0};
    clamp.StartDrag();
    // Half a second's worth of frames during the drag must not move the strip, or it would pull
    // against the player's finger.
    backend.frames(30);
    EXPECT_FLOAT_EQ(strip->anchored_position.x, 300.0f);
    clamp.EndDrag();
    backend.frames(120);
    EXPECT_NEAR(strip->anchored_position.x, 0.0f, 1.0f);
    strip->anchored_position = {-1500, 0};
    // From -1500 it is pulled back to the far end, where level 5 at 800 is centred.
    backend.frames(120);
    EXPECT_NEAR(strip->anchored_position.x, -800.0f, 1.0f);
    // Paused, it still moves a fifth of the way each frame.
    strip->anchored_position = {100, 0};
    Time::set_scale(0.0f);
    backend.frame();
    // The strip is 100 outside, and a fifth of that is 20, which leaves 80.
    EXPECT_NEAR(strip->anchored_position.x, 80.0f, 0.01f);
    // Inside, it stays.
    strip->anchored_position = {-400, 7};
    backend.frames(10);
    // The y of 7 stays too, so a strip within its range is not touched on either axis.
    EXPECT_EQ(strip->anchored_position, glm::vec2(-400, 7));
}

TEST_F(StripTest, TheVerticalClampPullsBackAndWaitsWhilePaused) {
    build(5, true);
    auto& clamp = strip_object->add<ScrollRectSnap_vertical>();
    clamp.panel = strip;
    clamp.bttn = rects;
    // The buttons run downwards, so the valid range is 0 to 800 and -300 is outside at the near
    // end.
    strip->anchored_position = {0, -300};
    backend.frames(120);
    EXPECT_NEAR(strip->anchored_position.y, 0.0f, 1.0f);
    strip->anchored_position = {0, 1200};
    backend.frame();
    // 1200 is 400 beyond the end at 800. At a rate of 15 per second, a frame of 1/60 second covers
    // a quarter of that, so the strip moves 100 to 1100.
    EXPECT_NEAR(strip->anchored_position.y, 1200.0f - 400.0f * 15.0f / 60.0f, 0.5f);
    Time::set_scale(0.0f);
    const float y = strip->anchored_position.y;
    // Unlike the horizontal clamp, this one depends on scaled time and so stands still, though the
    // strip is still out of range.
    backend.frames(10);
    EXPECT_FLOAT_EQ(strip->anchored_position.y, y);
}

TEST_F(StripTest, TheTimedSlideBringsTheCurrentLevelToTheReferenceInTwentyFrames) {
    // Only the canvas, view and strip are wanted; the slots are made below, as plain rectangles
    // without bodies or boxes.
    build(0);
    keys::levels_unlocked.write(6);
    SceneObject& holder = object("Selection", false, view);
    auto& grid = holder.add<level_next_controller>();
    grid.unlocked_levels.emplace_back();
    for (int i = 1; i <= 8; ++i) {
        SceneObject& b = object("Slot" + std::to_string(i), true, strip_object);
        b.add<UiRect>().anchored_position = {200.0f * (i - 1), 0};
        grid.unlocked_levels.emplace_back(&b);
    }
    // Lies in the view, so it marks a fixed place while the strip carries the slots past it.
    SceneObject& reference = object("Com1", true, view);
    reference.add<UiRect>();
    SceneObject& slider_object = object("Slide", true, &holder);
    auto& slide = slider_object.add<LevelSelectionScroll>();
    slide.panel = strip_object;
    slide.Com1 = &reference;

    // Taken before the selection is shown, because hiding it at the end must bring the strip back
    // to this place.
    const glm::vec2 start = strip->position();
    holder.set_active(true);
    backend.frame();
    EXPECT_TRUE(slide.start);
    EXPECT_EQ(slide.UnLocked_Level, 6);
    const float scale = strip->frame().scale.x;
    // Slot 6 is 1000 strip units from the reference. The distance is held in window pixels, hence
    // the canvas scale.
    EXPECT_NEAR(slide.distance, 1000.0f * scale, 0.5f);
    int frames = 0;
    // The bound of 100 ends the loop if the slide never finishes, and the frame count check then
    // fails.
    while (slide.start && frames < 100) {
        backend.frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 20, 1);
    const glm::vec2 slot = grid.unlocked_levels[6]->get<UiRect>()->position();
    EXPECT_NEAR(slot.x, reference.get<UiRect>()->position().x, 0.5f);

    holder.set_active(false);
    // Without this return, the next showing would start from wherever the last slide had ended.
    EXPECT_NEAR(strip->position().x, start.x, 0.01f);
}

TEST_F(StripTest, TheTimedSlideStopsAtTheFirstDragAndPastFortyAimsAtLevelOne) {
    build(0);
    keys::levels_unlocked.write(45);
    SceneObject& holder = object("Selection", false, view);
    auto& grid = holder.add<level_next_controller>();
    grid.unlocked_levels.emplace_back();
    for (int i = 1; i <= 8; ++i) {
        SceneObject& b = object("Slot" + std::to_string(i), true, strip_object);
        // Shifted by 300, so that level 1 does not already lie at the reference and the slide has
        // some way to go.
        b.add<UiRect>().anchored_position = {200.0f * (i - 1) + 300.0f, 0};
        grid.unlocked_levels.emplace_back(&b);
    }
    SceneObject& reference = object("Com1", true, view);
    reference.add<UiRect>();
    auto& slide = holder.add<LevelSelectionScroll>();
    slide.panel = strip_object;
    slide.Com1 = &reference;
    holder.set_active(true);
    backend.frame();
    // 45 is past the forty levels, so level 1 is the target.
    EXPECT_EQ(slide.UnLocked_Level, 1);
    // A full slide takes about twenty frames, so after five the strip is still on its way when the
    // drag begins.
    backend.frames(5);
    slide.StartDrag();
    const glm::vec2 at = strip->position();
    backend.frames(30);
    // Exact equality, since not even one more step may follow the drag.
    EXPECT_EQ(strip->position(), at);
    EXPECT_FALSE(slide.start);
}

} // namespace
} // namespace th::testing

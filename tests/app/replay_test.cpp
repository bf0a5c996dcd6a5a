// Recording and replaying runs through the real program: a replay gives back the recorded run's
// outcomes, saved state and analytics byte for byte; a replay that goes another way names its
// first differing frame; a record that cannot be replayed is said in one line with status 2 and
// nothing touched.
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace th::testing;

// Runs the program once more to list the saved state as text, so two folders are compared by their
// entries and not by the bytes of their database files. Only standard output is returned; the
// status of this run is not looked at.
std::string dump(const fs::path& data, const fs::path& scratch) {
    return tarnhollow({"--dump-prefs", "--data-dir", data.string()}, scratch).out;
}

// The newline that ends the last line adds no empty one, but blank lines in between are kept:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

/// The record with every line for which `edit` returns something replaced by that.
void rewrite(const fs::path& from, const fs::path& to,
             const std::function<std::optional<std::string>(const std::string&)>& edit) {
    // Opening the output empties it before the input is read, so from and to must be different
    // files. An edit that returns an empty string leaves a blank line, and one that returns text
    // with a newline in it inserts further lines; an edit that returns nothing keeps the line.
    std::ofstream out(to, std::ios::binary);
    for (const std::string& l : lines_of(slurp(from)))
        out << edit(l).value_or(l) << '\n';
}

// One run of the bot is recorded in folder a, then replayed into fresh folders and compared with a
// by output, saved state and analytics. Later parts reuse a, so it has to stay as the first run
// left it.
TEST(Replay, ThreeBotLevelsReplayByteForByte) {
    Folder dir;
    const Ran recorded = tarnhollow({"--autoplay", "3", "--data-dir", (dir / "a").string(),
                                     "--record", (dir / "run.rec").string()},
                                    dir.path);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_EQ(lines_of(recorded.out).size(), 3u) << recorded.out;
    const std::string record = slurp(dir / "run.rec");
    EXPECT_NE(record.find("\nmode autoplay 3\n"), std::string::npos);
    EXPECT_NE(record.find("\nseed "), std::string::npos)
        << "a seed drawn for the run is kept in the record";

    for (const char* folder : {"b", "c"}) {
        const Ran replayed = tarnhollow(
            {"--replay", (dir / "run.rec").string(), "--data-dir", (dir / folder).string()},
            dir.path);
        EXPECT_EQ(replayed.status, 0) << replayed.err;
        // The verdict goes to standard error, which leaves standard output free to be compared
        // with the recorded run's.
        EXPECT_NE(replayed.err.find("played back as recorded"), std::string::npos) << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out);
        EXPECT_EQ(dump(dir / folder, dir.path), dump(dir / "a", dir.path));
        // slurp gives an empty string for a missing file, so without this check two runs that
        // wrote no analytics would pass the next comparison.
        EXPECT_FALSE(slurp(dir / "a" / "analytics.jsonl").empty());
        EXPECT_EQ(slurp(dir / folder / "analytics.jsonl"), slurp(dir / "a" / "analytics.jsonl"));
    }

    // The analytics lines are stamped by the run's own clock, which the record starts.
    rewrite(dir / "run.rec", dir / "clock.rec",
            [](const std::string& l) -> std::optional<std::string> {
                // 1000000000 seconds after the start of 1970 is 01:46:40 on 9 September 2001 in
                // UTC. The check below stops at the minute, so a first event up to 19 seconds into
                // the run still fits.
                if (l.rfind("clock ", 0) == 0) return "clock 1000000000";
                return std::nullopt;
            });
    const Ran stamped = tarnhollow(
        {"--replay", (dir / "clock.rec").string(), "--data-dir", (dir / "f").string()}, dir.path);
    EXPECT_EQ(stamped.status, 0) << stamped.err;
    EXPECT_EQ(slurp(dir / "f" / "analytics.jsonl").rfind("{\"time\":\"2001-09-09T01:46:", 0), 0u)
        << slurp(dir / "f" / "analytics.jsonl");

    // A run that starts from saved state and analytics lines already there starts from them again.
    fs::copy(dir / "a", dir / "d");
    // Folder d starts as a copy of a, whereas the replay gets the new folder e. The two can end
    // alike only if the earlier state and analytics lines come from the record.
    const Ran more = tarnhollow({"--autoplay", "1", "--data-dir", (dir / "d").string(), "--record",
                                 (dir / "more.rec").string()},
                                dir.path);
    ASSERT_EQ(more.status, 0) << more.err;
    const Ran again = tarnhollow(
        {"--replay", (dir / "more.rec").string(), "--data-dir", (dir / "e").string()}, dir.path);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, more.out);
    EXPECT_EQ(dump(dir / "e", dir.path), dump(dir / "d", dir.path));
    EXPECT_EQ(slurp(dir / "e" / "analytics.jsonl"), slurp(dir / "d" / "analytics.jsonl"));
}

TEST(Replay, ARecordOfTheBuildTreesProgramReplaysOnItsStrippedPackagedCopy) {
    // A package strips the program; the record is stamped with the build, not the file's bytes.
    Folder dir;
    const Ran recorded = tarnhollow({"--autoplay", "1", "--offline", "--data-dir",
                                     (dir / "a").string(), "--record", (dir / "run.rec").string()},
                                    dir.path);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    fs::create_directories(dir / "package");
    const fs::path stripped = dir / "package" / "tarnhollow";
    ASSERT_EQ(
        std::system(("strip -o '" + stripped.string() + "' '" + TARNHOLLOW_BINARY + "'").c_str()),
        0);
    // Proves that strip took something away; with an unchanged program the replay would show
    // nothing about packaging.
    ASSERT_NE(fs::file_size(stripped), fs::file_size(TARNHOLLOW_BINARY));
    // Puts the game's data beside the copy, as the build tree has it beside its own program.
    fs::create_directory_symlink(fs::path(TARNHOLLOW_SOURCE_DIR) / "data",
                                 dir / "package" / "data");
    // A replay is always headless: saying so is not a mistake.
    const Ran replayed = tarnhollow(
        {"--replay", (dir / "run.rec").string(), "--data-dir", (dir / "b").string(), "--headless"},
        dir.path, 0, stripped.string());
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("played back as recorded"), std::string::npos) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
}

TEST(Replay, AWindowSessionReplaysHeadlessWithItsOwnFrameTimes) {
    Folder dir;
    // SIGTERM ends the session after about 1.5 seconds, which the program is expected to answer
    // with a normal end and a finished record.
    const Ran window =
        tarnhollow({"--data-dir", (dir / "a").string(), "--record", (dir / "run.rec").string()},
                   dir.path, 1.5);
    if (window.status != 0 || !fs::exists(dir / "run.rec"))
        GTEST_SKIP() << "no window here: " << window.err;
    // The window's frames vary: the record keeps each one's step.
    std::set<std::string> steps;
    int64_t frames = 0;
    // A frame's line holds "f", the frame's number and its step. The step is kept as text and put
    // into a set, so the size of the set is the number of different steps.
    for (const std::string& l : lines_of(slurp(dir / "run.rec")))
        if (l.rfind("f ", 0) == 0) {
            ++frames;
            std::istringstream w(l);
            std::string f, n, dt;
            w >> f >> n >> dt;
            steps.insert(dt);
        }
    ASSERT_GT(frames, 10);
    // With a single fixed step the test could not tell a replay that uses the recorded steps from
    // one that uses its own.
    EXPECT_GT(steps.size(), 1u);
    EXPECT_NE(slurp(dir / "run.rec").find("\nmode input\n"), std::string::npos);
    // The window's ads wait for the player's answer on their card; the replay's do too.
    EXPECT_NE(slurp(dir / "run.rec").find("\nc ad-interactive 1\n"), std::string::npos);
    const Ran replayed = tarnhollow(
        {"--replay", (dir / "run.rec").string(), "--data-dir", (dir / "b").string()}, dir.path);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("played back as recorded: " + std::to_string(frames) + " frames"),
              std::string::npos)
        << replayed.err;
    EXPECT_EQ(dump(dir / "b", dir.path), dump(dir / "a", dir.path));
}

// A player's session in the window: the mouse clicks through the consent dialog, a finger taps
// English, the mouse goes on to level 1 and starts it, the W key walks and the mouse fires in
// mouse look. Every event arrives through the window's event queue, as a player's would.
TEST(Replay, AWindowSessionOfClicksTapsAndKeysReplaysHeadlessToTheSameEnd) {
    Folder dir;
    // Each wait-for names an element and the seconds it may take to appear, so the session keeps
    // to the game's pace and not to fixed times. The final quit ends the run.
    std::ofstream(dir / "player.events") << R"(wait-for PreloadCanvas/ConsentDialog/Box/YesButton 90
click PreloadCanvas/ConsentDialog/Box/YesButton
wait-for MenuCanvas/Languages/EnglishButton 90
tap MenuCanvas/Languages/EnglishButton
wait-for MenuCanvas/MainMenu/PlayButton 90
click MenuCanvas/MainMenu/PlayButton
wait-for MenuCanvas/LevelSelection/Page/Level1/Unlocked 90
click MenuCanvas/LevelSelection/Page/Level1/Unlocked
wait-for HudCanvas/start_panel/StartButton 180
click HudCanvas/start_panel/StartButton
wait 1
key-down W      # walks for a second
wait 1
key-up W
click 640 360   # in mouse look: three shots
wait 0.3
click 640 360
wait 0.3
click 640 360
wait 0.5
quit
)";
    const Ran window =
        tarnhollow({"--data-dir", (dir / "a").string(), "--record", (dir / "run.rec").string(),
                    "--input-events", (dir / "player.events").string()},
                   dir.path, 600);
    // Only the program's own word that there is no window skips the test. Other failures go on to
    // the status check and fail there.
    if (window.err.find("no window") != std::string::npos)
        GTEST_SKIP() << "no window here: " << window.err;
    ASSERT_EQ(window.status, 0) << window.err;
    const std::string record = slurp(dir / "run.rec");
    // The clicks, the tap, the key and the shots the window made of them are all in the record.
    for (const char* line :
         {"\nmode input\n", "\nmouse-finger 1\n", "\nm down 0\n", "\nm up 0\n", "\nt down 1 ",
          "\nt up 1 ", "\nk down w\n", "\nk up w\n", "\nc press 0\n", "\nc release 0\n"})
        EXPECT_NE(record.find(line), std::string::npos) << "the record lacks '" << line << "'";
    // What the player did is saved: the consent given, English chosen, level 1 begun.
    const std::string prefs = dump(dir / "a", dir.path);
    // An entry of the dump is name, type and value with tabs between them. Checking them here
    // makes sure that the comparison with the replay below is not between two empty states.
    for (const char* entry :
         {"PlayerConsent\tint\t1\n", "LocalisationPackage.CurrentLanguage\tstring\tEnglish\n",
          "TutFirstLevel\tint\t1\n"})
        EXPECT_NE(prefs.find(entry), std::string::npos) << entry << " not in:\n" << prefs;

    const Ran replayed = tarnhollow(
        {"--replay", (dir / "run.rec").string(), "--data-dir", (dir / "b").string()}, dir.path);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("played back as recorded"), std::string::npos) << replayed.err;
    EXPECT_EQ(dump(dir / "b", dir.path), prefs);
    EXPECT_EQ(slurp(dir / "b" / "analytics.jsonl"), slurp(dir / "a" / "analytics.jsonl"));

    // Each kind of input counts: a record without it goes another way. (A shot that hits nothing
    // moves nothing the state's digest sees, so the shots are only looked for in the record.)
    struct Drop {
        const char* name;
        std::vector<std::string> starts;
    };
    // Takes one kind of input out of the record at a time and expects the replay to diverge. A
    // replay that ended as recorded without, say, the key lines would mean that they had no
    // effect. The space at the end of each start keeps it from matching a longer word.
    for (const Drop& d : std::vector<Drop>{{"the mouse's button", {"m down ", "m up "}},
                                           {"the finger", {"t "}},
                                           {"the key", {"k "}}}) {
        SCOPED_TRACE(d.name);
        rewrite(dir / "run.rec", dir / "dropped.rec",
                [&](const std::string& l) -> std::optional<std::string> {
                    for (const std::string& s : d.starts)
                        if (l.rfind(s, 0) == 0) return "";
                    return std::nullopt;
                });
        // The emptied lines go too.
        std::string text = slurp(dir / "dropped.rec");
        // Searches from the beginning after each erased newline, so several blank lines in a row
        // vanish too: three newlines become two and then one.
        for (size_t at; (at = text.find("\n\n")) != std::string::npos;)
            text.erase(at, 1);
        std::ofstream(dir / "dropped.rec", std::ios::trunc) << text;
        const Ran r = tarnhollow({"--replay", (dir / "dropped.rec").string()}, dir.path);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("diverged from its record at frame"), std::string::npos) << r.err;
    }
}

TEST(Replay, AnInputEventsFileThatCannotBePlayedIsSaid) {
    Folder dir;
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> flags;
        int status;
        std::string said;
    };
    const std::vector<Case> cases{
        {"a command the file has not",
         "wait 1\nwiggle 3\n",
         {},
         2,
         "events:2: 'wiggle' is not an input command"},
        {"a key with no such name",
         "# first\n\nkey NoSuchKey\n",
         {},
         2,
         "events:3: 'NoSuchKey' is not a key's name"},
        {"a click with one number", "click 10\n", {}, 2, "click takes an element's path or X Y"},
        {"a wait for no time", "wait soon\n", {}, 2, "wait takes a number of seconds"},
        {"headless", "quit\n", {"--headless"}, 2, "--input-events plays in the window"},
        {"an element that never shows",
         "wait-for MenuCanvas/NoSuchPanel 0.5\n",
         {},
         1,
         "events:1: MenuCanvas/NoSuchPanel was not on screen after 0.5 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "events", std::ios::trunc) << c.text;
        std::vector<std::string> args{"--input-events", (dir / "events").string(), "--data-dir",
                                      (dir / "d").string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const Ran r = tarnhollow(args, dir.path, 120);
        // Only the case with status 1 needs a window, as the others are refused even without one.
        // It stands last, so a skip, which leaves the whole test, comes after the other cases were
        // checked.
        if (c.status == 1 && r.err.find("no window") != std::string::npos)
            GTEST_SKIP() << "no window here: " << r.err;
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    const Ran missing = tarnhollow({"--input-events", (dir / "none").string()}, dir.path, 120);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read the input events file"), std::string::npos)
        << missing.err;
}

TEST(Replay, ScriptCommandsThatActOnTheGameAreDoneAgain) {
    Folder dir;
    std::ofstream(dir / "run.th") << R"(frames 2
press PreloadCanvas/ConsentDialog/Box/YesButton
wait-scene main_menu 20
set-pref coins int 777
frames 30
)";
    const Ran recorded =
        tarnhollow({"--headless", "--script", (dir / "run.th").string(), "--data-dir",
                    (dir / "a").string(), "--record", (dir / "run.rec").string()},
                   dir.path);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    fs::remove(dir / "run.th"); // the record keeps the script's text
    const Ran replayed = tarnhollow(
        {"--replay", (dir / "run.rec").string(), "--data-dir", (dir / "b").string()}, dir.path);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    const std::string prefs = dump(dir / "b", dir.path);
    // Checked on its own first, since two dumps that both lack the coins would be equal as well.
    EXPECT_NE(prefs.find("coins\tint\t777"), std::string::npos) << prefs;
    EXPECT_EQ(prefs, dump(dir / "a", dir.path));
}

TEST(Replay, ALongRunCountsEverySoundOnce) {
    // Each tap on the store's tab plays one click; thousands of them outlast the headless audio
    // device's kept plays, which drops its older half as it fills.
    Folder dir;
    // Records a script that presses the tab so many times and returns the number of sounds from
    // the record's last line, or -1 when there is none. Each count of taps names its own data
    // folder and record, such as run0 and run0.rec.
    const auto sounds_of = [&](int taps) -> long long {
        std::ofstream script(dir / "run.th");
        script
            << "frames 2\npress PreloadCanvas/ConsentDialog/Box/YesButton\nwait-scene main_menu "
               "20\nframes 2\n"
               "press MenuCanvas/Languages/EnglishButton\npress MenuCanvas/MainMenu/StoreButton\n";
        for (int i = 0; i < taps; ++i)
            script << "press MenuCanvas/ItemStore/TabButton0\n";
        // The file must be closed before the program reads it; the stream could otherwise hold
        // back unwritten text until the lambda ends.
        script.close();
        const std::string name = "run" + std::to_string(taps);
        const Ran r =
            tarnhollow({"--headless", "--script", (dir / "run.th").string(), "--data-dir",
                        (dir / name).string(), "--record", (dir / (name + ".rec")).string()},
                       dir.path);
        EXPECT_EQ(r.status, 0) << r.err;
        // The record ends "end <frames> <state> <sounds> <count of sounds>".
        const std::vector<std::string> lines = lines_of(slurp(dir / (name + ".rec")));
        // A lambda that returns a value cannot use the ASSERT macros, which return nothing, so the
        // failure is added by hand and -1 stands for no count.
        if (lines.empty() || lines.back().rfind("end ", 0) != 0) {
            ADD_FAILURE() << "the record of " << taps << " taps has no end line";
            return -1;
        }
        return std::stoll(lines.back().substr(lines.back().rfind(' ') + 1));
    };
    const int taps = 12000; // about three times the 4096 plays the device keeps whole
    // A run without taps counts the sounds that the rest of the script makes, so subtracting it
    // leaves those of the taps alone. Counting just the kept plays could not reach 12000.
    const long long before = sounds_of(0);
    ASSERT_GE(before, 0);
    EXPECT_EQ(sounds_of(taps) - before, taps);
}

TEST(Replay, ADivergingReplayNamesItsFirstDifferingFrame) {
    Folder dir;
    ASSERT_EQ(tarnhollow({"--autoplay", "1", "--data-dir", (dir / "a").string(), "--record",
                          (dir / "bot.rec").string()},
                         dir.path)
                  .status,
              0);
    ASSERT_EQ(tarnhollow({"--headless", "--frames", "200", "--data-dir", (dir / "b").string(),
                          "--record", (dir / "idle.rec").string()},
                         dir.path)
                  .status,
              0);
    // The bot's first tap, as the record has it: the consent dialog's yes.
    std::string first_tap;
    int64_t tap_frame = 0, frame = 0;
    for (const std::string& l : lines_of(slurp(dir / "bot.rec"))) {
        // stoll stops at the space after the number, so a line that starts "f 120 " gives 120.
        // Events follow the line of their frame, so the last number seen is the tap's frame.
        if (l.rfind("f ", 0) == 0) frame = std::stoll(l.substr(2));
        if (first_tap.empty() && l.rfind("t down ", 0) == 0) {
            first_tap = l;
            tap_frame = frame;
        }
    }
    ASSERT_FALSE(first_tap.empty());
    // The first six characters are "t down", so the rest, with its leading space, makes a lift
    // with the tap's own values: "t down 0 X Y" becomes "t up 0 X Y".
    const std::string lift = "t up" + first_tap.substr(6);

    struct Case {
        const char* name;
        std::string record;
        std::function<std::optional<std::string>(const std::string&)> edit;
        std::string said;
    };
    const std::vector<Case> cases{
        // The bot plays again and taps where it tapped: the record's edited tap is not what it did.
        {"an edited tap of the bot", "bot.rec",
         [&](const std::string& l) -> std::optional<std::string> {
             // 0x1p+0 is 1.0 in hexadecimal notation, not what the bot's own tap has. The bot
             // chooses again on replay, so the mismatch shows as differing input and not as
             // differing state.
             if (l == first_tap) return "t down 0 0x1p+0 0x1p+0";
             return std::nullopt;
         },
         "at frame " + std::to_string(tap_frame) + ": the input differs"},
        // A run of input gets the events fed back: a tap added at frame 120 answers the dialog
        // there.
        {"a tap added to a run of input", "idle.rec",
         [&](const std::string& l) -> std::optional<std::string> {
             // The frame's line comes first and the tap after it, so the tap belongs to frame 120.
             // The lift is added to frame 121 in the same way, which ends the tap one frame later.
             if (l.rfind("f 120 ", 0) == 0) return l + "\n" + first_tap;
             if (l.rfind("f 121 ", 0) == 0) return l + "\n" + lift;
             return std::nullopt;
         },
         "at frame 120: the game's state differs"},
        // The same run given a longer step at frame 50.
        {"a frame's step changed", "idle.rec",
         [&](const std::string& l) -> std::optional<std::string> {
             if (l.rfind("f 50 ", 0) != 0) return std::nullopt;
             std::istringstream w(l);
             std::string f, n, dt, rest;
             w >> f >> n >> dt;
             // What is left after the step keeps its leading space, so the line is put together
             // without adding one. The new step 0x1p-2 is 0.25, and the frame's number stays 50.
             std::getline(w, rest);
             return f + " " + n + " 0x1p-2" + rest;
         },
         "at frame 50: the game's state differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rewrite(dir / c.record, dir / "edited.rec", c.edit);
        const Ran r = tarnhollow({"--replay", (dir / "edited.rec").string()}, dir.path);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("diverged from its record " + c.said), std::string::npos) << r.err;
    }
}

TEST(Replay, ARecordThatCannotBeReplayedIsSaidInOneLineAndTouchesNothing) {
    Folder dir;
    // A copy of the data that can be changed: one of the cases appends to its levels.toml.
    fs::copy(fs::path(TARNHOLLOW_BINARY).parent_path() / "data", dir / "data",
             fs::copy_options::recursive);
    ASSERT_EQ(tarnhollow({"--autoplay", "1", "--game-data", (dir / "data").string(), "--data-dir",
                          (dir / "a").string(), "--record", (dir / "run.rec").string()},
                         dir.path)
                  .status,
              0);
    const std::string record = slurp(dir / "run.rec");
    const std::vector<std::string> lines = lines_of(record);
    struct Case {
        const char* name;
        std::function<void()> make; // writes bad.rec (and may change the game's data)
        std::string said;
    };
    const std::vector<Case> cases{
        {"truncated",
         [&] { std::ofstream(dir / "bad.rec") << record.substr(0, record.size() / 2); },
         "truncated"},
        {"an event edited into nonsense",
         [&] {
             rewrite(dir / "run.rec", dir / "bad.rec",
                     [&](const std::string& l) -> std::optional<std::string> {
                         if (l.rfind("t down", 0) == 0) return "t sideways 0";
                         return std::nullopt;
                     });
         },
         "not an event"},
        {"a mode line that names no mode",
         [&] {
             rewrite(dir / "run.rec", dir / "bad.rec",
                     [](const std::string& l) -> std::optional<std::string> {
                         if (l.rfind("mode ", 0) == 0) return "mode";
                         return std::nullopt;
                     });
         },
         "line 4: malformed mode"},
        {"a frame taken out",
         [&] {
             std::ofstream out(dir / "bad.rec");
             // Only the line of frame 40 goes, so the number after 39 is 41.
             for (const std::string& l : lines)
                 if (l.rfind("f 40 ", 0) != 0) out << l << '\n';
         },
         "frames out of order"},
        {"another layout",
         [&] {
             // Swaps the first line alone: the text after the first newline is kept as it was, so
             // the layout number is the one difference.
             std::ofstream(dir / "bad.rec") << "tarnhollow-replay 99\n"
                                            << record.substr(record.find('\n') + 1);
         },
         "layout 99"},
        {"not a record", [&] { std::ofstream(dir / "bad.rec") << "level 1 won\n"; },
         "not a replay record"},
        {"another program",
         [&] {
             rewrite(dir / "run.rec", dir / "bad.rec",
                     [](const std::string& l) -> std::optional<std::string> {
                         if (l.rfind("build ", 0) == 0) return "build 0123456789abcdef";
                         return std::nullopt;
                     });
         },
         "recorded by another version of the game"},
        {"other game data",
         [&] {
             fs::copy(dir / "run.rec", dir / "bad.rec", fs::copy_options::overwrite_existing);
             // Nothing takes this line out again, so the case stands last. What is added is a
             // comment in TOML: the levels stay the same, and the record is still expected to be
             // refused.
             std::ofstream(dir / "data" / "levels.toml", std::ios::app) << "\n# tuned\n";
         },
         "recorded with other game data"},
    };
    // A good record into a folder that holds something: refused the same way.
    const Ran full = tarnhollow(
        {"--replay", (dir / "run.rec").string(), "--data-dir", (dir / "a").string()}, dir.path);
    // The record is good here, so the folder's contents are the reason for the 2.
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("already holds files"), std::string::npos) << full.err;

    fs::create_directories(dir / "kept");
    std::ofstream(dir / "kept" / "note.txt") << "mine";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Each bad record is tried with a folder that does not exist and with one that holds a
        // file. With the second, too, the message has to say what is wrong with the record, and
        // not that the folder is in use.
        for (const fs::path& folder : {dir / "new", dir / "kept"}) {
            const Ran r = tarnhollow(
                {"--replay", (dir / "bad.rec").string(), "--data-dir", folder.string()}, dir.path);
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
        EXPECT_FALSE(fs::exists(dir / "new"));
        EXPECT_EQ(fs::directory_iterator(dir / "kept")->path().filename(), "note.txt");
        EXPECT_EQ(slurp(dir / "kept" / "note.txt"), "mine");
    }
}

} // namespace

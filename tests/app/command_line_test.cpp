// The command line: what each flag reads, and the exit status and words of every mistake.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace th {
namespace {

// What one call of the parser left behind. An empty status means the program should go on and run
// with `line`; a status that is set means it should end at once with that number, 0 after --help
// or usage_error after a mistake.
struct Parsed {
    std::optional<int> status;
    CommandLine line;
    std::string out, err;
};

Parsed parse(std::vector<const char*> args) {
    // The program's own name takes the first place, as in a real argv, so the flags begin at index
    // 1.
    args.insert(args.begin(), "tarnhollow");
    Parsed p;
    std::ostringstream out, err;
    p.status = CommandLine::parse(static_cast<int>(args.size()), args.data(), p.line, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, FlagsAreRead) {
    const Parsed p =
        parse({"--headless", "--frames", "12", "--seed", "4294967295", "--data-dir", "/tmp/x",
               "--autoplay", "40", "--offline", "--touch", "--memory-log", "m.csv"});
    ASSERT_FALSE(p.status) << p.err;
    EXPECT_TRUE(p.line.headless);
    EXPECT_EQ(p.line.frames, 12);
    // The largest value 32 unsigned bits can hold, which a signed int would lose.
    EXPECT_EQ(p.line.seed, 4294967295u);
    EXPECT_EQ(p.line.data_dir, "/tmp/x");
    EXPECT_EQ(p.line.autoplay, 40);
    EXPECT_TRUE(p.line.offline);
    EXPECT_TRUE(p.line.touch);
    EXPECT_EQ(p.line.memory_log, "m.csv");

    const Parsed defaults = parse({});
    ASSERT_FALSE(defaults.status);
    // frames has a plain default, whereas seed and autoplay stay empty, so that "not given" can be
    // told from any number.
    EXPECT_EQ(defaults.line.frames, 600);
    EXPECT_FALSE(defaults.line.seed);
    EXPECT_FALSE(defaults.line.autoplay);
    EXPECT_FALSE(defaults.line.touch);
}

TEST(CommandLine, AutoplayAlonePlaysThreeLevels) {
    // The count after --autoplay may be left out. In the second case the next word is a flag,
    // which must not be taken for the count.
    for (auto args : {std::vector<const char*>{"--autoplay"},
                      std::vector<const char*>{"--autoplay", "--offline"}}) {
        const Parsed p = parse(args);
        ASSERT_FALSE(p.status) << p.err;
        EXPECT_EQ(p.line.autoplay, 3);
    }
}

TEST(CommandLine, HelpListsTheFlagsAndEndsWithZero) {
    const Parsed p = parse({"--help"});
    // An empty status does not equal 0, so this also tells "end with success" from "go on and
    // run".
    EXPECT_EQ(p.status, 0);
    for (const char* flag :
         {"--headless", "--frames", "--game-data", "--autoplay", "--screenshot", "--dev"})
        EXPECT_NE(p.out.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, EveryMistakeEndsWithTwoAndSaysWhatIsWrong) {
    // The message is only a part of what is printed. A number too large for its type gets the same
    // words as one that is no number at all, and flags that exclude each other or need another one
    // are mistakes too, even when each is well formed alone.
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames", "-1"}, "--frames must be a whole number of at least 0"},
        {{"--frames", "ten"}, "--frames must be a whole number of at least 0"},
        {{"--frames", "99999999999999999999999"}, "--frames must be a whole number of at least 0"},
        {{"--seed", "-4"}, "--seed must be a whole number from 0 to 4294967295"},
        {{"--autoplay", "0"}, "--autoplay must be a whole number of levels, at least 1"},
        {{"--data-dir", ""}, "--data-dir must name a folder"},
        {{"--script", "/no/such/script.th"}, "--script: there is no file /no/such/script.th"},
        {{"--game-data", "/no/such/folder"}, "is not a folder of the game's data"},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot needs the window"},
        {{"--memory-log", "m.csv", "--headless"}, "--memory-log goes with --autoplay"},
        {{"--offline", "--online"}, "--offline"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        // The program's name was added to parse()'s own copy, so args[0] here is still the case's
        // first flag.
        EXPECT_EQ(p.status, CommandLine::usage_error) << c.args[0];
        EXPECT_NE(p.err.find(c.message), std::string::npos) << c.args[0] << ": " << p.err;
        EXPECT_NE(p.err.find("--help"), std::string::npos) << "the message points at --help";
        EXPECT_LT(p.err.size(), 200u) << "one short message, not a dump: " << p.err;
    }
}

} // namespace
} // namespace th

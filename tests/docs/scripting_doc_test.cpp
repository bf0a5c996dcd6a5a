// docs/scripting.md documents every script command, and every command is used by some scenario
// under tests/scenarios, so no command goes unexplained or unplayed.
#include "app/script_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace th {
namespace {

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ScriptingDoc, EveryCommandHasItsRowAndEveryRowACommand) {
    const std::string doc =
        read(std::filesystem::path(TARNHOLLOW_SOURCE_DIR) / "docs" / "scripting.md");
    ASSERT_FALSE(doc.empty());
    // A row names its commands in backticks at the start of a cell: | `press PATH` | or
    // | `expect-active PATH` / `expect-inactive PATH` |.
    std::set<std::string> documented;
    const std::regex row(R"re(^\| `.*\|)re");
    const std::regex name(R"re(`([a-z][a-z-]*)[ `])re");
    std::istringstream lines(doc);
    for (std::string l; std::getline(lines, l);) {
        if (!std::regex_search(l, row)) continue;
        const std::string first_cell = l.substr(0, l.find(" | ", 2));
        for (std::sregex_iterator it(first_cell.begin(), first_cell.end(), name), end; it != end;
             ++it)
            documented.insert((*it)[1]);
    }
    std::set<std::string> commands;
    for (const ScriptCommand& c : script_commands())
        commands.insert(std::string(c.name));
    for (const std::string& c : commands)
        EXPECT_TRUE(documented.count(c)) << c << " has no row in docs/scripting.md";
    for (const std::string& d : documented)
        EXPECT_TRUE(commands.count(d)) << d << " is documented but no command";
}

TEST(ScriptingDoc, EveryCommandIsPlayedBySomeScenario) {
    std::set<std::string> used;
    for (const auto& f : std::filesystem::directory_iterator(
             std::filesystem::path(TARNHOLLOW_SOURCE_DIR) / "tests" / "scenarios")) {
        if (f.path().extension() != ".th") continue;
        std::istringstream lines(read(f.path()));
        for (std::string l; std::getline(lines, l);) {
            std::istringstream words(l);
            std::string first;
            if (words >> first && first[0] != '#') used.insert(first);
        }
    }
    // No scene has a toggle yet, so no scenario can set one; the game opens no address in an
    // offline run (the link table is empty), so no scenario sees a link; scenarios run with no
    // promotion site, so none has a download to wait for. The driver's own tests and the promotion
    // program tests play them.
    const std::set<std::string> no_scene_has_one = {"toggle", "expect-link", "wait-promo"};
    for (const ScriptCommand& c : script_commands()) {
        if (!no_scene_has_one.count(std::string(c.name))) {
            EXPECT_TRUE(used.count(std::string(c.name)))
                << c.name << " is used by no scenario in tests/scenarios";
        }
    }
}

TEST(ScriptingDoc, CommandNamesAreUnique) {
    std::set<std::string_view> seen;
    for (const ScriptCommand& c : script_commands())
        EXPECT_TRUE(seen.insert(c.name).second) << c.name;
}

} // namespace
} // namespace th

// Saved state as text: the escaping that keeps each entry on one line, the dump the program prints
// with --dump-prefs, and where the program keeps its data folder.
#include "pref_test_dir.h"

#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace th::testing {
namespace {

/// Reverses `escape_pref_text`; fails the test on a sequence it does not produce.
std::string unescape(std::string_view s) {
    // Copies plain bytes through and turns each backslash sequence back into one byte. A malformed
    // sequence is reported as a test failure and scanning goes on, except after a trailing
    // backslash, where nothing is left to read.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (i + 1 >= s.size()) {
            ADD_FAILURE() << "dangling backslash";
            return out;
        }
        // Steps onto the character after the backslash; the loop's own increment then moves past
        // it.
        const char c = s[++i];
        if (c == '\\')
            out += '\\';
        else if (c == 't')
            out += '\t';
        else if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 'x' && i + 2 < s.size()) {
            // Here `i` stands on the x, and the bound above ensures that both hex digits exist.
            // For "\x1b" the digits "1b" give 27, and the extra step of 2 skips them.
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else
            ADD_FAILURE() << "unknown escape \\" << c;
    }
    return out;
}

/// True when `s` holds nothing that could break a line or drive a terminal.
bool safe_on_one_line(std::string_view s) {
    // Bytes are read as unsigned, since a signed char would make UTF-8 bytes of 0x80 and above
    // negative and reject them as control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    // Two multi-byte troublemakers are looked for by their UTF-8 bytes: the control U+009B, which
    // can start a terminal sequence, and the line separator U+2028.
    return s.find("\xc2\x9b") == std::string_view::npos &&
           s.find("\xe2\x80\xa8") == std::string_view::npos;
}

TEST(PrefTextTest, EscapesExactlyWhatCouldBreakTheLine) {
    // Valid printable UTF-8 stays as it is, while malformed input is escaped byte by byte: a
    // cut-off sequence, an overlong slash, the surrogate U+D800 and a value past the last code
    // point. The "csi" literal is split off because its c would otherwise be read as another hex
    // digit of \x9b.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text 123", "plain text 123"},
        {"quotes ' and \"", "quotes ' and \""},
        {"back\\slash", "back\\\\slash"},
        {"a\tb", "a\\tb"},
        {"a\nb\r\n", "a\\nb\\r\\n"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b"
         "csi",
         "\\xc2\\x9bcsi"},                                 // C1 control U+009B
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},                  // U+00A0 is printable
        {"line\xe2\x80\xa8sep", "line\\xe2\\x80\\xa8sep"}, // U+2028
        {"é ☃ 𝄞 العربية", "é ☃ 𝄞 العربية"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"cut \xc3", "cut \\xc3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // above U+10FFFF
    };
    for (const auto& [in, want] : cases) {
        EXPECT_EQ(escape_pref_text(in), want) << ::testing::PrintToString(in);
        // Reading the text back shows that no two inputs share an escaped form, as a literal
        // backslash followed by n and a real newline would if backslashes were left alone.
        EXPECT_EQ(unescape(escape_pref_text(in)), in);
    }
}

TEST(PrefTextTest, AnyBytesEscapeToOneSafeLineAndReadBack) {
    // The fixed seed gives the same strings on every run, so a failure can be repeated.
    std::mt19937 rng(99);
    const char tricky[] = "\\\t\n\r\x00\x1b\x7f\xc2\x9b\xa0\xe2\x80\xa8\xff aZé☃";
    // The explicit size keeps the zero byte inside the array and drops just the terminator.
    const std::string alphabet(tricky, sizeof tricky - 1);
    for (int n = 0; n < 2000; ++n) {
        // Lengths run from 0 to 23, so the empty string is covered too.
        std::string s(rng() % 24, '\0');
        // About half the bytes are arbitrary and half come from the tricky set, so multi-byte
        // sequences turn up both whole and broken.
        for (char& c : s)
            c = rng() % 2 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        const std::string e = escape_pref_text(s);
        ASSERT_TRUE(safe_on_one_line(e)) << ::testing::PrintToString(s);
        ASSERT_EQ(unescape(e), s) << ::testing::PrintToString(s);
    }
}

TEST(PrefTextTest, NumbersPrintInTheirShortestExactForm) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus applies.
    EXPECT_EQ(format_pref_value(PrefStore::Value(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(format_pref_value(PrefStore::Value(0.1f)), "0.1");
    EXPECT_EQ(format_pref_value(PrefStore::Value(100.0f)), "100");
    EXPECT_EQ(format_pref_value(PrefStore::Value(0.5f)), "0.5");
    // These values need many digits or lie at the ends of the float range, and the printed text
    // must parse back to an equal float.
    for (float f : {1.0f / 3.0f, 1e-45f, 3.4028235e38f, -0.0f, 123456.78f}) {
        const std::string text = format_pref_value(PrefStore::Value(f));
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    }
    // The tabs between key, kind and value are real ones, while a tab inside the value is escaped,
    // so a reader can split on tabs.
    EXPECT_EQ(format_pref_entry({"Music\n", PrefStore::Value(std::string("yes\t"))}),
              "Music\\n\tstring\tyes\\t");
}

struct ProgramRun {
    // Stays -1 when the pipe cannot be made, and is also -1 when a signal ended the program. Exit
    // codes run from 0 to 255, so the two cannot be confused.
    int status = -1;
    std::string out;
};

/// Runs the game's program with `args` (no shell) and collects what it prints.
ProgramRun run_program(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // Standard output becomes the pipe's write end, and that copy stays open after both
        // original descriptors are closed.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        std::string program = TARNHOLLOW_BINARY;
        argv.push_back(program.data());
        // execv wants writable char pointers, so the arguments are copied. `program` and `copy`
        // must stay alive and unchanged until the call, because `argv` only points into them.
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. Leaving through _exit skips the exit handlers and buffered
        // output inherited from the test process.
        _exit(127);
    }
    // The parent must give up its write end, or the read loop would never see the end of the
    // output.
    close(fds[1]);
    ProgramRun r;
    char buf[4096];
    // The output is drained before waiting: a child that fills the pipe blocks until someone
    // reads, so waiting first could hang both.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        r.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(PrefDumpTest, TheProgramPrintsEveryEntrySortedOnePerLine) {
    TempDir dir;
    // The entries are deliberately out of order, and some hold tabs, newlines, quotes and control
    // bytes that would spoil the line format if printed raw.
    std::vector<PrefStore::Entry> written = {
        {"total_coins", PrefStore::Value(10)},
        {"sen_value", PrefStore::Value(0.5f)},
        {"Music", PrefStore::Value(std::string("yes"))},
        {"multi\nline\tkey", PrefStore::Value(std::string("a\\b\r\nc"))},
        {"quote'\"", PrefStore::Value(std::string("\x1b[2J"))},
        {"empty", PrefStore::Value(std::string())},
        {"PlayerArmour", PrefStore::Value(110.00001f)},
    };
    {
        // The block closes the store before the program opens the same folder.
        auto store = PrefStore::open(dir.path());
        for (const auto& e : written) {
            // get_if yields null for any other kind, so exactly one of the three setters runs per
            // entry.
            if (auto* i = std::get_if<int>(&e.value)) store->set_int(e.key, *i);
            if (auto* f = std::get_if<float>(&e.value)) store->set_float(e.key, *f);
            if (auto* s = std::get_if<std::string>(&e.value)) store->set_string(e.key, *s);
        }
    }
    const ProgramRun r = run_program({"--dump-prefs", "--data-dir", dir.path().string()});
    ASSERT_EQ(r.status, 0);
    ASSERT_FALSE(r.out.empty());
    ASSERT_EQ(r.out.back(), '\n');

    std::vector<std::string> keys;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(safe_on_one_line(line.substr(0, line.find('\t'))));
        // A line must hold exactly two raw tabs. The key "multi\nline\tkey" arrives with its
        // newline and tab escaped, so it adds none.
        const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        ASSERT_NE(t2, std::string::npos);
        ASSERT_EQ(line.find('\t', t2 + 1), std::string::npos);
        const std::string key = unescape(line.substr(0, t1));
        const std::string kind = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string value = line.substr(t2 + 1);
        keys.push_back(key);
        auto it = std::find_if(written.begin(), written.end(),
                               [&](const auto& e) { return e.key == key; });
        ASSERT_NE(it, written.end()) << "unknown key";
        EXPECT_EQ(kind, pref_kind_name(it->kind()));
        if (auto* i = std::get_if<int>(&it->value)) {
            EXPECT_EQ(std::stoi(value), *i);
        } else if (auto* f = std::get_if<float>(&it->value)) {
            EXPECT_EQ(std::strtof(value.c_str(), nullptr), *f);
        } else {
            EXPECT_EQ(unescape(value), std::get<std::string>(it->value));
        }
    }
    // The loop checks only lines that were printed, so the count is needed to notice a missing
    // entry.
    EXPECT_EQ(keys.size(), written.size());
    // The order is checked on unescaped keys, byte by byte, so "Music" and "PlayerArmour" come
    // before "empty".
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(PrefDumpTest, AnEmptyFolderDumpsNothing) {
    TempDir dir;
    // The folder "new" does not exist yet, and that still has to count as success with no output.
    const ProgramRun r = run_program({"--dump-prefs", "--data-dir", (dir.path() / "new").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST(PrefDumpTest, ADamagedStoreIsToldAndLeftAsItIs) {
    TempDir dir;
    // A real database header has a zero byte after "SQLite format 3"; here a space follows, so the
    // file only looks right at first.
    const std::string junk = "SQLite format 3 and then nothing of the kind";
    {
        std::ofstream out(dir.store_file(), std::ios::binary);
        out << junk;
    }
    const ProgramRun r = run_program({"--dump-prefs", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // A single name rules out a renamed backup or a side file left next to the store.
    EXPECT_EQ(names, std::vector<std::string>{"saved_state.db"})
        << "the store was moved or replaced";
    std::ifstream in(dir.store_file(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only variables that were set are saved. TearDown clears both before restoring, so one
        // that was unset at the start ends up unset again.
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        // HOME points into the temporary folder, so the fallback path never reaches the real home
        // folder.
        setenv("HOME", (dir.path() / "home").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        for (const auto& [k, v] : saved)
            setenv(k.c_str(), v.c_str(), 1);
    }
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(DataDirTest, ChosenFolderThenXdgThenHome) {
    const auto chosen = dir.path() / "chosen";
    // An explicit folder is returned as given, without the program name added, and is created if
    // absent.
    EXPECT_EQ(data_dir("tarnhollow", chosen), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    EXPECT_EQ(data_dir("tarnhollow"), dir.path() / "xdg" / "tarnhollow");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "xdg" / "tarnhollow"));

    // A relative value must act as if the variable were unset, so this check and the one after
    // unsetenv expect the same path.
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(data_dir("tarnhollow"), dir.path() / "home" / ".local" / "share" / "tarnhollow");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(data_dir("tarnhollow"), dir.path() / "home" / ".local" / "share" / "tarnhollow");
    EXPECT_TRUE(
        std::filesystem::is_directory(dir.path() / "home" / ".local" / "share" / "tarnhollow"));
}

} // namespace
} // namespace th::testing

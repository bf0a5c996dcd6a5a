/*
 * Records a run frame by frame and later holds a second run against that record. prepare comes
 * first and settles the command line; attach then hooks the frame start and the input listeners.
 * From there the listeners fill pending_, and at_frame_start turns it into one ReplayFrame. A
 * recording appends that frame to record_ and finish writes the file, while a replay compares it
 * with the frame at checked_ as play feeds recorded events or drives the bot or script. Both sides
 * use the same digest and event code, so a change there changes what existing records compare
 * equal to.
 */
#include "app/replay_session.h"

#include "app/autoplay_bot.h"
#include "app/desktop_keys.h"
#include "app/script_driver.h"
#include "platform/app/build_identity.h"
#include "platform/app/clock.h"
#include "platform/app/game_data.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/backends/desktop/desktop_controls.h"
#include "platform/core/local_file.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

namespace th {

namespace {

namespace fs = std::filesystem;

/// 64-bit FNV-1a over bytes, eight at a time where it can.
struct Digest {
    uint64_t h = 14695981039346656037ull;
    // Full words are mixed in one step and the tail byte by byte, so 13 bytes make one word and
    // five single bytes. The result depends on how data is split between calls: 5 bytes and then 3
    // do not digest like 8 at once. memcpy is there because p may be unaligned for a uint64_t.
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 1099511628211ull;
            p += 8;
            n -= 8;
        }
        for (; n > 0; --n, ++p)
            h = (h ^ *p) * 1099511628211ull;
    }
    // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
    // digests differently from "a" then "bc".
    void text(std::string_view s) {
        const uint64_t n = s.size();
        bytes(&n, sizeof n);
        bytes(s.data(), s.size());
    }
    // Takes the object's raw bytes, so T should be a plain number without padding or pointers;
    // padding could differ between two equal values.
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    // Never 0, so a record can tell a digest from nothing.
    uint64_t done() const { return h ? h : 1; }
};

// Walks the tree depth first. The child count goes in before the children, so the same objects
// nested another way give another digest. Floats count by their bits: 0.0 and -0.0 are different
// here.
void digest_object(Digest& d, const SceneObject& o) {
    d.text(o.name());
    d.value(static_cast<uint8_t>(o.active_self()));
    const glm::vec3 p = o.transform().local_position();
    const glm::quat q = o.transform().local_rotation();
    // Copied out by name, which fixes the order w, x, y, z whatever order glm stores a
    // quaternion's members in.
    const float placement[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    d.bytes(placement, sizeof placement);
    d.value(static_cast<uint64_t>(o.children().size()));
    for (const auto& c : o.children())
        digest_object(d, *c);
}

// On failure `into` keeps its old content, so callers must look at the result before using it. The
// record's own size limit also bounds each file read here.
bool read_whole(const fs::path& p, std::string& into) {
    LocalFileText read = read_local_file(p, ReplayRecord::max_bytes);
    if (!read) return false;
    into = std::move(read.text);
    return true;
}

/// The flags of a run that the record keeps as they stand: every one but those it sets itself.
std::vector<std::string> shaping_args(int argc, const char* const* argv) {
    static const std::vector<std::string> with_value{
        "--record", "--replay", "--data-dir", "--seed", "--date", "--script", "--input-events"};
    static const std::vector<std::string> alone{"--online", "--offline"};
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string name = a.substr(0, a.find('='));
        // Only the bare word matches here, while the flags with a value are matched by the part
        // before '='.
        if (std::find(alone.begin(), alone.end(), a) != alone.end()) continue;
        if (std::find(with_value.begin(), with_value.end(), name) != with_value.end()) {
            // "--seed 7" is two arguments and both are dropped; "--seed=7" is one, its name
            // differs from the whole, and nothing more is skipped. The value of a kept flag is
            // simply kept in its own turn.
            if (name == a) ++i; // its value follows
            continue;
        }
        out.push_back(a);
    }
    return out;
}

/// The files of a data folder that shape a run besides the saved state.
constexpr std::string_view settings_files[] = {"ad_network.toml", "remote_config.toml",
                                               "analytics.jsonl"};

} // namespace

// The listeners made in attach capture this session, so they must be gone before it is. The
// clock's run start is global too and would otherwise outlast the run.
ReplaySession::~ReplaySession() {
    InputRecorder::listen({}, {});
    Clock::set_run_start(std::nullopt);
}

uint64_t ReplaySession::build_digest() {
    Digest d;
    // The linker's build id names the build whether or not the program was stripped since (a
    // package strips it); a program linked without one is known by its bytes.
    if (const std::string& id = BuildIdentity::build_id(); !id.empty()) {
        // The prefix is part of the digest, so changing it would make existing records fail the
        // build check.
        d.text("build-id " + id);
        return d.done();
    }
    std::ifstream in("/proc/self/exe", std::ios::binary);
    // One mebibyte is a multiple of eight, so full chunks split into the same words as one long
    // read would. The last read comes up short and ends the loop, but its gcount bytes are still
    // digested.
    std::vector<char> buf(1 << 20);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        d.bytes(buf.data(), static_cast<size_t>(in.gcount()));
    }
    return d.done();
}

uint64_t ReplaySession::data_digest() {
    const fs::path root = game_data_dir();
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no promised order, so without the sort the same files could give
    // different digests.
    std::sort(files.begin(), files.end());
    Digest d;
    std::string bytes;
    for (const fs::path& f : files) {
        // Paths are taken relative to the root with forward slashes, so moving the whole folder
        // leaves the digest alone while renaming a file inside it changes it. A file that cannot
        // be read counts by its name only.
        d.text(fs::relative(f, root, ec).generic_string());
        if (read_whole(f, bytes)) d.text(bytes);
    }
    return d.done();
}

uint64_t ReplaySession::state_digest(const Engine& engine, bool frame_begun) {
    Digest d;
    // The order of these values is part of the digest, so adding or reordering one changes every
    // state a record holds.
    d.value(engine.frame());
    // At a frame's start the clocks already count the frame begun: the state is the one before it.
    d.value(frame_begun ? engine.time() - engine.delta() : engine.time());
    // With a real time of 5.0 and a step of 0.25, a frame just begun digests 4.75, the time at
    // which the frame before it ended.
    d.value(frame_begun ? engine.real_time() - engine.real_step() : engine.real_time());
    d.value(engine.time_scale());
    d.text(engine.active_scene());
    for (const SceneObject* root : engine.roots())
        digest_object(d, *root);
    for (const PrefStore::Entry& e : Prefs::store().entries()) {
        d.text(e.key);
        // The kind is digested beside the text, so a number and a string that are written alike do
        // not pass for the same saved value.
        d.value(static_cast<int>(e.kind()));
        d.text(format_pref_value(e.value));
    }
    return d.done();
}

// nullopt means the program goes on, either because neither flag was given or because the session
// is ready. recording_ and replaying_ are set only as the last step, so after any refusal attach
// does nothing and returns null.
std::optional<int> ReplaySession::prepare(int argc, const char* const* argv, CommandLine& cl,
                                          std::ostream& err) {
    if (cl.record.empty() && cl.replay.empty()) return std::nullopt;
    if (!cl.record.empty() && !cl.replay.empty()) {
        err << "--record and --replay cannot go together\n";
        return CommandLine::usage_error;
    }
    if (!cl.record.empty()) {
        const char* clash = cl.balance               ? "--balance"
                            : !cl.merge.empty()      ? "--merge"
                            : cl.dump_prefs          ? "--dump-prefs"
                            : !cl.screenshot.empty() ? "--screenshot"
                                                     : nullptr;
        // The ternary chain yields the first clashing flag, so just one is named even when several
        // were given.
        if (clash) {
            err << "--record records a run of the game; it cannot go with " << clash << "\n";
            return CommandLine::usage_error;
        }
        file_ = cl.record;
        {
            // Refused now rather than after the run: a device, a pipe, a link or a folder at the
            // name, or a folder the record cannot be written in.
            std::string why;
            const fs::path parent = fs::path(file_).parent_path();
            if (!local_file_writable(file_, why)) {
                err << "--record: cannot write " << why << "\n";
                return CommandLine::usage_error;
            }
            if (::access(parent.empty() ? "." : parent.c_str(), W_OK | X_OK) != 0) {
                err << "--record: cannot write " << file_ << ": " << std::strerror(errno) << "\n";
                return CommandLine::usage_error;
            }
        }
        // The folder has to be set before data_digest, which reads whatever game_data_dir names at
        // that moment.
        if (!cl.game_data.empty()) set_game_data_dir(cl.game_data);
        record_.build = build_digest();
        // Both digests are taken before the run begins, so they describe what the run starts with.
        record_.data = data_digest();
        // What would come from the machine is fixed for the run, so the replay gets the same.
        if (!cl.seed) cl.seed = static_cast<uint32_t>(std::random_device{}());
        if (!cl.date) cl.date = Clock::format(Clock::today_local());
        // An explicit --online wins, --offline comes next, and the network is asked only when
        // neither was given. Both fields are then written as opposites, so later code finds the
        // choice made.
        const bool online = cl.online || (!cl.offline && InternetReachability::is_reachable());
        cl.online = online;
        cl.offline = !online;
        record_.seed = *cl.seed;
        record_.date = *cl.date;
        record_.online = online;
        // The clock gets the very number that is stored, not a second reading of the time, so
        // record and replay start from the same second.
        record_.clock = static_cast<int64_t>(std::time(nullptr));
        Clock::set_run_start(record_.clock);
        // Seed, date and network are left out of these arguments because the record holds their
        // settled values in fields of its own.
        record_.args = shaping_args(argc, argv);
        if (!cl.script.empty() && !read_whole(cl.script, record_.script)) {
            err << "tarnhollow: cannot read the script " << cl.script << "\n";
            return CommandLine::usage_error;
        }
        // What the data folder starts from; a settings file the run takes from the player's
        // settings folder is kept as the data folder's, so the replay reads the same.
        const fs::path folder = data_dir("tarnhollow", cl.data_dir);
        const fs::path config = config_dir("tarnhollow");
        std::error_code ec;
        // Files that are absent or cannot be read are left out of the record, and the replay then
        // does not create them.
        for (std::string_view name : settings_files) {
            std::string bytes;
            const fs::path file =
                name == "analytics.jsonl" ? folder / name : settings_file(folder, config, name);
            if (read_whole(file, bytes)) record_.files.emplace_back(std::string(name), bytes);
        }
        // Without a store file prefs stays empty, and the replay in turn opens no store before its
        // run.
        if (fs::exists(folder / PrefStore::file_name, ec)) {
            const std::unique_ptr<PrefStore> store = PrefStore::open(folder);
            record_.prefs = store->entries();
        }
        recording_ = true;
        return std::nullopt;
    }

    // A replay takes its run from the record alone.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string name = a.substr(0, a.find('='));
        if (name == "--replay" || name == "--data-dir") {
            // As in shaping_args, "--data-dir DIR" uses up the next argument and "--data-dir=DIR"
            // does not.
            if (name == a) ++i;
            continue;
        }
        // A replay is always headless, and how much the terminal shows shapes nothing of the run.
        if (a == "--headless" || a == "--verbose" || a == "--debug") continue;
        err << "--replay takes no flag but --data-dir, --headless, --verbose and --debug (the "
               "record holds the "
               "run's own): "
            << a << "\n";
        return CommandLine::usage_error;
    }
    file_ = cl.replay;
    const LocalFileText file = read_local_file(file_, ReplayRecord::max_bytes);
    if (!file) {
        err << "replay: cannot read " << file.error << "\n";
        return bad_record;
    }
    std::istringstream in(file.text);
    std::string why;
    std::optional<ReplayRecord> read = ReplayRecord::read(in, why);
    if (!read) {
        err << "replay: " << file_ << " cannot be replayed: " << why << "\n";
        return bad_record;
    }
    record_ = std::move(*read);
    // The program is compared before the recorded flags are parsed, because another build may not
    // know them. The data check comes after parsing, since those flags can name the game data
    // folder.
    const uint64_t build = build_digest();
    if (record_.build != build) {
        err << fmt::format(
            "replay: {} was recorded by another version of the game (program {:016x}, this one is "
            "{:016x}); it cannot be replayed\n",
            file_, record_.build, build);
        return bad_record;
    }
    // Stands in the place of argv[0]. The pointers gathered below point into these strings, so
    // args must not change until parse returns.
    std::vector<std::string> args{"tarnhollow"};
    args.insert(args.end(), record_.args.begin(), record_.args.end());
    std::vector<const char*> recorded;
    for (const std::string& a : args)
        recorded.push_back(a.c_str());
    CommandLine run;
    std::ostringstream said;
    // Any exit status from parse refuses the record. Its output goes to `said`, of which only the
    // first line is passed on.
    if (CommandLine::parse(static_cast<int>(recorded.size()), recorded.data(), run, said, said)) {
        err << "replay: " << file_ << " cannot be replayed: its flags are not this game's: "
            << said.str().substr(0, said.str().find('\n')) << "\n";
        return bad_record;
    }
    // Must come before data_digest, so that the folder compared is the one the recorded run used.
    if (!run.game_data.empty()) set_game_data_dir(run.game_data);
    const uint64_t data = data_digest();
    if (record_.data != data) {
        err << fmt::format("replay: {} was recorded with other game data (data {:016x}, this "
                           "game's is {:016x}); it "
                           "cannot be replayed\n",
                           file_, record_.data, data);
        return bad_record;
    }
    if (!Clock::parse(record_.date)) {
        err << "replay: " << file_ << " cannot be replayed: its date " << record_.date
            << " is not a day\n";
        return bad_record;
    }
    // A fresh data folder, started from the record's.
    fs::path folder = cl.data_dir;
    std::error_code ec;
    if (folder.empty()) {
        // Kept in a member rather than a local because the run goes on using the folder after
        // prepare returns.
        throwaway_.emplace("tarnhollow-replay");
        if (throwaway_->path().empty()) {
            err << "replay: cannot make a data folder for the replay\n";
            return bad_record;
        }
        folder = throwaway_->path();
    } else if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
        err << "replay: " << folder.string()
            << " already holds files; a replay starts from its record's own saved state in a new "
               "or empty folder\n";
        // create_directories also returns false when the folder is already there, which is fine if
        // it is empty; only an error code counts as failure.
        return bad_record;
    } else if (!fs::create_directories(folder, ec) && ec) {
        err << "replay: cannot make the data folder " << folder.string() << ": " << ec.message()
            << "\n";
        return bad_record;
    }
    // Each stream closes at the end of its turn, so the files are complete before the run reads
    // them.
    for (const auto& [name, bytes] : record_.files) {
        std::ofstream out(folder / name, std::ios::binary);
        out << bytes;
    }
    // The saved state goes in before the game starts, as the first frame's digest already covers
    // the store's entries.
    if (!record_.prefs.empty()) PrefStore::open(folder)->set_together(record_.prefs);
    run.data_dir = folder.string();
    run.seed = record_.seed;
    run.date = record_.date;
    run.online = record_.online;
    run.offline = !record_.online;
    run.headless = true;
    // Script and autoplay are cleared because play drives the run from record_.mode; left set,
    // they would ask for a second driver. The recorded seed, date and network replace what parsing
    // gave.
    run.screenshot.clear();
    run.script.clear();
    run.autoplay.reset();
    run.record.clear();
    run.replay = file_;
    cl = std::move(run);
    Clock::set_run_start(record_.clock);
    replaying_ = true;
    return std::nullopt;
}

std::unique_ptr<ReplaySession::Ending> ReplaySession::attach(Engine& engine,
                                                             const std::string& script,
                                                             int autoplay_levels, bool fresh_data) {
    if (!recording_ && !replaying_) return nullptr;
    engine_ = &engine;
    if (recording_) {
        // A script wins over autoplay, and input is what remains: no script and 0 levels gives
        // "input". play picks its driver by this same word.
        record_.mode = !script.empty() ? "script" : autoplay_levels > 0 ? "autoplay" : "input";
        record_.autoplay_levels = record_.mode == "autoplay" ? autoplay_levels : 0;
        if (record_.mode != "script") record_.script.clear();
        // A run on a throwaway folder did not start from the files and saved state noted in
        // prepare, so they are dropped and the replay starts empty as well.
        if (fresh_data) {
            record_.files.clear();
            record_.prefs.clear();
        }
    }
    // Events are kept as text, the form in which the record holds them, so at_frame_start can
    // compare them as plain strings. During a replay the same listeners note what play feeds in.
    InputRecorder::listen(
        [this](const InputEvent& e) {
            pending_.push_back(ReplayEvent{ReplayEvent::Kind::input, e, {}, {}}.text());
        },
        [this](const ControlEvent& e) {
            pending_.push_back(ReplayEvent{ReplayEvent::Kind::control, {}, e, {}}.text());
        });
    // The window's controls are made with the window, before the record's frame hook, so at a
    // frame's start they hand over what the desktop did before the record takes the game's
    // state; the replay's are made here, before its hook, to go in the same order.
    if (replaying_ && record_.mode == "input")
        controls_ = std::make_unique<DesktopControls>(engine, game_control_paths());
    // Called for its effect on sounds_: plays made before the first frame are folded in now, on
    // both sides alike.
    sounds_now();
    hook_.install(engine, [this] { at_frame_start(); });
    // The caller must let the Ending go while the engine is still alive, because finish digests
    // the engine's state.
    return recording_ ? std::make_unique<Ending>(*this) : nullptr;
}

std::optional<uint64_t> ReplaySession::sounds_now() {
    const auto* device = dynamic_cast<const RecordingAudioDevice*>(&AudioDevice::current());
    if (!device) return std::nullopt;
    Digest d;
    // Carries on from the last digest instead of starting over, so the value stands for all plays
    // digested so far. Without new plays a non-zero digest stays as it is.
    d.h = sounds_;
    for (const PlayRecord& p : device->plays_since(sounds_seen_)) {
        d.text(p.clip);
        d.text(p.source);
        d.value(p.volume_scale);
        d.value(p.effective_volume);
        // Packs two flags into one number: one-shot alone gives 2, looping alone 1, both 3.
        d.value(static_cast<uint8_t>(p.one_shot * 2 + p.looping));
        ++sound_count_;
    }
    sounds_ = d.done();
    return sounds_;
}

// Only the first difference is kept, because later ones are often just its consequences. play
// stops feeding input once it is set.
void ReplaySession::differ(int64_t frame, const std::string& what) {
    if (differs_at_) return;
    differs_at_ = frame;
    difference_ = what;
}

void ReplaySession::at_frame_start() {
    const Engine& engine = *engine_;
    const glm::ivec2 screen{Screen::width(), Screen::height()};
    // screen_ starts as 0 by 0, so the first frame of any other size notes it. This and the two
    // checks below insert at the front, so the settings are in force before the frame's own events
    // are fed back; when all three change, the order is ads, mouse finger, screen.
    if (screen != screen_) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::screen;
        e.screen = screen;
        pending_.insert(pending_.begin(), e.text());
        screen_ = screen;
    }
    // The window's mouse is also a finger (its left button is touch 0); headless it is not.
    if (Input::touch_from_mouse() != mouse_finger_) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::mouse_finger;
        e.mouse_finger = mouse_finger_ = Input::touch_from_mouse();
        pending_.insert(pending_.begin(), e.text());
    }
    // Ads that wait for the player's answer (the window's card) or end by themselves (headless).
    const bool interactive = AdNetwork::instance().interactive();
    if (interactive != ads_interactive_) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::control;
        e.control = ControlEvent{ControlEvent::Kind::ad_interactive, interactive ? 1 : 0, {}};
        pending_.insert(pending_.begin(), e.text());
        ads_interactive_ = interactive;
    }
    ReplayFrame f;
    f.frame = engine.frame();
    f.real_seconds = engine.real_step();
    f.state = state_digest(engine, true);
    f.sounds = sounds_now();
    // The move leaves pending_ in an unspecified state, and the clear makes it empty for the next
    // frame's events.
    f.events = std::move(pending_);
    pending_.clear();
    if (recording_) {
        record_.frames.push_back(std::move(f));
        return;
    }
    if (checked_ >= record_.frames.size()) {
        differ(f.frame,
               fmt::format("the run goes on past the record's {} frames", record_.frames.size()));
        return;
    }
    // Advances once per frame begun, which keeps it in step with the frame that play has just fed.
    const ReplayFrame& r = record_.frames[checked_++];
    if (r.frame != f.frame) {
        differ(f.frame, fmt::format("the record has frame {} here", r.frame));
    } else if (r.state != f.state) {
        // The digest describes what the previous frame left behind, so at the start of frame 120 a
        // difference is reported for frame 119. Differing input belongs to the frame now
        // beginning.
        differ(f.frame - 1, "the game's state differs from the record's");
    } else if (r.sounds && f.sounds && *r.sounds != *f.sounds) {
        differ(f.frame - 1, "the sounds played differ from the record's");
    } else if (r.events != f.events) {
        size_t i = 0;
        // Finds the first unequal line. If one list is merely shorter, i stops at its end and the
        // message says "nothing more" for that side.
        while (i < r.events.size() && i < f.events.size() && r.events[i] == f.events[i])
            ++i;
        differ(f.frame, fmt::format("the input differs: the record has '{}', the replay '{}'",
                                    i < r.events.size() ? r.events[i] : "nothing more",
                                    i < f.events.size() ? f.events[i] : "nothing more"));
    }
}

// The driver's own status is returned only when the whole run matched; a divergence takes
// precedence over it.
int ReplaySession::play(Engine& engine, HeadlessBackend& backend, std::ostream& out,
                        std::ostream& err) {
    int status = 0;
    if (record_.mode == "autoplay") {
        AutoplayBot bot(engine, backend, out);
        bot.play(record_.autoplay_levels);
        // The bot must finish exactly the recorded number of levels: 2 out of 3 gives status 1.
        status = bot.levels_played() == record_.autoplay_levels ? 0 : 1;
    } else if (record_.mode == "script") {
        std::istringstream script(record_.script);
        ScriptDriver driver(engine, backend, out, err);
        status = driver.run(script, file_);
    } else {
        // The desktop's actions on the on-screen controls go the way they went in the window.
        DesktopControls& controls = *controls_;
        for (const ReplayFrame& f : record_.frames) {
            if (differs_at_) break;
            for (const std::string& line : f.events) {
                const std::optional<ReplayEvent> e = ReplayEvent::parse(line);
                if (e->kind == ReplayEvent::Kind::screen) {
                    Screen::set_size(e->screen.x, e->screen.y);
                } else if (e->kind == ReplayEvent::Kind::mouse_finger) {
                    Input::set_touch_from_mouse(e->mouse_finger);
                } else if (e->kind == ReplayEvent::Kind::input) {
                    Input::feed(e->input);
                } else {
                    const ControlEvent& c = e->control;
                    // Keeps the enum within its values: -1 becomes the first action and a number
                    // past the end the last. Ad events read c.action or nothing, so this value
                    // does not touch them.
                    const auto action = static_cast<DesktopAction>(
                        std::clamp(c.action, 0, desktop_action_count - 1));
                    switch (c.kind) {
                    case ControlEvent::Kind::press:
                        controls.press(action);
                        break;
                    case ControlEvent::Kind::release:
                        controls.release(action);
                        break;
                    case ControlEvent::Kind::look:
                        controls.look(c.value);
                        break;
                    case ControlEvent::Kind::stick:
                        controls.move(c.value);
                        break;
                    case ControlEvent::Kind::ad_interactive:
                        AdNetwork::instance().set_interactive(c.action == 1);
                        break;
                    case ControlEvent::Kind::ad_finish:
                        AdNetwork::instance().finish();
                        break;
                    case ControlEvent::Kind::ad_skip:
                        AdNetwork::instance().skip();
                        break;
                    case ControlEvent::Kind::ad_click:
                        AdNetwork::instance().click();
                        break;
                    }
                }
            }
            // The events go in before the step, since the step's frame-start hook collects them
            // and compares them with this same record frame.
            engine.step(f.real_seconds);
        }
        controls_.reset();
    }
    // The engine is digested at rest from here on, so no further frame or event may be noted.
    hook_.remove();
    InputRecorder::listen({}, {});
    // A run that stops early has matched every frame it reached, so the missing ones must be
    // looked for separately.
    if (!differs_at_ && checked_ < record_.frames.size())
        differ(engine.frame(), fmt::format("the run ended after {} frames; the record has {}",
                                           checked_, record_.frames.size()));
    // Frame digests are taken at frame starts and cannot show what the last frame did; the final
    // state and sounds cover it.
    if (!differs_at_ && state_digest(engine) != record_.final_state)
        differ(engine.frame(), "the game's state at the end differs from the record's");
    const std::optional<uint64_t> sounds = sounds_now();
    if (!differs_at_ && sounds && record_.final_sounds && *sounds != *record_.final_sounds)
        differ(engine.frame(), "the sounds played by the end differ from the record's");
    if (differs_at_) {
        err << "replay: " << file_ << " diverged from its record at frame " << *differs_at_ << ": "
            << difference_ << "\n";
        return diverged;
    }
    err << fmt::format(
        "replay: {} played back as recorded: {} frames, the same state, input and sounds{}\n",
        file_, record_.frames.size(),
        record_.final_sounds ? fmt::format(" ({} sounds)", sound_count_) : "");
    return status;
}

void ReplaySession::finish() {
    // Does nothing for a replay, for a second call, or when attach never gave it an engine to
    // digest.
    if (!recording_ || finished_ || !engine_) return;
    finished_ = true;
    hook_.remove();
    InputRecorder::listen({}, {});
    // Taken without frame_begun, because no new frame has started and the clocks hold the end of
    // the last one.
    record_.final_state = state_digest(*engine_);
    // Must come before sound_count_ is copied, as this call also counts the last frame's plays.
    record_.final_sounds = sounds_now();
    record_.sound_count = sound_count_;
    std::ostringstream text;
    record_.write(text);
    std::string why;
    // The text is completed in memory first, so the file is touched only once. This runs from a
    // destructor, which cannot return a status, so failure is left in record_failed_ for the
    // caller to ask about.
    if (!replace_local_file(file_, text.str(), why)) {
        std::fprintf(stderr, "--record: cannot write %s\n", why.c_str());
        record_failed_ = true;
    }
}

} // namespace th

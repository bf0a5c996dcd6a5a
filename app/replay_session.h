#pragma once
// Recording a run and playing it back (docs/replay.md).
//
// `--record FILE` fixes what would otherwise come from the machine for the whole run (the seed,
// today's date, whether the network is reachable, the time of day the run's clock starts at),
// notes the flags that shape the run and what the data folder starts from (its settings files and
// saved state), and then, at the start of every frame, the frame's real time step, a digest of the
// game's state, a digest of the sounds played so far and everything fed to the game since the
// frame before: the raw events of `Input::feed`, the desktop's actions on the on-screen controls
// and the screen's size. The file is written when the run ends.
//
// `--replay FILE` checks that this very program and game data made the file, starts a fresh data
// folder from what the record says, and plays the run headless: a run of input gets every event
// fed back before the same frame with the same time step; the bot plays again from the same seed
// (it is a program, not a player: its taps and controls follow from the seed); a script runs
// again from the text kept in the record (its commands that act on the game directly, such as
// kill-enemies or set-pref, do the same again). At every frame the replay compares its state,
// sounds and input with the record's and reports the first frame that differs.
#include "app/command_line.h"
#include "app/replay_record.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/temp_folder.h"
#include "platform/input/frame_start_hook.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace th {

class DesktopControls;

class ReplaySession {
  public:
    /// Exit status of a record that cannot be replayed (truncated, edited, another version).
    static constexpr int bad_record = 2;
    /// Exit status of a replay that went another way than its record.
    static constexpr int diverged = 1;

    ReplaySession() = default;
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    /// Right after the command line is read. With --record: fixes the seed, date and network in
    /// `cl` and notes the start. With --replay: reads and checks the record and turns `cl` into
    /// the recorded run's, on a fresh data folder. An exit status when the program must end here.
    std::optional<int> prepare(int argc, const char* const* argv, CommandLine& cl,
                               std::ostream& err);
    bool recording() const { return recording_; }
    bool replaying() const { return replaying_; }
    /// The record could not be written as the run ended (it said why): the run fails.
    bool record_failed() const { return record_failed_; }

    /// What ends a recording: when it goes (before the engine), the record is written.
    class Ending {
      public:
        explicit Ending(ReplaySession& s) : session_(s) {}
        ~Ending() { session_.finish(); }
        Ending(const Ending&) = delete;
        Ending& operator=(const Ending&) = delete;

      private:
        ReplaySession& session_;
    };
    /// Once the engine is made, before its first scene: starts watching the frames. `script` and
    /// `autoplay_levels` say how the run is played (neither: by input); `fresh_data`: the run
    /// plays on a throwaway data folder of its own (the demo), not the one noted at the start.
    std::unique_ptr<Ending> attach(Engine& engine, const std::string& script, int autoplay_levels,
                                   bool fresh_data = false);

    /// Plays the record back (replaying only); the exit status: the run's own when it matched
    /// the record, `diverged` (said in one line) when it did not.
    int play(Engine& engine, HeadlessBackend& backend, std::ostream& out, std::ostream& err);

    /// Digest of what the game is at this moment: the frame, the game and real clocks, the time
    /// scale, the scene, every object's name, active flag and local placement, and the saved
    /// state. `frame_begun`: taken at a frame's start, whose step the clocks already count.
    static uint64_t state_digest(const Engine& engine, bool frame_begun = false);
    /// Digests of the running program and of the game's data folder: the record's version stamp.
    static uint64_t build_digest();
    static uint64_t data_digest();

  private:
    void at_frame_start();
    /// The sounds digest, updated with the plays since the last look; nullopt without a recording
    /// device.
    std::optional<uint64_t> sounds_now();
    void differ(int64_t frame, const std::string& what);
    void finish();

    bool recording_ = false;
    bool replaying_ = false;
    std::string file_;
    ReplayRecord record_;
    Engine* engine_ = nullptr;
    FrameStartHook hook_;
    std::vector<std::string> pending_;
    glm::ivec2 screen_{0};
    bool ads_interactive_ = false;
    bool mouse_finger_ = false;
    /// Replaying a run of input: the desktop's actions on the on-screen controls, as in the window.
    std::unique_ptr<DesktopControls> controls_;
    uint64_t sounds_ = 0;
    /// Plays of the recording device already digested, counted as the device counts them.
    long long sounds_seen_ = 0;
    int64_t sound_count_ = 0;
    bool finished_ = false;
    bool record_failed_ = false;
    /// Replaying: the record's frames checked so far, and the first difference.
    size_t checked_ = 0;
    std::optional<int64_t> differs_at_;
    std::string difference_;
    std::optional<TempFolder> throwaway_;
};

} // namespace th

#pragma once
// The ad network the game earns through, as a local service: it fills placements after a delay,
// shows interstitials and rewarded videos, loads and shows a banner, and tells its listeners what
// happened. Every callback is delivered at the start of a later frame, never inside the call that
// caused it, in the order of the network's contract:
//   initialise -> initialisation complete | initialisation failed
//   load       -> load succeeded | load failed            (for that placement)
//   show       -> show started, [show clicked], show completed (state) | show failed
// How the network behaves is a set of settings (fill rate, load latency, show duration, the state a
// show ends in), read from `ad_network.toml` in the data folder and from the command line, so
// players, scripts and tests reach every branch.
//
// An ad on screen lasts `show_duration` seconds of real time. Headless it then completes by itself
// with the configured state; in the window (`set_interactive(true)`) the player closes the card
// once the countdown is over, or skips it where the kind allows. `finish` and `skip` end it at
// once (scripts, tests, the card's buttons).
#include "platform/input/frame_start_hook.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class Engine;

enum class AdShowState { completed, skipped, failed };

/// Names "completed", "skipped", "failed"; nullopt for any other text.
std::optional<AdShowState> ad_show_state_from(std::string_view text);
std::string_view ad_show_state_name(AdShowState s);

/// What the game hears from the network (all on the main thread).
class AdNetworkListener {
  public:
    virtual ~AdNetworkListener();
    virtual void on_initialization_complete() {}
    virtual void on_initialization_failed(std::string_view /*error*/,
                                          std::string_view /*message*/) {}
    virtual void on_load_succeeded(std::string_view /*placement*/) {}
    virtual void on_load_failed(std::string_view /*placement*/, std::string_view /*error*/,
                                std::string_view /*message*/) {}
    virtual void on_show_failed(std::string_view /*placement*/, std::string_view /*error*/,
                                std::string_view /*message*/) {}
    virtual void on_show_started(std::string_view /*placement*/) {}
    virtual void on_show_clicked(std::string_view /*placement*/) {}
    virtual void on_show_completed(std::string_view /*placement*/, AdShowState /*state*/) {}
};

struct AdNetworkSettings {
    /// Share of load requests that are filled, 0 to 1.
    float fill_rate = 1.0f;
    /// Seconds of real time from a request (initialise, load, banner load) to its answer.
    float load_latency = 0.5f;
    /// Seconds an interstitial or rewarded video stays on screen.
    float show_duration = 5.0f;
    /// How a show ends when it runs to its end (or fails at once).
    AdShowState result = AdShowState::completed;
    /// Seconds after which an interstitial can be skipped in the window.
    float skip_after = 3.0f;
    /// The game's id at the network; an empty id makes the start fail.
    std::string game_id = "7001001";
    /// The device offers no network banners: the menus and levels ask for none.
    bool is_admob_available = false;

    /// Reads `path` (TOML: fill_rate, load_latency, show_duration, result, skip_after, game_id,
    /// is_admob_available) over the
    /// defaults. A missing file keeps them silently; a bad file or a bad value is logged in one
    /// line and that value (or the whole file, when it does not parse) keeps its default.
    static AdNetworkSettings read_file(const std::filesystem::path& path,
                                       const AdNetworkSettings& base);
    /// Checks every value; false, with `error`, when one is out of range.
    bool valid(std::string& error) const;
};

/// An ad on screen, as the window draws it.
struct AdOnScreen {
    std::string placement;
    bool rewarded = false;
    /// Which of the built-in ad pictures to show.
    int picture = 0;
    float seconds_left = 0.0f;
    /// The player may skip now.
    bool can_skip = false;
    /// The countdown is over: the player may close it.
    bool can_close = false;
};

class AdNetwork {
  public:
    /// Kinds of placement the local network knows; any other id fails to load.
    static constexpr std::string_view interstitial_marker = "Interstitial";
    static constexpr std::string_view rewarded_marker = "Rewarded";
    static constexpr std::string_view banner_marker = "Banner";
    static constexpr int picture_count = 4;

    /// The process-wide network.
    static AdNetwork& instance();

    void configure(const AdNetworkSettings& s) { settings_ = s; }
    const AdNetworkSettings& settings() const { return settings_; }
    AdNetworkSettings& settings() { return settings_; }
    /// In the window the player ends an ad; headless it ends by itself.
    void set_interactive(bool on) { interactive_ = on; }
    bool interactive() const { return interactive_; }

    // The network's calls ---------------------------------------------------------------------
    void initialize(std::string_view game_id, bool test_mode, AdNetworkListener* listener);
    void load(std::string_view placement, AdNetworkListener* listener);
    void show(std::string_view placement, AdNetworkListener* listener);
    /// The banner becomes showable after the latency (when filled); no callback.
    void banner_load(std::string_view placement);
    /// Places later banners at the bottom centre (the only place this network offers).
    void banner_set_position_bottom_centre() {}
    /// Shows the banner once it is loaded.
    void banner_show(std::string_view placement);
    /// Removes the banner from the screen; it stays loaded.
    void banner_hide();
    /// Consent and similar values for later requests.
    void set_metadata(std::string_view category, std::string_view key, std::string_view value);

    // What is on screen -----------------------------------------------------------------------
    std::optional<AdOnScreen> on_screen() const;
    /// The banner is on screen (loaded and asked to show, not hidden since).
    bool banner_visible() const { return banner_loaded_ && banner_wanted_; }
    /// Ends the ad on screen now as watched to its end (the configured state: completed unless
    /// the settings say otherwise); false when none is showing.
    bool finish();
    /// Ends the ad on screen now as skipped; false when none is showing.
    bool skip();
    /// The player tapped the ad (the clicked callback); false when none is showing.
    bool click();

    // Counts for scripts and tests ------------------------------------------------------------
    /// Shows started for `placement` this run.
    int shows_started(std::string_view placement) const;
    int loads_requested(std::string_view placement) const;
    bool initialized() const { return initialized_; }
    bool is_loaded(std::string_view placement) const;

    /// Forgets the loaded ads, the banner, pending callbacks and counts (program start and tests;
    /// the settings stay).
    void reset();
    /// Removes `listener` from every pending callback (a listener being destroyed).
    void forget(AdNetworkListener* listener);

  private:
    enum class Kind {
        init_ok,
        init_failed,
        load_ok,
        load_failed,
        show_failed,
        show_started,
        show_clicked,
        show_completed,
        banner_loaded
    };
    struct Pending {
        uint64_t seq;
        double due;          // real time
        int64_t after_frame; // delivered only in a later frame than this
        Kind kind;
        std::string placement;
        AdNetworkListener* listener;
        std::string error;
        std::string message;
        AdShowState state = AdShowState::completed;
    };
    struct Showing {
        std::string placement;
        AdNetworkListener* listener = nullptr;
        double started = 0.0;
        bool rewarded = false;
        int picture = 0;
    };

    void attach();
    double now() const;
    int64_t frame() const;
    void queue(Kind kind, double delay, std::string placement, AdNetworkListener* l,
               std::string error = {}, std::string message = {},
               AdShowState state = AdShowState::completed);
    void deliver();
    void end_show(AdShowState state);
    bool fills();

    AdNetworkSettings settings_;
    bool interactive_ = false;
    Engine* engine_ = nullptr;
    FrameStartHook hook_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    uint64_t next_seq_ = 1;
    bool initialized_ = false;
    std::map<std::string, bool, std::less<>> loaded_;
    std::map<std::string, int, std::less<>> shows_;
    std::map<std::string, int, std::less<>> loads_;
    std::optional<Showing> showing_;
    int next_picture_ = 0;
    bool banner_loaded_ = false;
    bool banner_wanted_ = false;
    std::mt19937 fill_draw_{7u};
};

} // namespace th

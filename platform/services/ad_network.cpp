/*
 * Simulates an ad network by turning requests into queued answers, each with a due time and the
 * frame it was asked in, which a hook at frame start hands to the listeners. The started and
 * loaded states change when the answer is delivered, not when the request is made, so a load made
 * before the start has been answered fails, and a show needs a delivered load. One slot holds the
 * ad on screen; ending the ad frees the slot at once and queues its completion. Listeners are raw
 * pointers, blanked in the queue when they are destroyed.
 */
#include "platform/services/ad_network.h"

#include "platform/app/toml_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/ad_network_metadata.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace th {

AdNetworkListener::~AdNetworkListener() {
    AdNetwork::instance().forget(this);
}

// The match is exact and case-sensitive: "skipped" is found, "Skipped" gives nullopt.
std::optional<AdShowState> ad_show_state_from(std::string_view text) {
    if (text == "completed") return AdShowState::completed;
    if (text == "skipped") return AdShowState::skipped;
    if (text == "failed") return AdShowState::failed;
    return std::nullopt;
}

std::string_view ad_show_state_name(AdShowState s) {
    switch (s) {
    case AdShowState::completed:
        return "completed";
    case AdShowState::skipped:
        return "skipped";
    case AdShowState::failed:
        return "failed";
    }
    return "completed";
}

// Stops at the first bad number and leaves `error` untouched when all pass. The finite test is
// needed because NaN compares false with both bounds and would slip through the range checks
// alone.
bool AdNetworkSettings::valid(std::string& error) const {
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(fill_rate) || fill_rate < 0.0f || fill_rate > 1.0f) {
        error = "the fill rate must be a number from 0 to 1";
        return false;
    }
    if (!finite(load_latency) || load_latency < 0.0f || load_latency > 600.0f) {
        error = "the load latency must be from 0 to 600 seconds";
        return false;
    }
    if (!finite(show_duration) || show_duration < 0.0f || show_duration > 600.0f) {
        error = "the show duration must be from 0 to 600 seconds";
        return false;
    }
    if (!finite(skip_after) || skip_after < 0.0f || skip_after > 600.0f) {
        error = "the skip delay must be from 0 to 600 seconds";
        return false;
    }
    return true;
}

AdNetworkSettings AdNetworkSettings::read_file(const std::filesystem::path& path,
                                               const AdNetworkSettings& base) {
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::exists(path, ec)) return base;
    std::string error;
    const std::optional<toml::table> parsed = read_toml_file(path, error);
    if (!parsed) {
        log_warning("ad network settings {}: not readable ({}); the defaults stay", path.string(),
                    error);
        return base;
    }
    const toml::table& t = *parsed;
    AdNetworkSettings s = base;
    std::vector<std::string> bad;
    // Tries one number in place: the value is written into `s`, the whole of `s` is validated, and
    // the old value comes back if that fails. A fill_rate of 1.5 is stored, refused and returned
    // to what `base` had. Since the other fields are checked too, `base` must be valid itself, or
    // good values would be refused along with it.
    auto number = [&](std::string_view key, float& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        // An exact read does not convert between TOML types, so integers are tried separately;
        // otherwise `show_duration = 5` would be refused where `5.0` is taken.
        std::optional<double> v;
        if (auto i = n->value_exact<int64_t>())
            v = static_cast<double>(*i);
        else if (auto f = n->value_exact<double>())
            v = *f;
        if (!v) {
            bad.emplace_back(key);
            return;
        }
        const float before = out;
        out = static_cast<float>(*v);
        std::string why;
        if (!s.valid(why)) {
            out = before;
            bad.emplace_back(key);
        }
    };
    number("fill_rate", s.fill_rate);
    number("load_latency", s.load_latency);
    number("show_duration", s.show_duration);
    number("skip_after", s.skip_after);
    if (const toml::node* n = t.get("result")) {
        const auto text = n->value_exact<std::string>();
        const auto state = text ? ad_show_state_from(*text) : std::nullopt;
        if (state)
            s.result = *state;
        else
            bad.emplace_back("result");
    }
    if (const toml::node* n = t.get("game_id")) {
        const auto text = n->value_exact<std::string>();
        // The limit counts bytes. An empty id is accepted here and makes `initialize` fail later.
        if (text && text->size() <= 64)
            s.game_id = *text;
        else
            bad.emplace_back("game_id");
    }
    if (const toml::node* n = t.get("is_admob_available")) {
        if (const auto b = n->value_exact<bool>())
            s.is_admob_available = *b;
        else
            bad.emplace_back("is_admob_available");
    }
    if (!bad.empty()) {
        std::string list;
        for (const std::string& k : bad)
            list += (list.empty() ? "" : ", ") + k;
        log_warning("ad network settings {}: bad value of {}; the default is kept", path.string(),
                    list);
    }
    return s;
}

AdNetwork& AdNetwork::instance() {
    static AdNetwork network;
    return network;
}

// Runs on every queued answer, so the hook follows when a different engine has become current.
// Without an engine the answer just stays queued, until a later request finds one and installs the
// hook.
void AdNetwork::attach() {
    if (!Engine::exists()) return;
    Engine& e = Engine::current();
    if (engine_ == &e && hook_.installed()) return;
    engine_ = &e;
    hook_.install(e, [this] { deliver(); });
}

double AdNetwork::now() const {
    return Engine::exists() ? Engine::current().real_time() : 0.0;
}
int64_t AdNetwork::frame() const {
    return Engine::exists() ? Engine::current().frame() : 0;
}

void AdNetwork::queue(Kind kind, double delay, std::string placement, AdNetworkListener* l,
                      std::string error, std::string message, AdShowState state) {
    // The due time and the frame are both fixed now. Asked at 10.0 s in frame 600 with a delay of
    // 0.5, an answer is due at 10.5; with a delay of 0 it is due at once but still waits for frame
    // 601.
    attach();
    pending_.push_back({next_seq_++, now() + delay, frame(), kind, std::move(placement), l,
                        std::move(error), std::move(message), state});
}

// The two extremes answer without drawing, so they do not advance the random sequence. In between,
// a rate of 0.25 fills when the draw from [0, 1) is below 0.25.
bool AdNetwork::fills() {
    if (settings_.fill_rate >= 1.0f) return true;
    if (settings_.fill_rate <= 0.0f) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(fill_draw_) < settings_.fill_rate;
}

// Only queues the outcome; `deliver` marks the network as started. A failed start does not undo an
// earlier successful one.
void AdNetwork::initialize(std::string_view game_id, bool test_mode, AdNetworkListener* listener) {
    if (game_id.empty()) {
        queue(Kind::init_failed, settings_.load_latency, {}, listener, "INVALID_ARGUMENT",
              "the game id is empty");
        return;
    }
    log_info("ad network: starting for game {}{}", game_id, test_mode ? " in test mode" : "");
    queue(Kind::init_ok, settings_.load_latency, {}, listener);
}

void AdNetwork::load(std::string_view placement, AdNetworkListener* listener) {
    // Counted before any check, so refused and unfilled requests are included.
    ++loads_[std::string(placement)];
    if (!initialized_) {
        queue(Kind::load_failed, settings_.load_latency, std::string(placement), listener,
              "NOT_INITIALIZED", "the network has not started");
        return;
    }
    // The marker may stand anywhere in the id, in exactly this case: "Level_Rewarded" is known,
    // "level_rewarded" is not.
    const bool known = placement.find(interstitial_marker) != std::string_view::npos ||
                       placement.find(rewarded_marker) != std::string_view::npos ||
                       placement.find(banner_marker) != std::string_view::npos;
    if (!known) {
        queue(Kind::load_failed, settings_.load_latency, std::string(placement), listener,
              "INVALID_ARGUMENT", "no such placement");
        return;
    }
    // The fill is decided at the request, so changing the rate while the answer waits has no
    // effect on it.
    if (fills())
        queue(Kind::load_ok, settings_.load_latency, std::string(placement), listener);
    else
        queue(Kind::load_failed, settings_.load_latency, std::string(placement), listener,
              "NO_FILL", "no ad to show");
}

void AdNetwork::show(std::string_view placement, AdNetworkListener* listener) {
    const std::string id(placement);
    auto it = loaded_.find(id);
    // Tested before the loaded flag is touched, so a show refused because another ad is up does
    // not use up its own load.
    if (showing_) {
        queue(Kind::show_failed, 0.0, id, listener, "ALREADY_SHOWING", "another ad is on screen");
        return;
    }
    // Banners are refused even when loaded, since they go through `banner_show` and never take the
    // slot.
    if (it == loaded_.end() || !it->second ||
        placement.find(banner_marker) != std::string_view::npos) {
        queue(Kind::show_failed, 0.0, id, listener, "NOT_READY", "the placement is not loaded");
        return;
    }
    // One load serves one show. The flag drops before the configured failure is looked at, so a
    // failed show also needs a new load.
    it->second = false;
    if (settings_.result == AdShowState::failed) {
        queue(Kind::show_failed, 0.0, id, listener, "INTERNAL_ERROR", "the ad could not be played");
        return;
    }
    ++shows_[id];
    // The slot is taken and the countdown starts here, before the listener hears of the start in a
    // later frame. Pictures go round 0, 1, 2, 3, 0.
    showing_ = Showing{id, listener, now(),
                       placement.find(rewarded_marker) != std::string_view::npos, next_picture_};
    next_picture_ = (next_picture_ + 1) % picture_count;
    queue(Kind::show_started, 0.0, id, listener);
}

void AdNetwork::banner_load(std::string_view placement) {
    // Unlike `load`, a request that comes too early or names no banner is dropped without an
    // answer or a count.
    if (!initialized_ || placement.find(banner_marker) == std::string_view::npos) return;
    if (fills())
        queue(Kind::banner_loaded, settings_.load_latency, std::string(placement), nullptr);
}

void AdNetwork::banner_show(std::string_view placement) {
    if (placement.find(banner_marker) == std::string_view::npos) return;
    // The wish is kept apart from the loaded flag, so showing may be asked for before the load
    // arrives.
    banner_wanted_ = true;
}

void AdNetwork::banner_hide() {
    banner_wanted_ = false;
}

void AdNetwork::set_metadata(std::string_view category, std::string_view key,
                             std::string_view value) {
    AdNetworkMetadata::set(category, key, value);
}

// Worked out afresh from the clock and the current settings. With a duration of 5 and a skip delay
// of 3, an interstitial has 3 s left after 2 s and allows nothing, can be skipped after 3.5 s, and
// after 5 s can only be closed. A rewarded ad never offers the skip.
std::optional<AdOnScreen> AdNetwork::on_screen() const {
    if (!showing_) return std::nullopt;
    AdOnScreen a;
    a.placement = showing_->placement;
    a.rewarded = showing_->rewarded;
    a.picture = showing_->picture;
    const double shown = now() - showing_->started;
    a.seconds_left = static_cast<float>(std::max(0.0, settings_.show_duration - shown));
    a.can_close = a.seconds_left <= 0.0f;
    a.can_skip = !a.rewarded && !a.can_close && shown >= settings_.skip_after;
    return a;
}

void AdNetwork::end_show(AdShowState state) {
    if (!showing_) return;
    // Copied first because the reset destroys the original. If the ad ends in the frame it began,
    // the sequence numbers still put the start before the completion.
    const Showing s = *showing_;
    showing_.reset();
    queue(Kind::show_completed, 0.0, s.placement, s.listener, {}, {}, state);
}

bool AdNetwork::finish() {
    if (!showing_) return false;
    // A configured failure is turned into completed here, because an ad that did start does not
    // end as failed.
    end_show(settings_.result == AdShowState::skipped ? AdShowState::skipped
                                                      : AdShowState::completed);
    return true;
}

// Neither the skip delay nor the kind of ad is checked; `can_skip` from `on_screen` tells a caller
// what the player is allowed.
bool AdNetwork::skip() {
    if (!showing_) return false;
    end_show(AdShowState::skipped);
    return true;
}

bool AdNetwork::click() {
    if (!showing_) return false;
    // The ad stays up and its countdown runs on; repeated taps queue one callback each.
    queue(Kind::show_clicked, 0.0, showing_->placement, showing_->listener);
    return true;
}

int AdNetwork::shows_started(std::string_view placement) const {
    auto it = shows_.find(placement);
    return it == shows_.end() ? 0 : it->second;
}

int AdNetwork::loads_requested(std::string_view placement) const {
    auto it = loads_.find(placement);
    return it == loads_.end() ? 0 : it->second;
}

bool AdNetwork::is_loaded(std::string_view placement) const {
    auto it = loaded_.find(placement);
    return it != loaded_.end() && it->second;
}

// Drops waiting answers and the running ad without telling any listener. Reseeding makes the same
// requests fill the same way again, and with the hook gone the next queued answer attaches anew.
void AdNetwork::reset() {
    pending_.clear();
    delivering_.clear();
    initialized_ = false;
    loaded_.clear();
    shows_.clear();
    loads_.clear();
    showing_.reset();
    next_picture_ = 0;
    banner_loaded_ = banner_wanted_ = false;
    fill_draw_.seed(7u);
    interactive_ = false;
    hook_.remove();
    engine_ = nullptr;
}

// Entries are blanked, not erased: a load whose listener has gone must still mark its placement as
// loaded, and the positions `deliver` is stepping through must not shift.
void AdNetwork::forget(AdNetworkListener* listener) {
    for (Pending& p : pending_)
        if (p.listener == listener) p.listener = nullptr;
    // A listener that goes while a batch is delivered hears nothing more of it.
    for (Pending& p : delivering_)
        if (p.listener == listener) p.listener = nullptr;
    if (showing_ && showing_->listener == listener) showing_->listener = nullptr;
}

void AdNetwork::deliver() {
    // Headless, an ad ends by itself once its time is up.
    if (showing_ && !interactive_ && now() - showing_->started >= settings_.show_duration)
        end_show(settings_.result == AdShowState::skipped ? AdShowState::skipped
                                                          : AdShowState::completed);

    const double t = now();
    const int64_t f = frame();
    std::vector<Pending> due;
    std::vector<Pending> later;
    // The tiny tolerance keeps rounding in the time sum from delaying an answer by a frame. A
    // completion queued just above carries this frame's number, so it goes to `later`.
    for (Pending& p : pending_)
        (p.due <= t + 1e-9 && p.after_frame < f ? due : later).push_back(std::move(p));
    if (due.empty()) {
        pending_ = std::move(later);
        return;
    }
    // Put back before any callback runs, because listeners may make new requests that append to
    // this list; assigning it afterwards would lose them.
    pending_ = std::move(later);
    // Earlier due times go first, and equal ones keep the order of the requests.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Held in a member so that `forget` and `reset` reach the batch while it is being delivered.
    delivering_ = std::move(due);
    for (size_t i = 0; i < delivering_.size(); ++i) {
        // A copy, with the size read again on each pass, because a callback may call `reset` and
        // empty the list under the loop.
        const Pending p = delivering_[i];
        // The network's own state changes even when nobody listens any more.
        switch (p.kind) {
        case Kind::init_ok:
            initialized_ = true;
            break;
        case Kind::load_ok:
            loaded_[p.placement] = true;
            // A banner loaded through the ordinary `load` becomes showable too.
            if (p.placement.find(banner_marker) != std::string::npos) banner_loaded_ = true;
            break;
        case Kind::banner_loaded:
            banner_loaded_ = true;
            break;
        default:
            break;
        }
        AdNetworkListener* l = p.listener;
        if (!l) continue;
        switch (p.kind) {
        case Kind::init_ok:
            l->on_initialization_complete();
            break;
        case Kind::init_failed:
            l->on_initialization_failed(p.error, p.message);
            break;
        case Kind::load_ok:
            l->on_load_succeeded(p.placement);
            break;
        case Kind::load_failed:
            l->on_load_failed(p.placement, p.error, p.message);
            break;
        case Kind::show_failed:
            l->on_show_failed(p.placement, p.error, p.message);
            break;
        case Kind::show_started:
            l->on_show_started(p.placement);
            break;
        case Kind::show_clicked:
            l->on_show_clicked(p.placement);
            break;
        case Kind::show_completed:
            l->on_show_completed(p.placement, p.state);
            break;
        // Banner answers are queued without a listener, so the null check above has already passed
        // them over.
        case Kind::banner_loaded:
            break;
        }
    }
    delivering_.clear();
}

} // namespace th

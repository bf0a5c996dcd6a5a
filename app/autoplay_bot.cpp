#include "app/autoplay_bot.h"

#include "app/combat_pilot.h"
#include "app/finger.h"
#include "app/human_pilot.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/core/log.h"
#include "platform/kit/fps_player.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

#include <algorithm>

namespace th {

namespace {

// Where the bot puts its finger. These are the player's own buttons (docs/scenes.md).
constexpr const char* consent_yes = "PreloadCanvas/ConsentDialog/Box/YesButton";
constexpr const char* language_english = "MenuCanvas/Languages/EnglishButton";
constexpr const char* menu_play = "MenuCanvas/MainMenu/PlayButton";
constexpr const char* level_selection = "MenuCanvas/LevelSelection";
constexpr const char* level_page_next = "MenuCanvas/LevelSelection/NextButton";
constexpr const char* start_button = "HudCanvas/start_panel/StartButton";
constexpr const char* refused_reason = "RefusedCanvas/level_refused_panel/Reason";
constexpr const char* medic_button = "HudCanvas/GamePlayCanvas/ingame_penel/MedicButton";
constexpr const char* air_strike_button = "HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton";
constexpr const char* won_next = "HudCanvas/level_success_panel/NextButton";
constexpr const char* lost_restart = "HudCanvas/level_fail_panel/RestartButton";
// Offers over the results a bot may take, as a player who likes them would.
constexpr const char* take_offer[] = {
    "HudCanvas/level_success_panel/share_us_panel/ShareButton",
};
// The offers that may come up over the results; the bot says no thanks, or OK.
constexpr const char* dismiss[] = {
    "HudCanvas/want_to_rate/NoButton",
    "HudCanvas/rate_us_panel/CloseButton",
    "HudCanvas/level_success_panel/share_us_panel/CloseButton",
    "HudCanvas/doubled_panel/OkButton",
    "HudCanvas/share_added_coins/OkButton",
    "HudCanvas/reward_panel/OkButton",
    "HudCanvas/not_enough_panel/OkButton",
};

// The armoury, reached from the level selection.
constexpr const char* armoury_button = "MenuCanvas/LevelSelection/WeaponsButton";
constexpr const char* armoury = "MenuCanvas/WeaponSelection";
constexpr const char* upgrades = "MenuCanvas/WeaponUpgrade";
// Weapon cards at most (the shop's table has five).
constexpr int max_weapons = 9;

// Slots on one page of the level selection.
constexpr int slots_per_page = 8;

bool shown(Engine& e, const char* path) {
    const SceneObject* o = e.find_path(path);
    return o && o->active_in_hierarchy();
}

} // namespace

SceneObject* AutoplayBot::level_slot(int level) const {
    const std::string wanted = std::to_string(level);
    for (int s = 1; s <= slots_per_page; ++s) {
        const std::string slot = fmt::format("{}/Page/Level{}/Unlocked", level_selection, s);
        SceneObject* button = engine_.find_path(slot);
        if (!button || !button->active_in_hierarchy()) continue;
        // The slot's number, on its plain face or on the highlighted one of the current level.
        for (const char* face : {"/Open/Number", "/Recent/Number"}) {
            const SceneObject* number = engine_.find_path(slot + face);
            const TextLabel* label =
                number && number->active_in_hierarchy() ? number->get<TextLabel>() : nullptr;
            if (label && label->text == wanted) return button;
        }
    }
    return nullptr;
}

int AutoplayBot::wanted_level() const {
    return replaying_ ? replay_next_ : keys::levels_unlocked.read();
}

bool AutoplayBot::wanted_level_missing() {
    pages_turned_ = 0;
    if (!replaying_) {
        replaying_ = true;
        log_info("autoplay: level {} is on no page of the level selection: every level is done, so "
                 "the bot plays "
                 "them again in turn",
                 keys::levels_unlocked.read());
        return true;
    }
    if (replay_next_ != 1) {
        replay_next_ = 1; // past the last page's last level: round again
        return true;
    }
    log_error("autoplay: no open level on any page of the level selection (level {} is not there)",
              keys::levels_unlocked.read());
    return false;
}

bool AutoplayBot::close_offer(Finger& finger) {
    // Asked every frame of a fight: each panel's button is looked up once and held (looked up
    // again once its scene is gone).
    static_assert(std::size(dismiss) == std::tuple_size_v<decltype(offer_buttons_)>);
    for (size_t i = 0; i < std::size(dismiss); ++i) {
        ObjectHandle& no_thanks = offer_buttons_[i];
        if (!no_thanks) no_thanks = ObjectHandle(engine_.find_path(dismiss[i]));
        if (no_thanks && no_thanks->active_in_hierarchy()) {
            finger.tap(*no_thanks);
            return true;
        }
    }
    return false;
}

AutoplayBot::AutoplayBot(Engine& engine, HeadlessBackend& backend, std::ostream& out)
    : engine_(engine), backend_(backend), out_(out) {}

bool AutoplayBot::menu_step() {
    // Screens change under the finger (a panel opens on its first frame): a tap that did not
    // press is simply tried again on the next step.
    Finger finger(backend_);
    if (engine_.active_scene() == "preloading") {
        if (shown(engine_, consent_yes))
            finger.tap(engine_, consent_yes);
        else
            backend_.frame();
        return true;
    }
    if (shown(engine_, language_english)) {
        finger.tap(engine_, language_english);
        return true;
    }
    if (shown(engine_, level_selection)) {
        if (!shopped_) {
            shopped_ = true;
            visit_armoury(finger);
            return true;
        }
        // The wanted level: its open slot on this page, else the next page, as a player looks.
        if (SceneObject* slot = level_slot(wanted_level())) {
            pages_turned_ = 0;
            finger.tap(*slot);
        } else if (pages_turned_ < max_pages && shown(engine_, level_page_next)) {
            ++pages_turned_;
            finger.tap(engine_, level_page_next);
        } else {
            return wanted_level_missing();
        }
        return true;
    }
    if (shown(engine_, menu_play))
        finger.tap(engine_, menu_play);
    else
        backend_.frame();
    return true;
}

AutoplayBot::Fight AutoplayBot::fight(int& won) {
    Finger finger(backend_);
    // The start panel is up within a few frames of the level's start; a level that never shows
    // it is given up, with the reason when the level says one.
    for (int frames = 0; !shown(engine_, start_button); ++frames) {
        if (engine_.active_scene() != "1")
            return Fight::left; // on its way out after the last level
        if (const SceneObject* why = engine_.find_path(refused_reason);
            why && why->active_in_hierarchy()) {
            const TextLabel* text = why->get<TextLabel>();
            log_error("autoplay: level {} cannot start: {}", GameManager::level_no,
                      text ? text->text : "");
            return Fight::stuck;
        }
        if (frames >= start_wait_frames) {
            log_error("autoplay: level {} shows no start button after {} s", GameManager::level_no,
                      start_wait_frames / 60);
            return Fight::stuck;
        }
        backend_.frame();
    }
    const int level = GameManager::level_no;
    const int coins_before = keys::total_coins.read();
    const int items_before = keys::medic_pack_count.read() + keys::air_strike_count.read();
    if (!finger.tap(engine_, start_button).empty())
        return Fight::left; // tried again on the next call
    if (on_level_start) on_level_start(level);
    const double started = engine_.time();
    CombatPilot pilot(engine_);
    pilot.reaction_time = profile.reaction_time;
    pilot.aim_error = 4.0f * (1.0f - profile.skill);
    pilot.medic_below = profile.medic_below;
    pilot.seed(profile.seed);
    // With no kit left the button only offers the store, which the bot closes again.
    auto medic = [&] {
        if (keys::medic_pack_count.read() <= 0 || !shown(engine_, medic_button)) return false;
        return finger.tap(engine_, medic_button).empty();
    };
    pilot.use_medic_kit = [&] { medic(); };
    std::unique_ptr<HumanPilot> person;
    if (like_a_person) {
        person = std::make_unique<HumanPilot>(engine_, profile);
        person->use_medic_kit = medic;
        person->use_air_strike = [&] {
            if (keys::air_strike_count.read() <= 0 || !shown(engine_, air_strike_button))
                return false;
            return finger.tap(engine_, air_strike_button).empty();
        };
    }
    InGameGUI* gui = engine_.find_object_of_type<InGameGUI>();
    const Handle<FPSPlayer> player = engine_.find_object_of_type<FPSPlayer>();
    // Bounded in frames too: an offer that pauses the game stops its clock.
    const auto frame_limit = static_cast<int64_t>(level_time_limit / backend_.frame_time());
    for (int64_t frames = 0; gui && !gui->ended() && engine_.time() - started < level_time_limit &&
                             frames < frame_limit;
         ++frames) {
        if (close_offer(finger)) continue;
        if (person)
            person->steer();
        else
            pilot.steer();
        backend_.frame();
    }
    if (!gui || !gui->ended()) return Fight::stuck;
    const bool win = gui->won();
    const double seconds = engine_.time() - started;
    backend_.frames(120); // the results settle: coins, panels
    LevelRecord record;
    record.level = level;
    record.won = win;
    record.died = !win && (!player || player->dead());
    record.kills = GameManager::soldier_killed;
    record.coins_spent = coins_after_last_ < 0 ? 0 : std::max(0, coins_after_last_ - coins_before);
    record.items_used =
        std::max(0, items_before - keys::medic_pack_count.read() - keys::air_strike_count.read());
    record.seconds = seconds;
    out_ << fmt::format("level {} {} kills {} coins {} seconds {:.1f}\n", level,
                        win ? "won" : "lost", record.kills, keys::total_coins.read() - coins_before,
                        seconds);
    out_.flush();
    // Told once the offers over the results are settled, so what they paid counts.
    auto tell = [&](int coins_now) {
        record.coins = coins_now;
        record.coins_earned = record.coins - coins_before;
        coins_after_last_ = record.coins;
        if (on_level) on_level(record);
    };
    won += win ? 1 : 0;
    // Once every level is done, the one after the last won is next (a lost one restarts).
    if (win) replay_next_ = level + 1;
    const char* leave = win ? won_next : lost_restart;
    bool take_offers = chance(profile.offer_chance);
    for (int tries = 0; tries < 600; ++tries) {
        if (take_offers) {
            bool took = false;
            for (const char* yes : take_offer)
                if (shown(engine_, yes)) {
                    finger.tap(engine_, yes);
                    took = true;
                    break;
                }
            if (took) {
                take_offers = false; // one offer a level
                continue;
            }
        }
        if (close_offer(finger)) continue;
        if (shown(engine_, leave)) {
            const int coins_now = keys::total_coins.read();
            if (finger.tap(engine_, leave).empty()) {
                tell(coins_now);
                return Fight::played;
            }
        }
        backend_.frame();
    }
    return Fight::stuck;
}

namespace {
/// The whole number a label shows, or -1.
int number_at(Engine& e, const std::string& path) {
    const SceneObject* o = e.find_path(path);
    const TextLabel* t = o && o->active_in_hierarchy() ? o->get<TextLabel>() : nullptr;
    if (!t || t->text.empty() || t->text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(t->text);
}
} // namespace

void AutoplayBot::visit_armoury(Finger& finger) {
    const bool buy = chance(profile.buy_chance);
    const bool upgrade = chance(profile.upgrade_chance);
    if ((!buy && !upgrade) || !shown(engine_, armoury_button) ||
        !finger.tap(engine_, armoury_button).empty())
        return;
    auto card_shown = [&] {
        for (int n = 1; n <= max_weapons; ++n)
            if (shown(engine_, fmt::format("{}/Weapon{}", armoury, n).c_str())) return n;
        return 0;
    };
    // The next weapon to buy is the first locked card; it is bought when its price is in the purse.
    for (int turn = 0; buy && turn < max_weapons; ++turn) {
        const int n = card_shown();
        if (n == 0) break;
        const std::string locked = fmt::format("{}/Weapon{}/Locked", armoury, n);
        if (shown(engine_, locked.c_str())) {
            const int price = number_at(engine_, locked + "/Price");
            if (price >= 0 && price <= keys::total_coins.read())
                finger.tap(engine_, locked + "/BuyButton");
            break;
        }
        if (!finger.tap(engine_, fmt::format("{}/NextButton", armoury)).empty()) break;
    }
    // The chosen weapon's next damage upgrade, when its price is in the purse.
    for (int turn = 0; upgrade && turn < max_weapons; ++turn) {
        const int n = card_shown();
        if (n == 0) break;
        const std::string card = fmt::format("{}/Weapon{}", armoury, n);
        if (!shown(engine_, (card + "/Chosen").c_str())) {
            if (!finger.tap(engine_, fmt::format("{}/NextButton", armoury)).empty()) break;
            continue;
        }
        if (finger.tap(engine_, card + "/Owned/UpgradeButton").empty()) {
            const std::string row = fmt::format("{}/Weapon{}/Stat_damage", upgrades, n);
            const int price = number_at(engine_, row + "/Price");
            if (price >= 0 && price <= keys::total_coins.read())
                finger.tap(engine_, row + "/UpgradeButton");
            finger.tap(engine_, fmt::format("{}/BackButton", upgrades));
        }
        break;
    }
    if (shown(engine_, armoury)) finger.tap(engine_, fmt::format("{}/BackButton", armoury));
}

bool AutoplayBot::chance(float p) {
    if (!seeded_) {
        draws_.seed(profile.seed ^ 0x5eedu);
        seeded_ = true;
    }
    return p > 0.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(draws_) < p;
}

int AutoplayBot::play(int levels) {
    int played = 0;
    int won = 0;
    // Generous bound on frames spent in menus between two levels.
    int menu_frames = 0;
    while (played < levels) {
        if (engine_.active_scene() == "1") {
            const Fight f = fight(won);
            if (f == Fight::stuck || ++menu_frames > 60 * 120) {
                log_error("autoplay: stuck in level {}", GameManager::level_no);
                break;
            }
            if (f == Fight::played) {
                shopped_ = false;
                ++played;
                played_ = played;
                menu_frames = 0;
            }
            continue;
        }
        if (!menu_step() || ++menu_frames > 60 * 120) {
            log_error("autoplay: stuck in scene '{}'", engine_.active_scene());
            break;
        }
    }
    return won;
}

} // namespace th

/*
 * Turns the level table's TOML into a LevelData, stopping at the first mistake with one message.
 * The three ways in (a file, a shared file, a text) all end in level_data_from, so they accept and
 * refuse the same content. It checks the level rows first and then lets read_settings lay the
 * optional soldier, player and air-strike tables over the default values. Reader carries the file
 * name and the error string through these steps.
 */
#include "scenes/level_data.h"

#include "platform/app/game_data.h"
#include "platform/app/toml_file.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace th {

namespace {

// Holds references only, so the file name and the error string must outlive it.
struct Reader {
    const std::string& file;
    std::string& error;

    // Returns false in every case, so a check can report its problem and leave in one return
    // statement.
    bool fail(const toml::source_region& where, std::string_view field, std::string_view problem) {
        error = fmt::format("{}:{}: {}: {}", file, where.begin.line, field, problem);
        return false;
    }

    // Reads one required number into `out`, which is written only after all checks have passed.
    // `least` is inclusive, and the same code serves int and float fields.
    template <class T>
    bool number(const toml::table& t, std::string_view key, T& out, double least) {
        const toml::node* n = t.get(key);
        if (!n) return fail(t.source(), key, "missing");
        std::optional<double> v;
        // The exact reads take a TOML integer or float as it is, so a quoted "5" or a boolean is
        // refused instead of converted.
        if (auto i = n->value_exact<int64_t>())
            v = static_cast<double>(*i);
        else if (auto f = n->value_exact<double>())
            v = *f;
        if (!v) return fail(n->source(), key, "must be a number");
        // nan and inf are TOML numbers too, and a NaN slips through every comparison below.
        if (!std::isfinite(*v)) return fail(n->source(), key, "must be a finite number");
        // An int field refuses any number written as a float, so even 3.0 is an error where 3 is
        // accepted.
        if (std::is_integral_v<T> && n->is_floating_point())
            return fail(n->source(), key, "must be a whole number");
        // The range is checked before the cast because converting a double that does not fit in an
        // int is undefined behaviour; a million fits easily.
        if (*v < least || *v > 1e6)
            return fail(n->source(), key, fmt::format("must be between {} and 1000000", least));
        out = static_cast<T>(*v);
        return true;
    }
};

/// Reads the numbers of table `name` into the fields listed; any other key is a mistake.
template <class S>
bool read_settings(Reader& r, const toml::table& root, std::string_view name, S& out,
                   std::initializer_list<std::pair<std::string_view, float S::*>> fields) {
    const toml::node* node = root.get(name);
    // The settings tables are optional: without one, `out` keeps the values it came with.
    if (!node) return true;
    const toml::table* t = node->as_table();
    if (!t) return r.fail(node->source(), name, "must be a table");
    // Not a structured binding: clang 14 cannot capture one in the lambda below.
    for (const auto& entry : *t) {
        const toml::key& key = entry.first;
        const toml::node& value = entry.second;
        // The loop runs over the keys present in the file, not over the fields listed. That is how
        // a misspelt key is caught, while a field left out keeps its default.
        auto field = std::find_if(fields.begin(), fields.end(),
                                  [&](const auto& f) { return f.first == key.str(); });
        if (field == fields.end())
            return r.fail(value.source(), fmt::format("{}.{}", name, key.str()), "unknown field");
        // The pointer to member picks the field of `out` to write, and the least value of 0
        // refuses negative settings. A failure can leave earlier fields already changed, so the
        // caller must drop the whole result, as level_data_from does.
        if (!r.number(*t, key.str(), out.*(field->second), 0)) return false;
    }
    return true;
}

/// The level table in the parsed `root` of `file`.
std::optional<LevelData> level_data_from(const toml::table& root, const std::string& file,
                                         std::string& error);

} // namespace

std::optional<LevelData> load_level_data(const std::filesystem::path& path, std::string& error) {
    std::optional<toml::table> parsed = read_toml_file(path, error);
    if (!parsed) return std::nullopt;
    return level_data_from(*parsed, path.string(), error);
}

std::shared_ptr<const LevelData> shared_level_data(const std::filesystem::path& path,
                                                   std::string& error) {
    // level_data_from is handed over as the parser, so its parameters must keep the form
    // shared_toml_value calls it with: root, file name, error.
    return shared_toml_value<LevelData>(path, error, level_data_from);
}

std::optional<LevelData> parse_level_data(std::string_view text, const std::string& file,
                                          std::string& error) {
    // Here `file` only names the text in messages; nothing is opened under that name.
    std::optional<toml::table> parsed = parse_toml(text, file, error);
    if (!parsed) return std::nullopt;
    return level_data_from(*parsed, file, error);
}

namespace {

std::optional<LevelData> level_data_from(const toml::table& root, const std::string& file,
                                         std::string& error) {
    Reader r{file, error};
    const toml::array* rows = root["level"].as_array();
    if (!rows || rows->empty()) {
        error = fmt::format("{}:1: level: no [[level]] tables", file);
        return std::nullopt;
    }
    LevelData data;
    for (const toml::node& node : *rows) {
        const toml::table* t = node.as_table();
        if (!t) {
            r.fail(node.source(), "level", "must be a table");
            return std::nullopt;
        }
        LevelRow row;
        if (!r.number(*t, "number", row.number, 1)) return std::nullopt;
        // The third row must carry number 3. This keeps rows[n - 1] equal to level n, so a gap, a
        // duplicate or a swapped pair is refused. The lookup of "number" below cannot be null,
        // because the read above has just succeeded.
        if (row.number != static_cast<int>(data.levels.size()) + 1) {
            r.fail(t->get("number")->source(), "number",
                   fmt::format("levels must come in order from 1; expected {}",
                               data.levels.size() + 1));
            return std::nullopt;
        }
        const toml::node* waves = t->get("waves");
        if (!waves) {
            r.fail(t->source(), "waves", "missing");
            return std::nullopt;
        }
        const toml::array* list = waves->as_array();
        if (!list || list->empty()) {
            r.fail(waves->source(), "waves", "must be a non-empty list of enemy counts");
            return std::nullopt;
        }
        for (const toml::node& w : *list) {
            // A count written as 5.0 is refused like a string is. Zero is allowed, so a wave may
            // be empty, although the list itself may not.
            auto count = w.value_exact<int64_t>();
            if (!count || *count < 0 || *count > 1000) {
                r.fail(w.source(), "waves",
                       "each wave must be a whole number of enemies from 0 to 1000");
                return std::nullopt;
            }
            row.waves.push_back(static_cast<int>(*count));
        }
        // The checks run from left to right and stop at the first failure, so `error` holds the
        // message for that field alone. Time has a least value of 1, while the distances and
        // single_wave may be 0.
        if (!r.number(*t, "min_distance", row.min_distance, 0) ||
            !r.number(*t, "max_distance", row.max_distance, 0) ||
            !r.number(*t, "single_wave", row.single_wave, 0) || !r.number(*t, "time", row.time, 1))
            return std::nullopt;
        // Without the key the row keeps its default arena. Only the form of the name is checked
        // here, not whether such an arena exists.
        if (const toml::node* arena = t->get("arena")) {
            const std::optional<std::string> name = arena->value_exact<std::string>();
            if (!name || name->empty()) {
                r.fail(arena->source(), "arena", "must be the name of an arena");
                return std::nullopt;
            }
            row.arena = *name;
        }
        // A maximum of 0 means no limit and is let through before the comparison: a minimum of 20
        // with a maximum of 0 passes, with 20 it passes, and with 10 it is refused.
        if (row.max_distance != 0.0f && row.max_distance < row.min_distance) {
            r.fail(t->get("max_distance")->source(), "max_distance",
                   "must be 0 (no limit) or at least min_distance");
            return std::nullopt;
        }
        data.levels.push_back(std::move(row));
    }
    using SS = SoldierSettings;
    // A new setting needs its line in this list as well as its field in the struct; until then the
    // key is reported as unknown.
    if (!read_settings<SS>(r, root, "soldier", data.soldier,
                           {{"hit_points", &SS::hitPoints},
                            {"damage", &SS::damage},
                            {"shoot_range", &SS::shootRange},
                            {"attack_range", &SS::attackRange},
                            {"listen_range", &SS::listenRange},
                            {"walk_speed", &SS::walkSpeed},
                            {"stop_distance", &SS::stopDistance},
                            {"turn_speed", &SS::turnSpeed},
                            {"reaction_time", &SS::reactionTime},
                            {"fire_interval", &SS::fireInterval},
                            {"spread_degrees", &SS::spreadDegrees},
                            {"head_multiplier", &SS::headMultiplier},
                            {"remove_delay", &SS::removeDelay},
                            {"cover_radius", &SS::coverRadius}}))
        return std::nullopt;
    using PS = PlayerRigSettings;
    if (!read_settings<PS>(r, root, "player", data.player,
                           {{"walk_speed", &PS::walkSpeed},
                            {"jump_speed", &PS::jumpSpeed},
                            {"sensitivity", &PS::sensitivity},
                            {"medic_kit_heal", &PS::medicKitHeal},
                            {"field_of_view", &PS::fieldOfView}}))
        return std::nullopt;
    using AS = AirStrikeSettings;
    if (!read_settings<AS>(r, root, "air_strike", data.air_strike,
                           {{"speed", &AS::speed},
                            {"height", &AS::height},
                            {"radius", &AS::radius},
                            {"damage", &AS::damage},
                            {"distance", &AS::distance}}))
        return std::nullopt;
    // This point is reached only when every row and table has passed, so a caller never gets a
    // partly read level table.
    return data;
}

} // namespace

std::filesystem::path level_data_file() {
    return game_data_dir() / "levels.toml";
}

} // namespace th

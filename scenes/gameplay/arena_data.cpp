/*
 * Turns a TOML file into checked Arena values, or into nothing and one message. Both loaders end
 * in arenas_from, which hands each [[arena]] table to an ArenaReader; they differ in that one
 * parses on each call and the other goes through the shared cache. The reader's checks return
 * false once they have written the message, so callers stop at the first false, or a later mistake
 * would replace the first. Order matters inside an arena: its size is read before places are
 * tested against the walls, and its daylight before its dusk, which starts as a copy.
 */
#include "scenes/gameplay/arena_data.h"

#include "platform/app/game_data.h"
#include "platform/app/toml_file.h"
#include "platform/core/log.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <cmath>

namespace th {

namespace {

/// Reads an arena file, stopping at the first mistake with its place in `error`.
struct ArenaReader {
    // Used only as the opening words of messages.
    std::string file;
    // Refers to the caller's string, so the message outlives the reader; that string must live as
    // long as the reader does.
    std::string& error;

    bool fail(const toml::node& at, std::string_view field, std::string_view problem) {
        error = fmt::format("{}:{}: {}: {}", file, at.source().begin.line, field, problem);
        return false;
    }

    // value_exact does not convert between kinds, so whole numbers and decimals are tried in turn,
    // and both 90 and 90.5 are accepted. A text or a boolean leaves `v` empty and is refused. Both
    // bounds are allowed values, and `out` is written only on success.
    bool number(const toml::node& n, std::string_view field, float& out, float least, float most) {
        std::optional<double> v;
        if (auto i = n.value_exact<int64_t>())
            v = static_cast<double>(*i);
        else if (auto f = n.value_exact<double>())
            v = *f;
        // NaN fails both comparisons, so it is refused with every other number out of range.
        if (!v || !(*v >= least && *v <= most))
            return fail(n, field, fmt::format("must be a number from {} to {}", least, most));
        // Narrowed after the range check: 1.00000001 is refused where the most is 1, though as a
        // float it would round to 1.
        out = static_cast<float>(*v);
        return true;
    }

    template <int N>
    bool vec(const toml::table& t, std::string_view key, glm::vec<N, float>& out, float least,
             float most, bool required) {
        const toml::node* n = t.get(key);
        // An absent optional field counts as success and leaves `out` as it was. An absent
        // required one has no node of its own, so the table's line is reported.
        if (!n) return required ? fail(t, key, "missing") : true;
        const toml::array* a = n->as_array();
        if (!a || a->size() != static_cast<size_t>(N))
            return fail(*n, key, fmt::format("must be a list of {} numbers", N));
        // Components are stored one by one, so a bad third number leaves the first two already
        // changed. The arena being read is discarded in that case.
        for (int i = 0; i < N; ++i)
            if (!number(*a->get(static_cast<size_t>(i)), key, out[i], least, most)) return false;
        return true;
    }

    bool scalar(const toml::table& t, std::string_view key, float& out, float least, float most,
                bool required) {
        const toml::node* n = t.get(key);
        if (!n) return required ? fail(t, key, "missing") : true;
        return number(*n, key, out, least, most);
    }

    // Walks the keys that are present instead of looking up the known ones. A field left out
    // therefore keeps the value `l` came with, which dusk relies on, and a misspelt key is an
    // error instead of being silently ignored.
    bool light(const toml::table& t, Lighting& l) {
        for (const auto& [key, value] : t) {
            const std::string_view k = key.str();
            // Light colours may go above 1, up to 4; the surface colours below stop at 1.
            const auto colour = [&](glm::vec3& c) { return vec<3>(t, k, c, 0.0f, 4.0f, true); };
            const auto surface = [&](glm::vec4& c) {
                // The file gives three numbers and alpha is fixed at 1. Reading into a local
                // leaves `c` untouched when one of them is bad.
                glm::vec3 rgb(c);
                if (!vec<3>(t, k, rgb, 0.0f, 1.0f, true)) return false;
                c = glm::vec4(rgb, 1.0f);
                return true;
            };
            bool ok = true;
            if (k == "sun_direction") {
                ok = vec<3>(t, k, l.sun_direction, -1.0f, 1.0f, true);
                // Rejects directions too short to be meaningful: [0.05, 0, 0.05] is about 0.07
                // long and fails. The vector is not normalised here.
                if (ok && glm::length(l.sun_direction) < 0.1f)
                    ok = fail(value, k, "must point somewhere");
            } else if (k == "sun_colour")
                ok = colour(l.sun_colour);
            else if (k == "sky_ambient")
                ok = colour(l.sky_ambient);
            else if (k == "ground_ambient")
                ok = colour(l.ground_ambient);
            else if (k == "horizon")
                ok = colour(l.horizon);
            else if (k == "zenith")
                ok = colour(l.zenith);
            else if (k == "fog_density")
                ok = scalar(t, k, l.fog_density, 0.0f, 1.0f, true);
            else if (k == "clouds")
                ok = scalar(t, k, l.clouds, 0.0f, 1.0f, true);
            else if (k == "ground")
                ok = surface(l.ground);
            else if (k == "wall")
                ok = surface(l.wall);
            else if (k == "crate")
                ok = surface(l.crate);
            else if (k == "barrier")
                ok = surface(l.barrier);
            else
                ok = fail(value, fmt::format("light.{}", k), "unknown field");
            if (!ok) return false;
        }
        return true;
    }

    // The size is the full extent around the origin, so the limit is half of it: in an arena 90
    // wide, x = 44.9 passes and x = 45 is refused. Only the point is tested, which for cover means
    // its centre and not its edges.
    bool inside(const Arena& a, glm::vec2 p, const toml::node& at, std::string_view field) {
        if (std::abs(p.x) >= a.size.x * 0.5f || std::abs(p.y) >= a.size.y * 0.5f)
            return fail(at, field,
                        fmt::format("({}, {}) is outside the walls of '{}'", p.x, p.y, a.name));
        return true;
    }

    // Fills `a` in place and may leave it half filled on failure. The name comes first because
    // later messages quote it.
    bool arena(const toml::table& t, Arena& a) {
        const std::optional<std::string> name = t["name"].value_exact<std::string>();
        if (!name || name->empty()) return fail(t, "name", "missing");
        a.name = *name;
        if (!vec<2>(t, "size", a.size, 10.0f, 1000.0f, true) ||
            !scalar(t, "wall_height", a.wall_height, 1.0f, 50.0f, true) ||
            !vec<2>(t, "tutorial_player", a.tutorial_player, -500.0f, 500.0f, true) ||
            !vec<2>(t, "tutorial_enemy", a.tutorial_enemy, -500.0f, 500.0f, true))
            return false;
        // The limits of 500 above only match the largest allowed size, 1000; the arena's own walls
        // decide here.
        if (!inside(a, a.tutorial_player, t, "tutorial_player") ||
            !inside(a, a.tutorial_enemy, t, "tutorial_enemy"))
            return false;
        if (const toml::node* l = t.get("light")) {
            if (!l->as_table()) return fail(*l, "light", "must be a table");
            if (!light(*l->as_table(), a.light)) return false;
        }
        if (const toml::node* d = t.get("dusk")) {
            if (!d->as_table()) return fail(*d, "dusk", "must be a table");
            // Unset fields keep the arena's daylight; the sky is always painted at dusk.
            Lighting dusk = a.light;
            // Read into the copy, so a.dusk is set only when the whole table passes, and stays
            // empty without a dusk table.
            if (!light(*d->as_table(), dusk)) return false;
            dusk.painted_sky = true;
            a.dusk = dusk;
        }
        if (const toml::node* s = t.get("sound")) {
            const toml::table* st = s->as_table();
            if (!st) return fail(*s, "sound", "must be a table");
            // Ties each key to the field it fills. Absent keys keep their defaults, and other keys
            // in this table are not looked at, unlike in the light tables.
            for (auto [key, field] :
                 {std::pair{"ground", &a.sound.ground}, std::pair{"room", &a.sound.room},
                  std::pair{"ambience", &a.sound.ambience}}) {
                const toml::node* v = st->get(key);
                if (!v) continue;
                const std::optional<std::string> text = v->value_exact<std::string>();
                if (!text) return fail(*v, std::string("sound.") + key, "must be a text");
                *field = *text;
            }
            // Tested after the loop, so an absent ground passes with its default, "dirt".
            if (a.sound.ground != "dirt" && a.sound.ground != "concrete")
                return fail(*st, "sound.ground", "must be \"dirt\" or \"concrete\"");
        }
        if (const toml::node* c = t.get("cover")) {
            const toml::array* list = c->as_array();
            if (!list) return fail(*c, "cover", "must be a list of [[arena.cover]] tables");
            for (const toml::node& n : *list) {
                const toml::table* ct = n.as_table();
                if (!ct) return fail(n, "cover", "must be a table");
                ArenaCover piece;
                if (!vec<2>(*ct, "at", piece.at, -500.0f, 500.0f, true) ||
                    !vec<3>(*ct, "size", piece.size, 0.1f, 100.0f, true) ||
                    !inside(a, piece.at, n, "cover.at"))
                    return false;
                // Left unset unless given, so that the builder can tell cover without a colour of
                // its own from white cover.
                if (ct->get("colour")) {
                    glm::vec3 rgb(1.0f);
                    if (!vec<3>(*ct, "colour", rgb, 0.0f, 1.0f, true)) return false;
                    piece.colour = rgb;
                }
                a.cover.push_back(piece);
            }
        }
        if (const toml::node* m = t.get("markers")) {
            const toml::array* list = m->as_array();
            if (!list) return fail(*m, "markers", "must be a list of [x, z] places");
            for (const toml::node& n : *list) {
                // The kind and the length are checked before the two elements are dereferenced.
                const toml::array* xz = n.as_array();
                glm::vec2 p(0.0f);
                if (!xz || xz->size() != 2) return fail(n, "markers", "each marker must be [x, z]");
                // The second number is a world z, held in p.y like the other ground places.
                if (!number(*xz->get(0), "markers", p.x, -500.0f, 500.0f) ||
                    !number(*xz->get(1), "markers", p.y, -500.0f, 500.0f) ||
                    !inside(a, p, n, "markers"))
                    return false;
                a.markers.push_back(p);
            }
        }
        // Rings add to the same list as the explicit markers and after them, so the markers keep
        // the first places in the order.
        if (const toml::node* r = t.get("rings")) {
            const toml::array* list = r->as_array();
            if (!list) return fail(*r, "rings", "must be a list of [[arena.rings]] tables");
            for (const toml::node& n : *list) {
                const toml::table* rt = n.as_table();
                if (!rt) return fail(n, "rings", "must be a table");
                float count = 0, radius = 0, phase = 0;
                if (!scalar(*rt, "count", count, 1.0f, 64.0f, true) ||
                    !scalar(*rt, "radius", radius, 1.0f, 500.0f, true) ||
                    !scalar(*rt, "phase", phase, -7.0f, 7.0f, false))
                    return false;
                // The fraction is dropped: a count of 6.7 gives 6 markers. The lower limit of 1
                // keeps the division below from being by zero.
                const int k = static_cast<int>(count);
                for (int i = 0; i < k; ++i) {
                    // Angles are in radians, measured from +z towards +x. Count 4, radius 10 and
                    // phase 0 give about (0, 10), (10, 0), (0, -10) and (-10, 0).
                    const float angle =
                        phase + 6.2831853f * static_cast<float>(i) / static_cast<float>(k);
                    const glm::vec2 p(radius * std::sin(angle), radius * std::cos(angle));
                    // One point beyond the walls fails the file: with that count and phase, radius
                    // 35 in an arena 60 wide stops at the second point, since 35 is over 30.
                    if (!inside(a, p, n, "rings")) return false;
                    a.markers.push_back(p);
                }
            }
        }
        // Counted after the rings, so a single ring of two is enough without a markers list.
        if (a.markers.size() < 2)
            return fail(t, "markers", fmt::format("'{}' needs at least two spawn markers", a.name));
        return true;
    }
};

// Declared ahead for the two loaders; the definition is in the unnamed namespace reopened below.
std::optional<std::vector<Arena>> arenas_from(const toml::table& root, const std::string& file,
                                              std::string& error);

} // namespace

std::optional<std::vector<Arena>> load_arenas(const std::filesystem::path& path,
                                              std::string& error) {
    const std::optional<toml::table> parsed = read_toml_file(path, error);
    if (!parsed) return std::nullopt;
    return arenas_from(*parsed, path.string(), error);
}

std::shared_ptr<const std::vector<Arena>> shared_arenas(const std::filesystem::path& path,
                                                        std::string& error) {
    // arenas_from is handed over as the function that makes the value, so its parameters must keep
    // the form this call expects.
    return shared_toml_value<std::vector<Arena>>(path, error, arenas_from);
}

namespace {

// All or nothing: one bad arena discards those already read.
std::optional<std::vector<Arena>> arenas_from(const toml::table& root, const std::string& file,
                                              std::string& error) {
    ArenaReader r{file, error};
    const toml::array* list = root["arena"].as_array();
    if (!list || list->empty()) {
        // Covers a missing key, a value that is no list and an empty list. There may be no node to
        // point at, so the line is given as 1.
        error = fmt::format("{}:1: arena: no [[arena]] tables", file);
        return std::nullopt;
    }
    std::vector<Arena> arenas;
    for (const toml::node& n : *list) {
        const toml::table* t = n.as_table();
        Arena a;
        if (!t) {
            r.fail(n, "arena", "must be a table");
            return std::nullopt;
        }
        if (!r.arena(*t, a)) return std::nullopt;
        // Names must be unique because arena_named stops at the first match and would never reach
        // a second arena of the same name.
        for (const Arena& before : arenas)
            if (before.name == a.name) {
                r.fail(n, "name", fmt::format("'{}' is named twice", a.name));
                return std::nullopt;
            }
        arenas.push_back(std::move(a));
    }
    return arenas;
}

} // namespace

std::filesystem::path arena_data_file() {
    return game_data_dir() / "arenas.toml";
}

// The result refers into `arenas`, so it lasts only as long as that vector is kept unchanged. The
// list must not be empty, since the fallback is its first element; a successful load has at least
// one.
const Arena& arena_named(const std::vector<Arena>& arenas, const std::string& name) {
    for (const Arena& a : arenas)
        if (a.name == name) return a;
    log_warning("there is no arena '{}'; the level is fought in '{}'", name, arenas.front().name);
    return arenas.front();
}

} // namespace th

/*
 * Reads a TOML list of models, and of arenas dressed with them, and refuses the whole file at the
 * first fault. `load` parses the file and hands each table to a `ManifestReader`, which checks it
 * and fills one entry. Models are read before arenas, because an arena names its models and is
 * checked against the finished list. A refusal leaves one message in the caller's `error` and
 * returns nothing, so a half-read list never gets out.
 */
#include "platform/assets/model_manifest.h"

#include "platform/app/game_data.h"
#include "platform/app/toml_file.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <utility>

namespace th {

namespace {

// Read both ways: `word` turns the file's word into a kind, and `is` turns a kind back into its
// word for a message. The array's size must grow with its rows.
constexpr std::array<std::pair<std::string_view, ModelEntry::Kind>, 5> kinds{{
    {"figure", ModelEntry::Kind::figure},
    {"held", ModelEntry::Kind::held},
    {"hands", ModelEntry::Kind::hands},
    {"prop", ModelEntry::Kind::prop},
    {"sky", ModelEntry::Kind::sky},
}};

constexpr std::array<std::pair<std::string_view, ModelEntry::Surface>, 5> surfaces{{
    {"ground", ModelEntry::Surface::ground},
    {"metal", ModelEntry::Surface::metal},
    {"wood", ModelEntry::Surface::wood},
    {"sand", ModelEntry::Surface::sand},
    {"flesh", ModelEntry::Surface::flesh},
}};

/// A model's file must stay in the list's folder: a plain name ending ".glb".
bool plain_glb_name(std::string_view f) {
    // Something must stand before the ending: ".glb" alone is 4 characters long and is refused.
    if (f.size() <= 4 || f.substr(f.size() - 4) != ".glb") return false;
    if (f.front() == '.') return false;
    // With no slash or backslash allowed, the name cannot lead into another folder. The cast is
    // needed because `isalnum` is undefined for negative values, which bytes above 127 become
    // where `char` is signed.
    for (char c : f)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

// Checks return false once `fail` has written the message, and callers stop there, so the first
// fault is the one reported. `error` refers to the caller's string, which must outlive the reader.
struct ManifestReader {
    std::string file;
    std::string& error;

    bool fail(const toml::node& at, std::string_view field, std::string_view problem) {
        error = fmt::format("{}:{}: {}: {}", file, at.source().begin.line, field, problem);
        return false;
    }

    bool text(const toml::table& t, std::string_view key, std::string& out) {
        const toml::node* n = t.get(key);
        // A missing key has no place of its own, so the message points at its table.
        if (!n) return fail(t, key, "missing");
        // Exact: a number or a date is refused, not turned into text.
        const auto v = n->value_exact<std::string>();
        if (!v || v->empty()) return fail(*n, key, "must be a text");
        out = *v;
        return true;
    }

    template <typename E, size_t N>
    bool word(const toml::table& t, std::string_view key,
              const std::array<std::pair<std::string_view, E>, N>& words, E& out) {
        std::string w;
        if (!text(t, key, w)) return false;
        for (const auto& [name, value] : words)
            if (name == w) {
                out = value;
                return true;
            }
        std::string allowed;
        for (const auto& [name, value] : words)
            allowed += fmt::format("{}\"{}\"", allowed.empty() ? "" : ", ", name);
        // `text` found the key above, so `get` cannot be null here.
        return fail(*t.get(key), key, fmt::format("'{}' is none of {}", w, allowed));
    }

    // Fills `m` from one table. Keys it does not ask for are passed over without a message, so a
    // misspelt optional key looks the same as an absent one.
    bool model(const toml::table& t, ModelEntry& m) {
        if (!text(t, "name", m.name) || !text(t, "file", m.file)) return false;
        if (!plain_glb_name(m.file))
            return fail(*t.get("file"), "file", "must be a plain file name ending .glb");
        if (!word(t, "kind", kinds, m.kind) || !word(t, "surface", surfaces, m.surface))
            return false;
        const toml::node* tri = t.get("max_triangles");
        if (!tri) return fail(t, "max_triangles", "missing");
        const auto budget = tri->value_exact<int64_t>();
        // The upper bound also makes the cast to `int` below lossless. 500 is accepted; 500.0 is
        // another TOML type and is refused.
        if (!budget || *budget < 1 || *budget > 1000000)
            return fail(*tri, "max_triangles", "must be a whole number from 1 to 1000000");
        m.max_triangles = static_cast<int>(*budget);
        if (const toml::node* a = t.get("animations")) {
            const toml::array* list = a->as_array();
            if (!list) return fail(*a, "animations", "must be a list of clip names");
            for (const toml::node& c : *list) {
                const auto name = c.value_exact<std::string>();
                if (!name || name->empty())
                    return fail(c, "animations", "must be a list of clip names");
                for (const std::string& before : m.animations)
                    if (before == *name)
                        return fail(c, "animations", fmt::format("'{}' is listed twice", *name));
                m.animations.push_back(*name);
            }
        }
        // Optional here, but `dressing` insists on it for a model used as floor or wall.
        if (const toml::node* s = t.get("size")) {
            const toml::array* list = s->as_array();
            if (!list || list->size() != 3) return fail(*s, "size", "must be a list of 3 numbers");
            glm::vec3 v;
            for (int i = 0; i < 3; ++i) {
                const toml::node& c = *list->get(static_cast<size_t>(i));
                std::optional<double> d;
                // TOML keeps whole numbers and decimals apart, so both are tried and 2 and 2.0
                // mean the same.
                if (auto k = c.value_exact<int64_t>())
                    d = static_cast<double>(*k);
                else if (auto f = c.value_exact<double>())
                    d = *f;
                // Written as "not within the range" so that nan, which TOML allows and which fails
                // every comparison, is refused too.
                if (!d || !(*d > 0.0 && *d <= 1000.0))
                    return fail(c, "size", "must be metres above 0, at most 1000");
                v[i] = static_cast<float>(*d);
            }
            m.size = v;
        }
        return true;
    }

    /// A model named by `key` of `t`, which the list must hold with kind `kind`.
    bool model_of(const toml::table& t, std::string_view key, const ModelManifest& list,
                  ModelEntry::Kind kind, std::string& out) {
        if (!text(t, key, out)) return false;
        return is(*t.get(key), key, list, kind, out);
    }

    // `at` is the node the message points at; for a cover list it is the single item, so the line
    // is right in a list spread over several.
    bool is(const toml::node& at, std::string_view key, const ModelManifest& list,
            ModelEntry::Kind kind, const std::string& name) {
        const ModelEntry* m = list.find(name);
        if (!m) return fail(at, key, fmt::format("there is no model '{}'", name));
        if (m->kind != kind) {
            std::string_view want;
            for (const auto& [word, value] : kinds)
                if (value == kind) want = word;
            return fail(at, key, fmt::format("'{}' is not a \"{}\" model", name, want));
        }
        return true;
    }

    bool dressing(const toml::table& t, const ModelManifest& list, ArenaDressing& d) {
        using K = ModelEntry::Kind;
        if (!text(t, "name", d.arena) || !model_of(t, "sky", list, K::sky, d.sky) ||
            !model_of(t, "floor", list, K::prop, d.floor) ||
            !model_of(t, "wall", list, K::prop, d.wall) ||
            !model_of(t, "soldier", list, K::figure, d.soldier))
            return false;
        // `model_of` has already found this name in the list, so `find` cannot return null.
        if (!list.find(d.floor)->size)
            return fail(*t.get("floor"), "floor", "the model needs a size to be laid");
        if (!list.find(d.wall)->size)
            return fail(*t.get("wall"), "wall", "the model needs a size to be laid");
        const toml::node* c = t.get("cover");
        if (!c) return fail(t, "cover", "missing");
        const toml::array* a = c->as_array();
        if (!a || a->empty()) return fail(*c, "cover", "must be a list of prop names");
        for (const toml::node& n : *a) {
            const auto name = n.value_exact<std::string>();
            if (!name) return fail(n, "cover", "must be a list of prop names");
            // An empty name needs no check of its own: no model can have one, so the lookup
            // refuses it. A prop listed twice is kept twice.
            if (!is(n, "cover", list, K::prop, *name)) return false;
            d.cover.push_back(*name);
        }
        return true;
    }
};

} // namespace

const ArenaDressing* ModelManifest::dressing(std::string_view arena) const {
    for (const ArenaDressing& d : dressings_)
        if (d.arena == arena) return &d;
    return nullptr;
}

// The pointer leads into the manifest's own list, so it must not be kept past a change to that
// list or its end. Null when no model has the name.
const ModelEntry* ModelManifest::find(std::string_view name) const {
    for (const ModelEntry& m : models_)
        if (m.name == name) return &m;
    return nullptr;
}

std::optional<ModelManifest> ModelManifest::load(const std::filesystem::path& path,
                                                 std::string& error) {
    const std::string file = path.string();
    const std::optional<toml::table> parsed = read_toml_file(path, error);
    if (!parsed) return std::nullopt;
    const toml::array* list = (*parsed)["model"].as_array();
    if (!list || list->empty()) {
        error = fmt::format("{}:1: model: no [[model]] tables", file);
        return std::nullopt;
    }
    ManifestReader r{file, error};
    ModelManifest out;
    out.folder_ = path.parent_path();
    for (const toml::node& n : *list) {
        const toml::table* t = n.as_table();
        if (!t) {
            r.fail(n, "model", "must be a table");
            return std::nullopt;
        }
        ModelEntry m;
        if (!r.model(*t, m)) return std::nullopt;
        // Looked up before the entry is added, or it would find itself.
        if (out.find(m.name)) {
            r.fail(n, "name", fmt::format("'{}' is named twice", m.name));
            return std::nullopt;
        }
        out.models_.push_back(std::move(m));
    }
    // Arenas are optional: without the key the list holds models only.
    if (const toml::node* arenas = parsed->get("arena")) {
        const toml::array* a = arenas->as_array();
        if (!a) {
            r.fail(*arenas, "arena", "must be [[arena]] tables");
            return std::nullopt;
        }
        for (const toml::node& n : *a) {
            const toml::table* t = n.as_table();
            ArenaDressing d;
            if (!t) {
                r.fail(n, "arena", "must be a table");
                return std::nullopt;
            }
            if (!r.dressing(*t, out, d)) return std::nullopt;
            // Comes after the reader has run, since that is what fills `d.arena`.
            if (out.dressing(d.arena)) {
                r.fail(n, "name", fmt::format("arena '{}' is dressed twice", d.arena));
                return std::nullopt;
            }
            out.dressings_.push_back(std::move(d));
        }
    }
    return out;
}

std::filesystem::path model_manifest_file() {
    return game_data_dir() / "models" / "models.toml";
}

std::string_view surface_name(ModelEntry::Surface s) {
    for (const auto& [name, value] : surfaces)
        if (value == s) return name;
    // Reached only by a value that has no row in `surfaces`.
    return "ground";
}

} // namespace th

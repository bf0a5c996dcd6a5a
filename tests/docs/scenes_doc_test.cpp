// docs/scenes.md lists every button a player can press in every scene, with what it calls. This
// keeps the list true: every listed path exists, is a button and is bound as listed, and every
// button of every listed scene is in the list; the same for what a development run (--dev) adds,
// with its immediate-mode screens open.
#include "app/scene_registry.h"
#include "economy/store.h"
#include "economy/store1.h"
#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace th {
namespace {

struct Row {
    int line;
    std::string path;
    std::set<std::string> calls; // "Class.operation" of each binding
};

/// The doc's rows by scene: those of the plain run, or with `development` those a development run
/// (--dev) adds.
std::map<std::string, std::vector<Row>> read_doc(bool development = false) {
    std::ifstream in(std::string(TARNHOLLOW_SOURCE_DIR) + "/docs/scenes.md");
    std::map<std::string, std::vector<Row>> out;
    const std::regex heading(development ? R"re(^## Development run: scene "([^"]+)")re"
                                         : R"re(^## Scene "([^"]+)")re");
    const std::regex row(R"re(^\| `([^`]+)` \| (.*) \|\s*$)re");
    const std::regex call("`([A-Za-z0-9_]+\\.[A-Za-z0-9_]+)`");
    std::string scene, text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        std::smatch m;
        if (std::regex_search(text, m, heading)) {
            scene = m[1];
            out[scene];
        } else if (text.rfind("## ", 0) == 0)
            scene.clear();
        else if (!scene.empty() && std::regex_match(text, m, row)) {
            Row r{n, m[1], {}};
            const std::string calls = m[2];
            for (auto it = std::sregex_iterator(calls.begin(), calls.end(), call);
                 it != std::sregex_iterator(); ++it)
                r.calls.insert((*it)[1]);
            out[scene].push_back(r);
        }
    }
    return out;
}

std::string path_of(const SceneObject& o) {
    return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name();
}

void buttons_below(SceneObject& o, std::set<std::string>& out) {
    if (o.get<Button>()) out.insert(path_of(o));
    for (const auto& c : o.children())
        buttons_below(*c, out);
}

/// Every row's path is a button bound as listed, and every button of the scene is listed (in
/// `rows` or among `also`).
void check_rows(Engine& engine, const std::vector<Row>& rows, std::set<std::string> also) {
    std::set<std::string>& listed = also;
    for (const Row& r : rows) {
        listed.insert(r.path);
        SceneObject* o = engine.find_path(r.path);
        ASSERT_NE(o, nullptr) << "docs/scenes.md:" << r.line << ": no object " << r.path;
        const Button* b = o->get<Button>();
        ASSERT_NE(b, nullptr) << "docs/scenes.md:" << r.line << ": " << r.path
                              << " is not a button";
        std::set<std::string> bound;
        for (const Binding* binding : b->on_click.bindings()) {
            EXPECT_TRUE(binding->resolves()) << r.path << ": " << binding->problem();
            if (const Behaviour* t = binding->target.get())
                bound.insert(std::string(t->type_name()) + "." + binding->operation);
        }
        EXPECT_EQ(bound, r.calls) << "docs/scenes.md:" << r.line << ": " << r.path;
    }
    std::set<std::string> present;
    for (SceneObject* root : engine.roots())
        buttons_below(*root, present);
    for (const std::string& p : present)
        EXPECT_TRUE(listed.count(p)) << "button not in docs/scenes.md: " << p;
}

TEST(ScenesDoc, EveryPressablePathIsListedExistsAndIsBoundAsListed) {
    const auto doc = read_doc();
    ASSERT_FALSE(doc.empty()) << "docs/scenes.md has no scene tables";
    for (const auto& [scene, rows] : doc) {
        SCOPED_TRACE(scene);
        auto store = PrefStore::in_memory();
        Prefs::install(store.get());
        Random::seed(1);
        Time::set_scale(1.0f);
        {
            LogCapture quiet;
            Engine engine;
            register_game_scenes(engine);
            ASSERT_TRUE(engine.has_scene(scene));
            engine.start_scene(scene);
            check_rows(engine, rows, {});
        }
        Prefs::install(nullptr);
    }
}

/// What a development run draws in immediate mode once its screens are open: both classic
/// stores of a level open, each with its not-enough-coins picture up, and a frame for every
/// screen to draw.
void open_development_screens(Engine& engine, HeadlessBackend& backend) {
    for (store* s : engine.find_objects_of_type<store>()) {
        s->open_store();
        s->show_not_enough_propmt = true;
    }
    for (store1* s : engine.find_objects_of_type<store1>()) {
        s->open_store();
        s->show_not_enough_propmt = true;
    }
    backend.frames(2);
}

TEST(ScenesDoc, EveryPathADevelopmentRunAddsIsListedExistsAndIsBoundAsListed) {
    const auto doc = read_doc(true);
    const auto plain = read_doc();
    ASSERT_FALSE(doc.empty()) << "docs/scenes.md has no development tables";
    for (const auto& [scene, rows] : doc) {
        SCOPED_TRACE(scene);
        auto saved = PrefStore::in_memory();
        Prefs::install(saved.get());
        Random::seed(1);
        Time::set_scale(1.0f);
        Application::set_development_build(true);
        {
            LogCapture quiet;
            Engine engine;
            register_game_scenes(engine);
            HeadlessBackend backend(engine);
            ASSERT_TRUE(engine.has_scene(scene));
            engine.start_scene(scene);
            open_development_screens(engine, backend);
            std::set<std::string> also;
            if (const auto it = plain.find(scene); it != plain.end())
                for (const Row& r : it->second)
                    also.insert(r.path);
            check_rows(engine, rows, also);
        }
        Application::set_development_build(false);
        Application::reset();
        Prefs::install(nullptr);
    }
}

} // namespace
} // namespace th

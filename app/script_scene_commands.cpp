// Script commands that look at the scene: which one runs, what is shown, what it reads.
#include "app/script_command.h"

#include "localisation/language_changer_manager.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/services/localisation_package.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/language_data.h"

#include <fmt/format.h>

#include <cmath>

namespace th {

namespace {

// Checks the running scene by name and the objects in it by path: whether they are active, and
// what text, colour or fill they show. It can also switch the language. Path commands resolve
// their object through c.object and answer bad with its reason when there is none, while a value
// that differs is reported through c.expect. label and graphic choose which component of the
// object is read.
ScriptDriver::Result expect_scene(ScriptCall& c) {
    if (c.words().size() != 1) return c.bad("expect-scene takes one scene name");
    return c.expect(c.engine.active_scene() == c.words()[0],
                    fmt::format("the scene is '{}'", c.engine.active_scene()));
}

// Shared by expect-active and expect-inactive, with `want` as the state asked for. An object that
// is not found is bad in both cases, so a mistyped path cannot pass as inactive.
ScriptDriver::Result expect_shown(ScriptCall& c, bool want) {
    // Takes the command's name from the script line, so the message fits whichever of the two was
    // used.
    if (c.words().size() != 1) return c.bad(c.line.command + " takes one object path");
    std::string why;
    SceneObject* o = c.object(c.words()[0], why);
    if (!o) return c.bad(why);
    return c.expect(
        o->active_in_hierarchy() == want,
        fmt::format("'{}' is {}", c.words()[0], o->active_in_hierarchy() ? "active" : "hidden"));
}
ScriptDriver::Result expect_active(ScriptCall& c) {
    return expect_shown(c, true);
}
ScriptDriver::Result expect_inactive(ScriptCall& c) {
    return expect_shown(c, false);
}

/// The text label on the object at the first argument, or the first one below it.
TextLabel* label(ScriptCall& c, std::string& why) {
    // Reads the first word without a test, so callers must have made sure there is one.
    SceneObject* o = c.object(c.words()[0], why);
    if (!o) return nullptr;
    TextLabel* t = o->get_in_children<TextLabel>(true);
    // `why` is filled on both ways to null: here for an object without text, and by c.object for a
    // missing object.
    if (!t) why = fmt::format("'{}' has no text", c.words()[0]);
    return t;
}

ScriptDriver::Result expect_text(ScriptCall& c) {
    if (c.words().empty()) return c.bad("expect-text takes an object path and a text");
    std::string why;
    TextLabel* t = label(c, why);
    if (!t) return c.bad(why);
    // Compares the whole text with the rest of the line, as plain characters and not as a pattern.
    return c.expect(t->text == c.rest(1), fmt::format("the text is \"{}\"", t->text));
}

ScriptDriver::Result expect_text_match(ScriptCall& c) {
    if (c.words().size() < 2) return c.bad("expect-text-match takes an object path and a pattern");
    std::string why;
    TextLabel* t = label(c, why);
    if (!t) return c.bad(why);
    ScriptDriver::Result bad = ScriptDriver::passed;
    const auto pattern = c.pattern(1, bad);
    if (!pattern) return bad;
    const bool held = c.found(*pattern, t->text, bad);
    // Comes before the result is used, because an undecided match also leaves `held` without
    // meaning.
    if (bad != ScriptDriver::passed) return bad;
    return c.expect(held, fmt::format("the text is \"{}\"", t->text));
}

ScriptDriver::Result print_text(ScriptCall& c) {
    if (c.words().size() != 1) return c.bad("print-text takes one object path");
    std::string why;
    TextLabel* t = label(c, why);
    if (!t) return c.bad(why);
    c.out << t->text << "\n";
    return c.passed();
}

/// The picture on the object at PATH: its image, else its text label.
UiGraphic* graphic(SceneObject& o) {
    // The image wins when the object has both. Unlike label, this does not look at children, and
    // it gives null when the object has neither.
    if (Image* i = o.get<Image>()) return i;
    return o.get<TextLabel>();
}

ScriptDriver::Result expect_colour(ScriptCall& c) {
    const auto& w = c.words();
    std::optional<double> rgb[3];
    // The size test is part of the loop condition: with any count but four no word is read, all
    // three numbers stay empty and the next check refuses the line.
    for (int i = 0; i < 3 && w.size() == 4; ++i)
        rgb[i] = script_number(w[i + 1]);
    if (!rgb[0] || !rgb[1] || !rgb[2])
        return c.bad("expect-colour takes an object path and red, green, blue from 0 to 255");
    std::string why;
    SceneObject* o = c.object(w[0], why);
    if (!o) return c.bad(why);
    UiGraphic* g = graphic(*o);
    if (!g) return c.bad(fmt::format("'{}' has no image or text", w[0]));
    // The stored parts run from 0 to 1 and are scaled to 255, with one step of tolerance: 0.5
    // becomes 127.5 and matches both 127 and 128. Alpha is not compared.
    bool same = true;
    for (int i = 0; i < 3; ++i)
        same = same && std::abs(g->colour[i] * 255.0 - *rgb[i]) <= 1.0;
    return c.expect(same, fmt::format("the colour is {:.0f} {:.0f} {:.0f}", g->colour.r * 255.0f,
                                      g->colour.g * 255.0f, g->colour.b * 255.0f));
}

ScriptDriver::Result expect_fill(ScriptCall& c) {
    const auto& w = c.words();
    const auto want = w.size() == 2 ? script_number(w[1]) : std::nullopt;
    if (!want) return c.bad("expect-fill takes an object path and a fill from 0 to 1");
    std::string why;
    SceneObject* o = c.object(w[0], why);
    if (!o) return c.bad(why);
    Image* i = o->get<Image>();
    if (!i) return c.bad(fmt::format("'{}' has no image", w[0]));
    // The fill may differ by 0.005, so 0.75 accepts 0.752 but not 0.76; the message shows three
    // decimals to make such differences visible.
    return c.expect(std::abs(i->fill_amount() - *want) <= 0.005,
                    fmt::format("the fill is {:.3f}", i->fill_amount()));
}

/// Picks a language as the chooser's button does: stores its number, makes it the package's current
/// language and has the live manager load its table; the labels that show read it at once.
ScriptDriver::Result language(ScriptCall& c) {
    if (c.words().size() != 1)
        return c.bad("language takes a language name or number (data/lang/languages.toml)");
    const std::vector<LanguageEntry> languages = game_languages();
    const std::string& want = c.words()[0];
    // A word that reads as a whole number is taken as the number, and names are searched only
    // otherwise. The search stops at the first equal name.
    std::optional<int> number = script_whole(want);
    for (size_t n = 0; !number && n < languages.size(); ++n)
        if (languages[n].name == want) number = static_cast<int>(n);
    // The number may come straight from the script, so it is checked against the list before it
    // serves as an index. With three languages, 0 to 2 are accepted.
    if (!number || *number < 0 || static_cast<size_t>(*number) >= languages.size()) {
        std::string names;
        for (const LanguageEntry& l : languages)
            names += (names.empty() ? "" : ", ") + l.name;
        return c.bad(fmt::format("no language '{}'; the languages are {} (or their numbers from 0)",
                                 want, names));
    }
    // Looked up before anything is written, so a command refused here leaves the saved choice and
    // the current language as they were.
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    if (!manager) return c.bad("no language manager runs yet");
    keys::language_selected.write(*number);
    LocalisationPackage::set_current_language(languages[static_cast<size_t>(*number)].name);
    // Called last: it takes no argument, so the new choice has to be in place before the manager
    // is told of a change.
    manager->language_has_been_changed();
    return c.passed();
}

} // namespace

ScriptCommands scene_script_commands() {
    return {
        {"expect-scene", expect_scene},
        {"expect-active", expect_active},
        {"expect-inactive", expect_inactive},
        {"expect-text", expect_text},
        {"expect-text-match", expect_text_match},
        {"print-text", print_text},
        {"expect-colour", expect_colour},
        {"expect-fill", expect_fill},
        {"language", language},
    };
}

} // namespace th

// Script commands that look at the scene: which one runs, what is shown, what it reads.
#include "app/script_command.h"

#include "platform/core/engine.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

namespace th {

namespace {

ScriptDriver::Result expect_scene(ScriptCall& c) {
    if (c.words().size() != 1) return c.bad("expect-scene takes one scene name");
    return c.expect(c.engine.active_scene() == c.words()[0], fmt::format("the scene is '{}'", c.engine.active_scene()));
}

ScriptDriver::Result expect_shown(ScriptCall& c, bool want) {
    if (c.words().size() != 1) return c.bad(c.line.command + " takes one object path");
    std::string why;
    SceneObject* o = c.object(c.words()[0], why);
    if (!o) return c.bad(why);
    return c.expect(o->active_in_hierarchy() == want,
                    fmt::format("'{}' is {}", c.words()[0], o->active_in_hierarchy() ? "active" : "hidden"));
}
ScriptDriver::Result expect_active(ScriptCall& c) { return expect_shown(c, true); }
ScriptDriver::Result expect_inactive(ScriptCall& c) { return expect_shown(c, false); }

ScriptDriver::Result expect_text(ScriptCall& c) {
    if (c.words().empty()) return c.bad("expect-text takes an object path and a text");
    std::string why;
    SceneObject* o = c.object(c.words()[0], why);
    if (!o) return c.bad(why);
    TextLabel* t = o->get_in_children<TextLabel>(true);
    if (!t) return c.bad(fmt::format("'{}' has no text", c.words()[0]));
    return c.expect(t->text == c.rest(1), fmt::format("the text is \"{}\"", t->text));
}

} // namespace

ScriptCommands scene_script_commands() {
    return {
        {"expect-scene", expect_scene},
        {"expect-active", expect_active},
        {"expect-inactive", expect_inactive},
        {"expect-text", expect_text},
    };
}

} // namespace th

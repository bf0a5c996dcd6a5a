/*
 * Joins the tables of the command groups into one list at the first call, then finds a command by
 * walking that list from the front. The list is not changed once built, so pointers into it stay
 * valid, and of two rows with the same name the earlier group's wins.
 */
#include "app/script_command.h"

namespace th {

const ScriptCommands& script_commands() {
    static const ScriptCommands all = [] {
        ScriptCommands c;
        for (ScriptCommands (*group)() : {
                 time_script_commands,
                 control_script_commands,
                 pref_script_commands,
                 scene_script_commands,
                 record_script_commands,
                 ad_script_commands,
                 promo_script_commands,
                 shop_script_commands,
             }) {
            const ScriptCommands g = group();
            c.insert(c.end(), g.begin(), g.end());
        }
        return c;
    }();
    return all;
}

const ScriptCommand* find_script_command(std::string_view name) {
    for (const ScriptCommand& c : script_commands())
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace th

#pragma once
// The script language's commands: one row per command (name and what to run). Each group of
// commands lives in its own file (script_*_commands.cpp) with one row per command in its table;
// `script_commands` joins the groups. A new command is one row and one function in its group,
// and one line in docs/scripting.md (a test checks that every command is documented and used in
// a scenario under tests/scenarios).
#include "app/script_call.h"

#include <string_view>
#include <vector>

namespace th {

struct ScriptCommand {
    std::string_view name;
    ScriptDriver::Result (*run)(ScriptCall& call);
};

using ScriptCommands = std::vector<ScriptCommand>;

// The groups, in the order of docs/scripting.md.
ScriptCommands time_script_commands();
ScriptCommands control_script_commands();
ScriptCommands pref_script_commands();
ScriptCommands scene_script_commands();
ScriptCommands record_script_commands();
ScriptCommands ad_script_commands();
ScriptCommands promo_script_commands();
ScriptCommands shop_script_commands();

/// Every command of the language, by name.
const ScriptCommand* find_script_command(std::string_view name);
/// Every command of the language.
const ScriptCommands& script_commands();

} // namespace th

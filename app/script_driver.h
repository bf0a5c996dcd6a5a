#pragma once
// Plays the game from a script, one command a line, through the controls a player uses. The
// language is described in docs/scripting.md; its commands are in script_command.h. Results: 0
// when every expectation held, 1 when one failed, 2 when the script cannot run (unknown command,
// missing object, bad argument); the message names the line.
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace th {

class ScriptDriver {
  public:
    enum Result { passed = 0, expectation_failed = 1, cannot_run = 2 };
    /// Largest script file read, in bytes.
    static constexpr std::size_t max_script_bytes = 16 * 1024 * 1024;

    /// `out` receives what printing commands print; `err` the failure message.
    ScriptDriver(Engine& engine, HeadlessBackend& backend, std::ostream& out, std::ostream& err);
    /// Runs the script read from `in` (named `name` in messages) to its end, a quit, or the first
    /// failure.
    Result run(std::istream& in, const std::string& name);

  private:
    Engine& engine_;
    HeadlessBackend& backend_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace th

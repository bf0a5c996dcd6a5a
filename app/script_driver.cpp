/*
 * Reads a script line by line, parses each line, looks its command up and runs it, ending at the
 * first result other than `passed`. One session lives for the whole run and is handed to each
 * command in turn, which is how a command sees what earlier ones left behind. Log lines are copied
 * into that session by a sink installed for the length of the run. End of input, `session.quit`
 * and a quit request all end it as passed.
 */
#include "app/script_driver.h"

#include "app/script_call.h"
#include "app/script_command.h"
#include "platform/app/application.h"
#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/core/log.h"

#include <fmt/format.h>

namespace th {

ScriptDriver::ScriptDriver(Engine& engine, HeadlessBackend& backend, std::ostream& out,
                           std::ostream& err)
    : engine_(engine), backend_(backend), out_(out), err_(err) {}

ScriptDriver::Result ScriptDriver::run(std::istream& in, const std::string& name) {
    ScriptSession session;
    // Sounds and links from before the script are not its to check.
    if (auto* device = dynamic_cast<RecordingAudioDevice*>(&AudioDevice::current()))
        session.sounds_seen = device->recorded();
    if (auto* opener = dynamic_cast<RecordedLinkOpener*>(&LinkOpener::current()))
        session.links_seen = opener->recorded();
    // The log is kept for expect-log and still reaches where it went before.
    Log::Sink previous;
    // The lambda holds `previous` by reference: it gets its value when `set_sink` returns, and the
    // sink reads it at each later log line.
    previous = Log::set_sink([&](LogLevel level, std::string_view text) {
        // A long script keeps the newest lines only.
        if (session.log.size() >= ScriptSession::max_log_lines)
            session.log.erase(session.log.begin(),
                              session.log.begin() + ScriptSession::max_log_lines / 2);
        // At 8192 lines the oldest 4096 have just gone in one erase, so the remaining lines are
        // shifted once in 4096 calls.
        session.log.emplace_back(text);
        if (previous)
            previous(level, text);
        else
            Log::to_stderr(level, text);
    });
    // The sink refers to locals of this function, so it must be gone before they are. Being
    // declared after them, `restore` is destroyed first, on each return path.
    struct Restore {
        Log::Sink& previous;
        ~Restore() { Log::set_sink(std::move(previous)); }
    } restore{previous};

    std::string text;
    int number = 0;
    while (!session.quit && std::getline(in, text)) {
        ++number;
        std::string error;
        const std::optional<ScriptLine> line = ScriptLine::parse(text, number, error);
        if (!line) continue;
        ScriptCall call(engine_, backend_, out_, err_, name, *line, session);
        // Tested only now because `bad` needs the call to print the line; an open quote still
        // yields a line.
        if (!error.empty()) return call.bad(error);
        const ScriptCommand* command = find_script_command(line->command);
        if (!command) return call.bad(fmt::format("unknown command '{}'", line->command));
        if (const Result r = command->run(call); r != passed) return r;
        if (Application::quit_requested()) break;
    }
    return passed;
}

} // namespace th

#pragma once
// The remote configuration service: the game's settings that its makers change without a new
// build. A fetch reads them from a settings file (`remote_config.toml` in the data folder) or, when
// an address is set, from an http(s) address, and tells every subscribed handler at the start of a
// later frame; a fetch never holds up a frame. Reads give the value of the last completed fetch,
// or the default when the key is absent or is not of the kind asked for.
//
// The text, from the file or the address, is TOML: `Priority = 1`. An address that answers slowly,
// endlessly or with an error fails within the time and size limits and reads as absent. A text that
// does not parse, a value of the wrong kind, a missing file or a failed request are each logged in
// one line and read as absent.
#include "platform/core/hook_event.h"
#include "platform/web/web_request.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace th {

class RemoteConfig {
  public:
    static RemoteConfig& instance();

    /// Reads the settings from `path` at every fetch.
    void use_file(const std::filesystem::path& path) { file_ = path; }
    const std::filesystem::path& file() const { return file_; }
    /// Fetches the settings from this http(s) address (through the game's web client) instead of
    /// the file; empty goes back to the file.
    void use_url(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    /// What a fetch from the address may take: a few lines of text, in a few seconds.
    WebLimits limits = default_limits();
    static WebLimits default_limits();

    /// Subscribes a fetch-completed handler; the id unsubscribes it.
    HookEvent::Id subscribe(std::function<void()> handler) {
        return completed_.subscribe(std::move(handler));
    }
    void unsubscribe(HookEvent::Id id) { completed_.unsubscribe(id); }
    size_t subscribers() const { return completed_.size(); }

    /// Starts a fetch; the handlers run at the start of a later frame, once it is done.
    void fetch();
    /// Fetches started and not yet completed.
    int fetching() const { return fetching_; }

    /// The integer at `key` of the last completed fetch (an override wins), else `def`.
    int get_int(std::string_view key, int def = 0) const;
    /// Sets `key` to `value` over whatever the source says (scripts and tests).
    void set_override(std::string_view key, int value) { overrides_[std::string(key)] = value; }
    void clear_overrides() { overrides_.clear(); }

    /// Reads the integers of a configuration text; every problem is logged in one line naming
    /// `source`.
    static std::map<std::string, int, std::less<>> parse(std::string_view text,
                                                         std::string_view source);

    /// Forgets the source, the values, the handlers and any fetch (program start and tests).
    void reset();

  private:
    void complete(std::map<std::string, int, std::less<>> values);

    void fetch_file(uint64_t generation);
    void fetch_url(uint64_t generation);

    std::filesystem::path file_;
    std::string url_;
    HookEvent completed_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, int, std::less<>> overrides_;
    int fetching_ = 0;
    uint64_t generation_ = 0;
};

} // namespace th

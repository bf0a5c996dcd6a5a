#pragma once
// The desktop's link opener: hands an address to the desktop's opener program (`xdg-open`) as a
// separate process, the address as one argument of its own, never through a shell. Only web
// addresses (http, https with a host) and the store addresses the game uses ("market:",
// "itms-apps:", "itms-appss:", "amzn:") are opened; anything else, and any address holding
// spaces or control characters, is refused with a log line. Each opener runs in a session of its
// own and is never waited for: finished ones are reaped on the next `open` and when this opener
// goes, and one still running when the game quits carries on by itself.
#include "platform/app/link_opener.h"

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace th {

class DesktopLinkOpener : public LinkOpener {
  public:
    /// Opens with `program`, found on the PATH unless it holds a '/'.
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopLinkOpener() override;
    DesktopLinkOpener(const DesktopLinkOpener&) = delete;
    DesktopLinkOpener& operator=(const DesktopLinkOpener&) = delete;

    bool open(std::string_view address) override;

    /// True when `address` is one the game may open (see the head of this file).
    static bool allowed(std::string_view address);
    /// The argument vector the opener is started with: the program, then the address.
    std::vector<std::string> arguments(std::string_view address) const;
    /// Process ids of openers started and not yet seen to finish.
    const std::vector<pid_t>& running() const { return running_; }
    /// Waits for every opener started to finish (tests).
    void wait_all();

  private:
    void reap();

    std::string program_;
    std::vector<pid_t> running_;
};

} // namespace th

#pragma once
// The platform's share call: hands a headline, a subject and a text to whatever shares on this
// platform. The backend installs the one that does the work (the desktop copies the text to the
// clipboard and says so in the window); until one is installed, shares are recorded.
#include <cstddef>
#include <string>
#include <vector>

namespace th {

class ShareService {
  public:
    struct Shared {
        std::string headline;
        std::string subject;
        std::string text;
    };
    virtual ~ShareService() = default;
    virtual void share(const std::string& headline, const std::string& subject,
                       const std::string& text) = 0;

    /// The installed service (the built-in recorder when none is installed).
    static ShareService& current();
    /// Installs `service` (not owned; null puts the built-in recorder back).
    static void install(ShareService* service);
    /// Shares the built-in recorder keeps: an endless headless run must not grow without bound,
    /// so past it the older half is forgotten.
    static constexpr size_t max_recorded = 256;
    /// What the built-in recorder received, oldest first: the newest `max_recorded` at most.
    static std::vector<Shared>& recorded();
};

} // namespace th

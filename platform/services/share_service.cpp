/*
 * Passes shares to the installed service, or to a built-in recorder that logs them and keeps them
 * in one list shared through `recorded`.
 */
#include "platform/services/share_service.h"

#include "platform/core/log.h"

namespace th {

namespace {
class RecordedShareService : public ShareService {
  public:
    void share(const std::string& headline, const std::string& subject,
               const std::string& text) override {
        log_info("shared: {} | {} | {}", headline, subject, text);
        std::vector<Shared>& kept = ShareService::recorded();
        // Trimmed before the append: at 256 entries the oldest 128 go, and the new one makes 129,
        // so the list never passes the limit here.
        if (kept.size() >= max_recorded) kept.erase(kept.begin(), kept.begin() + max_recorded / 2);
        kept.push_back({headline, subject, text});
    }
};
RecordedShareService recorder;
ShareService* installed = nullptr;
} // namespace

ShareService& ShareService::current() {
    return installed ? *installed : recorder;
}
void ShareService::install(ShareService* service) {
    installed = service;
}
std::vector<ShareService::Shared>& ShareService::recorded() {
    static std::vector<Shared> list;
    return list;
}

} // namespace th

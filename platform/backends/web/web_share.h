#pragma once
// Sharing in the browser: the share sheet of the Web Share API where the browser has one, else
// the text goes to the clipboard; the page shows a short notice of what happened.
#include "platform/services/share_service.h"

namespace th {

class WebShare : public ShareService {
  public:
    void share(const std::string& headline, const std::string& subject,
               const std::string& text) override;
};

} // namespace th

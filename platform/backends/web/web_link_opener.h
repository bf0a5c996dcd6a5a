#pragma once
// Links in the browser: an http or https address opens in a new tab, without giving that page a
// hold on the game's (noopener). Other addresses are refused.
#include "platform/app/link_opener.h"

namespace th {

class WebLinkOpener : public LinkOpener {
  public:
    bool open(std::string_view address) override;
};

} // namespace th

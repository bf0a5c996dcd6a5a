/*
 * Creates the folder with mkdtemp, which picks a free name and makes the folder in one step, and
 * reports failure through an empty path, without exceptions from the filesystem calls.
 */
#include "platform/core/temp_folder.h"

#include <stdlib.h>

#include <string>

namespace th {

TempFolder::TempFolder(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the chosen characters over the X's in place, so pattern is the real path once
    // it succeeds.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

} // namespace th

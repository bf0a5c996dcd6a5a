#pragma once
// A new, empty folder of its own under the system's temporary folder (named after `prefix` and six
// random characters, readable by its owner only), removed with everything in it when this goes.
// Its path is empty when no such folder could be made.
#include <filesystem>
#include <string_view>

namespace th {

class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace th

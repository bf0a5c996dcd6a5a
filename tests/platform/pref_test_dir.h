#pragma once
// A temporary data folder for saved-state tests, removed (with everything in it) afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

namespace th::testing {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnhollow-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have left parts read-only; give them back before removing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The store file inside the folder.
    std::filesystem::path store_file() const { return path_ / "saved_state.db"; }

  private:
    std::filesystem::path path_;
};

} // namespace th::testing

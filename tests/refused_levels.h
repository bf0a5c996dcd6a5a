#pragma once
// The game's data folder with a designer's broken level table in it: every other file is the
// shipped one (linked), data/levels.toml holds `table`. Installed for the life of this object.
#include "platform/app/game_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace th::testing {

class BrokenLevelTable {
  public:
    explicit BrokenLevelTable(const std::string& table) : shipped_(game_data_dir()) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tarnhollow-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        dir_ = pattern;
        for (const auto& e : fs::directory_iterator(shipped_))
            if (e.path().filename() != "levels.toml")
                fs::create_symlink(fs::absolute(e.path()), dir_ / e.path().filename());
        std::ofstream(dir_ / "levels.toml") << table;
        set_game_data_dir(dir_);
    }
    ~BrokenLevelTable() {
        set_game_data_dir(shipped_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BrokenLevelTable(const BrokenLevelTable&) = delete;
    BrokenLevelTable& operator=(const BrokenLevelTable&) = delete;

    /// The broken table's path, as messages name it.
    std::filesystem::path file() const { return dir_ / "levels.toml"; }

  private:
    std::filesystem::path shipped_;
    std::filesystem::path dir_;
};

/// A level table a designer broke on line 7: its time is not a number.
inline const char* const nan_time_table = "[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = "
                                          "8\nmax_distance = 0\nsingle_wave = 4\ntime = nan\n";

} // namespace th::testing

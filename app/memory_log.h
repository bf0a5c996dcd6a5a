#pragma once
// The memory a long bot run holds, written as each level starts (--memory-log FILE): one CSV line
// a level, taken at the same moment of every level (its start panel up, the scene before it gone),
// so the lines can be compared over the run.
#include <filesystem>
#include <string>

namespace th {

class MemoryLog {
  public:
    /// Starts the file with its header; false (with `error`) when it cannot be written or
    /// something other than a regular file is at `file`.
    bool open(const std::filesystem::path& file, std::string& error);
    /// One line: levels started so far in the run, the level, resident kB, heap in use kB.
    void level_started(int level);
    /// Why a line could not be written (the first time), or empty while every line was.
    const std::string& failure() const { return failure_; }

  private:
    std::filesystem::path file_;
    std::string failure_;
    int started_ = 0;
};

} // namespace th

#pragma once
// The one way the game opens a file of this machine: the file itself is never followed when it is
// a symbolic link (folders on the way to it may be), only a regular file is read or written (a
// pipe, a device or a folder is refused at once, never waited on), and a read is bounded and
// taken at the file's real size. A file that is missing is told apart from one that is refused.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace th {

/// What reading a local file gave: its bytes, or why not ("<path>: <why>").
struct LocalFileText {
    enum class Status { read, missing, refused };
    Status status = Status::missing;
    std::string text;
    std::string error;

    explicit operator bool() const { return status == Status::read; }
    bool missing() const { return status == Status::missing; }
};

/// The bytes of the regular file at `path`, at most `max_bytes` of them (a larger file is refused).
LocalFileText read_local_file(const std::filesystem::path& path, std::size_t max_bytes);

/// Appends `bytes` to the regular file at `path`, made (mode 0644) when missing; false, with
/// `error`, when the file is refused or the write fails (a full disk included).
bool append_local_file(const std::filesystem::path& path, std::string_view bytes,
                       std::string& error);

/// Makes `bytes` the whole of the file at `path` at once: written to a file beside it, flushed to
/// the disk, then renamed over it. Refused when something other than a regular file is at `path`;
/// false, with `error`, when anything fails (nothing of the attempt is left behind).
bool replace_local_file(const std::filesystem::path& path, std::string_view bytes,
                        std::string& error);

/// Whether `path` is free to be written as a regular file: nothing is there, or a regular file
/// (a symbolic link, device, pipe or folder is not); false with `error` otherwise.
bool local_file_writable(const std::filesystem::path& path, std::string& error);

} // namespace th

/*
 * Reads, appends to and replaces files on disk, accepting only regular files and not following a
 * symbolic link in the last part of the path. Reading and appending open first and then examine
 * the open descriptor, so the check concerns the very file that is used. Replacing writes a
 * temporary neighbour and renames it over the target, checking the name both before and after the
 * write. Failed system calls are reported in a message that starts with the path.
 */
#include "platform/core/local_file.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace th {

namespace {

// Sole owner of a descriptor; a negative value stands for a failed open and is not closed. Copying
// is barred because two owners would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    /// Closes now; false when the close reports a failed write.
    bool close() {
        const int fd = fd_;
        // Given up before closing, so the destructor cannot close the number again, even when this
        // close fails.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

std::string why(const std::filesystem::path& path, int err) {
    if (err == ELOOP) return fmt::format("{}: is a symbolic link, not followed", path.string());
    // What a pipe with no reader, or a device with nothing behind it, answers a non-blocking open.
    if (err == ENXIO) return fmt::format("{}: is not a regular file", path.string());
    return fmt::format("{}: {}", path.string(), std::strerror(err));
}

std::string not_regular(const std::filesystem::path& path) {
    return fmt::format("{}: is not a regular file", path.string());
}

// Loops because one write may take only part of the bytes. On false, errno holds the reason, which
// callers put in their message.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write that takes nothing sets no errno and would repeat for ever, so it is
            // reported as a full disk.
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

LocalFileText read_local_file(const std::filesystem::path& path, std::size_t max_bytes) {
    LocalFileText out;
    // Not blocking: opening a pipe with no writer would otherwise wait for ever.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        out.status =
            errno == ENOENT ? LocalFileText::Status::missing : LocalFileText::Status::refused;
        out.error =
            errno == ENOENT ? fmt::format("{}: does not exist", path.string()) : why(path, errno);
        return out;
    }
    // Stays refused through every early return below; only a complete read changes it.
    out.status = LocalFileText::Status::refused;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.error = why(path, errno);
        return out;
    }
    // A directory opens for reading without error, so it is caught here.
    if (!S_ISREG(st.st_mode)) {
        out.error = not_regular(path);
        return out;
    }
    const auto too_large = [&] {
        return fmt::format("{}: is larger than {} bytes", path.string(), max_bytes);
    };
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        out.error = too_large();
        return out;
    }
    // The real size, plus one byte to see the end (or growth since the stat); files the kernel
    // makes up (under /proc) say 0 and grow the buffer as they are read.
    std::string text(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), max_bytes) + 1,
                     '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == text.size()) {
            if (have > max_bytes) {
                out.error = too_large();
                return out;
            }
            // Reached only with have at most max_bytes, so the buffer always grows and read never
            // gets a zero length, which would look like the end. With a reported size of 0 and a
            // limit of 10000 it goes 1, 4096, 8192, 10001.
            text.resize(std::min(max_bytes + 1, std::max<std::size_t>(4096, text.size() * 2)));
        }
        const ssize_t n = ::read(fd.get(), text.data() + have, text.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = fmt::format("{}: cannot be read ({})", path.string(), std::strerror(errno));
            return out;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > max_bytes) {
        out.error = too_large();
        return out;
    }
    text.resize(have);
    out.status = LocalFileText::Status::read;
    out.text = std::move(text);
    return out;
}

bool append_local_file(const std::filesystem::path& path, std::string_view bytes,
                       std::string& error) {
    Fd fd(::open(path.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                 0644));
    if (fd.get() < 0) {
        error = why(path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = why(path, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(path);
        return false;
    }
    // A failed write skips the close, so errno still belongs to the step that failed.
    if (!write_all(fd.get(), bytes) || !fd.close()) {
        error = fmt::format("{}: cannot be written ({})", path.string(), std::strerror(errno));
        return false;
    }
    return true;
}

// Judges only what stands at the name: nothing or a regular file passes, and permissions are not
// tested.
bool local_file_writable(const std::filesystem::path& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = why(path, errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        error = why(path, ELOOP);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(path);
        return false;
    }
    return true;
}

bool replace_local_file(const std::filesystem::path& path, std::string_view bytes,
                        std::string& error) {
    if (!local_file_writable(path, error)) return false;
    // Beside the target, so the rename stays within one file system; mkostemp overwrites the X's
    // in place with the real name.
    std::string temp = path.string() + ".part-XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        error = fmt::format("{}: cannot be written ({})", path.string(), std::strerror(errno));
        return false;
    }
    // mkostemp creates the file for its owner only, hence the mode change. The sync comes before
    // the rename so the name does not point at data still unwritten.
    const bool written =
        ::fchmod(fd.get(), 0644) == 0 && write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    // Saved because the close below may overwrite it.
    const int err = errno;
    if (!fd.close() || !written) {
        error = fmt::format("{}: cannot be written ({})", path.string(),
                            std::strerror(written ? errno : err));
        ::unlink(temp.c_str());
        return false;
    }
    // Checked again just before the rename: whatever took the name meanwhile is not replaced.
    if (!local_file_writable(path, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = fmt::format("{}: cannot be written ({})", path.string(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace th

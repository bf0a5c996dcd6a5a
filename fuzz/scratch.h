#pragma once
// A private folder for the fuzz targets whose game code reads its input by file name: the bytes
// are written to a file there before each run. The folder goes when the process ends normally.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace th::fuzz {

inline const std::filesystem::path& scratch_folder() {
    // Never destroyed: the handler that removes the folder at exit runs after static objects go.
    static const std::filesystem::path* const dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnhollow-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return new std::filesystem::path(pattern);
    }();
    static const bool removed_at_exit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return true;
    }();
    (void)removed_at_exit;
    return *dir;
}

/// Makes `size` bytes at `data` the whole of the file at `path`.
inline void write_file(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace th::fuzz

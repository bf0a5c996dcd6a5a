// The saved-state store fed a damaged database file (and, when the input asks, a damaged
// write-ahead log beside it): opening, reading and writing never crash, leak or misbehave.
#include "platform/prefs/pref_store.h"
#include "quiet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "tarnhollow-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

void write(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    const fs::path dir = folder() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    // The first byte, when odd, splits the rest into the file and its log at the byte's half.
    size_t file_bytes = size;
    if (size > 1 && (data[0] & 1))
        file_bytes = std::min(size - 1, static_cast<size_t>(data[0] / 2) * 64);
    const uint8_t* body = size > 1 && (data[0] & 1) ? data + 1 : data;
    const size_t body_size = body == data ? size : size - 1;
    write(dir / "saved_state.db", body, std::min(file_bytes, body_size));
    if (body != data)
        write(dir / "saved_state.db-wal", body + file_bytes,
              body_size - std::min(file_bytes, body_size));

    {
        auto reader = th::PrefStore::open(dir, {.read_only = true});
        (void)reader->entries();
    }
    {
        auto store = th::PrefStore::open(dir);
        for (const auto& e : store->entries())
            (void)e.kind();
        store->set_int("total_coins", 12);
        store->set_string("Music", "yes");
        // A write is visible at once, saved or not.
        if (store->get_int("total_coins") != 12 || store->get_string("Music") != "yes")
            __builtin_trap();
    }
    // Opened again, whatever the first open made of the damage.
    (void)th::PrefStore::open(dir)->entries();
    return 0;
}

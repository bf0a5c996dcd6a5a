// The saved-state store fed a damaged database file (and, when the input asks, a damaged
// write-ahead log beside it): opening, reading and writing never crash, leak or misbehave.
//
// The first byte frames the rest: when even, the rest is the store file alone; when odd, the
// store file is the rest's first (byte / 2) KiB and its write-ahead log what follows. A real store
// (a whole number of pages) and its log thus make a seed as they are.
#include "platform/prefs/pref_store.h"
#include "quiet.h"
#include "scratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    namespace fs = std::filesystem;
    if (size == 0) return 0;
    const fs::path dir = th::fuzz::scratch_folder() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const uint8_t* body = data + 1;
    const size_t body_size = size - 1;
    const bool with_log = data[0] & 1;
    const size_t file_bytes =
        with_log ? std::min(body_size, static_cast<size_t>(data[0] >> 1) * 1024) : body_size;
    th::fuzz::write_file(dir / "saved_state.db", body, file_bytes);
    if (with_log)
        th::fuzz::write_file(dir / "saved_state.db-wal", body + file_bytes, body_size - file_bytes);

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

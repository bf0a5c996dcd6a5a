// Saved-state costs: a durable single-key write through the store against the same write with
// SQLite alone, and a cached read as the behaviours do it every frame.
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace th;

/// A scratch folder on the same disk as a player's data folder would be.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnhollow-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A handful of keys written in turn, as a level end writes coins, stars and counters.
const std::array<std::string, 8> keys = {"total_coins",      "levels_unlocked",  "RunningLevel",
                                         "air_strike_count", "medic_pack_count", "video_watched",
                                         "1VideoAds",        "level_start_count"};

void write_durable(benchmark::State& state, bool full_sync) {
    ScratchDir dir;
    auto store = PrefStore::open(dir.path(), {.full_sync = full_sync});
    if (store->memory_only()) state.SkipWithError("no store file");
    int i = 0;
    for (auto _ : state) {
        store->set_int(keys[i & 7], i);
        ++i;
    }
    if (store->failed_writes() > 0) state.SkipWithError("writes failed");
    state.SetItemsProcessed(state.iterations());
}

void BM_PrefsWriteDurable(benchmark::State& state) {
    write_durable(state, false);
}
BENCHMARK(BM_PrefsWriteDurable)->UseRealTime();

void BM_PrefsWriteFullSync(benchmark::State& state) {
    write_durable(state, true);
}
BENCHMARK(BM_PrefsWriteFullSync)->UseRealTime();

// Durable writes wait on the disk, so their rates are taken on the wall clock.

// The same write with SQLite alone: same file layout, pragmas and statement, no cache.
void BM_RawSqliteUpsert(benchmark::State& state) {
    ScratchDir dir;
    sqlite3* db = nullptr;
    const std::string file = (dir.path() / "raw.db").string();
    sqlite3_open_v2(file.c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(
        db,
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    int i = 0;
    bool failed = false;
    for (auto _ : state) {
        const std::string& k = keys[i & 7];
        sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 0);
        sqlite3_bind_int(st, 3, i);
        failed |= sqlite3_step(st) != SQLITE_DONE;
        sqlite3_reset(st);
        ++i;
    }
    if (failed) state.SkipWithError("writes failed");
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteUpsert)->UseRealTime();

// A read through the process-wide access, from a store holding as many keys as a played game.
void BM_PrefsReadCached(benchmark::State& state) {
    ScratchDir dir;
    auto store = PrefStore::open(dir.path());
    for (int n = 0; n < 60; ++n)
        store->set_int("filler_key_" + std::to_string(n), n);
    for (const std::string& k : keys)
        store->set_int(k, 1);
    Prefs::install(store.get());
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prefs::get_int(keys[i & 7]));
        ++i;
    }
    Prefs::install(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsReadCached);

} // namespace

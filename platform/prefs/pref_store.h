#pragma once
// The saved-state store: string keys holding an int, a float or a string each, kept in one SQLite
// file in WAL mode. Reads come from an in-memory copy; every write goes to the file and is
// committed before the call returns, so a process killed right after a write keeps it.
//
// Rules kept here:
// - A read of an absent key, or of a key stored with another kind, returns the caller's default.
// - A store that is not a database or fails its integrity check is moved aside (renamed with a
//   time stamp) and a fresh one is started. If even that fails, the run goes on from memory only.
//   Each case is told in one log line; opening never fails.
// - The store and its side files (write-ahead log, shared index, rollback journal) must be plain
//   files: a symbolic link, a device, a pipe or a folder in their place is moved aside, never
//   followed, so nothing is ever written outside the data folder.
// - A store that cannot be written (read-only file or folder) is read as it stands, its
//   write-ahead log included, from a private copy: nothing is created beside it and it is never
//   moved aside for that alone.
// - A write that fails (read-only folder, full disk) is logged; the value stays visible for the
//   rest of the run and is saved again after the next write that succeeds.
// - Keys and values are bound as parameters of prepared statements; no SQL is built from them.
// - One thread uses a store at a time.
#include "platform/prefs/pref_cache.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace th {

enum class PrefKind { int_value, float_value, string_value };

/// "int", "float" or "string".
std::string_view pref_kind_name(PrefKind kind);

struct PrefStoreOptions {
    /// Also sync to the disk at each commit (survives power loss, several times slower).
    bool full_sync = false;
    /// Largest size the store file may grow to, in bytes; 0 for no limit. A write that would pass
    /// it fails like a write to a full disk.
    uint64_t max_size_bytes = 0;
    /// Only read: the folder and its files are left exactly as they are (nothing created, moved
    /// or replaced); a damaged store is told and the run goes on from memory only.
    bool read_only = false;
    /// Name of the SQLite file layer the store is opened with (one registered by a test that puts
    /// a failing disk under the store); empty for the system's own.
    std::string vfs = {};
};

class PrefStore {
  public:
    using Options = PrefStoreOptions;

    using Value = PrefCache::Value;

    /// One saved key with its value, as listed by `entries`.
    struct Entry {
        std::string key;
        Value value;
        PrefKind kind() const { return static_cast<PrefKind>(value.index()); }
    };

    /// Name of the store file inside its folder.
    static constexpr std::string_view file_name = "saved_state.db";

    /// Opens (or creates) the store in `dir`, creating the folder when missing. Never fails: a
    /// damaged store is moved aside and a fresh one started; with no usable file it runs from
    /// memory only.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& dir, Options options = {});
    /// A store that keeps nothing beyond this run.
    static std::unique_ptr<PrefStore> in_memory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The int at `key`, or `def` when absent or of another kind.
    int get_int(std::string_view key, int def = 0) const {
        const Value* v = find(key);
        const int* i = v ? std::get_if<int>(v) : nullptr;
        return i ? *i : def;
    }
    /// The float at `key`, or `def` when absent or of another kind.
    float get_float(std::string_view key, float def = 0.0f) const {
        const Value* v = find(key);
        const float* f = v ? std::get_if<float>(v) : nullptr;
        return f ? *f : def;
    }
    /// The string at `key`, or `def` when absent or of another kind.
    std::string get_string(std::string_view key, std::string_view def = {}) const {
        const Value* v = find(key);
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : std::string(def);
    }
    /// True when `key` holds a value of any kind.
    bool has(std::string_view key) const { return find(key) != nullptr; }

    /// Stores an int at `key` (replacing any kind); committed to the file before returning.
    void set_int(std::string_view key, int value) { set(key, Value(value)); }
    /// Stores a float at `key` (replacing any kind); committed to the file before returning.
    void set_float(std::string_view key, float value) { set(key, Value(value)); }
    /// Stores a string at `key` (replacing any kind); committed to the file before returning.
    void set_string(std::string_view key, std::string_view value) {
        set(key, Value(std::string(value)));
    }
    /// Deletes `key`; committed to the file before returning. Absent keys are ignored.
    void remove(std::string_view key);

    /// Stores every entry of `values` in one transaction of the file: after a crash or kill the
    /// file holds either all of them or none. True when they reached the file (or the store runs
    /// from memory only); on a failed write none of them is in the file, they stay in use for
    /// this run, and they are saved again after the next write that succeeds.
    bool set_together(const std::vector<Entry>& values);

    /// Every saved key with its value, sorted by the bytes of the key.
    std::vector<Entry> entries() const;

    /// The store file, or empty when running from memory only.
    const std::filesystem::path& path() const { return path_; }
    /// True when nothing is written to a file this run.
    bool memory_only() const { return db_ == nullptr; }
    /// True when changes go to the store's own file (not from memory only, nor from a read copy).
    bool keeps_changes() const { return db_ != nullptr && !read_copy_; }
    /// Writes to the file that failed this run, retries included (first failures are logged, up
    /// to a limit).
    int failed_writes() const { return failed_writes_; }
    /// Keys whose value in use is not on the disk (their last write failed); 0 when all is saved.
    size_t unsaved() const { return unsaved_.size(); }
    /// Why the last failed write failed ("disk I/O error", "database or disk is full"), or empty.
    const std::string& last_failure() const { return last_failure_; }
    /// Writes the unsaved keys again now, in one transaction; true when nothing is left unsaved.
    bool save_unsaved();
    /// What was told about the store when it opened (the log line), or empty when it opened
    /// clean.
    const std::string& notice() const { return notice_; }

  private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Cache = PrefCache;

    PrefStore() = default;
    const Value* find(std::string_view key) const { return cache_.find_value(key); }
    void set(std::string_view key, Value value);
    struct Failure {
        int code = 0;
        bool damaged = false;
        std::string reason;
    };
    bool try_open(const std::filesystem::path& file, const Options& options, bool read_only,
                  Failure& why);
    /// Removes triggers and views from the open file (the game makes neither).
    int drop_foreign_schema(const std::filesystem::path& file);
    bool read_copy(const std::filesystem::path& file, const Options& options, Failure& why);
    template <class... A> void tell(fmt::format_string<A...> format, A&&... args);
    void close_db();
    bool write_through(const std::string& key, bool report);
    void report_failure(const std::string& key, const std::string& error);
    void retry_unsaved();
    /// Writes `values` (already in the cache) and every unsaved key in one transaction.
    bool commit(const std::vector<Entry>& values, bool report);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::filesystem::path path_;
    Cache cache_;
    // Keys whose last change did not reach the file; saved again after the next good write.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unsaved_;
    std::string notice_;
    int failed_writes_ = 0;
    int failures_logged_ = 0;
    std::string last_failure_;
    bool read_copy_ = false;
};

} // namespace th

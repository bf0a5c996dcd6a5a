#include "platform/prefs/pref_store.h"

#include "platform/core/log.h"
#include "platform/core/temp_folder.h"
#include "platform/prefs/pref_text.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace th {

namespace {

// Stored kind codes; they are part of the file format, so never renumber them.
constexpr int kind_int = 0;
constexpr int kind_float = 1;
constexpr int kind_string = 2;

// Longest key or string value saved; SQLite refuses longer ones, and sizes are bound as int.
constexpr size_t max_text_bytes = 100'000'000;

// Past this many failed writes in one run, further ones are counted but not logged.
constexpr int max_failures_logged = 10;

// Opening a writable store that fails with an I/O error or a full disk is tried this many times,
// this far apart.
constexpr int max_open_tries = 3;
constexpr useconds_t open_retry_pause_us = 100'000;

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

std::string error_of(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return text;
}

bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string time_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path with_suffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// The files SQLite keeps beside the store.
constexpr std::string_view side_files[] = {"-wal", "-shm", "-journal"};

/// What stands at `p` when it is there but is no plain file ("a symbolic link", "a pipe", ...);
/// empty when it is a plain file or absent. Links are not followed.
std::string not_plain(const std::filesystem::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

/// True when something (of any kind, a dangling link included) stands at `p`.
bool present(const std::filesystem::path& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

/// A free name beside `file` for a copy moved aside: `file` + `tag` + time stamp.
std::filesystem::path aside_name(const std::filesystem::path& file, std::string_view tag) {
    const std::string base = std::string(tag) + time_stamp();
    std::filesystem::path aside = with_suffix(file, base);
    for (int n = 1; present(aside) || present(with_suffix(aside, "-wal")); ++n)
        aside = with_suffix(file, base + "-" + std::to_string(n));
    return aside;
}

/// Renames the store file (and its write-ahead log) out of the way; returns the new name, or
/// empty when the file could not be moved. A link is moved itself; what it points to is left
/// alone.
std::filesystem::path move_aside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path aside = aside_name(file, ".damaged-");
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A log left beside a fresh file would be replayed into it, so it goes along with the file.
    for (std::string_view side : {"-wal", "-journal"}) {
        if (!present(with_suffix(file, side))) continue;
        fs::rename(with_suffix(file, side), with_suffix(aside, side), ec);
        if (ec) {
            error = ec.message();
            return {};
        }
    }
    fs::remove(with_suffix(file, "-shm"), ec);
    return aside;
}

/// True when this process may write both the store file (when there is one) and its folder, as
/// SQLite needs for its log and index; else errno tells why.
bool writable(const std::filesystem::path& file) {
    if (present(file) && access(file.c_str(), W_OK) != 0) return false;
    return access(file.parent_path().c_str(), W_OK | X_OK) == 0;
}

/// Side files an older run left without write permission for their owner (a read-only open
/// creates them with the store's permissions): given the store's permissions back, so writing
/// works again once the store can be written.
void mend_side_permissions(const std::filesystem::path& file) {
    struct stat store {};
    if (lstat(file.c_str(), &store) != 0 || !S_ISREG(store.st_mode)) return;
    for (std::string_view side : side_files) {
        const std::filesystem::path p = with_suffix(file, side);
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            (st.st_mode & S_IWUSR) == 0) [[maybe_unused]]
            int rc = fchmod(fd, (store.st_mode & 07777) | S_IRUSR | S_IWUSR);
        ::close(fd);
    }
}

/// A private folder, removed with what is in it when this goes.
/// Copies the plain file at `from` to `to` without following a link; false with `error` when it
/// cannot. `size` and `changed` describe the source, to tell whether it moved during the copy.
bool copy_plain(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error, struct stat& before) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        error = fmt::format("{}: {}", from.filename().string(), std::strerror(errno));
        return false;
    }
    bool ok = fstat(in, &before) == 0 && S_ISREG(before.st_mode);
    if (!ok) error = fmt::format("{}: not a plain file", from.filename().string());
    const int out = ok ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
    if (ok && out < 0) {
        error = fmt::format("a private copy: {}", std::strerror(errno));
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = fmt::format("{}: {}", from.filename().string(), std::strerror(errno));
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                error = fmt::format("a private copy: {}", std::strerror(errno));
                ok = false;
            } else {
                done += w;
            }
        }
    }
    if (out >= 0) ::close(out);
    ::close(in);
    return ok;
}

bool same_file_state(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ino == b.st_ino;
}

} // namespace

std::string_view pref_kind_name(PrefKind kind) {
    switch (kind) {
    case PrefKind::int_value:
        return "int";
    case PrefKind::float_value:
        return "float";
    case PrefKind::string_value:
        return "string";
    }
    return "?";
}

namespace {

/// `file` as a read-only URI that needs no shared-memory file: in a folder we may not write to, a
/// store in WAL mode can be read no other way.
std::string immutable_uri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?mode=ro&immutable=1";
}

/// Runs one statement that returns at most a single text cell; `out` gets it.
int run_pragma(sqlite3* db, const char* sql, std::string* out = nullptr) {
    Statement st;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
        if (out && sqlite3_column_type(st.s, 0) != SQLITE_NULL)
            *out = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

std::unique_ptr<PrefStore> PrefStore::in_memory() {
    return std::unique_ptr<PrefStore>(new PrefStore);
}

template <class... A> void PrefStore::tell(fmt::format_string<A...> format, A&&... args) {
    notice_ = fmt::format(format, std::forward<A>(args)...);
    log_error("{}", notice_);
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& dir, Options options) {
    namespace fs = std::filesystem;
    std::unique_ptr<PrefStore> store(new PrefStore);
    std::error_code ec;
    if (!options.read_only) fs::create_directories(dir, ec);
    // This SQLite reads names starting with "file:" as URIs with options; a name from the command
    // line must stay a plain path, so it is made absolute (or at least "./"-relative). The folder
    // is resolved once, links on its way included (a home folder reached through a link): SQLite
    // refuses a link anywhere in the path it opens, and only the store's own files must not be
    // links.
    fs::path folder = fs::absolute(dir, ec);
    if (ec) folder = fs::path(".") / dir;
    if (fs::path resolved = fs::weakly_canonical(folder, ec); !ec) folder = std::move(resolved);
    fs::path file = folder / file_name;
    const std::string where = file.string();
    constexpr std::string_view memory_note =
        "running from memory only, changes this run will not be kept";

    // Only plain files are opened: a link is never followed (what it points to may be anywhere),
    // a pipe or a device never read. The thing itself is moved aside; its target is left alone.
    if (const std::string what = not_plain(file); !what.empty()) {
        if (options.read_only) {
            store->tell("saved state at {} is {}, not a file; it is not read", where, what);
            return store;
        }
        std::string move_error;
        const fs::path aside = move_aside(file, move_error);
        if (aside.empty()) {
            store->tell(
                "saved state at {} is {}, not a file, and could not be moved aside ({}); {}", where,
                what, move_error, memory_note);
            return store;
        }
        Failure fresh;
        if (!store->try_open(file, options, false, fresh)) {
            store->tell(
                "saved state at {} is {}, not a file; it was moved to {}, but a fresh store "
                "could not be started ({}); {}",
                where, what, aside.string(), fresh.reason, memory_note);
            return store;
        }
        store->tell("saved state at {} is {}, not a file; it was moved to {} and a fresh store was "
                    "started",
                    where, what, aside.string());
        return store;
    }
    for (std::string_view side : side_files) {
        const fs::path p = with_suffix(file, side);
        const std::string what = not_plain(p);
        if (what.empty()) continue;
        if (options.read_only) {
            log_error("saved state: {} is {}, not a file; it is not read", p.string(), what);
            continue;
        }
        const fs::path aside = aside_name(p, ".refused-");
        fs::rename(p, aside, ec);
        if (ec) {
            store->tell("saved state: {} is {}, not a file, and could not be moved aside ({}); {}",
                        p.string(), what, ec.message(), memory_note);
            return store;
        }
        log_error("saved state: {} is {}, not a file; it was moved to {}", p.string(), what,
                  aside.string());
    }

    if (options.read_only) {
        Failure why;
        if (!present(file)) return store;
        if (store->read_copy(file, options, why)) {
            if (store->cache_.empty())
                log_info("saved state at {} is empty: nothing has been saved in it yet", where);
            return store;
        }
        if (why.damaged)
            store->tell(
                "saved state at {} is damaged ({}); it is left as it is and nothing is read "
                "from it",
                where, why.reason);
        else
            store->tell("saved state at {} could not be read ({}); it is left as it is", where,
                        why.reason);
        return store;
    }

    Failure why;
    const bool can_write = writable(file);
    if (can_write) {
        mend_side_permissions(file);
        // A disk that failed once (an I/O error, a full disk that is freed) is tried again
        // before the run gives up on it; what happened is told either way.
        std::string first_failure;
        for (int attempt = 1;; ++attempt) {
            if (store->try_open(file, options, false, why)) {
                if (attempt > 1) {
                    store->tell(
                        "saved state at {} could not be opened at first ({}); it opened on try {}",
                        where, first_failure, attempt);
                    store->failed_writes_ += attempt - 1;
                    store->last_failure_ = first_failure;
                }
                return store;
            }
            const int primary = why.code & 0xff;
            if (attempt == 1) first_failure = why.reason;
            if (why.damaged || (primary != SQLITE_IOERR && primary != SQLITE_FULL) ||
                attempt == max_open_tries)
                break;
            ::usleep(open_retry_pause_us);
        }
        // Another running copy of the game holding the file is no damage: leave its file alone.
        const int primary = why.code & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            store->tell("saved state at {} is in use by another program ({}); {}", where,
                        why.reason, memory_note);
            return store;
        }
    } else {
        why.code = SQLITE_READONLY;
        why.reason = std::strerror(errno);
    }
    if (!present(file)) {
        store->tell("saved state could not be created at {} ({}); {}", where, why.reason,
                    memory_note);
        return store;
    }
    // A sound file that cannot be written (permissions, a read-only disk) keeps its values for
    // this run, read from a copy with its log; it is never moved aside for that.
    if (!why.damaged) {
        Failure ro;
        if (store->read_copy(file, options, ro)) {
            store->tell("saved state at {} cannot be written ({}); its values are in use, but "
                        "changes this run will not be kept",
                        where, why.reason);
            return store;
        }
        if (!ro.damaged) {
            store->tell(
                "saved state at {} could not be opened ({}) nor read ({}); it is left as it "
                "is; {}",
                where, why.reason, ro.reason, memory_note);
            return store;
        }
        why = ro;
    }

    std::string move_error;
    const fs::path aside = move_aside(file, move_error);
    if (aside.empty()) {
        store->tell("saved state at {} is damaged ({}) and could not be moved aside ({}); {}",
                    where, why.reason, move_error, memory_note);
        return store;
    }
    Failure fresh;
    if (!store->try_open(file, options, false, fresh)) {
        store->tell(
            "saved state at {} is damaged ({}); it was moved to {}, but a fresh store could "
            "not be started either ({}); {}",
            where, why.reason, aside.string(), fresh.reason, memory_note);
        return store;
    }
    store->tell(
        "saved state at {} is damaged ({}); it was moved to {} and a fresh store was started",
        where, why.reason, aside.string());
    return store;
}

bool PrefStore::read_copy(const std::filesystem::path& file, const Options& options, Failure& why) {
    auto fail = [&](std::string reason, bool damaged = false) {
        why.code = damaged ? SQLITE_CORRUPT : SQLITE_CANTOPEN;
        why.damaged = damaged;
        why.reason = std::move(reason);
        return false;
    };
    const std::filesystem::path wal = with_suffix(file, "-wal");
    // Another program may write while the copy is taken; a copy of files that changed under it
    // is taken again.
    for (int attempt = 0;; ++attempt) {
        const TempFolder folder("tarnhollow-read");
        if (folder.path().empty())
            return fail(fmt::format("no private copy: {}", std::strerror(errno)));
        const std::filesystem::path copy = folder.path() / file_name;
        std::string error;
        struct stat store_was {
        }, log_was{}, now{};
        if (!copy_plain(file, copy, error, store_was)) return fail(error);
        const bool has_log = present(wal) && not_plain(wal).empty();
        if (has_log && !copy_plain(wal, with_suffix(copy, "-wal"), error, log_was))
            return fail(error);
        // A rollback journal left by a kill while the store was first made is rolled back in
        // the copy, as the next start does in the store itself.
        const std::filesystem::path journal = with_suffix(file, "-journal");
        struct stat journal_was {};
        if (present(journal) && not_plain(journal).empty() &&
            !copy_plain(journal, with_suffix(copy, "-journal"), error, journal_was))
            return fail(error);
        bool changed = lstat(file.c_str(), &now) != 0 || !same_file_state(now, store_was);
        if (has_log)
            changed = changed || lstat(wal.c_str(), &now) != 0 || !same_file_state(now, log_was);
        if (changed && attempt < 3) continue;

        // The log is played into the copy, which is then read like any read-only file.
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(copy.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            rc = run_pragma(db, "PRAGMA journal_mode=DELETE");
        }
        const std::string replay_error = error_of(db, rc);
        sqlite3_close_v2(db);
        if (rc != SQLITE_OK) return fail(replay_error, is_damage(rc));
        // The copy's folder goes when this returns; the open file stays readable until closed.
        if (!try_open(copy, options, true, why)) return false;
        path_ = file;
        read_copy_ = true;
        return true;
    }
}

int PrefStore::drop_foreign_schema(const std::filesystem::path& file) {
    // The game keeps one table. A trigger or view in the file was put there by someone else; a
    // trigger would run on the game's next write, so it goes before anything is written. The
    // saved values themselves are kept.
    std::vector<std::pair<std::string, std::string>> foreign;
    {
        Statement st;
        int rc = sqlite3_prepare_v2(
            db_, "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')", -1,
            &st.s, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
            foreign.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1)));
        if (rc != SQLITE_DONE) return rc;
    }
    for (const auto& [type, name] : foreign) {
        // The name comes from the file: it is quoted as an identifier, never spliced in raw.
        char* sql = sqlite3_mprintf(type == "trigger" ? "DROP TRIGGER \"%w\"" : "DROP VIEW \"%w\"",
                                    name.c_str());
        if (!sql) return SQLITE_NOMEM;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        sqlite3_free(sql);
        if (rc != SQLITE_OK) return rc;
        log_error("saved state at {} carried a {} the game never makes ({:?}); it was removed",
                  file.string(), type, name);
    }
    return SQLITE_OK;
}

bool PrefStore::try_open(const std::filesystem::path& file, const Options& options, bool read_only,
                         Failure& why) {
    cache_.clear();
    unsaved_.clear();
    const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
    int rc = read_only ? sqlite3_open_v2(immutable_uri(file).c_str(), &db_,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI |
                                             SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                         vfs)
                       : sqlite3_open_v2(file.c_str(), &db_,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                             SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                         vfs);
    auto fail = [&](int code, std::string reason, bool damaged = false) {
        why.code = code;
        why.damaged = damaged || is_damage(code);
        why.reason = std::move(reason);
        cache_.clear();
        close_db();
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, error_of(db_, rc));
    // Until the file has passed its checks, closing must not delete its log: a damaged store is
    // moved aside whole.
    int keep_log = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep_log);
    sqlite3_extended_result_codes(db_, 1);
    // The file is outside input once it is on disk: nothing in its schema may run a function with
    // side effects, and no statement may write the file's internals directly.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Another copy of the game may be in the middle of a write; wait for it rather than fail.
    sqlite3_busy_timeout(db_, 2000);

    // Checks come first, so a file that is not ours is moved aside exactly as it was found.
    std::string check;
    if ((rc = run_pragma(db_, "PRAGMA integrity_check", &check)) != SQLITE_OK)
        return fail(rc, error_of(db_, rc));
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check, true);
    std::string exists;
    rc = run_pragma(db_, "SELECT 'yes' FROM sqlite_master WHERE type='table' AND name='prefs'",
                    &exists);
    if (rc != SQLITE_OK) return fail(rc, error_of(db_, rc));
    if (!exists.empty()) {
        Statement probe;
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe.s,
                                nullptr);
        if (rc != SQLITE_OK) return fail(rc, "unexpected table layout: " + error_of(db_, rc), true);
    } else if (read_only) {
        // A store killed before its first table was written: empty, and read as such.
        path_ = file;
        return true;
    }

    if (!read_only) {
        if ((rc = drop_foreign_schema(file)) != SQLITE_OK) return fail(rc, error_of(db_, rc));
        std::string mode;
        if ((rc = run_pragma(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
            return fail(rc, error_of(db_, rc));
        if (sqlite3_db_readonly(db_, "main") == 1)
            return fail(SQLITE_READONLY, "the file is read-only");
        if (mode != "wal") return fail(SQLITE_ERROR, "the file refuses write-ahead logging");
        rc = run_pragma(db_, options.full_sync ? "PRAGMA synchronous=FULL"
                                               : "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, error_of(db_, rc));
        if (exists.empty()) {
            rc = run_pragma(
                db_,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                "WITHOUT ROWID");
            if (rc != SQLITE_OK) return fail(rc, error_of(db_, rc));
        }
    }

    if (options.max_size_bytes > 0 && !read_only) {
        std::string page;
        if ((rc = run_pragma(db_, "PRAGMA page_size", &page)) != SQLITE_OK)
            return fail(rc, error_of(db_, rc));
        const uint64_t page_bytes = std::max<uint64_t>(1, std::stoull(page));
        const uint64_t pages = std::max<uint64_t>(1, options.max_size_bytes / page_bytes);
        // A pragma takes no bound parameters; the number is ours, not outside text.
        const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
        if ((rc = run_pragma(db_, sql.c_str())) != SQLITE_OK) return fail(rc, error_of(db_, rc));
    }

    {
        Statement st;
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc, error_of(db_, rc));
        int unreadable = 0;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_blob(st.s, 0));
            std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
            const int kind = sqlite3_column_int(st.s, 1);
            const int type = sqlite3_column_type(st.s, 2);
            if (kind == kind_int && type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    cache_.insert_or_assign(std::move(key), Value(static_cast<int>(v)));
                    continue;
                }
            } else if (kind == kind_float && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                cache_.insert_or_assign(std::move(key),
                                        Value(static_cast<float>(sqlite3_column_double(st.s, 2))));
                continue;
            } else if (kind == kind_float && type == SQLITE_NULL) {
                // The file cannot hold a NaN: binding one stores NULL, so NULL reads back as NaN.
                cache_.insert_or_assign(std::move(key),
                                        Value(std::numeric_limits<float>::quiet_NaN()));
                continue;
            } else if (kind == kind_string && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
                const char* s = reinterpret_cast<const char*>(sqlite3_column_blob(st.s, 2));
                const size_t n = static_cast<size_t>(sqlite3_column_bytes(st.s, 2));
                cache_.insert_or_assign(std::move(key), Value(std::string(s ? s : "", n)));
                continue;
            }
            ++unreadable;
        }
        if (rc != SQLITE_DONE) return fail(rc, error_of(db_, rc));
        if (unreadable > 0)
            log_warning("saved state at {}: {} entries of an unknown kind are ignored",
                        file.string(), unreadable);
    }

    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    rc = sqlite3_prepare_v3(
        db_,
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, flags, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, error_of(db_, rc));
    rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, flags, &erase_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, error_of(db_, rc));

    keep_log = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep_log);
    path_ = file;
    return true;
}

void PrefStore::close_db() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

PrefStore::~PrefStore() {
    if (db_ && !unsaved_.empty()) retry_unsaved();
    if (db_ && !unsaved_.empty())
        log_error("saved state: changes to {} {} could not be saved to {} and are lost",
                  unsaved_.size(), unsaved_.size() == 1 ? "key" : "keys", path_.string());
    if (db_ && !read_copy_) {
        // Closing folds the write-ahead log into the store. When the disk refuses that, the log
        // stays beside the store, whole, and is read at the next start: nothing is lost.
        const int rc =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
            log_warning("saved state: the log beside {} could not be folded into it ({}); it is "
                        "kept and read "
                        "at the next start, nothing is lost",
                        path_.string(), error_of(db_, rc));
    }
    close_db();
}

void PrefStore::set(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), std::move(value)).first;
    else
        cache_.assign(it, std::move(value));
    if (!db_) return;
    if (!write_through(it->first, true)) {
        unsaved_.emplace(it->first);
        return;
    }
    if (!unsaved_.empty()) {
        unsaved_.erase(it->first);
        retry_unsaved();
    }
}

void PrefStore::remove(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    const std::string k = it->first;
    cache_.erase(it);
    if (!db_) return;
    if (!write_through(k, true)) {
        unsaved_.emplace(k);
        return;
    }
    if (!unsaved_.empty()) {
        unsaved_.erase(k);
        retry_unsaved();
    }
}

bool PrefStore::set_together(const std::vector<Entry>& values) {
    for (const Entry& e : values)
        cache_.insert_or_assign(e.key, e.value);
    if (!db_) return true;
    return commit(values, true);
}

bool PrefStore::save_unsaved() {
    if (!db_ || unsaved_.empty()) return true;
    // Tried again every few seconds while the disk refuses: told once, when it first failed.
    return commit({}, false);
}

bool PrefStore::commit(const std::vector<Entry>& values, bool report) {
    // The keys waiting for a retry are folded into the same transaction.
    std::vector<std::string> keys;
    for (const Entry& e : values)
        keys.push_back(e.key);
    for (const std::string& k : unsaved_)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &message);
    bool ok = rc == SQLITE_OK;
    std::string error = ok ? std::string() : (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    message = nullptr;
    for (size_t i = 0; ok && i < keys.size(); ++i) {
        // A failure inside the transaction is told once, below, for the whole set.
        if (!write_through(keys[i], false)) {
            ok = false;
            error = last_failure_;
        }
    }
    if (ok) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &message);
        ok = rc == SQLITE_OK;
        if (!ok) error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        message = nullptr;
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ++failed_writes_;
        last_failure_ = error;
        for (const std::string& k : keys)
            unsaved_.insert(k);
        if (report) report_failure(keys.empty() ? std::string() : keys.front(), error);
        return false;
    }
    unsaved_.clear();
    return true;
}

bool PrefStore::write_through(const std::string& key, bool report) {
    auto it = cache_.find(key);
    const std::string* text = it == cache_.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (key.size() > max_text_bytes || (text && text->size() > max_text_bytes)) {
        ++failed_writes_;
        last_failure_ = "the key or value is too long to save";
        if (report) report_failure(key, last_failure_);
        return false;
    }
    if (!upsert_) {
        // A store read from a file that holds no table yet, without the right to write it.
        ++failed_writes_;
        last_failure_ = "the file cannot be written";
        if (report) report_failure(key, last_failure_);
        return false;
    }
    sqlite3_stmt* st = it == cache_.end() ? erase_ : upsert_;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != cache_.end()) {
        const Value& v = it->second;
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(st, 2, kind_int);
            sqlite3_bind_int(st, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            sqlite3_bind_int(st, 2, kind_float);
            sqlite3_bind_double(st, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_int(st, 2, kind_string);
            sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(st);
        return true;
    }
    const std::string error = error_of(db_, rc);
    sqlite3_reset(st);
    ++failed_writes_;
    last_failure_ = error;
    if (report) report_failure(key, error);
    return false;
}

void PrefStore::report_failure(const std::string& key, const std::string& error) {
    if (++failures_logged_ <= max_failures_logged)
        log_error("saved state: could not save \"{}\" to {} ({}); the value stays in use until the "
                  "game closes",
                  escape_pref_text(key), path_.string(), error);
    if (failures_logged_ == max_failures_logged)
        log_error("saved state: further failed writes this run are not logged");
}

void PrefStore::retry_unsaved() {
    std::vector<std::string> keys(unsaved_.begin(), unsaved_.end());
    // Each failure was told when it first happened; a retry that fails again is not told twice.
    for (const std::string& k : keys)
        if (write_through(k, false)) unsaved_.erase(k);
}

std::vector<PrefStore::Entry> PrefStore::entries() const {
    std::vector<Entry> out;
    out.reserve(cache_.size());
    for (const auto& [k, v] : cache_)
        out.push_back(Entry{k, v});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

} // namespace th

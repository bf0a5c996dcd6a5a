#pragma once
// A disk that fails on purpose, under the saved-state store of a test: a SQLite file layer
// ("failing-disk") passing everything to the system's own, except that the writes and syncs
// chosen fail with an I/O error or as a full disk would. Open a store with `.vfs =
// FailingDisk::name`.
#include <sqlite3.h>

#include <cstring>

namespace th::testing {

class FailingDisk {
  public:
    static constexpr const char* name = "failing-disk";

    /// Writes and syncs the store makes, counted from 1 since the last `reset`.
    static int& calls() {
        static int n = 0;
        return n;
    }
    /// The first call that fails (0: none) and how many fail from there (0: every one after it).
    static int& fail_from() {
        static int n = 0;
        return n;
    }
    static int& fail_count() {
        static int n = 1;
        return n;
    }
    /// What a failing call answers: SQLITE_IOERR_WRITE or SQLITE_FULL.
    static int& error() {
        static int e = SQLITE_IOERR_WRITE;
        return e;
    }
    /// Every write fails from now on, or none does.
    static void fail_all(bool on, int code = SQLITE_FULL) {
        reset();
        if (on) {
            fail_from() = 1;
            fail_count() = 0;
            error() = code;
        }
    }
    static void reset() {
        calls() = 0;
        fail_from() = 0;
        fail_count() = 1;
        error() = SQLITE_IOERR_WRITE;
    }
    /// Registers the layer once (not as the default).
    static void install() {
        static bool done = [] {
            real() = sqlite3_vfs_find(nullptr);
            sqlite3_vfs& v = vfs();
            v = *real();
            v.zName = name;
            v.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
            v.xOpen = &open;
            sqlite3_vfs_register(&v, 0);
            return true;
        }();
        (void)done;
    }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };
    static sqlite3_vfs*& real() {
        static sqlite3_vfs* r = nullptr;
        return r;
    }
    static sqlite3_vfs& vfs() {
        static sqlite3_vfs v{};
        return v;
    }
    static sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }
    static bool failing() {
        const int n = ++calls();
        return fail_from() > 0 && n >= fail_from() &&
               (fail_count() == 0 || n < fail_from() + fail_count());
    }
    static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (failing()) return error();
        return in(f)->pMethods->xWrite(in(f), p, n, at);
    }
    static int sync(sqlite3_file* f, int flags) {
        if (failing()) return error() == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
        return in(f)->pMethods->xSync(in(f), flags);
    }
    static int close(sqlite3_file* f) {
        const int rc = in(f)->pMethods ? in(f)->pMethods->xClose(in(f)) : SQLITE_OK;
        return rc;
    }
    static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return in(f)->pMethods->xRead(in(f), p, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return in(f)->pMethods->xTruncate(in(f), size);
    }
    static int size(sqlite3_file* f, sqlite3_int64* out) {
        return in(f)->pMethods->xFileSize(in(f), out);
    }
    static int lock(sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); }
    static int unlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
    static int reserved(sqlite3_file* f, int* out) {
        return in(f)->pMethods->xCheckReservedLock(in(f), out);
    }
    static int control(sqlite3_file* f, int op, void* arg) {
        return in(f)->pMethods->xFileControl(in(f), op, arg);
    }
    static int sector(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
    static int device(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }
    static int shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return in(f)->pMethods->xShmMap(in(f), page, size, extend, out);
    }
    static int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
        return in(f)->pMethods->xShmLock(in(f), offset, n, flags);
    }
    static void shm_barrier(sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); }
    static int shm_unmap(sqlite3_file* f, int remove) {
        return in(f)->pMethods->xShmUnmap(in(f), remove);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return in(f)->pMethods->xFetch(in(f), at, n, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return in(f)->pMethods->xUnfetch(in(f), at, p);
    }

    static const sqlite3_io_methods* methods() {
        static const sqlite3_io_methods m = {
            3,         &close,       &read,      &write,   &truncate, &sync,   &size,
            &lock,     &unlock,      &reserved,  &control, &sector,   &device, &shm_map,
            &shm_lock, &shm_barrier, &shm_unmap, &fetch,   &unfetch,
        };
        return &m;
    }
    static int open(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* f, int flags,
                    int* out_flags) {
        File* file = reinterpret_cast<File*>(f);
        file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
        std::memset(file->inner, 0, static_cast<size_t>(real()->szOsFile));
        const int rc = real()->xOpen(real(), zName, file->inner, flags, out_flags);
        // Without methods of its own the inner file needs no close; this one then has none either.
        f->pMethods = file->inner->pMethods ? methods() : nullptr;
        return rc;
    }
};

} // namespace th::testing

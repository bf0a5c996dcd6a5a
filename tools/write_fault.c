// A disk that fails on cue, put under the real program with LD_PRELOAD: every write and sync to a
// file whose path holds WRITE_FAULT_MATCH (default "saved_state.db") is counted from 1, and the
// one numbered WRITE_FAULT_AT gets WRITE_FAULT_MODE:
//   eio, enospc   the call fails with that error (WRITE_FAULT_COUNT calls from there, default 1;
//                 0: every one after it), as a failing or full disk does
//   kill-before   the process is killed with SIGKILL before the call
//   kill-after    ... right after it
//   kill-torn     ... in its middle: half of the bytes written, then killed
// With WRITE_FAULT_COUNT_FILE the number of calls counted is written there when the process ends
// normally. With WRITE_FAULT_SNAPSHOTS (a folder) the store file and its log are copied to
// <folder>/<n>/ after every counted call n: the states an unkilled run passes through.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

enum mode { none, fail_eio, fail_enospc, kill_before, kill_after, kill_torn };

static atomic_long counted;
static long fault_at;
static long fault_count = 1;
static enum mode fault_mode = none;
static const char* match = "saved_state.db";
static const char* count_file;
static const char* snapshots;
static _Thread_local int inside; // the shim's own copies are not counted

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void*, size_t, off64_t);
static ssize_t (*real_writev)(int, const struct iovec*, int);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);

static void report(void) {
    if (!count_file) return;
    char text[32];
    const int n = snprintf(text, sizeof text, "%ld\n", atomic_load(&counted));
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, count_file,
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (syscall(SYS_write, fd, text, (size_t)n) < 0) {
        // Nothing to do: the count is simply missing.
    }
    syscall(SYS_close, fd);
}

__attribute__((constructor)) static void start(void) {
    real_write = dlsym(RTLD_NEXT, "write");
    real_pwrite = dlsym(RTLD_NEXT, "pwrite");
    real_pwrite64 = dlsym(RTLD_NEXT, "pwrite64");
    real_writev = dlsym(RTLD_NEXT, "writev");
    real_fsync = dlsym(RTLD_NEXT, "fsync");
    real_fdatasync = dlsym(RTLD_NEXT, "fdatasync");
    const char* v;
    if ((v = getenv("WRITE_FAULT_MATCH")) && *v) match = v;
    if ((v = getenv("WRITE_FAULT_AT"))) fault_at = atol(v);
    if ((v = getenv("WRITE_FAULT_COUNT"))) fault_count = atol(v);
    if ((v = getenv("WRITE_FAULT_MODE"))) {
        if (!strcmp(v, "eio"))
            fault_mode = fail_eio;
        else if (!strcmp(v, "enospc"))
            fault_mode = fail_enospc;
        else if (!strcmp(v, "kill-before"))
            fault_mode = kill_before;
        else if (!strcmp(v, "kill-after"))
            fault_mode = kill_after;
        else if (!strcmp(v, "kill-torn"))
            fault_mode = kill_torn;
    }
    count_file = getenv("WRITE_FAULT_COUNT_FILE");
    snapshots = getenv("WRITE_FAULT_SNAPSHOTS");
    if (count_file && *count_file) atexit(report);
}

/// The path of `fd` when it holds the match (into `path`), else 0.
static int watched(int fd, char* path, size_t size) {
    if (inside || fd < 0) return 0;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, size - 1);
    if (n <= 0) return 0;
    path[n] = '\0';
    return strstr(path, match) != NULL;
}

static void copy_file(const char* from, const char* to) {
    const int in = (int)syscall(SYS_openat, AT_FDCWD, from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    const int out =
        (int)syscall(SYS_openat, AT_FDCWD, to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    char buffer[65536];
    for (;;) {
        const long n = syscall(SYS_read, in, buffer, sizeof buffer);
        if (n <= 0 || out < 0) break;
        if (syscall(SYS_write, out, buffer, (size_t)n) != n) break;
    }
    if (out >= 0) syscall(SYS_close, out);
    syscall(SYS_close, in);
}

/// Copies the store that `path` belongs to (the file named up to the match, and its log).
static void snapshot(long n, const char* path) {
    const char* at = strstr(path, match);
    if (!at) return;
    char base[4096], folder[4096], from[8300], to[8300];
    snprintf(base, sizeof base, "%.*s", (int)(at - path + (long)strlen(match)), path);
    snprintf(folder, sizeof folder, "%s/%ld", snapshots, n);
    mkdir(folder, 0700);
    const char* name = strrchr(base, '/');
    name = name ? name + 1 : base;
    snprintf(to, sizeof to, "%s/%s", folder, name);
    copy_file(base, to);
    snprintf(from, sizeof from, "%s-wal", base);
    snprintf(to, sizeof to, "%s/%s-wal", folder, name);
    copy_file(from, to);
}

/// What happens to counted call `n` before it is made: 0 to make it, else -1 with errno set.
static int before_call(long n) {
    if (fault_at <= 0 || n < fault_at) return 0;
    switch (fault_mode) {
    case fail_eio:
    case fail_enospc:
        if (fault_count == 0 || n < fault_at + fault_count) {
            errno = fault_mode == fail_eio ? EIO : ENOSPC;
            return -1;
        }
        return 0;
    case kill_before:
        if (n == fault_at) kill(getpid(), SIGKILL);
        return 0;
    default:
        return 0;
    }
}

static void after_call(long n, const char* path) {
    if (fault_at > 0 && n == fault_at && fault_mode == kill_after) kill(getpid(), SIGKILL);
    if (snapshots && *snapshots) {
        inside = 1;
        snapshot(n, path);
        inside = 0;
    }
}

static int torn(long n) {
    return fault_at > 0 && n == fault_at && fault_mode == kill_torn;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    char path[4096];
    if (!watched(fd, path, sizeof path)) return real_pwrite64(fd, buf, count, offset);
    const long n = atomic_fetch_add(&counted, 1) + 1;
    if (before_call(n) != 0) return -1;
    if (torn(n)) {
        real_pwrite64(fd, buf, count / 2, offset);
        kill(getpid(), SIGKILL);
    }
    const ssize_t r = real_pwrite64(fd, buf, count, offset);
    after_call(n, path);
    return r;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    char path[4096];
    if (!watched(fd, path, sizeof path)) return real_pwrite(fd, buf, count, offset);
    const long n = atomic_fetch_add(&counted, 1) + 1;
    if (before_call(n) != 0) return -1;
    if (torn(n)) {
        real_pwrite(fd, buf, count / 2, offset);
        kill(getpid(), SIGKILL);
    }
    const ssize_t r = real_pwrite(fd, buf, count, offset);
    after_call(n, path);
    return r;
}

ssize_t write(int fd, const void* buf, size_t count) {
    char path[4096];
    if (!watched(fd, path, sizeof path)) return real_write(fd, buf, count);
    const long n = atomic_fetch_add(&counted, 1) + 1;
    if (before_call(n) != 0) return -1;
    if (torn(n)) {
        real_write(fd, buf, count / 2);
        kill(getpid(), SIGKILL);
    }
    const ssize_t r = real_write(fd, buf, count);
    after_call(n, path);
    return r;
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt) {
    char path[4096];
    if (!watched(fd, path, sizeof path)) return real_writev(fd, iov, iovcnt);
    const long n = atomic_fetch_add(&counted, 1) + 1;
    if (before_call(n) != 0) return -1;
    if (torn(n) && iovcnt > 0) {
        real_write(fd, iov[0].iov_base, iov[0].iov_len / 2);
        kill(getpid(), SIGKILL);
    }
    const ssize_t r = real_writev(fd, iov, iovcnt);
    after_call(n, path);
    return r;
}

static int sync_call(int fd, int (*real)(int)) {
    char path[4096];
    if (!watched(fd, path, sizeof path)) return real(fd);
    const long n = atomic_fetch_add(&counted, 1) + 1;
    if (before_call(n) != 0) return -1;
    if (torn(n)) kill(getpid(), SIGKILL);
    const int r = real(fd);
    after_call(n, path);
    return r;
}

int fsync(int fd) {
    return sync_call(fd, real_fsync);
}
int fdatasync(int fd) {
    return sync_call(fd, real_fdatasync);
}

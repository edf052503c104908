/*
 * Puts a copy of SQLite's default VFS in front of the real one for as long as a FullDiskVfs lives.
 * Open pairs each file SQLite opens with a real file, and the I/O methods forward to that file
 * unless the process-wide full flag turns the call down. Connections keep the VFS they were opened
 * with, so they must be closed before the object is destroyed, while SetFull may be switched with
 * them open.
 */
#pragma once
// A disk that runs out of space on demand: while it lives, every SQLite connection opened goes
// through a thin layer over the real file system whose writes (and the growth of the shared
// log index) fail as a full disk fails them, with ENOSPC.
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace talvenor::testing {

class FullDiskVfs {
  public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        Real() = real_;
        // The copy keeps the real entry points for deleting, probing and naming files; opening and
        // the last error are replaced below.
        vfs_ = *real_;
        // SQLite allocates this many bytes per file, so one block holds File and, right behind it,
        // the real file's own data.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "talvenor-full-disk";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Open;
        vfs_.xGetLastError = &GetLastError;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        // The real VFS becomes the default again before the layer leaves SQLite's list.
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    // SQLite holds the address of vfs_, so the object must stay where it was built.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    static void SetFull(bool full) { Full().store(full); }

  private:
    // base must stay first: the file pointer SQLite passes in is cast straight to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static std::atomic<bool>& Full() {
        static std::atomic<bool> full{false};
        return full;
    }
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int NoSpace(int rc) {
        errno = ENOSPC;
        return rc;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until
        // the real file has methods.
        file->base.pMethods = nullptr;
        // Whether the file exists is not checked: while full, an open with the create flag fails
        // for an existing file too.
        if (Full().load() && (flags & SQLITE_OPEN_CREATE)) return NoSpace(SQLITE_CANTOPEN);
        const int rc = Real()->xOpen(Real(), name, file->real, flags, out);
        if (file->real->pMethods) file->base.pMethods = &Methods();
        return rc;
    }
    static int GetLastError(sqlite3_vfs*, int n, char* text) {
        // SQLite asks here for the system error behind a failure, so a full disk has to answer
        // ENOSPC itself.
        if (Full().load()) return ENOSPC;
        return Real()->xGetLastError(Real(), n, text);
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            io.iVersion = 3;
            io.xClose = [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); };
            io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
                return R(f)->pMethods->xRead(R(f), b, n, at);
            };
            io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
                // Fails before the real write, so no part of the data reaches the file; truncating
                // and syncing still pass.
                if (Full().load()) return NoSpace(SQLITE_FULL);
                return R(f)->pMethods->xWrite(R(f), b, n, at);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
                return R(f)->pMethods->xTruncate(R(f), n);
            };
            io.xSync = [](sqlite3_file* f, int flags) {
                return R(f)->pMethods->xSync(R(f), flags);
            };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
                return R(f)->pMethods->xFileSize(R(f), n);
            };
            io.xLock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); };
            io.xUnlock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); };
            io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return R(f)->pMethods->xCheckReservedLock(R(f), out);
            };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return R(f)->pMethods->xFileControl(R(f), op, arg);
            };
            io.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
            io.xDeviceCharacteristics = [](sqlite3_file* f) {
                return R(f)->pMethods->xDeviceCharacteristics(R(f));
            };
            io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
                // With extend zero SQLite asks just for a region that already exists, which takes
                // no space and passes.
                if (Full().load() && extend) return NoSpace(SQLITE_IOERR_SHMSIZE);
                return R(f)->pMethods->xShmMap(R(f), page, size, extend, p);
            };
            io.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
                return R(f)->pMethods->xShmLock(R(f), at, n, flags);
            };
            io.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
            io.xShmUnmap = [](sqlite3_file* f, int del) {
                return R(f)->pMethods->xShmUnmap(R(f), del);
            };
            io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
                return R(f)->pMethods->xFetch(R(f), at, n, p);
            };
            io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return R(f)->pMethods->xUnfetch(R(f), at, p);
            };
            return io;
        }();
        return m;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

}  // namespace talvenor::testing

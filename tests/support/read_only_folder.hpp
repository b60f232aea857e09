#pragma once
// While one of these lives, every SQLite file acts as if it lay in a read-only folder: no
// file can be created or deleted, and with Files::ReadOnly an existing one opens only for
// reading. File permissions do not stop root, so this is how the read-only case runs in CI
// too. SQLite's shared-memory index goes round the file system layer and is still created;
// refusing the log is enough to make a read-write open fail as in a real read-only folder.
#include <sqlite3.h>

#include <filesystem>

class ReadOnlyFolders {
  public:
    enum class Files { Writable, ReadOnly };

    explicit ReadOnlyFolders(Files files) : real_(sqlite3_vfs_find(nullptr)) {
        filesReadOnly() = files == Files::ReadOnly;
        vfs_ = *real_;
        vfs_.zName = "bonerun-read-only-folders";
        vfs_.xOpen = &ReadOnlyFolders::open;
        vfs_.xDelete = &ReadOnlyFolders::remove;
        realVfs() = real_;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~ReadOnlyFolders() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    ReadOnlyFolders(const ReadOnlyFolders&) = delete;
    ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;

  private:
    static sqlite3_vfs*& realVfs() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static bool& filesReadOnly() {
        static bool readOnly = false;
        return readOnly;
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        std::error_code ec;
        // A file that is not there yet would be a new entry in the folder.
        if (name && (flags & SQLITE_OPEN_CREATE) && !std::filesystem::exists(name, ec)) {
            file->pMethods = nullptr;
            return SQLITE_READONLY_DIRECTORY;
        }
        // As the system does when a file cannot be written: it is opened for reading.
        if (name && filesReadOnly() && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        return realVfs()->xOpen(realVfs(), name, file, flags, outFlags);
    }
    static int remove(sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

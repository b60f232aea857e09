#pragma once
// Where the store's entries are kept, one backend per build (BONERUN_STORE):
//  - sqlite: one SQLite database. Opening checks the file before trusting it (integrity,
//    then that the schema is ours) and reads every entry; each write is its own committed
//    transaction in WAL mode (or joins the one begun), so it survives the process being
//    killed as soon as the call (or the commit) returns.
//  - browser: the page's local storage, one item per key under the store's name. A write
//    is saved when the call returns; a transaction's writes are saved together as one
//    item first, so a page closed half-way through applies all of them at the next open.
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/stored_value.hpp"

namespace eng {

class StoreFile {
  public:
    // Why a file cannot be used as it is.
    enum class Problem {
        None,
        Damaged,      // not a database, corrupt, or not ours: set it aside
        ReadOnly,     // readable (the file or its folder is read-only), but no write would reach it
        Unavailable,  // missing folder, locked, disk full...: leave it alone
    };
    struct Opened {
        std::unique_ptr<StoreFile> file;  // only when the problem is None
        Problem problem = Problem::None;
        std::string reason;
        StoredEntries entries;       // also filled for a read-only file
        bool refusedWrites = false;  // failed because the place would not be written
    };

    static Opened open(const std::string& path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    bool write(std::string_view key, const StoredValue& value);
    // Writes between begin() and commit() reach the file together or not at all; a commit
    // that fails rolls them back.
    bool begin();
    bool commit();
    // Moves the write-ahead log into the database file and empties it.
    bool checkpoint();
    // Closing will leave the write-ahead log as it is, as a killed process would.
    void skipCheckpointOnClose();
    const std::string& lastError() const { return error_; }

  private:
    // What the backend holds open (a database connection, a storage name); each backend
    // defines it.
    struct Backend;
    StoreFile();

    std::unique_ptr<Backend> backend_;
    std::string error_;
};

}  // namespace eng

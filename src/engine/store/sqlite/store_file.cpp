#include "engine/store/store_file.hpp"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/core/log.hpp"

namespace eng {

namespace {

namespace fs = std::filesystem;
using Problem = StoreFile::Problem;

// Keys and strings are blobs so that any bytes, embedded NULs included, come back
// exactly as written. The check keeps one value per key.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key BLOB PRIMARY KEY NOT NULL, number INTEGER, text BLOB, "
    "CHECK ((number IS NULL) <> (text IS NULL))) WITHOUT ROWID";
constexpr int kApplicationId = 0x424F4E45;  // "BONE" in the header marks the file as ours
constexpr int kBusyTimeoutMs = 250;

class Statement {
  public:
    Statement(sqlite3* db, const char* sql)
        : rc_(sqlite3_prepare_v2(db, sql, -1, &handle_, nullptr)) {}
    ~Statement() { sqlite3_finalize(handle_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepareResult() const { return rc_; }
    int step() { return sqlite3_step(handle_); }
    sqlite3_stmt* get() const { return handle_; }

  private:
    sqlite3_stmt* handle_ = nullptr;
    int rc_;
};

// The result of one step of opening.
struct Check {
    Problem problem = Problem::None;
    std::string reason;
    bool refusedWrites = false;  // the place said no to writing, so reading may still work
    bool passed() const { return problem == Problem::None; }
};

Problem problemOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
            return Problem::Damaged;
        default:  // busy, locked, out of space or memory, I/O: the file may be fine
            return Problem::Unavailable;
    }
}

std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    if (detail && text != detail) text += std::string(" (") + detail + ")";
    return text;
}

Check failure(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    return {problemOf(rc), describe(db, rc),
            primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM};
}

std::string columnBytes(sqlite3_stmt* row, int column) {
    const void* data = sqlite3_column_blob(row, column);
    int size = sqlite3_column_bytes(row, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : "";
}

int bindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // An empty view may have no data pointer, and a null pointer would bind NULL.
    if (bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

// SQLite reads a name starting with "file:" as a URI; a relative one is made plain.
std::string plainFileName(const std::string& path) {
    return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

// The file as a URI carrying `query`; bytes a URI gives a meaning to are escaped.
std::string fileUri(const std::string& path, const char* query) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    std::string uri = "file:";
    for (unsigned char c : (ec ? fs::path(path) : absolute).string()) {
        if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

Check checkIntegrity(sqlite3* db) {
    Statement check(db, "PRAGMA integrity_check(1)");
    if (check.prepareResult() != SQLITE_OK) return failure(db, check.prepareResult());
    int rc = check.step();
    if (rc != SQLITE_ROW) return failure(db, rc);
    std::string verdict = columnBytes(check.get(), 0);
    if (verdict != "ok") return {Problem::Damaged, "integrity check failed: " + verdict};
    return {};
}

Check createSchema(sqlite3* db) {
    std::string script = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                         "; PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT";
    int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    Check result = failure(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A new file that cannot take its table is a place problem, not damage.
    result.problem = Problem::Unavailable;
    return result;
}

// Accepts an empty database (giving it our table when `writable`) or exactly ours.
Check checkSchema(sqlite3* db, bool writable, bool& empty) {
    Statement idQuery(db, "PRAGMA application_id");
    if (idQuery.prepareResult() != SQLITE_OK) return failure(db, idQuery.prepareResult());
    int rc = idQuery.step();
    if (rc != SQLITE_ROW) return failure(db, rc);
    int applicationId = sqlite3_column_int(idQuery.get(), 0);

    Statement objects(db, "SELECT type, name, sql FROM sqlite_master");
    if (objects.prepareResult() != SQLITE_OK) return failure(db, objects.prepareResult());
    int objectCount = 0;
    bool ourTable = false;
    while ((rc = objects.step()) == SQLITE_ROW) {
        ++objectCount;
        ourTable = ourTable || (columnBytes(objects.get(), 0) == "table" &&
                                columnBytes(objects.get(), 1) == "entries" &&
                                columnBytes(objects.get(), 2) == kCreateTable);
    }
    if (rc != SQLITE_DONE) return failure(db, rc);

    empty = objectCount == 0;
    if (empty && (applicationId == 0 || applicationId == kApplicationId))
        return writable ? createSchema(db) : Check{};
    if (applicationId != kApplicationId)
        return {Problem::Damaged, "the database belongs to another program"};
    if (objectCount != 1 || !ourTable) return {Problem::Damaged, "unexpected schema"};
    return {};
}

Check useWriteAheadLog(sqlite3* db) {
    Statement mode(db, "PRAGMA journal_mode = WAL");
    if (mode.prepareResult() != SQLITE_OK) return failure(db, mode.prepareResult());
    int rc = mode.step();
    if (rc != SQLITE_ROW) return failure(db, rc);
    std::string journal = columnBytes(mode.get(), 0);
    if (journal != "wal")
        logWarning("store: no write-ahead log on this file system; journal mode is " + journal);
    // In WAL mode NORMAL still writes every commit out before returning, so a killed
    // process loses nothing; the sync to the medium happens at checkpoints (flush).
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Check{} : failure(db, rc);
}

// Reads every row this store could have written; anything else is skipped, so no
// file content can make a read answer something that is not an int32 or a string.
bool readEntry(sqlite3_stmt* row, StoredEntries& entries) {
    if (sqlite3_column_type(row, 0) != SQLITE_BLOB) return false;
    int numberType = sqlite3_column_type(row, 1);
    int textType = sqlite3_column_type(row, 2);
    if (numberType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max())
            return false;
        entries.emplace(columnBytes(row, 0), static_cast<int32_t>(number));
        return true;
    }
    if (numberType == SQLITE_NULL && textType == SQLITE_BLOB) {
        entries.emplace(columnBytes(row, 0), columnBytes(row, 2));
        return true;
    }
    return false;
}

Check loadEntries(sqlite3* db, StoredEntries& entries) {
    Statement rows(db, "SELECT key, number, text FROM entries");
    if (rows.prepareResult() != SQLITE_OK) return failure(db, rows.prepareResult());
    int rc;
    int skipped = 0;
    while ((rc = rows.step()) == SQLITE_ROW)
        if (!readEntry(rows.get(), entries)) ++skipped;
    if (rc != SQLITE_DONE) return failure(db, rc);
    if (skipped > 0)
        logWarning("store: ignored " + std::to_string(skipped) +
                   " entries that are neither a 32-bit integer nor a string");
    return {};
}

Check prepareUpsert(sqlite3* db, sqlite3_stmt*& upsert) {
    int rc = sqlite3_prepare_v2(
        db, "INSERT OR REPLACE INTO entries (key, number, text) VALUES (?, ?, ?)", -1, &upsert,
        nullptr);
    return rc == SQLITE_OK ? Check{} : failure(db, rc);
}

}  // namespace

struct StoreFile::Backend {
    ~Backend() {
        sqlite3_finalize(upsert);
        sqlite3_close_v2(db);
    }
    // One open of `name` with SQLite's `flags`, checked and read.
    static Opened attempt(const std::string& name, int flags, bool existed);

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
};

StoreFile::StoreFile() : backend_(std::make_unique<Backend>()) {}

StoreFile::~StoreFile() = default;

StoreFile::Opened StoreFile::open(const std::string& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status))
        return {nullptr, Problem::Unavailable, "not a regular file", {}};

    Opened opened =
        Backend::attempt(plainFileName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, existed);
    if (!existed || !opened.refusedWrites) return opened;
    // A folder that cannot be written to refuses the log and index SQLite keeps beside the
    // file, so the read-write open fails though the progress is there to be read. Without
    // them only an immutable read works; it cannot see changes still in a log. A locked
    // file is not tried this way: an immutable read would ignore the lock.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        Opened readOnly =
            Backend::attempt(fileUri(path, mode), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, existed);
        if (readOnly.problem != Problem::ReadOnly) continue;
        readOnly.reason = "its folder is read-only: " + opened.reason;
        return readOnly;
    }
    return opened;
}

StoreFile::Opened StoreFile::Backend::attempt(const std::string& name, int flags, bool existed) {
    std::unique_ptr<StoreFile> file(new StoreFile);
    Opened result;
    auto fail = [&](Check check) {
        // Nothing to set aside when the file was not there before.
        result.problem =
            existed || check.problem != Problem::Damaged ? check.problem : Problem::Unavailable;
        result.reason = std::move(check.reason);
        result.refusedWrites = check.refusedWrites;
        result.entries.clear();
        return std::move(result);
    };

    int rc = sqlite3_open_v2(name.c_str(), &file->backend_->db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(failure(file->backend_->db, rc));
    sqlite3* db = file->backend_->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold a log beside it into
    // it, nor delete that log: both belong to the file if it has to be set aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool writable = sqlite3_db_readonly(db, "main") == 0;

    bool empty = false;
    Check check = checkIntegrity(db);
    if (check.passed()) check = checkSchema(db, writable, empty);
    if (check.passed() && writable) check = useWriteAheadLog(db);
    if (check.passed() && !empty) check = loadEntries(db, result.entries);
    if (check.passed() && writable) check = prepareUpsert(db, file->backend_->upsert);
    if (!check.passed()) return fail(std::move(check));
    if (!writable) {
        result.problem = Problem::ReadOnly;
        result.reason = "the file is read-only";
        return result;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.file = std::move(file);
    return result;
}

bool StoreFile::write(std::string_view key, const StoredValue& value) {
    int rc = bindBytes(backend_->upsert, 1, key);
    if (rc == SQLITE_OK) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            rc = sqlite3_bind_int64(backend_->upsert, 2, *number);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(backend_->upsert, 3);
        } else {
            rc = sqlite3_bind_null(backend_->upsert, 2);
            if (rc == SQLITE_OK) rc = bindBytes(backend_->upsert, 3, std::get<std::string>(value));
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(backend_->upsert);
    if (rc != SQLITE_DONE) error_ = describe(backend_->db, rc);
    sqlite3_reset(backend_->upsert);
    sqlite3_clear_bindings(backend_->upsert);
    return rc == SQLITE_DONE;
}

bool StoreFile::begin() {
    int rc = sqlite3_exec(backend_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error_ = describe(backend_->db, rc);
    return rc == SQLITE_OK;
}

bool StoreFile::commit() {
    int rc = sqlite3_exec(backend_->db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error_ = describe(backend_->db, rc);
    sqlite3_exec(backend_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void StoreFile::skipCheckpointOnClose() {
    sqlite3_db_config(backend_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool StoreFile::checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(backend_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                       nullptr);
    if (rc != SQLITE_OK) error_ = describe(backend_->db, rc);
    return rc == SQLITE_OK;
}

}  // namespace eng

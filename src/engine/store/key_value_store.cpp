/*
 * Keeps a key-value store in a map and mirrors it to a file when one is open. Opening reads the
 * whole file into the map; from then on reads are answered from the map alone, while a write
 * changes the map first and then the file. A null file_ is what makes a store in-memory: writes,
 * transactions and flushes then skip the disk. File errors are logged, not thrown, so callers
 * learn of them from the results of open() and flush().
 */
#include "engine/store/key_value_store.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/store/store_file.hpp"
#include "engine/store/store_paths.hpp"

namespace eng {

namespace {

// Keys may hold any bytes; the log shows control bytes escaped.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (unsigned char c : text) {
        // The unsigned type keeps bytes from 0x80 up out of this range, so UTF-8 passes through
        // unchanged. A newline, 0x0a, becomes the four characters \x0a, which with the closing NUL
        // fill the five-byte buffer.
        if (c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

std::string named(const std::string& path) {
    return "'" + path + "'";
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& path) {
    open(path);
}

// Flushing before file_ closes the file lets a failed checkpoint reach the log. After abandon() or
// a move there is no file left, so this does nothing.
KeyValueStore::~KeyValueStore() {
    flush();
}

KeyValueStore::KeyValueStore(KeyValueStore&& other) noexcept
    : entries_(std::move(other.entries_)),
      file_(std::move(other.file_)),
      path_(std::exchange(other.path_, kInMemory)) {}

KeyValueStore& KeyValueStore::operator=(KeyValueStore&& other) noexcept {
    if (this != &other) {
        flush();
        entries_ = std::move(other.entries_);
        file_ = std::move(other.file_);
        path_ = std::exchange(other.path_, kInMemory);
    }
    return *this;
}

std::string KeyValueStore::defaultPath() {
    return defaultStorePath();
}

KeyValueStore::OpenOutcome KeyValueStore::stayInMemory() {
    file_.reset();
    path_ = kInMemory;
    return OpenOutcome::InMemory;
}

KeyValueStore::OpenOutcome KeyValueStore::open(const std::string& path) {
    flush();
    entries_.clear();
    // The early returns below rely on this: file_ and path_ already describe a store in memory,
    // and only a successful open changes them.
    stayInMemory();
    if (path == kInMemory) return OpenOutcome::InMemory;
    if (path.empty()) {
        logError("store: no file named; progress stays in memory");
        return OpenOutcome::InMemory;
    }

    StoreFile::Opened opened = StoreFile::open(path);
    switch (opened.problem) {
        case StoreFile::Problem::None:
            entries_ = std::move(opened.entries);
            file_ = std::move(opened.file);
            path_ = path;
            return OpenOutcome::Opened;
        case StoreFile::Problem::ReadOnly:
            entries_ = std::move(opened.entries);
            // Said once: later writes stay in memory without a word each.
            logError("store: progress cannot be saved to " + named(path) + " (" + opened.reason +
                     "); it is read from it but changes stay in memory");
            return OpenOutcome::InMemory;
        case StoreFile::Problem::Unavailable:
            logError("store: cannot use " + named(path) + " (" + opened.reason +
                     "); progress stays in memory");
            return OpenOutcome::InMemory;
        case StoreFile::Problem::Damaged:
            break;
    }

    std::string error;
    // The failed open has already closed its handle on the file, so it can be renamed here.
    std::optional<std::string> aside = setAsideStoreFile(path, error);
    if (!aside) {
        logError("store: " + named(path) + " is damaged (" + opened.reason +
                 ") and could not be set aside (" + error + "); progress stays in memory");
        return OpenOutcome::InMemory;
    }
    logError("store: " + named(path) + " is damaged (" + opened.reason + "); moved it to " +
             named(*aside) + " and started a fresh store");

    // With the old file gone this creates a new one. A failure here ends in memory, with no second
    // attempt to set anything aside.
    StoreFile::Opened fresh = StoreFile::open(path);
    if (fresh.problem != StoreFile::Problem::None) {
        logError("store: cannot start a fresh store at " + named(path) + " (" + fresh.reason +
                 "); progress stays in memory");
        return OpenOutcome::InMemory;
    }
    entries_ = std::move(fresh.entries);
    file_ = std::move(fresh.file);
    path_ = path;
    return OpenOutcome::SetAside;
}

void KeyValueStore::abandon() {
    // Must come before reset(), which closes the file: in WAL mode the commits then stay in the
    // log for the next open to read.
    if (file_) file_->skipCheckpointOnClose();
    file_.reset();
    entries_.clear();
    path_ = kInMemory;
}

// A key holding a string counts as absent, as nothing is converted: after setString("lives", "3"),
// getInt("lives", 0) gives 0.
int32_t KeyValueStore::getInt(std::string_view key, int32_t fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const int32_t* number = std::get_if<int32_t>(&it->second);
    return number ? *number : fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string(fallback);
}

void KeyValueStore::setInt(std::string_view key, int32_t value) {
    write(key, value);
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}

void KeyValueStore::write(std::string_view key, StoredValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    // The map already holds the new value, so it stays readable for the session even if this
    // fails. Outside a transaction SQLite commits this one row at once.
    if (file_ && !file_->write(key, it->second))
        logError("store: could not save " + quoted(key) + " to " + named(path_) + ": " +
                 file_->lastError());
}

void KeyValueStore::transaction(const std::function<void()>& writes) {
    // Only the outermost one talks to the file; without a file (or when it will not begin)
    // the writes still happen, each on its own.
    const bool outermost = transactionDepth_ == 0;
    const bool begun = outermost && file_ && file_->begin();
    if (outermost && file_ && !begun)
        logError("store: could not begin a transaction on " + named(path_) + ": " +
                 file_->lastError());
    ++transactionDepth_;
    try {
        writes();
    } catch (...) {
        // The depth must drop on this path too, or later transactions would count as nested and
        // never begin one on the file.
        --transactionDepth_;
        if (begun && file_) file_->commit();  // what was written in memory reaches the file
        throw;
    }
    --transactionDepth_;
    // file_ is tested again because writes() may have called abandon(). A failed commit is rolled
    // back in the file while the map keeps the new values.
    if (begun && file_ && !file_->commit())
        logError("store: could not save a transaction to " + named(path_) + ": " +
                 file_->lastError());
}

bool KeyValueStore::flush() {
    if (!file_ || file_->checkpoint()) return true;
    logWarning("store: could not flush " + named(path_) + ": " + file_->lastError());
    return false;
}

std::map<std::string, int32_t> KeyValueStore::ints() const {
    std::map<std::string, int32_t> result;
    for (const auto& [key, value] : entries_)
        if (const int32_t* number = std::get_if<int32_t>(&value)) result.emplace(key, *number);
    return result;
}

std::map<std::string, std::string> KeyValueStore::strings() const {
    std::map<std::string, std::string> result;
    for (const auto& [key, value] : entries_)
        if (const std::string* text = std::get_if<std::string>(&value)) result.emplace(key, *text);
    return result;
}

}  // namespace eng

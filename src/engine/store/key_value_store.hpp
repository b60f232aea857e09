#pragma once
// The game's persistent store: named 32-bit integers and named strings. A key holds
// one value; writing the other type replaces it. Every write is committed at once, or
// with the others of its transaction.
//
// Nothing here fails loudly: a damaged file is moved aside for a fresh one, a place
// that cannot hold a file leaves the store in memory for the session, a read-only file
// or folder gives its progress to a store that keeps changes in memory (said once), and
// a write that cannot be saved is logged while reads keep answering with what was written.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/stored_value.hpp"

namespace eng {

class StoreFile;

class KeyValueStore {
  public:
    static constexpr const char* kInMemory = ":memory:";

    enum class OpenOutcome {
        Opened,    // the file at the path, as it was
        SetAside,  // the file was damaged: moved aside, a fresh store is at the path
        InMemory,  // asked for, read-only, or the path could not be used (see the log)
    };

    // An empty store in memory.
    KeyValueStore();
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;

    // Replaces the current store (flushing it) with the one at `path`, or a throw-away
    // one for kInMemory.
    OpenOutcome open(const std::string& path);
    static std::string defaultPath();

    int32_t getInt(std::string_view key, int32_t fallback) const;
    void setInt(std::string_view key, int32_t value);
    std::string getString(std::string_view key, std::string_view fallback) const;
    void setString(std::string_view key, std::string_view value);

    // Runs `writes` so that every write they make reaches the file in one commit: a kill
    // keeps all of them or none (a purchase's price and what it bought). Reads inside see
    // the new values at once. A transaction inside another joins it.
    void transaction(const std::function<void()>& writes);

    // Writes everything into the database file itself; for pause and quit.
    bool flush();
    // Lets go of the file without the quit-time flush, as if the process had been
    // killed; the store is then empty and in memory. For tests and the driver.
    void abandon();

    // For tools.
    std::map<std::string, int32_t> ints() const;
    std::map<std::string, std::string> strings() const;
    const std::string& path() const { return path_; }
    bool persistent() const { return file_ != nullptr; }

  private:
    void write(std::string_view key, StoredValue value);
    OpenOutcome stayInMemory();

    // Every entry, so reads never touch the disk and still answer after a failed write.
    StoredEntries entries_;
    std::unique_ptr<StoreFile> file_;
    std::string path_ = kInMemory;
    int transactionDepth_ = 0;
};

}  // namespace eng

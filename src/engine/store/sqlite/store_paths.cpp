/*
 * Chooses where the database lives by default and moves a damaged one out of the way.
 * KeyValueStore::open() calls the second part and starts a fresh store only if the database and
 * its companion files have all moved.
 */
#include "engine/store/store_paths.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.hpp"

namespace eng {

namespace {

namespace fs = std::filesystem;

// SQLite keeps these beside the database; a stale log left at the old name would be
// replayed into (or deleted by) the fresh store, so they move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// The companion names are checked too, since a rename on POSIX silently replaces its target.
// symlink_status makes even a dangling link count as taken.
bool taken(const std::string& name) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
    return false;
}

const char* absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // Relative values are ignored, as the XDG rules ask.
    return value && fs::path(value).is_absolute() ? value : nullptr;
}

}  // namespace

// With XDG_DATA_HOME unset and HOME=/home/u this gives /home/u/.local/share/bonerun/progress.db.
std::string defaultStorePath() {
    fs::path base;
    if (const char* dataHome = absoluteVariable("XDG_DATA_HOME"))
        base = dataHome;
    else if (const char* home = absoluteVariable("HOME"))
        base = fs::path(home) / ".local" / "share";
    else {
        logError("store: neither XDG_DATA_HOME nor HOME names a folder; progress stays in memory");
        return ":memory:";
    }
    fs::path folder = base / "bonerun";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) logError("store: cannot create '" + folder.string() + "': " + ec.message());
    return (folder / "progress.db").string();
}

std::optional<std::string> setAsideStoreFile(const std::string& path, std::string& error) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!taken(aside)) break;
    }
    std::error_code ec;
    // The database goes first: if this fails, nothing has moved and its log still lies beside it.
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
        // The suffix follows the whole new name, so progress.db-wal becomes
        // progress.db.corrupt-1-wal and SQLite still finds it beside the moved database.
        std::string companion = path + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) {
            error = "moved it to '" + aside + "' but '" + companion +
                    "' stayed behind: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace eng

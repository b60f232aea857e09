#pragma once
// Where the store lives, and how a damaged store file is moved out of the way.
#include <optional>
#include <string>

namespace eng {

// Where the store lives unless told otherwise. SQLite: the user's data directory,
// $XDG_DATA_HOME/bonerun/progress.db, else $HOME/.local/share/bonerun/progress.db (the
// folder is created), or ":memory:" (with an error in the log) when neither variable
// names a place. The browser: the name its items are kept under in local storage.
std::string defaultStorePath();

// Renames `path` and its journal files to the first free `<path>.corrupt-<n>`; never
// deletes anything. Gives the new name, or nothing (with `error` set) on failure.
std::optional<std::string> setAsideStoreFile(const std::string& path, std::string& error);

}  // namespace eng

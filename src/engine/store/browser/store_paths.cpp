// Where the browser's store lives: a name in the page's local storage.
#include "engine/store/store_paths.hpp"

namespace eng {

std::string defaultStorePath() {
    return "bonerun/progress";
}

std::optional<std::string> setAsideStoreFile(const std::string&, std::string& error) {
    // The browser's store skips an item it cannot read rather than calling the store
    // damaged, so there is never a whole store to move out of the way.
    error = "a store in the browser's local storage is never set aside";
    return std::nullopt;
}

}  // namespace eng

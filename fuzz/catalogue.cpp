// The catalogue read and checked. Every level it names that is a plain file name is
// found, as a default level, so the checks behind the lookup run too.
#include <nlohmann/json.hpp>

#include "fuzz_input.hpp"
#include "game/content/catalogue.hpp"
#include "game/content/json_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    content::Problems problems;
    auto json = content::parseJson(fuzz::text(data, size), "catalogue.json", problems);
    if (!json) return 0;
    content::Catalogue catalogue;
    if (!content::readCatalogue(*json, "catalogue.json", catalogue, problems)) return 0;
    const LevelController level;
    content::checkCatalogue(
        catalogue, "catalogue.json",
        [&level](const std::string& name) {
            return content::isPlainFileName(name) ? &level : nullptr;
        },
        problems);
    return 0;
}

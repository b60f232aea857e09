#include "game/game_content.hpp"

#include "game/content/check_content.hpp"
#include "game/content/json_file.hpp"

GameContent GameContent::load(const std::filesystem::path& dir, content::Problems& problems) {
    GameContent c;
    c.dir = dir;
    // The checker reads and checks everything; its messages are the game's refusal.
    for (const std::string& line : content::checkContent(dir))
        problems.add({line, "", "", ""});
    if (!problems.empty()) return c;

    content::loadCatalogueFile(dir / "catalogue.json", "catalogue.json", c.catalogue, problems);
    if (auto gm = content::readJsonFile(dir / "game_manager.json", "game_manager.json", problems)) {
        if (gm->is_object() && gm->contains("GameManager"))
            c.gameManager = (*gm)["GameManager"];
        else
            problems.add("game_manager.json", "", "GameManager",
                         "expected an object named GameManager");
    }
    auto addLevel = [&](const std::string& name) {
        if (c.levels.count(name)) return;
        std::string shown = "levels/" + name;
        if (auto json = content::readJsonFile(dir / "levels" / name, shown, problems))
            c.levels[name] = *json;
    };
    for (const auto& track : c.catalogue.levelTracks)
        for (const std::string& name : track.levels)
            addLevel(name);
    for (const auto& track : c.catalogue.specialLevelTracks)
        for (const std::string& name : track.levels)
            addLevel(name);
    return c;
}

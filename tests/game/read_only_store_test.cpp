// A save folder that has become read-only still shows the player's progress.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/label.hpp"
#include "game/persistent_keys.hpp"
#include "game_fixture.hpp"
#include "support/read_only_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the game on a store file in a temporary folder of its own and collects the error lines
// logged meanwhile.
class ReadOnlySave : public GameTest {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bonerun-save-XXXXXX").string();
        // mkdtemp replaces the X's inside the string it is given, so the folder name is valid only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        eng::setLogSink([this](eng::LogLevel level, std::string_view m) {
            if (level == eng::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        // The order matters: the game goes first, then the store lets go of its file, and only
        // then is the folder removed. The log sink is reset because it captures this fixture,
        // which is about to be destroyed.
        GameTest::TearDown();
        store = eng::KeyValueStore();
        eng::setLogSink({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::vector<std::string> errors;
};

TEST_F(ReadOnlySave, ShowsTheSavedLevelAndGemsAndSaysOnceThatItCannotSave) {
    // The inner scope closes the first store, so the progress is on disk before the folder turns
    // read-only.
    const std::string path = (folder / "progress.db").string();
    {
        eng::KeyValueStore saved(path);
        saved.setInt(keys::LevelSequenceCounter, 12);
        saved.setInt(keys::LevelIndex, 11);
        saved.setInt(keys::GemCount, 345);
    }
    ReadOnlyFolders readOnly(ReadOnlyFolders::Files::Writable);
    store.open(path);
    bootToStart();
    EXPECT_EQ(gm().ui.levelText->text, "关卡 12");
    EXPECT_EQ(gm().catalogue.currentLevelIndex, 11);
    EXPECT_EQ(gm().wallet.currentGemCount, 345);
    EXPECT_EQ(gm().wallet.gemText->text, "345");

    gm().AddMoreGems(5);  // play goes on; the gems stay for the session
    EXPECT_EQ(store.getInt(keys::GemCount, 0), 350);
    // Exactly one error, although both the boot and the added gems came after the folder was
    // locked.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be saved"), std::string::npos) << errors[0];
}

}  // namespace

#include <functional>

#include "engine/store/key_value_store.hpp"
#include "store_test_util.hpp"
#include "support/read_only_folder.hpp"

using namespace eng;
using namespace store_test;
using Outcome = KeyValueStore::OpenOutcome;

namespace {

using Files = ReadOnlyFolders::Files;

// How the last session left the store before its folder became read-only. A store left
// with its log beside it by a killed process stays writable in a folder that is read-only
// but holds writable files, so that case needs read-only files.
struct LastSession {
    const char* name;
    std::function<void(KeyValueStore&)> end;
    Files files;
};

const LastSession kLastSessions[] = {
    {"QuitAndTheFileIsWritable", [](KeyValueStore& store) { store.flush(); }, Files::Writable},
    {"QuitAndTheFileIsReadOnly", [](KeyValueStore& store) { store.flush(); }, Files::ReadOnly},
    {"WasKilledAndTheFilesAreReadOnly", [](KeyValueStore& store) { store.abandon(); },
     Files::ReadOnly},
};

void PrintTo(const LastSession& s, std::ostream* out) {
    *out << s.name;
}

class ReadOnlyFolder : public StoreFolder, public ::testing::WithParamInterface<LastSession> {
  protected:
    int linesSaying(const std::string& part) const {
        int count = 0;
        for (const auto& m : errors_)
            count += m.find(part) != std::string::npos;
        return count;
    }
};

TEST_P(ReadOnlyFolder, ShowsTheSavedProgressAndSaysOnceThatItCannotBeSaved) {
    std::string path = pathOf("progress.db");
    {
        KeyValueStore store(path);
        store.setInt("LevelSequenceCounter", 12);
        store.setInt("GemCount", 345);
        store.setString("SelectedSkin_Body", "skinBody-blue");
        GetParam().end(store);
    }
    std::string before = readFile(path);

    ReadOnlyFolders readOnly(GetParam().files);
    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::InMemory);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getInt("LevelSequenceCounter", 1), 12);
    EXPECT_EQ(store.getInt("GemCount", 0), 345);
    EXPECT_EQ(store.getString("SelectedSkin_Body", ""), "skinBody-blue");

    // Play goes on in memory without a line per write.
    store.setInt("GemCount", 346);
    store.setInt("LevelSequenceCounter", 13);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getInt("GemCount", 0), 346);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(linesSaying("cannot be saved"), 1);
    EXPECT_EQ(linesSaying("read-only"), 1);
    EXPECT_FALSE(logged(errors_, "damaged"));
    EXPECT_EQ(readFile(path), before);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

INSTANTIATE_TEST_SUITE_P(Sessions, ReadOnlyFolder, ::testing::ValuesIn(kLastSessions),
                         [](const auto& test) { return std::string(test.param.name); });

// The same through real permissions, where they bind (not as root).
TEST_F(StoreFolder, AFolderWithoutWritePermissionShowsTheSavedProgress) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root";
    fs::create_directory(folder_ / "locked");
    std::string path = (folder_ / "locked" / "progress.db").string();
    KeyValueStore(path).setInt("GemCount", 77);
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::InMemory);
    EXPECT_EQ(store.getInt("GemCount", 0), 77);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(logged(errors_, "cannot be saved"));
}

// A folder that cannot be written still cannot hold a new store: that stays in memory.
TEST_F(StoreFolder, AReadOnlyFolderWithoutAStoreKeepsProgressInMemory) {
    std::string path = pathOf("progress.db");
    ReadOnlyFolders readOnly(Files::Writable);
    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::InMemory);
    EXPECT_TRUE(logged(errors_, "progress stays in memory"));
    store.setInt("GemCount", 5);
    EXPECT_EQ(store.getInt("GemCount", 0), 5);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace

/*
 * Checks that the key-value store returns exactly what was written, both in memory and from a
 * SQLite file, and how it handles type changes, missing keys, flushing, closing and a locked
 * database. Two tables of awkward keys and values feed writeAll and expectAll, which the
 * round-trip test runs for both kinds of storage. The other tests work in the fixture's folder,
 * where they reopen the file, copy it or lock it through a second connection to see what reached
 * the disk.
 */
#include <sqlite3.h>

#include "engine/store/key_value_store.hpp"
#include "store_test_util.hpp"

using namespace eng;
using namespace store_test;
using namespace std::string_literals;

namespace {

// No key may appear both here and in kStrings: writing the other type replaces a value, so a
// shared key would make expectAll fail. The s suffix keeps the bytes after an embedded NUL, where
// a plain literal would be cut short.
const std::map<std::string, int32_t> kInts = {
    {"LevelSequenceCounter", 1},
    {"it's \"quoted\"", -1},
    {"with spaces  and\ttabs", INT32_MIN},
    {"a/b\\c/../d", INT32_MAX},
    {"骨头跑者_进度", 0},
    {"Robert'); DROP TABLE entries;--", 42},
    {"", 7},  // the empty key is a key like any other
    {"nul\0inside"s, -123456},
    {"Key", 1},
    {"key", 2},  // keys are case-sensitive
};

const std::map<std::string, std::string> kStrings = {
    {"SelectedSkin_Body", "skinBody-orange"},
    {"ProgressSkin", ""},
    {"名前 / 'x' \"y\"", "骨 🦴 '; DROP TABLE entries; --"},
    {"nul\0key"s, "nul\0value"s},
    {"long", std::string(100000, 'x')},
};

void writeAll(KeyValueStore& store) {
    for (const auto& [key, value] : kInts)
        store.setInt(key, value);
    for (const auto& [key, value] : kStrings)
        store.setString(key, value);
}

// The defaults 99 and "default" are not values in the tables, so a lost key cannot pass as a
// stored one. Comparing the whole maps also catches extra keys.
void expectAll(const KeyValueStore& store) {
    for (const auto& [key, value] : kInts)
        EXPECT_EQ(store.getInt(key, 99), value) << key;
    for (const auto& [key, value] : kStrings)
        EXPECT_EQ(store.getString(key, "default"), value) << key;
    EXPECT_EQ(store.ints(), kInts);
    EXPECT_EQ(store.strings(), kStrings);
}

class StoreValues : public StoreFolder {};
class RoundTrip : public StoreFolder, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(RoundTrip, EveryKeyAndValueComesBackExactly) {
    bool fromFile = GetParam();
    std::string path = fromFile ? pathOf("progress.db") : KeyValueStore::kInMemory;
    KeyValueStore store;
    store.open(path);
    writeAll(store);
    expectAll(store);
    if (fromFile) {
        // Opens the same path again on a store that is already open; the values must survive that
        // too.
        EXPECT_EQ(store.open(path), KeyValueStore::OpenOutcome::Opened);
        EXPECT_EQ(store.path(), path);
        EXPECT_TRUE(store.persistent());
        expectAll(store);
    }
    EXPECT_TRUE(errors_.empty());
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, RoundTrip, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "ReopenedFile" : "InMemory"; });

TEST_F(StoreValues, WritingTheOtherTypeReplacesTheValue) {
    std::string path = pathOf("progress.db");
    {
        // The inner scope closes the store, so the checks after it read what the file kept.
        KeyValueStore store(path);
        store.setInt("k", 5);
        store.setString("k", "five");
        EXPECT_EQ(store.getInt("k", -1), -1);
        EXPECT_EQ(store.getString("k", "d"), "five");
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k", "d"), "five");
    EXPECT_TRUE(store.ints().empty());

    // Now the other direction, from string to int, reopened through the same object.
    store.setInt("k", 6);
    store.open(path);
    EXPECT_EQ(store.getInt("k", -1), 6);
    EXPECT_EQ(store.getString("k", "d"), "d");
    EXPECT_TRUE(store.strings().empty());
}

TEST_F(StoreValues, MissingKeysReadAsTheDefaultOfEachRead) {
    KeyValueStore store;
    EXPECT_EQ(store.path(), KeyValueStore::kInMemory);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getInt("BossKillCount", 1), 1);
    // A second default for the same key shows that the first read did not store its own.
    EXPECT_EQ(store.getInt("BossKillCount", -9), -9);
    EXPECT_EQ(store.getString("SelectedSkin_Head", "skinHead-None"), "skinHead-None");
    EXPECT_TRUE(store.ints().empty());  // reading never creates a key
    store.setInt("GemCount", 3);
    store.setInt("GemCount", 0);
    // A stored 0 counts as present, so the default 50 is not used.
    EXPECT_EQ(store.getInt("GemCount", 50), 0);
}

TEST_F(StoreValues, FlushAndCloseLeaveEverythingInTheDatabaseFileItself) {
    std::string path = pathOf("progress.db");
    auto expectInCopyOfMainFile = [&](int32_t gems) {
        std::string copy = pathOf("copy.db");
        // copy_file fails if the destination exists, and this lambda runs twice.
        fs::remove(copy);
        fs::copy_file(path, copy);  // without the write-ahead log beside it
        KeyValueStore fromCopy(copy);
        EXPECT_EQ(fromCopy.getInt("GemCount", -1), gems);
        EXPECT_EQ(fromCopy.getString("ProgressSkin", "none"), "skinBody-green");
    };
    {
        KeyValueStore store(path);
        store.setInt("GemCount", 120);
        store.setString("ProgressSkin", "skinBody-green");
        EXPECT_TRUE(store.flush());
        // An empty log means that flush moved its content into the main file and truncated it.
        EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
        expectInCopyOfMainFile(120);
        // Written after the flush, so only closing the store at the end of this scope can bring
        // 130 into the main file.
        store.setInt("GemCount", 130);
    }
    expectInCopyOfMainFile(130);
}

TEST_F(StoreValues, AWriteThatCannotBeSavedIsLoggedAndReadsStillAnswer) {
    std::string path = pathOf("progress.db");
    KeyValueStore store(path);
    store.setInt("GemCount", 10);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store cannot write until the
    // ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("GemCount", 7);
    EXPECT_TRUE(logged(errors_, "could not save 'GemCount'"));
    // The open store answers with the new 7 although the file still holds 10, as the fresh store
    // below confirms.
    EXPECT_EQ(store.getInt("GemCount", 0), 7);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(KeyValueStore(path).getInt("GemCount", 0), 10);
    // With the lock gone the same store saves again, so one failed write does not stop later ones.
    store.setInt("GemCount", 8);
    EXPECT_EQ(KeyValueStore(path).getInt("GemCount", 0), 8);
}

TEST_F(StoreValues, ANameThatLooksLikeAUriIsAPlainFile) {
    fs::path previous = fs::current_path();
    // The name must begin with "file:" to look like a URI, so it is passed as a relative path and
    // the working folder decides where the file appears.
    fs::current_path(folder_);
    {
        KeyValueStore store("file:odd.db?mode=memory");
        store.setInt("k", 1);
        EXPECT_TRUE(store.persistent());
    }
    // The working folder belongs to the whole process, so it is restored before TearDown deletes
    // this one.
    fs::current_path(previous);
    // Read as a URI, mode=memory would have left no file on disk.
    EXPECT_TRUE(fs::is_regular_file(folder_ / "file:odd.db?mode=memory"));
}

/*
 * Checks what opening a store does when the file is damaged, foreign, locked, read-only or cannot
 * exist at all. Files that are not a valid store are renamed to ".corrupt-N" with their bytes
 * kept, and a fresh store takes their place. Where the file is locked or cannot be written, it is
 * left as it is and the session runs in memory. The helpers prepare files on disk first; the tests
 * then compare the outcome of open(), the logged messages and the bytes left behind.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <functional>

#include "engine/store/key_value_store.hpp"
#include "store_test_util.hpp"

using namespace eng;
using namespace store_test;
using Outcome = KeyValueStore::OpenOutcome;

namespace {

// The store closes when the function returns, so callers may change the file right after. With 0
// keys it still creates the file and its table.
void fillStore(const std::string& path, int keys) {
    KeyValueStore store(path);
    for (int i = 0; i < keys; ++i)
        store.setString("block_" + std::to_string(i) + "_complete", std::string(40, 'v'));
}

// Creates the database if the file is missing, which the foreign-schema cases rely on. ASSERT
// needs a void function and leaves only this one, so the caller goes on after a failure.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The fixed seed gives the same bytes on every run. The product wraps at 32 bits and the top byte
// is taken, as the low bits of such a generator repeat quickly. The first byte is 5, so the result
// cannot pass for a SQLite file, which starts with "S".
std::string garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

void truncateTo(const std::string& path, double fraction) {
    // The product is a double and the cast drops any fraction of a byte: half of 8193 becomes
    // 4096.
    fs::resize_file(path, static_cast<uintmax_t>(fs::file_size(path) * fraction));
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
};

const Damage kDamages[] = {
    {"GarbageBytes", [](const std::string& p) { writeFile(p, garbage(8192)); }},
    {"GarbageWithAStaleLogBesideIt",
     [](const std::string& p) {
         writeFile(p, garbage(8192));
         writeFile(p + "-wal", garbage(4096));
     }},
    {"TruncatedDatabase",
     [](const std::string& p) {
         // The values alone take 3000 * 40 = 120000 bytes, so cutting the file in half loses many
         // pages, while its header stays whole.
         fillStore(p, 3000);
         truncateTo(p, 0.5);
     }},
    {"OnlyPartOfTheHeader",
     [](const std::string& p) {
         fillStore(p, 10);
         // A SQLite header is 100 bytes long, so 60 bytes end inside it.
         fs::resize_file(p, 60);
     }},
    {"ForeignSchema",
     [](const std::string& p) { runSql(p, "CREATE TABLE scores (name TEXT, points INT)"); }},
    {"OurTableNameWithOtherColumns",
     [](const std::string& p) { runSql(p, "CREATE TABLE entries (key TEXT, value TEXT)"); }},
    {"OurSchemaUnderAnotherProgramsId",
     [](const std::string& p) {
         fillStore(p, 1);
         // Only the id in the file's header changes; the table and its row still look like the
         // store's own.
         runSql(p, "PRAGMA application_id = 7");
     }},
    {"OurSchemaWithAnExtraTable",
     [](const std::string& p) {
         fillStore(p, 1);
         runSql(p, "CREATE TABLE extra (x)");
     }},
};

void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

class DamagedStore : public StoreFolder, public ::testing::WithParamInterface<Damage> {};
// A class of its own gives these tests their suite name and keeps them apart from the
// parameterized ones, since TEST_F and TEST_P cannot share a suite.
class StoreRecovery : public StoreFolder {};

}  // namespace

TEST_P(DamagedStore, IsSetAsideUntouchedAndAFreshStoreWorks) {
    std::string path = pathOf("progress.db");
    GetParam().make(path);
    // Read before open(), because afterwards the path holds the fresh store.
    std::string original = readFile(path);
    std::string originalLog = fs::exists(path + "-wal") ? readFile(path + "-wal") : "";

    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::SetAside);
    std::string aside = path + ".corrupt-1";
    EXPECT_EQ(readFile(aside), original);
    if (!originalLog.empty()) {
        EXPECT_EQ(readFile(aside + "-wal"), originalLog);
    }
    EXPECT_TRUE(logged(errors_, aside)) << (errors_.empty() ? "" : errors_[0]);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.strings().empty());

    store.setInt("GemCount", 5);
    errors_.clear();
    // Opening the same path again shows that the replacement is a sound store: it is not set
    // aside, logs nothing and still has the value.
    EXPECT_EQ(store.open(path), Outcome::Opened);
    EXPECT_EQ(store.getInt("GemCount", 0), 5);
    EXPECT_TRUE(errors_.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreRecovery, EarlierSetAsideFilesAreNeverOverwritten) {
    std::string path = pathOf("progress.db");
    writeFile(path, "first damage");
    KeyValueStore store(path);
    store.setInt("k", 1);
    // Assigning an empty store closes the file before it is overwritten.
    store = KeyValueStore();
    writeFile(path, "second damage");  // replaces the fresh store, WAL and all
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");

    // The name ending in 1 was taken by the first damage, so the number has to move on to 2.
    EXPECT_EQ(store.open(path), Outcome::SetAside);
    EXPECT_EQ(readFile(path + ".corrupt-1"), "first damage");
    EXPECT_EQ(readFile(path + ".corrupt-2"), "second damage");
}

TEST_F(StoreRecovery, AnEmptyFileIsAFreshStore) {
    std::string path = pathOf("progress.db");
    writeFile(path, "");
    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::Opened);
    store.setString("SelectedSkin_Body", "skinBody-blue");
    // Read through a second store while the first is still open, so the write must already be
    // visible outside the object that made it.
    EXPECT_EQ(KeyValueStore(path).getString("SelectedSkin_Body", ""), "skinBody-blue");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreRecovery, RowsThisStoreNeverWritesAreIgnored) {
    std::string path = pathOf("progress.db");
    fillStore(path, 0);
    // The first five rows each break one rule on key or value type or on range; only the last,
    // with a key stored as bytes and a whole number that fits, is kept.
    runSql(path,
           "INSERT INTO entries VALUES (x'6b31', 5000000000, NULL);"  // beyond 32 bits
           "INSERT INTO entries VALUES ('k2', 1, NULL);"              // a text key
           "INSERT INTO entries VALUES (x'6b33', 1.5, NULL);"
           "INSERT INTO entries VALUES (x'6b34', 'abc', NULL);"
           "INSERT INTO entries VALUES (x'6b35', NULL, 'text, not bytes');"
           "INSERT INTO entries VALUES (x'6b36', 9, NULL);");
    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::Opened);
    EXPECT_EQ(store.ints(), (std::map<std::string, int32_t>{{"k6", 9}}));
    EXPECT_TRUE(store.strings().empty());
    // The number must be refused, not cut to 32 bits, which would give 5000000000 - 4294967296 =
    // 705032704.
    EXPECT_EQ(store.getInt("k1", -1), -1);
    EXPECT_TRUE(logged(warnings_, "ignored 5 entries"));
}

TEST_F(StoreRecovery, ALockedStoreIsLeftAloneAndTheSessionStaysInMemory) {
    std::string path = pathOf("progress.db");
    {
        KeyValueStore store(path);
        store.setInt("GemCount", 40);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Another connection holds the file for itself. That is no damage, so the store must not set
    // the file aside.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::InMemory);
    EXPECT_TRUE(logged(errors_, "cannot use"));
    store.setInt("GemCount", 1);
    EXPECT_EQ(store.getInt("GemCount", 0), 1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    // The file still holds 40: the 1 written during the lock lived in memory only.
    EXPECT_EQ(KeyValueStore(path).getInt("GemCount", 0), 40);
}

// Places where no store file can live: the session keeps its progress in memory.
struct Place {
    const char* name;
    // Builds the obstacle inside the given folder and returns the path to open.
    std::function<std::string(const fs::path& folder)> make;
    bool needsPermissions;  // root ignores permission bits
};

const Place kUnusablePlaces[] = {
    {"FolderIsAFile",
     [](const fs::path& f) {
         writeFile((f / "plain").string(), "x");
         return (f / "plain" / "progress.db").string();
     },
     false},
    {"MissingFolder",
     [](const fs::path& f) { return (f / "no" / "such" / "progress.db").string(); }, false},
    {"PathIsAFolder",
     [](const fs::path& f) {
         fs::create_directory(f / "progress.db");
         return (f / "progress.db").string();
     },
     false},
    {"EmptyPath", [](const fs::path&) { return std::string(); }, false},
    {"ReadOnlyFolder",
     [](const fs::path& f) {
         fs::create_directory(f / "locked");
         // Read and execute let the folder be entered and listed, but no file can be created in
         // it.
         fs::permissions(f / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return (f / "locked" / "progress.db").string();
     },
     true},
};

void PrintTo(const Place& p, std::ostream* out) {
    *out << p.name;
}

class UnusablePlace : public StoreFolder, public ::testing::WithParamInterface<Place> {};

TEST_P(UnusablePlace, FallsBackToMemoryWithAnError) {
    if (GetParam().needsPermissions && geteuid() == 0) GTEST_SKIP() << "running as root";
    std::string path = GetParam().make(folder_);
    // Noted before open() to show that it neither replaces a folder at the path nor makes one
    // there.
    bool wasFolder = fs::is_directory(path);

    KeyValueStore store;
    EXPECT_EQ(store.open(path), Outcome::InMemory);
    EXPECT_EQ(store.path(), KeyValueStore::kInMemory);
    EXPECT_FALSE(store.persistent());
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_[0].find("memory"), std::string::npos) << errors_[0];

    store.setInt("GemCount", 12);
    store.setString("ProgressSkin", "skinHead-cap");
    EXPECT_EQ(store.getInt("GemCount", 0), 12);
    EXPECT_EQ(store.getString("ProgressSkin", ""), "skinHead-cap");
    EXPECT_TRUE(store.flush());
    // An empty path names nothing on disk to compare.
    if (!path.empty()) {
        EXPECT_EQ(fs::is_directory(path), wasFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, UnusablePlace, ::testing::ValuesIn(kUnusablePlaces),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreRecovery, AReadOnlyFileIsReadButNotChanged) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root";
    std::string path = pathOf("progress.db");
    {
        KeyValueStore store(path);
        store.setInt("GemCount", 33);
    }
    fs::permissions(path, fs::perms::owner_read);
    std::string before = readFile(path);

    KeyValueStore store;
    // InMemory although the file could be read: its values are loaded, and later writes stay out
    // of it.
    EXPECT_EQ(store.open(path), Outcome::InMemory);
    EXPECT_TRUE(logged(errors_, "read-only"));
    EXPECT_EQ(store.getInt("GemCount", 0), 33);
    store.setInt("GemCount", 34);
    EXPECT_EQ(store.getInt("GemCount", 0), 34);
    EXPECT_EQ(readFile(path), before);
}

// Writes that belong together (a price and what it bought) reach the file together.
#include "engine/store/key_value_store.hpp"
#include "store_test_util.hpp"

using namespace eng;
using namespace store_test;

namespace {

class StoreTransaction : public StoreFolder {};

}  // namespace

TEST_F(StoreTransaction, CommittedWritesSurviveAKillBeforeTheFlush) {
    const std::string path = pathOf("progress.db");
    {
        // The inner scope destroys this store before the file is opened again, so the second store
        // sees what reached the file and no more.
        KeyValueStore store(path);
        store.setInt("GemCount", 500);
        store.transaction([&] {
            store.setInt("GemCount", 250);
            store.setInt("skinBody-blue_unlocked", 1);
        });
        // Both writes must be in the file by the time transaction() returns, because nothing after
        // this point saves them.
        store.abandon();  // killed: no quit-time flush
    }
    KeyValueStore reopened(path);
    // The fallback -1 differs from 500 and 250, so a missing key, the old value and the committed
    // one can be told apart.
    EXPECT_EQ(reopened.getInt("GemCount", -1), 250);
    EXPECT_EQ(reopened.getInt("skinBody-blue_unlocked", 0), 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreTransaction, AKillInsideTheTransactionKeepsNoneOfItsWrites) {
    const std::string path = pathOf("progress.db");
    {
        KeyValueStore store(path);
        store.setInt("GemCount", 500);
        store.transaction([&] {
            store.setInt("GemCount", 250);
            EXPECT_EQ(store.getInt("GemCount", -1), 250) << "reads inside see the new value";
            store.abandon();  // killed between the two writes
            // This write follows the kill and must be lost too: leaving the lambda normally must
            // not commit either value.
            store.setInt("skinBody-blue_unlocked", 1);
        });
    }
    KeyValueStore reopened(path);
    // 500 was set before the transaction began, so losing the transaction must not take it along.
    EXPECT_EQ(reopened.getInt("GemCount", -1), 500);
    EXPECT_EQ(reopened.getInt("skinBody-blue_unlocked", 0), 0);
}

TEST_F(StoreTransaction, AnInnerTransactionJoinsTheOuterOne) {
    const std::string path = pathOf("progress.db");
    {
        KeyValueStore store(path);
        store.transaction([&] {
            store.setInt("GemCount", 100);
            store.transaction([&] { store.setInt("Body_currentUnlockIndex", 1); });
            store.abandon();  // the inner one's end must not have committed anything
        });
    }
    KeyValueStore reopened(path);
    // Neither key was set outside the outer transaction, so both must be missing and read as the
    // fallback.
    EXPECT_EQ(reopened.getInt("GemCount", -1), -1);
    EXPECT_EQ(reopened.getInt("Body_currentUnlockIndex", -1), -1);
}

TEST_F(StoreTransaction, AStoreInMemoryStillTakesTheWrites) {
    // Without a path there is no file to commit to, yet the writes must stay readable through this
    // store.
    KeyValueStore store;
    store.transaction([&] {
        store.setInt("GemCount", 7);
        store.setString("SelectedSkin_Body", "skinBody-blue");
    });
    EXPECT_EQ(store.getInt("GemCount", 0), 7);
    EXPECT_EQ(store.getString("SelectedSkin_Body", ""), "skinBody-blue");
    EXPECT_TRUE(errors_.empty());
}

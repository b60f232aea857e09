// The log every local service writes to: each entry is one JSON object naming its service
// and event, and a log nobody drains keeps only its newest entries.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/event_log.hpp"

using nlohmann::json;
using platform::EventLog;

TEST(EventLog, EachEntryNamesItsServiceAndEventBesideItsFields) {
    struct Case {
        const char* what;
        json fields;
        json expected;
    };
    const Case cases[] = {
        {"no fields", json(), {{"service", "ads"}, {"event", "shown"}}},
        {"an object",
         {{"placement", "revive"}, {"id", 3}},
         {{"placement", "revive"}, {"id", 3}, {"service", "ads"}, {"event", "shown"}}},
        {"a number", 7, {{"value", 7}, {"service", "ads"}, {"event", "shown"}}},
        {"an array",
         json::array({1, 2}),
         {{"value", {1, 2}}, {"service", "ads"}, {"event", "shown"}}},
        // The entry's own names win over fields of the same name.
        {"fields naming a service",
         {{"service", "other"}},
         {{"service", "ads"}, {"event", "shown"}}},
    };
    for (const Case& c : cases) {
        EventLog log;
        if (c.fields.is_null())
            log.record("ads", "shown");
        else
            log.record("ads", "shown", c.fields);
        ASSERT_EQ(log.size(), 1u) << c.what;
        EXPECT_EQ(log.entries()[0], c.expected) << c.what;
    }
}

TEST(EventLog, DrainingHandsOverTheEntriesOldestFirstAndEmptiesTheLog) {
    EventLog log;
    log.record("review", "first");
    log.record("review", "second", {{"n", 2}});
    json drained = log.drain();
    ASSERT_TRUE(drained.is_array());
    ASSERT_EQ(drained.size(), 2u);
    EXPECT_EQ(drained[0]["event"], "first");
    EXPECT_EQ(drained[1]["n"], 2);
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.drain(), json::array());
}

TEST(EventLog, AnUndrainedLogKeepsTheNewestEntries) {
    EventLog log;
    for (size_t i = 0; i < EventLog::kLimit + 5; ++i)
        log.record("analytics", "event", {{"n", i}});
    ASSERT_EQ(log.size(), EventLog::kLimit);
    EXPECT_EQ(log.entries().front()["n"], 5);
    EXPECT_EQ(log.entries().back()["n"], EventLog::kLimit + 4);
}

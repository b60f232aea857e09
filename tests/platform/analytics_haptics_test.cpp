// Analytics goes to the log as it is sent; haptic pulses to their own record.
#include "services_fixture.hpp"

using namespace platform;

// 12.5 is exactly representable as a float, so widening it to a JSON number leaves it equal to the
// parsed literal; a value such as 0.1 would not compare equal.
TEST_F(ServicesTest, AnalyticsEventsAndTheDimensionLandInTheLog) {
    AnalyticsService& a = services.analytics();
    a.setCustomDimension1("D");
    a.designEvent("MetaLevelIndex_4");
    a.designEvent("MetaLevelDuration", 12.5f);
    nlohmann::json expected = nlohmann::json::parse(R"([
        {"service":"analytics","event":"customDimension","index":1,"value":"D"},
        {"service":"analytics","event":"designEvent","name":"MetaLevelIndex_4"},
        {"service":"analytics","event":"designEvent","name":"MetaLevelDuration","value":12.5}])");
    // Comparing the whole drained array also fails on an extra or reordered entry, while the order
    // of keys within an object does not matter.
    EXPECT_EQ(services.events().drain(), expected);
}

TEST_F(ServicesTest, BadAnalyticsEventsAreRefusedWithTheReason) {
    services.analytics().designEvent("");
    EXPECT_TRUE(lastEntry("designEvent")["error"].is_string());
    // NaN has no JSON form and the library would write it out as null, so the event has to carry
    // an error and leave the value field out altogether.
    services.analytics().designEvent("MetaLevelDuration", std::nanf(""));
    nlohmann::json e = lastEntry("designEvent");
    EXPECT_TRUE(e["error"].is_string());
    EXPECT_FALSE(e.contains("value")) << "no null value passed off as a number";
}

TEST(HapticTypes, NumbersAndNamesMatchTheStandardSet) {
    const char* names[] = {"Selection",   "Success",      "Warning",     "Failure",
                           "LightImpact", "MediumImpact", "HeavyImpact", "RigidImpact",
                           "SoftImpact",  "None"};
    // The position in the table is the number under test, so inserting or moving a name shifts the
    // numbering of those after it.
    for (int i = 0; i < 10; ++i) {
        std::optional<HapticType> type = hapticTypeFromNumber(i);
        ASSERT_TRUE(type);
        EXPECT_EQ(hapticTypeName(*type), names[i]);
    }
    // These are the nearest numbers outside the range 0 to 9, which must give an empty optional
    // rather than a cast to a nonexistent type.
    EXPECT_FALSE(hapticTypeFromNumber(-1));
    EXPECT_FALSE(hapticTypeFromNumber(10));
}

TEST_F(ServicesTest, PulsesAreRecordedInOrderAndNoneOrUnknownPlayNothing) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it is put back before the test returns.
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { warnings.emplace_back(m); });
    LocalHaptics& h = services.localHaptics();
    services.haptics().play(HapticType::LightImpact);
    services.haptics().play(HapticType::None);
    services.haptics().play(static_cast<HapticType>(42));
    services.haptics().play(HapticType::Success);
    eng::setLogSink({});
    EXPECT_EQ(h.drainPulses(), (std::vector<std::string>{"LightImpact", "Success"}));
    EXPECT_TRUE(h.pulses().empty());
    // Four calls give two pulses and a single warning, so the two that play nothing are not both
    // reported.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(services.events().entries().empty()) << "pulses keep to their own record";
}

TEST_F(ServicesTest, ClearedPulsesKeepTheRecordsStorageForTheNextFrame) {
    LocalHaptics& h = services.localHaptics();
    for (int i = 0; i < 8; ++i)
        services.haptics().play(HapticType::Selection);
    // Taken once the eight pulses are in, so growth while filling cannot be mistaken for a
    // reallocation after the clear.
    const std::string* storage = h.pulses().data();
    h.clearPulses();
    EXPECT_TRUE(h.pulses().empty());
    services.haptics().play(HapticType::HeavyImpact);
    EXPECT_EQ(h.pulses(), (std::vector<std::string>{"HeavyImpact"}));
    EXPECT_EQ(h.pulses().data(), storage) << "a window clearing every frame allocates nothing";
}

TEST_F(ServicesTest, TheRecordHasRoomForItsLimitAndKeepsItThroughADrain) {
    LocalHaptics& h = services.localHaptics();
    // Taken while the record is still empty: for the address to hold through kLimit pulses, the
    // room must be reserved before the first one.
    const std::string* storage = h.pulses().data();
    for (size_t i = 0; i < LocalHaptics::kLimit; ++i)
        services.haptics().play(HapticType::Selection);
    EXPECT_EQ(h.pulses().data(), storage) << "an undrained record never grows";
    EXPECT_EQ(h.drainPulses().size(), LocalHaptics::kLimit);
    services.haptics().play(HapticType::Success);
    // A drain that moved the vector out would take its buffer along, so the same address shows
    // that the entries leave and the storage stays.
    EXPECT_EQ(h.pulses().data(), storage) << "a drained record keeps its room";
    EXPECT_EQ(h.drainPulses(), std::vector<std::string>{"Success"});
}

// Every field a driver request carries is checked for presence, type and range: a line
// out of range is refused naming the field and the range, and changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "sim/driver.hpp"
#include "sim/send_line.hpp"

using nlohmann::json;

namespace {

// One refused request. nameOf turns the name into the last part of the gtest name, so it may hold
// only letters, digits and underscores and has to be unique within its suite.
struct BadLine {
    const char* name;
    const char* request;
    const char* error;  // the whole message, or its start when it goes on
};

// gtest finds this by argument-dependent lookup, so it has to live in BadLine's namespace. A
// failing case then prints its name and request instead of the raw bytes of the struct.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << b.name << ": " << b.request;
}

std::string nameOf(const ::testing::TestParamInfo<BadLine>& p) {
    return p.param.name;
}

}  // namespace

// Requests sent to a booted game: each is refused and the game's clock does not move.
class RefusedWhenBooted : public ::testing::TestWithParam<BadLine> {};

// Each request gets its own driver on an in-memory store, so no case can disturb the next.
TEST_P(RefusedWhenBooted, NamesTheFieldAndItsRange) {
    sim::Driver d(":memory:", BONERUN_CONTENT_DIR);
    ASSERT_EQ(send(d, R"({"op":"boot"})")["ok"], true);
    json r = send(d, GetParam().request);
    EXPECT_EQ(r["ok"], false);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // row may leave out the tail of a message, but the op and the field must come first.
    EXPECT_EQ(r.value("error", "").rfind(GetParam().error, 0), 0u) << r.dump();
    // A step of 0 frames is valid and reports the frame number without advancing it, which makes
    // it a harmless way to read the clock.
    EXPECT_EQ(send(d, R"({"op":"step","frames":0})")["frame"], 0) << "nothing ran";
}

// Between them the rows cover missing values, wrong types and numbers out of range. 216001 is one
// past the cap, and 18446744073709551615 is 2^64 - 1, which would turn into -1 if squeezed into a
// signed integer. 1e300 is valid JSON but fits no built-in integer type, so the range has to be
// checked before a conversion. A null is refused like any other wrong type. With both coordinates
// missing, x is the one reported. List entries are named by index from zero, so the second name is
// 'fields.1'.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedWhenBooted,
    ::testing::Values(
        BadLine{"StepFramesNegative", R"({"op":"step","frames":-1})",
                "step: 'frames' must be a whole number from 0 to 216000"},
        BadLine{"StepFramesFraction", R"({"op":"step","frames":2.5})",
                "step: 'frames' must be a whole number from 0 to 216000"},
        BadLine{"StepFramesAboveTheCap", R"({"op":"step","frames":216001})",
                "step: 'frames' must be a whole number from 0 to 216000"},
        BadLine{"StepFramesUint64Max", R"({"op":"step","frames":18446744073709551615})",
                "step: 'frames' must be a whole number from 0 to 216000"},
        BadLine{"StepFramesText", R"({"op":"step","frames":"10"})",
                "step: 'frames' must be a whole number from 0 to 216000"},
        BadLine{"StepSecondsHuge", R"({"op":"step","seconds":1e300})",
                "step: 'seconds' must be a number from 0 to 3600"},
        BadLine{"StepSecondsNegative", R"({"op":"step","seconds":-0.5})",
                "step: 'seconds' must be a number from 0 to 3600"},
        BadLine{"StepSecondsNull", R"({"op":"step","seconds":null})",
                "step: 'seconds' must be a number from 0 to 3600"},
        BadLine{"UntilMaxSecondsHuge", R"({"op":"until","cond":"frame<0","maxSeconds":1e300})",
                "until: 'maxSeconds' must be a number from 0 to 3600"},
        BadLine{"UntilMaxSecondsBoolean", R"({"op":"until","cond":"frame<0","maxSeconds":true})",
                "until: 'maxSeconds' must be a number from 0 to 3600"},
        BadLine{"UntilCondMissing", R"({"op":"until","maxSeconds":1})",
                "until: 'cond' must be a string of at most 1024 bytes"},
        BadLine{"UntilCondNumber", R"({"op":"until","cond":3})",
                "until: 'cond' must be a string of at most 1024 bytes"},
        BadLine{"PointerDownWithoutPosition", R"({"op":"pointer","phase":"down"})",
                "pointer: 'x' must be a number from -100000 to 100000"},
        BadLine{"PointerYMissing", R"({"op":"pointer","phase":"move","x":3})",
                "pointer: 'y' must be a number from -100000 to 100000"},
        BadLine{"PointerXHuge", R"({"op":"pointer","phase":"up","x":1e300,"y":0})",
                "pointer: 'x' must be a number from -100000 to 100000"},
        BadLine{"PointerPhaseMissing", R"({"op":"pointer","x":1,"y":1})",
                "pointer: 'phase' must be a string of at most 256 bytes"},
        BadLine{"PressTargetArray", R"({"op":"press","target":["panelStart"]})",
                "press: 'target' must be a string of at most 256 bytes"},
        BadLine{"QueryFieldNotAName", R"({"op":"query","fields":["store",7]})",
                "query: 'fields.1' must be a string of at most 256 bytes"},
        BadLine{"QueryFieldsNotAnArray", R"({"op":"query","fields":{"store":true}})",
                "query: 'fields' must be an array"},
        BadLine{"AdsLatencyHuge", R"({"op":"ads","latency":1e300})",
                "ads: 'latency' must be a number of seconds from 0 to 3600"},
        BadLine{"AdsLengthAboveTheCap", R"({"op":"ads","length":3601})",
                "ads: 'length' must be a number of seconds from 0 to 3600"},
        BadLine{"OnlineValueMissing", R"({"op":"online"})",
                "online: 'value' must be true or false"},
        BadLine{"OnlineValueNumber", R"({"op":"online","value":1})",
                "online: 'value' must be true or false"},
        BadLine{"BotPolicyMissing", R"({"op":"bot"})",
                "bot: 'policy' must be a string of at most 256 bytes"},
        BadLine{"QuitCrashNumber", R"({"op":"quit","crash":0})",
                "quit: 'crash' must be true or false"}),
    nameOf);

// Boot requests: each is refused and leaves the driver unbooted.
class RefusedBoot : public ::testing::TestWithParam<BadLine> {};

// The request is the first line a new driver gets, so a refusal has to leave it as if no boot had
// been tried.
TEST_P(RefusedBoot, NamesTheFieldAndItsRange) {
    sim::Driver d(":memory:", BONERUN_CONTENT_DIR);
    json r = send(d, GetParam().request);
    EXPECT_EQ(r["ok"], false);
    EXPECT_EQ(r.value("error", "").rfind(GetParam().error, 0), 0u) << r.dump();
    EXPECT_FALSE(d.session().booted());
}

// Several numbers sit just past their limits. 18446744073709551616 is 2^64, one more than the
// largest seed; 2147483648 and -2147483649 are one past either end of a 32-bit integer. 4294967297
// is 2^32 + 1 and would pass as 1 if its upper bits were dropped. Nested fields are named by their
// full path, such as 'store.ints.A', so the sender can find the bad entry. An array of the wrong
// length gets a message of its own. 1e400 is too big for a double, so the parser refuses the whole
// line and no field is named.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedBoot,
    ::testing::Values(
        BadLine{"SeedNegative", R"({"op":"boot","seed":-1})",
                "boot: 'seed' must be a whole number from 0 to 18446744073709551615"},
        BadLine{"SeedAboveUint64", R"({"op":"boot","seed":18446744073709551616})",
                "boot: 'seed' must be a whole number from 0 to 18446744073709551615"},
        BadLine{"ScreenOneNumber", R"({"op":"boot","screen":[1080]})",
                "boot: 'screen' must be [width, height] in pixels"},
        BadLine{"ScreenNotAnArray", R"({"op":"boot","screen":1080})",
                "boot: 'screen' must be an array"},
        BadLine{"ScreenHeightHuge", R"({"op":"boot","screen":[1080,1e300]})",
                "boot: 'screen.1' must be a number from 1 to 100000"},
        BadLine{"ScreenWidthZero", R"({"op":"boot","screen":[0,1920]})",
                "boot: 'screen.0' must be a number from 1 to 100000"},
        BadLine{"StoreIntUint64Max", R"({"op":"boot","store":{"ints":{"A":18446744073709551615}}})",
                "boot: 'store.ints.A' must be a 32-bit integer"},
        BadLine{"StoreIntAboveInt32", R"({"op":"boot","store":{"ints":{"A":2147483648}}})",
                "boot: 'store.ints.A' must be a 32-bit integer"},
        BadLine{"StoreIntBelowInt32", R"({"op":"boot","store":{"ints":{"A":-2147483649}}})",
                "boot: 'store.ints.A' must be a 32-bit integer"},
        BadLine{"StoreIntFraction", R"({"op":"boot","store":{"ints":{"A":1.5}}})",
                "boot: 'store.ints.A' must be a 32-bit integer"},
        BadLine{"StoreStringNumber", R"({"op":"boot","store":{"strings":{"S":1}}})",
                "boot: 'store.strings.S' must be a string of at most 65536 bytes"},
        BadLine{"StoreNotAnObject", R"({"op":"boot","store":[]})",
                "boot: 'store' must be an object"},
        BadLine{"StoreIntsNotAnObject", R"({"op":"boot","store":{"ints":3}})",
                "boot: 'store.ints' must be an object"},
        BadLine{"RemoteAboveUint32", R"({"op":"boot","remote":{"AlwaysMeta":4294967297}})",
                "boot: 'remote.AlwaysMeta' must be a 32-bit integer"},
        BadLine{"RemoteText", R"({"op":"boot","remote":{"AlwaysMeta":"3"}})",
                "boot: 'remote.AlwaysMeta' must be a 32-bit integer"},
        BadLine{"SdkReadyAfterHuge", R"({"op":"boot","sdkReadyAfter":1e300})",
                "boot: 'sdkReadyAfter' must be a number from 0 to 3600"},
        BadLine{"OnlineText", R"({"op":"boot","online":"yes"})",
                "boot: 'online' must be true or false"},
        BadLine{"ConfigComponentNotAnObject", R"({"op":"boot","config":{"GameManager":1}})",
                "boot: 'config.GameManager' must be an object"},
        BadLine{"NumberTooBigForJson", R"({"op":"boot","sdkReadyAfter":1e400})",
                "request is not valid JSON"}),
    nameOf);

// The counterpart of the refusals above: both ends of a range belong to it. A check that wrongly
// shut out the limit itself would pass those refusals and fail here.
TEST(DriverFields, ValuesAtTheEdgesOfTheirRangesAreTakenAsWritten) {
    sim::Driver d(":memory:", BONERUN_CONTENT_DIR);
    // The seed is 2^64 - 1, so it must be read as unsigned; the screen takes its lowest width and
    // greatest height in one go.
    json r = send(d, R"({"op":"boot","seed":18446744073709551615,"screen":[1,100000],
        "store":{"ints":{"Low":-2147483648,"High":2147483647}},"sdkReadyAfter":3600})");
    ASSERT_EQ(r["ok"], true) << r.dump();
    json ints = send(d, R"({"op":"query","fields":["store"]})")["store"]["ints"];
    // Read back from the store, the two ends of the 32-bit range show that nothing was clamped or
    // wrapped on the way in.
    EXPECT_EQ(ints["Low"], -2147483648);
    EXPECT_EQ(ints["High"], 2147483647);
    EXPECT_EQ(send(d, R"({"op":"step","seconds":0})")["frame"], 0);
    EXPECT_EQ(send(d, R"({"op":"pointer","phase":"down","x":-100000,"y":100000})")["ok"], true);
    EXPECT_EQ(send(d, R"({"op":"ads","latency":3600,"length":0})")["ok"], true);
    // Without 'crash' the quit is accepted, so that field may be left out, though a number in it
    // is refused above.
    EXPECT_EQ(send(d, R"({"op":"quit"})")["ok"], true);
}

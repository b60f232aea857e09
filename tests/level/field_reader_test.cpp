/*
 * Feeds small JSON texts through the field reader and checks both the values that arrive and the
 * problem messages that come back. readSample is the common path: it parses the text, lets the
 * readFields overloads bind keys to a Sample, asks for unknown keys and returns the messages.
 * Sample mixes plain values, an enum, arrays and a nested Corner, so reading nested records is
 * exercised too. The last two tests call the parser and the file loader directly.
 */
#include <gtest/gtest.h>

#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"

using content::FieldReader;
using content::Json;
using content::Problems;

namespace {

// The jump to 4 leaves 2 and 3 without a name, so the number 2 must be refused although it lies
// between valid values; a plain check of the bounds would accept it.
enum class Shape { Round = 0, Square = 1, Star = 4 };

struct Corner {
    int x = 0;
    Shape shape = Shape::Round;
};

// length, count, name, offset and shape start away from zero or empty, which lets a test tell a
// kept field from one that was reset.
struct Sample {
    float length = 7;
    int count = 3;
    bool enabled = false;
    std::string name = "initial";
    eng::Vec2 offset{1, 2};
    eng::Color tint{};
    Shape shape = Shape::Square;
    std::vector<float> stops;
    std::vector<Corner> corners;
    Corner main;
};

// The unnamed argument only selects this overload by its type. The table's order is also the order
// in which error messages list the names.
content::EnumNames<Shape> enumNames(Shape) {
    static constexpr content::EnumName<Shape> names[] = {
        {"Round", Shape::Round}, {"Square", Shape::Square}, {"Star", Shape::Star}};
    return names;
}

// Serves main and the elements of corners. It shares a namespace with Corner so that
// argument-dependent lookup finds it from the reader's code.
void readFields(FieldReader& r, Corner& c) {
    r.read("x", c.x);
    r.read("shape", c.shape);
}

void readFields(FieldReader& r, Sample& s) {
    r.read("length", s.length, content::atLeast(0));
    // 4294967296 is 2^32, which cut to a 32-bit int would become 0 and fit 0..10; the cases below
    // expect it to be refused as out of range instead.
    r.read("count", s.count, content::between(0, 10));
    r.read("enabled", s.enabled);
    r.read("name", s.name);
    r.read("offset", s.offset);
    r.read("tint", s.tint);
    r.read("shape", s.shape);
    r.read("stops", s.stops);
    r.read("corners", s.corners);
    r.read("main", s.main);
}

// Reads into the caller's record without resetting it, so values set beforehand show what the
// reader leaves alone. If the text doesn't parse, out stays as it was.
std::vector<std::string> readSample(const std::string& text, Sample& out) {
    Problems problems;
    std::optional<Json> json = content::parseJson(text, "sample.json", problems);
    if (json) {
        FieldReader reader(*json, problems, "sample.json");
        readFields(reader, out);
        // Has to follow readFields: a key counts as known because a read call asked for it, so
        // asking earlier would report valid keys too.
        reader.reportUnknownKeys();
    }
    return problems.texts();
}

}  // namespace

TEST(FieldReader, ReadsEveryKindOfField) {
    Sample s;
    // Star is given by name and the first corner's shape by its number 1, as both spellings are
    // valid. In main the keys come in the opposite order to the read calls.
    auto problems = readSample(R"({"length": 2.5, "count": 4, "enabled": true, "name": "n",
        "offset": {"x": -1, "y": 0.5}, "tint": [0, 0.5, 1], "shape": "Star", "stops": [1, 2.5],
        "corners": [{"x": 2, "shape": 1}, {}], "main": {"shape": "Round", "x": -3}})",
                               s);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FLOAT_EQ(s.length, 2.5f);
    EXPECT_EQ(s.count, 4);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.name, "n");
    EXPECT_EQ(s.offset, eng::Vec2(-1, 0.5f));
    EXPECT_EQ(s.tint, (eng::Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(s.shape, Shape::Star);
    EXPECT_EQ(s.stops, (std::vector<float>{1, 2.5f}));
    ASSERT_EQ(s.corners.size(), 2u);
    EXPECT_EQ(s.corners[0].x, 2);
    EXPECT_EQ(s.corners[0].shape, Shape::Square);
    EXPECT_EQ(s.corners[1].shape, Shape::Round);  // an empty record keeps its initialisers
    EXPECT_EQ(s.main.x, -3);
}

TEST(FieldReader, MissingKeysKeepWhatTheFieldHolds) {
    Sample s;
    // 9 differs from the initialiser 3, so the check shows that the current value is kept and no
    // default is put back.
    s.count = 9;
    s.stops = {4};
    EXPECT_TRUE(readSample(R"({"name": "only"})", s).empty());
    EXPECT_EQ(s.name, "only");
    EXPECT_EQ(s.count, 9);
    EXPECT_FLOAT_EQ(s.length, 7);
    EXPECT_EQ(s.shape, Shape::Square);
    EXPECT_EQ(s.stops, std::vector<float>{4});
}

TEST(FieldReader, WholeFloatsCountAsIntegers) {
    Sample s;
    EXPECT_TRUE(readSample(R"({"count": 3.0})", s).empty());
    EXPECT_EQ(s.count, 3);
}

// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. message is compared in full.
struct BadValueCase {
    const char* name;
    const char* json;
    const char* message;
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
    *out << c.name << ": " << c.json;
}

class FieldReaderBadValue : public testing::TestWithParam<BadValueCase> {};

TEST_P(FieldReaderBadValue, IsReportedAndLeavesTheFieldAlone) {
    Sample s;
    auto problems = readSample(GetParam().json, s);
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(problems[0], GetParam().message);
    // s began equal to a fresh Sample, so a difference was written by the failed read. name,
    // stops, corners and main are not compared, so a case may fill them.
    Sample untouched;
    EXPECT_FLOAT_EQ(s.length, untouched.length);
    EXPECT_EQ(s.count, untouched.count);
    EXPECT_EQ(s.enabled, untouched.enabled);
    EXPECT_EQ(s.offset, untouched.offset);
    EXPECT_EQ(s.tint, untouched.tint);
    EXPECT_EQ(s.shape, untouched.shape);
}

// Messages attach the parts of a single value directly to the field, as in offset.y or tint[1],
// while a nested record puts a colon between its own place and its field, as in corners[1]: shape.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldReaderBadValue,
    testing::Values(
        BadValueCase{"LengthAsText", R"({"length": "7"})",
                     "sample.json: length: expected a number, got a string"},
        BadValueCase{"LengthBelowMinimum", R"({"length": -1})",
                     "sample.json: length: -1 is below the minimum 0"},
        BadValueCase{"LengthOutOfRange", R"({"length": 1e300})",
                     "sample.json: length: 1e+300 is out of range"},
        BadValueCase{"CountNotWhole", R"({"count": 2.5})",
                     "sample.json: count: expected a whole number, got 2.5"},
        BadValueCase{"CountOutsideItsRange", R"({"count": 11})",
                     "sample.json: count: 11 is outside 0..10"},
        BadValueCase{"CountTooLarge", R"({"count": 4294967296})",
                     "sample.json: count: 4294967296 is out of range"},
        BadValueCase{"SwitchAsNumber", R"({"enabled": 1})",
                     "sample.json: enabled: expected true or false, got a number"},
        BadValueCase{"PointWithOneNumber", R"({"offset": [1]})",
                     "sample.json: offset: expected [x, y] or {\"x\": .., \"y\": ..}, got [1]"},
        BadValueCase{"PointWithABool", R"({"offset": [1, true]})",
                     "sample.json: offset.y: expected a number, got a boolean"},
        BadValueCase{"TintOutsideItsRange", R"({"tint": [1, 2, 0]})",
                     "sample.json: tint[1]: 2 is outside 0..1"},
        BadValueCase{"UnknownShapeName", R"({"shape": "star"})",
                     "sample.json: shape: unknown name \"star\"; expected one of Round (0), Square "
                     "(1), Star (4)"},
        BadValueCase{"ShapeNumberNotAValue", R"({"shape": 2})",
                     "sample.json: shape: 2 is not a value; expected one of Round (0), Square (1), "
                     "Star (4)"},
        BadValueCase{"ShapeNull", R"({"shape": null})",
                     "sample.json: shape: expected a value name or number, got null"},
        BadValueCase{"MisspelledKey", R"({"lenght": 3})", "sample.json: lenght: unknown key"},
        BadValueCase{"UnknownKeyInAnObject", R"({"main": {"x": 1, "y": 2}})",
                     "sample.json: main: y: unknown key"},
        BadValueCase{"ObjectAsNumber", R"({"main": 5})",
                     "sample.json: main: expected an object, got a number"},
        BadValueCase{"ArrayAsNumber", R"({"stops": 5})",
                     "sample.json: stops: expected an array, got a number"},
        BadValueCase{"UnknownNameInAnArrayItem", R"({"corners": [{}, {"shape": "Hex"}]})",
                     "sample.json: corners[1]: shape: unknown name \"Hex\"; expected one of Round "
                     "(0), Square (1), Star (4)"},
        BadValueCase{"RepeatedKey", R"({"name": "a", "name": "b"})",
                     "sample.json: name: key given more than once"},
        BadValueCase{"RepeatedKeyInAnArrayItem", R"({"corners": [{}, {"x": 1, "x": 1}]})",
                     "sample.json: corners[1]: x: key given more than once"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FieldReader, CollectsEveryProblemInOneRun) {
    Sample s;
    auto problems = readSample(
        R"({"count": "x", "stops": [1, "two", 3], "corners": [7, {"x": 1}], "extra": 0})", s);
    // Order counts in this comparison: the unknown key comes last because it is looked for after
    // the read calls.
    EXPECT_EQ(problems,
              (std::vector<std::string>{"sample.json: count: expected a whole number, got a string",
                                        "sample.json: stops[1]: expected a number, got a string",
                                        "sample.json: corners[0]: expected an object, got a number",
                                        "sample.json: extra: unknown key"}));
    // Elements beside a bad one still land at their own index.
    EXPECT_EQ(s.stops, (std::vector<float>{1, 0, 3}));
    // The refused 7 still takes up index 0, so the good corner stays at index 1.
    ASSERT_EQ(s.corners.size(), 2u);
    EXPECT_EQ(s.corners[1].x, 1);
}

TEST(FieldReader, SyntaxErrorsNameTheFileAndPlace) {
    Problems problems;
    EXPECT_FALSE(content::parseJson("{\n  \"count\": 1,\n}", "broken.json", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems.texts()[0].starts_with("broken.json: parse error at line 3"))
        << problems.texts()[0];
}

TEST(FieldReader, MissingFileIsReported) {
    Problems problems;
    // The first path is the one opened, the second the name for messages; because they differ, the
    // check can tell which was used.
    EXPECT_FALSE(content::readJsonFile("no/such/file.json", "levels/file.json", problems));
    EXPECT_EQ(problems.texts(), std::vector<std::string>{"levels/file.json: file not found"});
}

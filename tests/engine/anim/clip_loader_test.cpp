/*
 * Checks how animation clips are read from JSON text, and what happens when the file is missing.
 * One good document is compared field by field, the accepted outer shapes are tried, and a table
 * of broken documents checks that the error names the faulty place and that no clip comes out.
 * Everything comes back in a ClipLoad: ok() tells whether it worked, error says why not, and
 * find() looks a clip up by name.
 */
#include "engine/anim/clip_loader.hpp"

#include "engine/core/test_util.hpp"

using namespace eng;

TEST(ClipLoader, ReadsClipsWithRotationsInDegreesAndOptionalPositions) {
    ClipLoad load = parseRigClips(R"({"clips": [
        {"name": "Run", "length": 0.6, "loop": true, "tracks": [
            {"joint": "hips", "keys": [
                {"time": 0, "rotation": [10, 0, 0], "position": [0, 0.95, 0]},
                {"time": 0.3, "rotation": [0, 90, 0], "position": [0, 1, 0]}]},
            {"joint": "hips/hip.L", "keys": [{"time": 0, "rotation": [0, 0, 30]}]}]},
        {"name": "Jab", "length": 0.4, "tracks": []}]})");
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.clips.size(), 2u);

    auto run = load.find("Run");
    ASSERT_TRUE(run);
    EXPECT_FLOAT_EQ(run->length, 0.6f);
    EXPECT_TRUE(run->loop);
    ASSERT_EQ(run->tracks.size(), 2u);
    const JointTrack& hips = run->tracks[0];
    EXPECT_TRUE(hips.hasPosition);
    EXPECT_FLOAT_EQ(hips.keys[1].time, 0.3f);
    // The document gives three angles in degrees while a key holds a rotation, so the expected
    // value is built from the same angles with math::euler.
    EXPECT_TRUE(sameRotation(hips.keys[0].rotation, math::euler(10, 0, 0)));
    EXPECT_TRUE(sameRotation(hips.keys[1].rotation, math::euler(0, 90, 0)));
    EXPECT_TRUE(near3(hips.keys[0].position, {0, 0.95f, 0}));
    EXPECT_EQ(run->tracks[1].joint, "hips/hip.L");
    // The flag belongs to the track, not the key: either all keys of a track give a position or
    // none do. The table of bad documents below covers both ways of mixing them.
    EXPECT_FALSE(run->tracks[1].hasPosition);

    EXPECT_FALSE(load.find("Jab")->loop);  // one-shot unless said otherwise
    EXPECT_FALSE(load.find("Walk"));
}

TEST(ClipLoader, AcceptsOneClipOrAnArray) {
    // A bare clip object and a bare array both work without the "clips" wrapper used in the test
    // above.
    const char* one = R"({"name": "A", "length": 1, "tracks": []})";
    const char* array = R"([{"name": "A", "length": 1, "tracks": []},
                            {"name": "B", "length": 1, "tracks": []}])";
    EXPECT_EQ(parseRigClips(one).clips.size(), 1u);
    EXPECT_EQ(parseRigClips(array).clips.size(), 2u);
}

TEST(ClipLoader, BadContentIsReportedByClipTrackKeyAndField) {
    // One good clip first: nothing is loaded when any clip is bad.
    auto document = [](const std::string& clip) {
        // The clip under test is at index 1, behind the good one, which is why a nameless clip is
        // expected as "animation clip 1". It is also why another clip called "Fine" counts as a
        // duplicate.
        return R"([{"name": "Fine", "length": 1, "tracks": []}, )" + clip + "]";
    };
    auto clipWithKey = [&](const std::string& key) {
        // The text under test lands in track 1, behind a good track, and may hold several keys
        // separated by commas. The clip lasts 0.5 s, so a key at 0.9 lies past its end.
        return document(R"({"name": "Kick", "length": 0.5, "tracks": [
            {"joint": "hips", "keys": [{"time": 0, "rotation": [0, 0, 0]}]},
            {"joint": "knee.R", "keys": [)" +
                        key + "]}]}");
    };
    struct Case {
        std::string text;
        std::vector<std::string> expected;  // all in the message
    };
    // The expected parts follow the depth of the mistake: the clip by name, or by index when it
    // has none, then the track with its joint, the key and the field. Misspelt fields such as
    // "lenght" must be reported, not ignored, or a typing mistake would silently lose a value.
    const Case cases[] = {
        {"[{\"name\": ", {"not valid JSON"}},
        {document(R"({"length": 1, "tracks": []})"), {"animation clip 1", "\"name\" is missing"}},
        {document(R"({"name": "Kick", "tracks": []})"), {"\"Kick\"", "\"length\" is missing"}},
        {document(R"({"name": "Kick", "length": "long", "tracks": []})"),
         {"\"Kick\"", "\"length\" must be a number"}},
        {document(R"({"name": "Kick", "length": 1, "loop": 1, "tracks": []})"),
         {"\"Kick\"", "\"loop\""}},
        {document(R"({"name": "Kick", "length": 1, "lenght": 2, "tracks": []})"),
         {"\"Kick\"", "unknown field \"lenght\""}},
        {document(R"({"name": "Kick", "length": 1, "tracks": [{"keys": []}]})"),
         {"\"Kick\"", "track 0", "\"joint\" is missing"}},
        {document(R"({"name": "Kick", "length": 1, "tracks": [{"joint": "a", "keys": []}]})"),
         {"track 0 (\"a\")", "\"keys\""}},
        {clipWithKey(R"({"time": 0, "rotaton": [0, 0, 0]})"),
         {"\"Kick\"", "track 1 (\"knee.R\")", "key 0", "unknown field \"rotaton\""}},
        {clipWithKey(R"({"time": 0, "rotation": [0, 0]})"),
         {"track 1 (\"knee.R\")", "key 0", "\"rotation\" must be an array of 3 numbers"}},
        {clipWithKey(R"({"rotation": [0, 0, 0]})"), {"key 0", "\"time\" is missing"}},
        {clipWithKey(R"({"time": 0.9, "rotation": [0, 0, 0]})"), {"key 0", "\"time\" 0.9"}},
        {clipWithKey(
             R"({"time": 0.2, "rotation": [0, 0, 0]}, {"time": 0.1, "rotation": [0, 0, 0]})"),
         {"key 1", "comes before"}},
        {clipWithKey(
             R"({"time": 0, "rotation": [0, 0, 0], "position": [0, 1, 0]}, {"time": 0.1, "rotation": [0, 0, 0]})"),
         {"key 1", "\"position\" is missing"}},
        {clipWithKey(
             R"({"time": 0, "rotation": [0, 0, 0]}, {"time": 0.1, "rotation": [0, 0, 0], "position": [0, 1, 0]})"),
         {"key 1", "\"position\" is given"}},
        {document(R"({"name": "Fine", "length": 1, "tracks": []})"), {"\"Fine\"", "used twice"}},
        {R"({"clips": {"name": "A"}})", {"\"clips\" must be an array"}},
        {R"("just a string")", {"animation clip 0", "must be an object"}},
    };
    for (const Case& c : cases) {
        ClipLoad load = parseRigClips(c.text);
        EXPECT_FALSE(load.ok()) << c.text;
        EXPECT_TRUE(load.clips.empty()) << c.text;
        // Each part is searched for on its own, so the wording around the parts can change without
        // breaking the test.
        for (const std::string& part : c.expected)
            EXPECT_NE(load.error.find(part), std::string::npos)
                << "expected \"" << part << "\" in: " << load.error;
    }
}

TEST(ClipLoader, AMissingFileIsAnError) {
    ClipLoad load = loadRigClipFile("no/such/clips.json");
    EXPECT_FALSE(load.ok());
    // The message has to repeat the path, so that the reader knows which file was not found.
    EXPECT_NE(load.error.find("no/such/clips.json"), std::string::npos);
}

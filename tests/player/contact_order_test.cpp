// Which row of the runner's contact table takes a contact: the rows for every character
// come first, and the first row that recognises the touched object takes it.
#include <ostream>
#include <string>

#include "engine/physics/collider.hpp"
#include "player/character_fixture.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/track_width_change_controller.hpp"

namespace {

using Mode = PlayerController::PlayerMode;
using State = PlayerController::PlayerState;

// A changed width can be told from a kept one only while a fresh character's
// allowedDistanceFromCenter is something other than 4.
constexpr float kNewTrackWidth = 4;

// A row names only what differs from the defaults, so an outcome left out is checked as "did not
// happen". Designated initialisers must follow the declaration order, so moving a field here means
// reordering the rows too.
struct ContactCase {
    const char* name;
    Mode mode;
    // What the touched object carries.
    bool gem = false;
    bool widthChange = false;
    const char* tag = "";
    // What the contact did.
    bool gemTaken = false;
    bool widthChanged = false;
    bool sliding = false;
};

std::ostream& operator<<(std::ostream& out, const ContactCase& c) {
    return out << c.name;
}

class ContactOrder : public CharacterTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactOrder, TheFirstRowForTheCharacterTakesTheContact) {
    const ContactCase& c = GetParam();
    PlayerController& player = create(c.mode);
    // Read before the contact, because a width change overwrites this same field.
    const float trackWidth = player.allowedDistanceFromCenter;
    // Far from the character, so that only the contact made here reaches it.
    eng::Node& touched = world.createNode("touched");
    touched.setPosition(eng::Vec3(100, 0, 0));
    touched.setTag(c.tag);
    eng::Collider& collider = touched.add<eng::BoxCollider>(eng::Vec3(1));
    collider.setTrigger(true);
    GemController* gem = c.gem ? &touched.add<GemController>() : nullptr;
    if (c.widthChange) touched.add<TrackWidthChangeController>().newTrackWidth = kNewTrackWidth;

    // Called directly instead of stepping physics, so exactly one contact is handled.
    player.onTriggerEnter(collider);

    // All three outcomes are checked in each row, so a second row of the table acting on the same
    // contact fails the test. AGemOnAnInclineIsOnlyAGem, for instance, needs isHit true and the
    // state still Idle. Without a gem the left side is false, not a null dereference.
    EXPECT_EQ(gem && gem->isHit, c.gemTaken);
    EXPECT_EQ(player.allowedDistanceFromCenter, c.widthChanged ? kNewTrackWidth : trackWidth);
    EXPECT_EQ(player.playerState, c.sliding ? State::SlidingOnIncline : State::Idle);
}

// The last three rows carry two things at once and fix the priority: gem before width change, gem
// before incline, width change before incline.
const ContactCase kCases[] = {
    {.name = "TheRunnerSlidesDownAnIncline",
     .mode = Mode::LivePlayer,
     .tag = "EnteringIncline",
     .sliding = true},
    {.name = "ATeamMateTakesAGem", .mode = Mode::Collectible, .gem = true, .gemTaken = true},
    {.name = "ATownWalkerPassesThroughAGem", .mode = Mode::MetaWalker, .gem = true},
    {.name = "ATeamMateLeavesTheTrackWidthAlone", .mode = Mode::Collectible, .widthChange = true},
    {.name = "ATeamMateDoesNotSlideDownAnIncline",
     .mode = Mode::Collectible,
     .tag = "EnteringIncline"},
    {.name = "AGemOnAWidthChangeIsOnlyAGem",
     .mode = Mode::LivePlayer,
     .gem = true,
     .widthChange = true,
     .gemTaken = true},
    {.name = "AGemOnAnInclineIsOnlyAGem",
     .mode = Mode::LivePlayer,
     .gem = true,
     .tag = "EnteringIncline",
     .gemTaken = true},
    {.name = "AWidthChangeOnAnInclineIsOnlyAWidthChange",
     .mode = Mode::LivePlayer,
     .widthChange = true,
     .tag = "EnteringIncline",
     .widthChanged = true},
};

INSTANTIATE_TEST_SUITE_P(Table, ContactOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContactCase>& row) {
                             // GoogleTest needs these names unique and free of spaces and
                             // punctuation.
                             return std::string(row.param.name);
                         });

}  // namespace

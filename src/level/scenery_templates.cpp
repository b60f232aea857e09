#include "level/scenery_templates.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "ambient/rotate_the_object.hpp"
#include "ambient/rotation_controller.hpp"
#include "ambient/ship_controller.hpp"
#include "ambient/ship_lane_controller.hpp"
#include "engine/core/random.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "game/content/field_reader.hpp"
#include "level/environment_mesh_controller.hpp"

using content::between;
using eng::Color;
using eng::Vec3;

namespace {

constexpr const char* kFile = "templates/scenery.json";

// The track in template space: it starts near z = 0 and runs along +z at x = 0 for up to
// 400 units; the scenery frames that whole run.
constexpr float kRunStart = -20, kRunEnd = 450;
// Pieces near the track keep their inner edge at least kNearEdge from its centre line
// and their top below kLowTop; anything taller stands kTallEdge out or more, clear of the
// camera's view down the track.
constexpr float kNearEdge = 6, kLowTop = 2, kTallEdge = 13;
// Floating pieces under the track stay below this: deeper than any run of curves takes
// the track, since floating scenery does not sink with it.
constexpr float kDeepTop = -48;
// Pieces straight down the track start past the longest run, its end sequence and the
// town; they are what the town hides.
constexpr float kPastEnd = 560;
constexpr int kSides[] = {-1, 1};

enum class SceneryStyle { Clouds, City, Mesas, Planets, Ocean, Forest, Crystals, Stadium };

content::EnumNames<SceneryStyle> enumNames(SceneryStyle) {
    using S = SceneryStyle;
    static constexpr content::EnumName<S> names[] = {
        {"Clouds", S::Clouds},     {"City", S::City},      {"Mesas", S::Mesas},
        {"Planets", S::Planets},   {"Ocean", S::Ocean},    {"Forest", S::Forest},
        {"Crystals", S::Crystals}, {"Stadium", S::Stadium}};
    return names;
}

// Ground styles sit on a plane under the track, so they sink with a track that curves down.
bool restsOnGround(SceneryStyle style) {
    return style != SceneryStyle::Clouds && style != SceneryStyle::Planets &&
           style != SceneryStyle::Crystals;
}

// How the ships of the ocean looks rock and sail.
struct ShipPace {
    float rockDuration = 2;
    float rockAngle = 4;
    float movementSpeed = 0.5f;
};

void readFields(content::FieldReader& r, ShipPace& pace) {
    r.read("rockDuration", pace.rockDuration, between(0.5, 10));
    r.read("rockAngle", pace.rockAngle, between(0, 15));
    r.read("movementSpeed", pace.movementSpeed, between(0, 5));
}

// One template's look. What the colours paint depends on the style:
//   colors       the main pieces: puffs, buildings, rocks, planets, island parts (shore,
//                green, rock, wood), foliage, crystals, stand tiers
//   accentColor  the second pieces: roof lights, mesa tops and dunes, planet rings, sails,
//                trunks, the rocks crystals grow from, stand roofs and floodlights
//   groundColor  the ground or water plane; in space, the asteroids
struct ScenerySettings {
    SceneryStyle style = SceneryStyle::Clouds;
    int seed = 1;
    float spacing = 24;  // between neighbours along a row; the mesh count follows from it
    float height = 1;    // scales the tall pieces; those near the track keep their size
    // One colour, built without an initializer list: GCC 12 at -O3 wrongly reports the
    // list's backing array as maybe-uninitialized here.
    std::vector<Color> colors = std::vector<Color>(1, Color{0.98f, 0.98f, 1, 1});
    Color accentColor{0.9f, 0.9f, 0.9f, 1};
    Color groundColor{0.5f, 0.5f, 0.5f, 1};
    // Degrees per second of what turns: planets with their rings and moons, tumbling
    // asteroids and crystals, rooftop signs, the stadium's wheels and floodlights.
    float spinSpeed = 0;
    ShipPace ship;  // the ocean's
};

// The styles with something that turns at spinSpeed, and the one with ships.
bool spins(SceneryStyle style) {
    return style == SceneryStyle::Planets || style == SceneryStyle::City ||
           style == SceneryStyle::Crystals || style == SceneryStyle::Stadium;
}

ScenerySettings stockSettings(SceneryStyle style) {
    ScenerySettings s;
    s.style = style;
    switch (style) {
        case SceneryStyle::Clouds:
            s.spacing = 26;
            s.colors = {{0.98f, 0.98f, 1, 1}, {0.9f, 0.93f, 0.98f, 1}, {0.84f, 0.88f, 0.95f, 1}};
            break;
        case SceneryStyle::City:
            s.spacing = 22;
            s.colors = {{0.55f, 0.62f, 0.75f, 1},
                        {0.42f, 0.5f, 0.66f, 1},
                        {0.7f, 0.76f, 0.85f, 1},
                        {0.35f, 0.4f, 0.52f, 1}};
            s.accentColor = {0.98f, 0.86f, 0.45f, 1};
            s.groundColor = {0.3f, 0.34f, 0.4f, 1};
            s.spinSpeed = 40;
            break;
        case SceneryStyle::Mesas:
            s.spacing = 24;
            s.colors = {
                {0.78f, 0.35f, 0.2f, 1}, {0.68f, 0.28f, 0.16f, 1}, {0.85f, 0.45f, 0.25f, 1}};
            s.accentColor = {0.93f, 0.65f, 0.42f, 1};
            s.groundColor = {0.95f, 0.76f, 0.5f, 1};
            break;
        case SceneryStyle::Planets:
            s.spacing = 12;
            s.colors = {{0.85f, 0.45f, 0.35f, 1},
                        {0.4f, 0.6f, 0.9f, 1},
                        {0.9f, 0.8f, 0.5f, 1},
                        {0.6f, 0.45f, 0.8f, 1}};
            s.accentColor = {0.88f, 0.82f, 0.65f, 1};
            s.groundColor = {0.45f, 0.42f, 0.5f, 1};
            s.spinSpeed = 12;
            break;
        case SceneryStyle::Ocean:
            s.spacing = 30;
            s.colors = {{0.95f, 0.87f, 0.62f, 1},
                        {0.35f, 0.7f, 0.35f, 1},
                        {0.55f, 0.55f, 0.58f, 1},
                        {0.55f, 0.35f, 0.2f, 1}};
            s.accentColor = {0.98f, 0.98f, 0.95f, 1};
            s.groundColor = {0.2f, 0.55f, 0.85f, 1};
            break;
        case SceneryStyle::Forest:
            s.spacing = 24;
            s.colors = {{0.2f, 0.55f, 0.3f, 1}, {0.28f, 0.65f, 0.32f, 1}, {0.16f, 0.45f, 0.28f, 1}};
            s.accentColor = {0.45f, 0.3f, 0.18f, 1};
            s.groundColor = {0.4f, 0.65f, 0.3f, 1};
            break;
        case SceneryStyle::Crystals:
            s.spacing = 24;
            s.colors = {
                {0.65f, 0.35f, 0.95f, 1}, {0.3f, 0.85f, 0.95f, 1}, {0.85f, 0.45f, 0.95f, 1}};
            s.accentColor = {0.35f, 0.28f, 0.45f, 1};
            s.spinSpeed = 25;
            break;
        case SceneryStyle::Stadium:
            s.spacing = 24;
            s.colors = {{0.85f, 0.25f, 0.2f, 1}, {0.95f, 0.8f, 0.3f, 1}};
            s.accentColor = {0.92f, 0.92f, 0.94f, 1};
            s.groundColor = {0.35f, 0.7f, 0.3f, 1};
            s.spinSpeed = 30;
            break;
    }
    return s;
}

struct StockTemplate {
    const char* name;
    SceneryStyle style;
};

// The names the catalogue's environments use; each is built even without a record.
constexpr StockTemplate kStock[] = {
    {"sceneryClouds", SceneryStyle::Clouds},      {"sceneryAmberClouds", SceneryStyle::Clouds},
    {"sceneryCity", SceneryStyle::City},          {"sceneryWarmCity", SceneryStyle::City},
    {"sceneryMesas", SceneryStyle::Mesas},        {"sceneryPlanets", SceneryStyle::Planets},
    {"sceneryNebula", SceneryStyle::Planets},     {"sceneryOcean", SceneryStyle::Ocean},
    {"sceneryLagoon", SceneryStyle::Ocean},       {"sceneryForest", SceneryStyle::Forest},
    {"sceneryMistyForest", SceneryStyle::Forest}, {"sceneryGemCrystals", SceneryStyle::Crystals},
    {"sceneryStadium", SceneryStyle::Stadium}};

std::optional<SceneryStyle> stockStyle(std::string_view name) {
    for (const StockTemplate& stock : kStock)
        if (name == stock.name) return stock.style;
    return std::nullopt;
}

void readColors(content::FieldReader& r, std::vector<Color>& colors) {
    const size_t before = r.problems().size();
    std::vector<Color> read;
    if (!r.read("colors", read)) return;
    // One bad colour keeps the whole stock set rather than a half-painted one.
    if (r.problems().size() > before) return;
    if (read.empty() || read.size() > 6) {
        r.report("colors", "expected 1 to 6 colours, got " + std::to_string(read.size()));
        return;
    }
    colors = std::move(read);
}

// Reads a record over the stock look of its style, the record's own "style" first. False
// when there is nothing to build: a new name without a usable style.
bool readSettings(const nlohmann::json& record, const std::string& name,
                  std::optional<SceneryStyle> stock, ScenerySettings& out,
                  content::Problems& problems) {
    if (!record.is_object()) {
        problems.add(kFile, "", name, "expected an object, got " + content::describeType(record));
        return false;
    }
    content::FieldReader r(record, problems, kFile, name);
    SceneryStyle style = stock.value_or(SceneryStyle::Clouds);
    if (!r.read("style", style) && !stock) {
        if (!r.has("style")) r.report("style", "a template of a new name needs its style");
        return false;
    }
    out = stockSettings(style);
    r.read("seed", out.seed, between(0, 1000000));
    r.read("spacing", out.spacing, between(6, 200));
    r.read("height", out.height, between(0.5, 1.5));
    readColors(r, out.colors);
    r.read("accentColor", out.accentColor);
    r.read("groundColor", out.groundColor);
    // Only what the style has is accepted, so a value that would change nothing is heard of.
    if (spins(style))
        r.read("spinSpeed", out.spinSpeed, between(-180, 180));
    else if (r.take("spinSpeed"))
        r.report("spinSpeed", "nothing turns in this style");
    if (style == SceneryStyle::Ocean)
        r.read("ship", out.ship);
    else if (r.take("ship"))
        r.report("ship", "only the ocean style has ships");
    r.reportUnknownKeys();
    return true;
}

enum class Shape { Box, Sphere, Cylinder, Plane, Cone };

// One mesh of a layout, centred on `center` and `size` across along its own axes.
struct Part {
    const char* name;
    Shape shape;
    Vec3 center;
    Vec3 size;
    Color color;
    Vec3 tilt{0};  // Euler degrees
    bool pastEnd = false;
    Vec3 spin{0};    // degrees per second about its own axes, when it tumbles
    int mover = -1;  // the group it hangs from; its centre and tilt are then the group's
};

// A group of parts that moves as one, from its own node.
enum class Motion { Spin, Turn, Sail };
struct Mover {
    const char* name;
    Motion motion;
    Vec3 at;
    Vec3 tilt{0};
    // Spin: degrees per second about its own axes; Turn: y is the turntable's speed.
    Vec3 spin{0};
    Vec3 laneStart{0};  // Sail: where its lane begins; it runs along the heading
    float laneLength = 0;
    bool pastEnd = false;
};

// The parts of one template, laid out before any node is made so the budget can be
// checked first. The same settings always give the same layout.
class Layout {
  public:
    explicit Layout(const ScenerySettings& settings)
        : s(settings), rng_(static_cast<uint64_t>(settings.seed) + 1) {}

    float r(float min, float max) { return rng_.range(min, max); }
    Color tone(size_t i) const { return s.colors[i % s.colors.size()]; }
    Color anyTone() { return tone(static_cast<size_t>(rng_.range(0, 64))); }
    void add(const Part& part) { parts.push_back(part); }
    int addMover(const Mover& mover) {
        movers.push_back(mover);
        return static_cast<int>(movers.size()) - 1;
    }
    void addTo(int mover, Part part) {
        part.mover = mover;
        part.pastEnd = movers[static_cast<size_t>(mover)].pastEnd;
        parts.push_back(part);
    }

    // Calls place(z) once per `spacing` over the run, each a little off its even step.
    // How many depends on the spacing alone.
    template <class Place>
    void alongTheRun(float spacing, Place place) {
        const int count = static_cast<int>((kRunEnd - kRunStart) / spacing) + 1;
        for (int i = 0; i < count; ++i)
            place(kRunStart + (static_cast<float>(i) + r(-0.3f, 0.3f)) * spacing);
    }

    const ScenerySettings& s;
    std::vector<Part> parts;
    std::vector<Mover> movers;

  private:
    eng::Random rng_;
};

// The centre x of a piece `width` across whose inner edge is `edge` out on that side.
float beside(int side, float edge, float width) {
    return static_cast<float>(side) * (edge + width / 2);
}

void addGround(Layout& l, float y) {
    l.add({"Ground", Shape::Plane, {0, y, 280}, {600, 0, 900}, l.s.groundColor});
}

void layClouds(Layout& l) {
    const float k = l.s.height;
    auto puff = [&](Vec3 at, Vec3 size, Color color, bool pastEnd = false) {
        l.add({"Cloud", Shape::Sphere, at, size, color, Vec3(0), pastEnd});
    };
    for (int side : kSides) {
        // Low puffs beside the track, their tops below its surface: a wide base with a
        // rounder puff on it, since the camera sees them from above.
        l.alongTheRun(l.s.spacing, [&](float z) {
            const float w = l.r(4, 7) * k;
            const float x = beside(side, l.r(kNearEdge, kNearEdge + 4), w);
            const float y = l.r(-6, -3) - w * 0.45f;
            const Color c = l.anyTone();
            puff({x, y, z}, {w, w * 0.5f, w * 0.8f}, c);
            puff({x + static_cast<float>(side) * w * 0.2f, y + w * 0.2f, z + w * 0.1f},
                 {w * 0.55f, w * 0.5f, w * 0.5f}, c);
        });
        // Big banks farther out, from below the track to above it.
        l.alongTheRun(l.s.spacing * 1.6f, [&](float z) {
            const float w = l.r(10, 18) * k;
            const float x = beside(side, l.r(kTallEdge + 8, 45), w);
            const float y = l.r(-16, 2);
            const Color c = l.anyTone();
            puff({x, y, z}, {w, w * 0.45f, w * 0.7f}, c);
            puff({x + static_cast<float>(side) * w * 0.15f, y + w * 0.2f, z - w * 0.1f},
                 {w * 0.6f, w * 0.5f, w * 0.5f}, c);
        });
    }
    // The sky goes on far below: the track is high up.
    l.alongTheRun(l.s.spacing * 2.5f, [&](float z) {
        const float w = l.r(14, 24) * k, h = w * 0.4f;
        puff({l.r(-30, 30), kDeepTop - h / 2 - l.r(0, 12), z}, {w, h, w * 0.8f}, l.anyTone());
    });
    // A bank straight down the track, behind the town.
    for (int i = 0; i < 6; ++i) {
        const float w = l.r(16, 26) * k;
        puff({-40 + 16 * static_cast<float>(i) + l.r(-3, 3), l.r(-12, -4),
              kPastEnd + w * 0.4f + l.r(0, 40)},
             {w, w * 0.45f, w * 0.8f}, l.anyTone(), true);
    }
}

void layCity(Layout& l) {
    constexpr float kGround = -10;
    const float k = l.s.height;
    addGround(l, kGround);
    auto block = [&](float x, float z, float w, float d, float h, Color c, bool pastEnd = false) {
        l.add({"Building", Shape::Box, {x, kGround + h / 2, z}, {w, h, d}, c, Vec3(0), pastEnd});
    };
    for (int side : kSides) {
        // Low blocks by the track, roofs just under it: the track runs over them like a
        // raised road.
        l.alongTheRun(l.s.spacing, [&](float z) {
            const float w = l.r(5, 8);
            block(beside(side, l.r(kNearEdge, kNearEdge + 1.5f), w), z, w,
                  l.s.spacing * l.r(0.5f, 0.8f), l.r(-5, kLowTop - 1) - kGround, l.anyTone());
        });
        // Towers, every third with a lit roof or a turning sign on it. A sign turns
        // within 3.1 of its tower's centre, which is at least 3.5 in from the tower's
        // inner edge: it never leans out over the track.
        int towers = 0;
        l.alongTheRun(l.s.spacing * 1.1f, [&](float z) {
            const int tower = towers++;
            // A tower with a sign is a low one, so the sign shows below the top of the view.
            const bool signed_ = tower % 6 == 3;
            const float w = l.r(7, 11), d = l.r(7, 11), h = l.r(14, signed_ ? 18 : 40) * k;
            const float x = beside(side, l.r(kTallEdge, kTallEdge + 3), w);
            block(x, z, w, d, h, l.anyTone());
            const float roof = kGround + h;
            if (tower % 6 == 0) {
                l.add({"RoofLight",
                       Shape::Box,
                       {x, roof + 0.6f, z},
                       {w * 0.5f, 1.2f, d * 0.5f},
                       l.s.accentColor});
            } else if (signed_) {
                const float turn = tower % 4 == 3 ? -l.s.spinSpeed : l.s.spinSpeed;
                const int sign = l.addMover(
                    {"RooftopSign", Motion::Turn, {x, roof, z}, {0, l.r(0, 360), 0}, {0, turn, 0}});
                l.addTo(sign,
                        {"SignPost", Shape::Cylinder, {0, 1.5f, 0}, {0.5f, 3, 0.5f}, l.tone(3)});
                l.addTo(sign, {"Sign", Shape::Box, {0, 4.4f, 0}, {6, 3, 0.4f}, l.s.accentColor});
            }
        });
        // The skyline behind.
        l.alongTheRun(l.s.spacing * 1.6f, [&](float z) {
            const float w = l.r(10, 16), d = l.r(10, 16);
            block(beside(side, l.r(28, 40), w), z, w, d, l.r(25, 60) * k, l.anyTone());
        });
    }
    // Across the far end, behind the town.
    for (int i = 0; i < 7; ++i) {
        const float w = l.r(10, 16);
        block(-48 + 16 * static_cast<float>(i), kPastEnd + 10 + l.r(0, 30), w, w, l.r(30, 70) * k,
              l.anyTone(), true);
    }
}

void layMesas(Layout& l) {
    constexpr float kGround = -6;
    const float k = l.s.height;
    addGround(l, kGround);
    // A rock from the ground up under a paler flat top that overhangs it a little.
    auto mesa = [&](int side, float edge, float z, float w, float d, float h) {
        const bool butte = l.r(0, 1) < 0.4f;
        const Shape shape = butte ? Shape::Cylinder : Shape::Box;
        if (butte) d = w;
        const float x = beside(side, edge, w * 1.06f);
        l.add({"Mesa", shape, {x, kGround + h / 2, z}, {w, h, d}, l.anyTone()});
        l.add({"MesaTop",
               shape,
               {x, kGround + h + 0.5f, z},
               {w * 1.06f, 1, d * 1.06f},
               l.s.accentColor});
    };
    for (int side : kSides) {
        // Low dunes by the track.
        l.alongTheRun(l.s.spacing, [&](float z) {
            const float w = l.r(6, 12), h = l.r(2, 4);
            l.add({"Dune",
                   Shape::Sphere,
                   {beside(side, l.r(kNearEdge, kNearEdge + 3), w), kGround, z},
                   {w, h, w * 1.6f},
                   l.s.accentColor});
        });
        l.alongTheRun(l.s.spacing * 1.25f, [&](float z) {
            mesa(side, l.r(kTallEdge + 1, 45), z, l.r(10, 22), l.r(10, 22), l.r(8, 22) * k);
        });
        // A far range.
        l.alongTheRun(l.s.spacing * 4, [&](float z) {
            mesa(side, l.r(70, 110), z, l.r(30, 50), l.r(30, 50), l.r(28, 45) * k);
        });
    }
}

void layPlanets(Layout& l) {
    const float k = l.s.height;
    // `side` 0 keeps `at.x`; otherwise `edge` is the inner edge of planet, ring and moon.
    // A ringed planet turns slowly about the upright, so its tilted ring sways round and
    // its moon circles it; the moon's orbit is its reach.
    auto planet = [&](int side, float edge, Vec3 at, float d, bool ringed, bool pastEnd) {
        const float reach = ringed ? d * 1.3f : d / 2;
        if (side != 0) at.x = beside(side, edge, reach * 2);
        if (!ringed) {
            l.add({"Planet", Shape::Sphere, at, Vec3(d), l.anyTone(), Vec3(0), pastEnd});
            return;
        }
        const float turn = l.s.spinSpeed * l.r(0.7f, 1.3f) * (l.r(0, 1) < 0.5f ? -1.0f : 1.0f);
        const int group = l.addMover({"RingedPlanet",
                                      Motion::Spin,
                                      at,
                                      {0, l.r(0, 360), 0},
                                      {0, turn, 0},
                                      Vec3(0),
                                      0,
                                      pastEnd});
        l.addTo(group, {"Planet", Shape::Sphere, Vec3(0), Vec3(d), l.anyTone()});
        l.addTo(group, {"Ring",
                        Shape::Cylinder,
                        Vec3(0),
                        {d * 1.9f, d * 0.02f, d * 1.9f},
                        l.s.accentColor,
                        {l.r(12, 28), 0, l.r(-25, 25)}});
        l.addTo(group,
                {"Moon", Shape::Sphere, {d * 1.15f, d * 0.12f, 0}, Vec3(d * 0.15f), l.tone(2)});
    };
    for (int i = 0; i < 6; ++i)
        planet(i % 2 ? 1 : -1, l.r(40, 110),
               {0, l.r(-30, 70), 60 + 110 * static_cast<float>(i) + l.r(-20, 20)}, l.r(20, 55) * k,
               i % 2 == 0, false);
    // Tumbling rocks, low near the track and anywhere farther out.
    for (int side : kSides)
        l.alongTheRun(l.s.spacing, [&](float z) {
            const float size = l.r(1, 3.5f), reach = size * 0.87f;  // half the diagonal
            const float edge = l.r(kNearEdge, 30);
            const float y = edge < kTallEdge ? l.r(-10, kLowTop - reach) : l.r(-15, 14);
            // Tumbling within its own half diagonal, whichever way it turns.
            const float tumble = 1.5f * l.s.spinSpeed;
            l.add({"Asteroid",
                   Shape::Box,
                   {beside(side, edge, reach * 2), y, z},
                   Vec3(size),
                   l.s.groundColor,
                   {l.r(0, 90), l.r(0, 90), l.r(0, 90)},
                   false,
                   {l.r(-1, 1) * tumble, l.r(-1, 1) * tumble, l.r(-1, 1) * tumble}});
        });
    // A great ringed planet down the track, behind the town.
    planet(0, 0, {l.r(-30, 30), l.r(30, 50), 780}, 90 * k, true, true);
}

void layOcean(Layout& l) {
    constexpr float kWater = -8;
    // Ships sail a channel between the rocks by the track and the islands: down the run
    // on one side, back up it on the other, from well behind the start to far past the
    // town before their lane brings them round again.
    constexpr float kChannel = 20, kLaneFrom = -150, kLaneTo = 650;
    const float k = l.s.height;
    l.add({"Water", Shape::Plane, {0, kWater, 300}, {1400, 0, 1600}, l.s.groundColor});
    for (int side : kSides) {
        const float out = static_cast<float>(side);
        // Islands: a sandy shore and a green hill, a palm on every other one.
        int islands = 0;
        l.alongTheRun(l.s.spacing * 1.4f, [&](float z) {
            const float w = l.r(8, 20) * k;
            const float x = beside(side, l.r(kChannel + 4, 55), w);
            l.add({"Shore", Shape::Sphere, {x, kWater, z}, {w, w * 0.22f, w * 0.8f}, l.tone(0)});
            l.add({"Hill",
                   Shape::Sphere,
                   {x, kWater + w * 0.06f, z},
                   {w * 0.55f, w * 0.35f, w * 0.45f},
                   l.tone(1)});
            if (islands++ % 2 == 0) {
                const Vec3 palm(x + out * w * 0.28f, kWater, z - w * 0.2f);
                l.add({"PalmTrunk",
                       Shape::Cylinder,
                       palm + Vec3(0, 2.5f, 0),
                       {0.5f, 5, 0.5f},
                       l.tone(3)});
                l.add({"PalmLeaves",
                       Shape::Sphere,
                       palm + Vec3(0, 5.2f, 0),
                       {3.5f, 1, 3.5f},
                       l.tone(1)});
            }
        });
        // Rocks low in the water by the track.
        l.alongTheRun(l.s.spacing, [&](float z) {
            const float w = l.r(1.5f, 3.5f);
            l.add({"Rock",
                   Shape::Sphere,
                   {beside(side, l.r(kNearEdge, kNearEdge + 4), w), kWater, z},
                   {w, w * 0.8f, w * 1.2f},
                   l.tone(2)});
        });
        // Sailing ships, heading up the run on the left and down it on the right.
        const bool upTheRun = side < 0;
        const Vec3 laneStart(out * kChannel, kWater, upTheRun ? kLaneFrom : kLaneTo);
        l.alongTheRun(l.s.spacing * 4, [&](float z) {
            const int ship = l.addMover({"Ship",
                                         Motion::Sail,
                                         {out * kChannel, kWater, z},
                                         {0, upTheRun ? 0.0f : 180.0f, 0},
                                         Vec3(0),
                                         laneStart,
                                         kLaneTo - kLaneFrom});
            l.addTo(ship, {"Hull", Shape::Box, {0, 0.4f, 0}, {3, 1.2f, 8}, l.tone(3)});
            l.addTo(ship, {"Mast", Shape::Cylinder, {0, 4.5f, 0}, {0.3f, 7, 0.3f}, l.tone(3)});
            l.addTo(ship,
                    {"Sail", Shape::Box, {0.25f, 4.8f, -1.6f}, {0.15f, 5, 3}, l.s.accentColor});
        });
    }
}

void layForest(Layout& l) {
    constexpr float kGround = -4;
    const float k = l.s.height;
    addGround(l, kGround);
    for (int side : kSides) {
        // Young firs by the track, their tips below its surface.
        l.alongTheRun(l.s.spacing * 0.75f, [&](float z) {
            const float d = l.r(2.2f, 3.4f), h = l.r(3.5f, kLowTop - kGround - 0.5f);
            l.add({"Fir",
                   Shape::Cone,
                   {beside(side, l.r(kNearEdge, kNearEdge + 3), d), kGround + h / 2, z},
                   {d, h, d},
                   l.anyTone()});
        });
        // Tall trees on trunks.
        l.alongTheRun(l.s.spacing, [&](float z) {
            const float d = l.r(4, 6.5f), h = l.r(8, 16) * k, trunk = 2.5f;
            const float x = beside(side, l.r(kTallEdge, 40), d);
            l.add({"Trunk",
                   Shape::Cylinder,
                   {x, kGround + trunk / 2, z},
                   {d * 0.18f, trunk, d * 0.18f},
                   l.s.accentColor});
            l.add({"Crown", Shape::Cone, {x, kGround + trunk + h / 2, z}, {d, h, d}, l.anyTone()});
        });
        // Hills far out.
        for (int i = 0; i < 2; ++i) {
            const float w = l.r(70, 100);
            l.add({"Hill",
                   Shape::Sphere,
                   {beside(side, l.r(55, 70), w), kGround,
                    60 + 240 * static_cast<float>(i) + l.r(0, 60)},
                   {w, l.r(20, 32) * k, w},
                   l.tone(2)});
        }
    }
}

void layCrystals(Layout& l) {
    const float k = l.s.height;
    // Half the diagonal of a w x h x w prism: any tilt keeps it within that of its centre.
    auto reach = [](float w, float h) { return 0.5f * std::sqrt(2 * w * w + h * h); };
    // Each turns slowly about its own long axis, which any tilt keeps within its reach.
    auto crystal = [&](Vec3 at, float w, float h, Color c) {
        const float turn = l.s.spinSpeed * l.r(0.6f, 1.4f);
        l.add({"Crystal",
               Shape::Box,
               at,
               {w, h, w},
               c,
               {l.r(-25, 25), l.r(0, 90), l.r(-25, 25)},
               false,
               {0, turn, 0}});
    };
    for (int side : kSides) {
        const float out = static_cast<float>(side);
        // Floating clusters: a rock with two crystals growing from it.
        l.alongTheRun(l.s.spacing * 1.1f, [&](float z) {
            const float rock = l.r(4, 7);
            const float w1 = l.r(1.4f, 2.4f), h1 = l.r(7, 13) * k;
            const float w2 = l.r(1, 1.8f), h2 = l.r(4, 8) * k;
            const float half =
                std::max({rock / 2, rock * 0.15f + reach(w1, h1), rock * 0.25f + reach(w2, h2)});
            const float x = beside(side, l.r(kTallEdge, 40), half * 2), y = l.r(-14, 10);
            l.add({"CrystalRock",
                   Shape::Sphere,
                   {x, y, z},
                   {rock, rock * 0.4f, rock * 0.8f},
                   l.s.accentColor});
            crystal({x - out * rock * 0.15f, y + h1 * 0.35f, z}, w1, h1, l.anyTone());
            crystal({x + out * rock * 0.25f, y + h2 * 0.3f, z + rock * 0.2f}, w2, h2, l.anyTone());
        });
        // Small shards floating low by the track.
        l.alongTheRun(l.s.spacing * 1.5f, [&](float z) {
            const float w = l.r(0.8f, 1.4f), h = l.r(2, 4), r = reach(w, h);
            crystal(
                {beside(side, l.r(kNearEdge, kNearEdge + 3), 2 * r), l.r(-9, kLowTop - 2 - r), z},
                w, h, l.anyTone());
        });
    }
    // Great crystals deep below.
    l.alongTheRun(l.s.spacing * 5, [&](float z) {
        const float w = l.r(4, 7), h = l.r(14, 24) * k, r = reach(w, h);
        crystal({l.r(-25, 25), kDeepTop - r - l.r(0, 10), z}, w, h, l.anyTone());
    });
}

void layStadium(Layout& l) {
    constexpr float kGround = -3, kBack = 25;
    const float k = l.s.height;
    addGround(l, kGround);
    const float length = l.s.spacing * 2;
    const int stands = static_cast<int>((kRunEnd - kRunStart) / length) + 1;
    for (int side : kSides)
        for (int i = 0; i < stands; ++i) {
            const float z = kRunStart + length * (static_cast<float>(i) + 0.5f);
            // Tiers stepping up away from the track: the two within reach of it stay low.
            for (int t = 0; t < 4; ++t) {
                const float edge = kNearEdge + 1 + 3 * static_cast<float>(t);
                const float top = kGround + 1.6f * static_cast<float>(t + 1);
                l.add({"Tier",
                       Shape::Box,
                       {beside(side, edge, kBack - edge), (kGround + top) / 2, z},
                       {kBack - edge, top - kGround, length - 4},
                       l.tone(static_cast<size_t>(t + i))});
            }
            const float wall = 12 * k;
            l.add({"BackWall",
                   Shape::Box,
                   {beside(side, kBack - 3, 3), kGround + wall / 2, z},
                   {3, wall, length - 4},
                   l.tone(static_cast<size_t>(i + 1))});
            l.add({"Roof",
                   Shape::Box,
                   {beside(side, kTallEdge + 2, kBack - kTallEdge - 2), kGround + wall + 0.3f, z},
                   {kBack - kTallEdge - 2, 0.6f, length - 4},
                   l.s.accentColor});
            // Floodlights in every other gap between stands, their heads sweeping slowly
            // round on their poles.
            if (i % 2 == 0) {
                const float x = beside(side, 28, 1), pole = 24 * k;
                const float gap = z - length / 2;
                l.add({"LightPole",
                       Shape::Cylinder,
                       {x, kGround + pole / 2, gap},
                       {0.8f, pole, 0.8f},
                       l.s.accentColor});
                const int head =
                    l.addMover({"FloodlightHead",
                                Motion::Turn,
                                {x, kGround + pole + 1, gap},
                                {0, l.r(0, 360), 0},
                                {0, l.s.spinSpeed * 0.5f * static_cast<float>(side), 0}});
                l.addTo(head, {"Floodlight", Shape::Box, Vec3(0), {3, 2, 1.5f}, l.s.accentColor});
            }
            // Over the middle stand a big wheel in the teams' colours spins, upright above
            // the back wall and turned to the oncoming runner.
            if (i == stands / 2) {
                constexpr float kWheel = 12;
                const int wheel = l.addMover(
                    {"StadiumWheel",
                     Motion::Spin,
                     {beside(side, kBack - 3, 3), kGround + wall + 0.6f + kWheel / 2 + 0.5f, z},
                     Vec3(0),
                     {0, 0, l.s.spinSpeed * 2}});
                l.addTo(wheel,
                        {"WheelSpoke", Shape::Box, Vec3(0), {kWheel, 1.4f, 0.6f}, l.tone(0)});
                l.addTo(wheel, {"WheelSpoke",
                                Shape::Box,
                                Vec3(0),
                                {kWheel, 1.4f, 0.6f},
                                l.tone(1),
                                {0, 0, 90}});
            }
        }
}

struct LaidOut {
    std::vector<Part> parts;
    std::vector<Mover> movers;
};

LaidOut layOut(const ScenerySettings& s) {
    Layout l(s);
    switch (s.style) {
        case SceneryStyle::Clouds:
            layClouds(l);
            break;
        case SceneryStyle::City:
            layCity(l);
            break;
        case SceneryStyle::Mesas:
            layMesas(l);
            break;
        case SceneryStyle::Planets:
            layPlanets(l);
            break;
        case SceneryStyle::Ocean:
            layOcean(l);
            break;
        case SceneryStyle::Forest:
            layForest(l);
            break;
        case SceneryStyle::Crystals:
            layCrystals(l);
            break;
        case SceneryStyle::Stadium:
            layStadium(l);
            break;
    }
    return {std::move(l.parts), std::move(l.movers)};
}

// A cone one unit across and one tall, centred like the primitives (base at y = -0.5,
// apex at 0.5), in flat facets.
std::shared_ptr<const eng::Mesh> makeCone() {
    constexpr int kFacets = 10;
    constexpr float kPi = 3.14159265358979f;
    const Vec3 apex(0, 0.5f, 0), baseCentre(0, -0.5f, 0), inside(0, -0.25f, 0);
    std::vector<eng::Vertex> vertices;
    std::vector<uint32_t> indices;
    auto triangle = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 normal = glm::cross(b - a, c - a);
        if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0) {
            std::swap(b, c);
            normal = -normal;
        }
        normal = eng::math::normalizedOrZero(normal);
        const auto first = static_cast<uint32_t>(vertices.size());
        for (const Vec3& p : {a, b, c})
            vertices.push_back({p, normal, {}, Color{}});
        indices.insert(indices.end(), {first, first + 1, first + 2});
    };
    auto rim = [&](int k) {
        const float angle = static_cast<float>(k) * 2 * kPi / kFacets;
        return Vec3(0.5f * std::cos(angle), -0.5f, 0.5f * std::sin(angle));
    };
    for (int k = 0; k < kFacets; ++k) {
        triangle(rim(k), rim(k + 1), apex);
        triangle(rim(k), rim(k + 1), baseCentre);
    }
    auto mesh = eng::Mesh::procedural("Cone");
    mesh->setGeometry(std::move(vertices), std::move(indices));
    return mesh;
}

// The meshes and materials every template shares: one material per colour.
class Kit {
  public:
    std::shared_ptr<const eng::Mesh> mesh(Shape shape) {
        switch (shape) {
            case Shape::Box:
                return eng::Mesh::primitive(eng::MeshKind::Box);
            case Shape::Sphere:
                return eng::Mesh::primitive(eng::MeshKind::Sphere);
            case Shape::Cylinder:
                return eng::Mesh::primitive(eng::MeshKind::Cylinder);
            case Shape::Plane:
                return eng::Mesh::primitive(eng::MeshKind::Plane);
            case Shape::Cone:
                if (!cone_) cone_ = makeCone();
                return cone_;
        }
        return eng::Mesh::primitive(eng::MeshKind::Box);
    }

    std::shared_ptr<eng::Material> material(Color color) {
        std::shared_ptr<eng::Material>& material = materials_[{color.r, color.g, color.b, color.a}];
        if (!material) {
            material = std::make_shared<eng::Material>("scenery", eng::ShaderKind::Toon);
            material->setColor(eng::prop::kBaseColor, color);
            material->setColor(eng::prop::kShadowColor,
                               Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a});
        }
        return material;
    }

  private:
    std::shared_ptr<const eng::Mesh> cone_;
    std::map<std::array<float, 4>, std::shared_ptr<eng::Material>> materials_;
};

// The primitives' own sizes differ (the cylinder is two tall, the plane has no height).
Vec3 scaleFor(const Part& part) {
    switch (part.shape) {
        case Shape::Cylinder:
            return {part.size.x, part.size.y / 2, part.size.z};
        case Shape::Plane:
            return {part.size.x, 1, part.size.z};
        default:
            return part.size;
    }
}

void addMotion(eng::Node& node, const Mover& mover, const ScenerySettings& s) {
    switch (mover.motion) {
        case Motion::Spin: {
            auto& spin = node.add<Rotate_the_object>();
            spin.Rotation_X = mover.spin.x;
            spin.Rotation_Y = mover.spin.y;
            spin.Rotation_Z = mover.spin.z;
            break;
        }
        case Motion::Turn:
            node.add<RotationController>().rotationSpeed = mover.spin.y;
            break;
        case Motion::Sail: {
            auto& ship = node.add<ShipController>();
            ship.rockDuration = s.ship.rockDuration;
            ship.rockAngle = s.ship.rockAngle;
            ship.movementSpeed = s.ship.movementSpeed;
            auto& lane = node.add<ShipLaneController>();
            lane.laneStart = mover.laneStart;
            lane.laneLength = mover.laneLength;
            break;
        }
    }
}

eng::Ref<eng::Node> buildTemplate(eng::World& world, Kit& kit, const std::string& name,
                                  const ScenerySettings& settings, const LaidOut& laidOut) {
    eng::Node& root = world.createTemplateNode(name);
    auto& controller = root.add<EnvironmentMeshController>();
    controller.dropIfLevelContainsCurves = restsOnGround(settings.style);
    eng::Node* pastEnd = nullptr;
    auto parentFor = [&](bool past) {
        if (!past) return &root;
        if (!pastEnd) {
            pastEnd = &world.createTemplateNode("PastTrackEnd", &root);
            controller.hideIfMeta = *pastEnd;
        }
        return pastEnd;
    };
    std::vector<eng::Node*> groups;
    for (const Mover& mover : laidOut.movers) {
        eng::Node& group = world.createTemplateNode(mover.name, parentFor(mover.pastEnd));
        group.setLocalPosition(mover.at);
        group.setLocalEulerAngles(mover.tilt);
        addMotion(group, mover, settings);
        groups.push_back(&group);
    }
    for (const Part& part : laidOut.parts) {
        eng::Node* parent =
            part.mover >= 0 ? groups[static_cast<size_t>(part.mover)] : parentFor(part.pastEnd);
        eng::Node& node = world.createTemplateNode(part.name, parent);
        node.setLocalPosition(part.center);
        node.setLocalEulerAngles(part.tilt);
        node.setLocalScale(scaleFor(part));
        node.add<eng::MeshRenderer>(kit.mesh(part.shape), kit.material(part.color));
        if (part.spin != Vec3(0)) {
            auto& tumble = node.add<Rotate_the_object>();
            tumble.Rotation_X = part.spin.x;
            tumble.Rotation_Y = part.spin.y;
            tumble.Rotation_Z = part.spin.z;
        }
    }
    return eng::Ref<eng::Node>(root);
}

}  // namespace

std::map<std::string, eng::Ref<eng::Node>> buildSceneryTemplates(eng::World& world,
                                                                 const nlohmann::json& scenery,
                                                                 content::Problems& problems) {
    std::map<std::string, ScenerySettings> wanted;
    for (const StockTemplate& stock : kStock)
        wanted[stock.name] = stockSettings(stock.style);
    if (!scenery.is_object()) {
        problems.add(kFile, "", "", "expected an object, got " + content::describeType(scenery));
    } else {
        for (const auto& [name, record] : scenery.items()) {
            ScenerySettings settings;
            if (readSettings(record, name, stockStyle(name), settings, problems))
                wanted[name] = std::move(settings);
        }
    }

    Kit kit;
    std::map<std::string, eng::Ref<eng::Node>> templates;
    for (const auto& [name, settings] : wanted) {
        LaidOut laidOut = layOut(settings);
        if (laidOut.parts.size() > kSceneryMeshBudget) {
            problems.add(kFile, name, "spacing",
                         "lays out " + std::to_string(laidOut.parts.size()) +
                             " meshes, over the budget of " + std::to_string(kSceneryMeshBudget) +
                             "; the stock spacing and height are used");
            ScenerySettings fallback = settings;
            const ScenerySettings stock = stockSettings(settings.style);
            fallback.spacing = stock.spacing;
            fallback.height = stock.height;
            laidOut = layOut(fallback);
        }
        templates[name] = buildTemplate(world, kit, name, settings, laidOut);
    }
    return templates;
}

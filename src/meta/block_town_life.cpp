/*
 * Turns a block record's walker spawners and pickup rings first into plain settings, then into
 * template nodes. readTownLife fills the settings through the readFields overloads, which check a
 * value on its own, and afterwards checks what needs the whole list or the block's size.
 * buildTownLife then makes the nodes, their controllers and the links between waypoints. It has no
 * checks of its own, so the settings must go through readTownLife first: an overrideNext past the
 * end of its loop would index outside the waypoint list.
 */
#include "meta/block_town_life.hpp"

#include <cmath>
#include <string>

#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "meta/meta_walker_waypoint_controller.hpp"

using content::atLeast;
using content::between;
using Spawn = MetaWalkerSpawnerController::SpawnProperties;

// Generous for authors; every walker is a whole character in the town.
constexpr int kMostUnits = 100;
constexpr float kLatestSpawn = 600;

// Stands in the global namespace because SpawnProperties is nested in a global class, and
// argument-dependent lookup searches there; the overloads for the settings structs stand in
// town_life for the same reason.
void readFields(content::FieldReader& r, Spawn& s) {
    r.read("spawnTime", s.spawnTime, between(0, kLatestSpawn));
    r.read("heightUnits", s.heightUnits, between(0, kMostUnits));
    r.read("widthUnits", s.widthUnits, between(0, kMostUnits));
    r.read("randomizeSize", s.randomizeSize);
    r.read("skinIndex", s.skinIndex, atLeast(0));
    r.read("randomSkin", s.randomSkin);
}

namespace town_life {

namespace {

constexpr size_t kMostSpawners = 10;
constexpr size_t kMostWaypoints = 50;
constexpr size_t kMostSpawns = 20;
constexpr size_t kMostRings = 20;
constexpr int kMostRingItems = 100;

// The block is centred on its origin, so the limits are half the size either way and the edge
// itself counts as inside: a block of 40 by 30 takes x from -20 to 20 and z, held in p.y, from -15
// to 15.
bool inside(const eng::Vec2& p, const eng::Vec2& size) {
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

eng::Vec3 flat(const eng::Vec2& p) {
    return {p.x, 0, p.y};
}

// An editor marker: shown by a debug view, hidden when the town runs.
eng::Node& marker(eng::World& world, eng::Node& parent, const std::string& name,
                  const eng::Vec3& size, eng::Color color) {
    eng::Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition({0, size.y / 2, 0});
    n.setLocalScale(size);
    n.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Cylinder),
                             eng::makeToonMaterial(name, color));
    // Handed back so that the caller can store it in its controller's placeholder field.
    return n;
}

}  // namespace

void readFields(content::FieldReader& r, WaypointSettings& s) {
    r.read("position", s.position);
    // Only the lower limit can be checked here; the upper one is the length of the loop, which
    // readTownLife knows once the list is read.
    r.read("overrideNext", s.overrideNext, atLeast(-1));
}

void readFields(content::FieldReader& r, SpawnerSettings& s) {
    r.read("position", s.position);
    content::readAtMost(r, "waypoints", s.waypoints, kMostWaypoints);
    content::readAtMost(r, "spawns", s.spawns, kMostSpawns);
}

void readFields(content::FieldReader& r, RingSettings& s) {
    r.read("position", s.position);
    r.read("pickupType", s.pickupType);
    r.read("radius", s.radius, between(0, 20));
    r.read("height", s.height, between(-5, 20));
    r.read("itemCount", s.itemCount, between(1, kMostRingItems));
    r.read("spinSpeed", s.spinSpeed, between(-720, 720));
    r.read("chanceOfInstantiation", s.chanceOfInstantiation, between(0, 1));
}

// Reads both lists before checking them. A position outside the block is reported but left as it
// is, whereas a bad overrideNext is also reset.
void readTownLife(content::FieldReader& r, TownLifeSettings& out, const eng::Vec2& blockSize) {
    content::readAtMost(r, "walkerSpawners", out.walkerSpawners, kMostSpawners);
    content::readAtMost(r, "pickupRings", out.pickupRings, kMostRings);
    auto report = [&](const std::string& path, const char* field, std::string message) {
        r.problems().add(r.file(), content::joinPath(r.path(), path), field, std::move(message));
    };
    for (size_t i = 0; i < out.walkerSpawners.size(); ++i) {
        SpawnerSettings& s = out.walkerSpawners[i];
        const std::string at = content::indexed("walkerSpawners", i);
        if (!inside(s.position, blockSize)) report(at, "position", "outside the block");
        // A spawner with neither waypoints nor spawns passes without a report, since nobody would
        // have to walk.
        if (s.waypoints.empty() && !s.spawns.empty())
            report(at, "waypoints", "walkers need at least one waypoint to walk to");
        for (size_t j = 0; j < s.waypoints.size(); ++j) {
            WaypointSettings& w = s.waypoints[j];
            const std::string wat = content::joinPath(at, content::indexed("waypoints", j));
            if (!inside(w.position, blockSize)) report(wat, "position", "outside the block");
            // In a loop of three, waypoint 1 may name 0 or 2; 3 is past the end and 1 is itself.
            // The size is cast to int so that -1 compares as a negative number, not as a huge
            // unsigned one.
            if (w.overrideNext >= static_cast<int>(s.waypoints.size()) ||
                w.overrideNext == static_cast<int>(j)) {
                report(wat, "overrideNext",
                       "no other waypoint " + std::to_string(w.overrideNext) + " in this loop");
                // Reset after the report, whose text quotes the refused value; -1 falls back to
                // the next in the list.
                w.overrideNext = -1;
            }
        }
    }
    for (size_t i = 0; i < out.pickupRings.size(); ++i)
        if (!inside(out.pickupRings[i].position, blockSize))
            report(content::indexed("pickupRings", i), "position", "outside the block");
}

void buildTownLife(eng::World& world, eng::Node& root, const TownLifeSettings& life) {
    for (size_t i = 0; i < life.walkerSpawners.size(); ++i) {
        const SpawnerSettings& s = life.walkerSpawners[i];
        eng::Node& n = world.createTemplateNode("WalkerSpawner" + std::to_string(i), &root);
        n.setLocalPosition(flat(s.position));
        auto& spawner = n.add<MetaWalkerSpawnerController>();
        spawner.placeholderMesh =
            marker(world, n, "Placeholder", {0.8f, 0.05f, 0.8f}, {0.9f, 0.4f, 0.2f, 1});
        spawner.spawns = s.spawns;
        for (size_t j = 0; j < s.waypoints.size(); ++j) {
            eng::Node& w = world.createTemplateNode("Waypoint" + std::to_string(j), &n);
            // Waypoints are children of the spawner but are written in block coordinates, so the
            // spawner's position is taken off: spawner [4, 2] and waypoint [10, -1] give a local
            // (6, 0, -3).
            w.setLocalPosition(flat(s.waypoints[j].position - s.position));
            auto& waypoint = w.add<MetaWalkerWaypointController>();
            waypoint.placeholderMesh =
                marker(world, w, "Placeholder", {0.3f, 0.6f, 0.3f}, {0.2f, 0.5f, 0.9f, 1});
            spawner.waypoints.emplace_back(waypoint);
        }
        // A second pass, because an override may point forward: waypoint 0 naming 2 needs the
        // third entry to exist. The list is in the settings' order, so the same index fits both.
        for (size_t j = 0; j < s.waypoints.size(); ++j)
            if (const int next = s.waypoints[j].overrideNext; next >= 0)
                spawner.waypoints[j]->overrideNextWaypoint =
                    spawner.waypoints[static_cast<size_t>(next)];
    }
    for (size_t i = 0; i < life.pickupRings.size(); ++i) {
        const RingSettings& s = life.pickupRings[i];
        eng::Node& n = world.createTemplateNode("PickupRing" + std::to_string(i), &root);
        n.setLocalPosition(flat(s.position));
        auto& ring = n.add<MetaPickupItemsRingController>();
        ring.radius = s.radius;
        ring.height = s.height;
        ring.itemCount = s.itemCount;
        ring.spinSpeed = s.spinSpeed;
        ring.pickupType = s.pickupType;
        ring.chanceOfInstantiation = s.chanceOfInstantiation;
        // The marker takes a width, hence twice the radius: the default 3 gives 6.
        ring.placeholder = marker(world, n, "Placeholder", {s.radius * 2, 0.02f, s.radius * 2},
                                  {1, 0.85f, 0.3f, 1});
        eng::Node& rotator = world.createTemplateNode("Rotator", &n);
        // Hangs under the rotator, so it is carried round when that node turns.
        eng::Node& end = world.createTemplateNode("EndPoint", &rotator);
        ring.rotator = rotator;
        ring.endPoint = end;
    }
}

}  // namespace town_life

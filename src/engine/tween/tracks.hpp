#pragma once
// What a tween animates. Every track captures its start value when the tween starts
// (after its delay), writes the value for a fraction of the way (eased values may
// overshoot past 0 and 1), and for incremental loops moves its origin on by one loop.
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/punch.hpp"

namespace eng {

using ColorGetter = std::function<Color()>;
using ColorSetter = std::function<void(const Color&)>;

// Where a colour tween finds its colour: a place it reads and writes directly, and the
// getter and setter to go through once the owner has moved its colours (when `moved`
// no longer reads what it read at creation). A colour that never moves needs neither.
struct ColorPlace {
    Color* slot = nullptr;
    const uint32_t* moved = nullptr;
    ColorGetter get;
    ColorSetter set;
};

// Which way an Euler-angle rotation tween turns.
enum class EulerPath {
    Shortest,    // each angle takes its short way round (a change within [-180, 180])
    WholeAngle,  // each angle turns through the whole difference, however large
};

namespace tweening {

enum class VectorProperty { Position, LocalPosition, LocalScale };

// math::euler to the bit, for the tracks that build a rotation every update: its three
// axes are unit length already, so they go to the quaternion without being normalised.
Quat eulerRotation(const Vec3& degrees);

Vec3 read(const Node& node, VectorProperty property);
void write(Node& node, VectorProperty property, const Vec3& value);
Quat readRotation(const Node& node, bool world);
void writeRotation(Node& node, bool world, const Quat& value);

// Tracks on a node are dropped once the node is gone; the others rely on the tween's
// target for that.
struct NodeTrack {
    Ref<Node> node;
    bool alive() const { return node.alive(); }
};

struct FloatTrack {
    float from = 0, to = 0;
    std::function<void(float)> onValue;
    float origin = 0, change = 0;

    bool alive() const { return true; }
    void begin();
    void apply(float t, Ease ease);
    void nextLoop() { origin += change; }
};

// A position or scale, whole or one axis (the other axes are left to whoever else
// moves them).
struct VectorTrack : NodeTrack {
    VectorProperty property = VectorProperty::Position;
    Vec3 to{0};
    int axis = -1;  // 0..2 for a single axis
    Vec3 origin{0}, change{0};

    void begin();
    void apply(float t, Ease ease);
    void nextLoop() { origin += change; }
};

// Towards Euler angles: every update sets rotation = Euler(start + change * eased t),
// component by component (not a blend of orientations), from the read-back angles.
struct EulerTrack : NodeTrack {
    bool world = true;
    Vec3 to{0};
    EulerPath path = EulerPath::Shortest;
    Vec3 origin{0}, change{0};

    void begin();
    void apply(float t, Ease ease);
    void nextLoop() { origin += change; }
};

// By Euler angles about the node's own axes: rotation = start * Euler(eased change).
struct TurnTrack : NodeTrack {
    Vec3 by{0};
    Quat origin{1, 0, 0, 0};

    void begin();
    void apply(float t, Ease ease);
    void nextLoop();
};

// Towards an orientation, on the shorter arc.
struct OrientationTrack : NodeTrack {
    bool world = true;
    Quat to{1, 0, 0, 0};
    Quat origin{1, 0, 0, 0}, target{1, 0, 0, 0};

    void begin();
    void apply(float t, Ease ease);
    void nextLoop();
};

// A colour, whole or its alpha only: read and written in place when its owner keeps it
// at a fixed address, otherwise through a getter and setter.
struct ColorTrack {
    // What an update touches comes first, within the record's first cache lines.
    Color* slot = nullptr;
    const uint32_t* moved = nullptr;
    uint32_t movedAtStart = 0;
    Color to;
    bool alphaOnly = false;
    Vec4 origin{0}, change{0};
    ColorGetter get;
    ColorSetter set;

    bool alive() const { return true; }
    void begin();
    void apply(float t, Ease ease) { applyEased(evaluate(ease, t)); }
    // The colour at an eased fraction of the way: one driver tween can paint many colours
    // with the curve worked out once.
    void applyEased(float eased);
    void nextLoop() { origin += change; }
    // The colour's place, or null once it has moved (the getter and setter reach it then).
    Color* place() {
        if (slot && moved && *moved != movedAtStart) slot = nullptr;
        return slot;
    }
};

struct PunchTrack : NodeTrack {
    VectorProperty property = VectorProperty::LocalPosition;
    PunchPath path;
    Vec3 origin{0};

    void begin() { origin = read(*node, property); }
    void apply(float t, Ease /*forced per segment*/) {
        write(*node, property, origin + path.offsetAt(t));
    }
    void nextLoop() {}
};

using Track = std::variant<FloatTrack, VectorTrack, EulerTrack, TurnTrack, OrientationTrack,
                           ColorTrack, PunchTrack>;

}  // namespace tweening
}  // namespace eng

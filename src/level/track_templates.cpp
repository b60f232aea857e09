/*
 * Turns the parsed track JSON into template node trees with their controllers already wired to
 * their child nodes. For the section, curve and finish line, a record is first read over a
 * settings struct that holds the defaults, and a builder then makes nodes from the finished
 * settings without seeing the JSON. The zip line's builder is handed the JSON itself. The
 * section's slab look is shared with the curve chords and the finish line, so the section record
 * has to be read before those two are built.
 */
#include "level/track_templates.hpp"

#include <memory>
#include <string>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "level/track_curve_plot_controller.hpp"
#include "level/track_curve_segment_controller.hpp"
#include "level/track_section_controller.hpp"
#include "level/zip_line_template.hpp"

using content::atLeast;
using content::between;

namespace {

constexpr const char* kFile = "templates/track.json";

// Cross-section shared by sections and curve chords, so the surface runs on unbroken.
struct SlabLook {
    // Full width including the kerbs, which stand inside the edges: 6.5 with two 0.2 kerbs leaves
    // 6.1 between them.
    float width = 6.5f;
    // Thin, so a runner sunk below the surface does not find the slab's underside.
    float thickness = 0.1f;
    // A zero in either kerb size leaves the kerbs out.
    float kerbWidth = 0.2f;
    float kerbHeight = 0.15f;
    eng::Color kerbColor{0.92f, 0.92f, 0.95f, 1};
};

struct SectionSettings {
    float length = 5;
    eng::Color color{0.36f, 0.40f, 0.48f, 1};
    SlabLook look;
};

struct CurveSettings {
    float radius = 8;
    float curveDegrees = 30;
    // With the defaults a chord turns 30 / 24 = 1.25 degrees and, at radius 8, is about 0.17 units
    // long. A higher count gives a smoother arc at the price of more segment nodes.
    int segmentCount = 24;
    eng::Color color{0.33f, 0.37f, 0.45f, 1};
    // Boxes that work at any pitch, since they keep their template rotation.
    float inclineTriggerWidth = 7;
    float inclineTriggerHeight = 3;
    float inclineTriggerDepth = 1;
};

// Sizes of the track's pieces, bounded well above any track's needs.
constexpr double kLongest = 100;

// Read from the section's record alone; the curve and finish line take over the result, so they
// have no slab fields of their own. The kerb sizes may be zero, while width and thickness may not,
// since the collider is built from them.
void readSlabLook(content::FieldReader& r, SlabLook& look) {
    r.read("width", look.width, between(0.5, kLongest));
    r.read("thickness", look.thickness, between(0.01, 1));
    r.read("kerbWidth", look.kerbWidth, between(0, kLongest));
    r.read("kerbHeight", look.kerbHeight, between(0, kLongest));
    r.read("kerbColor", look.kerbColor);
}

// Nothing here calls this by name: the overload matches the settings type passed to
// readNamedRecord, so a new kind of record needs its own settings struct and overload.
void readFields(content::FieldReader& r, SectionSettings& s) {
    r.read("length", s.length, between(0.1, kLongest));
    r.read("color", s.color);
    readSlabLook(r, s.look);
}

void readFields(content::FieldReader& r, CurveSettings& s) {
    r.read("radius", s.radius, between(0.1, kLongest));
    r.read("curveDegrees", s.curveDegrees, between(0.1, 180));
    // At least one, because the curve's degrees are divided by this count when it is plotted.
    r.read("segmentCount", s.segmentCount, between(1, 360));
    r.read("color", s.color);
    r.read("inclineTriggerWidth", s.inclineTriggerWidth, atLeast(0.01));
    r.read("inclineTriggerHeight", s.inclineTriggerHeight, atLeast(0.01));
    r.read("inclineTriggerDepth", s.inclineTriggerDepth, atLeast(0.01));
}

// The box gets its size from the node's scale, and `center` is relative to the parent. It is for
// looks: no collider is added. The material is shared, so several boxes can be given the same one.
void addBox(eng::World& world, eng::Node& parent, const char* name, const eng::Vec3& center,
            const eng::Vec3& size, std::shared_ptr<eng::Material> material) {
    eng::Node& box = world.createTemplateNode(name, &parent);
    box.setLocalPosition(center);
    box.setLocalScale(size);
    box.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box), std::move(material));
}

// A slab `length` long along +z from the piece's origin, top surface at y = 0: the
// "Track" collider on the piece itself, the visible surface and kerbs as children.
void buildSlab(eng::World& world, eng::Node& piece, float length, const SlabLook& look,
               eng::Color color) {
    piece.setLayer(world.layer("Track"));
    // With a thickness of 0.1 the centre lies at y = -0.05, so the box reaches from -0.1 up to 0.
    // The half-length offset likewise makes it run from z = 0 to z = length instead of straddling
    // the origin.
    piece.add<eng::BoxCollider>(eng::Vec3(look.width, look.thickness, length),
                                eng::Vec3(0, -look.thickness / 2, length / 2));
    addBox(world, piece, "Surface", eng::Vec3(0, -look.thickness / 2, length / 2),
           eng::Vec3(look.width, look.thickness, length),
           eng::makeToonMaterial(piece.name(), color));
    if (look.kerbWidth > 0 && look.kerbHeight > 0) {
        auto kerb = eng::makeToonMaterial(piece.name() + " kerb", look.kerbColor);
        // Keeps the kerb's outer face flush with the slab's edge: 6.5 / 2 - 0.2 / 2 = 3.15, so the
        // right kerb covers x from 3.05 to 3.25.
        const float x = look.width / 2 - look.kerbWidth / 2;
        const eng::Vec3 size(look.kerbWidth, look.kerbHeight, length);
        addBox(world, piece, "KerbLeft", eng::Vec3(-x, look.kerbHeight / 2, length / 2), size,
               kerb);
        addBox(world, piece, "KerbRight", eng::Vec3(x, look.kerbHeight / 2, length / 2), size,
               kerb);
    }
}

eng::Ref<eng::Node> buildSection(eng::World& world, const SectionSettings& s) {
    eng::Node& tpl = world.createTemplateNode("TrackSection");
    buildSlab(world, tpl, s.length, s.look, s.color);
    eng::Node& endPoint = world.createTemplateNode("EndPoint", &tpl);
    // The slab, this end point and the controller's length must agree, or the next piece would
    // leave a gap or overlap.
    endPoint.setLocalPosition(eng::Vec3(0, 0, s.length));
    eng::Node& util = world.createTemplateNode("Util", &tpl);
    auto& section = tpl.add<TrackSectionController>();
    section.endPoint = endPoint;
    section.util = util;
    section.length = s.length;
    return eng::Ref<eng::Node>(tpl);
}

// One world unit long: the curve stretches it to the chord by scaling z.
eng::Ref<TrackCurveSegmentController> buildSegment(eng::World& world, const SlabLook& look,
                                                   eng::Color color) {
    eng::Node& tpl = world.createTemplateNode("TrackCurveSegment");
    // At length 1 the z scale equals the chord length: scaled to 0.17, the slab ends at z = 0.17,
    // and so does the end point placed at local z = 1.
    buildSlab(world, tpl, 1, look, color);
    eng::Node& endPoint = world.createTemplateNode("EndPoint", &tpl);
    endPoint.setLocalPosition(eng::Vec3(0, 0, 1));
    eng::Node& util = world.createTemplateNode("Util", &tpl);
    auto& segment = tpl.add<TrackCurveSegmentController>();
    segment.endPoint = endPoint;
    segment.util = util;
    return eng::Ref<TrackCurveSegmentController>(segment);
}

// The tag doubles as the node's name. The box is lifted by half its height so that it stands on
// the origin: a height of 3 reaches from y = 0 to y = 3.
eng::Ref<eng::Node> buildInclineTrigger(eng::World& world, const char* tag,
                                        const CurveSettings& s) {
    eng::Node& tpl = world.createTemplateNode(tag);
    tpl.setTag(tag);
    tpl.setLayer(world.layer("Trigger"));
    auto& box = tpl.add<eng::BoxCollider>(
        eng::Vec3(s.inclineTriggerWidth, s.inclineTriggerHeight, s.inclineTriggerDepth),
        eng::Vec3(0, s.inclineTriggerHeight / 2, 0));
    box.setTrigger(true);
    return eng::Ref<eng::Node>(tpl);
}

// Sets up the parent links the plotting relies on, pivotEndPoint under pivotPoint and lookTarget
// under lookPivot. The pivots get no offsets here; radius and angles are just stored on the
// controller for InitCurve.
eng::Ref<eng::Node> buildCurve(eng::World& world, const CurveSettings& s, const SlabLook& look) {
    eng::Node& tpl = world.createTemplateNode("TrackCurvePlotter");
    eng::Node& pivotPoint = world.createTemplateNode("PivotPoint", &tpl);
    eng::Node& pivotEndPoint = world.createTemplateNode("PivotEndPoint", &pivotPoint);
    eng::Node& lookPivot = world.createTemplateNode("LookPivot", &tpl);
    eng::Node& lookTarget = world.createTemplateNode("LookTarget", &lookPivot);
    auto& curve = tpl.add<TrackCurvePlotController>();
    curve.radius = s.radius;
    curve.curveDegrees = s.curveDegrees;
    curve.segmentCount = s.segmentCount;
    curve.pivotPoint = pivotPoint;
    curve.pivotEndPoint = pivotEndPoint;
    curve.lookPivot = lookPivot;
    curve.lookTarget = lookTarget;
    curve.segmentPrefab = buildSegment(world, look, s.color);
    // The order matters: the controller picks by index, the first for the end of a Down curve and
    // the second for the end of an Up curve.
    curve.inclineTriggers = {buildInclineTrigger(world, "EnteringIncline", s),
                             buildInclineTrigger(world, "ExitingIncline", s)};
    return eng::Ref<eng::Node>(tpl);
}

// `depth` is the strip's whole extent along the track, split evenly between two rows; `squares`
// counts the squares across one row.
struct FinishLineSettings {
    float depth = 1.2f;
    int squares = 8;
    eng::Color light{0.96f, 0.96f, 0.96f, 1};
    eng::Color dark{0.12f, 0.12f, 0.14f, 1};
    float triggerHeight = 3;
};

void readFields(content::FieldReader& r, FinishLineSettings& s) {
    r.read("depth", s.depth, atLeast(0.1));
    r.read("squares", s.squares, content::between(2, 32));
    r.read("light", s.light);
    r.read("dark", s.dark);
    r.read("triggerHeight", s.triggerHeight, atLeast(0.1));
}

// A checkerboard strip across the track with the finish trigger over it; its origin sits
// on the track surface where the strip begins.
eng::Ref<eng::Node> buildFinishLine(eng::World& world, const FinishLineSettings& s,
                                    const SlabLook& look) {
    eng::Node& tpl = world.createTemplateNode("FinishLine");
    auto light = eng::makeToonMaterial("finish light", s.light);
    auto dark = eng::makeToonMaterial("finish dark", s.dark);
    // Dividing the slab's width makes the row fill the track exactly: 6.5 / 8 = 0.8125 per square.
    const float cell = look.width / static_cast<float>(s.squares);
    // With a depth of 1.2 the row centres lie at z = 0.3 and 0.9, so the rows cover 0 to 0.6 and
    // 0.6 to 1.2. The squares are 0.01 thick and centred at 0.005, which puts them just on top of
    // the surface. Adding the row to the column index shifts the second row's colours by one,
    // giving the checker pattern.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < s.squares; ++i)
            addBox(world, tpl, "Square",
                   eng::Vec3(-look.width / 2 + cell * (static_cast<float>(i) + 0.5f), 0.005f,
                             s.depth / 4 * static_cast<float>(1 + 2 * row)),
                   eng::Vec3(cell, 0.01f, s.depth / 2), (i + row) % 2 == 0 ? light : dark);
    eng::Node& trigger = world.createTemplateNode("FinishTrigger", &tpl);
    trigger.setTag("PlayerReachedCheckerBoard");
    trigger.setLayer(world.layer("Trigger"));
    // Covers the same stretch as the squares, from the strip's start to its depth, and stands on
    // the surface.
    trigger
        .add<eng::BoxCollider>(eng::Vec3(look.width, s.triggerHeight, s.depth),
                               eng::Vec3(0, s.triggerHeight / 2, s.depth / 2))
        .setTrigger(true);
    return eng::Ref<eng::Node>(tpl);
}

}  // namespace

TrackTemplates buildTrackTemplates(eng::World& world, const nlohmann::json& track,
                                   content::Problems& problems) {
    // The predicate lists the template names this file may hold; a template added to the JSON has
    // to be named here too.
    content::checkTemplateFile(
        track, kFile,
        [](std::string_view key) {
            return key == "trackSection" || key == "trackCurvePlotter" || key == "finishLine" ||
                   key == "zipLine";
        },
        problems);
    SectionSettings section;
    content::readNamedRecord(track, "trackSection", section, problems, kFile);
    CurveSettings curve;
    content::readNamedRecord(track, "trackCurvePlotter", curve, problems, kFile);

    FinishLineSettings finish;
    content::readNamedRecord(track, "finishLine", finish, problems, kFile);

    TrackTemplates t;
    t.trackSection = buildSection(world, section);
    // Takes the section's look but keeps the curve's own colour, so a width changed in the section
    // record changes the curves with it.
    t.trackCurvePlotter = buildCurve(world, curve, section.look);
    t.finishLine = buildFinishLine(world, finish, section.look);
    t.zipLine = buildZipLineTemplate(world, track, problems);
    return t;
}

/*
 * Builds the node tree and components that a zip-line ride is later instantiated from. The
 * settings start from built-in values, the track record overwrites what it supplies, and
 * `buildZipLine` turns the result into curves, gantries, a start trigger and the carrier chain.
 * The nodes are wired into `ZipLineController` by reference, so the controller works from those
 * fields and not from node names. The marker, the cable element and the hanging item are separate
 * parentless templates that the ride refers to.
 */
#include "level/zip_line_template.hpp"

#include <memory>
#include <string>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/field_reader.hpp"
#include "level/curve_controller.hpp"
#include "level/zip_line_controller.hpp"
#include "level/zip_line_item_controller.hpp"

using content::atLeast;
using content::between;

namespace {

// Names the source in problem reports; nothing here opens it.
constexpr const char* kFile = "templates/track.json";

// The zero radius and curve are below what `readFields` accepts, so each arc gets its usable
// starting values from `ZipLineSettings`.
struct ArcSettings {
    float radius = 0;
    float curveDegrees = 0;
    float pivotDegrees = 0;
    float pathPositionFrequency = 0.5f;
};

// The member initialisers are the fallback ride, so they have to make a working zip line by
// themselves. For the jump, 5.13 * (1 - cos 77.3°) gives the 4.0 of height and 5.13 * sin 77.3°
// the 5.0 of forward travel.
struct ZipLineSettings {
    // About 4 up over 5 forward to the cable, a cable of about 52 sagging 1.1 in the
    // middle, and the same drop back down to a level landing.
    ArcSettings jumpCurve{5.13f, 77.3f, 0, 0.5f};
    // The length is 300 * 10° in radians = 52.4 and the sag 300 * (1 - cos 5°) = 1.14. The pivot
    // is half the curve, which puts the lowest point in the middle, so change the two together.
    ArcSettings cable{300, 10, 5, 0.5f};
    // Here the pivot equals the whole curve, which is what makes the ride end level; a new
    // `curveDegrees` needs the same new pivot.
    ArcSettings landingCurve{5.13f, 77.3f, 77.3f, 0.5f};
    // Path distance a frame: about 12 units a second, a five-second ride.
    float carrierSpeed = 0.2f;
    float playerHeightOffset = 0.3f;
    // As long as the jump up takes, so the rider hangs at full depth on reaching the cable.
    float playerPositionCenterDuration = 0.5f;
    float itemPrepaddingPercent = 10;
    float rotatorLerp = 0.1f;
    // Degrees of roll per pixel of finger travel per second of frame time: a drag across
    // a phone screen rolls the rider a good part of the way round.
    float movementMultiplier = 20;
    float armLength = 2;
    float postHeight = 4.4f;
    eng::Color cableColor{0.15f, 0.15f, 0.18f, 1};
    eng::Color postColor{0.85f, 0.45f, 0.15f, 1};
    eng::Color handleColor{0.95f, 0.8f, 0.2f, 1};
    eng::Color armColor{0.55f, 0.55f, 0.6f, 1};
};

// Bounded well above any ride's needs.
constexpr double kLongest = 1000;

// Serves all three arcs of a ride, so a limit changed here applies to the jump, the cable and the
// landing alike.
void readFields(content::FieldReader& r, ArcSettings& s) {
    r.read("radius", s.radius, between(0.5, kLongest));
    r.read("curveDegrees", s.curveDegrees, between(0.1, 180));
    r.read("pivotDegrees", s.pivotDegrees, between(-90, 90));
    r.read("pathPositionFrequency", s.pathPositionFrequency, between(0.01, 10));
}

void readFields(content::FieldReader& r, ZipLineSettings& s) {
    r.read("jumpCurve", s.jumpCurve);
    r.read("cable", s.cable);
    r.read("landingCurve", s.landingCurve);
    r.read("carrierSpeed", s.carrierSpeed, between(0.01, 10));
    r.read("playerHeightOffset", s.playerHeightOffset, between(0, 10));
    r.read("playerPositionCenterDuration", s.playerPositionCenterDuration, between(0, 10));
    r.read("itemPrepaddingPercent", s.itemPrepaddingPercent, between(0, 99));
    r.read("rotatorLerp", s.rotatorLerp, between(0.01, 1));
    r.read("movementMultiplier", s.movementMultiplier, between(0, 1000));
    r.read("armLength", s.armLength, between(0.1, 10));
    r.read("postHeight", s.postHeight, between(0.1, 20));
    r.read("cableColor", s.cableColor);
    r.read("postColor", s.postColor);
    r.read("handleColor", s.handleColor);
    r.read("armColor", s.armColor);
}

// The size is put on the box's own node as its scale, so the parent and its other children stay
// unscaled. Anything hung under the box would be stretched with it.
void addBox(eng::World& world, eng::Node& parent, const char* name, const eng::Vec3& center,
            const eng::Vec3& size, std::shared_ptr<eng::Material> material) {
    eng::Node& box = world.createTemplateNode(name, &parent);
    box.setLocalPosition(center);
    box.setLocalScale(size);
    box.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box), std::move(material));
}

// root > offset > pivot > {centre, end point}; the scratch nodes on the root.
CurveController& buildCurve(eng::World& world, eng::Node& zipLine, const char* name,
                            const ArcSettings& s, eng::Ref<CurvePositionController> marker,
                            eng::Ref<eng::Node> element) {
    // The root, offset and pivot are separate nodes so that each can be moved or turned without
    // disturbing the one above it; the centre and end point follow the pivot.
    eng::Node& root = world.createTemplateNode(name, &zipLine);
    eng::Node& offset = world.createTemplateNode("Offset", &root);
    eng::Node& pivot = world.createTemplateNode("Pivot", &offset);
    eng::Node& centre = world.createTemplateNode("CenterPoint", &pivot);
    eng::Node& end = world.createTemplateNode("EndPoint", &pivot);
    auto& curve = root.add<CurveController>();
    curve.radius = s.radius;
    curve.curveDegrees = s.curveDegrees;
    curve.pivotDegrees = s.pivotDegrees;
    curve.pathPositionFrequency = s.pathPositionFrequency;
    curve.offset = offset;
    curve.pivot = pivot;
    curve.centerPoint = centre;
    curve.endPoint = end;
    curve.util = {eng::Ref<eng::Node>(world.createTemplateNode("Util0", &root)),
                  eng::Ref<eng::Node>(world.createTemplateNode("Util1", &root))};
    curve.curvePositionPrefab = marker;
    curve.renderElementPrefab = element;
    // Drawing follows from whether an element was given: the jump and landing pass `{}` and stay
    // unseen, while the cable passes its element and is drawn.
    curve.renderElements = static_cast<bool>(element);
    return curve;
}

// Two posts either side of the rider with a beam across the top, where the cable ends.
eng::Node& buildGantry(eng::World& world, eng::Node& zipLine, const char* name,
                       const ZipLineSettings& s) {
    eng::Node& bar = world.createTemplateNode(name, &zipLine);
    auto paint = eng::makeToonMaterial(std::string("zip line ") + name, s.postColor);
    // The bar's origin is at cable height, so the posts hang down from it. With h = 4.4 the post's
    // centre is at -1.9 and its size 5.0, so it runs from -4.4 up to 0.6. The beam's 3.45 reaches
    // the outer faces of both posts: 2 * (1.6 + 0.125).
    const float h = s.postHeight;
    for (float x : {-1.6f, 1.6f})
        addBox(world, bar, "Post", eng::Vec3(x, 0.3f - h / 2, 0), eng::Vec3(0.25f, h + 0.6f, 0.25f),
               paint);
    addBox(world, bar, "Beam", eng::Vec3(0, 0.3f, 0), eng::Vec3(3.45f, 0.2f, 0.2f), paint);
    return bar;
}

// root > rotator > extender > {arm, upSideUp}: the arm reaches from the cable to the item.
eng::Ref<ZipLineItemController> buildItem(eng::World& world, const ZipLineSettings& s) {
    eng::Node& tpl = world.createTemplateNode("ZipLineItem");
    eng::Node& rotator = world.createTemplateNode("Rotator", &tpl);
    eng::Node& extender = world.createTemplateNode("Extender", &rotator);
    // The arm stands from the extender's origin up to `armLength`. `InitItem` later lowers the
    // extender by its `distance`, so with both at 2 the arm's top meets the rotator's axis and its
    // foot meets the item.
    addBox(world, extender, "Arm", eng::Vec3(0, s.armLength / 2, 0),
           eng::Vec3(0.04f, s.armLength, 0.04f), eng::makeToonMaterial("zip line arm", s.armColor));
    eng::Node& upSideUp = world.createTemplateNode("UpSideUp", &extender);
    auto& item = tpl.add<ZipLineItemController>();
    item.rotator = rotator;
    item.extender = extender;
    item.upSideUp = upSideUp;
    return eng::Ref<ZipLineItemController>(item);
}

eng::Ref<eng::Node> buildZipLine(eng::World& world, const ZipLineSettings& s) {
    eng::Node& tpl = world.createTemplateNode("ZipLine");
    auto& zip = tpl.add<ZipLineController>();

    // One marker template serves all three curves.
    eng::Node& markerNode = world.createTemplateNode("CurvePosition");
    eng::Ref<CurvePositionController> marker(markerNode.add<CurvePositionController>());
    // A unit of cable along +z, stretched between two markers.
    eng::Node& cableElement = world.createTemplateNode("CableElement");
    addBox(world, cableElement, "Cable", eng::Vec3(0, 0, 0.5f), eng::Vec3(0.06f, 0.06f, 1),
           eng::makeToonMaterial("zip line cable", s.cableColor));

    zip.jumpCurve = buildCurve(world, tpl, "JumpCurve", s.jumpCurve, marker, {});
    zip.zipLineCurve =
        buildCurve(world, tpl, "ZipLineCurve", s.cable, marker, eng::Ref<eng::Node>(cableElement));
    zip.landingCurve = buildCurve(world, tpl, "LandingCurve", s.landingCurve, marker, {});

    zip.startBar = buildGantry(world, tpl, "StartBar", s);
    zip.endBar = buildGantry(world, tpl, "EndBar", s);
    eng::Node& handle = world.createTemplateNode("HandleBar", &tpl);
    addBox(world, handle, "Grip", eng::Vec3(0, -0.15f, 0), eng::Vec3(0.9f, 0.08f, 0.08f),
           eng::makeToonMaterial("zip line handle", s.handleColor));
    zip.handleBar = handle;
    eng::Node& endPoint = world.createTemplateNode("EndPoint", &tpl);
    zip.endPoint = endPoint;

    // The runner touches this where the ride starts: root > entry > trigger, so the
    // trigger's grandparent carries the zip line.
    eng::Node& entry = world.createTemplateNode("Entry", &tpl);
    eng::Node& trigger = world.createTemplateNode("StartTrigger", &entry);
    trigger.setTag("ZipLine");
    trigger.setLayer(world.layer("Trigger"));
    // The box covers x from -3.5 to 3.5, y from 0 to 3 and z from 0 to 1, so it stands on the
    // entry's floor and reaches forward from it.
    trigger.add<eng::BoxCollider>(eng::Vec3(7, 3, 1), eng::Vec3(0, 1.5f, 0.5f)).setTrigger(true);

    eng::Node& carrier = world.createTemplateNode("Carrier", &tpl);
    // The guide and the rotator are siblings, so turning one leaves the other where it is. The
    // height adjustment and the seat hang below the rotator and roll with it.
    eng::Node& guide = world.createTemplateNode("RotatorGuide", &carrier);
    eng::Node& rotator = world.createTemplateNode("Rotator", &carrier);
    eng::Node& height = world.createTemplateNode("HeightAdjust", &rotator);
    eng::Node& seat = world.createTemplateNode("PlayerPositionAdjust", &height);
    // Sits on the carrier and not under the rotator, so the camera's target travels with the ride
    // but does not take on the rider's roll.
    eng::Node& camTarget = world.createTemplateNode("CamRigTargetHeightAdjust", &carrier);
    zip.carrier = carrier;
    zip.rotatorGuide = guide;
    zip.rotator = rotator;
    zip.heightAdjust = height;
    zip.playerPositionAdjust = seat;
    zip.camRigTargetHeightAdjust = camTarget;

    zip.carrierSpeed = s.carrierSpeed;
    zip.playerHeightOffset = s.playerHeightOffset;
    zip.playerPositionCenterDuration = s.playerPositionCenterDuration;
    zip.itemPrepaddingPercent = s.itemPrepaddingPercent;
    zip.rotatorLerp = s.rotatorLerp;
    zip.movementMultiplier = s.movementMultiplier;
    zip.itemPrefab = buildItem(world, s);
    return eng::Ref<eng::Node>(tpl);
}

}  // namespace

eng::Ref<eng::Node> buildZipLineTemplate(eng::World& world, const nlohmann::json& track,
                                         content::Problems& problems) {
    // Holds the full set of defaults before the record is read, so the ride is built whatever the
    // reader reports.
    ZipLineSettings settings;
    content::readNamedRecord(track, "zipLine", settings, problems, kFile);
    return buildZipLine(world, settings);
}

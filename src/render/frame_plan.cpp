/*
 * Sorts a frame's draw items into three working lists, opaque, see-through and particles, and
 * writes them out in that order as batches over one shared instance array. plan() stores the
 * camera and clears the lists first, because the add functions measure depth and detail against
 * that camera. Opaque entries are regrouped freely within a queue to save calls, while the other
 * two lists must keep their sorted order, so only neighbours can join. Mesh entries point at the
 * draw list's own mesh pointers, so the list has to stay unchanged until plan() returns.
 */
#include "render/frame_plan.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "render/mesh_shapes.hpp"

namespace render {

using eng::Color;
using eng::DrawItem;
using eng::DrawKind;
using eng::Mat4;
using eng::Vec3;

namespace {

glm::vec4 toVec4(Color c) {
    return {c.r, c.g, c.b, c.a};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Vec3 columnLengths(const Mat4& m) {
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

// The inverse transpose of the model's linear part up to a positive factor, which the
// shader's normalising removes. Built from cofactors so that a flattened model (a zero
// scale on one axis) still lights its remaining faces.
glm::mat3 normalMatrix(const Mat4& model, bool& mirrored) {
    Vec3 c0(model[0]), c1(model[1]), c2(model[2]);
    glm::mat3 cof(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    // The first cofactor column is c1 x c2, so its dot product with c0 is the determinant; a fully
    // flattened model gives 0 and counts as unmirrored.
    float det = glm::dot(c0, cof[0]);
    mirrored = det < 0;
    float largest = std::max({glm::length(cof[0]), glm::length(cof[1]), glm::length(cof[2])});
    // Rescaled so tiny bones keep usable normals in single precision.
    if (largest > 0 && std::isfinite(largest)) cof *= (mirrored ? -1.0f : 1.0f) / largest;
    return cof;
}

// One static pointer, since an entry keeps the address of the shared_ptr and batches compare
// meshes by identity; a fresh quad per sprite would break both.
const std::shared_ptr<const eng::Mesh>& quadMesh() {
    static const std::shared_ptr<const eng::Mesh> quad = eng::Mesh::primitive(eng::MeshKind::Quad);
    return quad;
}

}  // namespace

bool FramePlanner::sameBatch(const Batch& batch, const Entry& e) {
    return batch.mesh.get() == e.mesh->get() && batch.detail == e.detail && batch.state == e.state;
}

Detail FramePlanner::detailFor(eng::MeshKind kind, const Mat4& model) const {
    if (!hasDetailLevels(kind) || !(camera_.viewportHeight > 0)) return Detail::Fine;
    // The round cross-section's width on screen.
    Vec3 scale = columnLengths(model);
    float width = std::max(scale.x, scale.z);
    float depth =
        glm::dot(Vec3(model[3]) - camera_.position, camera_.rotation * eng::math::kForward);
    // At or behind the eye plane the division below would blow up or turn negative, so such shapes
    // stay fine.
    if (depth <= 1e-3f) return Detail::Fine;
    // With width 0.2, a projection factor of 1.5 and a view 1000 pixels high, depth 10 gives 0.2 *
    // 1.5 / 10 * 500 = 15 pixels, below 24 and so coarse, while depth 5 gives 30 and stays fine.
    float pixels = width * camera_.projection[1][1] / depth * camera_.viewportHeight * 0.5f;
    return pixels < kCoarseBelowPixels ? Detail::Coarse : Detail::Fine;
}

float FramePlanner::particleFade(float age, float lifetime) {
    if (!(lifetime > 0)) return 0;
    // With a lifetime of 2, age 1 gives 2 * (1 - 0.5) = 1, age 1.5 gives 0.5 and age 2 gives 0;
    // the clamp holds the first half at 1.
    return std::clamp(2.0f * (1.0f - age / lifetime), 0.0f, 1.0f);
}

// See-through items go back to front by their depth along the view rather than their
// distance from the eye: pieces laid flat over one another and facing the camera (a
// gate's arrows on its panel) then draw the front one last, however far apart sideways
// their centres are.
FramePlanner::Entry& FramePlanner::add(const DrawItem& item,
                                       const std::shared_ptr<const eng::Mesh>& mesh,
                                       const DrawState& base, bool seeThrough, const Mat4& model,
                                       Color lit, Color shade) {
    Entry e{&mesh, detailFor(mesh->kind(), model), base, item.renderQueue, 0, {}};
    e.instance.model = model;
    // Also fills in the entry's mirrored flag, which is part of the batch state, so mirrored and
    // unmirrored copies of a mesh land in separate batches.
    e.instance.normalMatrix = normalMatrix(model, e.state.mirrored);
    e.instance.lit = toVec4(lit);
    e.instance.shade = toVec4(shade);
    e.distance =
        glm::dot(Vec3(model[3]) - camera_.position, camera_.rotation * eng::math::kForward);
    std::vector<Entry>& into = seeThrough ? seeThrough_ : opaque_;
    into.push_back(e);
    // Valid only until the next entry is pushed, as the vector may move its storage; callers must
    // use it at once.
    return into.back();
}

void FramePlanner::addMesh(const DrawItem& item) {
    if (!item.mesh) return;
    MaterialLook look = resolveMaterial(item.material.get());
    if (look.drawsNothing()) return;
    DrawState state{
        look.look, look.blend, look.depthWrite, look.colorWrite, isClosedShape(item.mesh->kind()),
        false};
    // An opaque material in a transparent queue is still sorted by depth, so it takes its place
    // among the blended items there.
    bool seeThrough = look.blend == Blend::Alpha || item.renderQueue > eng::queue::kLastOpaque;
    add(item, item.mesh, state, seeThrough, item.localToWorld, look.lit, look.shade);
}

void FramePlanner::addSprite(const DrawItem& item, const PlanOptions& options) {
    auto* sprite = dynamic_cast<const eng::SpriteRenderer*>(item.source.get());
    if (!sprite) return;
    Color tint = item.material ? resolveMaterial(item.material.get()).lit : Color{};
    Color color = multiply(sprite->color, tint);
    Mat4 model = item.localToWorld;
    if (options.spriteFacing == SpriteFacing::Camera) {
        // Keeps the node's position and axis lengths but swaps its rotation for the camera's,
        // which also drops any mirroring.
        model = glm::translate(Mat4(1), Vec3(item.localToWorld[3])) *
                glm::mat4_cast(camera_.rotation) *
                glm::scale(Mat4(1), columnLengths(item.localToWorld));
    }
    // Every sprite shares one state, whatever its image, so neighbours share a call.
    const Sprite* image = options.sprites ? options.sprites->find(sprite->sprite) : nullptr;
    // Depth writing is off so that a sprite's see-through parts do not hide what is drawn after
    // it. Without a table or a matching image the quad falls back to the plain tinted look.
    DrawState state{image ? Look::Sprite : Look::Flat, Blend::Alpha, false, true, false, false};
    Entry& e = add(item, quadMesh(), state, true, model, color, color);
    if (image) e.instance.uvRect = {image->uvMin, image->uvMax};
    // Drawn from both sides, so a mirroring model changes nothing but the call.
    e.state.mirrored = false;
}

void FramePlanner::addParticles(const DrawItem& item) {
    auto* effect = dynamic_cast<const eng::ParticleEffect*>(item.source.get());
    if (!effect || effect->particles().empty()) return;
    Color tint = item.material ? resolveMaterial(item.material.get()).lit : Color{};
    Vec3 scale = columnLengths(item.localToWorld);
    float sizeScale = (scale.x + scale.y + scale.z) / 3.0f;
    Mat4 facing = glm::mat4_cast(camera_.rotation);
    DrawState state{Look::Flat, Blend::Alpha, false, true, false, false};
    for (const eng::Particle& p : effect->particles()) {
        float fade = particleFade(p.age, p.lifetime);
        if (fade <= 0 || !(p.size > 0)) continue;
        Color c = multiply(p.color, tint);
        c.a *= fade;
        Vec3 at = Vec3(item.localToWorld * glm::vec4(p.position, 1));
        Mat4 model =
            glm::translate(Mat4(1), at) * facing * glm::scale(Mat4(1), Vec3(p.size * sizeScale));
        Entry e{&quadMesh(), Detail::Fine, state, item.renderQueue, 0, {}};
        e.instance.model = model;
        e.instance.normalMatrix = normalMatrix(model, e.state.mirrored);
        e.instance.lit = e.instance.shade = toVec4(c);
        Vec3 d = at - camera_.position;
        e.distance = glm::dot(d, d);
        particles_.push_back(e);
    }
}

void FramePlanner::plan(const std::vector<DrawItem>& list, const FrameCamera& camera,
                        const PlanOptions& options, FramePlan& out) {
    out.clear();
    camera_ = camera;
    opaque_.clear();
    seeThrough_.clear();
    particles_.clear();
    for (const DrawItem& item : list) {
        size_t before = opaque_.size() + seeThrough_.size() + particles_.size();
        switch (item.kind) {
            case DrawKind::Mesh:
                addMesh(item);
                break;
            case DrawKind::Sprite:
                addSprite(item, options);
                break;
            case DrawKind::Particles:
                addParticles(item);
                break;
            case DrawKind::Text:
                break;  // labels have their own pass
        }
        // An item counts once however many particles it added, and not at all if it was skipped.
        if (opaque_.size() + seeThrough_.size() + particles_.size() > before) ++out.items;
    }
    emitOpaque(out);
    auto farFirst = [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    };
    // The sort is stable, so items of equal queue and depth keep their draw-list order.
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(), farFirst);
    emitInOrder(seeThrough_, out);
    // Particles ignore the render queue: those of all effects are mixed in one order by distance.
    std::stable_sort(particles_.begin(), particles_.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    emitInOrder(particles_, out);
}

void FramePlanner::emitOpaque(FramePlan& out) {
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Entry& a, const Entry& b) { return a.queue < b.queue; });
    size_t start = 0;
    while (start < opaque_.size()) {
        size_t end = start;
        while (end < opaque_.size() && opaque_[end].queue == opaque_[start].queue)
            ++end;
        // Within one queue: one batch per mesh and state, in order of first appearance.
        size_t firstBatch = out.batches.size();
        groupOf_.assign(end - start, -1);
        for (size_t i = start; i < end; ++i) {
            const Entry& e = opaque_[i];
            int group = -1;
            // The search starts at this queue's first batch, so a later queue never adds to an
            // earlier one's batch, which would draw it too soon.
            for (size_t b = firstBatch; b < out.batches.size(); ++b)
                if (sameBatch(out.batches[b], e)) {
                    group = int(b);
                    break;
                }
            if (group < 0) {
                group = int(out.batches.size());
                out.batches.push_back({*e.mesh, e.detail, e.state, 0, 0});
            }
            ++out.batches[group].count;
            groupOf_[i - start] = group;
        }
        // Lay the instances out batch after batch.
        uint32_t next = uint32_t(out.instances.size());
        // Counts become offsets: entries A, B, A give counts 2 and 1, hence firsts 0 and 2 in an
        // empty plan, and the second A goes to slot 1.
        for (size_t b = firstBatch; b < out.batches.size(); ++b) {
            out.batches[b].first = next;
            next += out.batches[b].count;
        }
        out.instances.resize(next);
        order_.assign(out.batches.size() - firstBatch, 0);
        for (size_t i = start; i < end; ++i) {
            size_t b = size_t(groupOf_[i - start]);
            out.instances[out.batches[b].first + order_[b - firstBatch]++] = opaque_[i].instance;
        }
        start = end;
    }
}

void FramePlanner::emitInOrder(std::vector<Entry>& entries, FramePlan& out) {
    for (const Entry& e : entries) {
        // A batch can only grow while its instances end the array. The last batch of the previous
        // pass may be continued too, which keeps the drawing order because the new instance still
        // comes after the rest.
        bool joins = !out.batches.empty() &&
                     out.batches.back().first + out.batches.back().count == out.instances.size();
        if (joins) joins = sameBatch(out.batches.back(), e);
        if (!joins)
            out.batches.push_back({*e.mesh, e.detail, e.state, uint32_t(out.instances.size()), 0});
        out.instances.push_back(e.instance);
        ++out.batches.back().count;
    }
}

}  // namespace render

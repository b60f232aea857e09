#pragma once
// Turns a frame's draw list into instanced calls, without touching GL. Opaque items go
// first, queue by queue, gathered by mesh and draw state; then the see-through items
// (blending materials, sprites and everything in a transparent queue), queue by queue and
// back to front within a queue, joining neighbours that share a state; then every
// particle, back to front. Each instance carries its model matrix, normal matrix, two
// colours and, for sprites, its image's place in the atlas, so all sprites share one
// state; round shapes small on screen take a coarser detail (a separate call).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/drawable.hpp"
#include "render/draw_state.hpp"
#include "render/mesh_shapes.hpp"
#include "render/sprite_table.hpp"

namespace render {

struct FrameCamera {
    eng::Mat4 view{1};
    eng::Mat4 projection{1};
    eng::Vec3 position{0};
    eng::Quat rotation{1, 0, 0, 0};
    // Pixels of the picture's height, for choosing a round shape's detail (0: always fine).
    float viewportHeight = 0;
};

// Round shapes narrower than this on screen take the coarse detail.
inline constexpr float kCoarseBelowPixels = 24;

enum class SpriteFacing { Node, Camera };

struct PlanOptions {
    // Node: a sprite lies in its node's xy plane; Camera: it turns to face the camera.
    SpriteFacing spriteFacing = SpriteFacing::Node;
    // Where sprite images lie in the atlas; without it sprites are plain tinted quads.
    const SpriteTable* sprites = nullptr;
};

// Laid out as the instanced vertex attributes read it.
struct Instance {
    glm::mat4 model{1};
    glm::mat3 normalMatrix{1};
    glm::vec4 lit{1};
    glm::vec4 shade{1};
    // Sprites: the atlas coordinates of the image's lower-left (xy) and upper-right (zw)
    // corners. Unused by other looks.
    glm::vec4 uvRect{0};
};

struct Batch {
    std::shared_ptr<const eng::Mesh> mesh;
    Detail detail = Detail::Fine;
    DrawState state;
    uint32_t first = 0;  // into FramePlan::instances
    uint32_t count = 0;
};

struct FramePlan {
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    int items = 0;  // draw-list items that produced instances
    void clear() {
        instances.clear();
        batches.clear();
        items = 0;
    }
};

// Keeps its working lists between frames so a steady scene allocates nothing.
class FramePlanner {
  public:
    void plan(const std::vector<eng::DrawItem>& list, const FrameCamera& camera,
              const PlanOptions& options, FramePlan& out);

    // A particle's colour fades out over the second half of its life.
    static float particleFade(float age, float lifetime);

  private:
    struct Entry {
        const std::shared_ptr<const eng::Mesh>* mesh;
        Detail detail;
        DrawState state;
        int queue;
        // Greater draws first: depth along the view (see-through), squared distance (particles).
        float distance;
        Instance instance;
    };
    void addMesh(const eng::DrawItem& item);
    void addSprite(const eng::DrawItem& item, const PlanOptions& options);
    void addParticles(const eng::DrawItem& item);
    Entry& add(const eng::DrawItem& item, const std::shared_ptr<const eng::Mesh>& mesh,
               const DrawState& state, bool seeThrough, const eng::Mat4& model, eng::Color lit,
               eng::Color shade);
    static bool sameBatch(const Batch& batch, const Entry& e);
    Detail detailFor(eng::MeshKind kind, const eng::Mat4& model) const;
    void emitOpaque(FramePlan& out);
    void emitInOrder(std::vector<Entry>& entries, FramePlan& out);

    FrameCamera camera_;
    std::vector<Entry> opaque_;
    std::vector<Entry> seeThrough_;
    std::vector<Entry> particles_;
    std::vector<uint32_t> order_;
    std::vector<int> groupOf_;
};

}  // namespace render

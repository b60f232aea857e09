#pragma once
// The whole engine: a world with every facility installed in frame order, on a
// persistent store owned by the caller (so it can outlive a quit and a new boot).
#include <memory>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/rendering.hpp"
#include "engine/physics/physics.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_names.hpp"

namespace eng {

struct EngineOptions {
    uint64_t seed = 1;
    Vec2 screen{1080, 1920};
    // Desktop and headless builds stand in for a phone's services.
    bool simulation = true;
};

// Gives components the store through the world, like every other facility.
class Storage : public System {
  public:
    explicit Storage(KeyValueStore& store) : store_(store) {}
    KeyValueStore& store() { return store_; }

  private:
    KeyValueStore& store_;
};

class Engine {
  public:
    Engine(KeyValueStore& store, const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void frame(double realSeconds) { world_->frame(realSeconds); }
    // An orderly quit: the store flushes.
    void quit();
    // The application goes to the background or comes back.
    void pause(bool paused);

    World& world() { return *world_; }
    KeyValueStore& store() { return store_; }
    Tweens& tweens() { return *tweens_; }
    Physics& physics() { return *physics_; }
    Ui& ui() { return *ui_; }
    UiNames& uiNames() { return *uiNames_; }
    Rendering& rendering() { return *rendering_; }
    Animation& animation() { return *animation_; }
    Audio& audio() { return *audio_; }

  private:
    KeyValueStore& store_;
    std::unique_ptr<World> world_;
    Tweens* tweens_;
    Physics* physics_;
    Ui* ui_;
    UiNames* uiNames_;
    Rendering* rendering_;
    Animation* animation_;
    Audio* audio_;
};

}  // namespace eng

#include "engine/engine.hpp"

namespace eng {

Engine::Engine(KeyValueStore& store, const EngineOptions& options)
    : store_(store), world_(std::make_unique<World>()) {
    world_->random().setSeed(options.seed);
    world_->setScreenSize(options.screen);
    world_->setSimulation(options.simulation);
    world_->addSystem<Storage>(store);
    // Each facility adds its step to its phase; the world runs the phases in order.
    ui_ = &Ui::install(*world_);
    uiNames_ = &UiNames::install(*world_);
    physics_ = &Physics::install(*world_);
    // Room for the busiest moment of a run up front: a crowd of team-mates flashing at once
    // keeps some 1300 tweens going, and a pool that grows mid-level allocates.
    tweens_ = &Tweens::install(*world_, TweenCapacity{.tweens = 2048});
    animation_ = &Animation::install(*world_);
    rendering_ = &Rendering::install(*world_);
    audio_ = &Audio::install(*world_);
}

Engine::~Engine() = default;

void Engine::quit() {
    store_.flush();
}

void Engine::pause(bool paused) {
    if (paused) store_.flush();
}

}  // namespace eng

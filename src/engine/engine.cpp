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
    tweens_ = &Tweens::install(*world_);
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

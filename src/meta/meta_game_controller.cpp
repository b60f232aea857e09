/*
 * Sets up the town behind the boss and passes the visit's events on to its block. InitMetaGame
 * turns the stored block counter into a template and a pass number, fills the throw pool and
 * creates the active block; the jump, height and width calls go to that block and skip it while
 * there is none. Finishing a block stores the next counter but does not swap the block:
 * InitMetaGame reads the new value when it next runs.
 */
#include "meta/meta_game_controller.hpp"

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "level/level_controller.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_resource_throw_controller.hpp"
#include "platform/services.hpp"

namespace {

// A null link anywhere between the level and its boss sequence gives null, and InitMetaGame then
// leaves the town's position and rotation as they are.
eng::Node* metaGameRoot(LevelController* level) {
    if (!level) return nullptr;
    EndSequenceController* end = level->endSequence.get();
    BossSequenceController* boss = end ? end->bossSequence.get() : nullptr;
    return boss ? boss->metaGameRootPosition.get() : nullptr;
}

}  // namespace

// With 3 templates, counters 0 to 2 pick themselves and 3 to 5 wrap to 0 to 2. Without templates
// the result is -1, on which InitMetaGame leaves the town empty. A negative counter comes back
// unchanged, so the caller has to bound it first.
int MetaGameController::TemplateIndexFor(int blockIndex, int count) {
    if (count <= 0) return -1;
    return blockIndex < count ? blockIndex : blockIndex % count;
}

// Integer division counts the passes already used up: with 3 templates, counter 7 gives pass 2,
// while TemplateIndexFor gives template 1.
int MetaGameController::LoopCountFor(int blockIndex, int count) {
    return count <= 0 ? 0 : blockIndex / count;
}

// Uses the running counter, not the template index, so a template that returns on a later pass
// gets a different name and with it different save keys. "Town" at counter 4 gives "Town_index_4".
std::string MetaGameController::BlockNameFor(const std::string& templateBlockName, int blockIndex) {
    return templateBlockName + "_index_" + std::to_string(blockIndex);
}

GameManager* MetaGameController::manager() {
    // The search is repeated on later calls while the reference is empty, so a manager created
    // after the town is still found.
    if (!gameManager)
        if (eng::Node* n = world().find("GameManager"))
            gameManager = eng::Ref<GameManager>(n->get<GameManager>());
    return gameManager.get();
}

void MetaGameController::InitMetaGame(LevelController* holder) {
    level = holder ? eng::Ref<LevelController>(*holder) : eng::Ref<LevelController>();
    if (eng::Node* root = metaGameRoot(holder)) {
        node().setPosition(root->position());
        node().setRotation(root->rotation());
    }

    eng::Storage* storage = world().system<eng::Storage>();
    const int count = static_cast<int>(metaBlockSectionPrefabs.size());
    // A damaged index must not pick a template before the first one, nor loop the town
    // so often that its costs overflow.
    currentBlockIndex = storage ? stored::read(storage->store(), keys::CurrentMetaBlockIndex,
                                               stored::metaBlockIndexRange(count))
                                : 0;
    currentBlockLoopCount = LoopCountFor(currentBlockIndex, count);

    // Runs before the template checks, so the pool is filled even when the town stays empty.
    InitThrowPool();

    const int templateIndex = TemplateIndexFor(currentBlockIndex, count);
    if (templateIndex < 0) {
        eng::logError("meta game: no block templates; the town stays empty");
        return;
    }
    const eng::Node* prefab = metaBlockSectionPrefabs[templateIndex].get();
    // Checked on the template because the new block's component is dereferenced below without
    // another test.
    if (!prefab || !prefab->get<MetaBlockSectionController>()) {
        eng::logError("meta game: block template " + std::to_string(templateIndex) +
                      " is missing or is no town block; the town stays empty");
        return;
    }
    eng::Node& blockNode = world().instantiate(*prefab, &node());
    MetaBlockSectionController* block = blockNode.get<MetaBlockSectionController>();
    activeBlock = eng::Ref<MetaBlockSectionController>(*block);
    // Set before InitBlockSection, so whatever the block sets up there already sees the name with
    // its counter. The template's name is read and overwritten here, so doing this twice on one
    // block would append the suffix twice.
    block->blockName = BlockNameFor(block->blockName, currentBlockIndex);
    block->InitBlockSection(this, currentBlockLoopCount);
    playerStartPosition = block->playerJumpTarget;
    blockNode.setLocalPosition(eng::Vec3(0));
}

// Can be called again: the old throws are destroyed and the index reset, so the pool is replaced
// and does not grow.
void MetaGameController::InitThrowPool() {
    for (const eng::Ref<MetaResourceThrowController>& old : throwPool)
        if (MetaResourceThrowController* t = old.get()) world().destroy(t->node());
    throwPool.clear();
    currentThrowPoolIndex = 0;
    const eng::Node* prefab = throwPrefab.get();
    if (!prefab) return;
    if (!prefab->get<MetaResourceThrowController>()) {
        eng::logError("meta game: the throw template is no resource throw; nothing flies");
        return;
    }
    for (int i = 0; i < throwPoolSize; ++i) {
        eng::Node& n = world().instantiate(*prefab, &node());
        n.setActive(false);
        auto* t = n.get<MetaResourceThrowController>();
        t->InitThrow(this);
        throwPool.push_back(eng::Ref<MetaResourceThrowController>(*t));
    }
}

// Hands the throws out in turn without asking whether one is still flying. With 25 in the pool,
// the 26th call returns the first again, and DoThrow then lands its old load before starting the
// new one.
MetaResourceThrowController* MetaGameController::GetNextThrow() {
    if (throwPool.empty()) return nullptr;
    if (currentThrowPoolIndex < 0 || currentThrowPoolIndex >= static_cast<int>(throwPool.size()))
        currentThrowPoolIndex = 0;
    MetaResourceThrowController* t = throwPool[currentThrowPoolIndex].get();
    currentThrowPoolIndex = (currentThrowPoolIndex + 1) % static_cast<int>(throwPool.size());
    if (t) t->node().setActive(true);
    return t;
}

void MetaGameController::OnMetaGameStartJumpStart() {
    if (MetaBlockSectionController* b = activeBlock.get()) b->OnPlayerStartingMetaGame();
}

void MetaGameController::OnMetaGameStartJumpComplete() {
    if (MetaBlockSectionController* b = activeBlock.get()) b->OnPlayerCompletedJumpIntoMetaGame();
    // Start mark for SaveMetaGamePlayDuration, which reports 0 while this still holds kNotLanded.
    metaGameStartTime = static_cast<float>(world().clock().sceneTime());
    designEvent("MetaLevelIndex_" + std::to_string(currentBlockIndex));
}

void MetaGameController::OnBlockComplete() {
    // Stored at once: leaving the town before the panel shows must not lose the block.
    if (eng::Storage* s = world().system<eng::Storage>())
        s->store().setInt(keys::CurrentMetaBlockIndex, stored::add(currentBlockIndex, 1));
    // The callback captures a bare this, so the delayed call names this component as its owner.
    eng::Tweens::install(world())
        .after(kItemsCompletePanelDelay,
               [this] {
                   if (GameManager* m = manager()) m->ShowMetaItemsCompletePanel();
               })
        .owner(eng::ObjectRef(this));
}

void MetaGameController::OnLivePlayerHeightChange(float height) {
    if (MetaBlockSectionController* b = activeBlock.get()) b->OnLivePlayerHeightChange(height);
}

void MetaGameController::OnLivePlayerWidthChange(float width) {
    if (MetaBlockSectionController* b = activeBlock.get()) b->OnLivePlayerWidthChange(width);
}

void MetaGameController::SaveMetaGamePlayDuration() {
    // A town closed before the runner landed in it was not played at all.
    const double now = world().clock().sceneTime();
    // A landing at scene time 12 and a call at 45.5 report 33.5.
    const float played =
        metaGameStartTime == kNotLanded ? 0 : static_cast<float>(now - metaGameStartTime);
    designEvent("MetaLevelDuration", played);
}

void MetaGameController::designEvent(const std::string& name, std::optional<float> value) {
    if (platform::Services* s = platform::servicesOf(world()))
        s->analytics().designEvent(name, value);
}

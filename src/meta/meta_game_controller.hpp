#pragma once
// The town behind the boss. It stands during the level and comes alive when the runner
// jumps in: it creates the block for the stored block counter (the templates repeat once
// used up, every pass costing more), hands out resource throws from a pool and times the
// visit for analytics.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class GameManager;
class LevelController;
class MetaBlockSectionController;
class MetaResourceThrowController;

class MetaGameController final : public eng::ComponentBase<MetaGameController> {
  public:
    static constexpr float kItemsCompletePanelDelay = 3;

    eng::Ref<eng::Node> playerStartPosition;
    // The flying resource (a MetaResourceThrowController).
    eng::Ref<eng::Node> throwPrefab;
    std::vector<eng::Ref<MetaResourceThrowController>> throwPool;
    int throwPoolSize = 25;
    int currentThrowPoolIndex = 0;
    int currentBlockIndex = 0;
    int currentBlockLoopCount = 0;
    std::vector<eng::Ref<eng::Node>> metaBlockSectionPrefabs;
    eng::Ref<eng::Node> metaRvButtonPopupPrefab;
    // The kiosk template the blocks place their kiosks from.
    eng::Ref<eng::Node> metaRvKioskPrefab;
    eng::Ref<LevelController> level;
    eng::Ref<MetaBlockSectionController> activeBlock;
    // Scene time of the landing; kNotLanded until the jump in has landed.
    static constexpr float kNotLanded = -1;
    float metaGameStartTime = kNotLanded;
    // Found by name on first use when not set.
    eng::Ref<GameManager> gameManager;

    // `holder` may be null: the town then stays where it stands.
    void InitMetaGame(LevelController* holder);
    void InitThrowPool();
    // Null when there is no pool.
    MetaResourceThrowController* GetNextThrow();
    void OnMetaGameStartJumpStart();
    void OnMetaGameStartJumpComplete();
    void OnBlockComplete();
    void OnLivePlayerHeightChange(float height);
    void OnLivePlayerWidthChange(float width);
    void SaveMetaGamePlayDuration();

    // The template for a block counter and the pass it falls in, with `count` templates.
    static int TemplateIndexFor(int blockIndex, int count);
    static int LoopCountFor(int blockIndex, int count);
    static std::string BlockNameFor(const std::string& templateBlockName, int blockIndex);

    GameManager* manager();

  private:
    void designEvent(const std::string& name, std::optional<float> value = std::nullopt);
};

#pragma once
// The gems counted up at the end of a level: the gems hit on the end run, what the end
// sequence and the boss earned, and the labels they count up on.
#include "engine/core/object.hpp"

namespace eng {
class Label;
class Node;
}  // namespace eng
class LevelController;

struct BonusCounting {
    // What the end sequence earned, as the bonus counting reads it.
    struct EndSequenceEarnings {
        float earnedMultiplierValue = 1;
        int teamCollectionGemReward = 0;
        int teamCollectionBossGemReward = 0;
    };

    bool enableCountingBonusGemHits = false;
    int bonusGemHitCount = 0;
    bool playerHitBoss = false;
    int earnedBonusTotal = 0;
    int earnedBossHitTotal = 0;
    EndSequenceEarnings endSequenceEarnings;
    // A level pays its end bonus once: a repeated call must not pay twice.
    eng::Ref<LevelController> bonusPaidForLevel;

    eng::Ref<eng::Node> bonusControlsContainer;
    eng::Ref<eng::Node> bossBonusControlsContainer;
    eng::Ref<eng::Label> standardBonusText;
    eng::Ref<eng::Label> bossBonusText;
};

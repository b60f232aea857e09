#pragma once
// The game-flow enumerations of GameManager (read as GameManager::LevelType and so on),
// apart so that level and track code can name them without the whole manager.

struct GameManagerTypes {
    enum class GameState {
        Preloading = 0,
        LoadingLevel = 1,
        WaitingForStart = 2,
        InPlay = 3,
        Complete = 4,
        InShopUI = 5,
        InSettingsUI = 6
    };
    enum class GameMode { Main = 0, Meta = 1 };
    enum class LevelType { Default = 0, GemCollect = 1, TeamCollect = 2 };
    enum class Environment {
        Default = 0,
        BlueClouds = 1,
        BlueCity = 2,
        Amber = 3,
        AmberClouds = 4,
        AmberCity = 5,
        Space1 = 6,
        Space2 = 7,
        Water1 = 8,
        Water2 = 9,
        Forest1 = 10,
        Forest2 = 11
    };
    enum class SkeletonControlMode { HeightAndWidth = 0, HeightOnly = 1 };
    enum class InterstitialBeforeEventType {
        Won = 0,
        BonusLevelWon = 1,
        FailByWidth = 2,
        FailByFall = 3
    };
};

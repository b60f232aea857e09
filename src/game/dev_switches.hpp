#pragma once
// The developer's switches: a test level with a timer, a fixed level or cohort, and the
// on-screen debug log.
#include <string>

#include "engine/core/object.hpp"

namespace eng {
class Label;
}

struct DevSwitches {
    bool enableTestMode = false;
    float timerStartTime = 0;  // scene time the test level's timer counts from
    bool overrideLevel = false;
    int overrideLevelNumber = 1;
    bool overrideAbTest = false;
    std::string abTestCohortOverrideValue = "0";
    bool enableDebugText = false;
    eng::Ref<eng::Label> debugText;
};

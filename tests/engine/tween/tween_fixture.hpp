/*
 * Gives the tween tests a fresh world with tweens installed, quarter-second stepping and two
 * journals. Callbacks made by note() write to events, and the log sink fills errors.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/test_util.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

// Runs a function from its onFrame, to create tweens part-way through a frame.
class FrameHook : public eng::ComponentBase<FrameHook> {
  public:
    std::function<void()> fn;
    void onFrame() override {
        if (fn) fn();
    }
};

class TweenTest : public ::testing::Test {
  protected:
    eng::World world;
    // Needs the world, so it must stay declared after it.
    eng::Tweens& tweens = eng::Tweens::install(world);
    std::vector<std::string> events;
    std::vector<std::string> errors;

    void SetUp() override {
        eng::setLogSink([this](eng::LogLevel level, std::string_view message) {
            // Warnings are kept as well as errors, so a test that counts errors also counts
            // warnings.
            if (level != eng::LogLevel::Info) errors.emplace_back(message);
        });
    }
    // The sink captures this fixture and must be removed before the fixture is destroyed.
    void TearDown() override { eng::setLogSink({}); }

    // Frame lengths of a quarter second add up exactly.
    void step(double seconds = 0.25) { world.frame(seconds); }
    void steps(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i)
            step(seconds);
    }
    eng::Node& makeNode(const char* name = "n") { return world.createNode(name); }
    std::function<void()> note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

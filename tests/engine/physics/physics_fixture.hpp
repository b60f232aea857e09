#pragma once
// A world with physics installed, stepped one 60 Hz frame at a time, and a component
// that writes the trigger events it hears into a shared journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"

using Journal = std::vector<std::string>;

// Notes "<label>.enter:<other node>" and "<label>.exit:<other node>".
class TriggerLog : public eng::ComponentBase<TriggerLog> {
  public:
    TriggerLog(Journal* journal, std::string label) : journal(journal), label(std::move(label)) {}
    Journal* journal;
    std::string label;
    std::function<void(eng::Collider&)> onEnter;

    void onTriggerEnter(eng::Collider& other) override {
        journal->push_back(label + ".enter:" + other.node().name());
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(eng::Collider& other) override {
        journal->push_back(label + ".exit:" + other.node().name());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    eng::World world;
    eng::Physics& physics = eng::Physics::install(world);
    Journal journal;
    std::vector<std::string> errors;

    void SetUp() override {
        eng::setLogSink([this](eng::LogLevel level, std::string_view message) {
            if (level == eng::LogLevel::Error) errors.emplace_back(message);
        });
    }
    void TearDown() override { eng::setLogSink({}); }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i)
            world.frame(1.0 / 60);
    }
    eng::Node& node(const char* name, eng::Vec3 position = eng::Vec3(0),
                    eng::Node* parent = nullptr) {
        eng::Node& n = world.createNode(name, parent);
        n.setPosition(position);
        return n;
    }
    // A kinematic body with a trigger capsule, standing like a runner.
    eng::Node& runner(const char* name, eng::Vec3 position) {
        eng::Node& n = node(name, position);
        n.add<eng::RigidBody>().setKinematic(true);
        n.add<eng::CapsuleCollider>(0.3f, 1.8f).setTrigger(true);
        n.add<TriggerLog>(&journal, name);
        return n;
    }
    // A static box trigger that logs its own events.
    eng::Node& volume(const char* name, eng::Vec3 position, eng::Vec3 size = eng::Vec3(1)) {
        eng::Node& n = node(name, position);
        n.add<eng::BoxCollider>(size).setTrigger(true);
        n.add<TriggerLog>(&journal, name);
        return n;
    }
};

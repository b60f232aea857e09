#pragma once
#include <memory>
#include <string>

#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_util.hpp"
#include "engine/core/world.hpp"

// Collects log messages while alive.
struct LogCapture {
    std::vector<std::string> messages;
    LogCapture() {
        eng::setLogSink([this](eng::LogLevel, std::string_view m) { messages.emplace_back(m); });
    }
    ~LogCapture() { eng::setLogSink({}); }
    bool mentions(std::string_view text) const {
        for (const std::string& m : messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
};

// A two-joint rig (rig/hips/knee) with a player on the rig node, and clips that turn the
// hips about y, so a pose reads back as one angle.
class AnimFixture : public ::testing::Test {
  protected:
    eng::World world;
    eng::Animation& animation = eng::Animation::install(world);
    eng::Node& rig = world.createNode("rig");
    eng::Node& hips = world.createNode("hips", &rig);
    eng::Node& knee = world.createNode("knee", &hips);
    eng::RigPlayer& player = rig.add<eng::RigPlayer>();

  public:
    static constexpr float kFrame = 0.025f;

    // Hips yaw goes from `fromYaw` to `toYaw` over the clip.
    static std::shared_ptr<eng::RigClip> turn(std::string name, float fromYaw, float toYaw,
                                              float length, bool loop) {
        auto clip = std::make_shared<eng::RigClip>();
        clip->name = std::move(name);
        clip->length = length;
        clip->loop = loop;
        eng::JointTrack track;
        track.joint = "hips";
        track.keys = {{0, eng::math::euler(0, fromYaw, 0), {}},
                      {length, eng::math::euler(0, toYaw, 0), {}}};
        clip->tracks.push_back(track);
        return clip;
    }
    // Hips held at one yaw.
    static std::shared_ptr<eng::RigClip> hold(std::string name, float yaw, float length = 1,
                                              bool loop = true) {
        return turn(std::move(name), yaw, yaw, length, loop);
    }

  protected:
    float hipsYaw() const { return hips.localEulerAngles().y; }
    void frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            world.frame(seconds);
    }
    void setMode(int mode) { player.setInteger("mode", mode); }
};

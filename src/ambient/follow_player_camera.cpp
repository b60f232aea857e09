#include "ambient/follow_player_camera.hpp"

#include <charconv>

#include "engine/core/log.hpp"

void FollowPlayerCamera::onFrame() {
    const eng::Node* followed = Player.get();
    if (!followed) return;
    const eng::Vec3 p = followed->position();
    if (eng::logListens(eng::LogLevel::Debug)) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, p.x);
        eng::logDebug({text, static_cast<size_t>(written.ptr - text)});
    }
    node().setPosition({p.x + cameraDistance, cameraHeight, p.z});
}

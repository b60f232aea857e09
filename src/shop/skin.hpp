#pragma once
// One entry of the skin table: a body skin recolours or re-materials every bone segment of
// a character, a head skin puts an object (a hat, a crown) on its head. The shop owns the
// table; characters keep the skins they wear.
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/material.hpp"
#include "player/segment_skin.hpp"

namespace eng {
class Node;
}

struct ShopSkin {
    enum class SkinType { Body = 0, Head = 1 };
    using ShaderColorConfig = ::ShaderColorConfig;

    std::string name;  // unique; the stem of its stored keys
    SkinType skinType = SkinType::Body;
    std::string shopImage;  // sprite on the shop button and the progression meter
    bool isDefaultSkin = false;
    bool isRewardVideo = false;
    int price = 0;
    bool usesMaterial = false;
    std::shared_ptr<eng::Material> material;
    ShaderColorConfig shaderColorConfig = ShaderColorConfig::Toony;
    bool usesMaterialColor = false;
    eng::Color materialColor{1, 1, 1, 1};
    eng::Color materialShadowColor{0.5f, 0.5f, 0.5f, 1};
    bool usesHeadMountedPrefab = false;
    eng::Ref<eng::Node> headPrefab;  // template of a HeadMountedSkinController; none: bare head

    // What a bone segment takes from a body skin.
    SegmentSkin segmentSkin() const {
        return {usesMaterial,        material,         usesMaterialColor, materialColor,
                materialShadowColor, shaderColorConfig};
    }
};

// "Body" or "Head": the stem of the selection and unlock-index keys.
inline const char* skinTypeName(ShopSkin::SkinType type) {
    return type == ShopSkin::SkinType::Head ? "Head" : "Body";
}

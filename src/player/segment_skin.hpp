#pragma once
// What a body skin tells a bone segment: an optional material and optional colours, and
// which colour properties its shader reads. The shop's skin record maps onto this.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/gfx/material.hpp"

enum class ShaderColorConfig { Toony = 0, Matcap = 1 };

struct SegmentSkin {
    bool usesMaterial = false;
    std::shared_ptr<eng::Material> material;
    bool usesMaterialColor = false;
    eng::Color materialColor{};
    eng::Color materialShadowColor{};
    ShaderColorConfig shaderColorConfig = ShaderColorConfig::Toony;
};

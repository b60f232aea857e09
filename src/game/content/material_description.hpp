#pragma once
// A material as content writes it: a name, a shader and its colours. Toon materials take
// "color" as their base and "shadowColor" as their shaded side; matcap materials take
// "color" only.
//
//   {"name": "gold", "shader": "Matcap", "color": [1.0, 0.8, 0.3]}
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/gfx/material.hpp"
#include "game/content/field_reader.hpp"

namespace content {

enum class MaterialShader { Toon = 0, Matcap = 1 };
EnumNames<MaterialShader> enumNames(MaterialShader);

struct MaterialDescription {
    std::string name = "Material";
    MaterialShader shader = MaterialShader::Toon;
    eng::Color color{1, 1, 1, 1};
    eng::Color shadowColor{0.6f, 0.6f, 0.6f, 1};
    int renderQueue = eng::queue::kGeometry;

    // A new material of this description (each call its own, so tints never spread).
    std::shared_ptr<eng::Material> make() const;
};

void readFields(FieldReader& r, MaterialDescription& m);

}  // namespace content

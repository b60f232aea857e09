/*
 * Reads a material record and builds engine materials from it. readFields fills a
 * MaterialDescription, whose make() then picks the shader and sets only the colours that shader
 * takes.
 */
#include "game/content/material_description.hpp"

namespace content {

EnumNames<MaterialShader> enumNames(MaterialShader) {
    static constexpr EnumName<MaterialShader> names[] = {{"Toon", MaterialShader::Toon},
                                                         {"Matcap", MaterialShader::Matcap}};
    return names;
}

void readFields(FieldReader& r, MaterialDescription& m) {
    r.read("name", m.name);
    // Checked after the read: a missing key keeps the initial "Material" and passes, while a
    // written "" is reported.
    if (m.name.empty()) r.report("name", "a material needs a name");
    r.read("shader", m.shader);
    r.read("color", m.color);
    r.read("shadowColor", m.shadowColor);
    r.read("renderQueue", m.renderQueue, between(0, 5000));
}

std::shared_ptr<eng::Material> MaterialDescription::make() const {
    std::shared_ptr<eng::Material> material;
    // shadowColor is read for either shader but has no effect on a Matcap material.
    if (shader == MaterialShader::Matcap) {
        material = std::make_shared<eng::Material>(name, eng::ShaderKind::Matcap);
        material->setColor(eng::prop::kColor, color);
    } else {
        material = std::make_shared<eng::Material>(name, eng::ShaderKind::Toon);
        material->setColor(eng::prop::kBaseColor, color);
        material->setColor(eng::prop::kShadowColor, shadowColor);
    }
    material->setRenderQueue(renderQueue);
    return material;
}

}  // namespace content

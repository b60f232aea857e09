/*
 * Holds the GLSL sources of the scene and sky programs and builds each into a struct of program id
 * and uniform locations. The sources and the C++ side meet only through numbers and names:
 * attribute locations must match the attr constants, and uniform names must match the lookups
 * below. The renderer builds both once, then sets uniforms through the stored locations while the
 * program is in use.
 */
#include "render/scene_shaders.hpp"

namespace render {

namespace {

// Locations 0 to 2 come from the mesh, 3 to 12 from the instance. The atlas corner is found by
// shifting the quad's -0.5..0.5 to 0..1: with a rect from u 0.25 to 0.5, x = 0 gives 0.375. Other
// meshes compute it too, but only look 3 reads it. A normal that shrinks to almost nothing becomes
// straight up, which avoids dividing by zero. The #version line must directly follow the opening
// bracket, as GLSL ES wants it first.
const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aLit;
layout(location = 11) in vec4 aShade;
layout(location = 12) in vec4 aUvRect;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLit;
out vec4 vShade;
out vec2 vUv;
void main() {
    // Sprites are unit quads centred on their origin: the corner picks the atlas corner.
    vUv = mix(aUvRect.xy, aUvRect.zw, aPosition.xy + 0.5);
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = aNormalMatrix * aNormal;
    float len = length(n);
    vNormal = len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0);
    vLit = aLit * aColor;
    vShade = aShade * aColor;
    gl_Position = uViewProjection * world;
}
)";

// Looks: 0 toon (lit colour where the light reaches past the threshold, shade colour
// elsewhere), 1 matcap (one colour shaded as polished metal), 2 flat, 3 sprite (flat times
// the atlas image).
const char* kSceneFragment = R"(#version 300 es
precision highp float;
uniform vec3 uLightDirection;
uniform float uThreshold;
uniform vec3 uEye;
uniform mat3 uViewRotation;
uniform int uLook;
uniform bool uDoubleSided;
uniform bool uBlended;
uniform sampler2D uSprites;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLit;
in vec4 vShade;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (uDoubleSided && dot(n, toEye) < 0.0) n = -n;
    vec4 color;
    if (uLook == 0) {
        float light = dot(n, -uLightDirection);
        color = mix(vShade, vLit, smoothstep(uThreshold - 0.01, uThreshold + 0.01, light));
    } else if (uLook == 1) {
        // Metal mirrors a bright room: how far the surface turns up, as the camera sees
        // it, picks the shade (a bright band just over the horizon, a dark one under it,
        // a darker floor); the rim darkens and the light leaves a glint.
        vec3 seen = normalize(uViewRotation * n);
        float up = seen.y;
        float room = mix(0.45, 1.0, smoothstep(-0.7, 0.6, up));
        // A window on the left: upright limbs catch a streak down their side.
        float band = exp(-pow((up - 0.3) / 0.13, 2.0)) + 0.6 * exp(-pow((seen.x + 0.5) / 0.14, 2.0));
        room -= 0.3 * exp(-pow((up + 0.02) / 0.1, 2.0));
        float facing = clamp(dot(n, toEye), 0.0, 1.0);
        vec3 c = vLit.rgb * room * (1.0 - 0.55 * pow(1.0 - facing, 2.0));
        float glint = pow(max(dot(n, normalize(toEye - uLightDirection)), 0.0), 48.0);
        c = mix(c, mix(vLit.rgb, vec3(1.0), 0.6), clamp(0.8 * band, 0.0, 1.0));
        c = mix(c, vec3(1.0), 0.8 * glint);
        color = vec4(min(c, vec3(1.0)), vLit.a);
    } else if (uLook == 3) {
        color = vLit * texture(uSprites, vUv);
    } else {
        color = vLit;
    }
    fragColor = uBlended ? color : vec4(color.rgb, 1.0);
}
)";

// One triangle covering the screen; the gradient runs from the bottom edge to the top.
const char* kSkyVertex = R"(#version 300 es
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky triangle's corners land at (-1, -1), (3, -1) and (-1, 3), so its height is 0 at the
// screen's bottom edge and 1 at the top, reaching 2 only off screen. Halfway up, both colours mix
// equally.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
uniform vec3 uTop;
uniform vec3 uBottom;
in float vHeight;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

}  // namespace

bool buildSceneProgram(SceneProgram& out, std::string& error) {
    out.id = buildProgram(kSceneVertex, kSceneFragment, error);
    // On failure the id is 0, which SceneRenderer::ok() tests, and the locations are not looked
    // up.
    if (!out.id) return false;
    // A name the linked program does not use gives -1, and glUniform ignores -1 silently, so a
    // misspelt name shows up only as a wrong picture.
    out.viewProjection = glGetUniformLocation(out.id, "uViewProjection");
    out.lightDirection = glGetUniformLocation(out.id, "uLightDirection");
    // The toon edge is softened by 0.01 each way: at threshold 0, a cosine of -0.01 is full shade,
    // 0 an even mix and 0.01 fully lit.
    out.threshold = glGetUniformLocation(out.id, "uThreshold");
    out.eye = glGetUniformLocation(out.id, "uEye");
    out.viewRotation = glGetUniformLocation(out.id, "uViewRotation");
    out.look = glGetUniformLocation(out.id, "uLook");
    out.doubleSided = glGetUniformLocation(out.id, "uDoubleSided");
    out.blended = glGetUniformLocation(out.id, "uBlended");
    out.sprites = glGetUniformLocation(out.id, "uSprites");
    return true;
}

// Follows the same contract as buildSceneProgram(). The sky has no vertex inputs, so its two
// colours are all the caller has to set.
bool buildSkyProgram(SkyProgram& out, std::string& error) {
    out.id = buildProgram(kSkyVertex, kSkyFragment, error);
    if (!out.id) return false;
    out.top = glGetUniformLocation(out.id, "uTop");
    out.bottom = glGetUniformLocation(out.id, "uBottom");
    return true;
}

}  // namespace render

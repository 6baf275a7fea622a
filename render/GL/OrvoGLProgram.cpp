/*
 * Turns fixed-function render state into GLSL programs and caches them. OrvoGLMakeProgramKey
 * reduces the state to a few bytes that hold only what changes the shader text; colours, matrices
 * and other values reach the shaders through two uniform blocks. OrvoGLVertexSource and
 * OrvoGLFragmentSource write the text from the key alone, so equal keys mean equal programs.
 * OrvoGLProgramCache::Get looks the key up and, on a miss, generates, compiles and links, then
 * ties blocks and samplers to their binding points. Building and clearing programs need a current
 * OpenGL context.
 */
#include "GL/OrvoGLProgram.h"

#include <epoxy/gl.h>

#include <cstring>
#include <sstream>

namespace {

// Values the rasteriser does not know fall back as it falls back: an unknown operation selects
// its first argument, an unknown argument is the current colour.
uint8_t CleanOp(uint32_t op) {
    return op <= OrvoRaster::kTexOpDotProduct3 ? uint8_t(op) : uint8_t(OrvoRaster::kTexOpSelectArg1);
}
// Two arguments share one key byte, four bits each, so a stray large number must not get through
// to spill into its neighbour.
uint8_t CleanArg(uint32_t arg) {
    return arg <= OrvoRaster::kArgManual ? uint8_t(arg) : uint8_t(OrvoRaster::kArgCurrent);
}

// Both shaders include this text, and whoever fills the buffers must match its order. All members
// are whole vec4s or matrices, so std140 adds no padding: a light takes 112 bytes, a stage 128,
// the draw block 288 and the other 2064. As used below, uParams holds the highlight exponent,
// depth bias, fog density and fog start; uParams2 holds fog end, then three switches that force
// position w, diffuse alpha and specular alpha to 1. uInts holds the vertex colour usage bits, the
// alpha reference and the per-vertex viewer switch.
const char* const kBlock = R"(struct OrvoLight {
    vec4 diffuse;
    vec4 specular;
    vec4 ambient;
    vec4 position;
    vec4 direction;
    vec4 attenuation;
    vec4 cone;
};
struct OrvoStage {
    vec4 transform[3];
    vec4 colorArg1;
    vec4 colorArg2;
    vec4 alphaArg1;
    vec4 alphaArg2;
    vec4 factors;
};
layout(std140) uniform OrvoDrawConstants {
    mat4 uWorldViewProjection;
    mat4 uWorld;
    mat4 uWorldView;
    mat4 uNormal;
    vec4 uEye;
    vec4 uToViewer;
};
layout(std140) uniform OrvoConstants {
    vec4 uAmbient;
    vec4 uMatAmbient;
    vec4 uMatDiffuse;
    vec4 uMatSpecular;
    vec4 uMatEmissive;
    vec4 uParams;
    vec4 uParams2;
    vec4 uFogColor;
    ivec4 uInts;
    OrvoLight uLights[8];
    OrvoStage uStages[8];
};
)";

// Kind 1 reaches everywhere in full; the others stop beyond the range in direction.w. Attenuation
// (1, 0, 0.25) at distance 2 gives 1 / (1 + 0 + 1) = 0.5. Kind 2 also fades between its cones:
// with cosines 0.9 inside and 0.5 outside, rho 0.7 and exponent 1, the factor is 0.2 / 0.4 = 0.5.
// The early return for rho <= cosOuter keeps that divisor above zero even when both cosines are
// equal. safeNormalize returns a zero vector unchanged instead of dividing by zero.
const char* const kLightFunctions = R"(vec3 safeNormalize(vec3 v) {
    float len = length(v);
    return len > 0.0 ? v / len : v;
}
float lightReach(OrvoLight light, int kind, vec3 toLight, float distance) {
    if (kind == 1) return 1.0;
    if (distance > light.direction.w) return 0.0;
    float denom = light.attenuation.x + light.attenuation.y * distance + light.attenuation.z * distance * distance;
    float reach = denom > 0.0 ? 1.0 / denom : 1.0;
    if (kind == 2) {
        vec3 axis = safeNormalize(light.direction.xyz);
        float rho = -dot(toLight, axis);
        float cosInner = light.cone.x;
        float cosOuter = light.cone.y;
        if (rho <= cosOuter) return 0.0;
        if (rho <= cosInner) reach *= pow((rho - cosOuter) / (cosInner - cosOuter), light.attenuation.w);
    }
    return reach;
}
)";

// The names returned are variables that OrvoGLFragmentSource declares, so they must change
// together. Only the manual argument needs the other parameters: stage 2, colour, which 1 gives
// "uStages[2].colorArg1".
std::string ArgExpression(uint8_t arg, int stage, bool colour, int which) {
    switch (arg) {
        case OrvoRaster::kArgDiffuse:
            return "diffuse";
        case OrvoRaster::kArgSpecular:
            return "specular";
        case OrvoRaster::kArgTexture:
            return "texel";
        case OrvoRaster::kArgManual: {
            std::ostringstream os;
            os << "uStages[" << stage << "]." << (colour ? "colorArg" : "alphaArg") << which;
            return os.str();
        }
        default:
            return "cur";
    }
}

// `t` is the weight of x: at 0.25 the result is a quarter of x and three quarters of y.
std::string BlendBy(const std::string& t) {
    return "x * " + t + " + y * (1.0 - " + t + ")";
}

// The operation on x and y, as the rasteriser's stage operation computes it.
std::string OpExpression(uint8_t op, const std::string& factor) {
    // Each expression is a whole vec4, from which the caller takes .rgb or .a, so one table serves
    // colour and alpha. Results may leave the range, as 2.0 * x * y does, because the caller
    // clamps them. The default covers selecting the first argument.
    switch (op) {
        case OrvoRaster::kTexOpSelectArg2:
            return "y";
        case OrvoRaster::kTexOpModulate:
            return "x * y";
        case OrvoRaster::kTexOpModulate2x:
            return "2.0 * x * y";
        case OrvoRaster::kTexOpModulate4x:
            return "4.0 * x * y";
        case OrvoRaster::kTexOpAdd:
            return "x + y";
        case OrvoRaster::kTexOpAddSigned:
            return "x + y - 0.5";
        case OrvoRaster::kTexOpAddSigned2x:
            return "2.0 * (x + y - 0.5)";
        case OrvoRaster::kTexOpAddSmooth:
            return "x + y - x * y";
        case OrvoRaster::kTexOpSubtract:
            return "x - y";
        case OrvoRaster::kTexOpBlendDiffuseAlpha:
            return BlendBy("diffuse.a");
        case OrvoRaster::kTexOpBlendTextureAlpha:
            return BlendBy("texel.a");
        case OrvoRaster::kTexOpBlendCurrentAlpha:
            return BlendBy("cur.a");
        case OrvoRaster::kTexOpBlendManualAlpha:
            return BlendBy(factor);
        case OrvoRaster::kTexOpDotProduct3:
            // The single sum is spread over all four components, so .a works as well as .rgb. With
            // x and y both (1, 0.5, 0.5) it is 4 * 0.25 = 1.
            return "vec4(4.0 * ((x.r - 0.5) * (y.r - 0.5) + (x.g - 0.5) * (y.g - 0.5) + (x.b - 0.5) * (y.b - "
                   "0.5)))";
        default:
            return "x";
    }
}

// `a` and `ref` are the integers that the alpha test in OrvoGLFragmentSource declares just before
// using this.
const char* CompareExpression(uint32_t func) {
    switch (func) {
        case OrvoRaster::kCmpNever:
            return "false";
        case OrvoRaster::kCmpLess:
            return "a < ref";
        case OrvoRaster::kCmpLessEqual:
            return "a <= ref";
        case OrvoRaster::kCmpEqual:
            return "a == ref";
        case OrvoRaster::kCmpNotEqual:
            return "a != ref";
        case OrvoRaster::kCmpGreaterEqual:
            return "a >= ref";
        case OrvoRaster::kCmpGreater:
            return "a > ref";
        default:
            return "true";
    }
}

// Both shaders declare their shared variables through this one function, because names, types and
// the flat qualifier have to agree for the program to link. Fog stays interpolated even in flat
// draws. Only textured stages get a coordinate, numbered by stage and not by coordinate set.
void Interface(std::ostringstream& os, const OrvoGLProgramKey& key, const char* direction) {
    const char* flat = key.Flat() ? "flat " : "";
    os << flat << direction << " vec4 vDiffuse;\n" << flat << direction << " vec4 vSpecular;\n";
    os << direction << " float vFog;\n";
    for (int s = 0; s < key.StageCount(); ++s)
        if (key.Stage(s)[0] == kGLStageTextured) os << direction << " vec2 vUv" << s << ";\n";
}

// Writes the lighting part of main() and ends by setting vDiffuse and vSpecular. It relies on p,
// vd and vs, which OrvoGLVertexSource must have written before it. Lighting is worked out in world
// space.
void VertexLighting(std::ostringstream& os, const OrvoGLProgramKey& key) {
    os << "    vec3 wp = (uWorld * p).xyz;\n";
    os << "    vec3 wn = vec3(0.0);\n";
    if (key.HasNormal()) os << "    wn = safeNormalize((uNormal * vec4(aNormal, 0.0)).xyz);\n";
    // Bits 1, 2, 4 and 8 take the ambient, diffuse, specular and emissive colour from the vertex's
    // diffuse colour; 16, 32, 64 and 128 take them from its specular colour. A usage of 18, 16 +
    // 2, draws ambient from vs and diffuse from vd.
    os << "    int usage = uInts.x;\n";
    const char* names[4] = {"matAmbient", "matDiffuse", "matSpecular", "matEmissive"};
    const char* own[4] = {"uMatAmbient", "uMatDiffuse", "uMatSpecular", "uMatEmissive"};
    for (int bit = 0; bit < 4; ++bit) {
        os << "    vec4 " << names[bit] << " = " << own[bit] << ";\n";
        // The vertex's diffuse colour comes first, then its specular colour.
        if (key.HasSpecular())
            os << "    if ((usage & " << (1 << (bit + 4)) << ") != 0) " << names[bit] << " = vs;\n";
        // Written after the specular test, so this assignment wins when both bits are set.
        if (key.HasDiffuse())
            os << "    if ((usage & " << (1 << bit) << ") != 0) " << names[bit] << " = vd;\n";
    }
    os << "    bool highlights = uParams.x > 0.0;\n";
    os << "    vec3 toViewer = uToViewer.xyz;\n";
    // With the switch off, the one direction in uToViewer serves all vertices; with it on, each
    // vertex works out its own from the eye position.
    os << "    if (uInts.z != 0 && highlights) toViewer = safeNormalize(uEye.xyz - wp);\n";
    os << "    vec3 lit = matEmissive.rgb + uAmbient.rgb * matAmbient.rgb;\n";
    os << "    vec3 spec = vec3(0.0);\n";
    if (key.LightCount() > 0) {
        os << "    for (int i = 0; i < " << key.LightCount() << "; ++i) {\n";
        os << "        int kind = int(uLights[i].position.w);\n";
        os << "        vec3 l;\n        float distance = 0.0;\n";
        os << "        if (kind == 1) {\n            l = safeNormalize(-uLights[i].direction.xyz);\n";
        os << "        } else {\n            l = uLights[i].position.xyz - wp;\n";
        // A vertex exactly at the light keeps a zero l, which avoids a division by zero; ndotl is
        // then 0 and the light adds only its ambient part.
        os << "            distance = length(l);\n            if (distance > 0.0) l = l / distance;\n        "
              "}\n";
        os << "        float reach = lightReach(uLights[i], kind, l, distance);\n";
        os << "        if (reach <= 0.0) continue;\n";
        // Without a normal there is no angle to measure, so lights contribute their ambient colour
        // alone.
        os << "        float ndotl = " << (key.HasNormal() ? "max(0.0, dot(l, wn))" : "0.0") << ";\n";
        os << "        lit += reach * (uLights[i].ambient.rgb * matAmbient.rgb + uLights[i].diffuse.rgb * "
              "matDiffuse.rgb * ndotl);\n";
        os << "        if (!highlights || ndotl <= 0.0) continue;\n";
        os << "        vec3 h = safeNormalize(l + toViewer);\n";
        os << "        float ndoth = dot(wn, h);\n";
        // This also keeps pow away from a base of zero or less, for which GLSL may give no defined
        // result.
        os << "        if (ndoth <= 0.0) continue;\n";
        os << "        float s = reach * pow(ndoth, uParams.x);\n";
        os << "        spec += s * uLights[i].specular.rgb * matSpecular.rgb;\n";
        os << "    }\n";
    }
    // Lights do not touch alpha: it comes from the diffuse material, or from the vertex colour
    // that replaced it.
    os << "    vDiffuse = clamp(vec4(lit, matDiffuse.a), 0.0, 1.0);\n";
    os << "    vSpecular = clamp(vec4(spec, 0.0), 0.0, 1.0);\n";
}

// Sets vFog to the share of the draw's own colour that remains: 1 is clear and 0 is all fog. It
// needs p from main(), and depth is the distance along the view axis, not the length to the eye.
void VertexFog(std::ostringstream& os, const OrvoGLProgramKey& key) {
    if (key.FogMode() == OrvoRaster::kFogNone) {
        os << "    vFog = 1.0;\n";
        return;
    }
    os << "    vec4 vp = uWorldView * p;\n";
    os << "    float depth = vp.w != 0.0 ? abs(vp.z / vp.w) : 0.0;\n";
    switch (key.FogMode()) {
        case OrvoRaster::kFogLinear:
            os << "    float fogStart = uParams.w, fogEnd = uParams2.x;\n";
            // With start 10, end 50 and depth 20 this gives 30 / 40 = 0.75. Equal start and end
            // would divide by zero, so they make a hard step at that depth instead.
            os << "    vFog = fogEnd == fogStart ? (depth < fogEnd ? 1.0 : 0.0) : clamp((fogEnd - depth) / "
                  "(fogEnd - "
                  "fogStart), 0.0, 1.0);\n";
            break;
        case OrvoRaster::kFogExp:
            os << "    vFog = clamp(exp(-uParams.z * depth), 0.0, 1.0);\n";
            break;
        default:
            // The default is the squared form. With density 0.01 at depth 50 it keeps exp(-0.25),
            // about 0.78, where the plain exponential above keeps exp(-0.5), about 0.61.
            os << "    float d = uParams.z * depth;\n    vFog = clamp(exp(-d * d), 0.0, 1.0);\n";
            break;
    }
}

}  // namespace

// Comparing raw bytes works only while unused bytes have a fixed value; OrvoGLMakeProgramKey
// leaves them zero.
bool OrvoGLProgramKey::operator==(const OrvoGLProgramKey& other) const {
    return std::memcmp(bytes, other.bytes, kSize) == 0;
}

// Takes in the same bytes that operator== compares, so equal keys hash alike. The multiplication
// wraps in 64 bits, and where size_t is narrower the upper bits are dropped.
size_t OrvoGLProgramKey::Hash() const {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return static_cast<size_t>(h);
}

// Unpacks the key as readable text. An argument byte of 0x23 is printed as 2/3, first argument
// before second.
std::string OrvoGLProgramKey::Describe() const {
    std::ostringstream os;
    os << "stages " << StageCount();
    for (int s = 0; s < StageCount(); ++s) {
        const uint8_t* st = Stage(s);
        os << (s ? " " : " (") << "mode " << int(st[0]) << " set " << int(st[1]) << " colour " << int(st[2])
           << '/' << int(st[3] >> 4) << '/' << int(st[3] & 15) << " alpha " << int(st[4]) << '/'
           << int(st[5] >> 4) << '/' << int(st[5] & 15);
    }
    if (StageCount()) os << ')';
    os << ", lighting " << Lighting() << " with " << LightCount() << " lights, fog " << FogMode()
       << ", alpha test " << AlphaFunc() << ", flat " << Flat() << ", vertex normal/diffuse/specular "
       << HasNormal() << HasDiffuse() << HasSpecular();
    return os.str();
}

// Only what alters the shader text belongs in the key: anything more would compile duplicates, and
// anything less would let two different states share a program. Byte 0 holds the stage count, 1
// the flags, 2 the alpha comparison and 3 the light count; the stages follow from byte 4.
OrvoGLProgramKey OrvoGLMakeProgramKey(const OrvoRaster::RenderState& state, const bool textured[],
                                      const OrvoGLVertexLayout& layout, bool flat) {
    OrvoGLProgramKey key;
    int count = 0;
    const int active = OrvoRaster::ActiveStageCount(state);
    for (int s = 0; s < active; ++s) {
        const OrvoRaster::TextureStage& stage = state.stages[s];
        uint8_t* out = key.bytes + 4 + OrvoGLProgramKey::kStageBytes * s;
        // A stage that reads a texture but has none bound is skipped and passes the current colour
        // on. One that reads no texture still combines, bound or not.
        const bool combines = textured[s] || !OrvoRaster::StageReadsTexture(stage);
        if (!combines) continue;  // left zero: skipped
        out[0] = textured[s] ? kGLStageTextured : kGLStageUntextured;
        // A coordinate set out of range falls back to set 0. Untextured stages store 0 as well, so
        // an unused index does not split keys.
        out[1] = textured[s] && stage.coordIndex < uint32_t(OrvoRaster::kMaxTexCoords)
                     ? uint8_t(stage.coordIndex)
                     : 0;
        out[2] = CleanOp(stage.color.op);
        // First argument in the high four bits, second in the low four: 2 and 3 give 0x23.
        out[3] = uint8_t(CleanArg(stage.color.arg1) << 4 | CleanArg(stage.color.arg2));
        out[4] = CleanOp(stage.alpha.op);
        out[5] = uint8_t(CleanArg(stage.alpha.arg1) << 4 | CleanArg(stage.alpha.arg2));
        // Counts up to the last stage that combines. If stages 0 and 2 combine while 1 and 3 are
        // skipped, the count is 3: the gap stays in the key as zeros and the tail is dropped.
        count = s + 1;
    }
    key.bytes[0] = uint8_t(count);
    uint8_t flags = 0;
    if (state.lighting) flags |= 1;
    // The fog mode sits in bits 1 and 2, between lighting (1) and flat (8), which leaves room for
    // 0 to 3. Lighting with fog mode 2 and flat shading gives 1 + 4 + 8 = 13. Unknown modes become
    // 0.
    flags |= uint8_t((state.fogMode <= OrvoRaster::kFogLinear ? state.fogMode : 0) << 1);
    if (flat) flags |= 8;
    // Only the lighting code reads the normal, so unlit draws with and without normals share a
    // program.
    if (state.lighting && layout.hasNormal) flags |= 16;
    if (layout.hasDiffuse) flags |= 32;
    if (layout.hasSpecular) flags |= 64;
    key.bytes[1] = flags;
    key.bytes[2] =
        uint8_t(state.alphaFunc <= OrvoRaster::kCmpGreater ? state.alphaFunc : OrvoRaster::kCmpAlways);
    // Clamped because the generated loop indexes uLights, and zero when unlit so that leftover
    // lights do not split keys.
    key.bytes[3] = uint8_t(state.lighting ? std::min<uint32_t>(state.lightCount, OrvoRaster::kMaxLights) : 0);
    return key;
}

std::string OrvoGLVertexSource(const OrvoGLProgramKey& key) {
    std::ostringstream os;
    os << "#version 330 core\n" << kBlock;
    if (key.Lighting()) os << kLightFunctions;
    os << "layout(location = 0) in vec4 aPosition;\n";
    if (key.HasNormal()) os << "layout(location = 1) in vec3 aNormal;\n";
    if (key.HasDiffuse()) os << "layout(location = 2) in vec4 aDiffuse;\n";
    if (key.HasSpecular()) os << "layout(location = 3) in vec4 aSpecular;\n";
    // Two stages may read the same coordinate set, and the attribute may be declared only once.
    bool setUsed[OrvoRaster::kMaxTexCoords] = {};
    for (int s = 0; s < key.StageCount(); ++s)
        if (key.Stage(s)[0] == kGLStageTextured) setUsed[key.Stage(s)[1]] = true;
    for (int t = 0; t < OrvoRaster::kMaxTexCoords; ++t)
        if (setUsed[t])
            os << "layout(location = " << (kGLAttribTexCoord0 + t) << ") in vec2 aTex" << t << ";\n";
    Interface(os, key, "out");
    os << "void main() {\n";
    // uParams2.y at 1 replaces the position's w by 1, and at 0 keeps it.
    os << "    vec4 p = aPosition;\n    p.w = mix(p.w, 1.0, uParams2.y);\n";
    os << "    vec4 clip = uWorldViewProjection * p;\n";
    // Depth runs from 0 at the near plane as the engine's projections make it; OpenGL's runs
    // from -1. The bias is added in depth units, as the rasteriser adds it.
    os << "    clip.z = 2.0 * clip.z - clip.w + 2.0 * uParams.y * clip.w;\n";
    // With clip.w 2 and no bias, z 0 has become -2 and z 2 has stayed 2, the two ends of OpenGL's
    // range. The bias was multiplied by clip.w so that the later division by w leaves it the same
    // at every distance, and doubled because that range is twice as long.
    os << "    gl_Position = clip;\n";
    // A missing diffuse colour counts as opaque white, and a missing specular colour as zero in
    // all components.
    os << "    vec4 vd = "
       << (key.HasDiffuse() ? "vec4(aDiffuse.rgb, mix(aDiffuse.a, 1.0, uParams2.z))" : "vec4(1.0)") << ";\n";
    os << "    vec4 vs = "
       << (key.HasSpecular() ? "vec4(aSpecular.rgb, mix(aSpecular.a, 1.0, uParams2.w))" : "vec4(0.0)")
       << ";\n";
    if (key.Lighting())
        VertexLighting(os, key);
    else
        os << "    vDiffuse = vd;\n    vSpecular = vs;\n";
    VertexFog(os, key);
    for (int s = 0; s < key.StageCount(); ++s) {
        if (key.Stage(s)[0] != kGLStageTextured) continue;
        const int t = key.Stage(s)[1];
        // Uses x and y of the three transform rows as a 2D matrix with its offset in the last row.
        // Rows (2, 0), (0, 1) and (0.5, 0) take (0.25, 0.75) to (1.0, 0.75).
        os << "    vUv" << s << " = vec2(aTex" << t << ".x * uStages[" << s << "].transform[0].x + aTex" << t
           << ".y * uStages[" << s << "].transform[1].x + uStages[" << s << "].transform[2].x, aTex" << t
           << ".x * uStages[" << s << "].transform[0].y + aTex" << t << ".y * uStages[" << s
           << "].transform[1].y + uStages[" << s << "].transform[2].y);\n";
    }
    os << "}\n";
    return os.str();
}

std::string OrvoGLFragmentSource(const OrvoGLProgramKey& key) {
    std::ostringstream os;
    os << "#version 330 core\n" << kBlock;
    Interface(os, key, "in");
    for (int s = 0; s < key.StageCount(); ++s)
        if (key.Stage(s)[0] == kGLStageTextured) os << "uniform sampler2D uTexture" << s << ";\n";
    os << "layout(location = 0) out vec4 oColor;\n";
    os << "void main() {\n";
    // The first stage finds the diffuse colour in cur, and a draw with no combining stages outputs
    // it, subject to the steps after the stages.
    os << "    vec4 diffuse = vDiffuse;\n    vec4 specular = vSpecular;\n    vec4 cur = diffuse;\n";
    for (int s = 0; s < key.StageCount(); ++s) {
        const uint8_t* st = key.Stage(s);
        if (st[0] == kGLStageSkipped) continue;
        std::ostringstream factor[2];
        factor[0] << "uStages[" << s << "].factors.x";
        factor[1] << "uStages[" << s << "].factors.y";
        // Each stage gets its own braces so that texel, x, y, rgb and alpha can be declared again.
        os << "    {\n";
        if (st[0] == kGLStageTextured)
            os << "        vec4 texel = texture(uTexture" << s << ", vUv" << s << ");\n";
        else
            os << "        vec4 texel = vec4(1.0);\n";
        os << "        vec4 x = " << ArgExpression(st[3] >> 4, s, true, 1) << ";\n";
        os << "        vec4 y = " << ArgExpression(st[3] & 15, s, true, 2) << ";\n";
        os << "        vec3 rgb = clamp(" << OpExpression(st[2], factor[0].str()) << ", 0.0, 1.0).rgb;\n";
        os << "        x = " << ArgExpression(st[5] >> 4, s, false, 1) << ";\n";
        os << "        y = " << ArgExpression(st[5] & 15, s, false, 2) << ";\n";
        os << "        float alpha = clamp(" << OpExpression(st[4], factor[1].str()) << ", 0.0, 1.0).a;\n";
        // Assigned only after both halves are done, so the alpha half still reads the cur of the
        // stage before and not the new colour.
        os << "        cur = vec4(rgb, alpha);\n";
        os << "    }\n";
    }
    // Lit draws add their highlights after the stages, as the rasteriser does.
    if (key.Lighting()) os << "    cur.rgb += specular.rgb;\n";
    if (key.FogMode() != OrvoRaster::kFogNone) {
        // Fog comes after the highlights, so it fades them too, and it leaves alpha alone. A
        // factor of 0.75 keeps three quarters of the colour and adds a quarter of the fog's.
        os << "    float f = clamp(vFog, 0.0, 1.0);\n";
        os << "    cur.rgb = cur.rgb * f + uFogColor.rgb * (1.0 - f);\n";
    }
    if (key.AlphaFunc() != OrvoRaster::kCmpAlways) {
        // Alpha is rounded to 0..255 and compared as an integer: 0.5 becomes int(128.0) = 128.
        // This makes equality tests meaningful.
        os << "    int a = int(clamp(cur.a, 0.0, 1.0) * 255.0 + 0.5);\n    int ref = uInts.y;\n";
        os << "    if (!(" << CompareExpression(key.AlphaFunc()) << ")) discard;\n";
    }
    os << "    oColor = cur;\n}\n";
    return os.str();
}

// ---------------------------------------------------------------------------------------------

namespace {

bool CompileShader(GLuint shader, const std::string& source, std::string& log) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character long, so that &text2[0] has room for the terminator even when the
    // driver reports no length.
    std::string text2(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(text2.size()), nullptr, &text2[0]);
    // Going through c_str() stops at the first terminator, which keeps trailing zeros out of the
    // log.
    log += text2.c_str();
    return false;
}

}  // namespace

// Returns the program's name, or 0 with the driver's messages appended to `log`. On failure
// nothing made here is left behind.
unsigned int OrvoGLLinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                               std::string& log) {
    GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    // The fragment shader is not compiled once the vertex shader has failed, so the log then
    // speaks of the vertex shader alone.
    const bool compiled = CompileShader(vs, vertexSource, log) && CompileShader(fs, fragmentSource, log);
    GLuint id = 0;
    if (compiled) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        if (!linked) {
            GLint length = 0;
            glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
            std::string text(size_t(length > 0 ? length : 1), '\0');
            glGetProgramInfoLog(id, GLsizei(text.size()), nullptr, &text[0]);
            log += text.c_str();
            glDeleteProgram(id);
            id = 0;
        }
    }
    // Shaders attached to a linked program are only marked here, and OpenGL frees them together
    // with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return id;
}

OrvoGLProgramCache::~OrvoGLProgramCache() {
    // The owner clears or abandons the programs while it knows whether the context lives.
}

// Must run while the context that made the programs is current. Entries that failed to build have
// id 0 and are only forgotten. References handed out by Get end here.
void OrvoGLProgramCache::Clear() {
    for (auto& entry : m_mapPrograms)
        if (entry.second.id) glDeleteProgram(entry.second.id);
    m_mapPrograms.clear();
}

const OrvoGLProgramCache::Program& OrvoGLProgramCache::Get(const OrvoGLProgramKey& key) {
    auto found = m_mapPrograms.find(key);
    if (found != m_mapPrograms.end()) return found->second;
    // The entry goes into the map before anything is built, so a key that fails is remembered with
    // its log and not compiled again for each draw.
    Program& program = m_mapPrograms[key];
    ++m_nCompiles;
    const std::string vertexSource = OrvoGLVertexSource(key);
    std::string fragmentSource = OrvoGLFragmentSource(key);
    // Spoils one build and then resets itself. A key already in the cache returns earlier and does
    // not use it up.
    if (m_bBreakNext) {
        m_bBreakNext = false;
        fragmentSource = "#version 330 core\nvoid main() { this is not a program; }\n";
    }
    std::string log;
    const GLuint id = OrvoGLLinkProgram(vertexSource, fragmentSource, log);
    if (!id) {
        program.log = log.empty() ? "the driver gave no reason" : log;
        return program;
    }
    const GLuint block = glGetUniformBlockIndex(id, "OrvoConstants");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(id, block, kGLConstantsBinding);
    const GLuint drawBlock = glGetUniformBlockIndex(id, "OrvoDrawConstants");
    if (drawBlock != GL_INVALID_INDEX) glUniformBlockBinding(id, drawBlock, kGLDrawConstantsBinding);
    // glUniform1i writes to the program in use, so this one has to be made current, and it stays
    // so afterwards. A cache hit leaves the current program as it was.
    glUseProgram(id);
    for (int s = 0; s < key.StageCount(); ++s) {
        const std::string name = "uTexture" + std::to_string(s);
        const GLint location = glGetUniformLocation(id, name.c_str());
        // Stage s samples texture unit s. Skipped and untextured stages have no such uniform and
        // give -1.
        if (location >= 0) glUniform1i(location, s);
    }
    program.id = id;
    program.ok = true;
    return program;
}

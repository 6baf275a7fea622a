#pragma once

// The effect description file (".epd") the effect plug-in reads, written field by field: a head
// with the directory of effects, each effect a named list of emitters, each emitter its
// emission and particle settings, its texture and blend mode, its forces and its key-frame
// controllers. Little-endian, 32-bit integers and floats, names in 64-byte fields, times in
// frames of 1/60 s, colours in 0 to 255.

#include <cstdint>
#include <string>
#include <vector>

#include "demo/DemoData.h"

namespace demo {

// Curve codes of the size and colour curves.
enum EffectCurve : uint32_t { CURVE_CONSTANT = 0, CURVE_LINEAR = 1, CURVE_SQUARE = 3, CURVE_EASE_OUT = 10 };
// Blend modes (the low four bits of the material flags).
enum EffectBlend : uint32_t { BLEND_ALPHA = 0, BLEND_ADD = 1 };
// Emitter shapes: a point, or an outline (the fill bit: the area) in the xz plane.
enum EffectShape : uint32_t { SHAPE_POINT = 0, SHAPE_RING = 3, SHAPE_DISC = 0x13, SHAPE_BALL = 0x15 };
// Emitter flags the reader takes over: loops, and particles that stay where they were emitted.
inline constexpr uint32_t kEmitterLoop = 0x10;
inline constexpr uint32_t kEmitterWorldParticles = 0x100;
// Particle states of the material flags: quads that face the view (0), or quads stretched along
// their motion (0x20).
inline constexpr uint32_t kParticlesStretched = 0x20;

// A force on the particles: kind 0 gravity along the direction, 1 wind; or a rotator (kind 4)
// that turns the emitter (direction = axis, strength = degrees a second).
struct EffectAffector {
    uint32_t kind = 0;
    uint32_t flags = 0;
    float strength = 0.0f;
    float inertia = 0.0f;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, -1.0f, 0.0f};
};

// One key of a controller: the particle's age as a fraction of its life, four values.
struct EffectKey {
    float time;
    float value[4];
};
// What a controller drives: 0 colour (0 to 255), 1 texture coordinates, 2 size, 3 spin.
struct EffectController {
    uint32_t value = 0;
    bool linear = true;
    std::vector<EffectKey> keys;
};

struct EffectEmitter {
    uint32_t particles = 1;
    uint32_t flags = 0;
    int32_t life = 1;  // frames; -1: endless
    int32_t delay = 0;
    int32_t loopCount = 0;
    int32_t loopDelay = 0;
    uint32_t shape = SHAPE_POINT;
    float size[3] = {0.0f, 0.0f, 0.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[4] = {0.0f, 1.0f, 0.0f, 0.0f};  // axis, degrees
    float angle = 0.0f;                            // degrees from +y
    float angleVariation = 0.0f;
    float rate = 1000.0f;  // particles a second
    float rateVariation = 0.0f;
    float inertia = 0.0f;  // percent
    float speed = 0.0f;
    float speedVariation = 0.0f;
    float particleLife = 1.0f;  // seconds
    float particleLifeVariation = 0.0f;
    float startSize = 1.0f;
    float startSizeVariation = 0.0f;
    float endSize = 1.0f;
    float aspect = 1.0f;  // height = width x aspect
    uint32_t sizeCurve = CURVE_CONSTANT;
    float spinStart = 0.0f;
    float spinStartVariation = 0.0f;
    float spinSpeed = 0.0f;
    int32_t trailLength = 0;
    float trailInterval = 0.0f;
    float trailLife = 0.0f;
    float startColor[4] = {128.0f, 128.0f, 128.0f, 64.0f};
    float startColorVariation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float endColor[4] = {128.0f, 128.0f, 128.0f, 64.0f};
    uint32_t colorCurve = CURVE_CONSTANT;
    uint32_t material = BLEND_ALPHA;
    std::string texture;
    std::string trailTexture;
    std::vector<EffectAffector> affectors;
    std::vector<EffectController> controllers;
};

struct EffectDescription {
    std::string name;
    std::vector<EffectEmitter> emitters;
};

// The file of the effects, in order; a name or a texture path longer than 63 bytes is cut.
Bytes EffectFile(const std::vector<EffectDescription>& effects);

}  // namespace demo

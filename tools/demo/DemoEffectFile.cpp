/*
 * Serialises effect descriptions into one little-endian byte buffer. A small writer appends zeroed
 * blocks and then fills fields at absolute offsets, so each block must be grown before anything is
 * written into it. The top-level function reserves the head and directory, then appends each
 * effect followed by its emitters. An emitter carries its affectors inside its own block, while
 * its controllers append themselves behind it. Sizes and offsets that depend on later data are
 * filled in once that position is known.
 */
#include "demo/DemoEffectFile.h"

#include <algorithm>
#include <cstring>

namespace demo {

namespace {

constexpr uint32_t kScheme = 9;
constexpr size_t kNameField = 64;
constexpr size_t kEmitterHead = 368;
constexpr size_t kAffectorSize = 48;

class Writer {
public:
    explicit Writer(Bytes& out) : m_Out(out) {}
    size_t At() const { return m_Out.size(); }
    // The zero fill matters: gaps between fields and the ends of names are never written
    // explicitly. Growing may move the storage, so callers keep offsets, not pointers.
    void Grow(size_t bytes) { m_Out.resize(m_Out.size() + bytes, 0); }
    void U32(size_t at, uint32_t v) {
        // Shifting out the low byte first gives the same file on a host of either byte order.
        for (int i = 0; i < 4; ++i) m_Out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    void I32(size_t at, int32_t v) { U32(at, uint32_t(v)); }
    void F32(size_t at, float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof v);
        U32(at, v);
    }
    void Floats(size_t at, const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i) F32(at + 4 * i, values[i]);
    }
    // NUL-terminated in a field of kNameField bytes.
    void Name(size_t at, const std::string& text) {
        // Copies at most 63 bytes, so the field's last byte keeps the zero from Grow and ends the
        // string.
        std::memcpy(&m_Out[at], text.data(), std::min(text.size(), kNameField - 1));
    }

private:
    Bytes& m_Out;
};

void WriteAffector(Writer& w, size_t at, const EffectAffector& a) {
    w.U32(at, a.kind);
    w.U32(at + 4, a.flags);
    w.F32(at + 8, a.strength);
    w.F32(at + 12, a.inertia);
    w.Floats(at + 16, a.position, 3);
    w.Floats(at + 32, a.direction, 3);
}

// Key times and flags in slots of a multiple of four; only the first flag is read.
void WriteController(Writer& w, const EffectController& c) {
    const size_t at = w.At();
    // Rounds up to a multiple of four: 5 keys take 8 slots, so times start at 16, flags at 48,
    // values at 80, and the block is 160 bytes.
    const size_t keys = c.keys.size(), slots = (keys + 3) & ~size_t(3);
    w.Grow(16 + 8 * slots + 16 * keys);
    w.U32(at, uint32_t(16 + 8 * slots + 16 * keys));
    w.U32(at + 4, uint32_t(keys));
    w.U32(at + 8, c.value);
    for (size_t k = 0; k < keys; ++k) {
        w.F32(at + 16 + 4 * k, c.keys[k].time);
        w.Floats(at + 16 + 8 * slots + 16 * k, c.keys[k].value, 4);
    }
    w.U32(at + 16 + 4 * slots, c.linear ? 1u : 0u);
}

void WriteEmitter(Writer& w, const EffectEmitter& e) {
    const size_t at = w.At();
    // Affectors are reserved together with the head, so the controllers appended later land behind
    // them.
    w.Grow(kEmitterHead + kAffectorSize * e.affectors.size());
    w.U32(at + 4, uint32_t(e.affectors.size()));
    w.U32(at + 12, uint32_t(e.controllers.size()));
    // With a trail the reader divides the count by the trail's length + 1.
    w.U32(at + 16, e.trailLength > 0 ? e.particles * uint32_t(e.trailLength + 1) : e.particles);
    w.U32(at + 20, e.flags);
    w.I32(at + 24, e.life);
    w.I32(at + 28, e.delay);
    w.I32(at + 32, e.loopCount);
    w.I32(at + 36, e.loopDelay);
    w.U32(at + 40, e.shape);
    w.Floats(at + 44, e.size, 3);
    w.Floats(at + 56, e.position, 3);
    w.Floats(at + 68, e.rotation, 4);
    // The order of this array is the file's field order; the same holds for the arrays below.
    const float emission[] = {e.angle,   e.angleVariation, e.rate,          e.rateVariation,
                              e.inertia, e.speed,          e.speedVariation};
    w.Floats(at + 84, emission, 7);
    const float particle[] = {
        e.particleLife, e.particleLifeVariation, e.startSize, e.startSizeVariation, e.endSize, e.aspect};
    w.Floats(at + 124, particle, 6);
    w.U32(at + 148, e.sizeCurve);
    const float spin[] = {e.spinStart, e.spinStartVariation, e.spinSpeed};
    w.Floats(at + 152, spin, 3);
    w.I32(at + 164, e.trailLength);
    w.F32(at + 168, e.trailInterval);
    w.F32(at + 172, e.trailLife);
    w.Floats(at + 176, e.startColor, 4);
    w.Floats(at + 192, e.startColorVariation, 4);
    w.Floats(at + 208, e.endColor, 4);
    w.U32(at + 224, e.colorCurve);
    w.U32(at + 228, e.material);
    w.Name(at + 236, e.texture);
    w.Name(at + 300, e.trailTexture);
    for (size_t i = 0; i < e.affectors.size(); ++i)
        WriteAffector(w, at + kEmitterHead + kAffectorSize * i, e.affectors[i]);
    for (const EffectController& c : e.controllers) WriteController(w, c);
    // Written last because the size includes the controllers, whose lengths vary with their keys.
    w.U32(at, uint32_t(w.At() - at));
}

}  // namespace

Bytes EffectFile(const std::vector<EffectDescription>& effects) {
    Bytes out;
    Writer w(out);
    w.Grow(20 + 8 * effects.size());
    w.U32(4, kScheme);
    w.U32(8, uint32_t(effects.size()));
    for (size_t i = 0; i < effects.size(); ++i) {
        const size_t at = w.At();
        // Offsets count from the start of the file: with two effects the first begins at 20 + 16 =
        // 36.
        w.U32(20 + 8 * i, uint32_t(at));
        w.Grow(80);
        w.U32(at + 8, uint32_t(effects[i].emitters.size()));
        w.Name(at + 16, effects[i].name);
        for (const EffectEmitter& emitter : effects[i].emitters) WriteEmitter(w, emitter);
    }
    return out;
}

}  // namespace demo

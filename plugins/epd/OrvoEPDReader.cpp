/*
 * Builds effects, with their emitters, shaders, affectors and key-framed controllers, from a
 * binary effect file. HasScheme and Check come first: Check walks the directory and the records it
 * leads to, and proves that their counts and lengths stay inside the file. Build then walks the
 * same records by the same offsets without testing them again, so it must run only after Check has
 * succeeded. Offsets and sizes used in both walks have to change together. Effects and shaders
 * that are newly created are registered with the source; those found under the same name are
 * reused.
 */
#include "epd/OrvoEPDReader.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "Common/OrvoStringUtil.h"
#include "Effect/OrvoEffect.h"
#include "Effect/OrvoEffectManager.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoMath.h"
#include "Object/OrvoEmitter.h"
#include "Object/OrvoEmitterAffector.h"
#include "Object/OrvoParticleAffector.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "platform/Report.h"

namespace {

// The one value at byte 4 that HasScheme accepts.
const uint32_t kScheme = 9;
const unsigned int kNameSize = 64;
// Fixed bytes that open an emitter record. The last field read from them is the trail's texture
// path, bytes 300 to 363; the affectors start right behind.
const unsigned int kEmitterHead = 368;
const unsigned int kAffectorSize = 48;
const float kFrame = 0.016666668f;       // one frame of 1/60 s
const float kColorScale = 0.003921569f;  // 1/255

void Print(const OrvoString& text) {
    platform::WriteConsoleOutput(std::string_view(text.c_str(), static_cast<size_t>(text.Length())));
}

// The curves the engine has no name for.
float OneMinusSquare(float x) {
    return 1.0f - x * x;
}
float CosQuarter(float x) {
    return std::cos(x * OrvoMath::HALF_PI);
}
float SinQuarter(float x) {
    return std::sin(x * OrvoMath::HALF_PI);
}
float OneMinusSinQuarter(float x) {
    return 1.0f - std::sin(x * OrvoMath::HALF_PI);
}
float OneMinusCosQuarter(float x) {
    return 1.0f - std::cos(x * OrvoMath::HALF_PI);
}

// Maps a curve number of the file to a function; 1 and 13 mean the same curve. Numbers without a
// case, 0 among them, give the constant curve rather than an error.
OrvoInterpolateFunc Curve(uint32_t code) {
    switch (code) {
        case 1:
        case 13:
            return &OrvoInterpolateType::LINEAR;
        case 2:
            return &OrvoInterpolateType::LINEAR_GOBACK;
        case 3:
            return &OrvoInterpolateType::SQUARE;
        case 4:
            return &OneMinusSquare;
        case 5:
            return &OrvoInterpolateType::SIN_H1;
        case 6:
            return &OrvoInterpolateType::SIN_H2;
        case 7:
            return &OrvoInterpolateType::COS_H1;
        case 8:
            return &OrvoInterpolateType::COS_H2;
        case 9:
            return &CosQuarter;
        case 10:
            return &SinQuarter;
        case 11:
            return &OneMinusSinQuarter;
        case 12:
            return &OneMinusCosQuarter;
        case 14:
            return &OrvoInterpolateType::COS;
        default:
            return &OrvoInterpolateType::CONSTANT;
    }
}

// The suffix becomes part of a shader's name, so one texture used with two blend modes gets two
// shaders. Modes from 4 up share the bare name, and shader() sets no blending for them.
const char* BlendSuffix(uint32_t mode) {
    static const char* const kSuffixes[] = {"/blend", "/add", "/subtract", "/multiply"};
    return mode < 4 ? kSuffixes[mode] : "";
}

// The text after the last '/' or '\', whichever comes later.
OrvoString FileName(const char* path) {
    // "fx\smoke/a.tga" gives "a.tga"; a path without a separator is kept whole, and one that ends
    // in a separator gives an empty name.
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return OrvoString(name);
}

}  // namespace

// Answers false so that a failed check can record its reason and return in one statement.
bool OrvoEPDReader::fail(const char* problem) {
    m_strProblem = problem;
    return false;
}

// Asked apart from Check, which does not look at the scheme.
bool OrvoEPDReader::HasScheme() const {
    return m_File.Has(4, 4) && m_File.U32(4) == kScheme;
}

// The head is 20 bytes with the effect count at byte 8. The directory follows, 8 bytes an entry,
// of which the first four are the record's offset.
bool OrvoEPDReader::Check() {
    if (!m_File.Has(0, 20)) return fail("the file head is cut short");
    // Kept in 64 bits so that 8 * effects cannot wrap and slip past the range test.
    const uint64_t effects = m_File.U32(8);
    if (!m_File.Has(20, 8 * effects)) return fail("the effect directory lies outside the file");
    // Effect records never share bytes: more than the file holds means records read over and over.
    uint64_t total = 0;
    for (uint64_t e = 0; e < effects; ++e) {
        uint64_t at = m_File.U32(20 + 8 * e);
        if (!m_File.Has(at, 80)) return fail("an effect record lies outside the file");
        const uint32_t emitters = m_File.U32(at + 8);
        // The record's fixed part: its last 64 bytes, from byte 16, are the name, and the emitters
        // follow it directly.
        total += 80;
        at += 80;
        for (uint32_t i = 0; i < emitters; ++i) {
            uint64_t length = 0;
            if (!checkEmitter(at, length)) return false;
            at += length;
            total += length;
            if (total > m_File.Size()) return fail("the effect records overlap");
        }
        // Repeated here because an effect without emitters never reaches the test in the loop.
        // With a file of 10000 bytes, directory entries that all point at one such record are
        // refused at the 126th, when the total is 10080.
        if (total > m_File.Size()) return fail("the effect records overlap");
    }
    return true;
}

// Answers the record's length, which is at least the 368 bytes of the head, so the walks in Check
// and buildEffect always move forward.
bool OrvoEPDReader::checkEmitter(uint64_t at, uint64_t& length) {
    if (!m_File.Has(at, kEmitterHead)) return fail("an emitter record lies outside the file");
    length = m_File.U32(at);
    const uint64_t affectorCount = m_File.U32(at + 4);
    const uint32_t controllerCount = m_File.U32(at + 12);
    // Counts the bytes accounted for so far. Two affectors give 368 + 96 = 464, the place of the
    // first controller.
    uint64_t used = kEmitterHead + kAffectorSize * affectorCount;
    if (!m_File.Has(at, used)) return fail("an emitter's affectors lie outside the file");
    for (uint32_t c = 0; c < controllerCount; ++c) {
        const uint64_t controller = at + used;
        if (!m_File.Has(controller, 16)) return fail("an emitter's controllers lie outside the file");
        const uint64_t keys = m_File.U32(controller + 4);
        // Times and flags each take four bytes a key in arrays padded to a multiple of four
        // entries. Five keys use 8 slots, so the content is 16 + 8 * 8 + 16 * 5 = 160 bytes.
        const uint64_t slots = (keys + 3) & ~uint64_t(3);
        const uint64_t content = 16 + 8 * slots + 16 * keys;
        const uint64_t recordLength = m_File.U32(controller);
        // A record may be longer than its content but not shorter. As the content is at least 16
        // bytes, the next controller always lies further on.
        if (recordLength < content || !m_File.Has(controller, recordLength))
            return fail("a controller's keys lie outside its record or the file");
        used += recordLength;
    }
    // Bytes beyond what was counted are allowed; the next emitter is found by the length alone.
    if (length < used) return fail("an emitter's record is shorter than what it holds");
    if (!m_File.Has(at, length)) return fail("an emitter record lies outside the file");
    return true;
}

void OrvoEPDReader::Build(OrvoEffectSource& source) {
    const uint32_t effects = m_File.U32(8);
    for (uint32_t e = 0; e < effects; ++e) buildEffect(source, m_File.U32(20 + 8 * e));
}

void OrvoEPDReader::buildEffect(OrvoEffectSource& source, uint64_t at) {
    OrvoEffectManager* manager = OrvoEffectManager::GetSingletonPtr();
    if (!manager) return;
    char name[kNameSize];
    m_File.Name(at + 16, kNameSize, name);
    const OrvoString effectName(name);
    OrvoEffectPtr effect;
    // A handle of 0 counts as not found.
    if (const unsigned int handle = manager->Find(effectName, source.GetGroup()))
        effect = manager->Get(handle);
    if (!effect.IsNull()) {
        Print(OrvoString("Effect resource with name '") + effectName + "' created by '" +
              effect->GetOrigin() + "' will be recreated in effect source '" + source.GetName() + "'.\n");
        // The existing effect object is emptied and filled again under its name; only a newly
        // created one is added to the source.
        effect->Unload();
    } else {
        effect = manager->Create(effectName, source.GetGroup(), nullptr, nullptr);
        if (effect.IsNull()) return;
        source.AddEffect(effect->GetHandle());
    }
    effect->SetOrigin(source.GetName());
    OrvoNode* root = new OrvoNode(effectName);
    effect->SetRoot(root);
    const uint32_t emitters = m_File.U32(at + 8);
    at += 80;
    for (uint32_t i = 0; i < emitters; ++i) {
        if (OrvoEmitter* emitter = buildEmitter(source, at)) *root << emitter;
        // Steps by the record's own length, as Check did, not by what buildEmitter has read.
        at += m_File.U32(at);
    }
}

// The emitter is allocated here and handed to the caller, which hangs it under the effect's root.
OrvoEmitter* OrvoEPDReader::buildEmitter(OrvoEffectSource& source, uint64_t at) {
    OrvoEmitter* emitter = new OrvoEmitter();
    const int32_t life = m_File.I32(at + 24);
    const int32_t delay = m_File.I32(at + 28);
    const int32_t trail = m_File.I32(at + 164);
    // The low bits are 3 with a start delay and 1 without. The mask lets through only the listed
    // flags of the file, and a negative life adds 8. A delay of 30, flags of 0x21 and a life of -1
    // give 3 | 0x20 | 8 = 0x2B.
    uint32_t state = delay > 0 ? 3 : 1;
    state |= m_File.U32(at + 20) & (0x10 | 0x20 | 0x40 | 0x100 | 0x1000 | 0x2000);
    if (life < 0) state |= 8;
    const uint32_t particles = m_File.U32(at + 16);
    // With a trail the file's count is divided by the trail length plus one: 120 particles and a
    // trail of 5 leave 20. The division drops the remainder, so a count below the divisor gives 0.
    emitter->SetMaxParticles(trail > 0 ? particles / (uint32_t(trail) + 1) : particles);
    emitter->SetEmitterState(state);
    // Times from here to the loop delay are whole frames in the file: 90 frames become 1.5
    // seconds. A negative life is not passed on; the state bit set above stands for it.
    if (life >= 0) emitter->SetEmitterLife(float(life) * kFrame);
    emitter->SetEmitterDelay(float(delay) * kFrame);
    emitter->SetEmitterLoopCount(m_File.I32(at + 32));
    emitter->SetEmitterLoopDelay(float(m_File.I32(at + 36)) * kFrame);
    emitter->SetEmitterShape(m_File.U32(at + 40));
    // Takes a field's offset within the emitter record and reads three floats in a row.
    auto vec3 = [&](uint64_t field) {
        return OrvoVec3(m_File.F32(at + field), m_File.F32(at + field + 4), m_File.F32(at + field + 8));
    };
    emitter->SetEmitterSize(vec3(44));
    emitter->SetEmitterPosition(vec3(56));
    emitter->SetEmitterRotation(OrvoRotation(vec3(68), m_File.F32(at + 80)));
    emitter->SetEmitterAngle(m_File.F32(at + 84));
    emitter->SetEmitterAngleVariation(m_File.F32(at + 88));
    emitter->SetEmitterRate(m_File.F32(at + 92));
    emitter->SetEmitterRateVariation(m_File.F32(at + 96));
    // Stored as a percentage: 50 becomes 0.5. The inertia of the force affectors is scaled the
    // same way.
    emitter->SetParticleInertiaFactor(m_File.F32(at + 100) * 0.01f);
    emitter->SetParticleSpeed(m_File.F32(at + 104));
    emitter->SetParticleSpeedVariation(m_File.F32(at + 108));
    emitter->SetParticleLife(m_File.F32(at + 124));
    emitter->SetParticleLifeVariation(m_File.F32(at + 128));
    // The file keeps one number per size and derives the second from this ratio: a size of 2 with
    // a ratio of 1.5 becomes 2 by 3. The controllers get the ratio too, so that keyed sizes keep
    // the same proportions.
    const float aspect = m_File.F32(at + 144);
    const float start = m_File.F32(at + 132), variation = m_File.F32(at + 136), end = m_File.F32(at + 140);
    emitter->SetParticleSizeStart(OrvoVec3(start, start * aspect, 0));
    emitter->SetParticleSizeStartVariation(OrvoVec3(variation, variation * aspect, 0));
    emitter->SetParticleSizeEnd(OrvoVec3(end, aspect * end, 0));
    emitter->SetParticleSizeInterpolation(Curve(m_File.U32(at + 148)));
    emitter->SetParticleSpinStart(m_File.F32(at + 152));
    emitter->SetParticleSpinStartVariation(m_File.F32(at + 156));
    emitter->SetParticleSpinSpeed(m_File.F32(at + 160));
    const uint32_t material = m_File.U32(at + 228);
    if (trail > 0) {
        emitter->SetParticleTrailLength(uint32_t(trail));
        emitter->SetParticleTrailState((material & 0x100) ? 1 : 0);
        emitter->SetParticleTrailInterval(m_File.F32(at + 168));
        emitter->SetParticleTrailLife(m_File.F32(at + 172));
        // The same field as the trail's life, so the two values cannot differ.
        emitter->SetParticleLifeDelay(m_File.F32(at + 172));
    }
    // Colour components are floats on a scale of 0 to 255 and are brought to 0 to 1 here.
    auto color = [&](uint64_t field) {
        return OrvoColor(m_File.F32(at + field) * kColorScale, m_File.F32(at + field + 4) * kColorScale,
                         m_File.F32(at + field + 8) * kColorScale, m_File.F32(at + field + 12) * kColorScale);
    };
    emitter->SetParticleColorStart(color(176));
    emitter->SetParticleColorStartVariation(color(192));
    emitter->SetParticleColorEnd(color(208));
    emitter->SetParticleColorInterpolation(Curve(m_File.U32(at + 224)));
    // Bit 0x20 wins when both are set; with neither the state is 16.
    emitter->SetParticleState((material & 0x20) ? 32 : (material & 0x10) ? 48 : 16);

    const uint32_t blend = material & 0xF;
    emitter->SetParticleShader(shader(source, at + 236, blend, false));
    // A path whose first byte is 0 means no trail texture, and the trail shader is then left
    // unset. Otherwise it takes the same blend mode as the particles.
    if (m_File.U8(at + 300) != 0) emitter->SetParticleTrailShader(shader(source, at + 300, blend, true));
    affectors(*emitter, at + kEmitterHead, m_File.U32(at + 4));
    // The controllers start where the affectors end. The product is taken in 64 bits, as in
    // checkEmitter, so both arrive at the same place.
    controllers(*emitter, at + kEmitterHead + uint64_t(kAffectorSize) * m_File.U32(at + 4),
                m_File.U32(at + 12), aspect);
    return emitter;
}

// Answers the shader for a texture and blend mode, made at the first request. The result is null
// when there is no shader manager or it cannot create one.
OrvoShaderPtr OrvoEPDReader::shader(OrvoEffectSource& source, uint64_t pathAt, uint32_t blend, bool clamp) {
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    if (!shaders) return OrvoShaderPtr();
    char path[kNameSize];
    m_File.Name(pathAt, kNameSize, path);
    const OrvoString texture = FileName(path);
    const OrvoString name = OrvoString("Effect/") + texture + BlendSuffix(blend);
    OrvoShaderPtr existing(shaders->Get(name, OrvoString()));
    // Returned as it stands, without setting up its pass again, so emitters with the same texture
    // and blend mode share one shader.
    if (!existing.IsNull()) return existing;
    OrvoShaderPtr made(shaders->Create(name, source.GetGroup(), nullptr, nullptr));
    if (made.IsNull()) return made;
    made->SetOrigin(source.GetName());
    source.AddShader(made->GetHandle());
    OrvoPass* pass = made->CreateTechnique()->CreatePass();
    pass->SetLightEnabled(false);
    pass->SetCullingMode(ORVOCULL_NONE);
    pass->SetAlphaTesting(ORVOCMPFUNC(7), 0);  // greater than 0
    // Blended particles overlap in no fixed depth order; if they wrote depth, a near one drawn
    // first would cut out those behind it.
    pass->SetDepthWriteEnabled(false);
    // Larger modes leave the pass with the blending it was created with.
    if (blend < 4) pass->SetBlending(ORVOBLENDTYPE(blend));
    OrvoTextureStage* stage = pass->CreateTextureStage();
    stage->SetTexture(texture, OrvoTexture::TYPE_2D, -1);
    stage->SetColorOperation(ORVOTEXTUREOPEX(3), ORVOTEXTUREARG(3), ORVOTEXTUREARG(0), OrvoColor::White,
                             OrvoColor::White, 0.0f);
    stage->SetAlphaOperation(ORVOTEXTUREOPEX(4), ORVOTEXTUREARG(3), ORVOTEXTUREARG(0), 1.0f, 1.0f, 0.0f);
    if (clamp) stage->SetAddressingMode(ORVOTEXTUREADDRESS(2));
    return made;
}

// Turns each 48-byte record into an affector. Kind 4 is a rotation of the emitter; the other kinds
// are forces on the particles, whose shape comes from the flags. A record whose affector cannot be
// created is passed over.
void OrvoEPDReader::affectors(OrvoEmitter& emitter, uint64_t at, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i, at += kAffectorSize) {
        const uint32_t kind = m_File.U32(at);
        const uint32_t flags = m_File.U32(at + 4);
        const OrvoVec3 position(m_File.F32(at + 16), m_File.F32(at + 20), m_File.F32(at + 24));
        const OrvoVec3 direction(m_File.F32(at + 32), m_File.F32(at + 36), m_File.F32(at + 40));
        if (kind == 4) {
            OrvoEmitterAffector* rotator = emitter.CreateEmitterAffector(OrvoString("rotator"));
            if (!rotator) continue;
            if (flags & 1) rotator->SetParameter(OrvoString("world"), OrvoString("true"));
            rotator->SetParameter(OrvoString("rotation"),
                                  OrvoStringConverter::ToString(
                                      OrvoVec4(direction.x, direction.y, direction.z, m_File.F32(at + 8))));
            continue;
        }
        static const char* const kShapes[] = {"force_space", "force_plane", "force_line", "force_point"};
        const uint32_t shape = (flags & 0xF00) >> 8;
        // Shapes above 3 have no entry in the table, so this must come before it is indexed. Flags
        // of 0x201 pass with shape 2, "force_line", and have the world bit set.
        if ((flags & 0xF00) > 0x300) continue;
        OrvoParticleAffector* force = emitter.CreateParticleAffector(OrvoString(kShapes[shape]));
        if (!force) continue;
        // A space force gets no position and a point force no direction; planes and lines get
        // both.
        if (shape != 0) force->SetParameter(OrvoString("position"), OrvoStringConverter::ToString(position));
        if (shape != 3)
            force->SetParameter(OrvoString("direction"), OrvoStringConverter::ToString(direction));
        force->SetParameter(OrvoString("strength"), OrvoStringConverter::ToString(m_File.F32(at + 8)));
        force->SetParameter(OrvoString("inertia"),
                            OrvoStringConverter::ToString(m_File.F32(at + 12) * 0.01f));
        if (flags & 1) force->SetParameter(OrvoString("world"), OrvoString("true"));
        // Kinds other than 0, 1 and 2 set no type, which leaves the affector with its own default.
        if (kind == 0 || kind == 2) force->SetParameter(OrvoString("type"), OrvoString("gravity"));
        if (kind == 1) force->SetParameter(OrvoString("type"), OrvoString("wind"));
    }
}

// Attaches one interpolator affector to the emitter and gives its controller one track per record.
// Without records no affector is made.
void OrvoEPDReader::controllers(OrvoEmitter& emitter, uint64_t at, uint32_t count, float aspect) {
    if (count == 0) return;
    OrvoInterpolatorManager* interpolators = OrvoInterpolatorManager::GetSingletonPtr();
    OrvoParticleAffector* affector = emitter.CreateParticleAffector(OrvoString("interpolator"));
    if (!affector || !interpolators) return;
    // The affector hands out its controller as a pointer written into a string parameter. The cast
    // is not checked, so that parameter must name an OrvoInterpolatorController.
    OrvoInterpolatorController* controller = static_cast<OrvoInterpolatorController*>(
        OrvoStringConverter::ToPointer(affector->GetParameter(OrvoString("controller"))));
    if (!controller) return;
    // The step reads the length of the record just handled, also after a continue, so a skipped
    // track does not upset the ones behind it.
    for (uint32_t c = 0; c < count; ++c, at += m_File.U32(at)) {
        const uint32_t keys = m_File.U32(at + 4);
        const uint32_t value = m_File.U32(at + 8);
        const uint64_t slots = (uint64_t(keys) + 3) & ~uint64_t(3);
        // The flags of the first key decide for the whole track: bit 0 set means linear, clear
        // means stepped. A track without keys has no flag to read, hence the test on keys.
        const bool linear = keys > 0 && (m_File.U32(at + 16 + 4 * slots) & 1);
        static const char* const kNames[] = {"color", "texcoord", "size", "spin"};
        static const char* const kTypes[][2] = {{"step_4d", "linear_4d"},
                                                {"step_4d", "linear_4d"},
                                                {"step_2d", "linear_2d"},
                                                {"step_1d", "linear_1d"}};
        // The number indexes both tables, so larger ones are skipped before either is used.
        if (value > 3) continue;
        OrvoSharedPtr<OrvoInterpolator> interpolator =
            interpolators->CreateInterpolator(OrvoString(kTypes[value][linear ? 1 : 0]));
        if (interpolator.IsNull()) continue;
        controller->SetInterpolator(kNames[value], interpolator);
        for (uint32_t k = 0; k < keys; ++k) {
            const float time = m_File.F32(at + 16 + 4ull * k);
            // The values lie behind both padded arrays, four floats a key whatever the track's
            // width. With five keys the first value is at byte 16 + 64 = 80.
            const uint64_t v = at + 16 + 8 * slots + 16ull * k;
            float values[4] = {m_File.F32(v), m_File.F32(v + 4), m_File.F32(v + 8), m_File.F32(v + 12)};
            if (value == 0)
                for (float& component : values) component *= kColorScale;
            // The stored second float is replaced: a keyed size of 3 with a ratio of 1.5 becomes 3
            // by 4.5.
            if (value == 2) values[1] = values[0] * aspect;
            interpolator->AddKeyFrame(time, values);
        }
    }
}

/*
 * Collects render states in m_State and draws primitives with them on the CPU. Setters store their
 * values and, while tracing is on, log the call; drawing starts in RenderPrimitive, which fetches
 * vertices and indices, looks up the views of the stage textures, transforms the vertices and
 * passes the result on with the target window's queue. Queued draws may run later, so code that
 * needs their results flushes first, as GetDrawStats does. The windows live in a map, from which
 * the target is chosen anew for each draw.
 */
#include "Backend/OrvoHeadlessRenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Backend/OrvoHeadlessTexture.h"
#include "Backend/OrvoHeadlessVertexFetch.h"
#include "Common/OrvoAssert.h"
#include "Object/OrvoLight.h"

namespace {

// Reads a setting from the environment: a decimal or 0x number within [low, high].
bool ReadSetting(const char* name, long low, long high, long& value) {
    const char* text = std::getenv(name);
    if (!text || !*text) return false;
    char* end = nullptr;
    // Base 0 reads "0x300" as 768 and takes a leading zero as octal, so "010" is 8. A number too
    // large for long comes back as LONG_MAX, which the range check refuses for the limits used
    // here.
    const long v = std::strtol(text, &end, 0);
    // The whole text has to be a number: "8x" stops at the x and is refused. The value is written
    // only on success, so callers may read it only after a true result.
    if (!end || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

OrvoRaster::Color ToRaster(const OrvoColor& c) {
    return OrvoRaster::Color{c.r, c.g, c.b, c.a};
}

// Both sides are laid out row by row: float 14 becomes r.m[3][2].
OrvoRaster::Mat4 ToRaster(const OrvoMat4& m) {
    OrvoRaster::Mat4 r;
    const float* f = m.ToFloatPtr();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = f[i * 4 + j];
    return r;
}

void StoreRows(OrvoMat4A16& out, const float rows[4][4]) {
    for (int i = 0; i < 4; ++i) out[i] = OrvoVec4(rows[i][0], rows[i][1], rows[i][2], rows[i][3]);
}

void Perspective(OrvoMat4A16& out, float fovDegrees, float aspect, float zn, float zf) {
    // Half the angle in radians: 90 degrees give 0.785, whose tangent is 1, so yScale is 1 and an
    // aspect of 2 makes xScale 0.5.
    const float half = fovDegrees * 3.14159265358979f / 360.0f;
    const float t = std::tan(half);
    // A zero angle, a zero aspect and equal clip distances each get a fallback here and below, so
    // no division by zero puts infinities into the matrix.
    const float yScale = t != 0.0f ? 1.0f / t : 1.0f;
    const float xScale = aspect != 0.0f ? yScale / aspect : yScale;
    const float depth = zf != zn ? zf / (zf - zn) : 1.0f;
    // The 1 in the third row copies z into w, which gives the perspective divide. With zn 1 and zf
    // 101, depth is 1.01: z = 1 gives 0 / 1 = 0, and z = 101 gives (102.01 - 1.01) / 101 = 1.
    const float rows[4][4] = {{xScale, 0, 0, 0}, {0, yScale, 0, 0}, {0, 0, depth, 1}, {0, 0, -zn * depth, 0}};
    StoreRows(out, rows);
}

// x in [0, 1] to [-1, 1]; y in [0, -1] to [1, -1]. The 2D layer lies at z = 0, so depth runs
// from -near to far into [0, 1]: z = 0 sits just behind the front and in front of almost
// everything the scene drew before it, and entities may be moved a little towards the viewer.
// The field of view and the aspect play no part: the 2D views' scale does the sizing.
void Orthographic2D(OrvoMat4A16& out, float zn, float zf) {
    // With zn 1 and zf 99 the span is 100, d is 0.01 and the offset 0.01: z = -1 lands at 0, z = 0
    // at 0.01 and z = 99 at 1. If the span is not positive, z passes through unchanged.
    const float span = zf + zn;
    const float d = span > 0.0f ? 1.0f / span : 1.0f;
    const float offset = span > 0.0f ? zn * d : 0.0f;
    const float rows[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, d, 0}, {-1, 1, offset, 1}};
    StoreRows(out, rows);
}

// One scene light as the rasteriser takes it. Type 0 shines along the light's direction; a
// positional light with no range set reaches everywhere, and one with no attenuation set does
// not fade. Spot cones are whole angles in radians, as the light keeps them.
OrvoRaster::Light ToRaster(const OrvoLight& light) {
    OrvoRaster::Light out;
    switch (light.GetType()) {
        case OrvoLight::LT_DIRECTIONAL:
            out.type = OrvoRaster::kLightDirectional;
            break;
        case OrvoLight::LT_SPOT:
            out.type = OrvoRaster::kLightSpot;
            break;
        default:
            out.type = OrvoRaster::kLightPoint;
            break;
    }
    out.diffuse = ToRaster(light.GetDiffuseColor());
    out.specular = ToRaster(light.GetSpecularColor());
    out.ambient = OrvoRaster::Color{0, 0, 0, 0};
    const OrvoVec3& p = light.GetPosition();
    const OrvoVec3& d = light.GetDirection();
    out.position[0] = p.x, out.position[1] = p.y, out.position[2] = p.z;
    out.direction[0] = d.x, out.direction[1] = d.y, out.direction[2] = d.z;
    out.range = light.GetAttenuationRange() > 0.0f ? light.GetAttenuationRange() : 1e30f;
    const float constant = light.GetAttenuationConstant(), linear = light.GetAttenuationLinear(),
                quadratic = light.GetAttenuationQuadratic();
    // One factor that is not zero is enough for all three to be taken as they are: a linear 0.1
    // alone gives 0, 0.1, 0. Only three zeros are replaced, by 1, 0, 0.
    const bool fades = constant != 0.0f || linear != 0.0f || quadratic != 0.0f;
    out.attenuation[0] = fades ? constant : 1.0f;
    out.attenuation[1] = fades ? linear : 0.0f;
    out.attenuation[2] = fades ? quadratic : 0.0f;
    out.theta = light.GetSpotlightInnerAngle();
    out.phi = light.GetSpotlightOuterAngle();
    out.falloff = light.GetSpotlightFalloff() > 0.0f ? light.GetSpotlightFalloff() : 1.0f;
    return out;
}

// The scene's lights as the rasteriser's records, at most `room` of them; returns how many.
uint32_t ToRasterLights(const OrvoLightList& lights, unsigned int room, OrvoRaster::Light* out) {
    uint32_t count = 0;
    for (const OrvoLight* light : lights) {
        if (count >= room) break;
        // A null entry is skipped without using up room, so the records in out have no gaps.
        if (light != nullptr) out[count++] = ToRaster(*light);
    }
    return count;
}

// Stands ahead of Append so that ordinary name lookup inside the template finds it.
std::ostream& operator<<(std::ostream& os, const OrvoColor& c) {
    return os << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a;
}

// Ends the recursion of the template below and also serves calls without arguments, which are
// traced as "EndScene()".
void Append(std::ostringstream&) {}
template <typename T, typename... Rest>
void Append(std::ostringstream& os, const T& first, const Rest&... rest) {
    os << first;
    // The comma is written only when another argument follows: 1, 2, 3 becomes "1,2,3". The parts
    // of a colour are parted by spaces, so a colour still reads as one argument.
    if (sizeof...(rest)) os << ',';
    Append(os, rest...);
}

}  // namespace

OrvoHeadlessSettings OrvoHeadlessSettings::FromEnvironment() {
    // Starts from the defaults; a variable that is missing, malformed or out of range leaves its
    // default in place.
    OrvoHeadlessSettings s;
    long v;
    if (ReadSetting("ORVO_RENDER_MAX_TEXTURE_STAGES", 0, OrvoRaster::kMaxStages, v))
        s.nMaxTextureStages = int(v);
    if (ReadSetting("ORVO_RENDER_MAX_SKIN_BONES", 0, 1024, v)) s.nMaxSkinBones = int(v);
    if (ReadSetting("ORVO_RENDER_VERTEX_VERSION", 0, 0xFFFF, v)) s.nVertexVersion = unsigned(v);
    if (ReadSetting("ORVO_RENDER_PIXEL_VERSION", 0, 0xFFFF, v)) s.nPixelVersion = unsigned(v);
    // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1; a
    // machine with 16 threads gets 4. The variable read next can go beyond that, up to 64.
    s.nRasterThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    if (ReadSetting("ORVO_RENDER_THREADS", 1, 64, v)) s.nRasterThreads = unsigned(v);
    if (const char* path = std::getenv("ORVO_RENDER_PIXEL_PATH")) {
        // A name other than these three leaves the default path.
        const std::string name = path;
        if (name == "reference") s.nPixelPath = OrvoRaster::kPathReference;
        if (name == "sse2") s.nPixelPath = OrvoRaster::kPathSse2;
        if (name == "avx2") s.nPixelPath = OrvoRaster::kPathAvx2;
    }
    return s;
}

OrvoHeadlessRenderSystem::OrvoHeadlessRenderSystem(const OrvoHeadlessSettings& settings)
    : m_Settings(settings) {
    // Settings filled in by hand have not passed the ranges of FromEnvironment. stageInRange
    // compares as unsigned, where -1 would become 4294967295 and let every stage number through to
    // the stage arrays.
    if (m_Settings.nMaxTextureStages < 0) m_Settings.nMaxTextureStages = 0;
    // RenderPrimitive walks kMaxStages stages, so a higher number must not be accepted by the
    // setters either.
    if (m_Settings.nMaxTextureStages > OrvoRaster::kMaxStages)
        m_Settings.nMaxTextureStages = OrvoRaster::kMaxStages;
    if (m_Settings.nMaxSkinBones < 0) m_Settings.nMaxSkinBones = 0;
    m_pCapability->SetMaxNumTexStage(m_Settings.nMaxTextureStages);
    m_pCapability->SetMaxNumSkinBones(m_Settings.nMaxSkinBones);
    m_pCapability->SetVertexVersion(m_Settings.nVertexVersion);
    m_pCapability->SetPixelVersion(m_Settings.nPixelVersion);
}

OrvoHeadlessRenderSystem::~OrvoHeadlessRenderSystem() {
    // The back end owns its windows.
    OrvoRenderWindowMap windows;
    // The map is emptied first, so nothing that looks into it while the windows are being
    // destroyed finds a deleted one. The members, m_pThreads among them, are still alive at this
    // point, as they go only after the body.
    windows.swap(m_mapRenderWindows);
    for (auto& entry : windows) delete entry.second;
}

template <typename... Args>
void OrvoHeadlessRenderSystem::trace(const char* operation, const Args&... args) {
    // Leaves before any formatting, so a call costs little while tracing is off. While it is on,
    // bools appear as numbers, as in "SetDepthTestEnabled(1)".
    if (!m_bTrace) return;
    std::ostringstream os;
    os << operation << '(';
    Append(os, args...);
    os << ')';
    m_vecTrace.push_back(os.str());
}

bool OrvoHeadlessRenderSystem::stageInRange(unsigned int stage) const {
    return stage < static_cast<unsigned int>(m_Settings.nMaxTextureStages);
}

OrvoHeadlessRenderWindow* OrvoHeadlessRenderSystem::GetDrawTarget() const {
    // The current target is used only if it is one of the windows in the map, so a pointer to some
    // other target is not cast to this back end's window class. Failing that, the primary window
    // is taken.
    for (const auto& entry : m_mapRenderWindows)
        if (entry.second == m_pCurrentRenderTarget && m_pCurrentRenderTarget)
            return static_cast<OrvoHeadlessRenderWindow*>(entry.second);
    if (OrvoRenderWindow* primary = GetPrimaryRenderWindow())
        return static_cast<OrvoHeadlessRenderWindow*>(primary);
    // The last resort is whichever window the map lists first, which need not be the oldest. Null
    // is left for the case of no windows at all.
    if (!m_mapRenderWindows.empty())
        return static_cast<OrvoHeadlessRenderWindow*>(m_mapRenderWindows.begin()->second);
    return nullptr;
}

// --- Windows ---------------------------------------------------------------------------------

OrvoRenderWindow* OrvoHeadlessRenderSystem::CreateRenderWindow(const OrvoString& name, unsigned int width,
                                                               unsigned int height, bool fullScreen,
                                                               OrvoWindowHandle handle,
                                                               const OrvoNameValuePairList* params) {
    trace("CreateRenderWindow", name.c_str(), width, height, fullScreen);
    auto found = m_mapRenderWindows.find(name);
    if (found != m_mapRenderWindows.end()) {
        // A second window of one name would orphan the first; keep the first.
        ORVO_REPORT("m_mapRenderWindows.find(name) == m_mapRenderWindows.end()",
                    (OrvoString("A render window named '") + name + "' already exists.").c_str());
        // The caller gets the existing window with the size it already has; the other arguments of
        // this call are dropped.
        return found->second;
    }
    OrvoHeadlessRenderWindow* window = makeWindow(name, width, height, fullScreen, handle, params);
    if (!window) return nullptr;
    // The first window made while none is primary becomes the primary window.
    if (!GetPrimaryRenderWindow()) window->SetPrimary(true);
    m_mapRenderWindows[name] = window;
    return window;
}

OrvoHeadlessRenderWindow* OrvoHeadlessRenderSystem::makeWindow(const OrvoString& name, unsigned int width,
                                                               unsigned int height, bool fullScreen,
                                                               OrvoWindowHandle handle,
                                                               const OrvoNameValuePairList* params) {
    return new OrvoHeadlessRenderWindow(this, name, width, height, fullScreen, handle, params);
}

void OrvoHeadlessRenderSystem::DestroyRenderWindow(const OrvoString& name) {
    trace("DestroyRenderWindow", name.c_str());
    auto found = m_mapRenderWindows.find(name);
    if (found == m_mapRenderWindows.end()) return;
    OrvoRenderWindow* window = found->second;
    m_mapRenderWindows.erase(found);
    // The map entry and the current target are both cleared before the delete, so neither still
    // names the window when it goes. Later draws fall back as GetDrawTarget describes by its
    // order.
    if (m_pCurrentRenderTarget == window) m_pCurrentRenderTarget = nullptr;
    delete window;
}

// --- Scene-wide states -----------------------------------------------------------------------

void OrvoHeadlessRenderSystem::BeginRenderLayer() {
    trace("BeginRenderLayer");
}

void OrvoHeadlessRenderSystem::SetLightingEnabled(bool enabled) {
    trace("SetLightingEnabled", enabled);
    m_State.lighting = enabled;
}

void OrvoHeadlessRenderSystem::SetAmbientLight(const OrvoColor& color) {
    trace("SetAmbientLight", color);
    m_State.ambient = ToRaster(color);
}

void OrvoHeadlessRenderSystem::SetLights(const OrvoLightList& lights, unsigned int maxLights,
                                         unsigned int flags) {
    trace("SetLights", lights.size(), maxLights, flags);
    // Keeps the length of the whole list, while m_State.lightCount holds what the rasteriser gets:
    // with 5 lights and a maxLights of 3, this is 5 and the other at most 3.
    m_nLightCount = static_cast<unsigned int>(lights.size());
    const unsigned int room = std::min<unsigned int>(maxLights, OrvoRaster::kMaxLights);
    m_State.lightCount = ToRasterLights(lights, room, m_State.lights);
}

void OrvoHeadlessRenderSystem::SetFog(ORVOFOG mode, const OrvoColor& color, float density, float start,
                                      float end) {
    trace("SetFog", int(mode), color, density, start, end);
    m_State.fogMode = mode;
    m_State.fogColor = ToRaster(color);
    m_State.fogDensity = density;
    m_State.fogStart = start;
    m_State.fogEnd = end;
}

// --- Pass states -----------------------------------------------------------------------------

void OrvoHeadlessRenderSystem::SetSurfaceParams(const OrvoColor& ambient, const OrvoColor& diffuse,
                                                const OrvoColor& specular, const OrvoColor& emissive,
                                                float shininess, unsigned int vertexColorUsage) {
    trace("SetSurfaceParams", ambient, diffuse, specular, emissive, shininess, vertexColorUsage);
    m_State.material.ambient = ToRaster(ambient);
    m_State.material.diffuse = ToRaster(diffuse);
    m_State.material.specular = ToRaster(specular);
    m_State.material.emissive = ToRaster(emissive);
    m_State.material.power = shininess;
    m_State.material.vertexColorUsage = vertexColorUsage;
}

void OrvoHeadlessRenderSystem::SetFillingMode(ORVOFILL mode) {
    trace("SetFillingMode", int(mode));
    m_State.fill = mode;
}

void OrvoHeadlessRenderSystem::SetShadingMode(ORVOSHADE mode) {
    trace("SetShadingMode", int(mode));
    m_State.shade = mode;
}

void OrvoHeadlessRenderSystem::SetCullingMode(ORVOCULL mode) {
    trace("SetCullingMode", int(mode));
    m_State.cull = mode;
}

void OrvoHeadlessRenderSystem::SetDepthTestEnabled(bool enabled) {
    trace("SetDepthTestEnabled", enabled);
    m_State.depthTest = enabled;
}

void OrvoHeadlessRenderSystem::SetDepthFunction(ORVOCMPFUNC function) {
    trace("SetDepthFunction", int(function));
    m_State.depthFunc = function;
}

void OrvoHeadlessRenderSystem::SetDepthBias(float bias) {
    trace("SetDepthBias", bias);
    m_State.depthBias = bias;
}

void OrvoHeadlessRenderSystem::SetDepthWriteEnabled(bool enabled) {
    trace("SetDepthWriteEnabled", enabled);
    m_State.depthWrite = enabled;
}

void OrvoHeadlessRenderSystem::SetColorWriteEnabled(bool red, bool green, bool blue, bool alpha) {
    trace("SetColorWriteEnabled", red, green, blue, alpha);
    m_State.writeRed = red;
    m_State.writeGreen = green;
    m_State.writeBlue = blue;
    m_State.writeAlpha = alpha;
}

void OrvoHeadlessRenderSystem::SetAlphaFunction(ORVOCMPFUNC function, unsigned int reference) {
    trace("SetAlphaFunction", int(function), reference);
    m_State.alphaFunc = function;
    m_State.alphaRef = reference;
}

void OrvoHeadlessRenderSystem::SetBlending(ORVOBLEND source, ORVOBLEND destination, ORVOBLENDOP operation) {
    trace("SetBlending", int(source), int(destination), int(operation));
    m_State.srcBlend = source;
    m_State.dstBlend = destination;
    m_State.blendOp = operation;
}

void OrvoHeadlessRenderSystem::SetStencilCheckEnabled(bool enabled) {
    trace("SetStencilCheckEnabled", enabled);
    m_State.stencilTest = enabled;
}

void OrvoHeadlessRenderSystem::SetStencilBufferParams(ORVOCMPFUNC function, unsigned int reference,
                                                      unsigned int mask, unsigned int stencilFailOp,
                                                      unsigned int depthFailOp, unsigned int passOp,
                                                      bool twoSided) {
    trace("SetStencilBufferParams", int(function), reference, mask, stencilFailOp, depthFailOp, passOp,
          twoSided);
    m_State.stencilFunc = function;
    m_State.stencilRef = reference;
    m_State.stencilMask = mask;
    m_State.stencilFail = stencilFailOp;
    m_State.stencilDepthFail = depthFailOp;
    m_State.stencilPass = passOp;
}

void OrvoHeadlessRenderSystem::SetScissorTest(bool enabled, const OrvoRect<unsigned int>* rect) {
    if (rect)
        trace("SetScissorTest", enabled, rect->left, rect->top, rect->right, rect->bottom);
    else
        trace("SetScissorTest", enabled);
    // The test needs a rectangle in the same call: enabled with null switches it off, even if an
    // earlier call stored one. A rectangle given with enabled false is stored but not applied.
    m_State.scissorTest = enabled && rect;
    if (rect) m_State.scissor = OrvoRaster::Rect{rect->left, rect->top, rect->right, rect->bottom};
}

// --- Texture stages --------------------------------------------------------------------------

void OrvoHeadlessRenderSystem::SetTextureStage(unsigned int stage, const OrvoTextureStage& textureStage) {
    trace("SetTextureStage", stage);
    // The line for the whole stage is traced first, ahead of any setters the base class may call
    // for its parts.
    OrvoRenderSystem::SetTextureStage(stage, textureStage);
}

void OrvoHeadlessRenderSystem::DisableTextureStage(unsigned int stage) {
    trace("DisableTextureStage", stage);
    OrvoRenderSystem::DisableTextureStage(stage);
}

void OrvoHeadlessRenderSystem::DisableTextureStagesFrom(unsigned int first) {
    trace("DisableTextureStagesFrom", first);
    OrvoRenderSystem::DisableTextureStagesFrom(first);
}

void OrvoHeadlessRenderSystem::SetTexture(unsigned int stage, OrvoTexture* texture) {
    trace("SetTexture", stage, texture ? "texture" : "null");
    if (!stageInRange(stage)) return;
    OrvoRaster::TextureStage& s = m_State.stages[stage];
    // The texture is held, not its surfaces: it may be written, recreated or reloaded before the
    // draw, and its surfaces are taken then.
    m_pStageTextures[stage].reset();
    // A texture of another class leaves the reference empty: the stage is then enabled, but
    // RenderPrimitive finds no view for it.
    if (OrvoHeadlessTexture* own = dynamic_cast<OrvoHeadlessTexture*>(texture))
        m_pStageTextures[stage] = own->GetRef();
    // RenderPrimitive fills this in for each draw; clearing it keeps the former texture's view
    // from lingering in the state.
    s.texture = nullptr;
    s.enabled = texture != nullptr;
}

void OrvoHeadlessRenderSystem::SetTextureCoordIndex(unsigned int stage, unsigned int index) {
    trace("SetTextureCoordIndex", stage, index);
    if (stageInRange(stage)) m_State.stages[stage].coordIndex = index;
}

// The order against SetTexture matters. SetTexture with null followed by this call leaves the
// stage enabled; the other way round leaves it disabled.
void OrvoHeadlessRenderSystem::SetTextureOperation(unsigned int stage, const OrvoTextureStageOperation& op) {
    trace("SetTextureOperation", stage, op.nKind, int(op.eOperation), int(op.eArg1), int(op.eArg2));
    if (!stageInRange(stage)) return;
    OrvoRaster::TextureStage& s = m_State.stages[stage];
    // Kind 0 sets the colour half of the stage and any other value the alpha half, so setting both
    // takes two calls.
    OrvoRaster::StageOperation& target = op.nKind == 0 ? s.color : s.alpha;
    target.op = op.eOperation;
    target.arg1 = op.eArg1;
    target.arg2 = op.eArg2;
    target.manual1 = ToRaster(op.colorManual1);
    target.manual2 = ToRaster(op.colorManual2);
    target.manualAlpha1 = op.fAlphaManual1;
    target.manualAlpha2 = op.fAlphaManual2;
    target.factor = op.fFactor;
    // An operation switches the stage on again after a null texture. Without a texture it then
    // combines only when it reads none, as the unit tint's manual colour on the stage after the
    // pass's own; a blank stage of a pass that would sample is passed over.
    s.enabled = true;
}

void OrvoHeadlessRenderSystem::SetTextureAddressingMode(unsigned int stage, ORVOTEXTUREADDRESS mode) {
    trace("SetTextureAddressingMode", stage, int(mode));
    if (stageInRange(stage)) m_State.stages[stage].sampler.address = mode;
}

void OrvoHeadlessRenderSystem::SetTextureFiltering(unsigned int stage, ORVOFILTEROP op, ORVOFILTERTYPE type) {
    trace("SetTextureFiltering", stage, int(op), int(type));
    if (!stageInRange(stage)) return;
    OrvoRaster::Sampler& sampler = m_State.stages[stage].sampler;
    switch (op) {
        case ORVOFILTEROP_MAG:
            sampler.magFilter = type;
            break;
        case ORVOFILTEROP_MIN:
            sampler.minFilter = type;
            break;
        case ORVOFILTEROP_MIP:
            sampler.mipFilter = type;
            break;
    }
}

void OrvoHeadlessRenderSystem::SetTextureStageFiltering(unsigned int stage, ORVOFILTERTYPE mag,
                                                        ORVOFILTERTYPE min, ORVOFILTERTYPE mip) {
    trace("SetTextureStageFiltering", stage, int(mag), int(min), int(mip));
    OrvoRenderSystem::SetTextureStageFiltering(stage, mag, min, mip);
}

void OrvoHeadlessRenderSystem::SetTextureTransform(unsigned int stage, const OrvoMat4& matrix,
                                                   unsigned int count, unsigned int flags) {
    trace("SetTextureTransform", stage, count, flags);
    if (!stageInRange(stage)) return;
    m_State.stages[stage].hasTransform = true;
    m_State.stages[stage].transform = ToRaster(matrix);
}

void OrvoHeadlessRenderSystem::DisableTextureTransform(unsigned int stage) {
    trace("DisableTextureTransform", stage);
    // Only the flag is cleared; the matrix stays stored until the next SetTextureTransform
    // replaces it.
    if (stageInRange(stage)) m_State.stages[stage].hasTransform = false;
}

// --- Matrices --------------------------------------------------------------------------------

void OrvoHeadlessRenderSystem::MakeProjectionMatrix0(OrvoMat4A16& out, float fovDegrees, float aspect,
                                                     float nearClip, float farClip) {
    trace("MakeProjectionMatrix0", fovDegrees, aspect, nearClip, farClip);
    Perspective(out, fovDegrees, aspect, nearClip, farClip);
}

void OrvoHeadlessRenderSystem::MakeProjectionMatrix1(OrvoMat4A16& out, float fovDegrees, float aspect,
                                                     float nearClip, float farClip) {
    trace("MakeProjectionMatrix1", fovDegrees, aspect, nearClip, farClip);
    // A parallel projection: the last column leaves w at 1, so size does not depend on distance.
    // An angle of 90 and an aspect of 2 give h = 1 and w = 0.5, which shows y from -1 to 1 and x
    // from -2 to 2. Depth is linear: with near 10 and far 110, z = 60 gives 0.6 - 0.1 = 0.5.
    const float halfHeight = std::tan(fovDegrees * 3.14159265358979f / 360.0f);
    const float h = halfHeight != 0.0f ? 1.0f / halfHeight : 1.0f;
    const float w = aspect != 0.0f ? h / aspect : h;
    const float d = farClip != nearClip ? 1.0f / (farClip - nearClip) : 1.0f;
    const float rows[4][4] = {{w, 0, 0, 0}, {0, h, 0, 0}, {0, 0, d, 0}, {0, 0, -nearClip * d, 1}};
    StoreRows(out, rows);
}

void OrvoHeadlessRenderSystem::MakeProjectionMatrix2(OrvoMat4A16& out, float fovDegrees, float aspect,
                                                     float nearClip, float farClip) {
    trace("MakeProjectionMatrix2", fovDegrees, aspect, nearClip, farClip);
    Orthographic2D(out, nearClip, farClip);
}

void OrvoHeadlessRenderSystem::MakeProjectionMatrix3(OrvoMat4A16& out, float fovDegrees, float aspect,
                                                     float nearClip, float farClip) {
    trace("MakeProjectionMatrix3", fovDegrees, aspect, nearClip, farClip);
    // Builds the same matrix as MakeProjectionMatrix2; the two differ only in their trace.
    Orthographic2D(out, nearClip, farClip);
}

void OrvoHeadlessRenderSystem::SetProjectionMatrix(const OrvoMat4A16* matrix) {
    trace("SetProjectionMatrix");
    // Null stands for the identity, here and in the view and world setters. The matrix is copied,
    // so the caller may change or free its own before the draw.
    m_State.projection = matrix ? ToRaster(*matrix) : OrvoRaster::Identity();
}

void OrvoHeadlessRenderSystem::SetViewMatrix(const OrvoMat4A16* matrix) {
    trace("SetViewMatrix");
    m_State.view = matrix ? ToRaster(*matrix) : OrvoRaster::Identity();
}

void OrvoHeadlessRenderSystem::SetWorldMatrix(const OrvoMat4A16* matrix) {
    trace("SetWorldMatrix");
    m_State.world = matrix ? ToRaster(*matrix) : OrvoRaster::Identity();
}

// This and the next two leave a trace line and change no state.
void OrvoHeadlessRenderSystem::ReservedOperation1() {
    trace("ReservedOperation1");
}
void OrvoHeadlessRenderSystem::ReservedOperation2() {
    trace("ReservedOperation2");
}
void OrvoHeadlessRenderSystem::ReservedOperation3() {
    trace("ReservedOperation3");
}

// --- GPU programs ----------------------------------------------------------------------------

void OrvoHeadlessRenderSystem::BindGpuProgram(OrvoGpuProgram* program) {
    trace("BindGpuProgram", program ? "program" : "null");
    m_pLastProgram = program;
}

void OrvoHeadlessRenderSystem::BindGpuProgramParameters(unsigned int kind,
                                                        OrvoGpuProgramParameters* parameters) {
    trace("BindGpuProgramParameters", kind, parameters ? "parameters" : "null");
    // Kinds 0 and 1 have a slot; a higher one is traced and then ignored, which keeps the index
    // within the arrays.
    if (kind >= 2) return;
    m_pParameters[kind] = parameters;
    // Kept apart from the pointer, so binding null parameters still counts as bound until
    // UnbindGpuProgram.
    m_bProgramBound[kind] = true;
}

void OrvoHeadlessRenderSystem::UnbindGpuProgram(unsigned int kind) {
    trace("UnbindGpuProgram", kind);
    if (kind >= 2) return;
    m_pParameters[kind] = nullptr;
    m_bProgramBound[kind] = false;
}

// --- Drawing ---------------------------------------------------------------------------------

bool OrvoHeadlessRenderSystem::BeginScene() {
    trace("BeginScene");
    // Without a window to draw on, the scene does not begin and the caller gets false.
    m_bInScene = GetDrawTarget() != nullptr;
    return m_bInScene;
}

void OrvoHeadlessRenderSystem::EndScene() {
    trace("EndScene");
    // Goes through all windows and not just the current target, since the target may have changed
    // during the scene and each window has its own queue.
    for (const auto& entry : m_mapRenderWindows)
        if (const OrvoHeadlessRenderWindow* window =
                dynamic_cast<const OrvoHeadlessRenderWindow*>(entry.second))
            window->EndSceneDraws();
    m_bInScene = false;
}

void OrvoHeadlessRenderSystem::RenderPrimitive(const OrvoRenderPrimitive* primitive) {
    trace("RenderPrimitive", primitive ? int(primitive->eType) : -1);
    OrvoHeadlessRenderWindow* target = GetDrawTarget();
    if (!primitive || !target) return;
    target->PrepareFramebuffer();
    OrvoHeadlessDrawList draw;
    // The two vectors are members, so their storage can be used again by the next draw. A
    // primitive that cannot be fetched is dropped here, before the state or the statistics are
    // touched.
    if (!OrvoHeadlessFetchPrimitive(*primitive, m_vecVertices, m_vecIndices, draw)) return;
    // Views are looked up for each draw because a texture may have been written or recreated since
    // SetTexture. What is held is a reference to a pointer, so there are two ways to have no
    // texture: an empty reference, or one whose pointer is null. In both cases the stage gets a
    // null view.
    for (int i = 0; i < OrvoRaster::kMaxStages; ++i) {
        OrvoHeadlessTexture* texture = m_pStageTextures[i] ? *m_pStageTextures[i] : nullptr;
        m_State.stages[i].texture = texture ? texture->GetView() : nullptr;
    }
    // The interface has no specular switch: lit draws add the highlights their material asks for
    // (a black specular or a power of 0 adds nothing), unlit ones keep their vertex colours.
    m_State.specularEnable = m_State.lighting;
    // One clip vertex for each fetched vertex, in the same order, so the fetched indices apply to
    // both arrays.
    m_vecClip.resize(m_vecVertices.size());
    OrvoRaster::ProcessVertices(m_State, m_vecVertices.data(), m_vecVertices.size(), m_vecClip.data());
    m_Stats.vertices += m_vecVertices.size();
    OrvoRaster::DrawOptions options = GetDrawOptions();
    // Set on the local copy, not in m_DrawOptions, which outlives the call and would otherwise
    // keep pointing at the queue of a window that may be destroyed later.
    options.queue = &target->GetDrawQueue();
    // A primitive without indices passes null and 0, so that indices left in m_vecIndices by an
    // earlier draw are not used.
    OrvoRaster::DrawPrimitive(target->GetDrawingFramebuffer(), m_State, primitive->eType, m_vecClip.data(),
                              m_vecClip.size(), draw.indexed ? m_vecIndices.data() : nullptr,
                              draw.indexed ? m_vecIndices.size() : 0, &m_Stats, &options);
}

void OrvoHeadlessRenderSystem::FlushDraws() const {
    for (const auto& entry : m_mapRenderWindows)
        if (const OrvoHeadlessRenderWindow* window =
                dynamic_cast<const OrvoHeadlessRenderWindow*>(entry.second))
            window->FlushDraws();
}

const OrvoRaster::DrawStats& OrvoHeadlessRenderSystem::GetDrawStats() const {
    // Waiting draws may not be counted yet, so they are finished first. The reference points at
    // the live counters, which later draws go on changing; copy them to compare two moments.
    FlushDraws();
    return m_Stats;
}

const OrvoRaster::DrawOptions& OrvoHeadlessRenderSystem::GetDrawOptions() {
    m_DrawOptions.path = m_Settings.nPixelPath;
    // The drawing thread queues while that many others draw.
    if (!m_pThreads && m_Settings.nRasterThreads > 1)
        m_pThreads = std::make_unique<OrvoRaster::DrawThreads>(m_Settings.nRasterThreads + 1);
    // The pool is made on the first call that needs one and then kept. With nRasterThreads at 4 it
    // is given 5; at 1 none is made and this pointer is null.
    m_DrawOptions.threads = m_pThreads.get();
    return m_DrawOptions;
}

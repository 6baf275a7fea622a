/*
 * Holds what one texture stage of a pass needs: its frame textures, colour and alpha operations,
 * filtering and texture transform. Frame and texture changes mark the parent pass's hash as dirty,
 * while transform changes only set flags and the matrix is rebuilt when it is next asked for.
 * Named interpolators drive the values through the static parameter table. Update runs them first
 * and then steps the frame animation; Load hands the stage's type and mipmap count to the textures
 * before loading them.
 */
#include "Shader/OrvoTextureStage.h"

#include <cmath>
#include <cstddef>

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"

namespace {

const char* const kSourceName = ".\\Shader\\OrvoTextureStage";
// GetFrameTexture returns a reference, so an index out of range needs an empty handle that
// outlives the call.
const OrvoTexturePtr s_emptyTexture;

typedef OrvoTextureStage Stage;

// A stage set to a texture that does not exist draws none: the name is told as missing.
OrvoTexturePtr FindTexture(const OrvoString& name) {
    // Without a manager the result is a null handle and nothing is reported; a missing texture is
    // reported only when a manager was there to search.
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    if (manager == nullptr) return OrvoTexturePtr();
    OrvoTexturePtr texture(manager->Get(name, OrvoString()));
    if (texture.IsNull()) manager->ReportMissing(name, "picture");
    return texture;
}

// Maps a simple preset to the full operation. For an unlisted preset known becomes false, and the
// returned operation is then only a filler that the callers do not use.
ORVOTEXTUREOPEX PresetOperation(ORVOTEXTUREOP preset, bool& known) {
    known = true;
    switch (preset) {
        case ORVOTEXTUREOP_REPLACE:
            return ORVOTEXOPX_SELECTARG1;
        case ORVOTEXTUREOP_ADD:
            return ORVOTEXOPX_ADD;
        case ORVOTEXTUREOP_MODULATE:
            return ORVOTEXOPX_MODULATE;
        case ORVOTEXTUREOP_ALPHA_BLEND:
            return ORVOTEXOPX_BLENDTEXTUREALPHA;
    }
    known = false;
    return ORVOTEXOPX_MODULATE;
}

const OrvoInterpolator::INFINITY_MODE kCycle = OrvoInterpolator::INFINITY_CYCLE;
const unsigned int kEntry = OrvoInterpolatorContext::FLAG_UPDATE;

}  // namespace

// Members of the stage reached from the static parameter list.
struct OrvoTextureStageAccess {
    // The table works on void pointers, so owner must have started out as an OrvoTextureStage
    // pointer for the cast back to be valid. This and the next function return the start of an
    // operation block, to which the table entry adds its member offset.
    static void* ColorOperation(void* owner) { return &static_cast<Stage*>(owner)->m_ColorOperation; }
    static void* AlphaOperation(void* owner) { return &static_cast<Stage*>(owner)->m_AlphaOperation; }
    // Frames are animated as floats; the conversion to a valid index is left to setCurrentFrameF.
    static void SetFrame(void* owner, const void* value) {
        static_cast<Stage*>(owner)->setCurrentFrameF(*static_cast<const float*>(value));
    }
    static const void* GetFrame(const void* owner) {
        return &static_cast<const Stage*>(owner)->getCurrentFrameF();
    }
};

// The order of the first three entries matters: SetInterpolator recognises the transform
// parameters by the addresses of entries 0, 1 and 2. An entry placed before them would stop an
// interpolator on one of them from switching the transform on. Accessor entries go through the
// stage's setters and so set its flags, whereas Member entries point straight at a field of an
// operation block.
const OrvoInterpolatorContext OrvoTextureStage::s_listInterpolatorContext[] = {
    OrvoInterpolatorContext::Accessor(
        "translate", kEntry, 3, 2, &OrvoContextCallSetter<Stage, OrvoVec2, &Stage::SetTextureTranslation>,
        &OrvoContextCallGetter<Stage, OrvoVec2, &Stage::GetTextureTranslation>, kCycle, kCycle),
    OrvoInterpolatorContext::Accessor(
        "rotate", kEntry, 4, 1, &OrvoContextCallSetter<Stage, float, &Stage::SetTextureRotation>,
        &OrvoContextCallGetter<Stage, float, &Stage::GetTextureRotation>, kCycle, kCycle),
    OrvoInterpolatorContext::Accessor(
        "scale", kEntry, 5, 2, &OrvoContextCallSetter<Stage, OrvoVec2, &Stage::SetTextureScaling>,
        &OrvoContextCallGetter<Stage, OrvoVec2, &Stage::GetTextureScaling>, kCycle, kCycle),
    OrvoInterpolatorContext::Member("Manual Color 1", kEntry, 2, 3, &OrvoTextureStageAccess::ColorOperation,
                                    offsetof(OrvoTextureStageOperation, colorManual1), kCycle, kCycle),
    OrvoInterpolatorContext::Member("Manual Alpha 1", kEntry, 2, 1, &OrvoTextureStageAccess::AlphaOperation,
                                    offsetof(OrvoTextureStageOperation, fAlphaManual1), kCycle, kCycle),
    // Drives the same member as "Manual Alpha 1"; no parameter reaches the manual factors.
    OrvoInterpolatorContext::Member("manual_factor", kEntry, 0, 1, &OrvoTextureStageAccess::AlphaOperation,
                                    offsetof(OrvoTextureStageOperation, fAlphaManual1), kCycle, kCycle),
    OrvoInterpolatorContext::Accessor("tex_frame", kEntry, 0, 1, &OrvoTextureStageAccess::SetFrame,
                                      &OrvoTextureStageAccess::GetFrame, kCycle, kCycle),
    OrvoInterpolatorContext::Link(OrvoInterpolatorController::s_sInterpolatorContext),
};

// ---- construction ----

OrvoTextureStage::OrvoTextureStage(OrvoPass* parent)
    : m_pParent(parent),
      m_nNumFrames(0),
      m_nCurrentFrame(0),
      m_fFrameDuration(0.0f),
      m_eTextureType(OrvoTexture::TYPE_2D),
      m_nTextureMipmaps(-1),
      m_nCoordIndex(0),
      m_eAddressingMode(ORVOTEXTUREADDRESS_WRAP),
      m_bUseDefaultFiltering(true),
      m_matTexture(mat4_identity),
      m_vTranslation(0.0f, 0.0f),
      m_vScaling(1.0f, 1.0f),
      m_fRotation(0.0f),
      m_bHasTransform(false),
      m_bTransformDirty(false),
      m_fCurrentFrameF(0.0f) {
    // Both operations use the same struct; nKind is 0 in the colour block and 1 in the alpha
    // block.
    m_ColorOperation.nKind = 0;
    m_AlphaOperation.nKind = 1;
    // Read only after the stage sets one slot of its own; until then the manager's first defaults.
    m_eFiltering[0] = ORVOFTTYPE_LINEAR;
    m_eFiltering[1] = ORVOFTTYPE_LINEAR;
    m_eFiltering[2] = ORVOFTTYPE_POINT;
    dirtyPass();
}

// Takes over the source's settings under a new parent. The matrix is not copied: it starts as
// identity and is marked dirty, so the first GetTextureTransform rebuilds it from the copied
// translation, rotation and scaling. If the source had no transform, the copy has none either.
OrvoTextureStage::OrvoTextureStage(OrvoPass* parent, const OrvoTextureStage& source)
    : OrvoInterpolatorControllerT<OrvoTextureStage, OrvoInterpolatorController>(source),
      m_pParent(parent),
      m_nNumFrames(source.m_nNumFrames),
      m_nCurrentFrame(source.m_nCurrentFrame),
      m_fFrameDuration(source.m_fFrameDuration),
      m_eTextureType(source.m_eTextureType),
      m_nTextureMipmaps(source.m_nTextureMipmaps),
      m_nCoordIndex(source.m_nCoordIndex),
      m_eAddressingMode(source.m_eAddressingMode),
      m_bUseDefaultFiltering(source.m_bUseDefaultFiltering),
      m_matTexture(mat4_identity),
      m_vTranslation(source.m_vTranslation),
      m_vScaling(source.m_vScaling),
      m_fRotation(source.m_fRotation),
      m_bHasTransform(source.m_bHasTransform),
      m_bTransformDirty(true),
      m_fCurrentFrameF(0.0f) {
    m_ColorOperation = source.m_ColorOperation;  // its manual alphas keep the new stage's values
    m_ColorOperation.fAlphaManual1 = OrvoTextureStageOperation().fAlphaManual1;
    m_ColorOperation.fAlphaManual2 = OrvoTextureStageOperation().fAlphaManual2;
    m_AlphaOperation = source.m_AlphaOperation;  // its manual colours likewise
    m_AlphaOperation.colorManual1 = OrvoTextureStageOperation().colorManual1;
    m_AlphaOperation.colorManual2 = OrvoTextureStageOperation().colorManual2;
    for (int i = 0; i < 3; ++i) m_eFiltering[i] = source.m_eFiltering[i];
    // Copies every slot and not just the first m_nNumFrames. The handles are copied, not the
    // images, so both stages refer to the same textures.
    for (unsigned int i = 0; i < ORVO_MAX_TEXTURE_FRAMES; ++i) {
        m_Frames[i] = source.m_Frames[i];
        m_strFrameNames[i] = source.m_strFrameNames[i];
    }
    dirtyPass();
}

OrvoTextureStage::~OrvoTextureStage() {
    releaseFrames();
}

void OrvoTextureStage::dirtyPass() {
    // A stage may exist without a pass, in which case there is no hash to mark.
    if (m_pParent) m_pParent->dirtyHash();
}

// Empties every slot and name but leaves m_nNumFrames alone; SetAnimTextures sets the count itself
// and fills the slots afterwards.
void OrvoTextureStage::releaseFrames() {
    for (OrvoTexturePtr& frame : m_Frames) frame.SetNull();
    for (OrvoString& name : m_strFrameNames) name = OrvoString();
}

// ---- textures ----

void OrvoTextureStage::SetTexture(const OrvoTexturePtr& texture, OrvoTexture::TYPE type, int mipmaps) {
    // A null handle clears the stage. With a frame count of 0, Load, Unload and the frame stepping
    // in Update touch no slot. Type and mipmap count keep their earlier values.
    if (texture.IsNull()) {
        m_Frames[0].SetNull();
        m_strFrameNames[0] = OrvoString();
        m_nNumFrames = 0;
        m_nCurrentFrame = 0;
        return;
    }
    m_eTextureType = type;
    m_nTextureMipmaps = mipmaps;
    m_Frames[0] = texture;
    m_strFrameNames[0] = texture->GetName();
    m_nNumFrames = 1;
    m_nCurrentFrame = 0;
    // Setting a texture by handle also returns the coordinate index to 0; the overload that takes
    // a name leaves the index as it is.
    m_nCoordIndex = 0;
    dirtyPass();
}

void OrvoTextureStage::SetTexture(const OrvoString& name, OrvoTexture::TYPE type, int mipmaps) {
    if (name.Length() == 0) {
        m_Frames[0].SetNull();
        m_strFrameNames[0] = OrvoString();
        m_nNumFrames = 0;
        m_nCurrentFrame = 0;
        return;
    }
    m_eTextureType = type;
    m_nTextureMipmaps = mipmaps;
    OrvoTexturePtr texture = FindTexture(name);
    m_Frames[0] = texture;
    // The requested name is kept even if the texture was not found. GetFrameName then still tells
    // what was asked for, while GetFrameTextureName is empty and the frame count is 0.
    m_strFrameNames[0] = name;
    m_nNumFrames = texture.IsNull() ? 0 : 1;
    m_nCurrentFrame = 0;
    dirtyPass();
}

void OrvoTextureStage::SetTexture(unsigned int handle, OrvoTexture::TYPE type, int mipmaps) {
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    // A handle that finds no texture, or a missing manager, ends in the null case of the overload
    // and clears the stage.
    SetTexture(manager ? OrvoTexturePtr(manager->Get(handle)) : OrvoTexturePtr(), type, mipmaps);
    // Needed for that null case, where the overload returns before it reaches its own dirtyPass.
    dirtyPass();
}

void OrvoTextureStage::SetAnimTextures(const OrvoString& baseName, unsigned int frames, float duration,
                                       OrvoTexture::TYPE type, int mipmaps) {
    // Splits at the last dot so that the frame number lands before the extension: "fire.png" with
    // 3 frames gives fire00.png, fire01.png and fire02.png. Without a dot the whole name counts as
    // the extension, so the number goes in front, as in 00fire.
    const int dot = baseName.RFind('.');
    const OrvoString stem = dot >= 0 ? baseName.Left(dot) : OrvoString();
    const OrvoString extension = dot >= 0 ? baseName.Mid(dot, baseName.Length() - dot) : baseName;
    m_nCurrentFrame = 0;
    if (frames > ORVO_MAX_TEXTURE_FRAMES) {
        OrvoAssert::Report("m_nNumFrames <= ORVO_MAX_TEXTURE_FRAMES", "Maximum number of texture frames is",
                           kSourceName, "OrvoTextureStage::SetAnimTextures", __LINE__);
        // Too many frames are reported and cut to the limit, since the slots are fixed arrays of
        // that size.
        frames = ORVO_MAX_TEXTURE_FRAMES;
    }
    m_nNumFrames = frames;
    releaseFrames();
    for (unsigned int i = 0; i < frames; ++i) {
        const OrvoString name = stem + OrvoStringConverter::ToString(i, 2, '0') + extension;
        m_strFrameNames[i] = name;
        OrvoTexturePtr texture = FindTexture(name);
        if (texture.IsNull()) {
            const OrvoString message = OrvoString("Anim texture with name '") + name + "' does not exist.";
            OrvoAssert::Report("!pTexture.IsNull()", message.c_str(), kSourceName,
                               "OrvoTextureStage::SetAnimTextures", __LINE__);
            // The slot stays null but keeps its name and its place in the count. With one of four
            // textures missing, the other three still appear at their proper times.
            continue;
        }
        m_Frames[i] = texture;
    }
    // The duration covers the whole cycle and not a single frame: 4 frames with a duration of 2
    // advance two frames per unit of time.
    m_fFrameDuration = duration;
    m_eTextureType = type;
    m_nTextureMipmaps = mipmaps;
    dirtyPass();
}

// The same steps as the overload with a base name, but the names are used exactly as given and may
// differ freely. An empty list leaves the stage with no frames.
void OrvoTextureStage::SetAnimTextures(const std::vector<OrvoString>& names, float duration,
                                       OrvoTexture::TYPE type, int mipmaps) {
    size_t frames = names.size();
    m_nCurrentFrame = 0;
    if (frames > ORVO_MAX_TEXTURE_FRAMES) {
        OrvoAssert::Report("m_nNumFrames <= ORVO_MAX_TEXTURE_FRAMES", "Maximum number of texture frames is",
                           kSourceName, "OrvoTextureStage::SetAnimTextures", __LINE__);
        frames = ORVO_MAX_TEXTURE_FRAMES;
    }
    m_nNumFrames = static_cast<unsigned int>(frames);
    releaseFrames();
    for (size_t i = 0; i < frames; ++i) {
        m_strFrameNames[i] = names[i];
        OrvoTexturePtr texture = FindTexture(names[i]);
        if (texture.IsNull()) {
            const OrvoString message =
                OrvoString("Anim texture with name '") + names[i] + "' does not exist.";
            OrvoAssert::Report("!pTexture.IsNull()", message.c_str(), kSourceName,
                               "OrvoTextureStage::SetAnimTextures", __LINE__);
            continue;
        }
        m_Frames[i] = texture;
    }
    m_fFrameDuration = duration;
    m_eTextureType = type;
    m_nTextureMipmaps = mipmaps;
    dirtyPass();
}

const OrvoTexturePtr& OrvoTextureStage::GetFrameTexture(unsigned int frame) const {
    // Checked against the array size and not the frame count, so a slot beyond the current count
    // can still be read; its handle may be null.
    return frame < ORVO_MAX_TEXTURE_FRAMES ? m_Frames[frame] : s_emptyTexture;
}

OrvoString OrvoTextureStage::GetFrameTextureName(unsigned int frame) const {
    const OrvoTexturePtr& texture = GetFrameTexture(frame);
    // Gives the name of the texture actually held, unlike GetFrameName, which gives the recorded
    // name whether or not a texture was found.
    return texture.IsNull() ? OrvoString() : texture->GetName();
}

OrvoString OrvoTextureStage::GetFrameName(unsigned int frame) const {
    return frame < ORVO_MAX_TEXTURE_FRAMES ? m_strFrameNames[frame] : OrvoString();
}

// An index beyond the end selects the last frame: with 4 frames, 9 becomes 3. Without frames the
// index stays 0.
void OrvoTextureStage::SetCurrentFrame(unsigned int frame) {
    if (m_nNumFrames == 0)
        m_nCurrentFrame = 0;
    else
        m_nCurrentFrame = frame < m_nNumFrames ? frame : m_nNumFrames - 1;
    dirtyPass();
}

void OrvoTextureStage::setCurrentFrameF(const float& frame) {
    // Negative values count as beyond the last frame, as an unsigned comparison has them.
    const float truncated = std::trunc(frame);
    // The range is tested as float because converting an out-of-range float to unsigned is
    // undefined. With 4 frames, 2.9 gives 2, -0.5 truncates to zero and gives 0, and -1 gives 3.
    // NaN fails the >= 0 test and also lands on the last frame.
    if (m_nNumFrames == 0)
        m_nCurrentFrame = 0;
    else if (!(truncated >= 0.0f) || truncated >= static_cast<float>(m_nNumFrames))
        m_nCurrentFrame = m_nNumFrames - 1;
    else
        m_nCurrentFrame = static_cast<unsigned int>(truncated);
    dirtyPass();
}

const float& OrvoTextureStage::getCurrentFrameF() const {
    // The interpolator reads through a pointer to a float, while the stage stores an unsigned
    // index. This member gives the converted value an address that outlasts the call; the next
    // call overwrites it.
    m_fCurrentFrameF = static_cast<float>(m_nCurrentFrame);
    return m_fCurrentFrameF;
}

// ---- operations ----

void OrvoTextureStage::SetColorOperation(ORVOTEXTUREOPEX operation, ORVOTEXTUREARG first,
                                         ORVOTEXTUREARG second, const OrvoColor& manual1,
                                         const OrvoColor& manual2, float factor) {
    // The colour block also has manual alpha members, which are not written here; the alpha
    // operation keeps its own in m_AlphaOperation.
    m_ColorOperation.eOperation = operation;
    m_ColorOperation.eArg1 = first;
    m_ColorOperation.eArg2 = second;
    m_ColorOperation.colorManual1 = manual1;
    m_ColorOperation.colorManual2 = manual2;
    m_ColorOperation.fFactor = factor;
}

void OrvoTextureStage::SetAlphaOperation(ORVOTEXTUREOPEX operation, ORVOTEXTUREARG first,
                                         ORVOTEXTUREARG second, float manualAlpha1, float manualAlpha2,
                                         float factor) {
    m_AlphaOperation.eOperation = operation;
    m_AlphaOperation.eArg1 = first;
    m_AlphaOperation.eArg2 = second;
    m_AlphaOperation.fAlphaManual1 = manualAlpha1;
    m_AlphaOperation.fAlphaManual2 = manualAlpha2;
    m_AlphaOperation.fFactor = factor;
}

// A preset always combines the stage's texture as first argument with the current result as
// second, so the replace preset, which selects argument 1, yields the texture alone. An unknown
// preset leaves the operation unchanged.
void OrvoTextureStage::SetColorOperation(ORVOTEXTUREOP preset) {
    bool known = false;
    const ORVOTEXTUREOPEX operation = PresetOperation(preset, known);
    if (known)
        SetColorOperation(operation, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT, OrvoColor::White,
                          OrvoColor::White, 0.0f);
}

void OrvoTextureStage::SetAlphaOperation(ORVOTEXTUREOP preset) {
    bool known = false;
    const ORVOTEXTUREOPEX operation = PresetOperation(preset, known);
    if (known) SetAlphaOperation(operation, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT, 1.0f, 1.0f, 0.0f);
}

// ---- filtering ----

void OrvoTextureStage::SetTextureFiltering(ORVOFILTEROP op, ORVOFILTERTYPE type) {
    if (op >= ORVOFILTEROP_MAG && op <= ORVOFILTEROP_MIP) m_eFiltering[op] = type;
    // Turns the manager's defaults off for all three slots at once. Setting only the mip filter on
    // a new stage therefore fixes the other two at linear, the values from the constructor,
    // whatever the manager's defaults are.
    m_bUseDefaultFiltering = false;
}

void OrvoTextureStage::SetTextureFiltering(ORVOFILTERTYPE mag, ORVOFILTERTYPE min, ORVOFILTERTYPE mip) {
    m_eFiltering[0] = mag;
    m_eFiltering[1] = min;
    m_eFiltering[2] = mip;
    m_bUseDefaultFiltering = false;
}

void OrvoTextureStage::SetTextureFiltering(ORVOTEXTUREFILTER preset) {
    ORVOFILTERTYPE types[3];
    // An unknown preset leaves both the filters and the use of the defaults untouched.
    if (!OrvoShaderManager::GetPresetFiltering(preset, types)) return;
    SetTextureFiltering(types[0], types[1], types[2]);
}

ORVOFILTERTYPE OrvoTextureStage::GetTextureFiltering(ORVOFILTEROP op) const {
    // The default is looked up at each call and not stored, so a change in the manager reaches
    // every stage that has set no filter of its own. Without a manager the answer is
    // ORVOFTTYPE_NONE.
    if (m_bUseDefaultFiltering) {
        OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
        return manager ? manager->GetDefaultTextureFiltering(op) : ORVOFTTYPE_NONE;
    }
    return op >= ORVOFILTEROP_MAG && op <= ORVOFILTEROP_MIP ? m_eFiltering[op] : ORVOFTTYPE_NONE;
}

// ---- texture transform ----

void OrvoTextureStage::SetTextureTranslation(const OrvoVec2& translation) {
    m_vTranslation = translation;
    // The first flag makes GetTextureTransform return the stage's own matrix instead of identity,
    // the second makes it rebuild that matrix. Both are needed for a new value to show.
    m_bHasTransform = m_bTransformDirty = true;
}

void OrvoTextureStage::SetTextureRotation(const float& rotation) {
    m_fRotation = rotation;
    m_bHasTransform = m_bTransformDirty = true;
}

void OrvoTextureStage::SetTextureScaling(const OrvoVec2& scaling) {
    m_vScaling = scaling;
    m_bHasTransform = m_bTransformDirty = true;
}

void OrvoTextureStage::SetTextureTransform(const OrvoVec2& translation, float rotation,
                                           const OrvoVec2& scaling) {
    m_vTranslation = translation;
    m_fRotation = rotation;
    m_vScaling = scaling;
    m_bHasTransform = m_bTransformDirty = true;
}

// Builds the matrix only on the first call after a change and caches it in the stage, even though
// the method is const. Several setters in a row thus cost one rebuild.
const OrvoMat4& OrvoTextureStage::GetTextureTransform() const {
    if (!m_bHasTransform) return mat4_identity;
    if (m_bTransformDirty) {
        m_bTransformDirty = false;
        // Scaling by 1/s about the texture centre, then the translation, for coordinates as
        // the row vector (u, v, 1).
        const float isx = 1.0f / m_vScaling.x, isy = 1.0f / m_vScaling.y;
        // Both scaling components must be nonzero, since the matrix holds their inverses. With a
        // scaling of 2 and a translation of 0.1 in x, u = 0.5 becomes 0.25 + 0.25 + 0.1 = 0.6, and
        // u = 1 becomes 0.85.
        float m[3][3] = {{isx, 0.0f, 0.0f},
                         {0.0f, isy, 0.0f},
                         {0.5f - 0.5f * isx + m_vTranslation.x, 0.5f - 0.5f * isy + m_vTranslation.y, 1.0f}};
        if (m_fRotation != 0.0f) {
            const float c = OrvoMath::Cos(m_fRotation), s = OrvoMath::Sin(m_fRotation);
            // Rotates about (0.5, 0.5), which its last row keeps in place. For a cosine of 0 and a
            // sine of 1, (1, 0.5) moves to (0.5, 0).
            const float r[3][3] = {
                {c, -s, 0.0f}, {s, c, 0.0f}, {0.5f - 0.5f * c - 0.5f * s, 0.5f + 0.5f * s - 0.5f * c, 1.0f}};
            // For row vectors m * r applies scaling and translation first and the rotation last,
            // so the translation is turned as well. The separate array is needed because m is
            // still being read while the product forms.
            float product[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    product[i][j] = m[i][0] * r[0][j] + m[i][1] * r[1][j] + m[i][2] * r[2][j];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) m[i][j] = product[i][j];
        }
        // The 3x3 matrix fills the upper left of the 4x4 one. The offsets therefore end up in
        // out[8] and out[9], the third row, to suit coordinates of the form (u, v, 1), and not in
        // the fourth row.
        float* out = m_matTexture.ToFloatPtr();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) out[i * 4 + j] = m[i][j];
            out[i * 4 + 3] = 0.0f;
        }
        out[12] = out[13] = out[14] = 0.0f;
        out[15] = 1.0f;
    }
    return m_matTexture;
}

// ---- animation and loading ----

OrvoInterpolatorEntry* OrvoTextureStage::SetInterpolator(const char* name,
                                                         const OrvoSharedPtr<OrvoInterpolator>& handle) {
    OrvoInterpolatorEntry* entry = OrvoInterpolatorController::SetInterpolator(name, handle);
    if (!entry) return nullptr;
    // Climbs from the pass through its technique to the shader and switches updating on there. A
    // stage whose chain of parents is incomplete keeps the interpolator but enables nothing.
    if (m_pParent && m_pParent->GetParent() && m_pParent->GetParent()->GetParent())
        m_pParent->GetParent()->GetParent()->EnableUpdate(true);
    const OrvoInterpolatorContext* context = entry->m_pContext;
    // An interpolator on translation, rotation or scaling switches the transform on at once,
    // without waiting for its first value to arrive through a setter.
    if (context == &s_listInterpolatorContext[0] || context == &s_listInterpolatorContext[1] ||
        context == &s_listInterpolatorContext[2])
        m_bHasTransform = m_bTransformDirty = true;
    return entry;
}

void OrvoTextureStage::Update(float dt) {
    // Interpolators run before the frame clock. If the stage has at least two frames and a
    // positive duration, the clock below replaces whatever "tex_frame" has just written; otherwise
    // that value stays.
    UpdateData(dt, 0);
    // Written as a negated comparison so that a NaN duration stops here along with zero and
    // negative ones, which also keeps the division below valid.
    if (m_nNumFrames < 2 || !(m_fFrameDuration > 0.0f)) return;
    const double position =
        static_cast<double>(GetTime()) * (static_cast<double>(m_nNumFrames) / m_fFrameDuration);
    unsigned int frame = 0;
    // With 4 frames, a duration of 2 and a time of 2.75 the position is 5.5, which floors to 5 and
    // wraps to frame 1. The wrap happens in double, before the conversion, so a long running time
    // cannot exceed the unsigned range. A negative or non-finite position shows frame 0.
    if (position > 0.0 && std::isfinite(position))
        frame = static_cast<unsigned int>(std::fmod(std::floor(position), static_cast<double>(m_nNumFrames)));
    m_nCurrentFrame = frame;
    dirtyPass();
}

void OrvoTextureStage::Load(unsigned int flags) {
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    for (unsigned int i = 0; i < m_nNumFrames && i < ORVO_MAX_TEXTURE_FRAMES; ++i) {
        OrvoTexturePtr& texture = m_Frames[i];
        if (texture.IsNull()) continue;
        // Type and mipmap count are stored before Load so that they are in place when the image is
        // imported.
        texture->SetType(m_eTextureType);
        // A negative count, which is what a new stage has, means the manager's default, or 0
        // without a manager. An explicit 0 is kept as 0.
        const unsigned int mipmaps = m_nTextureMipmaps >= 0 ? static_cast<unsigned int>(m_nTextureMipmaps)
                                     : manager              ? manager->GetDefaultNumMipmaps()
                                                            : 0u;
        texture->SetNumMipmaps(mipmaps);
        texture->Load(flags);
    }
}

void OrvoTextureStage::Unload() {
    // Handles, names and the frame count stay, so a later Load reaches the same textures again.
    for (unsigned int i = 0; i < m_nNumFrames && i < ORVO_MAX_TEXTURE_FRAMES; ++i)
        if (!m_Frames[i].IsNull()) m_Frames[i]->Unload();
}

#pragma once

// One texture unit of a pass: the texture it samples (one texture or up to 32 frames of an
// animated one), how its colour and alpha combine with the previous stage, its filtering and
// addressing, the coordinate set it reads and the transform of those coordinates. Its
// transform, a manual colour and alpha and its animation frame can be driven by interpolators.

#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"
#include "Shader/OrvoRenderEnums.h"
#include "Shader/OrvoTexture.h"

class OrvoPass;

class ORVO_EXPORT OrvoTextureStage
    : public OrvoInterpolatorControllerT<OrvoTextureStage, OrvoInterpolatorController> {
public:
    ORVO_HEAP_OPERATORS

    typedef OrvoTextureStageOperation Operation;

    static const OrvoInterpolatorContext s_listInterpolatorContext[];

    explicit OrvoTextureStage(OrvoPass* parent);
    OrvoTextureStage(OrvoPass* parent, const OrvoTextureStage& source);
    ~OrvoTextureStage() override;
    OrvoTextureStage(const OrvoTextureStage&) = delete;
    OrvoTextureStage& operator=(const OrvoTextureStage&) = delete;

    OrvoPass* GetParent() const { return m_pParent; }

    // Textures. A null handle or an empty name leaves the stage blank.
    void SetTexture(const OrvoTexturePtr& texture, OrvoTexture::TYPE type = OrvoTexture::TYPE_2D,
                    int mipmaps = -1);
    // Looked up in the texture manager; an unknown name leaves the stage blank.
    void SetTexture(const OrvoString& name, OrvoTexture::TYPE type = OrvoTexture::TYPE_2D, int mipmaps = -1);
    void SetTexture(unsigned int handle, OrvoTexture::TYPE type = OrvoTexture::TYPE_2D, int mipmaps = -1);
    // Frames baseName-stem00.ext, 01 ... from the texture manager.
    void SetAnimTextures(const OrvoString& baseName, unsigned int frames, float duration,
                         OrvoTexture::TYPE type = OrvoTexture::TYPE_2D, int mipmaps = -1);
    void SetAnimTextures(const std::vector<OrvoString>& names, float duration,
                         OrvoTexture::TYPE type = OrvoTexture::TYPE_2D, int mipmaps = -1);
    const OrvoTexturePtr& GetTexture() const { return m_Frames[m_nCurrentFrame]; }
    // An empty handle for a frame out of range.
    const OrvoTexturePtr& GetFrameTexture(unsigned int frame) const;
    OrvoString GetTextureName() const { return GetFrameTextureName(m_nCurrentFrame); }
    OrvoString GetFrameTextureName(unsigned int frame) const;
    // The name the frame was set with, also while the texture manager has no texture of it.
    OrvoString GetFrameName(unsigned int frame) const;
    bool IsBlank() const { return m_Frames[0].IsNull(); }
    OrvoTexture::TYPE GetTextureType() const { return m_eTextureType; }
    int GetTextureMipmaps() const { return m_nTextureMipmaps; }
    void SetTextureCoordIndex(unsigned int index) { m_nCoordIndex = index; }
    unsigned int GetTextureCoordIndex() const { return m_nCoordIndex; }
    unsigned int GetNumFrames() const { return m_nNumFrames; }
    unsigned int GetCurrentFrame() const { return m_nCurrentFrame; }
    // Clamped to the last frame.
    void SetCurrentFrame(unsigned int frame);
    void SetFrameDuration(float duration) { m_fFrameDuration = duration; }
    float GetFrameDuration() const { return m_fFrameDuration; }

    // Operations.
    void SetColorOperation(ORVOTEXTUREOPEX operation, ORVOTEXTUREARG first = ORVOTEXARG_TEXTURE,
                           ORVOTEXTUREARG second = ORVOTEXARG_CURRENT,
                           const OrvoColor& manual1 = OrvoColor::White,
                           const OrvoColor& manual2 = OrvoColor::White, float factor = 0.0f);
    void SetAlphaOperation(ORVOTEXTUREOPEX operation, ORVOTEXTUREARG first = ORVOTEXARG_TEXTURE,
                           ORVOTEXTUREARG second = ORVOTEXARG_CURRENT, float manualAlpha1 = 1.0f,
                           float manualAlpha2 = 1.0f, float factor = 0.0f);
    void SetColorOperation(ORVOTEXTUREOP preset);
    void SetAlphaOperation(ORVOTEXTUREOP preset);
    const Operation& GetColorOperation() const { return m_ColorOperation; }
    const Operation& GetAlphaOperation() const { return m_AlphaOperation; }

    // Addressing and filtering.
    void SetAddressingMode(ORVOTEXTUREADDRESS mode) { m_eAddressingMode = mode; }
    ORVOTEXTUREADDRESS GetAddressingMode() const { return m_eAddressingMode; }
    void SetTextureFiltering(ORVOFILTEROP op, ORVOFILTERTYPE type);
    void SetTextureFiltering(ORVOFILTERTYPE mag, ORVOFILTERTYPE min, ORVOFILTERTYPE mip);
    void SetTextureFiltering(ORVOTEXTUREFILTER preset);
    // The shader manager's default until the stage sets its own.
    ORVOFILTERTYPE GetTextureFiltering(ORVOFILTEROP op) const;

    // Texture transform.
    void SetTextureTranslation(const OrvoVec2& translation);
    void SetTextureRotation(const float& rotation);
    void SetTextureScaling(const OrvoVec2& scaling);
    void SetTextureTransform(const OrvoVec2& translation, float rotation, const OrvoVec2& scaling);
    const OrvoVec2& GetTextureTranslation() const { return m_vTranslation; }
    const float& GetTextureRotation() const { return m_fRotation; }
    const OrvoVec2& GetTextureScaling() const { return m_vScaling; }
    // The shared identity object while no transform was ever set; the render system tells the
    // two apart by address.
    const OrvoMat4& GetTextureTransform() const;

    // Animation and loading.
    OrvoInterpolatorEntry* SetInterpolator(const char* name,
                                           const OrvoSharedPtr<OrvoInterpolator>& handle) override;
    using OrvoInterpolatorController::SetInterpolator;
    void Update(float dt);
    void Load(unsigned int flags);
    void Unload();

private:
    friend struct OrvoTextureStageAccess;

    void dirtyPass();
    void releaseFrames();
    void setCurrentFrameF(const float& frame);
    const float& getCurrentFrameF() const;

    OrvoPass* m_pParent;
    unsigned int m_nNumFrames;
    unsigned int m_nCurrentFrame;
    float m_fFrameDuration;
    OrvoTexturePtr m_Frames[ORVO_MAX_TEXTURE_FRAMES];
    OrvoString m_strFrameNames[ORVO_MAX_TEXTURE_FRAMES];
    OrvoTexture::TYPE m_eTextureType;
    int m_nTextureMipmaps;
    unsigned int m_nCoordIndex;
    Operation m_ColorOperation;
    Operation m_AlphaOperation;
    ORVOTEXTUREADDRESS m_eAddressingMode;
    ORVOFILTERTYPE m_eFiltering[3];
    bool m_bUseDefaultFiltering;
    mutable OrvoMat4 m_matTexture;
    OrvoVec2 m_vTranslation;
    OrvoVec2 m_vScaling;
    float m_fRotation;
    bool m_bHasTransform;
    mutable bool m_bTransformDirty;
    mutable float m_fCurrentFrameF;
};

#pragma once

// The renderer interface: everything the GUI draws ends as one textured, coloured quad queued
// here, and every texture the GUI uses is made by the renderer. The GUI system owns the
// renderer; each renderer back end derives from CRenderer and CTexture.

#include <cstdint>

#include "OrvoGUIColor.h"
#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"

namespace ORVOGUI {

class CRenderer;
class CResourceProvider;

class ORVOGUI_EXPORT CTexture {
public:
    ORVO_HEAP_OPERATORS
    explicit CTexture(CRenderer* owner) : m_pOwner(owner) {}

    virtual void LoadFromFile(const CString& fileName, const CString& resourceGroup) = 0;
    virtual void LoadFromMemory(const void* pixels, unsigned width, unsigned height, bool compressed) = 0;
    virtual std::uint16_t GetWidth() const = 0;
    virtual std::uint16_t GetHeight() const = 0;
    virtual void* OpenBuffer(std::int32_t* pitch) = 0;
    virtual void CloseBuffer() = 0;
    virtual ~CTexture();

    CRenderer* GetRenderer() const { return m_pOwner; }

protected:
    bool m_bLocked = false;
    CRenderer* m_pOwner;
};

class ORVOGUI_EXPORT CRenderer : public CEventSet {
public:
    CRenderer();
    ~CRenderer() override;

    virtual void Setup(unsigned extraGroups);
    virtual void Shut();
    virtual void SetDisplaySize(float width, float height);
    // 1 groups the following quads by texture, 0 keeps their order.
    virtual void SetQuadGroupingMode(std::int32_t mode);
    virtual void SetCurAddQuadGrp(std::int32_t group);
    virtual std::int32_t GetCurAddQuadGrp() const;
    virtual void AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                         const CColorRect& colours, std::int32_t quadSplitMode) = 0;
    virtual void CommitQuads();
    virtual void DrawQuads() = 0;
    virtual void ClearQuads() = 0;
    virtual CResourceProvider* CreateResourceProvider();
    virtual void EnableQueueing(bool enabled) = 0;
    virtual bool IsQueueing() const = 0;
    virtual CTexture* CreateBlankTexture(float size) = 0;
    virtual CTexture* CreateTextureFromFile(const CString& fileName, const CString& resourceGroup) = 0;
    virtual CTexture* CreateTexture() = 0;
    virtual void DestroyTexture(CTexture* texture) = 0;
    virtual void DestroyAllTextures() = 0;
    virtual float GetDisplayWidth() const = 0;
    virtual float GetDisplayHeight() const = 0;
    virtual CSize GetDisplaySize() const = 0;
    virtual CRect GetDisplayRect() const = 0;
    virtual unsigned GetMaxTextureSize() const = 0;
    virtual unsigned GetHorizontalDpi() const = 0;
    virtual unsigned GetVerticalDpi() const = 0;

    CResourceProvider* GetResourceProvider() const { return m_pResourceProvider; }
    const CString& GetIdentifier() const { return m_strIdentifier; }
    std::int32_t GetQuadGroupingMode() const { return m_nQuadGroupingMode; }
    float GetCurrentZ() const { return m_fCurrentZ; }
    void SetCurrentZ(float z) { m_fCurrentZ = z; }
    bool IsDynamicZ() const { return m_bDynamicZ; }
    void SetDynamicZ(bool dynamic) { m_bDynamicZ = dynamic; }

    // Fires "DisplayModeChanged" in the namespace "Renderer"; back ends call it when their
    // display size changes.
    void NotifyDisplayModeChanged();

protected:
    CResourceProvider* m_pResourceProvider = nullptr;
    CString m_strIdentifier;
    std::int32_t m_nQuadGroupingMode = 0;
    float m_fCurrentZ = 1.0f;
    bool m_bDynamicZ = true;
};

}  // namespace ORVOGUI

#pragma once

// Images and image sets: an image set is one texture with named rectangular images on it, and
// every picture the GUI draws is an image of some set, queued on the texture's renderer as one
// quad clipped to the caller's rectangle. The manager registers the sets by name and owns them.
// Image-set documents, display rescaling and flashing images are not handled yet: images keep
// the scale factors they were defined with (1.0 unless set).

#include <cstdint>

#include "OrvoGUIBase.h"
#include "OrvoGUIColor.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CImageSet;
class CTexture;

class ORVOGUI_EXPORT CImage {
public:
    CImage(CImageSet* owner, const CString& name, const CRect& area, const CVector2& offset);

    // Draws the image into dest (moved by its scaled offset), clipped to clip; false when
    // nothing was drawn (an invisible image, or a destination outside the clip).
    bool Draw(const CRect& dest, float z, const CRect& clip, const CColorRect& colours,
              std::int32_t quadSplitMode = 0) const;

    void SetHorzScaling(float factor);
    void SetVertScaling(float factor);
    // Moves the image to another area of its texture (at scale 1, as every image is now).
    void SetSourceArea(const CRect& area);

    CImageSet* GetImageSet() const { return m_pOwner; }
    const CString& GetName() const { return m_strName; }
    const CRect& GetSourceArea() const { return m_Area; }
    const CVector2& GetOffset() const { return m_Offset; }
    float GetWidth() const { return m_fScaledWidth; }
    float GetHeight() const { return m_fScaledHeight; }
    float GetOffsetX() const { return m_fScaledOffsetX; }
    float GetOffsetY() const { return m_fScaledOffsetY; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

private:
    CImageSet* m_pOwner;
    CRect m_Area;
    CVector2 m_Offset;
    float m_fScaledWidth = 0.0f, m_fScaledHeight = 0.0f;
    float m_fScaledOffsetX = 0.0f, m_fScaledOffsetY = 0.0f;
    CString m_strName;
    bool m_bVisible = true;
};

class ORVOGUI_EXPORT CImageSet {
public:
    ORVO_HEAP_OPERATORS
    // A null texture throws CNullObjectException.
    CImageSet(const CString& name, CTexture* texture);
    ~CImageSet();

    // A name already defined throws CAlreadyExistsException.
    void DefineImage(const CString& name, const CRect& area, const CVector2& offset);
    // An unknown name throws CUnknownObjectException.
    const CImage* GetImage(const CString& name) const;
    bool IsImageDefined(const CString& name) const;
    // Queues the part of the source area that the clipped destination shows.
    bool Draw(const CRect& sourceArea, const CRect& dest, float z, const CRect& clip,
              const CColorRect& colours, std::int32_t quadSplitMode) const;

    const CString& GetName() const { return m_strName; }
    CTexture* GetTexture() const { return m_pTexture; }

private:
    CString m_strName;
    CTexture* m_pTexture;
    CMap<CString, CImage> m_Images;
};

class ORVOGUI_EXPORT CImageSetManager : public CSingleton<CImageSetManager> {
public:
    ORVO_HEAP_OPERATORS
    CImageSetManager();
    ~CImageSetManager() override;

    // A registered name throws CAlreadyExistsException.
    CImageSet* CreateImageSet(const CString& name, CTexture* texture);
    // Unknown names are ignored.
    void DestroyImageSet(const CString& name);
    void DestroyAllImageSets();
    // An unknown name throws CUnknownObjectException.
    CImageSet* GetImageSet(const CString& name) const;
    bool IsImageSetPresent(const CString& name) const;
    // Once per frame with the GUI time in milliseconds.
    void Update(std::uint32_t now);
    void NotifyDisplaySize(const CSize& size);

private:
    CMap<CString, CImageSet*> m_ImageSets;
};

}  // namespace ORVOGUI

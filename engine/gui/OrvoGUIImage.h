#pragma once

// Images and image sets: an image set is one texture with named rectangular images on it, and
// every picture the GUI draws is an image of some set, queued on the texture's renderer as one
// quad clipped to the caller's rectangle. Sets come from image-set documents, from one picture
// (a single image "full_image" scaled to the display) or over a texture that a font fills.
// Auto-scaled sets follow the display size; images with two positive flash times are shown and
// hidden in turn, and each change redraws the GUI. The manager registers the sets by name and
// owns them; destroying a set makes every window rebuild its look, so no window keeps drawing
// an image of a destroyed set.

#include <cstdint>
#include <functional>

#include "OrvoGUIBase.h"
#include "OrvoGUIColor.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CImageSet;
class CTexture;

class ORVOGUI_EXPORT CImage {
public:
    // A null owner throws CNullObjectException.
    CImage(CImageSet* owner, const CString& name, const CRect& area, const CVector2& offset,
           float horzFactor = 1.0f, float vertFactor = 1.0f);

    // Draws the image into dest (moved by its scaled offset), clipped to clip; false when
    // nothing was drawn (an invisible image, or a destination outside the clip).
    bool Draw(const CRect& dest, float z, const CRect& clip, const CColorRect& colours,
              std::int32_t quadSplitMode = 0) const;

    void SetHorzScaling(float factor);
    void SetVertScaling(float factor);
    // Replaces the area and lets the set rescale the image.
    void SetArea(const CRect& area);

    // Flashing: shown for the on time, hidden for the off time, in GUI milliseconds.
    void UpdateFlash(std::uint32_t now);
    void ResetFlash();
    void SetFlash(std::uint32_t onTime, std::uint32_t offTime);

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
    bool IsExtendedGlyphImage() const { return m_bExtendedGlyph; }
    void SetExtendedGlyphImage(bool extended) { m_bExtendedGlyph = extended; }
    bool IsFlashing() const { return m_bFlashing; }
    std::uint32_t GetFlashOnTime() const { return m_nFlashOn; }
    std::uint32_t GetFlashOffTime() const { return m_nFlashOff; }

private:
    CImageSet* m_pOwner;
    CRect m_Area;
    CVector2 m_Offset;
    float m_fScaledWidth = 0.0f, m_fScaledHeight = 0.0f;
    float m_fScaledOffsetX = 0.0f, m_fScaledOffsetY = 0.0f;
    CString m_strName;
    bool m_bVisible = true;
    bool m_bExtendedGlyph = false;
    bool m_bFlashing = false;
    std::uint32_t m_nFlashOn = 0, m_nFlashOff = 0;
    std::uint32_t m_nLastToggle = 0;
};

class ORVOGUI_EXPORT CImageSet {
public:
    ORVO_HEAP_OPERATORS
    typedef CMap<CString, CImage> ImageMap;

    // Over a texture the caller made (fonts' glyph pages); a null texture throws
    // CNullObjectException. Not auto-scaled, native resolution 640 x 480.
    CImageSet(const CString& name, CTexture* texture);
    // From an image-set document.
    CImageSet(const CString& fileName, const CString& resourceGroup);
    // From one picture: the image "full_image" over the whole texture, auto-scaled from the
    // texture's size to the display's.
    CImageSet(const CString& name, const CString& imageFile, const CString& resourceGroup);
    ~CImageSet();

    // A name already defined throws CAlreadyExistsException. Two positive flash times make a
    // flashing image (callers pass -1 for none).
    void DefineImage(const CString& name, const CRect& area, const CVector2& offset,
                     std::int32_t flashOn = -1, std::int32_t flashOff = -1);
    // An unknown name throws CUnknownObjectException.
    const CImage* GetImage(const CString& name) const;
    CImage* GetImage(const CString& name);
    bool IsImageDefined(const CString& name) const;
    void UndefineAllImages();
    const ImageMap& GetImages() const { return m_Images; }
    // Queues the part of the source area that the clipped destination shows; stretched, it
    // samples only texels of the area (never a neighbour's on the texture).
    bool Draw(const CRect& sourceArea, const CRect& dest, float z, const CRect& clip,
              const CColorRect& colours, std::int32_t quadSplitMode) const;

    // Reads an image-set document into the set (images, texture and settings are replaced).
    void Load(const CString& fileName, const CString& resourceGroup);
    void SetNativeResolution(const CSize& size);
    void NotifyDisplaySize(const CSize& size);
    void SetAutoScalingEnabled(bool enabled);
    // Rescales one image, or all of them for null.
    void UpdateImageScaling(CImage* image = nullptr);

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    CTexture* GetTexture() const { return m_pTexture; }
    void SetTexture(CTexture* texture) { m_pTexture = texture; }
    const CString& GetImageFileName() const { return m_strImageFile; }
    void SetImageFileName(const CString& file) { m_strImageFile = file; }
    bool IsAutoScaled() const { return m_bAutoScaled; }
    CSize GetNativeResolution() const { return CSize(m_fNativeHorz, m_fNativeVert); }
    float GetHorzScale() const { return m_fHorzScale; }
    float GetVertScale() const { return m_fVertScale; }

private:
    void RemoveImagesAndTexture();
    float HorzFactor() const { return m_bAutoScaled ? m_fHorzScale : 1.0f; }
    float VertFactor() const { return m_bAutoScaled ? m_fVertScale : 1.0f; }

    CString m_strName;
    ImageMap m_Images;
    CTexture* m_pTexture = nullptr;
    CString m_strImageFile;
    bool m_bAutoScaled = false;
    float m_fHorzScale = 1.0f, m_fVertScale = 1.0f;
    float m_fNativeHorz = 640.0f, m_fNativeVert = 480.0f;
};

class ORVOGUI_EXPORT CImageSetManager : public CSingleton<CImageSetManager> {
public:
    ORVO_HEAP_OPERATORS
    CImageSetManager();
    ~CImageSetManager() override;

    // A registered name throws CAlreadyExistsException (the new set is destroyed).
    CImageSet* CreateImageSet(const CString& name, CTexture* texture);
    CImageSet* CreateImageSet(const CString& fileName, const CString& resourceGroup);
    CImageSet* CreateImageSetFromImage(const CString& name, const CString& imageFile,
                                       const CString& resourceGroup);
    // Unknown names are ignored.
    void DestroyImageSet(const CString& name);
    void DestroyImageSet(CImageSet* set);
    void DestroyAllImageSets();
    // An unknown name throws CUnknownObjectException.
    CImageSet* GetImageSet(const CString& name) const;
    bool IsImageSetPresent(const CString& name) const;
    const CMap<CString, CImageSet*>& GetImageSets() const { return m_ImageSets; }
    // Once per frame with the GUI time in milliseconds: the flashing images.
    void Update(std::uint32_t now) { UpdateSpecialImages(now); }
    void NotifyDisplaySize(const CSize& size);

    // Flashing images, registered by their sets.
    bool AddSpecialImage(CImageSet* set, CImage* image);
    void DelSpecialImage(CImageSet* set);
    void UpdateSpecialImages(std::uint32_t now);
    std::size_t GetSpecialImageCount() const { return m_SpecialImages.size(); }

private:
    CImageSet* Register(CImageSet* set);

    CMap<CString, CImageSet*> m_ImageSets;
    CMultiMap<CImageSet*, CImage*> m_SpecialImages;
};

class CWindow;
// Every window rebuilds its look at the next render: what it drew may be gone.
ORVOGUI_EXPORT void RedrawAllWindows();
// Visits the registered windows and those of the sheet's tree (some twice).
ORVOGUI_EXPORT void ForEachWindow(const std::function<void(CWindow&)>& visit);

}  // namespace ORVOGUI

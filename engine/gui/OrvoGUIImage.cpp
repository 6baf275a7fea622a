/*
 * Manages image sets, each a texture with named rectangles on it, and draws those images scaled,
 * clipped and optionally blinking. CImageSetManager owns the sets by name; a set owns its texture
 * and its images, and CImage::Draw passes its area and shifted destination to the set, which works
 * out texture coordinates and queues a quad. Blinking images are also listed in the manager by
 * pointer, so a set must take its entries out of that list before it drops its images. The window
 * helpers here let a change to a shared resource reach the windows.
 */
#include "OrvoGUIImage.h"

#include <functional>

#include "OrvoGUIException.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "OrvoGUIXmlParser.h"

namespace ORVOGUI {

template class CSingleton<CImageSetManager>;

namespace {

// Needs a living CSystem, unlike the helpers below that do nothing without one.
CRenderer& Renderer() {
    return *CSystem::GetSingleton().GetRenderer();
}

// Reads an image-set document into its set.
class CXmlImageSetHandler : public CXmlHandler {
public:
    explicit CXmlImageSetHandler(CImageSet& set) : m_Set(set) {}

    // Other elements are ignored. An ImageSet element is expected to supply the texture; Load
    // rejects a document that leaves the set without one.
    void ElementStart(const CString& element, const CXmlAttributes& a) override {
        if (StringEqualsText(element, "ImageSet"))
            StartImageSet(a);
        else if (StringEqualsText(element, "Image"))
            StartImage(a);
    }

private:
    void StartImageSet(const CXmlAttributes& a) {
        m_Set.SetName(a.GetValueAsString("Name"));
        m_Set.SetNativeResolution(CSize(float(a.GetValueAsInteger(StringFromUTF8("NativeHorzRes"), 640)),
                                        float(a.GetValueAsInteger(StringFromUTF8("NativeVertRes"), 480))));
        m_Set.SetAutoScalingEnabled(a.GetValueAsBool(StringFromUTF8("AutoScaled"), false));
        const CString file = a.GetValueAsString("Imagefile");
        CTexture* texture = nullptr;
        try {
            texture = Renderer().CreateTextureFromFile(file, a.GetValueAsString("ResourceGroup"));
        } catch (...) {
            // Whatever the renderer threw is replaced by one exception type that names the image
            // file.
            throw CRendererException(
                MakeMessage("CImageSet::CXmlHandler::StartElement - An unexpected error occurred while "
                            "creating a Texture object from file '",
                            file, "'"));
        }
        // The new texture exists by now, so a failed creation leaves the set's old one in place.
        // There is an old one when a document holds a second ImageSet element.
        if (m_Set.GetTexture() != nullptr) Renderer().DestroyTexture(m_Set.GetTexture());
        m_Set.SetTexture(texture);
        m_Set.SetImageFileName(file);
    }

    // Turns position and size into edges: XPos 10 with Width 32 spans 10 to 42. Missing flash
    // times arrive as -1, which DefineImage takes as an image that does not blink.
    void StartImage(const CXmlAttributes& a) {
        auto integer = [&](const char* name, std::int32_t fallback) {
            return a.GetValueAsInteger(StringFromUTF8(name), fallback);
        };
        const float x = float(integer("XPos", 0)), y = float(integer("YPos", 0));
        const CRect area(x, y, x + float(integer("Width", 0)), y + float(integer("Height", 0)));
        m_Set.DefineImage(a.GetValueAsString("Name"), area,
                          CVector2(float(integer("XOffset", 0)), float(integer("YOffset", 0))),
                          integer("FlashOnTime", -1), integer("FlashOffTime", -1));
    }

    CImageSet& m_Set;
};

}  // namespace

namespace {

// Visits the parent before its children.
void VisitTree(CWindow* window, const std::function<void(CWindow&)>& visit) {
    visit(*window);
    for (std::size_t i = 0; i < window->GetChildCount(); ++i) VisitTree(window->GetChildAtIdx(i), visit);
}

}  // namespace

// A window that is both registered and in the sheet's tree is visited twice, so a visit must give
// the same result when repeated. The registry is walked in place: a visit must not destroy
// windows.
void ForEachWindow(const std::function<void(CWindow&)>& visit) {
    CSystem* system = CSystem::GetSingletonPtr();
    if (system == nullptr) return;
    // The registered windows, and whatever hangs in the sheet's tree (a window may be attached
    // there without being registered).
    if (CWindowManager* windows = CWindowManager::GetSingletonPtr())
        for (const auto& entry : windows->GetRegistry()) visit(*entry.second);
    if (system->GetGUISheet() != nullptr) VisitTree(system->GetGUISheet(), visit);
}

// Does nothing once the system is gone, which lets destructors call it during shutdown.
void RedrawAllWindows() {
    CSystem* system = CSystem::GetSingletonPtr();
    if (system == nullptr) return;
    system->SignalRedraw();
    ForEachWindow([](CWindow& window) { window.RequestRedraw(); });
}

// ---- CImage

CImage::CImage(CImageSet* owner, const CString& name, const CRect& area, const CVector2& offset,
               float horzFactor, float vertFactor)
    : m_pOwner(owner), m_Area(area), m_Offset(offset), m_strName(name) {
    if (owner == nullptr)
        throw CNullObjectException(
            StringFromUTF8("CImage::CImage - CImageSet pointer passed to Image constructor must be valid."));
    SetHorzScaling(horzFactor);
    SetVertScaling(vertFactor);
}

void CImage::SetHorzScaling(float factor) {
    m_fScaledWidth = RoundHalfAway(factor * m_Area.Width());
    m_fScaledOffsetX = RoundHalfAway(factor * m_Offset.x);
}

void CImage::SetVertScaling(float factor) {
    m_fScaledHeight = RoundHalfAway(factor * m_Area.Height());
    m_fScaledOffsetY = RoundHalfAway(factor * m_Offset.y);
}

void CImage::SetArea(const CRect& area) {
    m_Area = area;
    // The scaled sizes derive from the area and would go stale without this.
    m_pOwner->UpdateImageScaling(this);
}

bool CImage::Draw(const CRect& dest, float z, const CRect& clip, const CColorRect& colours,
                  std::int32_t quadSplitMode) const {
    if (!m_bVisible) return false;
    // The area stays in unscaled texels because it selects the source. Scaling affects the offset
    // here, while the drawn size is the caller's choice.
    return m_pOwner->Draw(m_Area, dest.Offset(CVector2(m_fScaledOffsetX, m_fScaledOffsetY)), z, clip, colours,
                          quadSplitMode);
}

// Blinking needs both times above zero; otherwise both are stored as 0. This does not enter the
// image in the manager's list, which DefineImage does, and without an entry there
// UpdateSpecialImages does not reach it.
void CImage::SetFlash(std::uint32_t onTime, std::uint32_t offTime) {
    m_bFlashing = onTime > 0 && offTime > 0;
    m_nFlashOn = m_bFlashing ? onTime : 0;
    m_nFlashOff = m_bFlashing ? offTime : 0;
}

// With 500 on and 200 off, an image shown at time 0 is hidden by the first update at or after 500.
// If that update comes at 520, the image returns at 720, because each phase is counted from the
// actual toggle.
void CImage::UpdateFlash(std::uint32_t now) {
    if (!m_bFlashing) return;
    ORVOGUI_ASSERT(m_nFlashOn != 0 && m_nFlashOff != 0 && now >= m_nLastToggle);
    const std::uint32_t elapsed = now - m_nLastToggle;
    const bool change = m_bVisible ? elapsed >= m_nFlashOn : elapsed >= m_nFlashOff;
    if (!change) return;
    m_bVisible = !m_bVisible;
    m_nLastToggle = now;
    RedrawAllWindows();
}

// Restarts the timing of the current phase without changing whether the image is visible.
void CImage::ResetFlash() {
    m_nLastToggle = CSystem::GetSingleton().GetElapsedMilliseconds();
}

// ---- CImageSet

CImageSet::CImageSet(const CString& name, CTexture* texture) : m_strName(name), m_pTexture(texture) {
    // The set takes over the texture and destroys it with itself. If this throws, no set exists
    // and nothing has been taken over.
    if (texture == nullptr)
        throw CNullObjectException(StringFromUTF8(
            "CImageSet::CImageSet - Texture object supplied for ImageSet creation must be valid."));
    SetNativeResolution(CSize(640.0f, 480.0f));
}

CImageSet::CImageSet(const CString& fileName, const CString& resourceGroup) {
    // Gives the set a valid resolution before the document is read.
    SetNativeResolution(CSize(640.0f, 480.0f));
    Load(fileName, resourceGroup);
}

CImageSet::CImageSet(const CString& name, const CString& imageFile, const CString& resourceGroup)
    : m_strName(name) {
    m_pTexture = Renderer().CreateTextureFromFile(imageFile, resourceGroup);
    m_strImageFile = imageFile;
    // Set before the resolution, and the resolution before the image, since DefineImage takes its
    // scale factors from the set. A 320 by 240 texture on a 1280 by 960 display gives a scale of 4
    // on both axes.
    m_bAutoScaled = true;
    const float w = m_pTexture->GetWidth(), h = m_pTexture->GetHeight();
    SetNativeResolution(CSize(w, h));
    DefineImage(StringFromUTF8("full_image"), CRect(0.0f, 0.0f, w, h), CVector2(0.0f, 0.0f));
}

CImageSet::~CImageSet() {
    RemoveImagesAndTexture();
}

void CImageSet::RemoveImagesAndTexture() {
    // Must precede the clear: the manager's list points at the images, and DelSpecialImage reads
    // their names for its log.
    if (CImageSetManager* manager = CImageSetManager::GetSingletonPtr()) manager->DelSpecialImage(this);
    m_Images.clear();
    if (m_pTexture != nullptr) {
        m_pTexture->GetRenderer()->DestroyTexture(m_pTexture);
        // Cleared so that a second call, such as the destructor's after a failed load, does not
        // destroy the texture twice.
        m_pTexture = nullptr;
    }
}

void CImageSet::Load(const CString& fileName, const CString& resourceGroup) {
    // The old contents go first, so a load that fails leaves the set empty and not as it was.
    RemoveImagesAndTexture();
    if (fileName.empty())
        throw CInvalidRequestException(
            StringFromUTF8("CImageSet::Load - Filename supplied for ImageSet loading must be valid."));
    CXmlImageSetHandler handler(*this);
    try {
        CSystem::GetSingleton().GetXmlParser()->ParseXmlFile(handler, fileName,
                                                             StringFromUTF8("ImageSet.xsd"), resourceGroup);
    } catch (...) {
        DebugPrintString(MakeMessage("CImageSet::Load - loading of image set data from file '", fileName,
                                     "' has failed."));
        // When Load runs inside a constructor, an exception means the destructor will not run, so
        // what was read so far has to be released here.
        RemoveImagesAndTexture();
        throw;
    }
    // A document that names no texture leaves a set nothing can be drawn from.
    if (m_pTexture == nullptr) {
        DebugPrintString(MakeMessage("CImageSet::Load - loading of image set data from file '", fileName,
                                     "' has failed."));
        RemoveImagesAndTexture();
        throw CInvalidRequestException(
            MakeMessage("CImageSet::Load - the image set file '", fileName, "' has no ImageSet element."));
    }
}

// Throws on a name already in the set; images are not replaced.
void CImageSet::DefineImage(const CString& name, const CRect& area, const CVector2& offset,
                            std::int32_t flashOn, std::int32_t flashOff) {
    if (m_Images.count(name) != 0) {
        CString message = MakeMessage("CImageSet::DefineImage - An image with the name '", name,
                                      "' already exists in ImageSet '");
        throw CAlreadyExistsException(MakeMessage("", message + m_strName, "'."));
    }
    // GetImage and the blink list hand out the address of this element, so the container must keep
    // elements in place when others are added.
    CImage& image =
        m_Images.emplace(name, CImage(this, name, area, offset, HorzFactor(), VertFactor())).first->second;
    // Adding to the blink list requires a living manager; a steady image does not.
    if (flashOn > 0 && flashOff > 0) {
        image.SetFlash(std::uint32_t(flashOn), std::uint32_t(flashOff));
        CImageSetManager::GetSingleton().AddSpecialImage(this, &image);
    }
}

const CImage* CImageSet::GetImage(const CString& name) const {
    auto it = m_Images.find(name);
    if (it == m_Images.end()) {
        CString message = MakeMessage("CImageSet::GetImage - The Image named '", name,
                                      "' could not be found in ImageSet '");
        throw CUnknownObjectException(message + m_strName + StringFromUTF8("'."));
    }
    return &it->second;
}

CImage* CImageSet::GetImage(const CString& name) {
    // Shares the lookup and the exception of the const version. Casting const away is valid
    // because this set is not const.
    return const_cast<CImage*>(static_cast<const CImageSet*>(this)->GetImage(name));
}

bool CImageSet::IsImageDefined(const CString& name) const {
    return m_Images.count(name) != 0;
}

// Keeps the texture, unlike RemoveImagesAndTexture, so new images can be defined on it. Pointers
// obtained from GetImage are invalid afterwards.
void CImageSet::UndefineAllImages() {
    if (CImageSetManager* manager = CImageSetManager::GetSingletonPtr()) manager->DelSpecialImage(this);
    m_Images.clear();
}

namespace {

// The texels a destination samples. Drawn larger than its area, an image's outer pixels sample
// between its edge texels and the texels beyond them on the texture (another image of the set,
// a fringe of its colour): along each axis it is stretched on, the area is drawn in by half a
// texel, so every sample stays inside the image. At its own size or smaller every sample is
// already at least half a texel inside.
CRect SampledArea(const CRect& area, const CRect& dest) {
    CRect sampled = area;
    auto inset = [](float& low, float& high, float drawn) {
        const float size = high - low;
        // An area from 0 to 16 drawn 32 wide is read from 0.5 to 15.5; drawn 16 wide or less it is
        // left alone.
        if (!(drawn > size)) return;
        if (size > 1.0f) {
            low += 0.5f;
            high -= 0.5f;
        } else {
            // An area of one texel or less would be emptied or turned inside out by the inset, so
            // it is read at its centre: 5 to 6 becomes 5.5 on both sides.
            low = high = (low + high) * 0.5f;
        }
    };
    inset(sampled.left, sampled.right, dest.right - dest.left);
    inset(sampled.top, sampled.bottom, dest.bottom - dest.top);
    return sampled;
}

}  // namespace

// Clips on the processor: the visible part of the destination is mapped back to the matching part
// of the area. Returns false when nothing is left to draw.
bool CImageSet::Draw(const CRect& area, const CRect& d, float z, const CRect& clip, const CColorRect& colours,
                     std::int32_t quadSplitMode) const {
    ORVOGUI_ASSERT(m_pTexture != nullptr);
    const CRect a = SampledArea(area, d);
    const CRect r = d.GetIntersection(clip);
    // No overlap yields an all-zero rectangle. A destination of zero width also stops here, before
    // its width is used as a divisor.
    if (r.Width() == 0.0f) return false;
    const float w = m_pTexture->GetWidth();
    const float h = m_pTexture->GetHeight();
    // Texels per destination pixel on each axis.
    const float rx = (a.right - a.left) / (d.right - d.left);
    const float ry = (a.bottom - a.top) / (d.bottom - d.top);
    CRect tex;
    // Say an area 0 to 16 is drawn at 0 to 32 and clipped at 8. It is read from 0.5 to 15.5, so
    // the ratio is 15 / 32 = 0.46875 and the left edge falls at 0.5 + 8 * 0.46875 = 4.25 texels,
    // or about 0.066 on a texture 64 wide.
    tex.left = (a.left + (r.left - d.left) * rx) / w;
    tex.right = (a.right + (r.right - d.right) * rx) / w;
    tex.top = (a.top + (r.top - d.top) * ry) / h;
    tex.bottom = (a.bottom + (r.bottom - d.bottom) * ry) / h;
    // The quad is snapped to whole pixels after the texture coordinates are worked out, so those
    // still follow the exact clipped edges.
    const CRect rounded(RoundHalfAway(r.left), RoundHalfAway(r.top), RoundHalfAway(r.right),
                        RoundHalfAway(r.bottom));
    m_pTexture->GetRenderer()->AddQuad(rounded, z, m_pTexture, tex, colours, quadSplitMode);
    return true;
}

void CImageSet::SetNativeResolution(const CSize& size) {
    m_fNativeHorz = size.width;
    m_fNativeVert = size.height;
    CSystem* system = CSystem::GetSingletonPtr();
    // Without a system the display counts as 640 by 480 until NotifyDisplaySize brings the real
    // size.
    const CSize display = system != nullptr ? system->GetRenderer()->GetDisplaySize() : CSize(640.0f, 480.0f);
    NotifyDisplaySize(display);
}

// A native width of 640 on a display 1280 wide gives a scale of 2; a native size of zero or less
// gives 1. The scales are stored even while auto scaling is off, so that switching it on later can
// apply them at once.
void CImageSet::NotifyDisplaySize(const CSize& size) {
    m_fHorzScale = m_fNativeHorz > 0.0f ? size.width / m_fNativeHorz : 1.0f;
    m_fVertScale = m_fNativeVert > 0.0f ? size.height / m_fNativeVert : 1.0f;
    if (m_bAutoScaled) UpdateImageScaling();
}

void CImageSet::SetAutoScalingEnabled(bool enabled) {
    if (enabled == m_bAutoScaled) return;
    m_bAutoScaled = enabled;
    UpdateImageScaling();
}

// Null means every image of the set; each is then handled by a call with its address, so the
// recursion is one level deep.
void CImageSet::UpdateImageScaling(CImage* image) {
    if (image != nullptr) {
        image->SetHorzScaling(HorzFactor());
        image->SetVertScaling(VertFactor());
        return;
    }
    for (auto& entry : m_Images) UpdateImageScaling(&entry.second);
}

// ---- CImageSetManager

CImageSetManager::CImageSetManager() = default;

CImageSetManager::~CImageSetManager() {
    DestroyAllImageSets();
}

// Owns the set from the start: on a name clash it deletes the set, and with it the texture, before
// throwing. A set read from a file has its name only after loading, so the check cannot come
// earlier for it.
CImageSet* CImageSetManager::Register(CImageSet* set) {
    if (m_ImageSets.count(set->GetName()) != 0) {
        const CString name = set->GetName();
        delete set;
        throw CAlreadyExistsException(MakeMessage(
            "CImageSetManager::CreateImageSet - An ImageSet object named '", name, "' already exists."));
    }
    m_ImageSets.emplace(set->GetName(), set);
    return set;
}

CImageSet* CImageSetManager::CreateImageSet(const CString& name, CTexture* texture) {
    // Checked before a set is built, so on a clash the texture still belongs to the caller.
    // CFontEx::OpenPage relies on this when it destroys its texture after an exception.
    if (m_ImageSets.count(name) != 0)
        throw CAlreadyExistsException(MakeMessage(
            "CImageSetManager::CreateImageSet - An ImageSet object named '", name, "' already exists."));
    return Register(NewObject<CImageSet>(name, texture));
}

CImageSet* CImageSetManager::CreateImageSet(const CString& fileName, const CString& resourceGroup) {
    return Register(NewObject<CImageSet>(fileName, resourceGroup));
}

CImageSet* CImageSetManager::CreateImageSetFromImage(const CString& name, const CString& imageFile,
                                                     const CString& resourceGroup) {
    // Finds a clash before the image file is loaded for nothing.
    if (m_ImageSets.count(name) != 0)
        throw CAlreadyExistsException(MakeMessage(
            "CImageSetManager::CreateImageSet - An ImageSet object named '", name, "' already exists."));
    return Register(NewObject<CImageSet>(name, imageFile, resourceGroup));
}

void CImageSetManager::DestroyImageSet(const CString& name) {
    auto it = m_ImageSets.find(name);
    if (it == m_ImageSets.end()) return;
    CImageSet* set = it->second;
    // The name may refer to this entry's key or to the set's own string, so it must not be read
    // after this point.
    m_ImageSets.erase(it);
    // Windows (a text area's selection brush, list items' brushes) let go of its images first.
    ForEachWindow([set](CWindow& window) { window.ForgetResources(set, nullptr); });
    delete set;
    // Comes after the delete, so that windows rebuild without the images that are gone.
    RedrawAllWindows();
}

void CImageSetManager::DestroyImageSet(CImageSet* set) {
    if (set != nullptr) DestroyImageSet(set->GetName());
}

void CImageSetManager::DestroyAllImageSets() {
    while (!m_ImageSets.empty()) DestroyImageSet(m_ImageSets.begin()->first);
    // Each set takes its blinking images off the list as it is destroyed; an entry left here would
    // point at a deleted image.
    ORVOGUI_ASSERT(m_SpecialImages.empty());
}

CImageSet* CImageSetManager::GetImageSet(const CString& name) const {
    auto it = m_ImageSets.find(name);
    if (it == m_ImageSets.end())
        throw CUnknownObjectException(MakeMessage("CImageSetManager::GetImageSet - No ImageSet named '", name,
                                                  "' is present in the system."));
    return it->second;
}

bool CImageSetManager::IsImageSetPresent(const CString& name) const {
    return m_ImageSets.count(name) != 0;
}

// Every set gets its new scales, but just the auto-scaled ones resize their images.
void CImageSetManager::NotifyDisplaySize(const CSize& size) {
    for (auto& entry : m_ImageSets) entry.second->NotifyDisplaySize(size);
}

// The list holds one entry per blinking image, keyed by its set, so a set can own several. A null
// argument returns false, while a repeated pair throws.
bool CImageSetManager::AddSpecialImage(CImageSet* set, CImage* image) {
    if (set == nullptr || image == nullptr) return false;
    auto range = m_SpecialImages.equal_range(set);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == image) {
            CString message =
                MakeMessage("CImageSetManager::AddSpecialImage - ImageSet '", set->GetName(), "' Image '");
            throw CAlreadyExistsException(
                MakeMessage("", message + image->GetName(), "' is already present in the system."));
        }
    m_SpecialImages.emplace(set, image);
    DebugPrintString(MakeMessage(
        "", MakeMessage("GUI: AddSpecialImage - '", set->GetName(), "':'") + image->GetName(), "'."));
    return true;
}

// Removes all entries of one set. The images must still exist, because their names are logged.
void CImageSetManager::DelSpecialImage(CImageSet* set) {
    if (set == nullptr) return;
    auto range = m_SpecialImages.equal_range(set);
    for (auto it = range.first; it != range.second; ++it) {
        ORVOGUI_ASSERT(it->second != nullptr);
        DebugPrintString(MakeMessage(
            "", MakeMessage("GUI: DelSpecialImage - '", set->GetName(), "':'") + it->second->GetName(),
            "'."));
    }
    m_SpecialImages.erase(range.first, range.second);
}

// One time value is used for the whole pass, so images with equal phases toggle together. It must
// not run backwards between calls, as UpdateFlash asserts.
void CImageSetManager::UpdateSpecialImages(std::uint32_t now) {
    for (auto& entry : m_SpecialImages) entry.second->UpdateFlash(now);
}

}  // namespace ORVOGUI

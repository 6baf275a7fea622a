#include "OrvoGUIImage.h"

#include "OrvoGUIException.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISingleton.inl"

namespace ORVOGUI {

template class CSingleton<CImageSetManager>;

CImage::CImage(CImageSet* owner, const CString& name, const CRect& area, const CVector2& offset)
    : m_pOwner(owner), m_Area(area), m_Offset(offset), m_strName(name) {
    SetHorzScaling(1.0f);
    SetVertScaling(1.0f);
}

void CImage::SetHorzScaling(float factor) {
    m_fScaledWidth = RoundHalfAway(factor * m_Area.Width());
    m_fScaledOffsetX = RoundHalfAway(factor * m_Offset.x);
}

void CImage::SetSourceArea(const CRect& area) {
    m_Area = area;
    SetHorzScaling(1.0f);
    SetVertScaling(1.0f);
}

void CImage::SetVertScaling(float factor) {
    m_fScaledHeight = RoundHalfAway(factor * m_Area.Height());
    m_fScaledOffsetY = RoundHalfAway(factor * m_Offset.y);
}

bool CImage::Draw(const CRect& dest, float z, const CRect& clip, const CColorRect& colours,
                  std::int32_t quadSplitMode) const {
    if (!m_bVisible) return false;
    return m_pOwner->Draw(m_Area, dest.Offset(CVector2(m_fScaledOffsetX, m_fScaledOffsetY)), z, clip, colours,
                          quadSplitMode);
}

CImageSet::CImageSet(const CString& name, CTexture* texture) : m_strName(name), m_pTexture(texture) {
    if (texture == nullptr)
        throw CNullObjectException(StringFromUTF8(
            "CImageSet::CImageSet - Texture object supplied for ImageSet creation must be valid."));
}

CImageSet::~CImageSet() = default;

void CImageSet::DefineImage(const CString& name, const CRect& area, const CVector2& offset) {
    if (m_Images.count(name) != 0) {
        CString message = MakeMessage("CImageSet::DefineImage - An image with the name '", name,
                                      "' already exists in ImageSet '");
        throw CAlreadyExistsException(MakeMessage("", message + m_strName, "'."));
    }
    m_Images.emplace(name, CImage(this, name, area, offset));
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

bool CImageSet::IsImageDefined(const CString& name) const {
    return m_Images.count(name) != 0;
}

bool CImageSet::Draw(const CRect& a, const CRect& d, float z, const CRect& clip, const CColorRect& colours,
                     std::int32_t quadSplitMode) const {
    ORVOGUI_ASSERT(m_pTexture != nullptr);
    const CRect r = d.GetIntersection(clip);
    if (r.Width() == 0.0f) return false;
    const float w = m_pTexture->GetWidth();
    const float h = m_pTexture->GetHeight();
    const float rx = (a.right - a.left) / (d.right - d.left);
    const float ry = (a.bottom - a.top) / (d.bottom - d.top);
    CRect tex;
    tex.left = (a.left + (r.left - d.left) * rx) / w;
    tex.right = (a.right + (r.right - d.right) * rx) / w;
    tex.top = (a.top + (r.top - d.top) * ry) / h;
    tex.bottom = (a.bottom + (r.bottom - d.bottom) * ry) / h;
    const CRect rounded(RoundHalfAway(r.left), RoundHalfAway(r.top), RoundHalfAway(r.right),
                        RoundHalfAway(r.bottom));
    m_pTexture->GetRenderer()->AddQuad(rounded, z, m_pTexture, tex, colours, quadSplitMode);
    return true;
}

CImageSetManager::CImageSetManager() = default;

CImageSetManager::~CImageSetManager() {
    DestroyAllImageSets();
}

CImageSet* CImageSetManager::CreateImageSet(const CString& name, CTexture* texture) {
    if (m_ImageSets.count(name) != 0)
        throw CAlreadyExistsException(MakeMessage(
            "CImageSetManager::CreateImageSet - An ImageSet object named '", name, "' already exists."));
    CImageSet* set = NewObject<CImageSet>(name, texture);
    m_ImageSets.emplace(name, set);
    return set;
}

void CImageSetManager::DestroyImageSet(const CString& name) {
    auto it = m_ImageSets.find(name);
    if (it == m_ImageSets.end()) return;
    delete it->second;
    m_ImageSets.erase(it);
}

void CImageSetManager::DestroyAllImageSets() {
    for (auto& entry : m_ImageSets) delete entry.second;
    m_ImageSets.clear();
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

void CImageSetManager::Update(std::uint32_t) {}
void CImageSetManager::NotifyDisplaySize(const CSize&) {}

}  // namespace ORVOGUI

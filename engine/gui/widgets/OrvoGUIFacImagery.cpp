#include <cstdint>

#include "OrvoGUIException.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "widgets/OrvoGUIFacLook.h"

namespace ORVOGUI {

namespace {

const CColor kWhite(0xFFFFFFFFu);

bool IsPlainWhite(const CColorRect& c) {
    return c.m_TopLeft.GetARGB() == 0xFFFFFFFFu && c.m_TopRight.GetARGB() == 0xFFFFFFFFu &&
           c.m_BottomLeft.GetARGB() == 0xFFFFFFFFu && c.m_BottomRight.GetARGB() == 0xFFFFFFFFu;
}

float LayerZ(std::uint32_t priority) {
    return -1e-7f * float(priority);
}

void Widen(CRect& bound, const CRect& r) {
    if (r.top < bound.top) bound.top = r.top;
    if (r.left < bound.left) bound.left = r.left;
    if (r.bottom > bound.bottom) bound.bottom = r.bottom;
    if (r.right > bound.right) bound.right = r.right;
}

// Draws every component of the section with base == nullptr meaning the window's own area.
void RenderSection(const CImagerySection& section, CWindow& window, const CRect* base, float z,
                   const CColorRect* modColours, const CRect* clipper, bool clipToDisplay) {
    CColorRect colours = section.InitMasterColors(window);
    if (modColours != nullptr) colours = ModulateColours(colours, *modColours);
    const CColorRect* pass = IsPlainWhite(colours) ? nullptr : &colours;
    auto draw = [&](const CFacComponentBase& c) {
        if (base != nullptr)
            c.Draw(window, *base, z, pass, clipper, clipToDisplay);
        else
            c.Draw(window, z, pass, clipper, clipToDisplay);
    };
    for (const CFrameComponent& c : section.m_Frames) draw(c);
    for (const CImageryComponent& c : section.m_Images) draw(c);
    for (const CTextComponent& c : section.m_Texts) draw(c);
}

CRect BoundSection(const CImagerySection& section, const CWindow& window, const CRect* base) {
    if (section.m_Images.empty() && section.m_Texts.empty()) return CRect();
    CRect bound(999999.875f, 999999.875f, -999999.875f, -999999.875f);
    auto widen = [&](const CFacComponentBase& c) {
        Widen(bound, base != nullptr ? c.m_Area.GetPixelRect(window, *base) : c.m_Area.GetPixelRect(window));
    };
    for (const CImageryComponent& c : section.m_Images) widen(c);
    for (const CTextComponent& c : section.m_Texts) widen(c);
    return bound;
}

// Steps shared by both forms of a section specification: find the section, tint, draw; a GUI
// error is printed before it goes on.
void RenderEntry(const CFacDefinitionEntry& entry, CWindow& window, const CRect* base, float z,
                 const CColorRect* modColours, const CRect* clipper, bool clipToDisplay) {
    try {
        const CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().GetWidgetLook(entry.m_strOwner);
        const CImagerySection& section = GetImagerySection(look, entry.m_strSection);
        CColorRect colours = entry.InitColorRect(window);
        colours.ModulateAlpha(window.GetEffectiveAlpha(), CColorRect::E_TOP | CColorRect::E_BOTTOM |
                                                              CColorRect::E_LEFT | CColorRect::E_RIGHT);
        if (modColours != nullptr) colours = ModulateColours(colours, *modColours);
        if (base != nullptr)
            section.Render(window, *base, z, &colours, clipper, clipToDisplay);
        else
            section.Render(window, z, &colours, clipper, clipToDisplay);
    } catch (const CException& e) {
        DebugPrintString(e.GetMessage());
        throw;
    }
}

}  // namespace

// --- imagery section ---

CColorRect CImagerySection::InitMasterColors(const CWindow& window) const {
    if (m_strColourProperty.empty()) return m_MasterColours;
    return ColoursFromProperty(window, m_strColourProperty, m_bColourPropertyIsRect);
}

void CImagerySection::Render(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
                             bool clipToDisplay) const {
    RenderSection(*this, window, nullptr, z, modColours, clipper, clipToDisplay);
}

void CImagerySection::Render(CWindow& window, const CRect& base, float z, const CColorRect* modColours,
                             const CRect* clipper, bool clipToDisplay) const {
    RenderSection(*this, window, &base, z, modColours, clipper, clipToDisplay);
}

CRect CImagerySection::GetBoundingRect(const CWindow& window) const {
    return BoundSection(*this, window, nullptr);
}

CRect CImagerySection::GetBoundingRect(const CWindow& window, const CRect& base) const {
    return BoundSection(*this, window, &base);
}

CImageryComponent& CImagerySection::GetImageryComponent(std::size_t index) {
    ORVOGUI_ASSERT(index < m_Images.size());
    return m_Images[index];
}

CTextComponent& CImagerySection::GetTextComponent(std::size_t index) {
    ORVOGUI_ASSERT(index < m_Texts.size());
    return m_Texts[index];
}

// --- section specification ---

CColorRect CFacDefinitionEntry::InitColorRect(const CWindow& window) const {
    if (!m_bOverrideColours) return CColorRect(kWhite);
    if (m_strColourProperty.empty()) return m_Colours;
    return ColoursFromProperty(window, m_strColourProperty, m_bColourPropertyIsRect);
}

void CFacDefinitionEntry::Render(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
                                 bool clipToDisplay) const {
    if (!m_strControlProperty.empty() &&
        !CPropertyHelper::StringToBool(window.GetProperty(m_strControlProperty)))
        return;
    RenderEntry(*this, window, nullptr, z, modColours, clipper, clipToDisplay);
}

void CFacDefinitionEntry::Render(CWindow& window, const CRect& base, float z, const CColorRect* modColours,
                                 const CRect* clipper, bool clipToDisplay) const {
    RenderEntry(*this, window, &base, z, modColours, clipper, clipToDisplay);
}

// --- layers and states ---

void CFacLayer::Render(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
                       bool clipToDisplay) const {
    for (const CFacDefinitionEntry& entry : m_Sections)
        entry.Render(window, z, modColours, clipper, clipToDisplay);
}

void CFacLayer::Render(CWindow& window, const CRect& base, float z, const CColorRect* modColours,
                       const CRect* clipper, bool clipToDisplay) const {
    for (const CFacDefinitionEntry& entry : m_Sections)
        entry.Render(window, base, z, modColours, clipper, clipToDisplay);
}

void CStateImagery::Render(CWindow& window, const CColorRect* modColours, const CRect* clipper) const {
    for (const CFacLayer& layer : m_Layers)
        layer.Render(window, LayerZ(layer.m_nPriority), modColours, clipper, m_bClipToDisplay);
}

void CStateImagery::Render(CWindow& window, const CRect& base, const CColorRect* modColours,
                           const CRect* clipper) const {
    for (const CFacLayer& layer : m_Layers)
        layer.Render(window, base, LayerZ(layer.m_nPriority), modColours, clipper, m_bClipToDisplay);
}

}  // namespace ORVOGUI

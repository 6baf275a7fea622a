#include "OrvoGUIFont.h"

#include "OrvoGUIException.h"
#include "OrvoGUIImage.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUISystem.h"

namespace ORVOGUI {

template class CSingleton<CFontManager>;

CFont::CFont(const CString& name) : m_strName(name) {}
CFont::~CFont() = default;

void CFont::DefineGlyph(utf32 codepoint, const CImage* image, float advance) {
    SGlyphData& glyph = m_Glyphs[codepoint];
    glyph.m_pImage = image;
    glyph.m_fAdvance = advance;
}

const SGlyphData* CFont::GetGlyphData(utf32 codepoint) const {
    auto it = m_Glyphs.find(codepoint);
    return it == m_Glyphs.end() ? nullptr : &it->second;
}

bool CFont::PreloadCodepoint(utf32) {
    return false;
}

unsigned CFont::DrawText(const CString& text, const CRect& area, float z, const CRect& clip,
                         std::uint32_t format, const CColorRect& colours, float xScale, float yScale) const {
    if (format > WordWrapJustified)
        throw CInvalidRequestException(
            StringFromUTF8("CFont::DrawText - Unknown or unsupported TextFormatting value specified."));
    float x = RoundHalfAway(area.left);
    const float y = m_fTopPad * yScale + area.top;
    for (utf32 cp : text) {
        const SGlyphData* glyph = GetGlyphData(cp);
        if (glyph == nullptr || glyph->m_pImage == nullptr) continue;
        const CImage& image = *glyph->m_pImage;
        const CRect dest(x, y, x + image.GetWidth() * xScale, y + image.GetHeight() * yScale);
        image.Draw(dest, z, clip, colours);
        x += glyph->m_fAdvance * xScale;
    }
    return 1;
}

CFontManager::CFontManager() = default;
CFontManager::~CFontManager() {
    DestroyAllFonts();
}

CFont* CFontManager::AddFont(CFont* font) {
    if (font == nullptr)
        throw CNullObjectException(StringFromUTF8("CFontManager::AddFont - invalid Font object."));
    if (m_Fonts.count(font->GetName()) != 0)
        throw CAlreadyExistsException(
            MakeMessage("CFontManager::CreateFont - A font named '", font->GetName(), "' already exists."));
    m_Fonts.emplace(font->GetName(), font);
    CSystem* system = CSystem::GetSingletonPtr();
    if (system != nullptr && m_Fonts.size() == 1) system->SetDefaultFont(font);
    return font;
}

void CFontManager::DestroyFont(const CString& name) {
    auto it = m_Fonts.find(name);
    if (it == m_Fonts.end()) return;
    CSystem* system = CSystem::GetSingletonPtr();
    if (system != nullptr && system->GetDefaultFontQuiet() == it->second) system->SetDefaultFont(nullptr);
    delete it->second;
    m_Fonts.erase(it);
}

void CFontManager::DestroyAllFonts() {
    while (!m_Fonts.empty()) DestroyFont(m_Fonts.begin()->first);
}

CFont* CFontManager::GetFont(const CString& name) const {
    auto it = m_Fonts.find(name);
    if (it == m_Fonts.end())
        throw CUnknownObjectException(
            MakeMessage("CFontManager::GetFont - A Font object with the specified name '", name,
                        "' does not exist within the system"));
    return it->second;
}

bool CFontManager::IsFontPresent(const CString& name) const {
    return m_Fonts.count(name) != 0;
}

void CFontManager::Update(std::uint32_t) {}

}  // namespace ORVOGUI

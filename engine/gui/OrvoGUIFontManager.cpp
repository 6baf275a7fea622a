/*
 * Owns the FreeType library, the fallback faces and the registered fonts, looked up by name. Fonts
 * enter through Register, which takes ownership and makes the first one the system default, and
 * leave through DestroyFont, which detaches them from windows before deleting them. A second map
 * links the fonts that have extended glyphs; Update ticks those and asks for a redraw when one has
 * changed.
 */
#include <ft2build.h>

#include <algorithm>
#include FT_FREETYPE_H

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"

namespace ORVOGUI {

template class CSingleton<CFontManager>;

CFontManager::CFontManager() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw CGenericException(
            StringFromUTF8("CFontManager::CFontManager - Failed to initialise the FreeType library."));
    m_pLibrary = library;
}

// The order matters: FT_Done_FreeType also releases the faces still open in the library, so fonts
// and fallback faces must be gone before it runs.
CFontManager::~CFontManager() {
    DestroyAllFonts();
    for (FT_Face face : m_FallbackFaces) FT_Done_Face(face);
    if (m_pLibrary != nullptr) FT_Done_FreeType(m_pLibrary);
}

// Returns false for a path already added, a file FreeType cannot open, or a face without an active
// charmap, in which no character lookup could succeed. Paths and faces are appended together and
// so share an index.
bool CFontManager::AddFallbackFont(const CString& path) {
    if (m_pLibrary == nullptr ||
        std::find(m_FallbackPaths.begin(), m_FallbackPaths.end(), path) != m_FallbackPaths.end())
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(m_pLibrary, StringToUTF8(path), 0, &face) != 0) return false;
    if (face->charmap == nullptr) {
        FT_Done_Face(face);
        return false;
    }
    m_FallbackPaths.push_back(path);
    m_FallbackFaces.push_back(face);
    DebugPrint("GUI: fallback font '%s'.", StringToUTF8(path));
    return true;
}

// Faces are tried in the order they were added, and glyph index 0 means the face lacks the
// character. The manager keeps ownership of the face it returns.
FT_FaceRec_* CFontManager::FindFallbackFace(utf32 codepoint) const {
    for (FT_Face face : m_FallbackFaces)
        if (FT_Get_Char_Index(face, FT_ULong(codepoint)) != 0) return face;
    return nullptr;
}

// Takes ownership at once: on a name clash the new font is deleted before the exception leaves, so
// the caller must not use or free it.
CFont* CFontManager::Register(CFont* font) {
    if (m_Fonts.count(font->GetName()) != 0) {
        // A copy, because the name is still needed for the message after the font is deleted.
        const CString name = font->GetName();
        UnlinkFont(name);
        // A font of the same name may have linked itself under that name: the registered one's
        // link is restored below.
        auto registered = m_Fonts.find(name);
        if (!registered->second->GetExtendedGlyphs().empty()) m_LinkedFonts[name] = registered->second;
        delete font;
        throw CAlreadyExistsException(
            MakeMessage("CFontManager::CreateFont - A font named '", name, "' already exists."));
    }
    m_Fonts.emplace(font->GetName(), font);
    CSystem* system = CSystem::GetSingletonPtr();
    // A size of 1 also occurs when a font is added after all earlier ones were destroyed, so that
    // font becomes the default as well.
    if (system != nullptr && m_Fonts.size() == 1) system->SetDefaultFont(font);
    return font;
}

CFont* CFontManager::CreateFont(const CString& fileName, const CString& resourceGroup) {
    SFontFace* face = NewObject<SFontFace>();
    face->m_pLibrary = m_pLibrary;
    CFont* font = nullptr;
    try {
        font = NewObject<CFont>(fileName, resourceGroup, face);
    } catch (...) {
        // The face holder has no font to belong to when construction fails, so its FreeType face
        // and its memory are released here.
        if (face->m_pFace != nullptr) FT_Done_Face(face->m_pFace);
        OrvoMem_Free(face);
        throw;
    }
    // Outside the try block, because the handler above is for a font that was never built; a
    // finished font is deleted by Register on a clash.
    return Register(font);
}

CFont* CFontManager::AddFont(CFont* font) {
    if (font == nullptr)
        throw CNullObjectException(StringFromUTF8("CFontManager::AddFont - invalid Font object."));
    return Register(font);
}

void CFontManager::DestroyFont(const CString& name) {
    auto it = m_Fonts.find(name);
    if (it == m_Fonts.end()) return;
    UnlinkFont(name);
    CFont* font = it->second;
    // The entry goes before a new default is chosen, so the dying font cannot be picked again.
    m_Fonts.erase(it);
    // No window keeps a destroyed font: they fall back to the default font, which passes to
    // the first remaining font (or none).
    CSystem* system = CSystem::GetSingletonPtr();
    ForEachWindow([font](CWindow& window) {
        if (window.GetFont(false) == font) window.SetFont(static_cast<CFont*>(nullptr));
        window.ForgetResources(nullptr, font);
    });
    if (system != nullptr && system->GetDefaultFontQuiet() == font)
        system->SetDefaultFont(m_Fonts.empty() ? nullptr : m_Fonts.begin()->second);
    // Taken before the delete, since the caller's name may refer to the string held by the font.
    const CString copy = name;
    delete font;
    // Render caches hold the fonts of their texts: every window rebuilds before it draws again.
    RedrawAllWindows();
    DebugPrintString(MakeMessage("Font '", copy, "' has been destroyed."));
}

void CFontManager::DestroyFont(CFont* font) {
    // The temporary keeps the name alive after the font that holds it is deleted.
    if (font != nullptr) DestroyFont(CString(font->GetName()));
}

void CFontManager::DestroyAllFonts() {
    while (!m_Fonts.empty()) DestroyFont(CString(m_Fonts.begin()->first));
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

// The first font linked under a name keeps the link; a later one of the same name is ignored until
// UnlinkFont or ForgetFont removes it.
void CFontManager::LinkFont(CFont* font) {
    if (font == nullptr || m_LinkedFonts.count(font->GetName()) != 0) return;
    m_LinkedFonts[font->GetName()] = font;
    DebugPrintString(
        MakeMessage("Finish to link font '", font->GetName(), "' that includes extended glyphs."));
}

void CFontManager::UnlinkFont(const CString& name) {
    auto it = m_LinkedFonts.find(name);
    if (it == m_LinkedFonts.end()) return;
    ORVOGUI_ASSERT(it->second != nullptr);
    m_LinkedFonts.erase(it);
    DebugPrintString(MakeMessage("Font '", name, "' that includes extended glyphs has been unlinked."));
}

// Matches by pointer, not by name, so the link of another font with the same name stays. The
// pointer is compared without being read through.
void CFontManager::ForgetFont(const CFont* font) {
    for (auto it = m_LinkedFonts.begin(); it != m_LinkedFonts.end();)
        it = it->second == font ? m_LinkedFonts.erase(it) : std::next(it);
}

void CFontManager::Update(std::uint32_t now) {
    bool changed = false;
    for (auto& entry : m_LinkedFonts) {
        ORVOGUI_ASSERT(entry.second != nullptr);
        entry.second->UpdateGlyphDatExts(now);
        // The update above stands apart from this short-circuit test, so every linked font is
        // ticked even after one has reported a change. One redraw then serves them all.
        changed = changed || entry.second->IsChanged();
    }
    if (changed) RedrawAllWindows();
}

}  // namespace ORVOGUI

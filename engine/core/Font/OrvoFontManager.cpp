/*
 * Creates fonts by file extension and looks them up, with a one-time fallback to a font folder.
 * The constructor registers the manager and makes the shared code table, which createImpl then
 * hands to each TrueType font, so the table has to exist before the first font is created. The
 * destructor ends with the fonts and then the handle to that table.
 */
#include "Font/OrvoFontManager.h"

#include <cstdlib>
#include <string>

#include "Common/OrvoAssert.h"
#include "Font/OrvoImageFont.h"
#include "Font/OrvoTrueTypeFont.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Path.h"

namespace {

const char* const kSource = ".\\Font\\OrvoFontManager";

OrvoString& FontFolderSetting() {
    // Being local to a function, the string is constructed at first use, so even another file's
    // static initialiser can set it.
    static OrvoString s_folder;
    return s_folder;
}

}  // namespace

const char* const OrvoFontManager::FONT_GROUP = "Fonts";

void OrvoFontManager::SetFontFolder(const OrvoString& folder) {
    FontFolderSetting() = folder;
}

OrvoString OrvoFontManager::GetFontFolder() {
    // An empty setting counts as unset, so setting an empty string brings back the environment
    // variable and then the program's folder. An empty result means no folder is known.
    if (FontFolderSetting().Length() > 0) return FontFolderSetting();
    if (const char* folder = std::getenv("ORVO_FONT_DIR"); folder != nullptr && folder[0] != '\0')
        return OrvoString(folder);
    const std::string program = platform::ExecutableFolder();
    return program.empty() ? OrvoString() : OrvoString(platform::JoinPath(program, "fonts").c_str());
}

OrvoResourcePtr OrvoFontManager::Get(const OrvoString& name, const OrvoString& group) {
    OrvoResourcePtr font = OrvoResourceManager::Get(name, group);
    if (!font.IsNull() || m_bFontFolderAdded) return font;
    // Set before the folder is checked, so the fallback gets one attempt per manager even when the
    // folder is missing; a folder set after that attempt is not looked at.
    m_bFontFolderAdded = true;
    const OrvoString folder = GetFontFolder();
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr || folder.Length() == 0 || !platform::IsFolder(folder.c_str())) return font;
    groups->AddResourceLocation(folder, OrvoString(FONT_GROUP), false);
    return OrvoResourceManager::Get(name, group);
}

OrvoFontManager::OrvoFontManager() : m_pCodeTabManager(nullptr), m_bFontFolderAdded(false) {
    m_vecPatterns.push_back(OrvoString("*.ttc"));
    m_vecPatterns.push_back(OrvoString("*.ttf"));
    m_vecPatterns.push_back(OrvoString("*.txf"));
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("Font"), this);
    m_pCodeTabManager = new OrvoCodeTabFileManager();
    if (m_pCodeTabManager)
        m_pMemCodeTab = m_pCodeTabManager->Create(OrvoString("MemCodeTab"), OrvoString("Sample"),
                                                  &m_CodeTabLoader, nullptr);
}

OrvoFontManager::~OrvoFontManager() {
    delete m_pCodeTabManager;
    m_pCodeTabManager = nullptr;
    if (!m_pMemCodeTab.IsNull()) m_pMemCodeTab->freeCodeTable();
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr()) {
        // Another manager may hold the name by now, and its entry must stay.
        if (groups->GetResourceManager(OrvoString("Font")) == this)
            groups->UnregisterResourceManager(OrvoString("Font"));
    }
    // The fonts go while this manager is still whole; a TrueType font that outlives it keeps
    // "MemCodeTab" alive through its dependency, so its loader must not be this one's.
    RemoveAll();
    // Members are destroyed in reverse order of declaration, so the loader would go before this
    // handle; here it is released while the loader still exists.
    m_pMemCodeTab.SetNull();
}

OrvoResource* OrvoFontManager::createImpl(const OrvoString& name, unsigned int handle,
                                          const OrvoString& group, OrvoManualResourceLoader*,
                                          const OrvoNameValuePairList*) {
    const int dot = name.RFind('.');
    // For "simsun.ttc" the dot is at 6 and the length is 10, so the last 10 - 6 - 1 = 3 characters
    // are taken. A name without a dot gets an empty extension and is refused below.
    const OrvoString extension = dot >= 0 ? name.Right(name.Length() - dot - 1) : OrvoString();
    if (extension == "ttc" || extension == "ttf") {
        OrvoTrueTypeFont* font = new OrvoTrueTypeFont(this, name, handle, group, m_pMemCodeTab, ORVOPF_DXT3);
        if (font && !m_pMemCodeTab.IsNull()) font->AddDependence(m_pMemCodeTab.ToResource());
        return font;
    }
    if (extension == "txf") return new OrvoImageFont(this, name, handle, group);
    OrvoAssert::Report("0", "Not valid Font File!\n", kSource, "OrvoFontManager::createImpl", __LINE__);
    return nullptr;
}

void OrvoFontManager::attachCodeTable(const OrvoString& name) {
    if (m_pMemCodeTab.IsNull() || !m_pCodeTabManager) return;
    OrvoCodeTabFilePtr table(m_pCodeTabManager->Get(name, OrvoString()));
    if (table.IsNull()) {
        OrvoAssert::Report("!table.IsNull()", (OrvoString("No code table named '") + name + "'.\n").c_str(),
                           kSource, "OrvoFontManager::attachCodeTable", __LINE__);
        return;
    }
    m_pMemCodeTab->addCodeTable(table);
}

void OrvoFontManager::detachCodeTable() {
    if (!m_pMemCodeTab.IsNull()) m_pMemCodeTab->freeCodeTable();
}

#include "Font/OrvoFontManager.h"

#include "Common/OrvoAssert.h"
#include "Font/OrvoImageFont.h"
#include "Font/OrvoTrueTypeFont.h"
#include "Resource/OrvoResourceGroupManager.h"

namespace {

const char* const kSource = ".\\Font\\OrvoFontManager";

}  // namespace

OrvoFontManager::OrvoFontManager() : m_pCodeTabManager(nullptr) {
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
        if (groups->GetResourceManager(OrvoString("Font")) == this)
            groups->UnregisterResourceManager(OrvoString("Font"));
    }
    // The fonts go while this manager is still whole; a TrueType font that outlives it keeps
    // "MemCodeTab" alive through its dependency, so its loader must not be this one's.
    RemoveAll();
    m_pMemCodeTab.SetNull();
}

OrvoResource* OrvoFontManager::createImpl(const OrvoString& name, unsigned int handle,
                                          const OrvoString& group, OrvoManualResourceLoader*,
                                          const OrvoNameValuePairList*) {
    const int dot = name.RFind('.');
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

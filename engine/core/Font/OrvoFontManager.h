#pragma once

// The manager of fonts, registered under "Font": ".ttf" and ".ttc" files become TrueType
// fonts, ".txf" descriptions image fonts. It owns the code-table manager and the shared code
// table "MemCodeTab" that every TrueType font starts from.
//
// Fonts are named by the file names of the system's fonts ("simhei", "simsun.ttc"). A name that
// no resource group holds is looked for in the font folder, the stand-in for the system's font
// folder: on the first such miss the folder becomes a location of the group "Fonts". The folder
// is the one set with SetFontFolder, else the environment variable ORVO_FONT_DIR, else "fonts"
// beside the running program (where the build puts Debian's fonts under those names).

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Font/OrvoCodeTab.h"
#include "Font/OrvoFont.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoFontManager : public OrvoResourceManager, public OrvoSingleton<OrvoFontManager> {
public:
    OrvoFontManager();
    ~OrvoFontManager() override;

    // Adds the codes of the code-table file of that name to "MemCodeTab" when it next loads.
    void attachCodeTable(const OrvoString& name);
    // Empties "MemCodeTab"; the attached tables stay attached.
    void detachCodeTable();

    // The resource groups' font of that name, else the font folder's.
    OrvoResourcePtr Get(const OrvoString& name, const OrvoString& group) override;
    using OrvoResourceManager::Get;

    static void SetFontFolder(const OrvoString& folder);
    static OrvoString GetFontFolder();
    static const char* const FONT_GROUP;

    const OrvoCodeTabFilePtr& GetMemCodeTab() const { return m_pMemCodeTab; }
    OrvoCodeTabFileManager* GetCodeTabManager() const { return m_pCodeTabManager; }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    OrvoCodeTabFileManager* m_pCodeTabManager;
    OrvoCodeTabFilePtr m_pMemCodeTab;
    OrvoManualCodeTabLoader m_CodeTabLoader;
    bool m_bFontFolderAdded;
};

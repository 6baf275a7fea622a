#pragma once

// The manager of fonts, registered under "Font": ".ttf" and ".ttc" files become TrueType
// fonts, ".txf" descriptions image fonts. It owns the code-table manager and the shared code
// table "MemCodeTab" that every TrueType font starts from.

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

    const OrvoCodeTabFilePtr& GetMemCodeTab() const { return m_pMemCodeTab; }
    OrvoCodeTabFileManager* GetCodeTabManager() const { return m_pCodeTabManager; }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    OrvoCodeTabFileManager* m_pCodeTabManager;
    OrvoCodeTabFilePtr m_pMemCodeTab;
    OrvoManualCodeTabLoader m_CodeTabLoader;
};

#pragma once

// A scheme is one scheme document's bundle of GUI resources: the script sets, image sets,
// fonts, look files, window factories, aliases and facade mappings it lists, created in that
// order when the scheme is made (what already exists is skipped) and released by name when it is
// destroyed; an image set or font that another loaded scheme lists stays for that scheme, so a
// shared resource goes with the last scheme that lists it. The scheme manager keeps the loaded
// schemes by name; a document naming a loaded scheme fails before it creates anything.
//
// Look files and window sets belong to the widget set, which installs CSchemeWidgetHooks for
// them; without hooks such entries are reported and skipped.

#include "OrvoGUIBase.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

// What the widget set does for schemes.
class ORVOGUI_EXPORT CSchemeWidgetHooks {
public:
    virtual ~CSchemeWidgetHooks();
    // Parses a facade document, appending the names of the looks it added (not replaced).
    virtual void ParseLookFile(const CString& fileName, const CString& resourceGroup,
                               CVector<CString>& added) = 0;
    // Registers the named factories of a module (all of them for an empty list).
    virtual void RegisterFactories(const CString& module, const CVector<CString>& names) = 0;
    // Removes what RegisterFactories registered for the module and names.
    virtual void UnregisterFactories(const CString& module, const CVector<CString>& names) = 0;
};

class ORVOGUI_EXPORT CScheme {
public:
    ORVO_HEAP_OPERATORS
    struct SResource {
        CString m_strName, m_strFile, m_strGroup;
    };
    struct SWindowSet {
        CString m_strModule;
        CVector<CString> m_Factories;
    };
    struct SAlias {
        CString m_strAlias, m_strTarget;
    };
    struct SMapping {
        CString m_strWindowType, m_strTargetType, m_strLook;
    };

    // An empty file name throws CInvalidRequestException; a scheme exists only fully loaded.
    CScheme(const CString& fileName, const CString& resourceGroup);
    virtual ~CScheme();

    const CString& GetName() const { return m_strName; }

    // Filled by the scheme document's reader.
    void SetName(const CString& name) { m_strName = name; }
    CVector<SResource> m_ScriptSets, m_ImageSets, m_ImageSetsFromImage, m_Fonts, m_LookFiles;
    CVector<SWindowSet> m_WindowSets;
    CVector<SAlias> m_Aliases;
    CVector<SMapping> m_Mappings;

private:
    void LoadResources();
    void UnloadResources();

    CString m_strName;
    CVector<CString> m_LooksAdded;
};

class ORVOGUI_EXPORT CSchemeManager : public CSingleton<CSchemeManager> {
public:
    ORVO_HEAP_OPERATORS
    CSchemeManager();
    ~CSchemeManager() override;

    // A scheme whose document names a loaded scheme throws CAlreadyExistsException.
    CScheme* LoadScheme(const CString& fileName, const CString& resourceGroup);
    bool UnloadScheme(const CString& name);
    // An unknown name throws CUnknownObjectException.
    CScheme* GetScheme(const CString& name) const;
    bool IsSchemePresent(const CString& name) const;
    const CMap<CString, CScheme*>& GetSchemes() const { return m_Schemes; }

    // The widget set's part of scheme loading; not owned.
    static void SetWidgetHooks(CSchemeWidgetHooks* hooks);
    static CSchemeWidgetHooks* GetWidgetHooks();

private:
    CMap<CString, CScheme*> m_Schemes;
};

}  // namespace ORVOGUI

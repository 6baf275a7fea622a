#pragma once

// Widget looks: named descriptions of how a window type draws and lays out its child widgets,
// kept by the widget-look manager. A window given a look lets it initialise the window, lay out
// its children when it is sized and rename its child widgets with it. The records a look holds
// (imagery sections, state imagery, named areas, child widgets, property initialisers and
// definitions) and the operations over them belong to the widgets module, which defines them.

#include <cstdint>

#include "OrvoGUIBase.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CWindow;
struct SWidgetLookRecords;

// The GUI's base of callable objects handed in by callers: one call with an untyped argument
// record; the base does nothing and answers 1.
class ORVOGUI_EXPORT CGeneralFunction {
public:
    virtual ~CGeneralFunction();
    virtual int Call(void* args);
};

// What the look-added listener's call receives.
struct SWidgetLookAddedArgs {
    CString m_strName;
    bool m_bReplaced = false;
};

class ORVOGUI_EXPORT CWidgetLookFeel {
public:
    ORVO_HEAP_OPERATORS
    explicit CWidgetLookFeel(const CString& name);
    CWidgetLookFeel(const CWidgetLookFeel& other);
    CWidgetLookFeel& operator=(const CWidgetLookFeel& other);
    ~CWidgetLookFeel();

    const CString& GetName() const { return m_strName; }
    void InitialiseWidget(CWindow& window) const;
    void LayoutChildWidgets(const CWindow& window) const;
    void RenameChildWidgets(const CWindow& window, const CString& newName) const;

    SWidgetLookRecords& Records() { return *m_pRecords; }
    const SWidgetLookRecords& Records() const { return *m_pRecords; }

private:
    CString m_strName;
    SWidgetLookRecords* m_pRecords;
};

class ORVOGUI_EXPORT CWidgetLookManager : public CSingleton<CWidgetLookManager> {
public:
    ORVO_HEAP_OPERATORS
    CWidgetLookManager();
    ~CWidgetLookManager() override;

    // A look of the same name is replaced; the new, empty look is returned for filling.
    CWidgetLookFeel& AddWidgetLook(const CString& name);
    // Stores a copy, replacing (and reporting) one of the same name, then tells the listener.
    void AddWidgetLook(const CWidgetLookFeel& look);
    // Reads one facade document into looks (the widgets module's document reader).
    void ParseLookNFeelSpecification(const CString& fileName, const CString& resourceGroup);
    // An unknown name is only reported.
    void EraseWidgetLook(const CString& name);
    bool IsWidgetLookAvailable(const CString& name) const;
    // An unknown name throws CUnknownObjectException.
    const CWidgetLookFeel& GetWidgetLook(const CString& name) const;
    // A number told to each look object when it is registered and never told again; 0 when
    // the look is not the one currently registered under its name. Lets holders of pointers
    // into a look notice that it was replaced or removed without touching it.
    std::uint64_t GetLookSerial(const CWidgetLookFeel& look) const;
    std::uint64_t GetLookSerial(const CString& name) const;

    // Called with SWidgetLookAddedArgs for every look added while set; not owned.
    CGeneralFunction* m_pLookAddedListener = nullptr;

private:
    CMap<CString, CWidgetLookFeel*> m_Looks;
    CMap<CString, std::uint64_t> m_Serials;
    std::uint64_t m_nLastSerial = 0;
};

}  // namespace ORVOGUI

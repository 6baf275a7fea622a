#pragma once

// Widget looks: named descriptions of how a window type draws and lays out its child widgets,
// kept by the widget-look manager. A window given a look lets it initialise the window, lay out
// its children when it is sized and rename its child widgets with it. The look records that
// facade documents fill in (imagery, named areas, child definitions) are not held yet, so a look
// here has a name and does nothing to the window.

#include "OrvoGUIBase.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CWindow;

class ORVOGUI_EXPORT CWidgetLookFeel {
public:
    ORVO_HEAP_OPERATORS
    explicit CWidgetLookFeel(const CString& name) : m_strName(name) {}
    ~CWidgetLookFeel() = default;

    const CString& GetName() const { return m_strName; }
    void InitialiseWidget(CWindow& window) const;
    void LayoutChildWidgets(const CWindow& window) const;
    void RenameChildWidgets(const CWindow& window, const CString& newName) const;

private:
    CString m_strName;
};

class ORVOGUI_EXPORT CWidgetLookManager : public CSingleton<CWidgetLookManager> {
public:
    ORVO_HEAP_OPERATORS
    CWidgetLookManager();
    ~CWidgetLookManager() override;

    // A look of the same name is replaced.
    void AddWidgetLook(const CString& name);
    void EraseWidgetLook(const CString& name);
    bool IsWidgetLookAvailable(const CString& name) const;
    // An unknown name throws CUnknownObjectException.
    const CWidgetLookFeel& GetWidgetLook(const CString& name) const;

private:
    CMap<CString, CWidgetLookFeel*> m_Looks;
};

}  // namespace ORVOGUI

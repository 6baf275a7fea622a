/*
 * Splits the chooser into two layers: CComboDropList and CCombobox carry the input handling, state
 * and events, and one class derived from each adds the override that fills the render cache. The
 * inline accessors of the combo box keep no copy of a setting but read and write it in the edit
 * box or the drop list, so a change made directly on that child shows here too. They go straight
 * through the child pointer, so the child windows must exist before such an accessor is called.
 */
#pragma once

// The drop-down chooser: an edit box ("__auto_editbox__") with the current text, a drop list
// ("__auto_droplist__", hidden while closed) and a push button ("__auto_button__") that opens
// it. The combo box wires them: it relays their events under its own names (namespace
// "Combobox"), keeps its text equal to the edit box's and copies an accepted item into it.
// The drop list holds input capture while open and hides itself when it loses it.

#include "widgets/OrvoGUIEditbox.h"
#include "widgets/OrvoGUIListbox.h"

namespace ORVOGUI {

// The three flags are private, so a derived list cannot touch them: other code can only set the
// auto-arm flag and read the armed one.
class ORVOGUI_EXPORT CComboDropList : public CListbox {
public:
    CComboDropList(const CString& type, const CString& name);
    void Initialise() override;
    void OnMouseMove(CMouseEventArgs& e) override;
    void OnMouseButtonDown(CMouseEventArgs& e) override;
    void OnMouseButtonUp(CMouseEventArgs& e) override;
    void OnCaptureLost(CWindowEventArgs& e) override;
    bool TestClassName(const CString& className) const override;
    virtual void OnListSelectionAccepted(CWindowEventArgs& e);

    void SetAutoArmEnabled(bool enabled) { m_bAutoArm = enabled; }
    bool IsArmed() const { return m_bArmed; }

private:
    bool IsOverList(const CVector2& position) const;

    bool m_bArmed = false;
    bool m_bAutoArm = false;
    bool m_bLeftHeld = false;
};

// Takes its render area from ListRenderAreaOf, handing itself over, and leaves input and arming to
// the base class.
class ORVOGUI_EXPORT COrvoComboDropList : public CComboDropList {
public:
    COrvoComboDropList(const CString& type, const CString& name) : CComboDropList(type, name) {}
    void Initialise() override;
    CRect GetListRenderArea() const override { return ListRenderAreaOf(*this); }
    void PopulateRenderCache() override;
};

class ORVOGUI_EXPORT CCombobox : public CWindow {
public:
    CCombobox(const CString& type, const CString& name);
    ~CCombobox() override;

    void Initialise() override;
    bool IsHit(const CVector2& position) const override;
    void OnTextChanged(CWindowEventArgs& e) override;
    void OnFontChanged(CWindowEventArgs& e) override;
    void OnActivated(CActivationEventArgs& e) override;
    bool TestClassName(const CString& className) const override;

    virtual void OnReadOnlyChanged(CWindowEventArgs& e);
    virtual void OnValidationStringChanged(CWindowEventArgs& e);
    virtual void OnMaximumTextLengthChanged(CWindowEventArgs& e);
    virtual void OnTextInvalidatedEvent(CWindowEventArgs& e);
    virtual void OnInvalidEntryAttempted(CWindowEventArgs& e);
    virtual void OnCaratMoved(CWindowEventArgs& e);
    virtual void OnTextSelectionChanged(CWindowEventArgs& e);
    virtual void OnEditboxFullEvent(CWindowEventArgs& e);
    virtual void OnTextAcceptedEvent(CWindowEventArgs& e);
    virtual void OnListContentsChanged(CWindowEventArgs& e);
    virtual void OnListSelectionChanged(CWindowEventArgs& e);
    virtual void OnSortModeChanged(CWindowEventArgs& e);
    virtual void OnVertScrollbarModeChanged(CWindowEventArgs& e);
    virtual void OnHorzScrollbarModeChanged(CWindowEventArgs& e);
    virtual void OnDropListDisplayed(CWindowEventArgs& e);
    virtual void OnDropListRemoved(CWindowEventArgs& e);
    virtual void OnListSelectionAccepted(CWindowEventArgs& e);

    CEditbox* GetEditbox() const;
    CComboDropList* GetDropList() const;
    CPushButton* GetPushButton() const;
    bool IsReadOnly() const { return GetEditbox()->IsReadOnly(); }
    // The false is selectWhileReadOnly: making the combo box read-only also clears the selection
    // in the edit box.
    void SetReadOnly(bool readOnly) { GetEditbox()->SetReadOnly(readOnly, false); }
    std::uint32_t GetMaxTextLength() const { return GetEditbox()->GetMaxTextLength(); }
    // A lower limit also cuts text already present: a limit of 3 turns "abcde" into "abc".
    void SetMaxTextLength(std::uint32_t length) { GetEditbox()->SetMaxTextLength(length); }
    bool IsSortEnabled() const { return GetDropList()->IsSortEnabled(); }
    void SetSortingEnabled(bool enabled) { GetDropList()->SetSortingEnabled(enabled, true); }
    void ResetList() { GetDropList()->ResetList(); }
    void AddItem(CListboxItem* item) { GetDropList()->AddItem(item); }
    void ShowDropList();

private:
    // Fits the On methods that take a plain CWindowEventArgs, such as OnSortModeChanged, but not
    // OnActivated, whose argument type differs.
    typedef void (CCombobox::*Relay)(CWindowEventArgs&);
    // The target is a template argument, so each relayed event gets a function of its own with the
    // same signature as the Handle methods, and no table from event to method is needed.
    template <Relay relay>
    bool RelayEvent(const CEventArgs& e);
    bool HandleButtonDown(const CEventArgs& e);
    bool HandleEditboxDown(const CEventArgs& e);
    bool HandleAccepted(const CEventArgs& e);
    bool HandleEditTextChanged(const CEventArgs& e);
    void OpenAndMatch();
    void Fire(const char* name, CWindowEventArgs& e);
};

class ORVOGUI_EXPORT COrvoCombobox : public CCombobox {
public:
    COrvoCombobox(const CString& type, const CString& name) : CCombobox(type, name) {}
    void Initialise() override;
    void PopulateRenderCache() override;
};

}  // namespace ORVOGUI

/*
 * Keeps a selected flag that a completed left click flips. Clicks and the "Selected" property both
 * go through SetSelected, so redraw and event follow only a real change.
 */
#include "widgets/OrvoGUICheckbox.h"

namespace ORVOGUI {

namespace {
// Built on first use and shared by the checkboxes, since the property holds no state of its own.
CheckboxProperties::CSelected& SelectedProperty() {
    static CheckboxProperties::CSelected property;
    return property;
}
}  // namespace

CCheckbox::CCheckbox(const CString& type, const CString& name) : CButtonBase(type, name) {
    AddEvent(StringFromUTF8("CheckStateChanged"));
    AddProperty(&SelectedProperty());
}

CCheckbox::~CCheckbox() = default;

void CCheckbox::SetSelected(bool selected) {
    // Setting the current value again is silent, so a subscriber that repeats the new state does
    // not start another round of events.
    if (selected == m_bSelected) return;
    m_bSelected = selected;
    RequestRedraw();
    CWindowEventArgs args(this);
    OnSelectStateChanged(args);
}

void CCheckbox::OnSelectStateChanged(CWindowEventArgs& e) {
    FireEvent(StringFromUTF8("CheckStateChanged"), e, StringFromUTF8("Checkbox"));
}

void CCheckbox::OnMouseButtonUp(CMouseEventArgs& e) {
    // Tested before the base handler gives capture back, which clears the pushed state. A release
    // off the box keeps the selection but still counts as handled.
    if (e.m_nButton == 0 && m_bPushed) {
        if (IsTopAt(e.m_Position)) SetSelected(!m_bSelected);
        e.m_bHandled = true;
    }
    CButtonBase::OnMouseButtonUp(e);
}

bool CCheckbox::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CCheckbox") || CButtonBase::TestClassName(className);
}

namespace CheckboxProperties {

CSelected::CSelected()
    : CProperty(StringFromUTF8("Selected"),
                StringFromUTF8("Property to Get/Set the selected state of the Checkbox.  Value is either "
                               "\"True\" or \"False\"."),
                StringFromUTF8("False")) {}

CString CSelected::Get(const CPropertyReceiver* receiver) const {
    return CPropertyHelper::BoolToString(static_cast<const CCheckbox*>(receiver)->IsSelected());
}

void CSelected::Set(CPropertyReceiver* receiver, const CString& value) {
    static_cast<CCheckbox*>(receiver)->SetSelected(CPropertyHelper::StringToBool(value));
}

}  // namespace CheckboxProperties

}  // namespace ORVOGUI

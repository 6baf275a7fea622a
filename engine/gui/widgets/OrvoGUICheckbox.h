#pragma once

// The two-state toggle: a left press and release over the box flips its selected state, which
// "CheckStateChanged" (namespace "Checkbox") reports and the property "Selected" exposes.

#include "widgets/OrvoGUIButtonBase.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CCheckbox : public CButtonBase {
public:
    CCheckbox(const CString& type, const CString& name);
    ~CCheckbox() override;

    void OnMouseButtonUp(CMouseEventArgs& e) override;
    bool TestClassName(const CString& className) const override;
    virtual void OnSelectStateChanged(CWindowEventArgs& e);

    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool selected);

private:
    bool m_bSelected = false;
};

namespace CheckboxProperties {
class ORVOGUI_EXPORT CSelected : public CProperty {
public:
    CSelected();
    CString Get(const CPropertyReceiver* receiver) const override;
    void Set(CPropertyReceiver* receiver, const CString& value) override;
};
}  // namespace CheckboxProperties

}  // namespace ORVOGUI

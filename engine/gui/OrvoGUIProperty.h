#pragma once

// Named, text-valued settings. A property reads its value from and writes it into a receiver
// as text; a property set maps names to properties. Each property class has one static
// instance serving every receiver of its class, which sets do not own; a property made for one
// receiver is adopted by its set and goes with it, and one that several receivers share (those
// a look defines) is held by each set that has it, so that it stays while any of them does.

#include <cstdint>

#include "OrvoGUIColor.h"
#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CImage;

class ORVOGUI_EXPORT CPropertyReceiver {
public:
    virtual ~CPropertyReceiver();
};

class ORVOGUI_EXPORT CProperty {
public:
    CProperty(const CString& name, const CString& help, const CString& defaultValue, bool writeXml = true);
    virtual ~CProperty();

    virtual CString Get(const CPropertyReceiver* receiver) const = 0;
    virtual void Set(CPropertyReceiver* receiver, const CString& value) = 0;
    virtual bool IsDefault(const CPropertyReceiver* receiver) const;
    virtual CString GetDefault(const CPropertyReceiver* receiver) const;

    const CString& GetName() const { return m_strName; }
    const CString& GetHelp() const { return m_strHelp; }
    bool IsWrittenToXml() const { return m_bWriteXml; }

protected:
    CString m_strName;
    CString m_strHelp;
    CString m_strDefault;
    bool m_bWriteXml;
};

class ORVOGUI_EXPORT CPropertySet : public CPropertyReceiver {
public:
    CPropertySet();
    ~CPropertySet() override;
    CPropertySet(const CPropertySet&) = delete;
    CPropertySet& operator=(const CPropertySet&) = delete;

    void AddProperty(CProperty* property);
    // As AddProperty, and the set owns the property from then on (it is deleted with the set;
    // at once when the name is taken).
    void AdoptProperty(CProperty* property);
    // As AddProperty, and the set holds a reference to `holder` (the property, or what keeps it)
    // from then on.
    void ShareProperty(CProperty* property, CReferenced* holder);
    bool IsPropertyPresent(const CString& name) const;
    CString GetProperty(const CString& name) const;
    void SetProperty(const CString& name, const CString& value);
    bool IsPropertyDefault(const CString& name) const;
    // Every property of the set, in name order.
    const CMap<CString, CProperty*>& GetProperties() const { return m_Properties; }

private:
    CProperty* Find(const CString& name) const;

    CMap<CString, CProperty*> m_Properties;
    CVector<CProperty*> m_Owned;
    CVector<CRefPtr<CReferenced>> m_Shared;
};

// Text forms of property values.
class ORVOGUI_EXPORT CPropertyHelper {
public:
    // "True"/"true" and "False"/"false"; anything else reads false and is reported.
    static bool StringToBool(const CString& text);
    static CString BoolToString(bool value);
    static float StringToFloat(const CString& text);
    static CString FloatToString(float value);
    static CUVector2 StringToUVector2(const CString& text);
    static CString UVector2ToString(const CUVector2& value);
    static CURect StringToURect(const CString& text);
    static CString URectToString(const CURect& value);
    static CColor StringToColor(const CString& text);
    static CString ColorToString(const CColor& value);
    static CColorRect StringToColorRect(const CString& text);
    static CString ColorRectToString(const CColorRect& value);
    // "{{top,bottom},{left,right}}"; numbers not read stay 0.
    static CRect StringToRect(const CString& text);
    static CString RectToString(const CRect& value);
    // "set:<image set> image:<image>", each name a word of at most 127 characters. An empty or
    // incomplete text, or an unknown set or image (reported, not raised), gives no image.
    static const CImage* StringToImage(const CString& text);
    static CString ImageToString(const CImage* image);
    // Up to four hexadecimal digits; 0xFFFF when none can be read.
    static utf32 StringToCodepoint(const CString& text);
};

namespace WindowProperties {

class ORVOGUI_EXPORT CUnifiedMinSize : public CProperty {
public:
    CUnifiedMinSize();
    CString Get(const CPropertyReceiver* receiver) const override;
    void Set(CPropertyReceiver* receiver, const CString& value) override;
};

// The one instance every window adds.
ORVOGUI_EXPORT CUnifiedMinSize& UnifiedMinSize();

}  // namespace WindowProperties

}  // namespace ORVOGUI

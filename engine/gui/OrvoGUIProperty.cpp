/*
 * Keeps named properties whose values are read and written as text, and converts GUI types to and
 * from that text. A property object holds no value itself: CPropertySet finds it by name and
 * passes itself as the receiver, on which the property then works. The set distinguishes
 * properties it only refers to, ones it owns and ones kept alive through a counted holder. The
 * CPropertyHelper functions come mostly in pairs that must agree on one text form, because the
 * test for a default compares text.
 */
#include "OrvoGUIProperty.h"

#include <cstdarg>
#include <cstdio>

#include "OrvoGUIException.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"

namespace ORVOGUI {

CPropertyReceiver::~CPropertyReceiver() = default;

CProperty::CProperty(const CString& name, const CString& help, const CString& defaultValue, bool writeXml)
    : m_strName(name), m_strHelp(help), m_strDefault(defaultValue), m_bWriteXml(writeXml) {}

CProperty::~CProperty() = default;

// Compares text, not values, so a default must be spelt just as Get prints it: for a number
// printed with %f, "0.000000" matches and "0" does not.
bool CProperty::IsDefault(const CPropertyReceiver* receiver) const {
    return Get(receiver) == m_strDefault;
}
CString CProperty::GetDefault(const CPropertyReceiver*) const {
    return m_strDefault;
}

CPropertySet::CPropertySet() = default;
// Only adopted properties are deleted. Those passed to AddProperty alone belong to someone else
// and must stay alive as long as the set uses them.
CPropertySet::~CPropertySet() {
    for (CProperty* property : m_Owned) delete property;
}

// Refuses null and a name already in the set, so every pointer in the map is non-null and the
// first property of a name stays. Ownership does not change.
void CPropertySet::AddProperty(CProperty* property) {
    if (property == nullptr)
        throw CNullObjectException(StringFromUTF8("The given Property object pointer is invalid."));
    if (m_Properties.count(property->GetName()) != 0)
        throw CAlreadyExistsException(
            MakeMessage("A Property named '", property->GetName(), "' already exists in the PropertySet."));
    m_Properties.emplace(property->GetName(), property);
}

// Takes ownership from the moment of the call, also on failure: a refused property is deleted
// before the exception goes on, so the caller must not delete it again.
void CPropertySet::AdoptProperty(CProperty* property) {
    try {
        AddProperty(property);
    } catch (...) {
        delete property;
        throw;
    }
    m_Owned.push_back(property);
}

void CPropertySet::ShareProperty(CProperty* property, CReferenced* holder) {
    // The reference is taken before the add, so it is dropped again if AddProperty throws; on
    // success m_Shared keeps it for the life of the set.
    const CRefPtr<CReferenced> held(holder);
    AddProperty(property);
    m_Shared.push_back(held);
}

bool CPropertySet::IsPropertyPresent(const CString& name) const {
    return m_Properties.count(name) != 0;
}

// Never returns null: an unknown name throws, which is why the callers below use the result
// directly. IsPropertyPresent asks without throwing.
CProperty* CPropertySet::Find(const CString& name) const {
    auto it = m_Properties.find(name);
    if (it == m_Properties.end())
        throw CUnknownObjectException(
            MakeMessage("There is no Property named '", name, "' available in the set."));
    return it->second;
}

CString CPropertySet::GetProperty(const CString& name) const {
    return Find(name)->Get(this);
}
void CPropertySet::SetProperty(const CString& name, const CString& value) {
    Find(name)->Set(this, value);
}
bool CPropertySet::IsPropertyDefault(const CString& name) const {
    return Find(name)->IsDefault(this);
}

namespace {

CString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Cuts the text at 255 characters. The longest form here, a CURect, has 17 characters of
// punctuation, which leaves 238 for its eight numbers.
CString Format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return StringFromUTF8(text);
}

}  // namespace

// Accepts just these two spellings of each value; "TRUE" or "1" prints the debug message and gives
// false.
bool CPropertyHelper::StringToBool(const CString& text) {
    if (StringEqualsText(text, "True") || StringEqualsText(text, "true")) return true;
    if (StringEqualsText(text, "False") || StringEqualsText(text, "false")) return false;
    DebugPrint("GUI: CPropertyHelper::StringToBool - Missing the valid string of bool value.");
    return false;
}

CString CPropertyHelper::BoolToString(bool value) {
    return StringFromUTF8(value ? "True" : "False");
}

// Text that does not start with a number leaves the 0 set beforehand.
float CPropertyHelper::StringToFloat(const CString& text) {
    float value = 0.0f;
    std::sscanf(StringToUTF8(text), "%f", &value);
    return value;
}

// Six decimals are kept, so 0.0000001 is written as "0.000000" and reads back as 0.
CString CPropertyHelper::FloatToString(float value) {
    return Format("%f", value);
}

// Each pair is scale, then offset: "{{0.5,10},{1,-4}}" gives x half the scale plus 10 and y the
// full scale minus 4. Scanning stops at the first mismatch, and the numbers not reached stay 0.
CUVector2 CPropertyHelper::StringToUVector2(const CString& text) {
    float v[4] = {0, 0, 0, 0};
    std::sscanf(StringToUTF8(text), "{{%f,%f},{%f,%f}}", &v[0], &v[1], &v[2], &v[3]);
    return CUVector2(CUDim(v[0], v[1]), CUDim(v[2], v[3]));
}

CString CPropertyHelper::UVector2ToString(const CUVector2& value) {
    return Format("{{%f,%f},{%f,%f}}", value.x.scale, value.x.offset, value.y.scale, value.y.offset);
}

CURect CPropertyHelper::StringToURect(const CString& text) {
    float v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::sscanf(StringToUTF8(text), "{{%f,%f},{%f,%f},{%f,%f},{%f,%f}}", &v[0], &v[1], &v[2], &v[3], &v[4],
                &v[5], &v[6], &v[7]);
    return CURect(CUVector2(CUDim(v[0], v[1]), CUDim(v[2], v[3])),
                  CUVector2(CUDim(v[4], v[5]), CUDim(v[6], v[7])));
}

CString CPropertyHelper::URectToString(const CURect& value) {
    return Format("{{%f,%f},{%f,%f},{%f,%f},{%f,%f}}", value.min.x.scale, value.min.x.offset,
                  value.min.y.scale, value.min.y.offset, value.max.x.scale, value.max.x.offset,
                  value.max.y.scale, value.max.y.offset);
}

// Reads up to eight hex digits as alpha, red, green, blue: "80FF0000" is red at about half alpha.
// Shorter text fills from the low end, so "FF" is blue with alpha 0. Without any hex digit the
// result is opaque black.
CColor CPropertyHelper::StringToColor(const CString& text) {
    unsigned argb = 0xFF000000u;
    std::sscanf(StringToUTF8(text), "%8X", &argb);
    return CColor(std::uint32_t(argb));
}

CString CPropertyHelper::ColorToString(const CColor& value) {
    return Format("%.8X", unsigned(value.GetARGB()));
}

// The labels must come in this order. Where the text stops matching, the corners not yet read stay
// opaque black.
CColorRect CPropertyHelper::StringToColorRect(const CString& text) {
    unsigned c[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    std::sscanf(StringToUTF8(text), "tl:%8X tr:%8X bl:%8X br:%8X", &c[0], &c[1], &c[2], &c[3]);
    return CColorRect(CColor(std::uint32_t(c[0])), CColor(std::uint32_t(c[1])), CColor(std::uint32_t(c[2])),
                      CColor(std::uint32_t(c[3])));
}

CString CPropertyHelper::ColorRectToString(const CColorRect& value) {
    return Format("tl:%.8X tr:%.8X bl:%.8X br:%.8X", unsigned(value.m_TopLeft.GetARGB()),
                  unsigned(value.m_TopRight.GetARGB()), unsigned(value.m_BottomLeft.GetARGB()),
                  unsigned(value.m_BottomRight.GetARGB()));
}

// The order is top, bottom, left, right, unlike the x-then-y order of the unified types;
// RectToString writes the same order.
CRect CPropertyHelper::StringToRect(const CString& text) {
    CRect rect;
    std::sscanf(StringToUTF8(text), "{{%f,%f},{%f,%f}}", &rect.top, &rect.bottom, &rect.left, &rect.right);
    return rect;
}

CString CPropertyHelper::RectToString(const CRect& value) {
    return Format("{{%f,%f},{%f,%f}}", value.top, value.bottom, value.left, value.right);
}

// Returns null for empty, malformed or unknown names, so a bad text does not throw
// CUnknownObjectException to the caller. Each name ends at the first white space, and 127
// characters plus the terminator fill its array.
const CImage* CPropertyHelper::StringToImage(const CString& text) {
    if (text.empty()) return nullptr;
    char set[128] = {}, image[128] = {};
    if (std::sscanf(StringToUTF8(text), "set:%127s image:%127s", set, image) != 2) return nullptr;
    try {
        return CImageSetManager::GetSingleton()
            .GetImageSet(StringFromUTF8(set))
            ->GetImage(StringFromUTF8(image));
    } catch (const CUnknownObjectException& e) {
        DebugPrintString(e.GetMessage());
        return nullptr;
    }
}

// A null image becomes empty text, which StringToImage turns back into null.
CString CPropertyHelper::ImageToString(const CImage* image) {
    if (image == nullptr) return CString();
    CString text = StringFromUTF8("set:") + image->GetImageSet()->GetName();
    text += StringFromUTF8(" image:");
    return text + image->GetName();
}

// Reads at most four hex digits, so "0041" gives 0x41 and a fifth digit is ignored. Text with no
// hex digit gives 0xFFFF.
utf32 CPropertyHelper::StringToCodepoint(const CString& text) {
    unsigned codepoint = 0xFFFFu;
    std::sscanf(StringToUTF8(text), "%4X", &codepoint);
    return utf32(codepoint);
}

namespace WindowProperties {

// The default is written with six decimals because that is how UVector2ToString prints zeros; any
// other spelling would make IsDefault fail for a zero size.
CUnifiedMinSize::CUnifiedMinSize()
    : CProperty(
          StringFromUTF8("UnifiedMinSize"),
          StringFromUTF8("Property to Get/Set the windows unified minimum size.  Value is a \"CUVector2\"."),
          StringFromUTF8("{{0.000000,0.000000},{0.000000,0.000000}}")) {}

// The cast is unchecked, so this property may only be added to the set of a CWindow.
CString CUnifiedMinSize::Get(const CPropertyReceiver* receiver) const {
    return CPropertyHelper::UVector2ToString(static_cast<const CWindow*>(receiver)->GetMinSize());
}

void CUnifiedMinSize::Set(CPropertyReceiver* receiver, const CString& value) {
    static_cast<CWindow*>(receiver)->SetMinSize(CPropertyHelper::StringToUVector2(value));
}

// One instance can serve all windows, as the size lives in the receiver. Being a static, it must
// be added with AddProperty and not AdoptProperty, which would delete it.
CUnifiedMinSize& UnifiedMinSize() {
    static CUnifiedMinSize instance;
    return instance;
}

}  // namespace WindowProperties

}  // namespace ORVOGUI

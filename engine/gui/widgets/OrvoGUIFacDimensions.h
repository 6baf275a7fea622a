#pragma once

// Look dimensions: small expression trees that compute one pixel value from a constant, a
// unified value, an image's metrics, a window's geometry, a font's metrics or a window
// property, chained with + - * / (right-associative: A + (B * C)). Four dimensions make an
// area. Looks can also define properties of their own, kept as user strings of the window,
// or linked to a property of a child window. Texts of the look documents convert to the
// enumerations here; unknown texts give the default value, never an error.

#include <cstdint>

#include "OrvoGUIProperty.h"

namespace ORVOGUI {

class CWindow;

enum EDimensionType {
    E_DT_LEFT_EDGE,
    E_DT_X_POSITION,
    E_DT_TOP_EDGE,
    E_DT_Y_POSITION,
    E_DT_RIGHT_EDGE,
    E_DT_BOTTOM_EDGE,
    E_DT_WIDTH,
    E_DT_HEIGHT,
    E_DT_X_OFFSET,
    E_DT_Y_OFFSET,
    E_DT_INVALID
};
enum EDimOperator { E_DOP_NOOP, E_DOP_ADD, E_DOP_SUBTRACT, E_DOP_MULTIPLY, E_DOP_DIVIDE };
enum EFontMetricType { E_FMT_LINE_SPACING, E_FMT_BASELINE, E_FMT_HORZ_EXTENT };
enum EFrameImageComponent {
    E_FIC_BACKGROUND,
    E_FIC_TOP_LEFT_CORNER,
    E_FIC_TOP_RIGHT_CORNER,
    E_FIC_BOTTOM_LEFT_CORNER,
    E_FIC_BOTTOM_RIGHT_CORNER,
    E_FIC_LEFT_EDGE,
    E_FIC_RIGHT_EDGE,
    E_FIC_TOP_EDGE,
    E_FIC_BOTTOM_EDGE,
    E_FIC_COUNT
};
// Image formatting: vertical top/centre/bottom, horizontal left/centre/right, then both
// stretched and tiled.
enum EImageFormatting { E_IF_NEAR, E_IF_CENTRE, E_IF_FAR, E_IF_STRETCHED, E_IF_TILED };

namespace FacText {
ORVOGUI_EXPORT std::uint32_t DimensionType(const CString& text);
ORVOGUI_EXPORT std::uint32_t DimOperator(const CString& text);
ORVOGUI_EXPORT std::uint32_t FontMetric(const CString& text);
ORVOGUI_EXPORT std::uint32_t FrameImage(const CString& text);
ORVOGUI_EXPORT std::uint32_t VertImageFormat(const CString& text);
ORVOGUI_EXPORT std::uint32_t HorzImageFormat(const CString& text);
ORVOGUI_EXPORT std::uint32_t VertAlignment(const CString& text);
ORVOGUI_EXPORT std::uint32_t HorzAlignment(const CString& text);
ORVOGUI_EXPORT std::uint32_t HorzTextFormat(const CString& text);
}  // namespace FacText

class ORVOGUI_EXPORT CBaseDim {
public:
    ORVO_HEAP_OPERATORS
    CBaseDim() = default;
    CBaseDim(const CBaseDim&) = delete;
    CBaseDim& operator=(const CBaseDim&) = delete;
    virtual ~CBaseDim();

    float GetValue(const CWindow& window) const;
    float GetValue(const CWindow& window, const CRect& container) const;
    float GetValue() const;
    CBaseDim* Clone() const;

    std::uint32_t GetOperator() const { return m_nOperator; }
    void SetOperator(std::uint32_t op) { m_nOperator = op; }
    const CBaseDim* GetOperand() const { return m_pOperand; }
    // Keeps a clone of the operand (null clears it).
    void SetOperand(const CBaseDim* operand);

protected:
    virtual float GetValue_impl(const CWindow& window, const CRect& container) const = 0;
    virtual float GetValue_impl(const CWindow& window) const = 0;
    virtual float GetValue_impl() const = 0;
    virtual CBaseDim* Clone_impl() const = 0;

private:
    float Apply(float value, float operand) const;

    std::uint32_t m_nOperator = E_DOP_NOOP;
    CBaseDim* m_pOperand = nullptr;
};

class ORVOGUI_EXPORT CAbsoluteDim : public CBaseDim {
public:
    explicit CAbsoluteDim(float value) : m_fValue(value) {}

protected:
    float GetValue_impl(const CWindow&, const CRect&) const override { return m_fValue; }
    float GetValue_impl(const CWindow&) const override { return m_fValue; }
    float GetValue_impl() const override { return m_fValue; }
    CBaseDim* Clone_impl() const override;

private:
    float m_fValue;
};

class ORVOGUI_EXPORT CUnifiedDim : public CBaseDim {
public:
    CUnifiedDim(const CUDim& value, std::uint32_t type) : m_Value(value), m_nType(type) {}

protected:
    float GetValue_impl(const CWindow& window, const CRect& container) const override;
    float GetValue_impl(const CWindow& window) const override;
    float GetValue_impl() const override;
    CBaseDim* Clone_impl() const override;

private:
    float Against(float width, float height) const;
    CUDim m_Value;
    std::uint32_t m_nType;
};

class ORVOGUI_EXPORT CImageDim : public CBaseDim {
public:
    CImageDim(const CString& imageSet, const CString& image, std::uint32_t type)
        : m_strImageSet(imageSet), m_strImage(image), m_nType(type) {}

protected:
    float GetValue_impl(const CWindow& window, const CRect&) const override { return GetValue(window); }
    float GetValue_impl(const CWindow&) const override { return GetValue_impl(); }
    float GetValue_impl() const override;
    CBaseDim* Clone_impl() const override;

private:
    CString m_strImageSet, m_strImage;
    std::uint32_t m_nType;
};

class ORVOGUI_EXPORT CWidgetDim : public CBaseDim {
public:
    CWidgetDim(const CString& suffix, std::uint32_t type) : m_strSuffix(suffix), m_nType(type) {}

protected:
    float GetValue_impl(const CWindow& window, const CRect&) const override { return GetValue(window); }
    float GetValue_impl(const CWindow& window) const override;
    float GetValue_impl() const override;
    CBaseDim* Clone_impl() const override;

private:
    CString m_strSuffix;
    std::uint32_t m_nType;
};

class ORVOGUI_EXPORT CFontDim : public CBaseDim {
public:
    CFontDim(const CString& suffix, const CString& font, const CString& text, std::uint32_t metric,
             float padding)
        : m_strSuffix(suffix), m_strFont(font), m_strText(text), m_nMetric(metric), m_fPadding(padding) {}

protected:
    float GetValue_impl(const CWindow& window, const CRect&) const override { return GetValue(window); }
    float GetValue_impl(const CWindow& window) const override;
    float GetValue_impl() const override;
    CBaseDim* Clone_impl() const override;

private:
    CString m_strSuffix, m_strFont, m_strText;
    std::uint32_t m_nMetric;
    float m_fPadding;
};

class ORVOGUI_EXPORT CPropertyDim : public CBaseDim {
public:
    CPropertyDim(const CString& suffix, const CString& property)
        : m_strSuffix(suffix), m_strProperty(property) {}

protected:
    float GetValue_impl(const CWindow& window, const CRect&) const override { return GetValue(window); }
    float GetValue_impl(const CWindow& window) const override;
    float GetValue_impl() const override;
    CBaseDim* Clone_impl() const override;

private:
    CString m_strSuffix, m_strProperty;
};

// One slot of an area: an owned dimension tree (copied deeply) and the slot's type.
class ORVOGUI_EXPORT CFacDimension {
public:
    CFacDimension() = default;
    CFacDimension(const CBaseDim* dim, std::uint32_t type)
        : m_pDim(dim ? dim->Clone() : nullptr), m_nType(type) {}
    CFacDimension(const CFacDimension& other);
    CFacDimension& operator=(const CFacDimension& other);
    ~CFacDimension();

    const CBaseDim* GetBaseDimension() const { return m_pDim; }
    std::uint32_t GetDimensionType() const { return m_nType; }

private:
    CBaseDim* m_pDim = nullptr;
    std::uint32_t m_nType = E_DT_INVALID;
};

class ORVOGUI_EXPORT CFacArea {
public:
    CFacDimension m_Left, m_Top, m_RightOrWidth, m_BottomOrHeight;
    CString m_strAreaProperty;

    CRect GetPixelRect(const CWindow& window) const;
    CRect GetPixelRect(const CWindow& window, const CRect& container) const;

private:
    CRect Evaluate(const CWindow& window) const;
    CRect Evaluate(const CWindow& window, const CRect& container) const;
    // Moves the rectangle by the window's offset for this area, when it holds one.
    CRect Offset(const CWindow& window, CRect rect) const;
};

// A window found from a name suffix: the window itself for an empty suffix.
ORVOGUI_EXPORT const CWindow& FacTargetWindow(const CWindow& window, const CString& suffix);

// A look's definitions are shared by the look (and its copies) and every window that took it.
class ORVOGUI_EXPORT CPropertyDefinitionBase : public CProperty, public CReferenced {
public:
    CPropertyDefinitionBase(const CString& name, const CString& help, const CString& initial, bool redraw,
                            bool layout)
        : CProperty(name, help, initial), m_bRedrawOnWrite(redraw), m_bLayoutOnWrite(layout) {}
    void Set(CPropertyReceiver* receiver, const CString& value) override;
    void SetNotify(bool notify) const { m_bNotify = notify; }
    virtual int GetKind() const = 0;

private:
    mutable bool m_bNotify = true;
    bool m_bRedrawOnWrite;
    bool m_bLayoutOnWrite;
};

class ORVOGUI_EXPORT CPropertyDefinition : public CPropertyDefinitionBase {
public:
    CPropertyDefinition(const CString& name, const CString& initial, bool redraw, bool layout);
    CString Get(const CPropertyReceiver* receiver) const override;
    void Set(CPropertyReceiver* receiver, const CString& value) override;
    int GetKind() const override { return 1; }
    const CString& GetUserStringKey() const { return m_strUserKey; }

private:
    CString m_strUserKey;
};

class ORVOGUI_EXPORT CPropertyLinkDefinition : public CPropertyDefinitionBase {
public:
    CPropertyLinkDefinition(const CString& name, const CString& suffix, const CString& target,
                            const CString& initial, bool redraw, bool layout);
    CString Get(const CPropertyReceiver* receiver) const override;
    void Set(CPropertyReceiver* receiver, const CString& value) override;
    int GetKind() const override { return 2; }

private:
    const CString& TargetProperty() const { return m_strTarget.empty() ? m_strName : m_strTarget; }
    CString m_strSuffix;
    CString m_strTarget;
};

}  // namespace ORVOGUI

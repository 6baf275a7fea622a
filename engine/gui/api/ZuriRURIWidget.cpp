// The widget handle's text, font, property, look, event, geometry and state members.

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "OrvoGUIEvent.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIProperty.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindow.h"
#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIRun.h"
#include "widgets/OrvoGUIFacDimensions.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ZURIRURI {

namespace {

const char* const kSource = "ZuriRURIMain";

ORVOGUI::CString Gui(const char* text) {
    return ORVOGUI::StringFromUTF8(text);
}

// Measures up to the terminating zero, so the text must not be null: SetTextW tests for that
// inside its work, and InsertTextW refuses a null before it gets here.
ORVOGUI::CString GuiWide(const unsigned short* text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return ORVOGUI::StringFromUTF16(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

// Turns a position in UTF-16 units into an index in code points, which is how CString is indexed.
// Take "a", one code point above 0xFFFF, then "b": position 3 spends 1 and 2 units and gives index
// 2, just before "b". Position 2 falls inside the pair and also gives 2, so a pair is never split.
std::size_t PointIndexOf(const ORVOGUI::CString& text, std::size_t units) {
    std::size_t index = 0;
    while (units > 0 && index < text.size()) {
        units -= text[index] > 0xFFFF && units >= 2 ? 2 : 1;
        ++index;
    }
    // Units left over once the text is used up push the result past its size, which is how
    // InsertAt recognises a bad position. With the three code points above (4 units), position 5
    // leaves 1 unit and returns 3 + 1 = 4.
    return index + units;
}

// A host may hand a reference made from a null pointer; its address is tested where the
// compiler cannot assume it is not null.
__attribute__((noinline)) bool IsNullAddress(const void* address) {
    return address == nullptr;
}

// Reads "set:<name> image:<name>" (each at most 127 characters); false when either is missing.
bool ReadImageNames(const char* value, char (&set)[128], char (&image)[128]) {
    // Each name ends at the first white space, and the width of 127 leaves room for the
    // terminator. The buffers may be partly written when this returns false, so callers read them
    // only after true.
    return value != nullptr && std::sscanf(value, "set:%127s image:%127s", set, image) == 2;
}

}  // namespace

// ---- Text ----
//
// Every conversion of a host text happens inside the guarded work: a text the GUI refuses (one
// too long to convert, say) is reported like any other failure and leaves the window as it was.

namespace {

void ApplyText(ORVOGUI::CWindow& window, const ORVOGUI::CString& text, bool append) {
    if (append)
        window.AppendText(text);
    else
        window.SetText(text);
}

void InsertAt(ORVOGUI::CWindow& window, unsigned position, const ORVOGUI::CString& text) {
    const std::size_t index = PointIndexOf(window.GetText(), position);
    // An index equal to the size is allowed and appends. Anything beyond throws before the window
    // is touched, and Run's std::exception branch turns that into a report and an error on the
    // handle.
    if (index > window.GetText().size())
        throw std::out_of_range("basic_string::insert: position out of range");
    window.InsertText(index, text);
}

}  // namespace

void CWidget::SetText(const char* text, bool append) {
    // Run takes its result type from the neutral value and returns what the work returns, so
    // members without a result pass a dummy 0 and return 0 from the lambda.
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        ApplyText(window, Gui(text), append);
        return 0;
    });
}

void CWidget::SetTextW(const unsigned short* text, bool append) {
    // A null wide text is the empty text, as a null narrow one.
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        ApplyText(window, text != nullptr ? GuiWide(text) : ORVOGUI::CString(), append);
        return 0;
    });
}

void CWidget::InsertText(unsigned position, const char* text) {
    // Unlike SetText, a null text is refused here, not read as empty. This path never enters Run,
    // so it has to clear the previous error itself before it refuses.
    if (text == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        InsertAt(window, position, Gui(text));
        return 0;
    });
}

void CWidget::InsertTextW(unsigned position, const unsigned short* text) {
    if (text == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        InsertAt(window, position, GuiWide(text));
        return 0;
    });
}

const char* CWidget::GetText() {
    // The cast fixes Run's result type as const char*; a bare nullptr would make it
    // std::nullptr_t, which the lambda's result cannot convert to.
    return Run(__LINE__, static_cast<const char*>(nullptr),
               [&](ORVOGUI::CWindow& window) { return ORVOGUI::StringToUTF8(window.GetText()); });
}

const unsigned short* CWidget::GetTextW() {
    // The GUI keeps its texts as code points: the UTF-16 form lives with the handle's slot
    // until the next GetTextW on the same window or the window's end.
    return Run(__LINE__, static_cast<const unsigned short*>(nullptr), [&](ORVOGUI::CWindow& window) {
        // The string belongs to the handle table and not to this call, so the pointer returned
        // below outlives the lambda. Assigning to it again overwrites the text that earlier
        // callers still point at.
        std::u16string& wide = internal::CHandleTable::Get().WideText(m_hWindow);
        wide = ORVOGUI::StringToUTF16(window.GetText());
        return reinterpret_cast<const unsigned short*>(wide.c_str());
    });
}

// Counts UTF-16 units without the terminator, the same measure that InsertText uses for positions:
// "a" followed by one code point above 0xFFFF gives 1 + 2 = 3. Passing the result back as a
// position therefore appends.
unsigned CWidget::GetTextLen() {
    ClearErr();
    ORVOGUI::CWindow* window = Window();
    if (window == nullptr) {
        Refuse();
        return 0;
    }
    unsigned units = 0;
    for (ORVOGUI::utf32 cp : window->GetText()) units += cp > 0xFFFF ? 2 : 1;
    return units;
}

// The value -1 covers a refused handle, a failure in the work and a window for which no font is
// found. An extent of 0 is a real measurement.
float CWidget::GetTextExtent() {
    return Run(__LINE__, -1.0f, [&](ORVOGUI::CWindow& window) {
        const ORVOGUI::CFont* font = window.GetFont(true);
        return font != nullptr ? ORVOGUI::TextExtent(*font, window.GetText()) : -1.0f;
    });
}

void CWidget::SetFont(const char* name) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetFont(Gui(name));
        return 0;
    });
}

const char* CWidget::GetFontName() {
    return Run(__LINE__, static_cast<const char*>(nullptr), [&](ORVOGUI::CWindow& window) -> const char* {
        const ORVOGUI::CFont* font = window.GetFont(false);
        // A window that yields no font of its own reports the system's default font. The result is
        // null only when that is absent too, or when Run gives its neutral value.
        if (font == nullptr) font = ORVOGUI::CSystem::GetSingleton().GetDefaultFont();
        return font != nullptr ? ORVOGUI::StringToUTF8(font->GetName()) : nullptr;
    });
}

// ---- Properties and look ----

void CWidget::SetProperty(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetProperty(Gui(name), Gui(value));
        return 0;
    });
}

const char* CWidget::GetProperty(const char* name) {
    if (name == nullptr) {
        ClearErr();
        Refuse();
        return nullptr;
    }
    return Run(__LINE__, static_cast<const char*>(nullptr), [&](ORVOGUI::CWindow& window) {
        return ORVOGUI::StringToUTF8(window.GetProperty(Gui(name)));
    });
}

// Counts just the properties whose object is a CPropertyDefinitionBase and skips the others. The
// index given to the callback runs over the counted ones, starting at 0, so it is not a position
// in GetProperties.
unsigned CWidget::GetDynamicPropertyNum(ENUM_CB_FUNCP callback) {
    return Run(__LINE__, 0u, [&](ORVOGUI::CWindow& window) {
        unsigned count = 0;
        for (const auto& entry : window.GetProperties()) {
            if (dynamic_cast<const ORVOGUI::CPropertyDefinitionBase*>(entry.second) == nullptr) continue;
            const unsigned index = count++;
            // The count has already been raised here, so the entry at which the callback stops is
            // included: a false at index 2 returns 3. Without a callback the loop runs to the end
            // and gives the full number.
            if (callback != nullptr &&
                !callback(const_cast<char*>(ORVOGUI::StringToUTF8(entry.first)), index))
                break;
        }
        return count;
    });
}

void* CWidget::GetTextureByProperty(const char* property, STexUV* uv) {
    if (property == nullptr) {
        ClearErr();
        Refuse();
        return nullptr;
    }
    char set[128], image[128];
    // The names are copied into the local buffers while the work runs, so the lookup after Run no
    // longer depends on the property's converted text. A value that does not have the set and
    // image form gives false without an error being set by this member.
    const bool named = Run(__LINE__, false, [&](ORVOGUI::CWindow& window) {
        return ReadImageNames(ORVOGUI::StringToUTF8(window.GetProperty(Gui(property))), set, image);
    });
    return named ? ZURIRURI::GetTexture(set, image, uv) : nullptr;
}

CTexImage CWidget::GetTextureImageByProperty(const char* property) {
    CTexImage texture;
    if (property == nullptr) {
        ClearErr();
        Refuse();
        return texture;
    }
    char set[128], image[128];
    const bool named = Run(__LINE__, false, [&](ORVOGUI::CWindow& window) {
        return ReadImageNames(ORVOGUI::StringToUTF8(window.GetProperty(Gui(property))), set, image);
    });
    // Connect is called only when both names were read; on every other path the caller gets the
    // default-constructed image.
    if (named) texture.Connect(set, image);
    return texture;
}

// The index counts within one list of the imagery section, texts or images depending on the flag,
// so text 0 and image 0 are different areas. A null section is refused before Run.
bool CWidget::SetCompAreaOfs(const ORVOGUI::CVector2& offset, const char* section, unsigned index,
                             bool text) {
    if (section == nullptr) {
        ClearErr();
        Refuse();
        return false;
    }
    return Run(__LINE__, false, [&](ORVOGUI::CWindow& window) {
        // A look attached to the window takes precedence; otherwise the manager finds one by the
        // window's look name. It is handled by address because the area chosen below is looked up
        // in it and both are passed to the window together.
        const ORVOGUI::CWidgetLookFeel* look = window.GetLook();
        if (look == nullptr)
            look = &ORVOGUI::CWidgetLookManager::GetSingleton().GetWidgetLook(window.GetLookNFeel());
        const ORVOGUI::CImagerySection& imagery = ORVOGUI::GetImagerySection(*look, Gui(section));
        const ORVOGUI::CFacArea* area;
        if (text) {
            ORVOGUI_ASSERT(index < imagery.m_Texts.size());
            area = &imagery.m_Texts[index].m_Area;
        } else {
            ORVOGUI_ASSERT(index < imagery.m_Images.size());
            area = &imagery.m_Images[index].m_Area;
        }
        // The window is given a pointer to the area entry, not a copy of its values, so the entry
        // must be the one found through this same look.
        window.SetCompAreaOfs(*look, area, offset);
        return true;
    });
}

bool CWidget::SetImgCompAreaOfs(const ORVOGUI::CVector2& offset, char* section, unsigned index) {
    return SetCompAreaOfs(offset, section, index, false);
}

bool CWidget::SetTxtCompAreaOfs(const ORVOGUI::CVector2& offset, char* section, unsigned index) {
    return SetCompAreaOfs(offset, section, index, true);
}

void CWidget::ClearCompAreaOfs() {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.ClearCompAreaOfs();
        return 0;
    });
}

void CWidget::SetMandatoryStateImagery(const char* name) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetMandatoryStateImagery(Gui(name));
        return 0;
    });
}

// ---- Event subscriptions ----

void CWidget::SubscribeEvent(const char* event, const ORVOGUI::CEventFunctor& functor) {
    if (IsNullAddress(&functor)) {
        ClearErr();
        Refuse();
        return;
    }
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        // The holder owns the binder before the event name is converted, so an exception from the
        // conversion or from subscribing releases it instead of leaking it.
        ORVOGUI::CRefPtr<ORVOGUI::CSubscriberInterface> holder(
            new ORVOGUI::CFunctorBinder(const_cast<ORVOGUI::CEventFunctor*>(&functor)));
        window.SubscribeEvent(Gui(event), holder.Get());
        return 0;
    });
}

void CWidget::SubscribeEvent(const char* event, EVENT_FUNCP function) {
    if (event == nullptr || function == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        ORVOGUI::CRefPtr<ORVOGUI::CSubscriberInterface> holder(new ORVOGUI::CSimpleFuncBinder(function));
        window.SubscribeEvent(Gui(event), holder.Get());
        return 0;
    });
}

void CWidget::SubscribeEvent(const char* event, const char* scriptSet, const char* script,
                             const char* function) {
    if (event == nullptr || scriptSet == nullptr || script == nullptr || function == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    // This form always fails on a live window: the throw goes to Run, which reports it and sets
    // the error. The explicit int is needed because a body that only throws would be deduced as
    // void, which Run could not return as its result.
    Run(__LINE__, 0, [&](ORVOGUI::CWindow&) -> int {
        throw ORVOGUI::CUnknownObjectException(
            ORVOGUI::MakeMessage("CScriptSetManager::GetScriptSet - No ScriptSet named '", Gui(scriptSet),
                                 "' is present in the system."));
    });
}

// ---- Geometry ----

namespace {

// Gives the size that absolute pixels are divided by. Width and height are checked separately,
// each with the caller's line, and the negated comparison also catches a value that is not a
// number. The check does not replace the size; Fraction deals with a base that is not above 0.
ORVOGUI::CSize BaseSize(const ORVOGUI::CWindow& window, int line) {
    const ORVOGUI::CSize size = window.GetParentPixelSize();
    if (!(size.width > 0.0f)) internal::SoftCheck(kSource, line);
    if (!(size.height > 0.0f)) internal::SoftCheck(kSource, line);
    return size;
}

// A pixel value as a fraction of base; never infinite or undefined (0 when base is not above 0).
float Fraction(float value, float base) {
    return base > 0.0f ? value / base : 0.0f;
}

}  // namespace

// The values are fractions of the parent, so 0.5 is half its width or height. The pixel offsets
// are set to 0, which is the form GetPosition expects when it reads relative values.
void CWidget::SetRelativePosition(float x, float y) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetPosition(ORVOGUI::CUVector2(ORVOGUI::CUDim(x, 0.0f), ORVOGUI::CUDim(y, 0.0f)));
        return 0;
    });
}

void CWidget::SetRelativeSize(float w, float h) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetSize(ORVOGUI::CUVector2(ORVOGUI::CUDim(w, 0.0f), ORVOGUI::CUDim(h, 0.0f)));
        return 0;
    });
}

void CWidget::SetPosition(float x, float y, bool absolute) {
    if (!absolute) return SetRelativePosition(x, y);
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        ORVOGUI::CVector2 point(x, y);
        // An absolute point is in screen coordinates and must be made local to the parent before
        // it is divided by the parent's size. Without a parent it is used as it is. A local point
        // of (100, 50) in a base of 400 by 200 is stored as (0.25, 0.25).
        if (window.GetParent() != nullptr) point = ORVOGUI::ScreenToWindow(*window.GetParent(), point);
        const ORVOGUI::CSize base = BaseSize(window, __LINE__);
        window.SetPosition(ORVOGUI::CUVector2(ORVOGUI::CUDim(Fraction(point.x, base.width), 0.0f),
                                              ORVOGUI::CUDim(Fraction(point.y, base.height), 0.0f)));
        return 0;
    });
}

bool CWidget::KeepInsideDisplay() {
    // False is also the neutral value, so a refused handle or a failure looks the same as a false
    // from the window; only the handle's error separates them.
    return Run(__LINE__, false, [](ORVOGUI::CWindow& window) { return window.KeepInsideDisplay(); });
}

void CWidget::SetSize(float w, float h, bool absolute) {
    if (!absolute) return SetRelativeSize(w, h);
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        // A size has no origin, so unlike SetPosition nothing is converted from the screen first.
        // For 200 by 150 in a base of 800 by 600 both fractions are 0.25; a base width of 0 stores
        // a width of 0.
        const ORVOGUI::CSize base = BaseSize(window, __LINE__);
        window.SetSize(ORVOGUI::CUVector2(ORVOGUI::CUDim(Fraction(w, base.width), 0.0f),
                                          ORVOGUI::CUDim(Fraction(h, base.height), 0.0f)));
        return 0;
    });
}

ORVOGUI::CVector2 CWidget::GetPosition(bool absolute) {
    return Run(__LINE__, ORVOGUI::CVector2(), [&](ORVOGUI::CWindow& window) {
        if (absolute) {
            // The absolute form reads the unclipped rectangle, so a window partly cut off by its
            // parent still reports its full corner.
            const ORVOGUI::CRect rect = window.GetUnclippedPixelRect();
            return ORVOGUI::CVector2(rect.left, rect.top);
        }
        const ORVOGUI::CUVector2& position = window.GetArea().min;
        // The setters of this handle store pure fractions, so an offset other than 0 was set by
        // other means and is flagged. The sum below is a plain fraction only while the offset is
        // 0.
        if (position.x.offset != 0.0f) internal::SoftCheck(kSource, __LINE__);
        if (position.y.offset != 0.0f) internal::SoftCheck(kSource, __LINE__);
        return ORVOGUI::CVector2(position.x.scale + position.x.offset, position.y.scale + position.y.offset);
    });
}

ORVOGUI::CSize CWidget::GetSize(bool absolute) {
    return Run(__LINE__, ORVOGUI::CSize(), [&](ORVOGUI::CWindow& window) {
        if (absolute) {
            const ORVOGUI::CRect rect = window.GetUnclippedPixelRect();
            return ORVOGUI::CSize(rect.Width(), rect.Height());
        }
        // The extent is derived from the area's two corners, so its offset is also 0 when both
        // corners carry the same offset. As in GetPosition, the sum is a pure fraction only in
        // that case.
        const ORVOGUI::CUVector2 size = window.GetArea().GetSize();
        if (size.x.offset != 0.0f) internal::SoftCheck(kSource, __LINE__);
        if (size.y.offset != 0.0f) internal::SoftCheck(kSource, __LINE__);
        return ORVOGUI::CSize(size.x.scale + size.x.offset, size.y.scale + size.y.offset);
    });
}

void CWidget::SetBasePointAlignment(ORVOGUI::EBasePoint point) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetBasePointAlignment(point);
        return 0;
    });
}

ORVOGUI::EBasePoint CWidget::GetBasePointAlignment() {
    // Works like the flag members below: it tests the handle and reads directly, without Run's
    // exception handling.
    ClearErr();
    ORVOGUI::CWindow* window = Window();
    if (window == nullptr) {
        Refuse();
        return ORVOGUI::E_BP_NONE;
    }
    return window->GetBasePointAlignment();
}

// ---- Order and state ----

// The pure flag reads and writes raise nothing: they only test the handle.
#define ZURI_FLAG_MEMBER(signature, neutral, body) \
    signature {                                    \
        ClearErr();                                \
        ORVOGUI::CWindow* window = Window();       \
        if (window == nullptr) {                   \
            Refuse();                              \
            return neutral;                        \
        }                                          \
        body;                                      \
    }

// Members without a result leave the neutral argument empty, which turns the refusal into a bare
// return. Among the others, -1 for the alpha lies outside the 0 to 1 that SetAlpha accepts, so it
// cannot be mistaken for a value set there.
ZURI_FLAG_MEMBER(void CWidget::SetRiseOnClick(bool rise, bool stopRise), ,
                 window->SetRiseOnClick(rise, stopRise))
ZURI_FLAG_MEMBER(bool CWidget::IsRiseOnClick(bool throughParent), false,
                 return !throughParent || window->GetParent() == nullptr
                            ? window->IsRiseOnClick()
                            : window->IsRiseOnClick() || !window->IsRiseParentBlocked())
ZURI_FLAG_MEMBER(void CWidget::SetZOrderingEnabled(bool enabled), , window->SetZOrderingEnabled(enabled))
ZURI_FLAG_MEMBER(bool CWidget::IsZOrderingEnabled(), false, return window->IsZOrderingEnabled())
ZURI_FLAG_MEMBER(bool CWidget::IsClippedByParent(), false, return window->IsClippedByParent())
ZURI_FLAG_MEMBER(bool CWidget::IsAlwaysOnTop(), false, return window->IsAlwaysOnTop())
ZURI_FLAG_MEMBER(float CWidget::GetAlpha(), -1.0f, return window->GetAlpha())
ZURI_FLAG_MEMBER(int CWidget::GetRenderGroup(), -1, return window->GetRenderGroup())
ZURI_FLAG_MEMBER(void CWidget::SetRenderGroup(int group), , window->SetRenderGroup(group))

#undef ZURI_FLAG_MEMBER

void CWidget::Rise() {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.MoveToFront();
        return 0;
    });
}

void CWidget::Fall() {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.MoveToBack();
        return 0;
    });
}

void CWidget::SetAlwaysOnTop(bool onTop) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetAlwaysOnTop(onTop);
        return 0;
    });
}

void CWidget::SetClippedByParent(bool clipped) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetClippedByParent(clipped);
        return 0;
    });
}

void CWidget::SetVisible(bool visible) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        // A window that goes out of sight gives up the keyboard first: keys typed after it was
        // hidden must not land in it (nor in an edit box under it).
        if (!visible && window.IsVisible(false) && window.IsActive()) {
            // Reached only for a window that is active and visible with IsVisible(false), so
            // hiding one that is already out of sight does not deactivate it again. Calling this
            // after SetVisible would make that test fail.
            ORVOGUI::CActivationEventArgs args(&window, nullptr);
            window.OnDeactivated(args);
        }
        window.SetVisible(visible);
        return 0;
    });
}

bool CWidget::IsVisible(bool localOnly) {
    return Run(__LINE__, false, [&](ORVOGUI::CWindow& window) { return window.IsVisible(localOnly); });
}

void CWidget::SetEnabled(bool enabled) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetEnabled(enabled);
        return 0;
    });
}

bool CWidget::IsDisabled(bool localOnly) {
    return Run(__LINE__, false, [&](ORVOGUI::CWindow& window) { return window.IsDisabled(localOnly); });
}

void CWidget::SetUpdated(bool update, bool localOnly) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetUpdated(update, localOnly);
        return 0;
    });
}

bool CWidget::IsUpdated(bool localOnly) {
    return Run(__LINE__, false, [&](ORVOGUI::CWindow& window) { return window.IsUpdated(localOnly); });
}

void CWidget::SetAlpha(float alpha) {
    ClearErr();
    // The handle is tested before the value, so a dead handle is refused even when the alpha is
    // wrong too. Run looks the window up again afterwards, because the pointer from this test is
    // not kept.
    if (Window() == nullptr) {
        Refuse();
        return;
    }
    // Both ends are valid: 0 and 1 pass, while 1.01 sets the error and leaves the window's alpha
    // unchanged.
    if (alpha < 0.0f || alpha > 1.0f) {
        Error("CWidget::SetAlpha - invalid alpha value.");
        return;
    }
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.SetAlpha(alpha);
        return 0;
    });
}

void CWidget::RequestRedraw() {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.RequestRedraw();
        return 0;
    });
}

void CWidget::SetOptimizeTextRender(bool optimize) {
    Run(__LINE__, 0, [&](ORVOGUI::CWindow& window) {
        window.GetRenderCache().SetOptimizeTextRender(optimize);
        return 0;
    });
}

// Derives a depth from the window's drawing depth for something to be placed next to it. Two
// results are markers and not depths: -9999.99 for a failure, a missing renderer or an unknown
// kind, and -10000 when the renderer does not use dynamic depths.
float CWidget::GetSpecialZ(EWidgetSpecialZ kind) {
    return Run(__LINE__, -9999.99f, [&](ORVOGUI::CWindow& window) {
        const ORVOGUI::CRenderer* renderer = ORVOGUI::CSystem::GetSingleton().GetRenderer();
        if (renderer == nullptr) {
            internal::SoftCheck(kSource, __LINE__);
            return -9999.99f;
        }
        if (!renderer->IsDynamicZ()) return -10000.0f;
        // Half a step of 0.0001, that is 0.00005, keeps the result from coinciding with the depth
        // it is based on. With a drawing depth of 0.5, E_WSZ_DOWN_Z gives 0.50005 and
        // E_WSZ_ELEM_UP_Z gives 0.5 - 0.001 + 0.00005 = 0.49905.
        const float half = 0.0001f * 0.5f;
        switch (kind) {
            case E_WSZ_DOWN_Z:
                return window.GetZAtDraw() + half;
            case E_WSZ_ELEM_UP_Z:
                return window.GetZAtDraw() - 0.001f + half;
            case E_WSZ_ELEM_SET_UP_Z:
                // Starts from the depth after the window's children instead of the window's own,
                // so the result takes the children into account.
                return window.GetZAfterChildren() + half;
            default:
                return -9999.99f;
        }
    });
}

}  // namespace ZURIRURI

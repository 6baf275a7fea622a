/*
 * Keeps built GUI window trees alive between uses, so that a layout asked for again is put back as
 * its build left it instead of being built anew. Handler names are noted during a build, Keep
 * snapshots the finished windows under a key, ParkAll detaches them and destroys the windows made
 * since the baseline, and Restore attaches and rewrites them. Snapshots hold raw window pointers
 * beside handles, and a handle is checked before its pointer is followed. TakeBaseline has to run
 * before ParkAll, which destroys registered windows that are neither kept nor in the baseline. The
 * Layout_ functions use the installed keeper and do without one when there is none.
 */
#include "gui/shared/LayoutKeeper.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "OrvoGUIEvent.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIProperty.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "kernel/print.h"
#include "widgets/OrvoGUIEditbox.h"
#include "widgets/OrvoGUIListbox.h"
#include "widgets/OrvoGUIMultiLineEditbox.h"
#include "widgets/OrvoGUIScrollbar.h"

using ORVOGUI::CString;
using ORVOGUI::CWindow;

namespace {

// Not owned. Null means nothing is kept: roots are then created and destroyed directly.
CLayoutKeeper* g_pKeeper = nullptr;

std::string Utf8(const CString& text) {
    return ORVOGUI::StringToUTF8(text);
}

ORVOGUI::CWindowManager* Manager() {
    return ORVOGUI::CWindowManager::GetSingletonPtr();
}

// Null for a name that is not registered, so callers can look up windows that may have been
// destroyed in the meantime.
CWindow* FindWindow(const std::string& name) {
    ORVOGUI::CWindowManager* manager = Manager();
    const CString key = ORVOGUI::StringFromUTF8(name.c_str());
    return manager != nullptr && manager->IsWindowPresent(key) ? manager->GetWindow(key) : nullptr;
}

// The subtree of a window, the window first, children in order.
void CollectSubtree(CWindow* window, std::vector<CWindow*>& out, std::set<CWindow*>& seen) {
    // The set is shared by the calls for all roots of a layout, so a window both named itself and
    // found below another is recorded once. Parents come before their children, which makes the
    // first window of a record its root.
    if (window == nullptr || !seen.insert(window).second) return;
    out.push_back(window);
    for (size_t i = 0; i < window->GetChildCount(); ++i) CollectSubtree(window->GetChildAtIdx(i), out, seen);
}

// Holds a reference to the subscriber, so it outlives its removal from the event and can be
// subscribed again. The event is kept by name, as the window may have to look it up or make it
// anew.
struct CSubscription {
    CString event;
    int32_t group = 0;
    ORVOGUI::CRefPtr<ORVOGUI::CSubscriberInterface> subscriber;
};

// Every subscription of the window, as (event, group, subscriber).
std::vector<std::tuple<ORVOGUI::CEvent*, int32_t, ORVOGUI::CSubscriberInterface*>> Subscriptions(
    const CWindow& window) {
    // A copy made before anything changes: callers unsubscribe while they walk the result, which
    // they could not do inside ForEachSubscriber without altering the list being walked.
    std::vector<std::tuple<ORVOGUI::CEvent*, int32_t, ORVOGUI::CSubscriberInterface*>> out;
    for (const auto& entry : window.GetEvents()) {
        ORVOGUI::CEvent* event = entry.second;
        event->ForEachSubscriber([&](int32_t group, ORVOGUI::CSubscriberInterface* subscriber) {
            out.emplace_back(event, group, subscriber);
        });
    }
    return out;
}

// Lets the GUI system forget a window it points at (the sheet, the modal target, the window
// under the mouse, a pressed button's window) as it does for a destroyed one, without telling
// the handles, which stay valid: a parked window must not receive the next case's mouse leave
// or button release.
void ForgetInSystem(CWindow* window) {
    ORVOGUI::CSystem* system = ORVOGUI::CSystem::GetSingletonPtr();
    if (system == nullptr || window == nullptr) return;
    // The observer is what would tell the handles. It is taken out for this one call and put back
    // right after, so real destructions are still reported.
    const ORVOGUI::WindowGoneObserver observer = ORVOGUI::SetWindowGoneObserver(nullptr);
    system->NotifyWindowDestroyed(window);
    ORVOGUI::SetWindowGoneObserver(observer);
}

// What a window holds beside its properties.
struct CWindowState {
    CString text;
    // May be null, which Describe prints as "-" and Apply sets back like any other value.
    ORVOGUI::CFont* font = nullptr;
    ORVOGUI::CURect area;
    ORVOGUI::CUVector2 minSize, maxSize;
    float alpha = 1.0f;
    int32_t renderGroup = -1, vertAlign = 0, horzAlign = 0;
    bool renderGroupInherited = false;
    bool enabled = true, visible = true, onTop = false, clipped = true, inheritsAlpha = true;
    bool riseOnClick = true, riseParentBlocked = false, zOrdering = true, passThrough = false;
    bool destroyedByParent = true, distributes = false;

    // Used for the snapshot and again by Apply, which compares a fresh reading with it. A field
    // added to the struct has to be read here, or it keeps its default in both.
    static CWindowState Of(const CWindow& window) {
        CWindowState state;
        state.text = window.GetText();
        state.font = window.GetFont(false);
        state.area = window.GetArea();
        state.minSize = window.GetMinSize();
        state.maxSize = window.GetMaxSize();
        state.alpha = window.GetAlpha();
        state.renderGroup = window.GetRenderGroup();
        state.renderGroupInherited = window.IsRenderGroupInherited();
        state.vertAlign = window.GetVerticalAlignment();
        state.horzAlign = window.GetHorizontalAlignment();
        state.enabled = !window.IsDisabled(true);
        state.visible = window.IsVisible(true);
        state.onTop = window.IsAlwaysOnTop();
        state.clipped = window.IsClippedByParent();
        state.inheritsAlpha = window.IsInheritsAlpha();
        state.riseOnClick = window.IsRiseOnClick();
        state.riseParentBlocked = window.IsRiseParentBlocked();
        state.zOrdering = window.IsZOrderingEnabled();
        state.passThrough = window.IsMousePassThroughEnabled();
        state.destroyedByParent = window.IsDestroyedByParent();
        state.distributes = window.IsDistributesCapturedInputs();
        return state;
    }
    // Puts back what differs (a setter fires its window's events, which a kept window's
    // build-time subscribers may hear, as they heard them at the build).
    void Apply(CWindow& window) const {
        const CWindowState now = Of(window);
        // The text of edit boxes is left to CEditState::Apply, which puts their limits and modes
        // back before it.
        const bool editor = dynamic_cast<ORVOGUI::CEditbox*>(&window) != nullptr ||
                            dynamic_cast<ORVOGUI::CMultiLineEditbox*>(&window) != nullptr;
        if (now.text != text && !editor) window.SetText(text);
        // Sized before its font is given, as a build does: a multi-line box lays its lines
        // out when sized and not when given a font.
        if (!(now.minSize == minSize)) window.SetMinSize(minSize);
        if (!(now.maxSize == maxSize)) window.SetMaxSize(maxSize);
        if (!(now.area == area)) window.SetArea(area);
        // Read from the window again rather than from the snapshot above, as the setters before it
        // have run by now.
        if (window.GetFont(false) != font) window.SetFont(font);
        if (now.alpha != alpha) window.SetAlpha(alpha);
        // A group recorded as inherited is not written, since setting it would give the window a
        // value of its own.
        if (now.renderGroup != renderGroup && !renderGroupInherited) window.SetRenderGroup(renderGroup);
        if (now.vertAlign != vertAlign) window.SetVerticalAlignment(vertAlign);
        if (now.horzAlign != horzAlign) window.SetHorizontalAlignment(horzAlign);
        if (now.enabled != enabled) window.SetEnabled(enabled);
        if (now.visible != visible) window.SetVisible(visible);
        if (now.onTop != onTop) window.SetAlwaysOnTop(onTop);
        if (now.clipped != clipped) window.SetClippedByParent(clipped);
        window.SetInheritsAlpha(inheritsAlpha);
        if (now.riseOnClick != riseOnClick || now.riseParentBlocked != riseParentBlocked)
            window.SetRiseOnClick(riseOnClick, riseParentBlocked);
        window.SetZOrderingEnabled(zOrdering);
        window.SetMousePassThroughEnabled(passThrough);
        window.SetDestroyedByParent(destroyedByParent);
        window.SetDistributesCapturedInputs(distributes);
    }
    std::string Describe() const {
        auto number = [](float value) { return std::to_string(value); };
        auto dim = [&](const ORVOGUI::CUDim& d) { return number(d.scale) + "+" + number(d.offset); };
        auto vec = [&](const ORVOGUI::CUVector2& v) { return "(" + dim(v.x) + "," + dim(v.y) + ")"; };
        std::string line = " text=" + Utf8(text);
        line += " font=" + (font != nullptr ? Utf8(font->GetName()) : std::string("-"));
        line += " area=" + vec(area.min) + vec(area.max) + " min=" + vec(minSize) + " max=" + vec(maxSize);
        line += " alpha=" + number(alpha) + " group=" + std::to_string(renderGroup) +
                (renderGroupInherited ? "i" : "");
        line += " align=" + std::to_string(vertAlign) + "/" + std::to_string(horzAlign);
        // One digit for each flag in the order of the list below. The struct's defaults print as
        // 11011101010: always on top, parent rise blocked, pass through and distributes are the
        // zeros.
        line += " flags=";
        for (bool flag : {enabled, visible, onTop, clipped, inheritsAlpha, riseOnClick, riseParentBlocked,
                          zOrdering, passThrough, destroyedByParent, distributes})
            line += flag ? "1" : "0";
        return line;
    }
};

// The settings of an edit box or a multi-line box.
struct CEditState {
    bool readOnly = false, selectWhileReadOnly = false, masked = false;
    uint32_t maskCodepoint = 0, maxLength = 0;
    bool wordWrap = true, wordMode = true, dynamicSpacing = false, markers = false, lineColours = false;
    bool ensureCaret = true;
    uint32_t marker = 0, colour = 0;
    ORVOGUI::EAutoObjStatus bars[2] = {ORVOGUI::E_AOS_AUTO, ORVOGUI::E_AOS_AUTO};

    // A window of neither kind keeps the defaults, and an edit box fills only the first five
    // fields. The rest then match in every comparison.
    static CEditState Of(const CWindow& window) {
        CEditState state;
        if (auto* edit = dynamic_cast<const ORVOGUI::CEditbox*>(&window)) {
            state.readOnly = edit->IsReadOnly();
            state.selectWhileReadOnly = edit->IsSelectWhileReadOnly();
            state.masked = edit->IsTextMasked();
            state.maskCodepoint = edit->GetMaskCodePoint();
            state.maxLength = edit->GetMaxTextLength();
        } else if (auto* lines = dynamic_cast<const ORVOGUI::CMultiLineEditbox*>(&window)) {
            state.readOnly = lines->IsReadOnly();
            state.selectWhileReadOnly = lines->IsSelectWhileReadOnly();
            state.maxLength = lines->GetMaxTextLength();
            state.wordWrap = lines->IsWordWrapped();
            state.wordMode = lines->IsWordMode();
            state.dynamicSpacing = lines->IsDynamicLineSpacing();
            state.markers = lines->IsTabForAutoNewLine();
            state.lineColours = lines->IsLineColorMode();
            state.ensureCaret = lines->IsEnsureCaratVisible();
            state.marker = lines->GetAutoNewLineTabCodepoint();
            state.colour = lines->GetCurTextColor();
            state.bars[0] = lines->GetScrollbarStatus(false);
            state.bars[1] = lines->GetScrollbarStatus(true);
        }
        return state;
    }
    // Decides whether Apply may leave a multi-line box alone, so a new setting has to be added
    // here as well as in Of and Apply; otherwise a change to it alone would go unnoticed.
    bool operator==(const CEditState& o) const {
        return readOnly == o.readOnly && selectWhileReadOnly == o.selectWhileReadOnly && masked == o.masked &&
               maskCodepoint == o.maskCodepoint && maxLength == o.maxLength && wordWrap == o.wordWrap &&
               wordMode == o.wordMode && dynamicSpacing == o.dynamicSpacing && markers == o.markers &&
               lineColours == o.lineColours && ensureCaret == o.ensureCaret && marker == o.marker &&
               colour == o.colour && bars[0] == o.bars[0] && bars[1] == o.bars[1];
    }
    // The settings, and the text as it was (a multi-line box's text is put back exactly:
    // SetText would add a line break to a text ending in one; its colour runs come back with
    // its lines).
    void Apply(CWindow& window, const CString& text) const {
        if (auto* edit = dynamic_cast<ORVOGUI::CEditbox*>(&window)) {
            // The limit goes back before the text, so that a shorter limit set since the build
            // does not apply to the recorded text.
            if (edit->GetMaxTextLength() != maxLength) edit->SetMaxTextLength(maxLength);
            edit->SetTextMasked(masked);
            edit->SetMaskCodePoint(maskCodepoint);
            edit->SetReadOnly(readOnly, selectWhileReadOnly);
            if (edit->GetText() != text) edit->SetText(text);
        } else if (auto* lines = dynamic_cast<ORVOGUI::CMultiLineEditbox*>(&window)) {
            // A box with the recorded settings and text is left untouched, which spares it a new
            // layout.
            const bool same = *this == Of(window);
            if (same && lines->GetText() == text) return;
            // Settings come before the text, because the text inserted at the end is laid out
            // under them.
            lines->SetLineColorMode(lineColours);
            lines->SetCurTextColor(colour);
            lines->SetTabForAutoNewLine(markers);
            lines->SetAutoNewLineTabCodepoint(marker);
            lines->SetReadOnly(readOnly, selectWhileReadOnly);
            lines->SetMaxTextLength(maxLength);
            lines->SetWordWrapped(wordWrap);
            lines->SetWordMode(wordMode);
            lines->SetDynamicLineSpacing(dynamicSpacing);
            lines->SetEnsureCaratVisible(ensureCaret);
            lines->SetScrollbarStatus(bars[0], false);
            lines->SetScrollbarStatus(bars[1], true);
            // The user's text goes in before the terminator, which, as after a build, asks the
            // font for no glyph of its own.
            lines->SetText(CString());
            // The recorded text ends in the line break the box itself adds, and SetText has just
            // put that one back. For "ab" and a line break only "ab" is inserted, at index 0, in
            // front of it; an empty recorded text inserts nothing.
            if (!text.empty()) lines->InsertText(0, text.substr(0, text.size() - 1));
        }
    }
};

}  // namespace

// The snapshot of one window. The pointers in it own nothing; only the subscriptions hold
// references.
struct CKeptWindow {
    std::string name;
    CWindow* window = nullptr;
    // Tells whether the window still exists. It has to be asked before the raw pointer is
    // followed.
    ZURIRURI::CWidget handle;
    // The parent at the time of the snapshot: null for a window the build left unattached, or a
    // window outside the record when it was hung into an earlier layout.
    CWindow* parent = nullptr;
    std::vector<CWindow*> children;
    // Kept beside the children, as the drawing order can change while the child order stays the
    // same.
    std::vector<CWindow*> drawList;
    // Values as text, read through each property's own getter and written back through its setter.
    std::vector<std::pair<ORVOGUI::CProperty*, CString>> properties;
    ORVOGUI::CMap<CString, CString> userStrings;
    void* userData = nullptr;
    // Subscriptions the window made for itself. Those of the stage's handlers are left out and
    // noted by name below, because a later stage brings other functors.
    std::vector<CSubscription> own;
    std::vector<std::pair<std::string, std::string>> handlers;  // event, handler name
    size_t caret = 0, selectionStart = 0, selectionEnd = 0;
    float scroll[6] = {};  // document, page, overlap, position, decrease and increase steps
    CWindowState state;
    CEditState edit;
    ORVOGUI::CMultiLineEditbox::SLayout lines;
};

// One kept layout. Its windows are in the order of CollectSubtree, and Restore takes the first as
// the root.
struct CLayoutKeeper::CRecord {
    std::string layoutName;
    // The glyphs each font had made once the layout was built, by font name.
    std::map<std::string, std::vector<uint32_t>> glyphs;
    std::vector<CKeptWindow> windows;
    // The same windows as a set, to tell a parent inside the layout from one outside. A window
    // whose parent is not in it is a top window, to be detached or destroyed by itself.
    std::set<CWindow*> members;
};

namespace {

// Group, subscriber and event must all match: one subscriber may serve several events, and only
// the recorded pairing is the window's own.
bool IsOwn(const CKeptWindow& kept, const CString& event, int32_t group,
           const ORVOGUI::CSubscriberInterface* subscriber) {
    for (const CSubscription& own : kept.own)
        if (own.group == group && own.subscriber.Get() == subscriber && own.event == event) return true;
    return false;
}

// Drops every subscription the window did not make itself; with `resubscribe`, makes again
// those of its own that went.
void RestoreSubscriptions(CKeptWindow& kept, bool resubscribe) {
    for (const auto& [event, group, subscriber] : Subscriptions(*kept.window))
        if (!IsOwn(kept, event->GetName(), group, subscriber)) event->Unsubscribe(subscriber, group);
    // Parking stops here: outside subscribers are gone, and whatever the window lost is made again
    // when it is restored.
    if (!resubscribe) return;
    for (const CSubscription& own : kept.own) {
        // Stays false also when the window has no event of that name, and the subscription is then
        // made anew.
        bool present = false;
        if (ORVOGUI::CEvent* event = kept.window->FindEvent(own.event))
            event->ForEachSubscriber([&](int32_t group, ORVOGUI::CSubscriberInterface* subscriber) {
                present = present || (group == own.group && subscriber == own.subscriber.Get());
            });
        if (!present) kept.window->SubscribeEvent(own.event, own.group, own.subscriber.Get());
    }
}

void RestoreProperties(CKeptWindow& kept) {
    // The direct state goes first and the text properties after it, so a property has the last
    // word where both cover the same setting.
    kept.state.Apply(*kept.window);
    for (const auto& [property, value] : kept.properties) {
        // A property that throws, for instance because it cannot be set, is reported, and the rest
        // still go back.
        try {
            if (property->Get(kept.window) != value) property->Set(kept.window, value);
        } catch (...) {
            ORVO_Print("GUI keeper: property %s of %s cannot be restored\n",
                       Utf8(property->GetName()).c_str(), kept.name.c_str());
        }
    }
    // Compared first and replaced as a whole, so strings added since the build disappear.
    if (kept.window->GetUserStrings() != kept.userStrings) kept.window->SetUserStrings(kept.userStrings);
    kept.window->SetUserData(kept.userData);
}

// The sizes are compared first because std::equal with three iterators reads as many entries of
// the second list as the first one has.
bool SameOrder(const ORVOGUI::CWindowList& now, const std::vector<CWindow*>& kept) {
    return now.size() == kept.size() && std::equal(kept.begin(), kept.end(), now.begin());
}

// The children as recorded: those made since destroyed, kept ones of other windows detached,
// the recorded ones attached in their order.
void RestoreChildren(CKeptWindow& kept, const std::unordered_set<const CWindow*>& allKept) {
    CWindow& window = *kept.window;
    // Copied out first, since removing or destroying a child shifts the indices of those after it.
    std::vector<CWindow*> current;
    for (size_t i = 0; i < window.GetChildCount(); ++i) current.push_back(window.GetChildAtIdx(i));
    const bool childrenSame = current == kept.children;
    // With both orders unchanged nothing is detached, which avoids needless layout work and
    // events.
    if (childrenSame && SameOrder(window.GetDrawList(), kept.drawList)) return;
    for (CWindow* child : current) {
        // A kept child may belong to another record that is still to be restored, so it is only
        // detached; any other child was made after the build and is destroyed.
        if (allKept.count(child) != 0)
            window.RemoveChildWindow(child);
        else
            Manager()->DestroyWindow(child);
    }
    for (CWindow* child : kept.children) window.AddChildWindow(child);
}

// Leaves the array untouched for windows that are no scroll bar. Callers pass it zeroed, so such
// windows record six zeros.
void ScrollState(const CWindow* window, float (&scroll)[6]) {
    if (auto* bar = dynamic_cast<const ORVOGUI::CScrollbar*>(window)) {
        scroll[0] = bar->GetDocumentSize();
        scroll[1] = bar->GetPageSize();
        scroll[2] = bar->GetOverlapSize();
        scroll[3] = bar->GetScrollPosition();
        scroll[4] = bar->GetStepSize(ORVOGUI::E_SBT_DEC);
        scroll[5] = bar->GetStepSize(ORVOGUI::E_SBT_INC);
    }
}
// Declared ahead because RestoreTextState ends with it.
void RestoreScroll(CKeptWindow& kept);
void RestoreTextState(CKeptWindow& kept) {
    // The text comes first: the caret and selection set below are indices into it.
    kept.edit.Apply(*kept.window, kept.state.text);
    // Only what differs is set: a caret put where it is still scrolls a box to it.
    if (auto* edit = dynamic_cast<ORVOGUI::CEditbox*>(kept.window)) {
        if (edit->GetCaratIndex() != kept.caret) edit->SetCaratIndex(kept.caret);
        if (edit->GetSelectionStartIndex() != kept.selectionStart ||
            edit->GetSelectionEndIndex() != kept.selectionEnd)
            edit->SetSelection(kept.selectionStart, kept.selectionEnd);
    } else if (auto* lines = dynamic_cast<ORVOGUI::CMultiLineEditbox*>(kept.window)) {
        if (lines->GetCaratIndex() != kept.caret) lines->SetCaratIndex(kept.caret);
        if (lines->GetSelectionStartIndex() != kept.selectionStart ||
            lines->GetSelectionEndIndex() != kept.selectionEnd)
            lines->SetSelection(kept.selectionStart, kept.selectionEnd);
    }
    // Keep turns down layouts whose lists already have rows, so an empty list is the recorded
    // state and rows present now were added later.
    if (auto* list = dynamic_cast<ORVOGUI::CListbox*>(kept.window))
        if (list->GetItemCount() != 0) list->ResetList();
    RestoreScroll(kept);
}

// A scroll bar's document, page, steps and position, where they differ.
void RestoreScroll(CKeptWindow& kept) {
    float now[6] = {};
    ScrollState(kept.window, now);
    auto* bar = dynamic_cast<ORVOGUI::CScrollbar*>(kept.window);
    // All six values are rewritten as soon as one differs, so that they are set as a consistent
    // set.
    if (bar != nullptr && !std::equal(std::begin(now), std::end(now), std::begin(kept.scroll))) {
        bar->SetDocumentSize(kept.scroll[0]);
        bar->SetPageSize(kept.scroll[1]);
        bar->SetOverlapSize(kept.scroll[2]);
        bar->SetStepSize(kept.scroll[4], ORVOGUI::E_SBT_DEC);
        bar->SetStepSize(kept.scroll[5], ORVOGUI::E_SBT_INC);
        // Set last although it is index 3, once the document, page and overlap it is measured
        // against are back.
        bar->SetScrollPosition(kept.scroll[3]);
    }
}

// Takes the snapshot without changing the window. The functors are those of the stage's handlers;
// a subscription bound to one of them is not the window's own.
CKeptWindow Take(CWindow* window, const std::set<const ORVOGUI::CEventFunctor*>& layoutFunctors) {
    CKeptWindow kept;
    kept.name = Utf8(window->GetName());
    kept.window = window;
    kept.handle.SetWindow(window);
    kept.parent = window->GetParent();
    for (size_t i = 0; i < window->GetChildCount(); ++i) kept.children.push_back(window->GetChildAtIdx(i));
    kept.drawList.assign(window->GetDrawList().begin(), window->GetDrawList().end());
    for (const auto& [name, property] : window->GetProperties()) {
        // A property that cannot be read is left out, and RestoreProperties therefore never writes
        // it.
        try {
            kept.properties.emplace_back(property, property->Get(window));
        } catch (...) {
        }
    }
    kept.userStrings = window->GetUserStrings();
    kept.userData = window->GetUserData();
    kept.state = CWindowState::Of(*window);
    kept.edit = CEditState::Of(*window);
    if (auto* lines = dynamic_cast<const ORVOGUI::CMultiLineEditbox*>(window)) {
        // The finished lines themselves, because laying the same text out again can break it
        // differently; Restore gives them back at its end.
        kept.lines = lines->GetLayout();
    }
    ScrollState(window, kept.scroll);
    for (const auto& [event, group, subscriber] : Subscriptions(*window)) {
        auto* binder = dynamic_cast<ORVOGUI::CFunctorBinder*>(subscriber);
        // A subscriber that is no functor binder, or is bound to a functor unknown to the stage,
        // counts as the window's own.
        if (binder != nullptr && layoutFunctors.count(binder->GetFunctor()) != 0) continue;
        kept.own.push_back(
            {event->GetName(), group, ORVOGUI::CRefPtr<ORVOGUI::CSubscriberInterface>(subscriber)});
    }
    if (auto* edit = dynamic_cast<ORVOGUI::CEditbox*>(window)) {
        kept.caret = edit->GetCaratIndex();
        kept.selectionStart = edit->GetSelectionStartIndex();
        kept.selectionEnd = edit->GetSelectionEndIndex();
    } else if (auto* lines = dynamic_cast<ORVOGUI::CMultiLineEditbox*>(window)) {
        kept.caret = lines->GetCaratIndex();
        kept.selectionStart = lines->GetSelectionStartIndex();
        kept.selectionEnd = lines->GetSelectionEndIndex();
    }
    return kept;
}

// Fonts make the glyphs of the code points outside ASCII as texts ask for them, and a glyph
// not yet made measures nothing (a line break among them): what a text lays out as depends on
// the glyphs made before it. A freshly loaded font has none, so a kept font's are dropped with
// the GUI and made again as each restored build had them.
std::map<std::string, std::vector<uint32_t>> MadeGlyphs() {
    std::map<std::string, std::vector<uint32_t>> glyphs;
    if (ORVOGUI::CFontManager* fonts = ORVOGUI::CFontManager::GetSingletonPtr())
        for (const auto& [name, font] : fonts->GetFonts()) {
            std::vector<uint32_t>& made = glyphs[Utf8(name)];
            for (const auto& [codepoint, glyph] : font->GetFontEx().GetGlyphs()) made.push_back(codepoint);
        }
    return glyphs;
}

// Makes only glyphs that are missing, and skips fonts that are not loaded now. It has to run
// before texts are laid out, because a missing glyph measures nothing.
void MakeGlyphs(const std::map<std::string, std::vector<uint32_t>>& glyphs) {
    ORVOGUI::CFontManager* fonts = ORVOGUI::CFontManager::GetSingletonPtr();
    if (fonts == nullptr) return;
    for (const auto& [name, codepoints] : glyphs) {
        const auto found = fonts->GetFonts().find(ORVOGUI::StringFromUTF8(name.c_str()));
        if (found == fonts->GetFonts().end()) continue;
        for (uint32_t codepoint : codepoints)
            if (!found->second->IsCodepointAvailable(codepoint)) found->second->PreloadCodepoint(codepoint);
    }
}

void DropGlyphs() {
    ORVOGUI::CFontManager* fonts = ORVOGUI::CFontManager::GetSingletonPtr();
    if (fonts == nullptr) return;
    // Set only when a font really lost glyphs, so a GUI without any is not redrawn.
    bool dropped = false;
    for (const auto& [name, font] : fonts->GetFonts())
        if (font->GetFontEx().GetGlyphCount() != 0) {
            font->GetFontEx().Reset();
            dropped = true;
        }
    // What windows drew with the dropped glyphs' pages is drawn again.
    if (dropped) ORVOGUI::RedrawAllWindows();
}

}  // namespace

// ---- The keeper ----

CLayoutKeeper::CLayoutKeeper() = default;

// Unregisters itself so that the Layout_ functions do not reach a dead keeper. The kept windows
// are not destroyed here; that is done by Clear.
CLayoutKeeper::~CLayoutKeeper() {
    if (g_pKeeper == this) g_pKeeper = nullptr;
}

CLayoutKeeper* CLayoutKeeper::Current() {
    return g_pKeeper;
}

// Returns the keeper that was in place, so a caller can put it back later. Ownership does not pass
// either way, and null switches keeping off.
CLayoutKeeper* CLayoutKeeper::Install(CLayoutKeeper* keeper) {
    CLayoutKeeper* previous = g_pKeeper;
    g_pKeeper = keeper;
    return previous;
}

// Called while a layout is built. The names wait under their window until Keep moves them into its
// record and empties the map, so they have to be noted before that Keep.
void CLayoutKeeper::NoteHandler(const std::string& window, const std::string& event,
                                const std::string& handler) {
    m_PendingHandlers[window].emplace_back(event, handler);
}

// Snapshots every window below the names in `made`. It must run when the build is complete but
// before the stage uses the windows, since whatever they hold now is what each Restore brings
// back.
void CLayoutKeeper::Keep(const std::string& key, const std::vector<std::string>& made,
                         const std::string& layoutName, CStageHandlerMap& handlers) {
    std::set<const ORVOGUI::CEventFunctor*> functors;
    for (const auto& [name, functor] : handlers)
        if (functor != nullptr) functors.insert(functor);
    std::vector<CWindow*> windows;
    std::set<CWindow*> seen;
    // A name without a window adds nothing, and names that overlap are collected once.
    for (const std::string& name : made) CollectSubtree(FindWindow(name), windows, seen);
    auto record = std::make_unique<CRecord>();
    record->layoutName = layoutName;
    // A list filled by its build could not be told from one filled since: such a layout is
    // built each time.
    for (CWindow* window : windows) {
        auto* list = dynamic_cast<ORVOGUI::CListbox*>(window);
        if (list != nullptr && list->GetItemCount() != 0) {
            // The noted handler names are dropped here too; otherwise they would be attached to a
            // later layout with windows of the same names.
            m_PendingHandlers.clear();
            return;
        }
    }
    for (CWindow* window : windows) {
        record->windows.push_back(Take(window, functors));
        // Valid only until the next push_back moves the vector, so it is not used beyond this pass
        // of the loop.
        CKeptWindow& kept = record->windows.back();
        auto pending = m_PendingHandlers.find(kept.name);
        if (pending != m_PendingHandlers.end()) kept.handlers = pending->second;
        record->members.insert(window);
        // The set across all records, by which ParkAll and RestoreChildren tell kept windows from
        // those to destroy.
        m_Kept.insert(window);
    }
    m_PendingHandlers.clear();
    // Read after the whole build, so it holds the glyphs that the build's texts asked for along
    // with those made earlier.
    record->glyphs = MadeGlyphs();
    m_Records[key] = std::move(record);
}

// One destroyed window spoils the whole record, as the others point at it as a parent or child.
bool CLayoutKeeper::Valid(const CRecord& record) const {
    for (const CKeptWindow& kept : record.windows) {
        ZURIRURI::CWidget handle = kept.handle;
        if (!handle.IsValid()) return false;
    }
    return true;
}

// Destroys only windows whose parent is not in the record, null included. Validity is asked anew
// for each window, as destroying a parent may already have taken it.
void CLayoutKeeper::Destroy(CRecord& record) {
    for (CKeptWindow& kept : record.windows) {
        ZURIRURI::CWidget handle = kept.handle;
        if (handle.IsValid() && record.members.count(kept.window->GetParent()) == 0) handle.Destroy();
    }
    // The pointers serve only as keys here and are not followed, since their windows may be gone.
    for (const CKeptWindow& kept : record.windows) m_Kept.erase(kept.window);
}

// Puts a kept layout back under `parent` in fixed steps: tree, own subscriptions, children,
// properties, text, scroll bars, lines and, at the end, the stage's handlers. False when the key
// is unknown or a window has been destroyed; the caller then has to build.
bool CLayoutKeeper::Restore(const std::string& key, ZURIRURI::CWidget parent, CStageHandlerMap& handlers,
                            std::string* layoutName) {
    auto found = m_Records.find(key);
    if (found == m_Records.end()) return false;
    CRecord& record = *found->second;
    if (!Valid(record)) {
        // What is left of the broken record is destroyed as well, so that a new build can use the
        // windows' names again.
        Destroy(record);
        m_Records.erase(found);
        return false;
    }
    // First of all, because the texts put back below are measured with these glyphs.
    MakeGlyphs(record.glyphs);
    // The root goes under its parent first, as a build puts it: what that makes its windows
    // lay out again is then put back as recorded.
    CKeptWindow& root = record.windows.front();
    if (root.window->GetParent() != nullptr) root.window->GetParent()->RemoveChildWindow(root.window);
    ZURIRURI::CWidget rootHandle = root.handle;
    // Without a valid parent the root stays unattached, as Layout_MakeRoot asks for.
    if (parent.IsValid()) parent.AddChild(&rootHandle);
    const std::unordered_set<const CWindow*>& allKept = m_Kept;
    // Foreign subscribers go before any setter runs, because setters fire events; only the
    // window's own subscriptions hear the restoring.
    for (CKeptWindow& kept : record.windows) RestoreSubscriptions(kept, true);
    // A separate pass for each step: all windows have their children back before the first
    // property is set, so settings passed between parent and child meet the full tree.
    for (CKeptWindow& kept : record.windows) RestoreChildren(kept, allKept);
    for (CKeptWindow& kept : record.windows) RestoreProperties(kept);
    // Starts at 1 because the root was placed above, under the parent given this time rather than
    // the recorded one.
    for (size_t i = 1; i < record.windows.size(); ++i) {
        CKeptWindow& kept = record.windows[i];
        CWindow* now = kept.window->GetParent();
        // A window the build left unattached (its parent named later) is detached again; one
        // the build put under a window of an earlier layout goes back there, after that
        // layout's own children, as the build put it.
        if (kept.parent == nullptr && now != nullptr) now->RemoveChildWindow(kept.window);
        if (kept.parent != nullptr && record.members.count(kept.parent) == 0 && now != kept.parent)
            kept.parent->AddChildWindow(kept.window);
    }
    // After the properties, so that the caret, selection and scroll position are not disturbed by
    // them.
    for (CKeptWindow& kept : record.windows) RestoreTextState(kept);
    // Lists and scroll bars place their parts again as they are put back.
    for (CKeptWindow& kept : record.windows) kept.state.Apply(*kept.window);
    // Putting the windows back laid multi-line boxes out again (sized, attached, given their
    // text) for widths and scroll bars a build may never have seen: their scroll bars and then
    // their lines go back to what the build left, the lines last, as a bar's change is heard by
    // its box.
    for (CKeptWindow& kept : record.windows)
        if (dynamic_cast<const ORVOGUI::CScrollbar*>(kept.window) != nullptr) {
            // Moving a bar can change its own state again, so the state is applied once more right
            // after it.
            RestoreScroll(kept);
            kept.state.Apply(*kept.window);
        }
    for (CKeptWindow& kept : record.windows)
        if (auto* lines = dynamic_cast<ORVOGUI::CMultiLineEditbox*>(kept.window)) lines->SetLayout(kept.lines);
    // The stage's handlers come last, so they do not hear the events fired by the restoring.
    for (CKeptWindow& kept : record.windows)
        for (const auto& [event, name] : kept.handlers) {
            // Looked up by name in the map of the stage asking now, as the functors of the build
            // may be gone. A name without a functor is skipped.
            CStageEventHandler* functor = handlers[name];
            if (functor != nullptr) kept.handle.SubscribeEvent(event.c_str(), *functor);
        }
    if (layoutName != nullptr) *layoutName = record.layoutName;
    ++m_nRestores;
    return true;
}

// Takes a layout out of the GUI without rewriting it: outside subscribers are dropped and top
// windows detached, while the tree inside stays as it was left. Restore does the repairs.
void CLayoutKeeper::Park(CRecord& record) {
    for (CKeptWindow& kept : record.windows) {
        // Destroyed windows are passed over here; the next Restore of the record finds them and
        // gives it up.
        ZURIRURI::CWidget handle = kept.handle;
        if (!handle.IsValid()) continue;
        RestoreSubscriptions(kept, false);
        CWindow* parent = kept.window->GetParent();
        if (parent != nullptr && record.members.count(parent) == 0) parent->RemoveChildWindow(kept.window);
    }
}

// Clears the GUI down to its baseline while the kept windows stay alive. They are detached and
// forgotten by the system first, then the other windows are destroyed, and last come the glyphs
// and schemes.
void CLayoutKeeper::ParkAll() {
    for (auto& [key, record] : m_Records) Park(*record);
    const std::unordered_set<const CWindow*>& allKept = m_Kept;
    CWindow* capture = CWindow::GetCaptureWindow();
    // A parked window holding the mouse capture would go on receiving input.
    if (capture != nullptr && allKept.count(capture) != 0) capture->ReleaseInput();
    if (ORVOGUI::CSystem* system = ORVOGUI::CSystem::GetSingletonPtr()) {
        // Gathered before any is forgotten, because forgetting a window changes what the system
        // answers. Null entries and windows that are not kept are passed over in the loop below.
        std::vector<CWindow*> held = {system->GetGUISheet(), system->GetModalTarget(),
                                      system->GetWindowContainingMouse()};
        for (unsigned b = 0; b < ORVOGUI::CSystem::E_MOUSE_BUTTONS; ++b)
            held.push_back(system->GetButtonDownWindow(b));
        for (CWindow* window : held)
            if (window != nullptr && allKept.count(window) != 0) ForgetInSystem(window);
    }
    ORVOGUI::CWindowManager* manager = Manager();
    if (manager == nullptr) return;
    // Names instead of pointers: destroying changes the registry being walked, and may take
    // children along that are also in this list. Each name is looked up again before use.
    std::vector<std::string> made;
    for (const auto& [name, window] : manager->GetRegistry()) {
        if (allKept.count(window) != 0) continue;
        const std::string text = Utf8(name);
        // Needs the sorted order that TakeBaseline leaves.
        if (!std::binary_search(m_Baseline.begin(), m_Baseline.end(), text)) made.push_back(text);
    }
    for (const std::string& name : made)
        if (CWindow* window = FindWindow(name)) manager->DestroyWindow(window);
    DropGlyphs();
    // Schemes loaded by the case (an item's icons) go, as with the GUI's release.
    if (ORVOGUI::CSchemeManager* schemes = ORVOGUI::CSchemeManager::GetSingletonPtr()) {
        // Collected first for the same reason as the windows: unloading changes the list being
        // walked.
        std::vector<CString> loaded;
        for (const auto& [name, scheme] : schemes->GetSchemes())
            if (m_KeptSchemes.count(Utf8(name)) == 0) loaded.push_back(name);
        for (const CString& name : loaded) schemes->UnloadScheme(name);
    }
}

// All records are parked before the first is destroyed. A layout hung under a window of another is
// thereby detached, and does not go down with it before its own turn.
void CLayoutKeeper::Clear() {
    for (auto& [key, record] : m_Records) Park(*record);
    for (auto& [key, record] : m_Records) Destroy(*record);
    m_Records.clear();
    m_Kept.clear();
    m_PendingHandlers.clear();
}

// Notes which windows and schemes are there now and must survive ParkAll. The window names are
// replaced at each call, while the schemes are added to those noted before.
void CLayoutKeeper::TakeBaseline() {
    m_Baseline.clear();
    if (ORVOGUI::CWindowManager* manager = Manager())
        for (const auto& [name, window] : manager->GetRegistry()) m_Baseline.push_back(Utf8(name));
    std::sort(m_Baseline.begin(), m_Baseline.end());
    if (ORVOGUI::CSchemeManager* schemes = ORVOGUI::CSchemeManager::GetSingletonPtr())
        for (const auto& [name, scheme] : schemes->GetSchemes()) m_KeptSchemes.insert(Utf8(name));
}

// ---- Roots ----

ZURIRURI::CWidget Layout_MakeRoot(const char* type, const char* name) {
    // Uses the kept root when there is one, under the key "root:" and its name. Otherwise it is
    // created and kept at once, still without children, so a later Restore also clears away what
    // was hung under it.
    CLayoutKeeper* keeper = CLayoutKeeper::Current();
    const std::string key = std::string("root:") + name;
    // A root has no stage handlers, so both calls get an empty map.
    CStageHandlerMap none;
    if (keeper != nullptr && keeper->Restore(key, ZURIRURI::CWidget(), none, nullptr)) {
        ZURIRURI::CWidget root;
        root.SetWindow(FindWindow(name));
        return root;
    }
    ZURIRURI::CWidget root(type, name);
    if (keeper != nullptr) keeper->Keep(key, {name}, std::string(), none);
    return root;
}

// With a keeper the window is only detached and forgotten by the system, so its record stays
// valid; without one it is destroyed.
void Layout_DropRoot(ZURIRURI::CWidget& root) {
    CLayoutKeeper* keeper = CLayoutKeeper::Current();
    if (keeper == nullptr) {
        root.Destroy();
        return;
    }
    // Parked with the rest when the GUI is dropped; only its place in the tree goes now.
    CWindow* window = root.IsValid() ? FindWindow(root.GetName()) : nullptr;
    if (window == nullptr) return;
    // Detached by hand, since no destruction takes it out of its parent's list.
    if (window->GetParent() != nullptr) window->GetParent()->RemoveChildWindow(window);
    ForgetInSystem(window);
}

bool Layout_KeepsResources() {
    return CLayoutKeeper::Current() != nullptr;
}

// Notes the scheme as one that ParkAll must not unload, and answers whether it is loaded already.
// Without a keeper nothing is noted and the answer is false, even for a loaded scheme.
bool Layout_KeepScheme(const char* name) {
    CLayoutKeeper* keeper = CLayoutKeeper::Current();
    if (keeper == nullptr) return false;
    keeper->KeepScheme(name);
    return ZURIRURI::IsExistentScheme(name);
}

// ---- Description ----

std::vector<std::string> Layout_DescribeWindows() {
    // One line for each registered window, in the registry's order. Tree, drawing order,
    // properties and handler counts are all in it, so two states of the GUI can be compared as
    // text.
    std::vector<std::string> lines;
    ORVOGUI::CWindowManager* manager = Manager();
    if (manager == nullptr) return lines;
    for (const auto& [name, window] : manager->GetRegistry()) {
        std::string line = Utf8(name) + " type=" + Utf8(window->GetType());
        line += CWindowState::Of(*window).Describe();
        line += " parent=" + (window->GetParent() != nullptr ? Utf8(window->GetParent()->GetName()) : "-");
        line += " children=";
        for (size_t i = 0; i < window->GetChildCount(); ++i)
            line += Utf8(window->GetChildAtIdx(i)->GetName()) + ",";
        line += " draw=";
        for (CWindow* child : window->GetDrawList()) line += Utf8(child->GetName()) + ",";
        for (const auto& [key, property] : window->GetProperties()) {
            // A property that cannot be read is written as "=?" and the line goes on.
            try {
                line += " " + Utf8(key) + "=" + Utf8(property->Get(window));
            } catch (...) {
                line += " " + Utf8(key) + "=?";
            }
        }
        for (const auto& [key, value] : window->GetUserStrings())
            line += " user:" + Utf8(key) + "=" + Utf8(value);
        // Events without a connection are left out, so an event that merely exists does not make
        // two descriptions differ.
        for (const auto& [event, record] : window->GetEvents())
            if (record->GetConnectionCount() != 0)
                line += " on:" + Utf8(event) + "=" + std::to_string(record->GetConnectionCount());
        if (auto* list = dynamic_cast<ORVOGUI::CListbox*>(window))
            line += " rows=" + std::to_string(list->GetItemCount());
        if (auto* lines = dynamic_cast<ORVOGUI::CMultiLineEditbox*>(window)) {
            // Read through the same function as the snapshots, so the description shows the
            // settings that a restore compares.
            const CEditState edit = CEditState::Of(*window);
            line += " lines=" + std::to_string(lines->GetLineCount()) +
                    " widest=" + std::to_string(lines->GetWidestLine()) +
                    " caret=" + std::to_string(lines->GetCaratIndex()) + "/" +
                    std::to_string(lines->GetSelectionStartIndex()) + "-" +
                    std::to_string(lines->GetSelectionEndIndex());
            line += " edit=";
            // Eight digits in the order of this list; the limits, marker, colour and the two bar
            // settings follow, parted by slashes.
            for (bool flag : {edit.readOnly, edit.selectWhileReadOnly, edit.wordWrap, edit.wordMode,
                              edit.dynamicSpacing, edit.markers, edit.lineColours, edit.ensureCaret})
                line += flag ? "1" : "0";
            line += "/" + std::to_string(edit.maxLength) + "/" + std::to_string(edit.marker) + "/" +
                    std::to_string(edit.colour) + "/" + std::to_string(int(edit.bars[0])) +
                    std::to_string(int(edit.bars[1]));
        }
        if (auto* edit = dynamic_cast<ORVOGUI::CEditbox*>(window)) {
            const CEditState state = CEditState::Of(*window);
            line += std::string(" edit=") + (state.readOnly ? "1" : "0") +
                    (state.selectWhileReadOnly ? "1" : "0") + (state.masked ? "1" : "0") + "/" +
                    std::to_string(state.maskCodepoint) + "/" + std::to_string(state.maxLength) +
                    " valid=" + Utf8(edit->GetValidationString());
        }
        // The six numbers stand in the order of CKeptWindow's scroll array, with the position
        // fourth.
        if (dynamic_cast<const ORVOGUI::CScrollbar*>(window) != nullptr) {
            float scroll[6] = {};
            ScrollState(window, scroll);
            line += " scroll=";
            for (float value : scroll) line += std::to_string(value) + ",";
        }
        if (auto* edit = dynamic_cast<ORVOGUI::CEditbox*>(window))
            line += " caret=" + std::to_string(edit->GetCaratIndex()) + "/" +
                    std::to_string(edit->GetSelectionStartIndex()) + "-" +
                    std::to_string(edit->GetSelectionEndIndex());
        lines.push_back(line);
    }
    return lines;
}

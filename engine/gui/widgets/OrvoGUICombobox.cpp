/*
 * Joins an edit box, a drop list and a push button into one widget. A left press on the button, or
 * on a read-only edit box, shows the list and has it ask for capture; the list then highlights
 * items under the pointer and hides itself when capture is lost. An accepted item's text goes into
 * the edit box, whose changes are copied into the combobox's own text. Other events of the
 * children are fired again as the combobox's own. The children must exist under their expected
 * names before Initialise runs.
 */
#include "widgets/OrvoGUICombobox.h"

#include "OrvoGUIWindowManager.h"

namespace ORVOGUI {

// --- drop list ---

CComboDropList::CComboDropList(const CString& type, const CString& name) : CListbox(type, name) {
    SetVisible(false);
    AddEvent(StringFromUTF8("ListSelectionAccepted"));
}

void CComboDropList::Initialise() {
    CListbox::Initialise();
    for (CWindow* bar :
         {static_cast<CWindow*>(GetVertScrollbar()), static_cast<CWindow*>(GetHorzScrollbar())}) {
        // Losing capture closes the list, so the scroll bars and their direct children are set to
        // restore the earlier capture when they finish with the input.
        bar->SetRestoreCapture(true);
        for (std::size_t i = 0; i < bar->GetChildCount(); ++i) bar->GetChildAtIdx(i)->SetRestoreCapture(true);
    }
}

bool CComboDropList::IsOverList(const CVector2& position) const {
    return IsHit(position) && GetChildAtPosition(position) == nullptr;
}

void CComboDropList::OnMouseMove(CMouseEventArgs& e) {
    CListbox::OnMouseMove(e);
    if (IsHit(e.m_Position)) {
        // Over a child, such as a scroll bar, the highlight is left alone. Elsewhere in the list
        // it follows the pointer once the list is armed or set to arm itself, and an area without
        // an item clears it.
        if (GetChildAtPosition(e.m_Position) == nullptr && (m_bArmed || m_bAutoArm)) {
            if (CListboxItem* item = GetItemAtPoint(ScreenToWindow(*this, e.m_Position)))
                SetItemSelectState(item, true);
            else
                ClearAllSelections();
        }
    } else if (m_bLeftHeld) {
        // Dragging out with the left button held drops the highlight, so a release out there
        // accepts nothing.
        ClearAllSelections();
    }
    e.m_bHandled = true;
}

void CComboDropList::OnMouseButtonDown(CMouseEventArgs& e) {
    // Goes straight to the window's handler and skips the list box's, because here selection
    // follows the pointer and not the press.
    CWindow::OnMouseButtonDown(e);
    if (e.m_nButton != 0) return;
    m_bLeftHeld = true;
    if (IsHit(e.m_Position)) {
        m_bArmed = true;
    } else {
        // A press outside cancels: with the selection gone, giving up capture closes the list and
        // nothing is accepted.
        ClearAllSelections();
        ReleaseInput();
    }
    e.m_bHandled = true;
}

void CComboDropList::OnMouseButtonUp(CMouseEventArgs& e) {
    CWindow::OnMouseButtonUp(e);
    if (e.m_nButton != 0) return;
    m_bLeftHeld = false;
    // An unarmed release only arms the list, so the release ending the press that opened it can
    // arrive here without closing it. A release over a scroll bar also keeps the list open.
    if (m_bArmed && GetChildAtPosition(e.m_Position) == nullptr) {
        // Capture goes first, so that the list closes whether or not an item is selected. The
        // selection itself is not cleared by closing, and can still be read afterwards.
        ReleaseInput();
        if (GetFirstSelectedItem() != nullptr) {
            CWindowEventArgs args(this);
            OnListSelectionAccepted(args);
        }
    } else {
        m_bArmed = true;
    }
    e.m_bHandled = true;
}

// Closing by acceptance, by an outside press or by another window taking capture all ends here.
// Disarming makes the next opening start afresh.
void CComboDropList::OnCaptureLost(CWindowEventArgs& e) {
    CListbox::OnCaptureLost(e);
    m_bArmed = false;
    SetVisible(false);
    e.m_bHandled = true;
}

void CComboDropList::OnListSelectionAccepted(CWindowEventArgs& e) {
    FireEvent(StringFromUTF8("ListSelectionAccepted"), e, StringFromUTF8("ComboDropList"));
}

bool CComboDropList::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CComboDropList") || CListbox::TestClassName(className);
}

// --- combo box ---

namespace {
// These names must match those passed to Fire by the relays below.
const char* const kComboEvents[] = {
    "ReadOnlyChanged",          "ValidationStringChanged",  "MaximumTextLengthChanged",
    "TextInvalidatedEvent",     "InvalidEntryAttempted",    "CaratMoved",
    "TextSelectionChanged",     "EditboxFullEvent",         "TextAcceptedEvent",
    "ListContentsChanged",      "ListSelectionChanged",     "SortModeChanged",
    "VertScrollbarModeChanged", "HorzScrollbarModeChanged", "DropListDisplayed",
    "DropListRemoved",          "ListSelectionAccepted"};

// Children are looked up by the owner's name plus a suffix at each call, so no pointers are kept.
// The casts in the getters are unchecked: each name must belong to a window of the matching type.
CWindow* Child(const CWindow& owner, const char* suffix) {
    return CWindowManager::GetSingleton().GetWindow(owner.GetName() + StringFromUTF8(suffix));
}
}  // namespace

CCombobox::CCombobox(const CString& type, const CString& name) : CWindow(type, name) {
    for (const char* event : kComboEvents) AddEvent(StringFromUTF8(event));
}

CCombobox::~CCombobox() = default;

CEditbox* CCombobox::GetEditbox() const {
    return static_cast<CEditbox*>(Child(*this, "__auto_editbox__"));
}
CComboDropList* CCombobox::GetDropList() const {
    return static_cast<CComboDropList*>(Child(*this, "__auto_droplist__"));
}
CPushButton* CCombobox::GetPushButton() const {
    return static_cast<CPushButton*>(Child(*this, "__auto_button__"));
}

void CCombobox::Fire(const char* name, CWindowEventArgs& e) {
    FireEvent(StringFromUTF8(name), e, StringFromUTF8("Combobox"));
}

// Defines one handler per event, each firing under the "Combobox" namespace, where the children
// fire under their own.
#define ORVO_COMBO_RELAY(op, name)            \
    void CCombobox::op(CWindowEventArgs& e) { \
        Fire(name, e);                        \
    }
ORVO_COMBO_RELAY(OnReadOnlyChanged, "ReadOnlyChanged")
ORVO_COMBO_RELAY(OnValidationStringChanged, "ValidationStringChanged")
ORVO_COMBO_RELAY(OnMaximumTextLengthChanged, "MaximumTextLengthChanged")
ORVO_COMBO_RELAY(OnTextInvalidatedEvent, "TextInvalidatedEvent")
ORVO_COMBO_RELAY(OnInvalidEntryAttempted, "InvalidEntryAttempted")
ORVO_COMBO_RELAY(OnCaratMoved, "CaratMoved")
ORVO_COMBO_RELAY(OnTextSelectionChanged, "TextSelectionChanged")
ORVO_COMBO_RELAY(OnEditboxFullEvent, "EditboxFullEvent")
ORVO_COMBO_RELAY(OnTextAcceptedEvent, "TextAcceptedEvent")
ORVO_COMBO_RELAY(OnListContentsChanged, "ListContentsChanged")
ORVO_COMBO_RELAY(OnListSelectionChanged, "ListSelectionChanged")
ORVO_COMBO_RELAY(OnSortModeChanged, "SortModeChanged")
ORVO_COMBO_RELAY(OnVertScrollbarModeChanged, "VertScrollbarModeChanged")
ORVO_COMBO_RELAY(OnHorzScrollbarModeChanged, "HorzScrollbarModeChanged")
ORVO_COMBO_RELAY(OnDropListDisplayed, "DropListDisplayed")
ORVO_COMBO_RELAY(OnDropListRemoved, "DropListRemoved")
ORVO_COMBO_RELAY(OnListSelectionAccepted, "ListSelectionAccepted")
#undef ORVO_COMBO_RELAY

template <CCombobox::Relay relay>
bool CCombobox::RelayEvent(const CEventArgs&) {
    // Fresh arguments name the combobox as the window, so subscribers need not know about the
    // child that raised the event.
    CWindowEventArgs args(this);
    (this->*relay)(args);
    return true;
}

void CCombobox::Initialise() {
    CEditbox* edit = GetEditbox();
    CComboDropList* list = GetDropList();
    CPushButton* button = GetPushButton();
    CFont* font = GetFont(true);
    list->SetFont(font);
    edit->SetFont(font);
    AddChildWindow(edit);
    AddChildWindow(list);
    AddChildWindow(button);
    typedef CMemberFuncBinder<CCombobox> Binder;
    button->SubscribeEvent("MouseButtonDown", new Binder(this, &CCombobox::HandleButtonDown));
    list->SubscribeEvent("ListSelectionAccepted", new Binder(this, &CCombobox::HandleAccepted));
    // Bound to hiding and not to acceptance, so a cancelled list reports its removal too.
    list->SubscribeEvent("Hidden", new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnDropListRemoved>));
    edit->SubscribeEvent("MouseButtonDown", new Binder(this, &CCombobox::HandleEditboxDown));
    edit->SubscribeEvent("ReadOnlyChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnReadOnlyChanged>));
    // Several events change name on the way out: the edit box's "ValidatorChanged" leaves as
    // "ValidationStringChanged".
    edit->SubscribeEvent("ValidatorChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnValidationStringChanged>));
    edit->SubscribeEvent("MaxTextLenChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnMaximumTextLengthChanged>));
    edit->SubscribeEvent("TextInvalidated",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnTextInvalidatedEvent>));
    edit->SubscribeEvent("InvalidInputAttempt",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnInvalidEntryAttempted>));
    edit->SubscribeEvent("TextCaratMoved",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnCaratMoved>));
    edit->SubscribeEvent("TextSelectChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnTextSelectionChanged>));
    edit->SubscribeEvent("EditboxFull",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnEditboxFullEvent>));
    edit->SubscribeEvent("TextAccepted",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnTextAcceptedEvent>));
    // Not relayed like the others: this handler copies the text, keeping the combobox's own text
    // equal to the edit box's.
    edit->SubscribeEvent("TextChanged", new Binder(this, &CCombobox::HandleEditTextChanged));
    list->SubscribeEvent("ListItemsChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnListContentsChanged>));
    list->SubscribeEvent("ItemSelectionChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnListSelectionChanged>));
    list->SubscribeEvent("SortModeChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnSortModeChanged>));
    list->SubscribeEvent("VertScrollModeChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnVertScrollbarModeChanged>));
    list->SubscribeEvent("HorzScrollModeChanged",
                         new Binder(this, &CCombobox::RelayEvent<&CCombobox::OnHorzScrollbarModeChanged>));
    PerformChildWindowLayout();
}

void CCombobox::ShowDropList() {
    CComboDropList* list = GetDropList();
    // Shown and raised before asking for capture, since a window with an inactive parent is
    // refused it. Subscribers are told last, when the list is ready.
    list->SetVisible(true);
    list->MoveToFront();
    list->CaptureInput();
    CWindowEventArgs args(this);
    OnDropListDisplayed(args);
}

void CCombobox::OpenAndMatch() {
    ShowDropList();
    CComboDropList* list = GetDropList();
    // The list opens with the current text's item selected and scrolled into view. Without a match
    // the old selection is cleared, so it cannot be accepted by mistake.
    if (CListboxItem* item = list->FindItemWithText(GetEditbox()->GetText(), nullptr)) {
        list->SetItemSelectState(item, true);
        list->EnsureItemIsVisible(item);
    } else {
        list->ClearAllSelections();
    }
}

bool CCombobox::HandleButtonDown(const CEventArgs& e) {
    // The cast holds only because this handler and the edit box's are subscribed to mouse events
    // alone. Other buttons return false and open nothing.
    if (static_cast<const CMouseEventArgs&>(e).m_nButton != 0) return false;
    OpenAndMatch();
    return true;
}

bool CCombobox::HandleEditboxDown(const CEventArgs& e) {
    // An editable box keeps its press for placing the carat and typing; only a read-only one acts
    // as a second open button.
    if (static_cast<const CMouseEventArgs&>(e).m_nButton != 0 || !GetEditbox()->IsReadOnly()) return false;
    OpenAndMatch();
    return true;
}

bool CCombobox::HandleAccepted(const CEventArgs&) {
    CListboxItem* item = GetDropList()->GetFirstSelectedItem();
    if (item == nullptr) return true;
    CEditbox* edit = GetEditbox();
    // Setting the text also updates the combobox through HandleEditTextChanged, so subscribers to
    // the acceptance event below can already read it there.
    edit->SetText(item->GetText());
    if (!edit->IsReadOnly()) {
        // Lengths are read back from the edit box, whose text the selection refers to. For "Blue"
        // the selection is set from 0 to 4 and the carat to 4, before the carat goes to 0 in both
        // modes.
        edit->SetSelection(0, edit->GetText().size());
        edit->SetCaratIndex(edit->GetText().size());
    }
    edit->SetCaratIndex(0);
    CWindowEventArgs args(this);
    OnListSelectionAccepted(args);
    edit->MoveToFront();
    return true;
}

bool CCombobox::HandleEditTextChanged(const CEventArgs&) {
    // This leads back into OnTextChanged, where the comparison finds both texts equal and stops
    // the loop.
    CWindow::SetText(GetEditbox()->GetText());
    return true;
}

// The combobox never claims a point for itself, which leaves the mouse to its children.
bool CCombobox::IsHit(const CVector2&) const {
    return false;
}

void CCombobox::OnTextChanged(CWindowEventArgs& e) {
    CEditbox* edit = GetEditbox();
    // Setting "Red" on the combobox passes it to the edit box, whose change event sets "Red" here
    // again; that nested call ends at this test.
    if (edit->GetText() == GetText()) return;
    edit->SetText(GetText());
    e.m_bHandled = true;
    CWindow::OnTextChanged(e);
}

void CCombobox::OnFontChanged(CWindowEventArgs& e) {
    CFont* font = GetFont(true);
    GetEditbox()->SetFont(font);
    GetDropList()->SetFont(font);
    CWindow::OnFontChanged(e);
}

void CCombobox::OnActivated(CActivationEventArgs& e) {
    // Tested before the base handler, so a repeated activation does nothing. A first one is passed
    // on to the edit box, unless that is active already.
    if (IsActive()) return;
    CWindow::OnActivated(e);
    CEditbox* edit = GetEditbox();
    if (!edit->IsActive()) edit->MoveToFront();
}

bool CCombobox::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CCombobox") || StringEqualsText(className, "CWindow");
}

}  // namespace ORVOGUI

/*
 * Shows a book two pages at a time and animates the turn between spreads. BuildLayout creates the
 * windows and ties their events to the handlers bound in the constructor; OnEnter resets the book
 * to its first spread. Keys and clicks reach TurnBack, TurnForward or OpenAt. A turn sets m_Page
 * to its target at once, and Update then plays the frames that lead there from m_Previous.
 * m_bTurning locks out further page changes until the last frame; while it is clear, Update runs
 * the idle hints instead.
 */
#include "hud/TutorialPanel.h"

#include <cstdlib>

#include "data/TutorialTables.h"
#include "gui/GUIState.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageLayout.h"
#include "hud/HudTips.h"
#include "kernel/event.h"
#include "kernel/parsexml.h"
#include "match/MatchMode.h"

namespace {

constexpr int kKeyEscape = 1;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;

std::string Attribute(ORVO_CXmlElem& element, const char* name) {
    // A missing attribute comes back as null, which std::string must not be built from. As an
    // empty string it reads as 0 through atof in BuildLayout.
    const char* value = element.Attr(name);
    return value != nullptr ? value : "";
}

// The book's windows rise on click as a panel's do.
bool Rises(const std::string& type) {
    CLayoutRules rules;
    rules.riseOnClickForTallEditboxes = false;
    return Layout_RisesOnClick(type, rules);
}

// Keeps a turning page's place and size (x, y, width, height, in pixels) to restore it after.
void Keep(ZURIRURI::CWidget page, float (&saved)[4]) {
    // Only one page's geometry is held at a time, so the page saved before must be restored before
    // the next call overwrites it.
    const ORVOGUI::CVector2 at = page.GetPosition(true);
    const ORVOGUI::CSize size = page.GetSize(true);
    saved[0] = at.x;
    saved[1] = at.y;
    saved[2] = size.width;
    saved[3] = size.height;
}

// A turning page lies over the page it uncovers or covers. The book's windows keep their
// drawing order (only edit boxes rise), so the page is moved to the front of its own.
void RaisePage(ZURIRURI::CWidget page) {
    if (!page.IsValid()) return;
    page.SetZOrderingEnabled(true);
    page.Rise();
    page.SetZOrderingEnabled(false);
}

// The label window of chapters 1 to 8.
const char* Tab(int chapter) {
    // The result is dereferenced directly, so callers check first that the chapter lies within 1
    // to 8.
    return Tutorial_Label(chapter)->c_str();
}

}  // namespace

const char* CGameTutorialPanel::PageWindow(int page) {
    const CTutorialPage* entry = Tutorial_Page(page);
    return entry != nullptr ? entry->Window.c_str() : "";
}

int CGameTutorialPanel::ChapterOf(int page) {
    // Chapter 9, given for a page without a table entry, lies outside the tabs' range of 1 to 8,
    // so ShowPage marks no tab for it.
    const CTutorialPage* entry = Tutorial_Page(page);
    return entry != nullptr ? entry->Chapter : 9;
}

int CGameTutorialPanel::NextSpread(int page) {
    if (page >= kLastLeft) return -1;
    // Left pages are even, so a turn moves by two, except that 2 leads to 6. PreviousSpread
    // mirrors this, and the two must change together.
    return page == 2 ? 6 : page + 2;
}

int CGameTutorialPanel::PreviousSpread(int page) {
    if (page <= 0) return -1;
    return page == 6 ? 2 : page - 2;
}

CGameTutorialPanel::CGameTutorialPanel() {
    static const CStageHandlerEntry<CGameTutorialPanel> kHandlers[] = {
        {"OnBookMarkClick", &CGameTutorialPanel::OnBookMarkClick},
        {"OnCloseClick", &CGameTutorialPanel::OnCloseClick},
        {"OnPrevClick", &CGameTutorialPanel::OnPrevClick},
        {"OnNextClick", &CGameTutorialPanel::OnNextClick},
        {"OnMouseEnter", &CGameTutorialPanel::OnMouseEnter},
        {"OnMouseLeave", &CGameTutorialPanel::OnMouseLeave}};
    // The map has to be filled before BuildLayout runs, which looks the layout's function names up
    // in it.
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

void CGameTutorialPanel::BuildLayout(bool, const char* parent) {
    ORVO_CXmlElemList document, controls;
    ORVO_CXmlElem root;
    const char* path = GetLayoutFile();
    // When the file cannot be parsed or has no layout element, no window is made at all.
    if (!document.ParseFile(path) || !document.GetElem("layout", root)) return;
    ZURIRURI::CWidget book("DefaultWindow", ("gui_" + Attribute(root, "name")).c_str());
    book.SetVisible(false);
    ZURIRURI::CWidget host = gui::Widget(parent != nullptr ? parent : "gui_root");
    if (host.IsValid()) host.AddChild(&book);
    // The root spans the screen, so that every window of the book lies inside it.
    const ORVOGUI::CSize screen = gui::ScreenSize();
    book.SetPosition(0.0f, 0.0f, true);
    book.SetSize(screen.width, screen.height, true);
    if (!document.GetChildElemList("layout", "control", controls)) return;
    for (unsigned i = 0; i < controls.GetElemNum(); ++i) {
        ORVO_CXmlElem control;
        if (!controls.GetElem(i, control)) continue;
        const std::string type = Attribute(control, "type");
        ZURIRURI::CWidget window(type.c_str(), Attribute(control, "name").c_str());
        window.SetRiseOnClick(Rises(type), false);
        window.SetZOrderingEnabled(type == "Orvo/FacEditbox");
        // The parent is looked up by name among the windows that exist by now, so a control has to
        // come after its parent in the layout.
        ZURIRURI::CWidget owner = gui::Widget(Attribute(control, "parent"));
        if (owner.IsValid()) owner.AddChild(&window);
        const float x = float(std::atof(Attribute(control, "posX").c_str()));
        const float y = float(std::atof(Attribute(control, "posY").c_str()));
        // The layout holds fractions of the screen: a posX of 0.5 on a screen 800 wide becomes 400
        // pixels.
        window.SetPosition(x * screen.width, y * screen.height, true);
        window.SetSize(float(std::atof(Attribute(control, "sizeX").c_str())) * screen.width,
                       float(std::atof(Attribute(control, "sizeY").c_str())) * screen.height, true);
        ORVO_CXmlElemList fonts, properties, events;
        ORVO_CXmlElem element;
        if (controls.GetChildElemList(i, "font", fonts) && fonts.GetElem(0u, element))
            window.SetFont(Attribute(element, "name").c_str());
        if (controls.GetChildElemList(i, "property", properties))
            for (unsigned k = 0; k < properties.GetElemNum(); ++k)
                if (properties.GetElem(k, element))
                    window.SetProperty(Attribute(element, "name").c_str(),
                                       Attribute(element, "value").c_str());
        if (controls.GetChildElemList(i, "subscribeEvent", events))
            for (unsigned k = 0; k < events.GetElemNum(); ++k) {
                if (!events.GetElem(k, element)) continue;
                const auto found = m_HandlerMap.find(Attribute(element, "function"));
                // A function name that is not in the map is skipped, and the window simply gets no
                // handler for that event.
                if (found != m_HandlerMap.end() && found->second != nullptr)
                    window.SubscribeEvent(Attribute(element, "name").c_str(), *found->second);
            }
    }
}

void CGameTutorialPanel::ShowPage(int page, bool shown) {
    if (page < 0 || page >= kPages) return;
    ZURIRURI::CWidget window = gui::Widget(PageWindow(page));
    // The page's children are switched, not the page window itself, so it can still be measured
    // and moved while its content is hidden.
    for (unsigned i = 0; window.IsValid() && i < window.GetChildCount(); ++i)
        window.GetChildByIndex(i).SetVisible(shown);
    const int chapter = ChapterOf(page);
    // Hiding a page never changes the chapter. When both pages of a spread are shown, the right
    // one comes last, so its chapter decides which tab stays pushed.
    if (!shown || chapter == m_Chapter) return;
    if (m_Chapter >= 1 && m_Chapter <= 8) gui::Widget(Tab(m_Chapter)).SetMandatoryStateImagery("");
    m_Chapter = chapter;
    if (m_Chapter >= 1 && m_Chapter <= 8) gui::Widget(Tab(m_Chapter)).SetMandatoryStateImagery("Pushed");
}

void CGameTutorialPanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    m_Page = m_Previous = 0;
    m_bTurning = false;
    m_TurnFrame = 0;
    m_bCornerPhase = false;
    m_CornerCount = 0;
    m_CornerCountdown = 5;
    m_bHints = true;
    m_bArrowShown = false;
    m_ArrowCountdown = 30;
    m_ArrowBlink = 5;
    // Every page is hidden first, because the book may have been left open at another spread.
    for (int page = 0; page < kPages; ++page) ShowPage(page, false);
    ShowPage(0, true);
    ShowPage(1, true);
    // The first spread has nothing to turn back to, so only the right corner starts visible, in
    // the picture that belongs to a clear m_bCornerPhase.
    gui::Show("tutorial_pageleft_nor01", false);
    gui::Show("tutorial_pageleft_nor02", false);
    gui::Show("tutorial_pageright_nor01", true);
    gui::Show("tutorial_pageright_nor02", false);
    for (const char* arrow : {"tutorial_back0", "tutorial_back1", "tutorial_back2", "tutorial_next0",
                              "tutorial_next1", "tutorial_next2"})
        gui::Show(arrow, false);
    gui::Widget("tutorial_bg_mask").Rise();
    // The book lies over the screen's other windows (the chat's among them).
    gui::Widget("gui_game_tutorial").Rise();
    // Each tab carries the page it opens as a number stored in its user data pointer;
    // OnBookMarkClick converts it back.
    for (int chapter = 1; chapter <= 8; ++chapter)
        gui::Widget(Tab(chapter))
            .SetUserData(reinterpret_cast<void*>(uintptr_t(kTutorialBookmarks[chapter])));
    gui::Widget("gui_game_tutorial").SetRenderGroup(0);
}

void CGameTutorialPanel::StartTurn(int window, int target) {
    // Callers work out the window to fold from the old m_Page. From here on m_Page is the target,
    // and only m_Previous still knows the spread being left.
    m_Previous = m_Page;
    m_strTurning = PageWindow(window);
    RaisePage(gui::Widget(m_strTurning));
    Keep(gui::Widget(m_strTurning), m_Saved);
    // A tenth of the width per frame. The same step serves the second page of the turn as well.
    m_fTurnStep = m_Saved[2] * 0.1f;
    m_Page = target;
    m_bTurning = true;
    m_bArrowShown = false;
    // The arrow was picked for the old spread and might point the wrong way on the new one.
    if (!m_strArrow.empty()) gui::Show(m_strArrow, false);
    for (const char* corner : {"tutorial_pageleft_nor01", "tutorial_pageleft_nor02",
                               "tutorial_pageright_nor01", "tutorial_pageright_nor02"})
        gui::Show(corner, false);
}

void CGameTutorialPanel::TurnBack() {
    const int target = PreviousSpread(m_Page);
    if (m_bTurning || target < 0) return;
    m_bForward = false;
    // The left page folds away, and the target's left page is shown beneath it. The target's right
    // page follows at frame 10.
    StartTurn(m_Page, target);
    ShowPage(target, true);
}

void CGameTutorialPanel::TurnForward() {
    const int target = NextSpread(m_Page);
    if (m_bTurning || target < 0) return;
    m_bForward = true;
    // Here the right page folds and uncovers the target's right page: from spread 0, page 1 folds
    // over page 3, and page 2 unfolds over page 0 afterwards.
    StartTurn(m_Page + 1, target);
    ShowPage(target + 1, true);
}

void CGameTutorialPanel::OpenAt(int page) {
    // Odd pages are refused because m_Page must be a left page; the rest of the code takes m_Page
    // + 1 as its right neighbour.
    if (m_bTurning || page < 0 || page > kLastLeft || page % 2 != 0) return;
    // Hints are switched on first, since RefreshCorners does nothing without them.
    m_bHints = true;
    // The old spread is hidden before the new one is shown. When a tab leads to the spread already
    // open, the reverse order would leave it blank.
    ShowPage(m_Page, false);
    ShowPage(m_Page + 1, false);
    m_Page = page;
    ShowPage(m_Page, true);
    ShowPage(m_Page + 1, true);
    RefreshCorners();
}

void CGameTutorialPanel::RefreshCorners() {
    if (!m_bHints) return;
    if (m_Page != 0) {
        // The two pictures of a corner are switched as a pair, so that one of them shows in either
        // phase.
        gui::Show("tutorial_pageleft_nor01", !m_bCornerPhase);
        gui::Show("tutorial_pageleft_nor02", m_bCornerPhase);
    }
    if (m_Page != kLastLeft) {
        gui::Show("tutorial_pageright_nor01", !m_bCornerPhase);
        gui::Show("tutorial_pageright_nor02", m_bCornerPhase);
    }
}

void CGameTutorialPanel::PickArrowHint() {
    // Values 3 to 5 stand for the next arrows and 0 to 2 for the back arrows, but the end spreads
    // use the one direction left: a 4 gives tutorial_next1, or tutorial_back1 on the last spread.
    const int r = std::rand() % 6;
    if (r >= 3)
        m_strArrow = (m_Page == kLastLeft ? "tutorial_back" : "tutorial_next") + std::to_string(r - 3);
    else
        m_strArrow = (m_Page == 0 ? "tutorial_next" : "tutorial_back") + std::to_string(r);
}

void CGameTutorialPanel::Idle() {
    // The test reads the value before the decrement, so a countdown of 5 fires on the fifth idle
    // frame. From OnEnter the phase flips at idle frames 5, 10, 15 and 20, then at 140. Four flips
    // bring it back to where it began.
    if (m_CornerCountdown-- == 1) {
        m_bCornerPhase = !m_bCornerPhase;
        if (++m_CornerCount == 4) {
            m_CornerCountdown = 120;
            m_CornerCount = 0;
        } else {
            m_CornerCountdown = 5;
        }
        RefreshCorners();
    }
    if (m_ArrowCountdown-- == 1) {
        // The old arrow must be hidden before PickArrowHint replaces its name, or it could stay on
        // the screen.
        if (m_bArrowShown && !m_strArrow.empty()) gui::Show(m_strArrow, false);
        m_bArrowShown = !m_bArrowShown;
        m_ArrowCountdown = 30;
        PickArrowHint();
    }
    // The arrow is toggled every fifth frame, beginning hidden: six toggles fit in its 30 frames,
    // so it ends hidden too.
    if (m_bArrowShown && m_ArrowBlink-- == 1) {
        m_ArrowBlink = 5;
        ZURIRURI::CWidget arrow = gui::Widget(m_strArrow);
        if (arrow.IsValid()) arrow.SetVisible(!arrow.IsVisible(true));
    }
}

void CGameTutorialPanel::Update() {
    if (!m_bTurning) {
        Idle();
        return;
    }
    // Frames 1 to 9 fold the first page, 10 swaps pages, 11 to 19 unfold the second, and 20
    // settles the new spread. The idle countdowns stand still meanwhile.
    const int t = ++m_TurnFrame;
    ZURIRURI::CWidget page = gui::Widget(m_strTurning);
    const ORVOGUI::CVector2 at = page.GetPosition(true);
    const ORVOGUI::CSize size = page.GetSize(true);
    const float s = m_fTurnStep;
    auto restore = [&page, this]() {
        page.SetPosition(m_Saved[0], m_Saved[1], true);
        page.SetSize(m_Saved[2], m_Saved[3], true);
    };
    if (t < 10) {
        // Going back, the left page shrinks towards the middle of the book, so its left edge moves
        // right by what the width loses. A page 400 wide loses 40 a frame and is 40 wide after
        // frame 9.
        if (!m_bForward) page.SetPosition(at.x + s, at.y, true);
        page.SetSize(size.width - s, size.height, true);
    } else if (t == 10) {
        // The folded page regains its full size before it is hidden, and before Keep below
        // replaces the saved values with the second page's.
        restore();
        ShowPage(m_bForward ? m_Previous + 1 : m_Previous, false);
        m_strTurning = PageWindow(m_bForward ? m_Page : m_Page + 1);
        page = gui::Widget(m_strTurning);
        RaisePage(page);
        ShowPage(m_bForward ? m_Page : m_Page + 1, true);
        Keep(page, m_Saved);
        page.SetSize(0.0f, m_Saved[3], true);
        // Going forward, the new left page grows out of its right edge, so it starts there with no
        // width and moves left. Going back, the new right page grows from its own left edge and
        // stays in place.
        if (m_bForward) page.SetPosition(m_Saved[0] + m_Saved[2], m_Saved[1], true);
    } else if (t < kTurnFrames) {
        if (m_bForward) page.SetPosition(at.x - s, at.y, true);
        page.SetSize(size.width + s, size.height, true);
    } else {
        // Nine steps reach only nine tenths of the width; restoring the saved values completes it
        // exactly.
        restore();
        ShowPage(m_Previous, false);
        ShowPage(m_Previous + 1, false);
        ShowPage(m_Page, true);
        ShowPage(m_Page + 1, true);
        gui::Show("tutorial_pageleft_nor02", m_Page != 0);
        gui::Show("tutorial_pageright_nor02", m_Page != kLastLeft);
        m_bTurning = false;
        m_TurnFrame = 0;
    }
}

void CGameTutorialPanel::Release() {
    if (!m_strTurning.empty()) {
        ZURIRURI::CWidget page = gui::Widget(m_strTurning);
        // Closed in mid-turn, the page would keep its narrowed size, as OnEnter resets no
        // geometry. m_Saved belongs to the page named by m_strTurning in both halves of the turn.
        if (page.IsValid() && m_bTurning) {
            page.SetPosition(m_Saved[0], m_Saved[1], true);
            page.SetSize(m_Saved[2], m_Saved[3], true);
        }
    }
    if (m_Chapter >= 1 && m_Chapter <= 8) gui::Widget(Tab(m_Chapter)).SetMandatoryStateImagery("");
    m_bTurning = false;
}

int CGameTutorialPanel::OnKeyEvent(ORVO_UEvent* event) {
    const int code = event != nullptr ? event->key.scan_code : 0;
    if (code == kKeyLeft) TurnBack();
    if (code == kKeyRight) TurnForward();
    // The GUI state passes its key-ups here; a match its key-downs, whose Escape comes up later.
    if (code == kKeyEscape && IsOutsideMatch()) Close();
    return 0;
}

int CGameTutorialPanel::OnKeyUp(ORVO_UEvent* event) {
    if (event != nullptr && event->key.scan_code == kKeyEscape) Close();
    return 0;
}

bool CGameTutorialPanel::IsOutsideMatch() const {
    return GUIState() != nullptr && GUIState()->GetTutorialPanel() == this;
}

void CGameTutorialPanel::Close() {
    if (IsOutsideMatch()) {
        // Only a request: the book is still in use by the event handler that called this.
        GUIState()->RequestCloseTutorial();
        return;
    }
    Release();
    if (CMatchMode* mode = CMatchMode::Current()) {
        mode->Panels().SetPanelShown(4, false);
        hudtips::SetMouseOutside(true);
    }
}

bool CGameTutorialPanel::OnBookMarkClick(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args) || m_bTurning) return true;
    ZURIRURI::CWidget tab = gui::EventWindow(args);
    if (tab.IsValid()) OpenAt(int(reinterpret_cast<uintptr_t>(tab.GetUserData())));
    return true;
}

bool CGameTutorialPanel::OnCloseClick(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) Close();
    return true;
}

bool CGameTutorialPanel::OnPrevClick(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) TurnBack();
    return true;
}

bool CGameTutorialPanel::OnNextClick(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) TurnForward();
    return true;
}

bool CGameTutorialPanel::OnMouseEnter(const ORVOGUI::CEventArgs&) {
    // RefreshCorners stops changing the corners while this is clear, though Idle goes on counting
    // phases.
    m_bHints = false;
    return true;
}

bool CGameTutorialPanel::OnMouseLeave(const ORVOGUI::CEventArgs&) {
    m_bHints = true;
    return true;
}

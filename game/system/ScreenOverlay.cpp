/*
 * Draws the mouse cursor and the scrolling server notices, and runs both from frame updates. Mouse
 * events choose one of the cursor records read from XML, and SetCursorState places the cursor and
 * drag picture from it. A notice arrives through OnScreenCall or PushNotice and starts at once
 * when the scroller is idle, else it waits in a linked queue that the scroller empties pass by
 * pass. The countdowns are counted in calls of the nodes' Update, not in seconds. The constructor
 * must make the nodes before anything places or fills them, and the destructor deletes just those
 * that hang in no view.
 */
#include "system/ScreenOverlay.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Math/OrvoColor.h"
#include "api/ZuriRURIMain.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "kernel/input.h"
#include "kernel/parsexml.h"
#include "net/KOGClient.h"
#include "platform/TextCodec.h"
#include "state/GameContext.h"
#include "system/ClientScreens.h"

namespace {

constexpr char kBannerTexture[] = "256psd01_1.png";
// Turns texel positions of the banner picture into texture coordinates: 228 becomes 228 / 256 =
// 0.890625.
constexpr float kTexel = 1.0f / 256.0f;

OrvoColor Rgb(int r, int g, int b) {
    return OrvoColor(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f);
}

// A missing attribute and text that is not a number both give 0, so a caller cannot tell them from
// a written 0.
float Number(ORVO_CXmlElem& element, const char* name) {
    const char* text = element[name];
    return text != nullptr ? float(std::atof(text)) : 0.0f;
}

// The first child of that tag of the list's element `index`; false when there is none.
bool FirstChild(ORVO_CXmlElemList& list, unsigned index, const char* tag, ORVO_CXmlElem& out) {
    ORVO_CXmlElemList children;
    // The order of the tests matters: the element is fetched only once the list is known to hold
    // one.
    return list.GetChildElemList(index, tag, children) && children.GetElemNum() > 0 &&
           children.GetElem(0, out);
}

// Without the child tag `out` keeps what the caller put there, which serves as the default. With
// the tag, all four values are replaced, and an attribute left out becomes 0 instead of keeping
// its default.
void ReadQuad(ORVO_CXmlElemList& list, unsigned index, const char* tag, const char* const names[4],
              float out[4]) {
    ORVO_CXmlElem element;
    if (!FirstChild(list, index, tag, element)) return;
    for (int i = 0; i < 4; ++i) out[i] = Number(element, names[i]);
}

const char* const kUV[4] = {"u1", "v1", "u2", "v2"};
const char* const kLocation[4] = {"x", "y", "w", "h"};

}  // namespace

CScreenOverlay* ScreenOverlay() {
    return OrvoGameContext().Object<CScreenOverlay>();
}

bool RegisterScreenOverlay() {
    CScreenOverlay* overlay = ScreenOverlay();
    return overlay != nullptr && !overlay->IsRegistered() && overlay->Register();
}

bool UnregisterScreenOverlay() {
    CScreenOverlay* overlay = ScreenOverlay();
    return overlay != nullptr && overlay->IsRegistered() && overlay->RequestUnregister(true);
}

// Without settings, or with a width of 0 or less, the layout falls back to 800 units.
int32_t CScreenOverlay::ScreenWidth() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? SETTINGS->m_ScreenWidth : 800;
}

// ---- nodes with their own update steps

CCursorRect::CCursorRect(CScreenOverlay& overlay) : Orvo2DRect("mouse"), m_Overlay(overlay) {}

int CCursorRect::Update(float time, bool originOnly, bool descend) {
    // -1 means no countdown. A mouse move sets 10, so the tenth update without another move
    // reaches 0 and puts the cursor to rest; the next one makes it -1 and the counting stops. An
    // expiry during a drag is dropped, since OnMouseDragEnd sets state 0 itself.
    if (m_nIdleCountdown >= 0) {
        --m_nIdleCountdown;
        if (m_nIdleCountdown == 0 && !m_Overlay.m_bDragging) m_Overlay.ShowRestingCursor();
    }
    return Orvo2DRect::Update(time, originOnly, descend);
}

CNoticeScrollRect::CNoticeScrollRect(CScreenOverlay& overlay)
    : m_nX(CScreenOverlay::ScreenWidth()), m_Overlay(overlay) {}

// One step of 5 units to the left. With a screen 800 wide and a text 240 wide, x runs from 800 to
// -240 and the pass ends at -245, on step 209.
void CNoticeScrollRect::Scroll() {
    if (m_nPassesLeft == 0) return;
    m_nX -= 5;
    // The transform is rebuilt from m_nX on each step, so m_nX alone holds the position.
    Identity();
    Translate(float(m_nX), -7.0f, 0.0f);
    if (m_nX >= -m_nTextWidth) return;
    --m_nPassesLeft;
    // Back to the right edge before the next notice is fetched, because StartNotice does not set
    // the position.
    m_nX = CScreenOverlay::ScreenWidth();
    // ShowNextNotice refills m_nPassesLeft through StartNotice. The panel is hidden only when the
    // queue has nothing more.
    if (m_nPassesLeft == 0 && !m_Overlay.ShowNextNotice()) m_Overlay.m_pPanel->EnableRender(false);
}

int CNoticeScrollRect::Update(float time, bool originOnly, bool descend) {
    // Moved first, so that the base update already works with the new position.
    Scroll();
    return Orvo2DRect::Update(time, originOnly, descend);
}

CNoticeTimerNode::CNoticeTimerNode(CScreenOverlay& overlay) : m_Overlay(overlay) {}

void CNoticeTimerNode::RequestNotice(int32_t index) {
    // The cycle restarts even when there is no client to ask, so the next attempt comes a full
    // cycle later. m_nNoticeIndex is not changed here: a request from outside delays the cycle but
    // does not alter which notice it asks for next.
    m_nCycleCountdown = 1800;
    if (KOGClient* client = KOGClient::Instance()) client->SendGetNotice(uint16_t(index));
}

int CNoticeTimerNode::Update(float time, bool originOnly, bool descend) {
    if (m_nCycleCountdown != 0) --m_nCycleCountdown;
    // RequestNotice sets the countdown to 1800 again, so this branch runs once in 1800 updates.
    // With a count of 1 the index goes 0, 1 and back to 0, and the same notice is asked for each
    // time.
    if (m_nCycleCountdown == 0) {
        ++m_nNoticeIndex;
        if (m_nNoticeIndex >= m_nNoticeCount) m_nNoticeIndex = 0;
        RequestNotice(m_nNoticeIndex);
    }
    // These counters stop at 0 and trigger nothing here; whoever sets one has to look for the 0.
    for (int32_t& countdown : m_nFreeCountdown)
        if (countdown != 0) --countdown;
    for (int32_t& countdown : m_nCountdowns)
        if (countdown != 0) --countdown;
    // A countdown of 100 is used up by 100 updates and the next one hides the notice. At 0 the
    // notice is hidden again on each update, so code that shows it must also set the countdown.
    if (m_nBigNoticeCountdown != 0) {
        --m_nBigNoticeCountdown;
    } else {
        m_Overlay.m_pBigNotice->EnableRender(false);
    }
    return OrvoNode::Update(time, originOnly, descend);
}

// ---- the overlay

CScreenOverlay::CScreenOverlay(const char* mouseFile) : ORVO_COnBasicEvent(0, "Unknown") {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CScreenOverlay>(), this);
    m_pCursor = new CCursorRect(*this);
    m_pCursor->SetRenderLayer(840);
    m_pCursor->TranslateZ(-0.1f);
    m_pCursor->SetAlignment(ORVOALIGNMENT(0));
    m_pDrag = new Orvo2DRect("mouse_drag");
    m_pDrag->EnableRender(false);
    m_pCursor->AddChild(m_pDrag);
    // Needs m_pCursor and m_pDrag, which it fills, and must come before SetCursorState, which
    // reads the records it loads. If the file cannot be read, the records stay zero and the cursor
    // has no size.
    LoadMouseXml(mouseFile);
    SetCursorState(0, 0, 0);
    BuildNoticePanel();
    m_pTimer = new CNoticeTimerNode(*this);
}

CScreenOverlay::~CScreenOverlay() {
    while (m_pHead != nullptr) {
        NoticeNode* next = m_pHead->m_pNext;
        delete m_pHead;
        m_pHead = next;
    }
    // Nodes attached to a view go with it; those still here go with the overlay.
    for (OrvoHierarchy* node :
         {static_cast<OrvoHierarchy*>(m_pCursor), static_cast<OrvoHierarchy*>(m_pPanel),
          static_cast<OrvoHierarchy*>(m_pTimer), static_cast<OrvoHierarchy*>(m_pBigNotice)}) {
        // The drag picture, the frames, the scroller and the big notice's background are not in
        // the list, because they are children of these nodes.
        if (node->GetParent() == nullptr) delete node;
    }
    // The kernel ends the program when a handler it still calls is destroyed.
    if (IsRegistered()) RequestUnregister(true);
    m_ContextEntry.Leave();
}

// False only for a null name or a file that does not parse. Missing elements still give true and
// leave their values as they were.
bool CScreenOverlay::LoadMouseXml(const char* file) {
    ORVO_CXmlElemList document;
    if (file == nullptr || !document.ParseFile(file)) return false;
    ORVO_CXmlElemList items;
    if (document.GetChildElemList("Mouse", "Texture", items) && items.GetElemNum() > 0) {
        ORVO_CXmlElem texture;
        items.GetElem(0, texture);
        const char* name = texture["file"];
        m_pCursor->SetTexture(OrvoString(name != nullptr ? name : ""));
    }
    ORVO_CXmlElemList states;
    document.GetChildElemList("Mouse", "State", states);
    for (unsigned i = 0; i < states.GetElemNum(); ++i) {
        ORVO_CXmlElem state;
        if (!states.GetElem(i, state)) continue;
        const char* indexText = state["index"];
        // A record without an index becomes -1 and is skipped by the range test.
        const int index = indexText != nullptr ? std::atoi(indexText) : -1;
        if (index < 0 || index > 3) continue;  // four states only: other records are not written
        CursorState& r = m_States[index];
        // Starts from the present record, so a state that lacks UV or Location keeps its earlier
        // numbers.
        float uv[4] = {r.u1, r.v1, r.u2, r.v2}, at[4] = {r.x, r.y, r.w, r.h};
        ReadQuad(states, i, "UV", kUV, uv);
        ReadQuad(states, i, "Location", kLocation, at);
        r = CursorState{at[0], at[1], at[2], at[3], uv[0], uv[1], uv[2], uv[3]};
    }
    ORVO_CXmlElemList drags;
    if (document.GetChildElemList("Mouse", "Drag", drags) && drags.GetElemNum() > 0) {
        ORVO_CXmlElem drag;
        drags.GetElem(0, drag);
        const char* name = drag["file"];
        m_DragTexture = name != nullptr ? name : "";
        ReadQuad(drags, 0, "UV", kUV, m_DragUV);
        ReadQuad(drags, 0, "Location", kLocation, m_DragLocation);
        // The members keep the file's picture as the default one, which OnMouseDragEnd puts back
        // after another was set.
        SetDragImage(m_DragTexture, m_DragUV, m_DragLocation, 0.0f, 0.0f, false);
    }
    return true;
}

void CScreenOverlay::SetCursorState(int32_t state, int32_t x, int32_t y) {
    if (state < 0 || state > 3) return;
    // The unscaled window position is kept, because ShowRestingCursor may pass it in again and it
    // would otherwise be scaled twice.
    m_nLastX = x;
    m_nLastY = y;
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    ZURIRURI::GetCurrentPixelFactor(factor);  // leaves (1, 1) while the GUI is not started
    const int32_t X = int32_t(float(x) * factor.x);
    const int32_t Y = int32_t(float(y) * factor.y);
    const CursorState& r = m_States[state];
    m_nState = state;
    m_pCursor->SetUV(r.u1, r.v1, r.u2, r.v2);
    // Window y grows downwards and scene y upwards, hence the negation; the 2 shifts the picture
    // two units left and up. At (200, 100) with factor 1, no offset and a size of 32 x 32, the
    // rectangle runs from (198, -98) to (230, -130).
    const float top = 2.0f - float(Y) - r.y;
    m_pCursor->SetXY(float(X) + r.x - 2.0f, top, float(X) - 2.0f + r.x + r.w, top - r.h);
    // The cursor's corners, not its transform, carry its place: the drag picture, whose corners
    // lie around the hot spot, is moved there itself.
    m_pDrag->Identity();
    m_pDrag->Translate(float(X), -float(Y), 0.0f);
}

bool CScreenOverlay::OnScreenCall(const CScreenCall& call) {
    const std::vector<CScreenValue>& v = call.values;
    // The count is tested before the kinds, so that no value past the end is read. Any priority
    // number other than 0 counts as true.
    if (call.operation == SCREENOP_PushNotice && v.size() == 3 && v[0].kind == CScreenValue::TEXT &&
        v[1].kind == CScreenValue::NUMBER && v[2].kind == CScreenValue::NUMBER) {
        PushNotice(OrvoString(platform::Utf16ToUtf8(v[0].text).c_str()), int32_t(v[1].number),
                   v[2].number != 0);
        return true;
    }
    if (call.operation == SCREENOP_RequestNotice && v.size() == 1 && v[0].kind == CScreenValue::NUMBER) {
        m_pTimer->RequestNotice(int32_t(v[0].number));
        return true;
    }
    return false;
}

void CScreenOverlay::ShowRestingCursor() {
    // Filled with the last position first, which remains if the kernel does not write the point.
    ORVO_SPoint point = {m_nLastX, m_nLastY};
    ORVO_GetCursorPos(point);
    SetCursorState(0, point.x, point.y);
}

void CScreenOverlay::SetDragImage(const OrvoString& texture, const float uv[4], const float at[4], float ox,
                                  float oy, bool shown) {
    m_pDrag->SetTexture(texture);
    m_pDrag->SetUV(uv[0], uv[1], uv[2], uv[3]);
    // Corners are relative to the hot spot, which SetCursorState moves. A location of 10, 5, 32,
    // 32 without offset gives (10, -5) to (42, -37).
    m_pDrag->SetXY(at[0] + ox, -oy - at[1], ox + at[0] + at[2], -oy - at[1] - at[3]);
    // Does not draw anything: it records whether a picture has to be replaced by the default when
    // the drag ends. EnableRender on m_pDrag decides the drawing.
    m_bDragImageShown = shown;
}

void CScreenOverlay::LayOutBanner() {
    const float w = float(ScreenWidth());
    // Two end pieces of fixed width 153 and a middle that stretches between them: at a width of
    // 800 it covers 153 to 647.
    const float rects[3][4] = {{0, -31, 153, -4}, {153, -31, w - 153, -4}, {w - 153, -31, w, -4}};
    const float uvs[3][4] = {{0, 201, 152, 228}, {156, 201, 169, 228}, {0, 229, 153, 256}};
    for (int i = 0; i < 3; ++i) {
        // Corners are given bottom-left to top-right; the rectangle takes top-left and bottom-right.
        m_pFrames[i]->SetXY(rects[i][0], rects[i][3], rects[i][2], rects[i][1]);
        m_pFrames[i]->SetUV(uvs[i][0] * kTexel, uvs[i][1] * kTexel, uvs[i][2] * kTexel, uvs[i][3] * kTexel);
    }
}

void CScreenOverlay::BuildNoticePanel() {
    m_pPanel = new Orvo2DRect();
    for (Orvo2DRect*& frame : m_pFrames) {
        frame = new Orvo2DRect();
        frame->SetTexture(OrvoString(kBannerTexture));
        m_pPanel->AddChild(frame);
    }
    LayOutBanner();
    m_pScroll = new CNoticeScrollRect(*this);
    m_pScroll->SetRenderLayer(840);
    m_pScroll->Translate(float(ScreenWidth()), -7.0f, 0.0f);
    m_pPanel->AddChild(m_pScroll);
    const OrvoString font(SETTINGS != nullptr ? SETTINGS->GetFontFile() : "");
    m_pText = new Orvo2DString();
    m_pShadow = new Orvo2DString();
    m_pText->Font(font).Size(24, 24, -1);
    m_pShadow->Font(font).Size(24, 24, -1);
    // The shadow is the same text one unit to the right and one down, with its depth shifted by 1.
    m_pShadow->Translate(1.0f, -1.0f, 1.0f);
    m_pScroll->AddChild(m_pText);
    m_pScroll->AddChild(m_pShadow);
    m_pBigNotice = new Orvo2DString();
    m_pBigNotice->Font(font).Size(16, 16, -1);
    *m_pBigNotice = OrvoString(platform::Utf16ToUtf8(GameShell().GetText(44)).c_str());
    m_pBigNotice->Translate(400.0f, -20.0f, 0.0f);
    m_pBigNotice->SetRenderLayer(845);
    m_pBigNotice->EnableRender(false);
    m_pBigNoticeBack = new Orvo2DRect();
    m_pBigNoticeBack->SetTexture(OrvoString(kBannerTexture));
    m_pBigNoticeBack->SetUV(156 * kTexel, 201 * kTexel, 169 * kTexel, 228 * kTexel);
    m_pBigNoticeBack->SetXY(0, 0, 400, -25);
    m_pBigNoticeBack->SetColor(OrvoColor(0, 0, 0, 1));
    m_pBigNoticeBack->SetRenderLayer(844);
    // As a child of the text it follows the text's place.
    m_pBigNotice->AddChild(m_pBigNoticeBack);
    // Hidden until PushNotice starts a notice.
    m_pPanel->EnableRender(false);
    m_pPanel->SetRenderLayer(830);
}

void CScreenOverlay::AttachToView(OrvoNode* view) {
    if (view == nullptr) return;
    // Only these four are attached by hand; the other nodes come along as their children.
    view->AddChild(m_pCursor);
    view->AddChild(m_pPanel);
    view->AddChild(m_pTimer);
    view->AddChild(m_pBigNotice);
    // The screen width may differ from the one the banner was last laid out for.
    LayOutBanner();
}

void CScreenOverlay::DetachNodes() {
    m_pCursor->DetachParent();
    m_pPanel->DetachParent();
    m_pTimer->DetachParent();
    m_pBigNotice->DetachParent();
}

bool CScreenOverlay::DetachFrom(const OrvoHierarchy* view) {
    // The cursor's parent stands for all four nodes, since they are attached and detached
    // together.
    if (view == nullptr || m_pCursor->GetParent() != view) return false;
    DetachNodes();
    return true;
}

// Sets text, colours and passes only. The caller sees to the panel's visibility, and the scroller
// already stands at the right edge, where it begins and where each pass leaves it.
void CScreenOverlay::StartNotice(const OrvoString& text, int32_t repeat, bool priority) {
    m_pText->Clear();
    m_pShadow->Clear();
    *m_pText = text;
    *m_pShadow = text;
    const OrvoColor textColour = priority ? Rgb(255, 255, 255) : Rgb(255, 240, 0);
    const OrvoColor shadowColour = priority ? Rgb(185, 118, 0) : Rgb(122, 46, 0);
    const OrvoColor frameColour = priority ? Rgb(234, 0, 0) : Rgb(21, 0, 220);
    m_pText->SetColor(textColour);
    m_pShadow->SetColor(shadowColour);
    for (Orvo2DRect* frame : m_pFrames) frame->SetColor(frameColour);
    // The width is reckoned as 24 units, the font size, for each unit of Length(), not measured: a
    // length of 10 gives 240.
    m_pScroll->m_nTextWidth = text.Length() * 24;
    m_pScroll->m_nPassesLeft = repeat;
}

void CScreenOverlay::PushNotice(const OrvoString& text, int32_t repeat, bool priority) {
    // Zero passes would mean an idle scroller, so at least one is run.
    if (repeat == 0) repeat = 1;
    // No passes left means nothing is scrolling. Otherwise the running notice is never
    // interrupted, not even by a priority one.
    if (m_pScroll->m_nPassesLeft == 0) {
        StartNotice(text, repeat, priority);
        m_pPanel->EnableRender(true);
        return;
    }
    NoticeNode* node = new NoticeNode;
    node->m_Text = text;
    node->m_nRepeat = repeat;
    node->m_bPriority = priority;
    if (m_pHead == nullptr) {
        m_pHead = m_pTail = node;
    } else if (!priority) {
        m_pTail->m_pNext = node;
        m_pTail = node;
    } else if (!m_pHead->m_bPriority) {
        // The old head still follows, so the tail stays valid.
        node->m_pNext = m_pHead;
        m_pHead = node;
    } else {
        // Priority notices keep their order of arrival: with P1, N1 waiting, P2 goes between them
        // and gives P1, P2, N1.
        NoticeNode* last = m_pHead;  // the last queued priority notice
        while (last->m_pNext != nullptr && last->m_pNext->m_bPriority) last = last->m_pNext;
        node->m_pNext = last->m_pNext;
        last->m_pNext = node;
        // Happens when only priority notices were waiting; without it the next ordinary notice
        // would be linked to the wrong node.
        if (node->m_pNext == nullptr) m_pTail = node;
    }
}

// Only m_pHead tells whether the queue is empty. m_pTail is not reset when the last node goes;
// PushNotice sets both when it finds no head.
bool CScreenOverlay::ShowNextNotice() {
    if (m_pHead == nullptr) return false;
    NoticeNode* node = m_pHead;
    // Must precede the delete, because the text is passed by reference to the node's own string.
    StartNotice(node->m_Text, node->m_nRepeat, node->m_bPriority);
    m_pHead = node->m_pNext;
    delete node;
    return true;
}

void CScreenOverlay::ShowBigNotice(bool show) {
    if (show) {
        ShowBigNoticeOf(44);
        return;
    }
    m_pBigNotice->EnableRender(false);
}

void CScreenOverlay::ShowBigNoticeOf(int32_t text) {
    *m_pBigNotice = OrvoString(platform::Utf16ToUtf8(GameShell().GetText(text)).c_str());
    m_pBigNotice->EnableRender(true);
    // Showing it again while it is visible restarts the full time.
    m_pTimer->m_nBigNoticeCountdown = 100;
}

bool CScreenOverlay::HideBigNotice() {
    // Read before hiding, or the answer would always be false.
    const bool shown = m_pBigNotice->IsRender();
    m_pBigNotice->EnableRender(false);
    m_pTimer->m_nBigNoticeCountdown = 0;
    return shown;
}

unsigned CScreenOverlay::OnMouseBtnDown(ORVO_UEvent* event) {
    if (event->mbtn.btn == 0) SetCursorState(2, event->mbtn.x, event->mbtn.y);
    return 1;
}

unsigned CScreenOverlay::OnMouseBtnUp(ORVO_UEvent* event) {
    if (event->mbtn.btn == 0) SetCursorState(0, event->mbtn.x, event->mbtn.y);
    return 1;
}

unsigned CScreenOverlay::OnMouseMove(ORVO_UEvent* event) {
    // During a drag OnMouseDragMove places the cursor; a plain move would switch it back to state
    // 1.
    if (m_bDragging) return 1;
    m_pCursor->m_nIdleCountdown = 10;
    SetCursorState(1, event->mmove.x, event->mmove.y);
    return 1;
}

unsigned CScreenOverlay::OnMouseWheelRoll(ORVO_UEvent*) {
    return 1;
}

unsigned CScreenOverlay::OnMouseDragStart(ORVO_UEvent* event) {
    if (event->mdrag.btn != 0) return 1;
    SetCursorState(3, event->mdrag.new_x, event->mdrag.new_y);
    // Holds off OnMouseMove and the idle return to the resting cursor until the drag ends.
    m_bDragging = true;
    m_pDrag->EnableRender(true);
    return 1;
}

unsigned CScreenOverlay::OnMouseDragMove(ORVO_UEvent* event) {
    SetCursorState(3, event->mdrag.new_x, event->mdrag.new_y);
    return 1;
}

unsigned CScreenOverlay::OnMouseDragEnd(ORVO_UEvent* event) {
    if (event->mdrag.btn != 0) return 1;
    SetCursorState(0, event->mdrag.new_x, event->mdrag.new_y);
    // Only a picture set with `shown` true is replaced; the call also clears that flag, so the
    // next drag starts with the file's picture.
    if (m_bDragImageShown) SetDragImage(m_DragTexture, m_DragUV, m_DragLocation, 0.0f, 0.0f, false);
    m_bDragging = false;
    m_pDrag->EnableRender(false);
    return 1;
}

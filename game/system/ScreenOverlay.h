#pragma once

// The game's own 2D layer over every screen: the software mouse cursor with its four states
// (0 at rest, 1 moving, 2 left button held, 3 dragging) and the image a drag carries (drawn
// beside the cursor while a left-button drag is under way, and at no other time), the server
// notices that scroll across a banner at the top (priority notices before ordinary ones), the
// screenshot confirmation shown for a while, and frame countdowns other parts of the game share.
// It follows the mouse as a basic-event handler of the kernel; its nodes are attached to the 2D
// view of whichever scene is current.
//
// Window positions are scaled by the GUI's pixel factor (1, 1 while the GUI is not started);
// the resting cursor is put where the kernel reads the mouse; notice requests go through the
// network client (none is sent while there is no client).

#include <cstdint>

#include "Common/OrvoString.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DString.h"
#include "Object/OrvoNode.h"
#include "kernel/handler.h"
#include "state/GameSlot.h"

class CScreenOverlay;
struct CScreenCall;

class CCursorRect : public Orvo2DRect {
public:
    explicit CCursorRect(CScreenOverlay& overlay);
    int Update(float time, bool originOnly, bool descend) override;
    int32_t m_nIdleCountdown = -1;

private:
    CScreenOverlay& m_Overlay;
};

class CNoticeScrollRect : public Orvo2DRect {
public:
    explicit CNoticeScrollRect(CScreenOverlay& overlay);
    int Update(float time, bool originOnly, bool descend) override;
    void Scroll();
    int32_t m_nX = 0;
    int32_t m_nTextWidth = 0;
    int32_t m_nPassesLeft = 0;

private:
    CScreenOverlay& m_Overlay;
};

class CNoticeTimerNode : public OrvoNode {
public:
    explicit CNoticeTimerNode(CScreenOverlay& overlay);
    int Update(float time, bool originOnly, bool descend) override;
    // Restarts the cycle and asks the server for the notice of that index.
    void RequestNotice(int32_t index);

    int32_t m_nNoticeIndex = 0;
    int32_t m_nNoticeCount = 1;
    int32_t m_nCycleCountdown = 1800;
    int32_t m_nFreeCountdown[2] = {0, 0};
    int32_t m_nCountdowns[4] = {0, 0, 0, 0};
    int32_t m_nBigNoticeCountdown = 0;

private:
    CScreenOverlay& m_Overlay;
};

struct NoticeNode {
    OrvoString m_Text;
    int32_t m_nRepeat = 1;
    bool m_bPriority = false;
    NoticeNode* m_pNext = nullptr;
};

struct CursorState {
    float x = 0, y = 0, w = 0, h = 0;
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
};

class CScreenOverlay : public ORVO_COnBasicEvent {
public:
    // `mouseFile` is the cursor description ("Resource\xml\mouse.xml" as the game has it).
    explicit CScreenOverlay(const char* mouseFile = "Resource/xml/mouse.xml");
    ~CScreenOverlay() override;

    // Attaching takes the nodes from whichever view held them.
    void AttachToView(OrvoNode* view);
    void DetachNodes();
    // Detaches the nodes only while they hang in that view: a screen that lets its view go
    // leaves them alone once the next screen has taken them. True when they were detached.
    bool DetachFrom(const OrvoHierarchy* view);
    void PushNotice(const OrvoString& text, int32_t repeat, bool priority);
    bool ShowNextNotice();
    // The big notice, the screenshot confirmation (text 44), for a while, or hidden.
    void ShowBigNotice(bool show);
    // The big notice with another text of the tables (a screenshot that could not be saved).
    void ShowBigNoticeOf(int32_t text);
    // Hides the notice; true when it was showing.
    bool HideBigNotice();
    void SetCursorState(int32_t state, int32_t x, int32_t y);
    void SetDragImage(const OrvoString& texture, const float uv[4], const float location[4], float ox,
                      float oy, bool shown);
    bool LoadMouseXml(const char* file);

    unsigned OnMouseBtnDown(ORVO_UEvent* event) override;
    unsigned OnMouseBtnUp(ORVO_UEvent* event) override;
    unsigned OnMouseMove(ORVO_UEvent* event) override;
    unsigned OnMouseWheelRoll(ORVO_UEvent* event) override;
    unsigned OnMouseDragStart(ORVO_UEvent* event) override;
    unsigned OnMouseDragMove(ORVO_UEvent* event) override;
    unsigned OnMouseDragEnd(ORVO_UEvent* event) override;

    // The overlay's calls of the network client, as the room screens receive them: "PushNotice"
    // (UTF-16 text, passes, priority flag) and "RequestNotice" (index). False for any other
    // call, or when the values are not of that form.
    bool OnScreenCall(const CScreenCall& call);

    // The cursor where the kernel reads the mouse now (client coordinates), in state 0; where it
    // was last put when the kernel has no game window to read it from.
    void ShowRestingCursor();

    static int32_t ScreenWidth();

    int32_t m_nState = 0;
    CCursorRect* m_pCursor;
    Orvo2DRect* m_pDrag;
    OrvoString m_DragTexture;
    float m_DragUV[4] = {0, 0, 0, 0};
    float m_DragLocation[4] = {0, 0, 0, 0};
    bool m_bDragImageShown = false;
    bool m_bDragging = false;
    CNoticeTimerNode* m_pTimer;
    Orvo2DRect* m_pPanel;
    Orvo2DRect* m_pFrames[3];
    CNoticeScrollRect* m_pScroll;
    Orvo2DString* m_pText;
    Orvo2DString* m_pShadow;
    NoticeNode* m_pHead = nullptr;
    NoticeNode* m_pTail = nullptr;
    Orvo2DString* m_pBigNotice;
    Orvo2DRect* m_pBigNoticeBack;
    CursorState m_States[4];

private:
    int32_t m_nLastX = 0;
    int32_t m_nLastY = 0;

    void BuildNoticePanel();
    void LayOutBanner();
    void StartNotice(const OrvoString& text, int32_t repeat, bool priority);
    CGameEntry m_ContextEntry;
};

// The overlay; null before it is made and after it is gone.
CScreenOverlay* ScreenOverlay();

// The overlay as a basic-event handler of the kernel's application: the game system routine
// registers it when it starts (after the overlay is made) and unregisters it at once when it
// stops. Both are false without an overlay or when there is nothing to change.
bool RegisterScreenOverlay();
bool UnregisterScreenOverlay();

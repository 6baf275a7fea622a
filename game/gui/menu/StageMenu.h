#pragma once

// Stage 16, the main menu: the bar of buttons and status displays over the lobby-side screens,
// and the hub through which the player reaches every other out-of-match screen, a practice or
// mission of one's own and the top-up page. It is never the current main screen; the current
// screen decides which of its parts show through bits 20 to 28 of the GUI state's overlay mask
// (20 the star gauge's scene, 21 the button bar, 22 coins, 23 stars, 24 the empty-star
// display, 25 the room buttons, 26 the invitations, 27 the mail button, 28 the achievement
// notice), and any of bits 0 to 16 (waits and overlays) covers the menu and takes Escape away;
// under an overlay screen (bits 4 to 16) the bar is drawn disabled.
//
// Buttons carry their command (or tab, or invitation slot) in the low 16 bits of their user
// data and a tip id in the high 16 bits. Commands are stage ids 0 to 29 and: 31, 32 the
// wardrobe's sub-pages; 33 to 35 the shop's; 36, 37 the room cloth picker's kinds; 38 a
// mission and 40 a practice of one's own; 39 the top-up page (text 619, opened only when it is
// a web address). Command 30 marks an empty button place and does nothing; commands above 40,
// and those the edition leaves out (34 in edition 1, 20 in editions 3 and 4), show text 1101.
// No command ever makes an id outside 0 to 29 the current main screen.
//
// The tabs slide out and in over 25 frames while a cover takes the clicks; a camera flight on
// GUI camera 0 slides the current tab out with it and back in at its end. The status displays
// (StageMenuStatus.cpp) draw coins, full and empty stars in digit images, fill the 3D star
// gauge ("star_in_node" of "./Resource/gui/3D/scn_star.xml") with the star points of the
// current star, blink the new-mail button, show the waiting indicator of the message box
// while a server answer is awaited and slide in the new-achievement notice. Up to three room
// invitations (StageMenuInvite.cpp) slide in from the left, count down 15 seconds and slide
// out; accepting one asks the server to join the room.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Math/OrvoMat4.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class OrvoAnimationController;
class OrvoEffectNode;

// One received room invitation: the inviter's name, the 80-byte invitation record (0 emblem
// item id, 70 room serial, 72 players, 76 map id, 78 room mode) and the frames left.
class CMenuInvite {
public:
    static constexpr size_t kRecordSize = 80;
    static constexpr int32_t kCountdown = 450;

    CMenuInvite(const std::u16string& inviter, const uint8_t* record);
    uint32_t EmblemItem() const;
    uint16_t RoomSerial() const;
    int32_t Players() const;
    uint16_t MapId() const;
    uint16_t RoomMode() const;

    std::u16string m_strName;
    uint8_t m_Record[kRecordSize] = {};
    int32_t m_nCountdown = kCountdown;
};

class CStageMenu : public CStageBase, public CMenuView {
public:
    static constexpr int kInviteSlots = 3;
    static constexpr int kTabs = 7;
    // Tab slide and invitation states.
    enum ETabAnim {
        TAB_START = 0,
        TAB_END = 1,
        TAB_OUT = 2,
        TAB_IN = 3,
        TAB_SWITCH = 4,
        TAB_CAMERA_OUT = 5,
        TAB_CAMERA_IN = 6,
        TAB_IDLE = 7
    };
    enum EInvite { INVITE_OUT = 8, INVITE_IN = 9, INVITE_SHOWN = 12, INVITE_FREE = 13 };
    enum ENotice { NOTICE_IDLE = 7, NOTICE_DROP = 14, NOTICE_CHECK = 15, NOTICE_IN = 16, NOTICE_SHOWN = 17 };

    CStageMenu();
    ~CStageMenu() override;

    static std::vector<std::string> HandlerNames();

    int OnKeyUp(ORVO_UEvent* event) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void OnGameStart() override;
    void ResumeCB() override;
    void Release() override;
    const char* GetName() override { return "gui_menu"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("menu"); }
    const char* GetSceneFile() override { return "./Resource/gui/3D/scn_star.xml"; }

    // ---- The hub (StageMenu.cpp) ----
    void ChangeStage(uint32_t command) override;
    // The tab switch of "OnMenuChage": the requested tab slides in (tab 2 and 3 open their
    // screens too).
    void SwitchTab(int32_t tab);
    void ShowBackButton(bool show) override;
    bool IsKqEdition() const override { return m_bKqEdition; }
    void CheckAchievementNotice() override { m_nNoticeState = NOTICE_CHECK; }
    void OnCameraFlight(bool started) override { m_nTabAnim = started ? TAB_CAMERA_OUT : TAB_CAMERA_IN; }
    void InitButtons();
    void UpdateParts();
    // The bar's command groups drawn disabled while a screen lies over the menu, or enabled.
    void ShowCovered(bool covered);
    void AnimatePanels();

    // ---- Status displays (StageMenuStatus.cpp) ----
    // Each value other than -1 is stored: the coins in the account, the star points and full
    // stars in the selected character.
    void SetAccountValues(int32_t coins, int32_t starPoints, int32_t fullStars);
    void UpdateCoins();
    void UpdateFullStars();
    void UpdateEmptyStars();
    void InitStarGauge();
    void UpdateStarPoints();
    void AnimateStarGauge();
    // The waiting box over the screens while they wait for an answer: at once for an awaited
    // answer (overlay bit 0), after kQuietWaitFrames for the quiet waits (bits 1 and 3, mostly
    // answered within a frame or two). Run by the menu's update, and by the GUI state over the
    // screens that have no menu.
    void UpdateWaitIndicator() override;
    void UpdateMailIndicator();
    void AnimateNotice();

    // ---- Invitations (StageMenuInvite.cpp) ----
    void ReceiveInvite(const std::u16string& inviter, const uint8_t* record) override;
    void FillInvite(int slot);
    void ReleaseInvite(int slot);
    void CountDownInvites();
    void AnimateInvites();
    void AcceptInvite(int slot);
    void DeclineInvite(int slot);

    // Opens a web page in the user's browser (replaced by tests); null restores the browser.
    typedef std::function<bool(const std::string&)> PageOpener;
    static void SetPageOpener(PageOpener opener);

    // ---- State ----
    int32_t m_nShownCoins = 0;
    uint16_t m_nShownFullStars = 0;
    uint16_t m_nShownEmptyStars = 0;
    int32_t m_nShownStarPoints = 0;
    uint32_t m_nShownMask = 0xFFFFFFFFu;
    bool m_bMenuEnabled = true;
    bool m_bKqEdition = false;
    OrvoAnimationController* m_pGaugeAnim = nullptr;
    float m_fGaugeTarget = -1.0f;
    float m_fGaugeTime = 0.0f;
    float m_fGaugeSpeed = 6.0f;
    int32_t m_nTab = 0;
    int32_t m_nShownTab = -2;
    int32_t m_nNextTab = 0;
    uint32_t m_nTabProgress = 0;
    uint32_t m_nNoticeProgress = 0;
    int32_t m_nTabAnim = TAB_IDLE;
    int32_t m_nNoticeState = NOTICE_IDLE;
    uint32_t m_aInviteProgress[kInviteSlots] = {};
    int32_t m_aInviteState[kInviteSlots] = {INVITE_FREE, INVITE_FREE, INVITE_FREE};
    int32_t m_nWaitFrames = 0;
    // Frames a quiet wait has lasted.
    static constexpr int32_t kQuietWaitFrames = 30;
    int32_t m_nQuietWaitFrames = 0;
    int32_t m_nMailState = 3;
    int32_t m_nBigStarTimer = 300;
    int32_t m_nMailBlink = 0;
    bool m_bHelpOpen = false;
    bool m_bHelpShown = true;
    bool m_bBackShown = false;
    std::unique_ptr<CMenuInvite> m_apInvite[kInviteSlots];
    std::unique_ptr<OrvoEffectNode> m_pNoticeEffect;
    bool m_bDoubleShown = false;
    std::unique_ptr<OrvoEffectNode> m_pDoubleEffect;
    OrvoMat4 m_matSavedCamera;

private:
    bool OnMouseClickMenu(const ORVOGUI::CEventArgs& args);
    bool OnMenuChange(const ORVOGUI::CEventArgs& args);
    bool OnInviteEnter(const ORVOGUI::CEventArgs& args);
    bool OnInviteCancel(const ORVOGUI::CEventArgs& args);
    bool OnAchieveOpen(const ORVOGUI::CEventArgs& args);
    bool OnAchieveCancel(const ORVOGUI::CEventArgs& args);
    bool OnTutorialOn(const ORVOGUI::CEventArgs& args);
    bool OnGMMailOn(const ORVOGUI::CEventArgs& args);
    bool OnMenuHelpOpen(const ORVOGUI::CEventArgs& args);
    bool OnMenuHelpClose(const ORVOGUI::CEventArgs& args);

    void SetTabPanelX(float x);
    void ShowBlockedMessage();
    OrvoNode* StarNode(const char* name) const;
};

#pragma once

// Stage 0, the log-on screen: the first screen after the start-up's log-on. Entered with state
// 0 it asks the server for the level table (0x8090), the channel list (0x3002) and the club
// list (0x80AE), flies GUI camera 0 along "camera_login" and starts a 90-second bound on the
// platform clock (ORVO_LOGON_DATA_TIMEOUT_MS names another); when it runs out before the screen
// has entered, a terminal message ends the game: text 236 (the server did not send the
// account's data, which the console line names) while the connection is up, text 230 when it
// is lost, nothing more when the lost connection's own message is up already. Five
// frames after the flight, it checks every frame whether the account's three character slots
// are settled (empty, shown, or received with their items) and exactly two log-on data replies
// have come; then it enters, as a click on "MBU_enter" does once the channel list is there: it
// hides its windows, opens the character screen (state 0) and flies the camera to the
// account's last character ("camera_login_player%d"). It stays active until the character
// screen's flight ends. "MBU_exit" asks whether to quit ("gui_login_msg", text 300); yes ends
// the game, no hides the question. The screen is built completely on the first load only.
//
// Data that has not come for the screens' stall bound after the automatic check began is told as
// any stalled wait of the screens is (the message box), and the box goes when the data comes;
// the 90-second end takes its place when nothing comes.
//
// Enter before the channel list does nothing and turns the Enter key off for good (the keys
// work only in state 1). A channel list after the first enter changes nothing: the lobby asks
// for one each time it is entered, and the player must not be taken back.

#include <string>
#include <vector>

#include "gui/shared/RequestWait.h"
#include "gui/shared/StageBase.h"

class CStageLogon : public CStageBase {
public:
    CStageLogon();

    static std::vector<std::string> HandlerNames();

    int IsFirstLoadOnly() override { return 1; }
    int OnKeyUp(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int camera) override;
    void OnEnter(int argument) override { SetState(argument); }
    void OnCreate() override;
    void Update() override;
    const char* GetName() override { return "gui_login"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("login"); }
    const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_login.xml"; }

    void SetState(int state);
    void Enter();
    void AskExit();
    // The channel list has reached the lobby.
    void OnChannelListReady();

    // The number of the account's three slots whose character is still arriving.
    static int PendingSlots();

    bool m_bChannelReady = false;
    bool m_bEntered = false;
    bool m_bEnterKey = true;
    int32_t m_nAutoEnterDelay = -1;
    // When the log-on's data must be there (platform milliseconds; 0: no bound runs), the bound,
    // and whether the screen has ended the log-on for want of it.
    int64_t m_nDeadlineMs = 0;
    int64_t m_nDataBoundMs = 0;
    bool m_bEnded = false;
    // The automatic check waiting for the log-on's data.
    CWaitWatch m_DataWait;

private:
    // What of the log-on's data has not come, for the console.
    std::string MissingData() const;
    void EndLogOn();
    bool OnExitClick(const ORVOGUI::CEventArgs& args);
    bool OnEnterClick(const ORVOGUI::CEventArgs& args);
    bool OnYesClick(const ORVOGUI::CEventArgs& args);
    bool OnNoClick(const ORVOGUI::CEventArgs& args);
};

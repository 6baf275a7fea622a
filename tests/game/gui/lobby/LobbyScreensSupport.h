#pragma once

// The lobby, room-list, room and picker screens on the demo data's GUI, with the game's client
// over a port that records what the screens send: GUI events fired on the screens' windows by
// name, the requests and room data records sent, the chat's and the message box's texts, and a
// selected character with its level, bags and room slots made by the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "game/gui/GuiStage.h"
#include "game/net/KOGTestClient.h"
#include "gui/GUIState.h"
#include "gui/StageTable.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPickers.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/menu/StageMessage.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "kernel/event.h"
#include "system/GameClient.h"

namespace lobbytest {

// One room data record the client sent (message 0x300C).
struct RoomRecord {
    uint8_t type;
    std::vector<uint8_t> data;
};

inline std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 128 ? char(c) : '?');
    return out;
}

class LobbyScreens : public guitest::GuiStage {
protected:
    void SetUp() override {
        guitest::GuiStage::SetUp();
        if (HasFatalFailure()) return;
        m_pClient = std::make_unique<CGameClient>(&m_Port, nullptr);
        // The level table of the local server's data: levels 1 to 6 from 0, 100, 250 ... points.
        KOGClientSample::LevelTable() = {0, 100, 250, 500, 1000, 2000};
        SelectCharacter(5001, 120);
    }
    void TearDown() override {
        m_pClient.reset();
        guitest::GuiStage::TearDown();
    }

    CGameClient& Client() { return *m_pClient; }
    template <class T>
    T& Stage(EStageId id) {
        T* stage = GUIState()->GetStageAs<T>(id);
        EXPECT_NE(stage, nullptr);
        return *stage;
    }
    CStageLobby& Lobby() { return Stage<CStageLobby>(STAGE_LOBBY); }
    CStageRoomlist& Roomlist() { return Stage<CStageRoomlist>(STAGE_ROOMLIST); }
    CStageRoom& Room() { return Stage<CStageRoom>(STAGE_ROOM); }
    CStageRoomPicker& Picker(EStageId id) { return Stage<CStageRoomPicker>(id); }

    // The selected character: slot 0 of the account with that number and experience.
    void SelectCharacter(int32_t number, uint32_t experience) {
        CAccountInfo& account = SYSTEMINFO->m_Account;
        Block_WriteI32(account.m_Header, 4, number);
        Block_WriteI32(account.m_Header, 8, -1);
        Block_WriteI32(account.m_Header, 12, -1);
        account.m_SelectedChar = 0;
        Block_WriteI32(account.m_Chars[0].m_Data, 0, number);
        Block_WriteU32(account.m_Chars[0].m_Data, 216, experience);
    }
    CAccountChar& Own() { return SYSTEMINFO->m_Account.m_Chars[0]; }

    // A GUI event on a window by name (a mouse event with the button for the mouse's events).
    static void Fire(const std::string& window, const char* event = "MouseClick", uint32_t button = 0) {
        ORVOGUI::CWindow* target =
            ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(window.c_str()));
        ASSERT_NE(target, nullptr) << window;
        ORVOGUI::CMouseEventArgs args(target);
        args.m_nButton = button;
        target->FireEvent(ORVOGUI::StringFromUTF8(event), args, ORVOGUI::StringFromUTF8("Window"));
    }
    static bool Shown(const std::string& window) {
        ZURIRURI::CWidget widget = ZURIRURI::GetWidget(window.c_str());
        return widget.IsValid() && widget.IsVisible(true);
    }
    static bool Enabled(const std::string& window) {
        ZURIRURI::CWidget widget = ZURIRURI::GetWidget(window.c_str());
        return widget.IsValid() && !widget.IsDisabled(true);
    }
    static std::string TextOf(const std::string& window) { return Narrow(gui::TextW(gui::Widget(window))); }
    static std::string Property(const std::string& window, const char* property) {
        const char* value = ZURIRURI::GetWidget(window.c_str()).GetProperty(property);
        return value != nullptr ? value : "";
    }
    static void SetText(const std::string& window, const std::u16string& text) {
        gui::SetTextW(gui::Widget(window), text);
    }
    static void Key(CStageBase& stage, int code) {
        ORVO_UEvent event = {};
        event.type = E_BE_KB_UP;
        event.key.scan_code = uint8_t(code);
        stage.OnKeyUp(&event);
    }

    // What the client sent.
    std::vector<const KOGSent*> Sent(uint16_t id) const {
        std::vector<const KOGSent*> found;
        for (const KOGSent& sent : m_Port.sent)
            if (sent.id == id) found.push_back(&sent);
        return found;
    }
    size_t Count(uint16_t id) const { return Sent(id).size(); }
    KOGFieldValues Decoded(const KOGSent& sent) const {
        KOGFieldValues values;
        EXPECT_TRUE(KOGDecodeRequest(sent, values));
        return values;
    }
    // Every room data record sent, in order (the records of message 0x300C from byte 8 on).
    std::vector<RoomRecord> Records() const {
        std::vector<RoomRecord> records;
        for (const KOGSent* sent : Sent(0x300C)) {
            size_t at = 8;
            while (at + 2 <= sent->body.size()) {
                const size_t length = sent->body[at + 1];
                if (length < 2 || at + length > sent->body.size()) break;
                records.push_back(
                    {sent->body[at], std::vector<uint8_t>(sent->body.begin() + std::ptrdiff_t(at + 2),
                                                          sent->body.begin() + std::ptrdiff_t(at + length))});
                at += length;
            }
        }
        return records;
    }
    std::vector<RoomRecord> Records(uint8_t type) const {
        std::vector<RoomRecord> of;
        for (const RoomRecord& r : Records())
            if (r.type == type) of.push_back(r);
        return of;
    }

    // The message box's text and the chat's lines.
    std::string Message() const {
        const auto* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
        return box != nullptr ? Narrow(box->m_strText) : "";
    }
    static std::string ChatText() { return Narrow(gui::TextW(gui::Widget("gui_chat_output"))); }

    KOGFakePort m_Port;
    std::unique_ptr<CGameClient> m_pClient;
};

}  // namespace lobbytest

#pragma once

// The GUI of the demo data with a selected character, for the tests of the progression screens:
// handlers are reached as a player reaches them, by firing the window's event that the screen's
// layout binds; the screens' texts, visibility and user data are read back from the windows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "game/net/KOGTestClient.h"
#include "gui/shared/GuiWidgets.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "widgets/OrvoGUIMultiLineEditbox.h"

namespace progresstest {

class ProgressStage : public guitest::GuiStage {
protected:
    static constexpr uint32_t kCharacter = 5001;

    void SetUp() override {
        GuiStage::SetUp();
        if (SYSTEMINFO == nullptr) return;
        CAccountInfo& account = SYSTEMINFO->m_Account;
        Block_WriteI32(account.m_Header, 4, int32_t(kCharacter));
        account.m_SelectedChar = 0;
        Own().ClearData();
        Block_WriteI32(Own().m_Data, 0, int32_t(kCharacter));
        Block_WriteI32(Own().m_Data, 1056, -1);
        const std::u16string name = u"Kim";
        for (size_t i = 0; i < name.size(); ++i) Block_WriteU16(Own().m_Data, 4 + 2 * i, uint16_t(name[i]));
    }
    void TearDown() override {
        m_pClient.reset();
        GuiStage::TearDown();
    }

    CAccountChar& Own() { return SYSTEMINFO->m_Account.m_Chars[0]; }
    void SetLevel(int code, uint8_t level) { Own().m_Data[895 + size_t(code - 1)] = level; }

    // A client on a fake port, whose requests the test reads back.
    CGameClient& Client() {
        if (!m_pClient) m_pClient = std::make_unique<CGameClient>(&m_Port, nullptr);
        return *m_pClient;
    }

    // Fires the event of a window as the GUI would for a mouse button (0 left, 1 right).
    static void Fire(const std::string& window, const char* event, uint32_t button = 0, float x = 0.0f,
                     float y = 0.0f) {
        ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
        ASSERT_TRUE(windows.IsWindowPresent(ORVOGUI::StringFromUTF8(window.c_str()))) << window;
        ORVOGUI::CWindow* target = windows.GetWindow(ORVOGUI::StringFromUTF8(window.c_str()));
        ORVOGUI::CMouseEventArgs args(target);
        args.m_nButton = button;
        args.m_Position = ORVOGUI::CVector2(x, y);
        target->FireEvent(ORVOGUI::StringFromUTF8(event), args, ORVOGUI::StringFromUTF8("Window"));
    }
    // A click of the button the demo layout gives a handler that no window's event is bound to.
    static void Press(const char* layout, const char* handler) {
        std::string button = std::string("gui_") + layout + "_";
        for (const char* c = handler; *c != '\0'; ++c) button.push_back(char(std::tolower(uint8_t(*c))));
        Fire(button, "MouseClick");
    }

    // A multi-line box's text without the line break it ends with.
    static std::string Text(const std::string& window) {
        std::string text = platform::Utf16ToUtf8(gui::TextW(gui::Widget(window)));
        if (!text.empty() && text.back() == '\n' &&
            dynamic_cast<ORVOGUI::CMultiLineEditbox*>(ORVOGUI::CWindowManager::GetSingleton().GetWindow(
                ORVOGUI::StringFromUTF8(window.c_str()))) != nullptr)
            text.pop_back();
        return text;
    }
    static bool Shown(const std::string& window) { return gui::Widget(window).IsVisible(true); }
    static bool Enabled(const std::string& window) { return !gui::Widget(window).IsDisabled(true); }
    static uintptr_t Data(const std::string& window) {
        return reinterpret_cast<uintptr_t>(gui::Widget(window).GetUserData());
    }
    static std::string Property(const std::string& window, const char* name) {
        const char* value = gui::Widget(window).GetProperty(name);
        return value != nullptr ? value : "";
    }
    static bool Checked(const std::string& window) {
        return ZURIRURI::CCheckboxWidget(gui::Widget(window)).IsSelected();
    }
    static std::string Numbered(const char* format, int n) {
        char text[96];
        std::snprintf(text, sizeof text, format, n);
        return text;
    }
    // No window a screen asked for by name was missing.
    static void ExpectNoUnknownWindows() {
        for (const std::string& line : guitest::GuiLines::Get().lines)
            EXPECT_EQ(line.find("A Window object with the name"), std::string::npos) << line;
    }
    // The requests the client sent with an id, in order.
    std::vector<KOGSent> Sent(uint16_t id) const {
        std::vector<KOGSent> out;
        for (const KOGSent& s : m_Port.sent)
            if (s.id == id) out.push_back(s);
        return out;
    }

    KOGFakePort m_Port;
    std::unique_ptr<CGameClient> m_pClient;
};

}  // namespace progresstest

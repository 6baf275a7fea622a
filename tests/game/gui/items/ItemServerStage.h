#pragma once

// The item screens (ItemScreenStage.h) on a real server in this process: the screens' stand-in
// client gives way to a game client that logs on as "player1" and plays Kim (kOwnId), whose
// items it fetches. A suite writes the server's data into m_Folder, starts the server, defines
// the items its screens show and logs on.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/gui/items/ItemScreenStage.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace itemtest {

class ItemServerStage : public ItemScreenStage {
protected:
    void TearDown() override {
        m_pLink.reset();
        m_pServer.reset();
        ItemScreenStage::TearDown();
    }

    // The server on the data in m_Folder, keeping its world in memory or in the database file
    // named, and the client that speaks to it.
    void StartServer(const std::string& database = ":memory:") {
        m_pClient.reset();
        m_pServer =
            std::make_unique<orvotest::LocalServer>(m_Folder.Path(), orvoserver::ServerOptions{}, database);
        m_pLink = std::make_unique<CGameClient>(nullptr);
        Gui_InstallScreens(m_pLink.get());
    }
    // Logs on, plays Kim and waits for Kim's `items` objects.
    void LogOnAsKim(size_t items) {
        m_pLink->SetServer("127.0.0.1", m_pServer->Port(), 0, 3, 0, 0.7f);
        m_pLink->Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Until([&] { return Logged("account 'player1' on line as user"); }));
        m_pLink->SendSelectCharacter(kOwnId);
        ASSERT_TRUE(Until([&] { return Logged("plays character 5001"); }));
        SYSTEMINFO->m_Account.m_SelectedChar = 0;
        ASSERT_EQ(SYSTEMINFO->m_Account.GetCharacterNumber(0), kOwnId);
        m_pLink->SendGetCharacterItems(kOwnId);
        ASSERT_TRUE(Until([&] { return Own().m_Inventory.size() == items; }));
    }

    // One step of the server and the client with its deferred events, and of the screen
    // m_nScreen when a suite names one.
    void Step() {
        m_pServer->Step();
        m_pLink->UpdateFrame();
        m_pLink->DeferredEvents()->Run();
        if (m_nScreen >= 0 && GUIState() != nullptr) GUIState()->GetStage(m_nScreen)->Update();
    }
    bool Until(const std::function<bool()>& done) {
        return orvotest::Until([this] { Step(); }, done);
    }
    bool Logged(const std::string& piece) const { return m_pServer->Logged(piece); }
    size_t CountLogged(const std::string& piece) const { return m_pServer->CountLogged(piece); }
    // The object of the selected character holding an item, or 0.
    static uint32_t ObjectOf(int32_t item) {
        for (const auto& [id, object] : Own().m_Inventory)
            if (object.GetItemId() == item) return id;
        return 0;
    }

    int32_t m_nScreen = -1;
    orvotest::TempFolder m_Folder;
    std::unique_ptr<orvotest::LocalServer> m_pServer;
    std::unique_ptr<CGameClient> m_pLink;
    platform::ReportSilencer m_Silencer;
};

}  // namespace itemtest

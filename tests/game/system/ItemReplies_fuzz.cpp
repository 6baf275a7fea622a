// Item and room replies as the server might send them, to the game's client, then the
// deferred-event run: whatever the bodies hold, the handlers only touch entries that exist.
// Input: a byte choosing the message, then its body.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/BlockField.h"
#include "data/GameObjects.h"
#include "data/SystemInfo.h"
#include "net/KOGCatalogue.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"
#include "system/DeferredEventTask.h"
#include "system/GameClient.h"

namespace {

const uint16_t kMessages[] = {0x3023, 0x8003, 0x8005, 0x800C, 0x800D, 0x800E, 0x8013, 0x8017, 0x8018,
                              0x801B, 0x8034, 0x8061, 0x80DB, 0x80DC, 0x80DD, 0x80E2, 0x803E, 0x8019,
                              0x800F, 0x2037, 0x2043, 0x2044, 0x2041, 0x203D, 0x3049, 0x2042, 0x303D};

// Screens that are all active, so every route runs.
class AllScreens final : public CItemScreens {
public:
    bool IsGuiLoaded() override { return gui; }
    bool IsScreenActive(EItemScreen) override { return true; }
    bool IsMatchModeActive() override { return true; }
    void Notify(EItemScreen, const CItemScreenEvent& e) override {
        if (e.record) sum += e.record->m_Record[0];
    }
    bool gui = true;
    unsigned sum = 0;
};

class AllRoomScreens final : public CRoomScreens {
public:
    bool IsGuiLoaded() override { return true; }
    bool HasChatPanel() override { return true; }
    bool HasOverlay() override { return true; }
};

struct World {
    World() {
        // The data objects read their files from the working folder: they are made in an empty
        // one, and the fuzzer gets its own folder back, where its relative corpus and artifact
        // paths lie. (The option file is written only when the objects go, which they never do.)
        const std::string own = platform::CurrentFolder();
        const orvotest::TempFolder folder;
        if (own.empty() || folder.Path().empty() || !platform::ChangeCurrentFolder(folder.Path()))
            std::abort();
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        if (!platform::ChangeCurrentFolder(own)) std::abort();
        client = new CGameClient(nullptr);
        client->SetItemScreens(&screens);
        client->SetRoomScreens(&room);
    }
    void Reset() {
        CAccountInfo& account = SYSTEMINFO->m_Account;
        for (int slot = 0; slot < kAccountCharCount; ++slot) {
            Block_WriteI32(account.m_Header, 4 + 4 * size_t(slot), 500 + slot);
            account.m_Chars[slot] = CAccountChar();
            Block_WriteU32(account.m_Chars[slot].m_Data, 0, uint32_t(500 + slot));
        }
        account.m_SelectedChar = 0;
        client->DeferredEvents()->RemoveAll();
    }
    platform::ReportSilencer silencer;
    AllScreens screens;
    AllRoomScreens room;
    CGameClient* client = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size < 2) return 0;
    world.Reset();
    world.screens.gui = (data[0] & 0x80) != 0;
    // Several messages in a row, each: a message byte, a length byte, then its body.
    size_t at = 0;
    while (at + 2 <= size) {
        const uint16_t id = kMessages[data[at] % (sizeof kMessages / sizeof kMessages[0])];
        const size_t length = std::min<size_t>(data[at + 1] * 4u, size - at - 2);
        KOGDispatch(KOGTransport::Tcp, id, data + at + 2, uint32_t(length), nullptr, nullptr);
        at += 2 + length;
    }
    world.client->DeferredEvents()->Run();
    return 0;
}

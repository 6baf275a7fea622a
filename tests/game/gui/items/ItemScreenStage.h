#pragma once

// The item screens on the demo data's GUI: a selected character of the account with the items
// a test gives it (object records built field by field), item definitions the test makes, a
// game client whose requests a fake port keeps (and whose replies the test feeds through the
// network library, the client's handlers and the deferred-event task), and the GUI events and
// kernel drags a player's mouse would make.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "game/net/KOGTestClient.h"
#include "gui/GuiScreens.h"
#include "gui/StageTable.h"
#include "gui/menu/StageMessage.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/StageBase.h"
#include "kernel/event.h"
#include "platform/TextCodec.h"
#include "system/DeferredEventTask.h"
#include "system/GameClient.h"
#include "system/GuiIconSchemeHost.h"

namespace itemtest {

inline constexpr int32_t kOwnId = 5001;

// A decoded request: its id and the values its sender filled.
struct Request {
    uint16_t id;
    std::vector<int64_t> values;
};

class ItemScreenStage : public guitest::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        if (HasFatalFailure()) return;
        InstallGuiIconSchemeHost();
        m_pClient = std::make_unique<CGameClient>(&m_Port, nullptr);
        Gui_InstallScreens(m_pClient.get());
        CAccountInfo& account = SYSTEMINFO->m_Account;
        Block_WriteI32(account.m_Header, 4, kOwnId);
        Block_WriteI32(account.m_Header, 8, 5002);
        Block_WriteI32(account.m_Header, 12, -1);
        account.m_SelectedChar = 0;
        Block_WriteI32(Own().m_Data, 0, kOwnId);
        Block_WriteI32(account.m_Chars[1].m_Data, 0, 5002);
        Own().m_Display[4] = 3;
    }
    void TearDown() override {
        // Every picture the screens named is one of the scheme's: the GUI reports any other.
        for (const std::string& line : guitest::GuiLines::Get().lines)
            EXPECT_TRUE(line.find("No ImageSet named") == std::string::npos &&
                        line.find("could not be found in ImageSet") == std::string::npos)
                << line;
        m_pClient.reset();
        RemoveGuiIconSchemeHost();
        GuiStage::TearDown();
    }

    static CAccountChar& Own() { return SYSTEMINFO->m_Account.m_Chars[0]; }

    // An item definition replacing any the data gave that id.
    static CItemInfo& Define(int32_t id, int32_t type, const char* name = "Item", uint16_t equip = 0) {
        CItemInfo*& slot = SYSTEMINFO->m_ItemTable[id];
        delete slot;
        slot = new CItemInfo;
        slot->Index = id;
        slot->Type = type;
        slot->Name = name;
        slot->Equip = equip;
        return *slot;
    }
    static void Price(CItemInfo& item, int32_t payment, const char* price, int vip = 0) {
        CItemPriceEntry entry;
        entry.VIP = uint8_t(vip);
        entry.PAYMENT = payment;
        entry.PRICE = price;
        item.m_PriceLists[CItemInfo::PriceListNumber(vip, 0)].push_back(entry);
    }

    // An object of the selected character in a bag kind at a position.
    static CItemObject& Give(uint32_t objectId, int32_t itemId, int bagKind, int16_t position,
                             uint16_t count = 1) {
        CItemObject object;
        Block_WriteU32(object.m_Record, 0, objectId);
        Block_WriteI32(object.m_Record, 4, itemId);
        Block_WriteU16(object.m_Record, 12, count);
        object.m_Record[14] = uint8_t(bagKind);
        Block_WriteU16(object.m_Record, 20, uint16_t(position));
        Own().m_Inventory[objectId] = object;
        Own().m_BagTabs[bagKind][position] = objectId;
        return Own().m_Inventory[objectId];
    }
    static CItemObject* Object(uint32_t objectId) {
        const auto it = Own().m_Inventory.find(objectId);
        return it != Own().m_Inventory.end() ? &it->second : nullptr;
    }
    static uint32_t At(int bagKind, int16_t position) {
        const auto it = Own().m_BagTabs[bagKind].find(position);
        return it != Own().m_BagTabs[bagKind].end() ? it->second : 0;
    }

    // ---- Requests and replies ----

    std::vector<Request> Sent() const {
        std::vector<Request> requests;
        for (const KOGSent& sent : m_Port.sent) {
            KOGFieldValues values;
            if (sent.udp || !KOGDecodeRequest(sent, values)) continue;
            Request request{sent.id, {}};
            for (int i = 0; i < values.argCount; ++i) request.values.push_back(values.args[i].i);
            requests.push_back(request);
        }
        return requests;
    }
    // The requests of one id, each as its values after the own user id.
    std::vector<std::vector<int64_t>> SentOf(uint16_t id) const {
        std::vector<std::vector<int64_t>> out;
        for (const Request& r : Sent())
            if (r.id == id) out.emplace_back(r.values.begin() + (r.values.empty() ? 0 : 1), r.values.end());
        return out;
    }
    void ClearSent() { m_Port.sent.clear(); }

    // A message body written at its offsets.
    struct Body {
        explicit Body(size_t n) : bytes(n, 0) {}
        Body& U32(size_t at, uint32_t v) {
            KOGPut32(&bytes[at], v);
            return *this;
        }
        Body& U16(size_t at, uint16_t v) {
            KOGPut16(&bytes[at], v);
            return *this;
        }
        Body& Append(const std::vector<uint8_t>& more) {
            bytes.insert(bytes.end(), more.begin(), more.end());
            return *this;
        }
        std::vector<uint8_t> bytes;
    };
    // A reply of the server through the library's dispatch and the client's handler, then the
    // deferred events.
    void Feed(uint16_t id, const Body& body) {
        EXPECT_EQ(KOGFeed(id, body.bytes), KOGDispatchResult::Handled) << std::hex << id;
        m_pClient->DeferredEvents()->Run();
    }
    // The replies the item screens wait for, as the server writes them.
    void EquipOK(int16_t slot, uint32_t object) {
        Feed(0x800C, Body(16).U32(4, kOwnId).U32(8, object).U16(12, uint16_t(slot)));
    }
    void UnloadOK(int16_t position, int16_t slot, uint32_t object) {
        Feed(0x800D,
             Body(16).U32(4, kOwnId).U32(8, object).U16(12, uint16_t(position)).U16(14, uint16_t(slot)));
    }
    void MoveOK(int16_t p1, uint32_t o1, int16_t p2, uint32_t o2) {
        Feed(0x8013,
             Body(20).U32(4, kOwnId).U32(8, o1).U32(12, o2).U16(16, uint16_t(p1)).U16(18, uint16_t(p2)));
    }
    void SeparateOK(uint32_t object, uint16_t left, uint32_t part, int32_t item, int bagKind,
                    int16_t position) {
        Feed(0x8017, Body(16).U32(4, kOwnId).U32(8, object).U16(12, left).Append(
                         Record(part, item, bagKind, position, 1)));
    }
    void StackOK(uint32_t o1, uint16_t c1, uint32_t o2, uint16_t c2) {
        Feed(0x8018, Body(24).U32(4, kOwnId).U32(8, o1).U16(12, c1).U32(16, o2).U16(20, c2));
    }
    // The 144-byte record of an object the server made.
    static std::vector<uint8_t> Record(uint32_t objectId, int32_t itemId, int bagKind, int16_t position,
                                       uint16_t count) {
        std::vector<uint8_t> r(kItemObjectRecordSize, 0);
        KOGPut32(&r[0], objectId);
        KOGPut32(&r[4], uint32_t(itemId));
        KOGPut16(&r[12], count);
        r[14] = uint8_t(bagKind);
        KOGPut16(&r[20], uint16_t(position));
        return r;
    }

    // ---- Input ----

    static ORVOGUI::CWindow* Window(const std::string& name) {
        return ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(name.c_str()));
    }
    // A mouse event of a window, as the GUI fires it to the layout's subscriptions.
    static void Fire(const std::string& name, const char* event, uint32_t button = 0, float x = 100.0f,
                     float y = 100.0f) {
        ASSERT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
        ORVOGUI::CWindow* window = Window(name);
        ORVOGUI::CMouseEventArgs args(window);
        args.m_nButton = button;
        args.m_Position = ORVOGUI::CVector2(x, y);
        window->FireEvent(ORVOGUI::StringFromUTF8(event), args, ORVOGUI::StringFromUTF8("Window"));
    }
    static void Click(const std::string& name, uint32_t button = 0) { Fire(name, "MouseClick", button); }
    static ORVO_UEvent Drag(uint16_t type, int button, int oldX, int oldY, int newX, int newY) {
        ORVO_UEvent event = {};
        event.mdrag.type = type;
        event.mdrag.btn = uint8_t(button);
        event.mdrag.old_x = oldX;
        event.mdrag.old_y = oldY;
        event.mdrag.new_x = newX;
        event.mdrag.new_y = newY;
        return event;
    }
    static ORVO_UEvent KeyUp(int code) {
        ORVO_UEvent event = {};
        event.type = E_BE_KB_UP;
        event.key.scan_code = uint8_t(code);
        return event;
    }

    // ---- Reading the screen ----

    static std::string Image(const std::string& name) { return gui::ImageOf(name); }
    static bool Visible(const std::string& name) { return ZURIRURI::GetWidget(name.c_str()).IsVisible(true); }
    static bool Enabled(const std::string& name) {
        return !ZURIRURI::GetWidget(name.c_str()).IsDisabled(true);
    }
    // A window's text; a multi-line box's closing line break is not part of it.
    static std::string Text(const std::string& name) {
        std::string text = platform::Utf16ToUtf8(gui::Text(name));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    static std::string GameText(int32_t id) { return platform::Utf16ToUtf8(GuiText(id)); }
    static std::string MessageBoxText() {
        CStageMessage* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
        return box != nullptr ? platform::Utf16ToUtf8(box->m_strText) : "";
    }

    KOGFakePort m_Port;
    std::unique_ptr<CGameClient> m_pClient;
};

}  // namespace itemtest

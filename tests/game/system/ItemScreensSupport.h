/*
 * Turns the calls a client makes on its item screens into lines of text, so a test can compare a
 * whole sequence with one string. The query methods answer from public fields the test sets, and
 * the other methods append to the call list or clear wait bits. Since the client asks while it
 * handles replies or runs events, the fields must be set before that step.
 */
#pragma once

// Item screens that record what they are told ("screen:type(fields)"), with the GUI state a
// test sets: the loaded flag, the active screens, the shop kind and the running match.

#include <set>
#include <string>
#include <vector>

#include "system/GameScreens.h"

namespace systemtest {

inline const char* ItemScreenName(EItemScreen s) {
    // Indexed by the enum's value, so the names must stay in the order of EItemScreen; a screen
    // added there without a name here would give a null pointer.
    static const char* const names[ITEMSCREEN_COUNT] = {
        "cloth",    "emblem", "shop",      "lottery",   "coach",     "store",
        "backpack", "skill",  "training",  "roomcloth", "roomskill", "roomitem",
        "mailbox",  "room",   "character", "menu",      "bar",       "mode"};
    return s >= 0 && s < ITEMSCREEN_COUNT ? names[s] : "?";
}

class RecordingItemScreens : public CItemScreens {
public:
    bool IsGuiLoaded() override { return gui; }
    bool IsScreenActive(EItemScreen s) override { return active.count(s) != 0; }
    bool IsMatchModeActive() override { return modeActive; }
    int32_t GetShopKind() override { return shopKind; }
    int32_t GetMainStage() override { return mainStage; }
    void ClearWait(uint32_t bits) override { wait &= ~bits; }
    // A notification of type 8 with fields 501, 2 and 10 becomes "backpack:8(501,2,10)"; a record
    // and the values follow, each after a bar. The date is kept apart, so an index into dates
    // counts notifications, not calls.
    void Notify(EItemScreen s, const CItemScreenEvent& e) override {
        std::string text = std::string(ItemScreenName(s)) + ":" + std::to_string(e.type) + "(";
        for (size_t i = 0; i < e.fields.size(); ++i) text += (i ? "," : "") + std::to_string(e.fields[i]);
        if (e.record) text += "|obj" + std::to_string(e.record->GetObjectId());
        for (uint16_t v : e.values) text += "|" + std::to_string(v);
        text += ")";
        calls.push_back(text);
        dates.push_back(e.date);
    }
    void ShowMessage(uint32_t text) override { calls.push_back("message " + std::to_string(text)); }
    void ShowItemAttributeBox(int32_t item, int32_t count, int32_t a, int32_t b) override {
        calls.push_back("attributes " + std::to_string(item) + " " + std::to_string(count) + " " +
                        std::to_string(a) + " " + std::to_string(b));
    }
    void RefreshMoney() override { calls.push_back("money"); }
    void AddSystemChatLine(const char16_t* text) override {
        std::string s;
        // Keeps the low byte of each character, which is enough for ASCII text.
        for (; text && *text; ++text) s.push_back(char(*text));
        calls.push_back("chat " + s);
    }
    std::string Joined() const {
        std::string s;
        for (const std::string& c : calls) s += (s.empty() ? "" : " ") + c;
        return s;
    }

    bool gui = true;
    bool modeActive = false;
    int32_t shopKind = 0;
    int32_t mainStage = 0;
    uint32_t wait = kGuiWaitGeneral | kGuiWaitItem;
    std::set<EItemScreen> active;
    std::vector<std::string> calls;
    std::vector<double> dates;
};

}  // namespace systemtest

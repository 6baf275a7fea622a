#pragma once

// Stage 28, the attribute box: announces each item the player got from an opened package with
// one or two magical attributes: the item's icon, a congratulation (text 1402), a row per
// attribute (its icon by the bonus record's Index rounded down to tens, its level) and a rating
// picture by the sum of the levels (0 none, 1-2 rare, 3-4 very, 5 and more extra). The box shows
// the oldest of its queued announcements; OK (left button on "MC_ok", Escape, Enter, keypad
// Enter) closes it and shows the next, until the queue is empty and the box closes. Each shown
// item holds one reference to its icon scheme until it is closed. Every key release is consumed
// while the box is visible. At most kMaxEntries wait; later ones are dropped.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

struct CAttributeBoxEntry {
    int32_t itemId = 0;
    int32_t firstBonus = 0;
    int32_t secondBonus = 0;
    int32_t rows = 1;
    bool iconHeld = false;
};

class CStageMessageAttribute : public CStageBase, public CAttributeBoxView {
public:
    static constexpr size_t kMaxEntries = 256;

    CStageMessageAttribute();
    ~CStageMessageAttribute() override;

    static std::vector<std::string> HandlerNames();

    int OnKeyUp(ORVO_UEvent* event) override;
    const char* GetName() override { return "gui_message_atrribute"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("message_atrribute"); }

    // Kind 1: one row (the second id is not kept); kind 2: two rows; any other kind adds nothing.
    void AddEntry(int32_t itemId, int32_t kind, int32_t firstBonus, int32_t secondBonus) override;
    void ShowCurrent();
    void CloseCurrent();
    const std::deque<CAttributeBoxEntry>& GetEntries() const { return m_Entries; }

private:
    bool OnOkClick(const ORVOGUI::CEventArgs& args);

    std::deque<CAttributeBoxEntry> m_Entries;
};

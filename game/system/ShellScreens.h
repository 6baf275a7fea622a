#pragma once

// The room screens of the game program until its screen code takes their place: of what the
// network client tells them, the login wait dialog takes its queue places, the screen overlay
// its notices and the notice board's count and index, and the GUI state the locked messages (a
// socket error during the game, a game master's kick). Everything else is dropped.

#include "system/ClientScreens.h"

class CShellRoomScreens final : public CRoomScreens {
public:
    bool IsGuiLoaded() override;
    bool HasOverlay() override;
    int32_t GetNoticeCount() override;
    void SetNoticeCount(int32_t count) override;
    int32_t GetNoticeIndex() override;
    void SetNoticeIndex(int32_t index) override;
    void Call(const CScreenCall& call) override;
};

// A locked message by text id (with numbers for its "%d"), as the game client's hooks ask for
// one; through the GUI state when it exists, else to the report path.
void ShellShowMessageLocked(uint32_t textId, const std::vector<int64_t>& numbers = {});

#pragma once

// What the chat and the tips ask of the match mode that SYSTEMINFO's mode type selects: whether
// it runs a match, its time left, the local player's fury, its camera, its players and its chat
// bubbles. The match modes install their answers; until they do, no match runs.

#include <cstdint>
#include <string>

class CGuiMatchHooks {
public:
    virtual ~CGuiMatchHooks() = default;
    virtual bool IsMatchRunning() { return false; }
    // Frames left of the match's main task.
    virtual int32_t GetFramesLeft() { return 0; }
    virtual float GetLocalFury() { return 0.0f; }
    // The match camera: following on its own, the kind of actor it follows (1 player, 2 ball,
    // 0 none) and its view mode (0 vertical, 1 horizontal, other automatic).
    virtual bool IsCameraFollowing() { return false; }
    virtual int32_t GetCameraTarget() { return 0; }
    virtual int32_t GetCameraViewMode() { return 2; }
    // The match players' ids: team 0 into entries 0, 2, 4, team 1 into 1, 3, 5.
    virtual void FillPlayerIds(uint32_t /*ids*/[6]) {}
    // A chat bubble with the text over the sender's actor.
    virtual void ShowChatBubble(uint32_t /*sender*/, const std::u16string& /*text*/) {}
};

// The installed hooks (the built-in ones when none are); null restores the built-in ones.
CGuiMatchHooks& GuiMatch();
void SetGuiMatchHooks(CGuiMatchHooks* hooks);

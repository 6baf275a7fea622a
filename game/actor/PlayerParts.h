#pragma once

// Parts a field player owns, each with one concern of its own: the speech bubble over it, the
// records a frame hands it, and the effect nodes that mark it. The player keeps its play state
// and its frame; callers reach a part through the player (`player->Bubble().Show(true)`).
// Main thread only.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"
#include "system/NetCommand.h"

class CActorSpeechBubble;
class CFollowEffectNode;
class CGameEffectNode;
class OrvoNode;

inline constexpr int kMaxFrameRecords = 20;
inline constexpr int kMaxQueuedItems = 100;

// A special-ability or item use of the frame: the record's slot word and the id.
struct CPlayerUse {
    uint32_t m_SlotWord = 0;
    int32_t m_Id = 0;
    // The 8-byte record: slot, detail, two unused bytes, the id (little-endian).
    static CPlayerUse FromRecord(const uint8_t record[8]);
};

// The speech bubble the actor base keeps for the player, as scripts and the co-op guide set
// it, and the count of frames after which it hides by itself. Without a bubble every call
// changes nothing.
class CPlayerBubble {
public:
    // `bubble` is the actor's own pointer, read at every call (the actor may replace it).
    explicit CPlayerBubble(CActorSpeechBubble* const& bubble) : m_Bubble(bubble) {}
    CPlayerBubble(const CPlayerBubble&) = delete;
    CPlayerBubble& operator=(const CPlayerBubble&) = delete;

    void SetText(const OrvoWString& text);
    void SetOffset(float x, float y);
    void SetRect(float left, float top, float width, float height);
    void SetUV(float left, float top, float right, float bottom);
    void SetTexture(const OrvoString& name);
    // The settings' font at that size.
    void SetFontSize(float width, float height);
    void Show(bool on);
    // Frames until the bubble hides by itself (0: it stays as it is).
    void SetCountdown(int32_t frames) { m_Countdown = frames; }
    int32_t GetCountdown() const { return m_Countdown; }
    // One frame of the count: the bubble hides when it runs out.
    void Step();

private:
    CActorSpeechBubble* const& m_Bubble;
    int32_t m_Countdown = 0;
};

// The records of the frame for the player: its controls, its special-ability uses and its item
// uses. Records from peers are outside data: no list holds more than a frame's worth (the item
// queue, which waits for items that cannot be used yet, at most kMaxQueuedItems); the player
// carries them out in its own frame update.
class CPlayerInbox {
public:
    void AddControl(const CNetCommand& command);
    void AddSAControl(const uint8_t record[8]);
    void AddItemControl(const uint8_t record[8]);
    int32_t GetControlCount() const { return int32_t(m_ControlList.size()); }
    int32_t GetQueuedItemCount() const { return int32_t(m_ItemControlList.size()); }

    std::vector<CNetCommand> m_ControlList;
    std::vector<CPlayerUse> m_SAControlList;
    std::vector<CPlayerUse> m_ItemControlList;
};

// The effect nodes that mark the player: the maximum-fury effect, the charge effect, the
// indicator (its portrait), the two item arrows, the two body arrows and the head sign, and the
// ball point shown to the local player's side. The player makes them and places them; each
// pointer is cleared when its node goes with a destroyed scene.
class CPlayerMarks {
public:
    void ShowIndicator(bool on);
    void ShowChargeEffect(bool on);
    void ShowMaxFuryEffect(bool on);
    void DeleteArrow(int index);

    CGameEffectNode* m_pMaxFuryEffect = nullptr;
    CGameEffectNode* m_pChargeEffect = nullptr;
    OrvoNode* m_pIndicator = nullptr;
    int32_t m_nArrowKey = 0;
    CGameEffectNode* m_pArrows[5] = {};
    bool m_bShowBallPoint = false;
    CFollowEffectNode* m_pBallPoint = nullptr;
};

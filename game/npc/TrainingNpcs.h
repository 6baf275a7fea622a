#pragma once

// The NPC kinds of no one map: the coach, who every 15 seconds of play shows his speech bubble
// (text 2009) for 150 frames and posts the next play tip under his name (texts 2061 on, to 2066
// for language 2052 and to 2075 otherwise); the ball boy, who stands idle; and the big mama,
// hidden until item 7000 calls her beside the opposing keeper: she appears, runs at him, knocks
// him over and vanishes again. The ball boy is a row of the character table only.
//
//   big mama: "BigMamaAppear" -> "BigMamaRun" -> "BigMamaHit" -> hidden
//
// Main thread only.

#include "npc/MapCharacter.h"

class CCoach : public CMapCharacter {
public:
    static constexpr int32_t kPeriod = 900;
    static constexpr int32_t kSpeakFrames = 150;
    static constexpr int32_t kFirstTip = 2061;

    CCoach(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    int Update(float time, bool originOnly, bool descend) override;
    uint64_t HashState(uint64_t hash) const override;

    int32_t m_Tip = kFirstTip;
    int32_t m_Counter = 0;
    int32_t m_FirstTip = kFirstTip;
    int32_t m_LastTip;
};

class CBigMama : public CMapCharacter {
public:
    CBigMama(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    void ResetForKickOff() override;
    void Appear(const OrvoVec3& position, float heading, CActor* target, int32_t itemId) override;
    void SaveState() override;
    void RestoreState() override;

private:
    CActor* m_pSavedTarget = nullptr;
};

// The last tip of a language.
int32_t Coach_LastTip(int32_t languageId);

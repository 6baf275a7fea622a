#pragma once

// The match result screen of a normal match, made and driven by the loading state (kind 3): the
// result page with both teams' scores and statistics, in the long script the four award pages
// (best attacker, helper, defender, player), the rank page with grade, statistics and the
// experience bar, and after a level-up the level page. The pages slide in from the right and out
// again, each step of the loading state's script doing its part; award steps hold their boards
// for 90 frames. Behind them stand the players' characters with their name tags before a
// preview of the map; a star gauge counts the player's star points up award by award.
//
// Every number comes from the normal game mode's result record (the copy the mode kept of the
// server's, else the passage's), its players (the room's humans and computer players of
// MatchSetup(1), by slot), the current character and the bonus star-point row of the room mode. A
// player's result index is its player id (a computer player's the record's entry with its id);
// an index outside 0 to 5, or a slot outside 0 to 5, selects nobody. The screen takes no input.
//
// Layout "/loading/Result/gui_layout_result.xml" and scene "/loading/Result/scn_result.xml" of
// the language folder; scene part 0 hangs under the loading state's camera 0, part 1 (the
// gauge) under camera 1.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/SocialTables.h"
#include "gui/shared/GUIAnimList.h"
#include "gui/shared/StageBase.h"
#include "loading/MatchPlayerInfo.h"
#include "loading/MatchResultRecord.h"

class CAccountChar;
class CGUICharacter;
class CPlayerTag;
class OrvoAnimationController;
class OrvoEffectNode;

class CResultPanel : public CStageBase {
public:
    static constexpr int kSlots = 6;
    static constexpr int kPreviewModels = 5;
    static constexpr int kHoldFrames = 90;
    // The eight award flags per slot, in the screen's order.
    enum EFlag {
        FIRST_ATTACKER,
        FIRST_HELPER,
        FIRST_DEFENDER,
        FIRST_PLAYER,
        SECOND_ATTACKER,
        SECOND_HELPER,
        SECOND_DEFENDER,
        SECOND_PLAYER,
        FLAG_COUNT
    };

    // The values of one player slot, copied from the result record.
    struct CSlotValues {
        int16_t goals = 0, assists = 0;
        int32_t starPoints = 0;
        int16_t specials = 0, passes = 0, steals = 0, pushes = 0, items = 0;
        int16_t playerPoints = 0, playerValue = 0;
        int32_t rankStars = 0, baseStars[2] = {};
        int16_t experience = 0, levelUp = 0;
        uint8_t grade = 0;
        int16_t awards[4] = {};
        int8_t outcome = 0;
        int32_t position = 0;
    };

    CResultPanel();
    ~CResultPanel() override;

    // The match's players, humans and computer players, by slot; and the result record the
    // screen shows.
    static CMatchPlayerTable MatchPlayers();
    static CMatchResultRecord MatchRecord();

    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void Release() override;
    const char* GetName() override { return "gui_result"; }
    const char* GetLayoutFile() override;
    const char* GetSceneFile() override;

    // ---- Pages and boards (ResultPanel.cpp) ----
    // One slide step of the page of that name; true once there is nothing to move.
    bool SlidePage(const char* page);
    void SlideIn();
    void SlideOut();
    void ShowStarBoard(bool show, uint32_t value);
    void ShowStatusBoard(bool show, int16_t kind, uint32_t value);
    void ShowPointPair(bool show, int32_t first, int32_t second, const char* firstCaption,
                       const char* secondCaption);
    void ShowClubPoints();
    void ShowPlayerPoints();
    bool UpdateCounterBoards();

    // ---- Values and star points (ResultValues.cpp) ----
    void FillResult();
    void ComputeStarPoints();
    bool UpdateStarGauge();
    void UpdateExpBar();
    float GetLevelProgress(uint32_t experience) const;
    // The gauge's time of a star total.
    float GaugeTime(uint32_t stars) const;
    void AddToGauge(uint16_t share);

    // ---- Scene (ResultScene.cpp) ----
    void BuildCharacters();
    void BuildMapPreview(bool release);
    void PoseLookUp();
    void PoseRoom(bool dropEffects);
    void PoseOutcome();
    void PoseAward(int kind, int position);
    void PoseRank();

    // ---- State ----
    std::string m_strPage;
    OrvoAnimationController* m_pStarAnim = nullptr;
    const CAccountChar* m_pCharacterRecord = nullptr;
    CGUIAnimList m_AnimList;
    // The panel's own models and tags, standing in its scene; they go before the clip list.
    std::unique_ptr<CGUICharacter> m_pMapPreview[kPreviewModels];
    std::unique_ptr<CPlayerTag> m_pTags[kSlots];
    std::unique_ptr<CGUICharacter> m_pCharacters[kSlots];
    float m_fSlideTarget = -1.0f;
    float m_fSlideX = -1.0f;
    int32_t m_nTeamSize = 0;
    int32_t m_nLocalSlot = 0;
    int32_t m_nHoldFrames = 0;
    uint32_t m_nStarBoardValue = 0;
    uint32_t m_nStatusBoardValue = 0;
    uint16_t m_nStarAmount[6] = {};
    uint16_t m_nStarShare[5] = {};
    int16_t m_nAwardScore[4] = {};
    int16_t m_nStatusKind = 0;
    uint16_t m_nRankShare = 0;
    uint16_t m_nStars = 0;
    uint32_t m_nExpFinal = 0;
    uint32_t m_nExpShown = 0;
    float m_fStarTime = 0.0f;
    float m_fStarTargetTime = 0.0f;
    bool m_bStepOnce = false;
    bool m_bStarBoard = false, m_bStarDigits = false;
    bool m_bStatusBoard = false, m_bStatusDigits = false;
    bool m_bLevelUp = false;
    bool m_bExpRolling = false;
    bool m_bBest[FLAG_COUNT][kSlots] = {};
    bool m_bPresent[kSlots] = {};
    CSlotValues m_Slot[kSlots];
    BonusStarPointInfo m_Bonus;
    OrvoEffectNode* m_pAwardEffect = nullptr;
    OrvoEffectNode* m_pPositionEffect = nullptr;
    int32_t m_nClubCoins = 0, m_nClubPoints = 0, m_nPlayerValue = 0, m_nPlayerPoints = 0;
    int16_t m_nSmallFigures[FLAG_COUNT] = {};

private:
    // The work of a step code; false for a code that is not the screen's.
    bool Step(int32_t code);
    void HoldOnce();
    void DropAwardEffects();
    OrvoNode* PartNode(int part, const std::string& name) const;
    void PlaceAt(int slot, const std::string& character, const std::string& tag);
    OrvoEffectNode* AddEffect(const char* effect, const char* node);

    std::string m_strLayoutPath;
    std::string m_strScenePath;
};

/*
 * Passes calls on to the quest, skill and training stages, looking the stage up at each call and
 * keeping no state of its own. Without the stage, records and item events are dropped.
 */
#include "gui/progress/ProgressClientScreens.h"

#include "gui/progress/StageQuest.h"
#include "gui/progress/StageSkill.h"
#include "gui/progress/StageTC.h"
#include "gui/shared/GuiStateView.h"

void CProgressClientScreens::OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests,
                                           int16_t doubleRewards, uint32_t count, const uint8_t* records) {
    if (CStageQuest* quest = StateStage<CStageQuest>(STAGE_QUEST))
        quest->OnQuestRecord(charId, coins, freeQuests, doubleRewards, count, records);
}

uint32_t CProgressClientScreens::GetQuestId() {
    // The quest match plays the quest the quest screen held selected when it started it.
    const CStageQuest* quest = StateStage<CStageQuest>(STAGE_QUEST);
    // A selection of zero or below gives 0, so a negative one cannot turn into a huge unsigned id.
    return quest != nullptr && quest->GetSelectedQuest() > 0 ? uint32_t(quest->GetSelectedQuest()) : 0;
}

bool CProgressClientScreens::TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const {
    switch (screen) {
        case ITEMSCREEN_SKILL:
            // The result says whose screen it is, not whether the event was delivered, so it is
            // true without the stage too.
            if (auto* skill = StateStage<CStageSkill>(STAGE_SKILL)) skill->OnItemEvent(event);
            return true;
        case ITEMSCREEN_TRAINING:
            if (auto* training = StateStage<CStageTC>(STAGE_TC)) training->OnItemEvent(event);
            return true;
        default:
            return false;
    }
}

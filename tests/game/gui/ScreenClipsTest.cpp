// The clips the screens' figures play, on the GUI built from the demo data: every clip a screen's
// animation list names is one the demo's clip files hold, so that no figure stands in its bind
// pose; and a figure of the waiting room's list, built from items as the room builds it, moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "game/gui/GuiStage.h"
#include "gui/items/StageCloth.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/menu/StageCharacter.h"
#include "gui/shared/GUICharacter.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StagePlayerList.h"

namespace {

class ScreenClips : public guitest::GuiStage {
protected:
    static bool Loaded(const OrvoString& name) {
        return !OrvoAnimationPtr(OrvoAnimationManager::GetSingleton().Get(name, OrvoString())).IsNull();
    }
};

TEST_F(ScreenClips, EveryClipTheScreensListsNameIsInTheClipFiles) {
    CGUIState& state = *GUIState();
    const struct {
        const char* screen;
        const CGUIAnimList* list;
    } lists[] = {
        {"character", &state.GetStageAs<CStageCharacter>(STAGE_CHARACTER)->m_AnimList},
        {"wardrobe", &state.GetStageAs<CStageCloth>(STAGE_CLOTH)->m_AnimList},
        {"club", &state.GetStageAs<CStageClub>(STAGE_CLUB)->m_Animations},
        {"friends", &state.GetStageAs<CStageFriendList>(STAGE_FRIEND_LIST)->m_Animations},
        {"players", &state.GetStageAs<CStagePlayerList>(STAGE_PLAYER_LIST)->m_Animations},
        {"room seats", &state.GetStageAs<CStageRoom>(STAGE_ROOM)->GetSeatAnimations()},
        {"room keepers", &state.GetStageAs<CStageRoom>(STAGE_ROOM)->GetKeeperAnimations()},
        {"room list", &state.GetStageAs<CStageRoomlist>(STAGE_ROOMLIST)->GetIdleAnimations()},
    };
    for (const auto& entry : lists) {
        SCOPED_TRACE(entry.screen);
        ASSERT_GT(entry.list->GetCount(), 0);
        for (int i = 0; i < entry.list->GetCount(); ++i)
            EXPECT_TRUE(Loaded((*entry.list)[i].m_strName)) << (*entry.list)[i].m_strName.c_str();
    }
}

// A character of the waiting room's seats: over a second of frames its arms move away from the
// place they started in.
TEST_F(ScreenClips, ASeatedCharacterOfTheRoomMoves) {
    const uint32_t items[12] = {11000, 12000, 10000, 20000, 50000, 0, 0, 0, 0, 0, 0, 0};
    CGUICharacter* figure = CGUICharacter::BuildFromItems(
        nullptr, items, &GUIState()->GetStageAs<CStageRoom>(STAGE_ROOM)->GetSeatAnimations());
    ASSERT_NE(figure, nullptr);
    OrvoNode* arm = OrvoNode::DynamicCast(figure->GetSubHierarchy(OrvoString("ArmL")));
    ASSERT_NE(arm, nullptr);
    figure->Update(0.0f, false, true);
    OrvoMat4 start;
    arm->GetMatrix(start);
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        figure->Update(1.0f / 60.0f, false, true);
        const OrvoMat4A16& now = arm->GetMatrix();
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 3; ++i) widest = std::max(widest, std::fabs(now[row][i] - start[row][i]));
    }
    EXPECT_GT(widest, 0.005f);
    delete figure;
}

}  // namespace

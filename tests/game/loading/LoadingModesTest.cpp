// What the passages ask of the match modes before the modes install their own answers: every
// stage built at once, and the mode object registered for a type as the state to hand over to.

#include <gtest/gtest.h>

#include "data/SystemInfo.h"
#include "loading/LoadingModes.h"
#include "match/MatchMode.h"

namespace {

TEST(LoadingModes, TheBuiltInAnswersBuildAtOnceAndHandOverToTheRegisteredMode) {
    CMatchMode practice(MODE_PRACTICE);
    CMatchMode::SetModeObject(MODE_PRACTICE, &practice);
    for (int32_t type :
         std::initializer_list<int32_t>{MODE_NONE, MODE_NORMAL, MODE_PRACTICE, MODE_MISSION, MODE_QUEST, 9})
        EXPECT_EQ(LoadingModes().BuildStage(type), -1) << type;
    EXPECT_EQ(LoadingModes().GetModeState(MODE_PRACTICE), &practice);
    for (int32_t type : std::initializer_list<int32_t>{MODE_NONE, MODE_NORMAL, MODE_MISSION, 9})
        EXPECT_EQ(LoadingModes().GetModeState(type), nullptr) << type;
    CMatchMode::SetModeObject(MODE_PRACTICE, nullptr);
    EXPECT_EQ(LoadingModes().GetModeState(MODE_PRACTICE), nullptr);
}

}  // namespace

// The way back from a practice to the GUI through the loading state, on the demo data: the GUI
// is loaded one step a frame under the gauge, which only grows and ends full, and the GUI state,
// its screens built, is scheduled next.

#include <gtest/gtest.h>

#include "game/gui/GuiStage.h"
#include "gui/GUIState.h"
#include "gui/GlobalGUI.h"
#include "gui/StageKit.h"
#include "loading/LoadingState.h"

namespace {

class LoadingBack : public guitest::GuiStage {
protected:
    bool Loaded() const override { return false; }
    void TearDown() override {
        for (ORVO_CState* state :
             {static_cast<ORVO_CState*>(m_pLoading.get()), static_cast<ORVO_CState*>(GUIState())})
            if (state != nullptr && state->GetStatus() != E_TASK_INVALID) state->Terminate(true);
        m_pLoading.reset();
        GuiStage::TearDown();
    }
    std::unique_ptr<CLoadingState> m_pLoading;
};

TEST_F(LoadingBack, TheGuiLoadsUnderTheGaugeAndTakesOver) {
    new CGlobalGUI;
    new CGUIState;
    GlobalGUI()->Load();
    m_pLoading = std::make_unique<CLoadingState>();
    CLoadingState& loading = *m_pLoading;
    loading.m_nLoadingKind = CLoadingState::KIND_PRACTICE_BACK;
    loading.BuildScreen(true);
    loading.ResetStep();
    float gauge = 0.0f;
    int frames = 0;
    while (loading.CheckStep() != -1) {
        ASSERT_LT(++frames, 400) << "the load never ended";
        loading.Execute(0, 0, nullptr);
        // The gauge only grows.
        EXPECT_GE(loading.GetGaugeFraction(), gauge);
        gauge = loading.GetGaugeFraction();
    }
    EXPECT_EQ(gauge, 1.0f);
    EXPECT_GT(frames, 50) << "one load step a frame";
    EXPECT_TRUE(stagekit::Exists("gui_menu")) << "the screens are built";
    EXPECT_FALSE(loading.IsRunning());
    EXPECT_EQ(GUIState()->GetStatus(), E_TASK_ACTIVE) << "the GUI state runs next";
}

}  // namespace

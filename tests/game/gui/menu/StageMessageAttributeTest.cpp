// The item-attribute box on the GUI built from the demo data: one or two rows by the kind, the
// levels from the bonus table (an unknown bonus shows level 0 and leaves the table as it was),
// the rating by their sum, and the queue shown oldest first until the box closes.

#include <gtest/gtest.h>

#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/StageTable.h"
#include "gui/menu/StageMessageAttribute.h"
#include "gui/shared/GuiWidgets.h"

namespace {

using guitest::GuiStage;

class AttributeBox : public GuiStage {};

TEST_F(AttributeBox, RowsLevelsAndTheQueueShownOldestFirst) {
    auto* box = GUIState()->GetStageAs<CStageMessageAttribute>(STAGE_MESSAGE_ATTRIBUTE);
    ASSERT_NE(box, nullptr);
    CBonusInfoTable& bonuses = SYSTEMINFO->m_BonusInfoTable;
    bonuses[7].Plus = 2;
    bonuses[7].Index = 35;
    bonuses[8].Plus = 3;
    const size_t known = bonuses.size();

    box->AddEntry(100, 3, 7, 8);  // no such kind
    box->AddEntry(100, 0, 7, 8);
    EXPECT_TRUE(box->GetEntries().empty());
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MESSAGE_ATTRIBUTE));

    box->AddEntry(101, 2, 7, 8);
    box->AddEntry(102, 1, 4242, 8);
    ASSERT_EQ(box->GetEntries().size(), 2u);
    EXPECT_EQ(box->GetEntries()[1].secondBonus, 0) << "one row keeps no second bonus";
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_MESSAGE_ATTRIBUTE));
    // The oldest is shown: two rows, levels 2 and 3.
    box->ShowCurrent();
    EXPECT_TRUE(gui::IsShown("gui_message_atrribute2"));
    EXPECT_EQ(gui::Text("gui_message_atrribute_lv_01"), u"2");
    EXPECT_EQ(gui::Text("gui_message_atrribute_lv_02"), u"3");

    box->CloseCurrent();
    ASSERT_EQ(box->GetEntries().size(), 1u);
    EXPECT_FALSE(gui::IsShown("gui_message_atrribute2"));
    EXPECT_EQ(gui::Text("gui_message_atrribute_lv_01"), u"0");
    EXPECT_EQ(bonuses.size(), known) << "an unknown bonus id is not added to the table";
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_MESSAGE_ATTRIBUTE));
    box->CloseCurrent();
    EXPECT_TRUE(box->GetEntries().empty());
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MESSAGE_ATTRIBUTE));

    // The queue holds what it can; the rest is dropped.
    for (size_t i = 0; i < CStageMessageAttribute::kMaxEntries + 3; ++i) box->AddEntry(int32_t(i), 1, 7, 0);
    EXPECT_EQ(box->GetEntries().size(), CStageMessageAttribute::kMaxEntries);
    EXPECT_EQ(box->GetEntries().back().itemId, int32_t(CStageMessageAttribute::kMaxEntries - 1));
}

}  // namespace

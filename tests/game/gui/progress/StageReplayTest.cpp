// The replay browser on the demo data over replays the replay recorder writes into the two
// folders: the search and what it lists, pages and sorting, the rows and panels, editing a
// replay's title and description (the file rewritten, every other section kept), deletion, the
// ticket of official replays and the start of a playback.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "data/SettingsSnapshot.h"
#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/progress/ProgressStage.h"
#include "gui/GUIState.h"
#include "gui/menu/StageMessage.h"
#include "gui/progress/StageReplay.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ProgressAccount.h"
#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "platform/StringTable.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "system/GameApp.h"
#include "system/ReplayRecorder.h"

namespace {

// Reads raw bytes, with no line end conversion. A file that cannot be opened gives an empty
// vector, so a case that indexes into the result relies on the file being there.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file, so a shorter content leaves no tail of the old one behind.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each case writes its replays into a private data folder, either through the recorder (Record) or
// by composing the file directly (Write), and then enters the browser with Open, which runs frames
// until the folder search ends. Clicks and presses change the screen's state and the next Frame
// brings the widgets up to date, so checks of widgets mostly follow a Frame. Damaged files are
// made by changing bytes of a whole one. TearDown undoes this in order: screen, recorder, files,
// environment.
class ReplayBrowser : public progresstest::ProgressStage {
protected:
    void SetUp() override {
        ProgressStage::SetUp();
        // The player's replays are the case's own.
        const char* previous = std::getenv("XDG_DATA_HOME");
        // The value is copied before setenv runs, because the pointer from getenv may not stay
        // valid once the environment changes.
        m_strPreviousData = previous != nullptr ? previous : "";
        ::setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1);
        // Made only after the data folder points to the case's own, so nothing it does can reach
        // the player's real replays.
        m_pRecorder = std::make_unique<CReplayRecorder>();
    }
    static std::string OwnReplays() { return CStageReplay::OwnFolder(); }
    void TearDown() override {
        // The screen is closed while the recorder and the files it may refer to still exist.
        if (GUIState() != nullptr) Screen().CloseAll();
        m_pRecorder.reset();
        // The data folder is the test process's: the replays a case wrote go with the case (the
        // demo data has none).
        std::error_code error;
        // The error code form does not throw, so a failed removal cannot keep the environment and
        // the base class from being restored.
        std::filesystem::remove_all(CStageReplay::kOfficialFolder, error);
        ::setenv("XDG_DATA_HOME", m_strPreviousData.c_str(), 1);
        ProgressStage::TearDown();
    }
    CStageReplay& Screen() { return *GUIState()->GetStageAs<CStageReplay>(STAGE_REPLAY); }
    orvotest::TempFolder m_Home;
    std::string m_strPreviousData;

    // A match the recorder recorded and saved: its players, mode, time, maker and room title.
    void Record(const char* file, int players, int mode, int day, const std::u16string& maker,
                const std::u16string& title) {
        // The recording calls give the recorder a finished match with a seed and two commands.
        // What the browser shows is then put in by hand before saving.
        m_pRecorder->BeginRecording();
        // The seed depends on the day, so a file can be recognised after it was rewritten: day 9
        // gives 17 + 9 = 26, which the edit case looks for.
        m_pRecorder->StoreSeed(0, 17 + day);
        CNetCommand command;
        m_pRecorder->RecordControlCommand(3, command);
        m_pRecorder->RecordControlCommand(40, command);
        m_pRecorder->OnMatchEnd();
        // Replaced after the match has ended and before the save, so the file holds this setup and
        // not what the recorder gathered from the game's state.
        m_pRecorder->m_Setup = CReplayMatchSetup();
        m_pRecorder->m_Setup.m_Settings = PlayedSettings();
        // The filled slots determine the team sizes shown with the mode: 3 players read as 2V1 and
        // 6 as 3V3.
        for (int slot = 0; slot < players; ++slot) m_pRecorder->m_Setup.m_Players[slot] = {};
        m_pRecorder->m_Setup.m_GameModeIndex = mode;
        m_pRecorder->m_OwnName = maker;
        m_pRecorder->m_RoomTitle = title;
        // A fixed clock makes the saved date predictable, with the day as the only varying part.
        // The day is captured by value because the recorder keeps the function after this call has
        // returned.
        m_pRecorder->m_LocalTime = [day] { return CReplayDateTime{2024, 3, day, 10, 20, 30}; };
        const std::u16string path = platform::Utf8ToUtf16(OwnReplays() + file);
        // In a helper this assertion ends only the helper; the case itself goes on and fails later
        // on the missing file.
        ASSERT_TRUE(m_pRecorder->SaveReplay(path.c_str()));
    }
    // A file of the writer's own, with a whole info record, of a match on the demo's pitch (or
    // another map), with a computer player of that attribute record when one is given.
    // A replay as this game saves it, with its match's length (0: an older game's, without it) and
    // settings (none: a file of a game that did not keep them).
    static void Write(const std::string& path, const CReplayInfoRecord& info, int players = 6, int mode = 2,
                      const char* version = "1.5.3.0", int32_t map = 1, int32_t computerRecord = -1,
                      int32_t length = 5400, bool settings = true) {
        CReplayContents contents;
        contents.m_Setup.m_MapId = map;
        contents.m_Setup.SetMatchLength(length);
        if (settings) contents.m_Setup.m_Settings = PlayedSettings();
        // Only slot 1 becomes a computer player, and -1 means none, since 0 would pass as a record
        // number. The flag byte marks the slot and the 32-bit number after it names the attribute
        // record.
        if (computerRecord >= 0) {
            auto& record = contents.m_Setup.m_Players[1];
            record[CReplayMatchSetup::kPlayerComputerOffset] = 1;
            platform::StoreU32LE(record.data() + CReplayMatchSetup::kPlayerAIConfigOffset,
                                 uint32_t(computerRecord));
        }
        contents.m_Version = version;
        // A fixed date, which the official replay case expects as 2023-12-31 23:59:58.
        contents.m_Saved = CReplayDateTime{2023, 12, 31, 23, 59, 58};
        contents.m_HumanPlayers = players;
        contents.m_GameModeIndex = mode;
        // The info record is taken over byte for byte, so a case controls every name, the
        // description and the map shown in the list.
        contents.m_Names = info.m_Bytes;
        WriteFile(path, ReplayFile_Write(contents));
    }
    // The settings a match is played with, as the recorder keeps them.
    static std::vector<CSettingRecord> PlayedSettings() { return Settings_Snapshot(*SETTINGS); }
    void Open() {
        GUIState()->ChangeStage(STAGE_REPLAY, 0);
        // The search advances inside Execute, so frames are run until it reports its end. The
        // limit of 100 turns a search that never ends into a failure instead of a hang.
        for (int frame = 0; frame < 100 && Screen().IsSearching(); ++frame)
            GUIState()->Execute(0, 0, nullptr);
        ASSERT_FALSE(Screen().IsSearching());
    }
    // Collects the titles of the visible rows of the current page, so its length is the number of
    // replays on that page and not in the folder.
    std::vector<std::string> OwnTitles() {
        std::vector<std::string> titles;
        for (int r = 0; r < CStageReplay::kRows; ++r)
            if (Shown(Numbered("gui_replay_player_%d", r)))
                titles.push_back(Text(Numbered("gui_replay_player_%d_name", r)));
        return titles;
    }
    // One turn of the GUI, which carries a changed state over to the widgets.
    void Frame() { GUIState()->Execute(0, 0, nullptr); }

    std::unique_ptr<CReplayRecorder> m_pRecorder;
};

TEST_F(ReplayBrowser, EveryNameTheScreenLooksUpExistsAndEveryHandlerIsBound) {
    Open();
    for (const std::string& name : screenwidgets::Replay())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    EXPECT_EQ(Screen().GetHandlerMap().size(), 20u);
    for (const auto& [name, functor] : Screen().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    EXPECT_EQ(Data("gui_replay_label_officialmovie"), 1u);
    EXPECT_EQ(Data("gui_replay_number_down"), 3u);
    EXPECT_EQ(Data("gui_replay_mode"), 6u);
    // A row's widget carries its row number, which is how one handler can serve all rows.
    EXPECT_EQ(Data("gui_replay_official_4_select"), 4u);
    // 29 characters is the ordinary limit of a title; the last case shows the shorter one of
    // another language.
    EXPECT_EQ(ZURIRURI::CEditboxWidget(gui::Widget("gui_replay_player_edit_name")).GetMaxTextLen(), 29u);
    EXPECT_EQ(ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_replay_player_edit_text")).GetMaxTextLen(),
              200u);
    EXPECT_TRUE(ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_replay_official_info_text")).IsReadOnly());
    ExpectNoUnknownWindows();
}

TEST_F(ReplayBrowser, EmptyFoldersShowOnePageNoRowsAndNoPlay) {
    // Enters the stage directly instead of through Open, since the state before the first frame is
    // what is checked first.
    GUIState()->ChangeStage(STAGE_REPLAY, 0);
    EXPECT_TRUE(Screen().IsSearching());
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u) << "the search keeps the GUI waiting";
    EXPECT_FALSE(Shown("gui_replay")) << "the root waits for the search";
    Frame();
    EXPECT_FALSE(Screen().IsSearching());
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    EXPECT_TRUE(Shown("gui_replay"));
    // An empty list still has one page, so the text never reads "1/0" and both page buttons are
    // off.
    EXPECT_EQ(Text("gui_replay_page_text"), "1/1");
    EXPECT_FALSE(Enabled("gui_replay_pageup"));
    EXPECT_FALSE(Enabled("gui_replay_pagedown"));
    EXPECT_FALSE(Enabled("gui_replay_play"));
    EXPECT_TRUE(OwnTitles().empty());
    EXPECT_FALSE(Shown("gui_replay_player_info"));
    EXPECT_FALSE(Shown("gui_replay_player_edit"));
    // Each column header has three windows, of which one is visible: plain without a sort, or the
    // down or up twin.
    EXPECT_TRUE(Shown("gui_replay_date") && !Shown("gui_replay_date_down") && !Shown("gui_replay_date_up"));
    // Closing closes the screen's overlay.
    Press("replay", "Close");
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_REPLAY));
    EXPECT_EQ(GUIState()->OverlayMask() & 0x10000u, 0u);
    EXPECT_FALSE(Shown("gui_replay"));
}

TEST_F(ReplayBrowser, RecordedReplaysAreListedWithTheirHeaderAndInfo) {
    Record("a.rzk", 3, 2, 5, u"Kim", u"Cup final");
    Record("b.rzk", 6, 18, 6, u"Lee", u"Co-op night");
    // Map 4 gets a name and a picture of the case's own. The two recorded replays keep the map of
    // an empty setup, which the table lacks, so both outcomes appear in one list.
    SYSTEMINFO->m_MapInfoTable[4].Name = OrvoString("Harbour");
    SYSTEMINFO->m_MapInfoTable[4].Image = OrvoString("set:maps image:harbour");
    CReplayInfoRecord info;
    info.SetText(CReplayInfoRecord::MAKER, u"Mira");
    info.SetText(CReplayInfoRecord::TITLE, u"On the harbour");
    info.SetMapId(4);
    Write(OwnReplays() + "c.rzk", info);
    Open();
    ASSERT_EQ(Screen().GetEntries(0).size(), 3u);
    EXPECT_EQ(OwnTitles(), (std::vector<std::string>{"Cup final", "Co-op night", "On the harbour"}));
    EXPECT_EQ(Text("gui_replay_player_0_time"), "2024-03-05 10:20:30");
    // Mode 2 is named Item, and the 3 players split into 2 against 1.
    EXPECT_EQ(Text("gui_replay_player_0_mode"), "Item (2V1)");
    EXPECT_EQ(Text("gui_replay_player_1_mode"), "Co-op (3V3)");
    EXPECT_EQ(Text("gui_replay_player_0_maker"), "Kim");
    // A replay saved by the selected character stands out.
    EXPECT_EQ(Property("gui_replay_player_0_name", "TextColor"), "FF4C62C2");
    EXPECT_EQ(Property("gui_replay_player_1_name", "TextColor"), "FF000000");
    EXPECT_EQ(Text("gui_replay_player_2_ground"), "Harbour");
    EXPECT_EQ(Property("gui_replay_player_2_pic", "Image"), "set:maps image:harbour");
    EXPECT_EQ(Text("gui_replay_player_0_ground"), "") << "a map the table lacks has no name";
    EXPECT_EQ(Property("gui_replay_player_0_pic", "Image"), "set:Default image:image");
    EXPECT_EQ(Text("gui_replay_page_text"), "1/1");
    ExpectNoUnknownWindows();
}

TEST_F(ReplayBrowser, OnlyVersionsOfTheReleaseAndWholeHeadersAreListedADamagedOneAsDamaged) {
    CReplayInfoRecord info;
    info.SetText(CReplayInfoRecord::TITLE, u"kept");
    const struct {
        const char* file;
        const char* version;
        bool listed;
    } versions[] = {{"v1.rzk", "1.5.3.7", true},
                    {"v2.rzk", "1.5.4.0", false},
                    {"v3.rzk", "1.5", false},
                    {"v4.rzk", "1.5.3.", true}};
    for (const auto& v : versions) Write(OwnReplays() + v.file, info, 2, 1, v.version);
    const std::vector<uint8_t> whole = ReadFile(OwnReplays() + "v1.rzk");
    // The section count begins at byte 38, so 37 bytes end one short of a whole header. Such a
    // file is left out altogether, not listed as damaged.
    WriteFile(OwnReplays() + "short.rzk", std::vector<uint8_t>(whole.begin(), whole.begin() + 37));
    // A whole header whose section 0 is broken, and one whose section count runs past the file.
    std::vector<uint8_t> broken = ReadFile(OwnReplays() + "v1.rzk");
    // 38 header bytes, 4 for the count and 4 x 4 for the sizes make 58, the first byte of section
    // 0. The header stays readable, so the file is listed, but its info does not decode.
    for (size_t i = 58; i < 70; ++i) broken[i] ^= 0x5A;
    WriteFile(OwnReplays() + "broken.rzk", broken);
    std::vector<uint8_t> lying = ReadFile(OwnReplays() + "v1.rzk");
    // The size table would take 4 x 0x40000000 = 2^32 bytes, which is 0 in 32-bit arithmetic. The
    // count therefore has to be compared with the file's length in a way that cannot wrap.
    Block_WriteU32(lying.data(), 38, 0x40000000u);
    WriteFile(OwnReplays() + "lying.rzk", lying);
    WriteFile(OwnReplays() + "notes.txt", {1, 2, 3});
    Open();
    std::vector<std::string> names;
    for (const auto& entry : Screen().GetEntries(0))
        names.push_back(platform::Utf16ToUtf8(entry->m_FileName));
    // Sorted here because the case is about which files are listed, not in which order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"broken.rzk", "lying.rzk", "v1.rzk", "v4.rzk"}));
    for (const auto& entry : Screen().GetEntries(0)) {
        const std::string name = platform::Utf16ToUtf8(entry->m_FileName);
        EXPECT_EQ(entry->m_bDamaged, name == "broken.rzk" || name == "lying.rzk") << name;
    }
    // A damaged replay shows its file name in the damaged colour; it can be deleted, not edited.
    int row = -1;
    // The row is looked up by its text, since the position of the broken file depends on the
    // list's order. A damaged replay has no title to read, so its file name stands in the title's
    // place.
    for (int r = 0; r < 4; ++r)
        if (Text(Numbered("gui_replay_player_%d_name", r)) == "broken.rzk") row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(Property(Numbered("gui_replay_player_%d_name", row), "TextColor"), "FFFF0000");
    Fire(Numbered("gui_replay_player_%d_info", row), "MouseClick");
    Press("replay", "InfoEdit");
    Frame();
    EXPECT_FALSE(Shown("gui_replay_player_edit"));
    Press("replay", "InfoDelete");
    Frame();
    EXPECT_FALSE(platform::PathExistsAsNamed(OwnReplays() + "broken.rzk"));
    // Four files were listed and one was deleted; the list shrinks without a new search.
    EXPECT_EQ(Screen().GetEntries(0).size(), 3u);
}

TEST_F(ReplayBrowser, SevenReplaysMakeTwoPagesAndDeletingOnPageTwoGoesBackToPageOne) {
    // Every replay has its own day, so no two dates tie and each sort has a single right answer.
    for (int day = 1; day <= 7; ++day)
        Record(("r" + std::to_string(day) + ".rzk").c_str(), 2, 1, day, u"Kim",
               u"Match " + platform::Utf8ToUtf16(std::to_string(day)));
    Open();
    EXPECT_EQ(Screen().GetPageCount(), 2);
    EXPECT_EQ(Text("gui_replay_page_text"), "1/2");
    EXPECT_FALSE(Enabled("gui_replay_pageup"));
    EXPECT_TRUE(Enabled("gui_replay_pagedown"));
    // Sorting by date: descending first, then ascending, the header following.
    Fire("gui_replay_date", "MouseClick");
    Frame();
    // Sort states are kept for each column: 0 is the date and 2 the mode. The first click on a
    // column sorts it descending.
    EXPECT_EQ(Screen().GetSortState(0), CStageReplay::SORT_DESCENDING);
    EXPECT_TRUE(Shown("gui_replay_date_down") && !Shown("gui_replay_date"));
    EXPECT_EQ(OwnTitles().front(), "Match 7");
    // The plain header is hidden once the column is sorted, so the second click has to go to the
    // twin that took its place.
    Fire("gui_replay_date_down", "MouseClick");
    Frame();
    EXPECT_EQ(Screen().GetSortState(0), CStageReplay::SORT_ASCENDING);
    EXPECT_TRUE(Shown("gui_replay_date_up"));
    EXPECT_EQ(OwnTitles(),
              (std::vector<std::string>{"Match 1", "Match 2", "Match 3", "Match 4", "Match 5", "Match 6"}));
    Fire("gui_replay_pagedown", "MouseClick");
    Frame();
    EXPECT_EQ(Text("gui_replay_page_text"), "2/2");
    // Pages are cut from the sorted list: the six oldest fill page one, and the newest is alone on
    // page two.
    EXPECT_EQ(OwnTitles(), (std::vector<std::string>{"Match 7"}));
    EXPECT_FALSE(Enabled("gui_replay_pagedown"));
    // Selecting a row past the list selects nothing.
    Fire("gui_replay_player_3_select", "MouseClick");
    // Row 3 of page two would be entry 6 + 3 = 9, counted from 0, but the list ends at entry 6.
    // The selection stays at -1, so nothing can be played or deleted by mistake.
    EXPECT_EQ(Screen().GetSelectedRow(), -1);
    Fire("gui_replay_player_0_select", "MouseClick");
    Frame();
    EXPECT_TRUE(Enabled("gui_replay_play"));
    EXPECT_TRUE(Shown("gui_replay_player_0_select_l"));
    Fire("gui_replay_player_0_info", "MouseClick");
    Press("replay", "InfoDelete");
    Frame();
    // Deleting the only replay of page two leaves six, which is one page. The page number, counted
    // from 1, must move back or the screen would show an empty page.
    EXPECT_EQ(Screen().GetPage(), 1);
    EXPECT_EQ(Text("gui_replay_page_text"), "1/1");
    EXPECT_FALSE(platform::PathExistsAsNamed(OwnReplays() + "r7.rzk"));
    EXPECT_EQ(OwnTitles().size(), 6u);
    // The sort stays while the browser is open; a new entry searches and lists anew.
    Fire("gui_replay_mode", "MouseClick");
    // Only one column sorts at a time, so choosing the mode resets the date.
    EXPECT_EQ(Screen().GetSortState(0), CStageReplay::SORT_NONE);
    EXPECT_EQ(Screen().GetSortState(2), CStageReplay::SORT_DESCENDING);
}

TEST_F(ReplayBrowser, HoverAndTheInfoPanelFollowTheRows) {
    Record("a.rzk", 2, 1, 1, u"Kim", u"First");
    Record("b.rzk", 4, 3, 2, u"Kim", u"Second");
    Open();
    Fire("gui_replay_player_1_select", "MouseEnter");
    Frame();
    // The hovered row changes to its highlighted picture while row 0 keeps the normal one, so the
    // hover does not spread to other rows.
    EXPECT_EQ(Property("gui_replay_player_1_bg_l", "Image"), "set:replay_04 image:movie_my_on_l");
    EXPECT_EQ(Property("gui_replay_player_0_bg_r", "Image"), "set:replay_01 image:movie_my_normal_r");
    Fire("gui_replay_player_1_select", "MouseLeave");
    Frame();
    EXPECT_EQ(Property("gui_replay_player_1_bg_l", "Image"), "set:replay_03 image:movie_my_normal_l");
    // A right click opens the info panel of the row.
    Fire("gui_replay_player_1_select", "MouseClick", 1);
    Frame();
    EXPECT_TRUE(Shown("gui_replay_player_info"));
    EXPECT_EQ(Text("gui_replay_player_info_name"), "Second");
    EXPECT_EQ(Text("gui_replay_player_info_time"), "2024-03-02 10:20:30");
    EXPECT_TRUE(Shown("gui_replay_player_info_arrow_1"));
    EXPECT_FALSE(Shown("gui_replay_player_info_arrow_0"));
    // The panel opens beside its row. Row 1 moves it left by 348 of 800 pixels, a relative -0.435,
    // and row 0 puts it back to 0, so the place has to be set each time and not added up.
    EXPECT_NEAR(gui::Widget("gui_replay_player_info").GetPosition(false).x, -348.0f / 800.0f, 1e-6);
    Fire("gui_replay_player_0_info", "MouseClick");
    Frame();
    EXPECT_EQ(Text("gui_replay_player_info_name"), "First");
    EXPECT_EQ(gui::Widget("gui_replay_player_info").GetPosition(false).x, 0.0f);
    Press("replay", "InfoClose");
    Frame();
    EXPECT_FALSE(Shown("gui_replay_player_info"));
}

TEST_F(ReplayBrowser, AnEditedReplayKeepsEveryOtherSectionAndShowsItsNewTitle) {
    Record("edit.rzk", 2, 1, 9, u"Kim", u"Old title");
    // The bytes before the edit are the reference for all that follows: the refused edit, the open
    // reader and the unchanged sections.
    const std::vector<uint8_t> before = ReadFile(OwnReplays() + "edit.rzk");
    // A reader that has the replay open (a playback, say) goes on reading the whole old file:
    // the edit never cuts the file it rewrites.
    std::ifstream reader(OwnReplays() + "edit.rzk", std::ios::binary);
    Open();
    Fire("gui_replay_player_0_info", "MouseClick");
    Press("replay", "InfoEdit");
    Frame();
    ASSERT_TRUE(Shown("gui_replay_player_edit"));
    EXPECT_EQ(Text("gui_replay_player_edit_name"), "Old title");
    // An empty title is refused and changes nothing.
    gui::SetTextW(gui::Widget("gui_replay_player_edit_name"), u"");
    Press("replay", "EditConfirm");
    Frame();
    EXPECT_TRUE(Shown("gui_replay_player_edit"));
    // The refusal is checked on the file as well as on the panel, because a title could be
    // rejected on screen after the file had already been written.
    EXPECT_EQ(ReadFile(OwnReplays() + "edit.rzk"), before);

    gui::SetTextW(gui::Widget("gui_replay_player_edit_name"), u"New title");
    gui::SetTextW(gui::Widget("gui_replay_player_edit_text"), u"Two goals in the last minute.");
    Press("replay", "EditConfirm");
    Frame();
    EXPECT_FALSE(Shown("gui_replay_player_edit"));
    EXPECT_EQ(Text("gui_replay_player_0_name"), "New title");
    EXPECT_EQ(Text("gui_replay_player_info_text"), "Two goals in the last minute.");
    // The reader was opened before the edit but reads only now. Had the file been rewritten in
    // place, it would see new or cut content instead of the old bytes.
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()),
              before);
    // Header, count, the sizes of sections 1 to 3 and the sections themselves byte for byte.
    const std::vector<uint8_t> after = ReadFile(OwnReplays() + "edit.rzk");
    // Guards the ranges below, which reach to byte 58 of the new file.
    ASSERT_GE(after.size(), 58u);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 42, after.begin()));
    // Bytes 42 to 45 hold the size of section 0 and are left out, because the info may take a
    // different number of bytes after the edit. Bytes 46 to 57 are the sizes of sections 1 to 3,
    // which must not change.
    EXPECT_TRUE(std::equal(before.begin() + 46, before.begin() + 58, after.begin() + 46));
    const size_t oldFirst = Block_ReadU32(before.data(), 42), newFirst = Block_ReadU32(after.data(), 42);
    // Taking section 0 away from each file leaves the same length, so the later sections have only
    // moved by the difference in its size. The comparison that follows starts at 58 plus that size
    // in each file.
    EXPECT_EQ(before.size() - oldFirst, after.size() - newFirst);
    EXPECT_TRUE(
        std::equal(before.begin() + 58 + long(oldFirst), before.end(), after.begin() + 58 + long(newFirst)));
    CReplayContents contents;
    std::string error;
    // Equal bytes do not prove that the new section 0 fits the rest, so the file is also read as a
    // whole.
    ASSERT_TRUE(ReplayFile_Read(after.data(), after.size(), contents, error)) << error;
    EXPECT_EQ(contents.m_Setup.m_Seeds[0], 26);
    // Reopening the browser reads the new title from the file.
    Press("replay", "Close");
    Open();
    EXPECT_EQ(OwnTitles(), (std::vector<std::string>{"New title"}));
    std::vector<uint8_t> leftovers;
    // The replay must be the only file in the folder, so whatever the rewrite used along the way
    // has been removed or renamed.
    for (const platform::FolderEntry& e : platform::ListFolder(OwnReplays())) EXPECT_EQ(e.name, "edit.rzk");
}

TEST_F(ReplayBrowser, ProhibitedWordsAreMaskedAndTheFileIsLeftAlone) {
    CGameApp app(m_Data.Path());
    Record("words.rzk", 2, 1, 9, u"Kim", u"Fine");
    const std::vector<uint8_t> before = ReadFile(OwnReplays() + "words.rzk");
    Open();
    Fire("gui_replay_player_0_info", "MouseClick");
    Press("replay", "InfoEdit");
    Frame();
    gui::SetTextW(gui::Widget("gui_replay_player_edit_name"), u"a badword title");
    Press("replay", "EditConfirm");
    Frame();
    EXPECT_TRUE(Shown("gui_replay_player_edit"));
    // Each of the seven letters becomes one asterisk and the words around them stay. The masked
    // title is offered for another try, so the panel remains open and nothing has been written
    // yet.
    EXPECT_EQ(Text("gui_replay_player_edit_name"), "a ******* title");
    EXPECT_EQ(GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText, GuiText(2500));
    EXPECT_EQ(ReadFile(OwnReplays() + "words.rzk"), before);
    // The masked text is clean and goes through.
    Press("replay", "EditConfirm");
    Frame();
    EXPECT_FALSE(Shown("gui_replay_player_edit"));
    EXPECT_EQ(Text("gui_replay_player_0_name"), "a ******* title");
    // The app is a local object and ends before TearDown runs, so the screen is closed here while
    // the app still exists.
    Screen().CloseAll();
}

TEST_F(ReplayBrowser, OfficialReplaysNeedTheTicketAndPlayingLeavesForTheReplay) {
    CReplayInfoRecord info;
    info.SetText(CReplayInfoRecord::TITLE, u"League day");
    info.SetText(CReplayInfoRecord::LEFT_LEAGUE, u"North");
    info.SetText(CReplayInfoRecord::RIGHT_LEAGUE, u"South");
    // Places 1 and 3 of the home side are filled and 2 is not. The row shows each name at its own
    // place, while the info panel joins only the names present, as "Ana,Bo" without a gap.
    info.SetText(CReplayInfoRecord::Player(0, 1), u"Ana");
    info.SetText(CReplayInfoRecord::Player(0, 3), u"Bo");
    info.SetText(CReplayInfoRecord::Player(1, 1), u"Cy");
    info.SetDescription(u"The final.");
    std::filesystem::create_directories(CStageReplay::kOfficialFolder);  // the installation's
    Write("./Resource/Replay/official.rzk", info, 6, 5);
    Open();
    Fire("gui_replay_label_officialmovie", "MouseClick");
    Frame();
    EXPECT_TRUE(Shown("gui_replay_official") && !Shown("gui_replay_player"));
    EXPECT_EQ(Text("gui_replay_official_0_name"), "League day");
    EXPECT_EQ(Text("gui_replay_official_0_l_player3"), "Bo");
    Fire("gui_replay_official_0_info", "MouseClick");
    Frame();
    EXPECT_EQ(Text("gui_replay_official_info_league"), "North,South");
    EXPECT_EQ(Text("gui_replay_official_info_homeplayers"), "Ana,Bo");
    EXPECT_EQ(Text("gui_replay_official_info_awayplayers"), "Cy");
    // Mode 5 is shown without team sizes, although the file names 6 players.
    EXPECT_EQ(Text("gui_replay_official_info_mode"), "Practice Hard");
    EXPECT_EQ(Text("gui_replay_official_info_time"), "2023-12-31 23:59:58");
    EXPECT_EQ(Text("gui_replay_official_info_text"), "The final.");

    Fire("gui_replay_play", "MouseClick");
    // Without the ticket the play button only brings a message; the replay flag stays off and the
    // browser remains usable.
    EXPECT_EQ(GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText, GuiText(58));
    EXPECT_FALSE(SYSTEMINFO->m_IsReplay);
    // The ticket goes into the sixth of the 2-byte places that begin at byte 958, so a check that
    // looked at the first place alone would miss it.
    Block_WriteU16(Own().m_Data, 958 + 2 * 5, progress::kReplayTicket);
    // Gives the main stage a known value, so that the check of the previous stage below shows it
    // was remembered on leaving.
    GUIState()->EnterMainStage(STAGE_LOBBY);
    Fire("gui_replay_official_0_select", "MouseDoubleClick");
    EXPECT_TRUE(SYSTEMINFO->m_IsReplay);
    EXPECT_EQ(SYSTEMINFO->m_ModeType, MODE_NORMAL);
    EXPECT_EQ(GUIState()->PreviousMainStage(), STAGE_LOBBY);
    EXPECT_EQ(m_pRecorder->GetState(), CReplayRecorder::REPLAY_PLAYING);
    EXPECT_EQ(GUIState()->GetStep(), ORVO_STATE_RS_EXIT);
}

TEST_F(ReplayBrowser, AReplayThatDoesNotLoadLeavesTheBrowserAsItWas) {
    CReplayInfoRecord info;
    Write(OwnReplays() + "part.rzk", info);
    std::vector<uint8_t> bytes = ReadFile(OwnReplays() + "part.rzk");
    // Section 3 spoilt: the info reads, the match does not.
    const size_t count = Block_ReadU32(bytes.data(), 38);
    size_t at = 42 + 4 * count;
    for (size_t s = 0; s + 1 < count; ++s) at += Block_ReadU32(bytes.data(), 42 + 4 * s);
    for (size_t i = at; i < bytes.size(); ++i) bytes[i] ^= 0xA5;
    WriteFile(OwnReplays() + "part.rzk", bytes);
    // A file cut short is damaged: its sections run past its end.
    bytes.resize(bytes.size() - 3);
    // Three missing bytes make the last section reach past the end, which the listing can tell
    // from the sizes alone.
    WriteFile(OwnReplays() + "cut.rzk", bytes);
    Open();
    ASSERT_EQ(Screen().GetEntries(0).size(), 2u);
    // Listing decodes the info but not the match, so the spoilt last section shows up only when
    // the replay is played. The cut file is already marked while listing.
    for (const auto& entry : Screen().GetEntries(0))
        EXPECT_EQ(entry->m_bDamaged, entry->m_FileName == u"cut.rzk")
            << platform::Utf16ToUtf8(entry->m_FileName);
    // Both files are tried in whatever order they are listed. A failed load must leave the flag,
    // the GUI step and the stage as they were, or the game would leave for a match it cannot show.
    for (int row = 0; row < 2; ++row) {
        Fire(Numbered("gui_replay_player_%d_select", row), "MouseDoubleClick");
        EXPECT_FALSE(SYSTEMINFO->m_IsReplay);
        EXPECT_EQ(GUIState()->GetStep(), ORVO_STATE_RS_EXEC);
        EXPECT_TRUE(GUIState()->IsStageActive(STAGE_REPLAY));
    }
}

// The playback builds its stage from what the file holds: a map or a computer player's attribute
// record the game's data does not have would not build, so such a replay is reported and stays
// listed.
TEST_F(ReplayBrowser, AReplayOfAMapOrAComputerPlayerTheGameDoesNotHoldIsNotPlayed) {
    orvotest::ReportCapture reports;
    CReplayInfoRecord info;
    // The two files differ in one fault each: map 77 with no computer player, then the ordinary
    // map 1 with a computer player whose record is unknown. This ties each report to its own
    // check.
    Write(OwnReplays() + "map.rzk", info, 6, 1, "1.5.3.0", 77);
    Write(OwnReplays() + "computer.rzk", info, 6, 1, "1.5.3.0", 1, 987654);
    Open();
    ASSERT_EQ(Screen().GetEntries(0).size(), 2u);
    for (int row = 0; row < 2; ++row) {
        Fire(Numbered("gui_replay_player_%d_select", row), "MouseDoubleClick");
        EXPECT_FALSE(SYSTEMINFO->m_IsReplay);
        // The recorder must not be left playing, since the files themselves are readable and the
        // refusal comes from the game's tables.
        EXPECT_NE(m_pRecorder->GetState(), CReplayRecorder::REPLAY_PLAYING);
        EXPECT_EQ(GUIState()->GetStep(), ORVO_STATE_RS_EXEC);
        EXPECT_TRUE(GUIState()->IsStageActive(STAGE_REPLAY));
    }
    EXPECT_TRUE(reports.Contains("map.rzk is not played: its map 77 is not in the map table"))
        << reports.Text();
    EXPECT_TRUE(
        reports.Contains("computer.rzk is not played: the computer player of slot 1 names attribute "
                         "record 987654, which the game does not have"))
        << reports.Text();
}

// A replay without the length of its match or without the settings it was played with (an older
// game's, another program's) cannot give the match's frames: it is listed, but not played, and
// the player is told why.
TEST_F(ReplayBrowser, AReplayWithoutItsMatchsLengthOrSettingsIsListedButNotPlayed) {
    // Each case lacks one thing and has the other, so each message can come from one cause only. A
    // length of 0 stands for a file without it.
    const struct {
        const char* file;
        int32_t length;
        bool settings;
        const char16_t* told;
    } cases[] = {
        {"old.rzk", 0, true,
         u"This replay cannot be played: it was saved by an older game, without the length of its match"},
        {"unset.rzk", 5400, false,
         u"This replay cannot be played: it was saved without the settings of its match, which its frames "
         u"need."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Made anew in each pass, so a report of the first file cannot satisfy the check of the
        // second.
        orvotest::ReportCapture reports;
        CReplayInfoRecord info;
        Write(OwnReplays() + c.file, info, 6, 1, "1.5.3.0", 1, -1, c.length, c.settings);
        Open();
        ASSERT_EQ(Screen().GetEntries(0).size(), 1u);
        Fire("gui_replay_player_0_select", "MouseDoubleClick");
        EXPECT_FALSE(SYSTEMINFO->m_IsReplay);
        EXPECT_NE(m_pRecorder->GetState(), CReplayRecorder::REPLAY_PLAYING);
        EXPECT_TRUE(GUIState()->IsStageActive(STAGE_REPLAY));
        // The message is searched for the expected words and not compared whole, as the first text
        // is only its beginning.
        EXPECT_NE(GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText.find(c.told),
                  std::u16string::npos);
        EXPECT_TRUE(reports.Contains(std::string(c.file) + " is not played: it was saved")) << reports.Text();
        // Removed so that the next pass again finds exactly one replay, in row 0.
        std::filesystem::remove(OwnReplays() + c.file);
    }
}

TEST_F(ReplayBrowser, TheTitleLimitFollowsTheLanguage) {
    orvotest::TempFolder folder;
    platform::StringTableWriter texts, settings;
    // Text 109 is where the app takes its language number from; the assertion below confirms that
    // it arrived before the limit is tested.
    texts.Set(109, "2052");
    settings.Set(1, "1");
    folder.Write(std::string("language") + platform::kStringTableSuffix, texts.ToText());
    folder.Write(std::string("Settings") + platform::kStringTableSuffix, settings.ToText());
    CGameApp app(folder.Path());
    ASSERT_EQ(app.GetLanguageId(), 2052);
    // A separate stage object is made once the app with its language exists. It works on the same
    // named widgets as the GUI's own stage, so its effect is read from the shared title box.
    CStageReplay chinese;
    chinese.SetView(*GUIState());
    chinese.Reset();
    chinese.Update();
    // The limit drops from 29 to 16 characters for language 2052.
    EXPECT_EQ(ZURIRURI::CEditboxWidget(gui::Widget("gui_replay_player_edit_name")).GetMaxTextLen(), 16u);
}

}  // namespace

// The chat panel on the demo data: the shape of received lines by type and scope (texts kept as
// typed, never read as formats), the boxes they reach, the yelling display with its bounded
// queue, the whisper partners and the input history, typed commands and emotion tokens, the
// send rules, and lines out and back in through the local server.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "api/ZuriRURIInspect.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/GuiScreens.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "support/ServerTestSupport.h"
#include "system/GameClient.h"

namespace {

using Type = CChatPanel::EType;

class Chat : public guitest::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        if (HasFatalFailure()) return;
        GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, true);
        SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[1] = kChannel;
    }

    CChatPanel& Panel() { return *GlobalGUI()->GetChatPanel(); }
    static std::string Box(const char* name) { return platform::Utf16ToUtf8(gui::TextW(gui::Widget(name))); }
    static bool Holds(const char* box, const std::string& piece) {
        return Box(box).find(piece) != std::string::npos;
    }
    static std::string Narrow(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

    // Slot 0 selected, with a club number (or -1) and no club rank.
    CAccountChar& SelectCharacter(int32_t club) {
        SYSTEMINFO->m_Account.m_SelectedChar = 0;
        CAccountChar& own = SYSTEMINFO->m_Account.m_Chars[0];
        Block_WriteI32(own.m_Data, 1056, club);
        return own;
    }
    static void GiveItem(CAccountChar& own, uint32_t objectId, int32_t item, uint16_t count) {
        CItemObject object;
        Block_WriteU32(object.m_Record, 0, objectId);
        Block_WriteI32(object.m_Record, 4, item);
        Block_WriteU16(object.m_Record, 12, count);
        own.m_Inventory[objectId] = object;
    }

    static constexpr uint32_t kChannel = 3;
};

TEST_F(Chat, LinesTakeTheShapeOfTheirTypeAndScopeAndKeepTheirTextAsItCame) {
    SelectCharacter(7);
    struct Case {
        int32_t type;
        uint32_t scope;
        const char16_t* name;
        const char16_t* text;
        const char* line;  // null: a line of another channel or club, left out
    } cases[] = {
        {Type::TYPE_NORMAL, 0, u"Kim", u"hi", "[Kim]:>hi\n"},
        {Type::TYPE_NORMAL, kChannel, u"Kim", u"hi", "[Kim]:>hi\n"},
        {Type::TYPE_NORMAL, kChannel + 1, u"Kim", u"hi", nullptr},
        {Type::TYPE_TEAM, 0, u"Kim", u"hi", "(T)[Kim]:>hi\n"},
        {Type::TYPE_CLUB, 7, u"Kim", u"hi", "(C)[Kim]:>hi\n"},
        {Type::TYPE_CLUB, 8, u"Kim", u"hi", nullptr},
        {Type::TYPE_OFFICIAL, 0, u"Kim", u"hi", "(O)[Kim]:>hi\n"},
        {Type::TYPE_YELL, kChannel, u"Kim", u"hi", "[Kim]:>hi\n"},
        {Type::TYPE_YELL, 0, u"Kim", u"hi", nullptr},
        {Type::TYPE_NOTICE, 0, u"", u"Server at noon", "(System):>Server at noon\n"},
        // A notice text with its own line break gets no second one.
        {Type::TYPE_NOTICE, 0, u"", u"Not now.\n", "(System):>Not now.\n"},
        {Type::TYPE_GM, 0, u"GM", u"hi", "(GM)[GM]:>hi\n"},
        {Type::TYPE_PLAIN, 0, u"Kim", u"hi", "[Kim]:>hi\n"},
        {Type::TYPE_WHISPER, 0, u"Kim", u"hi", "From[Kim]:>hi\n"},
        // Conversions in a name or a text are only characters.
        {Type::TYPE_NORMAL, 0, u"%s%n", u"%s %d %n %% %x", "[%s%n]:>%s %d %n %% %x\n"},
        {Type::TYPE_WHISPER, 0, u"%s", u"%s%s%s%n", "From[%s]:>%s%s%s%n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text) + " of type " + std::to_string(c.type));
        std::u16string line;
        ASSERT_EQ(Panel().FormatLine(c.name, c.text, c.type, c.scope, line), c.line != nullptr);
        if (c.line != nullptr) {
            EXPECT_EQ(Narrow(line), c.line);
        }
    }
    // A line is as long as what it holds.
    const std::u16string text(4000, u'x');
    std::u16string line;
    ASSERT_TRUE(Panel().FormatLine(u"Kim", text, Type::TYPE_TEAM, 0, line));
    EXPECT_EQ(line, u"(T)[Kim]:>" + text + u"\n");
}

TEST_F(Chat, ReceivedLinesReachTheBoxesOfTheirType) {
    CChatPanel& chat = Panel();
    chat.ClearOutputs();
    chat.AddMessage(9, u"Lee", u"team line", 0, Type::TYPE_TEAM, 0);
    chat.AddMessage(9, u"Lee", u"psst", 0, Type::TYPE_WHISPER, 0);
    chat.AddMessage(0, u"GM", u"to everyone", 0, Type::TYPE_GM, 0);
    chat.AddMessage(9, u"Lee", u"invented", 0, 13, 0);
    EXPECT_TRUE(Holds("gui_chat_output", "(T)[Lee]:>team line"));
    EXPECT_TRUE(Holds("gui_chat_output_t", "(T)[Lee]:>team line"));
    EXPECT_FALSE(Holds("gui_chat_output_n", "team line"));
    EXPECT_TRUE(Holds("gui_chat_output_w", "From[Lee]:>psst"));
    EXPECT_FALSE(Holds("gui_chat_output_t", "psst"));
    for (const char* box : {"gui_chat_output_n", "gui_chat_output_t", "gui_chat_output_w",
                            "gui_chat_output_c", "gui_chat_output_co"})
        EXPECT_TRUE(Holds(box, "(GM)[GM]:>to everyone")) << box;
    for (const char* box : {"gui_chat_output", "gui_chat_output_n", "gui_chat_game_output"})
        EXPECT_FALSE(Holds(box, "invented")) << box;
    // A type left out of the options stays out of the main box, not out of its tab.
    chat.m_nOptionsMask &= ~(1u << Type::TYPE_TEAM);
    chat.AddMessage(9, u"Lee", u"second team line", 0, Type::TYPE_TEAM, 0);
    EXPECT_FALSE(Holds("gui_chat_output", "second team line"));
    EXPECT_TRUE(Holds("gui_chat_output_t", "second team line"));
    // The partner list learns the whisperer (its five places are all items, empty ones too).
    ZURIRURI::CListboxWidget partners = gui::Widget("gui_chat_friend_list");
    ASSERT_EQ(partners.GetItemCount(), 5u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(partners.GetItemTextW(0))), u"Lee");
    EXPECT_EQ(chat.m_nPartners, 1);
}

// A line as long as a message body can carry wraps into far more lines than a box keeps: every
// box keeps its last ones, trimmed with one text change rather than one a line.
int g_nTextChanges = 0;
bool CountTextChange(const ORVOGUI::CEventArgs&) {
    ++g_nTextChanges;
    return false;
}

TEST_F(Chat, AVeryLongLineKeepsEachBoxWithinItsLinesAtOneTrimABox) {
    CChatPanel& chat = Panel();
    chat.ClearOutputs();
    const char* const boxes[] = {"gui_chat_output",     "gui_chat_output_n", "gui_chat_output_t",
                                 "gui_chat_output_w",   "gui_chat_output_c", "gui_chat_output_co",
                                 "gui_chat_game_output"};
    for (const char* box : boxes) gui::Widget(box).SubscribeEvent("TextChanged", &CountTextChange);
    g_nTextChanges = 0;
    std::u16string text;
    for (int word = 0; text.size() < 60000; ++word)
        text += (word % 7 == 0 ? std::u16string(900, u'w') : u"word") + u" ";
    text += u"END";
    chat.AddMessage(0, u"GM", text, 0, Type::TYPE_GM, 0);
    EXPECT_LE(g_nTextChanges, 2 * int(std::size(boxes)));
    for (const char* box : boxes) {
        ZURIRURI::CMultiLineEditboxWidget output = gui::Widget(box);
        EXPECT_LE(output.GetLineCount(), std::string(box) == "gui_chat_game_output" ? 10u : 100u) << box;
        EXPECT_GT(output.GetLineCount(), 1u) << box;
        const std::string kept = Box(box);
        EXPECT_NE(kept.find("END\n"), std::string::npos) << box;
    }
}

// Lines leave the boxes whole: the coach's long line, wrapped in every box, goes with all its
// parts when the boxes are trimmed to their lines, when the in-match view drops what its height
// does not show and when that view fades, so that no box ever begins with the tail of a line.
TEST_F(Chat, WrappedLinesLeaveTheBoxesWhole) {
    CChatPanel& chat = Panel();
    chat.SetPlacementMode(2);  // a match's: the in-match view shows while the line is closed
    chat.ResetState();
    chat.ClearOutputs();
    const std::u16string coach = u"Z shoots, X passes and C lobs the ball; hold it to charge the kick.";
    const auto headsAreLineStarts = [](const std::string& when) {
        for (const char* name : {"gui_chat_output", "gui_chat_output_n", "gui_chat_game_output"}) {
            ZURIRURI::CMultiLineEditboxWidget box = gui::Widget(name);
            const std::u16string head(reinterpret_cast<const char16_t*>(box.GetLineTextW(0)));
            EXPECT_TRUE(head.empty() || head == u"\n" || head[0] == u'[')
                << name << " " << when << ": " << platform::Utf16ToUtf8(head);
        }
    };
    bool wrapped = false;
    for (int i = 0; i < 40; ++i) {
        chat.AddMessage(0, u"Coach", coach, 0, Type::TYPE_PLAIN, 0);
        chat.AddMessage(9, u"Kim", u"line " + platform::Utf8ToUtf16(std::to_string(i)), 0, Type::TYPE_NORMAL,
                        0);
        GlobalGUI()->Update();  // the in-match view's step
        headsAreLineStarts("after " + std::to_string(i + 1) + " pairs");
        const std::string shown = Box("gui_chat_game_output");
        wrapped =
            wrapped || ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_chat_game_output")).GetLineCount() >
                           unsigned(std::count(shown.begin(), shown.end(), '\n'));
    }
    EXPECT_TRUE(wrapped) << "the coach's line wraps in the in-match view";
    EXPECT_TRUE(Holds("gui_chat_game_output", "[Kim]:>line 39\n"));
    // The in-match view fades line by line to nothing.
    ZURIRURI::CMultiLineEditboxWidget game = gui::Widget("gui_chat_game_output");
    for (int step = 0; step < 20 && game.GetLineCount() > 1; ++step) {
        chat.m_nGameFade = 1;
        GlobalGUI()->Update();
        headsAreLineStarts("fading");
    }
    EXPECT_EQ(Box("gui_chat_game_output"), "\n");
}

// A box with more lines than it shows has a whole scroll bar along its right edge: a step
// button at each end of the bar, the thumb between them on the track, at its end while the
// last line shows.
TEST_F(Chat, AFullBoxShowsItsScrollBarWhole) {
    CChatPanel& chat = Panel();
    chat.ClearOutputs();
    for (int i = 0; i < 40; ++i)
        chat.AddMessage(0, u"Kim", u"line " + platform::Utf8ToUtf16(std::to_string(i)), 0, Type::TYPE_NORMAL,
                        0);
    Frame();
    const std::string bar = "gui_chat_output__auto_vscrollbar__";
    ASSERT_TRUE(ZURIRURI::GetWidget(bar.c_str()).IsVisible(true));
    ZURIRURI::SPixelRect box, whole, decrease, increase, thumb;
    ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect("gui_chat_output", box, false));
    ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect(bar.c_str(), whole, false));
    ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect((bar + "__auto_decbtn__").c_str(), decrease, false));
    ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect((bar + "__auto_incbtn__").c_str(), increase, false));
    ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect((bar + "__auto_thumb__").c_str(), thumb, false));
    EXPECT_NEAR(whole.right, box.right, 1.0f);
    EXPECT_GT(whole.bottom - whole.top, 3.0f * (whole.right - whole.left));
    for (const ZURIRURI::SPixelRect* part : {&decrease, &increase, &thumb}) {
        EXPECT_NEAR(part->left, whole.left, 1.0f);
        EXPECT_NEAR(part->right, whole.right, 1.0f);
        EXPECT_GT(part->bottom - part->top, 4.0f);
    }
    EXPECT_NEAR(decrease.top, whole.top, 1.0f);
    EXPECT_NEAR(increase.bottom, whole.bottom, 1.0f);
    EXPECT_GE(thumb.top, decrease.bottom - 1.0f);
    EXPECT_NEAR(thumb.bottom, increase.top, 1.0f) << "the last line shows";
}

TEST_F(Chat, YellsShowTwoAtATimeAndTheWaitingOnesAreBounded) {
    CChatPanel& chat = Panel();
    GlobalGUI()->Update();  // the full view, whose update runs the yelling display
    for (int i = 0; i < 40; ++i)
        chat.AddMessage(9, u"Lee", u"y" + platform::Utf8ToUtf16(std::to_string(i)), 0, Type::TYPE_YELL,
                        kChannel);
    ASSERT_TRUE(chat.m_bYellSlot[0] && chat.m_bYellSlot[1]);
    EXPECT_EQ(Narrow(chat.m_YellSlots[0].line), "[Lee]:>y0\n");
    EXPECT_EQ(Narrow(chat.m_YellSlots[1].line), "[Lee]:>y1\n");
    ASSERT_EQ(chat.m_YellQueue.size(), CChatPanel::kYellQueueLimit);
    EXPECT_EQ(Narrow(chat.m_YellQueue.front().line), "[Lee]:>y8\n") << "the oldest waiting ones went";
    EXPECT_EQ(Narrow(chat.m_YellQueue.back().line), "[Lee]:>y39\n");

    // Each stays its frames on screen, and the next waiting ones follow in order.
    int frames = 0;
    while (chat.m_YellQueue.size() == CChatPanel::kYellQueueLimit && frames < 200) {
        GlobalGUI()->Update();
        ++frames;
    }
    EXPECT_EQ(frames, CChatPanel::kYellFrames);
    EXPECT_EQ(chat.m_YellQueue.size(), CChatPanel::kYellQueueLimit - 2);
    EXPECT_TRUE(Holds("gui_chat_yelling_output01", "[Lee]:>y8"));
    EXPECT_TRUE(Holds("gui_chat_yelling_output02", "[Lee]:>y9"));
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_chat_yelling").IsVisible(true));

    // With yells left out of the options the display stands still.
    chat.m_nOptionsMask &= ~0x40u;
    const int32_t left = chat.m_YellSlots[0].frames;
    for (int i = 0; i < 120; ++i) GlobalGUI()->Update();
    EXPECT_EQ(chat.m_YellSlots[0].frames, left);
    EXPECT_EQ(chat.m_YellQueue.size(), CChatPanel::kYellQueueLimit - 2);
}

TEST_F(Chat, PartnersAndHistoryKeepTheirLatestOnce) {
    CChatPanel& chat = Panel();
    chat.ResetHistory();
    for (const char16_t* name : {u"a", u"b", u"a", u"c", u"d", u"e", u"f"}) chat.AddWhisperPartner(name);
    EXPECT_EQ(chat.m_nPartners, CChatPanel::kWhisperPartners);
    std::string partners;
    for (const std::u16string& p : chat.m_Partners) partners += Narrow(p);
    EXPECT_EQ(partners, "bcdef");
    EXPECT_EQ(ZURIRURI::CListboxWidget(gui::Widget("gui_chat_friend_list")).GetItemCount(), 5u);

    for (int i = 0; i < 25; ++i) chat.AddHistory(u"l" + platform::Utf8ToUtf16(std::to_string(i)));
    chat.AddHistory(u"l24");  // the last line again is not kept twice
    EXPECT_EQ(chat.GetHistoryCount(), CChatPanel::kHistoryLines);
    EXPECT_EQ(Narrow(chat.m_History.front()), "l5");
    EXPECT_EQ(Narrow(*std::prev(chat.m_History.end(), 2)), "l24");
    EXPECT_TRUE(chat.m_History.back().empty());
}

TEST_F(Chat, TypedCommandsAndEmotionTokens) {
    ASSERT_FALSE(SYSTEMINFO->m_ChatCmdTable.empty()) << "Export/ChatCmd.xml";
    CChatPanel& chat = Panel();
    struct Case {
        const char16_t* typed;
        int32_t command;
        std::u16string out;
    } cases[] = {
        {u"/n", 1, u"/n"},
        {u"/yell", 6, u"/yell"},
        {u"/t hello there", 1002, u"hello there"},
        {u"/w Lee hi", 1003, u"Lee hi"},
        {u"/normally", 0, u"/normally"},
        {u"/leaveclub", 100, u"/leaveclub"},
        {u"/leaveclub now", 0, u"/leaveclub now"},
        {u"hello", 0, u"hello"},
        {u"#3 and #27", 0, std::u16string(1, char16_t(0xE002)) + u" and " + char16_t(0xE01A)},
        // Longer tokens first: "#12" is not "#1" and a "2"; "#28" is no token, its "#2" is.
        {u"#12#28", 0, std::u16string(1, char16_t(0xE00B)) + char16_t(0xE001) + u"8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.typed));
        std::u16string out;
        EXPECT_EQ(chat.ParseChatCommand(c.typed, out), c.command);
        EXPECT_EQ(out, c.out);
    }
}

// A line refused for coming too fast stays in the input chosen whole: Enter sends it again, and
// the next line typed takes its place instead of running on from it. The warning, a notice
// whose text ends with its own line break and the next line each take one line of the box.
TEST_F(Chat, ARefusedLineStaysChosenAndEachWarningTakesOneLine) {
    platform::ReportSilencer silencer;
    CChatPanel& chat = Panel();
    chat.ClearOutputs();
    chat.m_nOptionsMask |= CChatPanel::kWarnings;
    GlobalGUI()->GetChatLimits().cooldown = 30;
    ZURIRURI::CEditboxWidget input = gui::Widget("gui_chat_input");
    gui::SetTextW(input, u"line 4");
    EXPECT_FALSE(chat.SubmitInput());
    EXPECT_EQ(Narrow(gui::TextW(input)), "line 4");
    unsigned start = 99;
    EXPECT_EQ(input.GetSelectionLen(&start), 6u);
    EXPECT_EQ(start, 0u);
    chat.AddMessage(0, u"", GuiText(1171), 0, Type::TYPE_NOTICE, 0);
    chat.AddMessage(9, u"Lee", u"line 5", 0, Type::TYPE_NORMAL, 0);
    std::string quick = Narrow(GuiText(1121)), refused = Narrow(GuiText(1171));
    ASSERT_EQ(quick.back(), '\n');
    ASSERT_EQ(refused.back(), '\n');
    const std::string shown = Box("gui_chat_output");
    EXPECT_EQ(shown.substr(0, shown.size() - 1), quick + "(System):>" + refused + "[Lee]:>line 5\n");
    GlobalGUI()->GetChatLimits().cooldown = 0;
}

TEST_F(Chat, SendRulesCooldownBlocksClubsAndYellingCards) {
    platform::ReportSilencer silencer;
    CChatPanel& chat = Panel();
    CChatLimits& limits = GlobalGUI()->GetChatLimits();
    const uint32_t none[6] = {};
    EXPECT_EQ(chat.SendChat(Type::TYPE_NORMAL, u"a", 4, none), CChatPanel::SEND_OK);
    EXPECT_EQ(chat.SendChat(Type::TYPE_NORMAL, u"a", 4, none), CChatPanel::SEND_COOLDOWN);
    EXPECT_GT(limits.cooldown, 0);
    limits.cooldown = 0;
    limits.blocks[CChatLimits::BLOCK_WHISPER] = 10;
    EXPECT_EQ(chat.SendChat(Type::TYPE_WHISPER, u"a", 4, none), CChatPanel::SEND_BLOCKED);
    EXPECT_EQ(chat.SendChat(Type::TYPE_NORMAL, u"a", 4, none), CChatPanel::SEND_OK) << "another counter";
    limits.cooldown = 0;
    EXPECT_EQ(chat.SendChat(13, u"a", 4, none), CChatPanel::SEND_UNKNOWN_TYPE);
    EXPECT_EQ(Narrow(chat.GetSendErrorText(CChatPanel::SEND_COOLDOWN)), Narrow(GuiText(1121)));

    // Without a club, club lines are refused in the club boxes; without the officers' right,
    // officers' lines.
    chat.ClearOutputs();
    CAccountChar& own = SelectCharacter(-1);
    EXPECT_EQ(chat.SendChat(Type::TYPE_CLUB, u"a", 4, none), CChatPanel::SEND_OK);
    EXPECT_TRUE(Holds("gui_chat_output_c", Narrow(GuiText(6126))));
    Block_WriteI32(own.m_Data, 1056, 7);
    EXPECT_EQ(chat.SendChat(Type::TYPE_OFFICIAL, u"a", 4, none), CChatPanel::SEND_OK);
    EXPECT_TRUE(Holds("gui_chat_output_co", Narrow(GuiText(6127))));
    EXPECT_EQ(limits.cooldown, 0) << "a refused line starts no cooldown";

    // A yell needs a yelling card and spends one; the last one goes from the backpack.
    own.m_Inventory.clear();
    EXPECT_EQ(chat.SendChat(Type::TYPE_YELL, u"a", 4, none), CChatPanel::SEND_OK);
    EXPECT_TRUE(Holds("gui_chat_output", Narrow(GuiText(1165))));
    GiveItem(own, 77, int32_t(CChatPanel::kYellingCard), 2);
    EXPECT_EQ(chat.SendChat(Type::TYPE_YELL, u"a", 4, none), CChatPanel::SEND_OK);
    EXPECT_EQ(own.m_Inventory.at(77).GetCount(), 1);
    limits.cooldown = 0;
    EXPECT_EQ(chat.SendChat(Type::TYPE_YELL, u"a", 4, none), CChatPanel::SEND_OK);
    EXPECT_EQ(own.m_Inventory.count(77), 0u);
    EXPECT_TRUE(Holds("gui_chat_output", Narrow(GuiText(1167))));
    SYSTEMINFO->m_Account.m_SelectedChar = -1;
}

// The panel's input goes through the network client to the local server and the lines coming
// back reach the panel through the client's handlers and the GUI's screens.
TEST_F(Chat, LinesGoOutAndComeBackThroughTheLocalServer) {
    platform::ReportSilencer silencer;
    orvotest::LocalServer server;
    CGameClient client(nullptr);
    Gui_InstallScreens(&client);
    auto step = [&] {
        server.Step();
        client.UpdateFrame();
    };
    auto until = [&](const std::function<bool()>& done) { return orvotest::Until(step, done); };
    client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
    client.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(until([&] { return server.Logged("account 'player1' on line as user"); }));
    client.SendSelectCharacter(5001);
    client.SendEnterLobby(1);
    ASSERT_TRUE(until([&] { return KOGClient::State().LobbyNumber == 1; }));

    CChatPanel& chat = Panel();
    chat.ClearOutputs();
    SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[1] = 0;
    chat.SetPlacementMode(0);
    gui::SetTextW(gui::Widget("gui_chat_input"), u"hello %s lobby");
    ASSERT_TRUE(chat.SubmitInput());
    EXPECT_TRUE(gui::TextW(gui::Widget("gui_chat_input")).empty());
    ASSERT_TRUE(until([&] { return Holds("gui_chat_output", "[Kim]:>hello %s lobby"); }))
        << Box("gui_chat_output");
    EXPECT_TRUE(Holds("gui_chat_output_n", "[Kim]:>hello %s lobby"));

    // A whisper to oneself: the echo at once, the line back from the server.
    GlobalGUI()->GetChatLimits().cooldown = 0;
    chat.m_nChatMode = Type::TYPE_WHISPER;
    gui::SetTextW(gui::Widget("gui_chat_friend_name"), u"Kim");
    gui::SetTextW(gui::Widget("gui_chat_input"), u"psst");
    ASSERT_TRUE(chat.SubmitInput());
    EXPECT_TRUE(Holds("gui_chat_output_w", "To[Kim]:>psst"));
    ASSERT_TRUE(until([&] { return Holds("gui_chat_output_w", "From[Kim]:>psst"); }))
        << Box("gui_chat_output_w");

    // A whisper to someone off line comes back as the notice that they are not there.
    GlobalGUI()->GetChatLimits().cooldown = 0;
    gui::SetTextW(gui::Widget("gui_chat_friend_name"), u"Lee");
    gui::SetTextW(gui::Widget("gui_chat_input"), u"there?");
    ASSERT_TRUE(chat.SubmitInput());
    ASSERT_TRUE(until([&] { return Holds("gui_chat_output_w", Narrow(GuiText(1133)).substr(0, 20)); }))
        << Box("gui_chat_output_w");
}

}  // namespace

// The scripted player's scripts as the reader takes them: every step with what it carries, the
// comments and blanks it skips, and the lines it refuses with their number and reason.

#include <gtest/gtest.h>

#include <string>

#include "gui/shared/PlayerScript.h"
#include "support/TempFolder.h"

namespace {

// Hands script text to CPlayerScript and compares the steps, error texts and descriptions that
// come back with tables written by hand. A text that should be taken is read under ASSERT_TRUE
// before Steps() is indexed; a refused one must leave a reason in Error() and an empty Steps().
// The key tables check the two static lookups, by name and by character, without a script. The
// last test leaves the reader and drives one CScriptClock through a list of beats, where a row's
// expected figures depend on the rows before it, so their order matters.
TEST(PlayerScript, ReadsEveryStepWithWhatItCarries) {
    CPlayerScript script;
    // The literals join into one text, so the line count comes from the \n in them. Odd spacing is
    // mixed in on purpose: a leading indent, a tab between words, a \r\n ending, a trailing
    // comment, and a last line without a newline that must still give its step.
    ASSERT_TRUE(
        script.Read("# to the menu\n"
                    "\n"
                    "limit 600\n"
                    "wait stage 1   # the character screen\n"
                    "  wait shown gui_character_info\n"
                    "wait hidden\tgui_message\r\n"
                    "wait enabled gui_character_info_play\n"
                    "wait text gui_chat_output [Kim]:> hi \n"
                    "wait image game_item_barbutton0_label set:07001 image:07001\n"
                    "wait play 2\n"
                    "wait chat\n"
                    "wait still\n"
                    "wait effect eff_1st_half\n"
                    "click gui_character_info_play\n"
                    "doubleclick gui_lobby_select0\n"
                    "key Escape\n"
                    "key 156\n"
                    "type gui_character_name_input_text  Kim  Lee \n"
                    "stroke 2 go\n"
                    "frames 5\n"
                    "screenshot\n"
                    "print at the menu\n"
                    "quit"))
        << script.Error();
    struct Expected {
        EScriptOp op;
        int32_t line;
        int32_t number;
        const char* window;
        const char* text;
    };
    // Free text loses the blanks around it but keeps those inside: "  Kim  Lee " becomes "Kim
    // Lee" with both inner blanks. The 2 of "stroke 2 go" belongs to the text, so the number stays
    // 0, while "key Escape" is turned into its scan code 1 at reading time.
    const Expected expected[] = {
        {EScriptOp::Limit, 3, 600, "", ""},
        {EScriptOp::WaitStage, 4, 1, "", ""},
        {EScriptOp::WaitShown, 5, 0, "gui_character_info", ""},
        {EScriptOp::WaitHidden, 6, 0, "gui_message", ""},
        {EScriptOp::WaitEnabled, 7, 0, "gui_character_info_play", ""},
        {EScriptOp::WaitText, 8, 0, "gui_chat_output", "[Kim]:> hi"},
        {EScriptOp::WaitImage, 9, 0, "game_item_barbutton0_label", "set:07001 image:07001"},
        {EScriptOp::WaitPlay, 10, 2, "", ""},
        {EScriptOp::WaitChat, 11, 0, "", ""},
        {EScriptOp::WaitStill, 12, 0, "", ""},
        {EScriptOp::WaitEffect, 13, 0, "eff_1st_half", ""},
        {EScriptOp::Click, 14, 0, "gui_character_info_play", ""},
        {EScriptOp::DoubleClick, 15, 0, "gui_lobby_select0", ""},
        {EScriptOp::Key, 16, 1, "", ""},
        {EScriptOp::Key, 17, 156, "", ""},
        {EScriptOp::Type, 18, 0, "gui_character_name_input_text", "Kim  Lee"},
        {EScriptOp::Stroke, 19, 0, "", "2 go"},
        {EScriptOp::Frames, 20, 5, "", ""},
        {EScriptOp::Screenshot, 21, 0, "", ""},
        {EScriptOp::Print, 22, 0, "", "at the menu"},
        {EScriptOp::Quit, 23, 0, "", ""},
    };
    // Stops the test on a wrong count, since the loop indexes Steps() by the table's length and
    // would run past a shorter list.
    ASSERT_EQ(script.Steps().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Adds the row's index to a failure's message; the expectations in the loop sit on the
        // same source lines for all rows.
        SCOPED_TRACE(i);
        const CScriptStep& step = script.Steps()[i];
        EXPECT_EQ(step.m_eOp, expected[i].op);
        EXPECT_EQ(step.m_nLine, expected[i].line);
        EXPECT_EQ(step.m_nNumber, expected[i].number);
        EXPECT_EQ(step.m_strWindow, expected[i].window);
        EXPECT_EQ(step.m_strText, expected[i].text);
    }
}

// The pointer's and the keys' steps with their points, buttons and frames.
TEST(PlayerScript, ReadsThePointerAndKeyStepsWithTheirPointsAndFrames) {
    CPlayerScript script;
    // Optional words are left out in some lines and given in others, which shows the defaults: the
    // left button and one frame. In "press 0 16383 12" the word after the point is a number, so it
    // is taken as the frames and the button stays left.
    ASSERT_TRUE(
        script.Read("click gui_a 3 4\n"
                    "doubleclick gui_b\n"
                    "click gui_c 66% 100%\n"
                    "press 400 300\n"
                    "press 10 20 right\n"
                    "press 10 20 left 30\n"
                    "press 0 16383 12\n"
                    "hold Space 90\n"
                    "move 640 480\n"
                    "down 300 300\n"
                    "up 360 350 right\n"
                    "drag gui_d -120 4\n"))
        << script.Error();
    // Button 0 is left and 1 is right. The point flag tells a click with a place of its own from
    // one without: "click gui_a 3 4" sets it, "doubleclick gui_b" doesn't and has 0, 0 as its
    // place. Percentages are stored as plain figures, 66 and 100, and the description shows that
    // the step still knows they are percentages. Describe also writes out the defaults, so "press
    // 400 300" comes back as "press 400 300 left 1".
    struct Expected {
        EScriptOp op;
        int32_t x, y, button, frames, key;
        bool point;
        const char* described;
    } expected[] = {
        {EScriptOp::Click, 3, 4, 0, 1, 0, true, "click gui_a 3 4"},
        {EScriptOp::DoubleClick, 0, 0, 0, 1, 0, false, "doubleclick gui_b"},
        {EScriptOp::Click, 66, 100, 0, 1, 0, true, "click gui_c 66% 100%"},
        {EScriptOp::Press, 400, 300, 0, 1, 0, false, "press 400 300 left 1"},
        {EScriptOp::Press, 10, 20, 1, 1, 0, false, "press 10 20 right 1"},
        {EScriptOp::Press, 10, 20, 0, 30, 0, false, "press 10 20 left 30"},
        {EScriptOp::Press, 0, 16383, 0, 12, 0, false, "press 0 16383 left 12"},
        {EScriptOp::Hold, 0, 0, 0, 90, 57, false, "hold 57 90"},
        {EScriptOp::Move, 640, 480, 0, 1, 0, false, "move 640 480"},
        {EScriptOp::Down, 300, 300, 0, 1, 0, false, "down 300 300 left"},
        {EScriptOp::Up, 360, 350, 1, 1, 0, false, "up 360 350 right"},
        {EScriptOp::Drag, -120, 4, 0, 1, 0, false, "drag gui_d -120 4"},
    };
    ASSERT_EQ(script.Steps().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const CScriptStep& step = script.Steps()[i];
        EXPECT_EQ(step.m_eOp, expected[i].op);
        EXPECT_EQ(step.m_nX, expected[i].x);
        EXPECT_EQ(step.m_nY, expected[i].y);
        EXPECT_EQ(step.m_nButton, expected[i].button);
        EXPECT_EQ(step.m_nFrames, expected[i].frames);
        // The key column counts for Hold alone, where "Space" must have become 57. The other rows
        // carry a 0 there that isn't compared.
        if (step.m_eOp == EScriptOp::Hold) {
            EXPECT_EQ(step.m_nNumber, expected[i].key);
        }
        EXPECT_EQ(step.m_bPoint, expected[i].point);
        EXPECT_EQ(CPlayerScript::Describe(step), expected[i].described);
    }
}

TEST(PlayerScript, KnowsTheKeysByNameAndScanCode) {
    // A result of 0 means no key, so 0 itself is refused as a number. Names are matched by case
    // ("Escape" is 1, "escape" is 0), and numbers pass from 1 to 255, with 256 and -1 just
    // outside.
    const std::pair<const char*, int32_t> keys[] = {
        {"Escape", 1}, {"Enter", 28},     {"PadEnter", 156}, {"Up", 200},
        {"Down", 208}, {"Left", 203},     {"Right", 205},    {"Tab", 15},
        {"Space", 57}, {"Backspace", 14}, {"255", 255},      {"escape", 0},
        {"0", 0},      {"256", 0},        {"-1", 0},         {"", 0}};
    for (const auto& [name, code] : keys) EXPECT_EQ(CPlayerScript::KeyCode(name), code) << name;
    // The keys a hand strikes for a character, the rows of a US keyboard.
    const std::pair<char, int32_t> typed[] = {{'1', 2},  {'9', 10}, {'0', 11}, {'q', 16}, {'p', 25},
                                              {'a', 30}, {'l', 38}, {'z', 44}, {'m', 50}, {' ', 57},
                                              {'A', 0},  {'-', 0},  {'\n', 0}, {'\0', 0}};
    // Capitals and signs give 0, because one key struck alone doesn't type them here. The
    // character is printed as a number on failure, as '\n' and '\0' would be unreadable in the
    // message.
    for (const auto& [character, code] : typed)
        EXPECT_EQ(CPlayerScript::KeyOfCharacter(character), code) << int(character);
}

// Each bad line refuses the whole script, with its number and why.
TEST(PlayerScript, RefusesABadLineWithItsNumberAndReason) {
    const std::pair<std::string, const char*> bad[] = {
        {"jump gui_menu", "line 1: no such step: \"jump\""},
        {"wait\n", "line 1: wait for what: \"\""},
        {"wait for gui_menu", "line 1: wait for what: \"for\""},
        {"wait stage 30", "line 1: a stage id from 0 to 29 is missing"},
        {"wait play 3", "line 1: a half, 1 or 2, is missing"},
        {"wait play", "line 1: a half, 1 or 2, is missing"},
        {"wait stage -1", "line 1: a stage id from 0 to 29 is missing"},
        {"wait play 1 till end\nmark end", "line 1: a half is followed by \"until <mark>\""},
        {"wait play 1 until", "line 1: the mark's name is missing"},
        {"wait play 2 until end now\nmark end", "line 1: more than the step takes: \"now\""},
        {"mark end\nwait play 1 until end", "line 2: no mark \"end\" after the wait"},
        {"wait play 1 until end\nmark half\nmark end x", "line 3: more than the step takes: \"x\""},
        {"mark", "line 1: the mark's name is missing"},
        {"wait play 1 until end\nmark end\nmark end", "line 3: the mark \"end\" is there already"},
        {"print ok\nwait stage", "line 2: a stage id from 0 to 29 is missing"},
        {"click", "line 1: a window name is missing"},
        {"click a b", "line 1: a point is two numbers from 0 to 16383, or two percentages"},
        {"click a 50% 3", "line 1: a point is two numbers from 0 to 16383, or two percentages"},
        {"click a 101% 3%", "line 1: a point is two numbers from 0 to 16383, or two percentages"},
        {"press 50% 50%", "line 1: a point is two numbers from 0 to 16383"},
        {"click a 1 2 3", "line 1: more than the step takes: \"3\""},
        {"doubleclick a 1", "line 1: a point is two numbers from 0 to 16383, or two percentages"},
        {"press 10", "line 1: a point is two numbers from 0 to 16383"},
        {"press 10 16384", "line 1: a point is two numbers from 0 to 16383"},
        {"press 1 2 middle", "line 1: a number of frames from 1 to 1000000 is missing"},
        {"press 1 2 left 0", "line 1: a number of frames from 1 to 1000000 is missing"},
        {"press 1 2 lefty", "line 1: no such button"},
        {"press 1 2 right 3 4", "line 1: more than the step takes: \"4\""},
        {"hold Space", "line 1: a number of frames from 1 to 1000000 is missing"},
        {"hold F13 3", "line 1: no such key"},
        {"move 1", "line 1: a point is two numbers from 0 to 16383"},
        {"drag", "line 1: a window name is missing"},
        {"drag a 5", "line 1: a distance is two numbers from -16383 to 16383"},
        {"drag a -16384 0", "line 1: a distance is two numbers from -16383 to 16383"},
        {"drag a 1 --2", "line 1: a distance is two numbers from -16383 to 16383"},
        {"drag a 1 2 3", "line 1: more than the step takes: \"3\""},
        {"move 1 2 3", "line 1: more than the step takes: \"3\""},
        {"down 1 2 left 3", "line 1: more than the step takes: \"3\""},
        {"up 1", "line 1: a point is two numbers from 0 to 16383"},
        {"type", "line 1: a window name is missing"},
        {"key F13", "line 1: no such key"},
        {"stroke", "line 1: the keys to strike are missing"},
        {"stroke Hi", "line 1: no key types \"H\" (digits, small letters, blanks)"},
        {"frames 0", "line 1: a number from 1 to 1000000 is missing"},
        {"limit 1000001", "line 1: a number from 1 to 1000000 is missing"},
        {"frames 99999999999999999999", "line 1: a number from 1 to 1000000 is missing"},
        {"quit now", "line 1: more than the step takes: \"now\""},
        {"wait chat now", "line 1: more than the step takes: \"now\""},
        {"wait still 10", "line 1: more than the step takes: \"10\""},
        {"wait effect", "line 1: an effect name is missing"},
        {"wait effect eff_goal now", "line 1: more than the step takes: \"now\""},
        {"\n\n" + std::string(5000, 'x'), "line 3: the line is longer than 4096 bytes"},
        {std::string(CPlayerScript::kMaxBytes + 1, '#'), "the script is larger than 1 MiB"},
    };
    for (const auto& [text, why] : bad) {
        // Cut to 40 characters, because the last row's text is over a mebibyte long.
        SCOPED_TRACE(text.substr(0, 40));
        // A new reader for each row, so that neither an error nor steps from the row before can
        // make this one pass.
        CPlayerScript script;
        EXPECT_FALSE(script.Read(text));
        EXPECT_EQ(script.Error(), why);
        // A good line before the bad one doesn't survive either: "print ok" in front of "wait
        // stage" must leave no step behind.
        EXPECT_TRUE(script.Steps().empty());
    }
    std::string many;
    // The <= makes one line more than the limit: 10001 lines of 9 bytes. That is about 90 KB, well
    // below the size limit, so the count of steps is what refuses the script.
    for (size_t i = 0; i <= CPlayerScript::kMaxSteps; ++i) many += "frames 1\n";
    CPlayerScript script;
    EXPECT_FALSE(script.Read(many));
    EXPECT_EQ(script.Error(), "line 10001: more than 10000 steps");
}

// A half's steps: each wait for a half with a mark knows the mark's step, the first of that name
// after it.
TEST(PlayerScript, AWaitForAHalfWithAMarkFindsItsMark) {
    CPlayerScript script;
    // The first wait names a mark that comes three steps later, with another wait in between, so
    // its target can't be known when its own line is read. The doubled blanks around "until" must
    // not end up in the mark's name.
    ASSERT_TRUE(
        script.Read("wait play 1 until second\n"
                    "hold Up 60\n"
                    "wait play 1\n"
                    "mark second\n"
                    "wait play 2   until  done \n"
                    "key Space\n"
                    "mark done\n"
                    "print play done\n"))
        << script.Error();
    const std::vector<CScriptStep>& steps = script.Steps();
    // Stops here on a wrong count, since the checks below index up to step 6.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].m_nTarget, 3);
    EXPECT_EQ(steps[0].m_strText, "second");
    // No mark is -1, because 0 is the index of a real step.
    EXPECT_EQ(steps[2].m_nTarget, -1) << "a wait without a mark";
    EXPECT_EQ(steps[3].m_eOp, EScriptOp::Mark);
    EXPECT_EQ(steps[3].m_strText, "second");
    EXPECT_EQ(steps[4].m_nNumber, 2);
    EXPECT_EQ(steps[4].m_nTarget, 6);
    // The description is put together from the step's fields, so the extra blanks of the source
    // line are gone.
    EXPECT_EQ(CPlayerScript::Describe(steps[4]), "wait play 2 until done");
    EXPECT_EQ(CPlayerScript::Describe(steps[6]), "mark done");
}

TEST(PlayerScript, ReadsAFileAndRefusesOneThatIsNotThere) {
    orvotest::TempFolder folder;
    folder.Write("menu.script", "wait stage 16\nquit\n");
    // One reader serves both calls on purpose. The first leaves two steps in it, and the failed
    // second call has to drop them, which the last check would not prove on a fresh reader.
    CPlayerScript script;
    ASSERT_TRUE(script.ReadFile(folder / "menu.script")) << script.Error();
    EXPECT_EQ(script.Steps().size(), 2u);
    const std::string missing = folder / "none.script";
    EXPECT_FALSE(script.ReadFile(missing));
    EXPECT_EQ(script.Error(), "cannot read the script \"" + missing + "\"");
    EXPECT_TRUE(script.Steps().empty());
}

// A held key counts the frames whose input the match takes while its exchange runs: a loaded
// machine's exchange cuts more input frames in a shown frame than the match computes (or fewer,
// as it catches up), and the key's frames follow the cut ones alone. Outside a match, or without
// a running exchange, both clocks count frames of play.
TEST(ScriptClock, AHeldKeyCountsTheInputFramesTheExchangeCut) {
    // What goes into one beat and what must come out. The computed and cut figures are running
    // totals, while elapsed and input are the frames this beat alone adds.
    struct Beat {
        bool match;
        int64_t computed;
        bool exchange;
        int64_t cut;
        int32_t elapsed, input;
    };
    // Elapsed is the growth of computed and input the growth of cut: from 5/20 to 6/23 gives 1 and
    // 3. A total that went back, 9 to 2, can't be subtracted and counts as one frame of play and
    // no input. In the stalled row the cut total grows by 3998, of which 1000 are let through.
    const Beat beats[] = {
        {false, 0, false, 0, 1, 1},      // the screens: a shown frame each
        {true, 5, true, 20, 1, 0},       // the match begins: no input frame counted yet
        {true, 6, true, 23, 1, 3},       // the exchange cuts three while the match computes one
        {true, 9, true, 23, 3, 0},       // the match catches up, nothing cut
        {true, 9, false, 0, 0, 0},       // the exchange stopped: input as play
        {true, 2, true, 2, 1, 0},        // a new match: both counts went back
        {true, 4, true, 4000, 2, 1000},  // a stalled program's jump is bounded
        {false, 0, false, 0, 1, 1},
    };
    // One clock for the whole list, as it has to remember the totals of the beat before.
    CScriptClock clock;
    int64_t now = 0;
    for (const Beat& beat : beats) {
        clock.Beat(beat.match, beat.computed, beat.exchange, beat.cut);
        // Now() must equal the sum of the elapsed frames, which comes to 10 after the last row.
        // The input frames don't enter into it.
        now += beat.elapsed;
        EXPECT_EQ(clock.Elapsed(), beat.elapsed) << beat.computed << " " << beat.cut;
        EXPECT_EQ(clock.InputElapsed(), beat.input) << beat.computed << " " << beat.cut;
        // True in the match's first beat as well, although the input there is 0. The flag thus
        // tells "no frame cut yet" from "no exchange to count by".
        EXPECT_EQ(clock.CountsInputFrames(), beat.match && beat.exchange);
        EXPECT_EQ(clock.Now(), now);
    }
}

}  // namespace

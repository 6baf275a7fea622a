// Actor scripts: script files written to the test's folder, read by the runner, decoded line by
// line, and their control words and conditions carried out by an actor.

#include <string>

#include "actor/Action.h"
#include "actor/ScriptRunner.h"
#include "game/actor/ActorTestSupport.h"
#include "support/ReportCapture.h"

namespace {

using actortest::ActorEngineTest;

// An actor of any kind that carries out only the control words.
class CScriptActor : public CActor {
public:
    explicit CScriptActor(int32_t type)
        : CActor(nullptr, OrvoString(""), OrvoString(), kNoEmblems, -1, OrvoString("Origin"), 3, false, 0,
                 -1),
          m_Type(type) {}
    // m_Type is set only after the CActor constructor has returned, and virtual calls made during
    // that constructor do not reach this override. The type given here therefore counts from the
    // end of construction on.
    int32_t GetType() const override { return m_Type; }
    void SnapToGround() override {}
    // ExecuteScriptControl gets each command first and returns true for the ones it has dealt
    // with. Only the rest are logged, so m_Executed shows which lines the branches, loops and
    // jumps let through, without the control words themselves.
    int32_t ExecuteScriptCommand(const CScriptCommand& command) override {
        if (!ExecuteScriptControl(command)) m_Executed.push_back(command.m_Code);
        return 0;
    }
    // Runs the script to its end (or for at most `limit` lines), collecting what it executes.
    std::vector<int32_t> RunAll(int limit = 200) {
        m_Executed.clear();
        for (int i = 0; i < limit; ++i) {
            const CScriptCommand& command = GetScriptRunner()->NextCommand();
            if (command.m_Code == SCRIPT_END) break;
            ExecuteScriptCommand(command);
        }
        return m_Executed;
    }

    // Static, because the base class constructor receives it before the non-static members of this
    // class are initialised.
    static constexpr int32_t kNoEmblems[kEmblemSlots] = {};
    int32_t m_Type;
    std::vector<int32_t> m_Executed;
};

class ActorScriptTest : public ActorEngineTest {
protected:
    std::string Script(const std::string& name, const std::string& lines) {
        return m_Dir.Write(name, "<?xml version=\"1.0\"?>\n<scripts>\n" + lines + "</scripts>\n");
    }
    // A null argument leaves the attribute out, while an empty string writes it with an empty
    // value. The text goes in unescaped: a parameter with an ampersand, a less-than sign or a
    // double quote would make the file malformed, so conditions joined by && are tested through
    // EvaluateCondition directly and not through a script file.
    static std::string Line(const char* command, const char* parameter = nullptr,
                            const char* speed = nullptr) {
        std::string line = std::string("<script command=\"") + command + "\"";
        if (parameter != nullptr) line += std::string(" parameter=\"") + parameter + "\"";
        if (speed != nullptr) line += std::string(" speed=\"") + speed + "\"";
        return line + "/>\n";
    }
};

TEST_F(ActorScriptTest, LinesKeepThreeFieldsAndDecodeToTheirCodesAndParameters) {
    CScriptRunner runner;
    runner.Load(Script("a.xml", Line("WAIT") + Line("KICK2POS", "1 2 3", "1.5") + Line("USEITEM", "6004") +
                                    Line("GET", "REALPLAYER") + Line("TALK", "hello") +
                                    Line("DEFINEVALUE", "INT @ n"))
                    .c_str());
    ASSERT_EQ(runner.GetLineCount(), 6);
    // The three fields are command, parameter and speed. A missing parameter is kept as one space
    // and a missing speed as 0, yet the decoded command below has an empty text.
    EXPECT_EQ(runner.GetLine(0).ToString().Cmp("WAIT: :0"), 0);
    EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_RUNNING);
    const CScriptCommand& wait = runner.NextCommand();
    EXPECT_EQ(wait.m_Code, SCRIPT_WAIT);
    EXPECT_EQ(wait.m_Text[0], 0);
    EXPECT_FLOAT_EQ(wait.m_fSpeed, 0.0f);
    const CScriptCommand& kick = runner.NextCommand();
    EXPECT_EQ(kick.m_Code, SCRIPT_KICK2POS);
    EXPECT_FLOAT_EQ(kick.m_Floats[0], 1.0f);
    EXPECT_FLOAT_EQ(kick.m_Floats[2], 3.0f);
    EXPECT_FLOAT_EQ(kick.m_fSpeed, 1.5f);
    EXPECT_EQ(runner.NextCommand().m_Int, 6004);
    // REALPLAYER is a word, not a number, and decodes to the integer 1.
    EXPECT_EQ(runner.NextCommand().m_Int, 1);
    EXPECT_EQ(runner.NextCommand().Text().ToString().Cmp("hello"), 0);
    // The spaces around the @ are dropped, so the declaration reads the same however it was
    // spaced.
    EXPECT_EQ(runner.NextCommand().Text().ToString().Cmp("INT@n"), 0);
    // Past the last line the script hands out its end and is over, as if its last line were
    // END: nothing that waits for it waits for ever.
    EXPECT_EQ(runner.NextCommand().m_Code, SCRIPT_END);
    EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_STOPPED);
    EXPECT_TRUE(runner.HasLines());
    // Paused or stopped, it hands out the end too.
    runner.SetState(CScriptRunner::STATE_PAUSED);
    EXPECT_EQ(runner.NextCommand().m_Code, SCRIPT_END);
    // Reset drops the lines too, whereas the script that merely ran to its end above still had
    // them.
    runner.Reset();
    EXPECT_FALSE(runner.HasLines());
    EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_STOPPED);
}

TEST_F(ActorScriptTest, ALineOfAnUnknownWordDoesNothingAndAMalformedFileGivesNoLines) {
    CScriptActor actor(ACTORTYPE_MAP_NPC);
    actor.GetScriptRunner()->Load(
        Script("b.xml", Line("HOLDBALL") + Line("JUMP", "x", "3") + Line("WAIT")).c_str());
    // The unknown line is not the previous command again: it runs nothing.
    EXPECT_EQ(actor.RunAll(), (std::vector<int32_t>{SCRIPT_HOLDBALL, SCRIPT_WAIT}));
    // The 3 on the JUMP line is a speed; after the run the actor's animation speed is still 1.
    EXPECT_FLOAT_EQ(actor.m_fAnimSpeed, 1.0f);
    CScriptRunner runner;
    // The text breaks off inside a tag, so there is no complete line to take from it.
    runner.Load(m_Dir.Write("broken.xml", std::string("<scripts><script command=\"WAIT\"")).c_str());
    EXPECT_FALSE(runner.HasLines());
    EXPECT_EQ(runner.NextCommand().m_Code, SCRIPT_END);
}

// What a script's executor could not understand is reported with the file and line as the
// script loads; a file that cannot be read stops a script that ran before it, so nothing waits
// on a script that will never end.
TEST_F(ActorScriptTest, DamagedLinesAreReportedWithTheirLineAndAnUnreadableFileStopsTheScript) {
    // The capture has to exist before Load, since the lines are checked while the script loads and
    // not when they are executed.
    orvotest::ReportCapture reports;
    CScriptRunner runner;
    const std::string path = Script(
        "d.xml", Line("LOOKATACTR", "REALPLAYER") + Line("KICK2POS", "abc") + Line("POWERPASS", "1 2 3 4 5") +
                     Line("USEITEM", "") + Line("WAIT", nullptr, "fast") + Line("WAIT", nullptr, "1e9") +
                     Line("LOOKATPOS", "1 2 3", "2") + Line("END"));
    runner.Load(path.c_str());
    const char* const expected[] = {
        "d.xml:3: script: command \"LOOKATACTR\" is no word of the script language; the line does nothing",
        "d.xml:4: script: KICK2POS takes 3 numbers, not \"abc\"; 0 is taken",
        "d.xml:5: script: POWERPASS takes 4 numbers, not \"1 2 3 4 5\"",
        "d.xml:6: script: USEITEM takes 1 number, not \" \"",
        "d.xml:7: script: speed \"fast\" is not a number from -100 to 100; 0 is taken",
        "d.xml:8: script: speed \"1e9\" is not a number",
    };
    for (const char* line : expected) EXPECT_TRUE(reports.Contains(line)) << line << "\n" << reports.Text();
    EXPECT_FALSE(reports.Contains("d.xml:9")) << "a sound line is not reported";
    // Damaged lines keep their place in the script, so all 8 are counted and the indices of the
    // lines after them do not shift.
    ASSERT_EQ(runner.GetLineCount(), 8);
    EXPECT_EQ(runner.GetLine(4).ToString().Cmp("WAIT: :0"), 0);
    EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_RUNNING);

    // A script of another kind, or one that does not parse, leaves the runner stopped.
    for (const std::string& text : {std::string("<Broken/>"), std::string("<scripts><script")}) {
        // The sound script is loaded first in each round, so that the runner is running and has
        // lines which the failing load must take away. On a fresh runner the checks below would
        // prove nothing.
        runner.Load(path.c_str());
        runner.Load(m_Dir.Write("e.xml", text).c_str());
        EXPECT_FALSE(runner.HasLines()) << text;
        EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_STOPPED) << text;
    }
    EXPECT_TRUE(reports.Contains("e.xml: the root element is not scripts")) << reports.Text();
}

TEST_F(ActorScriptTest, LabelsConstantsAndVariables) {
    CScriptActor actor(ACTORTYPE_MAP_NPC);
    const std::string lines = Line("ENUM", "A, B=5,C") + Line("DEFINEVALUE", "INT@count") +
                              Line("DEFINEVALUE", "WSTRING@who") + Line("DEFINEVALUE", "LONG@bad") +
                              Line("SETVALUE", "count = 4") + Line("SETVALUE", "who=keeper") +
                              Line("GOTO", "here") + Line("HOLDBALL") + Line("LABEL", "here") + Line("WAIT") +
                              Line("LABEL", "here") + Line("AUTOPASS");
    actor.GetScriptRunner()->Load(Script("c.xml", lines).c_str());
    EXPECT_EQ(actor.RunAll(), (std::vector<int32_t>{SCRIPT_WAIT, SCRIPT_AUTOPASS}));
    CScriptRunner& runner = *actor.GetScriptRunner();
    EXPECT_EQ(runner.FindConstant(OrvoWString(u"A")), 0);
    EXPECT_EQ(runner.FindConstant(OrvoWString(u"B")), 5);
    // A constant without a value takes its position in the list, not the previous value plus one
    // as in C++: C is third and gets 2, although B before it is 5. A name that is not found gives
    // -1.
    EXPECT_EQ(runner.FindConstant(OrvoWString(u"C")), 2);
    EXPECT_EQ(runner.FindConstant(OrvoWString(u"D")), -1);
    EXPECT_TRUE(runner.CompareVariable(OrvoWString(u"count"), OrvoWString(u"4")));
    EXPECT_TRUE(runner.CompareVariable(OrvoWString(u"who"), OrvoWString(u"keeper")));
    // LONG is not accepted as a type, so its DEFINEVALUE declares nothing.
    EXPECT_EQ(runner.FindVariable(OrvoWString(u"bad")), nullptr);
    // The first of two labels of one name is the one a GOTO goes to.
    EXPECT_EQ(runner.FindLabel(OrvoWString(u"here")), 8);
}

// The IF FALSE skips up to its own ELSE. The IF TRUE nested in the skipped part must be counted,
// or its ENDIF would end the skipping too early. The loop then runs twice: n starts at 0, the
// first pass takes the ELSE and sets 1, the second takes the IF and sets 2, and the third test of
// the condition fails. That gives one AUTOPASS, two USEUA and the INITACTOR after the loop.
TEST_F(ActorScriptTest, BranchesAndLoopsRunTheirLinesAndTheScriptGoesOnAfterThem) {
    CScriptActor actor(ACTORTYPE_MAP_NPC);
    const std::string lines = Line("DEFINEVALUE", "INT@n") + Line("IF", "FALSE") + Line("HOLDBALL") +
                              Line("IF", "TRUE") + Line("WAIT") + Line("ENDIF") + Line("ELSE") +
                              Line("AUTOPASS") + Line("ENDIF") + Line("WHILE", "n==0||n==1") + Line("USEUA") +
                              Line("IF", "n==1") + Line("SETVALUE", "n=2") + Line("ELSE") +
                              Line("SETVALUE", "n=1") + Line("ENDIF") + Line("ENDWHILE") + Line("INITACTOR");
    actor.GetScriptRunner()->Load(Script("d.xml", lines).c_str());
    EXPECT_EQ(actor.RunAll(),
              (std::vector<int32_t>{SCRIPT_AUTOPASS, SCRIPT_USEUA, SCRIPT_USEUA, SCRIPT_INITACTOR}));
    // Leftover entries or skip depths would carry over into the lines that follow, so each IF and
    // WHILE must have cleaned up after itself.
    EXPECT_TRUE(actor.m_IfStack.empty());
    EXPECT_TRUE(actor.m_WhileStack.empty());
    EXPECT_EQ(actor.m_IfSkipDepth, 0);
    EXPECT_EQ(actor.m_WhileSkipDepth, 0);
}

TEST_F(ActorScriptTest, ConditionsReadTheActorTheMatchAndTheScriptsVariables) {
    CPlayer* player = AddPlayer(0, 0, 1.0f, 2.0f, 0.0f);
    Step();
    // The two flags are the state set on the player and the match before the condition is
    // evaluated; the last is the result.
    struct CCase {
        const char16_t* m_Condition;
        bool m_bBall, m_bGoal, m_bExpected;
    };
    // The player stands at 1;0;2. A position matches with some tolerance: 1.1 is 0.1 away and
    // holds, 1.3 is 0.3 away and does not, and a position of two numbers never matches here.
    // Spaces inside a word are ignored, but action names are compared with their case. An empty
    // condition holds, while an undeclared variable or an ACTION without a comparison does not.
    const CCase cases[] = {
        {u"HASBALL&&GOAL", true, true, true},
        {u"HASBALL&&GOAL", true, false, false},
        {u"HAS BALL", true, false, true},
        {u"NOBALL", true, false, false},
        {u"", false, false, true},
        {u"FALSE||TRUE", false, false, true},
        {u"TRUE||FALSE", false, false, true},
        {u"FALSE||FALSE", false, false, false},
        {u"WINGOAL", false, true, false},
        {u"ACTION==Breathing", false, false, true},
        {u"ACTION==breathing", false, false, false},
        {u"POSITION==1.1;0;2", false, false, true},
        {u"POSITION==1.3;0;2", false, false, false},
        {u"POSITION==1;2", false, false, false},
        {u"CONTROLTYPE==OneHandControl", false, false, true},
        {u"nothing==1", false, false, false},
        {u"ACTION", false, false, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(OrvoWString(c.m_Condition).ToString().c_str());
        // Both flags are written for every case, so no case depends on the one before it.
        player->m_BallState = c.m_bBall ? 1 : 0;
        m_World.m_bGoalPending = c.m_bGoal;
        EXPECT_EQ(player->EvaluateCondition(OrvoWString(c.m_Condition)), c.m_bExpected);
    }
    // The goal-over notice holds once.
    player->m_bGoalOverNotice = true;
    // Evaluating GOALOVER uses the flag up, so a script that needs the answer twice has to
    // remember it after the first time.
    EXPECT_TRUE(player->EvaluateCondition(OrvoWString(u"GOALOVER")));
    EXPECT_FALSE(player->EvaluateCondition(OrvoWString(u"GOALOVER")));
    // The ball's kicker by name and as the real player.
    m_World.m_pKicker = player;
    m_World.m_pLocal = player;
    EXPECT_TRUE(player->EvaluateCondition(OrvoWString(u"BALLKICKER==REALPLAYER")));
    EXPECT_TRUE(player->EvaluateCondition(OrvoWString(u"BALLKICKER==Tester")));
    // The test sets a kicker but no passer, so the name that just matched the kicker must not
    // match here.
    EXPECT_FALSE(player->EvaluateCondition(OrvoWString(u"BALLPASSER==Tester")));
    // A keeper's main action is never compared.
    CScriptActor keeper(ACTORTYPE_KEEPER);
    EXPECT_FALSE(keeper.EvaluateCondition(OrvoWString(u"ACTION==Running")));
}

// Interrupting twice in a row steps back one line only, so WAIT comes again once and HOLDBALL
// follows it. After the interruption of HOLDBALL, SkipInterruptedLine cancels the step back and
// the next line is AUTOPASS.
TEST_F(ActorScriptTest, AnInterruptionHandsTheLineOutAgainUntilItIsSkipped) {
    CScriptActor actor(ACTORTYPE_MAP_NPC);
    actor.GetScriptRunner()->Load(
        Script("e.xml", Line("WAIT") + Line("HOLDBALL") + Line("AUTOPASS")).c_str());
    CScriptRunner& runner = *actor.GetScriptRunner();
    EXPECT_EQ(runner.NextCommand().m_Code, SCRIPT_WAIT);
    actor.InterruptScript(false);
    actor.InterruptScript(false);
    EXPECT_EQ(runner.NextCommand().m_Code, SCRIPT_WAIT);
    EXPECT_EQ(runner.NextCommand().m_Code, SCRIPT_HOLDBALL);
    actor.InterruptScript(false);
    actor.SkipInterruptedLine();
    EXPECT_EQ(runner.NextCommand().m_Code, SCRIPT_AUTOPASS);
    // Pausing and resuming; a stopped script does not resume.
    actor.PauseScript();
    EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_PAUSED);
    actor.ResumeScript();
    EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_RUNNING);
    actor.StopScript();
    actor.ResumeScript();
    EXPECT_EQ(runner.GetState(), CScriptRunner::STATE_STOPPED);
}

TEST_F(ActorScriptTest, APlayersScriptRunsWhileItIsIdleAndTakesTheLinesSpeed) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step(2);
    player->RunScript(
        Script("f.xml", Line("DEFINEVALUE", "BOOL@done", "2.5") + Line("SETVALUE", "done=TRUE")).c_str());
    // RunScript only loads the script; the first line and its speed take effect with the next
    // step.
    EXPECT_FLOAT_EQ(player->m_fAnimSpeed, 1.0f);
    ASSERT_TRUE(player->IsReadyForScript());
    Step();
    // One step carries out one line. Had it run on to the end of the script, the speed would
    // already be back at 1.
    EXPECT_FLOAT_EQ(player->m_fAnimSpeed, 2.5f);
    // The end of the script comes with speed 1.
    Step(2);
    // The first of these two steps runs the SETVALUE line, the second reaches the end.
    EXPECT_FLOAT_EQ(player->m_fAnimSpeed, 1.0f);
    EXPECT_TRUE(player->GetScriptRunner()->CompareVariable(OrvoWString(u"done"), OrvoWString(u"TRUE")));
    // Not while the command bit 0x20 stops it.
    player->m_nStateFlags |= 0x20u;
    EXPECT_FALSE(player->IsReadyForScript());
    player->StopScript();
    EXPECT_FLOAT_EQ(player->m_fAnimSpeed, 1.0f);
    // The state flag is still set here and the script is stopped as well, so either of the two
    // keeps the player from being ready.
    EXPECT_FALSE(player->IsReadyForScript());
}

}  // namespace

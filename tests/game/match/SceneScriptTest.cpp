// Scripted scene objects on a timeline stepped frame by frame (on the fake clock): one command
// per frame with IF, ELSE, ENDIF, LABEL, GOTO and jumps, collisions with registered actors, and
// the event triggers with their responses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "game/match/MatchTestSupport.h"
#include "match/ObjectEventSet.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"
#include "platform/Clock.h"

namespace {

using matchtest::FakeBall;
using matchtest::FakePlayer;
using matchtest::MatchWorld;
using matchtest::NextRandom;
using matchtest::TestMode;

// Builds one element on its own line. Both texts go in unescaped, so a quote or an ampersand in a
// parameter would break the XML. The same element serves as a timeline command and, nested in
// Event, as a response.
std::string Command(const char* command, const char* parameter = "") {
    return std::string("<script command=\"") + command + "\" parameter=\"" + parameter + "\"/>\n";
}

// Wraps response commands in an event with a single condition. An actorType of 0 names an actor
// and 1 a scene object. Each event carries ID 1, so the tests tell events apart by what their
// responses do.
std::string Event(int type, int actorType, const char* actorName, const std::string& responses,
                  const char* action = "") {
    return "<EVENT ID=\"1\"><condition type=\"" + std::to_string(type) + "\" actorType=\"" +
           std::to_string(actorType) + "\" actorName=\"" + actorName + "\" action=\"" + action +
           "\"/><response>" + responses + "</response></EVENT>\n";
}

// A mission with one player, a ball and a scene root. A test adds objects with Object, gives them
// a script with Load and moves time with Frames, then reads the objects, the mission's collision
// list or the items the fake player took. Tests of single responses skip the script and call Fire
// on the object's event set.
class ScriptStage : public ::testing::Test {
protected:
    ScriptStage() : clock(0), scoped(clock), mission(MODE_MISSION), scene(OrvoString("map")) {
        mission.m_Players[0] = &self;
        mission.m_pBall = &ball;
        // ADDCOLLISIONACTOR registers nothing while this is false, so the contact tests would see
        // no events.
        mission.m_bStageActive = true;
        // The player and the ball start on opposite sides, clear of the boxes near the origin, so
        // neither touches anything there until a test moves it.
        self.Place(10, 0, 10);
        ball.Translate(-10.0f, 0.0f, -10.0f);
    }
    // The objects are children of scene and may point to templates, which is declared last and so
    // destroyed first. Deleting the children here, before any member goes, keeps them from
    // outliving what they were made with.
    ~ScriptStage() override { scene.DeleteAllChildren(); }

    // A scripted object at a place, with its own box around it, known to the mission by name.
    CSceneScriptObject* Object(const char* name, float x, float z, CSceneModelTemplate* model = nullptr,
                               const char* boxMin = "-0.5 0 -0.5", const char* boxMax = "0.5 1 0.5") {
        CSceneNodeInfo info;
        info.m_Name = name;
        info.m_BoxMin = boxMin;
        info.m_BoxMax = boxMax;
        CSceneScriptObject* object = new CSceneScriptObject(&scene, model, info);
        object->Translate(x, 0.0f, z);
        // Taken after the move, so that Reset brings the object back to (x, 0, z) and not to the
        // origin.
        object->SetInitialMatrix(object->GetMatrix());
        mission.m_Objects[name] = object;
        return object;
    }
    // A template that loads no model; the animations it is told to play wait on it.
    CSceneModelTemplate* Template() {
        CSceneObjectInfo info;
        info.m_Name = "prop";
        info.m_Model = "missing.ovm";
        // Held by unique_ptr, so the pointer handed out stays valid when the vector grows.
        templates.push_back(std::make_unique<CSceneModelTemplate>(info));
        return templates.back().get();
    }
    static std::string Playing(const CSceneModelTemplate* model) {
        const auto& pending = model->GetPendingAnimations();
        return pending.empty() ? "" : pending.back()->GetName().c_str();
    }
    // Replaces the object's script through a file that each call overwrites, then starts it. If
    // loading fails, the assertion leaves only this helper and the calling test goes on.
    void Load(CSceneScriptObject* object, const std::string& body) {
        world.Write("script.xml", "<scripts>\n" + body + "</scripts>\n");
        ASSERT_TRUE(object->LoadScript("script.xml"));
        object->SetRunning(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock and the time step must agree: 16667 microseconds is 1/60 of a second,
            // rounded. The clock moves first, so the objects see the new time during the update.
            clock.Advance(16667);
            scene.Update(1.0f / 60.0f, false, true);
        }
    }

    MatchWorld world{MODE_MISSION};
    platform::FakeClock clock;
    // Built from clock, so it is declared after it and is destroyed before it.
    platform::ScopedSystemClock scoped;
    TestMode mission;
    FakePlayer self{"self"};
    FakeBall ball;
    OrvoNode scene;
    std::vector<std::unique_ptr<CSceneModelTemplate>> templates;
};

TEST_F(ScriptStage, AnIfPlaysOneOfItsBranchesOneCommandPerFrame) {
    const struct {
        const char* condition;
        const char* played;
    } cases[] = {{"FALSE", "second"}, {"TRUE", "first"}, {"maybe", "first"}};
    for (const auto& c : cases) {
        // A template for each case keeps the pending animations of one script out of the next
        // check.
        CSceneModelTemplate* model = Template();
        CSceneScriptObject* object = Object(c.condition, 0, 0, model);
        // The commands have the indices 0 to 4. A skipped command still costs its frame, so either
        // branch reaches ENDIF on the fifth frame. The word "maybe" takes the first branch just as
        // TRUE does.
        Load(object, Command("IF", c.condition) + Command("PLAYANIMATION", "first") + Command("ELSE") +
                         Command("PLAYANIMATION", "second") + Command("ENDIF"));
        Frames(1);
        EXPECT_EQ(object->GetCommandIndex(), 0);
        EXPECT_EQ(Playing(model), "");
        Frames(4);
        EXPECT_EQ(Playing(model), c.played) << c.condition;
        EXPECT_TRUE(object->GetConditions().empty());
        Frames(3);  // at its end the script stays there
        EXPECT_EQ(object->GetCommandIndex(), 4);
    }
}

TEST_F(ScriptStage, AnIfInsideAFalseBlockOnlyRaisesTheSkipDepth) {
    CSceneModelTemplate* model = Template();
    CSceneScriptObject* object = Object("nested", 0, 0, model);
    // The inner IF is command 1, HIDE 2, the inner ENDIF 3 and the outer ENDIF 4. The skip depth
    // pairs command 3 with command 1; without it the inner ENDIF would close the outer block too
    // early.
    Load(object, Command("IF", "FALSE") + Command("IF", "TRUE") + Command("HIDE") + Command("ENDIF") +
                     Command("ENDIF") + Command("PLAYANIMATION", "after"));
    Frames(2);
    // The inner IF adds 1 to the depth but no condition, since its own result cannot matter inside
    // a skipped block.
    EXPECT_EQ(object->GetSkipDepth(), 1);
    EXPECT_EQ(object->GetConditions().size(), 1u);
    Frames(2);
    EXPECT_EQ(object->GetSkipDepth(), 0);
    EXPECT_TRUE(object->IsRender());
    Frames(2);
    EXPECT_TRUE(object->GetConditions().empty());
    EXPECT_EQ(Playing(model), "after");
    EXPECT_TRUE(object->IsRender());
}

TEST_F(ScriptStage, JumpsMoveTheNextCommandAndOnesOutsideTheScriptAreRefused) {
    // The command indices after each of six frames of [PLAY a, GOTOCOMMAND n, PLAY b]; a jump
    // leaves the index one before the command the next frame runs.
    const struct {
        const char* jump;
        std::vector<int32_t> indices;
    } cases[] = {
        {"1", {0, 1, 2, 2, 2, 2}},
        {"0", {0, 0, 0, 0, 0, 0}},  // the jump itself again on every frame
        {"-1", {0, -1, 0, -1, 0, -1}},
        {"-2", {0, 1, 2, 2, 2, 2}},  // before the first command: refused
        {"2", {0, 1, 2, 2, 2, 2}},   // beyond the last: refused
        {"-2147483648", {0, 1, 2, 2, 2, 2}},
    };
    // For "1", frame 2 runs the jump and sets the index to 1, so frame 3 runs command 2, the last.
    // For "-1" the next frame starts again at command 0. A target of 2 would make command 3 the
    // next one, which does not exist.
    for (const auto& c : cases) {
        // Without a model PLAYANIMATION has nothing to play but still takes its frame, so the
        // indices show the jumps alone.
        CSceneScriptObject* object = Object(c.jump, 0, 0);
        Load(object,
             Command("PLAYANIMATION", "a") + Command("GOTOCOMMAND", c.jump) + Command("PLAYANIMATION", "b"));
        std::vector<int32_t> indices;
        for (int frame = 0; frame < 6; ++frame) {
            Frames(1);
            indices.push_back(object->GetCommandIndex());
        }
        EXPECT_EQ(indices, c.indices) << c.jump;
    }
}

TEST_F(ScriptStage, LabelsJumpBackAndEmptyTheConditionsUnlessTheyAreSkipped) {
    CSceneModelTemplate* model = Template();
    CSceneScriptObject* object = Object("labels", 0, 0, model);
    Load(object, Command("IF", "FALSE") + Command("LABEL", "hidden") + Command("ENDIF") +
                     Command("LABEL", "top") + Command("IF", "TRUE") + Command("GOTO", "nowhere") +
                     Command("GOTO", "top"));
    // Labels can be found before a frame has run, even one inside a block that will be skipped. An
    // unknown name gives -1.
    EXPECT_EQ(object->FindLabel(u"top"), 3);
    EXPECT_EQ(object->FindLabel(u"hidden"), 1);
    EXPECT_EQ(object->FindLabel(u"other"), -1);
    Frames(2);  // the LABEL inside the false block is skipped
    EXPECT_EQ(object->GetCommandIndex(), 1);
    // Had the skipped LABEL emptied the conditions, the false one would be lost and the rest of
    // its block would run.
    EXPECT_EQ(object->GetConditions().size(), 1u);
    Frames(5);  // ENDIF, LABEL top, IF TRUE, GOTO nowhere (nothing), GOTO top
    EXPECT_EQ(object->GetCommandIndex(), 3);
    EXPECT_EQ(object->GetConditions().size(), 1u);
    Frames(1);  // IF TRUE again: the loop never ran LABEL top itself
    EXPECT_EQ(object->GetCommandIndex(), 4);
    // GOTO leaves the index on the label, so the next frame runs the command after it. Nothing
    // empties the conditions on this way round, and the second IF TRUE adds to the first.
    EXPECT_EQ(object->GetConditions().size(), 2u);
    // A LABEL that runs empties the conditions.
    object->SetCommandIndex(2);
    // Index 2 makes this frame run command 3, the LABEL itself.
    Frames(1);
    EXPECT_TRUE(object->GetConditions().empty());
}

TEST_F(ScriptStage, AContactIsReportedOnceAndAgainOnlyAfterTheBoxesSeparated) {
    CSceneScriptObject* object = Object("gate", 0, 0);
    Load(object,
         Command("ADDCOLLISIONACTOR", "1,SelfPlayer") + Command("ADDCOLLISIONACTOR", "3,nothing") +
             Command("ADDCOLLISIONACTOR", "1,Stranger") +
             Event(0, 0, "SelfPlayer",
                   Command("SCRIPTCOMMAND_RESPONSE_SOUND") + Command("SCRIPTCOMMAND_RESPONSE_ADDCOLOBJ")));
    Frames(3);
    ASSERT_EQ(object->GetCollisionActors().size(), 2u);  // kind 3 registers nothing
    // A name without an actor is still registered, with a null pointer, so code that walks this
    // table must expect one.
    EXPECT_EQ(object->GetCollisionActors().at(OrvoString("Stranger")).m_pActor, nullptr);
    // 0.2 lies inside the gate's box, which reaches 0.5 from the origin. Five frames of unbroken
    // contact give one report.
    self.Place(0.2f, 0, 0.2f);
    Frames(5);
    ASSERT_EQ(mission.m_Collisions.size(), 1u);
    EXPECT_EQ(mission.m_Collisions[0].first, object);
    EXPECT_EQ(mission.m_Collisions[0].second, &self);
    self.Place(5, 0, 5);
    // The object needs a frame with the boxes apart to notice the separation; a move straight from
    // 0.2 to 0 would be the same contact going on.
    Frames(1);
    self.Place(0, 0, 0);
    Frames(2);
    EXPECT_EQ(mission.m_Collisions.size(), 2u);
    // Outside a running mission nothing registers and nothing is reported.
    mission.m_bStageActive = false;
    CSceneScriptObject* late = Object("late", 0, 0);
    Load(late, Command("ADDCOLLISIONACTOR", "1,SelfPlayer"));
    Frames(1);
    EXPECT_TRUE(late->GetCollisionActors().empty());
}

TEST_F(ScriptStage, AnObjectTargetFiresEveryFrameItsContactIsPendingAndTheActionMustMatch) {
    CSceneScriptObject* object = Object("pad", 0, 0);
    CSceneScriptObject* crate = Object("crate", 0.2f, 0);
    // Kind 4 registers a scene object, kind 1 an actor. The crate's box spans -0.3 to 0.7 in x, so
    // it overlaps the pad's from the start.
    Load(object,
         Command("ADDCOLLISIONACTOR", "4,crate") + Command("ADDCOLLISIONACTOR", "1,SelfPlayer") +
             Event(0, 1, "crate", Command("SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", "5")) +
             Event(1, 0, "SelfPlayer", Command("SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", "6"), "Kick"));
    Frames(2);
    Frames(3);
    // Kind 0 on an object: ADD_PLAYER_ITEM takes its actor by the event's name, which is no
    // actor here, so the pending contact shows only as nothing given.
    EXPECT_TRUE(self.m_Taken.empty());
    self.Place(0, 0, 0);
    Frames(2);
    EXPECT_TRUE(self.m_Taken.empty());  // touching, but not kicking
    self.m_Action = "Kick";
    Frames(3);
    // One item per frame: this trigger repeats while contact and action last, unlike the gate's
    // contact report, which comes once until the boxes separate.
    EXPECT_EQ(self.m_Taken.size(), 3u);
    EXPECT_EQ(self.m_Taken[0], std::make_pair(6, 3));
    (void)crate;
}

TEST_F(ScriptStage, TheBallCarrierEntersStaysAndLeavesThroughTheLatch) {
    CSceneScriptObject* object = Object("zone", 0, 0, nullptr, "-2 0 -2", "2 2 2");
    // Each trigger gives its own item, so the order of the items shows the order of the triggers:
    // 1 for entering, 3 for staying, 2 for leaving.
    Load(object, Command("ADDCOLLISIONACTOR", "1,SelfPlayer") +
                     Event(7, 0, "SelfPlayer", Command("SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", "1")) +
                     Event(8, 0, "SelfPlayer", Command("SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", "2")) +
                     Event(9, 0, "SelfPlayer", Command("SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", "3")));
    ball.m_pHolder = &self;
    // This frame only registers the player, who is still outside at (10, 0, 10).
    Frames(1);
    self.Place(1, 0, 1);
    Frames(3);
    self.Place(9, 0, 9);
    Frames(2);
    std::vector<int32_t> given;
    for (const auto& item : self.m_Taken) given.push_back(item.first);
    // Entry (7, then 9 in the same pass), 9 twice more, the leave (8), then nothing.
    EXPECT_EQ(given, (std::vector<int32_t>{1, 3, 3, 3, 2}));
    EXPECT_FALSE(object->GetEventSet()->GetLatch());
}

TEST_F(ScriptStage, PushingApartLeavesTheObjectsTheSeparationApart) {
    CSceneScriptObject* object = Object("bumper", 0, 0);
    CSceneScriptObject* other = Object("other", 1.6f, 0);
    CSceneScriptObject* close = Object("close", 0, 1.0f);
    CObjectEventSet& events = *object->GetEventSet();
    CScriptEvent push;
    push.m_ActorType = 1;
    push.m_ActorName = "other";
    // The last argument false looks the name up among the responses, true among the timeline
    // commands.
    push.m_Responses.push_back(SceneScript_ParseCommand("SCRIPTCOMMAND_RESPONSE_POOL", "0", false));
    events.Fire(push);
    EXPECT_EQ(other->GetWorldPosition(), OrvoVec3(1.6f, 0, 0));  // exactly apart: nothing moves
    push.m_ActorName = "close";
    // The target is moved along the line between the two, from 1.0 to 1.6 away.
    events.Fire(push);
    EXPECT_NEAR(close->GetWorldPosition().z, 1.6f, 1e-4f);
    // An actor target moves the owner away from the actor, then back inside the field.
    self.Place(0, 0, -1.0f);
    push.m_ActorType = 0;
    push.m_ActorName = "SelfPlayer";
    // The player stands at z -1, so the owner ends at -1 + 1.6 = 0.6.
    events.Fire(push);
    EXPECT_NEAR(object->GetWorldPosition().z, 0.6f, 1e-4f);
    CSceneScriptObject* stray = Object("stray", 30, -20);
    stray->Translate(0.0f, 2.0f, 0.0f);
    // Limits x and z only: 30 becomes 28.5, -20 becomes -16.5, and the height 2 is kept.
    stray->ClampToField();
    EXPECT_EQ(stray->GetWorldPosition(), OrvoVec3(28.5f, 2.0f, -16.5f));
}

TEST_F(ScriptStage, EffectsAreMadeByTheirItemCountAndThoseWithAnIdLiveUntilHiddenOrReloaded) {
    CSceneScriptObject* object = Object("fx", 0, 0);
    CObjectEventSet& events = *object->GetEventSet();
    const unsigned siblings = scene.GetChildNum();
    auto fire = [&](const char* command, const char* parameter) {
        CScriptEvent event;
        event.m_Responses.push_back(SceneScript_ParseCommand(command, parameter, false));
        events.Fire(event);
    };
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "spark");
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "spark,90");
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "spark,1,2");
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "spark,1,2,3");
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "spark,1,2,3,45");
    EXPECT_EQ(scene.GetChildNum(), siblings + 3);  // 3 and 4 items make nothing
    // Semicolons separate items just as commas do. With six items the last one is the id, here 9,
    // under which the set keeps the effect.
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "kept;1;2;3;0;9");
    ASSERT_EQ(events.GetEffects().size(), 1u);
    OrvoNode* kept = events.GetEffects().at(9);
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "second,1,2,3,0,9");
    ASSERT_EQ(events.GetEffects().size(), 1u);
    EXPECT_EQ(events.GetEffects().at(9), kept);  // the first one registered stays
    EXPECT_EQ(kept->GetPosition(), OrvoVec3(1, 2, 3));
    fire("SCRIPTCOMMAND_RESPONSE_HIDEEFFECT", "9");
    EXPECT_TRUE(events.GetEffects().empty());
    // Three effects without an id, plus the two made with id 9, less the one just hidden: 3 + 2 -
    // 1 = 4.
    EXPECT_EQ(scene.GetChildNum(), siblings + 4);
    // A registered effect goes when the script is loaded again; the carrier latch stays.
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "spark,0,0,0,0,4");
    const unsigned before = scene.GetChildNum();
    Load(object, Command("HIDE"));
    EXPECT_TRUE(events.GetEffects().empty());
    EXPECT_EQ(scene.GetChildNum(), before - 1);
    // An effect that its parent destroys first leaves the set.
    fire("SCRIPTCOMMAND_RESPONSE_EFFECT", "spark,0,0,0,0,5");
    ASSERT_EQ(events.GetEffects().size(), 1u);
    // The dying node has to leave the set, or the table would keep a pointer to freed memory.
    delete events.GetEffects().at(5);
    EXPECT_TRUE(events.GetEffects().empty());
}

TEST_F(ScriptStage, BallMovesObjectSwitchesAndTheRandomShowDrawFromTheSharedGenerator) {
    CSceneScriptObject* object = Object("switch", 0, 0);
    CSceneScriptObject* a = Object("a", 5, 0);
    CSceneScriptObject* b = Object("b", 6, 0);
    CSceneScriptObject* c = Object("c", 7, 0);
    CObjectEventSet& events = *object->GetEventSet();
    auto fire = [&](const char* command, const char* parameter) {
        CScriptEvent event;
        event.m_Responses.push_back(SceneScript_ParseCommand(command, parameter, false));
        events.Fire(event);
    };
    // Two numbers leave z at 0. The previous position is set as well and the ball is stopped, so
    // no motion is left over from the old place.
    fire("SCRIPTCOMMAND_RESPONSE_MOVEBALLPOS", "1;2");
    EXPECT_EQ(ball.OrvoNode::GetPosition(), OrvoVec3(1, 2, 0));
    EXPECT_EQ(ball.m_Previous, OrvoVec3(1, 2, 0));
    EXPECT_EQ(ball.m_Stops, 1);
    FakePlayer coach("coach");
    coach.Place(4, 0, 4);
    mission.m_pCoach = &coach;
    fire("SCRIPTCOMMAND_RESPONSE_MOVE_BALL_TO_PLAYER", "COACH");
    EXPECT_EQ(ball.OrvoNode::GetPosition(), OrvoVec3(4, 0, 4));
    fire("SCRIPTCOMMAND_RESPONSE_MOVE_BALL_TO_PLAYER", "nobody");
    EXPECT_EQ(ball.OrvoNode::GetPosition(), OrvoVec3(0, 0, 0));

    fire("SCRIPTCOMMAND_RESPONSE_HIDE_OBJ", "a");
    fire("SCRIPTCOMMAND_RESPONSE_HIDE_OBJ", "c");
    EXPECT_FALSE(a->IsRender());
    EXPECT_FALSE(a->IsUpdate());
    // A local copy predicts the result: NextRandom advances the copy by one draw, and the client's
    // seed must end at the same value.
    uint32_t seed = world.Client().m_nRandomSeed;
    const int32_t draw = NextRandom(seed);
    // Only hidden objects are candidates. Here b is visible and "missing" does not exist, which
    // leaves a and c: an even draw shows a, an odd one c.
    fire("SCRIPTCOMMAND_RESPONSE_SHOW_OBJ_RANDOM", "a,b;c,missing");
    EXPECT_EQ(world.Client().m_nRandomSeed, seed);
    CSceneScriptObject* chosen = draw % 2 == 0 ? a : c;
    EXPECT_TRUE(chosen->IsRender());
    EXPECT_FALSE((chosen == a ? c : a)->IsRender());
    EXPECT_TRUE(b->IsRender());
    fire("SCRIPTCOMMAND_RESPONSE_SHOW_OBJ", "a");
    fire("SCRIPTCOMMAND_RESPONSE_SHOW_OBJ", "c");
    fire("SCRIPTCOMMAND_RESPONSE_SHOW_OBJ_RANDOM", "a,b,c");  // none hidden: no draw
    EXPECT_EQ(world.Client().m_nRandomSeed, seed);
    fire("SCRIPTCOMMAND_RESPONSE_SOUND", "anything");  // silent, and no table anyway
    fire("SCRIPTCOMMAND_RESPONSE_HIDE", "");
    EXPECT_FALSE(object->IsRender());
}

TEST_F(ScriptStage, AScriptThatDoesNotParseLeavesTheObjectEmptyAndUnknownCommandsKeepTheirPlace) {
    CSceneScriptObject* object = Object("broken", 0, 0);
    world.Write("bad.xml", "<scripts><script command=\"HIDE\"");
    EXPECT_FALSE(object->LoadScript("bad.xml"));
    EXPECT_TRUE(object->GetCommands().empty());
    EXPECT_TRUE(object->GetEventSet()->GetEvents().empty());
    Load(object, Command("DANCE") + Command("SCRIPTCOMMAND_RESPONSE_HIDE") + Command("IF", "FALSE"));
    // Unknown commands stay in the list. If they were dropped, the indices that GOTOCOMMAND uses
    // would no longer match the file.
    ASSERT_EQ(object->GetCommands().size(), 3u);
    EXPECT_EQ(object->GetCommands()[0].m_Code, SCRIPT_UNKNOWN);
    EXPECT_EQ(object->GetCommands()[1].m_Code, SCRIPT_UNKNOWN);  // a response only
    EXPECT_EQ(object->GetCommands()[2].m_Code, SCRIPT_IF);
    EXPECT_TRUE(world.Reported("command DANCE is not a script command"));
    Frames(3);
    EXPECT_TRUE(object->IsRender());
    // Parameters by the list that reads them.
    EXPECT_EQ(SceneScript_ParseCommand("ADDCOLLISIONACTOR", "4", true).m_Integer, 4);
    EXPECT_TRUE(SceneScript_ParseCommand("ADDCOLLISIONACTOR", "4", true).m_Text.IsEmpty());
    EXPECT_EQ(SceneScript_ParseCommand("ADDCOLLISIONACTOR", "2,Ball", false).m_Integer, 2);
    EXPECT_EQ(SceneScript_ParseCommand("WHILE", "FLAG_COLLIDED", false).m_Code, SCRIPT_WHILE);
    EXPECT_EQ(SceneScript_ParseCommand("WHILE", "", true).m_Code, SCRIPT_UNKNOWN);
    EXPECT_FLOAT_EQ(SceneScript_ParseCommand("SCRIPTCOMMAND_RESPONSE_POOL", "2.5", false).m_Real, 2.5f);
}

TEST_F(ScriptStage, ResetReturnsTheObjectToItsPlaceAndStopsTheScript) {
    CSceneScriptObject* object = Object("mover", 3, 4);
    Load(object, Command("HIDE") + Command("LABEL", "x"));
    Frames(2);
    object->Translate(5.0f, 0.0f, 0.0f);
    object->Reset();
    EXPECT_EQ(object->GetWorldPosition(), OrvoVec3(3, 0, 4));
    EXPECT_FALSE(object->IsRunning());
    EXPECT_EQ(object->GetCommandIndex(), -1);
    // Reset forgets the labels but keeps the commands; ClearScript removes the commands too.
    EXPECT_EQ(object->FindLabel(u"x"), -1);
    EXPECT_EQ(object->GetCommands().size(), 2u);
    // HIDE switched the object off, so it is shown again first. The script is stopped, so the next
    // frame does not run HIDE a second time.
    object->SetShown(true);
    object->SetPartShown(4, true);
    Frames(1);
    EXPECT_TRUE(object->GetArrow()->IsRender());
    EXPECT_NEAR(object->GetArrow()->GetPosition().y, 1.5f, 1e-5f);
    object->ClearScript();
    EXPECT_TRUE(object->GetCommands().empty());
}

}  // namespace

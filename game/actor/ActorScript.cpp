// The script operations every actor shares: starting, stopping and interrupting its script,
// the conditions of IF and WHILE, and the control words.

#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "actor/Action.h"
#include "actor/Actor.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/SystemInfo.h"

namespace {

bool Is(const OrvoWString& text, const char16_t* word) {
    return text.Cmp(word) == 0;
}

// Whether the script's actor of a name is the actor given (the local player for "REALPLAYER").
bool IsNamedActor(const CActorWorld& world, const CActor* actor, const OrvoWString& name) {
    // Without this test a null actor would equal a missing local player or the null found for an
    // unknown name, and the condition would hold.
    if (actor == nullptr) return false;
    if (Is(name, u"REALPLAYER")) return actor == static_cast<const CActor*>(world.GetLocalPlayer());
    return actor == world.FindActorByName(name.ToString().c_str());
}

}  // namespace

// Clears the branch and loop state only, so that an IF or WHILE left open by an earlier script
// cannot make the new one skip lines. The file name is not used here.
void CActor::RunScript(const char* /*file*/) {
    m_IfStack.clear();
    m_WhileStack.clear();
    m_IfSkipDepth = 0;
    m_WhileSkipDepth = 0;
    m_WhileLoopStart = -1;
}

void CActor::StopScript() {
    if (m_pSpeechBubble != nullptr) {
        m_pSpeechBubble->Hide();
        m_pSpeechBubble->SetText(OrvoWString(), true);
    }
    if (m_pScriptRunner != nullptr) m_pScriptRunner->Reset();
    // Script commands can change this speed (see ExecuteScriptControl), and the change would
    // otherwise outlast the script.
    m_fAnimSpeed = 1.0f;
}

void CActor::PauseScript() {
    if (m_pScriptRunner != nullptr && m_pScriptRunner->GetState() == CScriptRunner::STATE_RUNNING)
        m_pScriptRunner->SetState(CScriptRunner::STATE_PAUSED);
}

void CActor::ResumeScript() {
    // Only a paused script resumes, and one without lines stays paused.
    if (m_pScriptRunner != nullptr && m_pScriptRunner->GetState() == CScriptRunner::STATE_PAUSED &&
        m_pScriptRunner->HasLines())
        m_pScriptRunner->SetState(CScriptRunner::STATE_RUNNING);
}

// Acts on a running script only. A repeated call during an interruption can reset the actions
// again, but does not interrupt the runner a second time.
void CActor::InterruptScript(bool resetActions) {
    if (m_pScriptRunner == nullptr || m_pScriptRunner->GetState() != CScriptRunner::STATE_RUNNING) return;
    if (resetActions) ResetActions();
    if (!m_pScriptRunner->IsInterrupted()) m_pScriptRunner->Interrupt();
}

void CActor::SkipInterruptedLine() {
    if (m_pScriptRunner == nullptr || m_pScriptRunner->GetState() != CScriptRunner::STATE_RUNNING) return;
    if (m_pScriptRunner->IsInterrupted()) m_pScriptRunner->SkipInterruptedLine();
}

bool CActor::EvaluateCondition(const OrvoWString& text) {
    const OrvoWString condition = ScriptText_WithoutBlanks(text);
    const OrvoWStringVector all = OrvoStringUtil::Split(condition, OrvoWString(u"&&"));
    if (all.size() >= 2) {
        bool result = true;
        // The term stands before the result so far, so that no term is short-circuited: in
        // "FALSE&&GOALOVER" the second term still runs and clears its notice. The loop for "||"
        // keeps the same order.
        for (const OrvoWString& term : all) result = EvaluateTerm(term) && result;
        return result;
    }
    // Terms joined by "||" are combined by logical or; a condition without terms holds.
    const OrvoWStringVector any = OrvoStringUtil::Split(condition, OrvoWString(u"||"));
    if (any.empty()) return true;
    bool result = false;
    for (const OrvoWString& term : any) result = EvaluateTerm(term) || result;
    return result;
}

bool CActor::EvaluateTerm(const OrvoWString& term) {
    CActorWorld* world = World();
    if (Is(term, u"TRUE")) return true;
    if (Is(term, u"FALSE")) return false;
    if (Is(term, u"HASBALL")) return m_BallState == 1;
    // Not the negation of HASBALL: with a ball state other than 0 and 1 both words are false.
    if (Is(term, u"NOBALL")) return m_BallState == 0;
    if (Is(term, u"GOAL")) return world != nullptr && world->IsGoalPending();
    if (Is(term, u"GOALOVER")) {
        // Reading the notice uses it up. The first test after it was set gives true, and the next
        // gives false until it is set again, so a script should test it once per pass.
        const bool notice = m_bGoalOverNotice;
        m_bGoalOverNotice = false;
        return notice;
    }
    if (Is(term, u"WINGOAL") || Is(term, u"LOSTGOAL")) return false;
    const OrvoWStringVector parts = OrvoStringUtil::Split(term, OrvoWString(u"=="));
    // What is left must be one key and one value, so an unknown single word counts as false.
    if (parts.size() != 2) return false;
    const OrvoWString& key = parts[0];
    const OrvoWString& value = parts[1];
    if (Is(key, u"ACTION")) {
        const int32_t type = GetType();
        // Slot 0 holds the main action, and its name is compared exactly. Other actor types, or an
        // actor with no main action, fail the test.
        const CAction* main = GetAction(0);
        if ((type != ACTORTYPE_PLAYER && type != ACTORTYPE_MAP_NPC) || main == nullptr) return false;
        return value.ToString().Cmp(main->GetName()) == 0;
    }
    if (Is(key, u"POSITION")) {
        const OrvoWStringVector xyz = OrvoStringUtil::Split(value, OrvoWString(u";"));
        if (xyz.size() != 3) return false;
        const float x = OrvoStringConverter::ToFloat(xyz[0].ToString()) - m_Position.x;
        const float y = OrvoStringConverter::ToFloat(xyz[1].ToString()) - m_Position.y;
        const float z = OrvoStringConverter::ToFloat(xyz[2].ToString()) - m_Position.z;
        // Squared distances are compared, which saves the root. For "1;0;2" and an actor at (1.1,
        // 0, 2.1) the sum is 0.01 + 0 + 0.01 = 0.02, within 0.04, so it holds.
        return x * x + y * y + z * z <= 0.2f * 0.2f;
    }
    if (Is(key, u"CONTROLTYPE")) {
        // Missing system info counts as scheme 0, so OneHandControl holds then.
        const int32_t scheme = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE) : 0;
        return (Is(value, u"OneHandControl") && scheme == 0) ||
               (Is(value, u"TwoHandControl") && scheme == 1) ||
               (Is(value, u"JoyStickControl") && scheme == 2);
    }
    const bool kicker = Is(key, u"BALLKICKER");
    if (kicker || Is(key, u"BALLPASSER")) {
        if (world == nullptr) return false;
        const CActor* actor = kicker ? world->GetBallKicker() : world->GetBallPasser();
        // The ball's own kicker or passer decides whenever there is one, even if the name does not
        // match. The mission's actor is asked only when the ball has none, and only in mission
        // mode.
        if (actor != nullptr) return IsNamedActor(*world, actor, value);
        if (world->GetModeType() != MODE_MISSION) return false;
        const CActor* own = kicker ? world->GetMissionKicker() : world->GetMissionPasser();
        return own != nullptr && own == world->FindActorByName(value.ToString().c_str());
    }
    if (Is(key, u"BALLKICKEDTYPE")) {
        if (m_pScriptRunner == nullptr || world == nullptr) return false;
        // The value is a constant's name, such as one a script's ENUM line added. The test against
        // -1 keeps an unknown name from matching a kick kind.
        const int32_t constant = m_pScriptRunner->FindConstant(value);
        return constant != -1 && constant == world->GetBallKickKind();
    }
    // Any other key is taken as a script variable.
    return m_pScriptRunner != nullptr && m_pScriptRunner->CompareVariable(key, value);
}

// Returns true when the command is dealt with here, which includes commands skipped in a false
// branch or a finished loop. False means that it is not a control word and that its line should
// run, so the caller must ask here before executing a command.
bool CActor::ExecuteScriptControl(const CScriptCommand& command) {
    const int32_t code = command.m_Code;
    const bool ifWord = code == SCRIPT_IF || code == SCRIPT_ELSE || code == SCRIPT_ENDIF;
    const bool whileWord = code == SCRIPT_WHILE || code == SCRIPT_ENDWHILE;
    // IF words pass even in a false branch, since nesting has to be counted to find the matching
    // ELSE or ENDIF. WHILE words there are swallowed and leave the loop stack alone; the next test
    // does the same the other way round.
    if (!m_IfStack.empty() && !m_IfStack.back() && !ifWord) return true;
    if (!m_WhileStack.empty() && !m_WhileStack.back() && !whileWord) return true;
    // A speed near zero means that the command sets none, and the current one stays.
    if (std::fabs(command.m_fSpeed) > 0.01f) m_fAnimSpeed = command.m_fSpeed;
    CScriptRunner* runner = m_pScriptRunner.get();
    switch (code) {
        case SCRIPT_IF:
            if (!m_IfStack.empty() && !m_IfStack.back()) {
                // An IF inside a false branch is counted, not evaluated or pushed. For IF FALSE,
                // IF TRUE, ENDIF, ELSE the depth goes to 1 and back to 0, and the ELSE then turns
                // the outer entry true.
                ++m_IfSkipDepth;
            } else if (m_IfSkipDepth <= 0) {
                m_IfStack.push_back(EvaluateCondition(command.Text()));
            }
            return true;
        case SCRIPT_ELSE:
            // While the depth is above 0 the ELSE belongs to a skipped IF and must not flip the
            // outer branch.
            if (m_IfSkipDepth <= 0 && !m_IfStack.empty()) m_IfStack.back() = !m_IfStack.back();
            return true;
        case SCRIPT_ENDIF:
            if (m_IfSkipDepth <= 0) {
                if (m_IfStack.empty()) return true;
                m_IfStack.pop_back();
            }
            // Closes an IF that was met inside a false branch.
            if (!m_IfStack.empty() && !m_IfStack.back() && m_IfSkipDepth > 0) --m_IfSkipDepth;
            return true;
        case SCRIPT_WHILE:
            if (!m_WhileStack.empty() && !m_WhileStack.back()) {
                ++m_WhileSkipDepth;
            } else if (m_WhileSkipDepth <= 0) {
                const bool holds = EvaluateCondition(command.Text());
                m_WhileStack.push_back(holds);
                // The line is kept only for a loop that runs; a finished one has nowhere to return
                // to.
                if (holds && runner != nullptr) m_WhileLoopStart = runner->GetCurrentLine();
            }
            return true;
        case SCRIPT_ENDWHILE:
            // A loop met inside a finished one closes without effect; a running loop goes back to
            // its WHILE, and a finished loop closes, so the lines after it run.
            if (m_WhileSkipDepth > 0) {
                --m_WhileSkipDepth;
                return true;
            }
            if (m_WhileStack.empty()) return true;
            if (m_WhileStack.back() && runner != nullptr && m_WhileLoopStart >= 0) {
                runner->SetCurrentLine(m_WhileLoopStart - 1);
                m_WhileLoopStart = -1;
            }
            m_WhileStack.pop_back();
            return true;
        case SCRIPT_GOTO: {
            if (runner == nullptr) return true;
            const int32_t line = runner->FindLabel(command.Text());
            // An unknown label leaves the position and both stacks as they were.
            if (line < 0) return true;
            runner->SetCurrentLine(line);
            // The jump may leave open branches and loops whose closing words are never reached, so
            // their entries are dropped.
            m_IfStack.clear();
            m_WhileStack.clear();
            return true;
        }
        case SCRIPT_LABEL:
            return true;
        case SCRIPT_ENUM: {
            if (runner == nullptr) return true;
            const OrvoWStringVector items =
                OrvoStringUtil::Split(ScriptText_WithoutBlanks(command.Text()), OrvoWString(u","));
            for (size_t i = 0; i < items.size(); ++i) {
                const OrvoWStringVector pair = OrvoStringUtil::Split(items[i], OrvoWString(u"="));
                if (pair.empty()) continue;
                // An item without a value takes its place in the list, not the previous value plus
                // one: "A,B=5,C" gives A 0, B 5 and C 2.
                const int32_t value =
                    pair.size() >= 2 ? OrvoStringConverter::ToInt(pair[1].ToString()) : int32_t(i);
                runner->AddConstant(pair[0], value);
            }
            return true;
        }
        case SCRIPT_DEFINEVALUE: {
            const OrvoWStringVector parts = OrvoStringUtil::Split(command.Text(), OrvoWString(u"@"));
            // The part before "@" and the one after it go to the runner; a text without both is
            // ignored, yet still counts as handled.
            if (parts.size() >= 2 && runner != nullptr) runner->DefineVariable(parts[0], parts[1]);
            return true;
        }
        case SCRIPT_SETVALUE: {
            const OrvoWStringVector parts = OrvoStringUtil::Split(command.Text(), OrvoWString(u"="));
            if (parts.size() >= 2 && runner != nullptr) runner->SetVariable(parts[0], parts[1]);
            return true;
        }
        default:
            return false;
    }
}

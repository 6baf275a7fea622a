// The mission character's executor of its actor script: the control words are the actor base's;
// the rest place, send, dress, stop and let the character talk, start its actions (which hold
// the script until they end), show screen effects, give it items and tell the mission of its
// ball events.

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "npc/MissionNpc.h"
#include "system/GameEffectNode.h"

namespace {

// Executes one command of a character's script, either at once or by starting an action that does
// the work over the following frames. Control words are tried first and the rest go to
// ExecuteCommand, whose text argument is split by separators that depend on the command. Targets
// for the actions travel in two ways: a point through the move target, an actor as its address in
// the action's parameter. Talking and screen effects are handled apart, since both also treat an
// empty text as the order to clear what is shown.
OrvoVec3 PointOf(const CScriptCommand& command) {
    return OrvoVec3(command.m_Floats[0], command.m_Floats[1], command.m_Floats[2]);
}

OrvoWStringVector SplitAt(const OrvoWString& text, const char16_t* delimiter) {
    return OrvoStringUtil::Split(text, OrvoWString(delimiter));
}

int32_t IntOf(const OrvoWString& text) {
    return OrvoStringConverter::ToInt(text.ToString());
}

OrvoWString TextOf(int32_t id) {
    return OrvoWString(GameShell().GetText(uint32_t(id)).c_str());
}

}  // namespace

int32_t CMissionNpc::ExecuteScriptCommand(const CScriptCommand& command) {
    // A word that the control part has handled must not reach ExecuteCommand as well.
    if (!ExecuteScriptControl(command)) ExecuteCommand(command);
    return 0;
}

void CMissionNpc::StartAction(CActor* npc, const char* name, const OrvoString& parameter) {
    if (npc == nullptr) return;
    // The parameter can only be set once the action exists, and it is skipped when no action was
    // created.
    if (CAction* action = npc->AddAction(name)) action->SetParameter(parameter);
}

// Each kind of actor travels in its own way: a player runs, a mission character walks by an
// action, and the ball is put at the point directly. Other kinds stay where they are.
void CMissionNpc::SendToward(CActor* actor, const OrvoVec3& point, bool held) {
    switch (actor->GetType()) {
        case ACTORTYPE_PLAYER:
            static_cast<CPlayer*>(actor)->RunTo(point, 0);
            break;
        case ACTORTYPE_BALL: {
            const CActorWorld* world = World();
            // The ball is moved only in mission mode and never by the held form of the command.
            if (held || world == nullptr || world->GetModeType() != MODE_MISSION) break;
            actor->Identity();
            actor->Translate(point);
            break;
        }
        case ACTORTYPE_MAP_NPC:
            if (CMissionNpc* npc = dynamic_cast<CMissionNpc*>(actor)) {
                npc->SetMoveTarget(point);
                // The script is interrupted before the walk starts; the move action calls
                // SkipInterruptedLine when it goes. Map NPCs that are not mission characters are
                // passed over by the cast above.
                if (held) npc->InterruptScript(false);
                StartAction(npc, "MissionNPCMove");
            }
            break;
        default:
            break;
    }
}

void CMissionNpc::ExecuteCommand(const CScriptCommand& command) {
    const OrvoWString text = command.Text();
    switch (command.m_Code) {
        case SCRIPT_END:
            StartAction(this, "MissionNPCPlay", m_strDefaultAnim + ",true");
            break;
        case SCRIPT_INIT:
            // Without a name the command resets the character itself; a name that is not found
            // resets nobody.
            if (CActor* actor = text.IsEmpty() ? this : FindNamedActor(text)) actor->ResetForKickOff();
            break;
        case SCRIPT_SETUP:
            SetAvatar(text);
            break;
        case SCRIPT_POSITION:
        case SCRIPT_MOVE: {
            // "COACH>1 0 2" addresses the actor COACH with the values "1 0 2"; without a ">" the
            // whole text is values for the character itself.
            const OrvoWStringVector parts = SplitAt(text, u">");
            CActor* actor = parts.size() >= 2 ? FindNamedActor(parts[0]) : this;
            const OrvoWString values = parts.size() >= 2 ? parts[1] : text;
            if (actor == nullptr) break;
            if (command.m_Code == SCRIPT_MOVE) {
                SendToward(actor, OrvoStringConverter::ToVec3(values.ToString()), false);
                break;
            }
            // Up to four numbers give position and heading in degrees, and missing ones stay 0.
            // "10 0 5 90" places the actor at (10, 0, 5) and turns it by 1.571 radians.
            float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const OrvoWStringVector numbers = SplitAt(values, u" ");
            for (size_t i = 0; i < numbers.size() && i < 4; ++i)
                v[i] = OrvoStringConverter::ToFloat(numbers[i].ToString());
            // Clears the old placement first, so the new values are absolute and not added to
            // where the actor stood.
            actor->Identity();
            actor->Translate(OrvoVec3(v[0], v[1], v[2]));
            actor->RotateY(v[3] * OrvoMath::PI / 180.0f);
            break;
        }
        case SCRIPT_KICK2POS:
        case SCRIPT_THROW2POS:
            // Has to be set before the action starts, because the action aims at this point when
            // it has no target actor.
            m_MoveTarget = PointOf(command);
            StartAction(this, command.m_Code == SCRIPT_KICK2POS ? "MissionNPCKick" : "MissionNPCThrowBall");
            break;
        case SCRIPT_KICK2ACTOR:
            if (CActor* actor = FindNamedActor(text))
                StartAction(this, "MissionNPCKick", OrvoStringConverter::ToString(static_cast<void*>(actor)));
            break;
        case SCRIPT_THROW2ACTOR:
            StartAction(this, "MissionNPCThrowBall",
                        OrvoStringConverter::ToString(static_cast<void*>(FindNamedActor(text))));
            break;
        case SCRIPT_PLAY:
            StartAction(this, "MissionNPCPlay", text.ToString());
            break;
        case SCRIPT_GET:
            // The number tells the get action whether to report the catch: it does so for 1.
            StartAction(this, "MissionNPCGet", OrvoStringConverter::ToString(command.m_Int));
            break;
        case SCRIPT_ENDSCRIPT:
            StopScript();
            break;
        case SCRIPT_TALK:
            Talk(text);
            break;
        case SCRIPT_EFFECT:
            ShowEffect(text);
            break;
        case SCRIPT_HOLDBALL:
            StartAction(this, "MissionNPCHoldBall");
            break;
        case SCRIPT_LOOKATPOS:
            m_LookAtMode = 1;
            m_LookAtPoint = PointOf(command);
            // Drops the actor of an earlier look-at command, so that the fixed point takes its
            // place.
            m_pLookAtActor = nullptr;
            break;
        case SCRIPT_LOOKATACTOR:
            if (CActor* actor = FindNamedActor(text)) SetLookAt(actor, OrvoVec3(0.0f, 0.0f, 0.0f));
            break;
        case SCRIPT_CALLACTORMOVE: {
            const OrvoWStringVector parts = SplitAt(text, u">");
            CActor* actor = !parts.empty() ? FindNamedActor(parts[0]) : nullptr;
            if (actor == nullptr) break;
            const OrvoWString values = parts.size() >= 2 ? parts[1] : OrvoWString();
            SendToward(actor, OrvoStringConverter::ToVec3(values.ToString()), true);
            break;
        }
        case SCRIPT_ADDDROPITEMS:
            for (const OrvoWString& id : SplitAt(text, u" ")) AddDropItem(IntOf(id));
            break;
        case SCRIPT_ADDEQUIPITEMS:
            // Each id in the list hands over three of that item, and an id listed twice is handed
            // over twice.
            for (const OrvoWString& id : SplitAt(text, u" ")) {
                CHeldItem item;
                item.m_ItemId = IntOf(id);
                item.m_Count = 3;
                TakeItem(item);
            }
            break;
        case SCRIPT_ADDSCORE:
            if (text.Cmp(u"BALL") == 0 && m_pCast != nullptr) m_pCast->ReportBallEvent(this);
            break;
        case SCRIPT_MOVETOTARGET:
            if (const CActor* actor = FindNamedActor(text)) {
                // The position is copied once, so the character walks to where the actor stood at
                // this moment and does not follow it.
                m_MoveTarget = actor->m_Position;
                StartAction(this, "MissionNPCMove");
            }
            break;
        default:
            break;
    }
}

void CMissionNpc::Talk(const OrvoWString& text) {
    if (text.IsEmpty()) {
        if (m_pSpeechBubble != nullptr) m_pSpeechBubble->Hide();
        return;
    }
    // The text reads "id@box@wait". "1203@1@1" shows text 1203 in the say box and holds the
    // script, while "1203" alone uses the speech bubble and lets the script go on.
    const OrvoWStringVector parts = SplitAt(text, u"@");
    const int32_t id = parts.empty() ? 0 : IntOf(parts[0]);
    const bool sayBox = parts.size() > 1 && IntOf(parts[1]) != 0;
    const bool waits = parts.size() > 2 && IntOf(parts[2]) != 0;
    OrvoWString joined, bubbleText;
    // A "^" in the text marks a line break. "One^Two" becomes "OneTwo" for the say box and the
    // chat, and "One" and "Two" on separate lines for the bubble.
    for (const OrvoWString& line : SplitAt(TextOf(id), u"^")) {
        joined += line;
        bubbleText += line;
        bubbleText += u"\n";
    }
    const CActorWorld* world = World();
    if (sayBox) {
        // Outside mission mode or without a cast the say box is left out, but the chat line below
        // still appears.
        if (world != nullptr && world->GetModeType() == MODE_MISSION && m_pCast != nullptr)
            m_pCast->Say(joined);
    } else if (m_pSpeechBubble != nullptr) {
        m_pSpeechBubble->Show();
        m_pSpeechBubble->SetText(bubbleText, true);
    }
    ShowChat(joined, 1, 0);
    if (!waits) return;
    // The script stands still from here; the cast is told who is waiting so that it knows the
    // character when the box closes.
    PauseScript();
    if (m_pCast != nullptr) m_pCast->SetTalker(this);
}

void CMissionNpc::ShowEffect(const OrvoWString& text) {
    CActorWorld* world = World();
    if (world == nullptr) return;
    // Comes before the check for an empty text, so an empty effect command removes the effects
    // already on screen.
    world->ClearEffectRoots();
    OrvoNode* root = world->GetScreenEffectRoot();
    if (text.IsEmpty() || root == nullptr) return;
    CGameEffectNode* effect = new CGameEffectNode(text.ToString(), true);
    root->AddChild(effect);
    effect->SetStrength(100.0f);
    const float width = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
    const float height = SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
    // Moves to the middle of the screen, with y counted downward as negative: (400, -300) at 800
    // by 600. The next call shifts the effect 200 further along x.
    effect->Translate(OrvoVec3(width * 0.5f, -(height * 0.5f), 0.0f));
    effect->Translate(OrvoVec3(200.0f, 0.0f, 0.0f));
}

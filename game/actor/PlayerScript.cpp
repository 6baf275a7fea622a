// What a field player does for each command of its script (tutorials, mission scenes): the
// control words work as for every actor; the player's own words place, move, kick, talk and
// equip it. Scripts are data: a parameter that does not hold what its word needs (a missing
// actor, too few numbers) makes the command do nothing.

#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"

namespace {

// Blank-separated numbers of a text.
std::vector<float> Numbers(const OrvoWString& text) {
    // The list may be shorter than a command needs, so callers that index it check its size first.
    std::vector<float> numbers;
    for (const OrvoWString& field : OrvoStringUtil::Split(text, OrvoWString(u" \t")))
        numbers.push_back(OrvoStringConverter::ToFloat(field.ToString()));
    return numbers;
}

// An actor named before ">" (or the player itself when there is no name) and what follows it.
CActor* NamedOrSelf(CPlayer& self, const OrvoWString& text, OrvoWString& rest) {
    // "A>1 0 5" yields the actor A and the rest "1 0 5"; plain "1 0 5" yields the player and the
    // whole text. A name that is not found gives null and not the player, so a wrong name moves
    // nobody. Text after a second ">" is ignored.
    const OrvoWStringVector fields = OrvoStringUtil::Split(text, OrvoWString(u">"));
    if (fields.size() < 2) {
        rest = text;
        return &self;
    }
    rest = fields[1];
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->FindActorByName(fields[0].ToString().c_str()) : nullptr;
}

// Unlike NamedOrSelf, an empty name means no actor here.
CActor* Named(const OrvoWString& name) {
    const CActorWorld* world = ActorWorld();
    return world != nullptr && !name.IsEmpty() ? world->FindActorByName(name.ToString().c_str()) : nullptr;
}

OrvoVec3 PointOf(const float (&floats)[4]) {
    return OrvoVec3(floats[0], floats[1], floats[2]);
}

void Place(CActor& actor, float x, float y, float z, float heading) {
    // Clearing the transform first makes the placement absolute; otherwise the move and the turn
    // would add to the old ones. The heading is in radians.
    actor.Identity();
    actor.Translate(x, y, z);
    actor.RotateY(heading);
}

// The team-mate most nearly ahead of the node's facing (start value -2), or null.
CPlayer* MateAhead(const CPlayer& self, const OrvoVec3& ahead) {
    const CActorWorld* world = ActorWorld();
    if (world == nullptr) return nullptr;
    CPlayer* best = nullptr;
    // Lower than a cosine can be, so even a mate straight behind is chosen when there is no better
    // one.
    float bestCosine = -2.0f;
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* mate = entry.second;
        if (mate == nullptr || mate == &self || mate->GetTeam() != self.GetTeam()) continue;
        const OrvoVec3 to = mate->m_Position - self.m_Position;
        const float length2 = to.x * to.x + to.y * to.y + to.z * to.z;
        // A mate on the same spot has no direction and would divide by zero. Written as a
        // negation, the test also skips a length that is not a number.
        if (!(length2 > 1e-30f)) continue;
        // The cosine of the angle to the mate, with `ahead` of length 1: facing (0, 0, 1) and a
        // mate at offset (3, 0, 4) give 4 * 0.2 = 0.8. Distance plays no part in the choice.
        const float c = (ahead.x * to.x + ahead.y * to.y + ahead.z * to.z) * OrvoMath::InvSqrt(length2);
        // Of two equal cosines, the mate met first in the player list stays.
        if (c > bestCosine) {
            bestCosine = c;
            best = mate;
        }
    }
    return best;
}

}  // namespace

int32_t CPlayer::ExecuteScriptCommand(const CScriptCommand& command) {
    // Control words are tried first; once one is handled, the player's own words are not looked
    // at. The result is 0 on every path.
    if (ExecuteScriptControl(command)) return 0;
    CActorWorld* world = World();
    const OrvoWString text = command.Text();
    switch (command.m_Code) {
        case SCRIPT_INIT:
        case SCRIPT_INITACTOR: {
            // Only SCRIPT_INIT with a text looks for another actor. SCRIPT_INITACTOR resets this
            // player whatever its text says, and an unknown name resets nobody.
            CActor* actor = command.m_Code == SCRIPT_INIT && !text.IsEmpty() ? Named(text) : this;
            if (actor != nullptr) actor->ResetForKickOff();
            break;
        }
        case SCRIPT_SETUP: {
            const OrvoWStringVector fields = OrvoStringUtil::Split(text, OrvoWString(u" \t"));
            // Too few fields would leave part of the array unset, so the outfit changes as a whole
            // or not at all. Extra fields are ignored.
            if (fields.size() < size_t(kEquipSlots)) break;
            int32_t avatar[kEquipSlots];
            for (int i = 0; i < kEquipSlots; ++i)
                avatar[i] = int32_t(OrvoStringConverter::ToUInt(fields[size_t(i)].ToString()));
            SetAvatar(avatar);
            break;
        }
        case SCRIPT_POSITION: {
            OrvoWString rest;
            CActor* actor = NamedOrSelf(*this, text, rest);
            const std::vector<float> v = Numbers(rest);
            // Three numbers for the place and a fourth for the heading; with fewer the actor stays
            // where it is.
            if (actor != nullptr && v.size() >= 4) Place(*actor, v[0], v[1], v[2], v[3]);
            break;
        }
        case SCRIPT_MOVE: {
            OrvoWString rest;
            CActor* actor = NamedOrSelf(*this, text, rest);
            const std::vector<float> v = Numbers(rest);
            if (actor == nullptr || v.size() < 3) break;
            const OrvoVec3 point(v[0], v[1], v[2]);
            // The type decides both the cast and the way to move: a player runs there, the ball is
            // set there through its physics, and a map NPC is sent by the world. Other types stay
            // put.
            if (actor->GetType() == ACTORTYPE_PLAYER)
                static_cast<CPlayer*>(actor)->RunTo(point, 0);
            else if (actor->GetType() == ACTORTYPE_BALL)
                PlayBall_SetPhysicsPosition(point);
            else if (actor->GetType() == ACTORTYPE_MAP_NPC && world != nullptr)
                world->SendNpcToPoint(actor, point);
            break;
        }
        case SCRIPT_KICK2POS:
            // Flag 1 makes ShootTo use the point itself; with 0 it would aim 10 units along the
            // player's heading.
            ShootTo(PointOf(command.m_Floats), 1);
            break;
        case SCRIPT_KICK2ACTOR:
            if (const CActor* actor = Named(text)) ShootTo(actor->m_Position, 1);
            break;
        case SCRIPT_POWERPASS:
            if (world != nullptr) world->StartStorePowerTask(this, command.m_Floats);
            break;
        case SCRIPT_ENDSCRIPT:
            StopScript();
            break;
        case SCRIPT_TALK:
            Talk(text);
            break;
        case SCRIPT_EFFECT:
            if (world == nullptr) break;
            // The old effects go before the text is looked at, so an empty text simply clears the
            // screen effects.
            world->ClearEffectRoots();
            if (!text.IsEmpty()) {
                // Without settings a screen of 800 by 600 is assumed, which puts the effect at x =
                // 600, y = -300.
                const float w = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
                const float h = SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
                Play_ScreenEffect(text.ToString().c_str(), 100.0f, w / 2.0f + 200.0f, -h / 2.0f, 0.0f);
            }
            break;
        case SCRIPT_HOLDBALL: {
            if (PlayBall_Get() == nullptr || world == nullptr || world->GetEffectRoot() == nullptr) break;
            CActor* holder = PlayBall_Holder();
            // The former holder is reset before the ball passes to this player, so it does not go
            // on acting as if it had the ball. The types listed are the only ones reset.
            if (holder != nullptr &&
                (holder->GetType() == ACTORTYPE_PLAYER || holder->GetType() == ACTORTYPE_KEEPER ||
                 holder->GetType() == ACTORTYPE_MAP_NPC))
                holder->ResetForKickOff();
            PlayBall_ResetState(this);
            CAction* control = GetAction(1);
            // Only a control action in "Cool" is moved on to "GetBall"; another one is left to
            // run.
            if (control != nullptr && OrvoString::Cmp(control->GetName(), "Cool") == 0)
                control->ActionQuitNext("GetBall");
            break;
        }
        case SCRIPT_AUTOPASS: {
            // The yaw comes in degrees and the sine and cosine need radians: 90 degrees gives the
            // direction (1, 0, 0).
            const float yaw = GetWorldMatrix().ToMat3().ToAngles().yaw * 3.14159265358979f / 180.0f;
            const OrvoVec3 d(std::sin(yaw), 0.0f, std::cos(yaw));
            // Flag 0 makes KickTo read the point as a place and not as a player id. KickTo
            // stretches a target nearer than 1.5 units to 10 units in the same direction; the
            // fallback, 5 units ahead, is beyond that and stays as given.
            if (const CPlayer* mate = MateAhead(*this, d))
                KickTo(mate->m_Position, 0);
            else
                KickTo(OrvoVec3(m_Position.x + 5.0f * d.x, m_Position.y, m_Position.z + 5.0f * d.z), 0);
            break;
        }
        case SCRIPT_AUTOSHOOT:
            // KickOrAttack uses neither the point nor the flag: the player's ball state and
            // permitted commands decide what happens.
            KickOrAttack(PointOf(command.m_Floats), 1);
            break;
        case SCRIPT_ADDDROPITEMS:
            // Ids pass through float, which holds whole numbers exactly up to 16777216.
            for (float id : Numbers(text)) AddDropItem(int32_t(id));
            break;
        case SCRIPT_ADDEQUIPITEMS:
            for (float id : Numbers(text)) TakeItem(CHeldItem{int32_t(id), 3});
            break;
        case SCRIPT_ADDSCORE:
            if (text.Cmp(u"BALL") == 0 && world != nullptr) world->CountMissionBall(this);
            break;
        case SCRIPT_USEITEM:
            UseItem(command.m_Int);
            break;
        case SCRIPT_USESA:
            UseSA(command.m_Int);
            break;
        case SCRIPT_USEUA:
            PlayerUseUA(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
            break;
        case SCRIPT_MOVETOTARGET:
            // The run goes to where the actor stands when the command is carried out.
            if (const CActor* actor = Named(text)) RunTo(actor->m_Position, 0);
            break;
        default:
            break;
    }
    return 0;
}

void CPlayer::Talk(const OrvoWString& parameter) {
    // An empty text closes the bubble and ends here, with no chat line and no pause.
    if (parameter.IsEmpty()) {
        m_Bubble.Show(false);
        return;
    }
    // The form is id@said@waits, and a part left out counts as 0. "120@0@1" shows text 120 in the
    // bubble and pauses the script, while plain "120" shows it and lets the script go on.
    const OrvoWStringVector parts = OrvoStringUtil::Split(parameter, OrvoWString(u"@"));
    const int32_t id = parts.empty() ? 0 : OrvoStringConverter::ToInt(parts[0].ToString());
    const bool said = parts.size() > 1 && OrvoStringConverter::ToInt(parts[1].ToString()) != 0;
    const bool waits = parts.size() > 2 && OrvoStringConverter::ToInt(parts[2].ToString()) != 0;
    const std::u16string found = GameShell().GetText(uint32_t(id));
    OrvoWString joined;
    for (const OrvoWString& field : OrvoStringUtil::Split(OrvoWString(found.c_str()), OrvoWString(u"^"))) {
        // In the bubble "^" breaks the line, so "Hi^there" becomes two lines; for the mission
        // display the pieces are joined with nothing between them. Testing `joined` keeps a line
        // break from coming first.
        if (!said && !joined.IsEmpty()) joined += u"\n";
        joined += field;
    }
    CActorWorld* world = World();
    const bool mission = world != nullptr && world->GetModeType() == MODE_MISSION;
    if (said) {
        // Outside a mission a said text has no display of its own, but it still reaches the chat
        // below.
        if (mission) world->ShowMissionSay(joined);
    } else {
        m_Bubble.Show(true);
        m_Bubble.SetText(joined);
    }
    ShowChat(joined, 1, m_nCharacterId);
    if (waits) {
        // The pause applies in every mode; only in a mission is the world also told who is
        // speaking.
        PauseScript();
        if (mission) world->SetMissionSpeaker(this);
    }
}

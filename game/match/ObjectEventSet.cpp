/*
 * Tests the events of a scripted scene object on each Update and runs the responses of those that
 * hold. Update picks a test by condition kind, the test checks the target, its contact with the
 * owner and the latch, and Fire walks the event's responses in order. Owner and mode must be set
 * first, since without both the tests do nothing. One latch serves the whole set, so events of
 * kinds 7, 8 and 9 affect each other and their order in the list matters. Registered effects hang
 * in the scene tree and are also listed by id, and their nodes keep that list current.
 */
#include "match/ObjectEventSet.h"

#include <algorithm>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"

namespace {

// The distance Pool restores between two positions that are closer than this.
constexpr float kPoolSeparation = 1.6f;
constexpr float kScreenEffectStrength = 50.0f;

// An effect a response registered under an id: the set owns it, and it tells the set when it
// goes with its parent first, so the set never holds a node that is gone.
class CRegisteredEffectNode : public CGameEffectNode {
public:
    // The node keeps a pointer to the set's map, so it must be gone before the map is.
    // Constructing it does not enter it; Effect does that once the node has a parent.
    CRegisteredEffectNode(const OrvoString& name, std::map<int32_t, OrvoNode*>* registry, int32_t id)
        : CGameEffectNode(name, false), m_pRegistry(registry), m_Id(id) {}
    ~CRegisteredEffectNode() override {
        if (m_pRegistry == nullptr) return;
        const auto found = m_pRegistry->find(m_Id);
        // The comparison with this keeps a node that was never entered from erasing an entry
        // another node holds under the same id.
        if (found != m_pRegistry->end() && found->second == this) m_pRegistry->erase(found);
    }
    CRegisteredEffectNode(const CRegisteredEffectNode&) = delete;
    CRegisteredEffectNode& operator=(const CRegisteredEffectNode&) = delete;

private:
    std::map<int32_t, OrvoNode*>* m_pRegistry;
    int32_t m_Id;
};

OrvoString Narrow(const OrvoWString& text) {
    return OrvoString(WideToUtf8(text.c_str()));
}

// The items of a text parameter, split at "," and ";".
OrvoStringVector Items(const CSceneScriptCommand& command) {
    return OrvoStringUtil::Split(Narrow(command.m_Text), OrvoString(",;"));
}

float Number(const OrvoStringVector& items, size_t index) {
    // An item that is not there counts as 0, so short parameter lists are accepted: "4,2" read as
    // a point is (4, 2, 0).
    return index < items.size() ? OrvoStringConverter::ToFloat(items[index]) : 0.0f;
}

bool IsUpdating(const OrvoNode* node) {
    return node != nullptr && node->IsUpdate();
}

}  // namespace

CObjectEventSet::CObjectEventSet() = default;

CObjectEventSet::~CObjectEventSet() {
    // Must run while m_Effects still exists, because the destructors of registered nodes search
    // that map.
    Clear();
}

void CObjectEventSet::Clear() {
    m_Events.clear();
    while (!m_Effects.empty()) {
        OrvoNode* effect = m_Effects.begin()->second;
        // The entry goes before the node is deleted, so the node's destructor finds nothing to
        // erase. begin() is read anew on each pass, so no iterator is used after its entry is
        // gone.
        m_Effects.erase(m_Effects.begin());
        delete effect;
    }
}

void CObjectEventSet::Update() {
    // A response may clear or reload the events: walk a copy.
    const std::vector<CScriptEvent> events = m_Events;
    // When a response clears the set, the events left in the copy are still tested in this pass.
    // Events added by a response wait for the next Update.
    for (const CScriptEvent& event : events) {
        switch (event.m_ConditionType) {
            case 0:
                TestKind0(event);
                break;
            case 1:
                TestKind1(event);
                break;
            case 2:
                TestKind2(event);
                break;
            case 3:
            case 4:
            case 5:
            case 6:
                TestNever(event);
                break;
            case 7:
                TestKind7(event);
                break;
            case 8:
                TestKind8(event);
                break;
            case 9:
                TestKind9(event);
                break;
            default:
                break;
        }
    }
}

// ---- Conditions ----

CMatchActor* CObjectEventSet::UpdatingActor(const CScriptEvent& event) const {
    CMatchActor* actor = m_pMode->FindNamedActor(event.m_ActorName.c_str());
    return actor != nullptr && IsUpdating(actor->GetNode()) ? actor : nullptr;
}

bool CObjectEventSet::ActionMatches(const CScriptEvent& event, const CMatchActor& actor) const {
    // An event without an action accepts whatever the actor is doing.
    return event.m_Action.IsEmpty() || event.m_Action == actor.GetActionName();
}

bool CObjectEventSet::TestKind0(const CScriptEvent& event) {
    if (!Ready()) return true;
    bool fires = false;
    switch (event.m_ActorType) {
        case 0:
            if (CMatchActor* actor = UpdatingActor(event))
                fires = m_pOwner->TestCollision(event.m_ActorName, false) && ActionMatches(event, *actor);
            break;
        case 1: {
            const CSceneObject* object = m_pMode->FindStageObject(event.m_ActorName.c_str());
            // The owner is excluded as its own target, so an event that names its own object does
            // not fire.
            fires = object != nullptr && object != m_pOwner && IsUpdating(object) &&
                    m_pOwner->TestCollision(event.m_ActorName, false);
            break;
        }
        case 3: {
            // The ball itself comes from the mode, but its contact is looked up under the event's
            // actor name, so the event has to carry the name the contact is reported with.
            CMatchBall* ball = m_pMode->GetBall();
            fires = ball != nullptr && IsUpdating(ball->GetNode()) &&
                    m_pOwner->TestCollision(event.m_ActorName, false);
            break;
        }
        default:
            break;
    }
    if (fires) Fire(event);
    return true;
}

// Actors and scene objects are tested here against the contact of this frame. Any other target
// type goes on to TestKind0, where the ball is tested against the pending contact.
bool CObjectEventSet::TestKind1(const CScriptEvent& event) {
    if (!Ready()) return true;
    if (event.m_ActorType == 0) {
        CMatchActor* actor = UpdatingActor(event);
        if (actor != nullptr && ActionMatches(event, *actor) &&
            m_pOwner->TestCollision(event.m_ActorName, true))
            Fire(event);
        return true;
    }
    if (event.m_ActorType == 1) {
        const CSceneObject* object = m_pMode->FindStageObject(event.m_ActorName.c_str());
        if (object != nullptr && object != m_pOwner && IsUpdating(object) &&
            m_pOwner->TestCollision(event.m_ActorName, true))
            Fire(event);
        return true;
    }
    return TestKind0(event);
}

bool CObjectEventSet::TestKind2(const CScriptEvent& event) {
    if (!Ready() || event.m_ActorType != 0) return true;
    CMatchActor* actor = UpdatingActor(event);
    // The count must be strictly below the limit: an actor holding 2 of 3 items can fire the
    // event, one holding 3 of 3 cannot.
    if (actor != nullptr && actor->GetHeldItemCount() < actor->GetMaxHeldItems() &&
        m_pOwner->TestCollision(event.m_ActorName, false) && ActionMatches(event, *actor))
        Fire(event);
    return true;
}

bool CObjectEventSet::TestNever(const CScriptEvent&) {
    return true;
}

bool CObjectEventSet::TestKind7(const CScriptEvent& event) {
    if (!Ready() || event.m_ActorType != 0) return true;
    CMatchActor* actor = UpdatingActor(event);
    const CMatchBall* ball = m_pMode->GetBall();
    // The latch makes this fire on entering only. While the carrier stays in contact the latch is
    // already set, and another event of kind 7 later in the same pass is held back as well.
    if (actor != nullptr && ball != nullptr && ball->GetHolder() == actor &&
        m_pOwner->TestCollision(event.m_ActorName, true) && !m_bLatch) {
        // Set before the responses run, so code they reach already sees the latch set. An event of
        // kind 9 later in the list fires in this same pass, one earlier in the list from the next
        // pass on.
        m_bLatch = true;
        Fire(event);
    }
    return true;
}

bool CObjectEventSet::TestKind8(const CScriptEvent& event) {
    if (!Ready() || event.m_ActorType != 0) return true;
    CMatchActor* actor = UpdatingActor(event);
    // The ball's holder is not asked: an actor who loses the ball while in contact still fires
    // this when the contact ends. The actor must exist and update, otherwise the latch stays set.
    if (actor != nullptr && !m_pOwner->TestCollision(event.m_ActorName, true) && m_bLatch) {
        m_bLatch = false;
        Fire(event);
    }
    return true;
}

bool CObjectEventSet::TestKind9(const CScriptEvent& event) {
    if (!Ready() || event.m_ActorType != 0) return true;
    // Needs no contact, only the named actor updating and the latch set, so it repeats on each
    // Update until an event of kind 8 clears the latch.
    if (UpdatingActor(event) != nullptr && m_bLatch) Fire(event);
    return true;
}

// ---- Responses ----

void CObjectEventSet::Fire(const CScriptEvent& event) {
    // The responses use the owner without testing it and rely on this check. The mode is not
    // checked here, so each response that needs it tests it itself.
    if (m_pOwner == nullptr) return;
    // Results are ignored: a response that returns false does not keep the following ones from
    // running.
    for (size_t i = 0; i < event.m_Responses.size(); ++i) {
        switch (event.m_Responses[i].m_Code) {
            case SCRIPT_RESPONSE_POOL:
                Pool(event, i);
                break;
            case SCRIPT_RESPONSE_ADDCOLOBJ:
                AddColObj(event, i);
                break;
            case SCRIPT_RESPONSE_EFFECT:
                Effect(event, i);
                break;
            case SCRIPT_RESPONSE_HIDEEFFECT:
                HideEffect(event, i);
                break;
            case SCRIPT_RESPONSE_SOUND:
                Sound(event, i);
                break;
            case SCRIPT_RESPONSE_HIDE:
                Hide(event, i);
                break;
            case SCRIPT_RESPONSE_MOVEBALLPOS:
                MoveBallPos(event, i);
                break;
            case SCRIPT_RESPONSE_MOVE_BALL_TO_PLAYER:
                MoveBallToPlayer(event, i);
                break;
            case SCRIPT_RESPONSE_SHOW_OBJ:
                ShowObj(event, i);
                break;
            case SCRIPT_RESPONSE_HIDE_OBJ:
                HideObj(event, i);
                break;
            case SCRIPT_RESPONSE_SHOW_OBJ_RANDOM:
                ShowObjRandom(event, i);
                break;
            case SCRIPT_RESPONSE_ADD_PLAYER_ITEM:
                AddPlayerItem(event, i);
                break;
            default:
                // Codes without a case here are left to the owner, which gets the whole command,
                // text included.
                m_pOwner->ExecuteCommand(event.m_Responses[i]);
                break;
        }
    }
}

// Moves one of the pair straight away from the other until they are kPoolSeparation apart. Against
// an actor the owner gives way; against a scene object that object does. Other target types, the
// ball among them, are refused.
bool CObjectEventSet::Pool(const CScriptEvent& event, size_t) {
    if (m_pMode == nullptr) return false;
    CSceneObject* moved = nullptr;
    OrvoVec3 other(0.0f, 0.0f, 0.0f);
    float sign = 1.0f;
    if (event.m_ActorType == 0) {
        CMatchActor* actor = m_pMode->FindNamedActor(event.m_ActorName.c_str());
        if (actor == nullptr) return false;
        other = actor->GetPosition();
        moved = m_pOwner;
    } else if (event.m_ActorType == 1) {
        CSceneObject* object = m_pMode->FindStageObject(event.m_ActorName.c_str());
        if (object == nullptr || object == m_pOwner) return false;
        other = object->GetWorldPosition();
        moved = object;
        // The offset below points from the target to the owner, so moving the target away means
        // following it backwards.
        sign = -1.0f;
    } else {
        return false;
    }
    const OrvoVec3 own = m_pOwner->GetWorldPosition();
    const OrvoVec3 d(own.x - other.x, own.y - other.y, own.z - other.z);
    const float lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
    // Two equal positions give no direction to push along, and the inverse root of 0 has no usable
    // value. Written as a negation, the test also rejects NaN.
    if (!(lengthSquared > 0.0f)) return false;
    const float inverse = OrvoMath::InvSqrt(lengthSquared);
    const float length = lengthSquared * inverse;
    if (length >= kPoolSeparation) return true;
    // The inverse turns the offset into a unit vector, so the shift is exactly the missing
    // distance. With the owner at x 0.8 and an actor at 0, the length is 0.8, the inverse 1.25 and
    // push 1.0; the owner moves by 0.8 to 1.6.
    const float push = (kPoolSeparation - length) * inverse * sign;
    moved->WTranslate(d.x * push, d.y * push, d.z * push);
    // Comes after the push, so the field limit has the last word, even where that leaves the two
    // closer than the separation.
    moved->ClampToField();
    return true;
}

// Reports a contact under the event's actor name, the same name the tests hand to TestCollision.
// The actor or ball must exist; scene objects are not supported as targets.
bool CObjectEventSet::AddColObj(const CScriptEvent& event, size_t) {
    if (m_pMode == nullptr) return false;
    if (event.m_ActorType == 0 && m_pMode->FindNamedActor(event.m_ActorName.c_str()) != nullptr) {
        m_pOwner->ReportCollision(event.m_ActorName);
        return true;
    }
    if (event.m_ActorType == 3 && m_pMode->GetBall() != nullptr) {
        m_pOwner->ReportCollision(event.m_ActorName);
        return true;
    }
    return false;
}

bool CObjectEventSet::Effect(const CScriptEvent& event, size_t index) {
    const OrvoStringVector items = Items(event.m_Responses[index]);
    const size_t count = items.size();
    // The item count selects the form: name; name and angle; name, x, y, z and angle; the same
    // plus an id; and a seventh item for the screen form. Counts of 3 and 4 fit none of these.
    if (count != 1 && count != 2 && count != 5 && count != 6 && count != 7) return false;
    const bool registered = count == 6 || count == 7;
    const int32_t id = registered ? OrvoStringConverter::ToInt(items[5]) : 0;
    // Only the first effect under an id is entered. While it lives, a further one with that id is
    // created unregistered, so HideEffect does not reach it.
    const bool enter = registered && m_Effects.count(id) == 0;
    CGameEffectNode* node =
        enter ? new CRegisteredEffectNode(items[0], &m_Effects, id) : new CGameEffectNode(items[0], true);
    // The seventh item is only counted, not read. In this form the position and angle items are
    // ignored too, and the node goes to a fixed place: 85 left of the right edge, so x is 715 at a
    // width of 800.
    if (count == 7) {
        OrvoNode* root = m_pMode != nullptr ? m_pMode->Scene().Get2DEffectRoot() : nullptr;
        if (root == nullptr) {
            delete node;
            return false;
        }
        root->AddChild(node);
        node->SetStrength(kScreenEffectStrength);
        const float width = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
        node->WTranslate(width - 85.0f, -110.0f, 0.0f);
    } else {
        OrvoHierarchy* parent = m_pOwner->GetParent();
        if (parent == nullptr) {
            // Until a parent takes the node, this function owns it and must delete it on failure.
            // It is not in the map yet, so its destructor leaves the map alone.
            delete node;
            return false;
        }
        parent->AddChild(node);
        if (count == 1 || count == 2) {
            const OrvoVec3 at = m_pOwner->GetWorldPosition();
            // Angles in the text are degrees: 90 becomes about 1.571 radians.
            if (count == 2) node->RotateY(Number(items, 1) * OrvoMath::M_DEG2RAD);
            node->WTranslate(at.x, at.y, at.z);
        } else {
            node->RotateY(Number(items, 4) * OrvoMath::M_DEG2RAD);
            node->WTranslate(Number(items, 1), Number(items, 2), Number(items, 3));
        }
    }
    // Entered last, after every early return, so the map never lists a node that failed to get a
    // parent.
    if (enter) m_Effects[id] = node;
    return true;
}

bool CObjectEventSet::HideEffect(const CScriptEvent& event, size_t index) {
    const int32_t id = OrvoStringConverter::ToInt(Narrow(event.m_Responses[index].m_Text));
    const auto found = m_Effects.find(id);
    if (found == m_Effects.end()) return false;
    OrvoNode* effect = found->second;
    // Removed from the map first: deleting the node while its entry remained would let the
    // destructor erase it and leave this iterator invalid.
    m_Effects.erase(found);
    delete effect;
    return true;
}

bool CObjectEventSet::Sound(const CScriptEvent& event, size_t index) {
    const OrvoWString& text = event.m_Responses[index].m_Text;
    // Empty text selects the default sound, and one other name is accepted. Anything else plays
    // nothing and returns false.
    const char* stem = text.IsEmpty() ? "ACA_GetItem" : text == u"ITM_Balloon" ? "ITM_Balloon" : nullptr;
    if (stem == nullptr) return false;
    const OrvoVec3 at = m_pOwner->GetWorldPosition();
    MatchSound_Play3D(stem, at);
    return true;
}

bool CObjectEventSet::Hide(const CScriptEvent&, size_t) {
    m_pOwner->SetShown(false);
    return true;
}

void CObjectEventSet::MoveBallTo(const OrvoVec3& point) {
    CMatchBall* ball = m_pMode != nullptr ? m_pMode->GetBall() : nullptr;
    if (ball == nullptr) return;
    OrvoNode* node = ball->GetNode();
    // Clears the old transform first, because Translate moves the node from where it is and the
    // point is meant as the full position.
    if (node != nullptr) node->Identity();
    ball->SetKick(0.0f, 0.0f, 0.0f, 0.0f);
    ball->Stop();
    // The previous position is set to the target as well, so the jump does not look like movement
    // from the old place.
    ball->SetPreviousPosition(point);
    if (node != nullptr) node->Translate(point.x, point.y, point.z);
}

bool CObjectEventSet::MoveBallPos(const CScriptEvent& event, size_t index) {
    const OrvoStringVector items = Items(event.m_Responses[index]);
    MoveBallTo(OrvoVec3(Number(items, 0), Number(items, 1), Number(items, 2)));
    return true;
}

bool CObjectEventSet::MoveBallToPlayer(const CScriptEvent& event, size_t index) {
    // The actor is looked up in the mission mode, not in m_pMode, while MoveBallTo takes the ball
    // from m_pMode. If the mode or the name is not found, the ball goes to the origin.
    CMatchMode* mission = CMatchMode::ForType(MODE_MISSION);
    CMatchActor* actor = mission != nullptr
                             ? mission->FindCharacterByName(Narrow(event.m_Responses[index].m_Text).c_str())
                             : nullptr;
    MoveBallTo(actor != nullptr ? actor->GetPosition() : OrvoVec3(0.0f, 0.0f, 0.0f));
    return true;
}

bool CObjectEventSet::ShowObj(const CScriptEvent& event, size_t index) {
    // The object is named by the response's text, so it can differ from the target that made the
    // event fire.
    CSceneObject* object = m_pMode != nullptr
                               ? m_pMode->FindStageObject(Narrow(event.m_Responses[index].m_Text).c_str())
                               : nullptr;
    if (object == nullptr) return false;
    object->SetShown(true);
    return true;
}

bool CObjectEventSet::HideObj(const CScriptEvent& event, size_t index) {
    CSceneObject* object = m_pMode != nullptr
                               ? m_pMode->FindStageObject(Narrow(event.m_Responses[index].m_Text).c_str())
                               : nullptr;
    if (object == nullptr) return false;
    object->SetShown(false);
    return true;
}

// Shows one of the listed objects that are hidden now, chosen by one draw of the shared match
// generator; nothing (and no draw) when every listed object shows or none exists.
bool CObjectEventSet::ShowObjRandom(const CScriptEvent& event, size_t index) {
    if (m_pMode == nullptr) return false;
    std::vector<CSceneObject*> hidden;
    for (const OrvoString& name : Items(event.m_Responses[index])) {
        CSceneObject* object = m_pMode->FindStageObject(name.c_str());
        // An object listed twice is kept once, so repeating a name does not raise its chance.
        if (object != nullptr && !object->IsRender() &&
            std::find(hidden.begin(), hidden.end(), object) == hidden.end())
            hidden.push_back(object);
    }
    if (hidden.empty()) return false;
    // The remainder picks by list order: with two hidden objects, a draw of 7 gives index 1, the
    // second. Peers agree only if the same objects are hidden on each of them.
    hidden[size_t(Match_Random()) % hidden.size()]->SetShown(true);
    return true;
}

bool CObjectEventSet::AddPlayerItem(const CScriptEvent& event, size_t index) {
    // Only an actor can receive an item. Room for it is not tested here; kind 2 is the condition
    // that compares the held count with the limit.
    if (m_pMode == nullptr || event.m_ActorType != 0) return false;
    CMatchActor* actor = m_pMode->FindNamedActor(event.m_ActorName.c_str());
    if (actor == nullptr) return false;
    actor->TakeItem(OrvoStringConverter::ToInt(Narrow(event.m_Responses[index].m_Text)), 3);
    return true;
}

/*
 * Forwards the match stage's calls to the real actors and translates where the two sides differ,
 * as in item records, narrowed counts and wide names. Controls for a player go into its inbox,
 * while direct uses of abilities and items call the player at once. The ball knows its holder only
 * as an actor, so its link asks a finder for the matching link. The links use their actor pointers
 * unchecked, so an actor must exist for as long as its link is called.
 */
#include "modes/ActorLinks.h"

#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"

// ---- Any actor ----

template <class Interface>
OrvoNode* CActorLink<Interface>::GetNode() {
    return m_pActor;
}

template <class Interface>
const OrvoVec3& CActorLink<Interface>::GetPosition() const {
    return m_pActor->m_Position;
}

template <class Interface>
float CActorLink<Interface>::GetHeading() const {
    return m_pActor->m_fHeading;
}

// A player answers with its own team; any other actor answers with the side it belongs to. The
// type check is what makes the static cast valid.
template <class Interface>
int32_t CActorLink<Interface>::GetTeam() const {
    const CPlayer* player =
        m_pActor->GetType() == ACTORTYPE_PLAYER ? static_cast<const CPlayer*>(m_pActor) : nullptr;
    return player != nullptr ? player->GetTeam() : m_pActor->m_Side;
}

template <class Interface>
int32_t CActorLink<Interface>::GetBallState() const {
    return m_pActor->m_BallState;
}

template <class Interface>
int32_t CActorLink<Interface>::GetActorType() const {
    return m_pActor->GetType();
}

// Only the action in slot 0 is named; without one the name is empty.
template <class Interface>
OrvoString CActorLink<Interface>::GetActionName() const {
    const CAction* action = m_pActor->GetAction(0);
    return action != nullptr ? OrvoString(action->GetName()) : OrvoString();
}

template <class Interface>
OrvoAABB CActorLink<Interface>::GetWorldBox() const {
    return m_pActor->GetWorldBox();
}

template <class Interface>
int32_t CActorLink<Interface>::GetHeldItemCount() const {
    return m_pActor->GetHeldItemCount();
}

template <class Interface>
int32_t CActorLink<Interface>::GetMaxHeldItems() const {
    return m_pActor->m_HeldItemLimit;
}

template <class Interface>
void CActorLink<Interface>::TakeItem(int32_t itemId, int32_t count) {
    CHeldItem item;
    item.m_ItemId = itemId;
    item.m_Count = count;
    m_pActor->TakeItem(item);
}

// The member bodies are in this source file, so each interface needs its instantiation here; a
// link for a further interface would otherwise fail to link.
template class CActorLink<CMatchPlayer>;
template class CActorLink<CMatchBall>;
template class CActorLink<CMatchKeeper>;
template class CActorLink<CMatchActor>;

// ---- The field player ----

CPlayerLink::CPlayerLink(CPlayer* player) : CActorLink<CMatchPlayer>(player), m_pPlayer(player) {}

int32_t CPlayerLink::GetPitchSide() const {
    return m_pPlayer->m_nPitchSide;
}

void CPlayerLink::AddControl(const CNetCommand& command) {
    m_pPlayer->Inbox().AddControl(command);
}

void CPlayerLink::AddAbilityControl(const uint8_t record[8]) {
    m_pPlayer->Inbox().AddSAControl(record);
}

void CPlayerLink::AddItemControl(const uint8_t record[8]) {
    m_pPlayer->Inbox().AddItemControl(record);
}

void CPlayerLink::UseSpecialAbility(int32_t id) {
    m_pPlayer->UseSA(id);
}

void CPlayerLink::UseUltimate(const OrvoVec3& /*target*/, int32_t /*value*/) {
    // The ultimate goes through the frame's control record (kind 16); a direct use starts the
    // player's ultimate command the same way.
    CNetCommand command;
    // The target and value passed in are not used: the record carries a zero point and a zero
    // value, along with the player's slot.
    const float point[3] = {0.0f, 0.0f, 0.0f};
    command.Set(0, 16, m_pPlayer->GetSlot(), point, 0);
    m_pPlayer->Inbox().AddControl(command);
}

bool CPlayerLink::CanUseItem() const {
    return m_pPlayer->CanUseItem();
}

// On false both outputs stay as the caller left them.
bool CPlayerLink::GetFirstItem(int32_t& itemId, uint8_t& value) const {
    const CHeldItem* item = m_pPlayer->GetHeldItem(0);
    if (item == nullptr) return false;
    itemId = item->m_ItemId;
    // The count is cut to eight bits, so 255 is the highest that arrives intact; 300 would read as
    // 44.
    value = uint8_t(item->m_Count);
    return true;
}

uint8_t CPlayerLink::UseItem(int32_t itemId) {
    return uint8_t(m_pPlayer->UseItem(itemId));
}

float CPlayerLink::GetCharge() const {
    return m_pPlayer->m_fCharge;
}

void CPlayerLink::TakeActionRecord(const CPlayerActionRecord& /*record*/) {}

// ---- The ball ----

CBallLink::CBallLink(CBall* ball, Finder finder, void* context)
    : CActorLink<CMatchBall>(ball), m_pBall(ball), m_Finder(finder), m_pContext(context) {}

// The finder is asked only when there is a holder, so it never receives null from here;
// GetReferenceActor does the same with the last toucher.
CMatchActor* CBallLink::GetHolder() const {
    return m_pBall->m_pHolder != nullptr ? m_Finder(m_pContext, m_pBall->m_pHolder) : nullptr;
}

CMatchActor* CBallLink::GetReferenceActor() const {
    return m_pBall->m_pLastToucher != nullptr ? m_Finder(m_pContext, m_pBall->m_pLastToucher) : nullptr;
}

// Only power and angle reach the ball; height and spin are dropped.
void CBallLink::SetKick(float power, float angle, float /*height*/, float /*spin*/) {
    m_pBall->SetKick(power, angle, 0);
}

void CBallLink::Stop() {
    m_pBall->Stop();
}

void CBallLink::SetPreviousPosition(const OrvoVec3& position) {
    m_pBall->m_PrevPosition = position;
}

// ---- The goalkeeper ----

CKeeperLink::CKeeperLink(CGoalKeeper* keeper) : CActorLink<CMatchKeeper>(keeper) {}

OrvoWString CKeeperLink::GetKeeperName() const {
    const OrvoString& name = m_pActor->GetActorName();
    std::u16string wide;
    // Each byte becomes one character of the same value. The cast to unsigned keeps bytes above
    // 0x7F from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9. A name in a multi-byte
    // encoding would come out as one character per byte.
    for (const char* c = name.c_str(); *c != '\0'; ++c) wide += char16_t(static_cast<unsigned char>(*c));
    return OrvoWString(wide.c_str());
}

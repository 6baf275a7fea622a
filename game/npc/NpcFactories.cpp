/*
 * Runs NPC actions whose behaviour comes from table rows of function pointers, and fills the
 * factories that create actions, map NPCs and map tasks by name. CNpcAction forwards each stage of
 * its life to its row and offers the row functions helpers for clip timing and for moving on to
 * the next action. Each factory is built on the first call of its Instance(), and its constructor
 * registers the table rows, so the names are in place before a caller gets the reference.
 */
#include "npc/NpcFactories.h"

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActionOwner.h"
#include "npc/MapCharacter.h"
#include "npc/MissionNpc.h"

// ---- CNpcAction ----

CNpcAction::CNpcAction(CActionOwner* owner, const CNpcActionRow& row) : CAction(owner), m_Row(row) {
    m_pFactory = owner != nullptr ? owner->GetFactory() : nullptr;
}

CNpcAction::~CNpcAction() {
    // The row's teardown runs before m_pOwned is released, so it can still reach the owned object.
    if (m_Row.m_pTeardown != nullptr) m_Row.m_pTeardown(*this);
    m_pOwned.reset();
}

void CNpcAction::EntryAction() {
    // A null pointer in a row means the action does nothing at that stage; the other stages follow
    // the same rule.
    if (m_Row.m_pEntry != nullptr) m_Row.m_pEntry(*this);
}

void CNpcAction::Step(float dt) {
    if (m_Row.m_pStep != nullptr) m_Row.m_pStep(*this, dt);
}

void CNpcAction::QuitAction() {
    if (m_Row.m_pQuit != nullptr) m_Row.m_pQuit(*this);
}

void CNpcAction::OnRelease() {
    if (m_Row.m_pRelease != nullptr) m_Row.m_pRelease(*this);
}

bool CNpcAction::ClipStopped() const {
    // Without an actor or controller the clip counts as stopped, so an action waiting for its end
    // does not wait forever.
    return m_pActor == nullptr || m_pActor->m_pAnimController == nullptr ||
           m_pActor->m_pAnimController->IsStop();
}

float CNpcAction::ClipTime() const {
    return m_pActor != nullptr && m_pActor->m_pAnimController != nullptr
               ? m_pActor->m_pAnimController->GetTime()
               : 0.0f;
}

bool CNpcAction::ClipPassed(float moment) const {
    // True while the moment lies after the actor's stored timer and not after the clip's present
    // time. With a timer of 0.48, a clip time of 0.52 and a moment of 0.5 it holds; once the timer
    // is 0.52 it no longer does. The timer is not advanced here.
    return m_pActor != nullptr && m_pActor->m_fClipTimer < moment && ClipTime() >= moment;
}

// Null from ActionQuitNext is handed on, and the parameter is then dropped.
CAction* CNpcAction::Next(const char* name, const OrvoString& parameter) {
    CAction* next = ActionQuitNext(name);
    if (next != nullptr) next->SetParameter(parameter);
    return next;
}

// Numbers travel as text; the receiving action turns them back with ParameterInt.
CAction* CNpcAction::Next(const char* name, int32_t parameter) {
    return Next(name, OrvoStringConverter::ToString(parameter));
}

int32_t CNpcAction::ParameterInt() const {
    return OrvoStringConverter::ToInt(GetParameter());
}

// ---- The factories ----

CNpcActionFactory* CNpcActionFactory::s_pSingleton = nullptr;

CNpcActionFactory& CNpcActionFactory::Instance() {
    static CNpcActionFactory factory;
    return factory;
}

CNpcActionFactory::CNpcActionFactory() : CActionFactory(true) {
    // Set before the rows are registered, so the pointer is already valid while that code runs.
    s_pSingleton = this;
    Npc_RegisterRows<kTrainingActions>(*this, std::make_index_sequence<kTrainingActionCount>());
    Npc_RegisterRows<kMexicoActions>(*this, std::make_index_sequence<kMexicoActionCount>());
    Npc_RegisterRows<kShaolinActions>(*this, std::make_index_sequence<kShaolinActionCount>());
    Npc_RegisterRows<kHanRiverActions>(*this, std::make_index_sequence<kHanRiverActionCount>());
    Npc_RegisterRows<kPassersActions>(*this, std::make_index_sequence<kPassersActionCount>());
    MissionNpc_RegisterActions(*this);
}

CNpcActionFactory::~CNpcActionFactory() {
    s_pSingleton = nullptr;
}

CSpectatorActionFactory& CSpectatorActionFactory::Instance() {
    static CSpectatorActionFactory factory;
    return factory;
}

CSpectatorActionFactory::CSpectatorActionFactory() : CActionFactory(true) {
    Npc_RegisterRows<kSpectatorActions>(*this, std::make_index_sequence<kSpectatorActionCount>());
}

CMapNpcFactory& CMapNpcFactory::Instance() {
    static CMapNpcFactory factory;
    return factory;
}

namespace {

// Each row of the characters' table through a creator of its own, which hands the row on.
template <size_t I>
CMapNpc* CreateCharacter(void* desc) {
    // The creator receives only the description, so the row's index is built into the function as
    // a template argument.
    const CMapCharacterRow& row = kMapCharacters[I];
    // The cast is unchecked: desc must point to a CMapNpcDesc.
    const CMapNpcDesc& d = *static_cast<const CMapNpcDesc*>(desc);
    return row.m_pCreate != nullptr ? row.m_pCreate(d, row) : new CMapCharacter(d, row);
}
// Expands to one Register call per row, in table order.
template <size_t... I>
void RegisterCharacters(CMapNpcFactory& factory, std::index_sequence<I...>) {
    (factory.Register(kMapCharacters[I].m_pName, &CreateCharacter<I>), ...);
}

}  // namespace

CMapNpcFactory::CMapNpcFactory() {
    RegisterCharacters(*this, std::make_index_sequence<kMapCharacterCount>());
    // Mission kinds bring their own creators, so a plain loop is enough here.
    for (size_t i = 0; i < kMissionKindCount; ++i)
        Register(kMissionKinds[i].m_pName, kMissionKinds[i].m_pCreate);
}

CMapTaskFactory& CMapTaskFactory::Instance() {
    static CMapTaskFactory factory;
    return factory;
}

CMapTaskFactory::CMapTaskFactory() {
    for (size_t i = 0; i < kMapTaskRowCount; ++i)
        Register(kMapTaskRows[i].m_pName, kMapTaskRows[i].m_pCreate);
}

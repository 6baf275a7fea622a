/*
 * Keeps a group of actors in two places: as children of a scene node, which settles ownership, and
 * in a vector, which gives order and lookup. Add enters an actor in both, RemoveDead takes the
 * dead out, and the group calls walk the vector in the order of adding.
 */
#include "actor/ActorList.h"

#include "Object/OrvoNode.h"
#include "actor/Actor.h"
#include "actor/ItemActors.h"

CActorList::CActorList(const OrvoString& name) : m_pNode(new OrvoNode(name)) {}

CActorList::~CActorList() {
    m_Members.clear();
    // One child at a time: a member's markers may hang beside it under the list's node, and a
    // member deletes its markers itself, which it can do safely only while they are still linked.
    while (OrvoHierarchy* child = m_pNode->GetChild(0u)) delete child;
    delete m_pNode;
}

void CActorList::ResetAll() {
    for (CActor* member : m_Members) member->ResetForKickOff();
}

void CActorList::Add(CActor* actor) {
    if (actor == nullptr) return;
    m_pNode->AddChild(actor);
    m_Members.push_back(actor);
    // The number is not an index: after numbers 0 and 1 are given and the first member is removed,
    // the next actor gets number 2 at index 1.
    actor->m_ListNumber = m_NextNumber++;
}

void CActorList::RemoveDead() {
    for (size_t i = 0; i < m_Members.size();) {
        CActor* member = m_Members[i];
        if (member->m_bAlive) {
            ++i;
            continue;
        }
        const int32_t type = member->GetType();
        // The cast below holds only for these two types. The spawner is told while the member
        // still exists.
        if (type == ACTORTYPE_ITEM_ACTOR || type == ACTORTYPE_ITEM_PHYSICS) {
            if (CActor* spawner = static_cast<CItemActor*>(member)->m_pSpawner)
                spawner->OnSpawnedRemoved(member);
        }
        // The next member slides into slot i, so i stays. Erasing before the delete keeps a
        // dangling pointer out of the list while the destructor runs.
        m_Members.erase(m_Members.begin() + std::ptrdiff_t(i));
        delete member;
    }
}

CActor* CActorList::Get(int32_t index) const {
    if (index < 0 || index >= int32_t(m_Members.size())) return nullptr;
    return m_Members[size_t(index)];
}

CActor* CActorList::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    // Of members sharing a name, the earliest added is found.
    for (CActor* member : m_Members)
        if (member->GetActorName().Cmp(name) == 0) return member;
    return nullptr;
}

void CActorList::SaveAll() {
    for (CActor* member : m_Members) member->SaveState();
}

void CActorList::RestoreAll() {
    for (CActor* member : m_Members) member->RestoreState();
}

void CActorList::StopScriptAll() {
    for (CActor* member : m_Members) member->StopScript();
}

uint64_t CActorList::HashState(uint64_t hash) const {
    for (const CActor* member : m_Members) hash = member->HashState(hash);
    return hash;
}

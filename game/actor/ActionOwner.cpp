/*
 * Keeps an actor's running actions in a packed list of slots with a name index beside it, and
 * steps them once per frame. A change to a slot has to reach the index too, so adding, removing
 * and replacing each touch both. UpdateActions is where finished actions are replaced or dropped
 * and their chains freed.
 */
#include "actor/ActionOwner.h"

#include "actor/Action.h"

// ---- CActorPose ----

void CActorPose::SaveState() {
    m_SavedPrevPosition = m_PrevPosition;
    m_SavedPosition = m_Position;
    m_fSavedPrevHeading = m_fPrevHeading;
    m_fSavedHeading = m_fHeading;
}

void CActorPose::RestoreState() {
    m_PrevPosition = m_SavedPrevPosition;
    m_Position = m_SavedPosition;
    m_fPrevHeading = m_fSavedPrevHeading;
    m_fHeading = m_fSavedHeading;
}

// ---- CActionOwner ----

CActionOwner::CActionOwner() : m_NameIndex(1024, 1024) {}

CActionOwner::~CActionOwner() {
    // Every slot action hears OnRelease while all of them still exist. The list is then emptied
    // before the deletion, so a lookup made from an action's destructor finds no slot.
    for (CAction* action : m_Slots) action->OnRelease();
    std::vector<CAction*> slots;
    slots.swap(m_Slots);
    // The slots' chains may share actions (a return action rides along several links).
    CAction::DeleteActionChains(slots);
    m_NameIndex.Free();
}

int32_t CActionOwner::NameHash(const char* name) {
    uint32_t hash = 0;
    if (name == nullptr) return 0;
    // For "AB" this gives 119 · 65 + 120 · 66 = 15655. The sum is unsigned, so a long name wraps
    // without undefined behaviour.
    for (uint32_t i = 0; name[i] != '\0'; ++i)
        hash += (i + 119u) * uint32_t(int32_t(static_cast<signed char>(name[i])));
    return int32_t(hash);
}

CAction* CActionOwner::GetAction(int32_t i) const {
    if (i < 0 || i >= int32_t(m_Slots.size())) return nullptr;
    return m_Slots[size_t(i)];
}

CAction* CActionOwner::FindAction(const char* name) const {
    if (name == nullptr || m_Slots.empty()) return nullptr;
    for (int i = m_NameIndex.First(NameHash(name)); i != -1; i = m_NameIndex.Next(i)) {
        if (i < 0 || i >= int32_t(m_Slots.size())) break;
        if (OrvoString::Cmp(m_Slots[size_t(i)]->GetName(), name) == 0) return m_Slots[size_t(i)];
    }
    return nullptr;
}

CAction* CActionOwner::AddAction(const char* name) {
    if (CAction* found = FindAction(name)) return found;
    if (m_pFactory == nullptr) return nullptr;
    CAction* action = m_pFactory->Create(name, this);
    if (action != nullptr) AppendSlot(action);
    return action;
}

void CActionOwner::AppendSlot(CAction* action) {
    if (m_Slots.size() == m_Slots.capacity()) {
        // Rounds up to the next multiple of 16 above the old capacity: 0 gives 16, 16 gives 32 and
        // 20 gives 32.
        const size_t capacity =
            m_Slots.capacity() + kSlotGrowth - (m_Slots.capacity() + kSlotGrowth) % kSlotGrowth;
        m_Slots.reserve(capacity);
    }
    m_Slots.push_back(action);
    m_NameIndex.Add(NameHash(action->GetName()), int32_t(m_Slots.size()) - 1);
}

void CActionOwner::RemoveSlot(int32_t slot) {
    // The hash needs the action's name, so this comes before the erase and the action must still
    // exist.
    m_NameIndex.RemoveIndex(NameHash(m_Slots[size_t(slot)]->GetName()), slot);
    m_Slots.erase(m_Slots.begin() + slot);
}

void CActionOwner::UpdateActions(float dt) {
    int32_t j = 0;
    int32_t handOvers = 0;
    while (j < int32_t(m_Slots.size())) {
        CAction* action = m_Slots[size_t(j)];
        // j moves on here but stays put after most hand-overs and after a removal, as the slot
        // then holds an action not yet stepped.
        if (action->Update(dt) != CAction::STATE_END) {
            ++j;
            handOvers = 0;
            continue;
        }
        CAction* next = action->GetNextAction();
        if (next != nullptr) {
            CAction* running = FindAction(next->GetName());
            // A successor with the finished action's own name is let in: the one found is then the
            // action that is leaving.
            if (running == nullptr || running == action) {
                m_NameIndex.Remove(NameHash(action->GetName()), j);
                m_NameIndex.Add(NameHash(next->GetName()), j);
                m_Slots[size_t(j)] = next;
                CAction::DeleteActionChain(action, next);
                // The successor enters and steps this frame, unless the slot has already been
                // handed on too often in it.
                if (++handOvers >= kMaxHandOversPerFrame) {
                    ++j;
                    handOvers = 0;
                }
                continue;
            }
        }
        RemoveSlot(j);
        // With nothing kept, a successor turned away above is deleted with the rest of the chain.
        CAction::DeleteActionChain(action, nullptr);
        handOvers = 0;
    }
}

void CActionOwner::ResetActions() {
    for (CAction* action : m_Slots) {
        action->SetNextAction("");
        action->SetState(CAction::STATE_END);
    }
}

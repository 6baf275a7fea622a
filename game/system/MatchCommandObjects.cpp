/*
 * Keeps one command object per channel in a part of the game context. Objects enter themselves in
 * the list when constructed and withdraw when destroyed, so ForChannel needs no separate
 * registration. Ownership is tracked apart from the list, which lets Destroy delete only what
 * Create made.
 */
#include "system/MatchCommandObjects.h"

#include <memory>

#include "state/GameContext.h"

namespace {

// The game's object of each channel, and what MatchCommandObjects_Create made (its Destroy, or
// the game's end, deletes them).
struct CCommandObjects {
    // Not owning: an entry may point to an object made elsewhere, while m_pMade holds those made
    // here.
    CMatchCommandObject* m_pObjects[kMatchCommandChannels] = {};
    std::unique_ptr<CMatchCommandObject> m_pMade[kMatchCommandChannels];
};

CCommandObjects& Objects() {
    return OrvoGameContext().Part<CCommandObjects>();
}

}  // namespace

CMatchCommandObject::CMatchCommandObject(uint32_t channel) : m_Channel(channel) {
    if (channel < kMatchCommandChannels && Objects().m_pObjects[channel] == nullptr)
        Objects().m_pObjects[channel] = this;
}

CMatchCommandObject::~CMatchCommandObject() {
    // One deleted with the game's parts finds no list to withdraw from.
    CCommandObjects* objects = OrvoGameContext().FindPart<CCommandObjects>();
    // Only the listed object clears the entry; a second object of the same channel leaves the
    // first in place.
    if (objects != nullptr && m_Channel < kMatchCommandChannels && objects->m_pObjects[m_Channel] == this)
        objects->m_pObjects[m_Channel] = nullptr;
}

const char* CMatchCommandObject::GetKindName() const {
    static const char* const kNames[kMatchCommandChannels] = {"Control", "SpecialAction", "Item"};
    return m_Channel < kMatchCommandChannels ? kNames[m_Channel] : "";
}

CMatchCommandObject* CMatchCommandObject::ForChannel(uint32_t channel) {
    const CCommandObjects* objects = OrvoGameContext().FindPart<CCommandObjects>();
    return objects != nullptr && channel < kMatchCommandChannels ? objects->m_pObjects[channel] : nullptr;
}

void MatchCommandObjects_Create() {
    // The constructor fills m_pObjects, so a channel already served is skipped.
    for (uint32_t channel = 0; channel < kMatchCommandChannels; ++channel)
        if (Objects().m_pObjects[channel] == nullptr)
            Objects().m_pMade[channel] = std::make_unique<CMatchCommandObject>(channel);
}

void MatchCommandObjects_Destroy() {
    CCommandObjects& objects = Objects();
    // The test compares before it decrements, so the unsigned counter visits 2, 1, 0 and stops
    // without wrapping.
    for (uint32_t channel = kMatchCommandChannels; channel-- > 0;) objects.m_pMade[channel].reset();
}

#include "system/MatchCommandObjects.h"

namespace {

CMatchCommandObject* g_pObjects[kMatchCommandChannels] = {};
// What MatchCommandObjects_Create made (and its Destroy deletes).
CMatchCommandObject* g_pMade[kMatchCommandChannels] = {};

}  // namespace

CMatchCommandObject::CMatchCommandObject(uint32_t channel) : m_Channel(channel) {
    if (channel < kMatchCommandChannels && g_pObjects[channel] == nullptr) g_pObjects[channel] = this;
}

CMatchCommandObject::~CMatchCommandObject() {
    if (m_Channel < kMatchCommandChannels && g_pObjects[m_Channel] == this) g_pObjects[m_Channel] = nullptr;
}

const char* CMatchCommandObject::GetKindName() const {
    static const char* const kNames[kMatchCommandChannels] = {"Control", "SpecialAction", "Item"};
    return m_Channel < kMatchCommandChannels ? kNames[m_Channel] : "";
}

CMatchCommandObject* CMatchCommandObject::ForChannel(uint32_t channel) {
    return channel < kMatchCommandChannels ? g_pObjects[channel] : nullptr;
}

void MatchCommandObjects_Create() {
    for (uint32_t channel = 0; channel < kMatchCommandChannels; ++channel)
        if (g_pObjects[channel] == nullptr) g_pMade[channel] = new CMatchCommandObject(channel);
}

void MatchCommandObjects_Destroy() {
    for (uint32_t channel = kMatchCommandChannels; channel-- > 0;) {
        delete g_pMade[channel];
        g_pMade[channel] = nullptr;
    }
}

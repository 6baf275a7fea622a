/*
 * Finds a stem by searching the sound table's groups in order, then passes the group id and index
 * found to the sound manager. The two play functions share that search and differ only in the
 * manager call they end with.
 */
#include "match/MatchSound.h"

#include <cstring>

#include "system/SoundManager.h"

namespace {

bool Locate(const char* stem, uint32_t& group, int32_t& index) {
    CSoundManager* sounds = SoundManager();
    if (sounds == nullptr || stem == nullptr) return false;
    for (int g = 0; g < CSoundManager::GROUP_COUNT; ++g) {
        unsigned count = 0;
        const char* const* stems = CSoundManager::GroupStems(CSoundManager::GroupName(g), count);
        for (unsigned i = 0; i < count && i < 25; ++i) {
            if (std::strcmp(stems[i], stem) != 0) continue;
            const CSoundManager::SeGroup& entry = sounds->Group(CSoundManager::GroupName(g));
            group = entry.id;
            index = entry.index[i];
            // The first match ends the search. If its group has no id yet, the result is false
            // although group and index have been written, so callers must go by the return value.
            return group != CSoundManager::kNoGroup;
        }
    }
    return false;
}

}  // namespace

bool MatchSound_Find(const char* stem, uint32_t& group, int32_t& index) {
    return Locate(stem, group, index);
}

void MatchSound_Play3D(const char* stem, const OrvoVec3& position) {
    uint32_t group = 0;
    int32_t index = -1;
    if (!Locate(stem, group, index)) return;
    const float at[3] = {position.x, position.y, position.z};
    // No null check is needed here, since the search succeeds only when a sound manager exists.
    SoundManager()->PlaySe3D(group, index, at, false);
}

void MatchSound_Play3DAt(const char* stem, const OrvoVec3& position) {
    uint32_t group = 0;
    int32_t index = -1;
    if (!Locate(stem, group, index)) return;
    const float at[3] = {position.x, position.y, position.z};
    SoundManager()->PlaySe3DAt(group, index, at, false);
}

#pragma once

// The find over the directory of a pack or a zip file, shared by both: FindFirst answers the
// first entry whose path matches a pattern (OrvoStringUtil::Match, without letter case) and a
// handle, or null when no entry matches; FindNext the following matches until it answers false;
// FindClose frees the handle. A handle that is null, ORVO_INVALID_HANDLE_VALUE or another kind of
// find's is refused with a debug report ("Parameter hFind is ...").
//
// The directory's own part is its scan: `scan(from, pattern, matched)` looks at the entries from
// index `from` on, fills the caller's find data with the first that matches and is there to
// read, sets `matched` to its index and answers true; false when none is left.

#include <cstdint>

#include "Archive/OrvoPacket.h"
#include "Common/OrvoString.h"

class ORVO_EXPORT OrvoEntryFindHandle : public OrvoHandle {
public:
    OrvoEntryFindHandle(uint32_t tag, const OrvoString& pattern, uint32_t next)
        : OrvoHandle(tag), m_strPattern(pattern), m_nNextIndex(next) {}
    OrvoString m_strPattern;
    uint32_t m_nNextIndex;  // the next entry to look at
};

// The handle as a find of the kind `tag` names ("Packet", "Zip"); null, reported, otherwise.
ORVO_EXPORT OrvoEntryFindHandle* OrvoEntryFind_Handle(OrvoHandle* handle, uint32_t tag, const char* kind);
ORVO_EXPORT bool OrvoEntryFind_Close(OrvoHandle* handle, uint32_t tag, const char* kind);

template <class Scan>
OrvoHandle* OrvoEntryFind_First(uint32_t tag, const char* pattern, Scan scan) {
    const OrvoString text(pattern != nullptr ? pattern : "");
    uint32_t matched = 0;
    if (!scan(0u, text, matched)) return nullptr;
    return new OrvoEntryFindHandle(tag, text, matched + 1);
}

template <class Scan>
bool OrvoEntryFind_Next(OrvoHandle* handle, uint32_t tag, const char* kind, uint32_t count, Scan scan) {
    OrvoEntryFindHandle* find = OrvoEntryFind_Handle(handle, tag, kind);
    if (find == nullptr || find->m_nNextIndex >= count) return false;
    uint32_t matched = 0;
    if (!scan(find->m_nNextIndex, find->m_strPattern, matched)) {
        find->m_nNextIndex = count;
        return false;
    }
    find->m_nNextIndex = matched + 1;
    return true;
}

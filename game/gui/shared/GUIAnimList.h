#pragma once

// The animation list of a GUI character: numbered clips, each naming the engine animation it
// plays and the clip that follows it. Scene documents and screens fill a list; the character
// copies what it is given, so a list may be cleared or dropped as soon as the call returns.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"

class CGUIAnimEntry {
public:
    CGUIAnimEntry() = default;
    CGUIAnimEntry(int32_t index, const OrvoString& name, int32_t next)
        : m_nIndex(index), m_strName(name), m_nNext(next) {}

    // The clip's number within the character.
    int32_t m_nIndex = 0;
    // The engine animation the clip plays.
    OrvoString m_strName;
    // The clip that follows when this one has ended; its own number, or one the character does
    // not have, makes the clip loop.
    int32_t m_nNext = 0;
};

class CGUIAnimList {
public:
    // Entries are allocated in steps of this many.
    static constexpr int kGrowStep = 16;

    void Append(const CGUIAnimEntry& entry) {
        if (m_Entries.size() == m_Entries.capacity()) m_Entries.reserve(m_Entries.capacity() + kGrowStep);
        m_Entries.push_back(entry);
    }
    void Clear() { std::vector<CGUIAnimEntry>().swap(m_Entries); }
    int GetCount() const { return int(m_Entries.size()); }
    const CGUIAnimEntry& operator[](int i) const { return m_Entries[size_t(i)]; }

private:
    std::vector<CGUIAnimEntry> m_Entries;
};

// The idle clips the screens give their characters: 0 to 4 "rest_w", each followed by the next,
// and 5 "waiting", followed by 0.
inline void AppendIdleClips(CGUIAnimList& list) {
    for (int i = 0; i < 5; ++i) list.Append(CGUIAnimEntry(i, OrvoString("rest_w"), i + 1));
    list.Append(CGUIAnimEntry(5, OrvoString("waiting"), 0));
}
inline CGUIAnimList IdleClips() {
    CGUIAnimList list;
    AppendIdleClips(list);
    return list;
}

#pragma once

// The key frames of one key group, node or vertex alike: owned, sorted by time (equal times
// allowed), with the time of the latest key appended at the end. Key is a key frame class with
// `float GetTime() const`. Not exported: each group keeps one as a member.

#include "Common/OrvoArray.h"

template <class Key>
class OrvoKeyFrameList {
public:
    OrvoKeyFrameList() : m_listKeys(16) {}
    ~OrvoKeyFrameList() { Clear(); }
    OrvoKeyFrameList(const OrvoKeyFrameList&) = delete;
    OrvoKeyFrameList& operator=(const OrvoKeyFrameList&) = delete;

    int Num() const { return m_listKeys.Num(); }
    Key* operator[](int index) const { return m_listKeys[index]; }
    // Raised by appends only: removing keys does not lower it.
    float EndTime() const { return m_fEndTime; }

    // Takes the key: appended after the end (raising it), else inserted before the first key not
    // earlier than its time. When the list cannot grow the key is deleted and null returned.
    Key* Add(Key* key) {
        const float time = key->GetTime();
        const int count = m_listKeys.Num();
        const bool atEnd = count == 0 || time > m_fEndTime;
        int at = count;
        if (!atEnd) {
            at = 0;
            while (at < count && m_listKeys[at]->GetTime() < time) ++at;
        }
        if (m_listKeys.Insert(key, at) < 0) {
            delete key;
            return nullptr;
        }
        if (atEnd) m_fEndTime = time;
        return key;
    }

    // Every key at exactly that time.
    void Remove(float time) {
        for (int i = m_listKeys.Num() - 1; i >= 0; --i) {
            if (m_listKeys[i]->GetTime() != time) continue;
            delete m_listKeys[i];
            m_listKeys.RemoveIndex(i);
        }
    }

    void Clear() {
        for (Key* key : m_listKeys) delete key;
        m_listKeys.Clear();
    }

    // The keys around time and the blend factor from the first toward the second; both are the
    // first (last) key with 0 before (after) the ends or on a key; null without keys.
    float Around(float time, Key*& first, Key*& second) const {
        const int count = m_listKeys.Num();
        first = second = nullptr;
        if (count == 0) return 0.0f;
        if (time <= m_listKeys[0]->GetTime()) {
            first = second = m_listKeys[0];
            return 0.0f;
        }
        if (time >= m_listKeys[count - 1]->GetTime()) {
            first = second = m_listKeys[count - 1];
            return 0.0f;
        }
        int lo = 0, hi = count - 1, mid = hi / 2;
        while (mid != lo) {
            const float at = m_listKeys[mid]->GetTime();
            if (at == time) {
                first = second = m_listKeys[mid];
                return 0.0f;
            }
            if (at > time)
                hi = mid;
            else
                lo = mid;
            mid = (lo + hi) / 2;
        }
        first = m_listKeys[lo];
        second = m_listKeys[lo + 1];
        return (time - first->GetTime()) / (second->GetTime() - first->GetTime());
    }

private:
    OrvoArray<Key*> m_listKeys;
    float m_fEndTime = 0.0f;
};

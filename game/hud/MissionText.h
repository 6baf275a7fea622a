#pragma once

// What the mission panel's text table is made of: entries of an id (-1 unused) with a wide and
// a narrow text, and the helper that numbers names ("slot" and 3 give "slot3").

#include <cstdint>

#include "Common/OrvoString.h"

class CMissionTextEntry {
public:
    static constexpr int kTableSize = 69;

    CMissionTextEntry() = default;
    int32_t m_Id = -1;
    OrvoWString m_strWide;
    OrvoString m_strNarrow;
};

// The string followed by the number as "%d" writes it; the argument is left as it was.
OrvoString AppendNumber(const OrvoString& text, int32_t number);

#pragma once

// A place on a map: a position, eight 32-bit parameters and named sub-places. The parameters
// hold integers or floats by use (p0 a facing angle in radians, p1 a team, -1 for none; a
// goalkeeper's place keeps its throw and pass values in p2 to p7), so they are kept as words
// and read in the kind their user knows. A named sub-place is ten words: position x, y, z,
// the facing angle and six further values, all floats as the map reader writes them.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"

class CLocationWords10 {
public:
    static constexpr int kCount = 10;
    float GetFloat(int index) const { return Float(m_Words[index]); }
    void SetFloat(int index, float value) { m_Words[index] = Word(value); }
    OrvoVec3 GetPosition() const { return OrvoVec3(GetFloat(0), GetFloat(1), GetFloat(2)); }
    void SetPosition(const OrvoVec3& p) {
        SetFloat(0, p.x);
        SetFloat(1, p.y);
        SetFloat(2, p.z);
    }
    uint32_t m_Words[kCount] = {};

    static float Float(uint32_t word) {
        float f;
        std::memcpy(&f, &word, sizeof f);
        return f;
    }
    static uint32_t Word(float f) {
        uint32_t word;
        std::memcpy(&word, &f, sizeof word);
        return word;
    }
};

class CMapLocation {
public:
    static constexpr int kParams = 8;

    // Zero position, p1 = -1, the other parameters 0, no sub-places.
    CMapLocation() { m_Params[1] = uint32_t(-1); }

    float GetFloat(int index) const { return CLocationWords10::Float(m_Params[index]); }
    void SetFloat(int index, float value) { m_Params[index] = CLocationWords10::Word(value); }
    int32_t GetInt(int index) const { return int32_t(m_Params[index]); }
    void SetInt(int index, int32_t value) { m_Params[index] = uint32_t(value); }
    // The facing angle (p0) and the team (p1).
    float GetAngle() const { return GetFloat(0); }
    int32_t GetTeam() const { return GetInt(1); }

    // The sub-place of a name; a missing name is added as ten zeros.
    CLocationWords10& Property(const OrvoString& name) { return m_Properties[name]; }

    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    uint32_t m_Params[kParams] = {};
    std::map<OrvoString, CLocationWords10> m_Properties;
    // Where the map file gives each sub-place ("file:line: element"), for the reports of a
    // place that cannot be played on.
    std::map<OrvoString, std::string> m_Sources;
};

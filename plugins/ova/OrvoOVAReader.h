#pragma once

// Reads one ".ova" image. Check walks every animation record, key-group record and key range
// against the image's length; Build then fills the animations and cannot fail.

#include <string>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "frame/OrvoPluginBytes.h"

class OrvoOVAReader {
public:
    explicit OrvoOVAReader(const OrvoPluginBytes& file) : m_File(file) {}

    // The tag and a known version, or a file that ends inside them (which Check refuses); false
    // (nothing said) for any other file.
    bool Recognise();
    bool Check();
    const std::string& Problem() const { return m_strProblem; }
    void Build(OrvoAnimationSource& source);

private:
    enum Kind { TRANSFORM, VERTEX, CLEAR_VERTEX, NONE, SKIP };

    bool fail(const char* problem);
    uint64_t animation(unsigned int index) const { return m_nAnimationTable + 80ull * index; }
    uint64_t keyGroup(uint64_t index) const { return m_nKeyGroupTable + uint64_t(m_nKeyGroupSize) * index; }
    Kind kind(uint64_t record) const;
    // The bytes the keys of one key-group record take; vertices is the run's vertex count.
    uint64_t keyBytes(uint64_t record, bool vertexKeys, uint64_t vertices) const;
    ORVOKEYTYPE keyType(uint64_t record) const;
    ORVOVERTEXKEYTYPE vertexKeyType(uint64_t record) const;
    uint32_t keyCount(uint64_t record) const { return m_File.U32(record + (m_bVersion100 ? 8 : 72)); }
    uint64_t keyData(uint64_t record) const {
        return m_nKeyData + m_File.U32(record + (m_bVersion100 ? 12 : 76));
    }
    uint64_t trackName(uint64_t record) const { return record + (m_bVersion100 ? 16 : 0); }
    bool sameName(uint64_t a, uint64_t b) const;

    OrvoAnimation* prepare(OrvoAnimationSource& source, uint64_t record, Kind kind);
    void transformTracks(OrvoAnimation& animation, uint64_t first, uint64_t count);
    void vertexTracks(OrvoAnimation& animation, uint64_t first, uint64_t count);

    const OrvoPluginBytes& m_File;
    bool m_bVersion100 = false;
    unsigned int m_nAnimations = 0;
    unsigned int m_nKeyGroupSize = 96;
    uint64_t m_nAnimationTable = 0, m_nKeyGroupTable = 0, m_nKeyData = 0;
    std::string m_strProblem;
};

#pragma once

// Writes Xdb packs: XML documents parsed once and stored as tables of records over a string
// pool, found by the hashes of their path and bare name.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace xdbwriter {

enum class Payload {
    Plain,       // version 0: the data area as it is
    Stored,      // version 0x100 with stored size = data size
    Deflated,    // version 0x100, a zlib stream ended by a sync flush
    DeflatedEnd  // version 0x100, a complete zlib stream (its inflate reports the end)
};

// Where the tables lie inside the data area (offsets from its start).
struct Layout {
    uint32_t dataSize = 0;
    uint32_t pool = 0, names = 0, docs = 0, docSize = 0, bucketIndex = 0, pathBuckets = 0, nameBuckets = 0;
    uint32_t elems = 0, elemSize = 0, attrs = 0, attrSize = 0;
    uint32_t headerSize = 0;  // where the data area starts in the file
};

class XdbWriter {
public:
    // Adds a document under its path (any separators, any extension). False, with the
    // reason in `error`, when the XML does not parse.
    bool AddDocument(const std::string& path, const std::string& xml, std::string* error = nullptr);
    // The pack file's bytes.
    std::vector<uint8_t> Build(Payload payload = Payload::Plain, Layout* layout = nullptr) const;
    // A memory image: the 84-byte header and the plain data area.
    std::vector<uint8_t> BuildImage(Layout* layout = nullptr) const;

    // The stored form of a document path: '/'-separated, a leading '/', no extension.
    static std::string NormalisePath(const std::string& path);

private:
    struct Elem {
        uint32_t name, text, next, firstChild, firstAttr;
        uint16_t attrCount, childCount;
    };
    struct Attr {
        uint32_t name, value, next;
    };
    struct Doc {
        uint32_t root, ph0, ph1, nh0, nh1;
    };

    uint32_t Text(const std::string& text);
    uint32_t Name(const std::string& name);
    std::vector<uint8_t> Data(Layout& layout) const;

    std::string m_pool;
    std::map<std::string, uint32_t> m_mapText;
    std::vector<std::pair<uint32_t, uint32_t>> m_vecNames;  // (hash, text offset)
    std::map<std::string, uint32_t> m_mapNames;
    std::vector<Elem> m_vecElems;
    std::vector<Attr> m_vecAttrs;
    std::vector<Doc> m_vecDocs;
};

// Little-endian field writers, shared with tests that build records by hand.
void PutU32(std::vector<uint8_t>& out, uint32_t value);
void PutU16(std::vector<uint8_t>& out, uint16_t value);
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t value);

}  // namespace xdbwriter

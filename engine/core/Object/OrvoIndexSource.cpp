/*
 * Turns a list of placed models and effects into a chunked binary format and back, and keeps node
 * trees in step with that list. Loading checks the bytes in stages (chunks, strings, index lists,
 * records) and replaces the list once all have passed; saving gathers strings and matrices into
 * shared tables that the records name by 16-bit index. An index node records its subtree into its
 * source with the Update that takes no arguments, and builds children from the source in Refresh.
 * The two sides are tied by an update ID: a load raises the source's ID, and the node's timed
 * Update rebuilds when that ID differs from the one it last saw.
 */
#include "Object/OrvoIndexSource.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "Animation/OrvoAnimationSource.h"
#include "Common/OrvoAssert.h"
#include "Effect/OrvoEffectManager.h"
#include "Effect/OrvoEffectSourceManager.h"
#include "Object/OrvoEffectNode.h"
#include "Object/OrvoModelNode.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoIndexNode, OrvoNode)

namespace {

const char* const kSource = ".\\Object\\OrvoIndexSource";
// Written by SaveToMemory and compared for equality in Walk, so changing it makes files saved with
// the old value unreadable.
const uint32_t kVersion = 1;
// Sixteen-bit indices name at most this many strings and matrices.
const size_t kMaxEntries = 65536;
// Files are read whole; larger ones are not index sources.
const long kMaxFileSize = 256L * 1024 * 1024;

// Assembles the value byte by byte, least significant first, so neither the host's byte order nor
// the alignment of p matters: bytes 01 02 00 00 give 513. The caller must have checked that four
// bytes are there.
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Goes through the bit pattern, so every float, NaN and -0 included, is stored exactly; MatrixAt
// reverses it.
void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put32(out, bits);
}

// A chunk missing from the file keeps size 0, so every count derived from it is 0 and its null
// data is not read.
struct Chunk {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    bool present = false;
};

// What a parse found, checked through before anything is changed.
struct Parsed {
    Chunk sbuf, sidx, tias, ties, timt, tiob;
    // These point into the bytes handed to Walk, not to copies, so that buffer must outlive the
    // Parsed.
    std::vector<const char*> strings;
    uint32_t matrices = 0;
    uint32_t records = 0;
};

// Steps from chunk to chunk after the 16-byte header, of which just the first 8 bytes are
// examined. Unknown tags are skipped, a repeated tag replaces the earlier chunk, and a bare header
// is a valid source with no objects.
bool Walk(const uint8_t* data, size_t size, Parsed& parsed) {
    if (size < 16 || std::memcmp(data, "OVI\0", 4) != 0 || Read32(data + 4) != kVersion) return false;
    size_t at = 16;
    while (at < size) {
        if (size - at < 8) return false;
        const uint32_t length = Read32(data + at + 4);
        // Compared by subtraction, which cannot wrap because at least 8 bytes are known to remain;
        // adding an untrusted length to at could overflow where size_t has 32 bits.
        if (length > size - at - 8) return false;
        Chunk chunk;
        chunk.data = data + at + 8;
        chunk.size = length;
        chunk.present = true;
        const uint8_t* tag = data + at;
        if (std::memcmp(tag, "SBUF", 4) == 0)
            parsed.sbuf = chunk;
        else if (std::memcmp(tag, "SIDX", 4) == 0)
            parsed.sidx = chunk;
        else if (std::memcmp(tag, "TIAS", 4) == 0)
            parsed.tias = chunk;
        else if (std::memcmp(tag, "TIES", 4) == 0)
            parsed.ties = chunk;
        else if (std::memcmp(tag, "TIMT", 4) == 0)
            parsed.timt = chunk;
        else if (std::memcmp(tag, "TIOB", 4) == 0)
            parsed.tiob = chunk;
        // Chunks follow each other without padding: one at 16 with 5 payload bytes puts the next
        // at 16 + 8 + 5 = 29.
        at += 8 + size_t(length);
    }
    return true;
}

// Every offset lies inside the string bytes and its string ends there.
bool CheckStrings(Parsed& parsed) {
    const uint32_t count = parsed.sidx.size / 4;
    if (count > kMaxEntries) return false;
    parsed.strings.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = Read32(parsed.sidx.data + 4 * i);
        if (offset >= parsed.sbuf.size) return false;
        // The search stops at the end of the string bytes, so a last string without its terminator
        // fails here instead of being read past the chunk later.
        const void* end = std::memchr(parsed.sbuf.data + offset, 0, parsed.sbuf.size - offset);
        if (end == nullptr) return false;
        parsed.strings.push_back(reinterpret_cast<const char*>(parsed.sbuf.data + offset));
    }
    return true;
}

bool CheckList(const Chunk& list, size_t strings) {
    for (uint32_t i = 0; i < list.size / 2; ++i)
        if (Read16(list.data + 2 * i) >= strings) return false;
    return true;
}

// Needs CheckStrings to have run, since indices are tested against the number of strings it
// collected. A record is 12 bytes: type at 0, name at 2, resource at 4, matrix at 6 and parent at
// 10, each 16 bits. The two bytes at 8 are not read, and the type is not checked, because Refresh
// passes over types it does not place.
bool CheckRecords(Parsed& parsed) {
    parsed.matrices = parsed.timt.size / 64;
    parsed.records = parsed.tiob.size / 12;
    const size_t strings = parsed.strings.size();
    for (uint32_t r = 0; r < parsed.records; ++r) {
        const uint8_t* record = parsed.tiob.data + 12 * r;
        if (Read16(record + 2) >= strings || Read16(record + 4) >= strings || Read16(record + 10) >= strings)
            return false;
        if (Read16(record + 6) >= parsed.matrices) return false;
    }
    return true;
}

OrvoMat4 MatrixAt(const Parsed& parsed, uint32_t index) {
    OrvoMat4 m;
    for (int i = 0; i < 16; ++i) {
        const uint32_t bits = Read32(parsed.timt.data + 64 * index + 4 * i);
        std::memcpy(&m[i / 4][i % 4], &bits, 4);
    }
    return m;
}

// Loads the sources a list names that the manager knows and has not loaded yet; a manager that
// does not exist (no render manager) loads nothing.
void LoadListedSources(const Parsed& parsed, const Chunk& list, OrvoResourceManager* manager) {
    if (manager == nullptr) return;
    for (uint32_t i = 0; i < list.size / 2; ++i) {
        OrvoResourcePtr source =
            manager->Get(OrvoString(parsed.strings[Read16(list.data + 2 * i)]), OrvoString());
        if (!source.IsNull() && !source->IsLoaded()) source->Load(0xFFFFFFFFu);
    }
}

// The writer's tables: equal strings and equal matrices share one entry.
struct Tables {
    std::vector<std::string> strings;
    std::map<std::string, uint16_t> stringIndex;
    std::vector<std::array<float, 16>> matrices;
    std::map<std::array<float, 16>, uint16_t> matrixIndex;
    // Set once a table is full and not cleared again; the index 0 returned then is a filler, so
    // the tables must not be written out when this is set.
    bool overflow = false;

    // Enters the empty string before the first real one, so index 0 is the empty string: a first
    // call with "car" returns 1. Callers use this function and not enter, which would skip that
    // step.
    uint16_t String(const OrvoString& text) {
        if (strings.empty()) enter(std::string());
        return enter(std::string(text.c_str()));
    }
    uint16_t enter(const std::string& text) {
        std::map<std::string, uint16_t>::const_iterator found = stringIndex.find(text);
        if (found != stringIndex.end()) return found->second;
        if (strings.size() == kMaxEntries) {
            overflow = true;
            return 0;
        }
        strings.push_back(text);
        return stringIndex[text] = uint16_t(strings.size() - 1);
    }
    // Reserves index 0 for the identity in the same way, so objects placed with the identity
    // matrix all get index 0.
    uint16_t Matrix(const OrvoMat4& m) {
        if (matrices.empty()) enterMatrix(mat4_identity);
        return enterMatrix(m);
    }
    uint16_t enterMatrix(const OrvoMat4& m) {
        std::array<float, 16> key;
        bool comparable = true;
        for (int i = 0; i < 16; ++i) {
            const float f = m[i / 4][i % 4];
            // A NaN differs from itself. Such a matrix must stay out of the map, whose ordering
            // breaks down with NaN in a key, so each one gets an entry of its own.
            comparable = comparable && f == f;
            key[i] = f == 0.0f ? 0.0f : f;  // -0 and 0 compare equal
        }
        if (comparable) {
            std::map<std::array<float, 16>, uint16_t>::const_iterator found = matrixIndex.find(key);
            if (found != matrixIndex.end()) return found->second;
        }
        if (matrices.size() == kMaxEntries) {
            overflow = true;
            return 0;
        }
        // The stored matrix takes the original values back, signs of zero included; the normalised
        // form serves just as the lookup key. A later matrix that differs only in the sign of a
        // zero shares this entry.
        for (int i = 0; i < 16; ++i) key[i] = m[i / 4][i % 4];
        matrices.push_back(key);
        const uint16_t index = uint16_t(matrices.size() - 1);
        if (comparable) {
            for (float& f : key) f = f == 0.0f ? 0.0f : f;
            matrixIndex[key] = index;
        }
        return index;
    }
};

// The string index of the effect source that made the named effect, entered into the tables;
// -1 when the effect does not exist or names no source.
int EffectOrigin(Tables& tables, const OrvoString& effectName) {
    OrvoEffectManager* effects = OrvoEffectManager::GetSingletonPtr();
    if (effects == nullptr) return -1;
    OrvoEffectPtr effect(effects->Get(effectName, OrvoString()));
    if (effect.IsNull() || effect->GetOrigin().Length() == 0) return -1;
    return tables.String(effect->GetOrigin());
}

void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& payload) {
    // An empty payload leaves the chunk out altogether, which the reader treats as size 0. A
    // source without objects is therefore saved as the 16-byte header alone.
    if (payload.empty()) return;
    out.insert(out.end(), tag, tag + 4);
    Put32(out, uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

// ---- sources ----

OrvoIndexSource::OrvoIndexSource() : m_listObjects(16), m_nUpdateID(1) {}

OrvoIndexSource::OrvoIndexSource(const OrvoIndexSource& other)
    : m_listObjects(other.m_listObjects), m_nUpdateID(other.m_nUpdateID) {}

OrvoIndexSource& OrvoIndexSource::operator=(const OrvoIndexSource& other) {
    if (this == &other) return *this;
    m_listObjects = other.m_listObjects;
    m_nUpdateID = other.m_nUpdateID;
    return *this;
}

OrvoIndexSource::~OrvoIndexSource() {}

// All checks come before the first side effect, so malformed bytes load no sources and leave the
// object list as it was. The later steps index strings and matrices without further tests and rely
// on that order.
bool OrvoIndexSource::LoadFromMemory(const void* data, size_t size) {
    if (data == nullptr) return false;
    Parsed parsed;
    if (!Walk(static_cast<const uint8_t*>(data), size, parsed) || !CheckStrings(parsed)) return false;
    const size_t strings = parsed.strings.size();
    if (!CheckList(parsed.tias, strings) || !CheckList(parsed.ties, strings) || !CheckRecords(parsed))
        return false;
    LoadListedSources(parsed, parsed.tias, OrvoAnimationSourceManager::GetSingletonPtr());
    LoadListedSources(parsed, parsed.ties, OrvoEffectSourceManager::GetSingletonPtr());
    // Filled apart from the member list, so a failed append returns with the old objects and the
    // old update ID still in place.
    OrvoArray<Object> objects(16);
    for (uint32_t r = 0; r < parsed.records; ++r) {
        const uint8_t* record = parsed.tiob.data + 12 * r;
        Object object;
        object.type = Read16(record);
        object.name = parsed.strings[Read16(record + 2)];
        object.resource = parsed.strings[Read16(record + 4)];
        object.matrix = MatrixAt(parsed, Read16(record + 6));
        object.parent = parsed.strings[Read16(record + 10)];
        if (objects.Append(object) < 0) return false;
    }
    m_listObjects = objects;
    // Index nodes sharing this source see the new ID in their next timed Update and rebuild their
    // children.
    ++m_nUpdateID;
    return true;
}

bool OrvoIndexSource::LoadFromStream(const OrvoSharedPtr<OrvoDataStream>& stream) {
    if (stream.IsNull() || stream->Buffer() == nullptr) return false;
    return LoadFromMemory(stream->Buffer(), stream->Size());
}

bool OrvoIndexSource::LoadFromFile(const OrvoString& path) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) return false;
    std::vector<uint8_t> data;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // A failed seek or ftell leaves size at -1, which is refused here before it could be converted
    // to a huge size_t.
    bool read = size >= 0 && size <= kMaxFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        data.resize(size_t(size));
        read = size == 0 || std::fread(data.data(), 1, data.size(), file) == data.size();
    }
    std::fclose(file);
    return read && LoadFromMemory(data.data(), data.size());
}

// Builds the records first, because the string and matrix tables are complete only after every
// object has been visited. On overflow it returns before touching out, so the caller's bytes stay
// as they were.
bool OrvoIndexSource::SaveToMemory(std::vector<uint8_t>& out) const {
    Tables tables;
    std::vector<uint8_t> records;
    // The effect sources to load ahead, each listed once, in the order first met.
    std::vector<uint16_t> effectSources;
    for (const Object& object : m_listObjects) {
        Put16(records, object.type);
        Put16(records, tables.String(object.name));
        Put16(records, tables.String(object.resource));
        Put16(records, tables.Matrix(object.matrix));
        // Fills the two bytes at offset 8 that the reader skips; without them the parent index
        // would not land at offset 10.
        Put16(records, 0);
        Put16(records, tables.String(object.parent));
        // Effect objects also contribute the source their effect came from, so that loading the
        // file can load that source ahead.
        if (object.type != OBJECT_EFFECT) continue;
        const int origin = EffectOrigin(tables, object.resource);
        if (origin >= 0 &&
            std::find(effectSources.begin(), effectSources.end(), uint16_t(origin)) == effectSources.end())
            effectSources.push_back(uint16_t(origin));
    }
    if (tables.overflow) {
        OrvoAssert::Report("nNumStrings <= 65536 && nNumMatrices <= 65536",
                           "The index source holds more strings or matrices than 16-bit indices can name; "
                           "it is not saved.",
                           kSource, "OrvoIndexSource::SaveToStream", __LINE__);
        return false;
    }
    std::vector<uint8_t> sbuf, sidx, ties, timt;
    for (const std::string& text : tables.strings) {
        // The offset is taken before the text is added: the strings "", "car" and "b" start at 0,
        // 1 and 5, each followed by its zero byte.
        Put32(sidx, uint32_t(sbuf.size()));
        sbuf.insert(sbuf.end(), text.begin(), text.end());
        sbuf.push_back(0);
    }
    for (uint16_t index : effectSources) Put16(ties, index);
    for (const std::array<float, 16>& m : tables.matrices)
        for (float f : m) PutFloat(timt, f);
    // These four writes make up the 16 bytes that Walk steps over before the first chunk.
    out.assign({'O', 'V', 'I', 0});
    Put32(out, kVersion);
    Put32(out, 0);
    Put32(out, 0);
    PutChunk(out, "SBUF", sbuf);
    PutChunk(out, "SIDX", sidx);
    // "TIAS" (animation sources to load ahead) would follow here; recording never fills it.
    PutChunk(out, "TIES", ties);
    PutChunk(out, "TIMT", timt);
    PutChunk(out, "TIOB", records);
    return true;
}

bool OrvoIndexSource::SaveToStream(OrvoSharedPtr<OrvoDataStream>& stream) {
    std::vector<uint8_t> bytes;
    if (stream.IsNull() || !SaveToMemory(bytes)) return false;
    // A partial write counts as failure.
    return stream->Write(bytes.data(), unsigned(bytes.size())) == bytes.size();
}

bool OrvoIndexSource::SaveToFile(const OrvoString& path) {
    OrvoSharedPtr<OrvoDataStream> stream(new OrvoFileStream(path, OrvoFileStream::MODE_WRITE));
    return SaveToStream(stream);
}

// ---- index nodes ----

OrvoIndexNode::OrvoIndexNode() : m_nSeenUpdateID(0) {}

OrvoIndexNode::OrvoIndexNode(const OrvoIndexSourcePtr& source) : m_pSource(source), m_nSeenUpdateID(0) {}

OrvoIndexNode::OrvoIndexNode(const OrvoIndexNode& other)
    : OrvoNode(other), m_pSource(other.m_pSource), m_nSeenUpdateID(0) {
    // Builds the children at once when the original had built its own. DuplicateHierarchies keeps
    // a copy that already has children as it is, so the objects are not added a second time.
    // Otherwise the seen ID stays 0 and the first timed Update builds them.
    if (other.m_nSeenUpdateID != 0) Refresh();
}

OrvoIndexNode::~OrvoIndexNode() {}

void OrvoIndexNode::SetSource(const OrvoIndexSourcePtr& source) {
    if (source.Get() == m_pSource.Get()) return;
    m_pSource = source;
    // Forces a rebuild even if the new source happens to carry the same ID as the old one; the
    // present children stay until then.
    m_nSeenUpdateID = 0;
}

// Destroys every child, including any added by hand, and places the models again from the list.
// Pointers to the old children are invalid afterwards.
void OrvoIndexNode::Refresh() {
    DeleteAllChildren();
    if (m_pSource.IsNull()) return;
    for (const OrvoIndexSource::Object& object : m_pSource->GetObjects()) {
        // Only models are placed again: effect objects are recorded and saved, and their sources
        // load with the file, but an effect plays only where a node is made to play it.
        if (object.type != OrvoIndexSource::OBJECT_MODEL) continue;
        OrvoModelNode* node = new OrvoModelNode(object.resource);
        if (node == nullptr) continue;
        if (!node->IsModelInstalled()) node->ModelInstall();
        // Parents are looked up by name among the nodes placed so far, so a parent must come
        // before its children in the list: with "car" listed first, "wheel" finds it, while in the
        // opposite order "wheel" is dropped. An empty name stands for this node, whose own name
        // GetSubHierarchy does not test. If names repeat, the first match in depth-first order
        // becomes the parent.
        OrvoHierarchy* parent = object.parent.Length() == 0 ? this : GetSubHierarchy(object.parent);
        if (parent == nullptr) {
            delete node;
            continue;
        }
        parent->AddChild(node);
        node->Rename(object.name);
        node->SetMatrix(object.matrix);
    }
    m_nSeenUpdateID = m_pSource->GetUpdateID();
}

// Appends the node before going on to its children, which gives the parent-first order Refresh
// depends on. Nodes that are neither models nor effects get no record, but their children are
// still visited. The source must exist; Update() sees to that.
void OrvoIndexNode::AddHierarchyToSource(OrvoHierarchy* node) {
    const OrvoNode* placed = nullptr;
    OrvoIndexSource::Object object;
    if (const OrvoModelNode* model = OrvoModelNode::DynamicCast(node)) {
        placed = model;
        object.type = OrvoIndexSource::OBJECT_MODEL;
        object.resource = model->GetModel().IsNull() ? OrvoString() : model->GetModel()->GetName();
    } else if (const OrvoEffectNode* effect = OrvoEffectNode::DynamicCast(node)) {
        placed = effect;
        object.type = OrvoIndexSource::OBJECT_EFFECT;
        object.resource = effect->GetEffect().IsNull() ? OrvoString() : effect->GetEffect()->GetName();
    }
    if (placed != nullptr) {
        const OrvoHierarchy* parent = node->GetParent();
        // A direct child of this node keeps the empty parent name, so the list does not depend on
        // what this node is called.
        if (parent != nullptr && parent != this) object.parent = parent->GetName();
        placed->GetMatrix(object.matrix);
        object.name = node->GetName();
        m_pSource->GetObjects().Append(object);
    }
    for (OrvoHierarchy* child = node->GetChild(0u); child != nullptr; child = child->GetSibling())
        AddHierarchyToSource(child);
}

// Records the present subtree into the source, replacing the old list, and creates a source if
// there is none. Other nodes sharing the source will rebuild from the new list.
void OrvoIndexNode::Update() {
    if (m_pSource.IsNull()) m_pSource = OrvoIndexSourcePtr(new OrvoIndexSource());
    if (m_pSource.IsNull()) return;
    m_pSource->GetObjects().Clear();
    for (OrvoHierarchy* child = GetChild(0u); child != nullptr; child = child->GetSibling())
        AddHierarchyToSource(child);
    // Taking over the raised ID as seen keeps this node from destroying and rebuilding the very
    // children it has just recorded.
    m_nSeenUpdateID = m_pSource->IncUpdateID();
}

int OrvoIndexNode::Update(float time, bool originOnly, bool descend) {
    // Runs before the base step so that the walk, which visits the children after this override
    // returns, meets the rebuilt ones in the same pass.
    if (!m_pSource.IsNull() && m_pSource->GetUpdateID() != m_nSeenUpdateID) Refresh();
    return OrvoNode::Update(time, originOnly, descend);
}

/*
 * Reads an animation file in three steps that must run in this order. Recognise settles the
 * version, which selects the field offsets used from then on; Check loads the table positions and
 * proves that the records and keys to be read lie inside the file; Build walks the same records
 * again and fills animations without range checks of its own. Both walks share kind, keyType,
 * vertexKeyType and sameName, so they agree on sizes and track borders. A change to what Build
 * reads needs the same change in Check.
 */
#include "ova/OrvoOVAReader.h"

#include <cstring>
#include <string_view>

#include "platform/Report.h"

namespace {

// The tag and the start of the version: the first bytes of every file of a known version.
const char kFileStart[] =
    "OVA\0"
    "1.0";

// Length of the name field in both versions. "1.00" records hold 16 bytes of numbers and then the
// name, "1.01" records the name first and the numbers from byte 64, which is why offsets come in
// pairs such as 4 and 68.
const unsigned int kNameSize = 64;

void Print(const OrvoString& text) {
    platform::WriteConsoleOutput(std::string_view(text.c_str(), static_cast<size_t>(text.Length())));
}

}  // namespace

bool OrvoOVAReader::fail(const char* problem) {
    // Returns false so that a check can store its reason and leave in one statement.
    m_strProblem = problem;
    return false;
}

// A file cut inside its first bytes leaves m_bVersion100 at false; Check then finds fewer than 44
// bytes and refuses it with a reason that can be reported.
bool OrvoOVAReader::Recognise() {
    // A file that ends inside its tag and version, where the bytes it has agree with them.
    if (m_File.IsCutStartOf(kFileStart, sizeof kFileStart)) return true;
    if (!m_File.Has(0, 8) || std::memcmp(m_File.At(0), "OVA\0", 4) != 0) return false;
    if (std::memcmp(m_File.At(4), "1.01", 4) == 0) {
        m_bVersion100 = false;
        return true;
    }
    if (std::memcmp(m_File.At(4), "1.00", 4) == 0) {
        m_bVersion100 = true;
        return true;
    }
    return false;
}

// The same code means different things in the two versions: 3 is SKIP in "1.00" but CLEAR_VERTEX
// in "1.01". Unknown codes become NONE in "1.00" and VERTEX in "1.01". SKIP records are ignored
// altogether, whereas a NONE record still gets its animation from prepare, only without tracks.
OrvoOVAReader::Kind OrvoOVAReader::kind(uint64_t record) const {
    if (m_bVersion100) {
        switch (m_File.U32(record)) {
            case 0:
            case 1:
                return TRANSFORM;
            case 2:
                return CLEAR_VERTEX;
            case 3:
                return SKIP;
            default:
                return NONE;
        }
    }
    switch (m_File.U32(record + 64)) {
        case 0:
        case 2:
            return TRANSFORM;
        case 4:
            return SKIP;
        case 3:
            return CLEAR_VERTEX;
        default:
            return VERTEX;
    }
}

// Codes without a meaning fall back to ROTATE_QUAT. As keyBytes sizes the keys by this same
// answer, the fallback also decides how many bytes Check demands and how far transformTracks
// steps.
ORVOKEYTYPE OrvoOVAReader::keyType(uint64_t record) const {
    const uint32_t code = m_File.U32(record + (m_bVersion100 ? 0 : 64));
    if (m_bVersion100) {
        switch (code) {
            case 6:
                return ORVOKEYTYPE_TRANSLATE;
            case 7:
                return ORVOKEYTYPE_ROTATE_XYZ;
            case 8:
                return ORVOKEYTYPE_SCALE;
            default:
                return ORVOKEYTYPE_ROTATE_QUAT;
        }
    }
    return code > 19 ? ORVOKEYTYPE_ROTATE_QUAT : ORVOKEYTYPE(code);
}

ORVOVERTEXKEYTYPE OrvoOVAReader::vertexKeyType(uint64_t record) const {
    // The offset is fixed because vertex tracks are read only from "1.01" files. Codes other than
    // 1 and 3 count as positions.
    const uint32_t code = m_File.U32(record + 64);
    return code == 1 || code == 3 ? ORVOVERTEXKEYTYPE(code) : ORVOVERTEXKEYTYPE_POSITION;
}

uint64_t OrvoOVAReader::keyBytes(uint64_t record, bool vertexKeys, uint64_t vertices) const {
    // A key is a 4-byte time followed by its 4-byte values. Ten keys of three values take 10 * (1
    // + 3) * 4 = 160 bytes; two vertex keys for 100 vertices of three values take 2 * 301 * 4 =
    // 2408.
    const uint64_t values = vertexKeys
                                ? vertices * OrvoVertexKeyGroup::GetKeyTypeDimension(vertexKeyType(record))
                                : OrvoKeyGroup::GetKeyTypeDimension(keyType(record));
    return uint64_t(keyCount(record)) * (1 + values) * 4;
}

bool OrvoOVAReader::sameName(uint64_t a, uint64_t b) const {
    // The comparison stops at a terminator or after the 64 bytes of the field, so a name that
    // fills its field needs no terminator.
    return std::strncmp(reinterpret_cast<const char*>(m_File.At(trackName(a))),
                        reinterpret_cast<const char*>(m_File.At(trackName(b))), kNameSize) == 0;
}

bool OrvoOVAReader::Check() {
    // The last header field read below starts at byte 28 or 40, so 32 or 44 bytes cover them all.
    if (!m_File.Has(0, m_bVersion100 ? 32 : 44)) return fail("the header is cut short");
    m_nAnimations = m_File.U32(m_bVersion100 ? 12 : 24);
    m_nAnimationTable = m_File.U32(m_bVersion100 ? 16 : 28);
    m_nKeyGroupTable = m_File.U32(m_bVersion100 ? 24 : 36);
    m_nKeyData = m_File.U32(m_bVersion100 ? 28 : 40);
    m_nKeyGroupSize = m_bVersion100 ? 80 : 96;
    if (!m_File.Has(m_nAnimationTable, 80ull * m_nAnimations))
        return fail("the animation table lies outside the file");
    // Key data taken by all records together: a producer never shares keys between records,
    // so more than the file holds means records pointing at the same bytes over and over.
    uint64_t total = 0;
    for (unsigned int a = 0; a < m_nAnimations; ++a) {
        const uint64_t record = animation(a);
        const Kind k = kind(record);
        if (k == SKIP) continue;
        const uint64_t count = m_File.U32(record + (m_bVersion100 ? 4 : 68));
        const uint64_t first = m_File.U32(record + (m_bVersion100 ? 8 : 72));
        // Only NONE is left to drop here. Build reads no key groups for such records, so their
        // counts and positions need not be valid.
        if (k != TRANSFORM && k != VERTEX && k != CLEAR_VERTEX) continue;
        if (m_bVersion100 && k != TRANSFORM) continue;  // "1.00" reads no vertex tracks
        // Both numbers are 32-bit values added in 64 bits, so the sum cannot wrap. The test covers
        // the table from its start to the last record this animation uses.
        if (!m_File.Has(m_nKeyGroupTable, (first + count) * m_nKeyGroupSize))
            return fail("an animation's key-group records lie outside the file");
        const bool vertexKeys = k != TRANSFORM;
        uint64_t vertices = 0;
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t group = keyGroup(first + i);
            // The vertex count comes from the first record of a run of equal names and holds for
            // the whole run, just as in vertexTracks; counts in the later records are ignored.
            if (vertexKeys && (i == 0 || !sameName(group, keyGroup(first + i - 1))))
                vertices = m_File.U32(group + 80);
            const uint64_t bytes = keyBytes(group, vertexKeys, vertices);
            if (!m_File.Has(keyData(group), bytes))
                return fail("the keys of a key group lie outside the file");
            total += bytes;
            // In a file of 1000 bytes, two groups pointing at the same 600 bytes pass the range
            // test one by one, but their total of 1200 is refused. This also bounds the key data
            // Build copies.
            if (total > m_File.Size()) return fail("the key groups use the file's keys more than once");
        }
    }
    return true;
}

// Must follow a successful Check. Records are handled in file order, so several of one name work
// on the same animation one after the other; a record whose animation cannot be had is passed over
// and the rest still load.
void OrvoOVAReader::Build(OrvoAnimationSource& source) {
    for (unsigned int a = 0; a < m_nAnimations; ++a) {
        const uint64_t record = animation(a);
        const Kind k = kind(record);
        if (k == SKIP) continue;
        OrvoAnimation* target = prepare(source, record, k);
        if (!target) continue;
        const uint64_t count = m_File.U32(record + (m_bVersion100 ? 4 : 68));
        const uint64_t first = m_File.U32(record + (m_bVersion100 ? 8 : 72));
        if (k == TRANSFORM)
            transformTracks(*target, first, count);
        else if (!m_bVersion100 && (k == VERTEX || k == CLEAR_VERTEX))
            vertexTracks(*target, first, count);
    }
}

OrvoAnimation* OrvoOVAReader::prepare(OrvoAnimationSource& source, uint64_t record, Kind k) {
    OrvoAnimationManager* manager = OrvoAnimationManager::GetSingletonPtr();
    if (!manager) return nullptr;
    char name[kNameSize];
    m_File.Name(record + (m_bVersion100 ? 16 : 0), kNameSize, name);
    const OrvoString animationName(name);
    const unsigned int handle = manager->Find(animationName, source.GetGroup());
    OrvoAnimationPtr existing;
    if (handle) existing = manager->Get(handle);
    if (!existing.IsNull()) {
        // Only the kind of track about to be filled is cleared. A TRANSFORM record leaves vertex
        // tracks alone, and a CLEAR_VERTEX record leaves transform tracks alone, so two records of
        // one name can fill both halves of an animation. VERTEX clears nothing: its tracks are
        // added to those present.
        const bool clearTracks = k == TRANSFORM && existing->GetNumTracks() > 0;
        const bool clearVertexTracks = k == CLEAR_VERTEX && existing->GetNumVertexTracks() > 0;
        if (clearTracks || clearVertexTracks)
            Print(OrvoString("Animation resource with name '") + animationName + "' created by '" +
                  existing->GetOrigin() + "' will be recreated in animation source '" + source.GetName() +
                  "'.\n");
        if (clearTracks) existing->RemoveAllTracks();
        if (clearVertexTracks) existing->RemoveAllVertexTracks();
    } else {
        existing = manager->Create(animationName, source.GetGroup(), nullptr, nullptr);
        if (existing.IsNull()) return nullptr;
        // Only an animation created here is added to the source; one found in the manager is
        // refilled and just gets the new origin.
        source.AddAnimation(existing->GetHandle());
    }
    existing->SetOrigin(source.GetName());
    return existing.Get();
}

// Neighbouring groups of the same name share a track: the names hip, hip, knee give two tracks,
// the first with two key groups. Only the record just before is compared, so a name that returns
// later calls CreateTrack again.
void OrvoOVAReader::transformTracks(OrvoAnimation& target, uint64_t first, uint64_t count) {
    OrvoAnimationTrack* track = nullptr;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t group = keyGroup(first + i);
        if (i == 0 || !sameName(group, keyGroup(first + i - 1))) {
            char name[kNameSize];
            m_File.Name(trackName(group), kNameSize, name);
            track = target.CreateTrack(OrvoString(name));
        }
        // When a track could not be made, the groups of its run are skipped until the name
        // changes.
        if (!track) continue;
        const ORVOKEYTYPE type = keyType(group);
        OrvoKeyGroup* keys = track->CreateKeyGroup(type);
        if (!keys) continue;
        const unsigned int dimension = OrvoKeyGroup::GetKeyTypeDimension(type);
        uint64_t at = keyData(group);
        // The position moves on in the loop header, so a key that could not be created still has
        // its bytes stepped over. Three values make a step of 16 bytes.
        for (uint32_t k = 0; k < keyCount(group); ++k, at += 4ull * (1 + dimension)) {
            // "1.00" stores key times as whole numbers, "1.01" as floats.
            const float time = m_bVersion100 ? float(m_File.U32(at)) : m_File.F32(at);
            OrvoKeyFrame* key = keys->CreateKeyFrame(time);
            if (!key) continue;
            // Values beyond the dimension are not read, since Check has only vouched for the bytes
            // the key type needs.
            const float v[4] = {m_File.F32(at + 4), dimension > 1 ? m_File.F32(at + 8) : 0.0f,
                                dimension > 2 ? m_File.F32(at + 12) : 0.0f,
                                dimension > 3 ? m_File.F32(at + 16) : 0.0f};
            switch (dimension) {
                case 1:
                    key->SetTransform(v[0]);
                    break;
                case 2:
                    key->SetTransform(OrvoVec2(v[0], v[1]));
                    break;
                case 3:
                    key->SetTransform(OrvoVec3(v[0], v[1], v[2]));
                    break;
                default:
                    key->SetTransform(OrvoVec4(v[0], v[1], v[2], v[3]));
                    break;
            }
        }
    }
}

// Follows transformTracks in how runs of names form tracks, but each key here holds values for all
// vertices of the run and is written to its buffer in one block.
void OrvoOVAReader::vertexTracks(OrvoAnimation& target, uint64_t first, uint64_t count) {
    OrvoVertexAnimationTrack* track = nullptr;
    uint64_t vertices = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t group = keyGroup(first + i);
        if (i == 0 || !sameName(group, keyGroup(first + i - 1))) {
            char name[kNameSize];
            m_File.Name(trackName(group), kNameSize, name);
            vertices = m_File.U32(group + 80);
            track = target.CreateVertexTrack(OrvoString(name), unsigned(vertices));
        }
        if (!track) continue;
        const ORVOVERTEXKEYTYPE type = vertexKeyType(group);
        OrvoVertexKeyGroup* keys = track->CreateKeyGroup(type);
        if (!keys) continue;
        const uint64_t values = vertices * OrvoVertexKeyGroup::GetKeyTypeDimension(type);
        uint64_t at = keyData(group);
        // One step is the time and the values of all vertices: 100 vertices of three values make 4
        // * 301 = 1204 bytes.
        for (uint32_t k = 0; k < keyCount(group); ++k, at += 4 * (1 + values)) {
            OrvoVertexKeyFrame* key = keys->CreateKeyFrame(m_File.F32(at));
            if (!key || key->GetBuffer().IsNull()) continue;
            // The checked values, even should the back end size the buffer otherwise.
            const unsigned int bytes =
                unsigned(std::min<uint64_t>(key->GetBuffer()->GetSizeInBytes(), 4 * values));
            // The values start 4 bytes in, after the time. A buffer of size zero gets no write.
            if (bytes) key->GetBuffer()->Write(0, bytes, m_File.At(at + 4), true);
        }
    }
}

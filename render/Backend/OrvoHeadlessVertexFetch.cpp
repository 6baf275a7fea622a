/*
 * Turns one render primitive into rasteriser vertices and relative indices. The fetch first
 * gathers the streams the declaration names, then settles which span of vertices the draw uses,
 * and only then maps that span of each stream and decodes it element by element. Each stage
 * depends on the one before: the smallest vertex count among the streams limits the indices, and
 * the span of the indices decides what is mapped. Attributes that the declaration lacks, or that
 * cannot be read, keep the defaults of a fresh vertex.
 */
#include "Backend/OrvoHeadlessVertexFetch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Backend/OrvoHeadlessBuffer.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"

namespace {

// Usage codes as the declaration's elements carry them; DecodeElement picks the vertex field by
// them.
constexpr unsigned int kUsagePosition = 0;
constexpr unsigned int kUsageNormal = 3;
constexpr unsigned int kUsageTexCoord = 4;
constexpr unsigned int kUsageDiffuse = 8;
constexpr unsigned int kUsageVertexColor = 9;
// Elements with a usage index from here up are passed over by the fetch: they neither require a
// stream nor get decoded.
constexpr unsigned int kFakeIndex = 0x8000;

// Widens a 16-bit float of 1 sign, 5 exponent and 10 mantissa bits. Normal values get the hidden
// bit 1024, and 25 is the exponent bias 15 plus the 10 mantissa bits. 0x3C00 has exponent 15, so
// 1024 times 2 to the power -10 gives 1; 0xC000 gives -2; 0x0001 is subnormal and gives 2 to the
// power -24.
float Half(uint16_t h) {
    const uint32_t sign = (h >> 15) & 1, exponent = (h >> 10) & 31, mantissa = h & 1023;
    float v;
    if (exponent == 0)
        v = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31)
        v = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else
        v = std::ldexp(static_cast<float>(mantissa | 1024), static_cast<int>(exponent) - 25);
    return sign ? -v : v;
}

template <typename T>
T Load(const uint8_t* p) {
    // memcpy works at any alignment, which reading through a cast pointer would not: element
    // offsets and vertex sizes need not be multiples of the type's size.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

}  // namespace

// Must agree with what OrvoHeadlessReadElement reads for the same type, because DecodeElement
// checks its bounds with this size alone. A result of 0 makes it skip the element.
unsigned int OrvoHeadlessElementSize(unsigned int type) {
    switch (type) {
        case 0:
            return 4;
        case 1:
            return 8;
        case 2:
            return 12;
        case 3:
            return 16;
        case 7:
        case 10:
        case 12:
        case 16:
            return 8;
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 11:
        case 13:
        case 14:
        case 15:
            return 4;
        default:
            return 0;
    }
}

int OrvoHeadlessReadElement(unsigned int type, const uint8_t* p, float out[4]) {
    // These defaults give a three-float position a w of 1.
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3: {
            // The type number is one less than the float count: type 2 reads three floats, 12
            // bytes.
            const int n = static_cast<int>(type) + 1;
            for (int i = 0; i < n; ++i) out[i] = Load<float>(p + 4 * i);
            return n;
        }
        case 4: {  // packed colour, 0xAARRGGBB
            // 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128 / 255, about 0.5.
            const uint32_t c = Load<uint32_t>(p);
            out[0] = ((c >> 16) & 0xFF) / 255.0f;
            out[1] = ((c >> 8) & 0xFF) / 255.0f;
            out[2] = (c & 0xFF) / 255.0f;
            out[3] = (c >> 24) / 255.0f;
            return 4;
        }
        case 5:
        case 8:
            // Type 5 keeps the raw byte, so 255 stays 255, while type 8 scales it to 1.
            for (int i = 0; i < 4; ++i) out[i] = type == 5 ? float(p[i]) : p[i] / 255.0f;
            return 4;
        case 6:
        case 7:
        case 9:
        case 10: {
            const int n = (type == 6 || type == 9) ? 2 : 4;
            const bool norm = type >= 9;
            for (int i = 0; i < n; ++i) {
                const int16_t s = Load<int16_t>(p + 2 * i);
                // -32768 / 32767 falls just below -1, so the clamp makes -32768 and -32767 both
                // come out as -1.
                out[i] = norm ? std::max(-1.0f, s / 32767.0f) : float(s);
            }
            return n;
        }
        case 11:
        case 12: {
            const int n = type == 11 ? 2 : 4;
            for (int i = 0; i < n; ++i) out[i] = Load<uint16_t>(p + 2 * i) / 65535.0f;
            return n;
        }
        case 13:
        case 14: {
            const uint32_t v = Load<uint32_t>(p);
            for (int i = 0; i < 3; ++i) {
                // Three 10-bit fields are taken from the low end up; the top two bits are ignored
                // and out[3] stays 1.
                const uint32_t bits = (v >> (10 * i)) & 1023;
                if (type == 13) {
                    out[i] = float(bits);
                } else {
                    // Extends the sign of the 10-bit field: 1023 becomes -1, and 512 becomes -512,
                    // which the clamp then brings from -512 / 511 to -1.
                    const int32_t s = bits & 512 ? int32_t(bits) - 1024 : int32_t(bits);
                    out[i] = std::max(-1.0f, s / 511.0f);
                }
            }
            return 3;
        }
        case 15:
        case 16: {
            const int n = type == 15 ? 2 : 4;
            for (int i = 0; i < n; ++i) out[i] = Half(Load<uint16_t>(p + 2 * i));
            return n;
        }
        default:
            return 0;
    }
}

namespace {

// Marks an index that names no available vertex. It stays in the list, so the indices after it
// keep their positions.
constexpr uint32_t kSkippedIndex = 0xFFFFFFFFu;

// One bound stream as a draw reads it: `data` is the first vertex of the draw's range. The back
// end's own buffers are read in place; a buffer of another kind has just that range read out.
struct StreamView {
    unsigned int stream = 0;
    unsigned int vertexSize = 0;
    unsigned int vertexCount = 0;
    OrvoVertexBuffer* buffer = nullptr;
    const uint8_t* data = nullptr;
    size_t bytes = 0;  // from `data` to the end of what is readable
    std::vector<uint8_t> copy;
};

// The result points into the vector, so it holds only until the vector grows.
const StreamView* FindStream(const std::vector<StreamView>& streams, unsigned int stream) {
    for (const StreamView& s : streams)
        if (s.stream == stream) return &s;
    return nullptr;
}

void MapRange(StreamView& s, unsigned int first, unsigned int count) {
    const size_t size = s.buffer->GetSizeInBytes();
    const size_t offset = static_cast<size_t>(first) * s.vertexSize;
    // Returning early leaves data null, which makes DecodeElement skip the elements of this
    // stream.
    if (offset >= size) return;
    if (const auto* own = dynamic_cast<const OrvoHeadlessVertexBuffer*>(s.buffer)) {
        if (!own->Data()) return;
        s.data = own->Data() + offset;
        // Reaches to the end of the buffer, which can be more than the draw's range; the size of
        // the vertex list is what limits decoding.
        s.bytes = size - offset;
        return;
    }
    const size_t length = std::min(static_cast<size_t>(count) * s.vertexSize, size - offset);
    s.copy.resize(length);
    if (length)
        s.buffer->Read(static_cast<unsigned int>(offset), static_cast<unsigned int>(length), s.copy.data());
    // Points into this view's own vector, so a copy of the view made after this would still refer
    // to the original's bytes.
    s.data = s.copy.data();
    s.bytes = length;
}

// The index range of an indexed draw, as 32-bit indices relative to the lowest vertex used;
// indices past the vertices (`available`) become kSkippedIndex. `first` and `count` are the span
// the indices really use: the primitive's vertex start and count when those are right (the span
// lies inside them), and never narrower than the indices need when they are not.
bool ReadIndices(const OrvoRenderPrimitive& primitive, unsigned int available, std::vector<uint32_t>& indices,
                 unsigned int& first, unsigned int& count) {
    OrvoIndexBuffer* ib = primitive.pIndexBuffer;
    if (!ib) return false;
    const unsigned int total = ib->GetNumIndices();
    if (primitive.nIndexStart >= total) return false;
    // A count of 0 means the rest of the buffer: start 6 of 36 gives 30. A larger count is cut to
    // the same limit on the next line, so the read stays within the index buffer.
    unsigned int n = primitive.nIndexCount ? primitive.nIndexCount : total - primitive.nIndexStart;
    n = std::min(n, total - primitive.nIndexStart);
    const unsigned int size = ib->GetIndexSize();
    const size_t offset = static_cast<size_t>(primitive.nIndexStart) * size;
    const uint8_t* raw = nullptr;
    std::vector<uint8_t> copy;
    const auto* own = dynamic_cast<const OrvoHeadlessIndexBuffer*>(ib);
    if (own && own->Data()) {
        raw = own->Data() + offset;
    } else {
        copy.resize(static_cast<size_t>(n) * size);
        if (!copy.empty())
            ib->Read(static_cast<unsigned int>(offset), static_cast<unsigned int>(copy.size()), copy.data());
        raw = copy.data();
    }
    indices.resize(n);
    // A usable index is below available and so can never equal this start value; if low still has
    // it after the loop, no index was usable.
    uint32_t low = kSkippedIndex, high = 0;
    for (unsigned int i = 0; i < n; ++i) {
        // Any index size other than 2 is read as 32 bits.
        const uint32_t v = size == 2 ? Load<uint16_t>(raw + 2 * static_cast<size_t>(i))
                                     : Load<uint32_t>(raw + 4 * static_cast<size_t>(i));
        // Stored as read for now, because low is known only after the whole pass.
        indices[i] = v;
        if (v >= available) continue;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The list still holds absolute values when this fails, so callers must go by the result and
    // not by its contents.
    if (low == kSkippedIndex) return false;
    // With 100 vertices available, the indices 10, 12, 200, 11 become 0, 2, kSkippedIndex, 1, with
    // first 10 and count 3.
    for (uint32_t& v : indices) v = v < available ? v - low : kSkippedIndex;
    first = low;
    count = high - low + 1;
    return true;
}

void DecodeElement(const OrvoVertexElement& e, const StreamView& s, bool hasDiffuse8,
                   std::vector<OrvoRaster::Vertex>& vertices) {
    const unsigned int size = OrvoHeadlessElementSize(e.GetType());
    // An element that would cross the end of its vertex is refused as a whole, since it would read
    // into the next vertex.
    if (!s.data || size == 0 || e.GetOffset() + size > s.vertexSize) return;
    const unsigned int usage = e.GetUsage(), index = e.GetIndex();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const size_t at = i * s.vertexSize + e.GetOffset();
        // Offsets only grow with i, so the first one out of range ends the loop, and the vertices
        // left over keep their values.
        if (at + size > s.bytes) break;
        float v[4];
        if (!OrvoHeadlessReadElement(e.GetType(), s.data + at, v)) break;
        OrvoRaster::Vertex& out = vertices[i];
        if (usage == kUsagePosition) {
            std::memcpy(out.position, v, sizeof(v));
        } else if (usage == kUsageNormal) {
            std::memcpy(out.normal, v, sizeof(out.normal));
            out.hasNormal = true;
        } else if (usage == kUsageTexCoord && index < static_cast<unsigned int>(OrvoRaster::kMaxTexCoords)) {
            out.tex[index][0] = v[0];
            out.tex[index][1] = v[1];
        } else if ((usage == kUsageDiffuse && index == 0) || (usage == kUsageVertexColor && !hasDiffuse8)) {
            out.diffuse = OrvoRaster::Color{v[0], v[1], v[2], v[3]};
            out.hasDiffuse = true;
        } else if (usage == kUsageDiffuse && index == 1) {
            out.specular = OrvoRaster::Color{v[0], v[1], v[2], v[3]};
            out.hasSpecular = true;
        }
    }
}

}  // namespace

bool OrvoHeadlessFetchPrimitive(const OrvoRenderPrimitive& primitive,
                                std::vector<OrvoRaster::Vertex>& vertices, std::vector<uint32_t>& indices,
                                OrvoHeadlessDrawList& out) {
    vertices.clear();
    indices.clear();
    const OrvoVertexDeclaration* declaration = primitive.pVertexDeclaration;
    const OrvoVertexBufferBinding* binding = primitive.pVertexBufferBinding;
    if (!declaration || !binding) return false;

    // Every bound stream the declaration reads; nothing is read yet.
    std::vector<StreamView> streams;
    // Shrinks to the smallest vertex count: with streams of 100 and 80 vertices only 0 to 79 can
    // be drawn, since a vertex takes data from each stream.
    unsigned int available = 0xFFFFFFFFu;
    bool hasPosition = false;
    for (const OrvoVertexElement& e : declaration->GetElements()) {
        if (e.GetIndex() >= kFakeIndex) continue;
        if (e.GetUsage() == kUsagePosition) hasPosition = true;
        if (FindStream(streams, e.GetStream())) continue;
        // Asked first, so an unbound stream is not reported by the binding.
        if (!binding->IsBufferBound(e.GetStream())) return false;
        OrvoVertexBuffer* buffer = binding->GetBuffer(e.GetStream()).Get();
        if (!buffer) return false;
        StreamView s;
        s.stream = e.GetStream();
        s.vertexSize = buffer->GetVertexSize();
        s.vertexCount = buffer->GetNumVertices();
        s.buffer = buffer;
        available = std::min(available, s.vertexCount);
        streams.push_back(std::move(s));
    }
    if (!hasPosition || streams.empty()) return false;

    // The vertices the draw uses, and nothing else, are read and transformed.
    unsigned int first = 0, count = 0;
    out.indexed = primitive.bIndexed;
    if (primitive.bIndexed) {
        if (!ReadIndices(primitive, available, indices, first, count)) return false;
    } else {
        // A count of 0 draws every vertex from the start.
        if (primitive.nVertexStart >= available) return false;
        // Start 70 with count 20 and 80 vertices available draws 10.
        first = primitive.nVertexStart;
        count =
            primitive.nVertexCount ? std::min(primitive.nVertexCount, available - first) : available - first;
    }
    out.firstVertex = first;
    // Comes after the range is settled and the list is complete, as each view now gets pointers
    // for exactly that range's start.
    for (StreamView& s : streams) MapRange(s, first, count);

    vertices.assign(count, OrvoRaster::Vertex());
    // Usage 8 with index 0 wins over usage 9 for the diffuse colour wherever the two stand in the
    // declaration, so this must be known before decoding starts.
    bool hasDiffuse8 = false;
    for (const OrvoVertexElement& e : declaration->GetElements())
        if (e.GetUsage() == kUsageDiffuse && e.GetIndex() == 0) hasDiffuse8 = true;
    for (const OrvoVertexElement& e : declaration->GetElements()) {
        if (e.GetIndex() >= kFakeIndex) continue;
        if (const StreamView* s = FindStream(streams, e.GetStream()))
            DecodeElement(e, *s, hasDiffuse8, vertices);
    }
    return count > 0;
}

/*
 * Stores the raw bytes of a texture and builds from them, on demand, the decoded texels that the
 * rasteriser samples. A writer fills the bytes it gets from Data and then calls MarkChanged; the
 * next GetView decodes the changed levels of face 0, after rebuilding the lower ones if they are
 * derived from level 0. Each change raises a generation, which decides when the view gets a new
 * stamp. Waiting draws read the decoded texels through pointers, so they are flushed before
 * surfaces change or go.
 */
#include "Backend/OrvoHeadlessImage.h"

#include <algorithm>

#include "Backend/OrvoHeadlessPendingDraws.h"

namespace {
// Textures larger than this on a side, or with more bytes than this in all, are refused.
constexpr uint32_t kMaxSide = 16384;
// The limit on the sides is not enough: 16384 x 16384 texels of four bytes would take 1 GiB.
constexpr uint64_t kMaxBytes = 512ull << 20;
}  // namespace

bool OrvoHeadlessImage::Create(uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
                               uint32_t faces, uint32_t levels) {
    // Comes before the checks, so a refused Create leaves an empty image and not the former one.
    Release();
    if (!OrvoRaster::IsKnownFormat(format) || width == 0 || height == 0 || width > kMaxSide ||
        height > kMaxSide)
        return false;
    depth = std::max(depth, 1u);
    faces = std::clamp(faces, 1u, 6u);
    // Counts the levels down to 1 x 1: 256 x 64 gives 9, as 256 >> 8 is 1 and 256 >> 9 is 0. A
    // request for 0 levels gives one, not the full chain.
    uint32_t maxLevels = 1;
    while ((std::max(width, height) >> maxLevels) > 0) ++maxLevels;
    levels = std::clamp(levels, 1u, maxLevels);
    if (depth > kMaxSide) return false;
    uint64_t total = 0;
    for (uint32_t l = 0; l < levels; ++l)
        total +=
            uint64_t(OrvoRaster::ImageSize(format, std::max(1u, width >> l), std::max(1u, height >> l))) *
            depth;
    // Depth is not halved from level to level. The sum is 64-bit because 2^30 bytes times a depth
    // of 4 would wrap to 0 in 32 bits.
    if (total * faces > kMaxBytes) return false;

    ++m_nGeneration;
    m_nFormat = format;
    m_nWidth = width;
    m_nHeight = height;
    m_nDepth = depth;
    m_nFaces = faces;
    m_nLevels = levels;
    // Release emptied the vector, so each surface is new and starts as changed, which makes the
    // first GetView decode it.
    m_vecSurfaces.resize(static_cast<size_t>(faces) * levels);
    for (uint32_t f = 0; f < faces; ++f)
        for (uint32_t l = 0; l < levels; ++l) surface(f, l)->bytes.assign(SlicePitch(l) * depth, 0);
    return true;
}

OrvoHeadlessImage::~OrvoHeadlessImage() {
    OrvoHeadlessPendingDraws::FlushAll();
}

void OrvoHeadlessImage::Release() {
    OrvoHeadlessPendingDraws::FlushAll();
    m_vecSurfaces.clear();
    m_vecLevels.clear();
    m_View = OrvoRaster::TextureView();
    m_nFormat = m_nWidth = m_nHeight = m_nFaces = m_nLevels = 0;
    m_nDepth = 1;
    m_bGenerated = false;
    m_bWritten = false;
    // Counts on and is not reset, so a copy of the former content cannot pass for current after
    // another Create.
    ++m_nGeneration;
}

uint32_t OrvoHeadlessImage::LevelWidth(uint32_t level) const {
    return std::max(1u, m_nWidth >> level);
}
uint32_t OrvoHeadlessImage::LevelHeight(uint32_t level) const {
    return std::max(1u, m_nHeight >> level);
}
uint32_t OrvoHeadlessImage::RowPitch(uint32_t level) const {
    return OrvoRaster::RowPitch(m_nFormat, LevelWidth(level));
}
uint32_t OrvoHeadlessImage::SlicePitch(uint32_t level) const {
    return OrvoRaster::ImageSize(m_nFormat, LevelWidth(level), LevelHeight(level));
}

OrvoHeadlessImage::Surface* OrvoHeadlessImage::surface(uint32_t face, uint32_t level) {
    if (face >= m_nFaces || level >= m_nLevels) return nullptr;
    return &m_vecSurfaces[static_cast<size_t>(face) * m_nLevels + level];
}
const OrvoHeadlessImage::Surface* OrvoHeadlessImage::surface(uint32_t face, uint32_t level) const {
    if (face >= m_nFaces || level >= m_nLevels) return nullptr;
    return &m_vecSurfaces[static_cast<size_t>(face) * m_nLevels + level];
}

// The pointer lasts until Release or Create. Writes through it go unnoticed until MarkChanged is
// called.
uint8_t* OrvoHeadlessImage::Data(uint32_t face, uint32_t level) {
    // The bytes may be written through the pointer: waiting draws see them as they were.
    OrvoHeadlessPendingDraws::FlushAll();
    Surface* s = surface(face, level);
    return s ? s->bytes.data() : nullptr;
}
// No flush here, since the caller cannot write through this pointer.
const uint8_t* OrvoHeadlessImage::Data(uint32_t face, uint32_t level) const {
    const Surface* s = surface(face, level);
    return s ? s->bytes.data() : nullptr;
}
uint32_t OrvoHeadlessImage::Size(uint32_t face, uint32_t level) const {
    const Surface* s = surface(face, level);
    return s ? static_cast<uint32_t>(s->bytes.size()) : 0;
}

void OrvoHeadlessImage::MarkChanged(uint32_t face, uint32_t level) {
    Surface* s = surface(face, level);
    if (!s) return;
    OrvoHeadlessPendingDraws::FlushAll();
    s->changed = true;
    m_bWritten = true;
    ++m_nGeneration;
    if (level == 0 && m_bGenerated) {
        // Generated levels follow level 0 again on the next view.
        for (uint32_t l = 1; l < m_nLevels; ++l) surface(face, l)->changed = true;
    }
}

std::vector<uint32_t> OrvoHeadlessImage::Decode(uint32_t face, uint32_t level) const {
    const Surface* s = surface(face, level);
    if (!s) return {};
    std::vector<uint32_t> out(static_cast<size_t>(LevelWidth(level)) * LevelHeight(level));
    OrvoRaster::DecodeImage(m_nFormat, LevelWidth(level), LevelHeight(level), s->bytes.data(),
                            RowPitch(level), out.data());
    return out;
}

void OrvoHeadlessImage::GenerateMipmaps() {
    if (!IsCreated()) return;
    OrvoHeadlessPendingDraws::FlushAll();
    m_bGenerated = true;
    ++m_nGeneration;
    for (uint32_t f = 0; f < m_nFaces; ++f) {
        // Each level is filtered from the texels computed for the level above, not from its
        // encoded bytes, so rounding to the pixel format does not add up down the chain.
        std::vector<uint32_t> above = Decode(f, 0);
        for (uint32_t l = 1; l < m_nLevels; ++l) {
            std::vector<uint32_t> level(static_cast<size_t>(LevelWidth(l)) * LevelHeight(l));
            OrvoRaster::Downsample(LevelWidth(l - 1), LevelHeight(l - 1), above.data(), level.data());
            Surface* s = surface(f, l);
            if (!OrvoRaster::IsBlockFormat(m_nFormat))
                OrvoRaster::EncodeImage(m_nFormat, LevelWidth(l), LevelHeight(l), level.data(),
                                        s->bytes.data(), RowPitch(l));
            // With the texels stored and the flag cleared, GetView does not decode the bytes
            // again; for block formats those do not hold the generated level.
            s->decoded = level;
            s->changed = false;
            above = std::move(level);
        }
    }
}

const OrvoRaster::TextureView* OrvoHeadlessImage::GetView() {
    if (!IsCreated()) return nullptr;
    // Draws waiting in a queue (and threads drawing them) read the view: it is written only when
    // it changes, and then only after they are drawn.
    bool stale = m_vecLevels.size() != m_nLevels;
    for (uint32_t l = 0; l < m_nLevels && !stale; ++l) {
        const Surface* s = surface(0, l);
        stale = s->changed || s->decoded.empty();
    }
    if (!stale) return stamped();
    OrvoHeadlessPendingDraws::FlushAll();
    if (m_bGenerated) {
        bool generate = false;
        // A change to any level starts the rebuild, so in the view a write to a lower level gives
        // way to the generated texels.
        for (uint32_t l = 0; l < m_nLevels; ++l) generate |= surface(0, l)->changed;
        if (generate) GenerateMipmaps();
    }
    m_vecLevels.resize(m_nLevels);
    for (uint32_t l = 0; l < m_nLevels; ++l) {
        Surface* s = surface(0, l);
        if (s->changed || s->decoded.empty()) {
            s->decoded = Decode(0, l);
            s->changed = false;
        }
        m_vecLevels[l] = OrvoRaster::TextureLevel{LevelWidth(l), LevelHeight(l), s->decoded.data()};
    }
    m_View = OrvoRaster::TextureView{m_vecLevels.data(), m_nLevels};
    // The new view has lost its stamp. Generations start at 1, so 0 matches none and stamped() has
    // to issue another.
    m_nStampedGeneration = 0;
    return stamped();
}

const OrvoRaster::TextureView* OrvoHeadlessImage::stamped() {
    // Every change of the surfaces counts a generation: the view's texels are new then.
    if (m_nStampedGeneration != m_nGeneration) {
        m_View.stamp = OrvoRaster::NewTextureStamp();
        m_nStampedGeneration = m_nGeneration;
    }
    return &m_View;
}

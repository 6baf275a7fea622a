#pragma once

// The surfaces of one texture in memory: faces x mip levels of raw bytes in the texture's pixel
// format, with a decoded copy for sampling that is rebuilt for the levels written since.

#include <cstdint>
#include <memory>
#include <vector>

#include "Raster/OrvoRaster.h"

class OrvoHeadlessImage {
public:
    OrvoHeadlessImage() = default;
    // Draws waiting in the rasteriser's queues may sample the image: every change of its
    // surfaces (and its end) draws them first.
    ~OrvoHeadlessImage();
    OrvoHeadlessImage(const OrvoHeadlessImage&) = delete;
    OrvoHeadlessImage& operator=(const OrvoHeadlessImage&) = delete;

    // Refuses (false, nothing allocated) unknown formats, empty or oversized images.
    bool Create(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces,
                uint32_t levels);
    void Release();
    bool IsCreated() const { return !m_vecSurfaces.empty(); }

    uint32_t GetFormat() const { return m_nFormat; }
    uint32_t GetWidth() const { return m_nWidth; }
    uint32_t GetHeight() const { return m_nHeight; }
    uint32_t GetDepth() const { return m_nDepth; }
    uint32_t GetFaces() const { return m_nFaces; }
    uint32_t GetLevels() const { return m_nLevels; }
    uint32_t LevelWidth(uint32_t level) const;
    uint32_t LevelHeight(uint32_t level) const;
    // Bytes from one row (block formats: one row of blocks) to the next, and of one slice.
    uint32_t RowPitch(uint32_t level) const;
    uint32_t SlicePitch(uint32_t level) const;

    // The bytes of a surface; null for a face or level the image does not have.
    uint8_t* Data(uint32_t face, uint32_t level);
    const uint8_t* Data(uint32_t face, uint32_t level) const;
    uint32_t Size(uint32_t face, uint32_t level) const;
    // Tells the image a surface was written.
    void MarkChanged(uint32_t face, uint32_t level);
    // Whether any surface was written since the last ClearWritten.
    bool WasWritten() const { return m_bWritten; }
    void ClearWritten() { m_bWritten = false; }
    // Builds levels 1 and up of every face from level 0 (by 2 x 2 box filter); block formats
    // keep their lower levels in the decoded copy only.
    void GenerateMipmaps();

    // Counts every change of the surfaces (creation, writes, generated levels), so a copy kept
    // elsewhere (on the graphics card) knows when it is stale.
    uint64_t GetGeneration() const { return m_nGeneration; }
    // Whether levels 1 and up are built from level 0 rather than written.
    bool HasGeneratedLevels() const { return m_bGenerated; }

    // Face 0 decoded for the rasteriser; null before Create.
    const OrvoRaster::TextureView* GetView();
    // Face 0, level 0 decoded.
    std::vector<uint32_t> Decode(uint32_t face, uint32_t level) const;

private:
    struct Surface {
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> decoded;
        bool changed = true;
    };
    Surface* surface(uint32_t face, uint32_t level);
    // The view with the stamp of its content.
    const OrvoRaster::TextureView* stamped();
    const Surface* surface(uint32_t face, uint32_t level) const;

    uint32_t m_nFormat = 0, m_nWidth = 0, m_nHeight = 0, m_nDepth = 1, m_nFaces = 0, m_nLevels = 0;
    std::vector<Surface> m_vecSurfaces;  // face-major
    std::vector<OrvoRaster::TextureLevel> m_vecLevels;
    OrvoRaster::TextureView m_View;
    bool m_bGenerated = false;
    bool m_bWritten = false;
    uint64_t m_nGeneration = 1;
    uint64_t m_nStampedGeneration = 0;
};

// Images are shared between a texture and the pixel buffers it hands out, so a buffer kept
// longer than its texture still points at live memory.
typedef std::shared_ptr<OrvoHeadlessImage> OrvoHeadlessImagePtr;

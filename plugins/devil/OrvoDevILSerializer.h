#pragma once

// DDS, PSD and HDR textures. DDS files compressed with DXT1 to DXT5 are not decoded: their
// blocks go straight into the texture's surfaces, cube faces and mip levels included. Every
// other file is decoded into 32-bit pixels with alpha (bytes blue, green, red, alpha) and
// written back from a texture's top surface: DDS and HDR through DevIL, PSD by its own codec
// (DevIL's loses the alpha channel both ways). Every header's sizes are checked against the
// file before a surface is made.

#include <cstddef>
#include <cstdint>

#include "Common/OrvoHeap.h"
#include "Shader/OrvoTextureManager.h"

class OrvoDevILSerializer : public OrvoTextureSerializer {
public:
    ORVO_HEAP_OPERATORS

    // DevIL's image types of the three formats.
    static constexpr unsigned int kTypeDDS = 0x0437;
    static constexpr unsigned int kTypePSD = 0x0439;
    static constexpr unsigned int kTypeHDR = 0x043F;

    // Decodes the texture's in-memory data: one image, or six as a cube map, each with its
    // mip levels. False (with a report when DevIL cannot read the data) otherwise.
    virtual bool import(OrvoTexturePtr& texture, unsigned int type);
    // Saves face 0, level 0 (pixel formats 2 and 3 only) in the type and writes it with one
    // Write. Answers the bytes written; 0, with a report when the save failed, otherwise.
    virtual unsigned int exportImage(OrvoTexturePtr& texture, unsigned int type, OrvoDataStreamPtr& stream);

private:
    bool importPSD(OrvoTexturePtr& texture, const uint8_t* data, size_t size);
};

class OrvoDDSSerializer : public OrvoDevILSerializer {
public:
    // DXT1 to DXT5 are copied block for block; other DDS pixel formats go through DevIL.
    bool Import(OrvoTexturePtr& texture) override;
    unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream) override {
        return exportImage(texture, kTypeDDS, stream);
    }
};

class OrvoPSDSerializer : public OrvoDevILSerializer {
public:
    bool Import(OrvoTexturePtr& texture) override { return import(texture, kTypePSD); }
    unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream) override {
        return exportImage(texture, kTypePSD, stream);
    }
};

class OrvoHDRSerializer : public OrvoDevILSerializer {
public:
    bool Import(OrvoTexturePtr& texture) override { return import(texture, kTypeHDR); }
    unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream) override {
        return exportImage(texture, kTypeHDR, stream);
    }
};

// The DDS header's classification of its pixel format: 0 and 1 uncompressed with and without
// alpha, 2 to 6 DXT1 to DXT5, 7 "ATI2", 8 "ATI1", 9 and 10 luminance without and with alpha,
// 11 "RXGB", 12 to 18 the 16- and 32-bit integer and float formats, 255 anything else.
unsigned int OrvoDDSPixelFormatCode(uint32_t flags, uint32_t fourCC);
// Whether a DDS file (its 128-byte header included) holds the top level of every face it
// declares, in its pixel format; asked before a surface is made or DevIL sees the file, so that
// a short file cannot have either reserve what its header claims.
bool OrvoDDSHoldsTopLevels(const uint8_t* file, size_t size);
// Whether DevIL may be given a DDS file (its header included): a picture of bounded size whose
// file holds every level of every face the header counts, whose pitch or linear size is no more
// than its data, and, for a cube map, all six sides.
bool OrvoDDSFitsDevIL(const uint8_t* file, size_t size);

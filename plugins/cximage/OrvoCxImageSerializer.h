#pragma once

// The common image formats as textures: BMP, ICO, TGA, PCX, JPEG, PNG and TIFF read into one
// 32-bit surface (with alpha when the file has it) and written from a texture's top surface,
// both through the imaging kit. The format classes only pick the kit's format id.

#include "Common/OrvoHeap.h"
#include "Shader/OrvoTextureManager.h"
#include "cximage/CxImage.h"

class OrvoCxImageSerializer : public OrvoTextureSerializer {
public:
    ORVO_HEAP_OPERATORS

    // Decodes the texture's whole in-memory data in the format and fills face 0, level 0 with
    // bytes blue, green, red, alpha, rows from the top (pixel format 2 with alpha, 3 without).
    // False, with a report, for data the kit cannot decode.
    virtual bool import(OrvoTexturePtr& texture, uint32_t format);
    // Encodes face 0, level 0 (pixel formats 2 and 3 only) and writes the file with one Write.
    // Answers the bytes written; 0 when nothing was written.
    virtual unsigned int exportImage(OrvoTexturePtr& texture, uint32_t format, OrvoDataStreamPtr& stream);
};

template <uint32_t Format>
class OrvoCxImageFormatSerializer : public OrvoCxImageSerializer {
public:
    bool Import(OrvoTexturePtr& texture) override { return import(texture, Format); }
    unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream) override {
        return exportImage(texture, Format, stream);
    }
};

class OrvoBMPSerializer : public OrvoCxImageFormatSerializer<CXIMAGE_FORMAT_BMP> {};
class OrvoJPGSerializer : public OrvoCxImageFormatSerializer<CXIMAGE_FORMAT_JPG> {};
class OrvoPNGSerializer : public OrvoCxImageFormatSerializer<CXIMAGE_FORMAT_PNG> {};
class OrvoICOSerializer : public OrvoCxImageFormatSerializer<CXIMAGE_FORMAT_ICO> {};
class OrvoTIFSerializer : public OrvoCxImageFormatSerializer<CXIMAGE_FORMAT_TIF> {};
class OrvoTGASerializer : public OrvoCxImageFormatSerializer<CXIMAGE_FORMAT_TGA> {};
class OrvoPCXSerializer : public OrvoCxImageFormatSerializer<CXIMAGE_FORMAT_PCX> {};

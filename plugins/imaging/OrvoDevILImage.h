#pragma once

// DevIL as the image plug-ins call it. Each call sets the library up and shuts it down again,
// so no decoder state survives from one file to the next, and works on one image of its own,
// bound for the call, whose rows come from the top of the picture whatever the file stores.
// DevIL trusts the sizes its images claim, so nothing is converted or copied before the bound
// image's description has been checked against its data.

#include <IL/il.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class OrvoDevILImage {
public:
    OrvoDevILImage();
    ~OrvoDevILImage();
    OrvoDevILImage(const OrvoDevILImage&) = delete;
    OrvoDevILImage& operator=(const OrvoDevILImage&) = delete;

    // Decodes `size` bytes of the DevIL image type into the image; false for data DevIL cannot
    // read (its error is taken and dropped).
    bool Load(ILenum type, const void* data, size_t size);
    // Makes image (or cube face) `face` and mipmap `level` of the loaded image current, as
    // 32-bit BGRA bytes. Each selection starts from the loaded image, so both count from the
    // first. `facesAsImages`: the faces are images of a set rather than faces of one image.
    bool Select(bool facesAsImages, unsigned int face, unsigned int level);
    // The current image converted to 32-bit BGRA bytes.
    static bool ConvertToBGRA();
    // Whether the current image's bytes per pixel fit its format and type and its data is
    // exactly width x height x depth pixels.
    static bool IsConsistent();

    // Replaces the image with width x height pixels of bytes blue, green, red, alpha, rows from
    // the top.
    bool SetPixels(uint32_t width, uint32_t height, const uint8_t* bgra);
    // Encodes the image in the type into `out`, whatever its size; false (and `out` empty) when
    // DevIL cannot write it.
    bool Save(ILenum type, std::vector<uint8_t>& out);

private:
    ILuint m_nImage = 0;
};

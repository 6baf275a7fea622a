#pragma once

// Reading what a render primitive draws out of its vertex and index buffers into the
// rasteriser's vertices, element by element as the vertex declaration says.

#include <cstdint>
#include <vector>

#include "Raster/OrvoRaster.h"
#include "Render/OrvoRenderPrimitive.h"

struct OrvoHeadlessDrawList {
    bool indexed = false;
};

// Decodes the vertices (and, when indexed, the indices) of a primitive. False when there is
// nothing to draw: no declaration, no binding, no position, or ranges outside the buffers.
bool OrvoHeadlessFetchPrimitive(const OrvoRenderPrimitive& primitive,
                                std::vector<OrvoRaster::Vertex>& vertices, std::vector<uint32_t>& indices,
                                OrvoHeadlessDrawList& out);

// Byte size of a declared element type (0 for unknown types).
unsigned int OrvoHeadlessElementSize(unsigned int type);
// Reads one element of a declared type into four floats (missing components 0, 0, 0, 1;
// packed colours as red, green, blue, alpha); returns the component count, 0 for unknown types.
int OrvoHeadlessReadElement(unsigned int type, const uint8_t* data, float out[4]);

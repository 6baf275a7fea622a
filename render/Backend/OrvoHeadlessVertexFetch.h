#pragma once

// Reading what a render primitive draws out of its vertex and index buffers into the
// rasteriser's vertices, element by element as the vertex declaration says.

#include <cstdint>
#include <vector>

#include "Raster/OrvoRaster.h"
#include "Render/OrvoRenderPrimitive.h"

struct OrvoHeadlessDrawList {
    bool indexed = false;
    unsigned int firstVertex = 0;  // the buffer's vertex that became vertices[0]
};

// Decodes the vertices a primitive uses (its vertex range; for an indexed draw the range its
// indices span) and, when indexed, its indices relative to the first of them. The back end's
// buffers are read in place, so a draw costs what its own range costs. False when there is
// nothing to draw: no declaration, no binding, no position, or ranges outside the buffers.
bool OrvoHeadlessFetchPrimitive(const OrvoRenderPrimitive& primitive,
                                std::vector<OrvoRaster::Vertex>& vertices, std::vector<uint32_t>& indices,
                                OrvoHeadlessDrawList& out);

// Byte size of a declared element type (0 for unknown types).
unsigned int OrvoHeadlessElementSize(unsigned int type);
// Reads one element of a declared type into four floats (missing components 0, 0, 0, 1;
// packed colours as red, green, blue, alpha); returns the component count, 0 for unknown types.
int OrvoHeadlessReadElement(unsigned int type, const uint8_t* data, float out[4]);

#pragma once

// What one render unit draws: a primitive type over a vertex declaration and its bound vertex
// buffers, optionally through an index buffer. Plain data, carved from the per-frame packet
// buffer by drawables; the render system's RenderPrimitive draws it with the current states.

#include "Shader/OrvoRenderEnums.h"

class OrvoVertexDeclaration;
class OrvoVertexBufferBinding;
class OrvoIndexBuffer;

struct OrvoRenderPrimitive {
    ORVOPRIMITIVETYPE eType = ORVOPT_TRIANGLELIST;
    OrvoVertexDeclaration* pVertexDeclaration = nullptr;
    OrvoVertexBufferBinding* pVertexBufferBinding = nullptr;
    OrvoIndexBuffer* pIndexBuffer = nullptr;
    bool bIndexed = false;
    unsigned int nIndexStart = 0;
    unsigned int nIndexCount = 0;  // 0: the whole index buffer
    unsigned int nVertexStart = 0;
    unsigned int nVertexCount = 0;
};

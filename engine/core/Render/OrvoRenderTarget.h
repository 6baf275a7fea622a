#pragma once

// Something a scene is drawn into; it knows its size.

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

class ORVO_EXPORT OrvoRenderTarget {
public:
    ORVO_HEAP_OPERATORS

    OrvoRenderTarget() = default;
    virtual ~OrvoRenderTarget();

    unsigned int GetWidth() const { return m_nWidth; }
    unsigned int GetHeight() const { return m_nHeight; }

protected:
    unsigned int m_nWidth = 0;
    unsigned int m_nHeight = 0;
    // Carried with the object for the back end; the engine core neither sets nor reads it.
    unsigned int m_nReserved = 0;
};

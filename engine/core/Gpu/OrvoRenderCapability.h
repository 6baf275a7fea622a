#pragma once

// What the device can do; the back end fills it when it starts.

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

class ORVO_EXPORT OrvoRenderCapability {
public:
    ORVO_HEAP_OPERATORS

    OrvoRenderCapability() = default;

    int GetMaxNumTexStage() const { return m_nMaxNumTexStage; }
    void SetMaxNumTexStage(int count) { m_nMaxNumTexStage = count; }
    int GetMaxNumSkinBones() const { return m_nMaxNumSkinBones; }
    void SetMaxNumSkinBones(int count) { m_nMaxNumSkinBones = count; }
    unsigned int GetVertexVersion() const { return m_nVertexVersion; }
    void SetVertexVersion(unsigned int version) { m_nVertexVersion = version; }
    unsigned int GetPixelVersion() const { return m_nPixelVersion; }
    void SetPixelVersion(unsigned int version) { m_nPixelVersion = version; }

    // The record of the current render system, for the code below the render system that
    // asks what the device can do (a pass trimming its stages); null without one. The render
    // manager answers while it exists.
    typedef OrvoRenderCapability* (*CurrentQuery)();
    static void SetCurrentQuery(CurrentQuery query);
    static OrvoRenderCapability* GetCurrent();

private:
    int m_nMaxNumTexStage = 0;
    int m_nMaxNumSkinBones = 0;
    unsigned int m_nVertexVersion = 0;
    unsigned int m_nPixelVersion = 0;
};

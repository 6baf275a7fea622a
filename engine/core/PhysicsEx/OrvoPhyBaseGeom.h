#pragma once

// Base of every geometry of the second physics engine. A geometry keeps its shape in world
// coordinates with an axis-aligned box; the owning body hands it its world matrix
// (UpdateMatrix) and the geometry recomputes both. Matrices act on row vectors: rows 0-2
// are the images of the axes, row 3 the translation.

#include <cstdint>
#include <cstdio>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat4.h"
#include "PhysicsEx/OrvoPhyCommonData.h"

namespace PhysicsEx {

class ORVO_EXPORT OrvoPhyBaseGeom {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyBaseGeom() : m_nType(0) { m_AABB = OrvoPhyEmptyAABB(); }
    explicit OrvoPhyBaseGeom(const OrvoPhyCommonData*) : OrvoPhyBaseGeom() {}
    virtual ~OrvoPhyBaseGeom() {}

    virtual void UpdateMatrix(const OrvoMat4& m) = 0;
    virtual void Dump() {}
    // Text dump; false when the file cannot be opened.
    virtual bool DumpFileByName(const char* path) const;
    virtual bool DumpFileByHandle(FILE* file) const;
    virtual bool DumpXMLNode(void* xmlNode);
    virtual bool ParseXMLNode(void* xmlNode);
    virtual void ComputeAABB() = 0;

    // An XML document of root "GeomDbgData" holding this shape.
    bool DumpXml(const char* path);
    bool ParseXml(const char* path);

    uint32_t GetType() const { return m_nType; }
    const OrvoAABB* GetAABB() const { return &m_AABB; }

protected:
    // Formats one line (the format ends with its line break) and writes it.
    static void WriteLine(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Reports a data set whose type is not the expected one; true when it matches.
    bool CheckDataType(const OrvoPhyCommonData* data, const char* message, const char* function) const;
    // The values a shape read from a document (ParseXMLNode): a shape takes them only when every
    // number is finite and no size is negative; otherwise this reports, naming the shape, and
    // the shape keeps what it had.
    static bool AcceptParsedValues(bool sound, const char* shape);
    static bool IsFinite(float f);
    static bool IsFinite(const OrvoVec3& v);

    uint32_t m_nType;
    OrvoAABB m_AABB;
};

typedef OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomPtr;

}  // namespace PhysicsEx

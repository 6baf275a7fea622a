/*
 * Keeps one triangle with its normal and bounding box, and moves it to and from text and XML. The
 * constructors fill the vertices first, then the normal, then the box, because the later values
 * are derived from the earlier ones. SetColData and ParseXMLNode instead take the normal from
 * outside and refresh only the box. Whatever changes m_ColData has to end with ComputeAABB, or the
 * box goes stale.
 */
#include "PhysicsEx/Geoms/OrvoPhyTri.h"

#include <limits>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyGeomKernel.h"
#include "PhysicsEx/OrvoPhyMass.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

// A null array gives three vertices at the origin instead of a read through null.
OrvoPhyTriDataSet::OrvoPhyTriDataSet(const OrvoVec3* vertices) : OrvoPhyCommonData(PHY_TYPE_TRI) {
    for (int i = 0; i < 3; ++i) m_aVertex[i] = vertices ? vertices[i] : OrvoVec3(0, 0, 0);
}

const OrvoVec3& OrvoPhyTriDataSet::GetVertex(int i) const {
    if (i >= 0 && i < 3) return m_aVertex[i];
    ORVO_REPORT("index>=0 && index<3", "Index overflow!\n");
    return m_aVertex[0];
}

OrvoPhyTri::OrvoPhyTri() {
    m_nType = PHY_TYPE_TRI;
    for (OrvoVec3& v : m_ColData.vertex) v.Set(0, 0, 0);
    m_ColData.normal.Set(0, 0, 0);
}

OrvoPhyTri::OrvoPhyTri(const OrvoPhyCommonData* data) : OrvoPhyTri() {
    // If the check fails, the zero vertices and zero normal set by the delegated constructor
    // remain, and the box shrinks to the origin.
    if (CheckDataType(data, "OrvoPhyTri Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhyTri::OrvoPhyTri")) {
        const OrvoPhyTriDataSet* d = static_cast<const OrvoPhyTriDataSet*>(data);
        for (int i = 0; i < 3; ++i) m_ColData.vertex[i] = d->GetVertex(i);
        CalcTriNormal(m_ColData.vertex, m_ColData.normal);
    }
    ComputeAABB();
}

// The array must hold three vertices; unlike the data set's constructor, this one does not test
// for null.
OrvoPhyTri::OrvoPhyTri(const OrvoVec3* vertices) : OrvoPhyTri() {
    for (int i = 0; i < 3; ++i) m_ColData.vertex[i] = vertices[i];
    CalcTriNormal(m_ColData.vertex, m_ColData.normal);
    ComputeAABB();
}

OrvoPhyTri::OrvoPhyTri(const OrvoVec3* vertices, const OrvoVec3& normal) : OrvoPhyTri() {
    SetColData(vertices, normal);
}

void OrvoPhyTri::SetColData(const OrvoVec3* vertices, const OrvoVec3& normal) {
    for (int i = 0; i < 3; ++i) m_ColData.vertex[i] = vertices[i];
    m_ColData.normal = normal;
    ComputeAABB();
}

void OrvoPhyTri::UpdateMatrix(const OrvoMat4&) {
    ComputeAABB();
}

// Starting from an inverted infinite box lets the first vertex replace both bounds. Vertices
// (0,0,0), (2,0,0) and (0,3,0) give lo (0,0,0) and hi (2,3,0), so a triangle lying in an axis
// plane has a box of zero thickness.
void OrvoPhyTri::ComputeAABB() {
    const float inf = std::numeric_limits<float>::infinity();
    OrvoVec3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (const OrvoVec3& v : m_ColData.vertex)
        for (int i = 0; i < 3; ++i) {
            if (v[i] < lo[i]) lo[i] = v[i];
            if (v[i] > hi[i]) hi[i] = v[i];
        }
    m_AABB = OrvoAABB(lo, hi);
}

bool OrvoPhyTri::DumpFileByHandle(FILE* file) const {
    if (file == nullptr) return false;
    const _stTriColData& t = m_ColData;
    WriteLine(file, "Triangle\n");
    WriteLine(file, "Vertex 1: %f, %f, %f\n", t.vertex[0].x, t.vertex[0].y, t.vertex[0].z);
    WriteLine(file, "Vertex 2: %f, %f, %f\n", t.vertex[1].x, t.vertex[1].y, t.vertex[1].z);
    WriteLine(file, "Vertex 3: %f, %f, %f\n", t.vertex[2].x, t.vertex[2].y, t.vertex[2].z);
    WriteLine(file, "Normal: %f, %f, %f\n", t.normal.x, t.normal.y, t.normal.z);
    return true;
}

bool OrvoPhyTri::DumpXMLNode(void* xmlNode) {
    // The element names here must match those in ParseXMLNode, or a written triangle cannot be
    // read back.
    void* node = OrvoPhyXmlWriter::AddChild(xmlNode, "Triangle", nullptr);
    if (node == nullptr) return false;
    static const char* const kNames[3] = {"TriVec0", "TriVec1", "TriVec2"};
    for (int i = 0; i < 3; ++i)
        OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, kNames[i], nullptr), m_ColData.vertex[i]);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "TriNrm", nullptr), m_ColData.normal);
    return true;
}

bool OrvoPhyTri::ParseXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlReader::GetChildNode("Triangle", xmlNode);
    if (node == nullptr) return false;
    static const char* const kNames[3] = {"TriVec0", "TriVec1", "TriVec2"};
    // Values go into locals first, so a rejected node leaves the current triangle untouched.
    OrvoVec3 vertex[3];
    bool sound = true;
    for (int i = 0; i < 3; ++i) {
        vertex[i] = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode(kNames[i], node));
        sound = sound && IsFinite(vertex[i]);
    }
    const OrvoVec3 normal = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("TriNrm", node));
    if (!AcceptParsedValues(sound && IsFinite(normal), "OrvoPhyTri")) return false;
    for (int i = 0; i < 3; ++i) m_ColData.vertex[i] = vertex[i];
    // The normal is taken from the file, not recalculated from the vertices.
    m_ColData.normal = normal;
    ComputeAABB();
    return true;
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyTriCreator::CreateGeom(const OrvoPhyCommonData* data) {
    CheckType(data, "OrvoPhyTrangle Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhyTriCreator::CreateGeom");
    // Construction goes ahead whatever the check above finds; the constructor tests the type again
    // before its cast.
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyTri(data));
}

}  // namespace PhysicsEx

/*
 * Places a segment in the world by its two end points and keeps their bounds. The constructors
 * that take ends store them twice, as local and as world points, so the segment is usable before
 * the first matrix arrives. UpdateMatrix reads the local pair and writes the world pair, which the
 * bounds and the dumps use.
 */
#include "PhysicsEx/Geoms/OrvoPhySeg.h"

#include "PhysicsEx/OrvoPhyMass.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

namespace {

// Treats p as a row vector: rows 0 to 2 are the images of the axes and row 3 is the translation.
// With row 0 = (0, 1, 0) and row 3 = (5, 0, 0) the point (1, 0, 0) goes to (5, 1, 0).
OrvoVec3 TransformPoint(const OrvoVec3& p, const OrvoMat4& m) {
    OrvoVec3 r;
    for (int j = 0; j < 3; ++j) r[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
    return r;
}

}  // namespace

OrvoPhySeg::OrvoPhySeg() : m_vLocalBegin(0, 0, 0), m_vLocalEnd(0, 0, 0) {
    m_nType = PHY_TYPE_SEG;
    m_ColData.begin.Set(0, 0, 0);
    m_ColData.end.Set(0, 0, 0);
}

OrvoPhySeg::OrvoPhySeg(const OrvoPhyCommonData* data) : OrvoPhySeg() {
    if (CheckDataType(data, "OrvoPhySeg Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhySeg::OrvoPhySeg")) {
        const OrvoPhySegDataSet* d = static_cast<const OrvoPhySegDataSet*>(data);
        m_vLocalBegin = m_ColData.begin = d->GetBeginVec();
        m_vLocalEnd = m_ColData.end = d->GetEndVec();
    }
    ComputeAABB();
}

OrvoPhySeg::OrvoPhySeg(const OrvoVec3& begin, const OrvoVec3& end) : OrvoPhySeg() {
    m_vLocalBegin = m_ColData.begin = begin;
    m_vLocalEnd = m_ColData.end = end;
    ComputeAABB();
}

void OrvoPhySeg::UpdateMatrix(const OrvoMat4& m) {
    // Starts from the local ends; transforming the world ends would pile each matrix on top of the
    // last.
    m_ColData.begin = TransformPoint(m_vLocalBegin, m);
    m_ColData.end = TransformPoint(m_vLocalEnd, m);
    ComputeAABB();
}

void OrvoPhySeg::ComputeAABB() {
    OrvoVec3 lo, hi;
    for (int i = 0; i < 3; ++i) {
        const float a = m_ColData.begin[i], b = m_ColData.end[i];
        // The ends may come in either order on an axis. (1, 5, 0) and (4, 2, 0) give the bounds
        // (1, 2, 0) to (4, 5, 0), which are flat in z because no thickness is added.
        lo[i] = a < b ? a : b;
        hi[i] = a > b ? a : b;
    }
    m_AABB = OrvoAABB(lo, hi);
}

bool OrvoPhySeg::DumpFileByHandle(FILE* file) const {
    if (file == nullptr) return false;
    const _stSegColData& s = m_ColData;
    WriteLine(file, "Segment\n");
    WriteLine(file, "BeginVec: %f, %f, %f\n", s.begin.x, s.begin.y, s.begin.z);
    WriteLine(file, "EndVec: %f, %f, %f\n", s.end.x, s.end.y, s.end.z);
    return true;
}

bool OrvoPhySeg::DumpXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlWriter::AddChild(xmlNode, "Segment", nullptr);
    if (node == nullptr) return false;
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "Begin", nullptr), m_ColData.begin);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "End", nullptr), m_ColData.end);
    return true;
}

bool OrvoPhySeg::ParseXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlReader::GetChildNode("Segment", xmlNode);
    if (node == nullptr) return false;
    const OrvoVec3 begin = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("Begin", node));
    const OrvoVec3 end = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("End", node));
    // Tested as a pair before storing, so a rejected node changes neither end.
    if (!AcceptParsedValues(IsFinite(begin) && IsFinite(end), "OrvoPhySeg")) return false;
    m_ColData.begin = begin;
    m_ColData.end = end;
    ComputeAABB();
    return true;
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhySegCreator::CreateGeom(const OrvoPhyCommonData* data) {
    CheckType(data, "OrvoPhySeg Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhySegCreator::CreateGeom");
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhySeg(data));
}

}  // namespace PhysicsEx

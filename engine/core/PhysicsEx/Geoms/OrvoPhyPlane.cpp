/*
 * Keeps a plane as a direction in object space and turns it into a world normal and distance.
 * UpdateMatrix starts from m_vLocalDir, which the constructors set together with the world normal,
 * so each call replaces the last placement instead of adding to it. The bounds are infinite
 * whatever the placement, so UpdateMatrix has no need to compute them again.
 */
#include "PhysicsEx/Geoms/OrvoPhyPlane.h"

#include <limits>

#include "PhysicsEx/OrvoPhyMass.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

OrvoPhyPlane::OrvoPhyPlane() : m_vLocalDir(0, 0, 0) {
    m_nType = PHY_TYPE_PLANE;
    m_ColData.normal.Set(0, 0, 0);
    m_ColData.dist = 0.0f;
    ComputeAABB();
}

OrvoPhyPlane::OrvoPhyPlane(const OrvoPhyCommonData* data) : OrvoPhyPlane() {
    if (CheckDataType(data, "OrvoPhyPlane Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhyPlane::OrvoPhyPlane"))
        m_vLocalDir = m_ColData.normal = static_cast<const OrvoPhyPlaneDataSet*>(data)->GetDir();
}

OrvoPhyPlane::OrvoPhyPlane(const OrvoVec3& dir) : OrvoPhyPlane() {
    m_vLocalDir = m_ColData.normal = dir;
}

void OrvoPhyPlane::UpdateMatrix(const OrvoMat4& m) {
    const OrvoVec3& d = m_vLocalDir;
    OrvoVec3 n;
    // Only the three axis rows are applied, because a direction must not pick up the position.
    for (int j = 0; j < 3; ++j) n[j] = d.x * m[0][j] + d.y * m[1][j] + d.z * m[2][j];
    m_ColData.normal = n;
    // The plane passes through the object's position, so its distance is that point projected on
    // the normal: direction (0, 1, 0) under an unrotated matrix at (5, 3, 2) gives 3. This is a
    // true length only for a unit normal.
    m_ColData.dist = n.x * m[3][0] + n.y * m[3][1] + n.z * m[3][2];
}

void OrvoPhyPlane::ComputeAABB() {
    const float inf = std::numeric_limits<float>::infinity();
    m_AABB = OrvoAABB(OrvoVec3(-inf, -inf, -inf), OrvoVec3(inf, inf, inf));
}

bool OrvoPhyPlane::DumpFileByHandle(FILE* file) const {
    if (file == nullptr) return false;
    const _stPlaneColData& p = m_ColData;
    WriteLine(file, "Plane\n");
    WriteLine(file, "PlaneDir: %f, %f, %f\n", p.normal.x, p.normal.y, p.normal.z);
    WriteLine(file, "PlanePos: %f\n", p.dist);
    return true;
}

bool OrvoPhyPlane::DumpXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlWriter::AddChild(xmlNode, "Plane", nullptr);
    if (node == nullptr) return false;
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "DirNrm", nullptr), m_ColData.normal);
    OrvoPhyXmlWriter::AddFloat(OrvoPhyXmlWriter::AddChild(node, "Dist2Org", nullptr), m_ColData.dist);
    return true;
}

bool OrvoPhyPlane::ParseXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlReader::GetChildNode("Plane", xmlNode);
    if (node == nullptr) return false;
    const OrvoVec3 normal = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("DirNrm", node));
    const float dist = OrvoPhyXmlReader::GetValFloat(OrvoPhyXmlReader::GetChildNode("Dist2Org", node));
    // Both values are tested before either is stored, so a rejected node cannot leave a new normal
    // beside an old distance.
    if (!AcceptParsedValues(IsFinite(normal) && IsFinite(dist), "OrvoPhyPlane")) return false;
    m_ColData.normal = normal;
    m_ColData.dist = dist;
    ComputeAABB();
    return true;
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyPlaneCreator::CreateGeom(const OrvoPhyCommonData* data) {
    CheckType(data, "OrvoPhyPlane Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhyPlaneCreator::CreateGeom");
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyPlane(data));
}

}  // namespace PhysicsEx

/*
 * Keeps a capsule as two segment ends, an axis and a radius, and works out its bounds, mass and
 * inertia. Init builds the shape around the origin; UpdateMatrix rebuilds both ends from the
 * stored half length and axis type, so repeated calls do not add up. ComputeAABB reads the ends
 * and therefore has to run after them. Geometry and mass share GuardAxis, so both settle on the
 * same axis for a type out of range.
 */
#include "PhysicsEx/Geoms/OrvoPhyCap.h"

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

namespace {

// Keeps the value usable as a vector or matrix row index: 1 stays 1, while -1 and 3 both become 2.
int GuardAxis(int axisType) {
    return axisType >= 0 && axisType <= 2 ? axisType : 2;
}

}  // namespace

OrvoPhyCap::OrvoPhyCap() {
    m_nType = PHY_TYPE_CAP;
    m_ColData.begin.Set(0, 0, 0);
    m_ColData.end.Set(0, 0, 0);
    m_ColData.axis.Set(0, 0, 1);
    m_ColData.radius = 0.0f;
    m_ColData.halfLength = 0.0f;
    m_ColData.axisType = 2;
}

OrvoPhyCap::OrvoPhyCap(const OrvoPhyCommonData* data) : OrvoPhyCap() {
    if (CheckDataType(data, "OrvoPhyCap Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhyCap::OrvoPhyCap")) {
        const OrvoPhyCapDataSet* d = static_cast<const OrvoPhyCapDataSet*>(data);
        Init(d->GetLength(), d->GetRadius(), d->GetAxisType());
    }
    ComputeAABB();
}

OrvoPhyCap::OrvoPhyCap(float length, float radius, int axisType) : OrvoPhyCap() {
    Init(length, radius, axisType);
    ComputeAABB();
}

void OrvoPhyCap::Init(float length, float radius, int axisType) {
    _stCapColData& c = m_ColData;
    c.radius = radius;
    // The length is that of the segment without the round ends. Length 4, radius 1 and axis type 1
    // give the ends (0, -2, 0) and (0, 2, 0), so the capsule spans 6 along y.
    c.halfLength = length / 2.0f;
    c.axisType = GuardAxis(axisType);
    // Cleared first because the default constructor has left a 1 in z; a capsule along x would
    // otherwise have two components set.
    c.axis.Set(0, 0, 0);
    c.axis[c.axisType] = 1.0f;
    c.begin.Set(-c.axis.x * c.halfLength, -c.axis.y * c.halfLength, -c.axis.z * c.halfLength);
    c.end.Set(c.axis.x * c.halfLength, c.axis.y * c.halfLength, c.axis.z * c.halfLength);
}

void OrvoPhyCap::UpdateMatrix(const OrvoMat4& m) {
    _stCapColData& c = m_ColData;
    const int k = GuardAxis(c.axisType);
    // Row k is the world direction of the capsule's own axis and row 3 its position. The row is
    // not normalised, so a scale in the matrix would stretch the segment but not the radius.
    c.axis.Set(m[k][0], m[k][1], m[k][2]);
    const OrvoVec3 p(m[3][0], m[3][1], m[3][2]);
    const float h = c.halfLength;
    c.begin.Set(p.x - c.axis.x * h, p.y - c.axis.y * h, p.z - c.axis.z * h);
    c.end.Set(p.x + c.axis.x * h, p.y + c.axis.y * h, p.z + c.axis.z * h);
    ComputeAABB();
}

void OrvoPhyCap::ComputeAABB() {
    const _stCapColData& c = m_ColData;
    OrvoVec3 lo, hi;
    for (int i = 0; i < 3; ++i) {
        const float a = c.begin[i], b = c.end[i];
        // Either end may be the lower one on a world axis, so they are compared per component.
        // Ends at x = 7 and x = 3 with radius 1 give 2 to 8.
        lo[i] = (a < b ? a : b) - c.radius;
        hi[i] = (a > b ? a : b) + c.radius;
    }
    m_AABB = OrvoAABB(lo, hi);
}

bool OrvoPhyCap::DumpFileByHandle(FILE* file) const {
    if (file == nullptr) return false;
    const _stCapColData& c = m_ColData;
    WriteLine(file, "Capsule\n");
    WriteLine(file, "Radius: %f\n", c.radius);
    WriteLine(file, "Begin Pos: %f, %f, %f\n", c.begin.x, c.begin.y, c.begin.z);
    WriteLine(file, "End Pos: %f, %f, %f\n", c.end.x, c.end.y, c.end.z);
    return true;
}

bool OrvoPhyCap::DumpXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlWriter::AddChild(xmlNode, "Capsule", nullptr);
    if (node == nullptr) return false;
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "Begin", nullptr), m_ColData.begin);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "End", nullptr), m_ColData.end);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "Axis", nullptr), m_ColData.axis);
    OrvoPhyXmlWriter::AddFloat(OrvoPhyXmlWriter::AddChild(node, "Radius", nullptr), m_ColData.radius);
    return true;
}

bool OrvoPhyCap::ParseXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlReader::GetChildNode("Capsule", xmlNode);
    if (node == nullptr) return false;
    // Read into a copy, so that a rejected node leaves the shape and its bounds unchanged.
    _stCapColData read = m_ColData;
    read.begin = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("Begin", node));
    read.end = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("End", node));
    read.axis = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("Axis", node));
    read.radius = OrvoPhyXmlReader::GetValFloat(OrvoPhyXmlReader::GetChildNode("Radius", node));
    const bool sound = IsFinite(read.begin) && IsFinite(read.end) && IsFinite(read.axis) &&
                       IsFinite(read.radius) && read.radius >= 0.0f;
    if (!AcceptParsedValues(sound, "OrvoPhyCap")) return false;
    m_ColData = read;
    ComputeAABB();
    return true;
}

// ---------------------------------------------------------------------------------------

OrvoPhyMassCap::OrvoPhyMassCap(const OrvoPhyCommonData* data, float density) {
    m_nType = PHY_TYPE_CAP;
    if (data == nullptr || data->GetType() != m_nType) {
        ORVO_REPORT("m_nType==data->GetType()",
                    "OrvoPhyMassCap Create Error: Init Data Type doesn't matching!\n");
        return;
    }
    const OrvoPhyCapDataSet* d = static_cast<const OrvoPhyCapDataSet*>(data);
    Compute(d->GetLength(), d->GetRadius(), d->GetAxisType(), density);
}

OrvoPhyMassCap::OrvoPhyMassCap(float length, float radius, int axisType, float density) {
    m_nType = PHY_TYPE_CAP;
    Compute(length, radius, axisType, density);
}

void OrvoPhyMassCap::Compute(float L, float r, int axisType, float density) {
    const float pi = 3.1415927f;
    // m1 is the cylinder along the segment, m2 the two half-spheres, which together make one full
    // sphere. Radius 1, length 2 and density 1 give about 6.28 + 4.19 = 10.47.
    const float m1 = pi * r * r * L * density;
    const float m2 = 1.3333334f * pi * r * r * r * density;
    m_fMass = m1 + m2;
    // Inertia about an axis across the capsule through its centre. In the m2 part the terms with L
    // come from moving the half-spheres out to the segment ends; at L = 0 only the sphere's 0.4 *
    // r * r is left. The numbers above give about 12.67.
    const float common =
        m2 * (0.25f * L * L + 0.375f * r * L + 0.4f * r * r) + m1 * (L * L * 0.083333336f + 0.25f * r * r);
    m_mInertia[0][0] = m_mInertia[1][1] = m_mInertia[2][2] = common;
    // This has to follow the common assignment, since it replaces the entry for the capsule's own
    // axis, where the distance of the half-spheres from the centre does not count. The same
    // example gives about 4.82.
    const int k = GuardAxis(axisType);
    m_mInertia[k][k] = r * r * (0.4f * m2 + 0.5f * m1);
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyCapCreator::CreateGeom(const OrvoPhyCommonData* data) {
    CheckType(data, "OrvoPhyCap Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhyCapCreator::CreateGeom");
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyCap(data));
}

OrvoSharedPtr<OrvoPhyMass> OrvoPhyCapCreator::CreateMass(const OrvoPhyCommonData* data, float density) {
    CheckType(data, "OrvoPhyMassCap Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhyCapCreator::CreateMass");
    return OrvoSharedPtr<OrvoPhyMass>(new OrvoPhyMassCap(data, density));
}

}  // namespace PhysicsEx

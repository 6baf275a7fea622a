/*
 * Keeps a sphere as centre and radius and works out its bounds, mass and inertia. The constructors
 * that take a radius or a data set fix the size, UpdateMatrix moves only the centre, and both
 * finish with ComputeAABB because the stored bounds do not follow the members by themselves. The
 * mass classes need no placement and put one value on the whole inertia diagonal, as a sphere has
 * no preferred axis.
 */
#include "PhysicsEx/Geoms/OrvoPhySphere.h"

#include <cstdio>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

OrvoPhySphere::OrvoPhySphere() : m_fRadius(0.0f), m_vCenter(0, 0, 0) {
    m_nType = PHY_TYPE_SPHERE;
}

OrvoPhySphere::OrvoPhySphere(const OrvoPhyCommonData* data) : OrvoPhySphere() {
    // When this returns false the radius stays 0 and the bounds collapse to the origin.
    if (CheckDataType(data, "OrvoPhySphere Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhySphere::OrvoPhySphere"))
        m_fRadius = static_cast<const OrvoPhySphereDataSet*>(data)->GetRadius();
    ComputeAABB();
}

OrvoPhySphere::OrvoPhySphere(float radius) : OrvoPhySphere() {
    m_fRadius = radius;
    ComputeAABB();
}

void OrvoPhySphere::UpdateMatrix(const OrvoMat4& m) {
    // Only the translation row is read: turning a sphere changes nothing, and a scale in the
    // matrix leaves the radius as it was.
    m_vCenter.Set(m[3][0], m[3][1], m[3][2]);
    ComputeAABB();
}

void OrvoPhySphere::ComputeAABB() {
    const OrvoVec3& c = m_vCenter;
    const float r = m_fRadius;
    // Centre (1, 2, 3) and radius 2 give (-1, 0, 1) to (3, 4, 5). A negative radius would swap the
    // two corners; ParseXMLNode refuses one.
    m_AABB = OrvoAABB(OrvoVec3(c.x - r, c.y - r, c.z - r), OrvoVec3(c.x + r, c.y + r, c.z + r));
}

bool OrvoPhySphere::DumpFileByHandle(FILE* file) const {
    if (file == nullptr) return false;
    WriteLine(file, "Sphere\n");
    WriteLine(file, "Center Position: %f, %f, %f\n", m_vCenter.x, m_vCenter.y, m_vCenter.z);
    WriteLine(file, "Radius: %f\n", m_fRadius);
    return true;
}

bool OrvoPhySphere::DumpXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlWriter::AddChild(xmlNode, "Sphere", nullptr);
    if (node == nullptr) return false;
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "Center", nullptr), m_vCenter);
    OrvoPhyXmlWriter::AddFloat(OrvoPhyXmlWriter::AddChild(node, "Radius", nullptr), m_fRadius);
    return true;
}

bool OrvoPhySphere::ParseXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlReader::GetChildNode("Sphere", xmlNode);
    if (node == nullptr) return false;
    const OrvoVec3 center = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("Center", node));
    const float radius = OrvoPhyXmlReader::GetValFloat(OrvoPhyXmlReader::GetChildNode("Radius", node));
    // Radius 0 passes and gives a point. The members are written only after this test, so a
    // rejected node leaves centre, radius and bounds unchanged.
    if (!AcceptParsedValues(IsFinite(center) && IsFinite(radius) && radius >= 0.0f, "OrvoPhySphere"))
        return false;
    m_vCenter = center;
    m_fRadius = radius;
    ComputeAABB();
    return true;
}

// ---------------------------------------------------------------------------------------

OrvoPhyMassSphere::OrvoPhyMassSphere(const OrvoPhyCommonData* data, float density) {
    m_nType = PHY_TYPE_SPHERE;
    // Stays 0 when the data is null or of another type; Compute still runs then and, for a finite
    // density, sets mass and inertia to 0.
    float radius = 0.0f;
    if (data == nullptr || data->GetType() != m_nType)
        ORVO_REPORT("m_nType==data->GetType()",
                    "OrvoPhyMassSphere Create Error: Init Data Type doesn't matching!\n");
    else
        radius = static_cast<const OrvoPhySphereDataSet*>(data)->GetRadius();
    Compute(radius, density);
}

OrvoPhyMassSphere::OrvoPhyMassSphere(float radius, float density) {
    m_nType = PHY_TYPE_SPHERE;
    Compute(radius, density);
}

void OrvoPhyMassSphere::Compute(float r, float density) {
    // Volume times density, then 2/5 of mass times radius squared, the inertia of a solid sphere
    // about an axis through its centre. Radius 1 and density 3 give a mass of about 12.57 and an
    // inertia of about 5.03.
    m_fMass = 1.3333334f * 3.1415927f * r * r * r * density;
    const float i = 0.4f * m_fMass * r * r;
    m_mInertia[0][0] = m_mInertia[1][1] = m_mInertia[2][2] = i;
}

OrvoPhyMassHollowSphere::OrvoPhyMassHollowSphere(float R, float r, float density) {
    m_nType = PHY_TYPE_SPHERE;
    // The mass is that of a ball of radius R less one of radius r, so R has to be the larger for a
    // positive result: 2 and 1 with density 1 give about 29.32.
    m_fMass = 1.3333334f * 3.1415927f * (R * R * R - r * r * r) * density;
    const float i = 0.4f * m_fMass * (R * R - r * r);
    m_mInertia[0][0] = m_mInertia[1][1] = m_mInertia[2][2] = i;
}

// ---------------------------------------------------------------------------------------

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhySphereCreator::CreateGeom(const OrvoPhyCommonData* data) {
    // The constructor tests the data again, so the outcome here is not needed to guard its cast.
    CheckType(data, "OrvoPhySphere Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhySphereCreator::CreateGeom");
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhySphere(data));
}

OrvoSharedPtr<OrvoPhyMass> OrvoPhySphereCreator::CreateMass(const OrvoPhyCommonData* data, float density) {
    CheckType(data, "OrvoPhyMassSphere Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhySphereCreator::CreateMass");
    return OrvoSharedPtr<OrvoPhyMass>(new OrvoPhyMassSphere(data, density));
}

OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhySphereCreator::CreateBody(void* xmlNode) {
    for (const char* key : {"Radius", "Density"}) {
        if (OrvoPhyXmlReader::GetChildNode(key, xmlNode) == nullptr) {
            char message[160];
            std::snprintf(message, sizeof message,
                          "OrvoPhySphereCreator::CreateBody Error: Can't find keyword '%s' in Sphere node!",
                          key);
            ORVO_REPORT("0", message);
            return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
        }
    }
    return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
}

}  // namespace PhysicsEx

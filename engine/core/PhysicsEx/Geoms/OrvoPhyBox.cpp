/*
 * Keeps a box as centre, half sizes and three axes, and works out its axis-aligned bounds, mass
 * and inertia. Construction sets the half sizes, UpdateMatrix then supplies the centre and axes,
 * and ComputeAABB has to follow a change to m_ColData because the bounds are stored, not computed
 * on demand. The dump methods write the placed values as text or XML, and ParseXMLNode reads the
 * XML form back.
 */
#include "PhysicsEx/Geoms/OrvoPhyBox.h"

#include <cmath>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

OrvoPhyBox::OrvoPhyBox() : m_fLength(0.0f), m_fWidth(0.0f), m_fHeight(0.0f) {
    m_nType = PHY_TYPE_BOX;
    m_ColData.center.Set(0, 0, 0);
    m_ColData.extent.Set(0, 0, 0);
    m_ColData.axis[0].Set(1, 0, 0);
    m_ColData.axis[1].Set(0, 1, 0);
    m_ColData.axis[2].Set(0, 0, 1);
}

OrvoPhyBox::OrvoPhyBox(const OrvoPhyCommonData* data) : OrvoPhyBox() {
    // When CheckDataType returns false the cast is skipped and the half sizes stay zero, so the
    // bounds shrink to a point at the origin.
    if (CheckDataType(data, "OrvoPhyBox Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhyBox::OrvoPhyBox")) {
        const OrvoPhyBoxDataSet* d = static_cast<const OrvoPhyBoxDataSet*>(data);
        InitExtent(d->GetLength(), d->GetWidth(), d->GetHeight());
    }
    ComputeAABB();
}

OrvoPhyBox::OrvoPhyBox(float length, float width, float height) : OrvoPhyBox() {
    InitExtent(length, width, height);
    m_fLength = length;
    m_fWidth = width;
    m_fHeight = height;
    ComputeAABB();
}

// Halves the sizes and reorders them from argument order to x, y, z order: length 4, width 2,
// height 6 give the extent (1, 3, 2).
void OrvoPhyBox::InitExtent(float length, float width, float height) {
    m_ColData.extent.Set(width / 2.0f, height / 2.0f, length / 2.0f);
}

void OrvoPhyBox::UpdateMatrix(const OrvoMat4& m) {
    // The first three matrix rows are the box axes in the world and the fourth is the position.
    // They are copied without normalising, so the matrix must hold no scale for the axes to stay
    // unit vectors.
    for (int i = 0; i < 3; ++i) m_ColData.axis[i].Set(m[i][0], m[i][1], m[i][2]);
    m_ColData.center.Set(m[3][0], m[3][1], m[3][2]);
    ComputeAABB();
}

void OrvoPhyBox::ComputeAABB() {
    const _stBoxColData& b = m_ColData;
    OrvoVec3 lo, hi;
    for (int i = 0; i < 3; ++i) {
        // The reach along world axis i sums each half size times the absolute i component of its
        // box axis. Extent (1, 1, 1) turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x
        // and y, and 1 in z. Without fabs opposite signs would cancel and corners would stick out
        // of the bounds.
        const float r = std::fabs(b.axis[0][i]) * b.extent.x + std::fabs(b.axis[1][i]) * b.extent.y +
                        std::fabs(b.axis[2][i]) * b.extent.z;
        lo[i] = b.center[i] - r;
        hi[i] = b.center[i] + r;
    }
    m_AABB = OrvoAABB(lo, hi);
}

bool OrvoPhyBox::DumpFileByHandle(FILE* file) const {
    if (file == nullptr) return false;
    const _stBoxColData& b = m_ColData;
    WriteLine(file, "Box\n");
    WriteLine(file, "Center: %f, %f, %f\n", b.center.x, b.center.y, b.center.z);
    WriteLine(file, "Extent: %f, %f, %f\n", b.extent.x, b.extent.y, b.extent.z);
    WriteLine(file, "AxisX: %f, %f, %f\n", b.axis[0].x, b.axis[0].y, b.axis[0].z);
    WriteLine(file, "AxisY: %f, %f, %f\n", b.axis[1].x, b.axis[1].y, b.axis[1].z);
    WriteLine(file, "AxisZ: %f, %f, %f\n", b.axis[2].x, b.axis[2].y, b.axis[2].z);
    return true;
}

bool OrvoPhyBox::DumpXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlWriter::AddChild(xmlNode, "Box", nullptr);
    if (node == nullptr) return false;
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "Center", nullptr), m_ColData.center);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "Extent", nullptr), m_ColData.extent);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "AxisX", nullptr), m_ColData.axis[0]);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "AxisY", nullptr), m_ColData.axis[1]);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(node, "AxisZ", nullptr), m_ColData.axis[2]);
    return true;
}

bool OrvoPhyBox::ParseXMLNode(void* xmlNode) {
    void* node = OrvoPhyXmlReader::GetChildNode("Box", xmlNode);
    if (node == nullptr) return false;
    // Values go into a copy first, so a rejected node leaves the box and its bounds as they were.
    _stBoxColData read = m_ColData;
    read.center = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("Center", node));
    read.extent = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("Extent", node));
    read.axis[0] = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("AxisX", node));
    read.axis[1] = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("AxisY", node));
    read.axis[2] = OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("AxisZ", node));
    // A half size of zero passes; a negative one could put the lower bound above the upper one.
    const bool sound = IsFinite(read.center) && IsFinite(read.extent) && read.extent.x >= 0.0f &&
                       read.extent.y >= 0.0f && read.extent.z >= 0.0f && IsFinite(read.axis[0]) &&
                       IsFinite(read.axis[1]) && IsFinite(read.axis[2]);
    if (!AcceptParsedValues(sound, "OrvoPhyBox")) return false;
    m_ColData = read;
    ComputeAABB();
    return true;
}

// ---------------------------------------------------------------------------------------

OrvoPhyMassBox::OrvoPhyMassBox(const OrvoPhyCommonData* data, float density) {
    m_nType = PHY_TYPE_BOX;
    // The static_cast below checks nothing itself, so the tag must match first. On a mismatch
    // Compute is not run, and mass and inertia stay as the base class left them.
    if (data == nullptr || data->GetType() != m_nType) {
        ORVO_REPORT("m_nType==data->GetType()",
                    "OrvoPhyMassBox Create Error: Init Data Type doesn't matching!\n");
        return;
    }
    const OrvoPhyBoxDataSet* d = static_cast<const OrvoPhyBoxDataSet*>(data);
    Compute(d->GetLength(), d->GetWidth(), d->GetHeight(), density);
}

OrvoPhyMassBox::OrvoPhyMassBox(float length, float width, float height, float density) {
    m_nType = PHY_TYPE_BOX;
    Compute(length, width, height, density);
}

void OrvoPhyMassBox::Compute(float l, float w, float h, float density) {
    m_fMass = l * w * h * density;
    // Each diagonal entry of a solid box is mass / 12 times the sum of the squares of the two
    // sizes across that axis. Width 1, height 2, length 3 and density 2 give mass 12, k about 1
    // and the diagonal 13, 10, 5.
    const float k = m_fMass * 0.083333336f;
    m_mInertia[0][0] = k * (h * h + l * l);
    m_mInertia[1][1] = k * (l * l + w * w);
    m_mInertia[2][2] = k * (w * w + h * h);
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyBoxCreator::CreateGeom(const OrvoPhyCommonData* data) {
    // The outcome of this check is not used here: the constructor tests the data again and falls
    // back to a box of zero size.
    CheckType(data, "OrvoPhyBox Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhyBoxCreator::CreateGeom");
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyBox(data));
}

OrvoSharedPtr<OrvoPhyMass> OrvoPhyBoxCreator::CreateMass(const OrvoPhyCommonData* data, float density) {
    CheckType(data, "OrvoPhyMassBox Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhyBoxCreator::CreateMass");
    return OrvoSharedPtr<OrvoPhyMass>(new OrvoPhyMassBox(data, density));
}

OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyBoxCreator::CreateBody(void*) {
    return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
}

}  // namespace PhysicsEx

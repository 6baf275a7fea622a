/*
 * Turns an XML object element into a placed object with its bodies. Create looks up the object
 * creator by the text of "Type", reads the name and the initial matrix, then walks the "Body"
 * children and hands each to AddChildBody, which finds a body creator in the same way. A defect in
 * the object's own data yields a null handle, whereas a defective body is left out and the rest go
 * on. The pose is applied after the bodies are in. The setting classes at the end build geometries
 * and bodies from plain numbers and use no registry.
 */
#include "PhysicsEx/OrvoPhyObjectManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/Geoms/OrvoPhyBox.h"
#include "PhysicsEx/Geoms/OrvoPhyCap.h"
#include "PhysicsEx/Geoms/OrvoPhyPlane.h"
#include "PhysicsEx/Geoms/OrvoPhySeg.h"
#include "PhysicsEx/Geoms/OrvoPhySphere.h"
#include "PhysicsEx/Geoms/OrvoPhyTri.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

namespace {

// Rows "LINE_0" to "LINE_3" of four numbers each; a missing row or number keeps the
// identity's value there. A number that is not finite would place the object nowhere: the
// matrix is refused, with a report.
bool ReadMatrix(void* element, OrvoMat4& m) {
    m.Identity();
    static const char* const kRows[4] = {"LINE_0", "LINE_1", "LINE_2", "LINE_3"};
    for (int r = 0; r < 4; ++r) {
        void* row = OrvoPhyXmlReader::GetChildNode(kRows[r], element);
        if (row == nullptr) continue;
        OrvoPhyXmlValue value = OrvoPhyXmlReader::GetValString(row);
        // Text is taken only from a value of kind 4; a row of another kind is treated like a
        // missing one.
        if (value.GetKind() != 4) continue;
        float f[4] = {m[r][0], m[r][1], m[r][2], m[r][3]};
        // sscanf stops at the first mismatch and the later numbers keep their preset values: "5,
        // 2" in LINE_3 gives (5, 2, 0, 1). The commas are required, so "5 2 0 1" sets only the
        // first number.
        std::sscanf(value.GetText(), "%f, %f, %f, %f", &f[0], &f[1], &f[2], &f[3]);
        // sscanf also accepts "nan" and "inf", so the check has to follow the parse. On refusal m
        // may already hold earlier rows, and both callers then discard it.
        for (float x : f)
            if (!std::isfinite(x)) {
                ORVO_REPORT("finite matrix",
                            "OrvoPhyObjectManager: A matrix row holds a number that is not finite!\n");
                return false;
            }
        m[r] = OrvoVec4(f[0], f[1], f[2], f[3]);
    }
    return true;
}

// Callers must check the kind of the result before using its text; they accept kind 4 alone.
OrvoPhyXmlValue ChildText(const char* name, void* parent) {
    return OrvoPhyXmlReader::GetValString(OrvoPhyXmlReader::GetChildNode(name, parent));
}

}  // namespace

OrvoPhyObjectManager::~OrvoPhyObjectManager() {
    m_BodyCreators.clear();
    m_ObjCreators.clear();
}

void OrvoPhyObjectManager::RegisterBodyCreator(OrvoPhyBodyCreator& creator) {
    // The first creator of a name wins. Its address is what gets stored, so it must outlive every
    // later Create of this manager.
    if (GetBodyCreator(creator.GetDespName()) != nullptr) return;
    m_BodyCreators.push_back(&creator);
}

void OrvoPhyObjectManager::RegisterObjCreator(OrvoPhyObjectCreator& creator) {
    if (GetObjCreator(creator.GetDespName()) != nullptr) return;
    m_ObjCreators.push_back(&creator);
}

OrvoPhyBodyCreator* OrvoPhyObjectManager::GetBodyCreator(const char* name) const {
    if (name == nullptr) return nullptr;
    for (OrvoPhyBodyCreator* c : m_BodyCreators)
        if (std::strcmp(c->GetDespName(), name) == 0) return c;
    return nullptr;
}

OrvoPhyObjectCreator* OrvoPhyObjectManager::GetObjCreator(const OrvoString& name) const {
    for (OrvoPhyObjectCreator* c : m_ObjCreators)
        if (OrvoString::Cmp(c->GetDespName().c_str(), name.c_str()) == 0) return c;
    return nullptr;
}

// Each early return drops the handle, which releases an object already made. The order of the
// checks matters little to the caller, since any of them gives the same null handle.
OrvoSharedPtr<OrvoPhyObject> OrvoPhyObjectManager::Create(void* element) {
    const OrvoSharedPtr<OrvoPhyObject> none;
    OrvoPhyXmlValue type = ChildText("Type", element);
    if (type.GetKind() != 4) return none;
    OrvoPhyObjectCreator* creator = GetObjCreator(OrvoString(type.GetText()));
    if (creator == nullptr) return none;
    OrvoPhyXmlValue name = ChildText("Name", element);
    if (name.GetKind() != 4) return none;
    OrvoSharedPtr<OrvoPhyObject> object = creator->Create(OrvoString(name.GetText()));
    if (object.IsNull()) return none;
    OrvoMat4 matrix;
    matrix.Identity();
    if (void* init = OrvoPhyXmlReader::GetChildNode("InitMat", element))
        if (!ReadMatrix(init, matrix)) return none;
    // An element without a usable "BodyNum" is refused, but how many bodies are added depends on
    // the "Body" elements found below, not on this number.
    void* num = OrvoPhyXmlReader::GetChildNode("BodyNum", element);
    if (num == nullptr || ChildText("BodyNum", element).GetKind() != 4) return none;
    OrvoPhyXmlReader::GetValInt(num);

    // Everything that can refuse the whole description lies above this call. From here on the
    // object is returned whatever happens to its single bodies.
    object->BeginAddBody(true);
    void* body = nullptr;
    OrvoPhyXmlFindState* state = OrvoPhyXmlReader::FindFirstChild("Body", element, &body);
    while (body != nullptr) {
        // The result is not looked at: with three bodies of which the second has an unregistered
        // type, the object gets the first and the third.
        AddChildBody(object, body);
        if (!OrvoPhyXmlReader::FindNextChild(state, &body)) break;
    }
    // The search state has to be released on every way out of the loop, so the loop is left by
    // break and not by return.
    OrvoPhyXmlReader::ReleaseFind(state);

    // The description's pose reaches the object's position and rotation too, so that a
    // mobile object starts where its matrix puts it with the mass of its bodies.
    OrvoMat3 rotation;
    // Vectors are rows, so the upper left 3x3 block is the rotation and the fourth row the
    // position: LINE_3 of "2, 0, 5, 1" puts the object at (2, 0, 5).
    for (int r = 0; r < 3; ++r) rotation[r].Set(matrix[r][0], matrix[r][1], matrix[r][2]);
    object->SetRotation(rotation);
    object->SetPosition(OrvoVec3(matrix[3][0], matrix[3][1], matrix[3][2]));
    // EndAddBody is given no matrix, so for a mobile object the rotation and position must be set
    // before it. Other types receive the matrix itself, after their bodies have been added.
    if (object->GetType() == PHY_OBJ_MOBILE)
        object->EndAddBody();
    else
        object->UpdateMatrix(matrix);
    return object;
}

// Reads type, name, local matrix and data in turn and touches the object only in the last line, so
// a body that fails any check leaves the object as it was. The creator sees just the name and the
// "BodyData" element; the local matrix goes to AddBody.
bool OrvoPhyObjectManager::AddChildBody(OrvoSharedPtr<OrvoPhyObject> object, void* element) {
    OrvoPhyXmlValue type = ChildText("Type", element);
    if (type.GetKind() != 4) {
        std::printf("XML data error: Can't find keyname 'Type'!\n");
        return false;
    }
    OrvoPhyBodyCreator* creator = GetBodyCreator(type.GetText());
    if (creator == nullptr) {
        std::printf("The type is not supported by OrvoPhyObjectManager or not registered!\n");
        return false;
    }
    OrvoPhyXmlValue name = ChildText("Name", element);
    if (name.GetKind() != 4) {
        std::printf("XML data error: Can't find keyname 'Name'!\n");
        return false;
    }
    OrvoMat4 local;
    local.Identity();
    if (void* lm = OrvoPhyXmlReader::GetChildNode("LocalMat", element))
        if (!ReadMatrix(lm, local)) return false;
    void* data = OrvoPhyXmlReader::GetChildNode("BodyData", element);
    if (data == nullptr) return false;
    OrvoSharedPtr<OrvoPhyBaseBody> body = creator->Create(name.GetText(), data);
    if (body.IsNull()) return false;
    return object->AddBody(body, local);
}

// ---------------------------------------------------------------------------------------

namespace {

// Takes over the mass, which must come fresh from new and belong to no other handle. A null mass
// gives a body whose mass handle is null.
OrvoSharedPtr<OrvoPhyBaseBody> Body(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom, OrvoPhyMass* mass) {
    if (mass == nullptr) return OrvoSharedPtr<OrvoPhyBaseBody>(new OrvoPhyBaseBody(geom));
    return OrvoSharedPtr<OrvoPhyBaseBody>(new OrvoPhyBaseBody(geom, OrvoSharedPtr<OrvoPhyMass>(mass)));
}

}  // namespace

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhySphereSetting::CreateGeom(float radius) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhySphere(radius));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhySphereSetting::CreateBody(float radius, float density) {
    // Geometry and mass are built from the same radius; a change to one without the other would
    // make the body move unlike its shape.
    return Body(CreateGeom(radius), new OrvoPhyMassSphere(radius, density));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyBoxSetting::CreateGeom(float length, float width, float height) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyBox(length, width, height));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyBoxSetting::CreateBody(float length, float width, float height,
                                                             float density) {
    return Body(CreateGeom(length, width, height), new OrvoPhyMassBox(length, width, height, density));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyCapSetting::CreateGeomAxisX(float radius, float length) {
    // Callers give radius then length, but the constructor takes length first. Both are floats, so
    // the compiler would not notice a swap. The last argument is the axis: 0 for X, 1 for Y, 2 for
    // Z.
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyCap(length, radius, 0));
}
OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyCapSetting::CreateGeomAxisY(float radius, float length) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyCap(length, radius, 1));
}
OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyCapSetting::CreateGeomAxisZ(float radius, float length) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyCap(length, radius, 2));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyCapSetting::CreateBodyAxisX(float radius, float length, float density) {
    // The axis number must match the one in CreateGeomAxisX, or the mass would be spread along
    // another axis than the shape.
    return Body(CreateGeomAxisX(radius, length), new OrvoPhyMassCap(length, radius, 0, density));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyCapSetting::CreateBodyAxisY(float radius, float length, float density) {
    return Body(CreateGeomAxisY(radius, length), new OrvoPhyMassCap(length, radius, 1, density));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyCapSetting::CreateBodyAxisZ(float radius, float length, float density) {
    return Body(CreateGeomAxisZ(radius, length), new OrvoPhyMassCap(length, radius, 2, density));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhySegSetting::CreateGeom(const OrvoVec3& begin, const OrvoVec3& end) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhySeg(begin, end));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhySegSetting::CreateBody(const OrvoVec3& begin, const OrvoVec3& end) {
    // Segments, planes and triangles are made without a mass, and so their factories take no
    // density.
    return Body(CreateGeom(begin, end), nullptr);
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyPlaneSetting::CreateGeom(const OrvoVec3& dir) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyPlane(dir));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyPlaneSetting::CreateBody(const OrvoVec3& dir) {
    return Body(CreateGeom(dir), nullptr);
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyTriSetting::CreateGeom(const OrvoVec3* vertices) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyTri(vertices));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyTriSetting::CreateBody(const OrvoVec3* vertices) {
    return Body(CreateGeom(vertices), nullptr);
}
OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyTriSetting::CreateGeom(const OrvoVec3* vertices,
                                                             const OrvoVec3& normal) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyTri(vertices, normal));
}
OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyTriSetting::CreateBody(const OrvoVec3* vertices,
                                                             const OrvoVec3& normal) {
    return Body(CreateGeom(vertices, normal), nullptr);
}

}  // namespace PhysicsEx

#pragma once

// Builds objects from their XML descriptions: registries of object creators ("Mobile",
// "Fixity") and of body creators (defined by the host), and an object element read
// through the engine's XML reader, whose document the caller keeps open around Create.
// Also the static factories that build a geometry or a whole body from plain values.

#include <vector>

#include "PhysicsEx/OrvoPhyObject.h"

namespace PhysicsEx {

class ORVO_EXPORT OrvoPhyObjectManager {
public:
    OrvoPhyObjectManager() {}
    ~OrvoPhyObjectManager();
    OrvoPhyObjectManager(const OrvoPhyObjectManager&) = delete;
    OrvoPhyObjectManager& operator=(const OrvoPhyObjectManager&) = delete;

    // The creators are not owned; one of a name already registered is ignored.
    void RegisterBodyCreator(OrvoPhyBodyCreator& creator);
    void RegisterObjCreator(OrvoPhyObjectCreator& creator);

    // A null handle on failure. The new object has its bodies, its mass (mobile objects)
    // and the pose of "InitMat".
    OrvoSharedPtr<OrvoPhyObject> Create(void* objectElement);

private:
    OrvoPhyBodyCreator* GetBodyCreator(const char* name) const;
    OrvoPhyObjectCreator* GetObjCreator(const OrvoString& name) const;
    bool AddChildBody(OrvoSharedPtr<OrvoPhyObject> object, void* bodyElement);

    std::vector<OrvoPhyBodyCreator*, OrvoAllocator<OrvoPhyBodyCreator*>> m_BodyCreators;
    std::vector<OrvoPhyObjectCreator*, OrvoAllocator<OrvoPhyObjectCreator*>> m_ObjCreators;
};

class ORVO_EXPORT OrvoPhySphereSetting {
public:
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(float radius);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(float radius, float density);
};

class ORVO_EXPORT OrvoPhyBoxSetting {
public:
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(float length, float width, float height);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(float length, float width, float height, float density);
};

class ORVO_EXPORT OrvoPhyCapSetting {
public:
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeomAxisX(float radius, float length);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeomAxisY(float radius, float length);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeomAxisZ(float radius, float length);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBodyAxisX(float radius, float length, float density);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBodyAxisY(float radius, float length, float density);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBodyAxisZ(float radius, float length, float density);
};

class ORVO_EXPORT OrvoPhySegSetting {
public:
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoVec3& begin, const OrvoVec3& end);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(const OrvoVec3& begin, const OrvoVec3& end);
};

class ORVO_EXPORT OrvoPhyPlaneSetting {
public:
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoVec3& dir);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(const OrvoVec3& dir);
};

class ORVO_EXPORT OrvoPhyTriSetting {
public:
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoVec3* vertices);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(const OrvoVec3* vertices);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoVec3* vertices, const OrvoVec3& normal);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(const OrvoVec3* vertices, const OrvoVec3& normal);
};

}  // namespace PhysicsEx

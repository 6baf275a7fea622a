#pragma once

// Scene helpers of the match and the screens.
// - CShakeCamera, the base of every match camera: placed from a point, a yaw, a pitch, a height
//   and a distance, and able to shake the view up and down for some frames with an amplitude
//   that shrinks linearly (offsets up, nothing, down, nothing, ...).
// - CRadarChartNode: values between 0 and 1 drawn as a textured polygon (a triangle fan) of N
//   corners, corner 0 pointing up; the status screens draw four attribute groups as a "star".

#include <cstdint>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "Object/OrvoView.h"

class Orvo2DEntity;

class CShakeCamera : public OrvoCamera {
public:
    CShakeCamera();
    ~CShakeCamera() override;

    // Replaces a running shake. A count of 0 or below shakes nothing.
    void StartShake(int32_t frames, float amplitude);
    // ApplyView, then the camera's own update.
    int Update(float time, bool originOnly, bool descend) override;
    // Distance, pitch, yaw, height and position of another camera; not its shake.
    virtual void CopyView(const CShakeCamera& other);
    virtual int GetCameraType() const { return 0; }
    // Places the node; match cameras override it and call this first.
    virtual void ApplyView();

    float m_fDistance = 0.0f;
    float m_fPitch = 0.0f;
    float m_fYaw = 0.0f;
    float m_fHeight = 0.0f;
    OrvoVec3 m_vPosition;
    int32_t m_iShakeFrame = 0;
    uint32_t m_nShakeLength = 0;
    float m_fShakePhase = 0.0f;
    float m_fShakeAmplitude = 0.0f;
};

class CRadarChartNode : public OrvoNode {
public:
    // `values` holds at least max(count, 3) floats; each is clamped to 0..1 and written back.
    CRadarChartNode(float* values, uint32_t radius, const char* entityName, const char* textureName,
                    int count);
    ~CRadarChartNode() override;
    CRadarChartNode(const CRadarChartNode&) = delete;
    CRadarChartNode& operator=(const CRadarChartNode&) = delete;

    void SetValues(float* values, uint32_t radius, const char* entityName, const char* textureName,
                   int count);
    // (Re)creates the 2D entity from the geometry, as this node's child.
    void BuildEntity();

    int GetCornerCount() const { return m_nCorners; }
    const OrvoVec3* GetPositions() const { return m_pPositions; }
    const OrvoVec2* GetTextureCoords() const { return m_pCoords; }
    Orvo2DEntity* GetEntity() const { return m_pEntity; }

private:
    void ReleaseArrays();

    OrvoString m_strEntityName;
    OrvoString m_strTextureName;
    int m_nCorners = 0;
    uint32_t m_nRadius = 0;
    OrvoVec3* m_pPositions = nullptr;
    OrvoVec2* m_pCoords = nullptr;
    Orvo2DEntity* m_pEntity = nullptr;
};

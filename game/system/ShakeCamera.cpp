/*
 * Builds two scene nodes from plain numbers. The camera rebuilds its transform from its view
 * fields on each update and adds a fading vertical offset while a shake runs. The chart turns a
 * list of values into polygon corners and matching texture coordinates, then hands both arrays to
 * a 2D entity that draws them.
 */
#include "system/ShakeCamera.h"

#include <cmath>

#include "Common/OrvoHeap.h"
#include "Math/OrvoMath.h"
#include "Object/Orvo2DEntity.h"
#include "kernel/print.h"

namespace {}  // namespace

CShakeCamera::CShakeCamera() : m_vPosition(0.0f, 0.0f, 0.0f) {}

CShakeCamera::~CShakeCamera() = default;

void CShakeCamera::StartShake(int32_t frames, float amplitude) {
    m_iShakeFrame = frames;
    m_nShakeLength = uint32_t(frames);
    m_fShakePhase = 0.0f;
    m_fShakeAmplitude = amplitude;
}

int CShakeCamera::Update(float time, bool originOnly, bool descend) {
    ApplyView();
    return OrvoCamera::Update(time, originOnly, descend);
}

void CShakeCamera::CopyView(const CShakeCamera& other) {
    m_fDistance = other.m_fDistance;
    m_fPitch = other.m_fPitch;
    m_fYaw = other.m_fYaw;
    m_fHeight = other.m_fHeight;
    m_vPosition = other.m_vPosition;
}

// Each call uses up one frame of a running shake, so a second call in the same frame shortens it.
void CShakeCamera::ApplyView() {
    Identity();
    Translate(m_vPosition);
    RotateY(m_fYaw);
    RotateX(m_fPitch);
    WTranslateY(m_fHeight);
    TranslateZ(m_fDistance);
    // Also keeps the division below from seeing a length of zero, since StartShake sets count and
    // length together.
    if (m_iShakeFrame < 1) return;
    // StartShake(4, 2.0f) gives offsets of about +2, 0, -1 and 0: the cosine goes 1, 0, -1, 0
    // while the factor falls 4/4, 3/4, 2/4, 1/4.
    WTranslateY(m_fShakeAmplitude * std::cos(m_fShakePhase) * float(m_iShakeFrame) / float(m_nShakeLength));
    --m_iShakeFrame;
    m_fShakePhase += 0.5f * OrvoMath::PI;
    ORVO_Print("--update--m_iShakeFrame%d\n", m_iShakeFrame);
}

CRadarChartNode::CRadarChartNode(float* values, uint32_t radius, const char* entityName,
                                 const char* textureName, int count) {
    // SetValues goes first: BuildEntity reads the names, corner count and arrays it stores.
    SetValues(values, radius, entityName, textureName, count);
    BuildEntity();
}

CRadarChartNode::~CRadarChartNode() {
    ReleaseArrays();
}

void CRadarChartNode::ReleaseArrays() {
    OrvoMem_Free(m_pPositions);
    OrvoMem_Free(m_pCoords);
    m_pPositions = nullptr;
    m_pCoords = nullptr;
}

void CRadarChartNode::SetValues(float* values, uint32_t radius, const char* entityName,
                                const char* textureName, int count) {
    const int n = count > 2 ? count : 3;
    m_strEntityName = entityName != nullptr ? entityName : "";
    m_strTextureName = textureName != nullptr ? textureName : "";
    m_nRadius = radius;
    ReleaseArrays();
    m_nCorners = n;
    m_pPositions = static_cast<OrvoVec3*>(OrvoMem_Alloc(int(sizeof(OrvoVec3)) * n));
    m_pCoords = static_cast<OrvoVec2*>(OrvoMem_Alloc(int(sizeof(OrvoVec2)) * n));
    // The step in whole degrees, as the polygon has always been drawn (51 for seven corners).
    const float step = float(360 / n) * OrvoMath::PI / 180.0f;
    // Computed once; the loop then turns (s, c) by one step with the angle sum formulas. It starts
    // at (0, 1), which is straight up.
    const float sinStep = std::sin(step), cosStep = std::cos(step);
    float s = 0.0f, c = 1.0f;
    for (int i = 0; i < n; ++i) {
        float v = values[i];
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        values[i] = v;
        // The arrays are raw memory, hence placement new. Values scale by half: with radius 100,
        // corner 0 at value 1 lies at (0, 50) with texture coordinate (0.5, 1).
        new (&m_pCoords[i]) OrvoVec2(0.5f + s * v / 2.0f, 0.5f + c * v / 2.0f);
        new (&m_pPositions[i]) OrvoVec3(float(radius) * s * v / 2.0f, float(radius) * c * v / 2.0f, 0.0f);
        const float nextS = c * sinStep + s * cosStep;
        const float nextC = c * cosStep - s * sinStep;
        s = nextS;
        c = nextC;
    }
}

void CRadarChartNode::BuildEntity() {
    delete m_pEntity;
    m_pEntity = new Orvo2DEntity(m_strEntityName);
    m_pEntity->SetTexture(m_strTextureName);
    m_pEntity->SetPrimitiveType(ORVOPT_TRIANGLEFAN);
    // A fan of n corners has n - 2 triangles, five corners giving three; SetValues keeps n at 3 or
    // more.
    m_pEntity->SetPrimitiveCount(unsigned(m_nCorners - 2));
    m_pEntity->SetPositions(m_pPositions);
    m_pEntity->SetTextureCoords(0, m_pCoords);
    m_pEntity->SetAlignment(ORVOALIGN_CENTER_MIDDLE);
    AddChild(m_pEntity);
}

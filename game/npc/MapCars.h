#pragma once

// The map tasks that send cars along roads crossing the pitch: "CarTask_HR" (the Han River
// road, cars kept on its surface, layer 8) and "CarTask_SH" (a road with a curve and a slope).
// A task spawns a car 2 to 7 seconds (drawn) after the last one; a car advances by its clip's
// root motion and knocks over the first player it touches (in slot order), emptying his fury,
// and is gone at the end of its road, off the road, or after a hit.
//
// Main thread only.

#include "npc/NpcActor.h"

struct CCarKind {
    const char* m_pModel;
    float m_fLength, m_fWidth, m_fHeight;
};
inline constexpr CCarKind kCarKinds[4] = {{"bg01_iveco", 3.7f, 2.6f, 2.1f},
                                          {"bg01_che", 3.7f, 2.1f, 1.8f},
                                          {"bg01_bus", 5.2f, 2.4f, 2.4f},
                                          {"bg01_santana", 4.0f, 2.1f, 1.8f}};

class CMapCar : public CNpcActor {
public:
    CMapCar(int32_t kind, CMapNpcManager* manager);
    int32_t GetType() const override { return ACTORTYPE_MAP_NPC; }
    int Update(float time, bool originOnly, bool descend) override;
    void ResetForKickOff() override {}
    virtual void OnBallContact(CActor* /*ball*/) {}

    CMapNpcManager* m_pManager;

protected:
    bool InPlay() const;
};

class CHanRiverCar : public CMapCar {
public:
    CHanRiverCar(int32_t kind, CMapNpcManager* manager);
    int Update(float time, bool originOnly, bool descend) override;
    void TryGround();
    bool AlignToGround();
};

class CSHCar0 : public CMapCar {
public:
    CSHCar0(int32_t kind, CMapNpcManager* manager);
    int Update(float time, bool originOnly, bool descend) override;
};

class CSHCar1 : public CMapCar {
public:
    CSHCar1(int32_t kind, CMapNpcManager* manager);
    int Update(float time, bool originOnly, bool descend) override;
};

class CCarTask : public CMapTask {
public:
    explicit CCarTask(const CCreation& creation);
    void Update(float dt) override;
    int32_t Start(int32_t parameter) override;
    // (periodTime x periodNumber + 3 x fadeTime + halfTime) x fps.
    static int32_t MatchFrames();

    int32_t m_Delay;
    int32_t m_Frames = 0;

protected:
    virtual CMapCar* Spawn() = 0;
};

class CCarTaskHR : public CCarTask {
public:
    explicit CCarTaskHR(const CCreation& creation) : CCarTask(creation) {}
    const char* GetName() const override { return "CarTask_HR"; }
    int32_t Start(int32_t parameter) override;

protected:
    CMapCar* Spawn() override;
};

class CCarTaskSH : public CCarTask {
public:
    explicit CCarTaskSH(const CCreation& creation) : CCarTask(creation) {}
    const char* GetName() const override { return "CarTask_SH"; }

protected:
    CMapCar* Spawn() override;
};

#pragma once

// The game's one sound object: every fixed sound effect of the game registered with the kernel
// in seven groups, the background-music list of "./Resource/xml/bgm.xml" registered as streams,
// the current music, the music and effect volumes and the sound-on switch, positional effects
// for the match code, and three groups that a match stage, its materials and its map characters
// fill with sounds of their own. All output is the kernel's; this object decides what is
// registered, in which order, and how levels and switches become kernel calls.

#include <cstdint>
#include <map>

#include "Common/OrvoString.h"
#include "state/GameSlot.h"

struct BgmEntry {
    int32_t id = -1;
    OrvoString Name;
    OrvoString File;
};

// Orders names as OrvoString::Cmp does (bytes taken as signed).
struct BgmNameLess {
    bool operator()(const OrvoString& a, const OrvoString& b) const;
};

class CSoundManager {
public:
    static constexpr uint32_t kNoGroup = 0xFFFFFFFFu;

    struct SeGroup {
        uint32_t id = kNoGroup;
        int32_t index[25];
    };
    enum GroupName { ACTION, SPECIAL_ABILITY, SYSTEM, SPECTATOR, KEEPER, ITEM, MISSION, GROUP_COUNT };

    // Stores the global pointer, clears every id and index, both volumes 255; sound files are
    // then read from the file system (false) or the engine's resources (true).
    explicit CSoundManager(bool fromResources = false);
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Music list, effect volume, then the seven groups in their building order.
    void Init();
    void LoadBgmTable();

    void OpenBgm(const char* name);
    void PlayBgm(bool loop);
    // Levels 0 to 9; 0 switches the sound off.
    void SetBgmVolume(unsigned level);
    void SetSeVolume(unsigned level);
    void SwitchSound(bool force);
    void Toggle3DSound();

    void PlaySe3D(uint32_t group, int32_t index, const float position[3], bool loop);
    void PlaySe3DAt(uint32_t group, int32_t index, const float position[3], bool loop);
    static void UpdateSe3DPosition(uint32_t group, int32_t index, float x, float y, float z);
    static void StopSeIfPlaying(uint32_t group, int32_t index);
    void PlayStream(int32_t id, bool loop);
    static void StopAndRewindStream(int32_t id);

    void CreateMaterialSeGroup(uint32_t slots);
    int RegisterMaterialSe(const char* file);
    void CreateExtra3DSeGroup();
    void CreateExtraFlatSeGroup();
    int RegisterExtraSe(const char* file);
    int RegisterExtraFlatSe(const char* file);
    static uint32_t FreeSeGroupId(uint32_t group);

    // The value of a volume level on the kernel's 0-255 scale (0, 28, 56, 85 ... 255).
    static int32_t LevelToVolume(unsigned level);

    // The stems of a group's fixed sounds ("Resource/sound/<stem>.wav"), in slot order.
    static const char* const* GroupStems(GroupName group, unsigned& count);

    // The index member of a fixed sound by its stem ("ACA_GetItem"); -1 when no sound has it.
    int32_t Index(const char* stem) const;
    const SeGroup& Group(GroupName group) const { return m_Groups[group]; }
    uint32_t GroupId(GroupName group) const { return m_Groups[group].id; }

    int32_t m_GlobeStream;
    int32_t m_RollingStream;
    int32_t m_CurrentBgm;
    uint32_t m_MaterialGroup;
    uint32_t m_Extra3DGroup;
    uint32_t m_ExtraFlatGroup;
    bool m_bSoundOn;
    int32_t m_BgmVolume;
    int32_t m_SeVolume;
    std::map<OrvoString, BgmEntry, BgmNameLess> m_BgmTable;

private:
    void RegisterGroup(GroupName group);
    int RegisterInto(uint32_t group, const char* file);

    SeGroup m_Groups[GROUP_COUNT];
    CGameEntry m_ContextEntry;
};

// The sound object; null before it is made and after it is gone.
CSoundManager* SoundManager();

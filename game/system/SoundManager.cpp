/*
 * Drives the sound library for the game: seven fixed groups of effects, a table of music tracks
 * read from XML, two extra streams and groups created on demand. The constructor only fills in
 * "none" values; Init registers the files and must run before anything is played by index. Effects
 * are found by stem through Index and played with the group id, while music goes through OpenBgm
 * and then PlayBgm. Volume and on/off state decide whether a play call does anything, and some
 * switches live in the game context rather than in the object.
 */
#include "system/SoundManager.h"

#include <cstring>

#include "kernel/parsexml.h"
#include "kernel/print.h"
#include "sound/OrvoSound.h"
#include "state/GameContext.h"

namespace {

// The game's switches, which outlive the object.
struct CSoundSwitches {
    bool m_b3D = true;
    bool m_bBgmPlaying = true;
    bool m_bSoundSwitch = false;
};

CSoundSwitches& Switches() {
    return OrvoGameContext().Part<CSoundSwitches>();
}

constexpr char kBgmList[] = "./Resource/xml/bgm.xml";
constexpr char kSoundFolder[] = "Resource/sound/";
constexpr ORVO_EDSGuid3DAlgorithm kDefault3D = ORVO_EDSGuid3DAlgorithm(0);

// One fixed group: the slots to reserve, whether 3D is turned off at registration, and the file
// stems. Slots are never fewer than stems; special abilities have 23 stems in 25 slots, items 15
// in 16.
struct GroupSpec {
    unsigned slots;
    bool switch3DOff;
    const char* const* stems;
    unsigned count;
};

// A stem's position here is its position in SeGroup::index, so inserting or reordering stems moves
// the positions of those after it. The same holds for the lists below.
const char* const kActionSe[] = {
    "ACB_FallingDown", "ACG_FallingDown",  "ACA_ClickGround",   "ACA_GetItem",      "ACA_Exclamation",
    "ACA_RunPush",     "ACB_Push",         "ACG_Push",          "ACA_SuddenStop",   "ACA_FullFury",
    "ACA_StrongKick",  "ACA_WeakKick",     "ACA_RefGround",     "ACA_RefWall",      "ACA_PassCombo",
    "ACA_WallBroken",  "ACA_CameraChange", "ACA_CameraFlyview", "ACA_CarExplosion", "ACA_CarRunning",
    "ACA_ShortMessage"};
const char* const kSpecialAbilitySe[] = {"SAB_General",  "SAG_General",  "SAB_HeadTravel",  "SAG_HeadTravel",
                                         "SAA_Dash",     "SAB_PassSign", "SAG_PassSign",    "UAA_HawkKick",
                                         "saa_alldance", "sab_overhead", "sag_overhead",    "SAB_Dance",
                                         "SAG_Dance",    "SAG_Mighty",   "SAB_EarthQuake",  "SAG_EarthQuake",
                                         "SAB_Dodge",    "SAG_Dodge",    "SAB_WallDefense", "SAG_WallDefense",
                                         "SAB_Lion",     "SAG_Lion",     "UAA_TornadoKick"};
const char* const kSystemSe[] = {"SYS_GameStart", "SYS_GameWin",     "SYS_GameLose",    "SYS_GameDraw",
                                 "SYS_Ceremony",  "ACA_TimeStop",    "SYS_Half",        "ACA_BulletCam",
                                 "SYS_EmptyStar", "SYS_FillStar",    "SYS_FullStar",    "SYS_Count",
                                 "SYS_Clock_1",   "SYS_Clock_2",     "SYS_NewMessage",  "SYS_Invitation",
                                 "SYS_Medal",     "SYS_MagicOption", "SYS_ResultBoard", "SYS_Boardcast"};
const char* const kSpectatorSe[] = {
    "SPT_BoyCatch",     "SPT_ManCatch",     "SPT_GrandfaCatch", "SPT_GirlCatch",    "SPT_WomanCatch",
    "SPT_GrandmaCatch", "SPT_BoyThrow",     "SPT_ManThrow",     "SPT_GrandfaThrow", "SPT_GirlThrow",
    "SPT_WomanThrow",   "SPT_GrandmaThrow", "SPT_BoyHit",       "SPT_ManHit",       "SPT_GrandfaHit",
    "SPT_GirlHit",      "SPT_WomanHit",     "SPT_GrandmaHit",   "SPT_DogPlaying",   "SPT_Crowd"};
const char* const kKeeperSe[] = {"GKP_Throw",     "GKP_Kick",      "GKP_LowCatch",  "GKP_MidCatch",
                                 "GKP_HighCatch", "GKP_SideCatch", "GKP_sidepunch", "gkp_midpunch",
                                 "gkp_lowpunch",  "gkp_highpunch"};
const char* const kItemSe[] = {"ACA_UseItem",   "ACA_UseSA",    "ITM_BirdEgg",   "ITM_MamaCall",
                               "ITM_BigMama",   "ITM_Spicy",    "ITM_Banana",    "ITM_ItemBoxPop",
                               "ITM_Dglasses",  "ITM_Gas",      "ITM_Itemdog_1", "ITM_Itemdog_2",
                               "ITM_Itemdog_3", "ITM_IceCream", "ITM_BlackInk"};
const char* const kMissionSe[] = {"ITM_Balloon",   "SYS_Mcompleted_A", "SYS_Mcompleted_B", "SYS_Mcompleted_C",
                                  "SYS_Mfailed_A", "SYS_Mfailed_B",    "SYS_Mfailed_C"};

// The count comes from sizeof, so `stems` must be the array itself and not a pointer to it.
#define ORVO_GROUP(stems, slots, off) \
    { slots, off, stems, sizeof(stems) / sizeof(stems[0]) }
// By GroupName.
const GroupSpec kGroups[CSoundManager::GROUP_COUNT] = {
    ORVO_GROUP(kActionSe, 21, true),  ORVO_GROUP(kSpecialAbilitySe, 25, true),
    ORVO_GROUP(kSystemSe, 20, false), ORVO_GROUP(kSpectatorSe, 20, true),
    ORVO_GROUP(kKeeperSe, 10, true),  ORVO_GROUP(kItemSe, 16, false),
    ORVO_GROUP(kMissionSe, 7, false),
};
#undef ORVO_GROUP

// The groups whose 3D processing the hot key toggles, in toggling order.
const CSoundManager::GroupName kWorldGroups[] = {CSoundManager::ACTION, CSoundManager::SPECIAL_ABILITY,
                                                 CSoundManager::SPECTATOR, CSoundManager::KEEPER};

// The sound library takes char*. String literals are passed through here, so the text must not be
// written to.
char* Mutable(const char* text) {
    return const_cast<char*>(text);
}

}  // namespace

bool BgmNameLess::operator()(const OrvoString& a, const OrvoString& b) const {
    // Names for which Cmp returns 0 are one key in the track table.
    return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
}

// The count is set on both paths, so a loop over a group out of range runs zero times instead of
// reading a null list.
const char* const* CSoundManager::GroupStems(GroupName group, unsigned& count) {
    if (group < 0 || group >= GROUP_COUNT) {
        count = 0;
        return nullptr;
    }
    count = kGroups[group].count;
    return kGroups[group].stems;
}

// Finds the manager through the context slot that its constructor enters and its destructor
// leaves.
CSoundManager* SoundManager() {
    return OrvoGameContext().Object<CSoundManager>();
}

// m_bSoundOn starts false, so PlaySe3D and PlaySe3DAt stay silent until SetSeVolume or SwitchSound
// turns it on, even though the volumes start at full.
CSoundManager::CSoundManager(bool fromResources)
    : m_GlobeStream(-1),
      m_RollingStream(-1),
      m_CurrentBgm(-1),
      m_MaterialGroup(kNoGroup),
      m_Extra3DGroup(kNoGroup),
      m_ExtraFlatGroup(kNoGroup),
      m_bSoundOn(false),
      m_BgmVolume(255),
      m_SeVolume(255) {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CSoundManager>(), this);
    for (SeGroup& group : m_Groups) {
        group.id = kNoGroup;
        // -1 means not registered; the play methods ignore a negative index.
        for (int32_t& index : group.index) index = -1;
    }
    ORVO_SetSndFileFromRes(fromResources);
}

CSoundManager::~CSoundManager() {
    ORVO_ReleaseBgm();
    ORVO_FreeAllSeGroup();
    m_BgmTable.clear();
    m_ContextEntry.Leave();
}

// Maps levels 0 to 9 onto volumes 0 to 255, cutting off the fraction: 1 gives 28, 5 gives 141, 9
// gives 255. The factor lies slightly above 85/3, so level 9 does not fall short and become 254.
// Higher levels would no longer fit the byte in which volumes are passed.
int32_t CSoundManager::LevelToVolume(unsigned level) {
    // The product in extended precision with the single-precision value nearest 85/3.
    return int32_t(static_cast<long double>(level) * static_cast<long double>(28.333334f));
}

void CSoundManager::Init() {
    LoadBgmTable();
    m_CurrentBgm = -1;
    m_Extra3DGroup = kNoGroup;
    m_ExtraFlatGroup = kNoGroup;
    ORVO_SetSeVolAllEx(uint8_t(m_SeVolume));
    // Fixes the order in which the library creates the groups, whatever the order of the enum.
    const GroupName order[] = {ACTION, SPECIAL_ABILITY, SYSTEM, SPECTATOR, KEEPER, ITEM, MISSION};
    for (GroupName group : order) RegisterGroup(group);
}

// Group and slots must exist before a file can be registered into them. The library's index for
// each stem is kept at the stem's own position.
void CSoundManager::RegisterGroup(GroupName name) {
    const GroupSpec& spec = kGroups[name];
    SeGroup& group = m_Groups[name];
    group.id = ORVO_CreateSeGroup();
    ORVO_SetupSeGroup(group.id, spec.slots);
    if (spec.switch3DOff) ORVO_SetSeEnable3D(group.id, false, kDefault3D);
    for (unsigned i = 0; i < spec.count; ++i) {
        // "ACA_GetItem" becomes "Resource/sound/ACA_GetItem.wav".
        const OrvoString path = OrvoString(kSoundFolder) + spec.stems[i] + ".wav";
        group.index[i] = ORVO_RegisterSe(group.id, Mutable(path.c_str()), nullptr, -1, 15, false);
    }
}

// Searches all fixed groups for the stem, with case counting: "saa_alldance" is found only in
// lower case. The result is the library's index, not the list position, and does not tell the
// group, which the caller must know. An unknown stem gives -1.
int32_t CSoundManager::Index(const char* stem) const {
    for (int g = 0; g < GROUP_COUNT; ++g) {
        for (unsigned i = 0; i < kGroups[g].count; ++i) {
            if (std::strcmp(kGroups[g].stems[i], stem) == 0) return m_Groups[g].index[i];
        }
    }
    return -1;
}

// If the list cannot be parsed, no tracks are added, but the two fixed streams are still
// registered.
void CSoundManager::LoadBgmTable() {
    ORVO_CXmlElemList document;
    if (document.ParseFile(kBgmList)) {
        ORVO_CXmlElemList items;
        document.GetChildElemList("ROOT", "BGM", items);
        ORVO_CXmlElem item;
        for (unsigned i = 0; i < items.GetElemNum(); ++i) {
            if (!items.GetElem(i, item)) continue;
            // Each attribute's text lives only until the next is asked for.
            BgmEntry entry;
            const char* name = item["Name"];
            entry.Name = name != nullptr ? name : "";
            const char* file = item["File"];
            entry.File = file != nullptr ? file : "";
            // A repeated name replaces the earlier entry, so the last one in the file counts.
            m_BgmTable[entry.Name] = entry;
        }
    }
    // Two more than the tracks, for the globe and rolling streams. The size is known only after
    // parsing, and the setup precedes every registration.
    ORVO_SetupBgm(unsigned(m_BgmTable.size() + 2));
    for (auto& [name, entry] : m_BgmTable)
        entry.id = ORVO_RegisterBgm(Mutable(entry.File.c_str()), nullptr, -1);
    m_GlobeStream = ORVO_RegisterBgm(Mutable("Resource/sound/SYS_Globe.wav"), nullptr, -1);
    // These two are opened at once and stay ready for PlayStream; the table's tracks are opened
    // one at a time by OpenBgm.
    ORVO_OpenBgm(m_GlobeStream, false);
    m_RollingStream = ORVO_RegisterBgm(Mutable("Resource/sound/SYS_Rolling.wav"), nullptr, -1);
    ORVO_OpenBgm(m_RollingStream, false);
}

// Keeps at most one track open: the old one is stopped and closed before the new name is looked
// up. An unknown name therefore leaves no current track. Nothing is heard until a play call
// follows.
void CSoundManager::OpenBgm(const char* name) {
    if (m_CurrentBgm >= 0) {
        ORVO_StopBgm(m_CurrentBgm);
        ORVO_CloseBgm(m_CurrentBgm);
        m_CurrentBgm = -1;
    }
    const auto found = m_BgmTable.find(OrvoString(name != nullptr ? name : ""));
    if (found == m_BgmTable.end()) {
        ORVO_Print("BGM NOT FOUND!\n");
        return;
    }
    m_CurrentBgm = found->second.id;
    ORVO_OpenBgm(m_CurrentBgm, false);
}

void CSoundManager::PlayBgm(bool loop) {
    if (m_BgmVolume == 0) return;
    ORVO_Print("Play BGM Vol:%d\n", m_BgmVolume);
    ORVO_PlayBgmEx(m_CurrentBgm, uint8_t(m_BgmVolume), loop, 0, -1);
}

// Playback changes only when the volume crosses zero. Level 0 stops the track and clears
// m_bBgmPlaying; a later level 5 starts it again, looping, at 141. Between two levels above zero
// only the last call has an effect.
void CSoundManager::SetBgmVolume(unsigned level) {
    m_BgmVolume = LevelToVolume(level);
    if (m_BgmVolume == 0 && Switches().m_bBgmPlaying) {
        if (m_CurrentBgm >= 0) ORVO_StopBgm(m_CurrentBgm);
        Switches().m_bBgmPlaying = false;
    }
    if (m_BgmVolume != 0 && !Switches().m_bBgmPlaying) {
        ORVO_PlayBgmEx(m_CurrentBgm, uint8_t(m_BgmVolume), true, 0, -1);
        Switches().m_bBgmPlaying = true;
    }
    ORVO_SetBgmVolAllEx(uint8_t(m_BgmVolume));
}

void CSoundManager::SetSeVolume(unsigned level) {
    m_SeVolume = LevelToVolume(level);
    ORVO_SetSeVolAllEx(uint8_t(m_SeVolume));
    // Level 0 also closes the gate that PlaySe3D and PlaySe3DAt test. SwitchSound writes the same
    // flag, so the later of the two calls decides.
    m_bSoundOn = m_SeVolume != 0;
}

void CSoundManager::SwitchSound(bool force) {
    // `force` turns the sound on whatever the state was; otherwise the switch flips. It starts
    // false, so the first call turns sound on either way.
    Switches().m_bSoundSwitch = force || !Switches().m_bSoundSwitch;
    m_bSoundOn = Switches().m_bSoundSwitch;
    if (Switches().m_bSoundSwitch) {
        ORVO_PlayBgmEx(m_CurrentBgm, uint8_t(m_BgmVolume), true, 0, -1);
    } else {
        ORVO_StopBgm(m_CurrentBgm);
    }
}

// Applies one shared flag to the four world groups, whose ids come from Init. System, item,
// mission and the groups created on demand keep their own setting.
void CSoundManager::Toggle3DSound() {
    Switches().m_b3D = !Switches().m_b3D;
    for (GroupName group : kWorldGroups) ORVO_SetSeEnable3D(m_Groups[group].id, Switches().m_b3D, kDefault3D);
}

// A negative index, such as Index returns for an unknown stem, is silently skipped. Position and
// distance are set and committed before the sound starts, so it begins at the right place.
void CSoundManager::PlaySe3D(uint32_t group, int32_t index, const float position[3], bool loop) {
    if (index < 0 || !m_bSoundOn) return;
    ORVO_SetSe3DPosition(group, index, position[0], position[1], position[2]);
    ORVO_SetSe3DDistance(group, index, 1.0f, 20.0f);
    ORVO_CommitSe3DPara(group, index, -1, false);
    ORVO_PlaySeEx(group, index, uint8_t(m_SeVolume), loop, 0, -1);
}

// Differs from PlaySe3D in the first distance value, 0 instead of 1.
void CSoundManager::PlaySe3DAt(uint32_t group, int32_t index, const float position[3], bool loop) {
    if (index < 0 || !m_bSoundOn) return;
    ORVO_SetSe3DDistance(group, index, 0.0f, 20.0f);
    ORVO_SetSe3DPosition(group, index, position[0], position[1], position[2]);
    ORVO_CommitSe3DPara(group, index, -1, false);
    ORVO_PlaySeEx(group, index, uint8_t(m_SeVolume), loop, 0, -1);
}

// Moves a sound without starting it. Neither the index nor m_bSoundOn is tested here, so the index
// must be a registered one.
void CSoundManager::UpdateSe3DPosition(uint32_t group, int32_t index, float x, float y, float z) {
    ORVO_SetSe3DPosition(group, index, x, y, z);
    ORVO_CommitSe3DPara(group, index, -1, false);
}

void CSoundManager::StopSeIfPlaying(uint32_t group, int32_t index) {
    // A sound that is not playing is left alone, without a reset.
    if (!ORVO_IsPlayingSe(group, index, -1)) return;
    ORVO_ResetSe(group, index, -1);
    ORVO_StopSe(group, index, -1);
}

// For streams such as the globe, which are registered as music but started at the effects volume.
// m_bSoundOn is not tested.
void CSoundManager::PlayStream(int32_t id, bool loop) {
    ORVO_PlayBgmEx(id, uint8_t(m_SeVolume), loop, 0, -1);
}

void CSoundManager::StopAndRewindStream(int32_t id) {
    ORVO_StopBgm(id);
    ORVO_ResetBgm(id);
}

// The group must have been created first; the returned index is what the play methods take.
int CSoundManager::RegisterInto(uint32_t group, const char* file) {
    return ORVO_RegisterSe(group, Mutable(file), nullptr, -1, 15, false);
}

void CSoundManager::CreateMaterialSeGroup(uint32_t slots) {
    m_MaterialGroup = ORVO_CreateSeGroup();
    ORVO_SetupSeGroup(m_MaterialGroup, slots);
}

int CSoundManager::RegisterMaterialSe(const char* file) {
    return RegisterInto(m_MaterialGroup, file);
}

// Twin of CreateExtraFlatSeGroup with 3D on. Each creates a new group of 256 slots and overwrites
// the stored id, and must run before its register method is used.
void CSoundManager::CreateExtra3DSeGroup() {
    m_Extra3DGroup = ORVO_CreateSeGroup();
    ORVO_SetupSeGroup(m_Extra3DGroup, 256);
    ORVO_SetSeEnable3D(m_Extra3DGroup, true, kDefault3D);
}

void CSoundManager::CreateExtraFlatSeGroup() {
    m_ExtraFlatGroup = ORVO_CreateSeGroup();
    ORVO_SetupSeGroup(m_ExtraFlatGroup, 256);
    ORVO_SetSeEnable3D(m_ExtraFlatGroup, false, kDefault3D);
}

int CSoundManager::RegisterExtraSe(const char* file) {
    return RegisterInto(m_Extra3DGroup, file);
}

int CSoundManager::RegisterExtraFlatSe(const char* file) {
    return RegisterInto(m_ExtraFlatGroup, file);
}

// Returns kNoGroup so that the caller can free a group and clear its own id in one assignment; the
// ids stored in this object are not changed.
uint32_t CSoundManager::FreeSeGroupId(uint32_t group) {
    ORVO_FreeSeGroup(group);
    return kNoGroup;
}

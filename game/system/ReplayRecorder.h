#pragma once

// The replay recorder: collects the commands that the match modes deliver to the players during
// a match, keyed by frame, writes them with the match setup, the two seeds and the numeric
// configuration table into a replay file in "./Replay/", and reads such a file back so that the
// normal game mode can play the match again from the recorded commands.
//
// States: -1 idle, 2 recording, 4 finished (may be saved), 0 while a file is restored,
// 3 playing, 5 after destruction.
//   idle --BeginRecording--> recording --OnMatchEnd--> finished --SaveReplay--> idle
//   LoadReplay --> playing --OnMatchEnd--> idle
// A file that is damaged or not a replay is refused with a report and changes nothing.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "state/GameContext.h"
#include "system/ReplayFile.h"

class CReplayRecorderBase {
public:
    virtual ~CReplayRecorderBase() = default;
};

class CReplayRecorder : public CReplayRecorderBase {
public:
    enum EState : int32_t {
        REPLAY_IDLE = -1,
        REPLAY_RESTORING = 0,
        REPLAY_RECORDING = 2,
        REPLAY_PLAYING = 3,
        REPLAY_FINISHED = 4,
        REPLAY_DESTROYED = 5,
    };
    // The player's replays: "Replay/" in the player's data folder (platform/UserFolders.h),
    // empty when that is unknown. The official ones come with the installation, which is only
    // read.
    static std::string Folder();
    static constexpr const char* kResourceFolder = "./Resource/Replay/";
    // A replay file larger than this is not read.
    static constexpr size_t kMaxFileSize = 64u * 1024u * 1024u;

    // Becomes the game's recorder (when there is none); makes the player's replay folder.
    CReplayRecorder();
    ~CReplayRecorder() override;

    int32_t BeginRecording();
    int32_t OnMatchEnd();
    int32_t StoreSeed(int32_t slot, int32_t seed);
    int32_t LoadSeed(int32_t slot) const;
    int32_t RecordControlCommand(int32_t frame, const CNetCommand& command);
    int32_t RecordItemCommand(int32_t frame, const CReplayCommand& command);
    int32_t RecordAbilityCommand(int32_t frame, const CReplayCommand& command);
    const std::list<CNetCommand>* GetControlCommands(int32_t frame) const;
    const std::list<CReplayCommand>* GetItemCommands(int32_t frame) const;
    const std::list<CReplayCommand>* GetAbilityCommands(int32_t frame) const;

    // Null or empty takes the generated name in "./Replay/". False outside state 4 and when the
    // file could not be written whole (the file is then left as it was). A set-up without the
    // match's settings is saved with the settings in force.
    bool SaveReplay(const char16_t* fileName);
    // False, with a report and nothing changed, for a file that is missing or not a sound replay,
    // or one without the settings of its match (its frames would not be the match's). A replay
    // loaded puts its configuration table and its match's settings in force (the
    // watching game's are kept) until RestoreWatcherSettings.
    bool LoadReplay(const std::string& path);
    bool LoadReplayBytes(const uint8_t* data, size_t size);
    // The watching game's configuration table and settings back after a playback (nothing when
    // no replay's are in force).
    void RestoreWatcherSettings();

    // The title of the room the player is in, as its information gives it: at most `units`
    // units, up to the first 0. A replay saved later carries it as its title.
    void SetRoomTitle(const char16_t* title, size_t units);

    // The generated file name at a time: "./Replay/" "%04d%02d%02d_%02dh%02dm%02ds_%s_%s_%s.rzk"
    // with the map's name, the team size and the mode text.
    std::string GeneratedFileName(const CReplayDateTime& time) const;
    static const char* TeamSizeText(int32_t humanPlayers);
    static uint32_t ModeTextId(int32_t gameModeIndex);

    int32_t GetState() const { return m_ReplayState; }
    // The data pack the last loaded replay named (-1 the standard one).
    int32_t GetLoadedDataPack() const { return m_LoadedDataPack; }

    CReplayControlMap m_ControlCommands;
    CReplayCommandMap m_ItemCommands;
    CReplayCommandMap m_AbilityCommands;
    int32_t m_Seeds[2];
    int32_t m_ReplayState;
    std::array<uint8_t, CReplayContents::kNamesSize> m_Names;

    // What the normal game mode keeps of its match and reads back for playback.
    CReplayMatchSetup m_Setup;
    // The maker a saved replay names; empty: the selected character of the account.
    std::u16string m_OwnName;
    // The title a saved replay carries (the room's, SetRoomTitle); the setup's own title, when
    // it has none, takes its first units.
    std::u16string m_RoomTitle;
    std::string m_MapName;
    // The application's numeric configuration table (null: the recorder's own).
    std::map<int32_t, float>* m_pConfig;
    std::map<int32_t, float> m_OwnConfig;
    // Local time of saving (the system's local time unless a test sets another).
    std::function<CReplayDateTime()> m_LocalTime;

private:
    std::map<int32_t, float>& Config() { return m_pConfig ? *m_pConfig : m_OwnConfig; }
    // The name part of the map: m_MapName when set, else the map table's name of the match's map.
    std::string MapNameForFile() const;
    int32_t HumanPlayers() const;
    std::u16string Maker() const;
    int32_t m_LoadedDataPack;
    // What a playback replaced, while it is in force.
    bool m_bWatcherKept = false;
    std::map<int32_t, float> m_WatcherConfig;
    std::vector<CSettingRecord> m_WatcherSettings;
    CGameEntry m_ContextEntry;
};

// `REPLAYRECORDER` (a member of the game's context, state/GameContext.h) is the game's replay recorder; null
// while none exists.

/*
 * Keeps the seeds and commands of one match by frame, saves them as a replay file and serves those
 * of a loaded file for playback. m_ReplayState decides what a call does: BeginRecording opens a
 * recording, StoreSeed and the Record calls add to it only while it is open, OnMatchEnd closes it,
 * and SaveReplay accepts only a closed one. Loading fills the same seeds and maps, from which
 * LoadSeed and the Get calls then answer until OnMatchEnd. It also replaces the configuration and
 * tuning in force, so RestoreWatcherSettings has to follow a playback to bring the former values
 * back.
 */
#include "system/ReplayRecorder.h"

#include <sys/stat.h>

#include <cstdio>

#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "kernel/parsexml.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "platform/UserFolders.h"

namespace {

void Report(const std::string& text) {
    platform::WriteDebugOutput("Replay: " + text + "\n");
}

CReplayDateTime SystemLocalTime() {
    const platform::LocalDateTime local = platform::LocalNow();
    return CReplayDateTime{local.year, local.month, local.day, local.hour, local.minute, local.second};
}

// A name part taken from data (map names, texts) never leaves the replay folder.
std::string FileNamePart(const std::string& text) {
    // Replacing dots as well as separators rules out ".." and leaves ".rzk" as the only ending:
    // "a/b.c" becomes "a_b_c". In UTF-8 the bytes of a multi-byte character are all above 127, so
    // such characters pass through whole.
    std::string out;
    for (char c : text) out += (c == '/' || c == '\\' || c == ':' || c == '\0' || c == '.') ? '_' : c;
    return out;
}

bool IsReplaying() {
    return SYSTEMINFO && SYSTEMINFO->m_IsReplay;
}

// The name of a character record (UTF-16 from its fifth byte, up to its first 0).
std::u16string CharacterName(const CAccountChar& character) {
    constexpr size_t kNameOffset = 4, kNameUnits = 32;
    // A name that fills all 32 units has no 0 after it; the loop's bound then ends it.
    std::u16string name;
    for (size_t i = 0; i < kNameUnits; ++i) {
        const char16_t unit = char16_t(platform::LoadU16LE(character.m_Data + kNameOffset + 2 * i));
        if (unit == 0) break;
        name.push_back(unit);
    }
    return name;
}

}  // namespace

CReplayRecorder::CReplayRecorder()
    : m_Seeds{0, 0},
      m_ReplayState(REPLAY_IDLE),
      m_Names{},
      m_pConfig(nullptr),
      m_LocalTime(SystemLocalTime),
      m_LoadedDataPack(-1) {
    m_ContextEntry.EnterIfFree(OrvoGameContext().Slot<CReplayRecorder>(), this);
    // Folder() ends in a slash, which is cut off for this call. The test for an empty name must
    // come first, as size() - 1 would wrap around on it.
    if (!Folder().empty()) platform::MakeUserFolder(Folder().substr(0, Folder().size() - 1));
}

std::string CReplayRecorder::Folder() {
    const std::string data = platform::UserDataFolder();
    return data.empty() ? data : data + "/Replay/";
}

CReplayRecorder::~CReplayRecorder() {
    m_ReplayState = REPLAY_DESTROYED;
    m_ContextEntry.Leave();
}

int32_t CReplayRecorder::BeginRecording() {
    if (IsReplaying()) return m_ReplayState;
    // A finished match that was not saved is given up here: the state passes through idle to
    // recording in the same call, and the maps are cleared. During a playback or a recording
    // already under way nothing changes.
    if (m_ReplayState == REPLAY_FINISHED) m_ReplayState = REPLAY_IDLE;
    if (m_ReplayState == REPLAY_IDLE) {
        m_ControlCommands.clear();
        m_ItemCommands.clear();
        m_AbilityCommands.clear();
        m_ReplayState = REPLAY_RECORDING;
    }
    return m_ReplayState;
}

int32_t CReplayRecorder::OnMatchEnd() {
    // A recording becomes a finished match that can be saved, while a playback has nothing to save
    // and goes straight to idle. Other states stay, so a second call does nothing.
    if (m_ReplayState == REPLAY_RECORDING)
        m_ReplayState = REPLAY_FINISHED;
    else if (m_ReplayState == REPLAY_PLAYING)
        m_ReplayState = REPLAY_IDLE;
    return m_ReplayState;
}

int32_t CReplayRecorder::StoreSeed(int32_t slot, int32_t seed) {
    // BeginRecording must have run before the seeds are stored: in another state a seed is
    // dropped, and only the returned state tells the caller.
    if (m_ReplayState == REPLAY_RECORDING && (slot == 0 || slot == 1)) m_Seeds[slot] = seed;
    return m_ReplayState;
}

int32_t CReplayRecorder::LoadSeed(int32_t slot) const {
    // Outside playback the result is the state's number and not a seed, so the caller has to know
    // that a replay is playing.
    if (m_ReplayState != REPLAY_PLAYING) return m_ReplayState;
    return slot == 0 || slot == 1 ? m_Seeds[slot] : 0;
}

int32_t CReplayRecorder::RecordControlCommand(int32_t frame, const CNetCommand& command) {
    if (m_ReplayState == REPLAY_RECORDING) m_ControlCommands[frame].push_back(command);
    return m_ReplayState;
}

int32_t CReplayRecorder::RecordItemCommand(int32_t frame, const CReplayCommand& command) {
    if (m_ReplayState == REPLAY_RECORDING) m_ItemCommands[frame].push_back(command);
    return m_ReplayState;
}

int32_t CReplayRecorder::RecordAbilityCommand(int32_t frame, const CReplayCommand& command) {
    if (m_ReplayState == REPLAY_RECORDING) m_AbilityCommands[frame].push_back(command);
    return m_ReplayState;
}

namespace {
template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, int32_t frame, int32_t state) {
    // Null stands both for "not playing" and for a frame without commands. A pointer that is
    // returned leads into the recorder's own map and holds only until BeginRecording clears the
    // maps or another load replaces them.
    if (state != CReplayRecorder::REPLAY_PLAYING) return nullptr;
    auto it = map.find(frame);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

const std::list<CNetCommand>* CReplayRecorder::GetControlCommands(int32_t frame) const {
    return Lookup(m_ControlCommands, frame, m_ReplayState);
}
const std::list<CReplayCommand>* CReplayRecorder::GetItemCommands(int32_t frame) const {
    return Lookup(m_ItemCommands, frame, m_ReplayState);
}
const std::list<CReplayCommand>* CReplayRecorder::GetAbilityCommands(int32_t frame) const {
    return Lookup(m_AbilityCommands, frame, m_ReplayState);
}

const char* CReplayRecorder::TeamSizeText(int32_t humanPlayers) {
    switch (humanPlayers) {
        case 1:
        case 2:
            return "1V1";
        case 3:
            return "2V1";
        case 4:
            return "2V2";
        case 5:
            return "3V2";
        case 6:
            return "3V3";
        default:
            return "";
    }
}

uint32_t CReplayRecorder::ModeTextId(int32_t gameModeIndex) {
    if (gameModeIndex == 1 || gameModeIndex == 4) return 2100;
    if (gameModeIndex == 2) return 2101;
    if (gameModeIndex == 3) return 2102;
    if (gameModeIndex == 6) return 2112;
    if (gameModeIndex >= 16 && gameModeIndex <= 20) return 2118;
    return 0;
}

std::string CReplayRecorder::MapNameForFile() const {
    // m_MapName wins when it is set. A map missing from the table gives an empty string, and the
    // file name then has nothing in that place.
    if (!m_MapName.empty() || SYSTEMINFO == nullptr) return m_MapName;
    // The map table's record of the match's map: its language name, else its own "Name".
    const auto found = SYSTEMINFO->m_MapInfoTable.find(m_Setup.m_MapId);
    if (found == SYSTEMINFO->m_MapInfoTable.end()) return std::string();
    const std::string text = GameShell().GetTextA(kMapNameTextBase + uint32_t(found->second.Id));
    return text.empty() ? std::string(found->second.Name.c_str()) : text;
}

void CReplayRecorder::SetRoomTitle(const char16_t* title, size_t units) {
    m_RoomTitle.clear();
    for (size_t i = 0; title != nullptr && i < units && title[i] != 0; ++i) m_RoomTitle.push_back(title[i]);
}

std::u16string CReplayRecorder::Maker() const {
    if (!m_OwnName.empty() || SYSTEMINFO == nullptr) return m_OwnName;
    const CAccountChar* own = SYSTEMINFO->m_Account.GetSelectedChar();
    return own != nullptr ? CharacterName(*own) : std::u16string();
}

int32_t CReplayRecorder::HumanPlayers() const {
    // The kept records hold the computers as well; the team size counts the people.
    int32_t humans = 0;
    for (const auto& [slot, record] : m_Setup.m_Players) {
        (void)slot;
        if (record[CReplayMatchSetup::kPlayerComputerOffset] == 0) ++humans;
    }
    return humans;
}

std::string CReplayRecorder::GeneratedFileName(const CReplayDateTime& t) const {
    char head[64];
    // The remainders hold each number to its printed width, so the head is 19 characters long; a
    // time of 9:05:03 gives "09h05m03s_" after the day.
    std::snprintf(head, sizeof head, "%04d%02d%02d_%02dh%02dm%02ds_", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    const std::string mode = GameShell().GetTextA(ModeTextId(m_Setup.m_GameModeIndex));
    return Folder() + head + FileNamePart(MapNameForFile()) + "_" + TeamSizeText(HumanPlayers()) + "_" +
           FileNamePart(mode) + ".rzk";
}

bool CReplayRecorder::SaveReplay(const char16_t* fileName) {
    if (m_ReplayState != REPLAY_FINISHED) return false;
    CReplayContents c;
    // The clock is read once, so that a generated name and the header show the same time. A file
    // name given by the caller is used as it stands, with no folder or ending added.
    c.m_Saved = m_LocalTime();
    const std::string path =
        fileName && fileName[0] ? platform::Utf16ToUtf8(fileName) : GeneratedFileName(c.m_Saved);
    // The header counts the people of the match: the kept records hold its computers too.
    c.m_HumanPlayers = std::max<int32_t>(1, HumanPlayers());
    c.m_GameModeIndex = m_Setup.m_GameModeIndex;
    m_Names = ReplayFile_BuildNames(m_Setup, Maker(), m_RoomTitle);
    c.m_Names = m_Names;
    c.m_Setup = m_Setup;
    // A title already in the setup is kept. Otherwise m_RoomTitle fills at most 23 of the 24 units
    // and leaves the last one as it is.
    if (c.m_Setup.m_RoomTitle[0] == 0)
        for (size_t i = 0; i + 1 < c.m_Setup.m_RoomTitle.size() && i < m_RoomTitle.size(); ++i)
            c.m_Setup.m_RoomTitle[i] = m_RoomTitle[i];
    // StoreSeed put the match's seeds into m_Seeds, so they replace whatever the setup holds. Only
    // the copy in c is completed; m_Setup stays unchanged.
    c.m_Setup.m_Seeds[0] = m_Seeds[0];
    c.m_Setup.m_Seeds[1] = m_Seeds[1];
    // The file carries the settings its frames were played with, as its reader requires: a
    // match whose set-up brought none (one played without the loading screens) takes those in
    // force, which a map's match keeps until the next map's.
    if (c.m_Setup.m_Settings.empty() && SETTINGS != nullptr)
        c.m_Setup.m_Settings = Settings_Snapshot(*SETTINGS);
    c.m_Control = m_ControlCommands;
    c.m_Items = m_ItemCommands;
    c.m_Abilities = m_AbilityCommands;
    c.m_Config = Config();
    const std::vector<uint8_t> bytes = ReplayFile_Write(c);
    // Written whole or not at all: a failed save says so and leaves the match to be saved again.
    if (!platform::ReplaceFile(path, bytes.data(), bytes.size())) {
        Report("could not write " + path);
        return false;
    }
    m_ReplayState = REPLAY_IDLE;
    return true;
}

bool CReplayRecorder::LoadReplay(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        Report("cannot open " + path);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before the chunk is kept, so the buffer never holds more than kMaxFileSize bytes,
        // however long the file is.
        if (bytes.size() + n > kMaxFileSize) {
            std::fclose(file);
            Report(path + " is larger than any replay");
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    if (!LoadReplayBytes(bytes.data(), bytes.size())) {
        Report(path + " refused");
        return false;
    }
    return true;
}

bool CReplayRecorder::LoadReplayBytes(const uint8_t* data, size_t size) {
    CReplayContents c;
    std::string error;
    // This refusal and the next one return before the first member is changed, so a refused file
    // leaves a recording or playback as it was.
    if (!ReplayFile_Read(data, size, c, error)) {
        Report("damaged replay: " + error);
        return false;
    }
    // Its frames depend on the tuning the match was played with: on the watcher's the match
    // would go another way than it went.
    if (c.m_Setup.m_Settings.empty()) {
        Report("refused: the replay holds no settings of its match, which its frames depend on");
        return false;
    }
    int32_t pack = -1;
    ReplayFile_DataPackOfVersion(c.m_Version, &pack);
    m_ReplayState = REPLAY_RESTORING;
    m_Seeds[0] = c.m_Setup.m_Seeds[0];
    m_Seeds[1] = c.m_Setup.m_Seeds[1];
    m_Setup = c.m_Setup;
    m_Names = c.m_Names;
    m_ControlCommands = std::move(c.m_Control);
    m_ItemCommands = std::move(c.m_Items);
    m_AbilityCommands = std::move(c.m_Abilities);
    // The match is played again with the tuning it was played with.
    if (!m_bWatcherKept) {
        // When a second replay is loaded before RestoreWatcherSettings, the values in force are
        // those of the first replay; keeping them again would lose the watcher's own. The copy
        // also has to come before the replacements below.
        m_WatcherConfig = Config();
        if (SETTINGS != nullptr) m_WatcherSettings = Settings_Snapshot(*SETTINGS);
        m_bWatcherKept = true;
    }
    Config() = std::move(c.m_Config);
    if (SETTINGS != nullptr) {
        const size_t refused = Settings_Apply(*SETTINGS, m_Setup.m_Settings);
        if (refused != 0)
            Report(std::to_string(refused) +
                   " of its settings are none of this game's; they keep this game's values");
    }
    m_LoadedDataPack = pack;
    if (ORVO_IsLoadXmlFromPack()) SwitchDataPack(pack);
    // Set last: the Get calls return null while the state is still restoring, so no frame is
    // served from a half-loaded replay.
    m_ReplayState = REPLAY_PLAYING;
    return true;
}

void CReplayRecorder::RestoreWatcherSettings() {
    // Without this test a call with nothing kept would overwrite the configuration in force with
    // an empty one. After a restore the flag is cleared, so the next load keeps a fresh copy.
    if (!m_bWatcherKept) return;
    Config() = std::move(m_WatcherConfig);
    if (SETTINGS != nullptr) Settings_Apply(*SETTINGS, m_WatcherSettings);
    m_WatcherConfig.clear();
    m_WatcherSettings.clear();
    m_bWatcherKept = false;
}

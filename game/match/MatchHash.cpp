#include "match/MatchHash.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/print.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "match/StageScene.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "system/GameClient.h"
#include "system/MatchTask.h"

namespace {

constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

// On from the start when ORVO_FRAME_HASH is set to a value other than "0".
bool InitialPrintSwitch() {
    const char* value = std::getenv("ORVO_FRAME_HASH");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}
int32_t InitialPositionsEvery() {
    const char* value = std::getenv("ORVO_FRAME_POSITIONS");
    if (value == nullptr) return 0;
    char* end = nullptr;
    const long every = std::strtol(value, &end, 10);
    return end != value && every > 0 && every <= 1000000 ? int32_t(every) : 0;
}

// The sources of the game's context, in the order they registered, and its print switches.
struct CHashState {
    std::vector<const CMatchHashSource*> m_Sources;
    bool m_bPrint = InitialPrintSwitch();
    int32_t m_PositionsEvery = InitialPositionsEvery();
};

CHashState& HashState() {
    return OrvoGameContext().Part<CHashState>();
}

void PrintLine(const std::string& text) {
    // Without the kernel console (a game started without "-debug") the lines go to the standard
    // output, where a player's script run or a test reads them.
    if (CConsole::Instance().IsOpen())
        ORVO_Print("%s", text.c_str());
    else
        platform::Printf("%s", text.c_str());
}

}  // namespace

uint64_t MatchHash_Begin() {
    return kOffset;
}

uint64_t MatchHash_Bytes(uint64_t hash, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
    return hash;
}

uint64_t MatchHash_U32(uint64_t hash, uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
    return MatchHash_Bytes(hash, bytes, 4);
}

uint64_t MatchHash_I32(uint64_t hash, int32_t value) {
    return MatchHash_U32(hash, uint32_t(value));
}

uint64_t MatchHash_Float(uint64_t hash, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return MatchHash_U32(hash, bits);
}

uint64_t MatchHash_Text(uint64_t hash, const char* text) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    hash = MatchHash_U32(hash, uint32_t(length));
    return MatchHash_Bytes(hash, text, length);
}

uint64_t MatchHash_Matrix(uint64_t hash, const OrvoMat4& matrix) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) hash = MatchHash_Float(hash, matrix[row][column]);
    return hash;
}

void MatchHash_Register(const CMatchHashSource* source) {
    std::vector<const CMatchHashSource*>& sources = HashState().m_Sources;
    if (source != nullptr && std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

void MatchHash_Unregister(const CMatchHashSource* source) {
    std::vector<const CMatchHashSource*>& sources = HashState().m_Sources;
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

uint64_t MatchHash_Frame(const CGameClient* client) {
    uint64_t hash = MatchHash_U32(MatchHash_Begin(), Match_RandomState());
    if (client != nullptr) {
        hash = MatchHash_U32(hash, uint32_t(client->m_MatchTasks.size()));
        for (const std::unique_ptr<CMatchTask>& task : client->m_MatchTasks) {
            hash = MatchHash_Text(hash, task->m_Name.c_str());
            hash = MatchHash_I32(hash, task->m_TaskState);
            hash = MatchHash_I32(hash, task->m_Count);
            hash = MatchHash_I32(hash, task->m_SavedState);
        }
    }
    if (CMatchMode* mode = CMatchMode::Current()) {
        if (const CStageScene* stage = mode->GetStageScene()) hash = stage->HashState(hash);
    }
    for (const CMatchHashSource* source : HashState().m_Sources) hash = source->HashState(hash);
    return hash;
}

void MatchHash_SetPrintSwitch(bool on) {
    HashState().m_bPrint = on;
}

bool MatchHash_PrintSwitch() {
    return HashState().m_bPrint;
}

void MatchHash_PrintFrame(const CGameClient* client, int32_t frameIndex) {
    const CHashState& state = HashState();
    const bool positions = state.m_PositionsEvery > 0 && frameIndex % state.m_PositionsEvery == 0;
    if (!state.m_bPrint && !positions) return;
    // Only a match's frames are printed, from its start until it ends. The screens, the room and
    // the loading before a match step the scene too, but nothing of play is decided there and
    // each game spends a number of frames of its own on them. A match's end phase is each
    // peer's own (it takes the server's result when that comes) and a playback's (which has the
    // result recorded).
    const CMatchMode* mode = CMatchMode::Current();
    if (mode == nullptr || !mode->IsActive() || mode->Clock().m_MatchPhase == PHASE_ENDED) return;
    if (state.m_bPrint) {
        const unsigned long long hash = MatchHash_Frame(client);
        PrintLine(platform::Formatf("===FRAME HASH===, %d, %016llx\n", frameIndex, hash));
    }
    if (positions)
        PrintLine(
            platform::Formatf("===FRAME POSITIONS===, %d,%s\n", frameIndex, MatchHash_Describe().c_str()));
}

void MatchHash_SetPositionsEvery(int32_t frames) {
    HashState().m_PositionsEvery = frames > 0 ? frames : 0;
}

int32_t MatchHash_PositionsEvery() {
    return HashState().m_PositionsEvery;
}

std::string MatchHash_Describe() {
    std::string out;
    for (const CMatchHashSource* source : HashState().m_Sources) source->DescribeState(out);
    // The local player's view, which decides nothing of play: where its screen's right and up
    // lie on the ground.
    OrvoVec3 right, up;
    if (const CMatchMode* mode = CMatchMode::Current();
        mode != nullptr && mode->View().GetScreenAxesOnGround(right, up)) {
        out += platform::Formatf(" view p%d right %.3f %.3f up %.3f %.3f;", mode->m_LocalSlot,
                                 double(right.x), double(right.z), double(up.x), double(up.z));
    }
    return out;
}

#pragma once

// The per-frame hash of what decides play: every peer, build and replay of a match must compute
// the same frames, so comparing this hash frame by frame shows where two runs part. It covers
// the shared generator's state, the match tasks (name, state, count) of the game client and the
// current mode's stage (its scripted scene objects: script position, conditions, flags and
// place); later parts of the match (actors, ball, scores) add themselves as hash sources.
// With the print switch on (from the start when ORVO_FRAME_HASH is set, e.g. to 1), the game
// client's scene step and the replay stepper print "===FRAME HASH===, %d, %016llx" (frame
// index, hash) after every simulated frame until the current match has ended.
//
// The hash is FNV-1a over 64 bits; floats enter by their bit patterns, so a hash differs as
// soon as any value does.
//
// Equal hashes prove agreement, not play: with ORVO_FRAME_POSITIONS set to a number N, every
// N-th frame of a match prints "===FRAME POSITIONS===, %d, " and what the sources describe
// (the ball, the players and the keepers with their positions), with the hash's switch or
// without it, so a test can see that the match moves.

#include <cstdint>
#include <string>

#include "Math/OrvoMat4.h"

class CGameClient;

uint64_t MatchHash_Begin();
uint64_t MatchHash_Bytes(uint64_t hash, const void* data, size_t size);
uint64_t MatchHash_U32(uint64_t hash, uint32_t value);
uint64_t MatchHash_I32(uint64_t hash, int32_t value);
uint64_t MatchHash_Float(uint64_t hash, float value);
uint64_t MatchHash_Text(uint64_t hash, const char* text);
uint64_t MatchHash_Matrix(uint64_t hash, const OrvoMat4& matrix);

// Something of the match that adds its state to the frame hash.
class CMatchHashSource {
public:
    virtual ~CMatchHashSource() = default;
    virtual uint64_t HashState(uint64_t hash) const = 0;
    // A readable line of what the source places on the pitch (the positions print); none by
    // default.
    virtual void DescribeState(std::string& /*out*/) const {}
};
// Sources are hashed in the order they were registered.
void MatchHash_Register(const CMatchHashSource* source);
void MatchHash_Unregister(const CMatchHashSource* source);

// The hash of the current frame: the generator, the client's match tasks, the current mode's
// stage scene, then the registered sources.
uint64_t MatchHash_Frame(const CGameClient* client);

void MatchHash_SetPrintSwitch(bool on);
bool MatchHash_PrintSwitch();
// Prints the hash line of a frame when the switch is on, and its positions line when the frame
// is one of ORVO_FRAME_POSITIONS's.
void MatchHash_PrintFrame(const CGameClient* client, int32_t frameIndex);
// Every how many frames the positions line is printed (0: never; ORVO_FRAME_POSITIONS).
void MatchHash_SetPositionsEvery(int32_t frames);
int32_t MatchHash_PositionsEvery();
// The sources' descriptions joined (what the positions line prints after the frame number).
std::string MatchHash_Describe();

#pragma once

#include <array>
#include <cstdint>

#include "pack/OrvoPackExport.h"

// Name hash shared by the interpolator parameter contexts and the pack directories: two
// independent 32-bit hashes (types 0 and 1, more with the further rows of the table) of a name,
// without regard to letter case.
enum { ORVO_HASH_BUFFER_SIZE = 1280 };

// 1,280 constant words, five rows of 256.
ORVO_PACK_EXPORT extern const std::array<uint32_t, ORVO_HASH_BUFFER_SIZE> g_listOrvoHashBuffer;

// type selects the table row (0 to 4); each byte of name is upper-cased with toupper.
ORVO_PACK_EXPORT uint32_t OrvoHashString(int type, const char* name);

#pragma once

#include <cstdint>

#include "pack/OrvoPackExport.h"

// MD5 message digest (RFC 1321). Pack entries carry the digest of their data; the pack
// reader and the whole-file loader check it when asked to verify.
struct ORVO_PACK_EXPORT OrvoMD5Context {
    uint32_t state[4];   // A, B, C, D
    uint32_t count[2];   // number of bits fed so far, low word first
    uint8_t buffer[64];  // input not yet transformed
};

ORVO_PACK_EXPORT void MD5Init(OrvoMD5Context* context);
ORVO_PACK_EXPORT void MD5Update(OrvoMD5Context* context, const void* bytes, unsigned int length);
ORVO_PACK_EXPORT void MD5Final(OrvoMD5Context* context, uint8_t digest[16]);

// Digest of one block in a single call.
ORVO_PACK_EXPORT void MD5Digest(const void* bytes, unsigned int length, uint8_t digest[16]);

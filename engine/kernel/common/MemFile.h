#pragma once

// A block of memory read as if it were a file, through the four callbacks a stream decoder
// takes (read, seek, close, tell). A negative size marks an open-ended block whose reads are
// not limited. The block itself stays the caller's.

#include <cstddef>
#include <cstdint>

#include "common/ORVO_Export.h"

struct ORVO_SMemFile {
    const unsigned char* start;
    const unsigned char* current;
    int32_t size;
};

// Null for a null block or size 0.
ORVO_KERNEL_EXPORT ORVO_SMemFile* OpenMemFile(const void* start, int32_t size);
// Whole elements read.
ORVO_KERNEL_EXPORT size_t ReadMemFile(void* destination, size_t elementSize, size_t count, void* context);
// 0 on success, -1 for a target outside the block or an unknown origin.
ORVO_KERNEL_EXPORT int SeekMemFile(void* context, int64_t offset, int origin);
ORVO_KERNEL_EXPORT long TellMemFile(void* context);
ORVO_KERNEL_EXPORT int CloseMemFile(void* context);

/*
 * Keeps a read position over the caller's memory in a small heap record, which OpenMemFile returns
 * and the other callbacks receive as their context. Reading and seeking move that position, and
 * the sign of the size decides whether they check an upper bound. CloseMemFile frees the record
 * only.
 */
#include "common/MemFile.h"

#include <cstring>

#include "common/Utility.h"

namespace {

ORVO_SMemFile* Usable(void* context) {
    ORVO_SMemFile* file = static_cast<ORVO_SMemFile*>(context);
    if (file == nullptr || file->start == nullptr) return nullptr;
    // OpenMemFile never produces this state, so it counts as corruption, unlike a null context or
    // start.
    if (file->current == nullptr || file->size == 0) ORVO_KERNEL_FATAL();
    return file;
}

}  // namespace

ORVO_SMemFile* OpenMemFile(const void* start, int32_t size) {
    if (start == nullptr || size == 0) return nullptr;
    ORVO_SMemFile* file = static_cast<ORVO_SMemFile*>(OrvoMem_Alloc(sizeof(ORVO_SMemFile)));
    if (file == nullptr) ORVO_KERNEL_FATAL();
    file->start = file->current = static_cast<const unsigned char*>(start);
    file->size = size;
    return file;
}

size_t ReadMemFile(void* destination, size_t elementSize, size_t count, void* context) {
    ORVO_SMemFile* file = Usable(context);
    if (file == nullptr || destination == nullptr || elementSize == 0 || count == 0) return 0;
    if (file->size > 0) {
        const size_t left = static_cast<size_t>(file->start + file->size - file->current);
        if (left < elementSize) return 0;
        // Partial elements are not read: with 10 bytes left, 5 elements of 4 bytes become 2, and
        // the last 2 bytes stay unread.
        if (left / elementSize < count) count = left / elementSize;
    }
    std::memcpy(destination, file->current, elementSize * count);
    file->current += elementSize * count;
    return count;
}

int SeekMemFile(void* context, int64_t offset, int origin) {
    ORVO_SMemFile* file = Usable(context);
    if (file == nullptr) return -1;
    // Keeps the low 32 bits as a signed number, so an offset of 0xFFFFFFFF means -1.
    const int64_t low = static_cast<int32_t>(static_cast<uint32_t>(offset));
    int64_t base = 0;
    switch (origin) {
        case 0:
            base = 0;
            break;
        case 1:
            if (low == 0) return 0;
            base = file->current - file->start;
            break;
        case 2:
            // An open-ended block has no end to seek from.
            if (file->size < 0) return -1;
            base = file->size;
            break;
        default:
            return -1;
    }
    const int64_t target = base + low;
    // A target equal to the size is allowed; the next read then returns 0.
    if (target < 0 || (file->size > 0 && target > file->size)) return -1;
    file->current = file->start + target;
    return 0;
}

long TellMemFile(void* context) {
    ORVO_SMemFile* file = Usable(context);
    if (file == nullptr) return -1;
    const int64_t position = file->current - file->start;
    if (position < 0 || (file->size > 0 && position > file->size)) ORVO_KERNEL_FATAL();
    return static_cast<long>(position);
}

int CloseMemFile(void* context) {
    if (context == nullptr) return -1;
    OrvoMem_Free(context);
    return 0;
}

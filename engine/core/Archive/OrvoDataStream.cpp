/*
 * Reads and writes bytes through one stream interface over a memory block, a growing write buffer
 * or a C file. Element reads and GetLine in the base are built on the byte Read and ReadLine of
 * each kind of stream. The memory stream keeps its position at or below its size, and its unsigned
 * 'bytes left' sums depend on that. The file stream leaves the position to the C library and
 * answers with zeros when the file did not open.
 */
#include "Archive/OrvoDataStream.h"

#include <cstring>

#include "Archive/OrvoReport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStringUtil.h"
#include "platform/Path.h"

unsigned int OrvoDataStream::Read(void* destination, unsigned int elementSize, unsigned int count) {
    // Also guards the divisions by elementSize below.
    if (elementSize == 0) return 0;
    // A product beyond 32 bits cannot be a stream's size: read no more than fits.
    const uint64_t wanted = uint64_t(elementSize) * count;
    // Rounds down to whole elements: for size 4 the limit is 0xFFFFFFFF - 3 = 0xFFFFFFFC.
    const unsigned int bytes =
        wanted > 0xFFFFFFFFull ? 0xFFFFFFFFu - 0xFFFFFFFFu % elementSize : unsigned(wanted);
    // Only complete elements are counted. With 10 bytes left in a memory stream, 3 elements of 4
    // bytes give 10 bytes read and a result of 2, and the position has still moved by 10.
    return Read(destination, bytes) / elementSize;
}

OrvoString OrvoDataStream::GetLine(bool /*trimAfter*/) {
    OrvoString line;
    char buffer[256];
    unsigned int got;
    do {
        // A full piece of 255 means the line may go on, so a line of 300 plain characters arrives
        // as 255 and 45. The buffer's last byte is kept for the terminator.
        got = ReadLine(buffer, 255, "\n");
        buffer[got < 255 ? got : 255] = '\0';
        line += buffer;
    } while (got == 255);
    // After trimming, a blank line and the end of the stream both give an empty string.
    OrvoStringUtil::Trim(line, true, true);
    return line;
}

// ---------------------------------------------------------------------------------------------
// Memory stream

OrvoMemoryStream::OrvoMemoryStream() : m_pData(nullptr), m_nPosition(0) {}

OrvoMemoryStream::~OrvoMemoryStream() {
    // The block is released with OrvoMem_Free, so whatever is put into m_pData has to come from
    // OrvoMem_Alloc.
    if (m_pData != nullptr) OrvoMem_Free(m_pData);
}

// Works once per stream: with a block in place it returns false and changes nothing. Size 0
// succeeds without a block, so m_pData may be null in a valid stream.
bool OrvoMemoryStream::CreateData(unsigned int size) {
    if (m_pData != nullptr) return false;
    if (size == 0) {
        m_nSize = 0;
        return true;
    }
    m_pData = static_cast<uint8_t*>(OrvoMem_Alloc(int(size > 0x7FFFFFFFu ? 0 : size)));
    if (m_pData == nullptr) return false;
    m_nSize = size;
    m_nPosition = 0;
    return true;
}

// Can only shrink, and the block itself stays as it is. The position is pulled back too, since
// size minus position would otherwise wrap to a huge count in the next Read.
void OrvoMemoryStream::TruncateData(unsigned int size) {
    if (size < m_nSize) m_nSize = size;
    if (m_nPosition > m_nSize) m_nPosition = m_nSize;
}

unsigned int OrvoMemoryStream::Read(void* destination, unsigned int count) {
    const unsigned int left = m_nSize - m_nPosition;
    if (count > left) count = left;
    // Returns before the copy, as an empty stream may have no block to copy from.
    if (count == 0) return 0;
    std::memcpy(destination, m_pData + m_nPosition, count);
    m_nPosition += count;
    return count;
}

namespace {

// Bytes from `data` up to the first delimiter, at most `limit`; `found` tells whether the
// scan stopped on a delimiter.
unsigned int ScanToDelimiter(const uint8_t* data, unsigned int limit, const char* delimiters, bool& found) {
    found = false;
    for (unsigned int i = 0; i < limit; ++i) {
        // Zero bytes are tested apart because strchr also matches the terminator of the delimiter
        // string, which would end a line at every zero in the data.
        if (data[i] != 0 && std::strchr(delimiters, data[i]) != nullptr) {
            found = true;
            return i;
        }
    }
    return limit;
}

}  // namespace

// The destination needs room for largest + 1 bytes because of the terminator. From 'ab\r\ncd' with
// largest 255 the scan gives n = 3, the position moves past the '\n' to 4, the '\r' is dropped,
// and 'ab' is returned with length 2.
unsigned int OrvoMemoryStream::ReadLine(char* destination, unsigned int largest, const char* delimiters) {
    const bool trimCR = std::strchr(delimiters, '\n') != nullptr;
    const unsigned int left = m_nSize - m_nPosition;
    bool found = false;
    unsigned int n = left == 0 ? 0 : ScanToDelimiter(m_pData + m_nPosition, left, delimiters, found);
    // Decided before n is cut to largest. When the line does not fit, or fills the limit exactly,
    // the delimiter stays in the stream for the next call.
    const bool delimiterWithin = found && n < largest;
    if (n > largest) n = largest;
    if (n > 0) std::memcpy(destination, m_pData + m_nPosition, n);
    m_nPosition += n;
    if (delimiterWithin && m_nPosition < m_nSize) ++m_nPosition;
    if (trimCR && n > 0 && destination[n - 1] == '\r') --n;
    destination[n] = '\0';
    return n;
}

// Overwrites within the existing size and never extends it; what does not fit is dropped and the
// result tells how much was stored.
unsigned int OrvoMemoryStream::Write(const void* source, unsigned int count) {
    const unsigned int left = m_nSize - m_nPosition;
    if (count > left) count = left;
    if (count == 0) return 0;
    std::memcpy(m_pData + m_nPosition, source, count);
    m_nPosition += count;
    return count;
}

unsigned int OrvoMemoryStream::Skip(unsigned int count) {
    const unsigned int left = m_nSize - m_nPosition;
    if (count > left) count = left;
    m_nPosition += count;
    return count;
}

// Moves past the delimiter but does not count it. A '\r' before it is counted, so 'ab\r\n' gives 3
// here and 2 from ReadLine.
unsigned int OrvoMemoryStream::SkipLine(const char* delimiters) {
    const unsigned int left = m_nSize - m_nPosition;
    bool found = false;
    const unsigned int n = left == 0 ? 0 : ScanToDelimiter(m_pData + m_nPosition, left, delimiters, found);
    m_nPosition += n;
    if (found && m_nPosition < m_nSize) ++m_nPosition;
    return n;
}

void OrvoMemoryStream::Seek(int offset, unsigned int origin) {
    unsigned int target;
    if (origin == 1)
        target = m_nPosition + unsigned(offset);
    else if (origin == 2)
        target = m_nSize + unsigned(offset);
    else
        target = unsigned(offset);
    // Taken as unsigned: a target before the start lands at the end.
    m_nPosition = target > m_nSize ? m_nSize : target;
}

// ---------------------------------------------------------------------------------------------
// Write stream

unsigned int OrvoWriteStream::Write(const void* source, unsigned int count) {
    // Once a write has failed for lack of room, all later ones are refused, so the buffer holds no
    // data from after the gap.
    if (count == 0 || m_bCut) return 0;
    // Summed in 64 bits, so position plus count cannot wrap and slip under the capacity test.
    const uint64_t end = uint64_t(m_nPosition) + count;
    if (end > m_nCapacity && !grow(end)) {
        m_bCut = true;
        return 0;
    }
    std::memcpy(m_pData + m_nPosition, source, count);
    m_nPosition = unsigned(end);
    // Overwriting earlier bytes leaves the size alone; only writing past the end raises it.
    if (m_nPosition > m_nSize) m_nSize = m_nPosition;
    return count;
}

// Room for at least `size` bytes, doubling so that a file written piece by piece is copied
// only a few times.
bool OrvoWriteStream::grow(uint64_t size) {
    const uint64_t largest = 0x7FFFFFFF;
    if (size > largest) return false;
    // Starts at 4096. From there a need of 10000 bytes doubles to 8192, which is still too little,
    // so the capacity becomes 10000. The upper limit keeps the value within the int that
    // OrvoMem_Alloc is given.
    uint64_t capacity = m_nCapacity < 4096 ? 4096 : uint64_t(m_nCapacity) * 2;
    if (capacity < size) capacity = size;
    if (capacity > largest) capacity = largest;
    uint8_t* block = static_cast<uint8_t*>(OrvoMem_Alloc(int(capacity)));
    // The old block is released only after the copy, so a failed allocation leaves the stream's
    // contents as they were.
    if (block == nullptr) return false;
    if (m_nSize > 0) std::memcpy(block, m_pData, m_nSize);
    if (m_pData != nullptr) OrvoMem_Free(m_pData);
    m_pData = block;
    m_nCapacity = unsigned(capacity);
    return true;
}

// ---------------------------------------------------------------------------------------------
// File stream

OrvoFileStream::OrvoFileStream(const OrvoString& path, unsigned int mode)
    : m_FileHandle(nullptr), m_nMode(mode) {
    const char* how = mode == MODE_WRITE ? "wb" : mode == MODE_APPEND ? "ab" : "rb";
    // Any mode other than write or append is stored as read, matching the 'rb' chosen above.
    if (mode != MODE_WRITE && mode != MODE_APPEND) m_nMode = MODE_READ;
    // Only regular files: the C library also "opens" a folder for reading, which then reads
    // nothing yet never reaches its end.
    if (m_nMode != MODE_READ || platform::IsRegularFile(path.c_str()))
        m_FileHandle = platform::OpenFile(path.c_str(), how);
    // The object still exists after a failure; its methods test the handle, with reads giving 0
    // and Eof giving true.
    if (m_FileHandle == nullptr) {
        OrvoString description("Cannot Open File:");
        description += path;
        ORVO_FILE_REPORT("m_FileHandle", description.c_str(), "OrvoFileStream::OrvoFileStream");
        return;
    }
    if (m_nMode == MODE_READ) {
        std::fseek(m_FileHandle, 0, SEEK_END);
        const long length = std::ftell(m_FileHandle);
        std::fseek(m_FileHandle, 0, SEEK_SET);
        // A failed ftell returns -1 and counts as size 0; a length beyond 32 bits is held at
        // 0xFFFFFFFF.
        m_nSize = length < 0 ? 0 : length > 0xFFFFFFFFL ? 0xFFFFFFFFu : unsigned(length);
    } else if (m_nMode == MODE_APPEND) {
        const long at = std::ftell(m_FileHandle);
        m_nSize = at < 0 ? 0 : unsigned(at);
    }
}

OrvoFileStream::~OrvoFileStream() {
    if (m_FileHandle != nullptr) std::fclose(m_FileHandle);
}

unsigned int OrvoFileStream::Read(void* destination, unsigned int count) {
    if (m_FileHandle == nullptr || count == 0) return 0;
    return unsigned(std::fread(destination, 1, count, m_FileHandle));
}

unsigned int OrvoFileStream::ReadLine(char* destination, unsigned int /*largest*/,
                                      const char* /*delimiters*/) {
    if (destination != nullptr) destination[0] = '\0';
    return 0;
}

unsigned int OrvoFileStream::Write(const void* source, unsigned int count) {
    if (m_FileHandle == nullptr || m_nMode == MODE_READ || count == 0) return 0;
    const size_t written = std::fwrite(source, 1, count, m_FileHandle);
    const long at = std::ftell(m_FileHandle);
    if (at >= 0) m_nSize = unsigned(at);
    return unsigned(written);
}

unsigned int OrvoFileStream::Skip(unsigned int count) {
    if (m_FileHandle == nullptr) return 0;
    const unsigned int at = Tell();
    // The comparison keeps the unsigned difference from wrapping if the position is past the
    // recorded size. With size 100 and position 90, a skip of 25 moves and returns 10.
    const unsigned int left = at < m_nSize ? m_nSize - at : 0;
    if (count > left) count = left;
    Seek(int(count), 1);
    return count;
}

unsigned int OrvoFileStream::SkipLine(const char* /*delimiters*/) {
    return 0;
}

void OrvoFileStream::Seek(int offset, unsigned int origin) {
    if (origin > 2) {
        ORVO_FILE_REPORT("0", "Unrecognized org value", "OrvoFileStream::Seek");
        return;
    }
    if (m_FileHandle == nullptr) return;
    // Written files are not held to the recorded size. The origin goes straight to fseek, which
    // relies on 0, 1 and 2 being SEEK_SET, SEEK_CUR and SEEK_END.
    if (m_nMode != MODE_READ) {
        std::fseek(m_FileHandle, offset, int(origin));
        return;
    }
    // Signed 64-bit values hold both a 32-bit size and its negative, which the limits below need.
    const int64_t size = m_nSize;
    int64_t target = offset;
    if (origin == 0) {
        target = target < 0 ? 0 : target > size ? size : target;
        std::fseek(m_FileHandle, long(target), SEEK_SET);
    } else if (origin == 1) {
        const int64_t current = int64_t(Tell());
        int64_t to = current + target;
        to = to < 0 ? 0 : to > size ? size : to;
        // Moves by the limited distance: at 90 of 100, offset 25 gives to = 100 and a step of 10.
        std::fseek(m_FileHandle, long(to - current), SEEK_CUR);
    } else {
        // From the end only backward offsets have an effect: with size 100, -150 becomes -100, the
        // start, and +5 becomes 0.
        target = target > 0 ? 0 : target < -size ? -size : target;
        std::fseek(m_FileHandle, long(target), SEEK_END);
    }
}

unsigned int OrvoFileStream::Tell() const {
    if (m_FileHandle == nullptr) return 0;
    const long at = std::ftell(m_FileHandle);
    return at < 0 ? 0 : unsigned(at);
}

bool OrvoFileStream::Eof() const {
    if (m_FileHandle == nullptr) return true;
    // The end flag is set by a read that runs out of data, not by reaching the last byte, so this
    // can still be false after exactly the whole file was read. A read error counts as the end,
    // which stops loops that wait for it.
    return std::feof(m_FileHandle) != 0 || std::ferror(m_FileHandle) != 0;
}

/*
 * Adding an entry works out its checksum, sizes and stored data at once and keeps them in public
 * fields; building then writes what those fields hold without checking them against the data. A
 * test can therefore edit fields between the two steps to get a file that contradicts itself, or
 * overwrite bytes of the finished image at the offsets the last build recorded. Numbers go out low
 * byte first in both formats.
 */
#pragma once

// Builders that write ".ovp" packs and ".zip" archives byte by byte, so that tests can also
// write every kind of damaged file, and the byte helpers they use.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pack/OrvoHashString.h"
#include "pack/OrvoMD5.h"
#include "support/TempFolder.h"

namespace orvotest {

typedef std::vector<uint8_t> Bytes;

inline Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A pseudo-random byte pattern that deflate cannot shrink much.
inline Bytes NoiseBytes(size_t count, uint32_t seed) {
    Bytes bytes(count);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat quickly: its
        // lowest bit merely alternates. The same seed gives the same bytes on each run.
        bytes[i] = uint8_t(x >> 16);
    }
    return bytes;
}

// Text-like bytes that deflate shrinks well.
inline Bytes TextBytes(size_t count) {
    static const char kWords[] = "the quick brown fox jumps over the lazy dog; ";
    Bytes bytes(count);
    // The modulus is 45, the text without its terminating zero. Index 7 gives 49 % 45 = 4, the
    // 'q'; the i / 97 term shifts the pattern by one every 97 bytes.
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(kWords[(i * 7 + i / 97) % (sizeof(kWords) - 1)]);
    return bytes;
}

// Overwrites bytes that exist already and never grows the buffer, so at + 1 must lie inside it.
// 0x1234 is stored as 34 12.
inline void PutU16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void AppendU16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void AppendU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A file that cannot be opened gives the same empty result as an empty file, so a test that must
// tell them apart has to check for the file itself.
inline Bytes ReadFileBytes(const std::string& path) {
    Bytes bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

// ".ovp" writer. Add entries, adjust the public fields to damage the pack if wanted, then
// Build. Layout: data blocks, auxiliary area (one zero byte), name table, directory, block
// table, 52-byte trailer.
class PackBuilder {
public:
    // One link in an entry's chain of data: next is an index into blocks, and 0xFFFFFFFF ends the
    // chain. The signed length is written as its bit pattern, so -1 goes out as four FF bytes.
    struct Block {
        uint32_t offset;
        int32_t length;
        uint32_t next;
    };
    // Add sets size and digest from the data without its padding, while capacity sums the full
    // block lengths.
    struct Entry {
        std::string path;
        uint32_t firstBlock;
        uint32_t size;
        uint32_t capacity;
        uint16_t attributes;
        uint8_t digest[16];
        uint32_t pathOffset = 0;  // filled by Build unless keepPathOffset
        bool keepPathOffset = false;
    };

    // Adds an entry whose data is spread over blocks of `blockLength` bytes (a multiple of 512).
    size_t Add(const std::string& path, const Bytes& data, uint32_t blockLength = 512,
               uint16_t attributes = 0) {
        Entry entry;
        entry.path = path;
        entry.size = uint32_t(data.size());
        entry.attributes = attributes;
        MD5Digest(data.data(), unsigned(data.size()), entry.digest);
        // Rounds up, so blockLength must not be zero: 1000 bytes in blocks of 512 give 1511 / 512
        // = 2 blocks, the second with 488 data bytes and 24 zeros, and a capacity of 1024. Empty
        // data still gets one block, all zeros.
        const size_t count = data.empty() ? 1 : (data.size() + blockLength - 1) / blockLength;
        entry.firstBlock = uint32_t(blocks.size());
        entry.capacity = 0;
        for (size_t i = 0; i < count; ++i) {
            Block block;
            // Must be read before the area grows. It is also the offset in the finished pack,
            // because Build puts the area first.
            block.offset = uint32_t(area.size());
            block.length = int32_t(blockLength);
            // The current block is not yet in the list, so its own index is blocks.size() and its
            // successor's is one more.
            block.next = i + 1 < count ? uint32_t(blocks.size() + 1) : 0xFFFFFFFFu;
            const size_t from = i * blockLength;
            const size_t take = from < data.size() ? std::min<size_t>(blockLength, data.size() - from) : 0;
            area.insert(area.end(), data.begin() + from, data.begin() + from + take);
            area.resize(area.size() + (blockLength - take), 0);
            blocks.push_back(block);
            entry.capacity += blockLength;
        }
        entries.push_back(entry);
        return entries.size() - 1;
    }

    Bytes Build() {
        Bytes out = area;
        const uint32_t dataEnd = uint32_t(out.size());
        out.push_back(0);  // auxiliary area
        const uint32_t nameOffset = uint32_t(out.size());
        // The table opens with a zero byte, so offset 0 reads as an empty name and the first path
        // starts at 1.
        Bytes names(1, 0);
        for (Entry& entry : entries) {
            if (!entry.keepPathOffset) entry.pathOffset = uint32_t(names.size());
            names.insert(names.end(), entry.path.begin(), entry.path.end());
            names.push_back(0);
        }
        // Leaves the last path running up to the end of the table. The trailer's table size is
        // taken afterwards and so matches the shortened table.
        if (dropNameTerminator && !names.empty()) names.pop_back();
        out.insert(out.end(), names.begin(), names.end());
        const uint32_t directoryOffset = uint32_t(out.size());
        // Each record takes 52 bytes. The hashes come from the path as it stands now, so a path
        // edited after Add gets matching keys.
        for (const Entry& entry : entries) {
            const size_t slash = entry.path.rfind('/');
            AppendU32(out, OrvoHashString(0, entry.path.c_str()));  // the writer's lookup keys
            AppendU32(out, OrvoHashString(1, entry.path.c_str()));
            AppendU32(out, entry.firstBlock);
            AppendU32(out, entry.size);
            AppendU32(out, entry.size);
            AppendU32(out, entry.capacity);
            AppendU16(out, 0);
            AppendU16(out, entry.attributes);
            AppendU32(out, entry.pathOffset);
            // Offset of the bare file name inside the same string: "a/b.txt" at offset 1 has its
            // slash at 1, giving 1 + 2 = 3, the 'b'. A kept pathOffset moves this one along with
            // it.
            AppendU32(out, entry.pathOffset + (slash == std::string::npos ? 0 : uint32_t(slash + 1)));
            out.insert(out.end(), entry.digest, entry.digest + 16);
        }
        const uint32_t blockOffset = uint32_t(out.size());
        for (const Block& block : blocks) {
            AppendU32(out, block.offset);
            AppendU32(out, uint32_t(block.length));
            AppendU32(out, block.next);
        }
        trailerAt = out.size();
        out.push_back('O');
        out.push_back('V');
        out.push_back('P');
        out.push_back(0);
        AppendU32(out, 0);
        AppendU32(out, 0);  // total size, patched below
        AppendU32(out, directoryOffset);
        AppendU32(out, uint32_t(entries.size()));
        AppendU32(out, blockOffset);
        AppendU32(out, uint32_t(blocks.size()));
        AppendU32(out, 0);
        AppendU32(out, dataEnd);
        AppendU32(out, dataEnd);
        AppendU32(out, 1);
        AppendU32(out, nameOffset);
        AppendU32(out, uint32_t(names.size()));
        // The total includes the trailer, so it is known only now; its field follows the four
        // signature bytes and one number, hence + 8.
        PutU32(out, trailerAt + 8, uint32_t(out.size()));
        return out;
    }

    Bytes area;
    std::vector<Block> blocks;
    std::vector<Entry> entries;
    bool dropNameTerminator = false;
    size_t trailerAt = 0;  // where the trailer starts in the last Build
};

// ".zip" writer with stored and deflated entries.
class ZipBuilder {
public:
    struct Entry {
        std::string name;
        uint16_t method;
        bool dataDescriptor;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t uncompressedSize;
        Bytes payload;  // the bytes as stored
        uint32_t localOffset = 0;
    };

    // Returns a raw deflate stream: the negative window size leaves out the zlib header and
    // checksum, which zip entries do not carry.
    static Bytes Deflate(const Bytes& data, int level = 6) {
        z_stream stream;
        std::memset(&stream, 0, sizeof(stream));
        deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // deflateBound covers the worst case, so a single Z_FINISH call can complete the stream
        // without a loop for more output space.
        Bytes out(deflateBound(&stream, uLong(data.size())) + 16);
        stream.next_in = const_cast<Bytef*>(data.data());
        stream.avail_in = uInt(data.size());
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    }

    size_t Add(const std::string& name, const Bytes& data, uint16_t method = 8, bool dataDescriptor = false) {
        Entry entry;
        entry.name = name;
        entry.method = method;
        entry.dataDescriptor = dataDescriptor;
        entry.crc = uint32_t(crc32(crc32(0, Z_NULL, 0), data.data(), uInt(data.size())));
        // Any method other than 8 stores the data unchanged yet still goes into the headers under
        // its own number, so a test can name a method a reader does not know. The checksum covers
        // the uncompressed data either way.
        entry.payload = method == 8 ? Deflate(data) : data;
        entry.compressedSize = uint32_t(entry.payload.size());
        entry.uncompressedSize = uint32_t(data.size());
        entries.push_back(entry);
        return entries.size() - 1;
    }

    Bytes Build() {
        Bytes out;
        for (Entry& entry : entries) {
            // Set on each Build, so a value put here beforehand is lost. To damage it, patch the
            // built bytes: the first entry's copy is at directoryAt + 42.
            entry.localOffset = uint32_t(out.size());
            AppendU32(out, 0x04034B50u);
            AppendU16(out, 20);
            // Flag bit 3 says that the checksum and sizes follow the payload. The local header
            // then holds zeros for them, and a reader finds the real values in the descriptor or
            // the central directory.
            AppendU16(out, entry.dataDescriptor ? 0x0008 : 0);
            AppendU16(out, entry.method);
            AppendU16(out, 0);
            AppendU16(out, 0);
            AppendU32(out, entry.dataDescriptor ? 0 : entry.crc);
            AppendU32(out, entry.dataDescriptor ? 0 : entry.compressedSize);
            AppendU32(out, entry.dataDescriptor ? 0 : entry.uncompressedSize);
            AppendU16(out, uint16_t(entry.name.size()));
            AppendU16(out, 0);
            out.insert(out.end(), entry.name.begin(), entry.name.end());
            out.insert(out.end(), entry.payload.begin(), entry.payload.end());
            if (entry.dataDescriptor) {
                AppendU32(out, 0x08074B50u);
                AppendU32(out, entry.crc);
                AppendU32(out, entry.compressedSize);
                AppendU32(out, entry.uncompressedSize);
            }
        }
        directoryAt = out.size();
        for (const Entry& entry : entries) {
            AppendU32(out, 0x02014B50u);
            AppendU16(out, 20);
            AppendU16(out, 20);
            AppendU16(out, entry.dataDescriptor ? 0x0008 : 0);
            AppendU16(out, entry.method);
            AppendU16(out, 0);
            AppendU16(out, 0);
            AppendU32(out, entry.crc);
            AppendU32(out, entry.compressedSize);
            AppendU32(out, entry.uncompressedSize);
            AppendU16(out, uint16_t(entry.name.size()));
            AppendU16(out, 0);
            AppendU16(out, 0);
            AppendU16(out, 0);
            AppendU16(out, 0);
            AppendU32(out, 0);
            AppendU32(out, entry.localOffset);
            out.insert(out.end(), entry.name.begin(), entry.name.end());
        }
        const uint32_t directorySize = uint32_t(out.size() - directoryAt);
        // Base for patching the end record: the entry counts are at endAt + 8 and + 10, the
        // directory offset at + 16, and the comment starts at + 22.
        endAt = out.size();
        AppendU32(out, 0x06054B50u);
        AppendU16(out, 0);
        AppendU16(out, 0);
        AppendU16(out, uint16_t(entries.size()));
        AppendU16(out, uint16_t(entries.size()));
        AppendU32(out, directorySize);
        AppendU32(out, uint32_t(directoryAt));
        // The length field has 16 bits, so a comment must stay within 65535 bytes for the two to
        // agree.
        AppendU16(out, uint16_t(comment.size()));
        out.insert(out.end(), comment.begin(), comment.end());
        return out;
    }

    std::vector<Entry> entries;
    std::string comment;
    size_t directoryAt = 0;
    size_t endAt = 0;
};

}  // namespace orvotest

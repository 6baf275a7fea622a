// Fuzz target: an ".ovp" pack as the launcher's updater meets it in an installation; the input is
// the pack file. The writer opens it, asks after a few names as a file list does (keeping them),
// rewrites one entry, extends another, adds a third and finishes, which drops the entries the
// list did not name and compacts the data. A pack it refuses stays as it was, byte for byte. A
// pack it took is, after a run whose writes all went through, a pack that the writer and the
// engine's reader both open, in which each entry written holds what was written and every other
// entry that held what its digest says still does.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Archive/OrvoFilePacket.h"
#include "Archive/OrvoPacket.h"
#include "Common/OrvoCoreInit.h"
#include "launcher/PackFile.h"
#include "pack/OrvoHashString.h"
#include "pack/OrvoMD5.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

using Digest = std::string;  // 16 bytes

Digest DigestOf(const std::string& data) {
    uint8_t digest[16];
    MD5Digest(data.data(), unsigned(data.size()), digest);
    return Digest(reinterpret_cast<const char*>(digest), 16);
}

// The entries the writer and the engine agree on, by name: each read whole by the engine, holding
// what its stored digest says, the only entry of its name and of its name's hashes (the writer's
// keys), whose hashes are its name's.
std::map<std::string, Digest> IntactEntries(const std::string& path, bool& valid) {
    std::map<std::string, Digest> intact;
    OrvoPacket pack{OrvoString(path.c_str())};
    valid = pack.IsValid();
    if (!valid) return intact;
    std::map<std::string, int> names;
    std::map<std::pair<uint32_t, uint32_t>, int> keys;
    for (uint32_t i = 0; i < pack.GetEntryCount(); ++i) {
        const OrvoPackDirEntry& e = pack.GetEntry(i);
        ++keys[{e.m_nHashA, e.m_nHashB}];
        if (const char* name = pack.GetEntryPath(i)) {
            const bool consistent =
                e.m_nHashA == OrvoHashString(0, name) && e.m_nHashB == OrvoHashString(1, name);
            names[name] += consistent ? 1 : 2;
        }
    }
    OrvoPackFindData data;
    OrvoHandle* find = pack.FindFirst(data, "*");
    for (bool more = find != nullptr; more; more = pack.FindNext(find, data)) {
        const std::string name = data.m_strEntryName.c_str();
        const std::pair<uint32_t, uint32_t> key{OrvoHashString(0, name.c_str()),
                                                OrvoHashString(1, name.c_str())};
        if (names[name] != 1 || keys[key] != 1 || data.m_Entry.m_nSize > (1u << 24)) continue;
        OrvoPackStream stream(data, false);
        std::string bytes(data.m_Entry.m_nSize, '\0');
        if (!bytes.empty() && stream.Read(bytes.data(), unsigned(bytes.size())) != bytes.size()) continue;
        const Digest stored(reinterpret_cast<const char*>(data.m_Entry.m_Digest), 16);
        if (DigestOf(bytes) == stored) intact[name] = stored;
    }
    if (find != nullptr) pack.FindClose(find);
    return intact;
}

std::string ReadBack(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

std::string Content(size_t size, uint8_t salt) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(salt + i * 31);
    return bytes;
}

bool Setup() {
    static platform::ReportSilencer quiet;
    OrvoCore_Init();
    return orvotest::FuzzFolder() != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready || size > (1u << 20)) return 0;
    const std::string path = *orvotest::FuzzFolder() / "data.ovp";
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!orvotest::WriteFuzzFile(path, input.data(), input.size())) return 0;
    bool validBefore = false;
    const std::map<std::string, Digest> before = IntactEntries(path, validBefore);

    CPackFile pack;
    pack.SetFlush(false);
    if (!pack.Open(path)) {
        if (pack.GetLastError() == 0) __builtin_trap();  // a refusal says why
        pack.Close();
        if (ReadBack(path) != input) __builtin_trap();  // and writes nothing
        return 0;
    }
    // The sizes follow the input, so that updates in place, extensions and additions of every
    // length are met. (A pack's last byte is its name table's highest length byte, nearly
    // always 0, so the salt is taken from all of it.)
    uint8_t salt = 0;
    for (size_t i = 0; i < size; ++i) salt = uint8_t(salt * 31 + data[i]);
    struct Entry {
        const char* name;
        std::string content;
    };
    const Entry written[] = {{"a.txt", Content(salt % 300, salt)},
                             {"models/b.ovm", Content(600 + size % 1500, uint8_t(salt + 1))},
                             {"new/c.dat", Content(salt * 3u, uint8_t(salt + 2))}};
    for (const char* kept : {"e.txt", "f.txt"}) {
        const Digest digest = DigestOf(kept);
        pack.IsEntryCurrent(kept, reinterpret_cast<const uint8_t*>(digest.data()));
    }
    bool whole = true;
    for (const Entry& entry : written) {
        const Digest digest = DigestOf(entry.content);
        whole = pack.WriteEntry(entry.content.data(), uint32_t(entry.content.size()),
                                reinterpret_cast<const uint8_t*>(digest.data()), entry.name) &&
                whole;
    }
    whole = whole && pack.Finish();
    pack.Close();
    if (!whole) return 0;

    CPackFile again;
    if (!again.Open(path)) __builtin_trap();
    for (const Entry& entry : written) {
        const Digest digest = DigestOf(entry.content);
        if (!again.IsEntryCurrent(entry.name, reinterpret_cast<const uint8_t*>(digest.data())))
            __builtin_trap();
    }
    again.Close();
    bool validAfter = false;
    const std::map<std::string, Digest> after = IntactEntries(path, validAfter);
    if (!validAfter) __builtin_trap();
    for (const Entry& entry : written) {
        const auto found = after.find(entry.name);
        if (found != after.end() && found->second != DigestOf(entry.content)) __builtin_trap();
    }
    // An entry the list kept is never damaged by what was written beside it.
    for (const char* kept : {"e.txt", "f.txt"}) {
        const auto was = before.find(kept);
        if (was == before.end()) continue;
        const auto found = after.find(kept);
        if (found == after.end() || found->second != was->second) __builtin_trap();
    }
    return 0;
}

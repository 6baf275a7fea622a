// Fuzz target: the music list "./Resource/xml/bgm.xml" as the game's sound object reads it at
// start; the input is the file. The list is read into the music table and registered with the
// kernel's sound module, and every tune of the table is opened by its name (and played), as the
// screens and the match ask for their music; the folder holds a short tune a list can name. Each
// tune with a file gets a stream of its own; one without a file gets none, and opening a name the
// list lacks leaves no tune open.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/Report.h"
#include "sound/OrvoSound.h"
#include "state/GameContext.h"
#include "support/FuzzFolder.h"
#include "system/SoundManager.h"

namespace {

// A short 16-bit mono WAV file.
std::string Wav(unsigned frames) {
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    std::string format, samples(frames * 2, '\x10'), out = "RIFF";
    for (const auto& [value, bytes] :
         {std::pair{1u, 2}, {1u, 2}, {22050u, 4}, {44100u, 4}, {2u, 2}, {16u, 2}})
        put(format, value, bytes);
    put(out, uint32_t(4 + 8 + format.size() + 8 + samples.size()), 4);
    out += "WAVEfmt ";
    put(out, uint32_t(format.size()), 4);
    out += format + "data";
    put(out, uint32_t(samples.size()), 4);
    return out + samples;
}

bool Setup() {
    static platform::ReportSilencer quiet;
    static CGameContextScope game;
    static int window = 0;
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr) return false;
    for (const char* name : {"tune.wav", "SYS_Globe.wav", "SYS_Rolling.wav"})
        folder->Write(std::string("Resource/sound/") + name, Wav(2000));
    folder->MakeFolder("Resource/xml");
    ORVO_InitSoundModule(&window, true);
    return orvotest::EnterFuzzFolder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready || size > (1u << 16)) return 0;
    if (!orvotest::WriteFuzzFile(*orvotest::FuzzFolder() / "Resource/xml/bgm.xml", data, size)) return 0;
    CSoundManager sound(false);
    sound.LoadBgmTable();
    std::set<int32_t> ids;
    for (const auto& [name, entry] : sound.m_BgmTable) {
        if ((entry.id >= 0) == entry.File.IsEmpty()) __builtin_trap();
        if (entry.id >= 0 && !ids.insert(entry.id).second) __builtin_trap();
    }
    for (const auto& [name, entry] : sound.m_BgmTable) {
        sound.OpenBgm(name.c_str());
        if (sound.m_CurrentBgm != entry.id) __builtin_trap();
        sound.PlayBgm(false);
    }
    sound.OpenBgm("no such tune \x01");
    if (sound.m_BgmTable.count(OrvoString("no such tune \x01")) == 0 && sound.m_CurrentBgm != -1)
        __builtin_trap();
    return 0;
}

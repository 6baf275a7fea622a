// Feeds arbitrary files to a mission character as its actor script: the input is written to a
// file of the fuzzer's own folder, read by the script reader and carried out by the character's
// executor for a few hundred frames (its actions included); the input also stands as an avatar
// text.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/OrvoCoreInit.h"
#include "Object/OrvoNode.h"
#include "npc/MissionNpc.h"
#include "platform/Report.h"

namespace {

char g_Folder[] = "/tmp/orvo-missionnpc-fuzz-XXXXXX";

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_Folder, ignored);
}

bool Setup() {
    static platform::ReportSilencer quiet;
    OrvoCore_Init();
    if (::mkdtemp(g_Folder) == nullptr) return false;
    std::atexit(RemoveFolder);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    const std::string path = std::string(g_Folder) + "/script.xml";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    if (size != 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    OrvoNode* root = new OrvoNode(OrvoString("World"));
    CMapNpcDesc desc;
    desc.m_pParent = root;
    desc.m_strType = OrvoString("Fuzzed");
    CMissionNpc* npc = new CMissionNpc(&desc, 1, OrvoString("breathing"), false, 1 + int32_t(size % 2));
    npc->RunScript(path.c_str());
    for (int frame = 0; frame < 300; ++frame) npc->Update(1.0f / 60.0f, false, true);
    npc->SetAvatar(OrvoString(std::string(reinterpret_cast<const char*>(data), size).c_str()).ToWString());
    delete root;
    return 0;
}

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
#include "support/FuzzFolder.h"

namespace {

bool Setup() {
    static platform::ReportSilencer quiet;
    OrvoCore_Init();
    return orvotest::FuzzFolder() != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    const std::string path = *orvotest::FuzzFolder() / "script.xml";
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;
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

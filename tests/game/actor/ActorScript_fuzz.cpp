// Feeds arbitrary script files to the actor script reader: the input is written to a file of
// the fuzzer's own folder, read by an actor's script runner, and then run line by line through
// the control words and the conditions every actor carries out, for at most a few hundred
// lines (a script may loop for ever by design; a frame runs one line).

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/OrvoCoreInit.h"
#include "actor/Actor.h"
#include "actor/ScriptRunner.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

bool Setup() {
    static platform::ReportSilencer quiet;
    OrvoCore_Init();
    return orvotest::FuzzFolder() != nullptr;
}

const int32_t kNoEmblems[kEmblemSlots] = {};

class CFuzzActor : public CActor {
public:
    CFuzzActor()
        : CActor(nullptr, OrvoString(""), OrvoString(), kNoEmblems, -1, OrvoString("Origin"), 3, false, 0,
                 -1) {}
    int32_t GetType() const override { return ACTORTYPE_MAP_NPC; }
    void SnapToGround() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    const std::string path = *orvotest::FuzzFolder() / "script.xml";
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;
    CFuzzActor actor;
    actor.RunScript(path.c_str());
    actor.GetScriptRunner()->Load(path.c_str());
    for (int line = 0; line < 400; ++line) {
        const CScriptCommand& command = actor.GetScriptRunner()->NextCommand();
        if (command.m_Code == SCRIPT_END) break;
        actor.ExecuteScriptControl(command);
    }
    return 0;
}

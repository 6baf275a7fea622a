// The scripted scene objects' frame: every object runs one command of its script per frame,
// from commands parsed once when the script loads (the code and the parameter already
// converted). The baseline, measured in the same run, runs the same timeline from the script's
// text, parsing each frame's command as it comes (what parsing once spares). Counter "ratio"
// is the parsed frame's time over the baseline's.
//
// SceneFrames/N: N objects, each looping over an eight-command script with a condition, a
// label and a jump.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Common/OrvoHeap.h"
#include "Object/OrvoNode.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "support/BenchMain.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kScript[][2] = {
    {"LABEL", "top"},       {"IF", "TRUE"}, {"PLAYANIMATION", "spin"}, {"ELSE", ""},
    {"PLAYANIMATION", "x"}, {"ENDIF", ""},  {"GOTOCOMMAND", "1"},      {"GOTO", "top"},
};
constexpr size_t kCommands = sizeof kScript / sizeof kScript[0];

std::string ScriptText() {
    std::string xml = "<scripts>\n";
    for (const auto& command : kScript)
        xml += std::string("<script command=\"") + command[0] + "\" parameter=\"" + command[1] + "\"/>\n";
    return xml + "</scripts>\n";
}

struct Stage {
    explicit Stage(int objects) : scene(OrvoString("map")) {
        folder.Write("script.xml", ScriptText());
        const std::string path = folder / "script.xml";
        for (int i = 0; i < objects; ++i) {
            CSceneNodeInfo info;
            info.m_Name = OrvoString(("object" + std::to_string(i)).c_str());
            CSceneScriptObject* object = new CSceneScriptObject(&scene, nullptr, info);
            object->LoadScript(path.c_str());
            object->SetRunning(true);
            list.push_back(object);
        }
    }
    ~Stage() { scene.DeleteAllChildren(); }
    orvotest::TempFolder folder;
    OrvoNode scene;
    std::vector<CSceneScriptObject*> list;
};

// The baseline: the same scene update and the same objects' timelines, each frame's command
// parsed from its text as it comes.
double TextFrames(Stage& stage, int frames) {
    std::vector<int32_t> index(stage.list.size(), -1);
    for (CSceneScriptObject* object : stage.list) object->SetRunning(false);
    const auto start = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        for (size_t i = 0; i < stage.list.size(); ++i) {
            CSceneScriptObject* object = stage.list[i];
            object->SetCommandIndex(index[i]);
            if (index[i] < int32_t(kCommands) - 1) {
                object->SetCommandIndex(index[i] + 1);
                const auto& text = kScript[index[i] + 1];
                object->ExecuteCommand(SceneScript_ParseCommand(text[0], text[1], true));
            }
            index[i] = object->GetCommandIndex();
        }
        stage.scene.Update(1.0f / 60.0f, false, true);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / frames;
    for (CSceneScriptObject* object : stage.list) {
        object->SetCommandIndex(-1);
        object->SetRunning(true);
    }
    return seconds;
}

void BM_SceneFrames(benchmark::State& state) {
    platform::ReportSilencer quiet;
    Stage stage(int(state.range(0)));
    const double baseline = TextFrames(stage, 2000);
    int64_t frames = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        stage.scene.Update(1.0f / 60.0f, false, true);
        ++frames;
    }
    const double parsed = std::chrono::duration<double>(Clock::now() - start).count() / double(frames);
    state.counters["ratio"] = parsed / baseline;
    state.SetItemsProcessed(frames * state.range(0));
}
BENCHMARK(BM_SceneFrames)->Arg(16)->Arg(128);

const orvobench::ProcessSetUp kEngineHeap(&OrvoMem_Init, &OrvoMem_Shutdown);

}  // namespace

#pragma once

// The demo data as a match reads it from a folder of its own: written there (after the test's
// own changes) with the plug-ins a match loads linked into its plug-in folder, and the headless
// render back end chosen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "demo/DemoData.h"
#include "platform/Module.h"

namespace matchtest {

inline void WriteDemoFolder(const std::string& folder,
                            const std::function<void(demo::FileSet&)>& alter = nullptr) {
    namespace fs = std::filesystem;
    std::string error;
    demo::FileSet files;
    ASSERT_TRUE(demo::MakeAll(demo::Options(), files, error)) << error;
    if (alter) alter(files);
    ASSERT_TRUE(demo::WriteAll(folder, files, error)) << error;
    const fs::path plugins = fs::path(folder) / "Plugins";
    fs::create_directories(plugins / "Render");
    fs::create_symlink(ORVO_RENDER_PLUGIN_PATH, plugins / platform::kRenderModulePath);
    for (const char* library :
         {ORVO_OVS_PLUGIN_PATH, ORVO_OVT_PLUGIN_PATH, ORVO_OVM_PLUGIN_PATH, ORVO_OVA_PLUGIN_PATH})
        fs::create_symlink(library, plugins / fs::path(library).filename());
#ifdef ORVO_CXIMAGE_PLUGIN_PATH
    // The JPEG and PNG pictures of the stage's models (the goal board's), for the tests that look
    // at what the models show.
    fs::create_symlink(ORVO_CXIMAGE_PLUGIN_PATH, plugins / fs::path(ORVO_CXIMAGE_PLUGIN_PATH).filename());
#endif
    setenv("ORVO_RENDER", "headless", 1);
}

}  // namespace matchtest

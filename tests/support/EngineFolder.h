#pragma once

// A plug-in folder holding a render back end under "Render/" and a resource configuration
// ("Resources.xml") naming it, installed as the engine's configuration while the object lives:
// an engine that a test starts (the kernel's start makes one on its game window) then loads that
// back end wherever the test runs. Out of line, so that the fixtures built on it do not bring
// the engine's resource headers into every test that includes them. Programs that use it link
// orvo_engine_test_support.

#include <string>

#include "support/TempFolder.h"

namespace orvotest {

class EngineFolder {
public:
    explicit EngineFolder(const std::string& renderPluginPath);
    ~EngineFolder();
    EngineFolder(const EngineFolder&) = delete;
    EngineFolder& operator=(const EngineFolder&) = delete;

    const TempFolder& Dir() const { return m_dir; }
    // The configuration file installed.
    const std::string& Configuration() const { return m_strConfig; }

private:
    TempFolder m_dir;
    std::string m_strConfig;
    std::string m_strPrevious;
};

}  // namespace orvotest

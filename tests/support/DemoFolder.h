#pragma once

// The demo data as the engine reads it from a folder (a match, the demo's models and clips, its
// layouts and pictures), with the plug-ins the test program is built with linked into its
// plug-in folder and the headless render back end chosen. Making the data (drawing and
// compressing its pictures) is most of what writing it costs, so a test program makes it once:
// the first case that asks writes it into a folder that every later case shares and none
// changes (SharedDemoFolder; a case's tear-down checks that with SharedDemoFolderChanges). A
// case that changes the data gets a folder of its own written from the same files with its
// changes (WriteDemoFolder, DemoFolderFor).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "demo/DemoData.h"
#include "platform/Module.h"
#include "support/TempFolder.h"

namespace orvotest {

namespace detail {

// What a folder holds: each entry's size and time of change, by path.
inline std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> Listing(
    const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path path = it->path();
        const bool file = !it->is_symlink() && it->is_regular_file();
        entries[path.lexically_relative(folder).string()] = {
            file ? it->file_size() : 0, it->is_symlink() ? fs::file_time_type() : it->last_write_time()};
    }
    return entries;
}

inline bool WriteFolder(const std::string& folder, const demo::FileSet& files, std::string& error) {
    namespace fs = std::filesystem;
    if (!demo::WriteAll(folder, files, error)) return false;
    const fs::path plugins = fs::path(folder) / "Plugins";
    std::error_code failed;
    fs::create_directories(plugins / "Render", failed);
    fs::create_symlink(ORVO_RENDER_PLUGIN_PATH, plugins / platform::kRenderModulePath, failed);
    // The plug-ins the program was built with: the match's shader scripts, maps, models, clips
    // and effects, and the JPEG and PNG pictures of the stage's models (the goal board's), for the
    // tests that look at what the models show.
    const char* const libraries[] = {
#ifdef ORVO_OVS_PLUGIN_PATH
        ORVO_OVS_PLUGIN_PATH,
#endif
#ifdef ORVO_OVT_PLUGIN_PATH
        ORVO_OVT_PLUGIN_PATH,
#endif
#ifdef ORVO_OVM_PLUGIN_PATH
        ORVO_OVM_PLUGIN_PATH,
#endif
#ifdef ORVO_OVA_PLUGIN_PATH
        ORVO_OVA_PLUGIN_PATH,
#endif
#ifdef ORVO_EPD_PLUGIN_PATH
        ORVO_EPD_PLUGIN_PATH,
#endif
#ifdef ORVO_CXIMAGE_PLUGIN_PATH
        ORVO_CXIMAGE_PLUGIN_PATH,
#endif
    };
    for (const char* library : libraries)
        if (!failed) fs::create_symlink(library, plugins / fs::path(library).filename(), failed);
    if (failed) error = plugins.string() + ": " + failed.message();
    return !failed;
}

// The program's demo data: made and written by the first call, kept until the program ends.
class SharedDemo {
public:
    static const SharedDemo& Get() {
        static const std::unique_ptr<SharedDemo> data(new SharedDemo);
        return *data;
    }
    const demo::FileSet& Files() const { return m_Files; }
    const std::string& Folder() const { return m_Folder.Path(); }
    const std::string& Error() const { return m_strError; }
    // What was written, added or removed in the folder since it was written; empty for nothing.
    std::string Changes() const {
        const auto now = Listing(Folder());
        if (now == m_Listing) return std::string();
        std::string changes;
        for (const auto& [path, entry] : now)
            if (m_Listing.count(path) == 0 || m_Listing.at(path) != entry) changes += " " + path;
        for (const auto& [path, entry] : m_Listing)
            if (now.count(path) == 0) changes += " -" + path;
        return changes;
    }

private:
    SharedDemo() {
        if (demo::MakeAll(demo::Options(), m_Files, m_strError) && WriteFolder(Folder(), m_Files, m_strError))
            m_Listing = Listing(Folder());
    }

    demo::FileSet m_Files;
    TempFolder m_Folder;
    std::string m_strError;
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> m_Listing;
};

}  // namespace detail

// The demo data made for the program; fails the case when it cannot be made.
inline const demo::FileSet& DemoFiles() {
    const detail::SharedDemo& data = detail::SharedDemo::Get();
    EXPECT_EQ(data.Error(), "");
    return data.Files();
}

// The program's shared demo folder, read only; the case fails when it cannot be written.
inline std::string SharedDemoFolder() {
    const detail::SharedDemo& data = detail::SharedDemo::Get();
    EXPECT_EQ(data.Error(), "") << "the demo data cannot be written";
    setenv("ORVO_RENDER", "headless", 1);
    return data.Error().empty() ? data.Folder() : std::string();
}

// The shared folder named as a temporary folder names its files, for fixtures that only read.
struct DemoFolderPath {
    std::string path;
    const std::string& Path() const { return path; }
    std::string operator/(const std::string& relative) const { return path + "/" + relative; }
};

// What a case changed in the shared folder (for its tear-down: nothing is the only answer).
inline std::string SharedDemoFolderChanges() {
    return detail::SharedDemo::Get().Changes();
}

// Writes demo files into a case's own folder.
inline void WriteDemoFiles(const std::string& folder, const demo::FileSet& files) {
    std::string error;
    ASSERT_TRUE(detail::WriteFolder(folder, files, error)) << error;
    setenv("ORVO_RENDER", "headless", 1);
}

// Writes the program's demo data into a case's own folder, after the case's own changes.
inline void WriteDemoFolder(const std::string& folder,
                            const std::function<void(demo::FileSet&)>& alter = nullptr) {
    demo::FileSet files = DemoFiles();
    if (alter) alter(files);
    WriteDemoFiles(folder, files);
}

// The folder a case runs on: the shared one when the case's changes (`alter`, run on a copy of
// the data) change nothing, else `own`, written with them.
inline std::string DemoFolderFor(const std::string& own, const std::function<void(demo::FileSet&)>& alter) {
    demo::FileSet files = DemoFiles();
    alter(files);
    if (files == DemoFiles()) return SharedDemoFolder();
    WriteDemoFiles(own, files);
    return own;
}

}  // namespace orvotest

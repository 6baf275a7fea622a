// Every test program and fuzz target runs with a home of its own: HOME, the XDG folders (the
// runtime folder of the single-instance handshakes too) and the temporary folder (TMPDIR) point
// into a fresh folder under the temporary folder, made as the program starts and removed as it
// ends, so that no test reads or writes the player's real settings, options, replays, logs or
// pictures, never meets a running game's or launcher's handshake, and the temporary folders of
// children that die without cleaning up (death tests, programs a test kills) go with it. The
// folder is removed only by the process that made it (a forked child that ends leaves it to its
// parent).
// Compiled into each test program and fuzz target (cmake/OrvoTargets.cmake), not taken from the
// support library, which would leave it out of programs that use nothing else of this file.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

class TestHome {
public:
    TestHome() {
        const char* temporary = std::getenv("TMPDIR");
        // In lower case, as the temporary folders are: the engine lower-cases the paths it keeps,
        // and tests compare them with the folder's own.
        const std::string base =
            std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
            "/orvo-test-home-" + std::to_string(::getpid()) + "-";
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_strFolder.empty(); ++attempt) {
            const std::string candidate = base + std::to_string(random() % 1000000000u);
            if (::mkdir(candidate.c_str(), 0700) == 0) m_strFolder = candidate;
        }
        if (m_strFolder.empty()) return;
        m_nOwner = ::getpid();
        ::setenv("HOME", m_strFolder.c_str(), 1);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            ::setenv(variable, (m_strFolder + "/" + (variable + 4)).c_str(), 1);
        ::unsetenv("XDG_PICTURES_DIR");
        const std::string runtime = m_strFolder + "/RUNTIME_DIR";
        if (::mkdir(runtime.c_str(), 0700) == 0) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const std::string temporaryFolder = m_strFolder + "/tmp";
        if (::mkdir(temporaryFolder.c_str(), 0700) == 0) ::setenv("TMPDIR", temporaryFolder.c_str(), 1);
    }
    ~TestHome() {
        if (m_strFolder.empty() || ::getpid() != m_nOwner) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_strFolder, ignored);
    }

private:
    std::string m_strFolder;
    pid_t m_nOwner = -1;
};

TestHome g_TestHome;

}  // namespace

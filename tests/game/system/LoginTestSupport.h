/*
 * These helpers change state that belongs to the whole process, the environment and the current
 * folder, for the length of a scope. LoginFolder remembers what it found and puts it back, while
 * Script only unsets its variables, so values set before it are lost. Objects of either kind have
 * to end in the reverse order of their making, and tests using them cannot run side by side in one
 * process.
 */
#pragma once

// The login dialog's tests: a working folder of the test's own holding "server.cfg" and the
// settings store (the configuration folder points into it), and a script in the environment
// that is gone again when the test ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/Path.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "support/TempFolder.h"

namespace logintest {

// Clear unsets just these names, so a variable given to Script but not listed here would outlive
// its test.
inline const char* const kScriptNames[] = {
    "ORVO_LOGIN_ACTION",        "ORVO_LOGIN_ACCOUNT", "ORVO_LOGIN_PASSWORD",   "ORVO_LOGIN_PASSWORD_FD",
    "ORVO_LOGIN_PASSWORD_FILE", "ORVO_LOGIN_SERVER",  "ORVO_LOGIN_WINDOWED",   "ORVO_LOGIN_RESOLUTION",
    "ORVO_LOGIN_REMEMBER",      "ORVO_LOGIN_MOVIE",   "ORVO_LOGIN_TIMEOUT_MS", "ORVO_LOGIN_VIEW"};

class Script {
public:
    // Clearing first keeps variables from the caller's shell away from the dialog; an empty list
    // therefore means nothing is scripted.
    Script(std::initializer_list<std::pair<const char*, const char*>> values) {
        Clear();
        for (const auto& [name, value] : values) setenv(name, value, 1);
    }
    ~Script() { Clear(); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    static void Clear() {
        for (const char* name : kScriptNames) unsetenv(name);
    }
};

class LoginFolder {
public:
    LoginFolder() : m_strPrevious(platform::CurrentFolder()) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        m_bHadConfig = config != nullptr;
        // Copied before setenv below, which may invalidate the pointer getenv returned.
        if (config) m_strConfig = config;
        setenv("XDG_CONFIG_HOME", (m_Folder / "config").c_str(), 1);
        EXPECT_TRUE(platform::ChangeCurrentFolder(m_Folder.Path()));
    }
    // This body runs before m_Folder is destroyed, so the process has already left the temporary
    // folder by then.
    ~LoginFolder() {
        platform::ChangeCurrentFolder(m_strPrevious);
        if (m_bHadConfig) {
            setenv("XDG_CONFIG_HOME", m_strConfig.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    LoginFolder(const LoginFolder&) = delete;
    LoginFolder& operator=(const LoginFolder&) = delete;

    const orvotest::TempFolder& Folder() const { return m_Folder; }
    void WriteServers(const std::string& text) const { m_Folder.Write("server.cfg", text); }
    std::string SettingsPath() const { return m_Folder / "config/orvo/machine.conf"; }
    std::string ReadSettings() const { return m_Folder.Read("config/orvo/machine.conf"); }

private:
    orvotest::TempFolder m_Folder;
    std::string m_strPrevious;
    // Tells an unset variable from one set to an empty text, which m_strConfig alone could not.
    bool m_bHadConfig = false;
    std::string m_strConfig;
};

inline std::string Narrow(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

inline bool MakePipe(int descriptors[2]) {
    return pipe(descriptors) == 0;
}
// Writes in a single call, so a text for a pipe nobody reads yet must fit the pipe's buffer. A
// failed ASSERT leaves only this function; the caller goes on.
inline void WriteAll(int descriptor, const std::string& text) {
    ASSERT_EQ(write(descriptor, text.data(), text.size()), ssize_t(text.size()));
}
inline void CloseDescriptor(int descriptor) {
    close(descriptor);
}

}  // namespace logintest

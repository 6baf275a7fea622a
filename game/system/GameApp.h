#pragma once

// The game's application object: the one subclass of the kernel's application. Its constructor
// publishes it in the global application pointer and opens the game's data modules, string
// tables read by id from files beside the program (the base name with the string-table suffix:
// "language.strings", "Settings.strings", "RegFilter.strings"):
// - the text module, for every screen's texts by id (else the program's own table);
// - the numeric configuration module, whose values fill the configuration table at once (the
//   program cannot run without it: a box, then the process ends with -1);
// - the word-filter module, whose four ranges of patterns check names and mask chat and mail.
// It also knows the language, the user data folder, the edition (text 150) and the processor
// speed. While it lives it is the data objects' shell services (texts, language folder,
// edition).
//
// Its main-loop overrides: OnEntry schedules the logo state and the render task and sets up the
// click group; FrameRoutine draws the GUI and, once the logo state has started the game
// system routine, runs the kernel's frame routines as many times as that routine counts logic
// steps, then the advertising update; OnQuit ends every task and stops the system routine.
// The advertising calls are hooks the program installs (the advertising system sits above this
// library).
//
// Ending the program: a request to end (the quit questions and the terminal message box, the
// scripted player's quit or failure, SIGTERM or Ctrl+C) ends the main loop after the frame that
// sees it, whatever the game shows then. It does not go through the window's close, which a
// match refuses, nor through a frame task, which a held replay stands still: FrameRoutine takes
// it on every frame. The sound is muted and a running frame exchange stopped first.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kernel/directinput/ClickManager.h"
#include "kernel/framework.h"
#include "kernel/scheduler.h"
#include "platform/StringTable.h"
#include "system/LogoState.h"
#include "system/ScreenshotWriter.h"

class CGameShellServices;
class OrvoNode;
class OrvoString;

// The configuration table: numeric tuning values by id, in ascending id order.
typedef std::map<int32_t, float> CConfigTable;
CConfigTable& GameConfigTable();

// Renders every engine window: the kernel's render task of the game.
class CRenderTask : public ORVO_CTask {
public:
    CRenderTask();
    unsigned Execute(unsigned handle, unsigned time, void* data) override;
};
CRenderTask& GameRenderTask();

class CGameApp : public ORVO_CApp {
public:
    typedef void (*AdvertUpdate)();
    typedef bool (*AdvertZoneSwitch)(const OrvoString& zone, int32_t value);

    static constexpr size_t kTextBufferUnits = 1024;

    // `folder` holds the data modules (the program's folder; tests give their own).
    explicit CGameApp(const std::string& folder = ".");
    ~CGameApp() override;

    unsigned OnEntry(ORVO_UEvent* event) override;
    unsigned OnQuit(ORVO_UEvent* event) override;
    void FrameRoutine() override;

    void SetAdvertHooks(AdvertUpdate update, AdvertZoneSwitch zoneSwitch) {
        m_pAdvertUpdate = update;
        m_pAdvertZoneSwitch = zoneSwitch;
    }
    bool SwitchAdvertZone(const OrvoString& zone, int32_t value);
    CLogoState& GetLogoState() { return m_LogoState; }
    // How many times FrameRoutine ran the kernel's frame routines, and the advertising update.
    uint32_t m_nFrameRoutineRuns = 0;
    uint32_t m_nAdvertUpdates = 0;

    // Texts by id: the text module's, else the program's own, else empty (never null). The
    // pointer is to the object's buffer, valid until the next call of the same function.
    const char16_t* GetText(int id);
    const char* GetTextA(int id);
    // GetText for a text a screen shows: one that neither table has would leave its window
    // empty, and is told once (a warning of the debug channel naming the id).
    const char16_t* GetShownText(int id);

    int GetLanguageId();
    // "./Resource/" and text 109; "Resource\" (as '/') and text 109 and ".ovp".
    const char* GetLanguageFolder();
    const char* GetLanguagePack();
    bool HasLanguageFolder();
    // The user's data folder of the game (XDG data home and text 107), made when missing;
    // empty when there is no home.
    const char16_t* GetUserDataFolder();
    // The Base64 text of the first network adapter's address as twelve hex digits and four
    // zero bytes (16 zero bytes when none): always 24 characters.
    std::string GetMacAddressText() const;
    // Replaces the kernel's data packs by "data00.dll" (number below 0) or "data<number>.dll"
    // and makes the settings anew, keeping the screen size; false with nothing changed when
    // that numbered pack is missing.
    bool SwitchDataPack(int number);

    // Screenshots: the game window's picture as "<text 43>_NNN.png" in the pictures folder
    // (documents/<text 43>; edition 4: ScreenShot beside the program), and a scene node as
    // "rzk_NNN.ovm" in Screenshot beside the program; whichever of the two runs first chooses
    // the group's folder. Pictures are numbered from 000 to 999 in each run, a picture of an
    // earlier run under the same name replaced; model snapshots skip the files already there.
    // The picture's pixels are copied at once and written by a thread of its own: the path it
    // is being written to is answered (empty when no picture can be taken), and the file is
    // there once WaitForScreenshots returns (and when the application object is gone). The
    // player is told of each picture on screen: the confirmation (text 44, not in edition 4) once
    // its pixels are copied, or why it is not saved: text 47 when the folder, the window or the
    // file cannot take it (a write that fails on the writer's thread is told at the next frame,
    // CheckScreenshots), text 48 once the run's 1000 are taken.
    std::string SaveScreenshot();
    void WaitForScreenshots();
    // Tells of the pictures the writer could not write since the last call; once a frame.
    void CheckScreenshots();
    void SaveModelSnapshot(OrvoNode* node);
    // Shows the screenshot notices (text 44, 47 or 48) instead of the overlay's big notice.
    void SetScreenshotNotice(void (*notice)(int32_t text)) { m_pScreenshotNotice = notice; }
    // Tests replace the hiding of a notice still showing from an earlier picture: true when
    // one was hidden (the frame is then drawn again without it before the picture is taken).
    void SetScreenshotNoticeHider(bool (*hide)()) { m_pHideScreenshotNotice = hide; }

    // Numeric configuration (the values of the configuration module).
    int LoadConfigTable();
    float GetConfigValue(int32_t id);
    int WriteConfigTable(uint8_t* buffer, int capacity) const;
    int ReadConfigTable(const uint8_t* buffer, int length);

    // Word filters.
    bool LoadTextFilters();
    bool ClearTextFilters();
    bool LoadTextFilterRange(const platform::StringTable& module, int list, uint32_t first, uint32_t last);
    bool IsNameAllowed(const char16_t* text) const;
    bool IsRoomNameAllowed(const char16_t* text) const;
    bool FilterChatText(char16_t* text, char16_t replacement) const;
    bool FilterMailText(char16_t* text, char16_t replacement) const;
    const std::vector<std::u16string>& GetFilterList(int list) const { return m_FilterLists[list - 1]; }

    bool HasTextModule() const { return m_pTextModule != nullptr; }
    bool HasSettingsModule() const { return m_pSettingsModule != nullptr; }
    bool HasFilterModule() const { return m_pFilterModule != nullptr; }
    const std::string& GetFolder() const { return m_strFolder; }

    CLogoState m_LogoState;
    bool m_RunFrameRoutines = false;
    ORVO_CClickGrp m_ClickGroup;
    unsigned m_nLogoTask = 0;

    bool m_bScreenshotGroup = false;
    std::string m_strScreenshotFolder;
    bool m_bOpeningMovie = false;
    bool m_MidCpu = false;
    int32_t m_WindowWidth = 0;
    int32_t m_WindowHeight = 0;
    int32_t m_Edition = 0;
    int32_t m_CpuMHz = -1;
    bool m_FastCpu = false;

private:
    class ShellServices;

    std::unique_ptr<platform::StringTable> LoadModule(const char* baseName) const;
    void ReadText(int id, char* out);
    void ReadProcessorSpeed();
    // Ends the main loop once an end was asked for.
    void EndIfRequested();
    // One of the screenshot notices (text 44, 47, 48) on screen.
    void ShowScreenshotNotice(int32_t text);

public:
    // The speed flags for a speed in MHz (-1 unknown).
    void SetProcessorSpeed(int32_t mhz);

private:
    std::string m_strFolder;
    std::unique_ptr<platform::StringTable> m_pTextModule;
    std::unique_ptr<platform::StringTable> m_pSettingsModule;
    char16_t m_WideText[kTextBufferUnits];
    char m_NarrowText[kTextBufferUnits];
    char m_LanguageId[kTextBufferUnits];
    std::u16string m_strUserDataFolder;
    std::string m_strLanguageFolder;
    std::string m_strLanguagePack;
    std::unique_ptr<platform::StringTable> m_pFilterModule;
    std::vector<std::u16string> m_FilterLists[4];
    std::unique_ptr<ShellServices> m_pShellServices;
    std::set<int> m_MissingTexts;
    CGameShellServices* m_pPreviousServices = nullptr;
    int m_nNextPicture = 0;
    std::unique_ptr<CScreenshotWriter> m_pScreenshotWriter;
    void (*m_pScreenshotNotice)(int32_t text) = nullptr;
    bool (*m_pHideScreenshotNotice)() = nullptr;
    AdvertUpdate m_pAdvertUpdate = nullptr;
    AdvertZoneSwitch m_pAdvertZoneSwitch = nullptr;
    bool m_bEnding = false;
    // When the main loop began (the platform clock's milliseconds).
    double m_fEntryMs = 0.0;
};

// The application object; null before it is made and after it is gone.
CGameApp* GameApp();

// Asks the program to end at its next frame (see above), saying why (a text that lives for the
// whole process; the first request's is kept). Safe in a signal handler.
void GameApp_RequestEnd(const char* why);
// The same for a quit signal (SIGTERM, Ctrl+C): the end tells the signal and the process that
// sent it, so that a run ended from outside is not taken for one that hung. Safe in a signal
// handler.
void GameApp_RequestEndBySignal(int signal, int sender);
bool GameApp_IsEndRequested();

// The text followed by the number in decimal.
OrvoString AppendNumberText(const OrvoString& text, unsigned number);

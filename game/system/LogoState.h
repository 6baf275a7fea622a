#pragma once

// The logo state: where the game finishes its start-up inside the main loop, one step per
// frame (three that only held the splash's last picture are counted with it), except the GUI's
// screen building: as many of its steps as fit in a frame's load
// budget run in one frame (most are cheap, and one a frame made the start-up last as many
// frames as there are steps). It loads the first data pack into the kernel and the GUI, makes the system
// objects, shows the splash picture with its progress gauge, makes the game objects, loads the system GUI
// scheme, lets the GUI state build its screens, plays the opening movie when the player asked for it (a key
// release or a click skips it) and hands the main loop to the GUI state.
//
// The splash lies on the 800 x 600 virtual screen; its picture is cropped to the window's
// aspect. The pictures are named by ".\logo.ini" [LogoInfo] "logo0" to "logo2" (defaults
// "logo_00.png" to "logo_02.png"), found in the language folder's "logo" group.
//
// Also here: the start-up and shut-down lists of the game's global objects, and the game's
// fatal-error report that replaces the engine's box.

#include <cstdint>
#include <memory>
#include <string>

#include "Common/OrvoAssert.h"
#include "kernel/handler.h"
#include "kernel/state.h"

class Orvo2DRect;
class Orvo2DView;
class OrvoMovieNode;
class CLogoState;

class CLogoEventHandler : public ORVO_COnBasicEvent {
public:
    explicit CLogoEventHandler(CLogoState& state);
    unsigned OnKeyboardKeyUp(ORVO_UEvent* event) override;
    unsigned OnMouseClick(ORVO_UEvent* event) override;

private:
    unsigned SkipMovie();
    CLogoState& m_State;
};

// The crop of the 800 x 600 splash picture for a window size, in texture pixels.
struct CLogoCrop {
    float x0, y0, x1, y1;
};
CLogoCrop LogoCropFor(int32_t width, int32_t height);

class CLogoState : public ORVO_CState {
public:
    CLogoState();
    ~CLogoState() override;

    void InitCB() override;
    void OpenCB() override;
    void ExecCB() override;
    void ShutCB() override;
    void ExitCB() override;

    // How long one frame may go on starting the GUI's next load step, in microseconds.
    static constexpr uint64_t kLoadBudgetUs = 20000;

    // The gauge bar's position and texture rectangle at a progress value.
    void SetProgressBar(int32_t progress);
    // The picture names of ".\logo.ini" (read at InitCB).
    const std::string& GetPictureName(int index) const { return m_PictureNames[index]; }

    Orvo2DView* m_pPreloadingView = nullptr;
    Orvo2DRect* m_pLogoPicture = nullptr;
    Orvo2DRect* m_pGaugeBackground = nullptr;
    Orvo2DRect* m_pGaugeBar = nullptr;
    Orvo2DRect* m_pGaugeCover = nullptr;
    OrvoMovieNode* m_pOpeningMovie = nullptr;
    int32_t m_nProgress = 0;
    bool m_bMovieContinues = true;
    std::unique_ptr<CLogoEventHandler> m_pEventHandler;
    unsigned m_nGUIStateTask = 0;

private:
    void ReadPictureNames();
    void UpdateScene();
    void ShowGauge(bool shown);
    void StartOpeningMovie();
    int RunLoadSteps(bool& done);
    Orvo2DRect* MakeGaugePart(const char* name, int layer, float v0, float v1);

    std::string m_PictureNames[3];
};

// The start-up and shut-down lists of the game's global objects.
void CreateSystemObjects();
void CreateGameObjects();
void DestroyGameObjects();
void InitSound();

// The game's fatal-error report: the report text in the hint dialog, then the process ends
// with -1.
class CGameAssert : public OrvoAssert {
public:
    CGameAssert() = default;
    [[noreturn]] void BlueScreen(const char* expression, const char* description, const char* file,
                                 const char* function, unsigned int line) override;
    // A damaged data file (a picture cut short): while the game starts it ends the start as any
    // damaged start-up file does, naming the file (kStartDamagedFileStatus); once the screens
    // are up the game goes on without it, and the report says which file it left out.
    void DamagedResource(const char* resource, const char* reason, const char* expression,
                         const char* description, const char* file, const char* function,
                         unsigned int line) override;
    // The start is over: damaged files met from now on are left out.
    void SetStarted() { m_bStarted = true; }
    // The report text (missing parts left out).
    static std::string FormatReport(const char* expression, const char* description, const char* file,
                                    const char* function, unsigned int line);

private:
    bool m_bStarted = false;
};

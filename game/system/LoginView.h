#pragma once

// What the login dialog's model asks of a view: the editing state (show the controls, let the
// player change them, answer with a command), message boxes, and the wait dialog (its texts,
// and whether the player cancels while the model waits for the next tick).

#include <memory>
#include <string>

#include "system/LoginModel.h"

class CLoginView {
public:
    virtual ~CLoginView() = default;

    // Shows the controls and returns the player's next command, with the form changed as the
    // player changed it.
    virtual ELoginCommand NextCommand(CLoginForm& form) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::u16string& text) = 0;

    // The wait dialog opens with its caption, text and button text.
    virtual void WaitOpened(const std::u16string& caption, const std::u16string& text,
                            const std::u16string& button) = 0;
    virtual void WaitTextChanged(const std::u16string& text) = 0;
    // Waits up to `milliseconds` (on the system clock); true when the player cancelled.
    virtual bool WaitForCancel(int milliseconds) = 0;
    virtual void WaitClosed() = 0;

    // True for a view that cannot try again: a Close that follows a failed Login is that
    // failure, not the player's choice.
    virtual bool EndsWithAFailedLogin() const { return false; }

    // The screen whose size limits the resolution list; 0 when the view has none.
    virtual int ScreenWidth() const { return 0; }
    virtual int ScreenHeight() const { return 0; }
};

// The view chosen for this run: scripted, terminal or window (see LoginDialog.h). Null when
// none can be had.
std::unique_ptr<CLoginView> MakeLoginScriptView(const CLoginSetup& setup);
std::unique_ptr<CLoginView> MakeLoginTerminalView();
// The window view opens only where there is a display, unless `headlessToo`.
std::unique_ptr<CLoginView> MakeLoginWindowView(bool headlessToo = false);

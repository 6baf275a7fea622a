#pragma once

// The game client's log-on reports on their way to the login wait dialog. The client reports
// results through its hooks (CGameClientHooks::PostLoginResult, which the program forwards to
// CLoginWaitDialog::PostResult) and queue places as a call to the room screens; a program's
// room screens hand every call to LoginDialog_TakeScreenCall first.

#include "system/ClientScreens.h"

// True when the call was the login wait dialog's (and was passed on to it).
bool LoginDialog_TakeScreenCall(const CScreenCall& call);

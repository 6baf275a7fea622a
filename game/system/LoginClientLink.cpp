/*
 * Claims each call meant for the login dialog's screen, but forwards only queue places that carry
 * a value.
 */
#include "system/LoginClientLink.h"

#include "system/LoginDialog.h"

bool LoginDialog_TakeScreenCall(const CScreenCall& call) {
    if (call.screen != SCREEN_LOGIN_DIALOG) return false;
    if (call.operation == SCREENOP_PostQueueInfo && !call.values.empty())
        CLoginWaitDialog::PostQueueInfo(int32_t(call.values[0].number));
    return true;
}

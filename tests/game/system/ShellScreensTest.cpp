// The program's room screens before the screen code exists: locked messages of the network
// client reach the player (through the report path while there is no GUI state), their numbers
// put in as data; calls for screens that do not exist are dropped.

#include <gtest/gtest.h>

#include "platform/Report.h"
#include "system/ShellScreens.h"

namespace {

TEST(ShellScreens, MessagesFindThePlayerAndOtherCallsAreDropped) {
    platform::ReportCapture reports;
    CShellRoomScreens screens;
    screens.Call(
        CScreenCall{SCREEN_GUI, "ShowMessageLocked", {ScreenValue(217u), ScreenValue(int64_t(10060))}});
    screens.Call(CScreenCall{SCREEN_GUI, "ShowMessageA", {ScreenValue("gm Kick")}});
    screens.Call(CScreenCall{SCREEN_GUI, "ShowMessageLocked", {ScreenValue("%s%n \xC3\xBC")}});
    screens.Call(CScreenCall{SCREEN_LOBBY, "OnChannelInfoUpdate", {ScreenValue(int64_t(1))}});
    screens.Call(CScreenCall{SCREEN_GUI, "SomethingElse", {ScreenValue("no")}});
    ShellShowMessageLocked(212);
    ASSERT_EQ(reports.Boxes().size(), 4u);
    EXPECT_EQ(reports.Boxes()[0].text, "An unknown error has occurred while processing WSASocket(10060).");
    EXPECT_EQ(reports.Boxes()[1].text, "gm Kick");
    EXPECT_EQ(reports.Boxes()[2].text, "%s%n \xC3\xBC");
    EXPECT_EQ(reports.Boxes()[3].text, "Error : connect error");
    EXPECT_FALSE(screens.HasOverlay());
    EXPECT_FALSE(screens.IsGuiLoaded());
    EXPECT_EQ(screens.GetNoticeCount(), 0);
}

}  // namespace

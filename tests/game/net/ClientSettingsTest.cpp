#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "net/ClientSettings.h"
#include "support/TempFolder.h"

namespace {

TEST(IniClientSettings, ReadsTheLogOnSectionAndKeepsDefaultsForWhatIsMissing) {
    ONC::IniClientSettings missing;
    EXPECT_FALSE(missing.Load("/nonexistent/client.ini"));
    EXPECT_EQ(missing.PackFrame(), 3u);
    EXPECT_EQ(missing.QuickLevel(), 0u);
    EXPECT_FLOAT_EQ(missing.DelayRate(), 0.7f);

    const orvotest::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const char* folder = temp.Path().c_str();
    const std::string path = std::string(folder) + "/client.ini";
    {
        std::ofstream file(path);
        file << "[Other]\nPackframe=9\n\n[LoginInfo]\r\n; comment\n  Packframe = 5x\nDelayrate=0.25\n";
    }
    ONC::IniClientSettings settings;
    ASSERT_TRUE(settings.Load(path));
    EXPECT_EQ(settings.PackFrame(), 5u);
    EXPECT_EQ(settings.QuickLevel(), 0u);
    EXPECT_FLOAT_EQ(settings.DelayRate(), 0.25f);
    std::remove(path.c_str());
    std::remove(folder);
}

}  // namespace

#include <sstream>

#include "net/NetReport.h"
#include "net/PackageCodec.h"

namespace {

TEST(NetLogFile, KeepsStampedLinesAtOrAboveItsThreshold) {
    const orvotest::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const char* folder = temp.Path().c_str();
    const std::string path = std::string(folder) + "/net.log";
    {
        ONC::NetLogFile log(path, 2, false);
        ASSERT_TRUE(log.IsOpen());
        ONC::NetLog* previous = ONC::SetNetLog(&log);
        ONC::NetLogLine("UnpackTcp messageSize error : MessageID= %d  MessageSize =  %d ", 7, 3);
        log.Write(1, "dropped: 1 + 2 is below 4");
        ONC::SetNetLog(previous);
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    ASSERT_EQ(all.front(), '[');
    EXPECT_EQ(all.find("] UnpackTcp messageSize error : MessageID= 7  MessageSize =  3 \n"), 20u);
    EXPECT_EQ(all.find("dropped"), std::string::npos);
    std::remove(path.c_str());
    std::remove(folder);
}

TEST(NetReport, BoundedReportsAreCutAtTheirBufferSize) {
    std::vector<std::string> texts;
    const auto keep = [&texts](std::string_view text) { texts.emplace_back(text); };
    ONC::ReportBounded(8, keep, "%s=%d", "width", 640);
    ONC::ReportBounded(64, keep, "%s=%d", "width", 640);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "width=6");
    EXPECT_EQ(texts[1], "width=640");
}

}  // namespace

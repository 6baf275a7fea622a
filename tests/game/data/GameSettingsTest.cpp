/*
 * Checks the settings object that GameData_CreateSystemObjects builds: its defaults, the
 * conversion and refusal of values from a settings document, and what survives a data pack switch.
 * The data has to be provided before that call, because the object takes its values while it is
 * built; later changes go through SetParameter or straight into the fields. Refused values leave a
 * default behind, so they are also looked for in the reports the fixture captures. The
 * SettingsFileTest cases run twice, from a file and from a pack, while the font name formatter is
 * tested without any object.
 */
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "game/data/GameDataTestSupport.h"

namespace {

using gamedatatest::DataTest;
using gamedatatest::kSettingsPath;
using gamedatatest::SettingsXml;

std::string Get(const char* name) {
    return SETTINGS->GetParameter(name).c_str();
}

TEST_F(DataTest, DefaultsWithoutASettingsFile) {
    GameData_CreateSystemObjects();
    ASSERT_NE(SETTINGS, nullptr);
    EXPECT_EQ(Get("fps"), "60");
    // 9.8 / 3600, gravity per second squared turned into gravity per frame squared at 60 frames a
    // second.
    EXPECT_EQ(Get("gravity"), "0.00272222");
    EXPECT_EQ(SETTINGS->GetGravity(), 9.8f * kPerSecondSquaredToPerFrame);  // a stage's 9.8 gives the same
    EXPECT_EQ(Get("AzoneEnable"), "true");
    EXPECT_EQ(Get("version"), "Ver 2006");
    EXPECT_EQ(Get("GKMoveSpdLower"), "-50");
    EXPECT_GT(SETTINGS->GetAZoneAngle(), 1e-8f);  // the cosine of 90 degrees as the game computes it
    EXPECT_LT(SETTINGS->GetAZoneAngle(), 2e-8f);
    EXPECT_EQ(SETTINGS->GetRushFuryCost(), 50.0f);
    EXPECT_EQ(SETTINGS->GetGoalFuryBonus(), 180.0f);
    EXPECT_EQ(SETTINGS->GetScreenWidth(), 800);
    EXPECT_EQ(SETTINGS->GetScreenHeight(), 600);
    EXPECT_STREQ(SETTINGS->GetFontFile(), "times.ttf");
    const char* names[] = {"times_6",  "times_8",  "times_10", "times_12",
                           "times_14", "times_15", "times_16", "times_18"};
    for (int i = 0; i < kFontNameCount; ++i) EXPECT_STREQ(SETTINGS->GetFontName(i), names[i]);
    EXPECT_STREQ(SETTINGS->GetFontName(8), "");
    // 37740 / 60 = 629 seconds in all for the periods, three fades and the half time. Changing one
    // of these defaults alone changes the sum.
    EXPECT_EQ((SETTINGS->GetPeriodTime() * SETTINGS->GetPeriodNumber() + 3 * SETTINGS->GetFadeTime() +
               SETTINGS->GetHalfTime()) *
                  SETTINGS->GetFps(),
              37740u);
}

TEST_F(DataTest, DefaultPlayerAttributesFollowTheSettings) {
    ProvideData({{kSettingsPath,
                  SettingsXml({{"KickPowerMax", "40"}, {"WeakKickLimit", "0.25"}, {"furyInit", "300"}})}},
                false);
    GameData_CreateSystemObjects();
    float attributes[kPlayerAttributeCount];
    SETTINGS->GetDefaultPlayerAttributes(attributes);
    // 40 and 300 from the file stand at positions 2 and 11. WeakKickLimit does not appear by
    // itself; the first value, 10, equals 40 * 0.25, KickPowerMax times WeakKickLimit.
    const float expected[kPlayerAttributeCount] = {10.0f, 100.0f, 40.0f, 100.0f, 1.1f, 0.2f,
                                                   1.4f,  0.2f,   1.0f,  3.0f,   3.0f, 300.0f};
    for (int i = 0; i < kPlayerAttributeCount; ++i) EXPECT_EQ(attributes[i], expected[i]) << i;
}

TEST_F(DataTest, ParametersAreRegisteredInTableOrderWithTheirTypeCodes) {
    GameData_CreateSystemObjects();
    const OrvoParameterList& list = SETTINGS->GetParameters();
    ASSERT_EQ(list.size(), size_t(kSettingCount));
    // A sample of rows, positions counted from 0. Inserting a setting in the table shifts the ones
    // after it and fails here, even if every name still exists.
    const struct {
        size_t position;
        const char* name;
        int code;
    } rows[] = {{0, "version", 0},        {1, "singleVersionPlayerNumber", 4},
                {2, "gravity", 9},        {3, "fps", 4},
                {6, "redZoneRatio", 4},   {25, "cameraTopDuration", 9},
                {35, "AzoneEnable", 2},   {39, "AZoneAngle", 9},
                {75, "1vs1TSPRatio", 9},  {95, "GraphicCartoonRendering", 4},
                {98, "GKMoveSpdLower", 9}};
    for (const auto& row : rows) {
        EXPECT_STREQ(list[row.position].m_strName.c_str(), row.name) << row.position;
        EXPECT_EQ(int(list[row.position].m_nType), row.code) << row.name;
        EXPECT_STREQ(list[row.position].m_strDescription.c_str(), "");
    }
}

// The settings file read from the folder and from a data pack.
class SettingsFileTest : public DataTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsFileTest, ValuesAreConvertedByTheKindOfTheirParameter) {
    ProvideData({{kSettingsPath, SettingsXml({{"AZoneAngle", "60"},
                                              {"fps", "0x3C"},
                                              {"BGMSound", "-1"},
                                              {"AzoneEnable", "1"},
                                              {"airFriction", "0.01"},
                                              {"redZoneRatio", "  0.25xyz"},
                                              {"cameraTopDuration", "12.7"},
                                              {"periodTime", "abc"},
                                              {"version", "Ver 2031"},
                                              {"furyMax", "900"},
                                              {"furyMax", "1200"},
                                              {"Gravity", "5"},
                                              {"m_RushFuryCost", "1"},
                                              {"furyInit", ""}})}},
                GetParam());
    GameData_CreateSystemObjects();
    // The file gives degrees and the object stores the cosine: cos(60) = 0.5.
    EXPECT_EQ(SETTINGS->GetAZoneAngle(), 0.5f);
    EXPECT_EQ(Get("AZoneAngle"), "0.5");  // the cosine reads back, not the angle
    EXPECT_EQ(SETTINGS->GetFps(), 60u);
    // -1 wraps to 4294967295, 2 to the power 32 minus 1, in a 32-bit unsigned value. fps refuses
    // the same text, since it has bounds.
    EXPECT_EQ(SETTINGS->GetBGMSound(), 4294967295u);  // nothing here bounds it
    EXPECT_FALSE(SETTINGS->GetAzoneEnable());
    EXPECT_EQ(SETTINGS->GetAirFriction(), 0.01f);  // registered with code 4, converted as a real
    // Blanks before the number are skipped and conversion stops at the first character that cannot
    // belong to it, so xyz is ignored.
    EXPECT_EQ(SETTINGS->GetRedZoneRatio(), 0.25f);
    EXPECT_EQ(SETTINGS->GetCameraTopDuration(), 12u);  // registered with code 9, converted as unsigned
    EXPECT_EQ(SETTINGS->GetPeriodTime(), 300u);        // not a number: reported, the default stays
    EXPECT_STREQ(SETTINGS->GetVersion().c_str(), "Ver 2031");
    EXPECT_EQ(SETTINGS->GetFuryMax(), 1200.0f);  // the last of two items wins
    // Empty text and "abc" are treated differently: the one counts as 0, the other is refused as
    // no number.
    EXPECT_EQ(SETTINGS->GetFuryInit(), 0.0f);    // an empty value converts to 0
    EXPECT_EQ(SETTINGS->GetGravity(), 9.8f * kPerSecondSquaredToPerFrame);
    EXPECT_EQ(SETTINGS->GetRushFuryCost(), 50.0f);
    // A file names its lines; a pack keeps none, so its items are named by their place.
    EXPECT_TRUE(Reported(
        GetParam() ? "GameData: Resource\\xml\\setting.xml: Item 11: no setting is named \"Gravity\""
                   : "GameData: Resource\\xml\\setting.xml:13: Item: no setting is named \"Gravity\""));
    EXPECT_TRUE(Reported("no setting is named \"m_RushFuryCost\""));
    EXPECT_TRUE(Reported("periodTime \"abc\" is not a usable number; 300 stays"));
}

// Values with which the ball or the players could not move, or every time in frames would be
// 0, are damaged: each is reported with its line and the parameter keeps its default.
TEST_P(SettingsFileTest, ValuesPlayCannotGoOnWithAreReportedAndKeepTheirDefaults) {
    const struct {
        const char* name;
        const char* value;
        const char* report;
    } cases[] = {
        {"gravity", "abc", "gravity \"abc\" is not a usable number; 0.00272222 stays"},
        {"gravity", "-0.0027", "gravity \"-0.0027\" lies outside"},
        {"gravity", "nan", "gravity \"nan\" is not a usable number"},
        {"fps", "0", "fps \"0\" lies outside 1 to 1000; 60 stays"},
        {"fps", "-1", "fps \"-1\" lies outside 1 to 1000"},
        {"ballWeight", "0", "ballWeight \"0\" lies outside"},
        {"airFriction", "1", "airFriction \"1\" lies outside 0 to 0.99"},
        {"KickPowerMax", "inf", "KickPowerMax \"inf\" is not a usable number; 50 stays"},
        {"PlayerHighSpeed", "-1.4", "PlayerHighSpeed \"-1.4\" lies outside"},
        {"furyMax", "a lot", "furyMax \"a lot\" is not a usable number; 1000 stays"},
    };
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& c : cases) items.emplace_back(c.name, c.value);
    ProvideData({{kSettingsPath, SettingsXml(items)}}, GetParam());
    GameData_CreateSystemObjects();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string place = GetParam() ? "setting.xml: Item " + std::to_string(i) + ": "
                                             : "setting.xml:" + std::to_string(i + 2) + ": Item: ";
        EXPECT_TRUE(Reported(place + cases[i].report)) << place + cases[i].report << "\n"
                                                       << m_reports.DebugOutputText();
    }
    EXPECT_EQ(SETTINGS->GetGravity(), 9.8f * kPerSecondSquaredToPerFrame);
    EXPECT_EQ(SETTINGS->GetFps(), 60u);
    EXPECT_EQ(SETTINGS->GetBallWeight(), 5.0f);
    EXPECT_EQ(SETTINGS->GetAirFriction(), 0.007f);
    EXPECT_EQ(SETTINGS->GetKickPowerMax(), 50.0f);
    EXPECT_EQ(SETTINGS->GetPlayerHighSpeed(), 1.4f);
    EXPECT_EQ(SETTINGS->GetFuryMax(), 1000.0f);
}

TEST_P(SettingsFileTest, BooleansAreTrueOnlyForTrueAndYes) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"true", true}, {"yes", true}, {"TRUE", false}, {"1", false}, {"false", false}, {"", false}};
    ProvideData({}, GetParam());
    GameData_CreateSystemObjects();
    for (const auto& c : cases) {
        // SetParameter answers whether the name is known, not whether the text made sense: "1" and
        // an empty text are accepted and store false.
        ASSERT_TRUE(SETTINGS->SetParameter("AzoneEnable", c.text));
        EXPECT_EQ(SETTINGS->GetAzoneEnable(), c.value) << c.text;
        EXPECT_EQ(Get("AzoneEnable"), c.value ? "true" : "false");
    }
    EXPECT_FALSE(SETTINGS->SetParameter("no such parameter", "1"));
    EXPECT_EQ(Get("no such parameter"), "");
}

TEST_P(SettingsFileTest, AMissingOrBrokenFileLeavesEveryDefault) {
    if (GetParam()) {
        ProvideData({{"Resource/xml/other.xml", SettingsXml({{"fps", "30"}})}},
                    true);  // no settings document
    } else {
        // The fps item is complete and comes before the break, yet 30 is not taken over: a
        // document that fails to parse gives no values at all.
        ProvideData({{kSettingsPath, "<Setting><Item name=\"fps\" value=\"30\"/>"}}, false);  // cut short
    }
    GameData_CreateSystemObjects();
    EXPECT_EQ(SETTINGS->GetFps(), 60u);
    // Only the file can fail to parse here; in the pack the document is merely absent, and no
    // report is asked for.
    if (!GetParam()) {
        EXPECT_TRUE(Reported("ORVO: fail to parse XML file[Resource\\xml\\setting.xml]"));
    }
}

INSTANTIATE_TEST_SUITE_P(Source, SettingsFileTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pack" : "Folder";
                         });

TEST_F(DataTest, ADataPackSwitchRebuildsTheSettingsFromTheNewPackAndKeepsTheScreenSize) {
    WritePack("data00.dll", {{kSettingsPath, SettingsXml({{"fps", "60"}, {"cameraPitch", "30"}})}});
    WritePack("data3.dll", {{kSettingsPath, SettingsXml({{"fps", "50"}})}});
    ASSERT_TRUE(ORVO_LoadXdbPack("data00.dll", true));
    ORVO_SetLoadXmlFromPack(true);
    GameData_CreateSystemObjects();
    EXPECT_EQ(SETTINGS->GetCameraPitch(), 30.0f);
    SETTINGS->m_ScreenWidth = 1024;  // a match started with the login dialog's window size
    SETTINGS->m_ScreenHeight = 768;
    SETTINGS->cameraPitch = 12.0f;  // what a stage loader writes

    EXPECT_FALSE(SwitchDataPack(4));  // no data4.dll: nothing changes
    // 12 was written into the field by hand, so still finding it proves the settings were not
    // rebuilt from data00.dll, which would give 30.
    EXPECT_EQ(SETTINGS->GetCameraPitch(), 12.0f);

    ASSERT_TRUE(SwitchDataPack(3));
    // From here SETTINGS is a new object. The test reads through SETTINGS each time, as a pointer
    // kept from before the switch would lead to the old one.
    EXPECT_EQ(SETTINGS->GetFps(), 50u);
    EXPECT_EQ(SETTINGS->GetCameraPitch(), 25.0f);  // back at its default: data3.dll does not set it
    EXPECT_EQ(SETTINGS->GetScreenWidth(), 1024);
    EXPECT_EQ(SETTINGS->GetScreenHeight(), 768);
    // The dictionary made by the first construction serves the new object unchanged.
    EXPECT_EQ(SETTINGS->GetParameters().size(), size_t(kSettingCount));
    // A write through the dictionary must reach the new object's field; had the entries still
    // pointed into the old one, GetFps would stay at 50.
    ASSERT_TRUE(SETTINGS->SetParameter("fps", "45"));
    EXPECT_EQ(SETTINGS->GetFps(), 45u);

    ASSERT_TRUE(SwitchDataPack(-1));
    EXPECT_EQ(SETTINGS->GetCameraPitch(), 30.0f);
    EXPECT_EQ(SETTINGS->GetScreenWidth(), 1024);
}

TEST(SettingFontNames, StringTableTextsCannotReachBeyondTheirOneNumber) {
    // A size of -1 means that none is given. In "%+08d" the width of 8 includes the sign, so 7
    // becomes "+0000007". The last name is cut after 47 characters, which leaves a place for the
    // terminating zero.
    const struct {
        const char* format;
        int size;
        const char* name;
    } cases[] = {
        {"times_%d", 16, "times_16"},
        {"arial%02d", 6, "arial06"},
        {"%s%n_%i", 8, "%s%n_8"},  // only an integer conversion takes the size
        {"%d_%d", 10, "10_%d"},    // and only the first
        {"100%%_%u", 12, "100%_12"},
        {"times.ttf", -1, "times.ttf"},
        {"font_%d", -1, "font_%d"},  // no size given: nothing is converted
        {"", 6, ""},
        {"%-0+ #-0+ #-0+ #-0+ #d", 7, "%-0+ #-0+ #-0+ #-0+ #d"},  // too long a directive is text
        {"%+08d", 7, "+0000007"},
        {"a_very_long_font_name_that_goes_on_and_on_%d_and_further_still", 18,
         "a_very_long_font_name_that_goes_on_and_on_18_an"},
    };
    for (const auto& c : cases) {
        char out[kFontNameSize];
        // Filling the buffer with x makes a missing terminator show up as stray letters in the
        // comparison.
        std::memset(out, 'x', sizeof(out));
        Setting_FormatFontName(c.format, c.size, out);
        EXPECT_STREQ(out, c.name) << c.format;
    }
}

TEST_F(DataTest, FontNamesComeFromTheLanguageTexts) {
    // Text 21 is the font file and text 22 the pattern for its names. They are set before the
    // object is created because it reads them while being built.
    m_shell.m_Texts[21] = "gulim.ttc";
    m_shell.m_Texts[22] = "gulim%d";
    GameData_CreateSystemObjects();
    EXPECT_STREQ(SETTINGS->GetFontFile(), "gulim.ttc");
    EXPECT_STREQ(SETTINGS->GetFontName(7), "gulim18");
}

}  // namespace

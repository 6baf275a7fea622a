// The demo data read back through the readers the game and the engine use: the resource group
// configuration, string tables, the data pack with the settings, music and cursor lists, the
// PNG pictures through the image plug-in's codec, the sounds through the kernel's sound readers
// and the pitch through the map plug-in's reader and its collision queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Common/OrvoCoreInit.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "cximage/CxImage.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/GameTextFormat.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoData.h"
#include "demo/DemoNpcs.h"
#include "engine/core/Buffer/TestBufferBackEnd.h"
#include "kernel/parsexml.h"
#include "ovt/OrvoMapIO.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "sound/SoundFile.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "system/GameApp.h"
#include "system/SoundManager.h"

namespace {

// The demo data written into a fresh folder, which is the working folder during the test (the
// game reads its files relative to its own folder).
class DemoDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(demo::MakeAll(m_options, m_files, error)) << error;
        ASSERT_TRUE(demo::WriteAll(m_dir.Path(), m_files, error)) << error;
        m_strPreviousFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_dir.Path()));
    }
    void TearDown() override {
        GameData_DestroyGameObjects();
        ORVO_UnloadAllXdbPack();
        ORVO_SetLoadXmlFromPack(false);
        platform::ChangeCurrentFolder(m_strPreviousFolder);
    }
    std::string Text(const std::string& path) const { return m_dir.Read(path); }
    const demo::Bytes& File(const std::string& path) const { return m_files.at(path); }
    void UsePack() {
        ASSERT_TRUE(ORVO_LoadXdbPack(demo::kDataPack, true));
        ORVO_SetLoadXmlFromPack(true);
    }
    // A game path ('\' separators allowed) names a written file.
    bool Exists(std::string path) const {
        for (char& c : path)
            if (c == '\\') c = '/';
        return m_dir.Exists(path);
    }

    demo::Options m_options;
    demo::FileSet m_files;
    orvotest::TempFolder m_dir;
    std::string m_strPreviousFolder;
};

TEST_F(DemoDataTest, EveryBuildWritesTheSameSmallSetOfFiles) {
    demo::FileSet again;
    std::string error;
    ASSERT_TRUE(demo::MakeAll(m_options, again, error)) << error;
    EXPECT_TRUE(again == m_files);
    size_t total = 0;
    for (const auto& [path, bytes] : m_files) {
        EXPECT_FALSE(bytes.empty()) << path;
        EXPECT_EQ(m_dir.Read(path).size(), bytes.size()) << path;
        total += bytes.size();
    }
    // Small: some 4 MiB, most of it the log-on picture, the font and the sounds.
    EXPECT_LT(total, size_t(9) << 19);
    // The figure and the ball stay a few kilobytes each; the clips (the abilities' own among
    // them, which move the origin only) a few tens.
    for (const char* path : {demo::kPlayerModel, demo::kBallModel})
        EXPECT_LT(File(path).size(), size_t(32) << 10) << path;
    EXPECT_LT(File(demo::kPlayerClips).size(), size_t(40) << 10);
    EXPECT_TRUE(m_dir.Exists("Resource/1033"));  // the language folder
    // The login window's pictures are uncompressed bitmaps, yet under a megabyte together.
    size_t login = 0;
    for (const char* path : {demo::kLoginBackground, demo::kLoginDialogButtons, demo::kLoginButtons,
                             demo::kLoginRegisterButtons})
        login += File(path).size();
    EXPECT_LT(login, size_t(1) << 20);
    // The opening movie is an MPEG program stream (a pack header first) of a few tens of kilobytes.
    const demo::Bytes& movie = File(demo::kOpeningMovie);
    ASSERT_GE(movie.size(), 4u);
    EXPECT_EQ(demo::Bytes(movie.begin(), movie.begin() + 4), (demo::Bytes{0x00, 0x00, 0x01, 0xBA}));
    EXPECT_LT(movie.size(), size_t(128) << 10);
}

TEST_F(DemoDataTest, TheResourceGroupsNameThePluginFolderAndFoldersThatExist) {
    const std::string xml = Text(demo::kResourcesFile);
    orvotest::ReportCapture reports;
    OrvoResourceGroupManager::Configuration configuration;
    ASSERT_TRUE(OrvoResourceGroupManager::ParseConfiguration(xml.data(), int(xml.size()), configuration));
    EXPECT_STREQ(configuration.m_strPluginRoot.c_str(), "Plugins/");
    EXPECT_STREQ(configuration.m_strRenderBackEnd.c_str(), "");  // the environment or the default chooses
    std::vector<std::string> names;
    for (const auto& group : configuration.m_vecGroups) {
        names.push_back(group.m_strName.c_str());
        ASSERT_EQ(group.m_vecLocations.size(), 1u) << names.back();
        EXPECT_TRUE(platform::IsFolder(group.m_vecLocations[0].c_str())) << group.m_vecLocations[0].c_str();
    }
    // "Model" is the game's own group: one here would end the game at start-up.
    EXPECT_EQ(names, (std::vector<std::string>{"General", "GUI", "Image", "Font", "Sound", "Map", "Animation",
                                               "System"}));
}

TEST_F(DemoDataTest, StringTablesHoldTheTextsTuningAndFilterLists) {
    platform::StringTable language, settings, filters;
    ASSERT_TRUE(language.Load(demo::kLanguageTable)) << language.Error();
    ASSERT_TRUE(settings.Load(demo::kSettingsTable)) << settings.Error();
    ASSERT_TRUE(filters.Load(demo::kFilterTable)) << filters.Error();
    EXPECT_EQ(language.Text(21), "times.ttf");
    EXPECT_EQ(language.Text(22), "times_%d");
    EXPECT_EQ(language.Text(109), "1033");
    for (uint32_t id = 5; id <= 8; ++id) EXPECT_TRUE(language.Contains(id)) << id;

    // Every tuning id the application loads holds a number.
    EXPECT_EQ(settings.Size(), 104u);
    for (const auto& [id, text] : settings.Entries()) {
        char* end = nullptr;
        std::strtof(text.c_str(), &end);
        EXPECT_TRUE(end != text.c_str() && *end == '\0') << id << " " << text;
    }
    EXPECT_TRUE(settings.Contains(1104) && settings.Contains(807) && !settings.Contains(806));

    // Each of the four lists runs from the id in its first text to the id in its second.
    for (uint32_t first : {101u, 10001u, 20001u, 30001u}) {
        const uint32_t from = uint32_t(std::stoul(filters.Text(first)));
        const uint32_t to = uint32_t(std::stoul(filters.Text(first + 1)));
        ASSERT_LE(from, to) << first;
        for (uint32_t id = from; id <= to; ++id) EXPECT_FALSE(filters.Text(id).empty()) << id;
    }
}

// The message boxes that tell a connection's failure during a session (a front end that cannot
// be reached, a socket error by its code, the connection lost) say why, through the game's own
// reading of its text tables.
TEST_F(DemoDataTest, EveryConnectionFailureOfASessionHasItsText) {
    CGameApp app(m_dir.Path());
    ASSERT_TRUE(app.HasTextModule());
    for (int id : {212, 217, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231})
        EXPECT_FALSE(std::u16string(app.GetText(id)).empty()) << id;
    EXPECT_NE(GameText_FillNumber(app.GetTextA(217), 10061).find("(10061)"), std::string::npos);
}

TEST_F(DemoDataTest, TheServerListNamesTheLocalServerInOneGroup) {
    std::istringstream in(Text(demo::kServerList));
    std::string page, name, address, endName, endAddress;
    int port = -1, endPort = -1;
    ASSERT_TRUE(in >> page >> name >> address >> port >> endName >> endAddress >> endPort);
    EXPECT_EQ(page.rfind("http://", 0), 0u);
    EXPECT_LE(page.size(), 63u);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, 9300);
    EXPECT_EQ(endPort, 0);  // ends the group
    std::string rest;
    EXPECT_FALSE(in >> rest);
}

TEST_F(DemoDataTest, TheSettingsLoadFromTheDataPackWithoutComplaint) {
    UsePack();
    orvotest::ReportCapture reports;
    GameData_CreateSystemObjects();
    ASSERT_NE(SETTINGS, nullptr);
    EXPECT_STREQ(SETTINGS->GetVersion().c_str(), "Orvo Demo");
    EXPECT_EQ(SETTINGS->GetPeriodTime(), 300u);
    EXPECT_EQ(SETTINGS->GetHalfTime(), 10u);
    for (const auto& [name, value] : demo::DemoSettings())
        EXPECT_STREQ(SETTINGS->GetParameter(name.c_str()).c_str(), value.c_str()) << name;
    EXPECT_FALSE(reports.Contains("no setting is named")) << reports.Text();
}

// A room that leaves its map open draws from the normal list, and the random list offers the same:
// the pitch and every map with characters, each a map of the table.
TEST_F(DemoDataTest, OpenMapsAreDrawnFromThePitchAndEveryMapWithCharacters) {
    UsePack();
    ORVO_CXmlElemList document, sections, types;
    ASSERT_TRUE(document.ParseFile((std::string("./") + demo::kMapTable).c_str()));
    std::vector<int> listed;
    {
        ORVO_CXmlElemList maps;
        ASSERT_TRUE(document.GetChildElemList("Maps", "List", sections));
        ASSERT_TRUE(sections.GetChildElemList(0u, "Map", maps));
        for (unsigned i = 0; i < maps.GetElemNum(); ++i) {
            ORVO_CXmlElem map;
            ASSERT_TRUE(maps.GetElem(i, map));
            listed.push_back(std::atoi(map["Id"] ? map["Id"] : "-1"));
        }
    }
    std::vector<int> wanted = {demo::kStageMapId};
    for (const demo::NpcMap& map : demo::kNpcMaps) wanted.push_back(map.id);
    ASSERT_TRUE(document.GetChildElemList("Maps", "Configuration", sections));
    ASSERT_TRUE(sections.GetChildElemList(0u, "Type", types));
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        ORVO_CXmlElem entry;
        ORVO_CXmlElemList maps;
        ASSERT_TRUE(types.GetElem(unsigned(type), entry));
        ASSERT_TRUE(types.GetChildElemList(unsigned(type), "Map", maps));
        std::vector<int> offered;
        for (unsigned i = 0; i < maps.GetElemNum(); ++i) {
            ORVO_CXmlElem map;
            ASSERT_TRUE(maps.GetElem(i, map));
            offered.push_back(std::atoi(map["Id"] ? map["Id"] : "-1"));
        }
        EXPECT_EQ(offered, wanted);
        for (const int id : offered)
            EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << id;
    }
}

TEST_F(DemoDataTest, MusicAndCursorListsNameFilesThatExist) {
    UsePack();
    ORVO_CXmlElemList bgm, entries;
    ASSERT_TRUE(bgm.ParseFile("./Resource/xml/bgm.xml"));
    ASSERT_TRUE(bgm.GetChildElemList("ROOT", "BGM", entries));
    std::vector<std::string> names;
    for (unsigned i = 0; i < entries.GetElemNum(); ++i) {
        ORVO_CXmlElem entry;
        ASSERT_TRUE(entries.GetElem(i, entry));
        names.push_back(entry["Name"]);
        EXPECT_TRUE(Exists(entry["File"])) << entry["File"];
    }
    for (const char* wanted : {"GUI", "Win", "Lose", "Draw", "pitch"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;

    ORVO_CXmlElemList mouse, states, textures;
    ASSERT_TRUE(mouse.ParseFile("Resource\\xml\\mouse.xml"));
    ASSERT_TRUE(mouse.GetChildElemList("Mouse", "Texture", textures));
    ORVO_CXmlElem texture;
    ASSERT_TRUE(textures.GetElem(0, texture));
    EXPECT_TRUE(Exists(std::string("Resource/gui/") + texture["file"]));
    ASSERT_TRUE(mouse.GetChildElemList("Mouse", "State", states));
    EXPECT_EQ(states.GetElemNum(), 4u);
    ORVO_CXmlElemList drags;
    ORVO_CXmlElem drag;
    ASSERT_TRUE(mouse.GetChildElemList("Mouse", "Drag", drags));
    ASSERT_TRUE(drags.GetElem(0, drag));
    EXPECT_TRUE(Exists(std::string("Resource/gui/") + drag["file"]));
}

TEST_F(DemoDataTest, PicturesDecodeThroughTheImageCodecAsDrawn) {
    const struct {
        const char* path;
        demo::Picture (*draw)();
    } pictures[] = {{demo::kSkinImage, &demo::DrawSkin},
                    {demo::kCursorImage, &demo::DrawCursor},
                    {demo::kDragImage, &demo::DrawDrag},
                    {demo::kWaitingPicture, &demo::DrawWaiting},
                    {demo::kLogoImage, &demo::DrawLogo}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.path);
        const demo::Bytes& bytes = File(picture.path);
        CxImagePixels decoded;
        std::string error;
        ASSERT_TRUE(cximage::DecodePNG(bytes.data(), bytes.size(), decoded, error)) << error;
        const demo::Picture drawn = picture.draw();
        ASSERT_EQ(decoded.width, drawn.width);
        ASSERT_EQ(decoded.height, drawn.height);
        EXPECT_TRUE(decoded.alpha);
        size_t different = 0;
        for (size_t i = 0; i < drawn.rgba.size(); i += 4) {
            const uint8_t* d = &decoded.bgra[i];
            const uint8_t* s = &drawn.rgba[i];
            if (d[0] != s[2] || d[1] != s[1] || d[2] != s[0] || d[3] != s[3]) ++different;
        }
        EXPECT_EQ(different, 0u);
    }
}

// The splash as the logo state cuts it from the pictures: texture pixels of a 1024-wide picture,
// the title in the top left 800 x 600, the gauge's cover, bar and background in the third one.
TEST_F(DemoDataTest, SplashPicturesHoldTheTitleAndTheGaugeWhereTheLogoStateCutsThem) {
    std::vector<CxImagePixels> splash(3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(demo::kSplashPictures[i]);
        const demo::Bytes& bytes = File(demo::kSplashPictures[i]);
        EXPECT_LT(bytes.size(), size_t(64) << 10);
        std::string error;
        ASSERT_TRUE(cximage::DecodePNG(bytes.data(), bytes.size(), splash[i], error)) << error;
        ASSERT_EQ(splash[i].width, 1024u);
        ASSERT_EQ(splash[i].height, 1024u);
    }
    const auto alpha = [&](int picture, int x, int y) {
        return int(splash[picture].bgra[(size_t(y) * 1024 + size_t(x)) * 4 + 3]);
    };
    // The title area is opaque in every picture, nothing is drawn right of or below it in the
    // first two.
    for (int i = 0; i < 3; ++i) {
        for (const auto& [x, y] :
             std::initializer_list<std::pair<int, int>>{{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}})
            EXPECT_EQ(alpha(i, x, y), 255) << i << " " << x << "," << y;
        EXPECT_EQ(alpha(i, 800, 0), 0) << i;
        EXPECT_EQ(alpha(i, 1023, 1023), 0) << i;
    }
    for (int i = 0; i < 2; ++i) EXPECT_EQ(alpha(i, 500, 650), 0) << i;
    // The three gauge rectangles, right and bottom edges exclusive: opaque edges, the cover clear
    // inside, the bar and the background filled; nothing just outside them.
    const struct {
        int top;
        bool filled;
    } parts[] = {{601, false}, {635, true}, {669, true}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.top);
        EXPECT_GT(alpha(2, 409, part.top + 16), 0);
        EXPECT_GT(alpha(2, 614, part.top + 16), 0);
        EXPECT_GT(alpha(2, 500, part.top), 0);
        EXPECT_GT(alpha(2, 500, part.top + 32), 0);
        EXPECT_EQ(alpha(2, 500, part.top + 16) > 0, part.filled);
        EXPECT_EQ(alpha(2, 408, part.top + 16), 0);
        EXPECT_EQ(alpha(2, 615, part.top + 16), 0);
    }
    EXPECT_EQ(alpha(2, 500, 599), 255);  // the title's last row, then clear up to the cover
    EXPECT_EQ(alpha(2, 500, 600), 0);
    EXPECT_EQ(alpha(2, 500, 702), 0);
    // The bar's colour changes from top to bottom, so the eye reads it as a bar.
    EXPECT_NE(splash[2].bgra[(size_t(640) * 1024 + 500) * 4 + 1],
              splash[2].bgra[(size_t(664) * 1024 + 500) * 4 + 1]);
}

TEST_F(DemoDataTest, TheFoldersTheGameReadsByItselfHoldFilesAndLogoIniNamesTheSplash) {
    for (const char* folder : demo::kGameFolders) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(platform::IsFolder(folder));
        size_t inside = 0;
        for (const auto& [path, bytes] : m_files)
            if (path.rfind(std::string(folder) + "/", 0) == 0 && !bytes.empty()) ++inside;
        EXPECT_GT(inside, 0u);
    }
    EXPECT_EQ(Text(demo::kLogoSettings),
              "[LogoInfo]\nlogo0=logo_00.png\nlogo1=logo_01.png\nlogo2=logo_02.png\n");
    // The models sit where the game's model group looks, nowhere else.
    for (const char* path : {demo::kPlayerModel, demo::kBallModel})
        EXPECT_EQ(std::string(path).rfind("Resource/model/Common/", 0), 0u) << path;
}

// An item a map's character drops, a box holds, the practice draws or the catalogue offers for
// the item bar can be used: the action item table has its effects (without them the holder's
// use is refused, the item stays in the bar and a computer player tries every frame).
TEST_F(DemoDataTest, EveryItemOnAPitchHasItsEffectsInTheActionItemTable) {
    const std::map<std::string, std::string> docs = demo::PackDocuments();
    const auto table = docs.find("Resource/xml/Export/ActionItemSettingInfo.xml");
    ASSERT_NE(table, docs.end());
    // The values of an attribute in the elements of the given names, in document order.
    auto values = [](const std::string& text, std::initializer_list<const char*> elements,
                     const char* attribute) {
        std::vector<std::string> found;
        for (const char* element : elements) {
            const std::string open = std::string("<") + element + " ";
            for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
                const size_t end = text.find('>', at);
                const size_t name = text.find(std::string(" ") + attribute + "=\"", at);
                if (name == std::string::npos || name > end) continue;
                const size_t from = name + std::strlen(attribute) + 3;
                found.push_back(text.substr(from, text.find('"', from) - from));
            }
        }
        return found;
    };
    std::set<std::string> known;
    for (const std::string& id : values(table->second, {"Item"}, "Index")) known.insert(id);
    size_t seen = 0;
    auto check = [&](const std::string& path, const std::string& text) {
        for (const std::string& id : values(text, {"Item", "ITEM"}, "ID")) {
            ++seen;
            EXPECT_EQ(known.count(id), 1u) << path << " gives item " << id;
        }
    };
    for (const auto& [path, bytes] : m_files)
        if (path.find("/xml/npc_") != std::string::npos) check(path, std::string(bytes.begin(), bytes.end()));
    for (const auto& [path, text] : docs)
        if (path.find("ItemBox/") != std::string::npos) check(path, text);
    EXPECT_GT(seen, 20u) << "the maps' characters and boxes were found";
    // The practice hands out 6000 to 6012 at random; the item bar takes 6000 to 8033.
    for (int id = 6000; id <= 6012; ++id)
        EXPECT_EQ(known.count(std::to_string(id)), 1u) << "practice item " << id;
    for (const demo::DemoItem& item : demo::kCatalogue) {
        if (item.index < 6000 || item.index > 8033) continue;
        EXPECT_EQ(known.count(std::to_string(item.index)), 1u) << "the catalogue's " << item.name;
    }
}

TEST_F(DemoDataTest, EverySoundTheGamesTableNamesIsThere) {
    const auto effects = demo::SoundEffects();
    for (int group = 0; group < CSoundManager::GROUP_COUNT; ++group) {
        unsigned count = 0;
        const char* const* stems = CSoundManager::GroupStems(CSoundManager::GroupName(group), count);
        ASSERT_NE(stems, nullptr);
        for (unsigned i = 0; i < count; ++i)
            EXPECT_EQ(effects.count(std::string("Resource/sound/") + stems[i] + ".wav"), 1u) << stems[i];
    }
}

TEST_F(DemoDataTest, SoundsReadThroughTheKernelsReaders) {
    for (const auto& [path, samples] : demo::SoundEffects()) {
        SCOPED_TRACE(path);
        CWaveFile wave;
        ASSERT_TRUE(wave.Open(path.c_str(), true, 0));
        ASSERT_NE(wave.GetFormat(), nullptr);
        EXPECT_EQ(wave.GetFormat()->formatTag, kSndFormatPcm);
        EXPECT_EQ(wave.GetFormat()->samplesPerSec, demo::kSampleRate);
        EXPECT_EQ(wave.GetPcmSize(), samples.size() * 2);
        std::vector<int16_t> read(samples.size());
        EXPECT_EQ(wave.Read(read.data(), int(read.size() * 2)), int(read.size() * 2));
        EXPECT_EQ(read, samples);
    }
    COggFile music;
    ASSERT_TRUE(music.Open(demo::kGuiMusic, true, 0));
    ASSERT_NE(music.GetFormat(), nullptr);
    EXPECT_EQ(music.GetFormat()->channels, 1);
    EXPECT_EQ(music.GetFormat()->samplesPerSec, demo::kSampleRate);
    const std::vector<int16_t> tune = demo::GuiMusic();
    ASSERT_EQ(music.GetPcmSize(), tune.size() * 2);  // the stream ends on the last sample
    std::vector<int16_t> all(tune.size());
    int got = 0, step = 0;
    char* into = reinterpret_cast<char*>(all.data());
    while ((step = music.Read(into + got, int(all.size() * 2) - got)) > 0) got += step;
    EXPECT_EQ(got, int(all.size() * 2));
    EXPECT_FALSE(music.IsDamaged());
    // Lossy, but the tune is still there: the decoded samples follow the encoded ones.
    double error = 0, signal = 0;
    for (size_t i = 0; i < tune.size(); ++i) {
        error += (double(all[i]) - tune[i]) * (double(all[i]) - tune[i]);
        signal += double(tune[i]) * tune[i];
    }
    EXPECT_LT(error, signal * 0.05);
}

// The engine core and an in-memory buffer back end for reading maps.
class PitchTest : public DemoDataTest {
protected:
    void SetUp() override {
        DemoDataTest::SetUp();
        m_bCore = OrvoCore_Init();
        OrvoMath::Init();
        m_pBuffers = new orvotest::TestBufferManager();
    }
    void TearDown() override {
        delete m_pBuffers;
        if (m_bCore) OrvoCore_Shutdown();
        DemoDataTest::TearDown();
    }
    KVRN_ORVO_MAP_RUNTIME::CMap* Read(const char* path) {
        const demo::Bytes& bytes = File(path);
        KVRN_ORVO_MAP_RUNTIME::CMap* map = nullptr;
        if (KVRN_ORVO_MAP_PLUGIN::CMapIO().Read(&map, bytes.data(), unsigned(bytes.size())) != 0)
            return nullptr;
        return map;
    }
    static int Hits(KVRN_ORVO_MAP_RUNTIME::CMapForCD& map, uint32_t layers, const OrvoVec3& a,
                    const OrvoVec3& b) {
        map.SetCollideLayer(layers);
        OrvoSharedPtr<OrvoPhyBaseGeom> probe = OrvoPhyGeomCreator::CreateSegment(a, b);
        probe->UpdateMatrix(mat4_identity);
        return map.CalcCollideRes(probe.Get())->GetNum();
    }

    bool m_bCore = false;
    orvotest::TestBufferManager* m_pBuffers = nullptr;
};

TEST_F(PitchTest, TheDrawingMapReadsBackAsOneTree) {
    KVRN_ORVO_MAP_RUNTIME::CMap* map = Read(demo::kPitchMap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetKind(), KVRN_ORVO_MAP_RUNTIME::MAP_KIND_RENDERING);
    ASSERT_EQ(map->GetTreeCount(), 1);
    ASSERT_NE(map->GetTree(0)->m_pRoot, nullptr);
    EXPECT_FALSE(map->GetTree(0)->m_pRoot->IsLeaf());
    delete map;
}

TEST_F(PitchTest, EachCollisionLayerAnswersWhereItStands) {
    KVRN_ORVO_MAP_RUNTIME::CMap* read = Read(demo::kPitchCollision);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetKind(), KVRN_ORVO_MAP_RUNTIME::MAP_KIND_COLLISION);
    auto* collision = dynamic_cast<KVRN_ORVO_MAP_RUNTIME::CMapForCD*>(read);
    ASSERT_NE(collision, nullptr);
    KVRN_ORVO_MAP_RUNTIME::CMapForCD& map = *collision;
    ASSERT_EQ(map.GetTreeCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(map.GetTree(i)->GetName(), demo::kPitchLayers[i]);

    const float L = demo::kPitchHalfLength, W = demo::kPitchHalfWidth;
    const uint32_t ground = 1, walls = 2, goal = 4;
    // A drop onto the centre spot meets the ground only.
    const OrvoVec3 high(1, 10, 1), low(1, -1, 1);
    EXPECT_GT(Hits(map, ground, high, low), 0);
    EXPECT_EQ(Hits(map, walls | goal, high, low), 0);
    // A run towards a side line meets the wall; towards the goal mouth it passes the end wall.
    EXPECT_GT(Hits(map, walls, OrvoVec3(0, 1, 0), OrvoVec3(0, 1, W + 1)), 0);
    EXPECT_EQ(Hits(map, walls, OrvoVec3(0, 1, 0), OrvoVec3(L + 0.5f, 1, 0)), 0);
    // ... and into the goal's back.
    EXPECT_GT(Hits(map, goal, OrvoVec3(0, 1, 0), OrvoVec3(L + demo::kGoalDepth + 1, 1, 0)), 0);
    EXPECT_GT(Hits(map, goal, OrvoVec3(0, 1, 0), OrvoVec3(-L - demo::kGoalDepth - 1, 1, 0)), 0);
    // A ball that went in stays in: the net is a wall.
    EXPECT_GT(Hits(map, walls, OrvoVec3(0, 1, 0), OrvoVec3(L + demo::kGoalDepth + 1, 1, 0)), 0);
    // Off the pitch beside the goal, the wall stands.
    EXPECT_GT(Hits(map, walls, OrvoVec3(0, 1, W - 1), OrvoVec3(L + 1, 1, W - 1)), 0);
    // What the ball meets stands far above the boards, above the bar too, under a ceiling: a lob
    // never leaves the stage, for there is no ground beyond its walls.
    EXPECT_GT(Hits(map, walls, OrvoVec3(0, 12, 0), OrvoVec3(0, 12, W + 1)), 0);
    EXPECT_GT(Hits(map, walls, OrvoVec3(0, 2.5f, 0), OrvoVec3(L + demo::kGoalDepth + 1, 2.5f, 0)), 0);
    EXPECT_GT(Hits(map, walls, OrvoVec3(0, 1, 0), OrvoVec3(0, 50, 0)), 0);
    EXPECT_EQ(Hits(map, ground, OrvoVec3(L + demo::kGoalDepth + 1, 5, W - 1),
                   OrvoVec3(L + demo::kGoalDepth + 1, -5, W - 1)),
              0);
    // The net is closed from both sides: a ball behind it meets it as one inside does.
    EXPECT_GT(Hits(map, walls, OrvoVec3(L + demo::kGoalDepth + 1, 1, 0), OrvoVec3(L + 0.5f, 1, 0)), 0);
    delete read;
}

// The Han River map's pitch is the pitch with its road: the road a fourth layer, which a car's
// ground probe from either of the cars' starts meets once and the other layers do not hold, and
// which ends where the cars' run ends. It crosses the run-off behind the +x goal: a player walks
// there from the pitch beside the goal, on ground, to the run-off's end wall, and a ball behind
// the goal meets its outside, not its mouth.
TEST_F(PitchTest, TheHanRiverRoadIsAFourthLayerUnderBothCarStarts) {
    KVRN_ORVO_MAP_RUNTIME::CMap* read = Read(demo::kHanRiverCollision);
    ASSERT_NE(read, nullptr);
    auto* collision = dynamic_cast<KVRN_ORVO_MAP_RUNTIME::CMapForCD*>(read);
    ASSERT_NE(collision, nullptr);
    KVRN_ORVO_MAP_RUNTIME::CMapForCD& map = *collision;
    ASSERT_EQ(map.GetTreeCount(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(map.GetTree(i)->GetName(), demo::kPitchLayers[i]);
    EXPECT_STREQ(map.GetTree(3)->GetName(), demo::kRoadLayer);
    const uint32_t road = 8;
    const struct {
        float x, y, z;
        int hits;
    } probes[] = {{32, 1.2f, 65, 1},
                  {35, 7.2f, -165, 1},
                  {32, 1.2f, 0, 1},
                  {32, 1.2f, demo::kRoadZ0 - 1, 0},
                  {0, 0, 0, 0}};
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + " " + std::to_string(p.z));
        EXPECT_EQ(Hits(map, road, OrvoVec3(p.x, p.y + 10, p.z), OrvoVec3(p.x, p.y - 10, p.z)), p.hits);
    }
    EXPECT_EQ(Hits(map, 1 | 2 | 4, OrvoVec3(32, 11.2f, 65), OrvoVec3(32, -8.8f, 65)), 0);
    const float L = demo::kPitchHalfLength, W = demo::kPitchHalfWidth, E = demo::kRunOffEndX;
    const uint32_t ground = 1, walls = 2, goal = 4;
    const OrvoVec3 besideTheGoal(L - 2, 1, W - 2), onTheRoad(demo::kRoadX, 1, W - 2);
    EXPECT_EQ(Hits(map, walls, besideTheGoal, onTheRoad), 0) << "the +x end opens beside its goal";
    EXPECT_GT(Hits(map, walls, onTheRoad, OrvoVec3(E + 1, 1, W - 2)), 0) << "the run-off's end wall";
    EXPECT_GT(Hits(map, walls, onTheRoad, OrvoVec3(demo::kRoadX, 1, W + 1)), 0) << "its side wall";
    EXPECT_GT(Hits(map, walls, OrvoVec3(demo::kRoadX, 12, 0), OrvoVec3(E + 1, 12, 0)), 0) << "as high";
    EXPECT_GT(Hits(map, walls, OrvoVec3(demo::kRoadX, 1, 0), OrvoVec3(demo::kRoadX, 50, 0)), 0)
        << "its ceiling";
    EXPECT_GT(Hits(map, ground, OrvoVec3(demo::kRoadX, 5, 0), OrvoVec3(demo::kRoadX, -1, 0)), 0);
    const OrvoVec3 behindTheGoal(L + demo::kGoalDepth + 3, 1, 0);
    EXPECT_GT(Hits(map, walls, behindTheGoal, OrvoVec3(L + 0.5f, 1, 0)), 0) << "the goal's outside";
    EXPECT_EQ(Hits(map, goal, behindTheGoal, OrvoVec3(L + demo::kGoalDepth + 0.2f, 1, 0)), 0);
    delete read;
    KVRN_ORVO_MAP_RUNTIME::CMap* drawing = Read(demo::kHanRiverMap);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetKind(), KVRN_ORVO_MAP_RUNTIME::MAP_KIND_RENDERING);
    EXPECT_EQ(drawing->GetTreeCount(), 1);
    delete drawing;
}

}  // namespace

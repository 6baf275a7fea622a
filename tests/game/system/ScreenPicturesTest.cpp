// The pictures the item, mail and replay screens name in their code ("set:<image set>
// image:<image>", whole in one literal, as the screens write them) against the demo data: each
// is an image of an image set that the system scheme loads, so that no window of those screens
// is left without its picture. The screens' sources are read from the source tree; a picture
// number ("%d", "%03d") stands for the numbers the screens fill in.

// GCC 12 warns of a std::function "maybe used uninitialized" inside std::regex's compiler when
// the sanitizers instrument it: a false alarm in the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "demo/DemoData.h"

namespace {

namespace fs = std::filesystem;

// The screens whose pictures are checked, by the start of their source files' names.
const char* const kScreens[] = {"StageMailbox",     "MailItemLinks", "StageCommonShop", "ShopPrice",
                                "StageCloth",       "StageLottery",  "StageItemStore",  "StageBackpack",
                                "StageActionCoach", "StageEmblem",   "StageSkill",      "ItemScreenTools",
                                "TabImages",        "StageReplay"};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Image set -> its images, as the system scheme of the demo data's pack loads them.
std::map<std::string, std::set<std::string>> SchemeImages() {
    const std::map<std::string, std::string> docs = demo::PackDocuments();
    std::map<std::string, std::set<std::string>> images;
    const auto scheme = docs.find(demo::kSchemeDocument);
    if (scheme == docs.end()) return images;
    const std::regex set("<ImageSet Name=\"([^\"]+)\" Filename=\"/([^\"]+)\"");
    const std::regex image("<Image Name=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(scheme->second.begin(), scheme->second.end(), set);
         it != std::sregex_iterator(); ++it) {
        const auto doc = docs.find((*it)[2].str() + ".xml");
        std::set<std::string>& names = images[(*it)[1].str()];
        if (doc == docs.end()) continue;
        for (auto at = std::sregex_iterator(doc->second.begin(), doc->second.end(), image);
             at != std::sregex_iterator(); ++at)
            names.insert((*at)[1].str());
    }
    return images;
}

// An image name with its number filled in: the digits for "%d", the bonus icons' tens for
// "%03d"; a name without one stands for itself.
std::vector<std::string> Expanded(const std::string& image) {
    std::vector<std::string> names;
    const struct {
        const char* mark;
        int first, last, step;
        const char* format;
    } numbers[] = {{"%d", 0, 9, 1, "%d"}, {"%03d", 0, 90, 10, "%03d"}};
    for (const auto& n : numbers) {
        const size_t at = image.find(n.mark);
        if (at == std::string::npos) continue;
        for (int v = n.first; v <= n.last; v += n.step) {
            char digits[8];
            std::snprintf(digits, sizeof digits, n.format, v);
            names.push_back(image.substr(0, at) + digits + image.substr(at + std::strlen(n.mark)));
        }
        return names;
    }
    return {image};
}

TEST(ScreenPictures, EveryPictureTheItemMailAndReplayScreensNameIsInTheScheme) {
    const std::map<std::string, std::set<std::string>> scheme = SchemeImages();
    ASSERT_FALSE(scheme.empty());
    const fs::path folder = fs::path(ORVO_SCRIPTS_DIR).parent_path() / "game" / "gui";
    const std::regex picture("\"set:([A-Za-z0-9_]+) image:([A-Za-z0-9_%]+)\"");
    size_t named = 0, files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        bool checked = false;
        for (const char* screen : kScreens) checked = checked || file.rfind(screen, 0) == 0;
        if (!checked) continue;
        ++files;
        const std::string source = Read(entry.path());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), picture);
             it != std::sregex_iterator(); ++it) {
            const std::string set = (*it)[1].str();
            for (const std::string& image : Expanded((*it)[2].str())) {
                ++named;
                const auto images = scheme.find(set);
                EXPECT_TRUE(images != scheme.end() && images->second.count(image) == 1)
                    << file << ": set:" << set << " image:" << image;
            }
        }
    }
    EXPECT_GE(files, std::size(kScreens));
    EXPECT_GT(named, 100u);
}

}  // namespace

// Gathers every file of the demo data and writes them into a folder.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "demo/DemoCatalogue.h"
#include "demo/DemoData.h"
#include "demo/DemoEffects.h"
#include "demo/DemoMatch.h"
#include "demo/DemoMatchModels.h"
#include "demo/DemoScenes.h"
#include "demo/DemoScreenClips.h"
#include "demo/DemoScreens.h"
#include "xdbwriter/XdbWriter.h"

namespace demo {

namespace {

// Builds the demo data in memory as a set of relative paths with their bytes, then puts that set
// on disk. MakeAll fills the set from the generators, stops at the first failure it detects and
// leaves the reason in `error`. WriteAll takes a set as it finds it and knows nothing of how it
// was made. A failed MakeAll leaves the set partly filled, perhaps with empty entries, so WriteAll
// belongs after a MakeAll that returned true.
Bytes FromText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The demonstration movie of a special move, by its item number.
std::string MoveMovie(int item) {
    char path[40];
    // The number is padded with zeros to five digits, so item 42 gives Resource/movie/00042.mpeg.
    // A longer number keeps all its digits, and even the longest 32-bit value fits in the 40
    // characters.
    std::snprintf(path, sizeof path, "Resource/movie/%05d.mpeg", item);
    return path;
}

// An empty file counts as read, so a caller that needs content must test for it. If the file
// cannot be opened, `out` keeps what it held.
bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool MakeAll(const Options& options, FileSet& files, std::string& error) {
    files.clear();
    files[kResourcesFile] = FromText(ResourcesXml(options));
    files[kServerList] = FromText(ServerList(options));
    files[kLanguageTable] = FromText(LanguageTable());
    files[kSettingsTable] = FromText(SettingsTable());
    files[kFilterTable] = FromText(FilterTable());

    xdbwriter::XdbWriter pack;
    for (const auto& [path, xml] : PackDocuments()) {
        if (!pack.AddDocument(path, xml, &error)) {
            // AddDocument has put its reason in `error`; the path goes in front so that the
            // message names the document.
            error = path + ": " + error;
            return false;
        }
    }
    // The pack is built only once every document has been added.
    files[kDataPack] = pack.Build(xdbwriter::Payload::Deflated);

    const struct {
        const char* path;
        Picture (*draw)();
    } pictures[] = {{kSkinImage, &DrawSkin},
                    {kCursorImage, &DrawCursor},
                    {kDragImage, &DrawDrag},
                    {kLogoImage, &DrawLogo},
                    {kGameIcon, &DrawGameIcon}};
    for (const auto& picture : pictures) {
        files[picture.path] = EncodePng(picture.draw());
        // An empty result is how the encoder reports failure here, as it is for the other encoders
        // and model writers below.
        if (files[picture.path].empty()) {
            error = std::string(picture.path) + ": the PNG encoder failed";
            return false;
        }
    }

    const struct {
        const char* path;
        Picture (*draw)();
    } bitmaps[] = {{kLoginBackground, &DrawLoginBackground},
                   {kLoginDialogButtons, &DrawLoginDialogButtons},
                   {kLoginButtons, &DrawLoginButtons},
                   {kLoginRegisterButtons, &DrawLoginRegisterButtons}};
    // No test for emptiness is needed here: EncodeBmp's result holds at least its 54 header bytes.
    for (const auto& bitmap : bitmaps) files[bitmap.path] = EncodeBmp(bitmap.draw());
    // The chain stops at the first call that returns false, and `error` goes back to the caller
    // just as that call left it.
    if (!AddGameFiles(files, error) || !AddGuiFiles(files, error) || !AddItemScreenFiles(files, error) ||
        !AddNpcFiles(files, error) || !AddMatchPanelFiles(files, error) || !AddMissionFiles(files, error) ||
        !AddScreenSceneFiles(files, error) || !AddSocialMarkFiles(files, error) ||
        !AddLoadingScreenFiles(files, error) || !AddEffectFiles(files, error) ||
        !AddMatchModelFiles(files, error))
        return false;
    Bytes& lobbyMarks = files[std::string("Resource/gui/") + kLobbyMarksFile] = EncodePng(DrawLobbyMarks());
    if (lobbyMarks.empty()) {
        error = std::string(kLobbyMarksFile) + ": the PNG encoder failed";
        return false;
    }

    for (const auto& [path, samples] : SoundEffects()) files[path] = EncodeWav(samples);
    files[kGuiMusic] = EncodeOgg(GuiMusic());
    if (files[kGuiMusic].empty()) {
        error = std::string(kGuiMusic) + ": the Vorbis encoder failed";
        return false;
    }

    files[kOpeningMovie] = OpeningMovie();
    // This test must come before the loop below, which copies the movie to each special move and
    // would otherwise spread an empty one.
    if (files[kOpeningMovie].empty()) {
        error = std::string(kOpeningMovie) + ": the MPEG-1 encoder failed";
        return false;
    }
    // The coach and the skill screen show a demonstration movie of each special move, named
    // after its item; a move without one would show an empty area, so every move of the
    // catalogue has one (the opening movie stands in).
    for (const DemoItem& item : kCatalogue)
        if (item.type == 13 || item.type == 14) files[MoveMovie(item.index)] = files[kOpeningMovie];

    if (!ReadFile(options.fontFile, files[kFontCopy]) || files[kFontCopy].empty()) {
        error = options.fontFile + ": cannot read the font (is fonts-dejavu-core installed?)";
        return false;
    }

    // The first argument chooses the collision map, the second the Han River pitch.
    files[kPitchMap] = PitchMap(false);
    files[kPitchCollision] = PitchMap(true);
    files[kHanRiverMap] = PitchMap(false, true);
    files[kHanRiverCollision] = PitchMap(true, true);
    if (files[kPitchMap].empty() || files[kPitchCollision].empty() || files[kHanRiverMap].empty() ||
        files[kHanRiverCollision].empty()) {
        error = "the map writer refused the pitch";
        return false;
    }

    files[kStageLayoutModel] = StageLayoutModel();
    files[kStageFlagModel] = CornerFlagModel();
    files[kItemCrateModel] = ItemCrateModel();
    if (files[kStageLayoutModel].empty() || files[kStageFlagModel].empty() ||
        files[kItemCrateModel].empty()) {
        error = "the model writer refused the stage's layout, its corner flag or the item crate";
        return false;
    }

    files[kPlayerModel] = PlayerModel();
    files[kKeeperModel] = KeeperModel();
    files[kPlayerSkeletonModel] = PlayerSkeletonModel();
    files[kBallModel] = BallModel();
    files[kPlayerClips] = PlayerClips();
    files[kMoveClips] = MoveClips();
    files[kScreenClips] = ScreenClips();
    files[kGaugeClips] = GaugeClips();
    files[kCameraClips] = CameraClips();
    if (files[kPlayerModel].empty() || files[kKeeperModel].empty() || files[kPlayerSkeletonModel].empty() ||
        files[kBallModel].empty()) {
        error = "the model writer refused the player or the ball";
        return false;
    }
    for (int item : GarmentModelItems()) {
        Bytes& model = files[GarmentModelPath(item)] = GarmentModel(item);
        // `model` is still in use after this line adds another entry, so FileSet must keep
        // references valid across insertions, as std::map does.
        Bytes& preview = files[GarmentPreviewPath(item)] = GarmentPreviewModel(item);
        if (model.empty() || preview.empty()) {
            error = "the model writer refused the garment " + std::to_string(item);
            return false;
        }
    }
    return true;
}

// Stops at the first file that fails; those already written stay, and files in the folder that the
// set does not name are left alone.
bool WriteAll(const std::string& folder, const FileSet& files, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The language folder the game looks for; its screens' layouts are in the data pack.
    fs::create_directories(fs::path(folder) / kLanguageFolder, ec);
    for (const auto& [path, bytes] : files) {
        // Paths in the set must be relative: joining an absolute one would discard `folder`.
        const fs::path target = fs::path(folder) / path;
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = target.parent_path().string() + ": " + ec.message();
            return false;
        }
        // Written beside the target and renamed over it, so a reader never sees half a file.
        const fs::path temporary = target.string() + ".part";
        {
            // The inner block closes the stream before the rename, since Windows can refuse to
            // rename an open file. Truncating clears any leftover from an interrupted run.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // A failed open or write leaves the stream in a failed state, so this one test covers
            // both. Flushing here also brings out errors, such as a full disk, that the destructor
            // would swallow.
            if (!out.flush()) {
                error = temporary.string() + ": cannot write";
                return false;
            }
        }
        fs::rename(temporary, target, ec);
        if (ec) {
            error = target.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace demo

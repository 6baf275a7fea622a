/*
 * Checks how one path interface serves folders, packs and zips: the tests write real files to a
 * temporary folder, open archives through the manager and compare what they list and read. A pack
 * or zip answers to its path without the suffix, alone or as the child of a folder. Opened
 * archives are shared and counted, so each Open that a test wants undone is paired with a Close.
 * Letter case, writing, paths that climb out of a folder and damaged files are covered as well.
 */
#include "Archive/OrvoArchive.h"
#include "Archive/OrvoFilePacket.h"
#include "Archive/OrvoZipArchive.h"
#include "ArchiveFixture.h"

namespace {

using orvotest::PackBuilder;
using orvotest::ToBytes;
using orvotest::ZipBuilder;

class OrvoArchiveTest : public orvotest::ArchiveFixture {};

TEST_F(OrvoArchiveTest, OnePathOneSharedArchive) {
    m_dir.MakeFolder("data/models");
    // The trailing slash must make no difference: both spellings lead to one archive with a use
    // count of 2.
    OrvoArchive* first = Archives().Open(At("data/models/"));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetType().c_str(), "FileSys");
    OrvoArchive* second = Archives().Open(At("data/models"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Archives().GetUseCount(first->GetName()), 2u);
    Archives().Close(first);
    EXPECT_EQ(Archives().GetUseCount(first->GetName()), 1u);
    Archives().Close(first);
    // Asked by path instead of through the pointer, since the last Close may have ended the
    // archive's life.
    EXPECT_EQ(Archives().GetUseCount(At("data/models")), 0u);
    EXPECT_EQ(Archives().Open(At("nothing/here")), nullptr);
}

TEST_F(OrvoArchiveTest, PathsServedByPacksAndZips) {
    PackBuilder pack;
    pack.Add("x.txt", ToBytes("in pack"));
    pack.Add("b/y.txt", ToBytes("in sub-folder"));
    // The same pack is stored twice. As "a/b.ovp" it stands for the whole path "a/b", while as
    // "c.ovp" it is reached through "c/b", where b is a folder inside the pack.
    m_dir.Write("a/b.ovp", pack.Build());
    m_dir.Write("c.ovp", pack.Build());
    ZipBuilder zip;
    zip.Add("b/z.txt", ToBytes("zipped"));
    m_dir.Write("z.zip", zip.Build());

    // Base is the archive file's path without its suffix, and subFolder is what remains of the
    // opened path within it, ending in a slash.
    struct Case {
        const char* path;
        const char* type;
        const char* base;
        const char* subFolder;
    };
    const Case cases[] = {
        {"a/b", "Pack", "a/b", ""},
        {"c/b", "Pack", "c", "b/"},
        {"z/b", "Zip", "z", "b/"},
    };
    for (const Case& c : cases) {
        OrvoArchive* archive = Archives().Open(At(c.path));
        ASSERT_NE(archive, nullptr) << c.path;
        EXPECT_STREQ(archive->GetType().c_str(), c.type);
        const OrvoString base = At(c.base);
        // The type name decides which class the pointer may be cast to.
        if (std::string(c.type) == "Pack") {
            EXPECT_STREQ(static_cast<OrvoFilePacket*>(archive)->GetPackBase().c_str(), base.c_str());
            EXPECT_STREQ(static_cast<OrvoFilePacket*>(archive)->GetSubFolder().c_str(), c.subFolder);
        } else {
            EXPECT_STREQ(static_cast<OrvoZipArchive*>(archive)->GetZipBase().c_str(), base.c_str());
            EXPECT_STREQ(static_cast<OrvoZipArchive*>(archive)->GetSubFolder().c_str(), c.subFolder);
        }
    }
    OrvoArchive* sub = Archives().Open(At("c/b"));
    // The listing is confined to the sub-folder, so "x.txt" from the pack's root is absent.
    // Opening, by contrast, takes the path from the pack's root, with "b/" included.
    EXPECT_EQ(Sorted(sub->List(true)), std::vector<std::string>({"y.txt"}));
    EXPECT_EQ(ReadAll(sub->Open("b/y.txt", 0)), "in sub-folder");
}

TEST_F(OrvoArchiveTest, FolderWithChildPack) {
    PackBuilder pack;
    pack.Add("x.ovm", ToBytes("model"));
    pack.Add("readme.xml", ToBytes("<a/>"));
    m_dir.Write("media/chars.ovp", pack.Build());
    m_dir.Write("media/scene.xml", "<scene/>");
    m_dir.Write("media/sub/deep.XML", "<deep/>");
    m_dir.Write("media/sub/image.png", "png");

    OrvoArchive* media = Archives().Open(At("media"));
    ASSERT_NE(media, nullptr);
    // The pack beside the loose files becomes a child archive, named by its path without the
    // suffix.
    ASSERT_EQ(media->GetChildren().size(), 1u);
    EXPECT_STREQ(media->GetChildren()[0]->GetName().c_str(), At("media/chars").c_str());

    // The pack itself is never one of the folder's files.
    EXPECT_EQ(Sorted(media->List(true)),
              std::vector<std::string>({"deep.xml", "image.png", "readme.xml", "scene.xml", "x.ovm"}));
    // Without recursion "sub" is left out, but the files at the child pack's root still count as
    // the folder's own level.
    EXPECT_EQ(Sorted(media->List(false)), std::vector<std::string>({"readme.xml", "scene.xml", "x.ovm"}));
    EXPECT_EQ(Sorted(media->Find("*.xml", true)),
              std::vector<std::string>({"deep.xml", "readme.xml", "scene.xml"}));
    // Plain listings give bare names, whereas a file info keeps the folder as part of its path.
    EXPECT_EQ(Paths(media->FindFileInfo("*.png", true)), std::vector<std::string>({"sub/image.png"}));

    OrvoFileInfoPtr info = media->GetFileInfo("chars/x.ovm");
    ASSERT_FALSE(info.IsNull());
    // The info belongs to the child that holds the file, and its path is relative to that child:
    // "chars/x.ovm" becomes "x.ovm".
    EXPECT_EQ(info->GetOwner(), media->GetChildren()[0]);
    EXPECT_STREQ(info->GetPath().c_str(), "x.ovm");
    EXPECT_EQ(ReadAll(media->Open("chars/x.ovm", 0)), "model");

    // Stored on disk as "deep.XML" and asked for in yet another case; the info reports everything
    // in lower case.
    info = media->GetFileInfo("Sub/Deep.xml");
    ASSERT_FALSE(info.IsNull());
    EXPECT_STREQ(info->GetName().c_str(), "deep.xml");
    EXPECT_STREQ(info->GetPath().c_str(), "sub/deep.xml");
    EXPECT_EQ(ReadAll(media->Open(info, 0)), "<deep/>");
    EXPECT_TRUE(media->GetFileInfo("missing.txt").IsNull());
    EXPECT_TRUE(media->Open("missing.txt", 0).IsNull());
}

TEST_F(OrvoArchiveTest, WritingCreatesLowerCaseFilesInFoldersOnly) {
    m_dir.MakeFolder("out");
    PackBuilder pack;
    pack.Add("a.txt", ToBytes("a"));
    m_dir.Write("pk.ovp", pack.Build());
    OrvoArchive* out = Archives().Open(At("out"));
    // Mode 1 creates the file, and its name is written to disk in lower case.
    OrvoDataStreamPtr stream = out->Open("New.TXT", 1);
    ASSERT_FALSE(stream.IsNull());
    EXPECT_EQ(stream->Write("made", 4), 4u);
    // Releasing the stream closes the file, so the bytes are on disk before they are read back.
    stream.SetNull();
    EXPECT_EQ(orvotest::ReadFileBytes(m_dir / "out/new.txt"), ToBytes("made"));
    // Mode 2 keeps what is there and writes after it, so "made" becomes "made!".
    stream = out->Open("new.txt", 2);
    stream->Write("!", 1);
    stream.SetNull();
    EXPECT_EQ(orvotest::ReadFileBytes(m_dir / "out/new.txt"), ToBytes("made!"));

    OrvoArchive* packed = Archives().Open(At("pk"));
    ASSERT_NE(packed, nullptr);
    // Cleared so that the message checked below can only come from the attempt to write to the
    // pack.
    m_reports.Clear();
    EXPECT_TRUE(packed->Open("a.txt", 2).IsNull());
    EXPECT_TRUE(m_reports.Contains("Packet File Can't Be Written"));
}

TEST_F(OrvoArchiveTest, PathsCannotLeaveTheFolder) {
    // Lies right beside the opened folder, where a path that climbs one level would reach it.
    m_dir.Write("secret.txt", "secret");
    m_dir.Write("media/ok.txt", "ok");
    OrvoArchive* media = Archives().Open(At("media"));
    // Four ways out: straight up, down one level and up two, with a backslash, and from the root
    // of the file system. Each is tried as a lookup, a read and a write.
    for (const char* path : {"../secret.txt", "sub/../../secret.txt", "..\\secret.txt", "/etc/hostname"}) {
        // Cleared on each round, so every path has to cause its own report.
        m_reports.Clear();
        EXPECT_TRUE(media->GetFileInfo(path).IsNull()) << path;
        EXPECT_TRUE(media->Open(path, 0).IsNull()) << path;
        EXPECT_TRUE(media->Open(path, 1).IsNull()) << path;
        EXPECT_TRUE(m_reports.Contains("Path leaves its archive")) << path;
    }
    // The refused writes must not have emptied or replaced the file either.
    EXPECT_EQ(orvotest::ReadFileBytes(m_dir / "secret.txt"), ToBytes("secret"));
    EXPECT_FALSE(media->GetFileInfo("ok.txt").IsNull());
}

// Packs and zips below folders with capitals: the children are named in lower case like every
// archive, and their files open by path in any letter case, as loose files do.
TEST_F(OrvoArchiveTest, ChildArchivesInFoldersWithCapitalsOpenByPathInAnyCase) {
    PackBuilder pack;
    pack.Add("x.ovm", ToBytes("model"));
    ZipBuilder zip;
    zip.Add("y.ovm", ToBytes("prop"));
    m_dir.Write("media/Models/Chars.ovp", pack.Build());
    m_dir.Write("media/Models/More/Props.zip", zip.Build());
    OrvoArchive* media = Archives().Open(At("media"));
    ASSERT_NE(media, nullptr);
    std::vector<std::string> children;
    for (OrvoArchive* child : media->GetChildren()) children.push_back(child->GetName().c_str());
    // Sorted because the order in which the folder finds its children is not part of what is
    // tested.
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children,
              std::vector<std::string>({m_dir / "media/models/chars", m_dir / "media/models/more/props"}));
    EXPECT_EQ(Sorted(media->List(true)), std::vector<std::string>({"x.ovm", "y.ovm"}));
    // Covers a pack directly under a capitalised folder and a zip one folder deeper, each asked
    // for in lower case and in mixed case.
    const struct {
        const char* path;
        const char* content;
    } cases[] = {{"models/chars/x.ovm", "model"},
                 {"Models/Chars/X.OVM", "model"},
                 {"models/more/props/y.ovm", "prop"},
                 {"MODELS/More/props/Y.ovm", "prop"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(media->GetFileInfo(c.path).IsNull()) << c.path;
        EXPECT_EQ(ReadAll(media->Open(c.path, 0)), c.content) << c.path;
    }
    // The child is the archive the manager hands out for its path.
    OrvoArchive* chars = Archives().Open(At("media/Models/Chars"));
    EXPECT_NE(std::find(media->GetChildren().begin(), media->GetChildren().end(), chars),
              media->GetChildren().end());
    // Gives back the use that the Open above took; the folder goes on holding the child.
    Archives().Close(chars);
}

// Two folders whose names differ only in case, as "Build" beside "build": the one spelled
// exactly is opened, as a folder and through a pack, and a spelling of neither finds one.
TEST_F(OrvoArchiveTest, TheExactlySpelledFolderWinsOverOneThatDiffersInCase) {
    for (const std::string folder : {"Build", "build"}) {
        // Each file contains the name of its own folder, so the text read back tells which of the
        // two was opened. Both folders can exist side by side only on a file system that
        // distinguishes case.
        m_dir.Write(folder + "/data/which.txt", folder);
        PackBuilder pack;
        pack.Add("which.txt", ToBytes(folder));
        m_dir.Write(folder + "/packed.ovp", pack.Build());
    }
    for (const std::string folder : {"Build", "build"}) {
        SCOPED_TRACE(folder);
        OrvoArchive* data = Archives().Open(At(folder + "/data"));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(ReadAll(data->Open("which.txt", 0)), folder);
        // Closed before the next round, so the other spelling is opened afresh and does not meet
        // an archive still in use.
        Archives().Close(data);
        OrvoArchive* packed = Archives().Open(At(folder + "/packed"));
        ASSERT_NE(packed, nullptr);
        EXPECT_EQ(ReadAll(packed->Open("which.txt", 0)), folder);
        Archives().Close(packed);
    }
    // This spelling matches neither folder exactly, so either may be chosen, and the test asks
    // only that some content is found.
    OrvoArchive* either = Archives().Open(At("BUILD/data"));
    ASSERT_NE(either, nullptr);
    EXPECT_FALSE(ReadAll(either->Open("which.txt", 0)).empty());
    Archives().Close(either);
}

TEST_F(OrvoArchiveTest, DamagedChildArchiveIsReportedAndKeptEmpty) {
    // Plain text under both suffixes, so each reader meets a file that is not in its format.
    m_dir.Write("media/broken.ovp", "not a pack");
    m_dir.Write("media/broken2.zip", "not a zip either");
    m_dir.Write("media/ok.txt", "ok");
    OrvoArchive* media = Archives().Open(At("media"));
    ASSERT_NE(media, nullptr);
    // A damaged pack or zip still opens, as an empty archive, so the folder keeps it as an
    // empty child; its reader reports the damage. Only a child that does not open at all is
    // left out (with "Load Ovp File ... Failed!").
    ASSERT_EQ(media->GetChildren().size(), 2u);
    std::vector<std::string> children;
    for (OrvoArchive* child : media->GetChildren()) {
        children.push_back(child->GetName().c_str());
        // The child is present but has nothing to list, so code walking the children needs no
        // special case for a damaged one.
        EXPECT_TRUE(child->List(true)->empty()) << child->GetName().c_str();
    }
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, std::vector<std::string>({(m_dir / "media/broken"), (m_dir / "media/broken2")}));
    // The damaged neighbours must not keep the loose file from being listed.
    EXPECT_EQ(Sorted(media->List(true)), std::vector<std::string>({"ok.txt"}));
    EXPECT_TRUE(m_reports.Contains("is not a ovp file or error format!"));
    EXPECT_TRUE(m_reports.Contains("is not a zip file or error format!"));
    EXPECT_FALSE(m_reports.Contains("Failed!"));
}

}  // namespace

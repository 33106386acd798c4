/*
 * Exercises the file layer on real files in a temporary folder: streams, whole-file reads, path
 * helpers, atomic saves, folder listings and the folder dialog. Wide builds the UTF-16 path that
 * the tested functions take, and Native the byte path for direct system calls, so results are
 * checked by a road that does not depend on the code under test. Within a test the steps build on
 * each other, since stream positions, error flags and files on disk carry over from one check to
 * the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "core/files/file_enum.h"
#include "core/files/file_read.h"
#include "core/files/file_seek.h"
#include "core/files/file_system.h"
#include "core/dialog/folder_dialog.h"
#include "platform/folder_picker.h"
#include "temp_folder.h"

namespace vuvo {
namespace {

using FileTest = TempFolderTest;

TEST_F(FileTest, SeekFlagsAndPosition) {
    CFileSeek f;
    // A stream that was never opened reports both errors, so the flags can be tested without
    // asking first whether an open succeeded.
    EXPECT_TRUE(f.ReadError());
    EXPECT_TRUE(f.WriteError());
    char c;
    EXPECT_FALSE(f.Read(&c, 1));
    EXPECT_FALSE(f.Seek(1));

    ASSERT_TRUE(f.OpenWrite(Wide("a.bin")));
    EXPECT_FALSE(f.WriteError());
    EXPECT_TRUE(f.ReadError());
    // Writes the low three bytes, lowest first: 78 56 34. The top byte 0x12 is dropped.
    EXPECT_TRUE(f.WriteNum(0x12345678, 3));
    // Counts outside 1 to 4 and empty writes return false but neither move the position nor set
    // the write error, as the checks below and after Close show.
    EXPECT_FALSE(f.WriteNum(1, 0));
    EXPECT_FALSE(f.WriteNum(1, 5));
    EXPECT_FALSE(f.Write("x", 0));
    EXPECT_EQ(f.Position(), 3u);
    // Pads with zeros up to the next multiple of 4: from 3 to 4 here, no move when already at 4,
    // and from 5 to 8 after the "z".
    f.AlignWrite(4);
    EXPECT_EQ(f.Position(), 4u);
    f.AlignWrite(4);
    EXPECT_EQ(f.Position(), 4u);
    EXPECT_TRUE(f.Write("z", 1));
    f.AlignWrite(4);
    EXPECT_EQ(f.Position(), 8u);
    f.Close();
    EXPECT_FALSE(f.WriteError());
    EXPECT_EQ(ReadBytes("a.bin"), std::string("\x78\x56\x34\0z\0\0\0", 8));

    ASSERT_TRUE(f.OpenRead(Wide("a.bin")));
    EXPECT_FALSE(f.ReadError());
    char buf[16];
    EXPECT_TRUE(f.Read(buf, 3));
    // Skips the padding byte that AlignWrite left at offset 3, so reader and writer must align at
    // the same places.
    f.AlignSeek(4);
    EXPECT_EQ(f.Position(), 4u);
    EXPECT_TRUE(f.Read(buf, 1));
    EXPECT_EQ(buf[0], 'z');
    EXPECT_FALSE(f.Read(buf, 10)) << "past the end";
    EXPECT_TRUE(f.ReadError());
    // The position was 5 in a file of 8 bytes, and 5 + 10 = 15, so after a failed read it no
    // longer tells where the data ends.
    EXPECT_EQ(f.Position(), 15u) << "grows by the requested count";
    EXPECT_TRUE(f.SeekSet());
    EXPECT_EQ(f.Position(), 0u);
    EXPECT_TRUE(f.ReadError()) << "sticky until the next OpenRead";
    EXPECT_FALSE(f.Write("x", 1)) << "a read stream takes no writes";
    EXPECT_TRUE(f.WriteError());
}

TEST_F(FileTest, OpenRefusesWhatIsNotARegularFile) {
    CFileSeek f;
    EXPECT_FALSE(f.OpenRead(Wide("")));
    EXPECT_FALSE(f.OpenRead(Wide("missing")));
    ASSERT_EQ(::mkfifo(Native("pipe").c_str(), 0600), 0);
    // A plain open of a pipe for reading waits until a writer appears, which would hang the
    // caller.
    EXPECT_FALSE(f.OpenRead(Wide("pipe"))) << "must not block on a pipe";
    EXPECT_FALSE(f.OpenWrite(Wide("pipe")));
    EXPECT_FALSE(f.OpenRead(Wide("a") + std::u16string(1, u'\0') + u"b")) << "a zero unit would cut the path";
}

TEST_F(FileTest, ReadAndWriteCopiesInPieces) {
    std::string data = "0123456789abcdefghij";
    WriteBytes("src.bin", data);
    CFileSeek src, dst;
    ASSERT_TRUE(src.OpenRead(Wide("src.bin")));
    ASSERT_TRUE(dst.OpenWrite(Wide("dst.bin")));
    char buffer[7];
    // 20 bytes through a buffer of 7 go as 7, 7 and 6. The last piece has to be shortened, as
    // asking for 7 would run past the end and set the read error checked below.
    CFileSeek::ReadAndWrite(dst, src, buffer, 7, 20);
    dst.Close();
    EXPECT_FALSE(src.ReadError());
    EXPECT_EQ(ReadBytes("dst.bin"), data);
}

TEST_F(FileTest, FileReadTakesOnlyCompleteFiles) {
    WriteBytes("data.bin", std::string("ab\0cd", 5));
    WriteBytes("empty.bin", "");
    CFileRead r;
    ASSERT_TRUE(r.Open(Wide("data.bin")));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Data()), r.Size()), std::string("ab\0cd", 5));
    // An empty file is refused, whereas OpenMem below accepts zero bytes.
    EXPECT_FALSE(r.Open(Wide("empty.bin")));
    EXPECT_FALSE(r.Open(Wide("missing.bin")));
    EXPECT_FALSE(r.Open(Wide("")));
    EXPECT_TRUE(r.OpenMem("xyz", 3));
    EXPECT_EQ(r.Size(), 3u);
    // The size has to be refused before any byte is copied, because the source is only a short
    // literal.
    EXPECT_FALSE(r.OpenMem("xyz", kFileReadMaxSize + 1));
    EXPECT_TRUE(r.OpenMem(nullptr, 0));
    EXPECT_EQ(r.Size(), 0u);
}

TEST_F(FileTest, FreeFunctions) {
    WriteBytes("f.txt", "12345");
    EXPECT_EQ(GetFileSize(Wide("f.txt")), 5u);
    EXPECT_EQ(GetFileSize(Wide("missing")), 0u);
    EXPECT_EQ(GetFileSize(Wide("")), 0u) << "a folder has no file size";
    EXPECT_TRUE(IsFileExists(Wide("f.txt")));
    // A folder counts as existing here too, so only IsFolderExists tells the two apart.
    EXPECT_TRUE(IsFileExists(Wide("config")));
    EXPECT_FALSE(IsFileExists(Wide("missing")));
    EXPECT_TRUE(IsFolderExists(Wide("config")));
    // A trailing delimiter makes the answer false, although MakeFolders below accepts one.
    EXPECT_FALSE(IsFolderExists(Wide("config/")));
    EXPECT_FALSE(IsFolderExists(Wide("f.txt")));

    EXPECT_TRUE(NCreateDir(Wide("new")));
    EXPECT_FALSE(NCreateDir(Wide("new")));
    // NCreateDir makes a single level and fails when the parent is absent; MakeFolders creates the
    // whole chain.
    EXPECT_FALSE(NCreateDir(Wide("a/b")));
    WriteBytes("new/x", "x");
    EXPECT_FALSE(NRemoveDir(Wide("new")));
    EXPECT_TRUE(NRemoveFile(Wide("new/x")));
    EXPECT_FALSE(NRemoveFile(Wide("new/x")));
    EXPECT_TRUE(NRemoveDir(Wide("new")));
    EXPECT_TRUE(MakeFolders(Wide("deep/er/still/")));
    EXPECT_TRUE(IsFolderExists(Wide("deep/er/still")));

    EXPECT_EQ(AddFolderDelimiter(u"/data"), u"/data/");
    EXPECT_EQ(AddFolderDelimiter(u"/data/"), u"/data/");
    EXPECT_EQ(AddFolderDelimiter(u"C:\\data\\"), u"C:\\data\\");
    // An empty path turns into the root folder, not into a relative one.
    EXPECT_EQ(AddFolderDelimiter(u""), u"/");
    EXPECT_EQ(NTempPath().back(), u'/');
    EXPECT_EQ(ConfigFolderPath(), Wide("config/"));
}

TEST_F(FileTest, SaveFileAtomicReplacesOrLeavesAlone) {
    WriteBytes("s.txt", "old");
    ::chmod(Native("s.txt").c_str(), 0640);
    ASSERT_TRUE(SaveFileAtomic(Wide("s.txt"), "new contents", 12));
    EXPECT_EQ(ReadBytes("s.txt"), "new contents");
    struct stat st;
    ASSERT_EQ(::stat(Native("s.txt").c_str(), &st), 0);
    // The mode set before the save has to survive it, even though the contents are replaced.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(SaveFileAtomic(Wide("missing/s.txt"), "x", 1));
    EXPECT_FALSE(SaveFileAtomic(Wide("config"), "x", 1)) << "never replaces a folder";
    EXPECT_TRUE(SaveFileAtomic(Wide("fresh.txt"), "", 0));
    EXPECT_EQ(ReadBytes("fresh.txt"), "");
    // Nothing is left behind beside the targets.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(root_)) entries += e.is_regular_file();
    // The two are s.txt and fresh.txt; the config folder is not a regular file, and a forgotten
    // temporary would raise the count.
    EXPECT_EQ(entries, 2);
}

// A document opened through a symbolic link is saved into the file the link names; the link stays a link
// and the file keeps its mode and owner. Both commit roads, over chains and relative links.
TEST_F(FileTest, SavesThroughALinkReplaceItsFinalTarget) {
    ::mkdir(Native("real").c_str(), 0755);
    // Only root may give a file to another owner, so ownership is set and checked only then.
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link name, what it names
        bool streamed;
    };
    const Case cases[] = {
        {"absolute link", {{"doc.pmp", Native("real/file.pmp")}}, false},
        {"relative link", {{"doc.pmp", "real/file.pmp"}}, true},
        {"chain", {{"doc.pmp", "mid.pmp"}, {"mid.pmp", "real/file.pmp"}}, false},
    };
    for (const Case& c : cases) {
        WriteBytes("real/file.pmp", "old picture");
        ::chmod(Native("real/file.pmp").c_str(), 0604);
        if (root) {
            ASSERT_EQ(::chown(Native("real/file.pmp").c_str(), 65534, 65534), 0);
        }
        for (const auto& [link, to] : c.links) {
            // The link stores the text as given, and a relative one is resolved from the folder
            // the link lies in.
            ASSERT_EQ(::symlink(to.c_str(), Native(link).c_str()), 0);
        }
        if (c.streamed) {
            std::u16string temp;
            ASSERT_TRUE(CreateSaveTemp(Wide("doc.pmp"), temp)) << c.name;
            // A rename works only within one file system, so the temporary must lie beside the
            // final target, which may be on another one than the link.
            EXPECT_EQ(temp.rfind(Wide("real/file.pmp"), 0), 0u) << c.name << ": the temporary lies beside the file";
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the commit.
            std::ofstream(unicode_to_utf8(temp), std::ios::binary) << "new picture";
            ASSERT_TRUE(CommitSaveTemp(temp, Wide("doc.pmp"))) << c.name;
        } else {
            ASSERT_TRUE(SaveFileAtomic(Wide("doc.pmp"), "new picture", 11)) << c.name;
        }
        EXPECT_EQ(ReadBytes("real/file.pmp"), "new picture") << c.name;
        for (const auto& [link, to] : c.links) {
            struct stat st;
            // lstat looks at the link itself; stat would follow it and hide that a link had been
            // replaced by a file.
            ASSERT_EQ(::lstat(Native(link).c_str(), &st), 0) << c.name;
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.name << ": " << link << " stays a link";
        }
        struct stat st;
        ASSERT_EQ(::stat(Native("real/file.pmp").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u) << c.name;
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u) << c.name;
        }
        // Frees the link names, as symlink fails on a name that exists and the next case uses
        // doc.pmp again.
        for (const auto& [link, to] : c.links) ::unlink(Native(link).c_str());
    }
    // A link that names nothing is no place to save to, and stays as it was.
    ASSERT_EQ(::symlink("real/missing.pmp", Native("dangling.pmp").c_str()), 0);
    EXPECT_FALSE(SaveFileAtomic(Wide("dangling.pmp"), "x", 1));
    std::u16string temp;
    EXPECT_FALSE(CreateSaveTemp(Wide("dangling.pmp"), temp));
    struct stat st;
    ASSERT_EQ(::lstat(Native("dangling.pmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(std::filesystem::exists(Native("real/missing.pmp")));
}

TEST_F(FileTest, FileEnumFiltersAndRecurses) {
    std::filesystem::create_directories(Native("list/b_sub/deeper"));
    for (const char* name :
         {"list/a.PNG", "list/c.png.bak", "list/d.png", "list/b_sub/x.png", "list/b_sub/deeper/y.png", "list/noext"})
        WriteBytes(name, "1");
    ::symlink(Native("list").c_str(), Native("list/b_sub/loop").c_str());

    CFileEnum e;
    e.ExtractAdd(u".png");
    EXPECT_TRUE(e.ExtractOk(u".png"));
    // The filter is kept as given and compared with the file's extension in lower case: ".png"
    // finds a.PNG, while a ".PNG" filter finds nothing, as the end of this test shows.
    EXPECT_FALSE(e.ExtractOk(u".PNG"));
    e.ListUp(Wide("list/"), false);
    ASSERT_EQ(e.Count(), 2);
    EXPECT_EQ(e.Filename(0), Wide("list/a.PNG"));
    EXPECT_EQ(e.Filename(1), Wide("list/d.png"));
    EXPECT_EQ(e.Filename(-1), u"");
    EXPECT_EQ(e.Filename(2), u"");

    // Clear drops the results but keeps the filter, since the next listing still leaves out
    // c.png.bak and noext.
    e.Clear();
    e.ListUp(Wide("list"), true);
    std::vector<std::u16string> got;
    for (int i = 0; i < e.Count(); ++i) got.push_back(e.Filename(i));
    EXPECT_EQ(got, (std::vector<std::u16string>{Wide("list/a.PNG"), Wide("list/b_sub/deeper/y.png"),
                                                Wide("list/b_sub/x.png"), Wide("list/d.png")}))
        << "a sub-folder's files come where the sub-folder does; the link back is not followed";

    CFileEnum all;
    all.ListUp(Wide("list/"), false);
    // Without a filter every regular file of the folder counts: a.PNG, c.png.bak, d.png and noext,
    // but not b_sub.
    EXPECT_EQ(all.Count(), 4);
    all.ListUp(Wide("missing/"), true);
    // A folder that cannot be listed adds nothing and leaves the earlier results in place.
    EXPECT_EQ(all.Count(), 4);

    CFileEnum upper;
    upper.ExtractAdd(u".PNG");
    upper.ListUp(Wide("list/"), true);
    EXPECT_EQ(upper.Count(), 0);
}

TEST_F(FileTest, FolderEnumAndNonUtf8Names) {
    std::filesystem::create_directories(Native("top/Beta"));
    std::filesystem::create_directories(Native("top/alpha"));
    WriteBytes("top/file", "");
    std::string latin1 = "top/caf\xE9.txt";  // not UTF-8
    WriteBytes(latin1, "raw");

    CFolderEnum f;
    f.ListUp(Wide("top"));
    ASSERT_EQ(f.Count(), 2);
    // The order ignores case; by byte value "Beta" would come before "alpha".
    EXPECT_EQ(f.Folder(0), Wide("top/alpha"));
    EXPECT_EQ(f.Folder(1), Wide("top/Beta"));
    EXPECT_EQ(f.Folder(2), u"");

    CFileEnum e;
    e.ExtractAdd(u".txt");
    e.ListUp(Wide("top/"), false);
    ASSERT_EQ(e.Count(), 1);
    CFileRead r;
    // The name went from bytes to UTF-16 and back, so the conversion must keep the odd byte E9 for
    // the open to find the file.
    ASSERT_TRUE(r.Open(e.Filename(0))) << "a listed name opens even when it is not UTF-8";
    EXPECT_EQ(r.Size(), 3u);
}

TEST(FolderDialog, HeadlessCancelsAndInstalledPickerAnswers) {
    CFolderDialog d;
    EXPECT_EQ(d.GetPath(nullptr), u"");
    std::string prompt;
    SetFolderPicker([&](void*, const std::string& p) {
        prompt = p;
        return std::string("/home/user/pictures");
    });
    // GetPath adds the closing delimiter that the picker's answer lacks.
    EXPECT_EQ(d.GetPath(nullptr), u"/home/user/pictures/");
    EXPECT_EQ(prompt, "フォルダを選択してください");
    // The picker holds a reference to the local prompt, so it must be removed before this test
    // returns.
    SetFolderPicker(nullptr);
    EXPECT_EQ(d.GetPath(nullptr), u"");
}

}  // namespace
}  // namespace vuvo

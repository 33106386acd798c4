/*
 * Checks a capped list of recent paths, the menu prefixes made for its entries, and which file
 * extensions can be loaded or saved. A list is bound to a config store by a maximum, a section and
 * a key stem, and each stored key is the stem followed by a position. Open fills the list from
 * those keys and Save writes it back, so the store tests plant keys first and look at the store
 * again after Save. The prefix and extension tests use neither a list nor a store.
 */
#include "ui/main/startup/recent_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/files/config_file.h"
#include "core/text/text_encoding.h"
#include "ui/main/files/file_types.h"

namespace vuvo {
namespace {

std::u16string RecentPath(int i) { return utf8_to_unicode("/pictures/page" + std::to_string(i) + ".pmp"); }

TEST(RecentFiles, AddMovesAndDrops) {
    CConfigFile store;
    CMRU list;
    list.Initialize(&store, 16, "Config", "MRUFiles");
    EXPECT_FALSE(list.Add(u""));
    // Seventeen adds into a list of 16 push out path 0: path 16 ends at position 0 and path 1 at
    // position 15.
    for (int i = 0; i < 17; ++i) EXPECT_TRUE(list.Add(RecentPath(i)));
    EXPECT_EQ(list.Count(), 16);
    EXPECT_EQ(list.Entry(0), RecentPath(16));
    EXPECT_EQ(list.Entry(15), RecentPath(1));  // the oldest fell off
    EXPECT_FALSE(list.Exists(RecentPath(0)));
    EXPECT_FALSE(list.Add(RecentPath(5)));  // listed already: to the front, count unchanged
    EXPECT_EQ(list.Entry(0), RecentPath(5));
    EXPECT_EQ(list.Entry(1), RecentPath(16));
    EXPECT_EQ(list.Count(), 16);
    EXPECT_TRUE(list.Add(u"/pictures/PAGE5.pmp"));  // case counts
    // A full list has positions 0 to 15, so 16 is one too far and -1 one too few; both are refused
    // and leave the order alone.
    EXPECT_FALSE(list.Top(16));
    EXPECT_FALSE(list.Top(-1));
    // Drops the PAGE5 entry, so path 5 moves back up to the front. Fifteen entries remain, which
    // makes position 15 the first past the end, and reading it gives an empty string.
    list.Remove(0);
    EXPECT_EQ(list.Entry(0), RecentPath(5));
    EXPECT_EQ(list.Count(), 15);
    EXPECT_EQ(list.Entry(15), u"");
}

TEST(RecentFiles, StoreRoundTripKeepsDistinctValuesInKeyOrder) {
    CConfigFile store;
    // Key 1 is left out and key 2 repeats key 0. Neither ends the reading: the gap and the repeat
    // are passed over and key 3 still becomes entry 1.
    ConfigSetStrN(store, "Config", "MRUFiles0", u"/a.pmp");
    ConfigSetStrN(store, "Config", "MRUFiles2", u"/a.pmp");
    ConfigSetStrN(store, "Config", "MRUFiles3", u"/b.png");
    ConfigSetNum(store, "Config", "MRUFiles4", 7);  // another kind counts as missing
    // With a maximum of 16 the keys run from 0 to 15, so this one is not read.
    ConfigSetStrN(store, "Config", "MRUFiles16", u"/beyond.png");
    CMRU list;
    list.Initialize(&store, 16, "Config", "MRUFiles");
    list.Open();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Entry(0), u"/a.pmp");
    EXPECT_EQ(list.Entry(1), u"/b.png");
    list.Save();
    std::u16string value;
    ASSERT_TRUE(ConfigGetStrN(store, "Config", "MRUFiles1", value));
    EXPECT_EQ(value, u"/b.png");
    ASSERT_TRUE(ConfigGetStrN(store, "Config", "MRUFiles2", value));
    EXPECT_EQ(value, u"/a.pmp");  // keys past the count keep what they held

    CMRU folders;
    folders.Initialize(&store, 8, "Config", "MRUFolders");
    // Nine adds into a list of 8 drop /f0, which leaves /f1 as the oldest, at position 7.
    for (int i = 0; i < 9; ++i) folders.Add(utf8_to_unicode("/f" + std::to_string(i)));
    EXPECT_EQ(folders.Count(), 8);
    EXPECT_EQ(folders.Entry(7), u"/f1");
}

// The store keeps the list's maximum of keys: any past it goes when the list is stored, whatever it holds.
TEST(RecentFiles, KeysPastTheMaximumLeaveTheStore) {
    CConfigFile store;
    ConfigSetStrN(store, "Config", "MRUFiles15", u"/last.png");
    // The suffix is judged as a number: 016 counts as 16 despite its leading zero, and a number
    // too large for 32 bits still counts as past the maximum.
    for (const char* key : {"MRUFiles16", "MRUFiles99", "MRUFiles99999999999999", "MRUFiles016"})
        ConfigSetStrN(store, "Config", key, u"/beyond.png");
    ConfigSetStrN(store, "Config", "MRUFilesX", u"/other.png");
    ConfigSetStrN(store, "Config", "MRUFolders20", u"/folder");
    CMRU list;
    list.Initialize(&store, 16, "Config", "MRUFiles");
    list.Open();
    ASSERT_EQ(list.Count(), 1);
    list.Save();
    std::u16string value;
    for (const char* key : {"MRUFiles16", "MRUFiles99", "MRUFiles99999999999999", "MRUFiles016"})
        EXPECT_FALSE(ConfigGetStrN(store, "Config", key, value)) << key;
    // The single entry was read from key 15 and is written to key 0. Key 15 lies past the count
    // but within the maximum, so it stays, as does a key whose suffix is no number.
    EXPECT_TRUE(ConfigGetStrN(store, "Config", "MRUFiles0", value));
    EXPECT_TRUE(ConfigGetStrN(store, "Config", "MRUFiles15", value));
    EXPECT_TRUE(ConfigGetStrN(store, "Config", "MRUFilesX", value));
    EXPECT_TRUE(ConfigGetStrN(store, "Config", "MRUFolders20", value)) << "another list's key";
}

TEST(RecentFiles, MenuPrefixes) {
    // The accelerators follow the keyboard: 1 to 9, then 0 for the tenth entry, then the letter
    // row from q to y.
    const char16_t* expected[16] = {u"&1  ", u"&2  ", u"&3  ", u"&4  ", u"&5  ", u"&6  ", u"&7  ", u"&8  ",
                                    u"&9  ", u"&0  ", u"&q  ", u"&w  ", u"&e  ", u"&r  ", u"&t  ", u"&y  "};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(RecentFilePrefix(i), expected[i]) << i;
    EXPECT_EQ(RecentFilePrefix(16), u"");
    EXPECT_EQ(RecentFolderPrefix(0), u"&1  ");
    EXPECT_EQ(RecentFolderPrefix(7), u"&8  ");
}

TEST(FileTypes, LoadableAndSavableExtensions) {
    struct Case {
        const char16_t* ext;
        bool loadable;
        bool savable;
    };
    // The match is exact: the leading dot is required and upper case fails. The .rvl and .pmps
    // rows can be loaded but not saved, and .pmibin, the second half of a .pmi pair, is neither by
    // itself.
    for (const Case& c : {Case{u".jpg", true, true}, Case{u".jpeg", true, true}, Case{u".png", true, true},
                          Case{u".tif", true, true}, Case{u".tiff", true, true}, Case{u".bmp", true, true},
                          Case{u".rvl", true, false}, Case{u".pmp", true, true}, Case{u".pmi", true, true},
                          Case{u".pmibin", false, false}, Case{u".pmps", true, false}, Case{u".psd", true, true},
                          Case{u".PNG", false, false}, Case{u"png", false, false}, Case{u"", false, false}}) {
        EXPECT_EQ(IsLoadableExt(c.ext), c.loadable) << unicode_to_utf8(c.ext);
        EXPECT_EQ(IsSavableExt(c.ext), c.savable) << unicode_to_utf8(c.ext);
    }
}

}  // namespace
}  // namespace vuvo

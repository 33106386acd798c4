#include "ui/languages/own_texts.h"

namespace vuvo {
namespace {

constexpr MessageEntry kOwnStrEntries[] = {
    {kOwnConfigFolderFailed,
     {u"設定フォルダを作成できません", u"Cannot create the settings folder.", u"无法创建设置文件夹"},
     false},
    {kOwnConfigUnreadable,
     {u"設定ファイルを読み込めませんでした。\n\n元のファイルは次の名前で保存しました",
      u"The settings file could not be read.\n\nThe original file was kept as",
      u"未能读取设置文件。\n\n原文件已另存为"},
     false},
    {kOwnSaveChangedOnDisk,
     {u"このファイルは開いた後に別のところで変更されています。\n\n上書き保存しますか？",
      u"The file was changed elsewhere since it was opened here.\n\nOverwrite it?",
      u"此文件在打开后已被其他程序修改。\n\n是否覆盖保存？"},
     false},
};

}  // namespace

const MessageTable kOwnStr = {"OwnStr", kOwnStrEntries};

std::u16string OwnStr(int index) { return LookupText(kOwnStr, index); }

}  // namespace vuvo

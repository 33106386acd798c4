/*
 * Holds the wording of the program's own messages in three languages and serves it by number. A
 * caller passes one of the kOwn constants to OwnStr, which looks it up in the constant table built
 * here. Details such as a folder or a path are not part of the wording: the texts have no
 * placeholders, and the caller adds the detail after them.
 */
#include "ui/languages/own_texts.h"

namespace vuvo {
namespace {

// Entries carry their number because the numbers have gaps: kOwnSaveChangedOnDisk is 10 yet stands
// third, so a position in this array is not an index. The texts of an entry run Japanese, English,
// Chinese, and swapping two would show the wrong language without any compile error. Where a
// detail follows the message, the wording must still read well with it added at the end, as in
// "The original file was kept as".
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
    {kOwnLockFileRefused,
     {u"ロックファイルの名前に通常のファイルでないもの (リンク) があるため、ロックせずに開きました",
      u"Something other than a plain file (a link) stands at the lock file's name; the document is open without a lock.",
      u"锁定文件的名称处不是普通文件 (链接)，文档已在未锁定的状态下打开"},
     false},
    {kOwnConfigFolderOpened,
     {u"設定フォルダは他のユーザーも書き込める状態でした。自分だけが使えるように変更しました。中のファイルを確認してください",
      u"The settings folder was writable by other users. It is now private to you; check the files in it.",
      u"设置文件夹曾可被其他用户写入。现已改为仅限本人使用，请检查其中的文件"},
     false},
    {kOwnInstanceFolderForeign,
     {u"起動の確認に使うフォルダが別のユーザーのものです。起動を中止します",
      u"The folder that keeps one instance running belongs to another user. The program does not start.",
      u"用于确认启动的文件夹属于其他用户。已取消启动"},
     false},
    {kOwnInstanceAlone,
     {u"起動の確認に使うフォルダを作成できません。二重起動の確認なしで起動します",
      u"Cannot create the folder that keeps one instance running. This start runs on its own.",
      u"无法创建用于确认启动的文件夹。将在不确认重复启动的情况下启动"},
     false},
    {kOwnTabletMissing,
     {u"ペンタブレットは接続されていません (QInputDevice: Stylus, Airbrush, Puck)",
      u"Pen Tablet is not connected (QInputDevice: Stylus, Airbrush, Puck)",
      u"未连接数位板 (QInputDevice: Stylus, Airbrush, Puck)"},
     false},
    {kOwnNoPrinter,
     {u"プリンタがインストールされていません。PDF ファイルに印刷します",
      u"No printer is installed. The document is printed to a PDF file.", u"未安装打印机。将打印到 PDF 文件"},
     false},
    {kOwnPaletteUnreadable,
     {u"パレットファイルを読み込めませんでした。\n\n元のファイルは次の名前で保存しました",
      u"A palette file could not be read.\n\nThe original file was kept as", u"未能读取调色板文件。\n\n原文件已另存为"},
     false},
    {kOwnObjectExportFailed,
     {u"ファイルを書き出せませんでした", u"The file could not be written", u"未能写入文件"},
     false},
    {kOwnBrushListUnreadable,
     {u"ブラシファイルを読み込めませんでした。\n\n元のファイルは次の名前で保存しました",
      u"The brush list file could not be read.\n\nThe original file was kept as", u"未能读取画笔列表文件。\n\n原文件已另存为"},
     false},
    {kOwnBrushListSaveFailed,
     {u"ブラシファイルを保存できませんでした", u"The brush list could not be saved.", u"未能保存画笔列表"},
     false},
    {kOwnLayerImportFailed,
     {u"レイヤーを読み込めませんでした", u"The layers could not be imported", u"未能导入图层"},
     false},
    {kOwnProjectExportFailed,
     {u"次のページを書き出せませんでした", u"These pages could not be exported:", u"未能导出以下页面"},
     false},
};

}  // namespace

// Has external linkage only through the extern declaration in the header, which lets tests reach
// it; the entries themselves stay private to this source. Being constexpr, they are ready before
// any run-time initialisation.
const MessageTable kOwnStr = {"OwnStr", kOwnStrEntries};

// Same path as the windows' functions: an index without an entry gives the empty text, not an
// error.
std::u16string OwnStr(int index) { return LookupText(kOwnStr, index); }

}  // namespace vuvo

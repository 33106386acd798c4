// The texts of the 35 message tables: index, Japanese, English, simplified Chinese. Kept exactly as
// written, trailing blanks and all; a line break is one LF.
#include "ui/languages/message_table_data.h"

namespace vuvo {
namespace {

// The indices start at 4 and jump from 6 to 12 and from 48 to 50. A lookup of 49 lands on entry
// 50, fails the index comparison and gives the empty text. New entries must keep the ascending
// order, because LookupText searches by halving and could miss an entry that is out of place. The
// ampersand in entries 4, 5, 26, 27 and 48 marks the menu letter after it; the English texts of 4,
// 5 and 27 carry none.
constexpr MessageEntry kMainStrEntries[] = {
    {4, {u"ウィンドウを一時的に隠す(&T)", u"Hide Windows Temporary", u"隐藏面板(&T)"}, false},
    {5, {u"隠したウィンドウを戻す(&T)", u"Restore Hidden Windows", u"显示面板(&T)"}, false},
    {6, {u"ファイルは他のユーザーにロックされています。\n作業を続けますか？", u"The file is locked by other user. \n Continue?", u"文件被其他用户锁定了。\n您确定要继续吗?"}, false},
    {12, {u"見つからないページがありますが、続行しますか？", u"There is a page that cannot be found. Proceed anyway?", u"找不到一些页面，您确定要继续吗?"}, false},
    {13, {u"続行するとページのリンクが外されます", u"A link will be removed if you continue.", u"继续将移除这些页面的链接"}, false},
    {14, {u"投稿用", u"Pro Didud", u"投稿漫画"}, false},
    {15, {u"同人誌用", u"Doujin Didud", u"同人志漫画"}, false},
    {16, {u"投稿用 (見開き)", u"Pro Didud (2-Page Spread)", u"投稿漫画(跨页)"}, false},
    {17, {u"同人誌用 (見開き)", u"Doujin Didud (2-Page Spread)", u"同人志漫画(跨页)"}, false},
    {18, {u"クリップボードから作成", u"From Clipboard", u"从剪贴板创建"}, false},
    {19, {u"未対応の色モードです", u"Unsupported color mode", u"不支持的颜色模式"}, false},
    {20, {u"非対応の拡張子です", u"Unsupported filename extension", u"不支持的扩展名"}, false},
    {21, {u"色情報を無視しますか？ (省メモリ化)\n\n白が透明として扱われます", u"Ignore the color information? (memory saving mode)\n\n White will be treated as transparent.", u"确定要忽略颜色信息吗?(节省内存模式)\n\n白色将被当初透明"}, false},
    {22, {u"タブレットを初期化しました", u"Pen Tablet have been initialized", u"已初始化数位板"}, false},
    {23, {u"ペンタブレットは接続されていません (wintab32.dll)", u"Pen Tablet is not connected (wintab32.dll)", u"未连接数位板 (wintab32.dll)"}, false},
    {24, {u"ペンタブレット情報", u"Pen Tablet Information", u"数位板信息"}, false},
    {25, {u"ペンが認識されていません", u"Pen is not recognized", u"无法识别笔"}, false},
    {26, {u"変形(&T)", u"&Transform", u"变换(&T)"}, false},
    {27, {u"変形の適用(&T)", u"Apply Transform", u"应用变换(&T)"}, false},
    {28, {u"変形を適用しますか？", u"Apply Transform?", u"确定要应用变换吗?"}, false},
    {29, {u"ウィンドウ位置を初期化しますか？", u"Are you sure you want to initialize the window position?", u"确定要初始化面板位置吗?"}, false},
    {30, {u"以下のフォントが存在しません", u"The following font does not exist", u"找不到下列的字体"}, false},
    {31, {u"背景", u"Background", u"背景"}, false},
    {32, {u"ファイルが存在しません", u"File does not exist", u"文件不存在"}, false},
    {33, {u"既に開いていますがよろしいですか？", u"It is alreay opened. Proceed?", u"已经被打开，确定要继续?"}, false},
    {34, {u"ファイルの読み込みに失敗しました", u"Failed to read the file", u"未能读取文件"}, false},
    {35, {u"プロジェクトの新規作成", u"New Project", u"新建项目"}, false},
    {36, {u"既存のプロジェクトがあるフォルダには作成できません", u"Cannot be created in a folder that contains an existed project.", u"无法创建在现已存在项目的文件夹"}, false},
    {37, {u"Ctrl+レイヤー", u"Ctrl+Layer", u"Ctrl+图层"}, false},
    {38, {u"Ctrl+Shift+レイヤー", u"Ctrl+Shift+Layer", u"Ctrl+Shift+图层"}, false},
    {39, {u"未設定", u"No Settings", u"未设置"}, false},
    {40, {u"プロジェクト", u"Project", u"项目"}, false},
    {41, {u"画像ファイル", u"Image File", u"图像文件"}, false},
    {42, {u"XML パートが見つかりません", u"XML part not found", u"找不到 XML 部件"}, false},
    {43, {u"BINARY パートが見つかりません", u"BINARY part not found", u"找不到二进制部件"}, false},
    {44, {u"広範囲に処理しますが、よろしいですか？", u"Proceed to apply in a large range?", u"确定要应用到这么大的范围吗?"}, false},
    {45, {u"ファイルが既に存在しています", u"File is already exists", u"文件已存在"}, false},
    {46, {u"ファイルの保存に失敗しました\n\n(別名で保存できる可能性があります)", u"Failed to save the file", u"未能保存文件\n\n(可尝试用另存为)"}, false},
    {47, {u"言語を切り替えるため、アプリケーションを一旦終了します。終了後、アプリケーションを立ち上げ直してください。", u"In order to update the language setting, the program will be closed.  Please restart the program after closing.", u"为了转换语言，需先关闭应用软件。结束后，请重新启动应用软件"}, false},
    {48, {u"メッシュ変形(&H)", u"Mes&h Transform", u"网格变换(&H)"}, false},
    {50, {u"自動保存中...", u"Auto Saving...", u"正在自动保存..."}, false},
    {51, {u"自動保存完了", u"Auto Save Done", u"自动保存完毕"}, false},
    {52, {u"自動保存を無効にしました (メモリ不足)\n\nアプリケーションの安定性が著しく低下しています", u"Auto Save Disabled (Insufficient Memory)\n\nThe stability of the application is significantly reduced", u"已禁用自动保存(内存不足)\n\n应用程序的稳定性会显著下降"}, false},
    {53, {u"自動保存されている画像を復旧しますか？", u"Recover Auto Saved Image?", u"要将已经自动保存的图像恢复原状吗?"}, false},
};

// Entry 6 starts with a blank in each language so that it can follow another text directly.
// Entries 10 and 20 hold the same words under two indices, one ahead of the snap kinds 11 to 17
// and one ahead of the grid and ruler choices 21 to 23, so a change of wording concerns both.
// Indices 7 to 9 have no entry: a lookup of 7 stops at 10 and gives the empty text.
constexpr MessageEntry kChildStrEntries[] = {
    {0, {u"ラスタライズ用のメモリが足りません", u"Insufficient memory to rasterize.", u"内存不足以处理栅格化"}, false},
    {1, {u"このファイル形式は上書き保存できません", u"This file format cannot be overwritten.", u"无法覆盖保存该文件格式"}, false},
    {2, {u"レイヤー統合状態で保存されますがよろしいですか？", u"Proceed to save a file with merged layers condition?", u"确定要在保存之前合并图层吗?"}, false},
    {3, {u"バックアップに失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n\n可能性があります", u"Failed to backup.\n\nDisk capacity may be insufficient, or a disk may be write-protected.", u"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入"}, false},
    {4, {u"保存に失敗しました\n\n- ディスク容量が不足している\n- ディスクが書き込み禁止になっている\n- ファイル名が不正である\n\n可能性があります", u"Failed to save.\n\nDisk capacity may be insufficient, a disk may be write-protected, or a file name may be improper.", u"未能保存，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入\n- 文件名错误"}, false},
    {5, {u"閉じる前に保存しますか？", u"Save before closing?", u"要在关闭之前保存吗?"}, false},
    {6, {u" (反転)", u" (Invert)", u" (翻转)"}, false},
    {10, {u"スナップしない", u"Snap Off", u"关闭对齐"}, false},
    {11, {u"平行にスナップ", u"Parallel Snap", u"对齐到平行"}, false},
    {12, {u"縦横にスナップ", u"Crisscross Snap", u"对齐到纵横"}, false},
    {13, {u"消失点スナップ", u"Vanishing Point Snap", u"对齐到消失点"}, false},
    {14, {u"放射状にスナップ", u"Radial Snap", u"对齐到放射线"}, false},
    {15, {u"同心円にスナップ", u"Circle Snap", u"对齐到同心圆"}, false},
    {16, {u"曲線にスナップ", u"Curve Snap", u"对齐到曲线"}, false},
    {17, {u"3Dパースにスナップ", u"3D Snap", u"对齐到 3D 透视"}, false},
    {18, {u"スナップの方向を指定", u"Snap Direction", u"指定对齐方向"}, false},
    {19, {u"スナップの中心をここに設定", u"Set Snap Center", u"设置对齐的中心点"}, false},
    {20, {u"スナップしない", u"Snap Off", u"关闭对齐"}, false},
    {21, {u"グリッドでスナップ", u"Grid Snap", u"对齐到网格"}, false},
    {22, {u"ルーラーでスナップ (cm)", u"Ruler Snap (cm)", u"对齐到标尺(cm)"}, false},
    {23, {u"ルーラーでスナップ (mm)", u"Ruler Snap (mm)", u"对齐到标尺(mm)"}, false},
    {24, {u"曲線スナップの回転中心をここに設定", u"Set Center of Curve Snap", u"将曲线尺的旋转中心设置于此"}, false},
    {25, {u"曲線スナップの回転中心を解除", u"Clear Center of Curve Snap", u"解除曲线尺的旋转中心"}, false},
    {26, {u"曲線スナップの全長を固定", u"Fix Length of Curve Snap", u"固定曲线尺的长度"}, false},
    {27, {u"コマを横に分割", u"Divide Frame Row", u"横向分割格子"}, false},
    {28, {u"コマを縦に分割", u"Divide Frame Column", u"纵向分割格子"}, false},
    {29, {u"コマを分割...", u"Divide Frame...", u"分割格子..."}, false},
    {30, {u"選択領域の回転・拡縮・移動 (頂点をCtrl ドラッグで自由変形)", u"Transform Image (Apply Free Transform by moving a vertex while holding down the Ctrl key.)", u"旋转、缩放和移动选区图像(按住 Ctrl 并拖动顶点可自由变换)"}, false},
    {31, {u"パース補正", u"Perspective", u"修正透视"}, false},
    {32, {u"フィルタリング", u"Filtering", u"筛选"}, false},
    {33, {u"適用", u"Apply", u"应用"}, false},
    {34, {u"キャンセル", u"Cancel", u"取消"}, false},
    {35, {u"ニアレストネイバー", u"Nearest neighbor", u"最邻近"}, false},
    {36, {u"バイリニア (滑らか)", u"Bilinear (Smooth)", u"两次线性 (平滑)"}, false},
    {37, {u"バイキュービック (シャープ)", u"Bicubic (Sharp)", u"两次立方 (锐利)"}, false},
    {38, {u"縦分割", u"Column", u"纵分割"}, false},
    {39, {u"横分割", u"Row", u"横分割"}, false},
    {40, {u"移動と回転のロック", u"Locking Movement and Rotation", u"锁定移动和旋转"}, false},
};

// Entries 0, 1 and 3 to 6 carry the marker %0, which LookupText returns untouched, so the text has
// to pass through ReplacedText before it is shown. With "Sketch" as the first parameter, entry 0
// becomes "Convert Sketch to 1bpp layer?" in English. A translation may move the marker to where
// its grammar wants it, but dropping it would lose the name. Entries 2 and 7 have no marker and
// come out of the replacement as they are.
constexpr MessageEntry kLayerStrEntries[] = {
    {0, {u"%0 を 1bppレイヤーに変換しますか？", u"Convert %0 to 1bpp layer?", u"确定要将 %0 转换为 1bpp 图层吗?"}, false},
    {1, {u"%0 を 8bppレイヤーに変換しますか？", u"Convert %0 to 8bpp layer?", u"确定要将 %0 转换为 8bpp 图层吗?"}, false},
    {2, {u"レイヤーカラーを透明度に適用しますか？", u"Apply the layer color to the opacity level?", u"确定要将透明度应用到图层颜色吗?"}, false},
    {3, {u"%0 を 32bppレイヤーに変換しますか？", u"Convert %0 to 32bpp layer?", u"确定要将 %0 转换为 32bpp 图层吗?"}, false},
    {4, {u"%0 の透過部分を不透明化しますか？", u"Opacify the transparent area of %0?", u"确定要将 %0 的透明区域不透明化吗?"}, false},
    {5, {u"%0 を前景色で主線に変換 (輝度->透明度化) しますか？", u"Convert %0 into the foreground color as a main line (brightness->opacity)?", u"确定要用前景色将 %0 转换为墨线(亮度->透明度)吗?"}, false},
    {6, {u"%0 のハーフトーンを定着させますか？", u"Stabilize the halftone of %0?", u"确定要将网点应用到 %0 吗?"}, false},
    {7, {u"レイヤーを削除しますが、よろしいですか？", u"Proceed to delete the layer?", u"确定要删除下列图层吗?"}, false},
};

// Two runs of indices: 0 to 14 for option labels and 20 to 26 for the drawing shapes from freehand
// to curve. The numbers 15 to 19 between them give the empty text, so a loop from 0 to 26 would
// meet five blanks.
constexpr MessageEntry kControlStrEntries[] = {
    {0, {u"コピー", u"Copy", u"仿制图章"}, false},
    {1, {u"パターン", u"Pattern", u"图案图章"}, false},
    {2, {u"ソリッド", u"Solid", u"硬边"}, false},
    {3, {u"なめらか", u"Soft", u"柔和"}, false},
    {4, {u"ディザ合成", u"Dither", u"仿色"}, false},
    {5, {u"統合画像", u"Merged", u"拼合图像"}, false},
    {6, {u"アクティブレイヤー", u"Active Layer", u"当前图层"}, false},
    {7, {u"線形", u"Linear", u"线性"}, false},
    {8, {u"円形", u"Circle", u"径向"}, false},
    {9, {u"円形２", u"Circle2", u"径向 2"}, false},
    {10, {u"クランプ", u"Clamp", u"固定"}, false},
    {11, {u"繰り返し", u"Repeat", u"重复"}, false},
    {12, {u"ミラー", u"Mirror", u"镜像"}, false},
    {13, {u"前景～背景", u"Fore/BG Color", u"前景色～背景色"}, false},
    {14, {u"前景色のみ", u"Fore Color", u"仅前景色"}, false},
    {20, {u"フリーハンド", u"Freehand", u"手绘"}, false},
    {21, {u"直線", u"Line", u"直线"}, false},
    {22, {u"折れ線", u"Polyline", u"折线"}, false},
    {23, {u"多角形", u"Polygon", u"多边形"}, false},
    {24, {u"矩形", u"Rectangle", u"矩形"}, false},
    {25, {u"楕円", u"Ellipse", u"椭圆"}, false},
    {26, {u"曲線", u"Curve", u"曲线"}, false},
};

// The indices run from 0 to 25 without a gap, so here an index is also the position in the array.
// The lookup still goes by the stored number, so a line moved without renumbering breaks the
// ascending order the search depends on.
constexpr MessageEntry kToolbarStrEntries[] = {
    {0, {u"ブラシ", u"Brush", u"画笔"}, false},
    {1, {u"消しゴム", u"Eraser", u"橡皮擦"}, false},
    {2, {u"ドットブラシ", u"Dot", u"点线"}, false},
    {3, {u"スタンプ", u"Stamp", u"图章"}, false},
    {4, {u"矩形描画", u"Fill Rect", u"矩形填充"}, false},
    {5, {u"楕円描画", u"Fill Ellipse", u"椭圆填充"}, false},
    {6, {u"多角形描画", u"Fill Polygon", u"多边形填充"}, false},
    {7, {u"ライン描画", u"Fill Line", u"折线"}, false},
    {8, {u"フレーム描画", u"Fill Frame", u"格子"}, false},
    {9, {u"矩形フレーム描画", u"Fill Frame Rect", u"矩形格子"}, false},
    {10, {u"オブジェクト操作", u"Object", u"对象操作"}, false},
    {11, {u"フレーム分割", u"Divide Frame", u"分割格子"}, false},
    {12, {u"塗りつぶし", u"Bucket", u"填充"}, false},
    {13, {u"グラデーション", u"Gradient", u"渐变"}, false},
    {14, {u"テキスト", u"Text", u"文本"}, false},
    {15, {u"移動", u"Move", u"移动"}, false},
    {16, {u"矩形選択", u"Select Rect", u"矩形选框"}, false},
    {17, {u"楕円選択", u"Select Ellipse", u"椭圆选框"}, false},
    {18, {u"多角形選択", u"Select Polygon", u"多边形选框"}, false},
    {19, {u"投げなわ選択", u"Lasso", u"套索"}, false},
    {20, {u"自動選択", u"Select Auto", u"魔棒"}, false},
    {21, {u"選択ペン", u"Select Pen", u"选择笔"}, false},
    {22, {u"スポイト", u"Eyedropper", u"吸管"}, false},
    {23, {u"定規", u"Ruler", u"标尺"}, false},
    {24, {u"手のひら", u"Hand", u"抓手"}, false},
    {25, {u"手のひら (回転)", u"Hand (Rotation)", u"抓手(旋转)"}, false},
};

// Even a single text has its own table, so that it is reached through LookupText and follows the
// interface language like the rest.
constexpr MessageEntry kPaletteStrEntries[] = {
    {0, {u"パレット", u"Palette", u"调色板"}, false},
};

// The colon is part of the text in each language; code that adds its own would show two.
constexpr MessageEntry kAlignStrEntries[] = {
    {0, {u"スナップ:", u"Snap:", u"对齐:"}, false},
};

// Entries 15 and 16 are file dialog filters: the part before the bar is shown, the part after it
// lists the patterns, so bar and patterns must stay alike in each language. Entry 16 also accepts
// *.jpeg, which its visible part does not list. Entry 13 ends in two line feeds, leaving an empty
// line before whatever is appended. Entry 24 has the English words in the Chinese slot too; as no
// other language steps in, an empty slot would show nothing. Indices 25 to 29 have no entry.
constexpr MessageEntry kBrushStrEntries[] = {
    {0, {u"ペン", u"Pen", u"钢笔"}, false},
    {1, {u"入り抜きペン", u"Pen (FadeIn/Out)", u"钢笔(出入锋)"}, false},
    {2, {u"鉛筆", u"Pencil", u"铅笔"}, false},
    {3, {u"エアブラシ", u"Airbrush", u"喷枪"}, false},
    {4, {u"水彩", u"Watercolor", u"水彩"}, false},
    {5, {u"ふちペン", u"EdgePen", u"描边笔"}, false},
    {6, {u"ぼかし", u"Blur", u"模糊"}, false},
    {7, {u"指先", u"Smudge", u"涂抹"}, false},
    {8, {u"消しゴム", u"Eraser", u"橡皮擦"}, false},
    {9, {u"広範囲に貼り付けますが、よろしいですか？", u"Proceed to paste in a large range?", u"确定要粘贴到这么大的范围吗?"}, false},
    {10, {u"ブラシを削除しますか？", u"Proceed to delete the brush?", u"确定要删除下列画笔吗?"}, false},
    {11, {u"移動先に同名のファイルが存在しています", u"The same file name exists.", u"移动目标位置已经存在同名文件"}, false},
    {12, {u"正しく動作しないスクリプトです", u"The script does not perform properly.", u"不能正常执行的脚本"}, false},
    {13, {u"上書きしますか？\n\n", u"Overwrite the file?\n\n", u"要替换它吗?\n\n"}, false},
    {14, {u"ファイル名が重複しています", u"The file name exists.", u"存在重名文件"}, false},
    {15, {u"ブラシスクリプト (*.bs)|*.bs", u"Brush Scrpt (*.bs)|*.bs", u"画笔脚本(*.bs)|*.bs"}, false},
    {16, {u"ブラシ画像 (*.bmp;*.png;*.jpg;*.pmp)|*.bmp;*.png;*.jpg;*.jpeg;*.pmp", u"Brush Image (*.bmp;*.png;*.jpg;*.pmp)|*.bmp;*.png;*.jpg;*.jpeg;*.pmp", u"画笔图像(*.bmp;*.png;*.jpg;*.pmp)|*.bmp;*.png;*.jpg;*.jpeg;*.pmp"}, false},
    {17, {u"ブラシ", u"Brush", u"画笔"}, false},
    {18, {u"パターン", u"Pattern", u"图案"}, false},
    {19, {u"ファイル名が重複しているため、追加できません", u"Because the file name is duplicated, it can not be added", u"无法添加，因为有重名文件"}, false},
    {20, {u"非対応のファイル形式です", u"Unsupported file format.", u"不支持的文件格式"}, false},
    {21, {u"パターンを削除しますか？", u"Delete the pattern?", u"确定要删除下列图案吗?"}, false},
    {22, {u"パターン形式", u"Pattern Format", u"图案格式"}, false},
    {23, {u"グループ", u"Group", u"组"}, false},
    {24, {u"画像サイズが大きすぎます", u"Image size is too large", u"Image size is too large"}, false},
    {30, {u"備中鍬", u"Bichu", u"钉耙"}, false},
    {31, {u"もこもこ", u"Fluffy", u"蓬松"}, false},
    {32, {u"カケアミ", u"Kakeami", u"手排线"}, false},
    {33, {u"マーカー", u"Marker", u"记号笔"}, false},
    {34, {u"Osage", u"Osage", u"双马尾"}, false},
    {35, {u"水玉", u"Polka dot", u"水珠"}, false},
    {36, {u"海藻", u"Seaweed", u"海藻"}, false},
    {37, {u"回転対称", u"Symmetry Rot", u"旋转对称"}, false},
    {38, {u"回転対称2", u"Symmetry Rot 2", u"旋转对称 2"}, false},
    {39, {u"左右対称", u"Symmetry", u"左右对称"}, false},
    {40, {u"とげ", u"Thorn", u"刺"}, false},
};

// Entry 1 offers the size reset and entry 0 reports it as done, so the two must not be swapped
// although their wording is close. Entries 2 to 4 are bare names of values, without colon or unit.
constexpr MessageEntry kBrushControlStrEntries[] = {
    {0, {u"サイズをリセットしました", u"Size has been reset", u"已经重设大小"}, false},
    {1, {u"クリックでサイズのリセット", u"Click to reset size", u"单击以重置大小"}, false},
    {2, {u"直径", u"Diameter", u"直径"}, false},
    {3, {u"最小径", u"Min Width", u"最小直径"}, false},
    {4, {u"不透明度", u"Opacity", u"不透明度"}, false},
    {5, {u"クリックでサイズ一覧の表示", u"Click to show size list", u"单击以显示大小列表"}, false},
};

// Shares words with kBrushStrEntries under partly different indices: Eraser is 1 here and 8 there,
// Watercolor 2 here and 4 there, while Pen is 0 and Airbrush 3 in both. An index therefore belongs
// to one table. As both are plain int, the compiler accepts a mix-up, and the result is a wrong
// label, not an error.
constexpr MessageEntry kBrushDesignStrEntries[] = {
    {0, {u"ペン", u"Pen", u"钢笔"}, false},
    {1, {u"消しゴム", u"Eraser", u"橡皮擦"}, false},
    {2, {u"水彩", u"Watercolor", u"水彩"}, false},
    {3, {u"エアブラシ", u"Airbrush", u"喷枪"}, false},
    {4, {u"ふちペン", u"Edge Pen", u"描边笔"}, false},
    {5, {u"ぼかし", u"Blur", u"模糊"}, false},
    {6, {u"指先", u"Smudge", u"涂抹"}, false},
    {7, {u"ブラシスクリプト", u"Brush Script", u"画笔脚本"}, false},
    {8, {u"ビットマップ", u"Bitmap", u"位图"}, false},
    {9, {u"散布", u"Scatter", u"散布"}, false},
    {10, {u"散布水彩", u"Scatter Watercolor", u"散布水彩"}, false},
    {11, {u"ファイルが存在しません", u"File not found", u"文件不存在"}, false},
    {12, {u"ビットマップ水彩", u"Bitmap Watercolor", u"位图水彩"}, false},
    {13, {u"パターン", u"Pattern", u"图案"}, false},
};

// Entries 0 to 2 are one title in three forms, plain, bitmap and vector, and 3 and 4 are the
// stretch title without and with a fixed position. Entry 5 has the same Japanese and Chinese text
// as entry 34 of kMainStrEntries but other English words.
constexpr MessageEntry kObjectStrEntries[] = {
    {0, {u"レイヤー情報", u"Layer Information", u"图层信息"}, false},
    {1, {u"レイヤー情報 (Bitmap)", u"Layer Information (Bitmap)", u"图层信息(位图)"}, false},
    {2, {u"レイヤー情報 (Vector)", u"Layer Information (Vector)", u"图层信息(矢量)"}, false},
    {3, {u"拡大縮小", u"Stretch", u"缩放"}, false},
    {4, {u"拡大縮小 (位置固定)", u"Stretch (Fixed Pos)", u"缩放(固定位置)"}, false},
    {5, {u"ファイルの読み込みに失敗しました", u"Failed to open file", u"未能读取文件"}, false},
};

// Entries 12 to 17 are the only ones in these tables with anyLanguage set: LookupText returns slot
// 0 before it asks for SLocale, so these names stay the same even for a language value outside 0
// .. 2, and their other two slots are not read. Entries 4 to 6, 10 and 11 end in a blank after the
// colon so that a value can follow directly: "Rotate: " and "45" give "Rotate: 45". Indices 18 and
// 19 have no entry.
constexpr MessageEntry kObject3DStrEntries[] = {
    {0, {u"[オブジェクト選択] クリックで操作対象を選択", u"[Select Object] Select to click an object", u"[选择对象] 单击以选择操作的对象"}, false},
    {1, {u"[オブジェクトの移動] アクティブなオブジェクトを操作", u"[Move Object] Move an active object", u"[移动对象] 移动当前的对象"}, false},
    {2, {u"[オブジェクトの回転] 画面内バーをドラッグで回転角を指定 (右クリックで0度に)", u"[Rotate Object] Specify a rotation degree by drag a bar in the screen (Right-click to make 0 degree)", u"[旋转对象] 拖动屏幕内的栏以指定旋转角度(右键单击为 0 度)"}, false},
    {3, {u"非対応のフォーマットです", u"Unsupported file format.", u"不支持的格式"}, false},
    {4, {u"回転: ", u"Rotate: ", u"旋转: "}, false},
    {5, {u"前後傾き: ", u"Back/Forth Tilt: ", u"前后倾斜: "}, false},
    {6, {u"左右傾き: ", u"Left/Right Tilt: ", u"左右倾斜: "}, false},
    {7, {u"(右クリックでリセット)", u"(Right-click to reset)", u"(右键单击重置)"}, false},
    {8, {u"移動・回転させられません", u"Cannot to move/rotate.", u"无法移动/旋转"}, false},
    {9, {u"ステージは移動・回転させられません", u"Cannot move/rotate the stage", u"无法移动/旋转舞台"}, false},
    {10, {u"距離: ", u"Distance: ", u"距离: "}, false},
    {11, {u"回転角: ", u"Rotate Angle: ", u"旋转角度: "}, false},
    {12, {u"Stage", u"Stage", u"Stage"}, true},
    {13, {u"Box", u"Box", u"Box"}, true},
    {14, {u"Plane", u"Plane", u"Plane"}, true},
    {15, {u"Camera", u"Camera", u"Camera"}, true},
    {16, {u"Roof", u"Roof", u"Roof"}, true},
    {17, {u"Stairway", u"Stairway", u"Stairway"}, true},
    {20, {u"カメラ操作: Space+ドラッグで回転, Space+右ドラッグで移動, Space+Ctrl+上下ドラッグで前後", u"Camera Op: Space+Drag to Rotate, Space+RightDrag to Move, Space+Ctrl+Up/Down Drag to Zoom", u"摄影机操作: 空格+拖动以旋转，空格+右键拖动以移动，空格+Ctrl+上下拖动以缩放"}, false},
    {21, {u"オブジェクト操作: ドラッグで水平に移動, 右ドラッグで上下に移動", u"Object Op: Drag to move horizontal, RightDrag to move vertical", u"对象操作: 拖动以水平移动，右键拖动以上下移动"}, false},
    {22, {u"編集を適用せずに終了しますか？", u"Do you want to exit without applying the editing?", u"确定要放弃编辑内容并退出吗?"}, false},
};

// The same names as entries 14 to 17 of kMainStrEntries, in each language, with 14 taken off the
// index: 16 there is 2 here. The texts are separate copies, so a renamed preset has to be changed
// in both places.
constexpr MessageEntry kObjectComicStrEntries[] = {
    {0, {u"投稿用", u"Pro Didud", u"投稿漫画"}, false},
    {1, {u"同人誌用", u"Doujin Didud", u"同人志漫画"}, false},
    {2, {u"投稿用 (見開き)", u"Pro Didud (2-Page Spread)", u"投稿漫画(跨页)"}, false},
    {3, {u"同人誌用 (見開き)", u"Doujin Didud (2-Page Spread)", u"同人志漫画(跨页)"}, false},
};

// Entries 3 and 4, 5 and 6, and 7 and 8 are pairs of alternatives: two ways to erase, two kinds of
// zoom, two drag directions. Entry 2 spells out a file name ending, _t.png, in each language, so
// the text has to change together with the code that forms that name.
constexpr MessageEntry kEnvStrEntries[] = {
    {0, {u"フォルダ名が不適切です", u"The folder name is inappropriate.", u"不当的文件夹名称"}, false},
    {1, {u"フォルダを作成し、そこに保存します", u"Create a folder to save a file.", u"将保存于新建的文件夹内"}, false},
    {2, {u"ファイル名_t.png として保存します", u"Save a file as filename_t.png.", u"以文件名_t.png 保存"}, false},
    {3, {u"現在のブラシ設定のまま消しゴムモード", u"Eraser (Use current brush setting)", u"用当前的画笔设置切换到橡皮擦模式"}, false},
    {4, {u"一時的に消しゴムツールに切り替える", u"Switch to the Eraser Tool", u"暂时切换到橡皮擦工具"}, false},
    {5, {u"固定ズーム", u"Constant Zoom", u"固定缩放"}, false},
    {6, {u"スムーズズーム", u"Smooth Zoom", u"平滑缩放"}, false},
    {7, {u"上下にドラッグ", u"Up/Down Drag", u"上下拖动"}, false},
    {8, {u"左右にドラッグ", u"Left/Right Drag", u"左右拖动"}, false},
};

// A lookup of 3 runs past the last entry: lower_bound returns the end, and LookupText tests for
// the end before it reads an entry, so the result is the empty text.
constexpr MessageEntry kFilterBalanceStrEntries[] = {
    {0, {u"合成", u"Mix", u"混合"}, false},
    {1, {u"加算", u"Add", u"添加"}, false},
    {2, {u"減算", u"Sub", u"减去"}, false},
};

// Entry 1 has the same word in each slot, yet anyLanguage is false, so a language value outside 0
// .. 2 gives the empty text for it, unlike the fixed names in kObject3DStrEntries.
constexpr MessageEntry kFilterLevelStrEntries[] = {
    {0, {u"標準", u"Default", u"标准"}, false},
    {1, {u"RGB", u"RGB", u"RGB"}, false},
    {2, {u"ガンマ", u"Gamma", u"伽玛"}, false},
};

// A further text would take index 2 and go after these two, since the ascending order has to hold
// up to the last line.
constexpr MessageEntry kFilterMosaicStrEntries[] = {
    {0, {u"選択範囲を優先", u"Prioritize Selected Area", u"选区优先"}, false},
    {1, {u"正方形をキープ", u"Keep the Square", u"保持正方形"}, false},
};

// Entry 0 is an error message while 1 and 2 are positions on the page, so a loop that lists the
// positions has to start at 1.
constexpr MessageEntry kPrintOutStrEntries[] = {
    {0, {u"プリンタが取得できませんでした", u"Cannot get printer", u"无法获取打印机"}, false},
    {1, {u"左上", u"Upper Left", u"左上"}, false},
    {2, {u"中央", u"Center", u"中心"}, false},
};

// Entries 0 and 1 differ in Japanese alone; their English and Chinese texts are the same, so
// merging them would lose the Japanese distinction. Entry 2 matches entry 0 of kPrintOutStrEntries
// word for word in Japanese and Chinese, but not in English.
constexpr MessageEntry kProjectStrEntries[] = {
    {0, {u"ファイルを上書きしてしまいますが、よろしいですか？", u"Proceed to overwrite the file?", u"确定要覆盖文件吗?"}, false},
    {1, {u"ファイルを上書きしますが、よろしいですか？", u"Proceed to overwrite the file?", u"确定要覆盖文件吗?"}, false},
    {2, {u"プリンタが取得できませんでした", u"The printer could not be obtained.", u"无法获取打印机"}, false},
    {3, {u"プロジェクト設定", u"Project Settings", u"项目设置"}, false},
    {4, {u"プロジェクトから外しますが、宜しいですか？", u"Proceed to remove from the project?", u"确定要从项目中移除吗?"}, false},
};

// Entries 10, 11 and 14 give the paper size in Japanese and Chinese only, so code that needs the
// size cannot take it from the text. Entries 0 to 2 go up by depth, 1, 8 and 32 bits, and 3 is the
// vector kind. Indices 7 to 9 have no entry; a lookup of 7 lands on 10 and gives the empty text.
constexpr MessageEntry kNewStrEntries[] = {
    {0, {u"1bpp (モノクロ)", u"1bpp (Monochrome)", u"1bpp (黑白)"}, false},
    {1, {u"8bpp (グレースケール)", u"8bpp (Grayscale)", u"8bpp (灰度)"}, false},
    {2, {u"32bpp (カラー)", u"32bpp (Color)", u"32bpp (彩色)"}, false},
    {3, {u"Vector", u"Vector", u"矢量"}, false},
    {4, {u"透明", u"Transparent", u"透明"}, false},
    {5, {u"カラー指定", u"Color", u"指定色"}, false},
    {6, {u"テンプレートフォルダに置いたpmp形式のファイルを元に、新規作成します", u"Create new from the .pmp file in the template folder", u"以放置于模板文件夹的 pmp 格式文件为原本，新建图像"}, false},
    {10, {u"投稿漫画 ( 25.8 x 36.4 cm )", u"Pro Didud", u"投稿漫画 ( 25.8 x 36.4 cm )"}, false},
    {11, {u"同人漫画 ( 21.0 x 29.8 cm )", u"Doujin Didud", u"同人漫画 ( 21.0 x 29.8 cm )"}, false},
    {12, {u"投稿漫画 (見開き)", u"Pro Didud (2-Page Spread)", u"投稿漫画 (跨页)"}, false},
    {13, {u"同人漫画 (見開き)", u"Doujin Didud (2-Page Spread)", u"同人漫画 (跨页)"}, false},
    {14, {u"はがき ( 10.0 x 14.8 cm )", u"Japanese Letter", u"明信片 ( 10.0 x 14.8 cm )"}, false},
};

// Entries 4 to 7 repeat entries 0 to 3 of kNewStrEntries, so an index from there needs 4 added:
// 8bpp is 1 there and 5 here. The paper sizes in 2 and 3 stand in all three languages, whereas the
// English texts of that table leave them out.
constexpr MessageEntry kNewProjectStrEntries[] = {
    {0, {u"右とじ (日本の漫画)", u"Right Side (Bind)", u"右侧装订(日本漫画)"}, false},
    {1, {u"左とじ (海外漫画)", u"Left Side (Bind)", u"左侧装订(中美漫画)"}, false},
    {2, {u"投稿漫画 ( 25.8 x 36.4 cm )", u"Pro ( 25.8 x 36.4 cm )", u"投稿漫画 ( 25.8 x 36.4 cm )"}, false},
    {3, {u"同人漫画 ( 21.0 x 29.8 cm )", u"Doujin ( 21.0 x 29.8 cm )", u"同人漫画 ( 21.0 x 29.8 cm )"}, false},
    {4, {u"1bpp (モノクロ)", u"1bpp (Monochrome)", u"1bpp (黑白)"}, false},
    {5, {u"8bpp (グレースケール)", u"8bpp (Grayscale)", u"8bpp (灰度)"}, false},
    {6, {u"32bpp (カラー)", u"32bpp (Color)", u"32bpp (彩色)"}, false},
    {7, {u"Vector", u"Vector", u"矢量"}, false},
};

// The numbers 0, 1 and 2 stand for left, centre and right. A lookup sees the number alone, so two
// texts exchanged here would put each name on the other alignment.
constexpr MessageEntry kObjectTextStrEntries[] = {
    {0, {u"左揃え", u"Left", u"左对齐"}, false},
    {1, {u"中央揃え", u"Center", u"居中对齐"}, false},
    {2, {u"右揃え", u"Right", u"右对齐"}, false},
};

// The per cent sign in entry 1 is plain text: a blank follows it, so it is none of the markers %0,
// %1 and %2. Entries 2 to 4 are variants of one 4x4 dither and differ in the arrangement named
// before the brackets.
constexpr MessageEntry kDitherStrEntries[] = {
    {0, {u"ハーフトーン", u"Halftone", u"网点"}, false},
    {1, {u"50% を基準に", u"50% Criteria", u"以 50% 为基准"}, false},
    {2, {u"順列 (4x4 ディザ)", u"Order (4x4 Dither)", u"顺序 (4x4 仿色)"}, false},
    {3, {u"横ライン (4x4 ディザ)", u"Horizontal Line (4x4 Dither)", u"横线 (4x4 仿色)"}, false},
    {4, {u"縦ライン (4x4 ディザ)", u"Vertical Line (4x4 Dither)", u"竖线 (4x4 仿色)"}, false},
};

// The list starts directly with a kind of halftone and has no text for "none";
// kLayerPropertyStrEntries has that one, at 3.
constexpr MessageEntry kLayerHalftoneStrEntries[] = {
    {0, {u"網点", u"Dot", u"网点"}, false},
    {1, {u"横ライン", u"Row Line", u"横线"}, false},
    {2, {u"縦ライン", u"Column Line", u"竖线"}, false},
};

// Entries 0 to 2 equal those of kLayerHalftoneStrEntries, so these indices mean the same in both
// tables. "None" follows at 3 and not at 0, which keeps that match: put first, it would shift the
// three kinds by one.
constexpr MessageEntry kLayerPropertyStrEntries[] = {
    {0, {u"網点", u"Dot", u"网点"}, false},
    {1, {u"横ライン", u"Row Line", u"横线"}, false},
    {2, {u"縦ライン", u"Column Line", u"竖线"}, false},
    {3, {u"なし", u"Disabled", u"禁用"}, false},
    {4, {u"水彩境界", u"WaterColor Edge", u"水彩边界"}, false},
    {5, {u"水彩境界 (濁り)", u"WaterColor Edge (Dull)", u"水彩边界 (浑浊)"}, false},
};

// Colour comes first: 32bpp is 0 and 8bpp is 1, whereas kNewStrEntries has 8bpp at 1 and 32bpp at
// 2. An index is therefore no depth code that can be carried from one table to the other.
constexpr MessageEntry kRasterizeOptionStrEntries[] = {
    {0, {u"32bpp (カラー)", u"32bpp (Color)", u"32bpp (彩色)"}, false},
    {1, {u"8bpp (グレースケール)", u"8bpp (Grayscale)", u"8bpp (灰度)"}, false},
};

// LookupText leaves the markers in, so the page numbers have to be put in afterwards. Entry 0
// takes one number and entry 1 two, the first page and the last: with 3 and 7 the English text
// becomes "Delete Pages (From p.3 to p.7)". Markers, unlike appended numbers, let the languages
// differ in form: Japanese and Chinese write the p after the number, English before it. Entry 2
// takes no number.
constexpr MessageEntry kProjectDeleteStrEntries[] = {
    {0, {u"削除対象 (%0p のみ)", u"Delete Page (Only p.%0)", u"删除页 (仅 %0p)"}, false},
    {1, {u"削除対象 (%0p から %1p まで)", u"Delete Pages (From p.%0 to p.%1)", u"删除页 (从 %0p 到 %1p)"}, false},
    {2, {u"未作成", u"Uncreated", u"未创建"}, false},
};

// Outside is 1 and inside is 2 here, while kSelectBorderStrEntries has inside at 0 and outside at
// 1, so the two lists cannot share an index.
constexpr MessageEntry kProjectExportStrEntries[] = {
    {0, {u"中央", u"Center", u"中心"}, false},
    {1, {u"外側", u"Outside", u"外侧"}, false},
    {2, {u"内側", u"Inside", u"内侧"}, false},
    {3, {u"隠しノンブル", u"Hidden", u"隐蔽页码"}, false},
};

// The same two entries as in kRasterizeOptionStrEntries and kPSDOptionStrEntries. The three are
// separate copies, so a wording changed here leaves the other two as they were.
constexpr MessageEntry kProjectWebStrEntries[] = {
    {0, {u"32bpp (カラー)", u"32bpp (Color)", u"32bpp (彩色)"}, false},
    {1, {u"8bpp (グレースケール)", u"8bpp (Grayscale)", u"8bpp (灰度)"}, false},
};

// Index 0 is colour and 1 is greyscale, as in kProjectWebStrEntries; code that expects the smaller
// depth first would show the labels the wrong way round.
constexpr MessageEntry kPSDOptionStrEntries[] = {
    {0, {u"32bpp (カラー)", u"32bpp (Color)", u"32bpp (彩色)"}, false},
    {1, {u"8bpp (グレースケール)", u"8bpp (Grayscale)", u"8bpp (灰度)"}, false},
};

// Entry 2, on the line itself, comes after the two sides, so the indices do not run from the
// inside outwards: that order would be 0, 2, 1.
constexpr MessageEntry kSelectBorderStrEntries[] = {
    {0, {u"内側", u"Inside", u"内侧"}, false},
    {1, {u"外側", u"Outside", u"外侧"}, false},
    {2, {u"境界線上", u"Boundary Line", u"边界线上"}, false},
};

// With one entry, each index but 0 gives the empty text, so a wrong number shows up as an empty
// question and not as an error.
constexpr MessageEntry kShortcutStrEntries[] = {
    {0, {u"本当に初期化しますか", u"Are you sure you want to initialize?", u"您确定要初始化吗?"}, false},
};

// Both this table and kShortcutStrEntries start at 0: the same number gives the duplicate key
// notice here and the question about initialising there, so the table passed to LookupText
// decides.
constexpr MessageEntry kShortcutInputStrEntries[] = {
    {0, {u"キーが重複しています", u"Key is duplicated.", u"按键有重复"}, false},
};

// Entry 1 matches entry 14 of kBrushStrEntries in Japanese and Chinese, and its English differs by
// the full stop alone.
constexpr MessageEntry kTextureNameStrEntries[] = {
    {0, {u"不正なファイル名です", u"Invalid file name", u"无效的文件名"}, false},
    {1, {u"ファイル名が重複しています", u"The file name exists", u"存在重名文件"}, false},
};

// These are bare words without an ampersand, so they carry no menu letter, unlike the menu texts
// in kMainStrEntries. A further group fits at the end as 10; put in the middle it would renumber
// those after it, and code that uses their numbers would show the wrong names.
constexpr MessageEntry kShortcutMenuStrEntries[] = {
    {0, {u"ファイル", u"File", u"文件"}, false},
    {1, {u"編集", u"Edit", u"编辑"}, false},
    {2, {u"選択範囲", u"Select", u"选择"}, false},
    {3, {u"フィルタ", u"Filter", u"滤镜"}, false},
    {4, {u"表示", u"View", u"视图"}, false},
    {5, {u"スナップ", u"Snap", u"对齐"}, false},
    {6, {u"カラー", u"Color", u"颜色"}, false},
    {7, {u"ツール", u"Tool", u"工具"}, false},
    {8, {u"レイヤー", u"Layer", u"图层"}, false},
    {9, {u"ブラシ", u"Brush", u"画笔"}, false},
};

}  // namespace

// A MessageTable holds no texts itself: its span views the array above and takes the length from
// the array's type, so an added entry is found without a count to adjust. The arrays have static
// storage, so the view stays valid for the whole run. A const at namespace scope is private to its
// file unless it was declared extern before, so a table used elsewhere needs such a declaration.
const MessageTable kMainStr = {"MainStr", kMainStrEntries};
// LookupText returns a copy of the text, so a caller can append to it, for example entry 6 to a
// title, without touching the table.
const MessageTable kChildStr = {"ChildStr", kChildStrEntries};
// Lookup and replacement are two steps: ReplacedText(LookupText(kLayerStr, 0)) gives the finished
// question, while LookupText(kLayerStr, 0) alone still has %0 in it.
const MessageTable kLayerStr = {"LayerStr", kLayerStrEntries};
const MessageTable kControlStr = {"ControlStr", kControlStrEntries};
const MessageTable kToolbarStr = {"ToolbarStr", kToolbarStrEntries};
const MessageTable kPaletteStr = {"PaletteStr", kPaletteStrEntries};
const MessageTable kAlignStr = {"AlignStr", kAlignStrEntries};
// One span covers both runs of indices, 0 to 24 and 30 to 40; a search for 27 ends at entry 30,
// whose index differs, and gives the empty text.
const MessageTable kBrushStr = {"BrushStr", kBrushStrEntries};
const MessageTable kBrushControlStr = {"BrushControlStr", kBrushControlStrEntries};
const MessageTable kBrushDesignStr = {"BrushDesignStr", kBrushDesignStrEntries};
const MessageTable kObjectStr = {"ObjectStr", kObjectStrEntries};
// The language rule is decided by entry, not by table: 15 gives "Camera" whatever the language, 10
// the distance label of the current one.
const MessageTable kObject3DStr = {"Object3DStr", kObject3DStrEntries};
const MessageTable kObjectComicStr = {"ObjectComicStr", kObjectComicStrEntries};
const MessageTable kEnvStr = {"EnvStr", kEnvStrEntries};
const MessageTable kFilterBalanceStr = {"FilterBalanceStr", kFilterBalanceStrEntries};
const MessageTable kFilterLevelStr = {"FilterLevelStr", kFilterLevelStrEntries};
const MessageTable kFilterMosaicStr = {"FilterMosaicStr", kFilterMosaicStrEntries};
const MessageTable kPrintOutStr = {"PrintOutStr", kPrintOutStrEntries};
const MessageTable kProjectStr = {"ProjectStr", kProjectStrEntries};
// With SLocale at 1, index 14 gives "Japanese Letter"; at 0 or 2 the same index gives a text that
// includes the size 10.0 x 14.8 cm.
const MessageTable kNewStr = {"NewStr", kNewStrEntries};
const MessageTable kNewProjectStr = {"NewProjectStr", kNewProjectStrEntries};
const MessageTable kObjectTextStr = {"ObjectTextStr", kObjectTextStrEntries};
const MessageTable kDitherStr = {"DitherStr", kDitherStrEntries};
const MessageTable kLayerHalftoneStr = {"LayerHalftoneStr", kLayerHalftoneStrEntries};
const MessageTable kLayerPropertyStr = {"LayerPropertyStr", kLayerPropertyStrEntries};
const MessageTable kRasterizeOptionStr = {"RasterizeOptionStr", kRasterizeOptionStrEntries};
const MessageTable kProjectDeleteStr = {"ProjectDeleteStr", kProjectDeleteStrEntries};
const MessageTable kProjectExportStr = {"ProjectExportStr", kProjectExportStrEntries};
const MessageTable kProjectWebStr = {"ProjectWebStr", kProjectWebStrEntries};
// Its entries equal those of kProjectWebStr, so the name is what tells the two apart when the
// tables are walked through kMessageTables.
const MessageTable kPSDOptionStr = {"PSDOptionStr", kPSDOptionStrEntries};
const MessageTable kSelectBorderStr = {"SelectBorderStr", kSelectBorderStrEntries};
const MessageTable kShortcutStr = {"ShortcutStr", kShortcutStrEntries};
const MessageTable kShortcutInputStr = {"ShortcutInputStr", kShortcutInputStrEntries};
const MessageTable kTextureNameStr = {"TextureNameStr", kTextureNameStrEntries};
const MessageTable kShortcutMenuStr = {"ShortcutMenuStr", kShortcutMenuStrEntries};

// The pointers stand in the order of the definitions above. A new table needs its entries, its
// MessageTable, a line here and a higher kMessageTableCount: with the count too low the list does
// not compile, but with the count too high the remaining places are filled with null pointers
// without an error, and a loop over the array would meet them.
const MessageTable* const kMessageTables[kMessageTableCount] = {
    &kMainStr,
    &kChildStr,
    &kLayerStr,
    &kControlStr,
    &kToolbarStr,
    &kPaletteStr,
    &kAlignStr,
    &kBrushStr,
    &kBrushControlStr,
    &kBrushDesignStr,
    &kObjectStr,
    &kObject3DStr,
    &kObjectComicStr,
    &kEnvStr,
    &kFilterBalanceStr,
    &kFilterLevelStr,
    &kFilterMosaicStr,
    &kPrintOutStr,
    &kProjectStr,
    &kNewStr,
    &kNewProjectStr,
    &kObjectTextStr,
    &kDitherStr,
    &kLayerHalftoneStr,
    &kLayerPropertyStr,
    &kRasterizeOptionStr,
    &kProjectDeleteStr,
    &kProjectExportStr,
    &kProjectWebStr,
    &kPSDOptionStr,
    &kSelectBorderStr,
    &kShortcutStr,
    &kShortcutInputStr,
    &kTextureNameStr,
    &kShortcutMenuStr,
};

}  // namespace vuvo

/*
 * Turns command ids into the names users read, in Japanese, Chinese or English. Nine tables hold
 * one row per command, and two parallel arrays map a category number from 0 to 9 to its id prefix
 * and its table. RegisterShortcutNames walks those categories and hands each name, with its
 * category's text, to the shortcut table, keyed by command id. Tool is the exception: its table is
 * empty, its ids are cut out of the full id list and its names come from ToolbarStr. Lookups
 * outside a table give empty results, so callers may pass a list's -1 straight in.
 */
#include "ui/shortcuts/command_names.h"

#include "engine/text/engine_strings.h"
#include "ui/languages/message_tables.h"
#include "ui/shortcuts/shortcut_data.h"
#include "ui/shortcuts/shortcut_table.h"

namespace vuvo {

namespace {

// Texts as the interface has them, typos included.
constexpr ShortcutCommandName kFileNames[] = {
    {u"FileNew", u"New", u"新規作成", u"新建"},
    {u"FileNewProject", u"New Project", u"新規プロジェクト", u"新建项目"},
    {u"FileNewClip", u"New via Clipboard", u"クリップボードから新規作成", u"从剪贴板新建"},
    {u"FileOpen", u"Open", u"開く", u"打开"},
    {u"FileSave", u"Save", u"保存", u"保存"},
    {u"FileSaveAs", u"Save As", u"名前をつけて保存", u"另存为"},
    {u"FileClose", u"Close", u"閉じる", u"关闭"},
    {u"FileRasterNew", u"New Image (Rasterize)", u"新規画像として書き出す (ラスタライズ)", u"导出为新建图像 (栅格化)"},
    {u"FileRasterClip", u"To Clipboard (Rasterize)", u"結果をクリップボードにコピー (ラスタライズ)", u"拷贝到剪贴板 (栅格化)"},
    {u"FilePrint", u"Print", u"印刷", u"打印"},
    {u"FileEnv", u"Settings", u"環境設定", u"首选项"},
};
// Row order counts as well as the ids: TFormShortcut::EditStr(0) returns the first row, so
// inserting a row shifts the index of those after it. Registration goes by the id and does not
// depend on the order.
constexpr ShortcutCommandName kEditNames[] = {
    {u"EditUndo", u"Undo", u"取り消し", u"撤销"},
    {u"EditRedo", u"Redo", u"やり直し", u"重做"},
    {u"EditCut", u"Cut", u"切り取り", u"剪切"},
    {u"EditCopy", u"Copy", u"コピー", u"拷贝"},
    {u"EditPaste", u"Paste", u"貼り付け", u"状态"},
    {u"EditFill", u"Fill", u"塗りつぶし", u"填充"},
    {u"EditFillPat", u"Fill Pattern", u"パターン塗りつぶし", u"填充图案"},
    {u"EditClear", u"Clear", u"クリア", u"清除"},
    {u"EditCrop", u"Crop", u"選択範囲で切り抜く", u"裁切选区"},
    {u"EditResolution", u"Image Size", u"画像解像度の変更", u"更改图像尺寸"},
    {u"EditResize", u"Canvas Size", u"キャンバスサイズの変更", u"更改画布尺寸"},
    {u"EditRotLeft", u"Rotate Left (90 deg)", u"左に90度回転", u"90 度(逆时针)"},
    {u"EditRotRight", u"Rotate Right (90 deg)", u"右に90度回転", u"90 度(顺时针)"},
    {u"EditRot180", u"Rotate 180 deg", u"180度回転", u"180 度"},
    {u"EditRotMirror", u"Flip Horizontally", u"左右反転", u"水平翻转"},
    {u"EditRotUpside", u"Flip Vertically", u"上下反転", u"垂直翻转"},
    {u"EditLayerMerge", u"Merge Layer", u"レイヤーの統合", u"拼合图像"},
    {u"EditDeleteDraft", u"Delete Draft Layer", u"下書きレイヤーの削除", u"删除全部草稿图层"},
};
// The columns follow the struct, which is id, English, Japanese, Chinese. That is not the order of
// the language numbers, where 0 is Japanese and 2 is Chinese; ShortcutNameText does the mapping.
constexpr ShortcutCommandName kSelectNames[] = {
    {u"SelectAll", u"All", u"全て選択", u"全选"},
    {u"SelectDeselect", u"Deselect", u"解除", u"取消选择"},
    {u"SelectInverse", u"Invert", u"反転", u"反选"},
    {u"SelectExpand", u"Expand", u"領域の拡張", u"扩展选区"},
    {u"SelectContract", u"Contract", u"領域の収縮", u"收缩选区"},
    {u"SelectGauss", u"Gaussian", u"ガウスぼかし", u"高斯模糊"},
    {u"SelectRectize", u"Minimum Rect", u"矩形化", u"矩形化"},
    {u"SelectTransform", u"Transform", u"変形", u"变换选区图像"},
    {u"SelectMesh", u"Mesh Transform", u"メッシュ変形", u"网格变换"},
    {u"SelectDrawBorder", u"Draw Border", u"選択境界の描画", u"选区描边"},
};
// Names may repeat between categories: FilterBlurGauss and SelectGauss have the same Japanese and
// Chinese text. Only the id tells two commands apart, so never look one up by its name.
constexpr ShortcutCommandName kFilterNames[] = {
    {u"FilterColorLevel", u"Levels", u"レベル補正", u"色阶"},
    {u"FilterColorTone", u"Tonecurve", u"トーンカーブ", u"色调曲线"},
    {u"FilterColorChannel", u"Channel Amplifier", u"チャンネル増幅", u"通道混合器"},
    {u"FilterColorARGB", u"ARGB Transform", u"ARGB変換", u"ARGB 转换"},
    {u"FilterColorHue", u"Hue", u"色相", u"色相"},
    {u"FilterColorBalance", u"Color Balance", u"カラーバランス", u"色彩平衡"},
    {u"FilterColorMonoY", u"Monochrome (Y)", u"モノクロ化/輝度", u"黑白/亮度"},
    {u"FilterColorMonoRGB", u"Monochrome (RGB)", u"モノクロ化/RGB平均", u"黑白/RGB 平均"},
    {u"FilterColorPoster", u"Posterization", u"ポスタリゼーション", u"色调分离"},
    {u"FilterBlurGauss", u"Gaussian Blur", u"ガウスぼかし", u"高斯模糊"},
    {u"FilterBlurMotion", u"Motion Blur", u"モーションブラー", u"动感模糊"},
    {u"FilterBlurRadial", u"Radial Blur", u"ラディアルブラー", u"径向模糊"},
    {u"FilterPixelMosaic", u"Mosaic", u"モザイク", u"马赛克"},
    {u"FilterPixelNoise", u"Noise", u"ノイズ", u"杂色"},
    {u"FilterDrawConcent", u"Radial Lines", u"集中線", u"集中线"},
    {u"FilterDrawRyusen", u"Parallel Lines", u"流線", u"流线"},
    {u"FilterDrawUni", u"Sea Urchin Lines", u"ウニフラッシュ", u"密集式闪光"},
    {u"FilterDrawCloud", u"Cloud", u"雲模様", u"云彩"},
    {u"FilterDrawSand", u"Sand", u"砂模様", u"砂纸"},
    {u"FilterLast", u"Last Filter", u"フィルタの再実行", u"上次滤镜操作"},
};
constexpr ShortcutCommandName kViewNames[] = {
    {u"ViewZoomIn", u"Zoom In", u"ズームイン", u"放大"},
    {u"ViewZoomOut", u"Zoom Out", u"ズームアウト", u"缩小"},
    {u"ViewZoomAdjust", u"Adjust", u"ウィンドウに合わせる", u"适合窗口"},
    {u"ViewZoom100", u"Set Zoom 100%", u"表示倍率設定 100%", u"缩放倍率 100%"},
    {u"ViewLeft", u"Rotate Left", u"左回転", u"向左旋转"},
    {u"ViewFlipInit", u"Reset Rotation/Flip", u"回転・反転の解除", u"重置旋转/翻转"},
    {u"ViewRight", u"Rotate Right", u"右回転", u"向右旋转"},
    {u"ViewFlip", u"Flip (Mirror)", u"左右反転", u"水平翻转"},
    {u"ViewRuler", u"Show Ruler", u"ルーラーの表示", u"显示标尺"},
    {u"ViewGrid", u"Show Grid", u"グリッドの表示", u"显示网格"},
    {u"ViewPixelGrid", u"Show Pixel Grid", u"拡大時のピクセル単位グリッドの表示", u"放大时显示像素网格"},
    {u"ViewTransparentBG", u"Transparent Background", u"透明背景", u"透明背景"},
    {u"ViewBGColor", u"Background Color", u"背景色の指定", u"指定背景颜色"},
    {u"ViewOnion", u"Onion Skin Mode", u"オニオンスキンモード", u"绘图纸外观"},
};
// SnapSave and FileSave are both "Save" in English. The key dialog therefore prints the category
// in front of the name when it reports a combination already in use.
constexpr ShortcutCommandName kSnapNames[] = {
    {u"SnapOff", u"Off", u"Off", u"Off"},
    {u"SnapParallel", u"Parallel", u"平行スナップ", u"平行尺"},
    {u"SnapCrisscross", u"Crisscross", u"縦横スナップ", u"纵横尺"},
    {u"SnapFour", u"Vanishing Point", u"消失点スナップ", u"消失点尺"},
    {u"SnapRadial", u"Radial", u"放射状スナップ", u"放射线尺"},
    {u"SnapCircle", u"Circle", u"同心円スナップ", u"同心圆尺"},
    {u"SnapCurve", u"Curve", u"曲線スナップ", u"曲线尺"},
    {u"Snap3D", u"3D Perspective", u"3Dスナップ", u"3D 尺"},
    {u"SnapGrid", u"Grid", u"グリッド", u"网格"},
    {u"SnapCm", u"cm", u"cm", u"cm"},
    {u"SnapMm", u"mm", u"mm", u"mm"},
    {u"SnapDraw", u"Draw Curve", u"曲線スナップを描画", u"描边曲线尺"},
    {u"SnapDrawIri", u"Draw Curve (FadeIn/Out)", u"曲線スナップを描画 (入り抜き)", u"描边曲线尺 (出入锋)"},
    {u"SnapSave", u"Save", u"ブラシスナップの保存", u"保存对齐设置"},
};
// With five rows the valid indexes are 0 to 4; ColorStr(5) gives an empty text.
constexpr ShortcutCommandName kColorNames[] = {
    {u"ColorInit", u"Initialize", u"色の初期化", u"初始化颜色"},
    {u"ColorSwap", u"Exchange Fore/BG", u"前景・背景色の交換", u"交换前景色/背景色"},
    {u"ColorForeBG", u"Fore/BG", u"前景色・背景色", u"前景色/背景色"},
    {u"ColorTrans", u"Transparent (Brush)", u"透明色", u"透明色(画笔/图形)"},
    {u"ColorToggle", u"Toggle Fore/Transparent", u"前景色・背景色と透明色をトグル", u"切换前景色/背景色和透明色"},
};
// This is category 8, not 7, because the Tool category comes before it without a table here.
constexpr ShortcutCommandName kLayerNames[] = {
    {u"LayerAdd1", u"Add (1bpp)", u"追加・1bpp", u"添加黑白(1bpp)图层"},
    {u"LayerAdd8", u"Add (8bpp)", u"追加・8bpp", u"添加灰度(8bpp)图层"},
    {u"LayerAdd32", u"Add (32bpp)", u"追加・32bpp", u"添加彩色(32bpp)图层"},
    {u"LayerAddVector", u"Add (Vector)", u"追加・ベクター", u"添加矢量图层"},
    {u"LayerAddFolder", u"Add (Folder)", u"追加・フォルダー", u"添加图层组"},
    {u"LayerDup", u"Duplicate", u"複製", u"复制"},
    {u"LayerRaster", u"Rasterize", u"ラスタライズ", u"栅格化"},
    {u"LayerMask", u"Mask", u"下のレイヤーのマスクにする", u"设为下一图层的蒙版"},
    {u"LayerMaskInv", u"Invert Mask", u"下のレイヤーの逆マスクにする", u"设为下一图层的反向蒙版"},
    {u"LayerMergeDown", u"Merge Down", u"下のレイヤーに統合", u"向下合并"},
    {u"LayerMergeFolder", u"Merge Folder", u"フォルダ内の結合", u"合并组"},
    {u"LayerFore2Layer", u"Fore Color to Layer Color", u"前景色をレイヤーカラーに", u"前景色->图层色"},
    {u"LayerLayer2Fore", u"Layer Color to Fore Color", u"レイヤーカラーを前景色に", u"图层色->前景色"},
    {u"LayerProtectAlpha", u"Lock Alpha (Property)", u"透明度保護 (プロパティ)", u"锁定透明度 (属性)"},
    {u"LayerClipping", u"Clipping (Property)", u"クリッピング (プロパティ)", u"剪贴蒙版 (属性)"},
    {u"LayerLock", u"Lock (Property)", u"ロック (プロパティ)", u"锁定 (属性)"},
    {u"LayerProperty", u"Property", u"プロパティ", u"属性"},
};
constexpr ShortcutCommandName kBrushNames[] = {
    {u"BrushPrev", u"Prev Brush", u"前のブラシを選択", u"选择前一个画笔"},
    {u"BrushNext", u"Next Brush", u"次のブラシを選択", u"选择后一个画笔"},
    {u"BrushSizeLarge", u"Large Size", u"直径を大きくする", u"增加直径"},
    {u"BrushSizeSmall", u"Samll Size", u"直径を小さくする", u"减小直径"},
};


// Indexed by category number, in step with kShortcutCategoryTables below and with the texts of
// ShortcutMenuStr. A category moved in one of them has to move in all three, and
// kShortcutToolCategory has to follow "Tool".
constexpr const char16_t* kShortcutCategoryPrefixes[kShortcutCategoryCount] = {
    u"File", u"Edit", u"Select", u"Filter", u"View", u"Snap", u"Color", u"Tool", u"Layer", u"Brush",
};

// The empty span in slot 7 holds the place of Tool, so that Layer stays at 8 and Brush at 9. The
// nine tables have 11, 18, 10, 20, 14, 14, 5, 17 and 4 rows, 113 together; with the 26 Tool ids
// that makes the 139 commands of the shortcut table. The spans point at constants of static
// lifetime, so they can be handed out freely.
constexpr std::span<const ShortcutCommandName> kShortcutCategoryTables[kShortcutCategoryCount] = {
    kFileNames, kEditNames, kSelectNames, kFilterNames, kViewNames,
    kSnapNames, kColorNames, {},         kLayerNames,  kBrushNames,
};

}  // namespace

std::u16string ShortcutCategoryPrefix(int category) {
    // A list box with nothing chosen reports -1, which ends here as an empty prefix;
    // GetCurrentList takes that as "no category".
    if (category < 0 || category >= kShortcutCategoryCount) return {};
    return kShortcutCategoryPrefixes[category];
}

std::span<const ShortcutCommandName> ShortcutCategoryNames(int category) {
    // Out of range looks the same to a caller as the Tool category: an empty span, over which
    // loops run zero times.
    if (category < 0 || category >= kShortcutCategoryCount) return {};
    return kShortcutCategoryTables[category];
}

// The ids are searched once, on the first call, and the span is kept for later ones. It refers
// into kShortcutCommandIds and copies nothing.
std::span<const char16_t* const> ShortcutToolIds() {
    // The table lists the Tool commands together, in the order of the tool window's cells.
    static const std::span<const char16_t* const> ids = [] {
        const std::span<const char16_t* const> all = kShortcutCommandIds;
        const std::u16string_view prefix = u"Tool";
        // Finds the first id with the prefix, then the first one after it without. If the Tool ids
        // stood at 92 to 117, first would be 92, last 118 and the length 26. Only this one
        // unbroken run is taken, so a Tool id listed apart from the others would be left out. With
        // no match both indexes stop at the list's size and the span is empty.
        size_t first = 0;
        while (first < all.size() && !std::u16string_view(all[first]).starts_with(prefix)) ++first;
        size_t last = first;
        while (last < all.size() && std::u16string_view(all[last]).starts_with(prefix)) ++last;
        return all.subspan(first, last - first);
    }();
    return ids;
}

std::u16string ShortcutNameText(std::span<const ShortcutCommandName> table, int index, int language) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return {};
    // For row 3 of kFileNames, language 0 gives u"開く", 2 gives u"打开" and 1, or any other value,
    // "Open".
    const ShortcutCommandName& entry = table[static_cast<size_t>(index)];
    if (language == 0) return entry.japanese;
    if (language == 2) return entry.chinese;
    return entry.english;
}

// The language is read once per call, and the table keeps the names it was given. After a change
// of language or of table this has to run again before names are shown.
void RegisterShortcutNames(CPimolaShortcut& table) {
    const int language = SLocale();
    for (int k = 0; k < kShortcutCategoryCount; ++k) {
        const std::u16string category = ShortcutMenuStr(k);
        if (k == kShortcutToolCategory) {
            // The tool window's texts; they need no window, so they serve before it exists.
            const std::span<const char16_t* const> ids = ShortcutToolIds();
            // The position in ids doubles as the index of the tool text, so the order of the Tool
            // ids in the command list must match the order of ToolbarStr.
            for (size_t i = 0; i < ids.size(); ++i) table.Translate(ids[i], ToolbarStr(static_cast<int>(i)), category);
            continue;
        }
        const std::span<const ShortcutCommandName> names = ShortcutCategoryNames(k);
        for (size_t i = 0; i < names.size(); ++i) {
            table.Translate(names[i].id, ShortcutNameText(names, static_cast<int>(i), language), category);
        }
    }
}

}  // namespace vuvo

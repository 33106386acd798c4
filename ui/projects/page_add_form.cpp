/*
 * Lets the user say how a page gets its document and returns the answer as a TPageAddChoice. Ask
 * fills both lists, loads the project's paper into the controls and shows the dialog, and the
 * handlers set in the constructor take over. Typing a name, picking a document or changing the tab
 * ends in a new PageAddState, which decides the status line and the OK button, while a picked
 * document also gets its thumbnail read and painted. Ask runs PageAddState once more after OK, so
 * the button and the answer follow one rule.
 */
#include "ui/projects/page_add_form.h"

#include <cctype>
#include <filesystem>
#include <optional>

#include "core/dialog/message_pump.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/geometry/rect.h"
#include "core/text/text_encoding.h"
#include "engine/layer/layer_types.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/xml/canvas_styles.h"
#include "tiles/transform/stretch.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "ui/dialogs/new_form.h"
#include "ui/projects/project_view.h"

namespace vuvo {

TFormPageAdd* FormPageAdd = nullptr;

// Status lines for, in turn, a name already in use, an unusable name, and the reminder that a file
// can be added from the project folder alone.
const char16_t* const kPageAddTaken = u"ファイル名が重複しています";
const char16_t* const kPageAddInvalid = u"無効なファイル名です";
const char16_t* const kPageAddFolderOnly = u"プロジェクトと同一フォルダのファイルのみ、追加できます";

namespace {

using K = TControlKind;
// Both paint boxes and preview_ take this size, so UpdateView copies the preview into a box
// without scaling.
constexpr int kPageAddPreviewWidth = 154;
constexpr int kPageAddPreviewHeight = 187;

std::u16string PageAddNumber(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

// Fills the image with 5-pixel squares, white where the column and row numbers of the square add
// up to an even number: pixel (7, 3) lies in square (1, 0), sum 1, and is grey.
void PageAddChecker(CImage32* image) {
    for (int y = 0; y < image->height; ++y) {
        TBpp32* row = image->PixelAddress(0, y);
        for (int x = 0; x < image->width; ++x) {
            row[x] = ((x / 5) + (y / 5)) % 2 == 0 ? TBpp32{0xFFFFFFFFu} : TBpp32{0xFFE0E0E0u};
        }
    }
}

// The document's thumbnail fitted into the preview; false when it cannot be read.
bool PageAddThumb(const std::u16string& path, CImage32* out) {
    if (!IsFileExists(path)) return false;
    CImage32 image;
    int w = 0, h = 0;
    // w and h are there for the call alone; the fit below uses the image's own size. An image
    // without pixels counts as unreadable.
    if (!OpenPMPThumb(&image, path, &w, &h) || image.width < 1 || image.height < 1) return false;
    NRECT fit;
    FitRect(kPageAddPreviewWidth, kPageAddPreviewHeight, image.width, image.height, &fit);
    // A side fitted to less than one pixel leaves nothing to draw.
    if (fit.w < 1 || fit.h < 1) return false;
    // The checks above return before out is touched, so a document that fails them leaves the
    // former thumbnail in place.
    out->Resize(fit.w, fit.h);
    return Stretch32(out, &image, 0, 0, fit.w, fit.h, kStretchAverage, nullptr);
}

}  // namespace

// The single rule for OK and the status line, used by UpdateControl and again by Ask. ok starts
// false, so each early return below refuses with its own message.
TPageAddState PageAddState(TPageAddKind kind, const std::u16string& folder, const std::u16string& name,
                           bool templateChosen, bool fileThumbValid) {
    TPageAddState s;
    if (kind == TPageAddKind::File) {
        // The chosen document keeps its name, so the name field is off and its text is not
        // checked. The reminder shows whether or not a document is chosen.
        s.status = kPageAddFolderOnly;
        s.nameEnabled = false;
        s.ok = fileThumbValid;
        return s;
    }
    // The two dot names stand for directories and are refused along with whatever IsGoodFilename
    // rejects.
    if (name.empty() || !IsGoodFilename(name) || name == u"." || name == u"..") {
        s.status = kPageAddInvalid;
        return s;
    }
    // The folder ends with its delimiter, so plain joining gives the path: "C:\comic\" and "p01"
    // look for "C:\comic\p01.pmp".
    if (IsFileExists(folder + name + u".pmp")) {
        s.status = kPageAddTaken;
        return s;
    }
    // A template page copies nothing without a chosen template.
    s.ok = kind == TPageAddKind::New || templateChosen;
    // A good name on the Template page without a chosen template ends here with ok false and an
    // empty status line.
    return s;
}

// Returns the names with their extension, so that a name can be put straight behind its folder to
// open the document.
std::vector<std::u16string> PageAddList(const std::u16string& folder) {
    std::vector<std::u16string> names;
    if (folder.empty()) return names;
    // With an error code the iterator of a folder that cannot be opened equals the end iterator
    // instead of throwing, and the list comes back empty.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(unicode_to_utf8(folder), error)) {
        std::string ext = entry.path().extension().string();
        // Lower case makes "P01.PMP" match as well. The cast to unsigned char is needed because
        // tolower is undefined for negative char values.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::u16string name = utf8_to_unicode(entry.path().filename().string());
        // The regular-file test drops a directory that happens to be named like a document.
        if (ext == ".pmp" && entry.is_regular_file(error) && IsGoodFilename(name)) names.push_back(name);
    }
    return names;
}

// The choice carries the dpi as typed, and it becomes a number here: "350" goes through LimitDpi,
// while "abc" gives the project default.
int PageAddDpi(const TPageAddChoice& choice) {
    const std::optional<int> dpi = NewFormInteger(choice.dpi);
    return dpi ? CDidudProjectView::LimitDpi(*dpi) : kProjectDefaultDpi;
}

// The order must match the items of ComboBoxLayer. An index outside the table, such as -1 for no
// selection, gives kLayer1.
int32_t PageAddLayerType(int index) {
    static constexpr int32_t kLayers[] = {kLayer1, kLayer8, kLayer32, kLayerVector};
    return index >= 0 && index < 4 ? kLayers[index] : kLayer1;
}

// Builds the controls from one table, each row naming its parent (empty for the form) and the
// member that receives the control, then sets the handlers.
TFormPageAdd::TFormPageAdd(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormPageAdd", u"ページの追加", 380, 350});
    constexpr std::u16string_view kNew = u"TabSheetNew", kTemplate = u"TabSheetTemplate", kFile = u"TabSheetFile";
    constexpr std::u16string_view kPage = u"GroupBoxPage";
    BuildControls(*this, {
        {K::PageControl, u"PageControl", {}, {8, 8, 364, 260}, {}, Into(PageControl)},
        {K::TabSheet, kNew, u"PageControl", {}, u"新規作成", Into(TabSheetNew)},
        {K::TabSheet, kTemplate, u"PageControl", {}, u"新規作成（テンプレート）", Into(TabSheetTemplate)},
        {K::TabSheet, kFile, u"PageControl", {}, u"新規作成（ファイル）", Into(TabSheetFile)},
        {K::CheckBox, u"CheckBoxProject", kNew, {8, 8, 300, 20}, u"プロジェクトの設定を使用", Into(CheckBoxProject),
         {.flags = rfChecked}},
        {K::GroupBox, kPage, kNew, {8, 32, 340, 180}, u"用紙設定", Into(GroupBoxPage)},
        {K::Label, u"LabelWidth", kPage, {10, 22, 80, 18}, u"幅", Into(LabelWidth)},
        {K::Edit, u"EditWidth", kPage, {96, 20, 100, 22}, {}, Into(EditWidth)},
        {K::ComboBox, u"ComboBoxX", kPage, {202, 20, 90, 22}, {}, Into(ComboBoxX),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::Label, u"LabelHeight", kPage, {10, 48, 80, 18}, u"高さ", Into(LabelHeight)},
        {K::Edit, u"EditHeight", kPage, {96, 46, 100, 22}, {}, Into(EditHeight)},
        {K::ComboBox, u"ComboBoxY", kPage, {202, 46, 90, 22}, {}, Into(ComboBoxY),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::Label, u"LabelType", kPage, {10, 74, 80, 18}, u"規格", Into(LabelType)},
        {K::ComboBox, u"ComboBoxType", kPage, {96, 72, 230, 22}, {}, Into(ComboBoxType),
         {.style = csDropDownList,
          .items = u"投稿漫画 ( 25.8 x 36.4 cm )\n同人漫画 ( 21.0 x 29.8 cm )\n投稿漫画・見開き\n同人漫画・見開き"}},
        {K::Label, u"LabelReso", kPage, {10, 100, 80, 18}, u"解像度", Into(LabelReso)},
        {K::ComboBox, u"ComboBoxDpi", kPage, {96, 98, 100, 22}, u"600", Into(ComboBoxDpi),
         {.items = u"1200\n720\n600\n350\n300\n150\n96"}},
        {K::Label, u"LabelLayer", kPage, {10, 126, 80, 18}, u"レイヤー", Into(LabelLayer)},
        {K::ComboBox, u"ComboBoxLayer", kPage, {96, 124, 230, 22}, {}, Into(ComboBoxLayer),
         {.style = csDropDownList, .items = u"1bpp (モノクロ)\n8bpp (グレースケール)\n32bpp (カラー)\nVector", .itemIndex = 0}},
        {K::Label, u"LabelTemplate", kTemplate, {8, 8, 150, 18}, u"テンプレート"},
        {K::ListBox, u"ListBoxTemplate", kTemplate, {8, 28, 180, 187}, {}, Into(ListBoxTemplate)},
        {K::PaintBox, u"PaintBoxTemplate", kTemplate, {194, 28, kPageAddPreviewWidth, kPageAddPreviewHeight}, {},
         Into(PaintBoxTemplate)},
        {K::Label, u"LabelPmp", kFile, {8, 8, 150, 18}, u"*.pmp ファイル"},
        {K::ListBox, u"ListBox", kFile, {8, 28, 180, 187}, {}, Into(ListBox)},
        {K::PaintBox, u"PaintBox", kFile, {194, 28, kPageAddPreviewWidth, kPageAddPreviewHeight}, {}, Into(PaintBox)},
        {K::Label, u"LabelFilename", {}, {8, 278, 70, 18}, u"ファイル名", Into(LabelFilename)},
        {K::Edit, u"EditFilename", {}, {80, 276, 200, 22}, {}, Into(EditFilename)},
        {K::Label, u"LabelExt", {}, {284, 278, 40, 18}, u".pmp", Into(LabelExt)},
        {K::BitBtn, u"BitBtnOk", {}, {214, 304, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {297, 304, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // The member pointers are null until BuildControls has run, so the size manager can be
    // connected to the four controls no earlier than this.
    size.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
    preview_.Resize(kPageAddPreviewWidth, kPageAddPreviewHeight);
    preview_.Fill(TBpp32{0xFFFFFFFFu});

    // Empty while the text is no whole number. The handlers below then leave the size manager
    // alone instead of converting with a wrong resolution.
    const auto dpiNow = [this] { return NewFormInteger(ComboBoxDpi->Text()); };
    CheckBoxProject->OnClick = [this](TObject*) { UpdateControl(); };
    // Releasing the mouse with the box ticked loads the project's paper again, replacing what was
    // entered while it was unticked. project_ may be null, and the fields then keep their values.
    CheckBoxProject->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (CheckBoxProject->Checked() && project_) GetSetting(*project_);
        UpdateControl();
    };
    // A width typed by hand need not be one of the listed papers any more, so the paper type is
    // deselected, even when the dpi cannot be read.
    EditWidth->OnKeyUp = [this, dpiNow](TObject*, uint16_t&, TShiftState) {
        if (const std::optional<int> dpi = dpiNow()) size.OnWidthKeyUp(*dpi);
        ComboBoxType->SetItemIndex(-1);
    };
    EditHeight->OnKeyUp = [this, dpiNow](TObject*, uint16_t&, TShiftState) {
        if (const std::optional<int> dpi = dpiNow()) size.OnHeightKeyUp(*dpi);
        ComboBoxType->SetItemIndex(-1);
    };
    ComboBoxX->OnSelect = [this, dpiNow](TObject*) {
        if (const std::optional<int> dpi = dpiNow()) size.OnSelectUnitX(*dpi);
    };
    ComboBoxY->OnSelect = [this, dpiNow](TObject*) {
        if (const std::optional<int> dpi = dpiNow()) size.OnSelectUnitY(*dpi);
    };
    // The resolution keeps the pixel size here: a page is made in pixels.
    ComboBoxDpi->OnSelect = [this, dpiNow](TObject*) {
        const std::optional<int> dpi = dpiNow();
        if (!dpi) return;
        size.SetDpi(*dpi);
        ComboBoxType->SetItemIndex(-1);
    };
    // A selection reported while the form is hidden, as when Ask loads the project's type before
    // showing, must not replace the page size just loaded with the template's.
    ComboBoxType->OnSelect = [this](TObject*) {
        if (Visible()) ComboBoxTypeSelect();
    };
    // Each edit repeats the whole check, which for a usable name includes a look on the disk for a
    // file of that name.
    EditFilename->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateControl(); };
    EditFilename->OnChange = [this](TObject*) { UpdateControl(); };
    ListBox->OnClick = [this](TObject*) { SelectDocument(false); };
    ListBoxTemplate->OnClick = [this](TObject*) { SelectDocument(true); };
    // The tab decides the kind, and both the state and the picture depend on it.
    PageControl->OnChange = [this](TObject*) {
        UpdateControl();
        UpdateView();
    };
}

TFormPageAdd::~TFormPageAdd() = default;

// Shows the dialog modally and returns true with the answer in choice. Cancel, or a state that no
// longer allows OK, returns false.
bool TFormPageAdd::Ask(const TPageAddRequest& request, TPageAddChoice* choice) {
    UpdateList(request.folder, request.templateFolder);
    folder_ = request.folder;
    templateFolder_ = request.templateFolder;
    project_ = request.project;
    if (project_) GetSetting(*project_);
    EditFilename->SetText(request.fileName);
    // Has to follow the assignments above, because it ends in UpdateControl, which reads folder_
    // and the proposed name.
    ClearChoices();
    if (ShowModal() != mrOk) return false;
    // OK is pressed only when the page allows it; a stale state is checked again.
    const TPageAddKind kind = Kind();
    const bool templateChosen = ListBoxTemplate->ItemIndex() >= 0;
    if (!PageAddState(kind, folder_, EditFilename->Text(), templateChosen, fileThumbValid).ok) return false;
    // Collected in a local and copied at the end, so the return for a missing list row leaves the
    // caller's choice as it was.
    TPageAddChoice c;
    c.kind = kind;
    c.pixelWidth = size.PixelWidth();
    c.pixelHeight = size.PixelHeight();
    c.dpi = ComboBoxDpi->Text();
    c.layer = ComboBoxLayer->ItemIndex();
    c.type = ComboBoxType->ItemIndex();
    c.fileName = EditFilename->Text();
    // The index is valid here, as PageAddState refuses the Template kind without a chosen row.
    if (kind == TPageAddKind::Template) c.listName = ListBoxTemplate->Items()->Strings(ListBoxTemplate->ItemIndex());
    if (kind == TPageAddKind::File) {
        // fileThumbValid tells that a thumbnail was read, not that a row is selected, so the index
        // needs its own test.
        const int i = ListBox->ItemIndex();
        if (i < 0) return false;
        c.listName = ListBox->Items()->Strings(i);
    }
    *choice = c;
    return true;
}

// Reads both folders anew under a wait cursor. The folders must be the ones Ask stores in folder_
// and templateFolder_, since SelectDocument joins those with the entries.
void TFormPageAdd::UpdateList(const std::u16string& folder, const std::u16string& templateFolder) {
    const HCURSOR cursor = BeginWaitCursor();
    ListBox->Items()->Clear();
    for (const std::u16string& name : PageAddList(folder)) ListBox->Items()->Add(name);
    ListBoxTemplate->Items()->Clear();
    for (const std::u16string& name : PageAddList(templateFolder)) ListBoxTemplate->Items()->Add(name);
    EndWaitCursor(cursor);
}

// Copies the project's paper into the controls. Values outside a list are replaced: a unit of 5
// becomes 0 (pixel), a type of 7 becomes -1 (none), a layer of 9 becomes 0 (1 bit).
void TFormPageAdd::GetSetting(const CDidudProjectView& p) {
    const int ux = p.unitX >= 0 && p.unitX <= 2 ? p.unitX : 0, uy = p.unitY >= 0 && p.unitY <= 2 ? p.unitY : 0;
    ComboBoxX->SetItemIndex(ux);
    ComboBoxY->SetItemIndex(uy);
    ComboBoxDpi->SetText(PageAddNumber(p.dpi));
    ComboBoxType->SetItemIndex(p.type >= 0 && p.type < 4 ? p.type : -1);
    ComboBoxLayer->SetItemIndex(p.layerType >= 0 && p.layerType <= 3 ? p.layerType : 0);
    // Gets the corrected units rather than the project's, so the size manager and the two unit
    // lists agree.
    size.Set(ux, uy, p.pageWidth, p.pageHeight, p.dpi);
}

// Any active page other than the Template and File tabs counts as New, including none at all.
TPageAddKind TFormPageAdd::Kind() const {
    const TTabSheet* page = PageControl->ActivePage();
    if (page == TabSheetTemplate) return TPageAddKind::Template;
    if (page == TabSheetFile) return TPageAddKind::File;
    return TPageAddKind::New;
}

void TFormPageAdd::ClearChoices() {
    ListBox->SetItemIndex(-1);
    ListBoxTemplate->SetItemIndex(-1);
    // The flags alone say whether a thumbnail counts; the images keep their old pixels.
    fileThumbValid = false;
    templateThumbValid = false;
    CheckBoxProject->SetChecked(true);
    UpdateControl();
}

void TFormPageAdd::UpdateControl() {
    // With the box ticked the paper controls are disabled but still hold the values Ask returns,
    // which is why GetSetting fills them beforehand.
    const bool own = !CheckBoxProject->Checked();
    for (TControl* c : std::initializer_list<TControl*>{GroupBoxPage, LabelWidth, LabelHeight, LabelType, LabelReso,
                                                        LabelLayer, EditWidth, EditHeight, ComboBoxX, ComboBoxY,
                                                        ComboBoxType, ComboBoxDpi, ComboBoxLayer}) {
        c->SetEnabled(own);
    }
    const TPageAddState state =
        PageAddState(Kind(), folder_, EditFilename->Text(), ListBoxTemplate->ItemIndex() >= 0, fileThumbValid);
    StatusBar->SetSimpleText(state.status);
    LabelFilename->SetEnabled(state.nameEnabled);
    EditFilename->SetEnabled(state.nameEnabled);
    LabelExt->SetEnabled(state.nameEnabled);
    BitBtnOk->SetEnabled(state.ok);
}

// Reads the thumbnail of the row selected in one of the lists and shows it. Each list has its own
// image and flag, so changing tabs does not mix the pictures.
void TFormPageAdd::SelectDocument(bool templateList) {
    TListBox* list = templateList ? ListBoxTemplate : ListBox;
    const int i = list->ItemIndex();
    if (list->Items()->Count() > 0 && i >= 0) {
        const std::u16string path = (templateList ? templateFolder_ : folder_) + list->Items()->Strings(i);
        CImage32& thumb = templateList ? templateThumb_ : fileThumb_;
        if (PageAddThumb(path, &thumb)) {
            (templateList ? templateThumbValid : fileThumbValid) = true;
            UpdateView();
        }
    }
    // Comes after the flag is set, because OK on the File page depends on it.
    UpdateControl();
}

// Composes the picture of the active tab in preview_ and copies it to that tab's paint box. The
// New tab has no box.
void TFormPageAdd::UpdateView() {
    const TPageAddKind kind = Kind();
    if (kind == TPageAddKind::New) return;
    const bool file = kind == TPageAddKind::File;
    // Repainting the checker first wipes the former picture and fills the margin around a smaller
    // one.
    PageAddChecker(&preview_);
    const CImage32& thumb = file ? fileThumb_ : templateThumb_;
    if (file ? fileThumbValid : templateThumbValid) {
        // Centres the thumbnail: one 132 pixels wide starts at (154 - 132) / 2 = 11.
        preview_.Blt((preview_.width - thumb.width) / 2, (preview_.height - thumb.height) / 2, &thumb);
    }
    TPaintBox* box = file ? PaintBox : PaintBoxTemplate;
    box->Surface().Resize(preview_.width, preview_.height);
    box->Surface().Blt(0, 0, &preview_, 0, 0, preview_.width, preview_.height);
    box->Invalidate();
}

// Puts the chosen standard paper into the size fields, always in centimetres, so both unit lists
// are switched first.
void TFormPageAdd::ComboBoxTypeSelect() {
    ComboBoxX->SetItemIndex(suCm);
    ComboBoxY->SetItemIndex(suCm);
    // These values stand for a type to which GetTemplateSize assigns no size.
    std::u16string w = u"10.0", h = u"10.0";
    GetTemplateSize(w, h, ComboBoxType->ItemIndex());
    const std::optional<int> dpi = NewFormInteger(ComboBoxDpi->Text());
    const std::optional<double> wv = NewFormNumber(w), hv = NewFormNumber(h);
    // The size manager is updated when the dpi and both sizes are numbers; the fields below get
    // the paper's size in any case.
    if (dpi && wv && hv) {
        size.SetX(suCm, *wv, *dpi);
        size.SetY(suCm, *hv, *dpi);
    }
    // Written last, so the fields show the paper's own figures whatever SetX and SetY left in
    // them.
    EditWidth->SetText(w);
    EditHeight->SetText(h);
}

}  // namespace vuvo

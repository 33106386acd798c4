/*
 * Shows plain text of several lines in a QPlainTextEdit, which holds the only copy of it.
 * MemoLines is a view by line that stores nothing: reads split the current text, and edits build a
 * whole new text and pass it to SetText. SetText hands it to the editor only when it differs, and
 * the editor's textChanged signal then runs OnChange.
 */
#include "toolkit/memo.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>

#include <vector>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QPlainTextEdit* EditorOf(const TMemo& memo) { return static_cast<QPlainTextEdit*>(WidgetOf(memo)); }

// The loop stops once start reaches the end, so "a\nb" and "a\nb\n" both give two lines, "a\n\n"
// gives "a" and an empty line, and empty text gives none.
std::vector<UnicodeString> SplitLines(const UnicodeString& text) {
    std::vector<UnicodeString> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(u'\n', start);
        if (end == UnicodeString::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each line ends with its break, so an empty last line is kept.
UnicodeString JoinLines(const std::vector<UnicodeString>& lines) {
    UnicodeString text;
    for (const UnicodeString& line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

class MemoLines : public TStrings {
public:
    explicit MemoLines(TMemo& memo) : memo_(memo) {}

    int Count() const override { return static_cast<int>(Lines().size()); }
    UnicodeString Strings(int index) const override {
        const std::vector<UnicodeString> lines = Lines();
        if (index < 0 || index >= static_cast<int>(lines.size())) return {};
        return lines[static_cast<size_t>(index)];
    }
    // With the text "a", adding "b" makes it "a\nb\n" and returns 1. A text with breaks of its own
    // becomes several lines, and the result is the index of the first.
    int Add(const UnicodeString& text) override {
        std::vector<UnicodeString> lines = Lines();
        lines.push_back(text);
        memo_.SetText(JoinLines(lines));
        return static_cast<int>(lines.size()) - 1;
    }
    void Clear() override { memo_.SetText(UnicodeString()); }
    void Delete(int index) override {
        std::vector<UnicodeString> lines = Lines();
        if (index < 0 || index >= static_cast<int>(lines.size())) return;
        lines.erase(lines.begin() + index);
        memo_.SetText(JoinLines(lines));
    }

private:
    // Split afresh on each call, so the lines follow what the user types; a loop over Strings
    // copies and splits the whole text on every pass.
    std::vector<UnicodeString> Lines() const { return SplitLines(memo_.Text()); }

    TMemo& memo_;
};

}  // namespace

UnicodeString TMemo::FontName() const { return FromQString(EditorOf(*this)->font().family()); }

void TMemo::SetFontName(const UnicodeString& family) {
    QPlainTextEdit* editor = EditorOf(*this);
    QFont font = editor->font();
    if (font.family() == ToQString(family)) return;
    font.setFamily(ToQString(family));
    editor->setFont(font);
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    auto* editor = new QPlainTextEdit;
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    BindWidget(*this, editor);
    editor->resize(185, 89);
    lines_ = std::make_unique<MemoLines>(*this);
    // The field already holds ssNone; the call is for the widget, which by default shows bars as
    // needed. It has to follow BindWidget, since it finds the editor through the control.
    SetScrollBars(ssNone);
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [this] {
        if (OnChange) OnChange(this);
    });
}

TMemo::~TMemo() = default;

UnicodeString TMemo::Text() const {
    QPlainTextEdit* editor = EditorOf(*this);
    return editor ? FromQString(editor->toPlainText()) : UnicodeString();
}

void TMemo::SetText(const UnicodeString& text) {
    QPlainTextEdit* editor = EditorOf(*this);
    // setPlainText signals a change even for equal text, so the comparison is what keeps OnChange
    // quiet.
    if (!editor || Text() == text) return;
    // This replaces the whole document, so the cursor and the undo history are reset, even when
    // MemoLines adds one line.
    editor->setPlainText(ToQString(text));
}

void TMemo::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // Stops the user's edits only; SetText and the lines still change the text.
    if (QPlainTextEdit* editor = EditorOf(*this)) editor->setReadOnly(readOnly);
}

void TMemo::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    QPlainTextEdit* editor = EditorOf(*this);
    if (!editor) return;
    // ssBoth passes both tests. The bars are fixed either way: ssVertical shows the vertical one
    // even for short text and hides the horizontal one even for long lines.
    const bool h = style == ssHorizontal || style == ssBoth;
    const bool v = style == ssVertical || style == ssBoth;
    editor->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

}  // namespace vuvo

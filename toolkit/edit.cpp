/*
 * Wraps a QLineEdit as a toolkit control. The widget holds the text, while both flags are also
 * stored here, so their getters work without it; the other methods look the widget up on each call
 * and tolerate null.
 */
#include "toolkit/edit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QLineEdit* LineEditOf(const TEdit& edit) { return static_cast<QLineEdit*>(WidgetOf(edit)); }

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    auto* line = new QLineEdit;
    BindWidget(*this, line);
    line->resize(121, 21);
    QObject::connect(line, &QLineEdit::textChanged, line, [this](const QString&) {
        if (OnChange) OnChange(this);
    });
}

UnicodeString TEdit::Text() const {
    QLineEdit* line = LineEditOf(*this);
    return line ? FromQString(line->text()) : UnicodeString();
}

void TEdit::SetText(const UnicodeString& text) {
    QLineEdit* line = LineEditOf(*this);
    if (!line) return;
    const QString next = ToQString(text);
    // Stopping here also keeps the cursor, selection and undo history, which setText resets.
    if (line->text() == next) return;
    line->setText(next);
}

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (QLineEdit* line = LineEditOf(*this)) line->setReadOnly(readOnly);
}

void TEdit::SetNumbersOnly(bool numbersOnly) {
    numbersOnly_ = numbersOnly;
    QLineEdit* line = LineEditOf(*this);
    if (!line) return;
    const QValidator* old = line->validator();
    line->setValidator(numbersOnly ? new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line) : nullptr);
    // setValidator leaves the replaced validator alive as a child of the line edit, so it is
    // deleted here, once no longer in use.
    delete old;
}

void TEdit::SelectAll() {
    if (QLineEdit* line = LineEditOf(*this)) line->selectAll();
}

}  // namespace vuvo

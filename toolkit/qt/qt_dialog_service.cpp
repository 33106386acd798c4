/*
 * Runs Qt's file dialog for a request and translates both ways: strings, filters and options go
 * in, the chosen files and filter index come back. The request's filters and the name filters
 * built from them stay in the same order, and both the preselection and the answer's index rely on
 * that. Filter indexes count from 1 on the engine's side and from 0 in the lists here.
 */
#include "toolkit/qt/qt_dialog_service.h"

#include <QApplication>
#include <QFileDialog>

#include "toolkit/control.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/preview_pane.h"

namespace vuvo {

// One name filter per entry, empty entries included, so position i here is entry i there. A
// description "Pictures" with patterns a and b gives "Pictures (a b)", each pattern first passed
// through CaseBlindPattern.
QStringList QtNameFilters(const std::vector<TFileFilter>& filters) {
    QStringList names;
    for (const TFileFilter& filter : filters) {
        QStringList patterns;
        for (const UnicodeString& pattern : filter.patterns) patterns << ToQString(CaseBlindPattern(pattern));
        names << ToQString(filter.description) + " (" + patterns.join(' ') + ")";
    }
    return names;
}

TFileDialogAnswer QtDialogServiceImpl::RunFileDialog(const TFileDialogRequest& request) {
    // Widgets need a QApplication; with none, or with a plainer application object, the default
    // answer is returned.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
    QWidget* parent = nullptr;
    // The cast gives null both for no owner and for an owner that is not a control; the active
    // window then serves as parent, if there is one.
    if (auto* control = dynamic_cast<TControl*>(request.owner)) parent = WidgetOf(*control);
    parent = parent ? parent->window() : QApplication::activeWindow();
    QFileDialog dialog(parent, ToQString(request.title));
    // The preview pane depends on this too: it is inserted into the layout of Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The combo shows the descriptions as written; the case-blind patterns stay behind them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const bool save = request.kind == TFileDialogRequest::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QStringList names = QtNameFilters(request.filters);
    dialog.setNameFilters(names);
    // An index of 0 or past the end leaves the dialog's own first choice standing.
    if (request.filterIndex >= 1 && request.filterIndex <= names.size()) {
        dialog.selectNameFilter(names[request.filterIndex - 1]);
    }
    // Set before the file name, so a name with an absolute path has the last word on the folder.
    if (!request.initialDir.empty()) dialog.setDirectory(ToQString(request.initialDir));
    if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExt));
    if (request.preview && !save) AttachPreviewPane(dialog);
    TFileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted) return answer;
    answer.accepted = true;
    for (const QString& file : dialog.selectedFiles()) answer.files.push_back(FromQString(file));
    // With the details hidden the dialog answers the entry as shown: the description, spaces simplified.
    const QString chosen = dialog.selectedNameFilter();
    // The first match ends the loop, so of two entries with the same description the earlier is
    // reported. Entry 0 is answered as 1; if nothing matches, the index stays 0.
    for (size_t i = 0; i < request.filters.size() && answer.filterIndex == 0; ++i) {
        if (chosen == names[static_cast<qsizetype>(i)] ||
            chosen.simplified() == ToQString(request.filters[i].description).simplified()) {
            answer.filterIndex = static_cast<int>(i) + 1;
        }
    }
    return answer;
}

}  // namespace vuvo

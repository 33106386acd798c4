// File > New Project: the project's settings, then its file, in a folder that holds no other project.
#include <filesystem>
#include <memory>

#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "toolkit/dialogs.h"
#include "ui/main/main_form.h"
#include "ui/projects/new_project_form.h"
#include "ui/projects/project_form.h"

namespace vuvo {
namespace {

// The folder already holds a comic project (not looking into its sub-folders).
bool NewProjectFolderTaken(const std::u16string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(unicode_to_utf8(folder), error)) {
        std::u16string ext = utf8_to_unicode(entry.path().extension().string());
        ToLower(ext);
        if (ext == u".pmps") return true;
    }
    return false;
}

// The folder as the recent folders list keeps it: without its last delimiter.
std::u16string NewProjectFolderEntry(const std::u16string& path) {
    std::u16string folder = GetFileFolder(path);
    if (folder.size() > 1 && (folder.back() == u'/' || folder.back() == u'\\')) folder.pop_back();
    return folder;
}

}  // namespace

void TMainForm::ActionFileProjectExecute() {
    if (!FormNewProject || !FormProject) return;
    TNewProjectRequest request;
    request.caption = Str(35);
    request.newProject = true;
    TNewProjectChoice choice;
    if (!FormNewProject->Ask(request, &choice)) return;

    std::unique_ptr<TSaveDialog> dialog(new TSaveDialog(this));
    dialog->SetDefaultExt(u"pmps");
    dialog->SetFilter(u"pimola+ project (*.pmps)|*.pmps");
    dialog->SetOptions(dialog->Options() | ofOverwritePrompt);
    if (!dialog->Execute()) return;
    std::u16string path = dialog->FileName();
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    if (ext != u".pmps") path += u".pmps";
    if (NewProjectFolderTaken(GetFileFolder(path))) {
        ShowDialog(Handle(), Str(36), kDialogWarning, kDialogOk);
        return;
    }
    CDidudProjectView& project = FormProject->project;
    NewProjectSetSetting(choice, true, project);
    project.InitNombre();
    project.projectPath = path;
    project.currentPage = -1;
    if (!project.Save()) {
        // Nothing of the project is on disk: no window shows a project that is not there.
        project.Close();
        ShowDialog(Handle(), Str(46) + u"\n\n" + path, kDialogWarning, kDialogOk);
        return;
    }
    FormProject->ShowProject();
    recentFiles.Add(path);
    recentFolders.Add(NewProjectFolderEntry(path));
}

}  // namespace vuvo

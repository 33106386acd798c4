/*
 * Connects the engine's service slots to their Qt implementations. An accessor builds its object
 * on the first call and returns the same one afterwards, without installing it. The install
 * functions hand those objects to the slots by address, and uninstalling replaces the addresses
 * with null.
 */
#include "toolkit/install.h"

#include "toolkit/qt/qt_bitmap_services.h"
#include "toolkit/qt/qt_clipboard.h"
#include "toolkit/qt/qt_dialog_service.h"
#include "toolkit/qt/qt_folder_picker.h"
#include "toolkit/qt/qt_printer.h"
#include "toolkit/qt/qt_surface_presenter.h"
#include "toolkit/qt/qt_ui_services.h"
#include "toolkit/qt/tablet_record.h"

namespace vuvo {

// Never destroyed, so that a call during the program's exit still finds them; without a Qt application
// they answer like the headless defaults.
UiServices& QtUiServices() {
    static UiServices* services = new QtUiServicesImpl;
    return *services;
}

SurfacePresenter& QtSurfacePresenter() {
    static SurfacePresenter* presenter = new QtSurfacePresenterImpl;
    return *presenter;
}

ClipboardService& QtClipboard() {
    static ClipboardService* clipboard = new QtClipboardImpl;
    return *clipboard;
}

BitmapServices& QtBitmapServices() {
    static BitmapServices* services = new QtBitmapServicesImpl;
    return *services;
}

FolderPickerService& QtFolderPicker() {
    static FolderPickerService* picker = new QtFolderPickerImpl;
    return *picker;
}

DialogService& QtDialogService() {
    static DialogService* service = new QtDialogServiceImpl;
    return *service;
}

void InstallQtUiServices() { InstallUiServices(&QtUiServices()); }

void InstallQtServices() {
    InstallQtUiServices();
    InstallSurfacePresenter(&QtSurfacePresenter());
    InstallClipboard(&QtClipboard());
    InstallBitmapServices(&QtBitmapServices());
    FolderPickerSlot::Install(&QtFolderPicker());
    InstallDialogService(&QtDialogService());
    // Unlike the heap objects above, this one is destroyed during static destruction at exit; the
    // slot's pointer to it is good only until then.
    static QtPrintDialogServiceImpl printDialog;
    InstallPrintDialogService(&printDialog);
    InstallQtPenService();
}

// Null puts the headless defaults back. The service objects stay alive, so a later
// InstallQtServices hands over the same ones.
void UninstallQtServices() {
    InstallUiServices(nullptr);
    InstallSurfacePresenter(nullptr);
    InstallClipboard(nullptr);
    InstallBitmapServices(nullptr);
    FolderPickerSlot::Install(nullptr);
    InstallDialogService(nullptr);
    InstallPrintDialogService(nullptr);
    // The pen service is switched off by a flag, not by a null pointer.
    SetPenServiceInstalled(false);
}

}  // namespace vuvo

// The Qt side of the services the engine calls below the toolkit: the user-interface services (message
// boxes, message pump, wait cursor, key state; platform/ui_services.h), the surface presenter behind
// CImageViewWin32::Display (platform/surface_presenter.h), the desktop clipboard (platform/clipboard.h)
// the bitmap services (platform/bitmap_resource.h), the folder picker (platform/folder_picker.h) and the
// file dialogs (toolkit/dialogs.h); and the pen service (platform/pen.h) when Qt lists a pen or no devices.
//
// The application installs them all with InstallQtServices once its TApplication exists, and puts the
// headless defaults back with UninstallQtServices before the application goes. Tests may install one for
// a scope, e.g. ScopedClipboard(&QtClipboard()).
#pragma once

#include "platform/bitmap_resource.h"
#include "platform/clipboard.h"
#include "platform/folder_picker.h"
#include "platform/surface_presenter.h"
#include "platform/ui_services.h"
#include "toolkit/dialogs.h"

namespace vuvo {

UiServices& QtUiServices();
SurfacePresenter& QtSurfacePresenter();
ClipboardService& QtClipboard();
BitmapServices& QtBitmapServices();
FolderPickerService& QtFolderPicker();
DialogService& QtDialogService();

void InstallQtUiServices();
void InstallQtServices();
void UninstallQtServices();

}  // namespace vuvo

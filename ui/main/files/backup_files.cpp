/*
 * Makes the by-products of a native save, driven by the configuration flags. BackupAuto names its
 * copies from one time stamp and hands the bytes to CopyFileWhole, which fills a temporary file
 * beside the target and commits it under the final name at the end. SaveThumbAuto and SaveTextAuto
 * work from the document in memory instead of the file on disk. The backup reads the file at the
 * path as it is, so it has to run before the save overwrites it.
 */
#include "ui/main/files/backup_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "engine/document/engine.h"
#include "fileformats/png_codec.h"
#include "ui/languages/message_tables.h"
#include "ui/main/startup/main_config.h"
#include "ui/main/files/save_rules.h"
#include "view/preview/view_preview.h"

namespace vuvo {

namespace {

std::time_t (*gBackupClock)() = nullptr;

// Writes all n bytes, going on after interrupted or partial writes.
bool BackupWriteAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0) return false;
        data += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// One level, as the backup and thumbnail folders are made; an existing folder is no failure.
void BackupMakeFolder(const std::u16string& folder) {
    if (!IsFolderExists(folder)) NCreateDir(folder);
}

}  // namespace

void SetBackupClockForTesting(std::time_t (*clock)()) { gBackupClock = clock; }

std::u16string DayTimeFilename() {
    const std::time_t now = gBackupClock ? gBackupClock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DayTimeStamp(local);
}

bool CopyFileWhole(const std::u16string& source, const std::u16string& target) {
    std::string from, to;
    if (!NativePath(source, from)) return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::u16string temp;
    if (!CreateSaveTemp(target, temp) || !NativePath(temp, to)) {
        ::close(in);
        return false;
    }
    // There is no O_CREAT: the temporary file must already exist from CreateSaveTemp, and is only
    // emptied and filled here.
    const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = out >= 0;
    // Blocks of 1 MiB: a file of 2.5 MiB takes reads of 1, 1 and 0.5 MiB, then a read of 0 bytes
    // ends the loop.
    std::vector<uint8_t> buffer(1u << 20);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        // A failed read gives -1; testing n > 0 first keeps it from being cast to a huge size_t.
        ok = n > 0 && BackupWriteAll(out, buffer.data(), static_cast<size_t>(n));
    }
    ::close(in);
    // Closing can report a write error that was held back, so it counts as a failed copy.
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (!ok) {
        NRemoveFile(temp);
        return false;
    }
    return CommitSaveTemp(temp, target);
}

bool BackupAuto(const CMainConfig& config, const std::u16string& path, const std::u16string& ext) {
    if (!config.AutoBackup) return false;
    if (!IsFileExists(path)) return false;
    BackupMakeFolder(GetFileFolder(path) + config.AutoBackupFolderName);
    // Taken once, so that a ".pmi" and its ".pmibin" share a stamp even when the second changes
    // between the two copies.
    const std::u16string stamp = DayTimeFilename();
    bool ok = true;
    if (ext == u".pmp") {
        ok = CopyFileWhole(path, BackupFileName(path, config.AutoBackupFolderName, stamp, u".pmp"));
    } else if (ext == u".pmi") {
        CopyFileWhole(path, BackupFileName(path, config.AutoBackupFolderName, stamp, u".pmi"));
        ok = CopyFileWhole(ChangeFileExt(path, u".pmibin"),
                           BackupFileName(path, config.AutoBackupFolderName, stamp, u".pmibin"));
    }
    if (!ok) {
        ShowDialog(nullptr, ChildStr(3), kDialogWarning, kDialogOk);
        return false;
    }
    return true;
}

bool SaveThumbAuto(const CMainConfig& config, CDidudEngine& engine, const std::u16string& path) {
    if (!config.ThumbSave) return false;
    const int side = ThumbBoxSide(config.ThumbWidth, engine.width, engine.height);
    NRECT fit;
    FitRect(side, side, engine.width, engine.height, &fit);
    CImage32 thumb;
    // A side that comes out below one pixel is raised to 1, so a very long, thin canvas still gets
    // a picture.
    if (!thumb.Resize(fit.w < 1 ? 1 : fit.w, fit.h < 1 ? 1 : fit.h)) return true;
    DrawThumbnail(&engine, &thumb);
    if (config.ThumbFolder) BackupMakeFolder(GetFileFolder(path) + config.ThumbFolderName);
    SavePng24(ThumbFileName(path, config.ThumbFolder, config.ThumbFolderName), thumb, nullptr);
    return true;
}

bool SaveTextAuto(const CMainConfig& config, const CDidudEngine& engine, const std::u16string& path) {
    if (!config.TextSave) return false;
    const std::vector<uint8_t> bytes = TextFileBytes(DocumentTextObjects(engine));
    // Without text bytes nothing is written, and a text file from an earlier save stays as it is.
    if (bytes.empty()) return false;
    SaveFileAtomic(TextFileName(path), bytes.data(), bytes.size());
    return true;
}

}  // namespace vuvo

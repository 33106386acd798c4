#include "ui/main/files/file_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

#include "core/files/file_name.h"
#include "core/files/file_seek.h"
#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "core/files/xml_helpers.h"
#include "core/text/string_helpers.h"
#include "fileformats/xml/xml_file.h"
#include "ui/main/files/open_project.h"
#include "core/dialog/dialog.h"
#include "core/text/text_encoding.h"
#include "ui/languages/own_texts.h"
#include "ui/main/main_form.h"

namespace vuvo {
namespace {

constexpr const char16_t* kFileLocksListName = u"lock.xml";

bool FileLocksEndsWithLock(const std::u16string& name) {
    static constexpr std::u16string_view kSuffix = u".lock";
    return name.size() > kSuffix.size() && std::u16string_view(name).substr(name.size() - kSuffix.size()) == kSuffix;
}

// Up to kLockFileMaxBytes of the file; false when it cannot be opened.
bool FileLocksReadHead(const std::u16string& path, std::string* bytes, uint64_t* fileSize) {
    *fileSize = 0;
    bytes->clear();
    // A link at a lock's name is no lock of anyone's to read: what it names could be any file.
    std::string native;
    struct stat st;
    if (!NativePath(path, native) || ::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *fileSize = GetFileSize(path);
    const size_t n = static_cast<size_t>(std::min<uint64_t>(*fileSize, kLockFileMaxBytes));
    if (n == 0) return IsFileExists(path) && !IsFolderExists(path);
    CFileSeek file;
    if (!file.OpenRead(path)) return false;
    bytes->resize(n);
    if (!file.Read(bytes->data(), static_cast<int>(n))) {
        bytes->clear();
        return false;
    }
    return true;
}

std::u16string FileLocksDecode(const std::string& bytes) {
    std::u16string name;
    name.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        name.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                             (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return name;
}

enum class FileLocksWritten { Written, Failed, Refused };

// A lock file is made new, never written through what stands at its name: a link planted there could point
// anywhere (and a rename over it would give the new file the owner and mode of what it names). It is
// written whole under a name of its own and then linked into place, which refuses any name that exists,
// so a run killed half-way never leaves an empty lock. A plain file there (another user's lock that the
// user chose to take over, or this user's own) is replaced.
FileLocksWritten FileLocksWrite(const std::u16string& lockFile, const std::string& bytes) {
    std::string native;
    if (!NativePath(lockFile, native)) return FileLocksWritten::Failed;
    RemoveStaleSaveTemps(lockFile);
    static unsigned counter = 0;
    const std::string temp = native + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return FileLocksWritten::Failed;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    FileLocksWritten result = ok ? FileLocksWritten::Written : FileLocksWritten::Failed;
    struct stat st;
    if (ok && ::lstat(native.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            ::unlink(native.c_str());
        } else {
            result = FileLocksWritten::Refused;
        }
    }
    if (result == FileLocksWritten::Written && ::link(temp.c_str(), native.c_str()) != 0)
        result = errno == EEXIST ? FileLocksWritten::Refused : FileLocksWritten::Failed;
    ::unlink(temp.c_str());
    return result;
}

}  // namespace

void CLockInfo::GetLockList(const std::u16string& folder, std::vector<std::u16string>& list) {
    try {
        TiXmlDocument doc;
        if (!OpenGuardedXml(folder + kFileLocksListName, kSmallXmlMaxBytes, doc, nullptr)) return;
        const TiXmlElement* root = doc.RootElement();
        if (!root || root->ValueStr() != "Files") return;
        for (const TiXmlElement* e = root->FirstChildElement("File"); e; e = e->NextSiblingElement("File")) {
            list.push_back(AttributeUnicode(e, "name"));
        }
    } catch (const std::bad_alloc&) {
    }
}

bool CLockInfo::SaveLockList(const std::u16string& folder, const std::vector<std::u16string>& list) {
    try {
        TiXmlDocument doc;
        TiXmlElement* root = NewXmlDocument(doc, "Files");
        for (const std::u16string& name : list) {
            TiXmlElement file("File");
            SetAttributeUnicode(&file, "name", name);
            root->InsertEndChild(file);
        }
        return SaveXmlFile(folder + kFileLocksListName, doc);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::u16string CLockInfo::LockFileOf(const std::u16string& path) {
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    if (ext == u".pmibin") return ChangeFileExt(path, u".pmi") + u".lock";
    return path + u".lock";
}

std::u16string CLockInfo::StoredName(const std::u16string& user) { return user.substr(0, kLockFileMaxBytes / 2); }

bool CLockInfo::ReadLockHolder(const std::u16string& lockFile, std::u16string* name) {
    name->clear();
    if (!IsFileExists(lockFile)) return false;
    std::string bytes;
    uint64_t size = 0;
    if (FileLocksReadHead(lockFile, &bytes, &size)) *name = FileLocksDecode(bytes);
    return true;
}

bool CLockInfo::HoldsThisUser(const std::u16string& lockFile) const {
    if (IsFolderExists(lockFile)) return false;
    std::string bytes;
    uint64_t size = 0;
    if (!FileLocksReadHead(lockFile, &bytes, &size)) return false;
    const std::u16string stored = StoredName(userName);
    return size == stored.size() * 2 && FileLocksDecode(bytes) == stored;
}

bool CLockInfo::LockAdd(const std::u16string& folder, const std::u16string& path) const {
    if (!enabled || path == u"Untitled" || path.empty()) return true;
    const std::u16string lockFile = LockFileOf(path);
    std::vector<std::u16string> list;
    GetLockList(folder, list);
    if (std::find(list.begin(), list.end(), lockFile) != list.end()) {
        SaveLockList(folder, list);
        return true;
    }
    // The entry goes first: a run killed before the file is written leaves a name that the next start
    // skips, never a lock of this user that nothing lists and nothing releases.
    list.push_back(lockFile);
    SaveLockList(folder, list);
    const std::u16string stored = StoredName(userName);
    std::string bytes;
    bytes.reserve(stored.size() * 2);
    for (char16_t c : stored) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    if (FileLocksWrite(lockFile, bytes) != FileLocksWritten::Refused) return true;
    list.pop_back();
    SaveLockList(folder, list);
    return false;
}

void CLockInfo::LockRelease(const std::u16string& folder, const std::u16string& path) const {
    if (!enabled || path == u"Untitled" || path.empty()) return;
    const std::u16string lockFile = LockFileOf(path);
    std::vector<std::u16string> list;
    GetLockList(folder, list);
    const auto last = std::find(list.rbegin(), list.rend(), lockFile);
    if (last != list.rend()) {
        if (FileLocksEndsWithLock(*last) && HoldsThisUser(*last)) NRemoveFile(*last);
        list.erase(std::next(last).base());
    }
    SaveLockList(folder, list);
}

void CLockInfo::LockReleaseAll(const std::u16string& folder) const {
    std::vector<std::u16string> list;
    GetLockList(folder, list);
    for (const std::u16string& name : list) {
        if (FileLocksEndsWithLock(name) && HoldsThisUser(name)) NRemoveFile(name);
    }
    NRemoveFile(folder + kFileLocksListName);
}

// ---- The main window's side ------------------------------------------------------------------------------

CLockInfo CFileRoad::Locks() const { return CLockInfo(FileLock, FileLockUser); }

void CFileRoad::LockAdd(const std::u16string& path) {
    if (!FileLock || form_.ConfigFolder.empty() || Locks().LockAdd(form_.ConfigFolder, path)) return;
    const std::u16string text = OwnStr(kOwnLockFileRefused) + u"\n\n" + CLockInfo::LockFileOf(path);
    std::fprintf(stderr, "pimola+: %s\n", unicode_to_utf8(text).c_str());
    ShowDialog(form_.Handle(), text, kDialogWarning, kDialogOk);
}

void CFileRoad::LockRelease(const std::u16string& path) {
    if (FileLock && !form_.ConfigFolder.empty()) Locks().LockRelease(form_.ConfigFolder, path);
}

void CFileRoad::LockReleaseAll() {
    if (!form_.ConfigFolder.empty()) Locks().LockReleaseAll(form_.ConfigFolder);
}

}  // namespace vuvo

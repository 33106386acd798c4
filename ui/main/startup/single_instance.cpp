#include "ui/main/startup/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/folders.h"

namespace vuvo {
namespace {

constexpr size_t kInstancePayloadMaxBytes = 4 + 2 * kHandOverMaxUnits;

bool InstanceMakePrivateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

bool InstanceSocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads at most one byte more than a payload may hold, so a longer one shows as too long.
std::vector<uint8_t> InstanceReadPayload(int fd) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[kInstancePayloadMaxBytes + 1];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 250) <= 0) break;  // a peer that stalls is given up on soon: the window waits
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > kInstancePayloadMaxBytes) break;
    }
    return bytes;
}

}  // namespace

std::string InstanceFolder() {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        folder = std::string(runtime) + "/pimola++";
    } else {
        const std::string config = ConfigFolder();
        if (config.empty() || !MakeFolderTree(config, 0700)) return {};
        folder = config + "instance";
    }
    return InstanceMakePrivateFolder(folder) ? folder : std::string();
}

std::vector<uint8_t> EncodeHandOver(const std::u16string& path) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(kHandOverId >> (8 * i)));
    for (char16_t c : path) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

std::optional<HandOver> DecodeHandOver(const uint8_t* data, size_t size) {
    if (size < 4 || size > kInstancePayloadMaxBytes || (size - 4) % 2 != 0) return std::nullopt;
    const uint32_t id = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
    if (id != kHandOverId) return std::nullopt;
    HandOver h;
    for (size_t i = 4; i < size; i += 2) h.path.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return h;
}

CSingleInstance::CSingleInstance(std::string folder)
    : folder_(std::move(folder)), lockPath_(folder_ + "/pimola_app"), socketPath_(folder_ + "/pimola_app.socket") {}

CSingleInstance::~CSingleInstance() {
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) close(lockFd_);  // releases the lock
}

bool CSingleInstance::Acquire() {
    if (folder_.empty() || !InstanceMakePrivateFolder(folder_)) return false;
    lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return false;
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    // The lock is ours, so a socket file left by a crashed run is stale.
    unlink(socketPath_.c_str());
    sockaddr_un address;
    if (!InstanceSocketAddress(socketPath_, address)) return true;
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return true;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listenFd_, 8) != 0) {
        close(listenFd_);
        listenFd_ = -1;
        return true;
    }
    chmod(socketPath_.c_str(), 0600);
    return true;
}

bool CSingleInstance::SendToRunning(const std::u16string& path) const {
    sockaddr_un address;
    if (!InstanceSocketAddress(socketPath_, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeHandOver(path.size() <= kHandOverMaxUnits ? path : std::u16string());
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    close(fd);
    return sent == bytes.size();
}

std::vector<HandOver> CSingleInstance::Poll() {
    std::vector<HandOver> out;
    if (listenFd_ < 0) return out;
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        ucred peer{};
        socklen_t length = sizeof peer;
        const bool sameUser =
            getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
        if (sameUser) {
            const std::vector<uint8_t> bytes = InstanceReadPayload(fd);
            if (auto h = DecodeHandOver(bytes.data(), bytes.size())) out.push_back(std::move(*h));
        }
        close(fd);
    }
    return out;
}

}  // namespace vuvo

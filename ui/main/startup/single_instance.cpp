/*
 * Lets one process hold a lock file in a private folder, while later starts hand it a path through
 * a Unix socket beside that file. InstanceFolder chooses and prepares the folder, and Acquire
 * takes the lock and opens the socket. A start that finds the lock held can call SendToRunning,
 * and the holder calls Poll again and again to collect messages without blocking. A message
 * carries no length: it ends where the sender closes the connection.
 */
#include "ui/main/startup/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/folders.h"

namespace vuvo {
namespace {

// Four bytes of id and two for each UTF-16 unit, as EncodeHandOver lays them out.
constexpr size_t kInstancePayloadMaxBytes = 4 + 2 * kHandOverMaxUnits;
// A peer has this long from its connection to its last byte; a start sends its few hundred bytes at once.
constexpr int64_t kInstancePeerDeadlineMs = 2000;

// The monotonic clock is used because a change of the system time must neither cut a peer's
// deadline short nor stretch it.
int64_t InstanceNowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Makes the folder private to this user; Foreign when it is another user's folder.
InstanceFolderState InstanceMakePrivateFolder(const std::string& folder) {
    // A folder that exists already is no failure; whether it can be used is decided by the checks
    // that follow.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return InstanceFolderState::Unusable;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
    // test below.
    if (lstat(folder.c_str(), &st) != 0) return InstanceFolderState::Unusable;
    if (!S_ISDIR(st.st_mode)) return InstanceFolderState::Unusable;
    if (st.st_uid != getuid()) return InstanceFolderState::Foreign;
    // An older folder of the user's own may have another mode: 0755 is narrowed to 0700 here.
    if ((st.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) return InstanceFolderState::Unusable;
    return InstanceFolderState::Ready;
}

bool InstanceSocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The name needs room for its closing zero as well, so a path that exactly fills sun_path is
    // refused.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

// Returns the folder only when it is Ready and an empty string otherwise. state and tried are both
// optional; tried also names the folder when it could not be made.
std::string InstanceFolder(InstanceFolderState* state, std::string* tried) {
    InstanceFolderState ignored;
    if (!state) state = &ignored;
    std::string folder;
    // Only an absolute path is accepted from the environment; an unset, empty or relative one
    // leads to the configuration folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        folder = std::string(runtime) + "/pimola++";
    } else {
        const std::string config = ConfigFolder();
        if (tried) *tried = config + "instance";
        // The parent must exist first, since InstanceMakePrivateFolder creates a single level.
        if (config.empty() || !MakeFolderTree(config, 0700)) {
            *state = InstanceFolderState::Unusable;
            return {};
        }
        folder = config + "instance";
    }
    if (tried) *tried = folder;
    *state = InstanceMakePrivateFolder(folder);
    return *state == InstanceFolderState::Ready ? folder : std::string();
}

// Low byte first for the id and each unit, whatever the machine's own order: the path "A" adds the
// bytes 41 00 in hexadecimal.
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
    // Four bytes alone are valid and mean an empty path; five are refused, as half a unit is left
    // over.
    if (size < 4 || size > kInstancePayloadMaxBytes || (size - 4) % 2 != 0) return std::nullopt;
    // The top byte is widened before the shift, because as an int it could run into the sign bit.
    const uint32_t id = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
    if (id != kHandOverId) return std::nullopt;
    HandOver h;
    for (size_t i = 4; i < size; i += 2) h.path.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return h;
}

// Both paths are built from folder_, so the class must declare folder_ before them.
CSingleInstance::CSingleInstance(std::string folder)
    : folder_(std::move(folder)), lockPath_(folder_ + "/pimola_app"), socketPath_(folder_ + "/pimola_app.socket") {}

// The socket file is removed only if this object was listening on it, and the lock goes last.
// Released earlier, it would let a new holder create its socket just before this one unlinks it.
CSingleInstance::~CSingleInstance() {
    for (const Peer& p : peers_) close(p.fd);
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) close(lockFd_);  // releases the lock
}

// True means that the lock is held, even if no socket could be opened; the program then runs
// without receiving paths and Poll returns nothing.
bool CSingleInstance::Acquire() {
    heldElsewhere_ = false;
    if (folder_.empty() || InstanceMakePrivateFolder(folder_) != InstanceFolderState::Ready) return false;
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // beyond this process's life.
    lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) return false;
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // Tells a lock held by another from a flock that failed otherwise; errno is read before
        // close can change it.
        heldElsewhere_ = errno == EWOULDBLOCK;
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
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listenFd_, 64) != 0) {
        close(listenFd_);
        // Back to -1, so that Poll and the destructor see that there is no listener.
        listenFd_ = -1;
        return true;
    }
    chmod(socketPath_.c_str(), 0600);
    return true;
}

// True means that all bytes were passed to the socket, not that the other side has read or
// accepted them.
bool CSingleInstance::SendToRunning(const std::u16string& path) const {
    sockaddr_un address;
    if (!InstanceSocketAddress(socketPath_, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    // A path over the limit is replaced by an empty one, so the running program still learns of
    // the start.
    const std::vector<uint8_t> bytes = EncodeHandOver(path.size() <= kHandOverMaxUnits ? path : std::u16string());
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer
        // into an error instead of a signal that ends the process.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    close(fd);
    return sent == bytes.size();
}

// Takes what the peer has sent so far without waiting: Waiting, or Whole once it closed its end, or
// Dropped (too long, or a failed read).
CSingleInstance::PeerState CSingleInstance::ReadPeer(Peer& p) {
    // One byte more than the longest message, so that excess data shows up.
    uint8_t buffer[kInstancePayloadMaxBytes + 1];
    for (;;) {
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n > 0) {
            p.bytes.insert(p.bytes.end(), buffer, buffer + n);
            if (p.bytes.size() > kInstancePayloadMaxBytes) return PeerState::Dropped;  // the rest is not read
            continue;
        }
        if (n == 0) return PeerState::Whole;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? PeerState::Waiting : PeerState::Dropped;
    }
}

std::vector<HandOver> CSingleInstance::Poll() {
    std::vector<HandOver> out;
    if (listenFd_ < 0) return out;
    // One time serves the whole pass, both as the arrival of new peers and for the deadline check.
    const int64_t now = InstanceNowMs();
    // Closes the peer in either case; a whole message that does not decode is dropped without
    // notice.
    const auto finish = [&out](Peer& p, PeerState state) {
        if (state == PeerState::Whole) {
            if (auto h = DecodeHandOver(p.bytes.data(), p.bytes.size())) out.push_back(std::move(*h));
        }
        close(p.fd);
    };
    // A start sends its message and closes before it is accepted, so a new peer is read at once and most
    // never wait. Those that must wait are kept up to kInstanceMaxPeers, the oldest giving way, so that
    // neither a flood nor a slow sender ever holds the window or keeps a start out.
    for (;;) {
        // The listener does not block, so this fails as soon as no connection is pending, and that
        // ends the loop.
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        ucred peer{};
        socklen_t length = sizeof peer;
        // The kernel supplies the peer's user id, and connections from other users are closed
        // unread.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
            close(fd);
            continue;
        }
        Peer p{fd, now, {}};
        const PeerState state = ReadPeer(p);
        if (state != PeerState::Waiting) {
            finish(p, state);
            continue;
        }
        if (peers_.size() >= kInstanceMaxPeers) {
            // New peers are added at the back, so the front one has waited longest.
            close(peers_.front().fd);
            peers_.erase(peers_.begin());
        }
        peers_.push_back(std::move(p));
    }
    for (size_t i = 0; i < peers_.size();) {
        Peer& p = peers_[i];
        PeerState state = ReadPeer(p);
        // The read comes before the deadline check, so a message that is complete by now still
        // counts, however late.
        if (state == PeerState::Waiting && now - p.since > kInstancePeerDeadlineMs) state = PeerState::Dropped;
        if (state == PeerState::Waiting) {
            ++i;
            continue;
        }
        finish(p, state);
        // The next peer moves into place i, so i stays; p must not be used after this.
        peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

}  // namespace vuvo

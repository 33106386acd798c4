// One running program per user: a lock file "pimola_app" held with flock, and beside it a Unix-domain
// socket through which a second start hands its file over and asks the first to come to the front. The
// socket's folder is private to the user (0700) and a peer of another uid is refused. A payload is the
// identifier 0x48064806 (4 bytes, little-endian) and then the path in UTF-16 without a terminator, at most
// 259 units; another identifier, an odd length or a longer path is dropped without being copied.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vuvo {

inline constexpr uint32_t kHandOverId = 0x48064806;
inline constexpr size_t kHandOverMaxUnits = 259;
inline constexpr size_t kInstanceMaxPeers = 16;

enum class InstanceFolderState { Ready, Unusable, Foreign };

// The folder for the lock and the socket: $XDG_RUNTIME_DIR/pimola++ when that is set, else "instance" in
// the configuration folder; made 0700. Empty when it cannot be made (state Unusable: a file in its place,
// no place to make it) or is another user's (Foreign); tried receives the folder's name either way.
std::string InstanceFolder(InstanceFolderState* state = nullptr, std::string* tried = nullptr);

// What a connection delivered: empty path for "come to the front" alone.
struct HandOver {
    std::u16string path;
};

// The payload of a path (the path cut to 259 units is never sent: callers refuse longer ones).
std::vector<uint8_t> EncodeHandOver(const std::u16string& path);
// Null for a payload to drop.
std::optional<HandOver> DecodeHandOver(const uint8_t* data, size_t size);

class CSingleInstance {
public:
    // folder: where the lock and the socket live (InstanceFolder() in the program).
    explicit CSingleInstance(std::string folder);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this process now holds the lock and listens; false when another instance holds it
    // (HeldElsewhere) or the lock could not be taken at all.
    bool Acquire();
    bool HeldElsewhere() const { return heldElsewhere_; }
    // Sends the payload to the instance holding the lock; false when none answers. A path longer than
    // 259 units is not sent (the running instance only comes to the front).
    bool SendToRunning(const std::u16string& path) const;
    // The hand-overs complete now, without blocking: each connection from the same user gives one once
    // it has sent its message and closed. A connection is waited for over later calls for at most two
    // seconds, and at most kInstanceMaxPeers wait (a newer one pushes the oldest out).
    std::vector<HandOver> Poll();

    const std::string& SocketPath() const { return socketPath_; }

private:
    std::string folder_;
    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    bool heldElsewhere_ = false;
    struct Peer {
        int fd;
        int64_t since;  // monotonic ms of the connection
        std::vector<uint8_t> bytes;
    };
    enum class PeerState { Waiting, Whole, Dropped };
    static PeerState ReadPeer(Peer& p);
    std::vector<Peer> peers_;
};

}  // namespace vuvo

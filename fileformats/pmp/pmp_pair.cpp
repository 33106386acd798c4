/*
 * Keeps a description and its block file together through a shared 16-byte identifier, written as
 * 32 hex digits in the description's root and as raw bytes in the block file's first record.
 * Lookup reads the identifier and block length from a description, then accepts a block file only
 * if both agree, trying the fixed names before the pieces beside them. Commit keeps the old
 * description under its own identifier, switches the description, then moves the blocks to their
 * fixed name and clears the pieces. Recovery finishes such a switch or goes back to the kept pair.
 * The only state shared between calls is the files themselves.
 */
#include "fileformats/pmp/pmp_pair.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "core/files/packer.h"

namespace vuvo {
namespace {

constexpr size_t kPairIdHexLength = 32;
// The root element and its attributes come first in every description the writer makes.
constexpr size_t kPairHeadBytes = 64 * 1024;

// The high half of each byte comes first, so 0x0A gives "0a". The digits are lower case, the only
// form IsPairHex accepts, because identifiers are compared as strings.
std::string PairHex(const std::array<uint8_t, 16>& id) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : id) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

bool IsPairHex(std::string_view s) {
    if (s.size() != kPairIdHexLength) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Hex digits are ASCII, so widening each char to char16_t gives the same text.
std::u16string PieceOfHex(const std::u16string& path, const std::string& hex) {
    return path + u".~" + std::u16string(hex.begin(), hex.end());
}

// Up to limit bytes from the start of the file at path.
bool ReadHead(const std::u16string& path, size_t limit, std::string* out) {
    std::string native;
    if (!NativePath(path, native)) return false;
    // O_NONBLOCK keeps the open from waiting when the name turns out to be a FIFO; the
    // regular-file test below then turns it down.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    out->assign(ok ? limit : 0, '\0');
    size_t got = 0;
    while (ok && got < limit) {
        const ssize_t n = ::read(fd, out->data() + got, limit - got);
        // A read interrupted by a signal is repeated, not taken as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero means end of file, which is success: a file shorter than limit just gives a
            // shorter out. Callers that need a full length check the size themselves.
            ok = n == 0;
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out->resize(got);
    return ok;
}

// The value of attribute name in the first element after the declaration.
bool RootAttribute(const std::string& head, const char* name, std::string* value) {
    size_t root = head.find('<');
    // Starting at root + 2 steps over the "<?" of an XML declaration to the next tag.
    if (root != std::string::npos && head.compare(root, 2, "<?") == 0) root = head.find('<', root + 2);
    if (root == std::string::npos) return false;
    const size_t end = head.find('>', root);
    if (end == std::string::npos) return false;
    // The leading space makes the name match whole, so a longer attribute ending in the same
    // letters is not taken for it.
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = head.find(key, root);
    // A match past the closing '>' belongs to a later element and does not count.
    if (at == std::string::npos || at > end) return false;
    const size_t from = at + key.size();
    const size_t to = head.find('"', from);
    if (to == std::string::npos || to > end) return false;
    *value = head.substr(from, to - from);
    return true;
}

// Whether the block file at path is the one of hexId: its length and its first record.
bool BlocksMatch(const std::u16string& path, const std::string& hexId, uint64_t binLength) {
    // The length is compared first, so a file of another size is turned down without being opened.
    if (GetFileSize(path) != binLength) return false;
    std::string head;
    if (!ReadHead(path, kPackerHeaderSize + 16, &head) || head.size() != kPackerHeaderSize + 16) return false;
    const TPackerHeader h = ReadPackerHeader(reinterpret_cast<const uint8_t*>(head.data()));
    // The identifier must be the very first record, stored raw, so its 16 bytes can be taken
    // directly behind the record header without decoding.
    if (std::memcmp(h.magic, "PAC ", 4) != 0 || h.method != kPackerRaw || h.storedSize != 16 || h.rawSize != 16 ||
        std::strncmp(h.name, "pair", sizeof(h.name)) != 0)
        return false;
    std::array<uint8_t, 16> id;
    std::memcpy(id.data(), head.data() + kPackerHeaderSize, 16);
    return PairHex(id) == hexId;
}

// The block file of the description at pmiPath, if one is complete.
bool BlocksOf(const std::u16string& pmiPath, const std::u16string& pmibinPath, std::u16string* blocks,
              std::string* hexId) {
    uint64_t binLength = 0;
    if (!ReadPMIPairId(pmiPath, hexId, &binLength)) return false;
    // After a finished save the blocks are at the fixed name. If the save stopped between the two
    // renames they are still in the piece named by the identifier, which is why both are tried.
    for (const std::u16string& candidate : {pmibinPath, PieceOfHex(pmibinPath, *hexId)}) {
        if (BlocksMatch(candidate, *hexId, binLength)) {
            *blocks = candidate;
            return true;
        }
    }
    return false;
}

// The folder and base name of path in the system's bytes.
bool SplitNative(const std::u16string& path, std::string* folder, std::string* base) {
    std::string native;
    if (!NativePath(path, native)) return false;
    const size_t slash = native.rfind('/');
    *folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    *base = slash == std::string::npos ? native : native.substr(slash + 1);
    return !base->empty();
}

struct TPairPiece {
    std::string hex, name;
    bool temporary = false;
};

// The pieces of path in its folder, also the temporaries of a block piece that a killed pass left
// ("<piece>.tmp<pid>-<n>").
std::vector<TPairPiece> PiecesOf(const std::u16string& path, std::string* folder) {
    std::vector<TPairPiece> pieces;
    std::string base;
    if (!SplitNative(path, folder, &base)) return pieces;
    DIR* dir = ::opendir(folder->c_str());
    if (!dir) return pieces;
    const std::string prefix = base + ".~";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() < prefix.size() + kPairIdHexLength || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string hex = name.substr(prefix.size(), kPairIdHexLength);
        // What follows the 32 digits decides: nothing means a finished piece, ".tmp..." a leftover
        // temporary, and any other ending a file that is left alone.
        const std::string rest = name.substr(prefix.size() + kPairIdHexLength);
        if (IsPairHex(hex) && (rest.empty() || rest.compare(0, 4, ".tmp") == 0))
            pieces.push_back(TPairPiece{hex, name, !rest.empty()});
    }
    ::closedir(dir);
    return pieces;
}

}  // namespace

std::u16string PMIPairPiece(const std::u16string& path, const std::array<uint8_t, 16>& id) {
    return PieceOfHex(path, PairHex(id));
}

void NewPMIPairId(std::array<uint8_t, 16>* id) {
    std::random_device device;
    // Each draw fills four bytes, lowest first, so four draws fill the 16.
    for (size_t i = 0; i < id->size(); i += 4) {
        const uint32_t v = device();
        for (size_t k = 0; k < 4; ++k) (*id)[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
}

bool ReadPMIPairId(const std::u16string& pmiPath, std::string* hexId, uint64_t* binLength) {
    std::string head, length;
    // At most 19 digits are accepted because the largest such number, 9999999999999999999, is
    // still below 2^64, so the sum below cannot wrap.
    if (!ReadHead(pmiPath, kPairHeadBytes, &head) || !RootAttribute(head, "pairId", hexId) || !IsPairHex(*hexId) ||
        !RootAttribute(head, "binLength", &length) || length.empty() || length.size() > 19)
        return false;
    uint64_t v = 0;
    for (char c : length) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    *binLength = v;
    return true;
}

bool FindPMIPair(const std::u16string& pmiPath, const std::u16string& pmibinPath, TPMIPair* pair) {
    std::string hex;
    if (BlocksOf(pmiPath, pmibinPath, &pair->pmibin, &hex)) {
        pair->pmi = pmiPath;
        return true;
    }
    std::string folder;
    for (const TPairPiece& piece : PiecesOf(pmiPath, &folder)) {
        // A temporary may be half written, so it is never offered as a pair; it is only removed
        // later.
        if (piece.temporary) continue;
        const std::u16string kept = PieceOfHex(pmiPath, piece.hex);
        // The kept description must itself carry the identifier in its file name, otherwise the
        // name and the contents belong to different pairs.
        if (BlocksOf(kept, pmibinPath, &pair->pmibin, &hex) && hex == piece.hex) {
            pair->pmi = kept;
            return true;
        }
    }
    return false;
}

bool RecoverPMIPair(const std::u16string& pmiPath, const std::u16string& pmibinPath) {
    TPMIPair pair;
    if (!FindPMIPair(pmiPath, pmibinPath, &pair)) return false;
    // The description first, as a save switches: every state in between is found again.
    if (pair.pmi != pmiPath && !CommitSaveTemp(pair.pmi, pmiPath, false)) return false;
    if (pair.pmibin != pmibinPath && !CommitSaveTemp(pair.pmibin, pmibinPath, false)) return false;
    // Both files are at their fixed names by now, so whatever pieces remain are leftovers.
    RemovePMIPairPieces(pmiPath, pmibinPath, "");
    return true;
}

bool CommitPMIPair(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::string& xml,
                   const std::array<uint8_t, 16>& id) {
    const std::u16string blocks = PMIPairPiece(pmibinPath, id);
    // The previous description stays beside its blocks, under its own identifier, until the new pair is
    // at the fixed names.
    std::string oldHex;
    uint64_t oldLength = 0;
    // Only a description with a different identifier is kept; one that already has the new
    // identifier is not a previous pair.
    if (ReadPMIPairId(pmiPath, &oldHex, &oldLength) && oldHex != PairHex(id)) {
        std::string from, to;
        const std::u16string kept = PieceOfHex(pmiPath, oldHex);
        // The link call fails if its target exists, so a stale piece of that name is unlinked
        // first. The hard link keeps the old contents reachable after the rename replaces pmiPath.
        if (NativePath(pmiPath, from) && NativePath(kept, to)) {
            ::unlink(to.c_str());
            (void)::link(from.c_str(), to.c_str());  // without it only the fallback is lost
        }
    }
    bool ok = SaveFileAtomic(pmiPath, xml.data(), xml.size());
    if (!ok) {
        // A folder flush that failed after the rename still leaves the switch made: the new pair's pieces
        // are then all there is of it.
        std::string nowHex;
        uint64_t nowLength = 0;
        // Reading the identifier back tells whether the switch took place. If pmiPath does not
        // hold the new one, nothing refers to the new blocks, so they go, along with the extra
        // link to the old description.
        if (!ReadPMIPairId(pmiPath, &nowHex, &nowLength) || nowHex != PairHex(id)) {
            NRemoveFile(blocks);
            if (!oldHex.empty()) NRemoveFile(PieceOfHex(pmiPath, oldHex));
            return false;
        }
    }
    if (!CommitSaveTemp(blocks, pmibinPath, false)) return false;
    RemovePMIPairPieces(pmiPath, pmibinPath, "");
    return ok;
}

void RemovePMIPairPieces(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::string& keepHex) {
    for (const std::u16string* path : {&pmiPath, &pmibinPath}) {
        std::string folder;
        // Temporaries carry the identifier too, so those of keepHex stay as well as its finished
        // pieces.
        for (const TPairPiece& piece : PiecesOf(*path, &folder))
            if (piece.hex != keepHex) ::unlink((folder + piece.name).c_str());
    }
}

}  // namespace vuvo

/*
 * Writes and reads containers made of named records laid end to end. The encoder appends each
 * record to a temporary file and lets Save move that file over the target, so the calls run Open,
 * then AddData or AddFile, then Save. Both lookups walk the records from an offset, test each
 * header with RecordIsSound before using its sizes, and stop at the first record with the right
 * name and a known method. Get walks a buffer in memory, GetDirect a file on disk.
 */
#include "core/files/packer.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/files/file_system.h"
#include "core/files/zlib_oneshot.h"

namespace vuvo {
namespace {

// deflate never expands data by more than this factor, so a larger rawSize cannot be true of a payload
// and would only make the reader allocate memory the header asks for.
constexpr uint64_t kMaxInflateRatio = 1032;

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool IsValidName(const std::string& name) {
    return name.size() <= kPackerNameMax && name.find('\0') == std::string::npos;
}

// Whether a record may be walked over: its magic, its size against the bytes left from its start, the
// payload filling the record exactly, and a terminated name.
bool RecordIsSound(const TPackerHeader& h, uint64_t available) {
    // The lower bound on recordSize comes before the subtraction, which would otherwise wrap below
    // zero. It also makes each step of a walk at least 132 bytes long, so the loops end. A 10-byte
    // payload needs recordSize 142 and storedSize 10.
    return std::memcmp(h.magic, "PAC ", 4) == 0 && h.recordSize >= kPackerHeaderSize && h.recordSize <= available &&
           h.storedSize == h.recordSize - kPackerHeaderSize && std::memchr(h.name, 0, sizeof h.name) != nullptr;
}

bool NameIs(const TPackerHeader& h, const std::string& name) {
    // strlen relies on the terminating zero that RecordIsSound has already found, so call this
    // only after it.
    return std::strlen(h.name) == name.size() && std::memcmp(h.name, name.data(), name.size()) == 0;
}

bool KnownMethod(const TPackerHeader& h) { return h.method == kPackerRaw || h.method == kPackerZlib; }

// Whether the sizes of a found record can describe its data.
bool SizesPlausible(const TPackerHeader& h) {
    // Both sizes are later cast to int for the zlib and file calls, so neither may exceed INT_MAX.
    if (h.storedSize > INT_MAX || h.rawSize > INT_MAX) return false;
    if (h.method == kPackerRaw) return h.rawSize == h.storedSize;
    // The product is taken in 64 bits because it can exceed 32. Ten stored bytes allow a rawSize
    // up to 10320; zero stored bytes allow only zero.
    return h.rawSize <= static_cast<uint64_t>(h.storedSize) * kMaxInflateRatio;
}

// Turns a found record's payload into its data: *data gets exactly rawSize malloc'ed bytes, or stays null
// for an empty record. False when a zlib payload is damaged or gives another size than rawSize.
bool Unpack(const TPackerHeader& h, const uint8_t* payload, void** data) {
    *data = nullptr;
    int produced = 0;
    if (h.rawSize == 0)  // an empty zlib record still has to hold a sound stream
        return h.method == kPackerRaw || ZlibDecode(payload, static_cast<int>(h.storedSize), nullptr, &produced, 0);
    void* out = std::malloc(h.rawSize);
    if (!out) return false;
    if (h.method == kPackerRaw) {
        // Copying rawSize bytes stays inside the payload because SizesPlausible has required
        // rawSize to equal storedSize for this method.
        std::memcpy(out, payload, h.rawSize);
    } else if (!ZlibDecode(payload, static_cast<int>(h.storedSize), out, &produced, static_cast<int>(h.rawSize)) ||
               produced != static_cast<int>(h.rawSize)) {
        std::free(out);
        return false;
    }
    *data = out;
    return true;
}

// Seeks forward in steps the file wrapper can take.
bool Skip(CFileSeek& file, uint64_t n) {
    while (n > 0) {
        int step = n > INT_MAX ? INT_MAX : static_cast<int>(n);
        if (!file.Seek(step)) return false;
        n -= static_cast<uint64_t>(step);
    }
    return true;
}

}  // namespace

// Fields are placed one by one, so the integers come out little-endian on a machine of either byte
// order.
void WritePackerHeader(const TPackerHeader& header, uint8_t* bytes) {
    std::memcpy(bytes, header.magic, 4);
    PutU32(bytes + 4, header.recordSize);
    PutU32(bytes + 8, header.method);
    PutU32(bytes + 12, header.storedSize);
    PutU32(bytes + 16, header.rawSize);
    std::memcpy(bytes + 20, header.reserved, sizeof header.reserved);
    std::memcpy(bytes + 68, header.name, sizeof header.name);
}

TPackerHeader ReadPackerHeader(const uint8_t* bytes) {
    TPackerHeader h;
    std::memcpy(h.magic, bytes, 4);
    h.recordSize = GetU32(bytes + 4);
    h.method = GetU32(bytes + 8);
    h.storedSize = GetU32(bytes + 12);
    h.rawSize = GetU32(bytes + 16);
    std::memcpy(h.reserved, bytes + 20, sizeof h.reserved);
    std::memcpy(h.name, bytes + 68, sizeof h.name);
    return h;
}

// An encoder destroyed without Save leaves no temporary file behind.
CPackerEncode::~CPackerEncode() { Discard(); }

bool CPackerEncode::Open(const std::u16string& path) {
    Discard();
    if (!CreateSaveTemp(path, temp_)) return false;
    if (!OpenWrite(temp_)) {
        Discard();
        return false;
    }
    target_ = path;
    return true;
}

// Also the common clean-up after Save and a failed Open. An empty temp_ means there is no file to
// remove, so a second call does no harm.
void CPackerEncode::Discard() {
    Close();
    if (!temp_.empty()) NRemoveFile(temp_);
    temp_.clear();
    target_.clear();
}

bool CPackerEncode::AddData(const void* data, int size, const std::string& name, uint32_t method) {
    if (!IsValidName(name) || size < 0 || (size > 0 && !data) || (method != kPackerRaw && method != kPackerZlib))
        return false;
    // Zeroing the whole header fills the reserved bytes and terminates the name, which takes at
    // most 63 of its 64 bytes.
    TPackerHeader h{};
    std::memcpy(h.magic, "PAC ", 4);
    h.method = method;
    std::memcpy(h.name, name.data(), name.size());
    h.rawSize = static_cast<uint32_t>(size);

    const void* payload = data;
    void* packed = nullptr;
    if (method == kPackerZlib) {
        uLong bound = compressBound(static_cast<uLong>(size));
        // Near INT_MAX the bound no longer fits an int; the capped capacity then makes the encoder
        // fail if the output needs more.
        int capacity = bound > static_cast<uLong>(INT_MAX) ? INT_MAX : static_cast<int>(bound);
        packed = std::malloc(static_cast<size_t>(capacity));
        int stored = 0;
        if (!packed || !ZlibEncode(data, size, packed, &stored, capacity)) {
            std::free(packed);
            return false;
        }
        payload = packed;
        h.storedSize = static_cast<uint32_t>(stored);
    } else {
        h.storedSize = static_cast<uint32_t>(size);
    }
    // The payload is at most INT_MAX bytes, so adding 132 cannot overflow 32 bits.
    h.recordSize = h.storedSize + kPackerHeaderSize;

    uint8_t bytes[kPackerHeaderSize];
    WritePackerHeader(h, bytes);
    // Results of the writes are not looked at here: a failure stays in the sticky write error, so
    // AddData can return true and Save still fail.
    Write(bytes, static_cast<int>(kPackerHeaderSize));
    if (h.storedSize > 0) Write(payload, static_cast<int>(h.storedSize));
    std::free(packed);
    return true;
}

bool CPackerEncode::AddFile(const std::u16string& path, const std::string& name, uint32_t method) {
    if (name.size() > kPackerNameMax - 1) return false;
    CFileSeek probe;
    if (!probe.OpenRead(path)) return false;
    if (probe.FileSize() == 0) return AddData(nullptr, 0, name, method);
    probe.Close();
    CFileRead file;
    if (!file.Open(path)) return false;
    return AddData(file.Data(), static_cast<int>(file.Size()), name, method);
}

bool CPackerEncode::Save() {
    // The write error is read before and again after Close, because flushing the last buffered
    // bytes can fail too. Closing also has to come before the rename, so that the temporary file
    // is complete.
    bool ok = IsOpen() && !WriteError() && !temp_.empty();
    Close();
    ok = ok && !WriteError();
    if (ok) {
        ok = CommitSaveTemp(temp_, target_);  // removes the temporary file when it fails
        // Once committed, the temporary name is forgotten, so the Discard below has nothing to
        // delete; when the commit was never tried, Discard removes the file.
        temp_.clear();
    }
    Discard();
    return ok;
}

bool CPackerDecode::OpenMem(const void* data, int size) {
    return size >= 0 && CFileRead::OpenMem(data, static_cast<uint64_t>(size));
}

bool CPackerDecode::Get(const std::string& name, TPackerHeader* header, void** data) const {
    if (!data) return false;
    *data = nullptr;
    if (!IsValidName(name)) return false;
    // The offset is signed; a negative one starts the walk at the first byte.
    uint64_t pos = offset_ > 0 ? static_cast<uint64_t>(offset_) : 0;
    while (pos < size_) {
        uint64_t available = size_ - pos;
        if (available < kPackerHeaderSize) return false;
        const uint8_t* record = data_ + pos;
        TPackerHeader h = ReadPackerHeader(record);
        if (!RecordIsSound(h, available)) return false;
        if (NameIs(h, name) && KnownMethod(h)) {
            // The header is handed over before the size and payload checks, so the caller may find
            // it filled even when the result is false.
            if (header) *header = h;
            // A matching record that fails here ends the lookup; later records of the same name
            // are not tried.
            if (!SizesPlausible(h) || h.rawSize > budget_) return false;
            if (!Unpack(h, record + kPackerHeaderSize, data)) return false;
            // Only a record that was unpacked is charged. With a budget of 1000, a 600-byte record
            // leaves 400, and a 500-byte one is then refused.
            budget_ -= h.rawSize;
            return true;
        }
        pos += h.recordSize;
    }
    return false;
}

bool CPackerDecode::GetDirect(const std::u16string& path, int offset, const std::string& name, TPackerHeader* header,
                              void** data, uint64_t* rawBudget) {
    if (!data || !IsValidName(name)) return false;
    CFileSeek file;
    if (!file.OpenRead(path)) return false;
    const uint64_t size = file.FileSize();
    uint64_t pos = offset > 0 ? static_cast<uint64_t>(offset) : 0;
    // The offset is compared with the size first, since seeking past the end of a file can
    // succeed.
    if (pos > size || !Skip(file, pos)) return false;
    while (pos < size) {
        uint64_t available = size - pos;
        uint8_t bytes[kPackerHeaderSize];
        if (available < kPackerHeaderSize || !file.Read(bytes, static_cast<int>(kPackerHeaderSize))) return false;
        TPackerHeader h = ReadPackerHeader(bytes);
        if (!RecordIsSound(h, available)) return false;
        if (NameIs(h, name) && KnownMethod(h)) {
            if (header) *header = h;
            if (!SizesPlausible(h) || (rawBudget && h.rawSize > *rawBudget)) return false;
            if (h.storedSize == 0) return h.method == kPackerRaw;
            auto* stored = static_cast<uint8_t*>(std::malloc(h.storedSize));
            if (!stored) return false;
            bool ok = file.Read(stored, static_cast<int>(h.storedSize));
            void* out = nullptr;
            if (ok && h.method == kPackerRaw) {
                // The buffer read from the file passes straight to the caller, who frees it; a
                // zlib payload is freed below once unpacked.
                out = stored;  // already the data: rawSize equals storedSize
            } else {
                ok = ok && Unpack(h, stored, &out);
                std::free(stored);
            }
            if (!ok) return false;
            if (rawBudget) *rawBudget -= h.rawSize;
            *data = out;
            return true;
        }
        // The header has already been read, so the file moves on by the payload alone while pos
        // grows by the whole record: 10 and 142 for a 10-byte payload.
        if (!Skip(file, h.storedSize)) return false;
        pos += h.recordSize;
    }
    return false;
}

}  // namespace vuvo

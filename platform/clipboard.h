// The system clipboard as the engine sees it: three formats, opened for one exchange at a time.
//
//   Dib      a packed device-independent bitmap (header, palette, pixel rows), the form other programs
//            paste images from and give images in;
//   Text     UTF-16 text, without a terminator;
//   Private  the program's own marker block ("VUVO" header and payload, platform/clipboard_own.h). It
//            travels under its own MIME type, kPrivateClipboardMimeType, never under a standard format,
//            so no other program can plant one and a block of another program's making is never read
//            as ours.
//
// The engine calls the service through CurrentClipboard(). Until the application installs the Qt
// clipboard with InstallClipboard, an in-process clipboard answers: it keeps the data in this process,
// which is all that headless runs and tests need. Tests install their own InProcessClipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_slot.h"

namespace vuvo {

inline constexpr char kPrivateClipboardMimeType[] = "application/x-pimola-private";

enum class ClipboardFormat { Dib, Text, Private };

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Starts one exchange. False when the clipboard is held by another program; nothing else may be
    // called then. Every successful Open is followed by one Close.
    virtual bool Open() = 0;
    // Ends the exchange; what was placed becomes visible to other programs now.
    virtual void Close() = 0;
    // Between Open and Close: removes every format.
    virtual void Empty() = 0;
    // Between Open and Close: whether the clipboard yields data of the format.
    virtual bool Has(ClipboardFormat format) = 0;
    // Between Open and Close: places a copy of the bytes as the Dib or Private format, replacing what that
    // format held and keeping the other formats. False when the clipboard refuses them (or for Text).
    virtual bool SetBytes(ClipboardFormat format, const void* data, size_t size) = 0;
    // Between Open and Close: the bytes of the Dib or Private format; false, data emptied, when absent.
    virtual bool GetBytes(ClipboardFormat format, std::vector<uint8_t>* data) = 0;
    // Between Open and Close: places or reads the text format.
    virtual bool SetText(std::u16string_view text) = 0;
    virtual bool GetText(std::u16string* text) = 0;
    // Outside an exchange: whether what the clipboard holds was placed by this process. Under X11 or
    // Wayland writing takes the clipboard from its owner, so a write that is not the user's own copy
    // happens only while this is true.
    virtual bool OwnedHere() = 0;
};

// The clipboard of one process: data placed here is seen only by this process. Used when no toolkit
// clipboard is installed, and by tests, which can also make it busy or make it refuse data.
class InProcessClipboard : public ClipboardService {
public:
    bool Open() override;
    void Close() override { open_ = false; }
    void Empty() override;
    bool Has(ClipboardFormat format) override;
    bool SetBytes(ClipboardFormat format, const void* data, size_t size) override;
    bool GetBytes(ClipboardFormat format, std::vector<uint8_t>* data) override;
    bool SetText(std::u16string_view text) override;
    bool GetText(std::u16string* text) override;
    bool OwnedHere() override { return !ownedElsewhere_; }

    // Tests: another program copied something (true) and owns the clipboard until this process places
    // data again. Its data is not modelled: what was placed before stays readable.
    void SetOwnedElsewhere(bool elsewhere) { ownedElsewhere_ = elsewhere; }
    // Tests: Open fails while another program is said to hold the clipboard.
    void SetHeldElsewhere(bool held) { heldElsewhere_ = held; }
    // Tests: SetBytes and SetText refuse their data.
    void SetRefuseData(bool refuse) { refuseData_ = refuse; }
    bool IsOpen() const { return open_; }

private:
    static constexpr int kFormats = 3;
    std::vector<uint8_t> bytes_[kFormats];
    std::u16string text_;
    bool present_[kFormats] = {};
    bool open_ = false;
    bool heldElsewhere_ = false;
    bool refuseData_ = false;
    bool ownedElsewhere_ = false;
};

using ClipboardSlot = ServiceSlot<ClipboardService, InProcessClipboard>;

// Makes clipboard (not owned; it must outlive its installation) the one the engine uses, and answers the
// one installed before (null for the default in-process clipboard); null puts the default back.
inline ClipboardService* InstallClipboard(ClipboardService* clipboard) { return ClipboardSlot::Install(clipboard); }
inline ClipboardService& CurrentClipboard() { return ClipboardSlot::Get(); }

// Installs a clipboard for the life of a scope, then puts the previous one back.
using ScopedClipboard = ClipboardSlot::Scoped;

// One exchange with the current clipboard: opened on construction, closed on destruction when the open
// succeeded.
class ClipboardSession {
public:
    ClipboardSession() : clipboard_(CurrentClipboard()), open_(clipboard_.Open()) {}
    ~ClipboardSession() {
        if (open_) clipboard_.Close();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool IsOpen() const { return open_; }
    ClipboardService* operator->() { return &clipboard_; }

private:
    ClipboardService& clipboard_;
    bool open_;
};

}  // namespace vuvo

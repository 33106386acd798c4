// CDidudAutoSave: the document's background copy. Once an unsaved change is a minute old and the pen has
// rested five seconds, a pass writes the blocks of one layer per step (the main window calls Process from
// its timer, so no step blocks drawing for long), then the description, into "auto_save.pmi" and
// ".pmibin". A new change during a pass restarts it; a save of the document abandons it. A failure stops
// auto-saving for good and the caller warns once.
//
// The pass writes its block file under a name of its own (see pmp_pair.h) and switches the pair with one
// rename when it finishes, so the previous auto-save stays whole until the new one is; a pass stopped at
// any moment leaves one of the two, which RecoverPMIPair puts back at the fixed names.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vuvo {

class CDidudEngine;
class CDidudUndo;
class CPackerEncode;

inline constexpr uint64_t kAutoSaveDelayMs = 60000;
inline constexpr uint64_t kAutoSaveQuietMs = 5000;

enum TAutoSaveStep : int {
    kAutoSavePassOpened = 0,
    kAutoSaveLayerWritten = 1,
    kAutoSaveFinished = 2,
    kAutoSaveNothing = 3,
    kAutoSaveFailed = 4,
};

class CDidudAutoSave {
public:
    CDidudAutoSave();
    ~CDidudAutoSave();
    CDidudAutoSave(const CDidudAutoSave&) = delete;
    CDidudAutoSave& operator=(const CDidudAutoSave&) = delete;

    // The document path recorded in "auto_save_path.xml"; "Untitled" when there is none.
    std::u16string Fullpath(const std::u16string& xmlPath) const;
    bool MergePMP(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::u16string& pmpPath) const;
    // Whether a pass is due: an unsaved change (the history moved since the last pass and the document is
    // marked edited) noticed a minute ago, and no input for five seconds. A document that is no longer
    // edited (it was saved) abandons a pass in progress.
    bool NeedProcess(CDidudEngine* engine, CDidudUndo* undo);
    // The document was saved: the change clock starts again at the next change.
    void OnSaved();
    // Input happened (a mouse release): the quiet time starts again.
    void Postponement();
    // One step (TAutoSaveStep). force skips the two waits.
    int Process(CDidudEngine* engine, CDidudUndo* undo, const std::u16string& pmiPath, const std::u16string& pmibinPath,
                bool force);
    bool ProcessDone(const std::u16string& xmlPath, const std::u16string& documentPath) const;

    bool Stopped() const { return stopped; }
    bool PassActive() const { return passActive; }

    // Read by the main window's status display.
    int nextLayer = 0;
    uint64_t stepMs = 0;
    uint64_t passStartTick = 0;

private:
    bool Due(CDidudEngine* engine, CDidudUndo* undo, bool force);
    void DropPass();
    int Stop();

    bool stopped = false;
    bool changeNoticed = false;
    uint64_t changeTick = 0;
    uint64_t lastInputTick = 0;
    uint64_t savedSerial = 0;
    bool passActive = false;
    uint64_t passSerial = 0;
    int passLayerCount = 0;
    std::unique_ptr<CPackerEncode> packer;
    std::array<uint8_t, 16> pairId{};
};

}  // namespace vuvo

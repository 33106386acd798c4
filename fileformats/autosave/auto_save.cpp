/*
 * Runs the background save as a state machine that moves one step per call of Process. Due decides
 * whether a step may run, the first step opens a block file, each following step adds one layer,
 * and the last writes the description. The packer, passActive, passSerial and passLayerCount
 * describe the pass in progress, while savedSerial remembers the history position of the last
 * finished one.
 */
#include "fileformats/autosave/auto_save.h"

#include "core/files/packer.h"
#include "engine/document/engine.h"
#include "engine/undo/undo.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/xml/autosave_path.h"
#include "platform/clock.h"

namespace vuvo {

// lastInputTick copies changeTick, which works because changeTick is declared first in the class
// and so is initialised first.
CDidudAutoSave::CDidudAutoSave() : changeTick(NTick()), lastInputTick(changeTick) {}

CDidudAutoSave::~CDidudAutoSave() { DropPass(); }

std::u16string CDidudAutoSave::Fullpath(const std::u16string& xmlPath) const { return vuvo::Fullpath(xmlPath); }

bool CDidudAutoSave::MergePMP(const std::u16string& pmiPath, const std::u16string& pmibinPath,
                              const std::u16string& pmpPath) const {
    return vuvo::MergePMP(pmiPath, pmibinPath, pmpPath);
}

bool CDidudAutoSave::ProcessDone(const std::u16string& xmlPath, const std::u16string& documentPath) const {
    return vuvo::ProcessDone(xmlPath, documentPath);
}

void CDidudAutoSave::DropPass() {
    // Discard comes before the packer is destroyed, because the block file is unfinished. The
    // change clock is left alone, so a restarted pass does not wait another minute.
    if (packer) packer->Discard();
    packer.reset();
    passActive = false;
}

int CDidudAutoSave::Stop() {
    DropPass();
    // Nothing clears this flag, so Due refuses from here on and Process reports the failure once,
    // then kAutoSaveNothing.
    stopped = true;
    return kAutoSaveFailed;
}

bool CDidudAutoSave::Due(CDidudEngine* engine, CDidudUndo* undo, bool force) {
    if (stopped || !engine || !undo) return false;
    if (undo->Serial() == savedSerial) return false;
    // Checked before the clock starts, so the minute counts from a change that is still unsaved.
    if (!engine->edited) {
        DropPass();
        return false;
    }
    const uint64_t now = NTick();
    if (!changeNoticed) {
        changeNoticed = true;
        changeTick = now;
    }
    if (force) return true;
    return TickElapsed(changeTick, now) >= kAutoSaveDelayMs && TickElapsed(lastInputTick, now) >= kAutoSaveQuietMs;
}

bool CDidudAutoSave::NeedProcess(CDidudEngine* engine, CDidudUndo* undo) { return Due(engine, undo, false); }

void CDidudAutoSave::OnSaved() { changeNoticed = false; }

void CDidudAutoSave::Postponement() { lastInputTick = NTick(); }

int CDidudAutoSave::Process(CDidudEngine* engine, CDidudUndo* undo, const std::u16string& pmiPath,
                            const std::u16string& pmibinPath, bool force) {
    if (!Due(engine, undo, force)) return kAutoSaveNothing;
    const uint64_t serial = undo->Serial();
    const int count = engine->layers.count;
    if (!passActive || serial != passSerial || count != passLayerCount) {
        // A change without an undo record still changes the layer count; either restarts the pass.
        DropPass();
        packer.reset(new (std::nothrow) CPackerEncode());
        if (!packer || !StartBlockFile(packer.get(), pmibinPath, &pairId)) return Stop();
        passActive = true;
        passSerial = serial;
        passLayerCount = count;
        nextLayer = 0;
        stepMs = 0;
        passStartTick = NTick();
        return kAutoSavePassOpened;
    }
    // With three layers a pass takes five calls: one to open it, three for the layers and one for
    // the description.
    if (nextLayer < count) {
        const uint64_t start = NTick();
        if (!WriteLayerBlocks(engine, nextLayer, packer.get(), TTileCompression::Zlib)) return Stop();
        stepMs += TickElapsed(start, NTick());
        ++nextLayer;
        return kAutoSaveLayerWritten;
    }
    CPMISaveInfo options;
    options.blockFile = packer.get();
    // The earlier steps have put the layer blocks into the packer already.
    options.saveLayerBitmaps = false;
    options.stamp = false;
    options.pairId = pairId;
    options.blockFilePath = pmibinPath;
    // Commits the block file, then switches the pair with the description's rename.
    if (!SavePMIProject(engine, pmiPath, options)) return Stop();
    // Plain reset without Discard: the block file is committed by now and must stay.
    packer.reset();
    savedSerial = passSerial;
    passActive = false;
    changeNoticed = false;
    lastInputTick = NTick();
    return kAutoSaveFinished;
}

}  // namespace vuvo

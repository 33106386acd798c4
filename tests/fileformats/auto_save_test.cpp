/*
 * Steps the auto-save through its passes on a scripted clock and reads the written files back.
 * Each call to Process does one piece of work: it opens a pass, writes one layer, or writes the
 * description and finishes. A change to the document in between starts the pass again. The
 * fixture's Step sets the time and makes one such call, so a test reads as a list of times and
 * expected results. After a failure the auto-save stays stopped.
 */
#include "engine/undo/undo.h"
#include "fileformats/autosave/auto_save.h"
#include "platform/clock.h"
#include "pmp_fixture.h"

namespace vuvo::pmptest {
namespace {

// The time is a plain global because the tick source is a function pointer and cannot carry state
// of its own. SetUp sets it back to 0 for each test.
uint64_t gTick = 0;
uint64_t ScriptedTick() { return gTick; }

class AutoSaveTest : public PmpTest {
protected:
    void SetUp() override {
        PmpTest::SetUp();
        SetTickSourceForTesting(&ScriptedTick);
        gTick = 0;
        doc_ = NewDoc();
        doc_->Initialize(300, 200);
        // The two colours differ by one, 0xFF102030 and 0xFF102031, so swapped layers would show
        // up in the comparison.
        for (int i = 0; i < 2; ++i) FillRect(Add(*doc_, kLayer32)->image32, Bpp32(0xFF102030u + i), 10, 10, 100, 50);
        Add(*doc_, kLayerVector);
        doc_->LayerAt(2)->vectors.add()->object->SetParent(doc_.get());
        dynamic_cast<CDidudVector*>(doc_->LayerAt(2)->Vector(0))->SetRect(1, 2, 30, 40);
        doc_->guides = {{1, 33.5}};
    }
    void TearDown() override {
        // The tick source is global, so it must not stay scripted for tests that run later in the
        // same process.
        SetTickSourceForTesting(nullptr);
        PmpTest::TearDown();
    }
    // Makes the document look changed without altering its content: the undo record moves the
    // history on and the flag marks it as edited. The saved file can therefore still be compared
    // with doc_.
    void Edit() {
        undo_.PushUndoLayerMove(0, 1, 1, "move");
        doc_->edited = true;
    }
    // The clock is set before the call because Process reads it. With force set, a pass may open
    // without the minute's wait.
    int Step(uint64_t at, bool force = false) {
        gTick = at;
        return auto_.Process(doc_.get(), &undo_, Path("auto_save.pmi"), Path("auto_save.pmibin"), force);
    }
    std::unique_ptr<CDidudEngine> doc_;
    CDidudUndo undo_;
    CDidudAutoSave auto_;
};

TEST_F(AutoSaveTest, PassFollowsTheClockAndRestartsOnAChange) {
    // A document of three layers: the pass takes three layer steps, then the description.
    Edit();
    // The change is first seen at tick 0, which makes the pass due at 60000.
    EXPECT_FALSE(auto_.NeedProcess(doc_.get(), &undo_));  // the minute starts now
    gTick = 30000;
    // The call at 30000 does not move the start beyond the full minute: the table expects nothing
    // at 59999 and an opened pass at 60000.
    auto_.Postponement();
    struct TStep {
        uint64_t at;
        bool edit;
        int result;
    };
    // The edit at 60250 arrives when two of the three layers are written. The pass opens again at
    // once, without another minute's wait, and all three layers are written anew before it
    // finishes at 60330. At 60400 there is no new change, so nothing happens.
    const TStep steps[] = {
        {59999, false, kAutoSaveNothing},  {60000, false, kAutoSavePassOpened}, {60100, false, kAutoSaveLayerWritten},
        {60200, false, kAutoSaveLayerWritten}, {60250, true, kAutoSavePassOpened},  {60300, false, kAutoSaveLayerWritten},
        {60310, false, kAutoSaveLayerWritten}, {60320, false, kAutoSaveLayerWritten}, {60330, false, kAutoSaveFinished},
        {60400, false, kAutoSaveNothing},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.at);
        if (s.edit) Edit();
        EXPECT_EQ(Step(s.at), s.result);
        // A restarted pass must begin at layer 0 and take the current time as its start, just like
        // a first one.
        if (s.result == kAutoSavePassOpened) {
            EXPECT_EQ(auto_.nextLayer, 0);
            EXPECT_EQ(auto_.passStartTick, s.at);
        }
    }
    // The finished pass is a document: as a pair, and merged into one file.
    auto back = NewDoc();
    CPMIOpenInfo info;
    ASSERT_TRUE(OpenPMIProject(back.get(), Path("auto_save.pmi"), Path("auto_save.pmibin"), 0,
                               static_cast<int64_t>(std::filesystem::file_size(dir_ / "auto_save.pmibin")), nullptr,
                               &info, nullptr))
        << info.message;
    ExpectSameDocument(*doc_, *back);
    // The merge works from the two files alone and must give the same document as opening them as
    // a pair.
    ASSERT_TRUE(auto_.MergePMP(Path("auto_save.pmi"), Path("auto_save.pmibin"), Path("recovered.pmp")));
    auto merged = NewDoc();
    ASSERT_TRUE(OpenPMPProject(merged.get(), Path("recovered.pmp"), nullptr, &info, nullptr)) << info.message;
    ExpectSameDocument(*doc_, *merged);
    EXPECT_EQ(doc_->createTime, 0) << "an auto-save does not stamp the document";
    EXPECT_EQ(doc_->revision, 0);

    // The next change waits its own minute, counted from when it is first seen.
    Edit();
    // The change is first seen here, so the wait runs from 70000 to 130000 and not from the end of
    // the last pass.
    EXPECT_EQ(Step(70000), kAutoSaveNothing);
    EXPECT_EQ(Step(129999), kAutoSaveNothing);
    EXPECT_EQ(Step(130000), kAutoSavePassOpened);
}

TEST_F(AutoSaveTest, SavingTheDocumentAbandonsThePass) {
    Edit();
    EXPECT_EQ(Step(0, true), kAutoSavePassOpened);
    EXPECT_EQ(Step(10, true), kAutoSaveLayerWritten);
    EXPECT_TRUE(auto_.PassActive());
    auto_.OnSaved();
    doc_->edited = false;
    // Even a forced call does nothing now: the document is no longer edited. This call also ends
    // the pass and removes its block file.
    EXPECT_EQ(Step(20, true), kAutoSaveNothing);
    EXPECT_FALSE(auto_.PassActive());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "auto_save.pmibin")) << "the unfinished block file is dropped";
    // A layer added without an undo record restarts a pass too.
    Edit();
    EXPECT_EQ(Step(30, true), kAutoSavePassOpened);
    EXPECT_EQ(Step(40, true), kAutoSaveLayerWritten);
    // No undo record is pushed, so the history alone cannot reveal this change; the pass has to
    // notice it from the document.
    Add(*doc_, kLayer8);
    EXPECT_EQ(Step(50, true), kAutoSavePassOpened);
}

TEST_F(AutoSaveTest, FailureStopsForGood) {
    Edit();
    // The directory does not exist yet, so the files cannot be created.
    const std::u16string pmi = Path("gone/auto_save.pmi"), bin = Path("gone/auto_save.pmibin");
    gTick = 100;
    EXPECT_EQ(auto_.Process(doc_.get(), &undo_, pmi, bin, true), kAutoSaveFailed);
    EXPECT_TRUE(auto_.Stopped());
    // From here on the path would work. The calls must still do nothing, even with new edits and
    // force set, because the first failure stopped the auto-save.
    std::filesystem::create_directory(dir_ / "gone");
    for (int i = 0; i < 3; ++i) {
        Edit();
        EXPECT_EQ(auto_.Process(doc_.get(), &undo_, pmi, bin, true), kAutoSaveNothing);
    }
    EXPECT_FALSE(auto_.NeedProcess(doc_.get(), &undo_));
}

TEST_F(AutoSaveTest, RecordsTheDocumentPath) {
    // Without a path file the answer is a fixed name. The path recorded next contains a space and
    // a non-ASCII character, and both must survive the round trip.
    EXPECT_EQ(auto_.Fullpath(Path("auto_save_path.xml")), u"Untitled");
    ASSERT_TRUE(auto_.ProcessDone(Path("auto_save_path.xml"), u"/home/me/page \u3042.pmp"));
    EXPECT_EQ(auto_.Fullpath(Path("auto_save_path.xml")), u"/home/me/page \u3042.pmp");
}

}  // namespace
}  // namespace vuvo::pmptest

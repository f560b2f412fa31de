// The sound note and the calculation entity: their records, copies, undo
// snapshots and the note's pick by its icon's box.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation/calculation.h"
#include "annotation/sound.h"
#include "annotation_fixture.h"
#include "base/fileio.h"
#include "entities/core/test_stream.h"
#include "entities/core/select_records.h"
#include "support/misc_snapshot.h"

namespace {

using NotesTest = AnnotationTest;
using entity_testing::Stream;

// Fills a repeatable pattern: 11, 48, 85 and so on, wrapping at 256, so index 7 gives 270 & 0xFF =
// 14. Because 37 is odd, any 256 consecutive bytes hold every value once, zero included, so a
// reader that stops at a zero byte or loses an offset shows up as a mismatch.
std::vector<unsigned char> someBytes(size_t n)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 37 + 11) & 0xFF);
    return v;
}

TEST_F(NotesTest, ANoteWithStoredDataRoundTripsByteForByteInBothForms)
{
    const std::vector<unsigned char> bytes = someBytes(1000);
    // Each form gets its own note and stream, so a failure in one leaves no state behind for the
    // next.
    for (char form : entity_testing::kAllKinds) {
        SoundClass note(bytes.data(), static_cast<long>(bytes.size()));
        note.Data().file.name = "voice.wav";
        note.Data().file.path = "/home/user/sounds/";
        note.Data().flag = 7;
        Stream s;
        ASSERT_EQ(note.WriteOther(s.get(), form, 10), ENT_IO_DONE);
        // A marker directly behind the record. Reading 4321 back proves that ReadOther consumed
        // exactly what WriteOther produced; one byte too few or too many would garble it.
        FILEIO_write_short(s.get(), form, 4321);
        s.rewind();
        SoundClass back;
        ASSERT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE) << int(form);
        EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << "the stream stands after the record";
        EXPECT_EQ(back.Data().data, bytes);
        EXPECT_EQ(back.Data().file.name, "voice.wav");
        EXPECT_EQ(back.Data().file.path, "/home/user/sounds/");
        EXPECT_EQ(back.Data().flag, 7);
        // Only the name and path come back from the record; a note that has just been read holds
        // no open stream.
        EXPECT_EQ(back.Data().file.stream, nullptr);
    }
}

TEST_F(NotesTest, AStoredSizeBeyondTheRecordIsRefusedAndTheNoteKeepsItsData)
{
    const std::vector<unsigned char> bytes = someBytes(16);
    SoundClass note(bytes.data(), 16);
    Stream s;
    ASSERT_EQ(note.WriteOther(s.get(), 2, 10), ENT_IO_DONE);
    // The size field is the long after the fixed strings, the location and
    // the flag: overwrite it with a huge count.
    std::string image = s.bytes();
    // Counted from the end, the field starts 24 bytes back: its own four bytes, the 16 data bytes
    // and four more. The 16 must follow the length given to someBytes above, or the patch lands on
    // another field.
    const size_t at = image.size() - 4 - 16 - 4;
    // Only the first byte changes. With the high byte first, 16 becomes 0x7f000010, which is huge
    // yet still positive, so a check for negative sizes alone would not refuse it.
    image[at] = 0x7f;
    Stream damaged;
    Stream::fill(damaged, image);
    SoundClass back;
    // Filled beforehand so that a read which clears or resizes the data before checking the size
    // is noticed.
    back.Data().data = {1, 2, 3};
    EXPECT_NE(back.ReadOther(damaged.get(), 2), ENT_IO_DONE);
    EXPECT_EQ(back.Data().data, (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(NotesTest, ACopyDeletedBeforeItsSourceLeavesTheSourceItsData)
{
    const std::vector<unsigned char> bytes = someBytes(64);
    auto source = std::make_unique<SoundClass>(bytes.data(), 64);
    const Pt3D p(1, 2, 0);
    source->AssignPts(&p, 1);
    std::unique_ptr<EntData> copy(source->Copy(Matrix4{}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<SoundClass*>(copy.get())->Data().data, bytes);
    // The copy goes first on purpose: if both notes shared one buffer, the comparison below would
    // read memory the copy had already freed.
    copy.reset();
    EXPECT_EQ(source->Data().data, bytes);
}

TEST_F(NotesTest, UndoOfANoteChangeBringsItsFileBackAndADroppedSnapshotIsFreed)
{
    // Bound by reference, so the names show what the later Undo call hands to the hook, not the
    // values held at this point.
    auto& [block, restore, release, saves] = testing_support::catchMiscSnapshots();
    FileNameSpec file;
    file.name = "first.wav";
    SoundClass note(&file);
    note.Undo(UndoActionType(6), 0);
    ASSERT_NE(restore, nullptr);
    note.Data().file.name = "second.wav";
    ASSERT_EQ(restore(&note, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size())), 1);
    EXPECT_EQ(note.Data().file.name, "first.wav");
    // The restore took the saved copy over: releasing the block frees nothing twice.
    release(&note, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size()));
    // This second snapshot is never restored, so release alone has to free the saved copy.
    note.Undo(UndoActionType(6), 0);
    release(&note, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size()));
}

TEST_F(NotesTest, APickRectangleThatOnlyTouchesTheIconsBoxPicksTheNote)
{
    auto view = std::make_unique<ViewClass>();
    view->SetWinLimits(0, 0, 400, 400);
    // curview is a plain global pointer while the unique_ptr owns the view, so it is cleared at
    // the end of the test before the view is destroyed.
    curview = view.get();
    SoundClass note;
    const Pt3D p(0, 0, 0);
    note.AssignPts(&p, 1);
    short wx = 0, wy = 0;
    curview->ModToWin(p, &wx, &wy);
    Pt3D corners[2] = {p, {}};
    // The expected box runs from the note's point to a spot 20 pixels further along both window
    // axes. It is converted to model and then to view coordinates, the space in which the pick box
    // is given.
    curview->WinToMod(static_cast<short>(wx + 20), static_cast<short>(wy + 20), &corners[1].x, &corners[1].y,
                      &corners[1].z);
    curview->ModToView(2, corners);
    // Taking the maximum and minimum keeps the edges right whichever way the window's y axis runs
    // against the view's.
    const double maxX = std::max(corners[0].x, corners[1].x), minY = std::min(corners[0].y, corners[1].y);
    struct Case {
        double dx;
        bool hit;
    } cases[] = {{0.0, true}, {1e-3, false}};
    for (const Case& c : cases) {
        // The pick box is laid out as low x, low y, high x, high y. With dx 0 it meets the icon's
        // box only at the corner (maxX, minY), which must count as a hit; with dx 1e-3 a gap opens
        // in x and the pick must miss.
        double box[4] = {maxX + c.dx, minY - 1, maxX + 1, minY + 0.0};
        SelectStruct settings;
        SelectInfoStruct info;
        EXPECT_EQ(note.EntSelect(settings, box, &info) != 0, c.hit) << c.dx;
    }
    curview = nullptr;
}

TEST_F(NotesTest, AnUndoActionOutsideItsRangeRecordsNothingForEitherKind)
{
    // Static, so the lambdas below can count without capturing; the separate assignment resets it
    // if the test runs again in the same process.
    static int saved = 0;
    saved = 0;
    ENT_Hooks().undoSaveMiscData = [](EntData*, long*, long, UndoMiscRestore, UndoMiscRelease) { ++saved; };
    ENT_Hooks().undoSavePts = [](EntData*) { ++saved; };
    SoundClass note;
    CalculationClass calc("a", "b", nullptr);
    // Values on both sides of the accepted range. Action 6, used by the undo tests here, does
    // record. Both hooks raise the same counter, so a single save of either sort fails the test.
    for (int action : {0, 16, -1}) {
        note.Undo(static_cast<UndoActionType>(action), 0);
        calc.Undo(static_cast<UndoActionType>(action), 0);
    }
    EXPECT_EQ(saved, 0);
}

TEST_F(NotesTest, CalculationRecordsRoundTripAsWritten)
{
    struct Case {
        const char* first;
        // Null and empty text are different states and must stay so through the record, hence the
        // null checks before the string comparisons.
        const char* second;
    } cases[] = {{nullptr, nullptr}, {"", "x = 2"}, {"width * 2", nullptr}, {"a", "b"}};
    for (const Case& c : cases)
        for (char form : entity_testing::kAllKinds) {
            CalculationClass calc(c.first, c.second, "calc");
            Stream s;
            ASSERT_EQ(calc.WriteOther(s.get(), form, 10), ENT_IO_DONE);
            FILEIO_write_short(s.get(), form, 4321);
            s.rewind();
            CalculationClass back;
            ASSERT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321);
            EXPECT_EQ(back.First() == nullptr, c.first == nullptr);
            EXPECT_EQ(back.Second() == nullptr, c.second == nullptr);
            if (c.first != nullptr) {
                EXPECT_STREQ(back.First(), c.first);
            }
            if (c.second != nullptr) {
                EXPECT_STREQ(back.Second(), c.second);
            }
        }
}

TEST_F(NotesTest, ACalculationRecordOfVersionTwoReadsLikeVersionOne)
{
    Stream s;
    // The record is built by hand: GetDataPos marks where its data begins, and SetDataSize uses
    // that position to enter the size once the fields are written.
    const long at = FILEIO_GetDataPos(s.get(), 2);
    FILEIO_write_short(s.get(), 2, 2);
    // The length counts the terminator, so "ab" is stored as 3. The 0 written after it stands for
    // no second text and reads back as null, not as an empty string.
    FILEIO_write_long(s.get(), 2, 3);
    FILEIO_write_string(s.get(), 2, "ab", 3);
    FILEIO_write_long(s.get(), 2, 0);
    FILEIO_SetDataSize(s.get(), 2, at);
    s.rewind();
    CalculationClass back;
    ASSERT_EQ(back.ReadOther(s.get(), 2), ENT_IO_DONE);
    EXPECT_STREQ(back.First(), "ab");
    EXPECT_EQ(back.Second(), nullptr);
}

TEST_F(NotesTest, ACalculationTextLengthBeyondTheRecordIsRefused)
{
    // Three ways to be wrong: negative, far too large (1073741824), and 50, which looks plausible
    // but exceeds the three text bytes that follow. Only a check against the record's own size
    // catches the last.
    for (long length : {-1L, 1L << 30, 50L}) {
        Stream s;
        const long at = FILEIO_GetDataPos(s.get(), 2);
        FILEIO_write_short(s.get(), 2, 1);
        FILEIO_write_long(s.get(), 2, length);
        FILEIO_write_string(s.get(), 2, "ab", 3);
        FILEIO_SetDataSize(s.get(), 2, at);
        s.rewind();
        // The object starts with a text so that a refused read can be seen to leave it alone.
        CalculationClass back("kept", nullptr, nullptr);
        EXPECT_NE(back.ReadOther(s.get(), 2), ENT_IO_DONE) << length;
        EXPECT_STREQ(back.First(), "kept") << length;
    }
}

TEST_F(NotesTest, UndoOfACalculationChangeRestoresBothTexts)
{
    auto& [block, restore, release, saves] = testing_support::catchMiscSnapshots();
    CalculationClass calc("one", "two", nullptr);
    calc.Undo(UndoActionType(6), 0);
    ASSERT_NE(restore, nullptr);
    calc.SetFirst("three");
    // One text is replaced and the other removed, so the restore must both overwrite a string and
    // bring one back from null.
    calc.SetSecond(nullptr);
    ASSERT_EQ(restore(&calc, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size())), 1);
    EXPECT_STREQ(calc.First(), "one");
    EXPECT_STREQ(calc.Second(), "two");
    // Restored: the block owns nothing more, and releasing it frees nothing twice.
    release(&calc, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size()));
    // A snapshot dropped unrestored frees its copies (the sanitizer build checks).
    calc.Undo(UndoActionType(6), 0);
    release(&calc, reinterpret_cast<long*>(block.data()), static_cast<long>(block.size()));
}

} // namespace

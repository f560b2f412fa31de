// The text record at every file level in both forms, damaged records, and
// the undo snapshot.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation_fixture.h"
#include "base/fileio.h"
#include "entities/core/test_stream.h"

namespace {

using TextStorageTest = AnnotationTest;
using entity_testing::Stream;

// Fills a text with values that differ from a new text's where it matters, so that a field lost on
// the way shows up. Box texts also get a long text, and plane texts use the stick font with a line
// break in the text.
std::unique_ptr<TextClass> sample(unsigned char kind)
{
    auto t = std::make_unique<TextClass>(Pt3D(1, 2, 3));
    t->SetKind(kind);
    t->SetText(kind == TEXT_KindBox ? "box" : "Plane\\Ptwo");
    t->SetTextType(kind == TEXT_KindPlane ? TEXT_StickFont : TEXT_GetFontID("Liberation Serif"));
    t->SetStyle(3);
    t->SetHeight(0.75, 1);
    t->SetAngle(30);
    t->Info().normal = Pt3D(0, 0, 1);
    t->Info().xAxis = Pt3D(2, 0, 0);
    t->Info().yAxis = Pt3D(0, 1, 0);
    t->SetJust(1);
    if (kind == TEXT_KindBox) t->SetStrPtr("box");
    return t;
}

TEST_F(TextStorageTest, EveryKindReadsBackAtLevelsFiveNineAndTenInBothForms)
{
    for (unsigned char kind : {TEXT_KindScreen, TEXT_KindPlane, TEXT_KindCurve, TEXT_KindBox})
        for (short level : {5, 9, 10})
            for (char form : entity_testing::kAllKinds) {
                auto t = sample(kind);
                Stream s;
                ASSERT_EQ(t->WriteOther(s.get(), form, level), ENT_IO_DONE);
                // A marker straight after the record. It reads back as 4321 only if the reader
                // consumed exactly as many bytes as the writer produced.
                FILEIO_write_short(s.get(), form, 4321);
                s.rewind();
                TextClass back;
                back.SetKind(kind);
                ASSERT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE) << int(kind) << " " << level << " " << int(form);
                EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << "the stream stands after the record";
                const TextInfo& a = t->Info();
                const TextInfo& b = back.Info();
                EXPECT_STREQ(b.text, a.text);
                EXPECT_EQ(b.textData.font, a.textData.font);
                EXPECT_EQ(b.textData.style, a.textData.style);
                EXPECT_FLOAT_EQ(b.textData.height, a.textData.height);
                EXPECT_FLOAT_EQ(b.textData.angle, a.textData.angle);
                EXPECT_EQ(b.normal, a.normal);
                EXPECT_EQ(b.xAxis, a.xAxis);
                EXPECT_EQ(b.yAxis, a.yAxis);
                // The justification enters the record at level 6: a level 5 record reads back 0,
                // levels 9 and 10 give the 1 set by sample().
                EXPECT_EQ(b.just, level >= 6 ? a.just : 0);
                // Outlines are not read from the record; they stay null until the text is
                // regenerated.
                EXPECT_EQ(b.contours, nullptr);
            }
}

TEST_F(TextStorageTest, ALongTextWithBreaksIsStoredWithCrLfAndReadWithCr)
{
    auto t = sample(TEXT_KindBox);
    t->SetStrPtr("one\rtwo");
    Stream s;
    ASSERT_EQ(t->WriteOther(s.get(), 2, 10), ENT_IO_DONE);
    const std::string bytes = s.bytes();
    // The length 4 is passed because the pattern holds zero bytes, at which a plain literal would
    // end. Each character stands low byte first.
    EXPECT_NE(bytes.find(std::string("\r\0\n\0", 4)), std::string::npos) << "CR LF in UTF-16";
    s.rewind();
    TextClass back;
    ASSERT_EQ(back.ReadOther(s.get(), 2), ENT_IO_DONE);
    // The LF exists just in the stream: one break is a single CR in memory, before writing and
    // after reading.
    EXPECT_STREQ(back.GetStrPtr(), "one\rtwo");
}

TEST_F(TextStorageTest, ABoxTextOfThreeHundredCharactersKeepsThemAll)
{
    // 300 characters are more than the short text can hold. The long text must return them all
    // while GetText() is cut to the first 255.
    const std::string content(300, 'q');
    for (char form : entity_testing::kAllKinds) {
        auto t = sample(TEXT_KindBox);
        t->SetStrPtr(content.c_str());
        t->SetText(content.c_str());
        Stream s;
        ASSERT_EQ(t->WriteOther(s.get(), form, 10), ENT_IO_DONE);
        s.rewind();
        TextClass back;
        back.SetKind(TEXT_KindBox);
        ASSERT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE);
        EXPECT_EQ(std::string(back.GetStrPtr()), content);
        EXPECT_EQ(std::string(back.GetText()), content.substr(0, 255));
    }
}

TEST_F(TextStorageTest, AnUnknownVersionIsPassedOverAndTheTextKeepsItsValues)
{
    for (char form : {char(1), char(2)}) {
        Stream s;
        // Remembers where the block begins, so that SetDataSize can fix its length once the fields
        // are written. That length lets a reader step over contents it doesn't understand.
        const long at = FILEIO_GetDataPos(s.get(), form);
        // The version number comes first in the block. Version 4 is one the reader doesn't know,
        // so the double after it must be passed over unread.
        FILEIO_write_short(s.get(), form, 4);
        FILEIO_write_double(s.get(), form, 1.5);
        FILEIO_SetDataSize(s.get(), form, at);
        FILEIO_write_short(s.get(), form, 4321);
        s.rewind();
        TextClass back(Pt3D(0, 0, 0), "kept");
        EXPECT_EQ(back.ReadOther(s.get(), form), ENT_IO_SKIPPED);
        EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321);
        EXPECT_STREQ(back.GetText(), "kept");
    }
}

TEST_F(TextStorageTest, ADamagedByteCountIsPassedOverAndTheNextEntityReadsRight)
{
    // 30001 and 0xFFFF claim far more than the 8 bytes present; 7 is odd and would split a
    // two-byte character.
    for (unsigned short count : {30001, 0xFFFF, 7}) {
        auto t = sample(TEXT_KindBox);
        Stream s;
        ASSERT_EQ(t->WriteOther(s.get(), 2, 10), ENT_IO_DONE);
        // The marker goes in before the bytes are taken, so it forms the last two bytes of the
        // stream.
        FILEIO_write_short(s.get(), 2, 4321);
        std::string bytes = s.bytes();
        // The byte count sits before the long text "box" + terminator (8 bytes).
        const size_t field = bytes.size() - 2 - 8 - 2;
        // The count is stored high byte first, unlike the characters of the text: 30001 is 0x7531
        // and goes in as 0x75, 0x31.
        bytes[field] = static_cast<char>(count >> 8);
        bytes[field + 1] = static_cast<char>(count & 0xFF);
        Stream damaged;
        Stream::fill(damaged, bytes);
        TextClass back(Pt3D(0, 0, 0), "kept");
        // The bad count is found near the end of the record, when the other fields have been
        // passed. The text must still say "kept", so nothing read before that point may reach it.
        EXPECT_EQ(back.ReadOther(damaged.get(), 2), ENT_IO_SKIPPED) << count;
        EXPECT_EQ(FILEIO_read_short(damaged.get(), 2), 4321) << count;
        EXPECT_STREQ(back.GetText(), "kept");
    }
}

TEST_F(TextStorageTest, ARecordCutShortFailsCleanly)
{
    auto t = sample(TEXT_KindBox);
    Stream s;
    ASSERT_EQ(t->WriteOther(s.get(), 2, 10), ENT_IO_DONE);
    const std::string bytes = s.bytes();
    // The cuts fall at different depths, from the first few bytes to a record that lacks just its
    // last byte.
    for (size_t keep : {size_t(3), size_t(40), size_t(300), bytes.size() - 1}) {
        Stream cut;
        Stream::fill(cut, bytes.substr(0, keep));
        TextClass back(Pt3D(0, 0, 0), "kept");
        // Any result but ENT_IO_DONE will do; what counts is that the text is left as it was.
        EXPECT_NE(back.ReadOther(cut.get(), 2), ENT_IO_DONE) << keep;
        EXPECT_STREQ(back.GetText(), "kept");
    }
}

// The undo layer's side: the snapshot block with its restore and release.
struct Snapshot {
    // Kept as longs, not bytes, because the block is later read in place as a TextInfo and needs
    // its alignment.
    std::vector<long> block;
    UndoMiscRestore restore = nullptr;
    UndoMiscRelease release = nullptr;
};
// The hook lambdas capture nothing, so they reach the test's local snapshot through this pointer.
Snapshot* gSnapshot = nullptr;

TEST_F(TextStorageTest, UndoingATextChangeBringsBackTextStyleAngleAndLongText)
{
    Snapshot snap;
    gSnapshot = &snap;
    ENT_Hooks().undoSaveMiscData = [](EntData*, long* data, long size, UndoMiscRestore restore, UndoMiscRelease release) {
        // The size is in bytes and is rounded up to whole longs: with longs of 8 bytes, 20 bytes
        // become (20 + 7) / 8 = 3.
        gSnapshot->block.assign(data, data + (size + sizeof(long) - 1) / sizeof(long));
        gSnapshot->restore = restore;
        gSnapshot->release = release;
    };
    auto t = sample(TEXT_KindPlane);
    t->SetStrPtr("before");
    // Builds the outlines before the snapshot, so that the null contours found after the restore
    // prove that the old pointer was not brought back.
    t->Regen();
    // Calls the hook at once, which fills snap; the edits below must come after it.
    t->Undo(6, 0);
    ASSERT_NE(snap.restore, nullptr);
    t->SetText("after");
    t->SetStyle(0);
    t->SetAngle(45);
    t->SetStrPtr("after");
    const long size = static_cast<long>(sizeof(TextInfo));
    ASSERT_EQ(snap.restore(t.get(), snap.block.data(), size), 1);
    EXPECT_STREQ(t->GetText(), "Plane\\Ptwo");
    EXPECT_EQ(t->GetStyle(), 3);
    EXPECT_FLOAT_EQ(t->Info().textData.angle, 30);
    EXPECT_STREQ(t->GetStrPtr(), "before");
    EXPECT_EQ(t->Info().contours, nullptr);
    t->Regen();
    EXPECT_NE(t->Info().contours, nullptr) << "outlines rebuilt at regeneration";
    // The restore copied the long text: the snapshot still owns its own.
    snap.release(t.get(), snap.block.data(), size);
    // Release frees the snapshot's long text and clears the pointer inside the block itself.
    EXPECT_EQ(reinterpret_cast<TextInfo*>(snap.block.data())->longText, nullptr);
    // snap ends with this test, and the pointer must not outlive it.
    gSnapshot = nullptr;
}

TEST_F(TextStorageTest, AnUndoActionOutsideItsRangeRecordsNothing)
{
    // Static, so that the lambdas can count without a capture. It keeps its value if the test runs
    // again in one process, hence the reset on the next line.
    static int saved = 0;
    saved = 0;
    ENT_Hooks().undoSaveMiscData = [](EntData*, long*, long, UndoMiscRestore, UndoMiscRelease) { ++saved; };
    ENT_Hooks().undoSavePts = [](EntData*) { ++saved; };
    auto t = sample(TEXT_KindPlane);
    // 0 and 16 lie just outside the accepted actions; neither the data hook nor the points hook
    // may be called.
    t->Undo(static_cast<UndoActionType>(0), 0);
    t->Undo(static_cast<UndoActionType>(16), 0);
    EXPECT_EQ(saved, 0);
}

}  // namespace

// The plain text filter: its comma option, and imports that add texts as one
// undoable command or into a drawing of their own.
#include "exchange/text_filter.h"

#include "annotation/text.h"
#include "base/ini_file.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "exchange_fixture.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

// Runs the text filter both through the import dialog and on its own, over small files that the
// tests write. Results are judged by the live texts in the global entity list, the top undo
// command, the dialogs ini file and the alerts shown. Alerts reach the running test through a
// replaced hook and a static pointer to its vector, so SetUp and TearDown have to set and clear
// the two together.
class TextFilterTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        alerts = &shownAlerts;
        // The lambda captures nothing, so it finds the vector through the static pointer, which
        // must therefore be set before any alert can fire.
        ENT_Hooks().alertNote = [](const char* text, const char*) { alerts->push_back(text); };
    }
    void TearDown() override
    {
        // The hook is cleared before the pointer it dereferences; left installed, it would push
        // through a null pointer at the next alert.
        ENT_Hooks().alertNote = nullptr;
        alerts = nullptr;
        ExchangeTest::TearDown();
    }
    FileNameSpec textFile(const std::string& name, const std::string& bytes)
    {
        filecmd_testing::writeBytes(pathOf(name), bytes);
        return specFor(name);
    }
    // The live texts of the current document, in order.
    static std::vector<TextClass*> texts()
    {
        std::vector<TextClass*> out;
        // A deleted entity can still be in the list, so its flag is tested too; the type test is
        // what makes the downcast valid.
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0 && el->Data()->m_flags.type == ENT_TEXT)
                out.push_back(static_cast<TextClass*>(el->Data()));
        return out;
    }
    static qozTEXTFilterC* textFilterOf(qozImportExportDlgC& dialog)
    {
        // Finds the filter by its class, not by its position in the catalogue, and gives null when
        // there is none, so callers assert first.
        for (long i = 0; i < dialog.Formats().Count(); ++i)
            if (auto* f = dynamic_cast<qozTEXTFilterC*>(static_cast<qozFileFilterC*>(dialog.Formats().Data(i))))
                return f;
        return nullptr;
    }

    static inline std::vector<std::string>* alerts = nullptr;
    std::vector<std::string> shownAlerts;
};

TEST_F(TextFilterTest, BeforeAnySettingTheCommaBoxComesUpCheckedAndOnlyForImport)
{
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    qozTEXTFilterC* filter = textFilterOf(dialog);
    ASSERT_NE(filter, nullptr) << "the catalogue makes the text filter";
    EXPECT_EQ(filter->Activate(1), 1);
    ASSERT_NE(filter->CommaBox(), nullptr);
    EXPECT_EQ(filter->CommaBox()->IsChecked(), 1);
    EXPECT_EQ(filter->commaAsSeparator, 1);
    filter->Deactivate();
    // Exports have no options: the dialog shows its no-options text.
    EXPECT_EQ(filter->Activate(0), 0);
}

TEST_F(TextFilterTest, OkStoresTheBoxAndTheSettingIsKeptUnderTheTagLine)
{
    {
        // The inner block destroys the dialog before the ini file is opened, so the value checked
        // below comes from the file.
        qozImportExportDlgC dialog(nullptr, 1, 0, 0);
        qozTEXTFilterC* filter = textFilterOf(dialog);
        ASSERT_NE(filter, nullptr);
        filter->Activate(1);
        filter->CommaBox()->SetChecked(0);
        qozEvent ok(EVT_PUSHBTN_HIT, 0);
        filter->DispatchEvent(SYS_OID_OK, ok);
        EXPECT_EQ(filter->commaAsSeparator, 0);
        filter->SaveSettings();
    }
    IniFile ini(DLGC_DialogsIniPath(), false);
    // The fallback 7 is neither setting, so a key that was never written cannot pass for a stored
    // 0.
    EXPECT_EQ(ini.GetINT16("*.TXT", "CommaAsSeparator", 7), 0);
}

TEST_F(TextFilterTest, TheCommaOptionDecidesBetweenOneTextAndColumns)
{
    const struct {
        short comma;
        std::vector<std::string> made;
    } cases[] = {
        {0, {"a,b"}},
        {1, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comma);
        qozTEXTFilterC filter(nullptr, 0, nullptr, "*.TXT");
        filter.commaAsSeparator = c.comma;
        filter.optionFlag = 1;
        FileNameSpec in = textFile("row.txt", "a,b\n");
        // Texts of the first pass stay in the drawing: the second pass starts with before = 1,
        // ends with 3 texts, and compares all[1] with "a" and all[2] with "b".
        const size_t before = texts().size();
        EXPECT_EQ(filter.Import(&in), 1);
        std::vector<TextClass*> all = texts();
        // Has to be fatal, as the lines below index by the expected count.
        ASSERT_EQ(all.size() - before, c.made.size());
        for (size_t i = 0; i < c.made.size(); ++i) EXPECT_EQ(all[before + i]->GetText(), c.made[i]);
        // Fields stand in columns, side by side on one row.
        if (c.made.size() == 2) {
            EXPECT_LT(all[before]->GetPts(0).x, all[before + 1]->GetPts(0).x);
            EXPECT_DOUBLE_EQ(all[before]->GetPts(0).y, all[before + 1]->GetPts(0).y);
        }
    }
}

TEST_F(TextFilterTest, OneUndoTakesBackEachMergedTextExactlyOnce)
{
    // Objects the undo history does not know.
    for (int tag : {1, 2}) thelist->Insert(new entity_testing::TestEntity(ENT_POINT, (unsigned char)tag));
    qozTEXTFilterC filter(nullptr, 0, nullptr, "*.TXT");
    // With the flag set the texts join the current drawing, where the two points already stand;
    // the last test leaves it unset and gets a new window.
    filter.optionFlag = 1;
    FileNameSpec in = textFile("notes.txt", "first\nsecond\nthird\n");
    ASSERT_EQ(filter.Import(&in), 1);
    EXPECT_EQ(texts().size(), 3u);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), filecmd::text(770) + " notes.txt");
    UNDO_UndoCmd(0);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(tags(), (std::vector<int>{1, 2})) << "the first undo takes back the texts only";
    // The history is already empty here, so this undo must change nothing: the points were
    // inserted directly and have no command to take back.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(tags(), (std::vector<int>{1, 2})) << "nothing is taken back twice";
    EXPECT_EQ(undo->TopUndoCmd(), nullptr);
}

TEST_F(TextFilterTest, AnEmptyFileWithoutTheFlagOpensAWindowAndAddsNothing)
{
    qozWindowClass* before = current();
    qozTEXTFilterC filter(nullptr, 0, nullptr, "*.TXT");
    FileNameSpec in = textFile("empty.txt", "");
    // The result is 0 although a window was opened, so a caller cannot read 0 as "nothing
    // happened".
    EXPECT_EQ(filter.Import(&in), 0) << "the reader's result";
    EXPECT_NE(current(), before);
    EXPECT_EQ(thelist->Count(), 0);
    ASSERT_EQ(shownAlerts.size(), 1u);
    EXPECT_EQ(shownAlerts[0], filecmd::text(4391));
}

}  // namespace

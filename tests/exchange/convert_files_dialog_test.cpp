// The batch conversion: the files a folder run takes and passes over, the
// output asked for once, existing files asked about once, failures listed,
// the user's drawing never touched, images converted file to file, and the
// dialog's remembered choices.
#include "exchange/convert_files_dialog.h"

#include <filesystem>

#include "annotation/picture.h"
#include "annotation/text_file.h"
#include "base/ini_file.h"
#include "document/save.h"
#include "exchange/bitmap_filter.h"
#include "exchange/picture_filter.h"
#include "exchange/text_filter.h"
#include "exchange_fixture.h"
#include "ui/control_pages.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"

using namespace exchange_testing;

namespace {

namespace fs = std::filesystem;

// What the scripted file dialogs answer and how often they were asked.
struct ConvertScript {
    // Answers are taken from the front, one per dialog shown; once they run out the dialog is
    // cancelled.
    std::vector<std::string> folders; // the folder dialog's answers, in turn
    int folderAsked = 0;
    FileNameSpec open;                // the open dialog's answer (empty: cancel)
    // Only the folder is replaced, so the file keeps the name the run proposed. Empty means
    // cancel.
    std::string saveFolder;           // where the save dialog puts the proposal
    int saveAsked = 0;
};

// Fixture that answers the file dialogs from a ConvertScript, so that a conversion runs without a
// user. The hooks are lambdas without captures and reach the script through the static pointer
// `answers`, which is valid only between SetUp and TearDown.
class ConvertFilesTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        // The base goes first because the paths below are built on its `folder`.
        ExchangeTest::SetUp();
        answers = &convertScript;
        in = folder / "in";
        out = folder / "out";
        // Only the input folder is made here. Tests that need `out` create it themselves, which
        // lets one test check that a failed run leaves it absent.
        fs::create_directories(in);
        // Text output through the program's own text writer.
        FILE_RegisterTypeWriter(43, [](const FileNameSpec& spec, short mode) -> short {
            return TEXT_WriteFile(spec, mode == kWriteSelection ? 3 : 0);
        });
        registered.push_back(43);
        FILEDLG_Hooks().onShown = [](qozFileDialogC& dialog) {
            // Counted before the answer is looked up, so a cancelled folder dialog counts as asked
            // too.
            ++answers->folderAsked;
            if (answers->folders.empty()) return dialog.Cancel();
            // A copy, because the erase on the next line would leave a reference to the first
            // element dangling.
            const std::string next = answers->folders.front();
            answers->folders.erase(answers->folders.begin());
            dialog.GoTo(next);
            dialog.Confirm();
        };
        FILECMD_Hooks().openDialog = [](FileNameSpec* spec) {
            if (answers->open.name.empty()) return false;
            *spec = answers->open;
            return true;
        };
        FILECMD_Hooks().saveDialog = [](short, FileNameSpec* spec) {
            ++answers->saveAsked;
            if (answers->saveFolder.empty()) return false;
            spec->path = answers->saveFolder;
            return true;
        };
    }
    void TearDown() override
    {
        // Cleared before `answers` becomes null, since this hook reads through that pointer
        // without a check.
        FILEDLG_Hooks().onShown = nullptr;
        answers = nullptr;
        ExchangeTest::TearDown();
    }
    void put(const fs::path& file, const std::string& bytes)
    {
        // Creates the parent folder as needed, so tests can put files into `out` without making it
        // first.
        fs::create_directories(file.parent_path());
        filecmd_testing::writeBytes(file.string(), bytes);
    }
    static std::string bytesOf(const fs::path& file) { return filecmd_testing::readBytes(file.string()); }
    static int drawingWindowCount()
    {
        int n = 0;
        // Slots of the window array can be null, and windows of other kinds do not count.
        for (short i = 0; i < gWinCount; ++i)
            if (gWindows[i] != nullptr && gWindows[i]->Kind == kDrawingWindowKind) ++n;
        return n;
    }
    // An image file of w x h pixels, varied so that a copy shows.
    static void image(const fs::path& file, int w, int h)
    {
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        // Each fourth byte is alpha and stays opaque; the others follow i * 7 % 251, so the first
        // two pixels are 0, 7, 14, 255 and 28, 35, 42, 255.
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7 % 251);
        PictClass pict;
        ASSERT_TRUE(pict.SetPixels(w, h, rgba.data()));
        ASSERT_EQ(pict.SaveToFile(file.string()), 1);
    }

    // Static so that the captureless hooks can reach the running test's script.
    static inline ConvertScript* answers = nullptr;
    ConvertScript convertScript;
    fs::path in, out;
};

TEST_F(ConvertFilesTest, AFolderRunConvertsTheFilesOfTheInputFormatAndListsThoseItPassedOver)
{
    put(in / "a.txt", "one\ntwo\n");
    put(in / "b.TXT", "three\n");
    // The extension fits, but a folder run passes over a name with a second dot. A single file of
    // that kind does convert, as the test with part.rev2.txt shows.
    put(in / "c.x.txt", "four\n");
    put(in / "d.dat", "five\n");
    // The first answer is the input folder, the second the output folder.
    convertScript.folders = {in.string(), (out / "deep").string()};
    fs::create_directories(out / "deep");
    qozTEXTFilterC reader(nullptr, 0, nullptr, "*.TXT"), writer(nullptr, 0, nullptr, "*.TXT");
    // Taken before the run, to show afterwards that no window it opened is left.
    const int windows = drawingWindowCount();
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, "\r\n", &report), 1);
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(bytesOf(out / "deep" / "a.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(bytesOf(out / "deep" / "b.txt"), "three\r\n") << "upper-case extensions convert";
    EXPECT_EQ(report.skipped, (std::vector<std::string>{"c.x.txt", "d.dat"}));
    // Two files were converted, yet there were only two questions: one for the input folder and
    // one for the output folder.
    EXPECT_EQ(convertScript.folderAsked, 2);
    EXPECT_EQ(drawingWindowCount(), windows) << "every drawing of the run is closed";
    ASSERT_EQ(script.notes.size(), 1u);
    // rfind with position 0 looks at the start alone, so this checks that the note begins with the
    // number of converted files and the plural text.
    EXPECT_EQ(script.notes[0].first.rfind("2 " + filecmd::text(5585), 0), 0u) << script.notes[0].first;
    EXPECT_NE(script.notes[0].first.find("c.x.txt"), std::string::npos) << "nothing is passed over silently";
    EXPECT_EQ(script.notes[0].second, filecmd::text(6524));
}

TEST_F(ConvertFilesTest, WhenEveryImportFailsTheOutputFolderIsNeverAskedAndNoWindowStays)
{
    // An empty text file counts as a failed import, which makes both files fail.
    put(in / "e1.txt", "");
    put(in / "e2.txt", "");
    convertScript.folders = {in.string(), out.string()};
    qozTEXTFilterC reader(nullptr, 0, nullptr, "*.TXT"), writer(nullptr, 0, nullptr, "*.TXT");
    const int windows = drawingWindowCount();
    ConvertReport report;
    // The result is 1 although nothing was converted: it says that the run took place. What became
    // of each file is in the report.
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, "\n", &report), 1);
    // The only question was for the input folder. The output folder is asked for after a first
    // successful import, so the second scripted answer stays unused.
    EXPECT_EQ(convertScript.folderAsked, 1);
    EXPECT_EQ(report.converted, 0);
    EXPECT_EQ(report.failed, (std::vector<std::string>{"e1.txt", "e2.txt"}));
    EXPECT_EQ(drawingWindowCount(), windows);
    EXPECT_FALSE(fs::exists(out));
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first.rfind("0 " + filecmd::text(5585), 0), 0u);
    EXPECT_NE(script.notes[0].first.find("e2.txt"), std::string::npos);
    // The title differs from the one shown after a run that converted files.
    EXPECT_EQ(script.notes[0].second, filecmd::text(3986));
}

TEST_F(ConvertFilesTest, ExistingOutputFilesAreAskedAboutOnceAndKeptWhenSoAnswered)
{
    for (const char* n : {"a", "b", "c"}) put(in / (std::string(n) + ".txt"), std::string(n) + "\n");
    // Two of the three outputs exist beforehand, so one question for two conflicts can be told
    // from a question for each.
    put(out / "a.txt", "old a");
    put(out / "b.txt", "old b");
    convertScript.folders = {in.string(), out.string()};
    script.answer = false; // keep the existing files
    qozTEXTFilterC reader(nullptr, 0, nullptr, "*.TXT"), writer(nullptr, 0, nullptr, "*.TXT");
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, "\n", &report), 1);
    // The single answer holds for both a.txt and b.txt; c.txt has no older file and is written
    // whatever the answer.
    EXPECT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(bytesOf(out / "a.txt"), "old a");
    EXPECT_EQ(bytesOf(out / "b.txt"), "old b");
    EXPECT_EQ(bytesOf(out / "c.txt"), "c\n");
    EXPECT_EQ(report.converted, 1);
    EXPECT_EQ(report.kept, (std::vector<std::string>{"a.txt", "b.txt"}));
}

// The run opens, switches and closes windows, each of which raises the
// new-option flag that ends a modal dialog at once: the question about the
// existing files and the summary come after such changes, and find the flag
// as the run found it.
TEST_F(ConvertFilesTest, TheQuestionAndTheSummaryAreNotEndedByTheRunsOwnWindowChanges)
{
    for (const char* n : {"a", "b"}) put(in / (std::string(n) + ".txt"), std::string(n) + "\n");
    // Only b.txt has an older output, so the run asks one question. With the summary that makes
    // the two records expected below.
    put(out / "b.txt", "old b");
    convertScript.folders = {in.string(), out.string()};
    // Static because the hooks cannot capture locals, and cleared because a static outlives a
    // single run of the test.
    static std::vector<short> flagAsked;
    flagAsked.clear();
    FILECMD_Hooks().ask = [](const char*, const char*) {
        // Records the flag as a modal dialog would find it at this moment; a value other than 0
        // would end that dialog at once.
        flagAsked.push_back(NewOption);
        return true;
    };
    FILECMD_Hooks().note = [](const char*, const char*) { flagAsked.push_back(NewOption); };
    // The run starts with the flag down, so each 0 recorded shows that its own window changes were
    // not left standing.
    NewOption = 0;
    qozTEXTFilterC reader(nullptr, 0, nullptr, "*.TXT"), writer(nullptr, 0, nullptr, "*.TXT");
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, "\n", &report), 1);
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(flagAsked, (std::vector<short>{0, 0})) << "the question, then the summary";
    EXPECT_EQ(NewOption, 0);
}

// The save dialog proposes the current document's name, which the current
// window gives it: while the dialog asks for one file's output, that window
// is named after the input, without its extension, in the input's folder;
// the user's drawing keeps its own name.
TEST_F(ConvertFilesTest, TheOutputOfOneFileIsProposedUnderTheInputsName)
{
    put(in / "part.rev2.txt", "x\n");
    qozWindowClass* user = nullptr;
    // The user's window is fetched before the run, while it is still the current one, to compare
    // its name and id afterwards.
    ASSERT_NE(WINDOW_CurDrawWinClass(&user), 0);
    const FileNameSpec userFile = user->FileSpec;
    convertScript.open = FileNameSpec(in.string(), "part.rev2.txt");
    static FileNameSpec proposed;
    // Starts at -1, so that the check below tells which window was current when the dialog asked.
    static short proposedBy = -1;
    FILECMD_Hooks().saveDialog = [](short, FileNameSpec* spec) {
        qozWindowClass* w = nullptr;
        if (WINDOW_CurDrawWinClass(&w) != 0 && w != nullptr) {
            proposed = w->FileSpec;
            proposedBy = w->WindowId;
        }
        // Only the name is changed. The path stays as the run proposed it, which is why the output
        // is later looked for in the input folder.
        spec->name = "out.txt";
        return true;
    };
    qozTEXTFilterC reader(nullptr, 0, nullptr, "*.TXT"), writer(nullptr, 0, nullptr, "*.TXT");
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, false, "\n", &report), 1);
    EXPECT_EQ(report.converted, 1);
    EXPECT_NE(proposedBy, user->WindowId) << "asked from the run's own drawing";
    // The proposal is cut at the first dot: "part.rev2.txt" gives "part", not "part.rev2".
    EXPECT_EQ(proposed.name, "part");
    // Paths are compared element by element, and a slash at the end adds an empty last element.
    // The proposed path must therefore end in a separator too.
    EXPECT_EQ(fs::path(proposed.path), fs::path(in.string() + "/"));
    EXPECT_EQ(bytesOf(in / "out.txt"), "x\n");
    EXPECT_EQ(user->FileSpec.name, userFile.name);
    EXPECT_EQ(user->FileSpec.path, userFile.path);
}

// An entity that counts its own end.
struct CountedEntity : entity_testing::TestEntity {
    // One count for all instances. It lasts beyond a test, so the test sets it to 0 before the
    // run.
    static inline int ended = 0;
    CountedEntity() : TestEntity(ENT_POINT, 7) {}
    ~CountedEntity() override { ++ended; }
};

TEST_F(ConvertFilesTest, TheDocumentOfEveryConvertedFileIsFreedWithItsWindow)
{
    for (const char* n : {"p1.dat", "p2.dat", "p3.dat"}) put(in / n, "x\n");
    FILE_RegisterTypeReader(44, [](FileNameSpec&, short) -> short {
        // The reader inserts into whichever document is current, so the run must have made its own
        // current first. The list takes over the entity, which should end with the document.
        thelist->Insert(new CountedEntity);
        return 1;
    });
    registered.push_back(44);
    convertScript.folders = {in.string(), out.string()};
    fs::create_directories(out);
    CountedEntity::ended = 0;
    qozFileFilterC reader(nullptr, 44, "*.DAT", "dat", 1, 0, 1);
    qozTEXTFilterC writer(nullptr, 0, nullptr, "*.TXT");
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, "\n", &report), 1);
    EXPECT_EQ(report.converted, 3);
    // Each of the three files brought in one entity, so three destructor calls mean that each
    // document was freed.
    EXPECT_EQ(CountedEntity::ended, 3) << "a closed window's document is not left behind";
    EXPECT_TRUE(script.questions.empty()) << "closing asks nothing";
}

TEST_F(ConvertFilesTest, TheUsersDrawingIsNeverReadIntoWrittenOrClosedWhateverTheInputFilter)
{
    // The user's drawing holds three entities and unsaved changes. The tag text is what the output
    // files are searched for at the end.
    add(ENT_POINT, "user-entity", false);
    addEntities({4, 5});
    qozWindowClass* user = current();
    ASSERT_EQ(user->Changed, 1);
    // A reader of the plain kind adds to whatever drawing is current.
    FILE_RegisterTypeReader(44, [](FileNameSpec&, short) -> short {
        // Tag 9 occurs nowhere in the user's drawing, so it would show up in tags() if this reader
        // had added to it.
        thelist->Insert(new entity_testing::TestEntity(ENT_POINT, 9));
        return 1;
    });
    registered.push_back(44);
    // Reports success without reading anything, so that no outside reader is needed.
    EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short { return 1; };
    qozConvertFilesDlgC dialog(0, 0);
    qozTEXTFilterC writer(nullptr, 0, nullptr, "*.TXT");
    convertScript.saveFolder = out.string() + "/";
    fs::create_directories(out);
    int tried = 0;
    for (unsigned list : {kConvertInputFormats, kConvertInputSoftware}) {
        qozList* filters = dialog.Filters(list);
        for (long i = 0; i < filters->Count(); ++i) {
            auto* filter = static_cast<qozFileFilterC*>(filters->Data(i));
            // A filter that gives no tag line here is passed over and not counted in `tried`.
            if (filter->QueryTagLine(1) == nullptr) continue;
            SCOPED_TRACE(filter->TagLine());
            ++tried;
            // The running number makes each input name unique, so that no output meets an older
            // file of the same name.
            const std::string name = "input" + std::to_string(tried) + "." + filter->PostFix();
            put(in / name, std::string(filecmd_testing::kMagic) + "\nE 3\nEND\n");
            convertScript.open = FileNameSpec((in / name).string());
            // The result is not checked. All readers get the same bytes, whatever their format,
            // and the test is only about the user's drawing staying as it was.
            EXCH_ConvertFiles(*filter, writer, false, "\n");
            EXPECT_EQ(current(), user);
            EXPECT_EQ(user->Changed, 1) << "still unsaved";
            EXPECT_EQ(tags(), (std::vector<int>{1, 4, 5})) << "unchanged";
        }
    }
    // Guards against a loop that passes because it found almost no filters to try.
    EXPECT_GT(tried, 3);
    // If a run had written the current drawing instead of its own, the user's entity would appear
    // in one of these files.
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_EQ(bytesOf(entry.path()).find("user-entity"), std::string::npos) << entry.path();
}

TEST_F(ConvertFilesTest, ImagesGoFromFileToFileWithAnOutputAskedForEach)
{
    image(in / "p1.bmp", 5, 4);
    image(in / "p2.BMP", 3, 6);
    // Only the input folder is answered. A question for an output folder would be cancelled and
    // would raise the count checked below.
    convertScript.folders = {in.string()};
    // The hook assigns this text as the path directly, so it carries the separator at its end.
    convertScript.saveFolder = out.string() + "/";
    fs::create_directories(out);
    qozBMPFilterC reader(nullptr, nullptr, "Image");
    qozPictureFilterC writer(nullptr, nullptr, "Image");
    const int windows = drawingWindowCount();
    ConvertReport report;
    // An image has no line ends, hence the null.
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, nullptr, &report), 1);
    EXPECT_EQ(convertScript.saveAsked, 2) << "asked for every output file, also in folder mode";
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(convertScript.folderAsked, 1) << "no output folder: each image has its file";
    EXPECT_EQ(drawingWindowCount(), windows);
    // The input was p2.BMP; the output gets the extension in lower case.
    EXPECT_TRUE(fs::exists(out / "p2.bmp"));
}

TEST_F(ConvertFilesTest, AnImageThatCannotBeReadIsListedAndNothingIsWrittenForIt)
{
    put(in / "broken.bmp", "not an image");
    // An output folder is on offer, so its not being asked for comes from the failed read and not
    // from a lack of answers.
    convertScript.folders = {in.string(), out.string()};
    qozBMPFilterC reader(nullptr, nullptr, "Image");
    qozTEXTFilterC writer(nullptr, 0, nullptr, "*.TXT");
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, "\n", &report), 1);
    EXPECT_EQ(report.failed, (std::vector<std::string>{"broken.bmp"}));
    EXPECT_EQ(convertScript.folderAsked, 1) << "no output asked for";
    EXPECT_FALSE(fs::exists(out / "broken.txt"));
}

TEST_F(ConvertFilesTest, APngConvertedToABmpKeepsItsPixels)
{
    image(in / "photo.png", 5, 4);
    convertScript.open = FileNameSpec((in / "photo.png").string());
    convertScript.saveFolder = out.string() + "/";
    fs::create_directories(out);
    // The same image reader takes PNG as well as BMP files.
    qozBMPFilterC reader(nullptr, nullptr, "Image");
    qozPictureFilterC writer(nullptr, nullptr, "Image");
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, false, nullptr, &report), 1);
    EXPECT_EQ(report.converted, 1);
    PictClass from((in / "photo.png").c_str(), false), to((out / "photo.bmp").c_str(), false);
    ASSERT_EQ(to.invalid, 0);
    // Width and height are asserted first because the comparison below reads a fixed 5 * 4 * 4 =
    // 80 bytes from both pictures, which would run past a smaller buffer.
    ASSERT_EQ(to.width, from.width);
    ASSERT_EQ(to.height, from.height);
    EXPECT_EQ(std::vector<uint8_t>(to.pixels.get(), to.pixels.get() + 5 * 4 * 4),
              std::vector<uint8_t>(from.pixels.get(), from.pixels.get() + 5 * 4 * 4));
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first.rfind("1 " + filecmd::text(5584), 0), 0u) << "one file: the singular";
}

TEST_F(ConvertFilesTest, TheRememberedSoftwareTabMakesItsFilterCurrentWhileTheFirstTabShows)
{
    EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short { return 1; };
    {
        // The inner block ends this IniFile before the dialog is made and reads the same settings.
        IniFile ini(DLGC_DialogsIniPath(), true);
        // Text 5488 is the title of the software page. The dialog takes its filter from that page,
        // though it opens showing the page titled 5487.
        ini.PutStr("Convert", "CurInputTab", filecmd::text(5488).c_str());
        ini.PutStr("Convert", "FilterInputSoft", "Tessoran");
        // A remembered text that names no item exactly takes the first
        // item containing it.
        ini.PutStr("Convert", "FilterInput", "TXT");
    }
    qozConvertFilesDlgC dialog(0, 0);
    qozEvent init(EVT_DLG_INIT, 0);
    dialog.DispatchEvent(qozConvertFilesDlgC::kDialogId, init);
    ASSERT_NE(dialog.CurrentInput(), nullptr);
    EXPECT_STREQ(dialog.CurrentInput()->TagLine(), "Tessoran");
    qozCtlPage* shown = dialog.Tabs(false)->PageMgr().GetCurrentPage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::string(shown->GetTagLine()), filecmd::text(5487));
    char item[40] = {};
    unsigned index = 0;
    ASSERT_NE(dialog.ListControl(kConvertInputFormats)->GetCurItem(&index, item, sizeof item), 0);
    // The remembered "TXT" matches no item exactly and finds "*.TXT" as the first that contains
    // it.
    EXPECT_STREQ(item, "*.TXT");
}

TEST_F(ConvertFilesTest, TheOutputFormatsLineEndIsKeptForItWhenOKRuns)
{
    EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short { return 1; };
    useType(43, false, true);
    // The first dialog finds nothing kept, starts on LF and keeps 1. The second therefore starts
    // on CR LF and keeps 0, which is the value left in the file.
    for (unsigned chosen : {1u, 0u}) {
        qozConvertFilesDlgC dialog(0, 0);
        qozEvent init(EVT_DLG_INIT, 0);
        dialog.DispatchEvent(qozConvertFilesDlgC::kDialogId, init);
        qozListControl* outputs = dialog.ListControl(kConvertOutputFormats);
        unsigned index = 0;
        ASSERT_NE(outputs->GetItem("*.TXT", &index), 0);
        outputs->SetCurItem(index);
        // The change is dispatched by hand, since the dialog learns of the new output format
        // through this event.
        qozEvent changed(EVT_LIST_SELCHANGE, 0);
        dialog.DispatchEvent(kConvertOutputFormats, changed);
        EXPECT_STREQ(dialog.QryEOLChar(nullptr, 0), chosen == 1u ? "\n" : "\r\n") << "what the last run kept";
        static_cast<qozDropDownControl*>(dialog.FindControl(qozConvertFilesDlgC::kLineEnds))->SetCurItem(chosen);
        // No file or folder is scripted, so a question from the run would be cancelled; the line
        // end is kept all the same.
        qozEvent ok(EVT_PUSHBTN_HIT, 0);
        dialog.DispatchEvent(SYS_OID_OK, ok);
    }
    IniFile ini(DLGC_DialogsIniPath(), false);
    // The default of 9 tells a missing entry from a kept 0.
    EXPECT_EQ(ini.GetUINT16("*.TXT", "LineEnd", 9), 0);
}

TEST_F(ConvertFilesTest, ATabChangeMakesThatTabsFilterCurrentAndTextOutputShowsTheLineEnds)
{
    EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short { return 1; };
    useType(43, false, true);
    qozConvertFilesDlgC dialog(0, 0);
    qozEvent init(EVT_DLG_INIT, 0);
    dialog.DispatchEvent(qozConvertFilesDlgC::kDialogId, init);
    ASSERT_NE(dialog.CurrentInput(), nullptr);
    EXPECT_STREQ(dialog.CurrentInput()->TagLine(), "*.KE");
    ASSERT_TRUE(dialog.Tabs(false)->SetCurTab(qozConvertFilesDlgC::kInputSoftwarePage));
    qozEvent tab(EVT_TAB_CHANGED, 0);
    dialog.DispatchEvent(qozConvertFilesDlgC::kInputTabs, tab);
    ASSERT_NE(dialog.CurrentInput(), nullptr);
    char item[40] = {};
    unsigned index = 0;
    ASSERT_NE(dialog.ListControl(kConvertInputSoftware)->GetCurItem(&index, item, sizeof item), 0);
    // The expected filter is not named: it has to be the one selected in the software list,
    // whichever comes first there.
    EXPECT_STREQ(dialog.CurrentInput()->TagLine(), item);
    // A text output filter shows the line-end choice; CR LF without a choice.
    qozListControl* outputs = dialog.ListControl(kConvertOutputFormats);
    ASSERT_NE(outputs->GetItem("*.TXT", &index), 0);
    outputs->SetCurItem(index);
    qozEvent changed(EVT_LIST_SELCHANGE, 0);
    dialog.DispatchEvent(kConvertOutputFormats, changed);
    EXPECT_EQ(dialog.CurrentOutput()->IsAscii(), 1);
    EXPECT_STREQ(dialog.QryEOLChar(nullptr, 0), "\n") << "a text output starts on this platform's line end";
    // OK without an input filter keeps the dialog and runs nothing.
    qozConvertFilesDlgC empty(0, 0);
    qozEvent ok(EVT_PUSHBTN_HIT, 0);
    empty.DispatchEvent(SYS_OID_OK, ok);
    EXPECT_EQ(empty.RunResult(), 0);
    // Neither a folder nor a save dialog came up, so OK stopped before the run began.
    EXPECT_EQ(convertScript.folderAsked, 0);
    EXPECT_EQ(script.saveDialogs, 0);
}

// Four pages of two tab controls share the options' place: the chosen
// filter's options are drawn on each side, and nothing of a hidden page.
TEST_F(ConvertFilesTest, TheChosenFiltersOptionsAreDrawnInEveryListOfBothSides)
{
    EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short { return 1; };
    // Makes all catalogue types available, so that the lists are filled and each filter's options
    // get drawn.
    useEveryCatalogueType();
    qozConvertFilesDlgC dialog(0, 0);
    qozEvent init(EVT_DLG_INIT, 0);
    dialog.DispatchEvent(qozConvertFilesDlgC::kDialogId, init);
    // An empty text from misdrawn means nothing was wrong. Both sides are checked once before any
    // choice is made.
    for (bool outputSide : {false, true}) EXPECT_EQ(misdrawn(*dialog.Tabs(outputSide)), "");
    struct Side {
        unsigned list, page;
        bool outputSide;
    };
    for (const Side& side : {Side{kConvertInputFormats, qozConvertFilesDlgC::kInputFormatsPage, false},
                             Side{kConvertInputSoftware, qozConvertFilesDlgC::kInputSoftwarePage, false},
                             Side{kConvertOutputFormats, qozConvertFilesDlgC::kOutputFormatsPage, true},
                             Side{kConvertOutputSoftware, qozConvertFilesDlgC::kOutputSoftwarePage, true}}) {
        qozTabPgMgrControl* tabs = dialog.Tabs(side.outputSide);
        // The page has to be in front before its list is gone through, as the options of a hidden
        // page must not be drawn.
        ASSERT_TRUE(tabs->SetCurTab(side.page));
        qozEvent changed(EVT_TAB_CHANGED, 0);
        dialog.DispatchEvent(side.outputSide ? qozConvertFilesDlgC::kOutputTabs : qozConvertFilesDlgC::kInputTabs,
                             changed);
        qozListControl* list = dialog.ListControl(side.list);
        unsigned count = 0;
        list->GetItemCount(&count);
        // An empty list would let the loop below pass without checking anything.
        EXPECT_GT(count, 0u) << side.list;
        for (unsigned i = 0; i < count; ++i) {
            char tag[40] = {};
            list->GetItem(i, tag, sizeof tag);
            list->SetCurItem(i);
            qozEvent selected(EVT_LIST_SELCHANGE, 0);
            dialog.DispatchEvent(side.list, selected);
            EXPECT_EQ(misdrawn(*tabs), "") << tag;
            // Checked after each choice, because choosing a filter on one side must not disturb
            // what the other side shows.
            EXPECT_EQ(misdrawn(*dialog.Tabs(!side.outputSide)), "") << tag << ": the other side";
        }
    }
}

TEST_F(ConvertFilesTest, TheConversionFlagIsSetExactlyWhileTheDialogRuns)
{
    // Static because the hook cannot capture it. The -1 would remain if the dialog hook were never
    // called.
    static short during = -1;
    FILECMD_Hooks().convertDialog = [] {
        during = gFileConvertActive;
        // The cast makes the lambda return a short; a plain 1 would make it an int.
        return short(1);
    };
    EXPECT_EQ(FILE_Convert(), 1);
    EXPECT_EQ(during, 1);
    // The flag must be down again once the dialog has returned, or later work would still be taken
    // for part of a conversion.
    EXPECT_EQ(gFileConvertActive, 0);
}

}  // namespace

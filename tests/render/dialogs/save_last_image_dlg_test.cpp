// The chooser of the last rendered image's file type: its items keep the
// codes of the type table, only types the image writer writes are offered,
// and every offered type gives a file the image library reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "render/render_file_dialogs.h"
#include "ui/dialog_answerer.h"
#include "ui/file_kinds.h"
#include "ui/list_controls.h"

namespace fs = std::filesystem;
using namespace kestro_test;

namespace {

using Dlg = qozSaveLastImageDlgC;

// Runs the modal chooser from a queue of steps: a test hands the steps to answer(), then calls
// Manage(), and the steps act on the open dialog while Manage() is running. The two step makers
// here return closures, one picking an item and one copying the whole list out. The tests check
// the type code left in the dialog, the offered items against the full table, and a write and read
// of each offered type.
class SaveLastImageTest : public DialogAnswerTest {
protected:
    // The text is captured by value, because the step runs later, inside Manage().
    Step choose(const std::string& text)
    {
        return [text](qozDialog& d) {
            auto* list = static_cast<qozBaseListControl*>(d.FindControl(Dlg::kTypeList));
            ASSERT_NE(list, nullptr);
            // A result of 0 means that the list has no such item. A failed ASSERT leaves this step
            // alone, not the test around it.
            ASSERT_NE(list->SetCurItem(text.c_str()), 0) << "no item " << text;
            // The change event is sent by hand after the item is set, so its handler finds the new
            // selection in the list.
            qozEventBaseList change(EVT_LIST_SELCHANGE, list);
            d.SysDispatchEvent(&d, Dlg::kTypeList, change);
        };
    }
    // The vector is captured by reference and filled during Manage(), so it must outlive that
    // call.
    Step readItems(std::vector<std::string>& out)
    {
        return [&out](qozDialog& d) {
            auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kTypeList));
            ASSERT_NE(list, nullptr);
            unsigned count = 0;
            list->GetItemCount(&count);
            for (unsigned i = 0; i < count; ++i) {
                // An item's text is read by making it the current one. No change event is sent, so
                // reading is not reported as a choice.
                list->SetCurItem(i);
                char text[16] = "";
                list->GetCurItem(text, sizeof text);
                out.push_back(text);
            }
            // The suffix picks the index overload; a plain 0 would match the text overload's
            // pointer equally well.
            list->SetCurItem(0u);
        };
    }
};

}  // namespace

TEST_F(SaveLastImageTest, ItemsReturnTheirCodes)
{
    // JPG and JPEG have different codes, 68 and 22, so the dialog must report the code of the
    // chosen item itself.
    const struct {
        const char* chosen;  // null: the list untouched
        unsigned button;
        short result, type;
    } cases[] = {
        {nullptr, SYS_OID_OK, 1, 19},
        {"JPG", SYS_OID_OK, 1, 68},
        {"JPEG", SYS_OID_OK, 1, 22},
        {"PNG", SYS_OID_OK, 1, 69},
        {"TIF", SYS_OID_OK, 1, 21},
        {nullptr, SYS_OID_CANCEL, 0, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen ? c.chosen : "untouched");
        std::vector<Step> steps;
        if (c.chosen) steps.push_back(choose(c.chosen));
        // The button comes last because it ends the dialog.
        steps.push_back(pressButton(c.button));
        answer(steps);
        Dlg dialog(0, QOZ_DLG_MODAL);
        EXPECT_EQ(dialog.Manage(), c.result);
        EXPECT_EQ(dialog.GetFileType(), c.type);
    }
}

TEST_F(SaveLastImageTest, OnlyTypesTheWriterWritesAreOfferedInTableOrder)
{
    std::vector<std::string> items;
    answer({readItems(items), pressButton(SYS_OID_CANCEL)});
    Dlg dialog(0, QOZ_DLG_MODAL);
    EXPECT_EQ(dialog.Manage(), 0);

    std::vector<std::string> expected;
    for (const short code : dialog.OfferedTypes()) {
        std::string ext = FILE_TypeToExt(code);
        // The parameter is an unsigned char because toupper is undefined for negative values other
        // than EOF.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
        expected.push_back(ext);
    }
    EXPECT_EQ(items, expected);
    // The writer of this system: the read-only kinds are left out.
    for (const char* readOnly : {"G3", "IFF", "LBM", "KOA", "MNG", "PCD", "PCX", "RAS", "SGI", "XBM"})
        EXPECT_EQ(std::count(items.begin(), items.end(), readOnly), 0) << readOnly;
    // Whole strings are compared, so JPG and JPEG are counted apart.
    for (const char* writable : {"BMP", "GIF", "JPG", "JPEG", "PNG", "TGA", "TIF", "PPM", "WBMP"})
        EXPECT_EQ(std::count(items.begin(), items.end(), writable), 1) << writable;
    // Items keep the order of the full table.
    const std::vector<short>& offered = dialog.OfferedTypes();
    std::vector<size_t> places;
    // An offered code missing from the table gets the table's length as its place.
    for (const short code : offered)
        places.push_back(size_t(std::find(std::begin(kLastImageFileTypes), std::end(kLastImageFileTypes), code) -
                                std::begin(kLastImageFileTypes)));
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    // Places count from 0, so the bound admits the first 26 entries.
    EXPECT_TRUE(std::all_of(places.begin(), places.end(), [](size_t p) { return p < 26; }));
}

TEST_F(SaveLastImageTest, EveryOfferedTypeIsWrittenAndReadBackAtItsSize)
{
    PictRenderImage image;
    image.width = 640;
    image.height = 480;
    image.rgb.resize(size_t(640) * 480 * 3);
    // The pattern repeats after 251 bytes, which does not divide the 1920 bytes of a row, so
    // neighbouring rows differ.
    for (size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = uint8_t((i * 7) % 251);
    PictClass picture(image, false);
    const fs::path folder = home.file("images");
    fs::create_directories(folder);
    const std::vector<short> offered = REN2_WritableLastImageTypes();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(offered.empty());
    for (const short code : offered) {
        const std::string ext = FILE_TypeToExt(code);
        SCOPED_TRACE(ext);
        const std::string path = (folder / ("last." + ext)).string();
        // No type code is passed; the extension in the path is what tells the formats apart.
        ASSERT_EQ(picture.SaveToFile(path), 1);
        PictRenderImage read;
        ASSERT_TRUE(PICT_ReadImageFile(path, read));
        // An icon comes back as 128 by 128, without the 4 to 3 shape of the source.
        const bool icon = ext == "ico";
        EXPECT_EQ(read.width, icon ? 128 : 640);
        EXPECT_EQ(read.height, icon ? 128 : 480);
        fs::remove(path);
    }
}

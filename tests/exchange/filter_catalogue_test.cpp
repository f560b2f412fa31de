// The filter catalogue: what each direction lists in each edition, and the
// plain formats listed exactly where the document storage reads or writes
// their type.
#include "exchange/filter_catalogue.h"

#include "exchange_fixture.h"

using namespace exchange_testing;

namespace {

class FilterCatalogueTest : public ExchangeTest {
protected:
    using Tags = std::vector<std::string>;
    // The tag lines listed by a fresh dialog, formats then applications.
    std::pair<Tags, Tags> listed(short direction, short attach)
    {
        qozImportExportDlgC dialog(nullptr, direction, 0, attach);
        start(dialog);
        return {items(dialog, qozImportExportDlgC::kFormatsList), items(dialog, qozImportExportDlgC::kSoftwareList)};
    }
};

TEST_F(FilterCatalogueTest, EachDirectionListsWhatThisBuildReadsOrWrites)
{
    // The program registers the point files' reader and the text table's
    // writer; the text, picture and DXF filters read and write themselves,
    // and the VRML and PDF filters write their files themselves (PDF never
    // as an attachment of a PDF); no DWG entry is listed.
    useType(15, true, false);
    useType(43, false, true);
    struct Case {
        qozEdition edition;
        short direction;
        short attach;
        Tags formats;
        Tags software;
    } cases[] = {
        {qozEdition::Kestro, 1, 0, {"*.KE", "*.KX", "*.DXF", "Image", "*.SPL", "*.TXT"}, {"2D", "ArchiCAD", "Kestro", "Sarnix Solids"}},
        {qozEdition::Kestro, 0, 0, {"*.KE", "*.KX", "*.DXF", "*.PDF", "*.WRL", "Image", "*.TXT"}, {"2D", "Adobe Acrobat", "ArchiCAD", "Kestro", "I-DEAS", "Image", "Think3", "Sarnix Solids"}},
        {qozEdition::Kestro, 0, 1, {"*.KE", "*.KX", "*.DXF", "*.WRL", "Image", "*.TXT"}, {"2D", "ArchiCAD", "Kestro", "I-DEAS", "Image", "Think3", "Sarnix Solids"}},
        {qozEdition::KestroShare, 1, 0, {"*.DXF", "Image", "*.SPL", "*.TXT"}, {"2D", "ArchiCAD"}},
        {qozEdition::KestroShare, 0, 0, {"*.DXF", "*.PDF", "*.WRL", "Image", "*.TXT"}, {"2D", "Adobe Acrobat", "ArchiCAD", "I-DEAS", "Image", "Think3"}},
    };
    for (const Case& c : cases) {
        BASE_SetEdition(c.edition);
        const auto [formats, software] = listed(c.direction, c.attach);
        EXPECT_EQ(formats, c.formats) << "direction " << c.direction << " attach " << c.attach;
        EXPECT_EQ(software, c.software) << "direction " << c.direction << " attach " << c.attach;
    }
}

TEST_F(FilterCatalogueTest, PlainRowsAreListedExactlyWhereTheirTypeIsRegistered)
{
    // The recording reader and writer give every plain type a home.
    for (const FilterRow& row : EXCH_FilterCatalogue())
        if (row.maker != nullptr && row.fileType != 1 && row.fileType != 59 && row.fileType != 57 &&
            row.fileType != 47)
            useType(row.fileType);
    for (short direction : {short(1), short(0)}) {
        Tags want[2];
        for (const FilterRow& row : EXCH_FilterCatalogue()) {
            if (row.maker == nullptr || !EXCH_RowConditionHolds(row, 0)) continue;
            const bool works = direction == 1 ? row.canImport != 0 : row.canExport != 0;
            // The legacy drawing reader and writer, the W3D writer and the
            // Illustrator reader are not part of this build.
            // No DWG file is read or written (types 18 and 64).
            const bool illustratorRead = direction == 1 && row.fileType == 32;
            const bool dwg = row.fileType == 18 || row.fileType == 64;
            if (works && row.fileType != 57 && row.fileType != 47 && !illustratorRead && !dwg)
                want[row.list - 1].push_back(EXCH_RowTagLine(row));
        }
        const auto [formats, software] = listed(direction, 0);
        EXPECT_EQ(formats, want[0]) << "direction " << direction;
        EXPECT_EQ(software, want[1]) << "direction " << direction;
    }
}

TEST_F(FilterCatalogueTest, NeitherPdfRowIsMadeForTheAttachmentChoice)
{
    int pdfRows = 0;
    for (const FilterRow& row : EXCH_FilterCatalogue()) {
        if (row.fileType != 63) {
            EXPECT_NE(row.condition, FilterCondition::NotAttach);
            continue;
        }
        ++pdfRows;
        EXPECT_FALSE(EXCH_RowConditionHolds(row, 1));
        EXPECT_TRUE(EXCH_RowConditionHolds(row, 0));
    }
    EXPECT_EQ(pdfRows, 2);
}

TEST_F(FilterCatalogueTest, TheLegacyRowsComeWithTheLegacyReaderAndWriter)
{
    useType(15, true, false);
    EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short { return 1; };
    EXCH_SarnixHooks().write = [](FileNameSpec&, short, qozFileFilterC&, short) -> short { return 1; };
    const auto [formats, software] = listed(1, 0);
    EXPECT_EQ(formats, (Tags{"*.KE", "*.KX", "*.SRX, *.QK6", "*.DXF", "Image", "*.SPL", "*.TXT"}));
    EXPECT_EQ(software, (Tags{"2D", "ArchiCAD", "Kestro", "Tessoran", "Sarnix Solids"}));
}

}  // namespace

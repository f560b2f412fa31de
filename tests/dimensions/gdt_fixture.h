// The fixture of the GD&T frame tests: the dimensions' fixture with the
// shipped "gdt.ini" in the installation, the symbol table loaded afresh,
// and frames in the stick font built from a record.
#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "base/prefs.h"
#include "dimensions/dimension_fixture.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_layout.h"
#include "dimensions/gdt_symbols.h"

class GdtFrameTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/gdt.ini", file("app/Environ/gdt.ini"));
        CharIdTable::Forget();
    }
    void TearDown() override
    {
        CharIdTable::Forget();
        DimensionTest::TearDown();
    }

    // The installation without "gdt.ini".
    void removeGdtIni()
    {
        std::filesystem::remove(file("app/Environ/gdt.ini"));
        FILE_ResetFolderState();
        CharIdTable::Forget();
    }
    void setCommaAsDecimal(bool on) { prefs->localGroup->CommaAsDecimal = on ? 1 : 0; }

    // A frame in the stick font, text height 0.25, leader length 0.5, from
    // the arrow point p0 to the elbow p1, holding `record`; regenerated.
    static std::unique_ptr<GDTDim> frame(const GDTDimData& record, Pt3D p0 = Pt3D(0, 0, 0), Pt3D p1 = Pt3D(1, 1, 0))
    {
        gDimenData.font = TEXT_StickFont;
        gDimenData.textHeight = 0.25;
        gDimenData.arrowLeader = 0.5;
        gDimenData.toleranceType = record.tolFormat;
        auto d = std::make_unique<GDTDim>(&gDimenData);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        *d->Settings().gdtData = record;
        const Pt3D pts[2] = {p0, p1};
        d->AssignPts(pts, 2);
        d->Regen();
        return d;
    }
    static const GDTDimData& data(const DimenClass& d) { return *d.Settings().gdtData; }
    static std::string slot(const DimenClass& d, short s)
    {
        const TextClass* t = d.GetTextPtr(s);
        return t != nullptr ? t->GetText() : "<none>";
    }
    static std::string symbol(short id) { return GDT_CharId2Str(id); }

    // Row 0 of `g`: flatness, a tolerance and, for each letter, a single
    // datum.
    static void rowWithDatums(GDTFeatureData& row, const char* letters, short characteristic = 8)
    {
        row.geomCharac = characteristic;
        row.tolerance = 0.1;
        for (int j = 0; j < 3 && letters[j] != 0; ++j) {
            row.datums[j].layout = 1;
            row.datums[j].ref1[0] = letters[j];
            row.datums[j].ref1[1] = 0;
        }
    }
};

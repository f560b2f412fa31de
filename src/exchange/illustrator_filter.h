// The Illustrator filter: imports an Illustrator file with the reader's three
// options (group a path's segments, polygons from fills, keep Bezier curves)
// as one undoable command or into a new drawing window; the export is the
// base's, which the document writer routes to the Illustrator writer.
#pragma once

#include "exchange/file_filter.h"

class qozCheckBtnControl;
class qozCtlPage;
class qozAIFilterC;

// The Illustrator reader, which comes with the Illustrator format; while it
// is empty the Illustrator rows are not listed for import.
struct IllustratorHooks {
    // Reads the file into the current document with the filter's options
    // (all on without a filter); 1 when read.
    short (*read)(FileNameSpec& spec, qozAIFilterC* filter) = nullptr;
};
IllustratorHooks& EXCH_IllustratorHooks();

class qozAIFilterC : public qozFileFilterC {
public:
    static constexpr short kIllustratorType = 32;
    static constexpr unsigned kGroupCurveSegs = 3201;
    static constexpr unsigned kCreatePolyFromFills = 3202;
    static constexpr unsigned kKeepBezier = 3203;

    qozAIFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine);

    short Activate(short import) override;
    short Deactivate() override;
    // OK of an import copies the three boxes into the options.
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The reader's result; 0 also when the open dialog was cancelled.
    short Import(FileNameSpec* file) override;
    bool ReaderExists() const override { return EXCH_IllustratorHooks().read != nullptr; }

    // The box of an option id (3201 to 3203), null before the first
    // activation for import.
    qozCheckBtnControl* Box(unsigned id) const
    {
        return id >= kGroupCurveSegs && id <= kKeepBezier ? boxes[id - kGroupCurveSegs] : nullptr;
    }

    short groupCurveSegs = 1;
    short createPolyFromFills = 1;
    short keepBezier = 1;

private:
    bool showsOptions() const { return (owner != nullptr || page != nullptr) && activatedForImport != 0; }
    short* option(int i) { return i == 0 ? &groupCurveSegs : i == 1 ? &createPolyFromFills : &keepBezier; }

    qozCtlPage* page;
    qozCheckBtnControl* boxes[3] = {};
};

// The interference check of the Verify menu: every pair of selected solids
// is intersected, each overlap becomes a solid of the document and a line
// of the results dialog, which saves the lines as a text report or prints
// them; the solids go again by undo unless the user keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

class EntData;
class SolidClass;

// The kernel calls the check makes, so that a test can count or fail them.
// They start as the bridge's own functions.
struct InterferenceKernel {
    short (*intersect)(const EntData* a, const EntData* b, EntData* result, short report) = nullptr;
    short (*massProperties)(EntData* solid, double* record) = nullptr;
    void (*extents)(EntData* entity, short mode, Pt3D* min, Pt3D* max) = nullptr;
};
InterferenceKernel& VERIFY_InterferenceKernel();
// Puts the bridge's functions back into the table.
void VERIFY_ResetInterferenceKernel();

// The whole check, item 10 of the Verify menu.
void verify_interference();
// Every pair of the solids in order (first with second, first with third,
// ..., then second with third ...): each overlap becomes a solid inserted
// into the document and recorded for undo (in the command the caller
// opened), and a listed pair adds its line. The number of pairs the kernel
// failed on.
size_t VERIFY_InterferencePairs(const std::vector<SolidClass*>& solids, std::vector<std::string>& lines);

// Whether the model boxes of two solids (as the kernel gives them, which
// only widens a box) are apart, so that the solids cannot overlap.
bool VERIFY_BoxesApart(EntData* a, EntData* b);

// The result line of a pair whose intersection failed in the kernel, of an
// overlapping pair, and of one whose overlap could not be measured (its
// volume unknown). Names are cut at 64 characters; volume and centroid are
// in the document unit.
std::string VERIFY_FailedPairLine(const char* nameA, const char* nameB);
std::string VERIFY_OverlapLine(const char* nameA, const char* nameB, const char* nameResult, double volume,
                               const Pt3D& centroid);
std::string VERIFY_UnmeasuredOverlapLine(const char* nameA, const char* nameB, const char* nameResult);

// The text report of the lines: the title, a line of one space, the column
// header, a rule of 110 dashes, then the lines, each ended by a line feed.
std::string VERIFY_InterferenceReport(const std::vector<std::string>& lines);
// Writes the report to `path` (whole or not at all); a file that cannot be
// written gives an alert naming the path and the system's error. True when
// it was written.
bool VERIFY_WriteInterferenceReport(const std::string& path, const std::vector<std::string>& lines);
// The report printed as pages of the print job: every page headed with its
// number and the page count, at least one line a page however tall the
// font. The number of pages printed; 0 when no job started.
int VERIFY_PrintInterferenceReport(const std::vector<std::string>& lines);
// The number of result lines a page of `usableHeight` holds below its
// header, at line height `lineHeight`: never less than 1.
int VERIFY_LinesPerPage(int usableHeight, int lineHeight);

// The results dialog of the check. OK ends it with 1 when the keep box is
// ticked, else 0; Save writes the report to a file the user names, Print
// prints it.
class qozInterferenceDlgC : public qozDialog {
public:
    enum : unsigned { kSaveId = 101, kPrintId = 102, kKeepId = 103, kListId = 104 };

    qozInterferenceDlgC(unsigned userValue, unsigned flags);
    ~qozInterferenceDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The lines Save and Print use, set while the dialog runs.
    const std::vector<std::string>* textList = nullptr;

private:
    void evtSYS_OID_OK(qozEvent& event);
    void evtBTN_SAVE(qozEvent& event);
    void evtBTN_PRINT(qozEvent& event);
};

// Shows the lines in the results dialog; its result (1 to keep the
// solids), or 0 after the alert for no lines.
short DLG_Interference(const std::vector<std::string>* lines);

// STEP reading and writing: the translator's kernel entities turned into
// solids, surfaces, curves and points (bodies that fail the kernel's check
// repaired first on request), and the model or the selection written as an
// AP203 file with the program's header.
#pragma once

#include <vector>

#include "base/file_name_spec.h"
#include "exchange/iges_exchange.h"
#include "kernel/kernel.h"
#include "kernel/step_translator.h"

class EntData;
class qozFileFilterC;

// The kernel calls the STEP reader goes through: the kernel's, or a test's
// double.
struct StepCalls {
    outcome (*read)(std::vector<ENTITY*>& list, const char* path, const char* logPath,
                    XlateProgressFn progress) = api_xstep_read;
    short (*check)(ENTITY* entity) = GEI_CheckEntity;
    short (*heal)(const std::vector<BODY*>& bodies, std::vector<BODY*>& result, const StitchOptions& options) =
        GEI_HealBody;
};
StepCalls& STEP_Translator();

// The text of the progress dialog while the translator reads (else writes)
// a STEP file, `fraction` of the way: the STEP text and the percentage.
std::string STEP_ProgressText(bool reading, double fraction);

// Reads the file into the document: 1 when the translator read it, 0 when
// it failed (the kernel's message shown, the document unchanged). With the
// filter, a qozSTEPFilterC, its auto-repair setting (off without one).
short STEP_Read(const FileNameSpec& spec, qozFileFilterC* filter);
// The two halves of STEP_Read: the translator's list of the file (0 with the
// failure reported), and its conversion into the document.
short STEP_ReadKernelList(const FileNameSpec& spec, std::vector<ENTITY*>& entities);
void STEP_ConvertKernelList(std::vector<ENTITY*>& entities, short autoRepair);
// A body that fails the kernel's check healed by copy (without, then with
// splitting into single faces); a healed closed body replaces it in place and
// the old one is deleted. True when the body was replaced.
bool STEP_RepairBody(ENTITY*& body);

// Writes the eligible entities (mode 3: the selected ones) as AP203: each
// part once, by the last solid of its chain, no curve of a drawing view,
// sketch, construction line or profile (EXCH_WritesInModel), the header
// naming the export's target, each product named after its entity. 1 when
// written, 0 when the write failed (reported) or there was nothing to
// write. The document is left as it was.
short STEP_Write(const FileNameSpec& spec, short mode, qozFileFilterC* filter);
// The header of a written file: its name, the user and company (unknown
// without preferences), the application, build and vendor texts.
StepHeader STEP_Header(const FileNameSpec& spec);

// The collectors, by kind of document entity; copies, free points and
// temporary segments are the gathering's, deleted with it.
void STEP_AddCurve(EntData* curve, IgesGathering& gathering);
void STEP_AddSolid(EntData* solid, IgesGathering& gathering);
void STEP_AddSurface(EntData* surface, IgesGathering& gathering);
void STEP_AddDisplayList(EntData* polygon, IgesGathering& gathering);
void STEP_AddPoint(EntData* point, IgesGathering& gathering);
// A group member (`lists` an IgesGathering): deleted members are skipped,
// nested groups followed; always 1.
short step_GetGroupEntsCB(EntData* member, void* lists);

// Prepares the STEP writer: on the first call of the run a unit cube is
// written to "step_write.stp" in the private temporary folder. No current
// folder is changed.
void InitMacStep();

// STEP reading and writing over the kernel's STEP translator.
#include "exchange/step_exchange.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/international_strings.h"
#include "base/memory_handles.h"
#include "base/prefs.h"
#include "commands/progress.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "exchange/file_filter.h"
#include "exchange/step_filter.h"

namespace {

constexpr unsigned kConvertingText = 822;
constexpr unsigned kCollectingText = 3995;
constexpr unsigned kWritingText = 3996;
constexpr unsigned kReadingText = 3997;
constexpr unsigned kAlertTitle = 3998;
constexpr unsigned kRepairingText = 4009;
constexpr unsigned kNothingWrittenText = 6505;
constexpr unsigned kExportTitle = 6509;
// The sub-kind of a solid that holds a body no wrapping could class.
constexpr unsigned char kBareBodySubType = 16;

// The first healed body of the result when it is closed (1) and passes the
// check, else none; the rest of the result is deleted.
BODY* healedCopy(BODY* body, bool secondTry)
{
    std::vector<BODY*> healed;
    const short result = STEP_Translator().heal({body}, healed, STEP_RepairOptions(secondTry));
    BODY* kept = result == 1 && !healed.empty() ? healed.front() : nullptr;
    if (kept != nullptr && STEP_Translator().check(kept) == 0) kept = nullptr;
    for (BODY* b : healed)
        if (b != kept) api_del_entity(b);
    return kept;
}

// A body no wrapping could class, kept as a solid of its own sub-kind.
void keepBareBody(ENTITY* body)
{
    const KernelEntityMakers& makers = KERNEL_EntityMakers();
    EntData* solid = makers.newSolid != nullptr ? makers.newSolid() : nullptr;
    if (solid == nullptr) {
        api_del_entity(body);
        return;
    }
    GEI_AssignBody(solid, static_cast<BODY*>(body), 0);
    solid->m_flags.SetSubType(kBareBodySubType);
    GEI_SetEntDataColor(body, solid);
    solid->Regen();
    if (thelist != nullptr) thelist->Insert(solid);
    else delete solid;
}

// The translator's progress in the dialog, under the STEP text of the read
// or the write.
void readProgress(double fraction, int& abort)
{
    PROMPT_ShowStatus(kStatusDialog, STEP_ProgressText(true, fraction).c_str(), 1000, 1,
                      static_cast<long>(fraction * 1000.0));
    abort = 0;
}

void writeProgress(double fraction, int& abort)
{
    PROMPT_ShowStatus(kStatusDialog, STEP_ProgressText(false, fraction).c_str(), 1000, 1,
                      static_cast<long>(fraction * 1000.0));
    abort = 0;
}

}  // namespace

std::string STEP_ProgressText(bool reading, double fraction)
{
    return ISTR_Text(reading ? kReadingText : kWritingText) + ": " + STR_ToString(fraction * 100.0) + "%";
}

StepCalls& STEP_Translator()
{
    static StepCalls calls;
    return calls;
}

// ---------------------------------------------------------------------------
// Reading

bool STEP_RepairBody(ENTITY*& body)
{
    if (body == nullptr || body->Kind() != KernelKind::Body) return false;
    EXCH_ShowProgress(kRepairingText, 5, 5);
    if (STEP_Translator().check(body) != 0) return false;
    auto* original = static_cast<BODY*>(body);
    BODY* healed = healedCopy(original, false);
    if (healed == nullptr) healed = healedCopy(original, true);
    if (healed == nullptr) return false;
    // The healed copy carries the original's colour on.
    RGB8 colour{};
    if (GEI_GetAcisColor(original, true, &colour)) GEI_SetACISColor(colour, healed);
    api_del_entity(original);
    body = healed;
    return true;
}

short STEP_ReadKernelList(const FileNameSpec& spec, std::vector<ENTITY*>& entities)
{
    const std::string path = spec.FullName();
    const std::string log = FILE_BuildUserTempFile("STEPRead.LOG");
    EXCH_ShowProgress(kReadingText, 5, 5);
    outcome result = api_initialize_xstep();
    if (result.ok()) {
        result = STEP_Translator().read(entities, path.c_str(), log.c_str(), readProgress);
        api_terminate_xstep();
    }
    PROMPT_ClearStatus(kStatusDialog);
    if (!result.ok()) {
        // A read the user stopped needs no message.
        if (result.err != KERR_INTERRUPTED) ReportError(result, nullptr, nullptr);
        return 0;
    }
    // A part or a body of the file that could not be translated: the rest
    // comes in, and the user is told what was left out.
    if (!result.message.empty()) filecmd::note(result.message, ISTR_Text(kAlertTitle));
    return 1;
}

void STEP_ConvertKernelList(std::vector<ENTITY*>& entities, short autoRepair)
{
    WINDOW_ShowFreeMemory();
    if (autoRepair != 0) {
        for (ENTITY*& e : entities) STEP_RepairBody(e);
        WINDOW_ShowFreeMemory();
    }
    XlateConversion run;
    run.progressText = kConvertingText;
    EXCH_ConvertKernelList(entities, XlatePass::First, run);
    // Bodies the loop could not wrap are still listed: each is kept as a
    // solid of its own.
    for (ENTITY*& e : entities)
        if (e != nullptr && e->Kind() == KernelKind::Body) {
            keepBareBody(e);
            e = nullptr;
        }
    PROMPT_ClearStatus(kStatusDialog);
    EXCH_ReportSkippedKinds(run, kAlertTitle);
    if (curview != nullptr) curview->Change(25);
}

short STEP_Read(const FileNameSpec& spec, qozFileFilterC* filter)
{
    auto* step = dynamic_cast<qozSTEPFilterC*>(filter);
    std::vector<ENTITY*> entities;
    if (STEP_ReadKernelList(spec, entities) == 0) return 0;
    STEP_ConvertKernelList(entities, step != nullptr ? step->autoRepair : 0);
    api_del_entity_list(entities);
    return 1;
}

// ---------------------------------------------------------------------------
// Writing

void STEP_AddCurve(EntData* curve, IgesGathering& gathering) { IGES_AddCurve(curve, gathering); }

void STEP_AddPoint(EntData* point, IgesGathering& gathering) { IGES_AddPoint(point, gathering); }

void STEP_AddDisplayList(EntData* polygon, IgesGathering& gathering) { IGES_AddDisplayList(polygon, gathering); }

void STEP_AddSolid(EntData* solid, IgesGathering& gathering)
{
    // A body of the writer's own over the same shapes, so that the colour given
    // for the file stays off the document.
    ENTITY* body = GEI_GetEntity(solid);
    ENTITY* copy = nullptr;
    if (body == nullptr) return;
    if (body->Kind() == KernelKind::Body) {
        BODY* written = nullptr;
        if (!api_body_for_writing(static_cast<BODY*>(body), written).ok()) return;
        copy = written;
    } else if (!api_copy_entity(body, copy).ok()) {
        return;
    }
    if (copy == nullptr) return;
    GEI_SetACISColor(solid, copy);
    gathering.out.push_back(copy);
    gathering.copies.push_back(copy);
}

void STEP_AddSurface(EntData* surface, IgesGathering& gathering) { STEP_AddSolid(surface, gathering); }

namespace {

void addByClass(EntData* e, IgesGathering& gathering)
{
    switch (static_cast<int>(e->ClassType())) {
    case 1: STEP_AddCurve(e, gathering); return;
    case ENT_SOLID: STEP_AddSolid(e, gathering); return;
    case ENT_POLYGON: STEP_AddDisplayList(e, gathering); return;
    case ENT_POINT: STEP_AddPoint(e, gathering); return;
    case ENT_FREEFORM_SURFACE: STEP_AddSurface(e, gathering); return;
    case ENT_GROUP: LINK_ForEachChild(e, LINK_GROUP, step_GetGroupEntsCB, &gathering); return;
    default: return;  // texts, dimensions, hatches, meshes and the like
    }
}

}  // namespace

short step_GetGroupEntsCB(EntData* member, void* lists)
{
    if (member == nullptr || lists == nullptr || member->m_flags.deleted != 0) return 1;
    addByClass(member, *static_cast<IgesGathering*>(lists));
    return 1;
}

StepHeader STEP_Header(const FileNameSpec& spec)
{
    StepHeader header;
    header.fileName = spec.name.substr(0, 255);
    const bool known = prefs != nullptr;
    header.author = known && !prefs->userName.empty() ? prefs->userName : "unknown author";
    header.organisation = known && !prefs->userCompany.empty() ? prefs->userCompany : "unknown organization";
    char title[256] = {};
    const char* app = rtiMgr.Top().AppTitle(title, sizeof title);
    header.description = app != nullptr ? app : "";
    char build[32];
    std::snprintf(build, sizeof build, "Build %ld", static_cast<long>(ModelingVersion * 10 + 0.5));
    header.implementationLevel = build;
    header.preprocessor = "Kestro STEP translator";
    header.originatingSystem = "Tovrel, Incorporated";
    header.authorisation = header.description + " BY TOVREL, INCORPORATED";
    return header;
}

void InitMacStep()
{
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    BODY* cube = nullptr;
    if (!api_make_cuboid(1, 1, 1, cube).ok() || cube == nullptr) return;
    const std::string path = FILE_BuildUserTempFile("step_write.stp");
    const std::string log = FILE_BuildUserTempFile("step_write.log");
    // A file left at the name (or a link planted there) goes first.
    ::unlink(path.c_str());
    StepHeader header;
    api_xstep_write({cube}, path.c_str(), log.c_str(), header);
    api_del_entity(cube);
}

short STEP_Write(const FileNameSpec& spec, short mode, qozFileFilterC*)
{
    GEI_SetSATUnits(1);
    const std::string path = spec.FullName();
    const std::string log = FILE_BuildUserTempFile("STEPWrite.LOG");
    EXCH_ShowProgress(kCollectingText, 5, 5);
    IgesGathering gathering;
    // A selection is written as it was picked.
    EXCH_ForEachWritten(mode, mode == 3, [&gathering](EntData* e) { EXCH_GatherNamed(e, gathering, addByClass); });
    EXCH_ShowProgress(kWritingText, 5, 5);
    outcome result = api_initialize_xstep();
    if (result.ok()) {
        InitMacStep();
        FileNameSpec named = spec;
        named.name = EXCH_ExportFileName(spec);
        // Each product goes by the name of the entity it was written for.
        result = api_xstep_write(gathering.out, path.c_str(), log.c_str(), STEP_Header(named), writeProgress,
                                 gathering.names);
        api_terminate_xstep();
    }
    PROMPT_ClearStatus(kStatusDialog);
    GEI_SetApplicationFileInfo();
    if (!result.ok()) {
        if (result.err != KERR_XLATE_NOTHING) ReportError(result, nullptr, nullptr);
        else if (EXCH_NoteHiddenBodies(mode, kExportTitle) == 0)
            filecmd::note(ISTR_Text(kNothingWrittenText), ISTR_Text(kAlertTitle));
        return 0;
    }
    // What showed was written, but not the part: say so rather than let
    // the file pass for the model.
    EXCH_NoteHiddenBodies(mode, kExportTitle);
    return 1;
}

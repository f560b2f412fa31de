// SAT files of the document: the kernel file header (product id, units,
// save version), writing the document's bodies, curves and points, reading
// a file's saves into entities with unit scaling, and one-entity files.
#include <BRepBuilderAPI_Transform.hxx>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_name_spec.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/private_files.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "kernel/occt_body.h"
#include "kernel/sat_text.h"

using namespace kernel::sat;

namespace {

// Numbers of the status, prompt and dialog texts of this file. Each use passes its English wording
// to KERNEL_NumberedString beside the number; the error texts come from MessageText instead.
enum : short {
    STR_SatWriting = 3,
    STR_SatNothingRead = 10,
    STR_SatReading = 11,
    STR_SatAdding = 12,
    STR_SatLogQuestion = 5766,
    STR_SatLogTitle = 5783,
};

// Millimetres in an inch. The model is kept in inches, so a header with this unit means that
// coordinates need no scaling.
constexpr double kInchUnits = 25.4;

// The kernel file header as the program keeps it.
struct FileHeader {
    std::string product = "Kestro";
    double units = kInchUnits;
    unsigned major = 7, minor = 0;
};
// State shared by the functions below: the setters fill it, a read leaves the units of the save it
// is working on here, and a write sets its own units and then restores the application's values
// through GEI_SetApplicationFileInfo.
FileHeader g_header;

// The largest SAT file read: far beyond any model, short of the memory.
constexpr off_t kLargestFile = off_t(1) << 31;

// This helper and the two after it pass their arguments to a callback of the host program and do
// nothing when that callback is not set, so reading and writing also work without a user
// interface.
void showStatus(const char* label, long total, long step)
{
    if (KERNEL_SatUpcalls().showStatus) KERNEL_SatUpcalls().showStatus(label, total, step);
}
void clearStatus()
{
    if (KERNEL_SatUpcalls().clearStatus) KERNEL_SatUpcalls().clearStatus();
}
void promptInfo(const char* text)
{
    if (KERNEL_SatUpcalls().promptInfo) KERNEL_SatUpcalls().promptInfo(text);
}

std::string productId()
{
    // The numbers stay 0 when no version callback is set, which gives a text ending in "v0.0.0". A
    // title too long for the buffer is cut, since snprintf keeps the text within 255 characters
    // and its terminator.
    long version = 0, pack = 0, build = 0;
    if (KERNEL_SatUpcalls().applicationVersion) KERNEL_SatUpcalls().applicationVersion(&version, &pack, &build);
    const char* title = BASE_EditionInfo().title;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s v%ld.%ld.%ld", title ? title : "Kestro", version, pack, build);
    return buf;
}

// The document unit's row: the scale of written bodies and the header units.
void documentUnits(double* scale, double* units)
{
    // Without preferences or a unit group the type is 1, which falls to the default row: inches,
    // unscaled.
    const int unit = prefs != nullptr && prefs->unitGroup != nullptr ? prefs->unitGroup->UnitType : 1;
    // In every row scale × units is 25.4, so the real size is kept. In row 3 a length of 24 inches
    // is written as 2 with header unit 304.8; on reading, unitScale multiplies by 304.8 / 25.4 =
    // 12 and gives 24 again.
    switch (unit) {
    case 2:
    case 3: *scale = 1.0 / 12, *units = 12 * kInchUnits; break;
    case 4: *scale = 25.4, *units = 1; break;
    case 5: *scale = 2.54, *units = 10; break;
    case 6: *scale = 0.0254, *units = 1000; break;
    default: *scale = 1, *units = kInchUnits; break;
    }
}

// The curve entity kinds that become kernel edges.
bool isCurveEntity(EntType type)
{
    // The range test rests on the numeric order of the entity types: a type numbered between
    // ENT_LINE and ENT_ELLIPSE counts as a curve, so a new type placed there would be sent to
    // GEI_QOZToEdge as well.
    return (type >= ENT_LINE && type <= ENT_ELLIPSE) || type == ENT_BSPLINE;
}

// Gathers a group's members as gei_WriteGroupEnt does, and remembers the
// wire bodies made from curves (the writer deletes them).
struct GroupGather {
    // The part that gei_WriteGroupEnt knows. It also carries the target list and the nesting
    // depth, which gatherMember reads directly.
    GroupGatherContext base;
    std::vector<ENTITY*>* made = nullptr;
};
// Callback for LINK_ForEachChild. It returns 1 in every case, for a null member and for a group
// nested too deep as well.
short gatherMember(EntData* member, void* context)
{
    auto* g = static_cast<GroupGather*>(context);
    if (member == nullptr) return 1;
    if (member->m_flags.type == ENT_GROUP) {
        // A nested group is walked with the same context, so its members land in the same list.
        // The limit of 64 levels ends the recursion even if a group contains itself; the depth is
        // lowered again on the way out, so sibling groups do not add up.
        if (g->base.depth < 64) {
            ++g->base.depth;
            LINK_ForEachChild(member, LINK_GROUP, gatherMember, context);
            --g->base.depth;
        }
        return 1;
    }
    // The call adds to the end of the list, so whatever stands from this index onwards afterwards
    // came from this member and can be noted as made for this save.
    const size_t before = g->base.list->size();
    gei_WriteGroupEnt(member, &g->base);
    if (member->m_flags.type == ENT_KERNEL_CURVE && g->base.convert)
        g->made->insert(g->made->end(), g->base.list->begin() + static_cast<long>(before), g->base.list->end());
    return 1;
}

// Scales read entities to model units (inches) from the header's units.
void unitScale(std::vector<std::unique_ptr<ENTITY>>& entities, double u)
{
    // A unit within 0.0001 of 25.4 counts as inches and leaves the entities as they were read.
    if (std::abs(u - kInchUnits) <= 1e-4) return;
    // A unit of -1 is treated like 1, as if the file were in millimetres. A unit of 10 gives 10 /
    // 25.4, so a length of 25.4 becomes 10 inches.
    const double scale = u == -1 ? 1 / kInchUnits : u / kInchUnits;
    // Written as a negation so that a NaN is turned away along with zero and negative scales.
    if (!(scale > 0)) return;
    for (auto& e : entities) {
        if (e->Kind() == KernelKind::Point) {
            auto* p = static_cast<APOINT*>(e.get());
            const Pt3D q = p->Position();
            p->Position(Pt3D(q.x * scale, q.y * scale, q.z * scale));
            continue;
        }
        BODY* body = static_cast<BODY*>(e.get());
        KERNEL_Bracket([&] {
            gp_Trsf t;
            // The scale is uniform and centred on the origin, so distances from the origin and
            // sizes change by the same factor.
            t.SetScale(gp_Pnt(0, 0, 0), scale);
            const TopoDS_Shape shape = KERNEL_Shape(body);
            BRepBuilderAPI_Transform scaled(shape, t, Standard_True);
            if (!scaled.IsDone()) return;
            // The transform ran on the placed shape, so each stored sub-shape is first moved by
            // the body's placement; only then can its scaled image be looked up. This has to
            // happen before the placement is reset below.
            AttributeMap attrs = KERNEL_MapAttributes(
                body, [&](const TopoDS_Shape& s) { return scaled.ModifiedShape(s.Moved(TopLoc_Location(body->data().trsf))); });
            TopoAttributes bodyAttr = body->data().bodyAttributes;
            // The scaled shape already contains the placement. Leaving the old one in the body
            // would apply it a second time.
            body->data().trsf = gp_Trsf();
            KERNEL_ReplaceShape(body, scaled.Shape(), std::move(attrs));
            body->data().bodyAttributes = bodyAttr;
        });
    }
}

// The whole file in memory; false when it cannot be opened or read.
bool readWhole(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The checks are made on the open descriptor, so they describe the very file that is read.
    // Directories and devices are refused, and so is a size of 2 GiB or more. An empty file passes
    // and gives an empty text.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && st.st_size < kLargestFile;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            // A read may deliver fewer bytes than asked for, hence the loop. An interrupted call
            // is repeated; an end of file before the measured size counts as a failure, so a
            // half-read text is not handed on.
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

// Hands a read entity to the document; what the document does not keep is freed.
short addEntity(std::unique_ptr<ENTITY>& entity, short giveIds)
{
    const short added = AddNewEntity(entity.get(), giveIds);
    // A closed body became a solid's own; anything else was copied into
    // entities of its pieces and stays ours.
    if (added && entity->Kind() == KernelKind::Body && thelist != nullptr) {
        // Ownership is settled by looking at the document's last entry: if it holds this very
        // body, the document owns it now and the pointer must be released, or the body would be
        // freed twice.
        EntData* last = thelist->GetLastData();
        if (last != nullptr && GEI_GetEntity(last) == entity.get()) {
            (void)entity.release();
            return added;
        }
    }
    entity.reset();
    return added;
}

// The import log, made anew in the private temporary folder: a file that
// is there already (a link planted at the name included) is removed first
// and the log is created exclusively.
std::string freshLogPath()
{
    const std::string path = FILE_BuildTempFile("SatImport.txt");
    // Only the creation matters here. The descriptor is closed at once, and the log is written
    // later through its name.
    const int fd = PrivateTempFile::openFresh(path);
    if (fd >= 0) ::close(fd);
    return path;
}

}  // namespace

SatUpcalls& KERNEL_SatUpcalls()
{
    static SatUpcalls upcalls;
    return upcalls;
}

double GEI_GetGEVersion(unsigned* major, unsigned* minor)
{
    // Without a callback the flavour is -1, which matches no row, so the version stays 7.0.
    const short flavour = KERNEL_SatUpcalls().exportFlavor ? KERNEL_SatUpcalls().exportFlavor() : -1;
    static const struct {
        short flavour;
        unsigned major, minor;
    } table[] = {{0, 4, 0}, {1, 5, 0}, {2, 5, 0}, {5, 6, 0}, {6, 7, 0}, {7, 8, 0}, {8, 12, 0}};
    unsigned a = 7, b = 0;  // the bridge's own version
    for (const auto& row : table)
        if (row.flavour == flavour) a = row.major, b = row.minor;
    if (major) *major = a;
    if (minor) *minor = b;
    // The minor number is taken as tenths: 7 and 0 give 7.0. Either output pointer may be null.
    return a + b / 10.0;
}

short GEI_SetSATVersion(unsigned major, unsigned minor)
{
    // A version out of range is reported and leaves the header as it was, so a caller must look at
    // the result before it writes.
    if (major < 7 || major > 1000 || minor > 99) {
        ReportError(outcome{KERR_NOT_DONE, MessageText(STR_SatOldVersion)}, nullptr, nullptr);
        return 0;
    }
    g_header.major = major;
    g_header.minor = minor;
    return 1;
}

short GEI_SetSATUnits(double millimetresPerUnit)
{
    // Any positive number is accepted, and -1 as the one special value; the negated test refuses a
    // NaN too.
    if (!(millimetresPerUnit > 0) && millimetresPerUnit != -1) {
        ReportError(outcome{KERR_NOT_DONE, MessageText(STR_SatBadNumber)}, nullptr, nullptr);
        return 0;
    }
    g_header.units = millimetresPerUnit;
    return 1;
}

short GEI_SetFileInfo(const char* productId)
{
    if (productId == nullptr) return 0;
    g_header.product = productId;
    return 1;
}

double GEI_GetUnitScale() { return g_header.units; }

void GEI_SetApplicationFileInfo()
{
    GEI_SetFileInfo(productId().c_str());
    unsigned major = 7, minor = 0;
    // With flavour 0 the call gives 4.0, which the next two lines turn into 7.0; flavour 8 gives
    // 12.0, which is kept.
    GEI_GetGEVersion(&major, &minor);
    // The writer writes 7.0 and later only; older flavours keep the header at 7.0.
    g_header.major = std::max(major, 7u);
    g_header.minor = major < 7 ? 0 : minor;
    if (g_header.units != kInchUnits) g_header.units = kInchUnits;
}

short GEI_WriteSAT(FILE* file, short withCurves, short textMode, short method, unsigned major, unsigned minor,
                   long entityCount, short convertCurves, short setColours, short unitScaleOn, short onlyChecked)
{
    (void)textMode;  // SAT is written as text only
    if (file == nullptr || thelist == nullptr) return 0;
    ENTITY_LIST list;
    std::vector<ENTITY*> made;  // converted curves and points: deleted after the save
    // Two passes over the list are possible, one for bodies and one for curves and points, so the
    // progress total is twice the entity count. It is at least 2 even if the caller passes 0.
    const long total = 2 * std::max(entityCount, 1L);
    long step = 0;
    // One filter for both passes: the entity must be chosen by the filing method and, on request,
    // also pass CheckFlags.
    auto filed = [&](EntData* e) { return FileThisEntity(e, method) && (!onlyChecked || e->CheckFlags()); };
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        showStatus(KERNEL_NumberedString(STR_SatWriting, "Writing the SAT file"), total, ++step);
        if (e == nullptr || !filed(e)) continue;
        switch (e->m_flags.type) {
        case ENT_SOLID:
        case ENT_FREEFORM_SURFACE: add_Solid(e, list, setColours, setColours); break;
        case ENT_KERNEL_CURVE: {
            // As for groups, the list's size before the call tells which entries are conversions
            // that have to be deleted after the save.
            const size_t before = list.size();
            add_Curve(e, list, convertCurves, setColours);
            if (convertCurves) made.insert(made.end(), list.begin() + static_cast<long>(before), list.end());
            break;
        }
        case ENT_GROUP: {
            GroupGather g;
            g.base.list = &list;
            g.base.convert = convertCurves;
            g.base.include = setColours;
            g.made = &made;
            LINK_ForEachChild(e, LINK_GROUP, gatherMember, &g);
            break;
        }
        default: break;
        }
    }
    if (withCurves) {
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            showStatus(KERNEL_NumberedString(STR_SatWriting, "Writing the SAT file"), total, ++step);
            // Kernel curves were written in the first pass, so they are left out here; otherwise
            // they would appear twice.
            if (e == nullptr || !filed(e) || e->m_flags.type == ENT_KERNEL_CURVE) continue;
            if (e->m_flags.type == ENT_POINT && e->m_flags.subType == 0 && e->GetNumDefPts() > 0 && e->AllocatedPts()) {
                auto* p = new APOINT(e->GetPts(0));
                list.push_back(p);
                made.push_back(p);
            } else if (isCurveEntity(e->m_flags.type)) {
                EDGE* edge = nullptr;
                // A curve that cannot be turned into an edge is left out, and the save goes on
                // with the others.
                if (GEI_QOZToEdge(e, &edge) && edge != nullptr) {
                    GEI_SetACISColor(e, edge);
                    list.push_back(edge);
                    made.push_back(edge);
                }
            }
        }
    }
    short result = 0;
    // With nothing gathered no byte is written and the result stays 0, but the cleaning up below
    // still runs.
    if (!list.empty()) {
        GEI_SetFileInfo(productId().c_str());
        if (GEI_SetSATVersion(major, minor)) {
            WriteOptions options;
            // Every version from 7.0 on gets the layout of 7.0, which its readers read.
            options.version = 700;
            options.product = g_header.product;
            options.modeller = std::string("Kestro ") + GEI_KernelVersion();
            double scale = 1, units = kInchUnits;
            if (unitScaleOn) documentUnits(&scale, &units);
            options.scale = scale;
            options.units = units;
            // While the text is made, GEI_GetUnitScale returns the unit being written. It goes
            // back to inches whether or not the write succeeds.
            g_header.units = units;
            std::string text;
            short error = 0;
            bool ok = WriteText(list, options, text, &error);
            // The text is complete in memory before any of it goes to the file. The flush brings
            // out errors that buffered writing would hide, such as a full disk.
            if (ok) ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                         std::ferror(file) == 0;
            g_header.units = kInchUnits;
            if (ok) result = 1;
            else ReportError(outcome{KERR_NOT_DONE, MessageText(error ? error : static_cast<short>(STR_SatWriteFailed))}, nullptr, nullptr);
        }
    }
    // Only the entities made for this save are deleted. The bodies of solids in the list still
    // belong to the document, and the list must not be used after this.
    for (ENTITY* e : made) Delete(e);
    if (withCurves) clearStatus();
    GEI_SetApplicationFileInfo();
    return result;
}

namespace {

// Reading proper, with the import log open around it.
short readSatFile(const std::string& path, short giveIds)
{
    promptInfo(KERNEL_NumberedString(STR_SatReading, "Reading the SAT file"));
    std::string text;
    if (!readWhole(path, text)) {
        clearStatus();
        return 0;
    }
    ReadResult read = ReadText(text);
    for (const std::string& line : read.log) LOGGER_AddMessage(line + "\n");
    // The reader keeps the saves before a broken one, so an empty list means that not even the
    // first save could be read. A later failure only shows in the log.
    if (read.saves.empty()) {
        g_header.units = kInchUnits;
        promptInfo(KERNEL_NumberedString(STR_SatNothingRead, "Nothing could be read from the SAT file."));
        clearStatus();
        ReportError(outcome{KERR_NOT_DONE, read.failureText.empty() ? MessageText(STR_SatHeader) : read.failureText},
                    nullptr, nullptr);
        return 0;
    }
    const long total = static_cast<long>(std::max<size_t>(read.EntityCount(), 1));
    long step = 0;
    for (Save& save : read.saves) {
        // Each save in a file has its own unit, so the scaling is done save by save and before its
        // entities reach the document.
        g_header.units = save.units;
        unitScale(save.entities, save.units);
        long index = 0;
        for (auto& entity : save.entities) {
            showStatus(KERNEL_NumberedString(STR_SatAdding, "Adding entity"), total, ++step);
            char info[128];
            std::snprintf(info, sizeof info, "%s_%ld", KERNEL_NumberedString(STR_SatAdding, "Adding entity"), index++);
            promptInfo(info);
            // Afterwards the pointer is empty whatever the document did with the entity, so
            // save.entities holds only null entries when the loop ends.
            addEntity(entity, giveIds);
        }
    }
    clearStatus();
    promptInfo("");
    return 1;
}

}  // namespace

short GEI_ReadSAT(FileNameSpec& file, FILE* embedded, short textMode, EntData* after, short giveIds)
{
    (void)textMode;
    (void)after;
    if (embedded != nullptr) {
        // The kernel block at the end of old documents is skipped where the
        // document reader meets it; nothing of it is read here.
        MSGLOG_AddWarningMsg("The document's old kernel block is not read.", __FILE__, __LINE__);
        return 1;
    }
    // The log file has to be fresh before the LogHelper below opens the same name; otherwise notes
    // from an earlier import could be shown.
    freshLogPath();
    LogHelper log("SatImport.txt",
                  KERNEL_NumberedString(STR_SatLogQuestion, "Notes were logged while the SAT file was read. Look at them?"),
                  KERNEL_NumberedString(STR_SatLogTitle, "SAT import"));
    GEI_StartEntityImport();
    return readSatFile(file.FullName(), giveIds);
}

short GEI_ReadEntFromSAT(FileNameSpec* file, EntData** solid, EntData** surface, EntData** curve)
{
    if (file == nullptr) return 0;
    std::string text;
    if (!readWhole(file->FullName(), text)) return 0;
    ReadResult read = ReadText(text);
    // Exactly one entity in the whole file is accepted, counted over all its saves. Saves without
    // entities do no harm: the loop below passes over them.
    if (read.EntityCount() != 1) return 0;
    for (Save& save : read.saves)
        for (auto& entity : save.entities) {
            if (entity->Kind() != KernelKind::Body) return 0;
            // Stand-by targets for the kinds the caller did not ask for, so the call gets three
            // valid pointers in any case.
            EntData* none[3] = {nullptr, nullptr, nullptr};
            if (!GEI_GetEntFromBody(entity.get(), solid ? solid : &none[0], surface ? surface : &none[1],
                                    curve ? curve : &none[2]))
                return 0;
            (void)entity.release();  // the new entity's own
            return 1;
        }
    return 0;
}

short GEI_ReadEntFromSAT(FileNameSpec*, EntData**) { return 0; }

short GEI_SaveEntData(const char* path, EntData* entity, bool all, unsigned major, unsigned minor)
{
    (void)all;
    if (path == nullptr || entity == nullptr) return 0;
    // The file is emptied on opening, so its old content is gone even if the write fails later. A
    // symbolic link as the last part of the path is refused.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        // Once fdopen succeeds the stream owns the descriptor; only when it fails must the
        // descriptor be closed by hand.
        if (fd >= 0) ::close(fd);
        return 0;
    }
    // The document list gives way to a list of the one entity for the
    // write, and comes back whatever happens.
    EntListClass only;
    only.Insert(entity);
    // Restores the list in its destructor, so thelist does not keep pointing at the local list
    // when the write is left by an exception.
    struct ListSwap {
        EntListClass* saved;
        explicit ListSwap(EntListClass* with) : saved(thelist) { thelist = with; }
        ~ListSwap() { thelist = saved; }
    };
    short result = 0;
    {
        ListSwap swap(&only);
        // Curves are included and converted, colours are written, and unit scaling is off, so the
        // file is in inches with unit 25.4.
        result = GEI_WriteSAT(file, 1, 1, 1, major, minor, 1, 1, 1, 0, 0);
    }
    only.FreeList(0);
    // Closing can still report a failed write, which turns a success into a failure.
    if (std::fclose(file) != 0) result = 0;
    return result;
}

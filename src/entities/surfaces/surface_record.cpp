// The free-form surface's record in the native document: the parameter
// block, the facets (inline in version 1, as a facet-list record in
// versions 2 and 3, or left out of compact files) and, in version 3, the
// kernel body itself.
#include <cstdio>
#include <memory>

#include "base/msglog.h"
#include "base/prefs.h"
#include "document/export_flavour.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"

namespace {

const char* const kSource = "surface_record.cpp";

// Record versions by file level: 1 up to level 2, 2 for levels 3 to 5, 3
// from level 6 on (a negative level is the newest).
short recordVersion(short level)
{
    const short age = curves::FileAge(level);
    return age <= 2 ? 1 : age <= 5 ? 2 : 3;
}

bool hasParent(const EntData* e) { return LINK_CountLinks(e, LINK_DIR_PARENT, LINK_ALL) > 0; }
bool hasChild(const EntData* e) { return LINK_CountLinks(e, LINK_DIR_CHILD, LINK_ALL) > 0; }

}  // namespace

// Tells whether the kernel body has to go into the file. Compact files leave it out just for
// surfaces that can be regenerated: those up to date, of a derived sub-kind and with parents but
// no children, unless the export flavour is 0.
bool ASurfClass::SaveACISData()
{
    if (!PREFS_CompactFile()) return true;
    if (m_flags.regenDue != 0 || m_surf.kernelState != 0) return true;
    if (FILE_GetExportFlavor() == 0) return true;
    switch (m_flags.subType) {
    case 29:
    case 224:
    case ASURF_PLAIN:
    case 227:
        return true;
    default:
        break;
    }
    const bool parents = hasParent(this);
    // Without parents there is nothing to rebuild the body from, so it must be stored.
    if (!parents) return true;
    return hasChild(this);
}

void ASurfClass::writeFacets(FileStream file, char kind, short version)
{
    const bool compact = PREFS_CompactFile();
    // The same condition decides the counts in WriteOther. The two must stay alike, since a
    // version 1 reader uses those counts to step over the inline facets.
    const bool facetsGo = !compact && m_surf.faceList && m_flags.ownerKind == 0 && m_flags.deleted == 0;
    if (version == 1) {
        if (facetsGo) SURFU_WriteFacetData(file, kind, this);
        return;
    }
    // From version 2 on a marker tells the reader whether a facet list follows; version 1 has no
    // marker and relies on counts of zero.
    FILEIO_write_pointer(file, kind, facetsGo ? 1 : 0);
    if (facetsGo) m_surf.faceList->Write(file, kind);
}

short ASurfClass::WriteOther(FileStream file, char kind, short level)
{
    // Remembered so that the size of the record can be filled in at the end, when it is known.
    const long position = FILEIO_GetDataPos(file, kind);
    const short version = recordVersion(level);
    long nv = 0, nf = 0, nn = 0;
    if (!PREFS_CompactFile() && m_surf.faceList && m_flags.ownerKind == 0 && m_flags.deleted == 0)
        m_surf.faceList->GetFacetPtr(&nv, &nf, &nn, nullptr, nullptr, nullptr);
    const KernelSurfaceBlock& b = m_surf.block;
    FILEIO_write_short(file, kind, version);
    FILEIO_write_long(file, kind, nv);
    // The file order is nv, nn, nf, unlike the order in which GetFacetPtr gives them. ReadOther
    // reads them in this order.
    FILEIO_write_long(file, kind, nn);
    FILEIO_write_long(file, kind, nf);
    FILEIO_write_long(file, kind, b.I1);
    FILEIO_write_long(file, kind, b.I2);
    // These 16-bit values are stored as longs, and ReadOther narrows them again; changing the
    // width on one side shifts everything behind it.
    for (int16_t s : {b.S1, b.S2, b.S3, b.S4}) FILEIO_write_long(file, kind, s);
    b.axisX.Write(file, kind);
    b.axisY.Write(file, kind);
    for (double r : {b.R1, b.R2, b.R3, b.R4, b.R5, b.R6, b.R7}) FILEIO_write_double(file, kind, r);
    FILEIO_write_char(file, kind, static_cast<char>(b.reversed));
    FILEIO_write_char(file, kind, static_cast<char>(m_surf.displayMethod));
    FILEIO_write_char(file, kind, static_cast<char>(m_surf.facetState));
    writeFacets(file, kind, version);
    // The marker says that the surface has a body, not that the body is in this record. Versions 1
    // and 2 never hold it here, and version 3 may leave it out when SaveACISData allows.
    const bool body = GEI_GetEntity(this) != nullptr;
    FILEIO_write_pointer(file, kind, body ? 1 : 0);
    if (version >= 3) {
        FILEIO_write_char(file, kind, static_cast<char>(m_surf.kernelState));
        curves::WriteMarkedBody(this, file, kind, body && SaveACISData());
    }
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short ASurfClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "ASurf", kSource, 1, 3, &version)) return status;
    const long blockEnd = block.sized ? block.End() : -1;
    const long nv = FILEIO_read_long(file, kind);
    const long nn = FILEIO_read_long(file, kind);
    const long nf = FILEIO_read_long(file, kind);
    // The block is read into a local copy and taken over only after the short-read check, so a
    // truncated record leaves the surface's parameters as they were.
    KernelSurfaceBlock b;
    b.I1 = static_cast<int32_t>(FILEIO_read_long(file, kind));
    b.I2 = static_cast<int32_t>(FILEIO_read_long(file, kind));
    for (int16_t* s : {&b.S1, &b.S2, &b.S3, &b.S4}) *s = static_cast<int16_t>(FILEIO_read_long(file, kind));
    b.axisX.Read(file, kind);
    b.axisY.Read(file, kind);
    for (double* r : {&b.R1, &b.R2, &b.R3, &b.R4, &b.R5, &b.R6, &b.R7}) *r = FILEIO_read_double(file, kind);
    b.reversed = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    const auto method = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    const auto facetState = static_cast<signed char>(FILEIO_read_char(file, kind));
    if (ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("ASurf: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    m_surf.block = b;
    m_surf.displayMethod = method;
    // Old facets would belong to the previous parameters, so they go before new ones are read.
    FreeFacets();
    // A record whose facets cannot be placed is passed over to its end: the
    // surface keeps its parameters and is rebuilt from its parents.
    auto damaged = [&](const char* what) {
        MSGLOG_AddErrorMsg(what, kSource, __LINE__);
        FreeFacets();
        m_surf.kernelState = 3;
        m_surf.bodyPending = false;
        // Passing over the damage depends on finding the end of the record. Where that fails the
        // whole read fails, because the next entity could not be located.
        if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
        return ENT_IO_DONE;
    };
    if (version == 1) {
        // The inline facets are read past: the body makes them again.
        if (!SURFU_SkipFacetData(file, kind, nv, nn, nf, blockEnd)) return damaged("ASurf: facet counts beyond the record");
    } else if (FILEIO_read_pointer(file, kind) != 0) {
        if (!m_surf.faceList) m_surf.faceList = std::make_unique<FaceListClass>();
        if (!m_surf.faceList->Read(file, kind)) return damaged("ASurf: damaged facet list");
        // The stored state is kept just for a list that really has faces; an empty list gets state
        // 1 whatever the file says.
        m_surf.facetState = m_surf.faceList->NumFaces() > 0 ? facetState : 1;
    }
    const uint32_t bodyMarker = FILEIO_read_pointer(file, kind);
    if (version < 3) {
        // The body comes with the document's kernel block, by entity; until
        // then the surface has none.
        m_surf.bodyPending = bodyMarker != 0;
    } else {
        m_surf.kernelState = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        // A flag of 1 announces a body. With any other value the surface keeps the kernel state
        // just read and gets no body from this record.
        const short flag = FILEIO_read_short(file, kind);
        if (ENT_ReadFellShort(file, kind)) {
            MSGLOG_AddErrorMsg("ASurf: damaged record", kSource, __LINE__);
            return ENT_IO_FAILED;
        }
        if (flag == 1 && !GEI_ReadEntity(this, file, kind)) {
            // An unreadable body does not fail the document: the surface keeps its parameters, is
            // marked as in the damaged-facet case, and reading goes on behind the record.
            m_surf.kernelState = 3;
            if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
        }
    }
    if (ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("ASurf: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // A sized record may hold more than this version knows.
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}

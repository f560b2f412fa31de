// The kernel block of a body inside an entity record: written and read
// through the typed record primitives, bounded by its own size field so that
// a reader never leaves the record.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "base/msglog.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"

namespace {

const char kMark[] = "KXOCCT";
const short kVersion = 1;

bool binaryKind(char kind) { return kind == 2 || kind == 11; }

void writeAttributes(FileStream file, char kind, const TopoAttributes* attr)
{
    TopoAttributes none;
    if (attr == nullptr)
        attr = &none;
    FILEIO_write_long(file, kind, attr->id);
    FILEIO_write_char(file, kind, attr->hasColour ? 1 : 0);
    if (attr->hasColour) {
        FILEIO_write_double(file, kind, attr->colour.red);
        FILEIO_write_double(file, kind, attr->colour.green);
        FILEIO_write_double(file, kind, attr->colour.blue);
    }
    FILEIO_write_char(file, kind, attr->doubleSided ? 1 : 0);
}

void readAttributes(FileStream file, char kind, TopoAttributes& attr)
{
    attr.id = FILEIO_read_long(file, kind);
    attr.hasColour = FILEIO_read_char(file, kind) != 0;
    if (attr.hasColour) {
        attr.colour.red = FILEIO_read_double(file, kind);
        attr.colour.green = FILEIO_read_double(file, kind);
        attr.colour.blue = FILEIO_read_double(file, kind);
    }
    attr.doubleSided = FILEIO_read_char(file, kind) != 0;
}

// A check sum of the shape data (FNV-1a, 32 bits): damaged data is refused
// before OCCT's readers, which do not guard against every damage, see it.
long checkSum(const std::string& bytes)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<long>(static_cast<int32_t>(h));
}

void warn(const char* text) { MSGLOG_AddWarningMsg(text, __FILE__, __LINE__); }

}  // namespace

short GEI_WriteBody(BODY* body, FileStream file, char kind)
{
    if (body == nullptr || file == nullptr || (kind != 1 && kind != 2))
        return 0;
    std::string payload;
    outcome result = KERNEL_Bracket([&] {
        std::ostringstream out;
        if (binaryKind(kind))
            BinTools::Write(body->data().base, out);
        else
            BRepTools::Write(body->data().base, out);
        payload = out.str();
    });
    if (!result.ok())
        return 0;
    const BODY::Data& d = body->data();
    long pos = FILEIO_GetDataPos(file, kind);
    FILEIO_write_nstring(file, kind, kMark);
    FILEIO_write_short(file, kind, kVersion);
    FILEIO_write_long(file, kind, static_cast<long>(payload.size()));
    FILEIO_write_long(file, kind, checkSum(payload));
    FILEIO_write_rawdata(file, kind, payload.data(), static_cast<long>(payload.size()));
    for (int r = 1; r <= 3; r++)
        for (int c = 1; c <= 4; c++)
            FILEIO_write_double(file, kind, d.trsf.Value(r, c));
    writeAttributes(file, kind, &d.bodyAttributes);
    for (const TopTools_IndexedMapOfShape* map : {&d.faces, &d.edges, &d.vertices}) {
        FILEIO_write_long(file, kind, map->Extent());
        for (int i = 1; i <= map->Extent(); i++) {
            auto it = d.attributes.find(KERNEL_Key((*map)(i)));
            writeAttributes(file, kind, it == d.attributes.end() ? nullptr : &it->second);
        }
    }
    FILEIO_SetDataSize(file, kind, pos);
    return 1;
}

BODY* GEI_ReadBody(FileStream file, char kind)
{
    if (file == nullptr || (kind != 1 && kind != 2))
        return nullptr;
    long start = std::ftell(file);
    long size = FILEIO_GetDataSize(file, kind);
    if (size <= 0) {
        std::fseek(file, start, SEEK_SET);
        warn("The record holds no kernel block of this program: the body is rebuilt.");
        return nullptr;
    }
    long end = start + size;
    auto leave = [&](const char* text) -> BODY* {
        FILEIO_Seek(file, kind, end);
        warn(text);
        return nullptr;
    };
    char mark[16] = {};
    FILEIO_read_nstring(file, kind, mark, sizeof mark);
    if (std::strcmp(mark, kMark) != 0)
        return leave("The record holds a kernel block of another kernel: the body is rebuilt.");
    short version = FILEIO_read_short(file, kind);
    if (version < 1 || version > kVersion)
        return leave("The kernel block is of a later version: the body is rebuilt.");
    long length = FILEIO_read_long(file, kind);
    long sum = FILEIO_read_long(file, kind);
    if (length < 0 || length > end - std::ftell(file))
        return leave("The kernel block is damaged: the body is rebuilt.");
    std::string payload(static_cast<size_t>(length), '\0');
    if ((length > 0 && FILEIO_read_rawdata(file, kind, payload.data(), length) < 0) || checkSum(payload) != sum)
        return leave("The kernel block is damaged: the body is rebuilt.");
    double m[3][4];
    for (auto& row : m)
        for (double& v : row)
            v = FILEIO_read_double(file, kind);
    BODY* body = nullptr;
    outcome result = KERNEL_Bracket([&] {
        std::istringstream in(payload);
        TopoDS_Shape shape;
        if (binaryKind(kind))
            BinTools::Read(shape, in);
        else
            BRepTools::Read(shape, in, BRep_Builder());
        body = KERNEL_MakeBody(shape);
        gp_Trsf t;
        t.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1],
                    m[2][2], m[2][3]);
        body->data().trsf = t;
    });
    if (!result.ok() || std::ftell(file) > end) {
        delete body;
        return leave("The kernel block is damaged: the body is rebuilt.");
    }
    BODY::Data& d = body->data();
    readAttributes(file, kind, d.bodyAttributes);
    for (const TopTools_IndexedMapOfShape* map : {&d.faces, &d.edges, &d.vertices}) {
        long count = FILEIO_read_long(file, kind);
        // Each entry takes at least a few bytes: a count the block cannot
        // hold is damage.
        if (count < 0 || count > end - std::ftell(file) || std::ftell(file) > end) {
            delete body;
            return leave("The kernel block is damaged: the body is rebuilt.");
        }
        for (long i = 1; i <= count; i++) {
            TopoAttributes attr;
            readAttributes(file, kind, attr);
            if (std::ftell(file) > end) {
                delete body;
                return leave("The kernel block is damaged: the body is rebuilt.");
            }
            // Tables longer than the topology are ignored past its end.
            if (i <= map->Extent() && !attr.empty())
                d.attributes[KERNEL_Key((*map)(static_cast<int>(i)))] = attr;
        }
    }
    FILEIO_Seek(file, kind, end);
    return body;
}

short GEI_WriteEntity(EntData* entity, FileStream file, char kind)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (file == nullptr || kernelEntity == nullptr || kernelEntity->Kind() != KernelKind::Body)
        return 0;
    GEI_SetACISColor(entity, kernelEntity);
    return GEI_WriteBody(static_cast<BODY*>(kernelEntity), file, kind);
}

short GEI_ReadEntity(EntData* entity, FileStream file, char kind)
{
    BODY* body = GEI_ReadBody(file, kind);
    if (body == nullptr || entity == nullptr) {
        delete body;
        if (entity != nullptr && GEI_GetEntity(entity) != nullptr) {
            Delete(GEI_GetEntity(entity));
            GEI_SetEntity(entity, nullptr);
        }
        return 0;
    }
    if (ENTITY* old = GEI_GetEntity(entity); old != nullptr && old != body)
        Delete(old);
    if (GEI_SetEntity(entity, body) == nullptr) {
        delete body;
        return 0;
    }
    EntType type = entity->m_flags.type;
    bool curve = (type >= ENT_LINE && type <= ENT_ELLIPSE) || type == ENT_KERNEL_CURVE || type == ENT_BSPLINE;
    if (!curve) {
        GEI_MakeUniqueIds(body);
        GEI_SetEdgeFaceID(body, 0);
        GEI_UpdateMaxId(entity);
    }
    return 1;
}

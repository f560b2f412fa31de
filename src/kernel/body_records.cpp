// The kernel block of a body inside an entity record: written and read
// through the typed record primitives, bounded by its own size field so that
// a reader never leaves the record.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <istream>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string_view>

#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "kernel/occt_body.h"

namespace {

const char kMark[] = "KXOCCT";
// 1: the shape data as hex rows in text documents and the tables field by
// field; 2: the shape data as it stands in both forms and the tables as one
// block of text lines.
const short kVersion = 2;

bool binaryKind(char kind) { return kind == 2 || kind == 11; }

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
long checkSum(std::string_view bytes)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<long>(static_cast<int32_t>(h));
}

// The check sum of version 2: the same idea eight bytes at a time, several
// times faster on the shape data of large bodies.
long checkSum2(std::string_view bytes)
{
    uint64_t h = 14695981039346656037ull;
    size_t n = bytes.size(), i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < n; i++)
        h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(h ^ (h >> 32))));
}

void warn(const char* text) { MSGLOG_AddWarningMsg(text, __FILE__, __LINE__); }

// The attribute tables as text lines, one an entry: the id, the colour
// flag with the colour's three components when set, the double-sided flag.
// Numbers in the C locale, doubles exactly.
void appendNumber(std::string& out, long value)
{
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}
void appendNumber(std::string& out, double value)
{
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}
void appendEntry(std::string& out, const TopoAttributes* attr)
{
    TopoAttributes none;
    if (attr == nullptr)
        attr = &none;
    appendNumber(out, attr->id);
    out += attr->hasColour ? " 1 " : " 0 ";
    if (attr->hasColour) {
        for (double c : {attr->colour.red, attr->colour.green, attr->colour.blue}) {
            appendNumber(out, c);
            out += ' ';
        }
    }
    out += attr->doubleSided ? "1\n" : "0\n";
}

// Reads the tables' numbers from a bounded text; false at the first one
// that is missing or malformed.
class TableReader {
public:
    TableReader(const char* begin, const char* end) : m_at(begin), m_end(end) {}
    template <typename T>
    bool Next(T& value)
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n'))
            m_at++;
        auto [next, error] = std::from_chars(m_at, m_end, value);
        if (error != std::errc() || next == m_at)
            return false;
        m_at = next;
        return true;
    }
    bool Entry(TopoAttributes& attr)
    {
        long id = 0, colour = 0, doubleSided = 0;
        if (!Next(id) || !Next(colour))
            return false;
        attr.id = id;
        attr.hasColour = colour != 0;
        if (attr.hasColour &&
            (!Next(attr.colour.red) || !Next(attr.colour.green) || !Next(attr.colour.blue)))
            return false;
        if (!Next(doubleSided))
            return false;
        attr.doubleSided = doubleSided != 0;
        return true;
    }

private:
    const char* m_at;
    const char* m_end;
};

// The line end that a block of raw bytes in a text document was given.
void skipLineEnd(FileStream file, char kind)
{
    if (binaryKind(kind))
        return;
    int c = std::getc(file);
    if (c == '\r') {
        int d = std::getc(file);
        if (d != '\n' && d != EOF)
            std::ungetc(d, file);
    } else if (c != '\n' && c != EOF) {
        std::ungetc(c, file);
    }
}

// Inside a record of a text document fields are parted by a blank, which
// the reader of the field before a block of raw bytes leaves; on their own
// lines the reader has taken the line end already.
void skipSeparator(FileStream file, char kind)
{
    if (!binaryKind(kind) && ASC_Depth() > 0)
        std::getc(file);
}

// A block of raw bytes in a text document ends its line, so that the next
// field starts one; the reader takes that line end with skipLineEnd.
void endLine(FileStream file, char kind, const std::string& bytes)
{
    if (!binaryKind(kind) && (bytes.empty() || bytes.back() != '\n'))
        FILEIO_write_rawdata(file, 4, "\n", 1);
}

// The whole numbers of text shape data (and the section counts of binary
// data) are held to the size of the data: see ShapeDataStream.
class BoundedWholeNumbers : public std::num_get<char> {
public:
    explicit BoundedWholeNumbers(long limit) : m_limit(limit) {}

protected:
    iter_type do_get(iter_type in, iter_type end, std::ios_base& stream, std::ios_base::iostate& state,
                     long& value) const override
    {
        in = std::num_get<char>::do_get(in, end, stream, state, value);
        if (value > m_limit)
            throw std::length_error("The shape data names an array larger than itself.");
        return in;
    }

private:
    long m_limit;
};

// An input stream over bytes held elsewhere: OCCT's readers read the shape
// data where it lies, without a copy.
//
// Shape data names the sizes of its arrays before their items, and OCCT's
// readers make each array at the size named before reading an item of it. No
// array can hold more items than the data has bytes, nor can an index point
// past them, so a whole number above that is damage: the read ends there, in
// an exception that the kernel bracket reports, instead of making an array of
// that size. In binary data the whole numbers are the four-byte words (the
// only four-byte reals are vertex normals, which this program does not
// write). OCCT's reader sets the classic locale on the stream it is given;
// the buffer hears of it and puts back the classic locale with the bounded
// numbers.
class ShapeDataBuffer : public std::streambuf {
public:
    ShapeDataBuffer(char* data, size_t size, bool binaryWords)
        : m_limit(static_cast<long>(size)),
          m_binaryWords(binaryWords),
          m_numbers(std::locale::classic(), new BoundedWholeNumbers(m_limit))
    {
        setg(data, data, data + size);
    }

    void serve(std::istream& stream)
    {
        m_stream = &stream;
        stream.rdbuf(this);
        stream.imbue(m_numbers);
        stream.exceptions(std::ios::badbit);
    }

protected:
    void imbue(const std::locale& chosen) override
    {
        if (m_stream == nullptr || m_settingLocale || chosen == m_numbers) return;
        m_settingLocale = true;
        m_stream->imbue(m_numbers);
        m_settingLocale = false;
    }

    std::streamsize xsgetn(char* out, std::streamsize count) override
    {
        const std::streamsize got = std::min<std::streamsize>(count, egptr() - gptr());
        std::memcpy(out, gptr(), static_cast<size_t>(got));
        gbump(static_cast<int>(got));
        if (m_binaryWords && got == 4) {
            // OCCT keeps binary data little-endian on every host.
            const auto* b = reinterpret_cast<const unsigned char*>(out);
            const auto word = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                                        std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
            if (word > m_limit)
                throw std::length_error("The shape data names an array larger than itself.");
        }
        return got;
    }

    // OCCT's text reader asks where it is and goes back.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        char* from = dir == std::ios_base::beg ? eback() : dir == std::ios_base::cur ? gptr() : egptr();
        if (off < eback() - from || off > egptr() - from)
            return pos_type(off_type(-1));
        setg(eback(), from + off, egptr());
        return pos_type(gptr() - eback());
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

private:
    long m_limit;
    bool m_binaryWords;
    std::locale m_numbers;
    std::istream* m_stream = nullptr;
    bool m_settingLocale = false;
};

class ShapeDataStream : public std::istream {
public:
    ShapeDataStream(char* data, size_t size, bool binaryWords)
        : std::istream(nullptr), m_buffer(data, size, binaryWords)
    {
        m_buffer.serve(*this);
    }

private:
    ShapeDataBuffer m_buffer;
};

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
        payload = std::move(out).str();
    });
    if (!result.ok())
        return 0;
    const BODY::Data& d = body->data();
    std::string tables;
    tables.reserve(16 * (d.faces.Extent() + d.edges.Extent() + d.vertices.Extent() + 1));
    appendEntry(tables, &d.bodyAttributes);
    for (const ShapeOrder* map : {&d.faces, &d.edges, &d.vertices}) {
        appendNumber(tables, static_cast<long>(map->Extent()));
        tables += '\n';
        for (int i = 1; i <= map->Extent(); i++) {
            auto it = d.attributes.find(KERNEL_Key((*map)(i)));
            appendEntry(tables, it == d.attributes.end() ? nullptr : &it->second);
        }
    }
    long pos = FILEIO_GetDataPos(file, kind);
    FILEIO_write_nstring(file, kind, kMark);
    FILEIO_write_short(file, kind, kVersion);
    FILEIO_write_long(file, kind, static_cast<long>(payload.size()));
    FILEIO_write_long(file, kind, checkSum2(payload));
    // The bytes as they stand (OCCT's text form is text already), and a line
    // end after them in text documents, where the next field starts a line.
    FILEIO_write_rawdata(file, 4, payload.data(), static_cast<long>(payload.size()));
    endLine(file, kind, payload);
    for (int r = 1; r <= 3; r++)
        for (int c = 1; c <= 4; c++)
            FILEIO_write_double(file, kind, d.trsf.Value(r, c));
    FILEIO_write_long(file, kind, static_cast<long>(tables.size()));
    FILEIO_write_long(file, kind, checkSum2(tables));
    FILEIO_write_rawdata(file, 4, tables.data(), static_cast<long>(tables.size()));
    endLine(file, kind, tables);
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
    // Version 1 keeps the shape data as hex rows in text documents and the
    // tables field by field; version 2 both as they stand.
    char dataKind = version == 1 ? kind : char(4);
    long length = FILEIO_read_long(file, kind);
    long sum = FILEIO_read_long(file, kind);
    if (length < 0 || length > end - std::ftell(file))
        return leave("The kernel block is damaged: the body is rebuilt.");
    // Read into storage left as it is: every byte of it is read over.
    auto storage = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(length) + 1);
    const std::string_view payload(storage.get(), static_cast<size_t>(length));
    if (version >= 2)
        skipSeparator(file, kind);
    if ((length > 0 && FILEIO_read_rawdata(file, dataKind, storage.get(), length) != length) ||
        (version == 1 ? checkSum(payload) : checkSum2(payload)) != sum)
        return leave("The kernel block is damaged: the body is rebuilt.");
    if (version >= 2 && (payload.empty() || payload.back() != '\n'))
        skipLineEnd(file, kind);
    double m[3][4];
    for (auto& row : m)
        for (double& v : row)
            v = FILEIO_read_double(file, kind);
    BODY* body = nullptr;
    outcome result = KERNEL_Bracket([&] {
        ShapeDataStream in(storage.get(), payload.size(), binaryKind(kind));
        TopoDS_Shape shape;
        if (binaryKind(kind))
            BinTools::Read(shape, in);
        else
            BRepTools::Read(shape, in, BRep_Builder());
        body = KERNEL_MakeBody(shape);
        // An unmoved body stays one: SetValues makes a compound transform of
        // any matrix, and a body whose transform is not of the identity form
        // is seen through a location, its shape and every sub-shape moved
        // at each look.
        bool identity = true;
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 4; c++)
                identity = identity && m[r][c] == (r == c ? 1.0 : 0.0);
        gp_Trsf t;
        if (!identity)
            t.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1],
                        m[2][2], m[2][3]);
        body->data().trsf = t;
    });
    if (!result.ok() || std::ftell(file) > end) {
        delete body;
        return leave("The kernel block is damaged: the body is rebuilt.");
    }
    BODY::Data& d = body->data();
    auto damaged = [&]() -> BODY* {
        delete body;
        return leave("The kernel block is damaged: the body is rebuilt.");
    };
    const ShapeOrder* maps[] = {&d.faces, &d.edges, &d.vertices};
    if (version == 1) {
        readAttributes(file, kind, d.bodyAttributes);
        for (const ShapeOrder* map : maps) {
            long count = FILEIO_read_long(file, kind);
            // Each entry takes at least a few bytes: a count the block cannot
            // hold is damage.
            if (count < 0 || count > end - std::ftell(file) || std::ftell(file) > end)
                return damaged();
            for (long i = 1; i <= count; i++) {
                TopoAttributes attr;
                readAttributes(file, kind, attr);
                if (std::ftell(file) > end)
                    return damaged();
                // Tables longer than the topology are ignored past its end.
                if (i <= map->Extent() && !attr.empty())
                    d.attributes[KERNEL_Key((*map)(static_cast<int>(i)))] = attr;
            }
        }
    } else {
        long tableLength = FILEIO_read_long(file, kind);
        long tableSum = FILEIO_read_long(file, kind);
        if (tableLength < 0 || tableLength > end - std::ftell(file))
            return damaged();
        auto tableStorage = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(tableLength) + 1);
        const std::string_view tables(tableStorage.get(), static_cast<size_t>(tableLength));
        skipSeparator(file, kind);
        if ((tableLength > 0 && FILEIO_read_rawdata(file, 4, tableStorage.get(), tableLength) != tableLength) ||
            checkSum2(tables) != tableSum)
            return damaged();
        if (tables.empty() || tables.back() != '\n')
            skipLineEnd(file, kind);
        TableReader reader(tables.data(), tables.data() + tables.size());
        if (!reader.Entry(d.bodyAttributes))
            return damaged();
        d.attributes.reserve(static_cast<size_t>(d.faces.Extent() + d.edges.Extent()));
        for (const ShapeOrder* map : maps) {
            long count = 0;
            // Every entry takes at least eight characters.
            if (!reader.Next(count) || count < 0 || count > tableLength / 8 + 1)
                return damaged();
            for (long i = 1; i <= count; i++) {
                TopoAttributes attr;
                if (!reader.Entry(attr))
                    return damaged();
                if (i <= map->Extent() && !attr.empty())
                    d.attributes[KERNEL_Key((*map)(static_cast<int>(i)))] = attr;
            }
        }
    }
    FILEIO_Seek(file, kind, end);
    return body;
}

namespace {
short gFileMethod = 1;
long gWriteFailures = 0;
}

namespace {

// With "AcisCheckOnOpen", a body the kernel's check finds bad is refused
// (and freed) like a damaged one, so that its entity is rebuilt.
BODY* checkedOnOpen(BODY* body)
{
    if (body == nullptr || KERNEL_Upcalls().checkOnOpen == nullptr || !KERNEL_Upcalls().checkOnOpen())
        return body;
    if (GEI_CheckEntity(body) == 1) return body;
    delete body;
    warn("A kernel body of the document failed its check: the body is rebuilt.");
    return nullptr;
}

// Gives an entity a body read from a document in place of the one it had:
// outside the curve kinds, ids are made unique, missing ids given and the
// counter raised past them. 0 (the body freed) when the entity keeps none.
short takeBody(EntData* entity, BODY* body)
{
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

}  // namespace

void GEI_SetFileMode(short method) { gFileMethod = method; }

short GEI_GetFileMode() { return gFileMethod; }

short FileThisEntity(const EntData* entity, short method)
{
    if (entity == nullptr) return 0;
    switch (method) {
    case 3: return entity->m_flags.selected != 0 && entity->m_flags.deleted == 0 ? 1 : 0;
    case 4: return entity->CheckFlags() ? 1 : 0;
    case 5: return entity->m_flags.ownerKind == 0 ? 1 : 0;
    default: return 1;
    }
}

namespace {

// The bodies of a save list, each once: an edge or face stands for the body
// it belongs to.
std::vector<BODY*> listBodies(const ENTITY_LIST& list)
{
    std::vector<BODY*> bodies;
    for (ENTITY* e : list) {
        BODY* body = e != nullptr ? e->Owner() : nullptr;
        if (body != nullptr && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
    }
    return bodies;
}

// The save list as one body: the body itself when there is one, else a new
// compound of all of them placed where they stand (the caller deletes it).
BODY* oneBody(const std::vector<BODY*>& bodies, std::unique_ptr<BODY>* made)
{
    if (bodies.size() == 1) return bodies.front();
    TopoDS_Compound compound;
    const outcome result = KERNEL_Bracket([&] {
        BRep_Builder builder;
        builder.MakeCompound(compound);
        for (BODY* body : bodies)
            builder.Add(compound, body->data().base.Moved(TopLoc_Location(body->data().trsf)));
    });
    if (!result.ok()) return nullptr;
    made->reset(KERNEL_MakeBody(compound));
    return made->get();
}

}  // namespace

short GEI_WriteEntity(EntData* entity, FileStream file, char kind)
{
    if (file == nullptr || entity == nullptr || !FileThisEntity(entity, gFileMethod)) return 0;
    ENTITY_LIST list;
    switch (entity->m_flags.type) {
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE: add_Solid(entity, list, 1, 1); break;
    case ENT_KERNEL_CURVE: add_Curve(entity, list, 0, 1); break;
    case ENT_GROUP: {
        // A group's block holds what its members, nested groups included,
        // keep of the kernel's.
        GroupGatherContext context;
        context.list = &list;
        context.convert = 0;
        context.include = 1;
        LINK_ForEachChild(entity, LINK_GROUP, gei_WriteGroupEnt, &context);
        break;
    }
    default: {
        // Anything else that holds a body of its own (a generic entity
        // keeping a solid, say) writes it as it is.
        ENTITY* k = GEI_GetEntity(entity);
        if (k != nullptr) list.push_back(k);
        break;
    }
    }
    const std::vector<BODY*> bodies = listBodies(list);
    if (bodies.empty()) return 0;
    std::unique_ptr<BODY> compound;
    BODY* body = oneBody(bodies, &compound);
    if (body != nullptr && GEI_WriteBody(body, file, kind)) return 1;
    // A body that should go out and cannot is the save's failure, not a
    // silent loss: the document writer asks after every save.
    ++gWriteFailures;
    warn("A kernel body could not be written.");
    return 0;
}

short GEI_FileList(ENTITY_LIST* list, const char* path)
{
    if (list == nullptr || path == nullptr || path[0] == '\0') return 0;
    const std::vector<BODY*> bodies = listBodies(*list);
    // Created or emptied; never written through a link planted at the name.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (file == nullptr && fd >= 0) ::close(fd);
    bool ok = file != nullptr;
    if (ok) {
        FILEIO_write_long(file, 1, static_cast<long>(bodies.size()));
        for (BODY* body : bodies)
            if (!GEI_WriteBody(body, file, 1)) ok = false;
        if (std::ferror(file) != 0) ok = false;
        if (std::fclose(file) != 0) ok = false;
    }
    if (!ok)
        ReportError(outcome{KERR_NOT_DONE, std::string("The kernel file could not be written: ") + path}, nullptr,
                    nullptr);
    return ok ? 1 : 0;
}

short GEI_SaveOneObject(EntData* entity, const char* path)
{
    ENTITY* k = GEI_GetEntity(entity);
    if (k == nullptr) return 0;
    ENTITY_LIST list{k};
    return GEI_FileList(&list, path);
}

long GEI_KernelWriteFailures() { return gWriteFailures; }

void GEI_ResetKernelWriteFailures() { gWriteFailures = 0; }

short gei_HasAcisData(EntData* entity)
{
    if (entity == nullptr) return 0;
    EntType type = entity->m_flags.type;
    if (type == ENT_GENERIC) {
        const auto held = static_cast<EntType>(static_cast<const GenericClass*>(entity)->HeldType());
        return held == ENT_SOLID || held == ENT_FREEFORM_SURFACE || held == ENT_KERNEL_CURVE ? 1 : 0;
    }
    if (type == ENT_SOLID || type == ENT_FREEFORM_SURFACE) return 1;
    if (type != ENT_KERNEL_CURVE) return 0;
    if (entity->m_flags.subType == 1 && KERNEL_CurveReaders().kernelCurveForm != nullptr) {
        KernelCurveForm form;
        if (KERNEL_CurveReaders().kernelCurveForm(entity, &form) && form.s4 == 1) return 0;
    }
    return 1;
}

namespace {

struct EmbeddedItem {
    long place;
    EntData* entity;
};

// The entities of the old block: filed, with kernel data and a body.
std::vector<EmbeddedItem> embeddedItems(const EntListClass& written, short method)
{
    std::vector<EmbeddedItem> items;
    long place = 0;
    for (EntListElement* el = written.GetFirst(); el != nullptr; el = el->Next(), ++place) {
        EntData* e = el->Data();
        if (e == nullptr || !gei_HasAcisData(e) || !FileThisEntity(e, method)) continue;
        if (e->m_flags.type == ENT_SOLID && !e->SaveACISData()) continue;
        ENTITY* k = GEI_GetEntity(e);
        if (k != nullptr && k->Kind() == KernelKind::Body) items.push_back({place, e});
    }
    return items;
}

}  // namespace

short add_Solid(EntData* entity, ENTITY_LIST& list, short includeUnsaved, short setColour)
{
    if (entity == nullptr) return 0;
    // A solid that rebuilds its body from its parameters keeps none in files.
    if (!includeUnsaved && entity->m_flags.type == ENT_SOLID && !entity->SaveACISData()) return 0;
    ENTITY* k = GEI_GetEntity(entity);
    if (k == nullptr) return 0;
    if (setColour) GEI_SetACISColor(entity, k);
    list.push_back(k);
    return 1;
}

short add_Curve(EntData* entity, ENTITY_LIST& list, short convert, short setColour)
{
    if (entity == nullptr) return 0;
    if (convert) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(entity, &wire) || wire == nullptr) return 0;
        if (setColour) GEI_SetACISColor(entity, wire);
        list.push_back(wire);
        return 1;
    }
    return add_Solid(entity, list, 1, setColour);
}

short gei_WriteGroupEnt(EntData* member, void* context)
{
    auto* c = static_cast<GroupGatherContext*>(context);
    if (member == nullptr || c == nullptr || c->list == nullptr) return 1;
    switch (member->m_flags.type) {
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE: add_Solid(member, *c->list, c->include, 1); break;
    case ENT_KERNEL_CURVE: add_Curve(member, *c->list, c->convert, 1); break;
    case ENT_GROUP:
        if (c->depth < 64) {
            ++c->depth;
            LINK_ForEachChild(member, LINK_GROUP, gei_WriteGroupEnt, context);
            --c->depth;
        }
        break;
    default: break;
    }
    return 1;
}

long GEI_EmbeddedBodyCount(const EntListClass& written, short method)
{
    return static_cast<long>(embeddedItems(written, method).size());
}

short GEI_EmbedAcisData(FileStream file, char kind, const EntListClass& written, short method)
{
    if (file == nullptr) return 0;
    const std::vector<EmbeddedItem> items = embeddedItems(written, method);
    FILEIO_write_long(file, kind, static_cast<long>(items.size()));
    for (const EmbeddedItem& item : items) {
        FILEIO_write_long(file, kind, item.place);
        FILEIO_write_long(file, kind, static_cast<long>(item.entity->m_flags.type));
        ENTITY* k = GEI_GetEntity(item.entity);
        GEI_SetACISColor(item.entity, k);
        if (!GEI_WriteBody(static_cast<BODY*>(k), file, kind)) {
            ++gWriteFailures;
            warn("A kernel body could not be written.");
            return 0;
        }
    }
    return items.empty() ? 0 : 1;
}

short GEI_ReadEmbeddedAcisData(FileStream file, char kind, EntData* mark)
{
    if (file == nullptr || thelist == nullptr) return 0;
    std::vector<EntData*> load;
    bool behind = mark == nullptr;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        if (behind) load.push_back(el->Data());
        else if (el->Data() == mark) behind = true;
    }
    const long count = FILEIO_read_long(file, kind);
    if (std::ferror(file) || count < 0 || count > static_cast<long>(load.size())) {
        warn("The document's kernel block is damaged: its bodies are rebuilt.");
        return 0;
    }
    long previous = -1;
    for (long i = 0; i < count; i++) {
        const long place = FILEIO_read_long(file, kind);
        const long type = FILEIO_read_long(file, kind);
        BODY* body = checkedOnOpen(GEI_ReadBody(file, kind));
        // Places rise strictly; a body whose place or type does not fit its
        // entity is not given to another one.
        if (std::ferror(file) || place <= previous || place >= static_cast<long>(load.size())) {
            delete body;
            warn("The document's kernel block is damaged: its bodies are rebuilt.");
            return 0;
        }
        previous = place;
        EntData* e = load[static_cast<size_t>(place)];
        if (body == nullptr) continue;
        if (e == nullptr || static_cast<long>(e->m_flags.type) != type || !gei_HasAcisData(e)) {
            delete body;
            warn("A kernel body of the document fits no entity: it is dropped.");
            continue;
        }
        if (takeBody(e, body) && e->m_flags.deleted != 0) GEI_Delete(e);
    }
    return 1;
}

short GEI_ReadEntity(EntData* entity, FileStream file, char kind)
{
    BODY* body = checkedOnOpen(GEI_ReadBody(file, kind));
    if (body == nullptr || entity == nullptr) {
        delete body;
        if (entity != nullptr && GEI_GetEntity(entity) != nullptr) {
            Delete(GEI_GetEntity(entity));
            GEI_SetEntity(entity, nullptr);
        }
        return 0;
    }
    return takeBody(entity, body);
}

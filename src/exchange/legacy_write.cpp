// The legacy drawing writer's driver: the file's fixed preamble, one model
// holding the document's records, one sheet, and the table sections; the
// dimension kinds the format lacks go out as their pieces, which never
// reach the document.
#include "exchange/legacy_write.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/qoz_list.h"
#include "base/wall_clock.h"
#include "dimensions/dimension.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_format.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_views.h"
#include "platform/clipboard.h"

namespace {

constexpr int kWrittenVersion = 14;
constexpr short kLegacyDrawingKind = 57;
constexpr unsigned short kTitleClass = kClassRegData;

// The dimension kinds the format cannot hold but draws as their pieces.
bool explodedKind(unsigned char kind)
{
    return kind == 80 || (kind >= 82 && kind <= 91) || (kind >= 96 && kind <= 103) || kind == 106;
}

// The name of the file alone: the folders above it stay on this machine.
std::string fileTitle(const FileNameSpec& spec)
{
    const std::string full = spec.FullName();
    const size_t slash = full.find_last_of('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

void writeMarkRecord(io_buf* buf)
{
    ioPushBufA(buf, unsigned(ioFindClass(buf, kTitleClass, 1)));
    ioVersion(buf, kTitleClass, 1);
    char product[] = "Kestro";
    char format[] = "Legacy drawing";
    char writer[] = "Kestro legacy drawing writer";
    char note[] = "";
    char* texts[4] = {product, format, writer, note};
    int32_t now = int32_t(WallClock::Now());
    ioFormat(buf, "S S S i S", &texts[0], &texts[1], &texts[2], &now, &texts[3]);
    ioWriteBufA(buf, 1);
}

void writePreamble(io_buf* buf, const std::string& title)
{
    ioVersion(buf, kClassFile, unsigned(kWrittenVersion));
    std::string t = title;
    char* text = t.data();
    srTitleIO2(&text, buf);
    writeMarkRecord(buf);
    writeMarkRecord(buf);
    int16_t words[4] = {5, 45, 640, 480};
    ioFormat(buf, "4s", words);
    int32_t zero = 0;
    char none[1] = {};
    ioFormat(buf, "i *c", &zero, 0, none);
    ioFormat(buf, "i l", &zero, &zero);
    int32_t models = 1;
    ioFormat(buf, "i", &models);
    char model[] = "Model 1";
    char* name = model;
    srTitleIO2(&name, buf);
    ioFormat(buf, "i", &zero);
    srWPIOList(buf, 1);
}

// The records of the model: the count of what was written goes in front of
// them, so that the two always agree.
void writeModel(io_buf* buf)
{
    SarnixWriteState& state = SARNIX_WriteState();
    // Room for the count, as long as a record an entity would need; the
    // records go on to the file behind it.
    unsigned char bytes[9];
    ioHoldOutput(buf, size_t(SARNIX_EncodeLong(int32_t(thelist != nullptr ? thelist->Count() : 0), bytes)));
    const long before = buf->topRecords;
    std::vector<std::unique_ptr<EntData>> pieces;
    if (thelist != nullptr) {
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr) continue;
            if (e->m_flags.type == ENT_DIMENSION && explodedKind(static_cast<DimenClass*>(e)->Kind())) {
                if (sr_WriteThisEntity(e, state.fileOption) == 0) continue;
                qozList list;
                static_cast<DimenClass*>(e)->Explode(list);
                for (long i = 0; i < list.Count(); ++i)
                    if (auto* piece = static_cast<EntData*>(list.Data(i))) pieces.emplace_back(piece);
                continue;
            }
            sr_ObjWrite(e, buf, 0);
        }
    }
    // The pieces of the dimensions follow the document's entities, as
    // pieces of an accepted dimension.
    for (auto& piece : pieces) sr_ObjWrite(piece.get(), buf, 1);
    int32_t count = int32_t(buf->topRecords - before);
    const int n = SARNIX_EncodeLong(count, bytes);
    ioReleaseOutput(buf, bytes, size_t(n));
}

}  // namespace

SarnixWriteState& SARNIX_WriteState()
{
    static SarnixWriteState state;
    return state;
}

long SARNIX_RecordsOf(io_buf* like, const std::function<void(io_buf*)>& write)
{
    // A buffer of no file: its bytes go nowhere, its records are counted.
    io_buf scratch;
    scratch.mode = 'w';
    scratch.version = like != nullptr ? like->version : 0;
    scratch.curVersion = like != nullptr ? like->curVersion : kWrittenVersion;
    if (like != nullptr) scratch.layerMap = like->layerMap;
    write(&scratch);
    while (scratch.bufDepth > 0) ioWriteBufA(&scratch, 1);
    return scratch.topRecords;
}

short SARNIX_Write(const FileNameSpec& spec, short option, qozFileFilterC* /*filter*/, short draft)
{
    SarnixWriteState& state = SARNIX_WriteState();
    state.fileOption = option;
    state.draft = draft;
    state.partOfGroup = 0;
    // The sections of the file: layers, symbols, document variables and
    // named views.
    SARNIX_InstallReader();
    const std::string path = spec.FullName();
    io_buf* buf = nullptr;
    if (path.empty() || ioOpen(&buf, path.c_str(), int(path.size()), kIoOpenWrite) != 1) return 0;
    buf->curVersion = kWrittenVersion;
    writePreamble(buf, fileTitle(spec));
    writeModel(buf);
    int32_t sheets = 1;
    ioFormat(buf, "i", &sheets);
    srWriteSheet(buf);
    state.partOfGroup = 0;
    if (ioClose(buf) != 1) return 0;
    // The Finder marks of the older platform, which mean nothing here.
    SYS_SetResourceInfo(spec, kLegacyDrawingKind);
    return 1;
}

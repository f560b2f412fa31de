// The edition descriptors and the edition manager.
#include "base/edition.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Cuts a long text without marking it: with length 4, "Kestro" leaves "Kes" and a terminator. The
// text is not checked against character boundaries.
const char* copyInto(const char* text, char* buffer, int length)
{
    // In this case the buffer is left untouched, so callers have to use the returned pointer
    // rather than assume that their buffer was filled.
    if (buffer == nullptr || text == nullptr || length <= 0)
        return text;
    const size_t n = std::min(std::strlen(text), static_cast<size_t>(length - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return buffer;
}

// The record is a static inside a function so that it exists as soon as the constructor of the
// global manager asks for it, whatever else has been constructed by then.
const qozRTInfo& emptyRecord()
{
    static const qozRTInfo empty(nullptr, nullptr, 0, -1);
    return empty;
}

} // namespace

// The two texts are kept as bare pointers, so they must outlive this record and its copies. The
// feature word starts at 0 and the edition constructors add their bits to it.
qozRTInfo::qozRTInfo(const char* title_, const char* ext_, short id_, short type_)
    : id(id_), type(type_), tools(0), title(title_), ext(ext_)
{
}

const char* qozRTInfo::AppTitle(char* buffer, int length) const { return copyInto(title, buffer, length); }
const char* qozRTInfo::FileExt(char* buffer, int length) const { return copyInto(ext, buffer, length); }

// The edition classes add no data of their own, so copying one into a plain qozRTInfo slot of the
// manager loses nothing.
qozRTIMirel::qozRTIMirel() : qozRTInfo("Mirel", "mi", 13, -1)
{
    AddTool(RTI_DesignExpl | RTI_EditTools | RTI_AdvRender | RTI_Assembly | RTI_EnvMap);
}

qozRTIDruvo::qozRTIDruvo() : qozRTInfo("Druvo", "dr", 14, -1)
{
    AddTool(RTI_Assoc | RTI_DCM | RTI_DesignExpl | RTI_SheetTools | RTI_EditTools | RTI_AdvRender | RTI_Assembly |
            RTI_EnvMap);
}

qozRTIKestro::qozRTIKestro() : qozRTInfo("Kestro", "ke", 15, -1)
{
    AddTool(RTI_GDT | RTI_Assoc | RTI_DCM | RTI_DesignExpl | RTI_SheetTools | RTI_EditTools | RTI_Flagship |
            RTI_AdvRender | RTI_Assembly | RTI_EnvMap);
}

qozRTIKestro_Core::qozRTIKestro_Core() : qozRTInfo("Kestro_Core", "ke", 16, -1)
{
    AddTool(RTI_DesignExpl | RTI_EditTools);
}

qozRTIShare::qozRTIShare() : qozRTInfo("Kestro Share", "ke", 25, -1) {}

qozRTIQuorvane::qozRTIQuorvane() : qozRTInfo("Quorvane", "ke", 26, -1)
{
    AddTool(RTI_Assoc | RTI_DCM | RTI_SheetTools | RTI_AdvRender | RTI_EnvMap);
}

// The records have no default constructor, so each slot needs an initialiser here; a larger kDepth
// needs more of them.
qozRTInfoMgr::qozRTInfoMgr()
    : top(-1),
      stack{emptyRecord(), emptyRecord(), emptyRecord(), emptyRecord(), emptyRecord()}
{
}

short qozRTInfoMgr::PushRuntimeFlavor(const qozRTInfo& info)
{
    if (top >= kDepth - 1)
        return 0;
    // The slot takes a copy, so later calls of Set and Clear change this copy and leave the
    // edition object as it was constructed.
    stack[++top] = info;
    return 1;
}

short qozRTInfoMgr::PopRuntimeFlavor()
{
    if (top < 0)
        return 0;
    // The popped record stays in its slot until the next push overwrites it, so a reference from
    // Top may show another edition later.
    --top;
    return 1;
}

const qozRTInfo& qozRTInfoMgr::Top() const { return top >= 0 ? stack[top] : emptyRecord(); }

bool qozRTInfoMgr::operator==(const qozRTInfo& info) const { return top >= 0 && stack[top].id == info.id; }

// A mask of several bits needs all of them, and a mask of 0 matches whenever a record is stacked.
bool qozRTInfoMgr::operator==(unsigned mask) const { return top >= 0 && stack[top] == mask; }

short qozRTInfoMgr::Set(unsigned mask)
{
    if (top >= 0)
        stack[top].AddTool(mask);
    return 1;
}

short qozRTInfoMgr::Clear(unsigned mask)
{
    if (top >= 0)
        stack[top].RemoveTool(mask);
    return 1;
}

short qozRTInfoMgr::SetAssoc(short on) { return on ? Set(RTI_Assoc) : Clear(RTI_Assoc); }

// One file, so the order of construction is the order written here.
qozRTInfoMgr rtiMgr;
qozRTIMirel rtiMirel;
qozRTIDruvo rtiDruvo;
qozRTIKestro rtiKestro;
qozRTIKestro_Core rtiKestro_Core;
qozRTIShare rtiShare;
qozRTIQuorvane rtiQuorvane;

const qozRTInfo* RTI_EditionOfId(short applicationId)
{
    switch (applicationId) {
    case 13: return &rtiMirel;
    case 14: return &rtiDruvo;
    case 15: return &rtiKestro;
    case 16: return &rtiKestro_Core;
    case 25: return &rtiShare;
    case 26: return &rtiQuorvane;
    default: return nullptr;
    }
}

short RTI_PushApplicationEdition(short applicationId)
{
    const qozRTInfo* edition = RTI_EditionOfId(applicationId);
    // The answer 0 has two causes: an id without an edition, or a full stack.
    return edition != nullptr ? rtiMgr.PushRuntimeFlavor(*edition) : 0;
}

const qozRTInfo& BASE_EditionInfo()
{
    if (rtiMgr.Empty()) {
        const qozRTInfo* own = RTI_EditionOfId(kApplicationId);
        return own != nullptr ? *own : rtiMgr.Top();
    }
    return rtiMgr.Top();
}

qozEdition BASE_Edition()
{
    switch (BASE_EditionInfo().id) {
    case 13: return qozEdition::Mirel;
    case 14: return qozEdition::Druvo;
    case 15: return qozEdition::Kestro;
    case 16: return qozEdition::KestroCore;
    case 25: return qozEdition::KestroShare;
    case 26: return qozEdition::Quorvane;
    default: return qozEdition::Other;
    }
}

void BASE_SetEdition(qozEdition edition)
{
    while (rtiMgr.PopRuntimeFlavor()) {
    }
    // Its id 0 matches no edition. It is pushed rather than leaving the stack empty, because an
    // empty manager makes BASE_EditionInfo fall back to kApplicationId.
    static const qozRTInfo unknown(nullptr, nullptr, 0, -1);
    const qozRTInfo* info = &unknown;
    switch (edition) {
    case qozEdition::Kestro: info = &rtiKestro; break;
    case qozEdition::KestroCore: info = &rtiKestro_Core; break;
    case qozEdition::KestroShare: info = &rtiShare; break;
    case qozEdition::Druvo: info = &rtiDruvo; break;
    case qozEdition::Mirel: info = &rtiMirel; break;
    case qozEdition::Quorvane: info = &rtiQuorvane; break;
    case qozEdition::Other: break;
    }
    rtiMgr.PushRuntimeFlavor(*info);
}

// The returned pointer belongs to the static string and holds until the next call, which rebuilds
// that string.
const char* BASE_DocumentExtension()
{
    // The running edition's own extension behind a point; none for an
    // edition without one.
    static std::string extension;
    const char* ext = BASE_EditionInfo().FileExt();
    extension = ext != nullptr && *ext != 0 ? std::string(".") + ext : std::string();
    return extension.c_str();
}

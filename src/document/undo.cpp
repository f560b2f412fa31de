// The undo list's data: commands and actions, the recorders, opening and
// closing a command, the stacks and their housekeeping, the Edit menu
// labels, and the slots through which the entity model, the layers and the
// windows reach the active document's list.
#include "document/undo.h"

#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/assertion.h"
#include "base/edition.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "base/string_utils.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"

namespace {

constexpr const char* kTrace = "Trace_Undo";
constexpr unsigned kCantUndoEntry = 1618;
constexpr unsigned kUndoWordEntry = 3771;
constexpr unsigned kCantRedoEntry = 3984;
constexpr unsigned kRedoWordEntry = 3985;
constexpr short kEditMenu = 130;
constexpr short kFileRevertItem = 7;
constexpr short kFontMenu = 144;
constexpr short kFontSizeMenu = 178;

void trace(const char* text) { MSGLOG_AddTrace(kTrace, text, __FILE__, __LINE__); }

// The list every slot records into: the active document's, while it is
// not applying a command (what the restorers run records nothing).
UndoList* recording()
{
    return undo != nullptr && !undo->Applying() ? undo : nullptr;
}

// Room of one size, taken in blocks of many and handed back to a free chain
// when let go: a command that records an action, and its saved points, for
// each of a hundred thousand entities makes a few dozen allocations rather
// than two an entity. Blocks stay with the program for the next commands.
template <size_t Bytes>
class Room {
public:
    void* take()
    {
        if (m_free == nullptr && !grow()) return nullptr;
        Slot* slot = m_free;
        m_free = slot->next;
        return slot;
    }
    void give(void* room)
    {
        Slot* slot = static_cast<Slot*>(room);
        slot->next = m_free;
        m_free = slot;
    }

private:
    union Slot {
        Slot* next;
        alignas(std::max_align_t) unsigned char bytes[Bytes];
    };
    static constexpr size_t kSlotsABlock = 4096;
    bool grow()
    {
        Slot* block = static_cast<Slot*>(std::malloc(kSlotsABlock * sizeof(Slot)));
        if (block == nullptr) return false;
        for (size_t i = kSlotsABlock; i-- > 0;) {
            block[i].next = m_free;
            m_free = &block[i];
        }
        return true;
    }
    Slot* m_free = nullptr;
};

Room<sizeof(UndoAct)>& actionRoom()
{
    static auto* room = new Room<sizeof(UndoAct)>;  // outlives every list
    return *room;
}

// A saved block starts after a head that says where it came from: small
// ones (the points of a line or an arc, most class data) from their room,
// the others from the safe allocator.
struct BlockHead {
    alignas(std::max_align_t) unsigned char pooled;
};
constexpr size_t kSmallBlock = 128;

Room<kSmallBlock>& blockRoom()
{
    static auto* room = new Room<kSmallBlock>;
    return *room;
}

} // namespace

void* UNDO_AllocBlock(long bytes)
{
    if (bytes <= 0) return nullptr;
    const size_t whole = sizeof(BlockHead) + static_cast<size_t>(bytes);
    const bool small = whole <= kSmallBlock;
    void* raw = small ? blockRoom().take() : SafeMalloc(static_cast<long>(whole), 0);
    if (raw == nullptr) return nullptr;
    auto* head = static_cast<BlockHead*>(raw);
    head->pooled = small ? 1 : 0;
    return head + 1;
}

void UndoBlockFree::operator()(void* block) const
{
    if (block == nullptr) return;
    BlockHead* head = static_cast<BlockHead*>(block) - 1;
    if (head->pooled != 0) blockRoom().give(head);
    else SafeFree(reinterpret_cast<long*>(head));
}

namespace {

template <class T>
UndoBlock<T> allocBlock(long count)
{
    if (count <= 0) return UndoBlock<T>();
    return UndoBlock<T>(static_cast<T*>(UNDO_AllocBlock(static_cast<long>(count * sizeof(T)))));
}

} // namespace

// ---- link chains ----

SmartStruct* CopyLinks(const SmartStruct* chain)
{
    SmartStruct* head = nullptr;
    SmartStruct* tail = nullptr;
    for (const SmartStruct* r = chain; r != nullptr; r = r->next) {
        SmartStruct* copy = new (std::nothrow) SmartStruct;
        if (copy == nullptr) continue;
        LINK_CopyOneLink(r, copy);
        copy->next = nullptr;
        if (tail != nullptr) tail->next = copy;
        else head = copy;
        tail = copy;
    }
    return head;
}

void FreeLinks(SmartStruct* chain)
{
    while (chain != nullptr) {
        SmartStruct* next = chain->next;
        LINK_FreeRecord(chain);
        chain = next;
    }
}

// ---- actions ----

UndoAct::~UndoAct() = default;

UndoAct* UndoAct::CreateAction(UndoActionType type, UndoCmd* command)
{
    if (!QOZ_CHECK(UNDO_MIN_ACTION_TYPE < type && type < UNDO_MAX_ACTION_TYPE)) return nullptr;
    if (!QOZ_CHECK(command)) return nullptr;
    void* room = actionRoom().take();
    UndoAct* action = room != nullptr ? new (room) UndoAct : nullptr;
    if (action == nullptr) {
        if (globals != nullptr) globals->errorCode = -100;
        return nullptr;
    }
    action->type = type;
    action->command = command;
    command->AddToTail(action);
    return action;
}

void UndoAct::releaseMisc()
{
    if (miscData != nullptr && freeFunc != nullptr)
        freeFunc(saveEnt, reinterpret_cast<long*>(miscData.get()), miscSize);
    miscData.reset();
    miscSize = 0;
}

void UndoAct::DeleteAction(UndoAct* action)
{
    if (!QOZ_CHECK(action)) return;
    trace("DeleteAction");
    action->releaseMisc();
    FreeLinks(action->copyLinks);
    FreeLinks(action->curLinks);
    if (action->type == UNDO_ACURVE_COPY) delete action->otherEnt;
    delete action->pendingCopy;
    action->~UndoAct();
    actionRoom().give(action);
}

void UndoAct::SetNext(UndoAct* action)
{
    if (!QOZ_CHECK(action != this)) return;
    next = action;
}

bool UndoAct::DCMUpdateIsNeeded() const
{
    // Display-only flag kinds: 3, 4, 6, 7, 8, 11, 12 and 13.
    if (type != UNDO_FLAG || flagType < 0 || flagType > 13) return true;
    return ((0x39D8 >> flagType) & 1) == 0;
}

// ---- commands ----

UndoCmd* UndoCmd::CreateCommand(UndoList* list, const char* name, short number, short okayToRedo)
{
    if (!QOZ_CHECK(list)) return nullptr;
    UndoCmd* command = new (std::nothrow) UndoCmd;
    if (command == nullptr) {
        if (globals != nullptr) globals->errorCode = -100;
        return nullptr;
    }
    command->m_list = list;
    STR_NZCopy(command->m_name, name != nullptr ? name : "", sizeof command->m_name);
    command->m_cmdID = number;
    command->m_okayToRedo = okayToRedo;
    return command;
}

void UndoCmd::DeleteCommand(UndoCmd* command)
{
    if (!QOZ_CHECK(command)) return;
    trace("DeleteCommand");
    for (UndoAct* a = command->m_first; a != nullptr;) {
        UndoAct* next = a->next;
        UndoAct::DeleteAction(a);
        a = next;
    }
    delete command;
}

void UndoCmd::AddToTail(UndoAct* action)
{
    if (!QOZ_CHECK(action)) return;
    if (!QOZ_CHECK(!action->Next())) return;
    if (m_last != nullptr) m_last->SetNext(action);
    else m_first = action;
    m_last = action;
    ++m_count;
    QOZ_ASSERT(Invariant());
}

void UndoCmd::SetNext(UndoCmd* command)
{
    if (!QOZ_CHECK(command != this)) return;
    m_next = command;
}

void UndoCmd::SetXForm(const Matrix4& m)
{
    m_transform = m;
    InvertTransform();
}

bool UndoCmd::HasActionType(short type) const
{
    for (const UndoAct* a = m_first; a != nullptr; a = a->next)
        if (a->type == type) return true;
    return false;
}

// Checked at every change, so it looks at the ends only: walking the chain
// here would make recording a large command quadratic.
bool UndoCmd::Invariant() const
{
    if (m_list == nullptr) return false;
    if ((m_first == nullptr) != (m_last == nullptr)) return false;
    if (m_last != nullptr && (m_last->next != nullptr || m_last->command != this)) return false;
    if (m_first != nullptr && m_first->command != this) return false;
    return true;
}

bool UndoCmd::CheckDCMUpdate() const
{
    for (const UndoAct* a = m_first; a != nullptr; a = a->next)
        if (a->DCMUpdateIsNeeded()) return true;
    return false;
}

// ---- the list ----

UndoList::~UndoList() { Clear(); }

bool UndoList::Invariant() const
{
    if (m_cmdCount < 0) return false;
    if (m_cmdCount == 0 && (m_topUndo != nullptr || m_topRedo != nullptr)) return false;
    if (m_topUndo != nullptr && m_topUndo->m_list != this) return false;
    if (m_topRedo != nullptr && m_topRedo->m_list != this) return false;
    return true;
}

namespace {

// The two stacks are linked the same way, through UndoCmd::Next.
long stackCount(const UndoCmd* top)
{
    long n = 0;
    for (const UndoCmd* c = top; c != nullptr; c = c->Next()) ++n;
    return n;
}

} // namespace

long UndoList::UndoCount() const { return stackCount(m_topUndo); }

long UndoList::RedoCount() const { return stackCount(m_topRedo); }

void UndoList::push(UndoCmd*& top, UndoCmd* command, const char* label)
{
    if (!QOZ_CHECK(command)) return;
    trace(label);
    trace(command->m_name);
    command->SetNext(top);
    top = command;
    QOZ_ASSERT(Invariant());
}

UndoCmd* UndoList::pop(UndoCmd*& top)
{
    UndoCmd* command = top;
    if (command != nullptr) {
        top = command->m_next;
        command->m_next = nullptr;
    }
    QOZ_ASSERT(Invariant());
    return command;
}

void UndoList::clearStack(UndoCmd*& top, const char* label)
{
    trace(label);
    while (top != nullptr) {
        UndoCmd* next = top->m_next;
        UndoCmd::DeleteCommand(top);
        top = next;
    }
}

void UndoList::PushUndo(UndoCmd* command) { push(m_topUndo, command, "PushUndo..."); }

UndoCmd* UndoList::PopUndo()
{
    if (WINDOW_Hooks().decrCommandCount != nullptr) WINDOW_Hooks().decrCommandCount(0);
    return pop(m_topUndo);
}

void UndoList::PushRedo(UndoCmd* command) { push(m_topRedo, command, "PushRedo..."); }

UndoCmd* UndoList::PopRedo() { return pop(m_topRedo); }

void UndoList::ClearUndo()
{
    clearStack(m_topUndo, "ClearUndo");
    SetUndoMenu(1);
}

void UndoList::ClearRedo()
{
    clearStack(m_topRedo, "ClearRedo");
    SetRedoMenu(1);
}

void UndoList::Clear()
{
    ClearUndo();
    ClearRedo();
}

void UndoList::DeleteTopUndoCmd()
{
    UndoCmd* command = PopUndo();
    if (command != nullptr) UndoCmd::DeleteCommand(command);
}

short UndoList::InitList(const char* name, short okayToRedo)
{
    trace("--->InitList");
    // The number after the highest is 1 again: a document may see more
    // commands than a 16-bit number holds.
    const int16_t number = m_cmdCount >= UNDO_MaxCommandNumber ? 1 : static_cast<int16_t>(m_cmdCount + 1);
    UndoCmd* command = UndoCmd::CreateCommand(this, name, number, okayToRedo);
    if (command == nullptr) return 0;
    m_cmdCount = number;
    PushUndo(command);
    ClearRedo();
    SetUndoMenu(0);
    QOZ_ASSERT(Invariant());
    return 1;
}

namespace {

// Whether a command may have changed which text fonts the document's free
// entities use. Solids carry no text and a change of one changes no other
// entity's flags, so a command whose actions all hold solids leaves the
// marks as they were: a typed edit of a block need not walk the document.
bool mayChangeUsedFonts(const UndoCmd* command)
{
    for (const UndoAct* a = command->FirstAction(); a != nullptr; a = a->Next()) {
        if (a->saveEnt == nullptr || a->saveEnt->m_flags.type != ENT_SOLID) return true;
        if (a->otherEnt != nullptr && a->otherEnt->m_flags.type != ENT_SOLID) return true;
    }
    return false;
}

} // namespace

short UndoList::CloseList()
{
    trace("<---CloseList");
    if (m_topUndo == nullptr) return 1;
    short result = 1;
    // Asked of the command being closed, before an empty one is deleted: the
    // command below it is closed already, and its entities may be gone.
    const bool fontsMayChange = m_topUndo->m_first == nullptr || mayChangeUsedFonts(m_topUndo);
    if (m_topUndo->m_first != nullptr) {
        WINDOW_SetFileChanged(1);
        WindowHooks& wh = WINDOW_Hooks();
        if (BASE_Edition() != qozEdition::KestroShare && wh.enableFileItem != nullptr) {
            FileNameSpec spec;
            const bool saved = wh.currentFileSpec != nullptr && wh.currentFileSpec(&spec) && spec.neverSaved == 0;
            wh.enableFileItem(kFileRevertItem, saved);
        }
    } else {
        DeleteTopUndoCmd();
        SetUndoMenu(0);
        SetRedoMenu(0);
        result = 0;
    }
    if (LAYER_Hooks().selectMaskUpdate != nullptr) LAYER_Hooks().selectMaskUpdate(7);
    if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
    if (globals != nullptr && globals->curWindowId != -1) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    // The document's extents are taken again when next asked for (the view's
    // depth range reads them only while they are valid): a walk of the whole
    // list on every command would cost more than most commands.
    if (globals != nullptr) globals->extentsChanged = 1;
    // The constraint module's resolve (CheckDCMUpdate) does no solving
    // yet, so nothing is asked of it here.
    if (fontsMayChange) ENTU_UpdateUsedFonts();
    if (WINDOW_Hooks().updateFontMenu != nullptr) {
        WINDOW_Hooks().updateFontMenu(kFontMenu);
        WINDOW_Hooks().updateFontMenu(kFontSizeMenu);
    }
    QOZ_ASSERT(Invariant());
    return result;
}

UndoAct* UndoList::newAction(UndoActionType type)
{
    if (m_topUndo == nullptr) return nullptr;
    return UndoAct::CreateAction(type, m_topUndo);
}

// ---- recorders ----

short UndoList::SavePts(EntData* entity)
{
    if (!QOZ_CHECK(entity)) return 0;
    if (m_applying) return 1;
    if (m_topUndo == nullptr) return 0;
    if (!entity->AllocatedPts()) return 1;
    UndoAct* a = newAction(UNDO_PTS);
    if (a == nullptr) return 0;
    a->saveEnt = entity;
    const long n = entity->GetNumDefPts();
    a->savedPts = allocBlock<Pt3D>(n);
    if (a->savedPts != nullptr) {
        std::memcpy(a->savedPts.get(), entity->AccessPts(-99), static_cast<size_t>(n) * sizeof(Pt3D));
        a->numPts = n;
    }
    return 1;
}

short UndoList::SaveFlags(EntData* entity)
{
    if (!QOZ_CHECK(entity)) return 0;
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_FLAGS);
    if (a == nullptr) return 0;
    a->saveEnt = entity;
    a->savedFlags.reset(new (std::nothrow) FlagData(entity->m_flags));
    return 1;
}

short UndoList::RemoveEnt(EntData* entity, UndoFlagType options)
{
    if (entity == nullptr) return 0;
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_REMOVE);
    if (a == nullptr) return 0;
    a->otherEnt = entity;
    a->flagType = options;
    if (UNDO_Hooks().addToEditedView != nullptr) UNDO_Hooks().addToEditedView(entity);
    // A new entity takes the pens of the drawing view it is drawn in; copies
    // and conversions keep the pens of what they came from. A base scale of
    // 1 (outside drawing views among them) changes no pen: the entity is not
    // asked.
    if ((options & UNDO_RemoveCopy) != 0) return 1;
    const double base = ENTU_CalcBaseScale(nullptr);
    if (base != 1.0 && ENTU_UsesIgnoreScale(entity) && !entity->m_flags.ChkBitFlag(FLAG_IgnoreViewScale, 0) &&
        entity->ApplyInverseScale(base, 1.0) != 0) {
        entity->DrawAllWindows(5);
        entity->Regen();
        entity->DrawAllWindows(5);
    }
    return 1;
}

short UndoList::SaveXForm(const Matrix4& m)
{
    if (m_applying) return 1;
    if (!QOZ_CHECK(m_topUndo)) return 0;
    m_topUndo->SetXForm(m);
    return 1;
}

short UndoList::SavePtr(EntData* entity)
{
    if (m_applying) return 1;
    if (m_topUndo == nullptr || entity == nullptr) return 0;
    if (m_topUndo->IsSavingTransformedEntity(entity)) return 1;
    UndoAct* a = newAction(UNDO_XFORM);
    if (a == nullptr) return 0;
    a->saveEnt = entity;
    m_topUndo->m_transformed.insert(entity);
    return 1;
}

short UndoList::RecordWhichFlag(EntData* entity, UndoFlagType kind)
{
    if (!QOZ_CHECK(entity)) return 0;
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_FLAG);
    if (a == nullptr) return 0;
    a->saveEnt = entity;
    a->flagType = kind;
    if (kind == 10) a->savedValue = entity->m_flags.subType;
    else if (kind == 11) a->savedValue = entity->LayerId();
    else if (kind == 14) a->savedValue = entity->m_transparent;
    else if (kind == 15 && UNDO_Hooks().clipPlaneByte != nullptr) {
        if (const unsigned char* clip = UNDO_Hooks().clipPlaneByte(entity)) a->savedValue = *clip;
    }
    return 1;
}

short UndoList::SaveWhichFlag(EntData* entity, UndoFlagType kind)
{
    const short recorded = RecordWhichFlag(entity, kind);
    if (entity != nullptr && !m_applying) ENTU_ApplyWhichFlag(entity, kind);
    return recorded;
}

short UndoList::SaveMiscData(EntData* entity, long* block, long size, UndoMiscRestore restore, UndoMiscRelease release)
{
    // What the list takes and does not keep is released here: the callers
    // hand over what the block owns.
    auto drop = [&] {
        if (release != nullptr && block != nullptr) release(entity, block, size);
    };
    if (m_capture != nullptr) {
        // The class data as it stands, taken while a misc action of the
        // same entity is applied: it takes the restored block's place in
        // that action, with its own restore and release (an entity may
        // record a part of its data and the whole of it differently), so
        // that the next application puts it back.
        if (entity == m_capture->saveEnt && m_captured == nullptr && block != nullptr && size > 0) {
            m_captured = allocBlock<unsigned char>(size);
            if (m_captured != nullptr) {
                std::memcpy(m_captured.get(), block, static_cast<size_t>(size));
                m_capturedSize = size;
                m_capturedRestore = restore;
                m_capturedRelease = release;
                return 1;
            }
        }
        drop();
        return 1;
    }
    if (m_applying) {
        drop();
        return 1;
    }
    UndoAct* a = newAction(UNDO_MISC_DATA);
    if (a == nullptr) return 0;
    a->saveEnt = entity;
    a->restoreFunc = restore;
    a->freeFunc = release;
    a->miscData = allocBlock<unsigned char>(size);
    if (a->miscData != nullptr && block != nullptr) {
        std::memcpy(a->miscData.get(), block, static_cast<size_t>(size));
        a->miscSize = size;
    } else {
        a->miscData.reset();
        drop();
    }
    return 1;
}

short UndoList::SaveMiscSwap(EntData* entity, long* block, long size, UndoMiscRestore swap, UndoMiscRelease release)
{
    if (m_applying || m_capture != nullptr) return 0;
    if (entity == nullptr || block == nullptr || size <= 0 || swap == nullptr) return 0;
    UndoAct* a = newAction(UNDO_MISC_DATA);
    if (a == nullptr) return 0;
    a->miscData = allocBlock<unsigned char>(size);
    if (a->miscData == nullptr) return 0;
    std::memcpy(a->miscData.get(), block, static_cast<size_t>(size));
    a->miscSize = size;
    a->saveEnt = entity;
    a->restoreFunc = swap;
    a->freeFunc = release;
    a->miscSwaps = true;
    return 1;
}

short UndoList::SaveLinks(EntData* entity)
{
    if (m_applying) return 1;
    if (m_topUndo == nullptr || entity == nullptr) return 0;
    if (m_topUndo->IsSavingLinkedEntity(entity)) return 1;
    UndoAct* a = newAction(UNDO_LINKS);
    if (a == nullptr) return 0;
    a->saveEnt = entity;
    a->copyLinks = CopyLinks(entity->Links());
    a->linksSaved = true;
    m_topUndo->m_linked.insert(entity);
    return 1;
}

short UndoList::SaveUnGroup(EntData* group, EntData* member)
{
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_UNGROUP);
    if (a == nullptr) return 0;
    a->saveEnt = group;
    a->otherEnt = member;
    return 1;
}

short UndoList::SaveReplaceLinks(EntData* from, EntData* to)
{
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_REPLACE_LINKS);
    if (a == nullptr) return 0;
    a->saveEnt = from;
    a->otherEnt = to;
    return 1;
}

short UndoList::SaveView()
{
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_VIEW);
    if (a == nullptr) return 0;
    a->saveEnt = curDrawView;
    a->savedValue = curDrawView != nullptr ? curDrawView->m_flags.subType : 0;
    return 1;
}

short UndoList::recordLayer(UndoActionType type, uint16_t layer)
{
    if (m_applying) return 1;
    UndoAct* a = newAction(type);
    if (a == nullptr) return 0;
    a->layerId = layer;
    return 1;
}

short UndoList::SaveVisibleLayer(uint16_t layer) { return recordLayer(UNDO_LAYER_VISIBLE, layer); }

short UndoList::SaveWorkLayer(uint16_t layer) { return recordLayer(UNDO_LAYER_WORK, layer); }

short UndoList::RemoveLayer(uint16_t layer) { return recordLayer(UNDO_LAYER_REMOVE, layer); }

short UndoList::KeepLayerBranch(std::unique_ptr<LayerBranch> branch)
{
    if (m_applying || branch == nullptr) return 1;
    UndoAct* a = newAction(UNDO_LAYER_RESTORE);
    if (a == nullptr) return 0;
    a->layerId = branch->Top();
    a->branch = std::move(branch);
    return 1;
}

short UndoList::SaveLayers()
{
    if (layerlist == nullptr) return 1;
    for (uint16_t id = layerlist->FindFirst(LAYER_TypeUser, 0, 0); id != LAYER_None;
         id = layerlist->FindNext(id, LAYER_TypeUser, 0, 0))
        if (layerlist->IsVisible(id)) SaveVisibleLayer(id);
    SaveWorkLayer(layerlist->GetWork());
    return 1;
}

short UndoList::SaveOrder(EntListClass* list)
{
    if (list == nullptr) return 0;
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_ORDER);
    if (a == nullptr) return 0;
    const long bytes = list->Count() * long(sizeof(EntData*));
    a->miscData = allocBlock<unsigned char>(bytes);
    if (a->miscData == nullptr) return bytes == 0 ? 1 : 0;
    EntData** out = reinterpret_cast<EntData**>(a->miscData.get());
    long n = 0;
    // The elements alone: the entities themselves are not read.
    for (EntListElement* el = list->GetFirst(); el != nullptr && n < list->Count(); el = el->Next())
        if (el->Data() != nullptr) out[n++] = el->Data();
    a->miscSize = n * long(sizeof(EntData*));
    return 1;
}

short UndoList::SaveDocData(const void* block, long size, UndoDocSwap swap, UndoMiscRelease release)
{
    if (block == nullptr || size <= 0 || swap == nullptr) return 0;
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_DOC_DATA);
    if (a == nullptr) return 0;
    a->miscData = allocBlock<unsigned char>(size);
    if (a->miscData == nullptr) return 0;
    std::memcpy(a->miscData.get(), block, static_cast<size_t>(size));
    a->miscSize = size;
    a->docSwap = swap;
    a->freeFunc = release;
    return 1;
}

short UndoList::SaveACurveCopy(EntData* curve)
{
    if (!QOZ_CHECK(curve)) return 0;
    if (m_applying) return 1;
    UndoAct* a = newAction(UNDO_ACURVE_COPY);
    if (a == nullptr) return 0;
    a->saveEnt = curve;
    Matrix4 identity;
    a->otherEnt = curve->Copy(identity);
    return 1;
}

// ---- Edit menu labels ----

namespace {

// An Edit menu label: the verb ("Undo", "Redo") and the command's name
// ("Pen Color" gives "Undo Pen Color"). A name that already starts with
// the Undo word has it replaced by the verb. The command's number stays
// out of the label: it counts commands, it does not name them.
std::string commandLabel(const char* commandName, const std::string& verb)
{
    std::string name = commandName != nullptr ? commandName : "";
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const std::string undoWord = ISTR_Text(kUndoWordEntry);
    if (!undoWord.empty() && name.compare(0, undoWord.size(), undoWord) == 0 &&
        (name.size() == undoWord.size() || name[undoWord.size()] == ' '))
        name.erase(0, undoWord.size());
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (verb.empty()) return name;
    return name.empty() ? verb : verb + " " + name;
}

} // namespace

std::string UndoList::UndoMenuLabel(short none) const
{
    if (none == 0 && m_topUndo != nullptr) return commandLabel(m_topUndo->m_name, ISTR_Text(kUndoWordEntry));
    return ISTR_Text(kCantUndoEntry);
}

std::string UndoList::RedoMenuLabel(short none) const
{
    if (none == 0 && m_topRedo != nullptr) return commandLabel(m_topRedo->m_name, ISTR_Text(kRedoWordEntry));
    return ISTR_Text(kCantRedoEntry);
}

// The item is greyed while there is nothing to undo or redo.
void UndoList::SetUndoMenu(short none)
{
    if (UNDO_Hooks().setMenuString != nullptr)
        UNDO_Hooks().setMenuString(kEditMenu, 1, UndoMenuLabel(none).c_str());
    if (UNDO_Hooks().enableMenuItem != nullptr)
        UNDO_Hooks().enableMenuItem(kEditMenu, 1, none == 0 && m_topUndo != nullptr);
}

void UndoList::SetRedoMenu(short none)
{
    if (UNDO_Hooks().setMenuString != nullptr)
        UNDO_Hooks().setMenuString(kEditMenu, 2, RedoMenuLabel(none).c_str());
    if (UNDO_Hooks().enableMenuItem != nullptr)
        UNDO_Hooks().enableMenuItem(kEditMenu, 2, none == 0 && m_topRedo != nullptr);
}

// ---- the slots ----

UndoHooks& UNDO_Hooks()
{
    static UndoHooks hooks;
    return hooks;
}

void UNDO_InstallHooks()
{
    EntHooks& eh = ENT_Hooks();
    eh.undoInitList = [](const char* name) {
        if (UndoList* u = recording()) u->InitList(name, 1);
    };
    eh.undoCloseList = [] {
        if (UndoList* u = recording()) u->CloseList();
    };
    eh.undoSaveFlags = [](EntData* e) {
        if (UndoList* u = recording()) u->SaveFlags(e);
    };
    eh.undoSaveOrder = [](EntListClass* list) {
        if (UndoList* u = recording()) u->SaveOrder(list);
    };
    eh.undoSavePts = [](EntData* e) {
        if (UndoList* u = recording()) u->SavePts(e);
    };
    eh.undoRemoveEnt = [](EntData* e, short options) {
        if (UndoList* u = recording()) u->RemoveEnt(e, options);
    };
    eh.undoSaveWhichFlag = [](EntData* e, short kind) {
        if (UndoList* u = recording()) u->RecordWhichFlag(e, kind);
    };
    eh.undoSaveUnGroup = [](EntData* group, EntData* member) {
        if (UndoList* u = recording()) u->SaveUnGroup(group, member);
    };
    eh.saveLinksUndo = [](EntData* e) {
        if (UndoList* u = recording()) u->SaveLinks(e);
    };
    eh.clearUndo = [] {
        if (undo != nullptr && !undo->Applying()) undo->Clear();
    };
    // Also while a misc action is applied: that is how it takes the class
    // data as it stands.
    // The entity hands over what the block owns: what no command takes is
    // released.
    eh.undoSaveMiscData = [](EntData* e, long* block, long size, UndoMiscRestore restore, UndoMiscRelease release) {
        if (undo != nullptr && undo->SaveMiscData(e, block, size, restore, release) != 0) return;
        if (release != nullptr && block != nullptr) release(e, block, size);
    };
    eh.undoSaveMiscSwap = [](EntData* e, long* block, long size, UndoMiscRestore swap, UndoMiscRelease release) {
        if (UndoList* u = recording()) return u->SaveMiscSwap(e, block, size, swap, release);
        return short(0);
    };
    eh.undoSaveACurveCopy = [](EntData* curve) {
        if (UndoList* u = recording()) u->SaveACurveCopy(curve);
    };
    eh.undoSaveReplaceLinks = [](EntData* from, EntData* to) {
        if (UndoList* u = recording()) u->SaveReplaceLinks(from, to);
    };

    LayerHooks& lh = LAYER_Hooks();
    lh.undoOpen = [](const char* name) {
        if (UndoList* u = recording()) u->InitList(name, 1);
    };
    lh.undoKeepBranch = [](std::unique_ptr<LayerBranch> branch) {
        if (UndoList* u = recording()) u->KeepLayerBranch(std::move(branch));
    };
    lh.undoSaveFlags = [](EntData* e) {
        if (UndoList* u = recording()) u->SaveFlags(e);
    };
    lh.undoClose = [] {
        if (UndoList* u = recording()) u->CloseList();
    };

    WindowHooks& wh = WINDOW_Hooks();
    wh.makeUndoList = []() -> UndoList* { return new (std::nothrow) UndoList; };
    wh.deleteUndoList = [](UndoList* list) { delete list; };
    wh.setUndoMenu = [](UndoList* list, short none) {
        if (list != nullptr) list->SetUndoMenu(none);
    };
    wh.setRedoMenu = [](UndoList* list, short none) {
        if (list != nullptr) list->SetRedoMenu(none);
    };
}

// The pick-object dialog: its lines, its place beside the pointer, the
// highlight that follows the pointer, and the choice handed back through the
// objects' selected flags.
#include "input/pick_object_dialog.h"

#include <cstdio>
#include <set>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "entities/core/entity.h"
#include "entities/core/entity_utils.h"
#include "input/selection.h"
#include "platform/dialog_routing.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// These are message ids, not texts: ISTR_Text turns each into the words shown when a dialog or a
// line is built.
constexpr unsigned kTitle = 2578;
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kFaceText = 2270;
constexpr unsigned kEdgeText = 2487;

// The click-pick constructor adds kClickOutsideCloses, so 0xc000001 | 0x10 gives 0xc000011, the
// same value the group constructor passes as kGroupFlags. A change to one of the two has to be
// matched in the other if both forms are to behave alike.
constexpr unsigned kClickPickFlags = 0xc000001;
constexpr unsigned kGroupFlags = 0xc000011;
constexpr unsigned kClickOutsideCloses = 0x10;
constexpr unsigned kListStyle = 0x10000000;
constexpr unsigned kOkStyle = 0x20000001;

// A click's candidates are at most this many.
constexpr int kMaxCandidates = kSelectCandidateCount;
// The buttons sit this far below the list; showing them takes this much.
constexpr short kButtonGap = 5;
constexpr short kButtonRoom = 29;

// Selected bytes: 1 highlighted (selected at level 1), 0 plain.
constexpr unsigned char kHighlight = 1;
// Redraw an object in its current selection state.
constexpr short kDrawSelectionState = 5;

bool holdsPartIds(const EntData* e) { return e && e->SelectPIdCount() > 0; }
// A candidate is named by its first part id, because SelectClass::chooseCandidate has already
// split a solid's record of several faces or edges into one record each. A record with no parts
// gives -1.
long firstPartId(const SelectInfoStruct& rec) { return rec.partIds && rec.partCount > 0 ? rec.partIds[0] : -1; }

std::string partName(EntData& e)
{
    char text[256] = "";
    e.GetPartName(text, sizeof text);
    return text;
}

std::string uiName(EntData& e)
{
    char text[256] = "";
    ENTU_GetUIName(e, text, sizeof text);
    return text;
}

// "text: Face 12" and the like.
std::string partLine(const std::string& text, unsigned word, long id)
{
    char line[400];
    // snprintf bounds the write, so a very long name is cut at 399 characters and the id at the
    // end is what gets lost.
    std::snprintf(line, sizeof line, "%s%s%s %ld", text.c_str(), ": ", ISTR_Text(word).c_str(), id);
    return line;
}

// Null is accepted, so the group's objects can be passed on without a test.
void redraw(EntData* e)
{
    if (e)
        e->DrawAllWindows(kDrawSelectionState);
}

} // namespace

PickObjectHooks& PICKDLG_Hooks()
{
    // Built on the first call, so whoever installs a hook need not care about start-up order.
    // Until one is installed featureLine is null and no feature lines appear.
    static PickObjectHooks hooks;
    return hooks;
}

qozPickObjDlgC::qozPickObjDlgC(SelectInfoStruct* candidateRecords, SelectStruct* pickRequest, unsigned extra,
                               unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {0, 0, 170, 197}, flags | kClickOutsideCloses, extra,
                "Pick Object")
{
    build(candidateRecords, pickRequest);
}

// The vector is copied into groupObjects, so the dialog works on its own list of pointers; the
// objects themselves are shared with the caller.
qozPickObjDlgC::qozPickObjDlgC(SelectInfoStruct* candidateRecords, SelectStruct* pickRequest,
                               std::vector<EntData*>& group, std::string label)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {0, 0, 170, 197}, kGroupFlags, 0, "Pick Object"),
      groupObjects(group), groupLabel(std::move(label))
{
    build(candidateRecords, pickRequest);
}

void qozPickObjDlgC::build(SelectInfoStruct* candidateRecords, SelectStruct* pickRequest)
{
    hoverTracking = 1;
    lastHover = -1;
    candidates = candidateRecords;
    request = pickRequest;
    // Without records or request no control is created. The list and button pointers stay null,
    // which is why the methods below test them before use.
    if (!candidates || !request) {
        Terminate(0);
        return;
    }
    objectList = new qozListControl(this, kListId, kListStyle, {0, 0, 170, 200});
    // The tops and bottoms given here last only until place() moves the buttons under the list;
    // their left and right edges and their heights are kept.
    okButton = new qozPushBtnControl(this, SYS_OID_OK, kOkStyle, ISTR_Text(kOkText).c_str(), {5, 0, 80, 19});
    cancelButton = new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {90, 0, 165, 19});
    AddControl(objectList);
    AddControl(okButton);
    AddControl(cancelButton);
}

qozPickObjDlgC::~qozPickObjDlgC() = default;

// These three return the masked bit rather than 0 or 1, so test them for non-zero and do not
// compare them with 1.
unsigned qozPickObjDlgC::_DoingFeatures() const { return request ? request->pickParts & PICK_PART_FEATURES : 0; }
unsigned qozPickObjDlgC::_DoingFaces() const { return request ? request->pickParts & PICK_PART_FACES : 0; }
unsigned qozPickObjDlgC::_DoingEdges() const { return request ? request->pickParts & PICK_PART_EDGES : 0; }

int qozPickObjDlgC::candidateTotal() const
{
    // The count is read from gSelect at each call, so setting candidateCount to 0 there empties
    // later loops over the candidates. A negative count gives 0, and one above the block's size is
    // held to kMaxCandidates.
    int n = gSelect && candidates ? gSelect->candidateCount : 0;
    return n < 0 ? 0 : n > kMaxCandidates ? kMaxCandidates : n;
}

std::vector<std::string> qozPickObjDlgC::Lines() const
{
    std::vector<std::string> out;
    unsigned n = 0;
    if (!objectList || !objectList->GetItemCount(&n))
        return out;
    for (unsigned i = 0; i < n; ++i) {
        char text[400] = "";
        objectList->GetItem(i, text, sizeof text);
        out.push_back(text);
    }
    return out;
}

void qozPickObjDlgC::addLine(const std::string& text, int candidate)
{
    if (!objectList)
        return;
    // The list's rows and lineToCandidate run in parallel: row k stands for lineToCandidate[k].
    // Adding to or clearing one without the other would make a click choose the wrong candidate.
    objectList->AddItem(text.c_str());
    lineToCandidate.push_back(candidate);
}

// A candidate may give no line, one or two, so rows and candidates do not match by number. With a
// group label and two faces, 12 and 15, that one feature made, a request for features and faces
// gives four rows: the group (-1), the feature (0), Face 12 (0) and Face 15 (1).
void qozPickObjDlgC::_LoadObjectList()
{
    lineToCandidate.clear();
    if (objectList)
        objectList->Reset();
    if (!groupLabel.empty())
        addLine(groupLabel, -1);
    // Faces made by the same feature return the same text; the set lets the first through, and
    // that line stands for the first such candidate.
    std::set<std::string> featureLines;
    const int n = candidateTotal();
    for (int i = 0; i < n && candidates; ++i) {
        SelectInfoStruct& rec = candidates[i];
        EntData* e = rec.ent;
        if (!e)
            continue;
        std::string line;
        const long part = firstPartId(rec);
        switch (e->ClassType()) {
        case ENT_SOLID: {
            const std::string text = uiName(*e);
            const bool parts = holdsPartIds(e);
            if (_DoingFeatures() && parts && (rec.kind == PICK_KIND_EDGE || rec.kind == PICK_KIND_FACE)) {
                std::string feature;
                auto featureLine = PICKDLG_Hooks().featureLine;
                if (featureLine && featureLine(e, part, rec.kind, &feature) && featureLines.insert(feature).second)
                    addLine(feature, i);
            }
            // An empty line means the candidate does not fit the request: an edge when only faces
            // are wanted, say, or a face when only edges are. An object that holds no part ids is
            // listed by its plain name instead.
            if (_DoingFaces() && parts && rec.kind == PICK_KIND_FACE)
                line = partLine(text, kFaceText, part);
            else if (_DoingEdges())
                line = !parts ? text : rec.kind == PICK_KIND_EDGE ? partLine(text, kEdgeText, part) : "";
            else
                line = parts ? "" : text;
            break;
        }
        case ENT_FREEFORM_SURFACE:
            line = _DoingEdges() && holdsPartIds(e) && rec.kind == PICK_KIND_EDGE
                       ? partLine(partName(*e), kEdgeText, part)
                       : partName(*e);
            break;
        default: line = partName(*e); break;
        }
        if (line.empty())
            continue;
        addLine(line, i);
        // The state before the dialog comes back when it ends; meanwhile
        // the object shows plain until a line makes it current.
        e->m_flags.scratchMark = e->m_flags.selected;
        e->m_flags.SetSelected(0);
        redraw(e);
    }
}

void qozPickObjDlgC::_LoadFaceList()
{
    lineToCandidate.clear();
    if (objectList)
        objectList->Reset();
    const int n = candidateTotal();
    if (n == 0 || !candidates)
        return;
    SelectInfoStruct& rec = candidates[n - 1];
    if (!rec.ent)
        return;
    for (long k = 0; k < rec.partCount && rec.partIds; ++k) {
        char line[200];
        std::snprintf(line, sizeof line, "%s %ld", ISTR_Text(kFaceText).c_str(), rec.partIds[k]);
        addLine(line, int(k));
    }
    rec.ent->m_flags.scratchMark = rec.ent->m_flags.selected;
}

void qozPickObjDlgC::_EnlargeDlg()
{
    qozRect r;
    if (GetBounds(r, 1))
        SetSize(qozPoint{short(r.Width()), short(r.Height() + kButtonRoom)});
}

int qozPickObjDlgC::currentCandidate(bool* groupLine) const
{
    if (groupLine)
        *groupLine = false;
    unsigned line = QOZ_LIST_NONE;
    // The range test also covers the time after _FinalizeSelection has cleared lineToCandidate
    // while the list may still have a current row.
    if (!objectList || !objectList->GetCurItem(&line) || line >= lineToCandidate.size())
        return -1;
    // _LoadObjectList adds the group's line before the others, so it can only be row 0. The caller
    // needs this flag because -1 alone could also mean that no line is current.
    if (groupLine)
        *groupLine = !groupLabel.empty() && line == 0;
    return lineToCandidate[line];
}

void qozPickObjDlgC::markPart(SelectInfoStruct& rec, bool chosen)
{
    EntData* e = rec.ent;
    const short type = e ? short(e->ClassType()) : 0;
    if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE)
        return;
    // The record's kind must be one the request asked for; a request for features takes both
    // kinds, since a feature line may stand for a face or an edge.
    const bool faces = (_DoingFaces() || _DoingFeatures()) && rec.kind == PICK_KIND_FACE;
    const bool edges = (_DoingEdges() || _DoingFeatures()) && rec.kind == PICK_KIND_EDGE;
    if (!faces && !edges)
        return;
    if (chosen)
        e->AddSelectPId(firstPartId(rec), rec.kind);
    else
        e->RemoveSelectPId(firstPartId(rec), rec.kind);
}

void qozPickObjDlgC::_UpdateEnts()
{
    bool groupOn = false;
    const int current = currentCandidate(&groupOn);
    if (auto activate = DLGC_Hooks().activateCurrentWindow)
        activate();
    const int n = candidateTotal();
    const bool hasGroup = !groupLabel.empty();
    if (hasGroup) {
        // The candidates are cleared before the group is set, so an object that is in both ends up
        // highlighted. When a candidate's line is current the order turns round: the group is
        // cleared here and the candidate set below.
        if (groupOn)
            for (int i = 0; i < n; ++i)
                if (EntData* e = candidates[i].ent)
                    e->m_flags.SetSelected(0);
        for (EntData* e : groupObjects)
            if (e)
                e->m_flags.SetSelected(groupOn ? kHighlight : 0);
    }
    if (!groupOn) {
        EntData* highlighted = current >= 0 && current < n ? candidates[current].ent : nullptr;
        for (int i = 0; i < n; ++i) {
            SelectInfoStruct& rec = candidates[i];
            EntData* e = rec.ent;
            if (!e)
                continue;
            const bool isCurrent = i == current;
            // Two candidates on one object keep it highlighted.
            if (isCurrent || e == highlighted)
                e->m_flags.SetSelected(kHighlight);
            else
                e->m_flags.SetSelected(0);
            // The object's flag is shared by its candidates but the part is not. With faces 12 and
            // 15 of one solid as candidates 0 and 1 and the second current, the solid stays
            // highlighted, 12 leaves its selected parts and 15 joins them.
            markPart(rec, isCurrent);
        }
    }
    // The plain objects first, the highlighted last, so that it shows on top.
    for (int i = 0; i < n; ++i)
        if (EntData* e = candidates[i].ent; e && !e->m_flags.selected)
            redraw(e);
    if (hasGroup && groupOn) {
        for (EntData* e : groupObjects)
            redraw(e);
    } else {
        for (int i = 0; i < n; ++i)
            if (EntData* e = candidates[i].ent; e && e->m_flags.selected)
                redraw(e);
    }
    SYS_FlushDlgEvents(0);
}

void qozPickObjDlgC::_FinalizeSelection(short accept)
{
    bool groupLine = false;
    const int chosen = currentCandidate(&groupLine);
    const int n = candidateTotal();
    if (groupLine) {
        for (int i = 0; i < n; ++i)
            if (EntData* e = candidates[i].ent) {
                e->m_flags.SetSelected(0);
                redraw(e);
            }
        for (EntData* e : groupObjects)
            if (e) {
                e->m_flags.SetSelected(kHighlight);
                redraw(e);
            }
        // With no candidates left, SelectSingleObject adds no record of its own to the table; the
        // caller finds the group by its objects' selected flags.
        if (gSelect)
            gSelect->candidateCount = 0;
        lineToCandidate.clear();
        return;
    }
    for (int i = 0; i < n && candidates; ++i) {
        EntData* e = candidates[i].ent;
        if (!e)
            continue;
        const auto saved = static_cast<unsigned char>(e->m_flags.scratchMark);
        if (e->m_flags.selected != saved) {
            e->m_flags.SetSelected(saved);
            redraw(e);
        }
        // This flag is an answer to chooseCandidate rather than a final state. When several
        // candidates remain, it looks for the flagged object, or for the held part id when a solid
        // or surface is picked by faces or edges, and then writes scratchMark back.
        if (accept)
            e->m_flags.SetSelected(i == chosen ? kHighlight : 0);
    }
    // Another candidate on the chosen object must not clear it again, and
    // of a solid's candidate parts only the chosen one stays selected,
    // whichever line the pointer passed over last.
    if (accept && chosen >= 0 && chosen < n && candidates[chosen].ent) {
        for (int i = 0; i < n; ++i)
            if (i != chosen)
                markPart(candidates[i], false);
        // Added after the removals, so that another record with the same part id cannot take it
        // away again.
        markPart(candidates[chosen], true);
        // If candidates 0 and 1 share a solid and 0 was chosen, the loop above set the flag for 0
        // and cleared it for 1; this sets it again.
        candidates[chosen].ent->m_flags.SetSelected(kHighlight);
    }
    lineToCandidate.clear();
}

void qozPickObjDlgC::place(const qozPoint& pointer)
{
    unsigned lines = 0;
    if (!objectList || !objectList->GetItemCount(&lines) || lines == 0)
        return;
    qozRect first, list;
    objectList->GetItemBounds(first, 0);
    objectList->GetBounds(list, 1);
    // Item bounds include both end rows of pixels, hence the 1. A first item from 2 to 17 is 16
    // high, and three such lines put the list's bottom 4 + 3 * 16 = 52 below its top.
    const short lineHeight = short(first.bottom - first.top + 1);
    list.bottom = short(list.top + 4 + short(lines) * lineHeight);
    objectList->SetBounds(list, 1, 0);
    for (qozPushBtnControl* button : {okButton, cancelButton}) {
        qozRect b;
        if (!button || !button->GetBounds(b, 1))
            continue;
        const short h = short(b.Height());
        b.top = short(list.bottom + kButtonGap);
        b.bottom = short(b.top + h - 1);
        button->SetBounds(b, 1, 0);
    }
    // Only the list shows; _EnlargeDlg makes room for the buttons.
    SetSize(qozPoint{short(list.Width()), short(list.Height())});

    // The list's offset in the dialog, and the pick box's margin round the pointer.
    const short inset = short(0 - list.left);
    const short margin = short(2 * PREFS_PickBoxSize());
    qozRect d;
    // Read after SetSize, because the screen tests below need the size fitted to the list and not
    // the one given at construction.
    GetBounds(d, 1);
    const int width = d.Width(), height = d.Height();
    int x = pointer.x + inset + margin + 5;
    int y = pointer.y + (0 - list.top);
    short left = 0, top = 0, right = 0, bottom = 0, count = 0;
    SYS_GetScreenSize(left, top, right, bottom, count, 1, 1);
    // Taking the offset off twice mirrors the dialog about the pointer. With pointer 900, inset 0,
    // margin 20 and width 170, x is 925; on a screen ending at 1024 it becomes 925 - 170 - 40 - 10
    // = 705, so the right edge at 875 keeps the same distance of 25.
    if (x + width > right)
        x = x - width - 2 * (inset + margin) - 10; // the other side of the pointer
    // Vertically the dialog slides up just far enough to end at the screen's bottom: at y 750 with
    // height 52 and bottom 768 it moves to 716.
    if (y + height > bottom)
        y = bottom - height;
    // The qualified name calls the base class's Move directly, past any override.
    qozUserObj::Move(qozPoint{short(x), short(y)}, 1);
}

// ---------------------------------------------------------------- events

void qozPickObjDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    case SYS_OID_DIALOG: evtDLG_PickObj(event); break;
    case kListId: evtLST_Objects(event); break;
    default: break;
    }
    // Reached after the handler for whichever control the event came to, so a press of the
    // secondary button beeps over the list and the buttons alike.
    if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_SECONDARY_DOWN))
        SYS_Beep(7);
}

void qozPickObjDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    // This reads the list's current row, so it comes before Terminate. The result of Manage says
    // just that something was accepted; which candidate it was is told by the flags and part ids
    // set here.
    _FinalizeSelection(1);
    Terminate(1);
    event.SetHandled();
}

void qozPickObjDlgC::evtSYS_OID_CANCEL(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT)
        return;
    _FinalizeSelection(0);
    Terminate(0);
    event.SetHandled();
}

void qozPickObjDlgC::evtDLG_PickObj(qozEvent& event)
{
    if (event.reason == EVT_DLG_INIT) {
        _LoadList();
        // Candidates may all have been passed over, and an empty list would leave nothing to
        // choose. The dialog then ends as if cancelled, and chooseCandidate drops the candidates.
        if (lineToCandidate.empty()) {
            _FinalizeSelection(0);
            Terminate(0);
            event.SetHandled();
            return;
        }
        place(event.position);
    } else if (event.reason == EVT_DLG_CLOSEBOX || event.reason == EVT_DLG_CLICKOUTSIDE) {
        _FinalizeSelection(0);
    }
}

void qozPickObjDlgC::evtLST_Objects(qozEvent& event)
{
    switch (event.reason) {
    case EVT_MOUSEMOVE: {
        if (!hoverTracking || !objectList)
            return;
        unsigned line = QOZ_LIST_NONE;
        if (!objectList->GetItemFromPoint(event.position, &line, 1) || line >= lineToCandidate.size())
            return;
        // Moves within one row stop here, which spares a redraw of the candidates for each small
        // step of the pointer. The starting value -1 matches no row, so the first row entered is
        // always handled.
        if (long(line) == lastHover)
            return;
        lastHover = long(line);
        // The row must be made current before _UpdateEnts, which asks the list for it rather than
        // taking it as an argument.
        objectList->SetCurItem(line);
        _UpdateEnts();
        break;
    }
    case EVT_LIST_SELCHANGE:
        if (!hoverTracking)
            return;
        // A single click on a line accepts it, just as OK does; there is no need to confirm.
        _FinalizeSelection(1);
        Terminate(1);
        event.SetHandled();
        break;
    case EVT_LIST_DBLCLICK:
        if (objectList)
            objectList->SelectItem(QOZ_LIST_NONE, 1);
        _UpdateEnts();
        event.SetHandled();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- entries

bool PICKDLG_ChooseCandidate(const SelectStruct& request, std::vector<EntData*>* group, const std::string& label)
{
    // Both are needed: the records come from oneSelect and their count from gSelect. A false
    // return counts as a cancelled dialog for the caller.
    if (!gSelect || !oneSelect)
        return false;
    // The dialog keeps a pointer to the request and wants it writable, so it gets a copy. Declared
    // before the dialog, the copy outlives it.
    SelectStruct copy = request;
    // A group without a label gets no line, since an empty groupLabel means no group inside the
    // dialog; the pick then runs on the candidates alone.
    if (group && !label.empty()) {
        qozPickObjDlgC dialog(oneSelect, &copy, *group, label);
        return dialog.Manage() != 0;
    }
    qozPickObjDlgC dialog(oneSelect, &copy, 0, kClickPickFlags);
    return dialog.Manage() != 0;
}

// SelectSingleObject tests this slot. While it is null, or the PREFS_AmbPopup preference is off, a
// click on several objects takes the first candidate without asking.
void PICKDLG_InstallHooks() { SELECT_Hooks().pickObjectDialog = PICKDLG_ChooseCandidate; }

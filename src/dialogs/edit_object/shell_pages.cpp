// The shell, draft and face operation pages of the object editing dialog.
#include "dialogs/edit_object/shell_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Given to the labels that the code does not look up again after building them; the labels it
// enables or retitles later have ids of their own.
constexpr unsigned kNoId = unsigned(-1);
constexpr short kRightText = 4;
constexpr unsigned kSingleList = 0x10000000, kMultipleList = 0x10000001;
// FaceHighlight replaces the selected part ids of this kind and carries ids of other kinds over
// unchanged.
constexpr short kFaceKind = 6;
constexpr unsigned char kShell = 230, kDraft = 231, kFaceMove = 234, kThicken = 242, kOffsetFace = 239;

constexpr unsigned kShellTitle = 2452, kThicknessLabel = 2453, kFaceWord = 2270, kOpenFace = 2486,
                   kNoFaceTitle = 6519, kDraftTitle = 2464, kAngleLabel = 1030, kDistanceLabel = 236,
                   kXLabel = 2469, kYLabel = 151, kZLabel = 152, kThickenLabel = 1054;
// Indexed by selectAllMode, so the caption shown belongs to the mode that the next press of the
// button will run.
constexpr unsigned kSelectAllTexts[3] = {2495, 2496, 2497};

std::string text(unsigned n) { return ISTR_Text(n); }

// The type is tested before the cast, so an entity that is null or not a solid comes back as null
// and callers need just one test.
SolidClass* solidOf(EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID ? SOLID_Cast(e) : nullptr; }

// The tolerance lets a thickness that went through unit conversion still count as 0, the value
// that means an open face.
bool isZero(double v) { return std::fabs(v) < 1e-8; }

qozFloatControl* number(qozEntEditDlgC* d, unsigned id, const qozRect& r, bool angle)
{
    auto* f = new qozFloatControl(d, id, 0, 0.0, r);
    if (angle) f->DisplayAsAngle(1);
    return f;
}

// A row of a face list: the word for a face (looked up once per list), the
// face id and the value.
std::string faceRow(const std::string& word, long id, const char* value)
{
    // The id is padded to four digits: the word "Face", id 17 and value "2.5" give "Face_0017
    // 2.5". A text too long for the buffer is cut off, not overrun.
    char row[300];
    std::snprintf(row, sizeof row, "%s_%04ld  %s", word.c_str(), id, value);
    return row;
}

// Sets the ids as the entity's selected part ids, kind by kind.
void setIds(EntData* e, const std::vector<SelectedPartId>& ids)
{
    // With an empty list this is the one call made, so it must by itself leave the entity with no
    // selected part ids.
    e->SetSelectPIds(0, nullptr, 0);
    std::vector<long> run;
    short kind = 0;
    // The index is shared by both loops, so the second goes on where the first stopped. Kinds 6,
    // 6, 6, 2, 6 give one call with three ids and then two single additions; the last 6 is not
    // gathered into the first call.
    size_t i = 0;
    // The first kind in one call; the few of other kinds one by one.
    for (; i < ids.size() && (run.empty() || ids[i].kind == kind); ++i) {
        kind = ids[i].kind;
        run.push_back(ids[i].id);
    }
    if (!run.empty()) e->SetSelectPIds(long(run.size()), run.data(), kind);
    for (; i < ids.size(); ++i)
        e->AddSelectPId(ids[i].id, ids[i].kind);
}

// A small page of one number, the pattern of the face operation pages.
qozFloatControl* oneRow(qozEntEditDlgC* d, std::function<void(qozControl*)> add, unsigned label, unsigned id,
                        short top, bool angle)
{
    add(new qozTextControl(d, kNoId, kRightText, text(label).c_str(),
                           d->PageRect(2, short(top + 3), 62, short(top + 16))));
    qozFloatControl* f = number(d, id, d->PageRect(67, top, 195, short(top + 23)), angle);
    add(f);
    return f;
}

} // namespace

// ---------------------------------------------------------------- highlight

void FaceHighlight::show(EntData* feature, const std::vector<long>& ids)
{
    // A null feature yields no solid, so showing one amounts to a restore.
    EntData* last = feature != nullptr ? SOLIDU_GetLastHistory(feature, 0, 0, 0) : nullptr;
    // The saved ids belong to the solid lit so far. They must go back to it before another solid
    // takes its place, or they would be lost.
    if (last != solid) restore();
    if (last == nullptr) return;
    // The ids are saved on the first show for a solid only. Saving again on a later show would
    // record the page's own highlight as the solid's original selection.
    if (solid == nullptr) {
        solid = last;
        saved.assign(last->SelectPIds(), last->SelectPIds() + last->SelectPIdCount());
    }
    // The new selection is the chosen faces plus the saved ids that are not faces. If face 12 and
    // an id 40 of another kind were saved, showing face 7 selects 7 and 40, while the saved list
    // still holds 12 and 40 for the restore.
    std::vector<SelectedPartId> now;
    now.reserve(ids.size() + saved.size());
    for (long id : ids)
        now.push_back(SelectedPartId{static_cast<int32_t>(id), kFaceKind});
    for (const SelectedPartId& p : saved)
        if (p.kind != kFaceKind) now.push_back(p);
    setIds(solid, now);
    solid->Draw(5);
}

// A null solid means that nothing is lit, so this can be called repeatedly. The solid is held by a
// plain pointer and must still exist when this runs.
void FaceHighlight::restore()
{
    if (solid == nullptr) return;
    setIds(solid, saved);
    solid->Draw(5);
    solid = nullptr;
    saved.clear();
}

// ---------------------------------------------------------------- shell

qozSolShellEditPage::qozSolShellEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozGroupControl(d, kGroup, 0, text(kShellTitle).c_str(), d->PageRect(0, 1, 216, 217)));
    add(new qozTextControl(d, kLabel, kRightText, text(kThicknessLabel).c_str(), d->PageRect(7, 21, 49, 34)));
    thickness = add(number(d, kThickness, d->PageRect(53, 17, 120, 40), false));
    // The field has no value until a face is chosen, so when empty it is set to be disabled
    // instead of hidden.
    thickness->CtrlPgHideIfEmpty(0);
    thickness->CtrlPgDisableIfEmpty(1);
    add(new qozPushBtnControl(d, kSelectAll, 0, text(kSelectAllTexts[0]).c_str(), d->PageRect(124, 17, 212, 40)));
    // Several faces can be chosen at once, so that one typed thickness goes to all of them.
    list = add(new qozListControl(d, kList, kMultipleList, d->PageRect(2, 45, 212, 213)));
}

bool qozSolShellEditPage::_IsSolShell(const EntData* e) { return EDITDLG_IsSolidOf(e, {kShell}); }

// Null unless exactly one entity is held. Loading, highlighting and applying all go through this
// and accept the null.
SolidClass* qozSolShellEditPage::shell() const
{
    return entities.size() == 1 ? solidOf(entities.front()) : nullptr;
}

// The page serves a single shell. A second entity, or one that is not a shell, invalidates the
// page and drops the shell already held; a null entity changes nothing and reports the current
// validity.
short qozSolShellEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!entities.empty() || !_IsSolShell(e)) {
        Invalidate();
        entities.clear();
        return 0;
    }
    keep(e);
    return 1;
}

void qozSolShellEditPage::Reset()
{
    lit.restore();
    qozSolidEditPage::Reset();
    faces.clear();
}

void qozSolShellEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    if (!active) {
        lit.restore();
        return;
    }
    // The selected flags outlive a change of page, so on return the field is enabled and the faces
    // are lit again without asking the list.
    const bool any = std::any_of(faces.begin(), faces.end(), [](const Face& f) { return f.selected != 0; });
    Dialog()->EnableControl(kLabel, any ? 1 : 0);
    thickness->Enable(any ? 1 : 0);
    if (any) highlight();
}

short qozSolShellEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    // When there is nothing to load the list is emptied, so that rows of an earlier shell do not
    // stay on show.
    if (_LoadFaces())
        _LoadList();
    else
        list->SetItems({});
    // Nothing is chosen after a fill.
    thickness->_CtrlPgReset();
    thickness->SetText("");
    thickness->Enable(0);
    Dialog()->EnableControl(kLabel, 0);
    Dialog()->SetControlText(kGroup, text(kNoFaceTitle).c_str());
    return result;
}

// Lists the faces of the solid the shell was made from, found through its parent link, and gives
// each the thickness from the shell's own records or else the default. Returns 0 with no faces
// when there is no single shell, no input solid or no face ids.
short qozSolShellEditPage::_LoadFaces()
{
    faces.clear();
    SolidClass* s = shell();
    if (s == nullptr) return 0;
    auto* input = SOLID_Cast(LINK_FirstPartnerOfKind(s, LINK_DIR_PARENT, LINK_SOLID_SHELL));
    if (input == nullptr || input->data.faceIds.empty()) return 0;
    EDITDLG_ShowUnselected(s);
    // The shell's own records by face id (the first of an id, as a lookup
    // by id finds it).
    std::vector<ShellFaceRecord> own = SHELL_FaceRecords(*s);
    std::stable_sort(own.begin(), own.end(),
                     [](const ShellFaceRecord& a, const ShellFaceRecord& b) { return a.face < b.face; });
    // The default is stored in model units; the page works in display units until Apply converts
    // back.
    const double byDefault = UNIT_ConvertTo(s->data.values[0], -1);
    faces.reserve(input->data.faceIds.size());
    for (long id : input->data.faceIds) {
        Face f;
        f.id = id;
        const auto found = std::lower_bound(own.begin(), own.end(), id,
                                            [](const ShellFaceRecord& r, long face) { return r.face < face; });
        if (found != own.end() && found->face == id) {
            f.loaded = f.current = UNIT_ConvertTo(found->thickness, -1);
            f.removed = found->removed;
        } else {
            // The default is also taken as the loaded value, so a face left alone compares as
            // unchanged on Apply and gets no record of its own.
            f.loaded = f.current = byDefault;
            f.usesDefault = 1;
        }
        faces.push_back(f);
    }
    // Faces with their own thickness first, then those on the default; each
    // group by face id.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        // Faces 9 and 7 with their own thickness and face 4 on the default are listed as 7, 9, 4.
        // List rows are matched to this vector by index, so its order must not change without
        // refilling the list.
        return a.usesDefault != b.usesDefault ? a.usesDefault < b.usesDefault : a.id < b.id;
    });
    return 1;
}

void qozSolShellEditPage::_LoadList()
{
    // The first visible row is read before the items are replaced and set again afterwards, so
    // refilling after an edit does not scroll the list.
    unsigned top = 0;
    list->GetTopItem(&top);
    std::vector<std::string> rows;
    rows.reserve(faces.size());
    const std::string open = text(kOpenFace), word = text(kFaceWord);
    std::vector<char> chosen(faces.size(), 0);
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        char value[40];
        rows.push_back(
            faceRow(word, f.id, isZero(f.current) ? open.c_str() : STR_Format(f.current, value, 32, 1, 0)));
        chosen[i] = f.selected != 0 ? 1 : 0;
    }
    // Replacing the items comes first; the selection is then rebuilt from the flags in the face
    // records.
    list->SetItems(std::move(rows));
    list->SetSelection(chosen);
    list->SetTopItem(top);
}

// Writes a typed thickness to the faces flagged as selected. It has to run before those flags
// change, since the typed value belongs to the faces chosen when it was typed. Returns 1 only when
// some face's value really changed.
short qozSolShellEditPage::_ProcessFaces()
{
    double typed = 0;
    if (!thickness->ValChanged(typed)) return 0;
    short changed = 0;
    for (Face& f : faces)
        if (f.selected && MATHU_ValChanged(f.current, typed)) {
            f.current = typed;
            changed = 1;
        }
    return changed;
}

void qozSolShellEditPage::highlight()
{
    std::vector<long> ids;
    for (const Face& f : faces)
        if (f.selected) ids.push_back(f.id);
    lit.show(shell(), ids);
}

void qozSolShellEditPage::_SelChange()
{
    // The flags still describe the previous choice here. With two faces chosen and 3 typed,
    // clicking a third face first gives 3 to those two, and then the field is reset and filled
    // from the new choice.
    const short changed = _ProcessFaces();
    thickness->_CtrlPgReset();
    long count = 0, last = -1;
    for (size_t i = 0; i < faces.size(); ++i) {
        short on = 0;
        list->ItemIsSelected(unsigned(i), &on);
        faces[i].selected = on != 0 ? 1 : 0;
        if (!faces[i].selected) continue;
        // Merging the chosen faces one by one lets the field show what they have in common.
        thickness->MergeVal(faces[i].current);
        ++count;
        last = long(i);
    }
    highlight();
    // This waits until the new flags are read, because the refill sets the list's selection from
    // them; done earlier it would bring the previous choice back.
    if (changed) _LoadList();
    char title[256];
    // Three of twelve faces give "3 of 12 Selected". A single face is named by its place in the
    // list, counted from 1, and not by its face id.
    if (count >= 2)
        std::snprintf(title, sizeof title, "%ld of %ld Selected", count, long(faces.size()));
    else if (count == 1)
        std::snprintf(title, sizeof title, "%s %ld / %ld", text(kFaceWord).c_str(), last + 1, long(faces.size()));
    else
        std::snprintf(title, sizeof title, "%s", text(kNoFaceTitle).c_str());
    Dialog()->SetControlText(kGroup, title);
    // No value was merged in this case, so the text is cleared by hand.
    if (count == 0) thickness->SetText("");
    Dialog()->EnableControl(kLabel, count > 0 ? 1 : 0);
    thickness->Enable(count > 0 ? 1 : 0);
}

// Mode and caption change together here. The mode indexes the caption table and must stay between
// 0 and 2.
void qozSolShellEditPage::_SetSelAllCnt(short mode)
{
    selectAllMode = mode;
    Dialog()->SetControlText(kSelectAll, text(kSelectAllTexts[mode]).c_str());
}

void qozSolShellEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kSelectAll) evtBTN_SelectAll(id, event);
    else if (id == kList) evtLST_ShellFaces(id, event);
}

void qozSolShellEditPage::evtBTN_SelectAll(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    // A thickness typed for the faces chosen so far is theirs, not the
    // newly chosen faces'.
    _ProcessFaces();
    // The reset also keeps the second call of _ProcessFaces, made inside _SelChange below, from
    // handing the old typed value to the new choice.
    thickness->_CtrlPgReset();
    for (Face& f : faces) {
        const bool open = isZero(f.current);
        // Mode 0 picks the faces with a wall, mode 1 all faces and mode 2 the open ones. For
        // thicknesses 2, 0, 3 that is the first and third, then all three, then the second.
        f.selected = selectAllMode == 1 || (selectAllMode == 0 ? !open : open) ? 1 : 0;
    }
    // The flags must reach the list before _SelChange reads the selection back from it; the other
    // way round the old selection would overwrite them.
    _LoadList();
    _SelChange();
    thickness->SetFocus(true);
    thickness->SelectAll();
    // The modes go round 0, 1, 2 and back to 0, one step for each press.
    _SetSelAllCnt(short((selectAllMode + 1) % 3));
    event.SetHandled();
}

void qozSolShellEditPage::evtLST_ShellFaces(unsigned, qozEvent& event)
{
    if (event.reason == EVT_LIST_SELCHANGE) {
        _SelChange();
    } else if (event.reason == EVT_LIST_DBLCLICK) {
        thickness->SetFocus(true);
        thickness->SelectAll();
    } else {
        return;
    }
    // A choice made by hand in the list starts the button's cycle again at mode 0.
    _SetSelAllCnt(0);
    event.SetHandled();
}

void qozSolShellEditPage::ApplyChanges()
{
    SolidClass* s = shell();
    if (s == nullptr) return;
    // Takes in a thickness still in the field, which no change of selection has stored yet.
    _ProcessFaces();
    const bool any = std::any_of(faces.begin(), faces.end(),
                                 [](const Face& f) { return MATHU_ValChanged(f.current, f.loaded) != 0; });
    // Without a change there is no undo record and the shell is not marked for regeneration.
    if (!any) return;
    s->Undo(UNDO_MISC_DATA, 0);
    std::vector<ShellFaceRecord> written;
    for (Face& f : faces) {
        if (!MATHU_ValChanged(f.current, f.loaded)) continue;
        // A face given a wall is no longer open; one given 0 is.
        const short removed = isZero(f.current) ? 1 : 0;
        // Only changed faces are written, converted back to model units.
        written.push_back({f.id, UNIT_ConvertFrom(f.current, -1), removed});
        // The applied value becomes the loaded one, so a second Apply with no further edit writes
        // nothing.
        f.loaded = f.current;
        f.removed = removed;
    }
    SHELL_SetFaceRecords(*s, written);
    LINK_SetRegenDue(1, s);
    // Every wall at one thickness: that is the shell's default too.
    const Face* wall = nullptr;
    bool one = true;
    for (const Face& f : faces) {
        if (isZero(f.current)) continue;
        if (wall == nullptr) wall = &f;
        else if (MATHU_ValChanged(f.current, wall->current)) one = false;
    }
    // Open faces are passed over: 2, 0, 2 makes 2 the default, while 2, 0, 3 leaves the default as
    // it was, and so does a shell whose faces are all open.
    if (wall != nullptr && one) s->data.values[0] = UNIT_ConvertFrom(wall->current, -1);
}

// ---------------------------------------------------------------- draft

qozSolDraftEditPage::qozSolDraftEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozGroupControl(d, kGroup, 0, text(kDraftTitle).c_str(), d->PageRect(0, 1, 194, 217)));
    add(new qozTextControl(d, kLabel, kRightText, text(kAngleLabel).c_str(), d->PageRect(7, 21, 49, 34)));
    angle = add(number(d, kAngle, d->PageRect(41, 17, 118, 40), true));
    // One face at a time, because each face has its own angle and the field edits the current one.
    list = add(new qozListControl(d, kList, kSingleList, d->PageRect(2, 45, 190, 213)));
}

bool qozSolDraftEditPage::_IsSolDraft(const EntData* e) { return EDITDLG_IsSolidOf(e, {kDraft}); }

SolidClass* qozSolDraftEditPage::draft() const
{
    return entities.size() == 1 ? solidOf(entities.front()) : nullptr;
}

short qozSolDraftEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!entities.empty() || !_IsSolDraft(e)) {
        Invalidate();
        entities.clear();
        return 0;
    }
    angle->SetVal(0.0);
    keep(e);
    return 1;
}

// The typed faces and the current face are indexes into the face list, so they are cleared along
// with it.
void qozSolDraftEditPage::Reset()
{
    lit.restore();
    qozSolidEditPage::Reset();
    faces.clear();
    typedFaces.clear();
    current = -1;
}

void qozSolDraftEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    if (!active) {
        lit.restore();
        return;
    }
    // The current index is checked against the list, which may be empty, before its face is lit
    // again.
    if (current >= 0 && current < long(faces.size())) lit.show(draft(), {faces[size_t(current)].id});
}

// Reads the faces and their angles from the kernel's records, with no unit conversion. Returns 0
// with an empty list when there is no single draft or the records can't be read.
short qozSolDraftEditPage::_LoadFaces()
{
    faces.clear();
    typedFaces.clear();
    SolidClass* s = draft();
    if (s == nullptr) return 0;
    EDITDLG_ShowUnselected(s);
    std::vector<KernelFaceRecord> records;
    if (!SOLIDS_FaceRecords(s, &records)) return 0;
    faces.reserve(records.size());
    for (const KernelFaceRecord& r : records) {
        Face f;
        f.id = r.id;
        f.reference = r.method;
        f.loaded = f.current = r.value;
        faces.push_back(f);
    }
    return 1;
}

void qozSolDraftEditPage::_LoadList()
{
    unsigned top = 0;
    list->GetTopItem(&top);
    std::vector<std::string> rows;
    rows.reserve(faces.size());
    const std::string word = text(kFaceWord);
    for (const Face& f : faces) {
        char value[40] = "";
        // An angle of 0 leaves the value part of the row blank.
        if (f.current != 0) STR_FormatAngle(f.current, 6, value, 32);
        rows.push_back(faceRow(word, f.id, value));
    }
    list->SetItems(std::move(rows));
    list->SetTopItem(top);
}

short qozSolDraftEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    lit.restore();
    // Without this, a current index of 0 would equal the first row and _SelChange would return
    // early without loading its angle. It also stops an angle typed for the old list from going
    // into the new one.
    current = -1;
    if (_LoadFaces() && !faces.empty()) {
        _LoadList();
        list->SetCurItem(0u);
        _SelChange();
    } else {
        list->SetItems({});
        // With no row to choose, _SelChange clears the field and sets the title for no face.
        _SelChange();
    }
    return result;
}

short qozSolDraftEditPage::_ProcessFace()
{
    if (current < 0 || current >= long(faces.size())) return 0;
    double typed = 0;
    if (!angle->ValChanged(typed)) return 0;
    Face& f = faces[size_t(current)];
    const bool changed = MATHU_ValChanged(f.current, typed) != 0;
    f.current = typed;
    // Only a repeat of the last index is skipped here. Typing for faces 3, 3, 5, 3 records 3, 5,
    // 3, and ApplyChanges removes the remaining duplicate.
    if (typedFaces.empty() || typedFaces.back() != size_t(current)) typedFaces.push_back(size_t(current));
    return changed ? 1 : 0;
}

void qozSolDraftEditPage::_SelChange()
{
    unsigned item = QOZ_LIST_NONE;
    if (!list->GetCurItem(&item) || item == QOZ_LIST_NONE || item >= faces.size()) {
        _ProcessFace();
        lit.restore();
        angle->SetText("");
        current = -1;
        Dialog()->SetControlText(kGroup, text(kNoFaceTitle).c_str());
        return;
    }
    char title[256];
    std::snprintf(title, sizeof title, "%s %ld / %ld", text(kFaceWord).c_str(), long(item) + 1, long(faces.size()));
    Dialog()->SetControlText(kGroup, title);
    // The same row chosen again leaves the field alone, so an angle being typed is not
    // overwritten.
    if (long(item) == current) return;
    // The angle typed for the face left is kept in its record and its row.
    if (_ProcessFace()) {
        char value[40] = "";
        const Face& left = faces[size_t(current)];
        if (left.current != 0) STR_FormatAngle(left.current, 6, value, 32);
        list->SetItemText(unsigned(current), faceRow(text(kFaceWord), left.id, value).c_str());
        // The current item is set again after the row of the face left is rewritten, so the list
        // stays on the newly chosen face.
        list->SetCurItem(item);
    }
    // The field may be overwritten only now, after _ProcessFace has read what was typed for the
    // previous face.
    angle->SetVal(faces[item].current);
    current = long(item);
    lit.show(draft(), {faces[item].id});
}

void qozSolDraftEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kList) evtLST_Faces(id, event);
}

void qozSolDraftEditPage::evtLST_Faces(unsigned, qozEvent& event)
{
    if (event.reason == EVT_LIST_SELCHANGE) {
        _SelChange();
    } else if (event.reason == EVT_LIST_DBLCLICK) {
        angle->SetFocus(true);
        angle->SelectAll();
    } else {
        return;
    }
    event.SetHandled();
}

void qozSolDraftEditPage::ApplyChanges()
{
    _ProcessFace();
    SolidClass* s = draft();
    if (s == nullptr) return;
    std::sort(typedFaces.begin(), typedFaces.end());
    typedFaces.erase(std::unique(typedFaces.begin(), typedFaces.end()), typedFaces.end());
    std::vector<long> changed;
    // A face typed back to its loaded angle drops out: loaded 5, typed 7 and then 5 is no change.
    for (size_t i : typedFaces)
        if (MATHU_ValChanged(faces[i].current, faces[i].loaded)) changed.push_back(faces[i].id);
    // The undo record holds the written faces' records only.
    SOLID_SaveRecordsUndo(*s, changed);
    // A second pass, since the undo record has to be saved for all the changed faces before the
    // first of them is written.
    for (size_t i : typedFaces) {
        Face& f = faces[i];
        if (MATHU_ValChanged(f.current, f.loaded)) {
            TAPER_SetFaceProperties(*s, f.id, -1, f.current);
            f.loaded = f.current;
        }
    }
    // A draft is rebuilt on every Apply, changed or not.
    LINK_SetRegenDue(1, s);
}

// ---------------------------------------------------------------- face move

qozSolFaceMoveEditPage::qozSolFaceMoveEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    // Hands the page's own add to oneRow, which is a free function outside the class.
    auto adder = [this](qozControl* c) { add(c); };
    distance = oneRow(d, adder, kDistanceLabel, kDistance, 1, false);
    const unsigned labels[3] = {kXLabel, kYLabel, kZLabel};
    // The rows start at 67, 91 and 115, and their ids count up from kX, so kX, kY and kZ must stay
    // consecutive.
    for (int k = 0; k < 3; ++k)
        direction[k] = oneRow(d, adder, labels[k], kX + unsigned(k), short(67 + 24 * k), false);
}

bool qozSolFaceMoveEditPage::_IsSolFaceMove(const EntData* e) { return EDITDLG_IsSolidOf(e, {kFaceMove}); }

short qozSolFaceMoveEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    // The move is stored as two definition points, start and end, so a feature with fewer than two
    // cannot be shown.
    if (!entities.empty() || !_IsSolFaceMove(e) || e->GetNumDefPts() < 2) {
        Invalidate();
        entities.clear();
        return 0;
    }
    const Pt3D from = e->GetPts(0), to = e->GetPts(1);
    const Pt3D move = to - from;
    const double length = move.length();
    distance->MergeVal(UNIT_ConvertTo(length, -1));
    // The move is split into a length and a direction: from (0, 0, 0) to (3, 0, 4) the length is 5
    // and the direction (0.6, 0, 0.8) before conversion. A move of no length gives a zero
    // direction, which avoids dividing by 0.
    const Pt3D unitMove = length > 0 ? Pt3D(move.x / length, move.y / length, move.z / length) : Pt3D();
    direction[0]->MergeVal(UNIT_ConvertTo(unitMove.x, -1));
    direction[1]->MergeVal(UNIT_ConvertTo(unitMove.y, -1));
    direction[2]->MergeVal(UNIT_ConvertTo(unitMove.z, -1));
    keep(e);
    return 1;
}

void qozSolFaceMoveEditPage::ApplyChanges()
{
    if (entities.size() != 1) return;
    EntData* e = entities.front();
    if (e->GetNumDefPts() < 2) return;
    double typed = 0;
    const Pt3D from = e->GetPts(0);
    // Length and direction start from the stored points, and typed fields then replace their own
    // part. Typing just a distance therefore keeps the direction, and typing just an axis keeps
    // the length.
    Pt3D move = e->GetPts(1) - from;
    double length = move.length();
    Pt3D unit = length > 0 ? Pt3D(move.x / length, move.y / length, move.z / length) : Pt3D();
    bool changed = false;
    // The comma puts both assignments under the condition; split into two statements, the second
    // would run regardless.
    if (distance->ValChanged(typed)) length = UNIT_ConvertFrom(typed, -1), changed = true;
    double* axis[3] = {&unit.x, &unit.y, &unit.z};
    for (int k = 0; k < 3; ++k)
        if (direction[k]->ValChanged(typed)) *axis[k] = UNIT_ConvertFrom(typed, -1), changed = true;
    if (!changed) return;
    e->Undo(UNDO_MISC_DATA, 0);
    // The start point stays put. With the direction (0.6, 0, 0.8) and a length changed from 5 to
    // 10, the end goes from (3, 0, 4) to (6, 0, 8) for a start at the origin.
    e->SetPts(1, Pt3D(from.x + unit.x * length, from.y + unit.y * length, from.z + unit.z * length));
    LINK_SetRegenDue(1, e);
}

// ---------------------------------------------------------------- thicken and offset face

qozSolLengthEditPage::qozSolLengthEditPage(qozEntEditDlgC* d, unsigned pageId, const char* tabName,
                                           uintptr_t userData, unsigned char feature, unsigned label, unsigned field)
    : qozSolidEditPage(d, pageId, tabName, userData, EditKinds().set(ENT_SOLID)), subType(feature)
{
    value = oneRow(d, [this](qozControl* c) { add(c); }, label, field, 1, false);
}

// Any number of features can be held here, their lengths merged into the one field. An entity of
// another sub-type invalidates the page and drops those already taken.
short qozSolLengthEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!EDITDLG_IsSolidOf(e, {subType})) {
        Invalidate();
        entities.clear();
        return 0;
    }
    value->MergeVal(UNIT_ConvertTo(solidOf(e)->data.values[0], -1));
    keep(e);
    return 1;
}

void qozSolLengthEditPage::ApplyChanges()
{
    double typed = 0;
    // An untouched field leaves the features as they are, so differing lengths are not levelled by
    // Apply.
    if (!value->ValChanged(typed)) return;
    const double length = UNIT_ConvertFrom(typed, -1);
    for (EntData* e : entities) {
        SolidClass* s = solidOf(e);
        if (s == nullptr) continue;
        s->Undo(UNDO_MISC_DATA, 0);
        s->data.values[0] = length;
        // Called after the undo record and before the regeneration mark, so what an override
        // writes is rebuilt together with the length.
        stored(*s, length);
        LINK_SetRegenDue(1, s);
    }
}

// Does nothing by default; the thicken page needs no more than the stored length.
void qozSolLengthEditPage::stored(SolidClass&, double) {}

qozSolThickenEditPage::qozSolThickenEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolLengthEditPage(d, kPageId, tabName, userData, kThicken, kThickenLabel, kThickness)
{
}

qozSolOffsetFacePage::qozSolOffsetFacePage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolLengthEditPage(d, kPageId, tabName, userData, kOffsetFace, kThicknessLabel, kDistance)
{
}

// The distance goes to every face the feature offsets too.
void qozSolOffsetFacePage::stored(SolidClass& s, double length)
{
    // If the face records can't be read, the feature keeps its new length and no face is written.
    std::vector<KernelFaceRecord> records;
    if (SOLIDS_FaceRecords(&s, &records))
        for (const KernelFaceRecord& r : records)
            TAPER_SetFaceProperties(s, r.id, -1, length);
}

// The layer manager's rows: their zones, drawing, clicks, menus, tooltips
// and renaming. Every answer reads the layer list afresh.
#include "dialogs/layer_rows.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "dialogs/layer_manager.h"
#include "display/standard_views.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/core/pen_styles.h"
#include "entities/core/property_commands.h"
#include "input/selection.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/message_box.h"

namespace {

// Layer change codes.
constexpr unsigned kRenamed = 4;
// Showing, hiding and changing the work layer share this code, so the code alone does not tell a
// listener which of them happened.
constexpr unsigned kShownOrWork = 8;
constexpr unsigned kLocked = 16;
constexpr unsigned kUnlocked = 32;
constexpr unsigned kColourSet = 64;
constexpr unsigned kColourOff = 128;

// Texts.
constexpr unsigned kShowText = 523, kHideText = 522, kIsolateText = 3465;
constexpr unsigned kShowBelowText = 4967, kHideBelowText = 4968, kIsolateBranchText = 4969;
constexpr unsigned kShowAllText = 4721, kHideAllText = 4722;
constexpr unsigned kLockText = 4219, kUnlockText = 4220, kLockAllText = 4719, kUnlockAllText = 4720;
constexpr unsigned kPickColourText = 4723, kAllColoursOffText = 4724;
// The move-up and colour-off labels have numbers of their own: the numbers
// 4669 and 2329 hold other texts of the program.
constexpr unsigned kMoveUpText = 6499, kColourOffText = 6500;
constexpr unsigned kMoveDownText = 4670, kNewTopLayerText = 4674, kNewSubLayerText = 4739;
constexpr unsigned kDeleteText = 4673, kRenameText = 4675, kMoveSelectionText = 4771;
constexpr unsigned kAssignStyleText = 5879, kNoStyleText = 5614;
constexpr unsigned kDuplicateNameText = 2968, kDuplicateNameTitle = 4973;
constexpr unsigned kViewerLockText = 4970, kViewerTitle = 4971, kViewerColourText = 4972;
// Tooltips.
constexpr unsigned kTipWork = 3187, kTipNotWork = 3188, kTipShown = 3180, kTipHidden = 3181;
constexpr unsigned kTipLocked = 3182, kTipUnlocked = 3183, kTipViewerLocked = 4974, kTipViewerUnlocked = 4975;
constexpr unsigned kTipColour = 3189, kTipViewerNoColour = 4976, kTipViewerColour = 4977;
constexpr unsigned kTipCount = 3190, kTipCountOpen = 3191, kTipCountBelow = 3192;
constexpr unsigned kTipMakeWork = 3217, kTipRename = 3218, kTipBranch = 3219;
// Counted in bytes of the finished text; _GetToolTipTxt cuts longer texts to it.
constexpr size_t kTipLength = 127;

// Button-face styles and shades.
constexpr uint32_t kFaceRow = 18, kFaceRowSelected = 20, kFaceSmall = 10;
constexpr uint32_t kFaceMargin = 0x4012, kFaceMarginSelected = 0x4014;
constexpr uint8_t kLineShade = 5;
// The swatch click and the colour menu both stop at entry 9. The colour menu uses 11, 13 and 14
// for its other commands, and DoColourMenu tests for a colour entry first, so a count above 11
// would make command 11 act as a colour.
constexpr unsigned char kColourEntries = 10;
constexpr short kDrawingLayer = 1;
constexpr long kPageView = 3;
constexpr short kZoomExtents = 25;
constexpr int kIsolateMode = 20;

// Asked afresh at each use. When it holds, renaming, locking and colouring are refused, while
// choosing the work layer and showing or hiding layers still work.
bool viewerEdition()
{
    return rtiMgr == rtiShare;
}

// True until the message has been shown once. The flags belong to the program, not to a row, so a
// refusal on one row quiets the message for the others too.
bool gViewerLockMessage = true;
bool gViewerColourMessage = true;

// Returns a string by value. Its c_str() may be passed straight into a call, but a pointer kept
// past that statement would dangle.
std::string text(unsigned id)
{
    return ISTR_Text(id);
}

// Moves each side inwards by its own amount. The sums are computed as int and cast back, since
// brace initialisation refuses the narrowing to short. A rectangle smaller than the insets comes
// out with its sides crossed.
qozRect inset(const qozRect& r, short left, short top, short right, short bottom)
{
    return {short(r.left + left), short(r.top + top), short(r.right - right), short(r.bottom - bottom)};
}

qozRect inset(const qozRect& r, short by)
{
    return inset(r, by, by, by, by);
}

// All four edges count as inside. An empty rectangle therefore needs right below left: {0, 0, 0,
// 0} would still contain the point (0, 0).
bool contains(const qozRect& r, qozPoint p)
{
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// The part of a row the tree found the point in: 7, 8, 9, or 0.
short partKind(qozTreeNotifyFlags flags)
{
    // The answers are the kinds that ZoneInfo takes. With no zone flag set the 0 leads to empty
    // zones, and WhichZone then answers None.
    if (flags & TREE_ZONE_LMARGIN)
        return 7;
    if (flags & TREE_ZONE_LABEL)
        return 8;
    if (flags & TREE_ZONE_RMARGIN)
        return 9;
    return 0;
}

void notify(unsigned kind)
{
    LAYER_NotifyChange(kind, 0);
}

// The row's page holds off rebuilding while the row acts.
class RowAction {
public:
    // Remembers the page it began on, so that the end is reported to that same page. Begin counts
    // up, so one action may run inside another.
    RowAction() : page(_pDELayerMgrPg)
    {
        if (page != nullptr)
            page->BeginRowAction();
    }
    // The action may have closed or replaced the page. The comparison with the current page keeps
    // the call from reaching an object that is no longer the active page.
    ~RowAction()
    {
        if (page != nullptr && page == _pDELayerMgrPg)
            page->EndRowAction();
    }
    // A copy would end the action a second time for a single begin and upset the page's count.
    RowAction(const RowAction&) = delete;
    RowAction& operator=(const RowAction&) = delete;

private:
    qozDELayerMgrCtlPgC* page;
};

// Beeps on each refusal but opens the box only while `first` is true. The flag is cleared before
// the box opens, so a refusal that arrives while it is up only beeps.
void viewerRefusal(bool& first, unsigned message)
{
    SYS_Beep(1);
    if (!first)
        return;
    first = false;
    DLG_MessageBox(text(message).c_str(), text(kViewerTitle).c_str(), MSGBOX_OK);
}

} // namespace

// Arms both messages again, so the next refused lock click and the next refused colour click each
// explain themselves once more.
void DELAYER_ResetViewerMessages()
{
    gViewerLockMessage = true;
    gViewerColourMessage = true;
}

// ---------------------------------------------------------------- zones

ZoneInfo::ZoneInfo(short kind, const qozRect& part)
{
    // With right and bottom at -1 and left and top at 0, no point passes contains(). Zones that do
    // not belong to the given kind keep this value.
    const qozRect none{0, 0, -1, -1};
    work = visibility = label = lock = colour = count = none;
    // A part without extent leaves all the zones empty, so it can neither be hit nor yield offsets
    // from meaningless edges.
    if (part.right < part.left || part.bottom < part.top)
        return;
    const short L = part.left, T = part.top, R = part.right, B = part.bottom;
    switch (kind) {
    case 7:
        // For a part starting at 0 the work switch covers 0 to 21 and the visibility switch 23 to
        // 43. A click at 22 falls between them and hits neither.
        work = {L, T, short(L + 21), B};
        visibility = {short(L + 23), T, short(L + 43), B};
        break;
    case 8: label = {L, T, R, B}; break;
    case 9:
        // From a left edge of 0 the lock covers 0 to 21, the colour 22 to 43 and the count the
        // rest from 44. The first two have fixed widths and are not clipped: in a part ending at
        // 30 the count is empty, while the colour zone still reaches 43.
        lock = {L, T, short(L + 21), B};
        colour = {short(L + 22), T, short(L + 43), B};
        count = {short(L + 44), T, R, B};
        break;
    default: break;
    }
}

// Goes through the zones in table order and tests only those of the given kind. Drawing, clicks,
// menus and tooltips share this layout, so a changed width moves the picture and its click area
// together.
short ZoneInfo::WhichZone(short kind, qozPoint p) const
{
    const struct {
        short kind;
        const qozRect* zone;
        short answer;
    } order[] = {
        {7, &work, Work}, {7, &visibility, Visibility}, {8, &label, Label},
        {9, &lock, Lock}, {9, &colour, Colour},         {9, &count, Count},
    };
    for (const auto& o : order)
        if (o.kind == kind && contains(*o.zone, p))
            return o.answer;
    return None;
}

// ---------------------------------------------------------------- row

qozDELayerTreeItem::qozDELayerTreeItem(uint16_t layerId)
    : qozDETreeItem(nullptr, reinterpret_cast<const void*>(uintptr_t(layerId)), 0, 0)
{
}

// Reads the global on each call instead of keeping a pointer in the row. It may be null, so
// callers test it before use.
qozDELayerMgrCtlPgC* qozDELayerTreeItem::page() const
{
    return _pDELayerMgrPg;
}

// Asks the layer list, not the tree's rows, so the answer follows the document even where the rows
// do not yet match it.
bool qozDELayerTreeItem::hasSubLayers() const
{
    return layerlist != nullptr && layerlist->GetLayerItem(LayerId()) != nullptr &&
           layerlist->GetLayerItem(LayerId())->child != nullptr;
}

// Rows below show what they inherit, such as hidden or locked by a parent. A change on a layer
// with sublayers therefore needs the whole tree repainted, otherwise one row is enough. Only the
// flag is set here; nothing is painted.
void qozDELayerTreeItem::repaintRowOrTree(qozTreeNotifyFlags& flags) const
{
    flags |= hasSubLayers() ? TREE_NOTIFY_REPAINT_ALL : TREE_NOTIFY_REPAINT_ROW;
}

const char* qozDELayerTreeItem::_GetLabel() const
{
    return layerlist != nullptr ? layerlist->GetName(LayerId()) : nullptr;
}

// Sets the name without looking for duplicates; that test is in _DoEditApply. A layer that is gone
// is passed over without a notification.
void qozDELayerTreeItem::_SetLabel(const char* name)
{
    if (layerlist == nullptr || !layerlist->LayerExists(LayerId()))
        return;
    layerlist->SetName(LayerId(), name);
    notify(kRenamed);
}

short qozDELayerTreeItem::_QryAllowEdit(qozRect&) const
{
    return viewerEdition() ? 0 : 1;
}

// Answers 1 when the name is accepted and 0 when it is refused. A layer without a parent cannot be
// renamed here, since the duplicate test walks the parent's children.
short qozDELayerTreeItem::_DoEditApply(const char* name)
{
    LayerItem* item = layerlist != nullptr ? layerlist->GetLayerItem(LayerId()) : nullptr;
    if (item == nullptr || item->parent == nullptr || name == nullptr)
        return 0;
    const char* current = _GetLabel();
    // Leaving the name as it was must count as success. Without this test the loop below would
    // find the layer's own name: "Walls" to "Walls" returns 1 here, whereas "walls" goes on and is
    // refused.
    if (current != nullptr && std::strcmp(current, name) == 0)
        return 1;
    // Names compare without regard to case, the layer's own among them: a
    // change of letter case alone is refused as well.
    for (const LayerItem* sibling = item->parent->child; sibling != nullptr; sibling = sibling->next) {
        const char* other = sibling->GetName();
        if (other != nullptr && strcasecmp(other, name) == 0) {
            // A row that has no dialog to belong to reports the duplicate with a beep only.
            if (ParentDlg() != nullptr)
                DLG_MessageBox(text(kDuplicateNameText).c_str(), text(kDuplicateNameTitle).c_str(), MSGBOX_OK);
            else
                SYS_Beep(1);
            return 0;
        }
    }
    SetLabel(name);
    return 1;
}

// ---------------------------------------------------------------- pictures and counts

long qozDELayerTreeItem::WorkPicture() const
{
    if (layerlist == nullptr || !layerlist->LayerExists(LayerId()))
        return 0;
    // The layer's own work bit comes first, so the work layer's row shows the plain work picture
    // whether it is open or closed.
    if (layerlist->GetLayerBit(LayerId(), LAYER_Work))
        return kPictWork;
    // A closed row marks that the work layer lies inside its branch. Once the row is open the mark
    // goes, because the work layer's own row or a closer closed one can carry it.
    short own = 0, above = 0;
    if (layerlist->IsWork(LayerId(), &own, &above) && above && HasChildren() && !IsOpen())
        return kPictWorkInside;
    return 0;
}

// Three outcomes: no picture when the layer's own bit is off, the visible picture when it really
// shows, and the third when its own bit is on but it is hidden all the same.
long qozDELayerTreeItem::VisibilityPicture() const
{
    if (layerlist == nullptr || !layerlist->GetLayerBit(LayerId(), LAYER_Visible))
        return 0;
    return layerlist->IsVisible(LayerId()) ? kPictVisible : kPictHiddenByParent;
}

// When the layer is locked both by itself and by a parent, its own lock decides the picture.
long qozDELayerTreeItem::LockPicture() const
{
    if (layerlist == nullptr || !layerlist->LayerExists(LayerId()))
        return 0;
    short own = 0, byParent = 0;
    if (!layerlist->IsLocked(LayerId(), &own, &byParent))
        return 0;
    return own ? kPictLocked : kPictLockedByParent;
}

// With 3 objects on the layer and 10 including those below, an open row reads "3" and a closed one
// "10+". If the sublayers are empty the closed row reads "3" without the plus. Without a page the
// text is "0".
std::string qozDELayerTreeItem::CountText() const
{
    long own = 0;
    long total = page() != nullptr ? page()->LayerCount(LayerId(), &own) : 0;
    if (!HasChildren())
        return std::to_string(total);
    if (IsOpen())
        return std::to_string(own);
    return std::to_string(total) + (total != own ? "+" : "");
}

// ---------------------------------------------------------------- drawing

short qozDELayerTreeItem::_OnDrawRow(short phase, const qozRect& row) const
{
    if (phase != -1)
        return 1;
    qozTreeControl* control = ParentTreeControl();
    short margin = control != nullptr ? control->GetLeftMargin() : 0;
    // The face begins one past the left margin and is then drawn in by 1 on each side. With a row
    // at 0 and a margin of 44 its left edge is 46, clear of the switches.
    qozRect face = inset({short(row.left + margin + 1), row.top, row.right, row.bottom}, 1);
    // Takes back the inset at the bottom, so a selected row's face reaches the row's lower edge.
    if (IsSelected())
        face.bottom = short(face.bottom + 1);
    POPUP_DrawButtonEx(face, IsSelected() ? kFaceRowSelected : kFaceRow);
    return 1;
}

short qozDELayerTreeItem::_OnDrawLMargin(short phase, const qozRect& zone) const
{
    if (phase != -1 || layerlist == nullptr)
        return 0;
    POPUP_DrawButtonEx(zone, kFaceRow);
    ZoneInfo zones(7, zone);
    const struct {
        const qozRect* zone;
        long picture;
    } parts[] = {{&zones.work, WorkPicture()}, {&zones.visibility, VisibilityPicture()}};
    for (const auto& part : parts) {
        POPUP_DrawButtonEx(inset(*part.zone, 2), kFaceSmall);
        // A picture of 0 means there is nothing to show, and the bare button face remains as an
        // empty switch.
        if (part.picture != 0) {
            qozRect at = inset(*part.zone, 4, 3, 3, 3);
            G2D_drawpicture(16, at.left, at.top, at.right, at.bottom, -part.picture, true);
        }
    }
    return 0;
}

short qozDELayerTreeItem::_OnDrawRMargin(short phase, const qozRect& zone) const
{
    if (phase != -1 || layerlist == nullptr)
        return 0;
    // After the inset the left edge moves 6 further out: a zone starting at 200 gets a face from
    // 195. The face thus reaches under the end of the label. The click zones below are taken from
    // `zone`, not from this widened face.
    qozRect back = inset(zone, 1);
    back.left = short(back.left - 6);
    POPUP_DrawButtonEx(back, IsSelected() ? kFaceMarginSelected : kFaceMargin);
    ZoneInfo zones(9, zone);
    const uint16_t id = LayerId();
    // The lock switch.
    qozRect lock = inset(zones.lock, 3);
    POPUP_DrawButtonEx(lock, kFaceSmall);
    if (long picture = LockPicture()) {
        qozRect at = inset(lock, 5, 5, 4, 3);
        G2D_drawpicture(16, at.left, at.top, at.right, at.bottom, -picture, true);
    }
    // The colour swatch: the effective colour, the own colour in a corner
    // when an ancestor's wins, a cross when there is none.
    qozRect swatchFace = inset(zones.colour, 3);
    POPUP_DrawButtonEx(swatchFace, kFaceSmall);
    qozRect swatch = inset(swatchFace, 2);
    const RGB8 line = G2D_GetShadeColor(kLineShade);
    short own = 0, byParent = 0;
    // Saves the drawing colour for the matching pop at the end. A return added between the two
    // would leave the colour stack unbalanced and the colour changed for whatever is drawn next.
    G2D_pushRGBcolor(nullptr);
    // True for an ancestor's colour as well as the layer's own, so a row without a colour of its
    // own still shows the one in effect.
    if (layerlist->IsUseColor(id, &own, &byParent)) {
        RGB8 colour, ownColour;
        short inherited = 0;
        layerlist->GetColor(id, colour, &ownColour, &inherited);
        G2D_setRGBcolor(colour);
        G2D_rect(2, swatch.left, swatch.top, swatch.right, swatch.bottom, 0);
        // The corner appears only when both exist: an ancestor's colour in effect and the layer's
        // own switched on but overruled.
        if (inherited && layerlist->GetLayerBit(id, LAYER_UseColor)) {
            // The lower right corner, 4 units wide and high: a swatch ending at (30, 20) gets a
            // patch from (26, 16). Only its top and left sides need a line, as the other two lie
            // on the swatch's edge.
            qozRect patch{short(swatch.right - 4), short(swatch.bottom - 4), swatch.right, swatch.bottom};
            G2D_setRGBcolor(ownColour);
            G2D_rect(2, patch.left, patch.top, patch.right, patch.bottom, 0);
            G2D_setRGBcolor(line);
            G2D_line2d(patch.left, patch.top, patch.right, patch.top);
            G2D_line2d(patch.left, patch.top, patch.left, patch.bottom);
        }
    } else {
        G2D_setRGBcolor(line);
        G2D_line2d(swatch.left, swatch.top, swatch.right, swatch.bottom);
        G2D_line2d(swatch.left, swatch.bottom, swatch.right, swatch.top);
    }
    // The count, in the label's colour.
    G2D_setRGBcolor(GetLabelFGColor());
    G2D_writes(short(zones.count.left + 3), short(zones.count.bottom - 6), CountText().c_str());
    G2D_popRGBcolor();
    return 0;
}

// ---------------------------------------------------------------- mouse

bool qozDELayerTreeItem::_QrySelect(qozTreeNotifyFlags& flags, qozPoint&, qozRect&)
{
    // Only the label selects. The switches in the margins can be clicked on one row while another
    // stays selected.
    return (flags & TREE_ZONE_LABEL) != 0;
}

// Answers 1 only when a switch took the click. The label, the count and the gaps give 0 and change
// nothing here.
short qozDELayerTreeItem::_OnLMouseBtn(qozTreeNotifyFlags& flags, qozPoint& p, short, short, qozRect& zone)
{
    short kind = partKind(flags);
    short which = ZoneInfo(kind, zone).WhichZone(kind, p);
    if (which == ZoneInfo::None || which == ZoneInfo::Label || which == ZoneInfo::Count)
        return 0;
    ClickZone(which, flags);
    return 1;
}

// Carries out a click on a switch, also for the double click on the lock. The layer is looked up
// again because the row holds just its id.
void qozDELayerTreeItem::ClickZone(short zone, qozTreeNotifyFlags& flags)
{
    const uint16_t id = LayerId();
    if (layerlist == nullptr || !layerlist->LayerExists(id))
        return;
    // Has to stand before the first change and live to the end of the function: the notifications
    // below can make the page refresh, and a rebuild would remove the row that is still running.
    RowAction action;
    switch (zone) {
    case ZoneInfo::Work:
        _SetWork(this, &flags);
        DELayerMgr_UpdatePresetBtns(1);
        return;
    case ZoneInfo::Visibility:
        // The work layer stays visible. The click ends here without a change, a notification or a
        // repaint.
        if (layerlist->GetLayerBit(id, LAYER_Work))
            return;
        layerlist->TogVisible(id);
        DELayerMgr_UpdatePresetBtns(1);
        notify(kShownOrWork);
        repaintRowOrTree(flags);
        DELayerMgr_RepaintDrawing();
        return;
    case ZoneInfo::Lock: {
        if (viewerEdition()) {
            viewerRefusal(gViewerLockMessage, kViewerLockText);
            return;
        }
        // Read before the toggle, since it decides which code is sent. It is the layer's own bit:
        // on a layer locked only by its parent, a click sets the layer's own lock as well.
        const bool wasLocked = layerlist->GetLayerBit(id, LAYER_Locked) != 0;
        layerlist->TogLocked(id);
        notify(wasLocked ? kUnlocked : kLocked);
        flags |= TREE_NOTIFY_REPAINT_ALL;
        return;
    }
    case ZoneInfo::Colour: {
        if (viewerEdition()) {
            viewerRefusal(gViewerColourMessage, kViewerColourText);
            return;
        }
        short own = 0, byParent = 0;
        const bool uses = layerlist->IsUseColor(id, &own, &byParent);
        if (byParent)
            return; // an ancestor's colour rules
        // Each click moves on by one: a layer without a colour gets entry 1, then 2 and so on to
        // 9, and the click after 9 turns the colour off. Entry 0 is not part of this round; it
        // comes from the colour menu, and a click then leads on to 1.
        if (!uses) {
            if (!layerlist->SetColor(id, static_cast<unsigned char>(1)))
                return;
            notify(kColourSet);
        } else {
            // 255 lies beyond the last entry. If no table index is filled in, the test below fails
            // and the click switches the colour off.
            unsigned char index = 255;
            layerlist->GetLayerItem(id)->GetColor(index);
            if (index < kColourEntries - 1 && layerlist->SetColor(id, static_cast<unsigned char>(index + 1))) {
                notify(kColourSet);
            } else {
                layerlist->SetUseColor(id, 0);
                notify(kColourOff);
            }
        }
        repaintRowOrTree(flags);
        DELayerMgr_RepaintDrawing();
        return;
    }
    default: return;
    }
}

// On the label it makes the layer the work layer; on the lock it does what a single click does.
// Elsewhere it answers 0.
short qozDELayerTreeItem::_OnDblClick(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone)
{
    short kind = partKind(flags);
    short which = ZoneInfo(kind, zone).WhichZone(kind, p);
    if (which == ZoneInfo::Label) {
        RowAction action;
        _SetWork(this, &flags);
        return 1;
    }
    // In the viewer edition the double click is left alone, so it does not add a second refusal.
    if (which == ZoneInfo::Lock && !viewerEdition()) {
        ClickZone(ZoneInfo::Lock, flags);
        return 1;
    }
    return 0;
}

short qozDELayerTreeItem::chooseFrom(const DEMenu& entries, short x, short y) const
{
    // Items carry number + 1: colour entry 0 is not "nothing chosen".
    qozPopupMenu menu(200);
    // Items are enabled and checked by their place, which starts at 1 and includes separators, but
    // chosen by their command number. In the viewer's row menu the entry numbered 10 is at place 1
    // and has command 11.
    int position = 0;
    for (const DEMenuEntry& e : entries) {
        ++position;
        // A negative number stands for a separator, and its label is not used.
        if (e.number < 0) {
            menu.AddSeparator(0);
            continue;
        }
        menu.AddItem(unsigned(e.number + 1), e.label.c_str());
        menu.EnableItem(position, e.enabled ? 1 : 0);
        menu.CheckItem(position, e.checked ? 1 : 0);
    }
    // Undoes the shift by one: command 1 becomes entry 0, while a menu closed without a choice
    // gives -1.
    int chosen = menu.Manage(ParentDlg(), x, y, 1, nullptr);
    return chosen > 0 ? short(chosen - 1) : short(-1);
}

// Answers true only for the label, whose menu is run by _OnPopup. The menus of the switches are
// run from here, and the answer stays false so that no second menu follows.
bool qozDELayerTreeItem::_QryPopup(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone)
{
    if (layerlist == nullptr || !layerlist->LayerExists(LayerId()))
        return false;
    short kind = partKind(flags);
    short which = ZoneInfo(kind, zone).WhichZone(kind, p);
    if (which == ZoneInfo::Label)
        return true;
    // The menu opens at screen coordinates while the click comes in the dialog's. Working on a
    // copy leaves the caller's point alone.
    qozPoint screen = p;
    if (qozDialog* dialog = ParentDlg())
        dialog->ClientToScreen(screen);
    short chosen = -1;
    switch (which) {
    case ZoneInfo::Visibility:
        chosen = chooseFrom(VisibilityMenu(), screen.x, screen.y);
        if (chosen >= 0)
            DoVisibilityMenu(chosen, flags);
        break;
    case ZoneInfo::Lock:
        // The viewer edition gets no lock or colour menu at all, and no refusal message either;
        // the visibility menu above remains.
        if (viewerEdition())
            break;
        chosen = chooseFrom(LockMenu(), screen.x, screen.y);
        if (chosen >= 0)
            DoLockMenu(chosen, flags);
        break;
    case ZoneInfo::Colour:
        if (viewerEdition())
            break;
        chosen = chooseFrom(ColourMenu(), screen.x, screen.y);
        if (chosen >= 0)
            DoColourMenu(chosen, flags);
        break;
    default: break;
    }
    return false;
}

short qozDELayerTreeItem::_OnPopup(qozTreeNotifyFlags& flags, short x, short y)
{
    if (layerlist == nullptr || !layerlist->LayerExists(LayerId()))
        return 0;
    // Row menu entries start at 1, so unlike the colour menu 0 is no valid choice here.
    short chosen = chooseFrom(RowMenu(), x, y);
    if (chosen > 0)
        DoRowMenu(chosen, flags);
    return 1;
}

// ---------------------------------------------------------------- menus

DEMenu qozDELayerTreeItem::VisibilityMenu() const
{
    // The list is used without a test, here and in the other menu builders, so the caller must
    // have checked that it and the layer exist, as _QryPopup and _OnPopup do.
    const uint16_t id = LayerId();
    const bool visible = layerlist->IsVisible(id);
    const bool work = layerlist->IsWork(id);
    const bool branch = HasChildren();
    // Each entry holds its number, label, whether it is enabled and whether it is checked. The
    // numbers are those DoVisibilityMenu switches on, so both must change together. For the work
    // layer, showing appears checked but disabled, as does hiding without the check.
    return {
        {1, text(kShowText), !work, visible || work},
        {2, text(kHideText), !work, !visible && !work},
        {3, text(kIsolateText)},
        {-1, {}},
        {5, text(kShowBelowText), branch},
        {6, text(kHideBelowText), branch},
        {7, text(kIsolateBranchText), branch},
        {-1, {}},
        {9, text(kShowAllText)},
        {10, text(kHideAllText)},
    };
}

void qozDELayerTreeItem::DoVisibilityMenu(short entry, qozTreeNotifyFlags& flags)
{
    const uint16_t id = LayerId();
    if (layerlist == nullptr || !layerlist->LayerExists(id))
        return;
    RowAction action;
    const bool work = layerlist->IsWork(id);
    bool changed = true;
    switch (entry) {
    case 1:
    case 2:
        // Nothing happens for the work layer or when the state is already as asked. Show on a
        // hidden layer compares false with true and goes ahead; on a visible one it compares equal
        // and skips the notification and the repaints.
        changed = !work && layerlist->IsVisible(id) != (entry == 1);
        if (changed) {
            layerlist->SetVisible(id, entry == 1 ? 1 : 0);
            notify(kShownOrWork);
            repaintRowOrTree(flags);
        }
        break;
    case 3:
        layerlist->IsolateLayer(id, kIsolateMode);
        notify(kShownOrWork);
        break;
    case 5:
        // The layer itself is set after its branch, so its own state does not depend on what the
        // call for the branch does to it.
        layerlist->SetAllVisible(1, LAYER_AnyType, 1, id);
        layerlist->SetVisible(id, 1);
        break;
    case 6:
        // The layer's own state comes last again: hidden, unless IsWork holds for it, in which
        // case it is shown.
        layerlist->SetAllVisible(0, LAYER_AnyType, 1, id);
        layerlist->SetVisible(id, work ? 1 : 0);
        break;
    case 7:
        // The order matters: isolating concerns the rest of the drawing, and showing the branch
        // afterwards has the last word on the layers below.
        layerlist->IsolateLayer(id, kIsolateMode);
        layerlist->SetAllVisible(1, LAYER_AnyType, 1, id);
        break;
    case 9: layerlist->SetAllVisible(1, LAYER_AnyType, 1, 0); break;
    case 10:
        // Hiding everything takes the work layer with it, so it is shown again afterwards. In the
        // other order it would end up hidden.
        layerlist->SetAllVisible(0, LAYER_AnyType, 1, 0);
        layerlist->SetVisible(layerlist->GetWork(), 1);
        notify(kShownOrWork);
        break;
    default: return;
    }
    // Entries from 3 on can change many layers, so all rows are repainted. Entries 1 and 2 have
    // already chosen between row and tree.
    if (entry >= 3)
        flags |= TREE_NOTIFY_REPAINT_ALL;
    // Only entries 1 and 2 can leave this false; the others repaint the drawing whether or not a
    // layer changed.
    if (changed)
        DELayerMgr_RepaintDrawing();
}

// The check marks show the lock in effect, including one that comes from a parent.
DEMenu qozDELayerTreeItem::LockMenu() const
{
    const bool locked = layerlist->IsLocked(LayerId());
    return {
        {1, text(kLockText), true, locked},
        {2, text(kUnlockText), true, !locked},
        {-1, {}},
        {4, text(kLockAllText)},
        {5, text(kUnlockAllText)},
    };
}

void qozDELayerTreeItem::DoLockMenu(short entry, qozTreeNotifyFlags& flags)
{
    const uint16_t id = LayerId();
    if (layerlist == nullptr || !layerlist->LayerExists(id))
        return;
    RowAction action;
    switch (entry) {
    case 1:
    case 2: {
        const bool lock = entry == 1;
        // Compares the layer's own bit, not the lock in effect. On a layer locked only by its
        // parent, Lock still sets the layer's own lock, while Unlock finds the bit already clear
        // and does nothing.
        if ((layerlist->GetLayerBit(id, LAYER_Locked) != 0) == lock)
            return;
        layerlist->SetLocked(id, lock ? 1 : 0);
        notify(lock ? kLocked : kUnlocked);
        repaintRowOrTree(flags);
        return;
    }
    case 4:
    case 5: _SetLayerLockAll(entry == 4 ? 1 : 0, &flags); return;
    default: return;
    }
}

DEMenu qozDELayerTreeItem::ColourMenu() const
{
    DEMenu menu;
    // The entry number is the table index itself, from 0 to 9. Without a colour table the index
    // serves as the label.
    for (unsigned char i = 0; i < kColourEntries; ++i)
        menu.push_back({short(i), rgbTable != nullptr ? rgbTable->Entry(i).name : std::to_string(i)});
    menu.push_back({-1, {}});
    menu.push_back({11, text(kPickColourText)});
    menu.push_back({-1, {}});
    menu.push_back({13, text(kColourOffText)});
    menu.push_back({14, text(kAllColoursOffText)});
    return menu;
}

void qozDELayerTreeItem::DoColourMenu(short entry, qozTreeNotifyFlags& flags)
{
    const uint16_t id = LayerId();
    if (layerlist == nullptr || !layerlist->LayerExists(id))
        return;
    RowAction action;
    // If the colour cannot be set, the function leaves before the notification and the repaints.
    // Otherwise the layer's own colour is switched on, since setting one and using it are separate
    // states.
    if (entry >= 0 && entry < kColourEntries) {
        if (!layerlist->SetColor(id, static_cast<unsigned char>(entry)))
            return;
        layerlist->SetUseColor(id, 1);
    } else if (entry == 11) {
        short index = 0;
        // The picker opens on the layer's present colour. Cancelling it returns before anything is
        // changed.
        RGB8 colour = layerlist->GetLayerItem(id)->GetColor();
        if (!G2D_PickColor(&index, &colour, 0, ParentDlg()))
            return;
        layerlist->SetColor(id, colour);
        layerlist->SetUseColor(id, 1);
    } else if (entry == 13) {
        // Looks at the layer's own switch only. A colour that comes from an ancestor cannot be
        // turned off from this row.
        if (!layerlist->GetLayerBit(id, LAYER_UseColor))
            return;
        layerlist->SetUseColor(id, 0);
        notify(kColourOff);
        repaintRowOrTree(flags);
        DELayerMgr_RepaintDrawing();
        return;
    } else if (entry == 14) {
        if (layerlist->LayerQty(LAYER_AnyType, 1, 0) == 0)
            return;
        layerlist->SetAllUseColor(0, LAYER_AnyType, 1, 0);
        notify(kColourOff);
        flags |= TREE_NOTIFY_REPAINT_ALL;
        DELayerMgr_RepaintDrawing();
        return;
    } else {
        return;
    }
    // Reached only by the ten table entries and the picked colour; the entries that turn colours
    // off have sent their own code and returned.
    notify(kColourSet);
    repaintRowOrTree(flags);
    DELayerMgr_RepaintDrawing();
}

DEMenu qozDELayerTreeItem::RowMenu() const
{
    const uint16_t id = LayerId();
    DEMenu menu;
    // Both entries keep the numbers they have in the full menu, so DoRowMenu needs no case for the
    // viewer edition.
    if (viewerEdition())
        return {{10, text(kShowAllText)}, {11, text(kHideAllText)}};
    const bool work = layerlist->IsWork(id);
    const bool locked = layerlist->IsLocked(id);
    menu = {
        {1, text(kMoveUpText), GetPrevSibling() != nullptr},
        {2, text(kMoveDownText), GetNextSibling() != nullptr},
        {-1, {}},
        {4, text(kNewTopLayerText)},
        {5, text(kNewSubLayerText)},
        {6, text(kDeleteText), qozDELayerMgrCtlPgC::LayerDeletable(id) && !work && !locked},
        {-1, {}},
        {8, text(kRenameText)},
        {-1, {}},
        {10, text(kShowAllText)},
        {11, text(kHideAllText)},
        {-1, {}},
        {13, text(kLockAllText)},
        {14, text(kUnlockAllText)},
    };
    // Offered only while objects are selected. The label carries the layer's name and is cut by
    // snprintf if it outgrows the buffer.
    if (ENTSEL_GetFlagCount(0) > 0) {
        char label[512];
        std::snprintf(label, sizeof label, "%s '%s'", text(kMoveSelectionText).c_str(), _GetLabel() ? _GetLabel() : "");
        menu.push_back({-1, {}});
        menu.push_back({16, label});
    }
    // DoRowMenu repeats this limit on the id for entry 17; the two have to agree.
    if (id > 2) {
        LayerItem* item = layerlist->GetLayerItem(id);
        const bool assigned = item != nullptr && item->AssignStyle() != 0;
        menu.push_back({-1, {}});
        menu.push_back({17, text(kAssignStyleText), true, assigned});
        if (assigned) {
            const classStyle* style =
                StyleManager != nullptr ? StyleManager->GetStyle(item->GetFont().GetPenStyle()) : nullptr;
            // The first two characters of a style's name are left out: "xxNotes" is shown as
            // "Notes". A name of two characters or fewer, or a missing style, gives the text for
            // no style.
            std::string name = style != nullptr && std::strlen(style->name) > 2 ? std::string(style->name + 2)
                                                                                 : text(kNoStyleText);
            // Disabled because it only informs: it names the style under the entry that assigns
            // it. DoRowMenu has no case for 18.
            menu.push_back({18, "(" + name + ")", false});
        }
    }
    return menu;
}

void qozDELayerTreeItem::DoRowMenu(short entry, qozTreeNotifyFlags& flags)
{
    const uint16_t id = LayerId();
    qozDELayerMgrCtlPgC* owner = page();
    qozTreeControl* control = ParentTreeControl();
    if (layerlist == nullptr || !layerlist->LayerExists(id) || control == nullptr)
        return;
    RowAction action;
    switch (entry) {
    case 1:
    case 2:
        // The same test that enables the entries in the menu, made again so that a direct call at
        // either end of the siblings does nothing.
        if (entry == 1 ? GetPrevSibling() == nullptr : GetNextSibling() == nullptr)
            return;
        // The row and the layer are moved together. Moving only one would leave the rows in
        // another order than the layer list.
        if (entry == 1) {
            GetParentTree()->MoveItemUp(this);
            layerlist->MoveUp(id);
        } else {
            GetParentTree()->MoveItemDown(this);
            layerlist->MoveDown(id);
        }
        flags |= TREE_NOTIFY_REPAINT_ALL | TREE_NOTIFY_SHAPE_CHANGED;
        return;
    case 4:
    case 5:
        // Entry 5 passes this row as the parent; entry 4 passes none along with parent 0, which
        // makes a top layer. The tree is repainted only if a layer was made.
        if (owner != nullptr && owner->_NewUserLayer(0, entry == 5 ? this : nullptr, 1, nullptr))
            owner->RepaintTree();
        return;
    case 6: {
        // The same refusal as the delete button and the Delete key: work,
        // locked and dimension layers stay.
        if (owner == nullptr)
            return;
        // Worked out before the deletion, while the row's layer still has its neighbours in the
        // list.
        uint16_t next = owner->_GetNextSelect(this);
        if (!qozDELayerMgrCtlPgC::LayerDeletable(id)) {
            SYS_Beep(1);
            return;
        }
        // If the list refuses, the row stays as well, because the flag that removes it is set only
        // after this.
        if (!layerlist->DeleteLayer(id, 1, 1))
            return;
        // The tree takes the row out once the menu has returned.
        flags |= TREE_NOTIFY_DELETE_ITEM | TREE_NOTIFY_REPAINT_ALL;
        // Without a usable next layer, or when it has no row in the tree, the selection is left to
        // the tree.
        if (next != LAYER_None && next != 0)
            if (qozTreeItem* nextRow = control->TreeCtrlData().FindItem(reinterpret_cast<const void*>(uintptr_t(next)), 1, 1, 1))
                control->SetCurSelect(nextRow);
        DELayerMgr_RepaintDrawing();
        return;
    }
    case 8: control->BeginInPlaceEdit(0); return;
    case 10:
    case 11:
        // This covers user layers only, whereas the entries of the same name in the visibility
        // menu take every type. After hiding, the work layer is shown again.
        layerlist->SetAllVisible(entry == 10 ? 1 : 0, LAYER_TypeUser, 1, 0);
        if (entry == 11)
            layerlist->SetVisible(layerlist->GetWork(), 1);
        flags |= TREE_NOTIFY_REPAINT_ALL;
        DELayerMgr_RepaintDrawing();
        return;
    case 13:
    case 14: _SetLayerLockAll(entry == 13 ? 1 : 0, &flags); return;
    case 16: ENTLIST_ChangeLayerOfSelected(id); return;
    case 17: {
        LayerItem* item = layerlist->GetLayerItem(id);
        if (item == nullptr || id <= 2)
            return;
        // AssignStyle() gives access to the stored value, so this switches it in place.
        item->AssignStyle() = item->AssignStyle() ? 0 : 1;
        kxLineFont& pen = ENT_State().linePen;
        // The current line pen goes to the layer and becomes the list's current font in both
        // directions, when the style is switched on as well as off.
        item->SetFont(&pen);
        layerlist->SetCurFont(pen);
        // The first argument is the row to style as work layer and the second the one to style as
        // any other. This row goes into the place that fits its work bit, so a changed style does
        // not cost it its look.
        if (layerlist->GetLayerBit(id, LAYER_Work))
            qozDELayerMgrCtlPgC::_SetItemWork(this, nullptr, &flags);
        else
            qozDELayerMgrCtlPgC::_SetItemWork(nullptr, this, &flags);
        return;
    }
    default: return;
    }
}

// ---------------------------------------------------------------- tooltips

const char* qozDELayerTreeItem::_GetToolTipTxt(qozTreeNotifyFlags& flags, qozRect& zone, qozPoint& p)
{
    // The text is kept in the row's `scratch`, so the returned pointer holds only until the next
    // tooltip is asked of this row or the row goes away.
    const uint16_t id = LayerId();
    if (layerlist == nullptr || !layerlist->LayerExists(id))
        return nullptr;
    const bool viewer = viewerEdition();
    short kind = partKind(flags);
    short which = ZoneInfo(kind, zone).WhichZone(kind, p);
    switch (which) {
    case ZoneInfo::Work: scratch = text(layerlist->GetLayerBit(id, LAYER_Work) ? kTipWork : kTipNotWork); break;
    case ZoneInfo::Visibility:
        scratch = text(layerlist->GetLayerBit(id, LAYER_Visible) ? kTipShown : kTipHidden);
        break;
    // Joins the hints that apply. A selected row that is not the work layer gives all three,
    // separated by " / "; the work layer's unselected row gives only the last.
    case ZoneInfo::Label: {
        scratch.clear();
        auto join = [this](unsigned t) {
            if (!scratch.empty())
                scratch += " / ";
            scratch += text(t);
        };
        if (!layerlist->GetLayerBit(id, LAYER_Work))
            join(kTipMakeWork);
        if (IsSelected() && !viewer)
            join(kTipRename);
        join(kTipBranch);
        break;
    }
    case ZoneInfo::Lock: {
        const bool locked = layerlist->GetLayerBit(id, LAYER_Locked) != 0;
        scratch = text(viewer ? (locked ? kTipViewerLocked : kTipViewerUnlocked) : (locked ? kTipLocked : kTipUnlocked));
        break;
    }
    case ZoneInfo::Colour:
        scratch = text(viewer ? (layerlist->IsUseColor(id) ? kTipViewerColour : kTipViewerNoColour) : kTipColour);
        break;
    // With 3 objects on the layer and 10 in all, an open row gives 10 and 7 below, a closed one 3
    // and 7 below. A row without children gives the total alone.
    case ZoneInfo::Count: {
        long own = 0;
        long total = page() != nullptr ? page()->LayerCount(id, &own) : 0;
        char line[256];
        if (!HasChildren())
            std::snprintf(line, sizeof line, "%s: %ld", text(kTipCount).c_str(), total);
        else if (IsOpen())
            std::snprintf(line, sizeof line, "%s: %ld / %s: %ld", text(kTipCountOpen).c_str(), total,
                          text(kTipCountBelow).c_str(), total - own);
        else
            std::snprintf(line, sizeof line, "%s: %ld / %s: %ld", text(kTipCount).c_str(), own,
                          text(kTipCountBelow).c_str(), total - own);
        scratch = line;
        break;
    }
    default: return nullptr;
    }
    if (scratch.size() > kTipLength)
        scratch.resize(kTipLength);
    return scratch.c_str();
}

// ---------------------------------------------------------------- work layer and locks

bool _SetWork(qozTreeItem* row, qozTreeNotifyFlags* flags)
{
    // A null row or one of another class turns into null here and is refused, so callers may pass
    // any tree row.
    auto* layerRow = dynamic_cast<qozDELayerTreeItem*>(row);
    if (layerRow == nullptr || layerlist == nullptr || !layerlist->LayerExists(layerRow->LayerId()))
        return false;
    const uint16_t id = layerRow->LayerId();
    bool changed = false;
    // Both the list's work id and the layer's bit must agree before the change is skipped; if only
    // one of them names this layer, the work layer is set again.
    if (layerlist->GetWork() != id || !layerlist->GetLayerBit(id, LAYER_Work)) {
        // Must be read before SetWork replaces it; it is needed to find the row that loses the
        // work style.
        const uint16_t previous = layerlist->GetWork();
        layerlist->SetWork(id);
        layerlist->SetVisible(id, 1);
        DELayerMgr_RepaintDrawing();
        notify(kShownOrWork);
        qozTreeControl* control = layerRow->ParentTreeControl();
        // Stays null when the row is in no tree, there was no work layer, or its layer has no row.
        // Only the new row is then styled as the work row.
        qozTreeItem* previousRow =
            control != nullptr && previous != LAYER_None
                ? control->TreeCtrlData().FindItem(reinterpret_cast<const void*>(uintptr_t(previous)), 1, 1, 1)
                : nullptr;
        qozDELayerMgrCtlPgC::_SetItemWork(row, previousRow, flags);
        changed = true;
    }
    // Runs even if the layer was the work layer already, so choosing it again still brings up the
    // view for its sheet. The result stays false in that case.
    LayerItem* item = layerlist->GetLayerItem(id);
    if (item != nullptr && item->Sheet() == kDrawingLayer) {
        VIEW_SetCurview(1, kPageView, "");
        // The hook is optional. Without one the view is still made current, but no zoom is asked
        // for.
        if (LAYER_Hooks().viewChange != nullptr)
            LAYER_Hooks().viewChange(kZoomExtents);
    }
    return changed;
}

// Serves both the lock menu and the row menu. Without user layers it neither notifies nor
// repaints. `flags` may be null for a caller that has no tree to repaint.
void _SetLayerLockAll(short lock, qozTreeNotifyFlags* flags)
{
    if (layerlist == nullptr || layerlist->LayerQty(LAYER_TypeUser, 1, 0) == 0)
        return;
    layerlist->SetAllLocked(lock, LAYER_TypeUser, 1, 0);
    notify(lock ? kLocked : kUnlocked);
    if (flags != nullptr)
        *flags |= TREE_NOTIFY_REPAINT_ALL;
}

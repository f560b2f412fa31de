/*
 * Draws, lays out and drives an owner-drawn tree control whose items sit in nested subtrees. The
 * open part of the tree is flattened by layout into one ordered run of rows, kept in blocks; the
 * queries call it before they read rows, and it returns at once while the shape stamp has not
 * moved. Painting, hit testing and scrolling read those rows, and rowOf leads from an item back to
 * its row. Mouse and key events find a row, then select it, open or close its branch, or start a
 * rename, and repaint what changed. A rename works on whatever item GetCurSelect answers, so an
 * edit has to end before the selection changes.
 */
#include "ui/tree_control.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "base/international_strings.h"
#include "base/msglog.h"
#include "host/port.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "ui/dialog.h"
#include "ui/skin_cache.h"

namespace {

constexpr const char* kTreeSource = "ui/treec";
constexpr short kLabelSize = 10;
constexpr int kLabelFace = 128;
constexpr short kButtonFaceStyle = 18;
constexpr short kEmptyBoxStyle = 10;
constexpr unsigned kBoxMenuStrings[6] = {4057, 4058, 4059, 4060, 5196, 5197};
constexpr unsigned kToolTipOpen = 3220, kToolTipClosed = 3221, kToolTipHow = 3219, kToolTipRename = 3218;
constexpr size_t kToolTipMax = 128;

host::Port* port() { return DRAW_CurrentPort(); }

// The framework's rectangles are inclusive, the drawing's exclusive.
void fill(short l, short t, short r, short b, RGB8 colour)
{
    G2D_setRGBcolor(colour);
    G2D_rect(2, l, t, short(r + 1), short(b + 1), 0);
}

void line(int x1, int y1, int x2, int y2, RGB8 colour)
{
    G2D_setRGBcolor(colour);
    G2D_line2d(short(x1), short(y1), short(x2), short(y2));
}

// An engraved line: shade 7 and, one pixel down or right, shade 5.
void hLine3D(int x1, int x2, int y)
{
    line(x1, y, x2, y, G2D_GetShadeColor(7));
    line(x1, y + 1, x2, y + 1, G2D_GetShadeColor(5));
}

void vLine3D(int x, int y1, int y2)
{
    line(x, y1, x, y2, G2D_GetShadeColor(7));
    line(x + 1, y1, x + 1, y2, G2D_GetShadeColor(5));
}

// A palette button face, or a plain raised face while no palette drawing
// is installed.
void buttonFace(short l, short t, short r, short b, short style)
{
    if (auto face = PLATFORM_Hooks().drawPaletteButton) {
        // The installed face takes a width and a height while the edges here are inclusive, hence
        // the added 1: from 10 to 20 gives a width of 11.
        face(l, t, short(r - l + 1), short(b - t + 1), style);
        return;
    }
    fill(l, t, r, b, style == kEmptyBoxStyle ? RGB8{255, 255, 255} : RGB8{236, 236, 236});
    G2D_setRGBcolor(G2D_GetShadeColor(5));
    G2D_rect(5, l, t, short(r + 1), short(b + 1), 0);
}

// Bold adds 1 and italic 2 to the base face, so a bold italic label asks for 128 + 1 + 2 = 131.
// Measuring and drawing both take the face from here, which keeps a measured width true for the
// text that is drawn.
int labelFace(bool bold, bool italic) { return kLabelFace | (bold ? 1 : 0) | (italic ? 2 : 0); }

void setLabelFont(host::Port& p, bool bold, bool italic)
{
    p.setTextFont(gPromptFont);
    p.setTextSize(kLabelSize);
    p.setTextFace(labelFace(bold, italic));
}

// A port of our own to measure labels on outside painting.
host::Port& measuringPort()
{
    // One port, made on first use, serves the labels of all trees. It keeps the font of the last
    // measurement, so labelWidth sets font, size and face again before it asks for a width.
    static std::unique_ptr<host::Port> p = host::Port::create(4, 4);
    return *p;
}

int labelWidth(const qozTreeItem& item, const std::string& text)
{
    host::Port& p = measuringPort();
    setLabelFont(p, item.QryStyle(TREE_STYLE_BOLD), item.QryStyle(TREE_STYLE_ITALIC));
    return p.textWidth(text);
}

short clampShort(long long v) { return static_cast<short>(std::clamp<long long>(v, SHRT_MIN, SHRT_MAX)); }

} // namespace

TreeControlHooks& TREE_Hooks()
{
    // One set of hooks is shared by all tree controls. A hook may be unset: DrawLabel and boxMenu
    // test theirs before calling it.
    static TreeControlHooks hooks;
    return hooks;
}

bool qozTreeRowRect::ToRect(qozRect& r) const
{
    // Row rectangles are computed in int because a row scrolled far away can lie outside the range
    // of a short. Such a row is refused rather than cut, and r is left as it was: a top of 40000
    // returns false.
    auto fits = [](int v) { return v >= SHRT_MIN && v <= SHRT_MAX; };
    if (!fits(left) || !fits(top) || !fits(right) || !fits(bottom))
        return false;
    r = {short(left), short(top), short(right), short(bottom)};
    return true;
}

qozEventTree::qozEventTree(short reason, qozTreeControl* control) : qozEvent(reason, EVTGRP_TREE, control)
{
    if (control)
        source = control->GetSysObj();
}

qozEventTreeSelChange::qozEventTreeSelChange(qozTreeControl* control, qozTreeItem* selected)
    : qozEventTree(EVT_TREE_SELCHANGE, control), item(selected)
{
}

// ------------------------------------------------------------ item drawing

short qozTreeItem::_QryMinLabelWd() const
{
    // Measured once per label and font: a relayout of a large tree asks
    // every row. The text is compared too: a derived item's _GetLabel may
    // answer a name that changed behind the tree's back.
    std::string text = DisplayLabel();
    if (labelWdEpoch == TREE_LabelEpoch() && text == labelWdText)
        return labelWd;
    // An empty label takes no room at all; otherwise 11 pixels are added to the text, so text 40
    // wide needs 51. Holding the sum within a short keeps a huge label from wrapping to a negative
    // width.
    labelWd = text.empty() ? 0 : clampShort(labelWidth(*this, text) + 11);
    labelWdEpoch = TREE_LabelEpoch();
    labelWdText = std::move(text);
    return labelWd;
}

// Draws one column of a row's branch area. OnDraw calls it for the column of each ancestor with
// line styles only, and for the row's own item with a box or leaf as well. The lines come first so
// that the box is painted over their crossing. Phase 1 draws nothing here.
short qozTreeItem::_OnDrawBranch(short phase, const qozRect& column, const qozOnDrawStyle& style)
{
    if (phase == 1 || (style & TREE_DRAW_NOTHING))
        return 2;
    int cx = column.left + (column.right - column.left + 1) / 2;
    int cy = column.top + (column.bottom - column.top + 1) / 2;
    // Only the item's own column carries a box or leaf style. The centre is stored in that case
    // alone, since the same item is also asked to draw its column in the rows of its descendants,
    // where cy is another row's centre.
    bool own = (style & (TREE_DRAW_LEAF | TREE_DRAW_CLOSED_BOX | TREE_DRAW_OPEN_BOX)) != 0;
    if (own) {
        branchX = cx;
        branchY = cy;
    }
    if (style & TREE_DRAW_LINE_UP)
        vLine3D(cx, column.top, cy);
    if (style & TREE_DRAW_LINE_DOWN)
        vLine3D(cx, cy, column.bottom);
    if (style & TREE_DRAW_LINE_LEFT)
        hLine3D(column.left, cx, cy);
    if ((style & TREE_DRAW_LINE_RIGHT) && !((style & TREE_DRAW_NO_RIGHT_WHEN_OPEN) && IsOpen()))
        hLine3D(cx, column.right, cy);
    if (style & TREE_DRAW_CONNECT_PARENT) {
        if (!parentTree) {
            MSGLOG_AddWarningMsg("!_pParentTree", kTreeSource, 760);
        } else if (const qozTreeItem* parent = GetParentItem(); !parent) {
            MSGLOG_AddWarningMsg("!PrevRoot", kTreeSource, 764);
        } else {
            int half = (column.bottom - column.top + 1) / 2;
            hLine3D(parent->BranchCentreX() + 1, cx, cy);
            vLine3D(parent->BranchCentreX(), cy, parent->BranchCentreY() + half - 5);
        }
    }
    if (style & (TREE_DRAW_OPEN_BOX | TREE_DRAW_CLOSED_BOX)) {
        buttonFace(short(cx - 5), short(cy - 5), short(cx + 5), short(cy + 5), kButtonFaceStyle);
        RGB8 mark = G2D_GetShadeColor(3);
        line(cx - 2, cy, cx + 2, cy, mark);
        if (style & TREE_DRAW_CLOSED_BOX)
            line(cx, cy - 2, cx, cy + 2, mark);
    } else if (style & TREE_DRAW_LEAF) {
        buttonFace(short(cx - 3), short(cy - 3), short(cx + 3), short(cy + 3), kButtonFaceStyle);
    }
    return 2;
}

// Answers 0 when the item has no picture at all, and OnDraw then skips its phase 1 call. Otherwise
// the icon is drawn in the first call and phase 1 has nothing left to do.
short qozTreeItem::_OnDrawIcon(short phase, const qozRect& zone) const
{
    long openedId = GetOpenedImgId(1);
    long closedId = GetClosedImgId(1);
    if (!openedId && !closedId)
        return 0;
    if (phase == 1)
        return 2;
    // Either picture stands in for a missing one: with a closed id of 200 and no opened id, 200 is
    // drawn in both states. The opened picture needs an open item that has children, so an open
    // item without any still shows the closed one.
    long id = closedId ? closedId : openedId;
    if (IsOpen() && HasChildren())
        id = openedId ? openedId : closedId;
    // The skinned picture when skins of tree icons are on, else the plain one.
    constexpr SKIN_TYPE kTreeIconSkin = 8;
    bool drawn = false;
    // The skinned picture is created on its first drawing and reused later. When it can't be
    // drawn, drawn stays false and the plain picture below takes its place, so the icon zone isn't
    // left blank.
    if (SKIN_IsSkinEnabled(kTreeIconSkin)) {
        if (!G2D_IsPictureSkinCreated(id, kTreeIconSkin))
            G2D_createSkinPict(id, kTreeIconSkin, SKIN_GetSkinTypeParameters(kTreeIconSkin), 1, false, -1, -1);
        drawn = G2D_drawpictureSkin(short(zone.left - 3), zone.top, short(zone.right + 4), short(zone.bottom + 1), id,
                                    kTreeIconSkin);
    }
    if (!drawn)
        G2D_drawpicture(18, zone.left, zone.top, zone.right, zone.bottom, -id, true);
    short t = short(zone.top + 6);
    switch (drawOption) {
    case 2:
    case 3: {
        G2D_setcolor(drawOption == 2 ? 2 : 8);
        if (drawOption == 2)
            G2D_oval(2, zone.left, t, short(zone.right - 6), zone.bottom, -2);
        else
            G2D_rect(2, zone.left, t, short(zone.right - 6), zone.bottom, -2);
        SYS_SetFont(gPromptFont, 12, 1);
        if (host::Port* p = port())
            p->setBackColor(drawOption == 2 ? host::RGB16{65535, 0, 0} : host::RGB16{0, 65535, 65535});
        G2D_writes(short(zone.left + 1), short(zone.bottom - 1), drawOption == 2 ? "R" : "S");
        G2D_setcolor(0);
        break;
    }
    case 4:
        G2D_setcolor(2);
        G2D_oval(5, zone.left, zone.top, zone.right, zone.bottom, -2);
        G2D_line2d(zone.left, zone.bottom, zone.right, zone.top);
        G2D_setcolor(0);
        break;
    default: break;
    }
    return 2;
}

short qozTreeItem::_OnDrawLabel(short phase, qozRect& zone)
{
    if (phase != 1)
        DrawLabel(zone.left, zone.top, zone.right, zone.bottom, 0, nullptr);
    return 2;
}

// Draws `given` when the caller passes a text, else the item's display label. The font is set on
// each call because rows drawn one after the other can differ in bold and italic.
void qozTreeItem::DrawLabel(short left, short top, short right, short bottom, short, const char* given)
{
    if (!port())
        return;
    std::string text = given ? std::string(given) : DisplayLabel();
    SYS_SetFont(gPromptFont, kLabelSize, short(labelFace(QryStyle(TREE_STYLE_BOLD), QryStyle(TREE_STYLE_ITALIC))));
    RGB8 colour = G2D_GetShadeColor(3);
    // A label equal to the name the hook answers is drawn in blue. The comparison needs a name
    // that is neither null nor empty, so an empty label can't match by accident.
    if (auto name = TREE_Hooks().dimensionLayerName) {
        const char* dim = name();
        if (dim && *dim && text == dim)
            colour = {0, 0, 255};
    }
    dimLayerColour = colour;
    G2D_setRGBcolor(colour);
    G2D_writes(short(left + 3), short(bottom - 6), text.c_str());
    if (selected) {
        // The selection rectangle ends 7 pixels after the text, or at the row's right edge with
        // the full row style. With left at 100 and text 40 wide, end is 147 and 148 is passed, as
        // the drawing's edges are exclusive.
        int end = QryStyle(TREE_STYLE_FULL_ROW_SELECT) ? right : left + G2D_getstrwidth(text.c_str()) + 7;
        G2D_rect(3, short(left + 2), short(top + 3), short(end + 1), short(bottom - 2 + 1), 0);
    }
}

// Draws the check box in the left margin. The mixed state is tested before the checked one and
// wins over it, and an ancestor that is unchecked turns the mark from black to grey.
short qozTreeItemChecked::_OnDrawLMargin(short, const qozRect& zone) const
{
    buttonFace(zone.left, zone.top, zone.right, zone.bottom, kButtonFaceStyle);
    qozRect box{short(zone.left + 6), short(zone.top + 5), short(zone.right - 6 + 1), short(zone.bottom - 5)};
    bool mixed = IsMixed();
    if (!checked && !mixed) {
        buttonFace(box.left, box.top, box.right, box.bottom, kEmptyBoxStyle);
        return 1;
    }
    RGB8 mark = AncestorUnchecked() ? RGB8{128, 128, 128} : RGB8{0, 0, 0};
    if (mixed) {
        buttonFace(box.left, box.top, box.right, box.bottom, kEmptyBoxStyle);
        // The mixed mark is two triangles, one standing on the left side of the box and one on the
        // right, that meet in its centre. A zone of 0 to 20 by 0 to 16 gives a box of 6 to 15 by 5
        // to 11 and a centre of 10, 8.
        short cx = short((box.left + box.right) / 2), cy = short((box.top + box.bottom) / 2);
        G2D_DrawTriangle(mark, box.left, box.top, box.left, box.bottom, cx, cy);
        G2D_DrawTriangle(mark, box.right, box.top, box.right, box.bottom, cx, cy);
    } else {
        fill(box.left, box.top, box.right, box.bottom, mark);
    }
    return 1;
}

// Draws one row from left to right: left margin, branch columns, icon, label, right margin. The
// parts are offered to the item's virtual methods with phase -1 and, after an answer of 1 or 2,
// again with phase 1. An answer of 1 from the branch, icon or label method asks for the standard
// drawing in between; 2 means the item has done its own.
short qozTreeItem::OnDraw(short leftMargin, short rightMargin, short left, short top, short right, short bottom,
                          short)
{
    qozRect row{left, top, right, bottom};
    if (right < left || bottom < top)
        return 0;
    if (_OnDrawRow(-1, row)) {
        short x = left;
        if (leftMargin > 0) {
            qozRect zone{x, top, short(x + leftMargin - 1), bottom};
            short r = _OnDrawLMargin(-1, zone);
            if (r == 1 || r == 2)
                _OnDrawLMargin(1, zone);
            x = short(x + leftMargin);
        }
        // The branch columns, from the outermost ancestor inward.
        std::vector<qozTreeItem*> chain;
        // The chain is collected from the item up to its top-level ancestor and then walked
        // backwards, because x grows from the outermost column to the item's own.
        for (qozTreeItem* a = this; a; a = a->GetParentItem())
            chain.push_back(a);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            qozTreeItem* level = *it;
            short w = level->QryDecorationWd();
            qozRect column{x, top, short(x + w - 1), bottom};
            qozOnDrawStyle style = 0;
            if (level != this) {
                // An ancestor's column shows a line running through this row only when that
                // ancestor has a sibling further down for the line to reach. Otherwise the column
                // stays blank but still takes its width.
                style = level->GetNextSibling() ? (TREE_DRAW_LINE_UP | TREE_DRAW_LINE_DOWN) : TREE_DRAW_NOTHING;
            } else {
                style = TREE_DRAW_LINE_RIGHT;
                if (GetParentItem() || GetPrevSibling())
                    style |= TREE_DRAW_LINE_UP;
                if (GetNextSibling())
                    style |= TREE_DRAW_LINE_DOWN;
                if (HasChildren())
                    style |= IsOpen() ? TREE_DRAW_OPEN_BOX : TREE_DRAW_CLOSED_BOX;
                else
                    style |= TREE_DRAW_LEAF;
                if (QryStyle(TREE_STYLE_CONNECT_PARENT))
                    style |= TREE_DRAW_CONNECT_PARENT;
                if (QryStyle(TREE_STYLE_NO_RIGHT_WHEN_OPEN))
                    style |= TREE_DRAW_NO_RIGHT_WHEN_OPEN;
            }
            short r = level->_OnDrawBranch(-1, column, style);
            if (r == 0)
                continue;
            if (r == 1)
                qozTreeItem::_OnDrawBranch(-1, column, style);
            if (level->_OnDrawBranch(1, column, style) == 1)
                qozTreeItem::_OnDrawBranch(1, column, style);
            x = short(x + w);
        }
        short iconWd = QryIconWd();
        if (iconWd > 0) {
            qozRect zone{x, top, short(x + iconWd - 1), bottom};
            short r = _OnDrawIcon(-1, zone);
            if (r == 1)
                qozTreeItem::_OnDrawIcon(-1, zone);
            if (r == 1 || r == 2)
                _OnDrawIcon(1, zone);
            x = short(x + iconWd);
        }
        qozRect labelZone{x, top, short(right - rightMargin), bottom};
        short r = _OnDrawLabel(-1, labelZone);
        if (r == 1)
            DrawLabel(labelZone.left, labelZone.top, labelZone.right, labelZone.bottom, 0, nullptr);
        if (r == 1 || r == 2)
            _OnDrawLabel(1, labelZone);
        if (rightMargin > 0) {
            qozRect zone{short(right - rightMargin + 1), top, right, bottom};
            short m = _OnDrawRMargin(-1, zone);
            if (m == 1 || m == 2)
                _OnDrawRMargin(1, zone);
        }
    }
    // The closing call is made even when the opening one refused the row, so an item that draws
    // its whole row itself still gets both calls. Its answer alone decides the result.
    return _OnDrawRow(1, row) ? 1 : 0;
}

// ------------------------------------------------------------ the control

qozTreeControl::qozTreeControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const qozRect& rect,
                               long openedImg, long closedImg)
    : qozOwnerDrawControl(dialog, controlId, controlFlags, "", rect), root(this, openedImg, closedImg)
{
    *GUIFlags() |= OD_VBAR_WHEN_NEEDED | OD_HBAR_WHEN_NEEDED;
    SetInPlaceEditDelay(2);
}

qozTreeControl::~qozTreeControl()
{
    // The edit ends before the items go: applying it reaches the selection.
    EndInPlaceEdit(0);
}

// Takes the item out of the tree that directly holds it, which may be a subtree. The object itself
// is not deleted; HandleNotifyFlags does that after this call. lastSelected is cleared first so
// that it does not go on naming an item that has left.
short qozTreeControl::Remove(qozTreeItem* item)
{
    if (!item || !item->GetParentTree())
        return 0;
    if (lastSelected == item)
        lastSelected = nullptr;
    return item->GetParentTree()->Remove(item);
}

void qozTreeControl::Reset()
{
    // The edit has to end while the items are still there, because its text is applied to the
    // selected item. lastSelected is dropped before the items go, so it never points to one that
    // the reset took away.
    EndInPlaceEdit(1);
    lastSelected = nullptr;
    root.Reset();
}

short qozTreeControl::SetLeftMargin(short width)
{
    short previous = leftMargin;
    leftMargin = width;
    // The margins are part of the canvas width, and a change of margin doesn't move the shape
    // stamp. A stamp of 0 also rules out the splice in layout, which relies on canvasWidth having
    // been computed with the present margins.
    layoutStamp = 0;
    return previous;
}

short qozTreeControl::SetRightMargin(short width)
{
    short previous = rightMargin;
    rightMargin = width;
    layoutStamp = 0;
    return previous;
}

// ------------------------------------------------------------ layout

namespace {

// The visible rows of one tree level and of its open subtrees, in order,
// into `out`, from canvas height `height` on, each item's decoration
// indented by `ancestorsWd`.
template <class Row>
void layoutLevel(qozTree& tree, int ancestorsWd, long long& height, long long& widest, std::vector<Row>& out)
{
    // Removed items can leave null slots in a level, which are passed over. An item's row is added
    // before the rows of its open subtree, so descendants always follow their item in one unbroken
    // run; spliceToggled depends on that.
    for (long i = 0; i < tree.Count(); ++i) {
        qozTreeItem* item = tree.Data(i);
        if (!item)
            continue;
        short h = item->QryItemHeight();
        short w = item->QryDecorationWd();
        // The need leaves out the margins, which layout adds once for the whole canvas. With 16
        // for the ancestors, 16 for the item's decoration, 20 for the icon and 51 for the label it
        // is 103.
        const long long need = ancestorsWd + w + item->QryIconWd() + item->QryMinLabelWd();
        out.push_back(
            {item, int(std::min<long long>(height, INT_MAX)), h, int(std::min<long long>(need, INT_MAX)), 0});
        // Row edges are inclusive, so a row of height 16 covers 17 pixels: the first three tops
        // are 0, 17 and 34. The sum is kept in a long long, and only the value stored in the row
        // is held at INT_MAX.
        height += h + 1;
        widest = std::max(widest, need);
        if (item->IsOpen() && item->HasChildren())
            layoutLevel(*item->GetSubTree(), ancestorsWd + w, height, widest, out);
    }
}

} // namespace

// ------------------------------------------------------------ row blocks

int qozTreeControl::RowBlocks::topOf(const Row& row, const Block& block)
{
    // A row's stored top is only true together with its block's shift. Tops have to be read
    // through here or operator[], since a toggle higher up moves a whole block by changing its
    // shift alone.
    return int(std::min<long long>(row.top + block.shift, INT_MAX));
}

qozTreeControl::Row qozTreeControl::RowBlocks::operator[](size_t index) const
{
    auto [b, at] = locate(index);
    Row row = blocks[b].rows[at];
    row.top = topOf(row, blocks[b]);
    return row;
}

// Finds the block and the place inside it for a row index. With starts of 0, 4 and 8, index 5 is
// place 1 of block 1. An index equal to count gives the last block and the place after its last
// row, which replace needs for a change at the end.
std::pair<size_t, size_t> qozTreeControl::RowBlocks::locate(size_t index) const
{
    if (blocks.empty())
        return {0, 0};
    size_t b = size_t(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin());
    b = b == 0 ? 0 : b - 1;
    return {b, index - starts[b]};
}

// Recomputes the first row index of the blocks from `fromBlock` on, and the total count. It has to
// run after each change in the number of rows, or locate would lead to wrong rows. `fromBlock` may
// equal the number of blocks, as when the last ones were cut away; then only the count is renewed.
void qozTreeControl::RowBlocks::restart(size_t fromBlock)
{
    // The blocks before `fromBlock` kept their places.
    starts.resize(blocks.size());
    if (fromBlock > blocks.size())
        fromBlock = 0;
    size_t first = fromBlock == 0 ? 0 : starts[fromBlock - 1] + blocks[fromBlock - 1].rows.size();
    for (size_t b = fromBlock; b < blocks.size(); ++b) {
        starts[b] = first;
        first += blocks[b].rows.size();
    }
    count = first;
}

void qozTreeControl::RowBlocks::assign(std::vector<Row>&& all)
{
    blocks.clear();
    // No block is ever made empty: an empty list of rows gives no block at all. The searches rely
    // on this, as they read the last row of a block without testing for one.
    for (size_t i = 0; i < all.size(); i += kBlockRows) {
        Block block;
        block.rows.assign(all.begin() + long(i), all.begin() + long(std::min(all.size(), i + kBlockRows)));
        for (const Row& r : block.rows)
            block.widest = std::max(block.widest, r.width);
        blocks.push_back(std::move(block));
    }
    restart(0);
}

// Puts `with` in the place of rows `from` up to but not including `to`, and moves what follows by
// `shift` pixels. The new rows must already carry their final tops; the shift is applied to the
// old rows from `to` on. The caller keeps rowOf in step.
void qozTreeControl::RowBlocks::replace(size_t from, size_t to, const std::vector<Row>& with, long long shift)
{
    if (blocks.empty()) {
        assign(std::vector<Row>(with));
        return;
    }
    from = std::min(from, count);
    to = std::clamp(to, from, count);
    auto [first, fromAt] = locate(from);
    auto [last, toAt] = locate(to);
    // Blocks after the last one touched take the shift as a single number, so a toggle near the
    // top of a long tree doesn't have to visit all the rows below it.
    for (size_t b = last + 1; b < blocks.size(); ++b)
        blocks[b].shift += shift;
    Block& home = blocks[first];
    // The change stays in one block while between 1 and 2 * kBlockRows rows remain in it. A block
    // that would become empty goes the longer way, where it is erased, and one that would become
    // too large is cut there.
    if (first == last && home.rows.size() - (toAt - fromAt) + with.size() <= 2 * kBlockRows &&
        home.rows.size() - (toAt - fromAt) + with.size() > 0) {
        // Within one block: its tops made whole, its rows after the change
        // moved, the new rows put in where the old ones were.
        for (size_t i = 0; i < home.rows.size(); ++i)
            home.rows[i].top = int(std::min<long long>(topOf(home.rows[i], home) + (i < toAt ? 0 : shift), INT_MAX));
        // The shift has just been added into the tops. It must be 0 before the new rows go in,
        // because their tops are already whole and would otherwise be moved a second time.
        home.shift = 0;
        home.rows.erase(home.rows.begin() + long(fromAt), home.rows.begin() + long(toAt));
        home.rows.insert(home.rows.begin() + long(fromAt), with.begin(), with.end());
        home.widest = 0;
        for (const Row& r : home.rows)
            home.widest = std::max(home.widest, r.width);
        restart(first);
        return;
    }
    // The blocks from the first to the last touched become one run: the rows
    // before `from`, the new rows, the rows from `to` on, moved.
    std::vector<Row> run;
    run.reserve(fromAt + with.size() + (blocks[last].rows.size() - toAt));
    for (size_t i = 0; i < fromAt; ++i) {
        Row r = blocks[first].rows[i];
        r.top = topOf(r, blocks[first]);
        run.push_back(r);
    }
    run.insert(run.end(), with.begin(), with.end());
    for (size_t i = toAt; i < blocks[last].rows.size(); ++i) {
        Row r = blocks[last].rows[i];
        r.top = int(std::min<long long>(topOf(r, blocks[last]) + shift, INT_MAX));
        run.push_back(r);
    }
    std::vector<Block> cut;
    // Cutting goes on only while more than two blocks' rows are left, which avoids tiny blocks at
    // the end: a run of 2.5 times kBlockRows becomes one block of kBlockRows and one of 1.5 times
    // that. An empty run gives no block.
    for (size_t i = 0; i < run.size();) {
        // A rest of up to two blocks' rows stays one block.
        size_t n = run.size() - i <= 2 * kBlockRows ? run.size() - i : kBlockRows;
        Block block;
        block.rows.assign(run.begin() + long(i), run.begin() + long(i + n));
        for (const Row& r : block.rows)
            block.widest = std::max(block.widest, r.width);
        cut.push_back(std::move(block));
        i += n;
    }
    // The touched blocks are taken out only now, since the run was copied from them and
    // blocks[last] had to stay readable until then.
    blocks.erase(blocks.begin() + long(first), blocks.begin() + long(last + 1));
    blocks.insert(blocks.begin() + long(first), std::make_move_iterator(cut.begin()),
                  std::make_move_iterator(cut.end()));
    restart(first);
}

void qozTreeControl::RowBlocks::renumber(unsigned long long step,
                                         std::unordered_map<const qozTreeItem*, unsigned long long>& keys)
{
    // Gives the rows the keys step, 2 * step, 3 * step and so on, and fills the map from item to
    // key anew. The gaps let spliceToggled number new rows between two old ones without touching
    // the keys of the others.
    keys.clear();
    unsigned long long key = 0;
    for (Block& block : blocks)
        for (Row& r : block.rows) {
            key += step;
            r.order = key;
            keys.emplace(r.item, key);
        }
}

// Keys rise from row to row across all blocks, so a binary search over the blocks' last keys and
// then one inside the block found give the first row whose key is not below `key`. The result is
// count when there is none.
size_t qozTreeControl::RowBlocks::lowerBoundOrder(unsigned long long key) const
{
    auto b = std::lower_bound(blocks.begin(), blocks.end(), key,
                              [](const Block& block, unsigned long long k) { return block.rows.back().order < k; });
    if (b == blocks.end())
        return count;
    auto r = std::lower_bound(b->rows.begin(), b->rows.end(), key,
                              [](const Row& row, unsigned long long k) { return row.order < k; });
    return starts[size_t(b - blocks.begin())] + size_t(r - b->rows.begin());
}

// Gives the first row whose bottom, or with byTop whose top, is at or below canvasY. With rows of
// height 16 the first covers 0 to 16: canvasY 16 finds row 0, and 17 finds row 1. With byTop, 16
// already finds row 1. The blocks are passed in order, then the one found is searched by halves.
size_t qozTreeControl::RowBlocks::firstReaching(int canvasY, bool byTop) const
{
    auto before = [&](const Row& r, const Block& block) {
        long long top = topOf(r, block);
        return (byTop ? top : top + r.height) < canvasY;
    };
    auto b = std::find_if(blocks.begin(), blocks.end(),
                          [&](const Block& block) { return !before(block.rows.back(), block); });
    if (b == blocks.end())
        return count;
    size_t lo = 0, hi = b->rows.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (before(b->rows[mid], *b))
            lo = mid + 1;
        else
            hi = mid;
    }
    return starts[size_t(b - blocks.begin())] + lo;
}

int qozTreeControl::RowBlocks::widest() const
{
    int widest = 0;
    for (const Block& block : blocks)
        widest = std::max(widest, block.widest);
    return widest;
}

// rowOf keeps an item's order key and not its row index. An index would go stale for all rows
// below an opened branch, while a key stays good until the rows are numbered again.
void qozTreeControl::renumberRows() { rows.renumber(kOrderStep, rowOf); }

// Brings the rows up to date after one item was opened or closed, without building the others
// again. False means that the rows do not look as expected and layout has to build them all. The
// checks that can fail stand before the first change to rows or rowOf, so a refusal leaves both as
// they were.
bool qozTreeControl::spliceToggled(const qozTreeItem* item)
{
    // An item without a row lies in a closed branch or in another tree:
    // no row here changes.
    if (rowOf.find(item) == rowOf.end())
        return true;
    const long index = placeOf(item);
    if (index < 0)
        return false;
    const size_t at = size_t(index);
    // The rows of the branch below the item, as it is now: none when it is
    // closed.
    std::vector<Row> branch;
    long long height = (long long)rows[at].top + rows[at].height + 1;
    const long long start = height;
    long long widest = 0;
    // The row holds the item without const, which asking for its subtree and laying it out needs.
    qozTreeItem* mutableItem = rows[at].item;
    if (mutableItem->IsOpen() && mutableItem->HasChildren()) {
        // The children's indent is the item's own decoration plus that of each ancestor, the same
        // sum that layoutLevel reaches on its way down from the root.
        int ancestorsWd = mutableItem->QryDecorationWd();
        for (qozTreeItem* up = mutableItem->GetParentItem(); up != nullptr; up = up->GetParentItem())
            ancestorsWd += up->QryDecorationWd();
        layoutLevel(*mutableItem->GetSubTree(), ancestorsWd, height, widest, branch);
    }
    // The rows below the item that belong to it: those of its descendants,
    // which follow it in a run (none when it was closed).
    size_t end = at + 1;
    auto below = [&](const qozTreeItem* other) {
        for (const qozTreeItem* up = other->GetParentItem(); up != nullptr; up = up->GetParentItem())
            if (up == item)
                return true;
        return false;
    };
    if (!branch.empty()) {
        // Opened: it had no rows below it.
        if (end < rows.size() && below(rows[end].item))
            return false;
    } else {
        const qozTree* sub = mutableItem->GetSubTree();
        // The subtree's count tells how many rows to take away, and the loop then checks that each
        // of them does lie below the item. A count reaching beyond the branch fails there and
        // leads to a full layout.
        const long count = sub != nullptr ? sub->Qty(1) : 0;
        end = std::min(rows.size(), at + 1 + size_t(count));
        for (size_t j = at + 1; j < end; ++j)
            if (!below(rows[j].item))
                return false;
    }
    // The shift is the height of the new rows less that of the old ones. Opening three rows of
    // height 16 gives 51 - 0 = 51, and closing them again 0 - 51 = -51. After the last row the
    // canvas height stands in for the next top.
    const long long oldEnd = end < rows.size() ? rows[end].top : (long long)canvasHeight;
    const long long shift = (height - start) - (oldEnd - start);
    // The closing branch's items leave the map while the indices still name the old rows; after
    // replace the same indices would name rows that stay.
    for (size_t j = at + 1; j < end; ++j)
        rowOf.erase(rows[j].item);
    // The new rows' keys share out the room between the item's and the
    // next row's; without room every row is numbered afresh.
    const unsigned long long from = rows[at].order;
    const unsigned long long to = end < rows.size() ? rows[end].order : from + 2 * kOrderStep;
    // With keys 100 and 200 on either side and three new rows the step is 100 / 4 = 25, giving
    // 125, 150 and 175. With 10 and 12 on either side and two new rows it is 2 / 3 = 0, so there
    // is no room.
    const unsigned long long step = (to - from) / (branch.size() + 1);
    for (size_t j = 0; j < branch.size(); ++j)
        branch[j].order = from + step * (j + 1);
    rows.replace(at + 1, end, branch, shift);
    // Renumbering waits until the new rows are in place, since it gives out keys by position and
    // fills rowOf for all rows, the new ones included.
    if (step == 0)
        renumberRows();
    else
        for (const Row& r : branch)
            rowOf.emplace(r.item, r.order);
    canvasHeight = int(std::min<long long>((long long)canvasHeight + shift, INT_MAX));
    // Closing may take the widest row away: the kept needs tell the new one.
    if (branch.empty()) {
        widest = rows.widest();
    } else {
        // Opening can only widen the canvas, so the former need, which is the canvas width without
        // the margins, is compared with the widest new row.
        widest = std::max<long long>(widest, (long long)canvasWidth - leftMargin - rightMargin);
    }
    canvasWidth = int(std::min<long long>(widest + leftMargin + rightMargin, INT_MAX));
    return true;
}

// Makes the rows match the tree's present shape, and costs one comparison when nothing has
// changed. The stamps are not tied to one tree, so a change elsewhere also leads here; when that
// was a single toggle, spliceToggled finds no row for the item and leaves the rows alone.
void qozTreeControl::layout()
{
    if (layoutStamp == TREE_ShapeStamp())
        return;
    // One item opened or closed since the last layout, the labels measured
    // as they were: only the rows below it change.
    if (layoutStamp != 0 && layoutStamp + 1 == TREE_ShapeStamp() && layoutLabelEpoch == TREE_LabelEpoch())
        if (const qozTreeItem* toggled = TREE_ToggledItem(TREE_ShapeStamp()))
            if (spliceToggled(toggled)) {
                // The stamp is taken over only after a successful splice. The label epoch needs no
                // update, since the splice was tried only because it had not changed.
                layoutStamp = TREE_ShapeStamp();
                return;
            }
    // The full build: rows first, then their keys, then the canvas size, and the stamps last, so
    // that the next call returns early only when all of it is in place.
    std::vector<Row> all;
    long long height = 0;
    long long widest = 0;
    layoutLevel(root, 0, height, widest, all);
    rows.assign(std::move(all));
    renumberRows();
    canvasHeight = int(std::min<long long>(height, INT_MAX));
    canvasWidth = int(std::min<long long>(widest + leftMargin + rightMargin, INT_MAX));
    layoutStamp = TREE_ShapeStamp();
    layoutLabelEpoch = TREE_LabelEpoch();
}

long qozTreeControl::RowCount()
{
    layout();
    return long(rows.size());
}

void qozTreeControl::CalcCanvasSize(int& width, int& height, int& rowHeight)
{
    layout();
    width = canvasWidth;
    height = canvasHeight;
    // The average height of a row, counting the one pixel by which inclusive edges exceed it:
    // three rows of height 16 make a canvas of 51 and a row height of 17. An empty tree answers 0
    // and avoids the division.
    rowHeight = rows.empty() ? 0 : int(canvasHeight / long(rows.size()));
}

bool qozTreeControl::_QryCanvasInfo(qozODCanvasInfo& info)
{
    int width = 0, height = 0, rowHeight = 0;
    CalcCanvasSize(width, height, rowHeight);
    // The owner-drawn control sizes its bars by its whole view; the frame the
    // platform draws inside it is added, so that the last row and the end of
    // the widest one can be scrolled wholly into the client area.
    qozRect view, client;
    if (SYS_GetBounds(GetSysObj(), view, 1) && GetClientBounds(client)) {
        width += (client.left - view.left) + (view.right - client.right);
        height += (client.top - view.top) + (view.bottom - client.bottom);
    }
    info.width = width;
    info.height = height;
    info.vStep = rowHeight;
    info.hStep = rowHeight;
    return true;
}

bool qozTreeControl::clientArea(qozRect& client) const
{
    return GetDialog() && GetClientBounds(client) && client.right >= client.left && client.bottom >= client.top;
}

// Turns a row's canvas place into client coordinates under the present scroll. It neither checks
// the index nor calls layout, so the caller must have done both.
qozTreeRowRect qozTreeControl::rowRect(long index, const qozRect& client) const
{
    qozTreeRowRect r;
    r.left = client.left - GetHScroll();
    r.right = client.right;
    // A canvas wider than the client area gives the row the full canvas width. With a client of 0
    // to 199, a canvas of 300 and a horizontal scroll of 50 the row runs from -50 to 249.
    // Otherwise it ends at the client's right edge.
    if (client.right - client.left + 1 < canvasWidth)
        r.right = r.left + canvasWidth - 1;
    r.top = client.top - GetVScroll() + rows[size_t(index)].top;
    r.bottom = r.top + rows[size_t(index)].height;
    return r;
}

long qozTreeControl::indexOf(const qozTreeItem* item)
{
    layout();
    return placeOf(item);
}

// Looks the item up without calling layout, because spliceToggled uses it from inside layout;
// indexOf is the form for use elsewhere. The item serves only as a key and is not dereferenced, so
// null simply answers -1.
long qozTreeControl::placeOf(const qozTreeItem* item) const
{
    auto it = rowOf.find(item);
    if (it == rowOf.end())
        return -1;
    const unsigned long long order = it->second;
    const size_t index = rows.lowerBoundOrder(order);
    return index < rows.size() && rows[index].item == item ? long(index) : -1;
}

long qozTreeControl::rowAtOrBelow(int canvasY) const
{
    // Rows are in canvas order; the first whose bottom reaches canvasY.
    return long(rows.firstReaching(canvasY, false));
}

// ------------------------------------------------------------ row questions

long qozTreeControl::GetItemNdx(const qozTreeItem* item)
{
    qozRect client;
    if (!clientArea(client))
        return -1;
    return indexOf(item);
}

long qozTreeControl::GetItemNdx(void* data) { return GetItemNdx(root.FindItem(data, 1, 0, 0)); }

qozTreeItem* qozTreeControl::GetNthItem(unsigned n, unsigned* passed)
{
    qozRect client;
    layout();
    if (!clientArea(client) || rows.empty())
        return nullptr;
    // An n beyond the last row answers the last one, and `passed` tells the index really used:
    // with 5 rows, n = 9 gives row 4.
    size_t index = std::min<size_t>(n, rows.size() - 1);
    if (passed)
        *passed = unsigned(index);
    return rows[index].item;
}

qozTreeItem* qozTreeControl::GetNextItem(const qozTreeItem* item)
{
    long index = GetItemNdx(item);
    if (index < 0 || index + 1 >= long(rows.size()))
        return nullptr;
    return rows[size_t(index + 1)].item;
}

qozTreeItem* qozTreeControl::GetPrevItem(const qozTreeItem* item)
{
    long index = GetItemNdx(item);
    if (index <= 0)
        return nullptr;
    return rows[size_t(index - 1)].item;
}

qozTreeItem* qozTreeControl::GetNextItem(void* data) { return GetNextItem(root.FindItem(data, 1, 0, 0)); }
qozTreeItem* qozTreeControl::GetPrevItem(void* data) { return GetPrevItem(root.FindItem(data, 1, 0, 0)); }

qozTreeItem* qozTreeControl::GetTopItem(short partial)
{
    qozRect client;
    layout();
    if (!clientArea(client) || rows.empty())
        return nullptr;
    // Rows whose top (with partial: bottom) lies at or below the client top.
    int y = GetVScroll();
    // With a scroll of 5 and rows at 0 and 17, row 0 still shows its lower part and is the partial
    // answer, while row 1 is the first whose top is in view.
    long index = partial ? rowAtOrBelow(y) : long(rows.firstReaching(y, true));
    return index < long(rows.size()) ? rows[size_t(index)].item : nullptr;
}

qozTreeItem* qozTreeControl::GetBottomItem(short partial)
{
    qozRect client;
    layout();
    if (!clientArea(client) || rows.empty())
        return nullptr;
    int viewBottom = GetVScroll() + (client.bottom - client.top);
    // The first row reaching below the client area ends the rows shown whole.
    long below = rowAtOrBelow(viewBottom + 1);
    if (partial && below < long(rows.size()))
        return rows[size_t(below)].item;
    long last = below - 1;
    // The row above the limit must also begin inside the view. A single row that starts above the
    // client top is not shown whole, and the answer is then null.
    return last >= 0 && rows[size_t(last)].top >= GetVScroll() ? rows[size_t(last)].item : nullptr;
}

bool qozTreeControl::GetItemBounds(const qozTreeItem* item, qozTreeRowRect& r)
{
    qozRect client;
    if (!clientArea(client))
        return false;
    long index = indexOf(item);
    if (index < 0)
        return false;
    r = rowRect(index, client);
    return true;
}

bool qozTreeControl::GetItemBounds(const qozTreeItem* item, qozRect& r)
{
    qozTreeRowRect wide;
    return GetItemBounds(item, wide) && wide.ToRect(r);
}

bool qozTreeControl::ItemIsVisible(const qozTreeItem* item, short partial)
{
    qozRect client;
    qozTreeRowRect r;
    if (!clientArea(client) || !GetItemBounds(item, r))
        return false;
    // A row wholly inside the client area counts as visible in any case; one that only overlaps it
    // counts when `partial` is set.
    if (r.top >= client.top && r.bottom <= client.bottom)
        return true;
    if (r.bottom >= client.top && r.top <= client.bottom)
        return partial != 0;
    return false;
}

bool qozTreeControl::ItemIsVisible(void* data, short partial)
{
    return ItemIsVisible(root.FindItem(data, 1, 0, 0), partial);
}

bool qozTreeControl::SetTopItem(qozTreeItem* item)
{
    qozRect client;
    qozTreeRowRect r;
    if (!clientArea(client) || !GetItemBounds(item, r))
        return false;
    // r.top already includes the present scroll, so its distance from the client top is what has
    // to be added: with a scroll of 34, a client top of 0 and a row at 17 the new scroll is 51.
    SetVScroll(GetVScroll() + r.top - client.top);
    return true;
}

bool qozTreeControl::SetBottomItem(qozTreeItem* item)
{
    qozRect client;
    qozTreeRowRect r;
    if (!clientArea(client) || !GetItemBounds(item, r))
        return false;
    SetVScroll(GetVScroll() + r.bottom - client.bottom);
    return true;
}

qozTreeItem* qozTreeControl::GetItemFromPoint(const qozPoint& given, qozRect* rowRectOut, short screen)
{
    qozRect client;
    layout();
    if (!clientArea(client) || rows.empty())
        return nullptr;
    qozPoint p = given;
    // The point is a screen position when `screen` is set and a client position otherwise. The
    // conversion works on a copy, so the caller's point keeps its coordinates.
    if (screen) {
        qozDialog* dialog = GetDialog();
        if (!dialog || !dialog->ScreenToClient(p))
            return nullptr;
    }
    if (p.y < client.top || p.y > client.bottom)
        return nullptr;
    int canvasY = p.y - client.top + GetVScroll();
    long index = rowAtOrBelow(canvasY);
    if (index >= long(rows.size()) || rows[size_t(index)].top > canvasY)
        return nullptr;
    qozTreeRowRect r = rowRect(index, client);
    if (p.x < r.left || p.x > r.right)
        return nullptr;
    // A caller that wants the rectangle gets no item when the rectangle can't be expressed in
    // shorts, so a returned item always comes with a filled rectangle.
    if (rowRectOut && !r.ToRect(*rowRectOut))
        return nullptr;
    return rows[size_t(index)].item;
}

// ------------------------------------------------------------ zones

qozTreeControl::Zones qozTreeControl::CalcItemZoneRects(const qozTreeItem& item, const qozRect& row) const
{
    Zones z;
    short w = item.QryDecorationWd();
    short d = item.GetDepth();
    short i = item.QryIconWd();
    short x = row.left;
    // Each call takes the next `width` pixels and moves x on, so the order of the calls is the
    // order of the zones on screen. A width of 0 gives a right edge one less than the left, which
    // ZoneOf treats as no zone.
    auto span = [&](short width) {
        qozRect r{x, row.top, short(x + width - 1), row.bottom};
        x = short(x + width);
        return r;
    };
    // With a row starting at 0, a left margin of 10, depth 2, a decoration of 16 and an icon of
    // 20, the zones are 0 to 9, 10 to 41, 42 to 57 and 58 to 77, and the label starts at 78.
    z.lmargin = span(leftMargin);
    z.branches = span(short(d * w));
    z.box = span(w);
    z.icon = span(i);
    z.label = {x, row.top, short(row.right - rightMargin), row.bottom};
    z.rmargin = {short(row.right - rightMargin + 1), row.top, row.right, row.bottom};
    return z;
}

// Goes by x alone, as the caller has already found the row. The label is the answer when no other
// zone holds the point, so the zone returned is always one of the six.
unsigned qozTreeControl::ZoneOf(const Zones& z, qozPoint p, qozRect& zone) const
{
    auto in = [&](const qozRect& r) { return r.right >= r.left && p.x >= r.left && p.x <= r.right; };
    if (in(z.lmargin)) {
        zone = z.lmargin;
        return TREE_ZONE_LMARGIN;
    }
    if (in(z.branches)) {
        zone = z.branches;
        return TREE_ZONE_BRANCHES;
    }
    if (in(z.box)) {
        zone = z.box;
        return TREE_ZONE_BOX;
    }
    // The right margin is measured from the row's right end and can overlap the icon in a narrow
    // row, so it is tested before the icon and wins there.
    if (in(z.rmargin)) {
        zone = z.rmargin;
        return TREE_ZONE_RMARGIN;
    }
    if (in(z.icon)) {
        zone = z.icon;
        return TREE_ZONE_ICON;
    }
    zone = z.label;
    return TREE_ZONE_LABEL;
}

// ------------------------------------------------------------ events

void qozTreeControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT)
        UpdateScrollBars(1);
    qozOwnerDrawControl::_HandleEvent(dialog, event);
}

// ------------------------------------------------------------ painting

void qozTreeControl::_OnPaint(qozDialog*, qozEventOwnerDraw& event)
{
    // Marked as handled before the checks below, so that this also holds when there is no port or
    // client area to paint.
    event.SetHandled();
    qozRect client;
    layout();
    host::Port* p = port();
    if (!p || !clientArea(client))
        return;
    host::Rect savedClip = p->clip();
    host::RGB16 savedBack = p->backColor();
    host::Rect area{client.left, client.top, client.right + 1, client.bottom + 1};
    // Drawing is limited to the part of the client area that was already open for painting; a row
    // partly outside the view would otherwise run over its surroundings. The old clip and back
    // colour are put back at the end, because the port is shared with other drawing.
    p->setClip(savedClip.intersect(area));
    RGB8 bg = GetBGrnd();
    p->setBackColor({G2D_To16(bg.red), G2D_To16(bg.green), G2D_To16(bg.blue)});
    if (event.erase)
        p->eraseRect(area);
    // The rows that reach the client area, and no others.
    for (long i = rowAtOrBelow(GetVScroll()); i < long(rows.size()); ++i) {
        qozTreeRowRect r = rowRect(i, client);
        // Rows lie in canvas order, so the first one that starts below the client area ends the
        // loop.
        if (r.top > client.bottom)
            break;
        qozRect row;
        // The sides are held within 30000 so that a very wide canvas still gives a rectangle of
        // shorts.
        if (!qozTreeRowRect{std::max(r.left, -30000), r.top, std::min(r.right, 30000), r.bottom}.ToRect(row))
            continue;
        rows[size_t(i)].item->OnDraw(leftMargin, rightMargin, row.left, row.top, row.right, row.bottom, 0);
    }
    p->setBackColor(savedBack);
    p->setClip(savedClip);
}

// Invalidates one row with a border of one pixel, cut to the client area with a pixel to spare. A
// row out of view, or an index of -1 from a lookup that found nothing, is ignored, so callers can
// pass the result of indexOf directly.
void qozTreeControl::repaintRow(long index, short erase)
{
    qozRect client;
    if (index < 0 || index >= long(rows.size()) || !clientArea(client))
        return;
    qozTreeRowRect r = rowRect(index, client);
    if (r.bottom < client.top - 1 || r.top > client.bottom + 1)
        return;
    qozRect row{short(std::max(r.left - 1, int(client.left))), short(std::max(r.top - 1, int(client.top) - 1)),
                short(std::min(r.right + 1, int(client.right) + 1)), short(std::min(r.bottom + 1, int(client.bottom) + 1))};
    InvalidateRect(row, erase);
}

void qozTreeControl::changedShape(short erase)
{
    UpdateScrollBars(1);
    InvalidateRect(erase);
}

// ------------------------------------------------------------ selection

qozTreeItem* qozTreeControl::GetCurSelect()
{
    layout();
    if (root.SelectedCount() == 0)
        return nullptr;
    // The tree's only selected item, when it is the one selected here last.
    if (lastSelected && root.SelectedCount() == 1 && rowOf.count(lastSelected) && lastSelected->IsSelected())
        return lastSelected;
    // Otherwise the first selected row from the top is the answer. A selected item inside a closed
    // branch has no row and is not found, so the result can be null although the selected count is
    // above 0.
    for (size_t i = 0; i < rows.size(); ++i)
        if (qozTreeItem* item = rows[i].item; item->IsSelected())
            return item;
    return nullptr;
}

// Selects an item that has a row. Null, an item without a row and one already selected answer
// false, and in that last case the other selections stay as they are even with clearOthers.
bool qozTreeControl::SelectThisItem(qozTreeItem* item, bool clearOthers, qozRect rowRectIn, bool notify)
{
    long index = indexOf(item);
    if (!item || index < 0 || item->IsSelected())
        return false;
    (void)rowRectIn;
    // A running edit puts its text into the item that GetCurSelect answers, so it must end before
    // the selection moves, or the text would go to the newly selected item.
    EndInPlaceEdit(1);
    if (clearOthers) {
        if (lastSelected && root.SelectedCount() == 1 && rowOf.count(lastSelected) && lastSelected->IsSelected()) {
            lastSelected->SetSelected(0);
            repaintRow(indexOf(lastSelected), 1);
        } else {
            qozList cleared;
            root.ClrSelect(&cleared, 0);
            for (long i = 0; i < cleared.Count(); ++i) {
                long row = indexOf(static_cast<qozTreeItem*>(cleared.Data(i)));
                if (row < 0)
                    break;
                repaintRow(row, 1);
            }
        }
    }
    item->SetSelected(1);
    lastSelected = item;
    qozDialog* dialog = GetDialog();
    // The dialog hears of the change after the item and lastSelected are set, so its handler
    // already sees the new selection when it asks for it.
    if (notify && dialog) {
        qozEventTreeSelChange event(this, item);
        dialog->DispatchEvent(GetId(), event);
    }
    // The row is looked up again because the handler may have opened, closed or removed rows in
    // the meantime; repaintRow ignores an item that no longer has one.
    repaintRow(indexOf(item), 1);
    return true;
}

bool qozTreeControl::SetCurSelect(qozTreeItem* item, bool clearOthers)
{
    return SelectThisItem(item, clearOthers, qozRect{}, false);
}

bool qozTreeControl::SetCurSelect(void* data) { return SetCurSelect(root.FindItem(data, 1, 1, 0), true); }

// An index outside the rows does nothing, which lets the key handling pass index - 1 or index + 1
// unchecked. The sign of `scroll` picks the edge at which a row not wholly in view appears:
// negative the top, otherwise the bottom. An already selected row is still scrolled into view.
void qozTreeControl::selectRow(long index, int scroll)
{
    if (index < 0 || index >= long(rows.size()))
        return;
    qozTreeItem* item = rows[size_t(index)].item;
    SelectThisItem(item, true, qozRect{}, true);
    if (!ItemIsVisible(item, 0)) {
        if (scroll < 0)
            SetTopItem(item);
        else
            SetBottomItem(item);
    }
}

// Carries out the notify bits in `flags` and tells whether there were any; the zone bits in the
// same word are passed over. The bits are independent and several can be set at once.
bool qozTreeControl::HandleNotifyFlags(qozTreeNotifyFlags flags, qozTreeItem*& item, const qozRect& row)
{
    bool done = false;
    if (flags & TREE_NOTIFY_SHAPE_CHANGED) {
        UpdateScrollBars(1);
        done = true;
    }
    if (flags & TREE_NOTIFY_REPAINT_TAGGED) {
        layout();
        for (long i = 0; i < long(rows.size()); ++i)
            if (rows[size_t(i)].item->QryStyle(TREE_STYLE_TAGGED, 1)) {
                // The tag is cleared as the row is repainted, so one tagging causes one repaint.
                rows[size_t(i)].item->ClrStyle(TREE_STYLE_TAGGED);
                repaintRow(i, 1);
            }
        done = true;
    }
    if (flags & TREE_NOTIFY_REPAINT_ROW) {
        InvalidateRect({short(row.left - 1), short(row.top - 1), short(row.right + 1), short(row.bottom + 1)}, 1);
        done = true;
    }
    if (flags & TREE_NOTIFY_REPAINT_ALL) {
        InvalidateRect(1);
        done = true;
    }
    // Deletion comes last, after the steps that may still use the rows. The item leaves its tree
    // before it is deleted, and the caller's pointer is set to null through the reference so that
    // it can't be used afterwards.
    if ((flags & TREE_NOTIFY_DELETE_ITEM) && item) {
        Remove(item);
        delete item;
        item = nullptr;
        changedShape(1);
        done = true;
    }
    return done;
}

// ------------------------------------------------------------ mouse

void qozTreeControl::boxMenu(qozTreeItem& item, const qozPoint& screen)
{
    auto menu = TREE_Hooks().boxMenu;
    if (!menu)
        return;
    // `labels` only points into these strings, so they have to live until the menu call has
    // returned.
    std::string texts[6];
    const char* labels[6];
    for (int i = 0; i < 6; ++i) {
        texts[i] = ISTR_Text(kBoxMenuStrings[i]);
        labels[i] = texts[i].c_str();
    }
    bool enabled[6] = {!item.IsOpen(), item.IsOpen(), true, true, true, true};
    short choice = menu(GetDialog(), screen, labels, enabled);
    bool changed = false;
    short c = 0;
    switch (choice) {
    // Choices 1 and 2 open and close the item alone, 3 and 4 its whole branch, 5 and 6 all
    // branches of the tree. Another answer, such as 0, changes nothing and repaints nothing.
    case 1: item.OpenSubTree(1, 0, &c); break;
    case 2: item.OpenSubTree(0, 0, &c); break;
    case 3: item.OpenSubTree(1, 1, &c); break;
    case 4: item.OpenSubTree(0, 1, &c); break;
    case 5: changed = root.OpenSubTrees(1, 1); break;
    case 6: changed = root.OpenSubTrees(0, 1); break;
    default: break;
    }
    if (changed || c) {
        qozTreeItem* none = nullptr;
        HandleNotifyFlags(TREE_NOTIFY_SHAPE_CHANGED, none, qozRect{});
        InvalidateRect(1);
    }
}

// Ends a running edit, finds the row and zone under the pointer, lets the item react and then
// applies the control's own action. `flags` starts as the zone's bit, and the notify bits joined
// to it are carried out by HandleNotifyFlags at the end.
void qozTreeControl::_OnMouseBtn(qozDialog*, qozEvent& event)
{
    unsigned m = event.modifiers;
    bool primary = (m & EVTMOD_LBUTTON_DOWN) != 0;
    bool secondary = (m & EVTMOD_SECONDARY_DOWN) != 0;
    if (primary || secondary)
        EndInPlaceEdit(1);
    qozRect row;
    qozPoint p = event.position;
    // The row is looked up with the screen position, and p is turned into client coordinates only
    // afterwards. The other order would convert the point twice. event.position stays in screen
    // coordinates for the menus.
    qozTreeItem* item = GetItemFromPoint(p, &row, 1);
    if (!item)
        return;
    qozDialog* dialog = GetDialog();
    if (dialog)
        dialog->ScreenToClient(p);
    Zones zones = CalcItemZoneRects(*item, row);
    qozRect zone;
    qozTreeNotifyFlags flags = ZoneOf(zones, p, zone);
    bool onBox = (flags & TREE_ZONE_BOX) != 0;

    if (m & 0x400) {
        if (!item->OnDblClick(flags, p, zone)) {
            if (!onBox)
                return;
            event.SetHandled();
            if (item->HasChildren()) {
                short changed = 0;
                // Passes on the item's present state with the recursive argument set: an open item
                // has its whole branch opened, and a closed one has it closed.
                item->OpenSubTree(item->IsOpen() ? 1 : 0, 1, &changed);
                if (changed) {
                    flags |= TREE_NOTIFY_SHAPE_CHANGED;
                    HandleNotifyFlags(flags, item, row);
                    InvalidateRect(1);
                }
            }
            return;
        }
        HandleNotifyFlags(flags, item, row);
        return;
    }
    if ((m & 0x800) || (primary && secondary))
        return;
    short shift = event.ShiftDown() ? 1 : 0;
    short ctrl = event.CtrlDown() ? 1 : 0;
    if (primary) {
        item->OnLMouseBtn(flags, p, shift, ctrl, zone);
        // A top-level item without children that also hides its leaf box shows nothing to press in
        // the box zone, so a click there is treated as a click on the row and can select it.
        bool topLeafWithoutBox = !item->GetParentItem() && !item->HasChildren() && item->QryStyle(TREE_STYLE_NO_LEAF_BOX);
        if (onBox && !topLeafWithoutBox) {
            item->OpenSubTree(item->IsOpen() ? 0 : 1, 0, nullptr);
            flags |= TREE_NOTIFY_SHAPE_CHANGED;
            InvalidateRect(1);
            event.SetHandled();
        }
        // A click that opened or closed a branch does not also select the item.
        if (!(flags & TREE_NOTIFY_SHAPE_CHANGED) && item->QrySelect(flags, p, zone)) {
            // Read before the selection is made, since the item is selected afterwards in any
            // case. Thus the first click only selects, and a later one on the selected row can
            // start the rename.
            bool wasSelected = item->IsSelected() != 0;
            SelectThisItem(item, true, row, true);
            event.SetHandled();
            if (wasSelected && item->QryAllowEdit(zone))
                BeginInPlaceEdit(1);
        }
    } else if (secondary) {
        item->OnRMouseBtn(flags, p, shift, ctrl, zone);
        if (onBox && item->HasChildren()) {
            boxMenu(*item, event.position);
            event.SetHandled();
        } else if (onBox) {
            event.SetHandled();
        } else if (item->QryPopup(flags, p, zone)) {
            // The row is selected before its popup opens, so commands that work on the current
            // selection meet the item that was clicked.
            SelectThisItem(item, true, row, true);
            item->OnPopup(flags, event.position.x, event.position.y);
            event.SetHandled();
        }
    } else {
        return;
    }
    HandleNotifyFlags(flags, item, row);
}

void qozTreeControl::_OnMouseMove(qozDialog*, qozEvent& event)
{
    if (event.modifiers & EVTMOD_SETCURSOR) {
        SYS_SetCursor(0);
        event.SetHandled();
    }
}

// Scrolls by one row in either direction. One way, the row above the last whole one becomes the
// bottom row: with row 9 at the bottom, row 8 takes its place. The other way, the row after the
// top one moves to the top. With no whole row in view the lookup gives -1 and nothing scrolls.
void qozTreeControl::_OnMouseWheel(qozDialog*, qozEvent& event)
{
    qozRect client;
    layout();
    if (!clientArea(client) || rows.empty())
        return;
    if (event.modifiers & 0x4000) {
        long bottom = indexOf(GetBottomItem(0));
        if (bottom > 0)
            SetBottomItem(rows[size_t(bottom - 1)].item);
        event.SetHandled();
    } else if (event.modifiers & 0x8000) {
        long top = indexOf(GetTopItem(0));
        if (top >= 0 && top + 1 < long(rows.size()))
            SetTopItem(rows[size_t(top + 1)].item);
        event.SetHandled();
    }
}

// ------------------------------------------------------------ keys

void qozTreeControl::_OnKeyDown(qozDialog*, qozEvent& event)
{
    // A `return` in the switch leaves the key unhandled for others to use, while a `break` reaches
    // SetHandled at the end. With no selection index is -1, so the down key's index + 1 selects
    // the first row.
    auto key = static_cast<unsigned char>(event.key);
    bool ctrl = event.CtrlDown();
    bool shift = event.ShiftDown();
    layout();
    qozTreeItem* current = GetCurSelect();
    long index = current ? indexOf(current) : -1;
    auto openClose = [&](qozTreeItem& item, short open, short recursive) {
        short changed = 0;
        item.OpenSubTree(open, recursive, &changed);
        if (changed)
            changedShape(1);
    };
    switch (key) {
    case TREE_KEY_LEFT:
        if (ctrl || shift)
            return;
        if (current) {
            if (current->HasChildren() && current->IsOpen())
                openClose(*current, 0, 0);
            else if (qozTreeItem* parent = current->GetParentItem())
                selectRow(indexOf(parent), -1);
        }
        break;
    case TREE_KEY_RIGHT:
        if (ctrl || shift)
            return;
        if (current && current->HasChildren()) {
            if (!current->IsOpen())
                openClose(*current, 1, 0);
            else
                selectRow(index + 1, 1);
        }
        break;
    case TREE_KEY_UP:
    case TREE_KEY_DOWN:
        if (shift)
            return;
        if (!ctrl) {
            if (key == TREE_KEY_UP)
                selectRow(index < 0 ? 0 : index - 1, -1);
            else
                selectRow(index + 1, 1);
        }
        break;
    case TREE_KEY_PAGEUP:
    case TREE_KEY_PAGEDOWN: {
        if (ctrl || shift)
            return;
        bool up = key == TREE_KEY_PAGEUP;
        qozTreeItem* edge = up ? GetTopItem(0) : GetBottomItem(0);
        if (!edge)
            break;
        // The first press goes to the edge of the view and the next one turns the page. With rows
        // 0 to 9 shown whole and row 9 selected, page down puts row 9 at the top and selects the
        // new last row, 18.
        if (current != edge) {
            selectRow(indexOf(edge), up ? -1 : 1);
        } else {
            // A page on: the edge row goes to the other side of the view.
            if (up)
                SetBottomItem(edge);
            else
                SetTopItem(edge);
            qozTreeItem* next = up ? GetTopItem(0) : GetBottomItem(0);
            selectRow(indexOf(next), up ? -1 : 1);
        }
        break;
    }
    case TREE_KEY_HOME:
    case TREE_KEY_END:
        if (ctrl || shift)
            return;
        // In an empty tree the end key gives -1 and the home key 0, and selectRow ignores both.
        selectRow(key == TREE_KEY_HOME ? 0 : long(rows.size()) - 1, key == TREE_KEY_HOME ? -1 : 1);
        break;
    case '+':
    case '-':
        if (current)
            openClose(*current, key == '+' ? 1 : 0, ctrl ? 1 : 0);
        break;
    case 13: {
        // Return renames the selected row where its item allows it.
        qozRect row;
        if (!current || ctrl || shift || !GetItemBounds(current, row))
            return;
        qozRect zone = CalcItemZoneRects(*current, row).label;
        // The key counts as handled only when the edit really begins; an item that refuses it
        // leaves Return to others.
        if (!current->QryAllowEdit(zone) || !BeginInPlaceEdit(0))
            return;
        break;
    }
    default: return;
    }
    event.SetHandled();
}

// ------------------------------------------------------------ tooltips

const char* qozTreeControl::_GetToolTipTxt(short x, short y)
{
    // The position is a screen point. The item's own text comes first; a standard text is built
    // only for the box of an item with children and for the label, and the other zones have none.
    qozRect row;
    qozTreeItem* item = GetItemFromPoint(x, y, &row, 1);
    if (!item) {
        SetToolTipId(0);
        _DeleteToolTipTxt();
        return nullptr;
    }
    // The id is the row index plus 1, which leaves 0 free to mean that no row is under the
    // pointer: row 0 has id 1.
    SetToolTipId(unsigned(indexOf(item) + 1));
    qozPoint p{x, y};
    qozDialog* dialog = GetDialog();
    if (!dialog || !dialog->ScreenToClient(p))
        return nullptr;
    Zones zones = CalcItemZoneRects(*item, row);
    qozRect zone;
    qozTreeNotifyFlags flags = ZoneOf(zones, p, zone);
    if (const char* own = item->GetToolTipTxt(flags, zone, p))
        return own;
    std::string text;
    if ((flags & TREE_ZONE_BOX) && item->HasChildren()) {
        text = ISTR_Text(item->IsOpen() ? kToolTipOpen : kToolTipClosed) + " / " + ISTR_Text(kToolTipHow);
    } else if (flags & TREE_ZONE_LABEL) {
        if (item->IsSelected())
            text = ISTR_Text(kToolTipRename);
        if (!text.empty())
            text += " / ";
        text += ISTR_Text(kToolTipHow);
    } else {
        return nullptr;
    }
    if (text.size() > kToolTipMax)
        text.resize(kToolTipMax);
    // Kept in a member because the returned pointer must stay good after this call. It points to
    // the text of the latest tip only, as the next one overwrites it.
    toolTipScratch = text;
    qozControl::_SetToolTipTxt(toolTipScratch.c_str(), GetToolTipId());
    return toolTipScratch.c_str();
}

// ------------------------------------------------------------ renaming

bool qozTreeControl::_ipeGetBounds(qozRect& bounds)
{
    qozTreeItem* item = GetCurSelect();
    qozRect row, client;
    if (!item || !GetItemBounds(item, row) || !GetClientBounds(client))
        return false;
    Zones zones = CalcItemZoneRects(*item, row);
    // The edit field sits 5 pixels inside the label zone and ends before the client's right edge,
    // even if the row runs on. A label of 78 to 299 in a client ending at 199 gives 83 to 198.
    // When nothing is left between the edges the answer is false.
    bounds = zones.label;
    bounds.left = short(bounds.left + 5);
    bounds.top = short(bounds.top + 5);
    bounds.right = short(std::min<int>(bounds.right - 5, client.right - 1));
    bounds.bottom = short(bounds.bottom - 5);
    return bounds.right > bounds.left && bounds.bottom > bounds.top;
}

short qozTreeControl::_ipeGetMaxText()
{
    qozTreeItem* item = GetCurSelect();
    return item ? item->QryMaxLabel() : 0;
}

const char* qozTreeControl::_ipeGetText(char* buffer, short size)
{
    qozTreeItem* item = GetCurSelect();
    if (!item || !buffer || size <= 0)
        return nullptr;
    // The size of the buffer goes along so that the label is limited to it. The item is then told
    // of the edit with the same text that the field will show.
    item->GetLabel(buffer, unsigned(size));
    item->NotifyEditBegin(buffer);
    return buffer;
}

void qozTreeControl::_NotifyEditBegin()
{
    if (qozTreeItem* item = GetCurSelect())
        item->NotifyEditBegin(item->GetLabel());
}

bool qozTreeControl::_ipeSetText(char* text)
{
    // The text goes to the item selected at this moment, not to one remembered from the start of
    // the edit. This is why Reset and SelectThisItem end the edit before they touch the selection.
    qozTreeItem* item = GetCurSelect();
    return item && item->DoEditApply(text) != 0;
}

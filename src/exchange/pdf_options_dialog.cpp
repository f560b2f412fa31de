// The PDF options dialog.
#include "exchange/pdf_options_dialog.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <list>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "entities/core/layers.h"
#include "exchange/import_export_dialog.h"
#include "platform/controls.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"
#include "ui/tree_control.h"
#include "ui/tree_model.h"

namespace {

constexpr const char* kSource = "dialogs/PDFOptions";
constexpr unsigned kUserLayers = 2;
constexpr unsigned kTitleSection = 5901;
constexpr unsigned kPagesText = 5489, kAddFileText = 5490, kAttachText = 5492, kRemoveText = 5493;
constexpr unsigned kSizeText = 5664, kStandardText = 5665, kCustomText = 5666, kAutofitText = 5667;
constexpr unsigned kToAllText = 5668, kWidthText = 5669, kHeightText = 5670, kMarginsText = 5685;
constexpr unsigned kTopText = 5686, kBottomText = 5687, kLeftText = 5688, kRightText = 5689;
constexpr unsigned kAllText = 5690, kNoneText = 5691, kInvertText = 5692;
constexpr unsigned kOnlyPageText = 5707, kOnlyPageTitle = 5708, kConvertedText = 5710;
constexpr unsigned kSaveText = 5718, kRoomPage = 5846, kRoomWidth = 5847, kRoomHeight = 5848;
constexpr unsigned kRoomIntro = 5849, kCheckTitle = 5850, kOkText = 128, kCancelText = 129;
constexpr short kPageSizesFile = 31;
constexpr unsigned kRightAligned = 4, kDefaultButton = 1;

// The number fields in record order: width, height, top, bottom, left,
// right.
constexpr unsigned kFieldIds[6] = {qozPDFOptionsDlgC::kWidth, qozPDFOptionsDlgC::kHeight,
                                   qozPDFOptionsDlgC::kTop,   qozPDFOptionsDlgC::kBottom,
                                   qozPDFOptionsDlgC::kLeft,  qozPDFOptionsDlgC::kRight};
// Gives a pointer into the record itself, so writing through it changes the page. The order is
// that of kFieldIds and of the fields array; the loops over 0 to 5 pair a control with its value
// by position alone, so a change to one list must be made in all three. k is not checked and must
// lie in 0 to 5.
double* fieldOf(PageSize& r, int k)
{
    double* all[6] = {&r.width, &r.height, &r.top, &r.bottom, &r.left, &r.right};
    return all[k];
}

// Asks the layer list afresh on each call, so layers added meanwhile are included. The walk ends
// at either LAYER_None or 0, and without a layer list the result is empty, which leaves the tree
// without rows and new pages with an empty set.
std::vector<uint16_t> userLayers()
{
    std::vector<uint16_t> out;
    if (layerlist == nullptr) return out;
    for (uint16_t id = layerlist->FindFirst(kUserLayers, 1, 0); id != LAYER_None && id != 0;
         id = layerlist->FindNext(id, kUserLayers, 1, 0))
        out.push_back(id);
    return out;
}

std::set<unsigned short> everyUserLayer()
{
    std::set<unsigned short> out;
    for (uint16_t id : userLayers())
        out.insert(id);
    return out;
}

// A row carries its layer id as the pointer value itself: id 7 becomes the pointer value 7, and
// layerOf turns it back into 7. Nothing is stored at that address, so the pointer must never be
// dereferenced or freed.
const void* dataOf(unsigned short id)
{
    return reinterpret_cast<const void*>(uintptr_t(id));
}
unsigned short layerOf(const qozTreeItem* row)
{
    return static_cast<unsigned short>(uintptr_t(row->GetItemData()));
}

// Every row of the tree, depth first, open or not.
template <class F> void forEachRow(qozTree* level, F&& f)
{
    // A row without a branch may hand in a null level, which ends the recursion here. A row is
    // visited before its sub-rows, so a caller that passes row->GetSubTree() reaches all
    // descendants but not the row itself.
    if (level == nullptr) return;
    for (long i = 0; i < level->Count(); ++i) {
        qozTreeItem* row = level->Data(i);
        if (row == nullptr) continue;
        f(row);
        forEachRow(row->GetSubTree(), f);
    }
}

// The conversion factor of a length from one unit to another.
double unitFactor(int from, int to)
{
    // The row is the unit converted from, the column the unit converted to, both in the order
    // points, inches, millimeters. From 2 to 1 the factor is InchPerMillimeter, so 210 mm becomes
    // about 8.27 in. The diagonal is 1, and a unit outside 0 to 2 also yields 1, which leaves the
    // length as it is.
    static constexpr double table[3][3] = {
        {1, InchPerPdfPoint, MillimeterPerPdfPoints},
        {PdfPointsPerInch, 1, MillimeterPerInch},
        {PdfPointsPerMillimeter, InchPerMillimeter, 1},
    };
    if (from < 0 || from > 2 || to < 0 || to > 2) return 1;
    return table[from][to];
}

} // namespace

// Looks up the section `name` of the page sizes file. 210 and 297 are handed over as the fallback
// values, so a section that lacks an entry is not reported as a failure; false means that a width
// or height of zero or less was read. Both outputs are written in either case. evtDD_Sizes takes
// them as millimeters.
bool PDF_StandardSize(const char* iniPath, const char* name, double& width, double& height)
{
    const IniFile ini(iniPath != nullptr ? iniPath : "", false);
    width = ini.GetDFLOAT(name, "width", 210);
    height = ini.GetDFLOAT(name, "height", 297);
    return width > 0 && height > 0;
}

// The record that addPage gives a page until SetPageSizes or the user changes it. As it is
// autofitted, the checks on OK pass over its width and height while that mode lasts.
PageSize PDF_NewPageSize()
{
    PageSize r;
    r.width = r.height = 195;
    r.autofit = true;
    return r;
}

const char* qozPDFOptionsDlgC::_QueryIniFolderFile(char* buffer, long size)
{
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid and later calls cost nothing. The buffer is optional and is filled only if the path
    // and its terminating zero fit: a path of 20 characters needs a size of at least 21, otherwise
    // the buffer is left untouched.
    static const std::string path = FILE_BuildIniFile(2, kPageSizesFile);
    if (buffer != nullptr && size > long(path.size())) std::memcpy(buffer, path.c_str(), path.size() + 1);
    return path.c_str();
}

qozPDFOptionsDlgC::qozPDFOptionsDlgC(qozDialog* parent, const char* title, unsigned objectFlags,
                                     unsigned dialogFlags)
    : qozDialog(parent, kDialogId, title, {300, 131, 1001, 575}, dialogFlags, objectFlags,
                ISTR_Text(kTitleSection).c_str())
{
    auto text = [](unsigned n) { return ISTR_Text(n); };
    AddControl(new qozGroupControl(this, kPagesGroup, 0, text(kPagesText).c_str(), {10, 5, 695, 306}));
    pagesList = new qozListControl(this, kPagesList, 0, {20, 26, 115, 267});
    AddControl(pagesList);
    tree = new qozTreeControl(this, kLayerTree, 0, {120, 26, 381, 267});
    tree->SetLeftMargin(25);
    AddControl(tree);
    AddControl(new qozPushBtnControl(this, kAddPage, 0, "+", {20, 272, 65, 292}));
    AddControl(new qozPushBtnControl(this, kDeletePage, 0, "-", {70, 272, 115, 292}));
    AddControl(new qozPushBtnControl(this, kSelectAll, 0, text(kAllText).c_str(), {130, 272, 205, 292}));
    AddControl(new qozPushBtnControl(this, kCleanAll, 0, text(kNoneText).c_str(), {210, 272, 290, 292}));
    AddControl(new qozPushBtnControl(this, kInvert, 0, text(kInvertText).c_str(), {295, 272, 370, 292}));
    AddControl(new qozGroupControl(this, kSizeGroup, 0, text(kSizeText).c_str(), {400, 20, 676, 151}));
    standardButton =
        new qozRadioBtnControl(this, kStandard, 0, text(kStandardText).c_str(), {410, 40, 501, 61});
    AddControl(standardButton);
    customButton = new qozRadioBtnControl(this, kCustom, 0, text(kCustomText).c_str(), {410, 80, 496, 99});
    AddControl(customButton);
    sizes = new qozDropDownControl(this, kSizes, 0, {505, 40, 671, 340});
    AddControl(sizes);
    autofitButton =
        new qozRadioBtnControl(this, kAutofit, 0, text(kAutofitText).c_str(), {410, 120, 611, 139});
    AddControl(autofitButton);
    AddControl(new qozPushBtnControl(this, kToAllPages, 0, text(kToAllText).c_str(), {410, 250, 560, 274}));
    units = new qozDropDownControl(this, kUnits, 0, {565, 250, 676, 350});
    AddControl(units);
    saveSettings =
        new qozCheckBtnControl(this, kSaveSettings, 0, text(kSaveText).c_str(), {410, 280, 690, 304});
    AddControl(saveSettings);
    widthLabel = new qozTextControl(this, kWidthLabel, 0, text(kWidthText).c_str(), {500, 77, 601, 93});
    AddControl(widthLabel);
    heightLabel = new qozTextControl(this, kHeightLabel, 0, text(kHeightText).c_str(), {500, 103, 601, 119});
    AddControl(heightLabel);
    // The slots of `fields` follow kFieldIds: 0 width, 1 height, 2 top, 3 bottom, 4 left, 5 right.
    // _UpdatePageSizes and evtES_Field reach the controls by these positions.
    fields[0] = new qozFloatControl(this, kWidth, 0, 800.0, {605, 70, 666, 92});
    fields[1] = new qozFloatControl(this, kHeight, 0, 600.0, {605, 100, 666, 122});
    AddControl(fields[0]);
    AddControl(fields[1]);
    marginsGroup = new qozGroupControl(this, kSizeGroup, 0, text(kMarginsText).c_str(), {400, 160, 676, 241});
    AddControl(marginsGroup);
    AddControl(new qozTextControl(this, 125, kRightAligned, text(kTopText).c_str(), {403, 180, 456, 200}));
    AddControl(new qozTextControl(this, 127, kRightAligned, text(kBottomText).c_str(), {403, 210, 456, 226}));
    fields[2] = new qozFloatControl(this, kTop, 0, 0.0, {460, 180, 531, 202});
    fields[3] = new qozFloatControl(this, kBottom, 0, 0.0, {460, 210, 531, 232});
    AddControl(fields[2]);
    AddControl(fields[3]);
    AddControl(new qozTextControl(this, 126, kRightAligned, text(kLeftText).c_str(), {540, 180, 581, 200}));
    AddControl(new qozTextControl(this, 128, kRightAligned, text(kRightText).c_str(), {540, 210, 581, 230}));
    fields[4] = new qozFloatControl(this, kLeft, 0, 0.0, {590, 180, 661, 202});
    fields[5] = new qozFloatControl(this, kRight, 0, 0.0, {590, 210, 661, 232});
    AddControl(fields[4]);
    AddControl(fields[5]);
    AddControl(new qozGroupControl(this, kAttachGroup, 0, text(kAttachText).c_str(), {10, 311, 695, 411}));
    filesList = new qozListControl(this, kAttachList, 0, {20, 331, 555, 401});
    AddControl(filesList);
    AddControl(new qozPushBtnControl(this, kAddFile, 0, text(kAddFileText).c_str(), {562, 331, 687, 351}));
    AddControl(new qozPushBtnControl(this, kRemoveFile, 0, text(kRemoveText).c_str(), {562, 356, 687, 376}));
    AddControl(
        new qozPushBtnControl(this, kAddConverted, 0, text(kConvertedText).c_str(), {562, 381, 687, 401}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_OK, kDefaultButton, text(kOkText).c_str(), {210, 417, 300, 437}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {315, 417, 405, 437}));

    // The dialog starts with one page holding every user layer. The tree has no rows yet, so
    // selecting the page cannot check any; the rows added further down are created checked, which
    // agrees with this full set. The size controls are brought in line by the _UpdatePageSizes
    // call near the end, once the list of sizes is filled.
    addPage(everyUserLayer());
    selectPage(0);
    {
        const IniFile ini(_QueryIniFolderFile(nullptr, 0), false);
        std::list<std::string> names;
        ini.GetSections(names);
        for (const std::string& name : names)
            sizes->AddItem(name.c_str());
        sizes->SetCurItem(0u);
    }
    // The position in this list is the unit number itself: it is stored in _units and indexes the
    // table of unitFactor. The order must therefore stay points, inches, millimeters.
    for (const char* name : {"Points", "Inches", "Millimeters"})
        units->AddItem(name);
    units->SetCurItem(unsigned(_units));
    autofitButton->SetChecked(1);
    saveSettings->SetChecked(1);
    DisableControl(kSizes);
    DisableControl(kWidth);
    DisableControl(kHeight);
    // Only layers whose parent is 0 start a branch here; the others are reached through
    // _Add_LayerWithSublayers. A top row shows the full name, a sub-layer its short one.
    for (uint16_t id : userLayers()) {
        if (layerlist->GetParent(id) != 0) continue;
        auto* row = new qozTreeItemChecked(layerlist->GetFullName(id), true, dataOf(id));
        _Add_LayerWithSublayers(row, id, nullptr);
    }
    _UpdateUnitLabels();
    _UpdatePageSizes();
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
}

qozPDFOptionsDlgC::~qozPDFOptionsDlgC()
{
    SavePosition();
}

// Hangs the row into the tree (or under parentRow) first and then looks through all user layers
// for those whose parent is `id`, calling itself for each. With layer 3 at the top, 5 under 3 and
// 6 under 5, the call for 3 adds the row of 5 below it, and that call adds the row of 6 below 5.
void qozPDFOptionsDlgC::_Add_LayerWithSublayers(qozTreeItem* row, unsigned short id, qozTreeItem* parentRow)
{
    if (parentRow != nullptr)
        parentRow->AddToSubTree(row);
    else
        tree->Add(row);
    for (uint16_t child : userLayers()) {
        if (layerlist->GetParent(child) != id) continue;
        auto* sub = new qozTreeItemChecked(layerlist->GetName(child), true, dataOf(child));
        _Add_LayerWithSublayers(sub, child, row);
    }
}

// The walk runs to its end even after a hit; the test for null keeps the first match. The result
// is null if no row carries the layer.
qozTreeItem* qozPDFOptionsDlgC::LayerRow(unsigned short layer) const
{
    qozTreeItem* found = nullptr;
    forEachRow(&tree->TreeCtrlData(), [&](qozTreeItem* row) {
        if (found == nullptr && layerOf(row) == layer) found = row;
    });
    return found;
}

short qozPDFOptionsDlgC::IsSaveSettingsChecked() const
{
    return saveSettings->IsChecked() != 0 ? 1 : 0;
}

// A page lives in three parallel lists: its layers in _layersList, its size in _pageSizes and its
// name in pagesList. One index must mean the same page in all three, so entries are added and
// removed together. The number in the name comes from a counter that deleting a page does not
// lower: after Page 0 and Page 1, deleting the second and adding another gives Page 2. The new
// page is not selected; that is left to the caller.
void qozPDFOptionsDlgC::addPage(const std::set<unsigned short>& layers)
{
    _layersList.push_back(layers);
    _pageSizes.push_back(PDF_NewPageSize());
    const std::string name = "Page " + std::to_string(_pageCounter);
    pagesList->AddItem(name.c_str());
    ++_pageCounter;
}

// An index outside the list, -1 included, changes nothing, so callers may use it on an empty list.
// The selection is set before the two updates because they find their page through currentPage,
// which reads it back from the list control.
void qozPDFOptionsDlgC::selectPage(int index)
{
    unsigned count = 0;
    pagesList->GetItemCount(&count);
    if (index < 0 || unsigned(index) >= count) return;
    pagesList->SetCurItem(unsigned(index));
    _UpdateTree();
    _UpdatePageSizes();
}

void qozPDFOptionsDlgC::SetFilesList(const std::vector<FPathDialog>& files)
{
    _filesList = files;
    refreshFiles();
}

// Replaces all pages and gives each a new page's size, so SetPageSizes has to be called after this
// method, not before. With no pages given the list ends up empty and nothing is selected.
void qozPDFOptionsDlgC::SetPages(const PdfPageLayers& pages)
{
    pagesList->Reset();
    _layersList.clear();
    _pageSizes.clear();
    _pageCounter = 0;
    for (const std::set<unsigned short>& set : pages)
        addPage(set);
    _pageCounter = int(pages.size());
    selectPage(0);
}

// Records are matched to pages by position, and surplus ones are dropped: with two pages and three
// records the third is ignored. The values are taken as they are, without conversion, so they must
// be in the dialog's current unit.
void qozPDFOptionsDlgC::SetPageSizes(const std::vector<PageSize>& records)
{
    // One record per page: a page without one keeps a new page's size.
    for (size_t k = 0; k < _pageSizes.size() && k < records.size(); ++k)
        _pageSizes[k] = records[k];
    _UpdatePageSizes();
}

// Only declares the unit; the stored sizes are not converted, unlike in evtDD_SizeUnits, where the
// user changes it. Records of 8.5 by 11 that were set before a call with inches are read as inches
// afterwards. A value outside the three units makes _UpdateUnitLabels log an error and leave the
// labels without a suffix.
void qozPDFOptionsDlgC::SetUnits(int unitsValue)
{
    _units = unitsValue;
    units->SetCurItem(unsigned(unitsValue));
    _UpdateUnitLabels();
}

// Falls back to page 0 after logging when nothing usable is selected, so its result alone can't
// tell "no page" from "first page". Callers that need the difference use currentPage.
int qozPDFOptionsDlgC::_GetCurSel() const
{
    unsigned index = QOZ_LIST_NONE;
    if (pagesList->GetCurItem(&index) == 0 || index == QOZ_LIST_NONE) {
        MSGLOG_AddErrorMsg("Cannot get the current item(_GetCurSel() PDFOptions)", kSource, __LINE__);
        return 0;
    }
    if (index >= _pageSizes.size()) {
        MSGLOG_AddErrorMsg("The selected insex is invalis(_GetCurSel() PDFOptions)", kSource, __LINE__);
        return 0;
    }
    return int(index);
}

// Gives -1 when there is no page or no selection. Both are tested before _GetCurSel is called,
// because its fallback of 0 would otherwise send an edit to the first page. Handlers must test for
// a negative result before indexing the vectors.
int qozPDFOptionsDlgC::currentPage() const
{
    unsigned index = QOZ_LIST_NONE;
    if (_layersList.empty() || pagesList->GetCurItem(&index) == 0 || index == QOZ_LIST_NONE) return -1;
    return _GetCurSel();
}

// Passes an event on only if its reason fits the control, so that, for example, a button reacts to
// being pushed and to nothing else. The dialog itself and the layer tree get every event and sort
// out the reasons in their own handlers. Cancel ends the dialog with 0 here, while OK ends it with
// 1 only after the checks in evtSYS_OID_OK.
void qozPDFOptionsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    const short r = event.reason;
    const bool pushed = r == EVT_PUSHBTN_HIT;
    switch (id) {
    case kDialogId:
        evtDLG_PDFOptions(event);
        break;
    case kPagesList:
        if (r == EVT_LIST_SELCHANGE) evtLST_Pages(event);
        break;
    case kLayerTree:
        evtTREE_Layers(event);
        break;
    case kAddPage:
        if (pushed) evtBTN_AddPage();
        break;
    case kDeletePage:
        if (pushed) evtBTN_DelPage();
        break;
    case kSelectAll:
        if (pushed) evtBTN_SelectAll();
        break;
    case kCleanAll:
        if (pushed) evtBTN_CleanAll();
        break;
    case kInvert:
        if (pushed) evtBTN_Invert();
        break;
    case kStandard:
        if (r == EVT_RADIOBTN_HIT) evtRAD_Standart();
        break;
    case kCustom:
        if (r == EVT_RADIOBTN_HIT) evtRAD_Custom();
        break;
    case kAutofit:
        if (r == EVT_RADIOBTN_HIT) evtRAD_UseDefault();
        break;
    case kSizes:
        if (r == EVT_LIST_SELCHANGE) evtDD_Sizes();
        break;
    case kUnits:
        if (r == EVT_LIST_SELCHANGE) evtDD_SizeUnits();
        break;
    case kWidth:
    case kHeight:
    case kTop:
    case kBottom:
    case kLeft:
    case kRight:
        if (r == EVT_EDIT_TEXTCHANGE) evtES_Field(id);
        break;
    case kToAllPages:
        if (pushed) evtBTN_ToAllPages();
        break;
    case kAddFile:
        if (pushed) evtBTN_Add();
        break;
    case kAddConverted:
        if (pushed) evtBTN_AddConverted();
        break;
    case kRemoveFile:
        if (pushed) evtBTN_Delete();
        break;
    case SYS_OID_OK:
        if (pushed) evtSYS_OID_OK();
        break;
    case SYS_OID_CANCEL:
        if (pushed) Terminate(0);
        break;
    default:
        break;
    }
}

void qozPDFOptionsDlgC::evtDLG_PDFOptions(qozEvent& event)
{
    if (event.reason == EVT_DLG_INIT) {
        units->SetCurItem(unsigned(_units));
        _UpdateUnitLabels();
        tree->UpdateScrollBars(1);
        tree->InvalidateRect(1);
    } else if (event.reason == EVT_DLG_DRAW) {
        tree->UpdateScrollBars(1);
    }
}

void qozPDFOptionsDlgC::evtLST_Pages(qozEvent&)
{
    _UpdateTree();
    _UpdatePageSizes();
}

// Carries the current page's set into the tree: every branch is opened and a row is checked
// exactly if its layer is in the set. The opposite direction is _UpdateLayerSetFromTree. The set
// itself is not changed, so an id without a row stays in it unseen.
void qozPDFOptionsDlgC::_UpdateTree()
{
    if (_layersList.empty()) {
        MSGLOG_AddDebugMsg("_layersList is empty (_UpdateTree() PDFOptions)", kSource, __LINE__);
        return;
    }
    const int k = currentPage();
    if (k < 0) {
        MSGLOG_AddDebugMsg("Cannot get the current item(_UpdateTree() PDFOptions)", kSource, __LINE__);
        return;
    }
    const std::set<unsigned short>& set = _layersList[size_t(k)];
    forEachRow(&tree->TreeCtrlData(), [&](qozTreeItem* row) {
        row->OpenSubTree(1);
        if (auto* checked = dynamic_cast<qozTreeItemChecked*>(row))
            checked->SetCheckedFlag(set.count(layerOf(row)) != 0);
    });
    tree->InvalidateRect(1);
    tree->UpdateScrollBars(1);
}

// Changes only the controls; the flags in the page's record are the caller's business. The size
// list can be used only in standard mode, and width and height only in custom mode. The margin
// fields are not touched here, since margins count in all three modes.
void qozPDFOptionsDlgC::setMode(bool standard, bool custom, bool autofit)
{
    standardButton->SetChecked(standard ? 1 : 0);
    customButton->SetChecked(custom ? 1 : 0);
    autofitButton->SetChecked(autofit ? 1 : 0);
    EnableControl(kSizes, standard ? 1 : 0);
    EnableControl(kWidth, custom ? 1 : 0);
    EnableControl(kHeight, custom ? 1 : 0);
}

// Carries the current page's record into the controls. Autofit is tested before `standard`, so a
// record with both flags set shows as autofit.
void qozPDFOptionsDlgC::_UpdatePageSizes()
{
    if (_pageSizes.empty()) {
        MSGLOG_AddDebugMsg("_layersList is empty (_UpdatePageSizes() PDFOptions)", kSource, __LINE__);
        return;
    }
    const int k = currentPage();
    if (k < 0) {
        MSGLOG_AddDebugMsg("Cannot get the current item(_UpdatePageSizes() PDFOptions)", kSource, __LINE__);
        return;
    }
    const PageSize& r = _pageSizes[size_t(k)];
    sizes->SetCurItem(unsigned(r.standardIndex));
    // The fields show the record; their text-changed notes must not write
    // the shown values back over it half-way.
    PageSize shown = r;
    for (int i = 0; i < 6; ++i)
        fields[i]->SetVal(*fieldOf(shown, i));
    // Puts back all six values at once, replacing whatever evtES_Field may have stored in the
    // record while the fields were being filled.
    _pageSizes[size_t(k)] = shown;
    const PageSize& r2 = _pageSizes[size_t(k)];
    if (r2.autofit)
        setMode(false, false, true);
    else if (r2.standard)
        setMode(true, false, false);
    else
        setMode(false, true, false);
}

void qozPDFOptionsDlgC::_UpdateUnitLabels()
{
    const char* suffix = "";
    switch (_units) {
    case PdfUnitPoints:
        suffix = " (pt)";
        break;
    case PdfUnitInches:
        suffix = " (in)";
        break;
    case PdfUnitMillimeters:
        suffix = " (mm)";
        break;
    default:
        MSGLOG_AddErrorMsg("Unknown unit type", kSource, __LINE__);
        break;
    }
    SYS_SetText(widthLabel->GetSysObj(), (ISTR_Text(kWidthText) + suffix).c_str());
    SYS_SetText(heightLabel->GetSysObj(), (ISTR_Text(kHeightText) + suffix).c_str());
    SYS_SetText(marginsGroup->GetSysObj(), (ISTR_Text(kMarginsText) + suffix).c_str());
}

void qozPDFOptionsDlgC::evtBTN_AddPage()
{
    addPage(everyUserLayer());
    selectPage(int(_layersList.size()) - 1);
}

void qozPDFOptionsDlgC::evtBTN_DelPage()
{
    unsigned count = 0;
    pagesList->GetItemCount(&count);
    if (count == 1) {
        SYS_AlertDialog(1, ISTR_Text(kOnlyPageText).c_str(), ISTR_Text(kOnlyPageTitle).c_str());
        return;
    }
    // The page index has to be taken before the deletion, as it depends on the selection in the
    // list. Deleting the last of three pages (k = 2) leaves two, so 1 is selected next; deleting
    // the first (k = 0) selects 0 again, which is now the former second page.
    const int k = currentPage();
    if (k < 0) return;
    pagesList->DeleteItem(unsigned(k));
    _layersList.erase(_layersList.begin() + k);
    _pageSizes.erase(_pageSizes.begin() + k);
    // Its neighbour becomes the current page, so that the next edit goes to
    // a page the user sees.
    selectPage(k < int(_layersList.size()) ? k : k - 1);
}

// Works on the current page's set and then redraws the tree from it: 0 puts in every user layer, 1
// empties the set, any other value inverts it.
void qozPDFOptionsDlgC::changeLayers(int how)
{
    if (_layersList.empty()) {
        MSGLOG_AddErrorMsg("_layersList is empty (_UpdateTree() PDFOptions)", kSource, __LINE__);
        return;
    }
    const int k = currentPage();
    if (k < 0) {
        MSGLOG_AddErrorMsg("Cannot get the current item(_UpdateTree() PDFOptions)", kSource, __LINE__);
        return;
    }
    std::set<unsigned short>& set = _layersList[size_t(k)];
    // Inverting uses the result of erase: 0 means the layer was not in the set, so it is inserted.
    // With user layers 2, 3 and 5, the set {3} becomes {2, 5}. An id in the set that is no longer
    // a user layer survives the inversion, but not the other two choices.
    if (how == 0)
        set = everyUserLayer();
    else if (how == 1)
        set.clear();
    else
        for (uint16_t id : userLayers())
            if (set.erase(id) == 0) set.insert(id);
    _UpdateTree();
}

void qozPDFOptionsDlgC::evtBTN_SelectAll()
{
    changeLayers(0);
}
void qozPDFOptionsDlgC::evtBTN_CleanAll()
{
    changeLayers(1);
}
void qozPDFOptionsDlgC::evtBTN_Invert()
{
    changeLayers(2);
}

// Takes over the state of a clicked row into the set. The row's check mark is read here, not
// toggled, so it must already show the new state. All its descendants then get the same mark and
// the same treatment in the set; rows above it keep theirs. Unchecking layer 3 with sub-layer 5
// turns the set {3, 5, 6} into {6}. A row that is not of the checked kind counts as off.
void qozPDFOptionsDlgC::_UpdateLayerSetFromTree(qozTreeItem* row, std::set<unsigned short>& set)
{
    auto* checked = dynamic_cast<qozTreeItemChecked*>(row);
    const bool on = checked != nullptr && checked->IsChecked();
    // The row's sub-layers follow it, whether its branch is open or not.
    forEachRow(row->GetSubTree(), [&](qozTreeItem* sub) {
        if (auto* c = dynamic_cast<qozTreeItemChecked*>(sub)) c->SetCheckedFlag(on);
    });
    auto apply = [&](qozTreeItem* r) {
        if (on)
            set.insert(layerOf(r));
        else
            set.erase(layerOf(r));
    };
    apply(row);
    forEachRow(row->GetSubTree(), apply);
}

void qozPDFOptionsDlgC::evtTREE_Layers(qozEvent& event)
{
    if (event.reason != EVT_MOUSEBTN || (event.modifiers & 1) == 0) return;
    if (_layersList.empty()) {
        MSGLOG_AddDebugMsg("empty _layersList(evtTREE_Layers() PDFoptions)", kSource, __LINE__);
        return;
    }
    const int k = currentPage();
    if (k < 0) {
        MSGLOG_AddDebugMsg("Cannot get current item (evtTREE_Layers() PDFoptions)", kSource, __LINE__);
        return;
    }
    // A click that hits no row gives null and must leave the page's layers alone.
    qozTreeItem* row = tree->GetItemFromPoint(event.position, nullptr, 1);
    if (row == nullptr) return;
    _UpdateLayerSetFromTree(row, _layersList[size_t(k)]);
    tree->InvalidateRect(1);
}

void qozPDFOptionsDlgC::evtRAD_Standart()
{
    const int k = currentPage();
    if (k < 0) return;
    PageSize& r = _pageSizes[size_t(k)];
    r.autofit = false;
    r.standard = true;
    // Done before evtDD_Sizes because that method can return early, for instance without a
    // selected size; the buttons would then not match the flags just stored.
    setMode(true, false, false);
    evtDD_Sizes();
}

void qozPDFOptionsDlgC::evtRAD_Custom()
{
    const int k = currentPage();
    if (k < 0) return;
    // Width and height keep their present values, so a custom size starts from whatever the page
    // had last, for example the standard size chosen before.
    PageSize& r = _pageSizes[size_t(k)];
    r.autofit = false;
    r.standard = false;
    setMode(false, true, false);
}

void qozPDFOptionsDlgC::evtRAD_UseDefault()
{
    const int k = currentPage();
    if (k < 0) return;
    // The `standard` flag is left as it was. That does no harm to the display, since
    // _UpdatePageSizes looks at `autofit` first.
    _pageSizes[size_t(k)].autofit = true;
    _UpdatePageSizes();
}

void qozPDFOptionsDlgC::evtDD_Sizes()
{
    const int k = currentPage();
    if (k < 0) return;
    unsigned index = QOZ_LIST_NONE;
    char name[256] = {};
    if (sizes->GetCurItem(&index, name, sizeof name) == 0 || index == QOZ_LIST_NONE) return;
    double w = 0, h = 0;
    if (!PDF_StandardSize(_QueryIniFolderFile(nullptr, 0), name, w, h)) return;
    // The sizes file is read as millimeters while the records are kept in the dialog's unit. With
    // inches set, 210 by 297 is stored as about 8.27 by 11.69.
    const double f = unitFactor(PdfUnitMillimeters, _units);
    PageSize& r = _pageSizes[size_t(k)];
    r.width = w * f;
    r.height = h * f;
    // Has to be stored before _UpdatePageSizes, which sets the list of sizes from this index and
    // would otherwise jump back to the previous choice.
    r.standardIndex = int32_t(index);
    _UpdatePageSizes();
}

// Judges the text now in the width and height fields, not the stored record, and decides whether
// OK can be pushed. Both must be readable, above zero and not DBL_MAX. The margins play no part
// here; they are checked when OK is pushed.
bool qozPDFOptionsDlgC::_ParamsOK() const
{
    double w = 0, h = 0;
    return fields[0]->GetText(&w) != 0 && fields[1]->GetText(&h) != 0 && w > 0 && h > 0 && w != DBL_MAX &&
           h != DBL_MAX;
}

// Stores what is typed in one field into the current page. Text that can't be read, a negative
// number or DBL_MAX leaves the last good value in the record: typing -5 over 20 keeps 20. Zero is
// stored, as it is a valid margin, while a zero width or height disables OK through _ParamsOK.
void qozPDFOptionsDlgC::evtES_Field(unsigned id)
{
    EnableControl(SYS_OID_OK, _ParamsOK() ? 1 : 0);
    const int k = currentPage();
    if (k < 0) return;
    for (int i = 0; i < 6; ++i) {
        if (kFieldIds[i] != id) continue;
        double value = 0;
        if (fields[i]->GetText(&value) != 0 && value >= 0 && value != DBL_MAX)
            *fieldOf(_pageSizes[size_t(k)], i) = value;
    }
}

// Copies the whole record: size, margins, mode and standard index. The current page receives its
// own values, so the controls need no update.
void qozPDFOptionsDlgC::evtBTN_ToAllPages()
{
    const int k = currentPage();
    if (k < 0) return;
    const PageSize r = _pageSizes[size_t(k)];
    for (PageSize& each : _pageSizes)
        each = r;
}

void qozPDFOptionsDlgC::evtDD_SizeUnits()
{
    unsigned index = QOZ_LIST_NONE;
    if (units->GetCurItem(&index) == 0 || index > 2) return;
    // The factor must be worked out while _units still holds the old unit. One unit serves the
    // whole dialog, so the sizes and margins of all pages are converted, not just those shown.
    // Going from inches to millimeters, a margin of 0.5 becomes 12.7. Choosing the same unit again
    // multiplies by 1.
    const double f = unitFactor(_units, int(index));
    for (PageSize& r : _pageSizes)
        for (int i = 0; i < 6; ++i)
            *fieldOf(r, i) *= f;
    _units = int(index);
    _UpdatePageSizes();
    _UpdateUnitLabels();
}

// Rebuilds the list control from _filesList, which is the actual store; changes are made there
// first and then shown through this method. The last entry is selected, which after an addition is
// the new one.
void qozPDFOptionsDlgC::refreshFiles()
{
    filesList->Reset();
    for (const FPathDialog& entry : _filesList)
        filesList->AddItem(entry.path.c_str());
    if (!_filesList.empty()) filesList->SetCurItem(unsigned(_filesList.size() - 1));
}

void qozPDFOptionsDlgC::evtBTN_Add()
{
    FileNameSpec spec;
    if (SYS_OpenFile(&spec, 0) == 0 || spec.name.empty()) return;
    // A null second member marks a plain file, in contrast to the entries of evtBTN_AddConverted,
    // which carry their converter.
    _filesList.push_back({spec.FullName(), nullptr});
    refreshFiles();
}

void qozPDFOptionsDlgC::evtBTN_AddConverted()
{
    Show(0);
    // Held by a shared pointer because the converter has to outlive this method: the entry in
    // _filesList keeps it, with the filter chosen in it, until the entry is removed. If the user
    // cancels or no filter is set, no entry is made and the converter is destroyed on return.
    // Show(1) is reached in both cases.
    auto converter = std::make_shared<qozImportExportDlgC>(this, 0, 0, 1);
    if (converter->Manage() == 1 && converter->CurrentFilter() != nullptr) {
        _filesList.push_back({converter->GetFileName(), converter});
        refreshFiles();
    }
    Show(1);
}

void qozPDFOptionsDlgC::evtBTN_Delete()
{
    char text[257] = {};
    unsigned index = QOZ_LIST_NONE;
    // The index serves only to tell that something is selected; the entry to remove is found by
    // its path.
    if (filesList->GetCurItem(&index, text, sizeof text) == 0 || index == QOZ_LIST_NONE) return;
    for (auto it = _filesList.begin(); it != _filesList.end(); ++it)
        if (it->path == text) {
            // Erasing invalidates the iterator, so the loop has to be left at once.
            _filesList.erase(it);
            break;
        }
    refreshFiles();
}

// Checks all pages in two rounds and ends the dialog with 1 only if both find nothing. The first
// round tests page sizes against the PDF limits, the second, run only if the first found nothing,
// tests the margins. Otherwise all offending pages of that round are listed in one message, and
// the first of them is selected with the focus on the field to correct.
void qozPDFOptionsDlgC::evtSYS_OID_OK()
{
    unsigned index = QOZ_LIST_NONE;
    if (units->GetCurItem(&index) != 0 && index <= 2)
        _units = int(index);
    else
        MSGLOG_AddErrorMsg("Cannot get current item(Units combo)", kSource, __LINE__);
    // Turns a length in the dialog's unit into points, the unit of the size limits. It is used for
    // the comparison only: the records stay in _units, so 210 by 297 mm is tested as about 595 by
    // 842 but remains 210 by 297.
    double f = 1;
    switch (_units) {
    case PdfUnitPoints:
        f = 1;
        break;
    case PdfUnitInches:
        f = PdfPointsPerInch;
        break;
    case PdfUnitMillimeters:
        f = PdfPointsPerMillimeter;
        break;
    default:
        MSGLOG_AddErrorMsg("Incorrect param, no such Unit", kSource, __LINE__);
        break;
    }
    std::string text = "Some pages exceed allowed PDF page size (from 0.04167x0.04167 inches, "
                       "1.05833x1.05833 millimeters or 3x3 "
                       "points to 200x200 inches, 5080x5080 millimeters or 14400x14400 points):\r";
    // Stays -1 as long as no page fails, which is what lets the second round run and the dialog
    // end. Only the first failing page sets `first` and `focus`; later ones just add a line to the
    // text.
    int first = -1;
    unsigned focus = kWidth;
    // Room for a space, the longest int with its sign (11 characters) and the terminating zero, 13
    // in all.
    char number[16];
    for (size_t i = 0; i < _pageSizes.size(); ++i) {
        const PageSize& r = _pageSizes[i];
        if (r.autofit) continue;
        const double w = f * r.width, h = f * r.height;
        std::snprintf(number, sizeof number, " %i", int(i));
        // The limits themselves are refused, as both tests include equality. A page counts as
        // large only if it is not small, so one that is too narrow and also too high gets a single
        // line asking for an increase. If both sides are at fault in the same way, the focus goes
        // to the width.
        const bool small = w <= PdfMinPageSize || h <= PdfMinPageSize;
        const bool large = !small && (w >= PdfMaxPageSize || h >= PdfMaxPageSize);
        if (!small && !large) continue;
        text += std::string("Page") + number +
                (small ? " - increase custom page size" : " - reduce custom page size") + "\r";
        if (first < 0) {
            first = int(i);
            focus =
                small ? (w <= PdfMinPageSize ? kWidth : kHeight) : (w >= PdfMaxPageSize ? kWidth : kHeight);
        }
    }
    if (first < 0) {
        // The margins must leave room on the page; an autofitted page is its
        // drawing plus the margins, so there is always room on it.
        text = ISTR_Text(kRoomIntro) + "\r";
        for (size_t i = 0; i < _pageSizes.size(); ++i) {
            const PageSize& r = _pageSizes[i];
            if (r.autofit) continue;
            // Both sides are in the same unit, so no conversion to points is needed. Nothing left
            // over counts as no room: a width of 100 with margins of 60 and 40 gives 0 and is
            // refused. If both directions fail, only the width is reported.
            const bool noWidth = r.width - r.left - r.right <= 0;
            const bool noHeight = r.height - r.top - r.bottom <= 0;
            if (!noWidth && !noHeight) continue;
            std::snprintf(number, sizeof number, " %i", int(i));
            text +=
                ISTR_Text(kRoomPage) + number + " " + ISTR_Text(noWidth ? kRoomWidth : kRoomHeight) + "\r";
            if (first < 0) {
                first = int(i);
                focus = noWidth ? kLeft : kTop;
            }
        }
    }
    if (first < 0) {
        Terminate(1);
        return;
    }
    DLG_MessageBox(text.c_str(), ISTR_Text(kCheckTitle).c_str(), MSGBOX_OK);
    // The page is selected before the focus is set, so that the fields already show the values the
    // message speaks of.
    selectPage(first);
    if (qozControl* c = FindControl(focus)) c->SetFocus(true);
}

// The false-colour analysis plots (curvature and draft angle), their
// polling dialog, the analysis command and the colours the shaded display
// asks for.
#include "display/analysis_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/international_strings.h"
#include "base/math/dpt3d.h"
#include "display/drawing_windows.h"
#include "display/entity_facets.h"
#include "display/env_map_dialog.h"
#include "display/render_options.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/zebra_dialog.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/pen.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kSelectedOnlyText = 2701;
constexpr unsigned kMidText = 3561;
constexpr unsigned kRecalcCurText = 5885;
constexpr unsigned kRecalcAllText = 5886;
constexpr unsigned kCurvatureTitle = 3562;
constexpr unsigned kStyleGroupText = 3563;
constexpr unsigned kFirstStyleText = 3564;
constexpr unsigned kDraftTitle = 1030;

constexpr unsigned kTicksPerSecond = 60;
constexpr double kChanged = 1e-8;
constexpr double kDegrees = 57.29577951308232;
constexpr RGB8 kGrey{128, 128, 128};
constexpr RGB8 kBlack{0, 0, 0};

bool valChanged(double a, double b) { return std::fabs(a - b) >= kChanged; }

short facetKind(EntData* entity)
{
    auto kind = RND_FacetHooks().kind;
    return entity != nullptr && kind != nullptr ? kind(entity) : 0;
}

bool analysable(EntData* entity)
{
    const short kind = facetKind(entity);
    return kind == kFacetSolid || kind == kFacetSurface;
}

SurfAnalData* analysisData(EntData* entity)
{
    auto find = RND_AnalysisHooks().analysisData;
    return entity != nullptr && find != nullptr ? find(entity) : nullptr;
}

// The merged facet vertices and normals of an entity.
struct Facets {
    long vertices = 0, facets = 0, normals = 0;
    DPt3D* vertex = nullptr;
    DPt3D* normal = nullptr;
};
bool facetsOf(EntData* entity, Facets& out)
{
    auto list = RND_FacetHooks().faceList;
    FaceListClass* faces = list != nullptr ? list(entity) : nullptr;
    if (faces == nullptr) return false;
    FacetStruct* facets = nullptr;
    faces->GetFacetPtr(&out.vertices, &out.facets, &out.normals, &out.vertex, &out.normal, &facets);
    return out.facets > 0 && out.vertices > 0 && out.normals > 0 && out.vertex != nullptr;
}

void repaintCurrentView()
{
    if (curview == nullptr) return;
    curview->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
}

} // namespace

// ---- Polling dialog

DlgUpdateTimer::DlgUpdateTimer(qozUpdateTimerDlgC* dialog, unsigned seconds)
    : qozTimer(nullptr, seconds * kTicksPerSecond), m_dialog(dialog)
{
}

void DlgUpdateTimer::Trigger(unsigned why)
{
    if (why != TIMER_FIRED) return;
    if (m_dialog != nullptr) m_dialog->CheckForUpdate(1);
    qozTimer::Trigger(why);
}

qozUpdateTimerDlgC::qozUpdateTimerDlgC(unsigned id, const char* title, const qozRect& bounds, unsigned seconds,
                                       const char* keyName, unsigned flags)
    : qozDialog(id, title, bounds, flags, 0, keyName), m_timer(std::make_unique<DlgUpdateTimer>(this, seconds))
{
}

qozUpdateTimerDlgC::~qozUpdateTimerDlgC() { m_timer->Disable(); }

void qozUpdateTimerDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_DIALOG) evtDLG_UpdateTimer(id, event);
}

void qozUpdateTimerDlgC::evtDLG_UpdateTimer(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    m_timer->Enable(1);
    event.handled = 1;
}

// ---- The false-colour plot

qozFalseColorDlgC::qozFalseColorDlgC(unsigned id, const char* title, const std::vector<EntData*>& list,
                                     const qozRect& bounds, const qozRect& bar, const char* keyName, short reverse,
                                     unsigned flags)
    : qozUpdateTimerDlgC(id, title, bounds, 1, keyName, flags), reverseRamp(reverse), entities(list)
{
    qozRect area = bar;
    if (area.right >= area.left && area.bottom >= area.top) {
        area.left += 2, area.right -= 2, area.top += 4, area.bottom -= 4;
    } else {
        area = {6, 6, short(bounds.right - bounds.left - 6), short(bounds.bottom - bounds.top - 6)};
    }
    short y = area.top;
    SurfAnalClass* settings = windowSettings();
    selectedOnlyChk = new qozCheckBtnControl(this, kSelectedOnlyId, 0, ISTR_Text(kSelectedOnlyText).c_str(),
                                             {area.left, y, area.right, short(y + 15)});
    AddControl(selectedOnlyChk);
    selectedOnlyChk->SetChecked(settings != nullptr ? settings->selectedOnly : 1);
    y = short(y + 19);
    AddControl(new qozPushBtnControl(this, kRecalcCurId, 0, ISTR_Text(kRecalcCurText).c_str(),
                                     {area.left, y, area.right, short(y + 15)}));
    y = short(y + 19);
    AddControl(new qozPushBtnControl(this, kRecalcAllId, 0, ISTR_Text(kRecalcAllText).c_str(),
                                     {area.left, y, area.right, short(y + 15)}));
    y = short(y + 19);
    const int width = area.right - area.left;
    const int column = std::min(width * 3 / 4, 55);
    const int gap = std::min((width - column) / 3, 20);
    const short barRight = short(area.right - column - gap);
    barRect = {area.left, y, std::max(area.left, barRight), area.bottom};
    histRect = {short(barRect.right + 1), barRect.top, short(barRect.right + gap), barRect.bottom};
    const short columnLeft = short(area.right - column);
    AddControl(new qozFloatControl(this, kMaxId, 0, 0.0, {columnLeft, y, area.right, short(y + 21)}));
    const short middle = short((barRect.top + barRect.bottom) / 2);
    AddControl(new qozTextControl(this, kMidId, 0, ISTR_Text(kMidText).c_str(),
                                  {columnLeft, short(middle - 8), area.right, short(middle + 8)}));
    AddControl(new qozFloatControl(this, kMinId, 0, 0.0,
                                   {columnLeft, short(area.bottom - 21), area.right, area.bottom}));
    SetBarRows(std::max(1, barRect.bottom - barRect.top + 1));
}

qozFalseColorDlgC::~qozFalseColorDlgC()
{
    if (SurfAnalClass* settings = windowSettings()) settings->selectedOnly = SelectedOnly() ? 1 : 0;
}

void qozFalseColorDlgC::SetBarRows(int rows)
{
    rows = std::max(1, rows);
    barRect.bottom = short(barRect.top + rows - 1);
    histRect.bottom = barRect.bottom;
    ramp.assign(size_t(rows), RGB8{});
    histogram.assign(size_t(rows), 0u);
    histMax = 0;
    makeCurvatureColorMap();
}

SurfAnalClass* qozFalseColorDlgC::windowSettings()
{
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) return nullptr;
    return window->GetSurfAnals();
}

bool qozFalseColorDlgC::SelectedOnly() const { return selectedOnlyChk != nullptr && selectedOnlyChk->IsChecked(); }

short qozFalseColorDlgC::Manage()
{
    if (SurfAnalClass* settings = windowSettings()) selectedOnlyChk->SetChecked(settings->selectedOnly);
    return qozUpdateTimerDlgC::Manage();
}

void qozFalseColorDlgC::makeCurvatureColorMap()
{
    const int n = RampRows();
    const int q = n / 4, r = n % 4;
    const int lengths[4] = {q + (r > 0), q + (r > 1), q + (r > 2), q};
    int at = 0;
    for (int run = 0; run < 4; ++run) {
        const int c = lengths[run];
        for (int k = 0; k < c; ++k, ++at) {
            const auto t = static_cast<uint8_t>(k * 255 / c);
            RGB8 colour;
            switch (run) {
            case 0: colour = {0, t, 255}; break;
            case 1: colour = {0, 255, uint8_t(255 - t)}; break;
            case 2: colour = {t, 255, 0}; break;
            default: colour = {255, uint8_t(255 - t), 0}; break;
            }
            ramp[size_t(reverseRamp != 0 ? n - 1 - at : at)] = colour;
        }
    }
}

void qozFalseColorDlgC::ResetHistogram()
{
    std::fill(histogram.begin(), histogram.end(), 0u);
    histMax = 0;
}

RGB8 qozFalseColorDlgC::MapK2RGB(double k, double min, double max)
{
    const int m = RampRows() - 1;
    if (std::isnan(k)) return kGrey;
    int index;
    // An inverted range colours nothing between its ends.
    if (max < min && k > max && k < min && std::fabs(max - min) >= 1e-6) return kGrey;
    if (std::fabs(max - min) < 1e-6) {
        index = m / 2;
    } else if (k >= max) {
        index = m;
    } else if (k <= min) {
        index = 0;
    } else if (max < min) {
        return kGrey;
    } else {
        index = static_cast<int>((k - min) / (max - min) * m);
    }
    index = std::clamp(index, 0, m);
    RGB8 colour = index == highlight ? kBlack : ramp[size_t(index)];
    const unsigned count = ++histogram[size_t(index)];
    if (count > histMax && index != 0 && index != m) histMax = count;
    return colour;
}

std::vector<EntData*> qozFalseColorDlgC::getEntList() const
{
    std::vector<EntData*> list;
    if (SelectedOnly() && needsRepaint == 0) return list;
    if (thelist == nullptr) return list;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr || entity->m_flags.deleted != 0 || entity->m_flags.ownerKind != 0) continue;
        if (analysable(entity) && const_cast<qozFalseColorDlgC*>(this)->curSurfAnalIsEnabled(entity))
            list.push_back(entity);
    }
    return list;
}

void qozFalseColorDlgC::FindMinMax(double& min, double& max)
{
    min = kEmptyMin, max = kEmptyMax;
    getCurDrawWindowMinMax(min, max);
    const bool compute = min == kEmptyMin || max == kEmptyMax;
    if (compute) min = kEmptyMin, max = kEmptyMax;
    std::vector<EntData*> list = getEntList();
    if (list.empty()) list = entities;
    for (EntData* entity : list) {
        if (entity == nullptr || entity->m_flags.deleted != 0 || entity->m_flags.ownerKind != 0) continue;
        Facets facets;
        if (!facetsOf(entity, facets)) continue;
        RND_CurvatureEntMethod(facets.vertices, facets.vertex, entity);
        if (!compute || !analysable(entity)) continue;
        SurfAnalData* data = analysisData(entity);
        if (data == nullptr) continue;
        FindEntMinMax(min, max, data->arrayValue, static_cast<const double*>(data->arrays[2]));
    }
}

void qozFalseColorDlgC::SetFalseColorMap(double min, double max)
{
    if (!(min <= max)) return;
    ResetHistogram();
    std::vector<EntData*> list = getEntList();
    if (list.empty()) list = entities;
    for (EntData* entity : list)
        if (entity != nullptr) SetEntFalseColorMap(*entity, min, max);
    if (handle != 0) SYS_InvalidateRect(handle, 1);
}

void qozFalseColorDlgC::showRange()
{
    SetControlText(kMaxId, rangeMax, 4);
    SetControlText(kMidId, (rangeMax + rangeMin) / 2, 4);
    SetControlText(kMinId, rangeMin, 4);
}

void qozFalseColorDlgC::CheckForUpdate(short repaint)
{
    double min, max;
    FindMinMax(min, max);
    if (valChanged(min, foundMin) || valChanged(max, foundMax)) {
        foundMin = min, foundMax = max;
        needsRepaint = repaint;
        rangeMin = min, rangeMax = max;
        SetFalseColorMap(min, max);
        showRange();
    }
    if (needsRepaint != 0 && repaint == 1) repaintCurrentView();
    needsRepaint = 0;
}

void qozFalseColorDlgC::emptyRanges()
{
    foundMin = rangeMin = kEmptyMin;
    foundMax = rangeMax = kEmptyMax;
}

void qozFalseColorDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG:
        evtDLG_FalseColor(id, event);
        evtDLG_UpdateTimer(id, event);
        return;
    case kMaxId: evtES_RangeMax(id, event); return;
    case kMinId: evtES_RangeMin(id, event); return;
    case kSelectedOnlyId: evtCHK_SelectedOnly(id, event); return;
    case kRecalcCurId: evtBTN_Recalc(id, event, false); return;
    case kRecalcAllId: evtBTN_Recalc(id, event, true); return;
    case SYS_OID_OK: return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(id, event); return;
    default: evtDLG_UpdateTimer(id, event); return;
    }
}

void qozFalseColorDlgC::evtDLG_FalseColor(unsigned, qozEvent& event)
{
    if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEBTN) {
        if ((event.modifiers & EVTMOD_ON_BORDER) != 0) return;
        const qozPoint p = event.position;
        const bool inBar = p.x >= barRect.left && p.x <= barRect.right && p.y >= barRect.top && p.y <= barRect.bottom;
        if ((event.modifiers & EVTMOD_SECONDARY_DOWN) != 0) {
            if (inBar) {
                const double t = RampRows();
                const double u = p.y - barRect.top + 1;
                if (t * 0.5 > u) {
                    rangeMax = rangeMax - (rangeMax - rangeMin) * u / t;
                    SetControlText(kMaxId, rangeMax, 4);
                } else {
                    rangeMin = (t - u) * (rangeMax - rangeMin) / t + rangeMin;
                    SetControlText(kMinId, rangeMin, 4);
                }
                SetFalseColorMap(rangeMin, rangeMax);
                SetControlText(kMidId, (rangeMax + rangeMin) / 2, 4);
                needsRepaint = 1;
            }
            event.handled = 1;
        } else if ((event.modifiers & EVTMOD_LBUTTON_DOWN) != 0) {
            const short row = inBar ? short(barRect.bottom - p.y) : short(-1);
            if (row != highlight) {
                highlight = row;
                SetFalseColorMap(rangeMin, rangeMax);
                needsRepaint = 1;
            }
            event.handled = 1;
        }
        return;
    }
    if (event.group != EVTGRP_DIALOG) return;
    switch (event.reason) {
    case EVT_DLG_INIT: CheckForUpdate(1); break;
    case EVT_DLG_CLOSEBOX:
        Terminate(0);
        NewOption = 1;
        event.handled = 1;
        break;
    case EVT_DLG_DRAW: drawColorMap(); break;
    default: break;
    }
}

void qozFalseColorDlgC::drawColorMap()
{
    if (handle == 0) return;
    qozDialogPort port(handle);
    const int n = RampRows();
    for (int i = 0; i < n; ++i) {
        G2D_setRGBcolor(ramp[size_t(n - 1 - i)]);
        G2D_line2d(barRect.left, short(barRect.top + i), barRect.right, short(barRect.top + i));
    }
    const int w = (barRect.right - barRect.left + 1) / 4;
    G2D_setRGBcolor(kBlack);
    G2D_line2d(barRect.right, short(barRect.top + n / 2), short(barRect.right - w), short(barRect.top + n / 2));
    if (histMax <= 0) return;
    const int width = histRect.right - histRect.left + 1;
    for (int i = 0; i < n; ++i) {
        const unsigned c = histogram[size_t(n - 1 - i)];
        if (c == 0) continue;
        int length = static_cast<int>(c / histMax * width);
        const bool lit = n - 1 - i == highlight;
        if (lit) {
            G2D_setRGBcolor(RGB8{255, 0, 0});
        } else if (length > width) {
            length = width;
            G2D_setRGBcolor(RGB8{0, 0, 255});
        } else {
            G2D_setRGBcolor(kBlack);
        }
        G2D_line2d(short(histRect.right - length), short(histRect.top + i), histRect.right, short(histRect.top + i));
    }
}

void qozFalseColorDlgC::evtES_RangeMax(unsigned id, qozEvent& event) { evtES_Range(id, event, true); }
void qozFalseColorDlgC::evtES_RangeMin(unsigned id, qozEvent& event) { evtES_Range(id, event, false); }

// A number the program wrote is only taken; one the user typed is taken
// when it keeps min <= max, and recolours.
void qozFalseColorDlgC::evtES_Range(unsigned id, qozEvent& event, bool isMax)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    Timer().Disable();
    double value = 0;
    double& end = isMax ? rangeMax : rangeMin;
    if (GetControlText(id, &value) && std::isfinite(value)) {
        auto* edit = static_cast<qozEditControl*>(FindControl(id));
        if (edit != nullptr && edit->QryAPISetText()) {
            end = value;
        } else if (valChanged(value, end) && (isMax ? ValidKVals(rangeMin, value) : ValidKVals(value, rangeMax))) {
            end = value;
            SetFalseColorMap(rangeMin, rangeMax);
            SetControlText(kMidId, (rangeMax + rangeMin) / 2, 4);
            needsRepaint = 1;
        }
    }
    Timer().Enable(1);
    event.handled = 1;
}

void qozFalseColorDlgC::evtCHK_SelectedOnly(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_CHECKBTN) return;
    if (selectedOnlyChk->IsUnknown()) selectedOnlyChk->SetUnchecked();
    event.handled = 1;
}

// Recalculating forgets the stored range of the plot's current kind (all
// kinds with `all`), so that the next poll finds it from the entities.
void qozFalseColorDlgC::evtBTN_Recalc(unsigned, qozEvent& event, bool all)
{
    if (!DLG_IsPush(event)) return;
    setCurDrawWindowMinMax(kEmptyMin, kEmptyMax, all);
    emptyRanges();
    CheckForUpdate(1);
    event.handled = 1;
}

void qozFalseColorDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    if (DLG_EndOnPush(*this, event, 0)) return;
    if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEBTN &&
        (event.modifiers & (EVTMOD_LBUTTON_DOWN | EVTMOD_SECONDARY_DOWN)) != 0)
        event.handled = 1;
}

// ---- Curvature plot

qozCrvPlotSettingsDlgC::qozCrvPlotSettingsDlgC(const std::vector<EntData*>& list, unsigned flags)
    : qozFalseColorDlgC(SYS_OID_DIALOG, ISTR_Text(kCurvatureTitle).c_str(), list, {50, 50, 250, 450},
                        {6, 130, 194, 400}, "Curvature Plot Settings", 0, flags)
{
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    ForceOnScreen();
    AddControl(new qozGroupControl(this, 101, 0, ISTR_Text(kStyleGroupText).c_str(), {6, 6, 194, 124}));
    SurfAnalClass* settings = windowSettings();
    const int kind = settings != nullptr ? settings->curCurvature : 0;
    plotStyle = kFirstStyle + unsigned(std::clamp(kind, 0, 3));
    for (unsigned id = kFirstStyle; id <= kLastStyle; ++id) {
        const short y = short(24 + 24 * (id - kFirstStyle));
        auto* radio = new qozRadioBtnControl(this, id, 0, ISTR_Text(kFirstStyleText + (id - kFirstStyle)).c_str(),
                                             {14, y, 186, short(y + 18)});
        AddControl(radio);
        if (id == plotStyle) radio->SetChecked(1);
    }
}

qozCrvPlotSettingsDlgC::~qozCrvPlotSettingsDlgC()
{
    SavePosition();
    if (SurfAnalClass* settings = windowSettings()) {
        const int kind = int(plotStyle - kFirstStyle);
        settings->setCurvatureCurAnalys(kind);
        settings->setMinMax(kind, rangeMin, rangeMax);
    }
}

void qozCrvPlotSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id >= kFirstStyle && id <= kLastStyle) {
        evtPlotStyle(id, event);
        return;
    }
    if (id == SYS_OID_DIALOG) {
        if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_CLOSEBOX) {
            Terminate(1);
            NewOption = 1;
            event.handled = 1;
            return;
        }
    }
    qozFalseColorDlgC::DispatchEvent(id, event);
}

double qozCrvPlotSettingsDlgC::ValueOf(double k1, double k2) const
{
    switch (plotStyle) {
    case 102: return k1 * k2;
    case 103: return (k1 + k2) * 0.5;
    case 104: return k1;
    case 105: return k2;
    default: return 0;
    }
}

long qozCrvPlotSettingsDlgC::RND_CurvatureEntMethod(long count, DPt3D* vertices, EntData* entity)
{
    return RND_CurvatureEnt(count, vertices, entity);
}

void qozCrvPlotSettingsDlgC::FindEntMinMax(double& min, double& max, long count, const double* values)
{
    if (values == nullptr) return;
    for (long i = 0; i < count; ++i) {
        const double v = ValueOf(values[2 * i], values[2 * i + 1]);
        if (std::isnan(v)) continue;  // not computed
        if (v > max && v < kEmptyMin) max = v;
        if (v < min && v > kEmptyMax) min = v;
    }
}

void qozCrvPlotSettingsDlgC::getCurDrawWindowMinMax(double& min, double& max)
{
    min = kEmptyMin, max = kEmptyMax;
    SurfAnalClass* settings = windowSettings();
    if (settings != nullptr && plotStyle >= kFirstStyle && plotStyle <= kLastStyle)
        settings->getMinMax(int(plotStyle - kFirstStyle), min, max);
}

void qozCrvPlotSettingsDlgC::setCurDrawWindowMinMax(double min, double max, bool all)
{
    SurfAnalClass* settings = windowSettings();
    if (settings == nullptr) return;
    if (all) {
        for (int kind = 0; kind <= 3; ++kind) settings->setMinMax(kind, min, max);
    } else if (plotStyle >= kFirstStyle && plotStyle <= kLastStyle) {
        settings->setMinMax(int(plotStyle - kFirstStyle), min, max);
    }
}

bool qozCrvPlotSettingsDlgC::curSurfAnalIsEnabled(EntData* entity)
{
    SurfAnalData* data = analysable(entity) ? analysisData(entity) : nullptr;
    return data != nullptr && data->switches[kAnalCurvatureLayer];
}

void qozCrvPlotSettingsDlgC::SetEntFalseColorMap(EntData& entity, double min, double max)
{
    Facets facets;
    if (!facetsOf(&entity, facets)) return;
    RND_CurvatureEntMethod(facets.vertices, facets.vertex, &entity);
    SurfAnalData* data = analysisData(&entity);
    if (data == nullptr || data->arrays[kAnalCurvatureLayer] == nullptr || data->arrays[2] == nullptr) return;
    auto* colours = static_cast<RGB8*>(data->arrays[kAnalCurvatureLayer]);
    const auto* values = static_cast<const double*>(data->arrays[2]);
    for (long i = 0; i < data->arrayValue; ++i) colours[i] = MapK2RGB(ValueOf(values[2 * i], values[2 * i + 1]), min, max);
}

void qozCrvPlotSettingsDlgC::evtPlotStyle(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_RADIOBTN || id == plotStyle) return;
    const int oldKind = int(plotStyle - kFirstStyle);
    plotStyle = id;
    if (SurfAnalClass* settings = windowSettings()) {
        double storedMin = kEmptyMin, storedMax = kEmptyMax;
        settings->getMinMax(oldKind, storedMin, storedMax);
        double min = storedMin, max = storedMax;
        if (!GetControlText(kMinId, &min) || !std::isfinite(min)) min = storedMin;
        if (!GetControlText(kMaxId, &max) || !std::isfinite(max)) max = storedMax;
        if (min > max) min = storedMin, max = storedMax;
        settings->setMinMax(oldKind, min, max);
    }
    emptyRanges();
    CheckForUpdate(1);
    event.handled = 1;
}

// ---- Draft-angle plot

qozDraftAnglePlotSettingsDlgC::qozDraftAnglePlotSettingsDlgC(const std::vector<EntData*>& list, unsigned flags)
    : qozFalseColorDlgC(SYS_OID_DIALOG, ISTR_Text(kDraftTitle).c_str(), list, {50, 50, 200, 325}, {0, 0, -1, -1},
                        "Draft Angle", 1, flags)
{
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    ForceOnScreen();
}

qozDraftAnglePlotSettingsDlgC::~qozDraftAnglePlotSettingsDlgC()
{
    SavePosition();
    if (SurfAnalClass* settings = windowSettings()) settings->setMinMax(kAnalDraftAngle, rangeMin, rangeMax);
}

long qozDraftAnglePlotSettingsDlgC::RND_CurvatureEntMethod(long count, DPt3D* vertices, EntData* entity)
{
    return RND_CurvatureEnt(count, vertices, entity);
}

void qozDraftAnglePlotSettingsDlgC::FindEntMinMax(double& min, double& max, long, const double*)
{
    min = -1.0, max = 1.0;
}

void qozDraftAnglePlotSettingsDlgC::getCurDrawWindowMinMax(double& min, double& max)
{
    min = kEmptyMin, max = kEmptyMax;
    if (SurfAnalClass* settings = windowSettings()) settings->getMinMax(kAnalDraftAngle, min, max);
}

void qozDraftAnglePlotSettingsDlgC::setCurDrawWindowMinMax(double min, double max, bool)
{
    if (SurfAnalClass* settings = windowSettings()) settings->setMinMax(kAnalDraftAngle, min, max);
}

bool qozDraftAnglePlotSettingsDlgC::curSurfAnalIsEnabled(EntData* entity)
{
    SurfAnalData* data = analysable(entity) ? analysisData(entity) : nullptr;
    return data != nullptr && data->switches[kAnalDraftLayer];
}

void qozDraftAnglePlotSettingsDlgC::SetEntFalseColorMap(EntData& entity, double min, double max)
{
    Facets facets;
    if (!facetsOf(&entity, facets) || facets.normals != facets.vertices || facets.normal == nullptr) return;
    RND_CurvatureEnt(facets.vertices, facets.vertex, &entity);
    SurfAnalData* data = analysisData(&entity);
    if (data == nullptr || data->arrays[kAnalDraftLayer] == nullptr) return;
    auto* colours = static_cast<RGB8*>(data->arrays[kAnalDraftLayer]);
    const Pt3D z = cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
    const long n = std::min<long>(data->arrayValue, facets.normals);
    for (long i = 0; i < n; ++i) {
        const DPt3D& v = facets.normal[i];
        const double dot = std::clamp(double(v.x) * z.x + double(v.y) * z.y + double(v.z) * z.z, -1.0, 1.0);
        colours[i] = MapK2RGB(90.0 - std::acos(dot) * kDegrees, min, max);
    }
}

// ---- Commands

namespace {

template <typename Plot> void runPlot(const std::vector<EntData*>& list)
{
    Plot dialog(list, 0x8000000);
    dialog.Manage();
    short x, y, button, window;
    char key;
    while (NewOption == 0 && !dialog.IsTerminated()) SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    WINDOW_SetFileChanged(1);
}

} // namespace

void rnd_Gaussian(const std::vector<EntData*>& list) { runPlot<qozCrvPlotSettingsDlgC>(list); }
void rnd_DraftAngle(const std::vector<EntData*>& list) { runPlot<qozDraftAnglePlotSettingsDlgC>(list); }

const RGB8* RND_AnalysisLayerColours(EntData* entity, int layer, long* count)
{
    if (count != nullptr) *count = 0;
    if (!analysable(entity) || (layer != kAnalCurvatureLayer && layer != kAnalDraftLayer)) return nullptr;
    SurfAnalData* data = analysisData(entity);
    if (data == nullptr) return nullptr;
    // Colours never made are all zero (no ramp colour is black).
    auto coloured = [&] {
        const auto* c = static_cast<const RGB8*>(data->arrays[layer]);
        if (c == nullptr) return false;
        for (long i = 0; i < data->arrayValue; ++i)
            if (c[i].red != 0 || c[i].green != 0 || c[i].blue != 0) return true;
        return false;
    };
    if (!coloured()) {
        // The plot colours the one entity without showing its dialog.
        const std::vector<EntData*> one{entity};
        if (layer == kAnalCurvatureLayer) {
            qozCrvPlotSettingsDlgC plot(one, 0);
            plot.CheckForUpdate(0);
        } else {
            qozDraftAnglePlotSettingsDlgC plot(one, 0);
            plot.CheckForUpdate(0);
        }
    }
    if (data->arrays[layer] == nullptr) return nullptr;
    if (count != nullptr) *count = data->arrayValue;
    return static_cast<const RGB8*>(data->arrays[layer]);
}

void RND_SurfaceAnalysis(short kind)
{
    std::vector<EntData*> analysed;
    if (thelist != nullptr)
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
            EntData* entity = e->Data();
            if (entity != nullptr && entity->m_flags.deleted == 0 && entity->m_flags.selected != 0 &&
                analysable(entity))
                analysed.push_back(entity);
        }
    RenderClass saved(false);
    if (RenderOptions != nullptr) {
        saved.staticMode = RenderOptions->staticMode, saved.dynamicMode = RenderOptions->dynamicMode;
        saved.nowMode = RenderOptions->nowMode, saved.drawMode = RenderOptions->drawMode;
    }
    switch (kind) {
    case 1:
    case 5: {
        const unsigned char mode = kind == 1 ? 33 : 34;
        if (RenderOptions != nullptr) {
            RenderOptions->staticMode = RenderOptions->nowMode = RenderOptions->drawMode = mode;
            RenderOptions->dynamicMode = 5;
            RenderOptions->doubleBuffer = false;
        }
        qozZebraSettingsDlgC dialog(ISTR_Text(kind == 1 ? 3553 : 3550).c_str(), ZebraPlotData, analysed, 0x8000000);
        dialog.Manage();
        short x, y, button, window;
        char key;
        while (NewOption == 0) SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        break;
    }
    case 6: rnd_Gaussian(analysed); break;
    case 7: rnd_DraftAngle(analysed); break;
    case 8: EnvMapSettings(); break;
    default: break;
    }
    if (RenderOptions != nullptr) {
        RenderOptions->staticMode = saved.staticMode, RenderOptions->dynamicMode = saved.dynamicMode;
        RenderOptions->nowMode = saved.nowMode, RenderOptions->drawMode = saved.drawMode;
    }
    NewOption = 1;
    if (!analysed.empty() && curview != nullptr)
        curview->Repaint(RenderOptions != nullptr ? RenderOptions->staticMode : 1, 1, 1, nullptr);
}

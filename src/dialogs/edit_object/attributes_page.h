// The object editing dialog's attributes page, which every selection gets:
// name, resolution, colour, show points, layer, pen (pattern, weight,
// arrowheads), lock, the ignore-scale flag of drawing-view objects, and the
// settings of section planes in the pen's place.
#pragma once

#include <string>
#include <vector>

#include "dialogs/edit_object/edit_page.h"

class kxLineFont;
class qozCheckBtnControl;
class qozDropDownControl;

class qozEntDataEditPage : public qozEntEditCtlPage {
public:
    // Control ids.
    enum : unsigned {
        kName = 200,
        kResolution = 201,
        kColour = 202,
        kShowPoints = 203,
        kLayer = 204,
        kLocked = 206,
        kIgnoreScale = 207,
        kPattern = 208,
        kWeight = 209,
        kStartArrow = 210,
        kEndArrow = 211,
        kPlaneScale = 212,
        kSectionColour = 213,
        kPatternLabel = 215,
        kWeightLabel = 216,
        kStartArrowLabel = 217,
        kEndArrowLabel = 218,
        kPlaneScaleLabel = 219,
        kSectionColourLabel = 220,
        kUseAsCP = 223,
        kSelectedOnly = 224,
    };
    static constexpr unsigned kPageId = 10;

    struct Weight {
        short kind;   // decimals shown
        float weight; // negative: a menu weight in inches; 1 and more: whole units
    };

    qozEntDataEditPage(qozEntEditDlgC* dialog, uintptr_t userData);

    void Reset() override;
    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void RefreshShown() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;
    void LayerUpdate() override { _LoadLayerList(); }

    // The arrow list index of the pen's start or end arrowhead, and back.
    static unsigned char MapArrow(const kxLineFont& pen, short start);
    static unsigned char UnmapArrow(kxLineFont& pen, short start, unsigned char index);
    // Negative weights first, nearer zero first, then whole widths ascending.
    static int _MyCmp(const Weight& a, const Weight& b);

    void LoadSubLayers(qozDropDownControl& list, unsigned depth, unsigned short parent);
    void _LoadLayerList();
    short AddFontItem(const char* name);

    const std::vector<Weight>& Weights() const { return weights; }
    const std::vector<_COLORDATAtag>& Colours() const { return colours; }

private:
    bool _FindWeight(float w, unsigned& index) const;
    void _AppendWeight(float w, short kind);
    bool _FindColor(const RGB8& c, unsigned& index) const;
    void _AppendColor(const RGB8& c);
    void _AppendColor(long tableIndex);
    bool _FindSectionColor(const RGB8& c, unsigned& index) const;
    void _AppendSectionColor(const RGB8& c);
    void _AppendSectionColor(long tableIndex);
    void _LoadColorList(unsigned* index);
    void _LoadSectionColorList(unsigned* index);
    void loadWeightList();
    // Whether the control is shown while the page is: the pen rows only for
    // objects that draw with patterns, the plane rows only for planes.
    bool wanted(const qozControl* c) const;
    void showPenRows(bool show);
    void showPlaneRows(bool show);
    void evtDD_EntColor(qozEvent& event);
    void evtDD_SectionColor(qozEvent& event);
    void evtCHK_Box(qozCheckBtnControl* box, qozEvent& event);
    void evtCHK_UseAsCP(qozEvent& event);

    qozEditControl* nameField = nullptr;
    qozDropDownControl* resolutionList = nullptr;
    qozDropDownControl* colourList = nullptr;
    qozDropDownControl* showPointsList = nullptr;
    qozDropDownControl* layerList = nullptr;
    qozDropDownControl* patternList = nullptr;
    qozDropDownControl* weightList = nullptr;
    qozDropDownControl* startArrowList = nullptr;
    qozDropDownControl* endArrowList = nullptr;
    qozDropDownControl* scaleList = nullptr;
    qozDropDownControl* sectionColourList = nullptr;
    qozCheckBtnControl* lockBox = nullptr;
    qozCheckBtnControl* ignoreScaleBox = nullptr;
    qozCheckBtnControl* useAsCPBox = nullptr;
    qozCheckBtnControl* selectedOnlyBox = nullptr;

    std::vector<Weight> weights;
    std::vector<_COLORDATAtag> colours;
    std::vector<_COLORDATAtag> sectionColours;
    // The colours the two colour lists hold now.
    std::vector<RGB8> shownColours;
    std::vector<RGB8> shownSectionColours;
    bool sectionListFilled = false;
    short usesLineFonts = 0;
    short usesIgnoreScale = 0;
    short nameDiffers = 0;
    std::string name;
    short resolutionDiffers = 0;
    unsigned char resolution = 0;
    short showPointsDiffers = 0;
    short showPoints = 0;
    short lineStyleDiffers = 0;
    unsigned char lineStyle = 0;
    short startArrowDiffers = 0;
    unsigned char startArrow = 0;
    short endArrowDiffers = 0;
    unsigned char endArrow = 0;
    short colourDiffers = 0;
    RGB8 colour{0, 0, 0};
    RGB8 chosenColour{0, 0, 0};
    long chosenColourIndex = -1;
    long colourIndexAtLoad = -1;
    short weightDiffers = 0;
    short generated = 0;
    float weight = 0;
    short layerDiffers = 0;
    long layer = 0;
    bool sectionPlane = false;
    long scaleIndex = 0;
    short scaleDiffers = 0;
    short sectionColourDiffers = 0;
    RGB8 sectionColour{0, 0, 0};
    RGB8 chosenSectionColour{0, 0, 0};
    long sectionIndex = 0;
    long chosenSectionIndex = -1;
    long sectionIndexAtLoad = -1;
    short lockDiffers = 0;
    short locked = 0;
    short ignoreScaleDiffers = 0;
    short ignoreScale = 0;
    short useAsCP = 0;
    short useAsCPDiffers = 0;
    short selectedOnly = 0;
    short selectedOnlyDiffers = 0;
    // The resolution, show-points, weight, pattern, arrow and scale items
    // chosen at load: a list counts as changed only when the user chose
    // another item.
    unsigned loadedItem[6] = {};
};

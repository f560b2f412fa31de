// The numeric entry bar (QuickBar): a strip along the top of the status
// window in which the running tool shows up to ten labelled values that the
// user can overtype; Return hands the typed values back to the tool through
// its callback, as texts. Left of the fields sit the associativity icon and
// the work-plane icon, whose menu makes a work plane current.
#pragma once

#include <cstdint>

class EntData;
class CPClass;
class qozList;

// The tool's values callback: the texts of the fields (ten texts of 255
// bytes, owned by the evaluation; the tool may write into them), the field
// types, the field typed into or clicked last, and 0 after Return or 1 for a
// live update while the user types.
using QBarCallback = void (*)(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live);

inline constexpr int kQBarFields = 10;
inline constexpr int kQBarTextSize = 255;

// Field type codes, the contract with the tools.
enum QBarFieldType : unsigned char {
    QBAR_Number = 1,
    QBAR_Integer = 2,
    QBAR_Text = 3,
    QBAR_Angle = 4,
    QBAR_PointX = 5,
    QBAR_PointY = 6,
    QBAR_PointZ = 7,
    QBAR_VectorX = 8,
    QBAR_VectorY = 9,
    QBAR_VectorZ = 10,
    QBAR_Length = 11,
    QBAR_Length2 = 12,
    QBAR_Length3 = 13,
};

bool qbar_FieldTypeHasUnits(unsigned char type);
bool qbar_IsFloatFieldType(unsigned char type);
bool qbar_IsNumericFieldType(unsigned char type);
bool qbar_IsMappedFieldType(unsigned char type);
bool qbar_IsIntFieldType(unsigned char type);
bool qbar_IsValidFieldType(unsigned char type);

// A value as a field of the type shows it: the preferred decimals (all 16
// with fullPrecision) and, with dotDecimal, "." whatever the preferences say.
char* qbar_FormatStr(char* out, int max, double value, unsigned char type, short fullPrecision, short dotDecimal);

class QuickBarClass {
public:
    QuickBarClass();
    ~QuickBarClass();
    QuickBarClass(const QuickBarClass&) = delete;
    QuickBarClass& operator=(const QuickBarClass&) = delete;

    short Height() const { return height; }
    short GetActive() const { return active; }
    void EnableMDUpdates(short on) { mdUpdates = static_cast<char>(on); }
    unsigned char GetCplMode() const { return cplMode; }
    void EnableDeSelect(short on) { deSelect = on; }
    EntData* GetEntity() const { return entity; }
    bool GetFieldType(short i, unsigned char& type) const;

    // Fields and display.
    void Draw(short full);
    void Scroll(short towardsStart);
    void Grow(short, short, short, short);
    void Hilite(short on);
    void Hilite(EntData* ent);
    void Hilite();
    void SetCurrentEdit(short field);
    void SetCurrentEdit(long* label);
    void SetHiliteEdit(long* value);
    long* GetCurrentEdit(short fallback);
    long MacTextEdit(short x, short y, short* kind);
    short HandleEdit(long value);
    short InvertLabel(long label) const;

    // Loading, evaluation, Return and Tab.
    void Activate(QBarCallback cb);
    void Activate(QBarCallback cb, int const* readOnly, int count);
    void Load(unsigned char n, char (*labels)[255], double const* values, unsigned char const* types);
    void SetLabel(short i, const char* text);
    void SetValue(short i, double value);
    void SetValue(short i, long value);
    void SetValue(short i, const char* text);
    double GetValue(short i);
    short GetValue(short i, char* text);
    double ValueChanged(short i, double typed) const;
    void ReturnKey(short live);
    void TabKey();
    void CheckMDUpdates();
    short SetFieldType(short i, unsigned char type);
    // A character typed over a drawing: 1 when the bar took it.
    short TypeKey(char key);

    // The work-plane mode and its menu.
    unsigned char SetCplMode(unsigned char mode, short redraw);
    short ChkCplModeXY(short windowId, short x, short y);

    // Members in the order the tools and tests know them.
    short deSelect = 1;
    short active = 0;
    double values[kQBarFields] = {};
    unsigned char fieldTypes[kQBarFields] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    long labelBoxes[kQBarFields] = {};
    long valueBoxes[kQBarFields] = {};
    short visible[kQBarFields] = {};
    long leftArrow = 0;
    long rightArrow = 0;
    short editFocus[kQBarFields] = {};
    unsigned char currentField = 0;
    EntData* entity = nullptr;
    short left = 75;
    short top = 0;
    short width = 900;
    short height = 22;
    short windowId = -1;
    unsigned char firstVisible = 0;
    unsigned char fieldCount = 0;
    unsigned char lastEdited = 0;
    char mdUpdates = 0;
    unsigned char cplMode = 1;
    QBarCallback callback = nullptr;

    // What the platform boxes cannot hold themselves: whether a value box
    // takes input (read-only fields are shown but refused) and whether the
    // scroll buttons are shown and enabled.
    bool readOnly[kQBarFields] = {};
    bool valueEnabled[kQBarFields] = {};
    bool arrowsShown = false;
    bool leftArrowEnabled = false;
    bool rightArrowEnabled = false;

private:
    short offsetOf(int i) const;
    short padOf() const;
    short labelX(int i, short pad) const;
    short valueX(int i, short pad) const;
    bool fits(int i, short pad) const;
    bool lastLoadedVisible(short pad) const;
    bool canScroll() const;
    void fitToWindow(short margin);
    short rightArrowX() const;
    void computeVisible(short pad);
    void placeBoxes(short pad);
    void applyVisibility();
    void layOut();
    void activate(QBarCallback cb);
    void showArrows();
    void hideArrows();
    void switchLabel(int i, bool on);
    void switchValue(int i, bool on);
    int focusedField() const;
    int fieldOfValue(long box) const;
    int fieldOfLabel(long box) const;
    bool readNumber(short i, double& result);
    void alertBadNumber(const char* text, const char* rest);
};

// The single bar (null until the main program creates it after the status
// window; deleted at shutdown).
extern QuickBarClass* gQBar;
// Set when a value box was typed into or clicked since the last evaluation.
extern short updateFieldsFlag;
// The current width of each label box and each value box.
extern short static_widths[kQBarFields];
extern short edit_widths[kQBarFields];

// The tools' entry points: each does nothing (0, false, null) without a bar.
void QBAR_Hilite(EntData* ent);
void QBAR_Hilite(short on);
void QBAR_Hilite();
void QBAR_EnableDeSelect(short on);
void QBAR_SetCurrentEdit(short field);
bool QBAR_GetFieldType(short i, unsigned char& type);
void QBAR_Load(unsigned char n, char (*labels)[255], double const* values, unsigned char const* types);
void QBAR_Activate(QBarCallback cb, short mode);
void QBAR_Activate(QBarCallback cb, int const* readOnly, int count, short mode);
bool QBAR_SetFieldType(short i, unsigned char type);
short QBAR_CheckStatusLine(char* key);
void QBAR_UpdateStatusLine();
EntData* QBAR_ModifyEnt(short usable);

// Appends a plane to the work-plane menu as item `item` and to the list of
// planes beside it, with the check mark when it is the current plane.
class qozPopupMenu;
void qbar_AddItemToMenuAndList(CPClass* plane, qozPopupMenu& menu, unsigned int item, qozList& list);

// Fills the hook slots that the windows, the status-window boxes and the
// construction plane call: WindowHooks qbar*, every EditBoxHooks slot and
// CPlaneHooks::setCplMode.
void QBAR_InstallHooks();

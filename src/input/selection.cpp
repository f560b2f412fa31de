// The selection set (first cut: the table's interface; its operations follow).
#include "input/selection.h"

SelectClass* gSelect = nullptr;
SelectInfoStruct* oneSelect = nullptr;
SelectStruct LastSelect;

SelectClass::SelectClass() {}
SelectClass::~SelectClass() {}
SelectInfoStruct& SelectClass::Record(long i) { return records[i]; }
SelectInfoStruct* SelectClass::Records() { return records; }
void SelectClass::InitDefaultInfo(SelectInfoStruct*) {}
void SelectClass::CopySelectRecord(const SelectInfoStruct*, SelectInfoStruct*) {}
void SelectClass::FreeSelectListPtr(SelectInfoStruct*, long) {}
short SelectClass::entsel_AddSelect(short, SelectInfoStruct*, unsigned char, short) { return 0; }
short SelectClass::SEL_ExpandList() { return 0; }
void SelectClass::SelectOne(EntData*, short, unsigned char, short) {}
void SelectClass::SelectAll(short, short) {}
void SelectClass::SelectLast() {}
void SelectClass::DeSelect(short) {}
void SelectClass::DeSelectOne(EntData*, short, short, short) {}
void SelectClass::RemoveFromSelectList(EntData*, short) {}
short SelectClass::RemoveEntFrom_gSelect(EntData*, long) { return 0; }
short SelectClass::TurnSelectOff(EntData*, long) { return 0; }
bool SelectClass::GetSelect(SelectStruct&, short, bool) { return false; }
short SelectClass::GetSelect(SelectStruct&, short*, short, short, std::vector<EntData*>*, std::string) { return 0; }
short SelectClass::GetSelect(const SelectStruct&, short*, qozList*, long*) { return 0; }
bool SelectClass::GetSelect(SelectStruct&, short, SelectSmartVal&) { return false; }
void SelectClass::SelectSingleObject(short*, double*, const SelectStruct&, short, std::vector<EntData*>*, std::string) {}
void SelectClass::SelectMultipleObjects(double*, const SelectStruct&) {}
void SelectClass::HandleSelectOnOff(const SelectStruct&, EntData*, SelectInfoStruct*, short) {}
void SelectClass::ProcessSketchSolids(SelectInfoStruct*, unsigned char) {}
void SelectClass::compact() const {}
void SelectClass::dropSlot(long) {}
const std::vector<long>* SelectClass::slotsOf(const EntData*) const { return nullptr; }
void SelectClass::indexAdd(long) {}
void SelectClass::indexRemove(long) {}
bool SelectClass::hasDuplicate(EntData*, long) const { return false; }
void SelectClass::clearTable() {}
bool SelectClass::ensurePartArray(SelectInfoStruct*, long) { return false; }

short ENTSEL_AddSelectIds(EntData*, long, long*, short) { return 0; }
long ENTSEL_GetFlagCount(short) { return 0; }
void ENTSel_MakeQList(SelectStruct*, short, qozList*) {}
void ENTSel_UpdateArrayFromFlags() {}
long ENTSEL_GetSelectedSolidFaces(EntData*, qozList&) { return 0; }
void ENTSEL_SetMask(unsigned char*, short, short) {}
unsigned char ENTSEL_CheckMask(const EntData*, const SelectStruct&, short) { return 0; }
void SetSelectCursor(const SelectStruct&) {}
void ENTSel_UpdateLastSelect(SelectStruct& req) { LastSelect = req; }
void ENTSEL_NotifySelect(unsigned) {}
int ENTSEL_NotifyNestLevel() { return 0; }
SelectHooks& SELECT_Hooks()
{
    static SelectHooks hooks;
    return hooks;
}
void SELECT_InstallHooks() {}

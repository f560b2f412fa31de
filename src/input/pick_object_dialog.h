// The pick-object dialog: when a click hits several objects, or several
// faces or edges of one, a small modal list beside the pointer asks which
// one was meant. Hovering a line highlights its candidate in the drawing;
// clicking a line accepts it. On return the chosen candidate is the one
// whose object is flagged selected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialog.h"

class EntData;
class qozListControl;
class qozPushBtnControl;
struct SelectInfoStruct;
struct SelectStruct;

class qozPickObjDlgC : public qozDialog {
public:
    static constexpr unsigned kListId = 101;

    qozPickObjDlgC(SelectInfoStruct* candidates, SelectStruct* request, unsigned extra, unsigned flags);
    // With a line for the group, first, labelled `label` (none when empty).
    qozPickObjDlgC(SelectInfoStruct* candidates, SelectStruct* request, std::vector<EntData*>& group,
                   std::string label);
    ~qozPickObjDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    void _LoadList() { _LoadObjectList(); }
    void _LoadObjectList();
    // One line per selected part id of the last candidate ("Face n").
    void _LoadFaceList();
    void _EnlargeDlg();
    void _UpdateEnts();
    void _FinalizeSelection(short accept);
    short _OnlySelectOneObj() const { return 1; }
    unsigned _DoingFeatures() const;
    unsigned _DoingFaces() const;
    unsigned _DoingEdges() const;

    // The lines as shown and the candidate each stands for (-1: the group).
    std::vector<std::string> Lines() const;
    const std::vector<int>& LineCandidates() const { return lineToCandidate; }

private:
    void build(SelectInfoStruct* candidates, SelectStruct* request);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void evtDLG_PickObj(qozEvent& event);
    void evtLST_Objects(qozEvent& event);
    // Sizes the list to its lines, moves the buttons under it and puts the
    // dialog beside the pointer, on the side that keeps it on the screen.
    void place(const qozPoint& pointer);
    void addLine(const std::string& text, int candidate);
    // The candidate of the current line; -1 for the group line or none.
    int currentCandidate(bool* groupLine) const;
    int candidateTotal() const;
    // A solid's or surface's candidate part joins the object's selected
    // parts when it is the chosen one and leaves them otherwise.
    void markPart(SelectInfoStruct& rec, bool chosen);

    short hoverTracking = 1;
    long lastHover = -1;
    SelectInfoStruct* candidates = nullptr;
    SelectStruct* request = nullptr;
    qozListControl* objectList = nullptr;
    qozPushBtnControl* okButton = nullptr;
    qozPushBtnControl* cancelButton = nullptr;
    std::vector<int> lineToCandidate;
    std::vector<EntData*> groupObjects;
    std::string groupLabel;
};

// What the dialog asks of the solids above this folder: the line of the
// feature that made a solid's face (kind 6) or the solid itself (kind 5),
// "name:feature", when that feature is one to name (not a primitive); false
// leaves the solid without a feature line. Empty: no feature lines.
struct PickObjectHooks {
    bool (*featureLine)(EntData* solid, long partId, short kind, std::string* line) = nullptr;
};
PickObjectHooks& PICKDLG_Hooks();

// Runs the dialog on gSelect's candidates for a click pick (the selection's
// pickObjectDialog slot): true when a line was accepted.
bool PICKDLG_ChooseCandidate(const SelectStruct& request, std::vector<EntData*>* group, const std::string& label);

// Installs the dialog in the selection's hooks.
void PICKDLG_InstallHooks();

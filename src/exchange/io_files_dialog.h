// The base of the dialogs that run file filters: it builds the filter
// catalogue into a formats list and a target applications list, and holds
// what both dialogs share (the no-options text of an application entry,
// the line-end choice).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "ui/dialog.h"

class qozCtlPage;
class qozDropDownControl;
class qozFileFilterC;
class qozListControl;
class qozTextControl;

class qozIOFilesDlgC : public qozDialog {
public:
    qozIOFilesDlgC(unsigned id, const char* title, const qozRect& bounds, unsigned flags, unsigned mode,
                   const char* section);
    qozIOFilesDlgC(qozDialog* parent, unsigned id, const char* title, const qozRect& bounds, unsigned flags,
                   unsigned mode, const char* section);

    void DispatchEvent(unsigned id, qozEvent& event) override = 0;
    virtual short AddFilter(qozFileFilterC* filter, short list) = 0;
    // Appends the filter to the list: 1, or 0 when either is null or the
    // list could not grow.
    virtual short AddFilter(qozFileFilterC* filter, qozList* list);
    virtual void UpdateDisplay(unsigned what) = 0;
    // The chosen line end, copied into `buffer` (at most size - 1
    // characters) when one is given.
    virtual const char* QryEOLChar(char* buffer, unsigned size) const = 0;

    // Creates the catalogue's filters in table order, each owned through
    // its list (formats or applications) and given the page of its list;
    // `attach` leaves out the PDF rows. A filter the list refuses is
    // deleted at once.
    void _AddFilters(qozList* formats, qozList* software, qozCtlPage* formatsPage, qozCtlPage* softwarePage,
                     short attach);
    // Activates the filter in the direction (1 import, 0 export): what it
    // builds on its page forms a set of controls of its own there, held by
    // its own frames or the page's, never by another filter's.
    short ActivateFilter(qozFileFilterC* filter, short import);
    // Adds the line-end group `groupId` and inside it the drop-down
    // `listId` of the three line ends (CR, CR LF, LF), on LF.
    qozDropDownControl* AddLineEnds(unsigned groupId, const qozRect& groupBounds, unsigned listId,
                                    const qozRect& listBounds);
    // String 2699 followed by " (*.", the filter's extension and ")".
    void _SetNoOptsTextExtension(qozTextControl* text, qozFileFilterC* filter);

    // 1 import, 0 export.
    unsigned Mode() const { return unsigned(GetUserData()); }

private:
    // Starts a set of controls on every page a filter may build on.
    void startFilterControls();

    std::vector<qozCtlPage*> filterPages;
};

// The folder part of a path with its last '/', "./" for a bare name.
std::string EXCH_FolderOf(const std::string& path);

// The line end of drop-down item `item` (0 CR, 2 LF, 1 and any other CR
// LF), copied into `buffer` (at most size - 1 characters) when one is
// given, which is then returned.
const char* EXCH_LineEndOfItem(long item, char* buffer, unsigned size);

// The line-end item a text filter starts on when the user never chose one:
// CR LF (item 1) for IGES, whose records are lines of 80 columns ended so,
// else LF (item 2), the line end of this platform's text files.
unsigned EXCH_DefaultLineEndItem(const qozFileFilterC& filter);

// The line end chosen for each text filter of a dialog. A filter starts on
// the item chosen for it earlier in the same dialog, else on the one kept in
// its settings section of the user's dialog settings (key "LineEnd"), else
// on its default; OK keeps the item of the filter that ran.
class qozLineEndChoices {
public:
    static constexpr const char* kKey = "LineEnd";

    // Puts the drop-down on the filter's item.
    void Enter(const qozFileFilterC& filter, qozDropDownControl& control, const std::string& iniPath);
    // Notes the drop-down's item for the filter being left.
    void Leave(const qozFileFilterC& filter, qozDropDownControl& control);
    // Keeps the drop-down's item in the filter's settings.
    void Save(const qozFileFilterC& filter, qozDropDownControl& control, const std::string& iniPath) const;
    // The item kept for the filter in the settings, else its default.
    static unsigned Remembered(const qozFileFilterC& filter, const std::string& iniPath);

private:
    std::map<const qozFileFilterC*, unsigned> chosen;
};

// What both filter dialogs do with their lists of filters.
// The first filter of the list listed under `tag` in the direction (1
// import, 0 export); null for a null tag or none.
qozFileFilterC* EXCH_FindFilterIn(const qozList& filters, const char* tag, short import);
// Adds the tag lines of the filters that work in the direction, in order.
// Moves the controls of the page's options column (those from x 148 on)
// right by EXCH_ListWidening, beside the widened list of filters.
class qozCtlPage;
void EXCH_MoveOptionsColumn(qozCtlPage& page);
void EXCH_ListTagLines(qozListControl& control, const qozList& filters, short import);
// The item whose text is `remembered`, else the first that contains it;
// QOZ_LIST_NONE for neither.
unsigned EXCH_RememberedItem(qozListControl& control, const char* remembered);
void EXCH_DeactivateFilters(const qozList& filters);
// Deletes the filters, last to first, and empties the list.
void EXCH_DeleteFilters(qozList& filters);

// The open ends of a curve set, shown as red points.
#include "tools/solids/curve_gaps.h"

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/surfaces/profiles.h"
#include "input/selection.h"
#include "ui/message_box.h"

namespace {

// Asks the user first, then turns the points that the closedness check puts in a list into red,
// selected entities of the document, all under one undo command. A null list, a refusal or an
// empty result returns 0 before that command is opened.
constexpr unsigned kQuestion = 6411, kTitle = 6412, kNote = 6413, kUndoName = 6414;

} // namespace

long AskShowCurveGaps(qozList* curves)
{
    if (curves == nullptr) return 0;
    if (SYS_AlertDialog(2, ISTR_Text(kQuestion).c_str(), ISTR_Text(kTitle).c_str()) != 1) return 0;
    SYS_AlertDialog(1, ISTR_Text(kNote).c_str(), ISTR_Text(kTitle).c_str());
    if (gSelect != nullptr) gSelect->DeSelect(1);
    qozList markers;
    PROF_CheckCurvesClosed(curves, &markers);
    const long n = markers.Count();
    if (n == 0) return 0;
    if (undo != nullptr) undo->InitList(ISTR_Text(kUndoName).c_str(), 1);
    for (long i = 0; i < n; ++i) {
        EntData* point = LINK_ListEntity(&markers, i);
        if (point == nullptr) continue;
        // Without a document list nothing would take the point over, so it is freed here.
        if (thelist == nullptr) {
            delete point;
            continue;
        }
        thelist->Insert(point);
        // A new entity is recorded by its removal, so undoing the command takes the point out
        // again.
        point->Undo(UNDO_REMOVE, 0);
        point->Color(255, 0, 0);
        if (gSelect != nullptr) gSelect->SelectOne(point, 0, 1, 0);
        point->DrawAllWindows(1);
    }
    if (undo != nullptr) undo->CloseList();
    return n;
}

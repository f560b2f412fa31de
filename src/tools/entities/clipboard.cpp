#include "tools/entities/clipboard.h"

#include "host/picture.h"

void ENTLIST_Copy(short) {}
void ENTLIST_Cut(short) {}
void ENTLIST_Paste(short) {}
void CLIPBOARD_FreeList() {}
std::unique_ptr<host::Picture> CLIPBOARD_RecordPicture() { return nullptr; }
std::unique_ptr<host::Picture> CLIPBOARD_PaintRepaint(bool) { return nullptr; }
ClipboardPlacement& CLIPBOARD_Placement()
{
    static ClipboardPlacement placement;
    return placement;
}

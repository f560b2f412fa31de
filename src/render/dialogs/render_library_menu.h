// The render library browser's popup menu: which items the menu of a
// library offers for the entry under the mouse and the selection, as a
// plain table, and the actions behind them (apply, new material or decal,
// add texture, delete, update one or all previews), which are members of
// the browser (render_library_menu.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

class qozRenderDecal;
class qozRenderSpec;
class qozDialog;
class qozProgressDlgC;

// What an item of the menu does; separators take a position as items do.
enum class RenLibMenuAction : short {
    Separator,
    Header, // the entry's name: does nothing
    Apply,
    New,
    AddTexture,
    Delete,
    UpdatePreview,
    UpdateAllPreviews,
};

// What the menu depends on: the library, the entry under the mouse, the
// selection and the two settings of the extended part.
struct RenLibMenuState {
    int folderKind = 0;
    const qozRenderSpec* spec = nullptr; // the entry under the mouse, null for none
    long selected = 0;                   // selected objects
    bool deepSelect = false;             // the deep-select tool is current
    bool anyRenderable = false;          // a selected object can take the entry
    bool extended = false;               // control held, or "AlwaysShowExtendedMenu"
    bool allowUpdateAll = false;         // "AllowUpdateAllPreviewImages"
};

struct RenLibMenuItem {
    RenLibMenuAction action = RenLibMenuAction::Separator;
    std::string label;
    bool enabled = true;
};

struct RenLibMenu {
    std::vector<RenLibMenuItem> items; // in menu order, position = index + 1
    bool show = false;                 // whether the menu is shown at all
};

// The menu of a library for the state. Materials, backgrounds and
// foregrounds show their menu by their own items; the decal library's New
// and Delete show it too, so that a new decal is always reachable; the
// environment maps show one only with the extended part.
RenLibMenu RENLIBMENU_Items(const RenLibMenuState& state);

// Runs Update all previews over the entries in order: before each, stop()
// is asked and ends the run with a beep when true; a qualifying entry is
// handed to update() with the fraction of the qualifying entries done after
// it, and flush() follows every entry. The count of entries updated.
unsigned RENLIBMENU_UpdateAll(const std::vector<qozRenderSpec*>& entries,
                              const std::function<bool(const qozRenderSpec&)>& qualifies,
                              const std::function<bool()>& stop,
                              const std::function<void(qozRenderSpec&, double done)>& update,
                              const std::function<void()>& flush);

// Whether a running Update all previews is to stop: Escape typed or the
// progress dialog's Cancel hit.
bool RENLIBMENU_EscapeOrCancel(const qozProgressDlgC& progress);

// A new decal of the decal dialog's settings.
struct RenLibNewDecal {
    std::string category, name;
    int maskKind = 0, logoKind = 0;
    double factor = 1.0;
    std::string stencil, logoImage;
};
// Gives the decal its mask and logo by the settings: false when one cannot
// be made (a mask that cannot be taken from the logo image shows the alert
// over owner). Nothing is written then.
bool RENLIBMENU_MakeNewDecal(qozDialog& owner, const RenLibNewDecal& settings, qozRenderDecal& decal);
// Writes the decal into the user's decal folder as category + name +
// ".kxd": its path, "" when it could not be written.
std::string RENLIBMENU_WriteNewDecal(const RenLibNewDecal& settings, qozRenderDecal& decal);

// A drop-down list of the pen styles: "no style", the first built-in style
// under its own label, then every other style by name, each item holding its
// style id.
#pragma once

#include "ui/list_controls.h"

class qozPenStyleDropDownControl : public qozDropDownControl {
  public:
    // `userData`, when given, follows the current item's style id; its value
    // at the first fill chooses the item shown.
    qozPenStyleDropDownControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& bounds,
                               long* userData = nullptr, const char* fontName = nullptr, short fontSize = 0,
                               short fontStyle = 0);

    // Refills the list from the style manager and chooses the item of the
    // style that was current (the first item when it is gone).
    void Update();

    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

  private:
    void keepUserData();

    long* userData = nullptr;
};

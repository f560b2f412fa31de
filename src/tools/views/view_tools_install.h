// The view tools' start-up: the view palette's builder, and the slots the
// repaint, the view commands, the input pump, the windows and the wheel call
// for the dynamic view, the zoom and pan tools, the arcball and the
// trackball.
#pragma once

void VIEWTOOLS_InstallHooks();

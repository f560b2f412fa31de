// Installs the annotation tools: the text palette's builder, the prompt
// line's text entry, the text menus' marks, the sound notes' playing and
// the readers of sound and movie files.
#pragma once

void TEXTTOOLS_InstallHooks();

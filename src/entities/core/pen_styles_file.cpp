// The user styles in the pen styles file.
#include "entities/core/pen_styles.h"

// Without the ini file support the user styles are neither read nor kept.
void StyleMgr::ReadAllStyles() {}

void StyleMgr::WriteAllStyles() {}

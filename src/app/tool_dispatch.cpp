// Tool dispatch by palette id and item.
#include "app/tool_dispatch.h"

short oldmenuId = 100;
short oldmenuItem = 0;

void Perform_Option(short, short) {}

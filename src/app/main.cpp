// The modeller's entry point.
#include "app/main_program.h"

int main(int argc, char** argv) { return APP_Main(argc, argv); }

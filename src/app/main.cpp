// The modeller's entry point.
#include "app/app_install.h"

int main(int, char**) {
  APP_InstallAll();
  return 0;
}

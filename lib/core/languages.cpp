#include "core/languages.h"

void selectLanguage(const char *) {}

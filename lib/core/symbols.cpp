#include "core/symbols.h"

void loadSymbols() {}
void readSymbols(FILE *) {}

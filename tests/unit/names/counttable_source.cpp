// The counting table lives with the Names utility; compile it into this test program.
#include "../../../utils/names/counttable.cpp"

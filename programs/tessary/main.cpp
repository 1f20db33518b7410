// Tessary: the cash register. See TralonMain for the start, the run and the end.
#include "management/app/TralonMain.h"
#include "programs/tessary/TessaryApp.h"

int main(int argc, char** argv) { return TralonMain(argc, argv, PrepareTessaryApp); }

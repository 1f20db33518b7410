// Korvane: the back office. See TralonMain for the start, the run and the end.
#include "management/app/TralonMain.h"
#include "programs/korvane/KorvaneApp.h"

int main(int argc, char** argv) { return TralonMain(argc, argv, PrepareKorvaneApp); }

// A small library loaded at run time by the tests of DynLib and DynProc.
extern "C" int TralonModuleAnswer() { return 42; }

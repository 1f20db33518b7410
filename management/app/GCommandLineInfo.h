#pragma once
// GCommandLineInfo: what the program's command line asks. Built so far: the
// switch "Quiet", which keeps a batch run from showing anything.
class GCommandLineInfo {
 public:
  // One parameter; a switch comes without its leading "/" or "-".
  void ParseParam(const char* param, bool isSwitch, bool isLast);

  bool m_bQuiet = false;
};

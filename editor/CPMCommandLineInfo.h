#pragma once
// CPMCommandLineInfo: the editor's command line, as the register builds it
// (register/till/EditeurModeles.h): switches each followed by its value as
// an argument of its own, in any order, then the template to open.
//
//   -ModelesSys <folder>   the system templates (and the plan)
//   -ModelesSha <folder>   the shared templates
//   -ModelesLeg <folder>   the templates of an earlier version
//   -Dico <file>           the data dictionary
//   -Country <code>        the country
//   -Macro <a,b,...>       dictionary macros; several switches add up
//   <family>@<name>        the template
//
// Only "-" introduces a switch ("/" begins a path); the names are compared
// without case. The argument after a switch is its value whatever it
// holds, a leading "-" apart. A switch that is the last argument, or whose
// name is none of these, is ignored. A plain argument is the template,
// the last one given winning, as for every value given twice. Pure: no
// file is looked at.
#include <vector>

#include "base/Chaine.h"
#include "editor/CPMParams.h"

class CPMCommandLineInfo : public CPMParams {
 public:
  // The switch whose value the next argument is.
  enum Pending {
    kPendingNone = 0,
    kPendingDico = 1,
    kPendingSystem = 2,
    kPendingShared = 3,
    kPendingLegacy = 4,
    kPendingCountry = 5,
    kPendingMacro = 6,
  };
  // The most macros kept; further names are ignored.
  static constexpr int kMaxMacros = 1024;

  // The dictionary "Dico.dic" beside the program, which counts as not
  // given.
  CPMCommandLineInfo();
  virtual ~CPMCommandLineInfo() = default;

  // Whether an argument is a switch: it begins with "-".
  static bool IsSwitch(const Chaine& argument);
  // Every argument in turn (the program's name left out).
  void ParseCommandLine(const std::vector<Chaine>& arguments);
  // One argument: a switch comes without its "-".
  virtual void ParseParam(const char* param, bool isSwitch, bool isLast);

  int m_pending = kPendingNone;
  // What the command line gave.
  bool m_hasDico = false;
  bool m_hasSystem = false;
  bool m_hasCountry = false;
  bool m_hasMacros = false;

 private:
  void SetValue(const Chaine& value);
};

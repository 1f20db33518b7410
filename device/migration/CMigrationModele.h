#pragma once
// CMigrationModele: brings an older ticket template to the current layout:
// the line "Version" = "2" of [KRD] and, in the text lines, each command
// variable "${#name#}" written with the current command name, or as a call
// of the driver command of that name when the name is not an older one.
// The text around the variables is kept byte for byte.
//
// A user template (".krv") is converted in place, after a copy of it is
// written to the same path with the extension ".old". A system template
// (".krd") is never changed: its conversion is written as a user template
// of the user's template folder, with the ".old" copy beside it; a user
// template already there is never written over: the conversion then takes
// a free name, unless that file is the conversion of this very text made
// earlier (its ".old" copy holds the same bytes), which is used again.
#include <string>

#include "device/migration/CMigrationFile.h"

class CMigrationModele : public CMigrationFile {
 public:
  // The most names tried for the converted copy of a system template.
  static constexpr int kMaxNames = 1000;

  // `userFolder`: where a system template's conversion goes; empty: the
  // shared template folder.
  explicit CMigrationModele(const Chaine& path, const Chaine& userFolder = Chaine());

  // State 1: current, untouched; 2: converted (GetWorkingPath names the
  // file to open); -7: the conversion could not be made or written, the
  // files as they were; -10: missing or unreadable.
  bool Migrate() override;

  // The conversion of the template's text: 1 when current, 2 with the
  // converted text in `out`, -7 when a line would pass kMaxLineLength.
  static int ConvertText(const std::string& in, std::string& out);

 private:
  // The user template a system template's conversion goes to: a free name
  // of the user folder, or the earlier conversion of `original`
  // (`reuse`); empty when there is none.
  Chaine UserTarget(const std::string& original, bool& reuse) const;
  Chaine m_userFolder;
};

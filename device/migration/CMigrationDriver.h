#pragma once
// CMigrationDriver: brings an older serial driver file to the current
// layout, in place: the line "Version" = "2", the device type from the
// older code, the name from the older line, the port settings as codes
// instead of display texts and the current command names. A driver file
// gets no backup copy. A file whose older type is not known is left as it
// is (state kUnknownType), so that a later run tries again.
#include <string>

#include "device/migration/CMigrationFile.h"

class CMigrationDriver : public CMigrationFile {
 public:
  CMigrationDriver() = default;
  explicit CMigrationDriver(const Chaine& path) : CMigrationFile(path) {}

  // State 1: the file is current and was not touched; 2: converted and
  // written; -7: it could not be written (the file as it was); -8: the
  // older type is unknown; -10: missing or unreadable.
  bool Migrate() override;

  // The conversion of the file's text: 1 when it is current (`out` not
  // set), 2 with the converted text in `out`, -8 for an unknown type.
  static int ConvertText(const std::string& in, std::string& out);
};

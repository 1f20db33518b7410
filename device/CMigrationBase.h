#pragma once
// CMigrationBase: the converter of a driver file or a ticket template in an
// older layout. The converters themselves come with the peripheral
// configuration; the files of the library only ask for one (GetMigration)
// and look at its result.
#include "base/Chaine.h"

class CMigrationBase {
 public:
  // Result states of Migrate.
  enum {
    kNotRun = 0,
    kCurrent = 1,    // the file was in the current layout already
    kConverted = 2,  // converted into GetConvertedPath
    kFailed = -7,
    kUnknownType = -8,  // a driver file whose older type is not known
    kMissing = -10,  // the file is missing or cannot be opened
  };

  virtual ~CMigrationBase() = default;
  // Converts the file; sets the state and returns whether the file can be
  // used (states 1 and 2).
  virtual bool Migrate() = 0;
  int GetState() const { return m_state; }
  // The converted file (the one to open), after state 2.
  const Chaine& GetConvertedPath() const { return m_convertedPath; }

 protected:
  int m_state = kNotRun;
  Chaine m_convertedPath;
};

#pragma once
// CTralonLogSnapshot: the program's usage snapshot of the open dossier: the
// framework's table counters and one of its own, which counts the
// documents of each type, in all and since 1 January 2018, as the values
// "Piece_<kind>_TOTAL" and "Piece_<kind>_2018".
#include "framework/orvasse/EBtrvLogSnapshot.h"

class DDicoHandler;

class CTralonLogSnapshot : public EBtrvLogSnapshot {
 public:
  CTralonLogSnapshot(EStatsLog& log, const Chaine& folder, const DDicoHandler* dico) : EBtrvLogSnapshot(log, folder), m_dico(dico) {}
  void AddCounters() override;

 private:
  const DDicoHandler* m_dico;
};

// The documents counter; reads only each document's type and date.
class CPieceTableCounter : public EBtrvLogSnapshot::CTableCounter {
 public:
  using CTableCounter::CTableCounter;
  bool RunTo(EStatsLogSnapshot& snapshot) override;
  // The word of document type `type` in the values' names.
  static Chaine Mot(int8_t type);
};

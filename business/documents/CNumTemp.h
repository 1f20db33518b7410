#pragma once
// CNumTemp: the counter of the temporary numbers that documents carry
// while they are edited as working copies, before the company numbering
// gives them their number. One file per workstation, in its temporary
// folder, kept from one session to the next. User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/NumTemp.h"

class CNumTemp : public GDataTable {
 public:
  static constexpr int kTableId = dict::NumTemp::kTableId;
  static constexpr int kCle = dict::NumTemp::Cle.offset;
  static constexpr int kDernierNumero = dict::NumTemp::DernierNumero.offset;
  static constexpr const char* kNomFichier = "NumTemp.db";

  // Opens (or makes) the workstation's counter file.
  CNumTemp();

  // Makes the counter at least `numero`: the counter's position, or the
  // insertion's result when it is created; -1 on failure.
  long Reserver(int32_t numero);
  // The same without opening the file when this process knows already
  // that its counter is at least `numero` (the counter never goes down, and
  // the file is the one it knew: a document opened again for editing); false
  // on failure.
  static bool ReserverAuMoins(int32_t numero);
  // Gives a working copy of type `type` its next temporary number, past
  // max(`numero`, highest taken), and the prefix of its type. Reading and
  // raising the counter is one transaction: two processes at once never
  // take the same number. `numero` unchanged when the counter cannot be
  // read nor made.
  // With a `bloc` above 1 the transaction raises the counter past `bloc`
  // numbers at once, and this object gives the next ones from memory while
  // they are above `numero`, the file left alone: a table kept for a
  // session writes (and syncs) its file once every `bloc` numbers. A
  // process that ends, or is killed, leaves the rest of its block unused:
  // no number is given twice.
  void GetNumeroSuivant(uint8_t type, char* prefixe, int32_t& numero, int32_t bloc = 1);

 private:
  // The numbers of the block this object took that it has not given yet:
  // from m_blocSuivant to m_blocFin (none when m_blocSuivant is above).
  uint32_t m_blocSuivant = 1, m_blocFin = 0;
  long ReserverDansTransaction(int32_t numero);
  // What this process knows of the counter now at `numero` or above.
  static void Connu(int32_t numero);
  // Whether this process knows that the counter's file, the one it knew,
  // is at `numero` or above.
  static bool CompteurAuMoins(int32_t numero);
};

#pragma once
// The receipts that a register's saves have yet to print: a journal beside
// the register's settings in the dossier's folder, one line a step of a
// save, "+ <prefix> <number>" before the save's commit and "- <prefix>
// <number>" once its receipt has printed. A program ended between the two
// (killed, the machine stopped) leaves the first line alone: the next start
// finds the ticket it names and offers its receipt. The journal is emptied
// whenever no receipt is left to print, so it holds the last sales of a
// session at most. Written without syncs: the process's end loses none of
// its lines. User-interface thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Chaine.h"

struct SRecuEnAttente {
  char prefixe[4] = {};
  uint32_t numero = 0;
  bool operator==(const SRecuEnAttente& autre) const;
};

// The receipts the journal's text `texte` leaves to print, in the order of
// their saves, each once; at most kMaxRecusEnAttente of them, the last
// ones. A line that is not one of the two forms counts for nothing.
constexpr size_t kMaxRecusEnAttente = 64;
std::vector<SRecuEnAttente> LireRecusEnAttente(std::string_view texte);

class CJournalRecus {
 public:
  // The journal of register `numeroCaisse` ("007") of the dossier in
  // `dossier`: "RecusEnAttente007.txt" there.
  CJournalRecus(const Chaine& dossier, const Chaine& numeroCaisse);
  ~CJournalRecus();
  CJournalRecus(const CJournalRecus&) = delete;
  CJournalRecus& operator=(const CJournalRecus&) = delete;
  const Chaine& GetChemin() const { return m_chemin; }

  // The save of that ticket is about to commit: false when the line could
  // not be written.
  bool Noter(const char* prefixe, uint32_t numero);
  // Its receipt has printed, or its save stored nothing.
  void Fait(const char* prefixe, uint32_t numero);
  // What the journal leaves to print (its first 64 KiB read).
  std::vector<SRecuEnAttente> EnAttente();
  // Empties it.
  void Vider();

 private:
  bool Ecrire(char sens, const char* prefixe, uint32_t numero);
  Chaine m_chemin;
  int m_fd = -1;
  // The lines this object wrote that are not answered yet.
  int m_ouverts = 0;
};

#pragma once
// The wall time and this thread's processor time the saves of working copies spend in each of their steps,
// summed into a record while one is given (the station benchmark gives
// one): with none, nothing is timed. The record is plain data, so that it
// can live in memory that processes share.
#include <time.h>

#include <chrono>

namespace etapes_enregistrement {

enum Etape : int {
  kAvant,        // before the transaction: what the save prepares unlocked
  kDebut,        // the transaction's start, the dossier's write lock with it
  kNumero,       // the document's number
  kEntete,       // the header's first write
  kLignesCopie,  // the lines' records completed
  kLignesEcrire, // the lines inserted
  kLignesOrigine,
  kLignesStock,  // the articles' stock moved
  kReglements,   // the payments, with the writes held back until then
  kEcheances,
  kCumulsTiers,
  kTotalEcheances,
  kEnteteFinal,
  kValidation,   // the commit
  kNbEtapes
};

inline constexpr const char* kNoms[kNbEtapes] = {
    "before the transaction", "begin (write lock)", "number", "header", "lines: built", "lines: inserted",
    "lines: origin", "lines: stock", "payments", "due dates", "party totals", "due-date totals", "header again",
    "commit"};

struct Releve {
  double secondes[kNbEtapes] = {};
  double processeur[kNbEtapes] = {};
  long enregistrements = 0;
};

inline Releve*& Courant() {
  static Releve* releve = nullptr;
  return releve;
}

inline std::chrono::steady_clock::time_point& Dernier() {
  static std::chrono::steady_clock::time_point dernier;
  return dernier;
}

inline double Processeur() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double& DernierProcesseur() {
  static double dernier = 0;
  return dernier;
}

// Starts timing a save, when a record is given.
inline void Depart() {
  if (!Courant()) return;
  Dernier() = std::chrono::steady_clock::now();
  DernierProcesseur() = Processeur();
}

// Adds the time since the last mark (or the start) to a step, when a
// record is given.
inline void Marquer(Etape etape) {
  Releve* releve = Courant();
  if (!releve) return;
  const auto maintenant = std::chrono::steady_clock::now();
  releve->secondes[etape] += std::chrono::duration<double>(maintenant - Dernier()).count();
  Dernier() = maintenant;
  const double processeur = Processeur();
  releve->processeur[etape] += processeur - DernierProcesseur();
  DernierProcesseur() = processeur;
}

}  // namespace etapes_enregistrement

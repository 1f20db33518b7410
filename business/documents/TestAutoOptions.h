#pragma once
// The settings of the automatic calculation self-test of the register: what
// the run creates and how many, how its documents are computed and which
// discounts they avoid, what becomes of them, how the run logs. The back
// office's dialog edits them; the register's self-test runs with them.
#include "base/Chaine.h"

struct STestAutoOptions {
  int conserverPieces = 1;  // 0 keep all, 1 delete the correct ones, 2 delete all
  int modeCalcul = 0;       // 0 new calculation, 1 former, 2 half of each
  int fichierLog = 2;       // 0 none, 1 appended to, 2 started again
  int nbArticles = 1000;    // 0 to 1,000,000
  int nbClients = 1000;     // 0 to 1,000,000
  bool sansRemiseLigne = false;
  bool sansRemisePied = false;
  bool sansEscompte = true;
  bool sansArticleNonRemisable = true;
  bool sansRemiseClient = false;
  bool sansRemiseSupplementaire = true;
  bool creerPieces = false;
  bool creerArticles = false;
  bool creerClients = false;
  int nbPieces = 0;  // 0: without end
  bool testerPiecesExistantes = false;
  Chaine dossierResultats;  // set by the run
  bool messageDetaille = false;
  bool imprimerTickets = false;
};

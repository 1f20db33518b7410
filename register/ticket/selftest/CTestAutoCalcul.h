#pragma once
// CTestAutoCalcul: the self-test of the ticket calculations. It checks the
// documents of the dossier and makes random sale tickets through the real
// sale ticket (a CTicket without screen), random articles and customers
// to sell them with, and checks each: the amount to pay
// found two ways must agree. Documents count as correct, suspect or wrong,
// apart for the documents of the new and of the old calculation (their
// build number above 5968 or not). By default the run works on a copy of
// the open dossier in the temporary folder; on the dossier itself only for
// an administrator who confirms it. Its logs, "AutomaticTesting.txt",
// "Errors.txt" and "recap.txt", go to the application's special folder 3.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/TestAutoOptions.h"

class CIDCaisse;
class CPiece;
class CRegisterSettings;
class CTicket;

// While it lives, the documents written carry the build number `version`;
// the program's own number comes back when it ends, however it ends.
class CVersionPieces {
 public:
  explicit CVersionPieces(uint32_t version);
  ~CVersionPieces();
  CVersionPieces(const CVersionPieces&) = delete;
  CVersionPieces& operator=(const CVersionPieces&) = delete;

 private:
  uint32_t m_avant = 0;
  bool m_change = false;
};

class CTestAutoCalcul {
 public:
  static constexpr uint32_t kVersionAncienneCalcul = 5968;
  static constexpr int kDossierLogs = 3;  // the special folder of the logs

  CTestAutoCalcul(const CRegisterSettings* settings, const CIDCaisse* caisse);
  ~CTestAutoCalcul();
  CTestAutoCalcul(const CTestAutoCalcul&) = delete;
  CTestAutoCalcul& operator=(const CTestAutoCalcul&) = delete;

  STestAutoOptions m_options;
  // The seed of the random draws (0: from the clock); written in
  // "recap.txt", so that a run can be made again.
  unsigned m_graine = 0;
  // On the open dossier itself rather than a copy.
  bool m_dossierReel = false;
  // Asked before each document: true stops the run there.
  std::function<bool()> m_annuler;
  // The confirmation of a run on the dossier itself, given its name.
  std::function<bool(const Chaine& dossier)> m_confirmer;
  // What the run tells the user (a refusal, a wrong document, the summary).
  std::function<void(const Chaine& texte)> m_message;

  // The whole run; false when it did not run (refused, or the copy of the
  // dossier could not be made).
  bool Lancer();
  // The summary of the last run.
  const Chaine& GetResume() const { return m_resume; }
  unsigned GetGraine() const { return m_graineUtilisee; }

  // 0 correct, 1 suspect, 2 wrong, for the document current in `pieces`;
  // the logs written.
  int ControlerPiece(CPiece& pieces);
  // Counts the result; true when the document is kept.
  bool EnregistrerResultat(int resultat, bool nouveau);
  // A random sale saved by the ticket: its record position, -1 when none.
  long CreerTicketAleatoire();
  // A random article, a random customer with its contact: false when its
  // write failed (it is then left out of the draws).
  bool CreerArticle();
  bool CreerClient();
  // The construction log of the last random sale.
  const Chaine& GetJournal() const { return m_journal; }
  void EcrireRecap(const Chaine& resultat);

 private:
  struct Compteurs {
    int corrects = 0, faux = 0, suspects = 0, total = 0;
  };
  bool Executer();
  bool Initialiser();
  Chaine TextePhase(bool termine, bool creation) const;
  void RemisePiedAleatoire();
  Chaine CodeNouveau(GDataTable& table, int taille, int plusLong);
  Chaine Chemin(const char* nom) const;
  void Ajouter(const Chaine& fichier, const Chaine& texte, bool depuisZero);

  const CRegisterSettings* m_settings;
  const CIDCaisse* m_caisse;
  std::unique_ptr<CTicket> m_ticket;
  Chaine m_resume, m_journal, m_dossier;
  std::vector<Chaine> m_modes, m_articles, m_clients, m_famillesClients, m_famillesArticles;
  // The codes of the VAT rates and second-tax rates defined.
  std::vector<int> m_codesTva, m_codesTpf;
  Compteurs m_nouveaux, m_anciens;
  int m_traitees = 0, m_creees = 0;
  int m_articlesExistants = 0, m_clientsExistants = 0, m_articlesCrees = 0, m_clientsCrees = 0;
  double m_debut = 0;
  unsigned m_graineUtilisee = 0;
};

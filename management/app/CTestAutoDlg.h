#pragma once
// CTestAutoDlg: "Configuration des tests automatiques", the settings of the
// register's automatic calculation self-test: what the run creates and how
// many, how its documents are computed and which discounts they avoid,
// what becomes of them, how the run logs. From it an administrator can
// also empty the dossier's documents, customers or articles, each in one
// transaction, and open the result files of earlier runs.
#include "base/Chaine.h"
#include "business/documents/TestAutoOptions.h"
#include "ui/GDialog.h"

class QAbstractButton;

class CTestAutoDlg : public GDialog {
 public:
  enum {
    IDD = 4931,
    IDC_CONSERVER = 28138, IDC_SUPPRIMER_CORRECTES = 28139, IDC_SUPPRIMER_TOUTES = 28140,
    IDC_NOUVEAU_CALCUL = 26554, IDC_ANCIEN_CALCUL = 26555, IDC_MOITIE = 26556,
    IDC_SANS_LOG = 26557, IDC_LOG_INCREMENTAL = 26558, IDC_LOG_RAZ = 26559,
    IDC_NB_ARTICLES = 28203, IDC_LIB_NB_ARTICLES = 27043, IDC_NB_CLIENTS = 28204, IDC_LIB_NB_CLIENTS = 28208,
    IDC_REMISE_LIGNE = 28149, IDC_REMISE_PIED = 28152, IDC_ESCOMPTE = 28153, IDC_NON_REMISABLES = 28154,
    IDC_REMISE_CLIENT = 28150, IDC_REMISE_SUPPLEMENTAIRE = 28151,
    IDC_CREER_PIECES = 28147, IDC_CREER_ARTICLES = 28146, IDC_CREER_CLIENTS = 28145,
    IDC_NB_PIECES = 28206, IDC_LIB_NB_PIECES = 28212, IDC_TESTER_EXISTANTES = 28207,
    IDC_MESSAGE_DETAILLE = 28216, IDC_IMPRIMER_TICKETS = 28232,
    IDC_GROUPE_PIECES = 28211, IDC_GROUPE_SUPPRESSION = 27040, IDC_GROUPE_REMISES = 28213,
    IDC_GROUPE_CALCUL = 27042, IDC_GROUPE_ARTICLES = 28210, IDC_GROUPE_CLIENTS = 28209,
    IDC_VIDER_PIECES = 28205, IDC_VIDER_CLIENTS = 27321, IDC_VIDER_ARTICLES = 27320,
    IDC_RECAP = 28236, IDC_LOG = 28237, IDC_ERREURS = 28238,
  };
  static constexpr int kMaxCreations = 1000000;

  explicit CTestAutoDlg(QWidget* parent = nullptr);

  STestAutoOptions& Options() { return m_options; }

  // The wipes: the records of the tables counted, the question asked, the
  // tables emptied in one transaction, what is left said.
  void OnViderPieces();
  void OnViderClients();
  void OnViderArticles();
  // "recap.txt", "AutomaticTesting.txt" and "Errors.txt" of the result
  // folder, opened by the desktop.
  void OnOuvrirResultat(const char* nom);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(EDataExchange& dx) override;

 private:
  // Each creation box enables the controls that depend on it.
  void OnCreation(int box);

  STestAutoOptions m_options;
};

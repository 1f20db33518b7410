#pragma once
// COpenScaleLink: the link with the weighing-scale program that runs on the
// same machine ("bal.exe" in the configured folder): short text commands
// ("EPLCMD" and three digits, then the fields) over a TCP connection to
// 127.0.0.1, on the port that "porttcp.cfg" of the folder names. Through it
// the register weighs, shows lines and totals on the scale's display and
// opens the drawer wired to the scale.
//
// Settings, section "OpenScale" of the register's settings: "Actif",
// "Chemin", "CashDrawer", "SleepLaunchBalExe" (seconds), "UpScale". The
// program started is the workstation's (see ProgrammesPoste.h), never one
// of the folder.
//
// Each command is one write ending with "\r\n"; each answer one read of at
// most 1024 bytes, waited for at most the answer time-out in a local event
// loop: a scale that never answers gives an empty answer, and the screen
// keeps painting meanwhile. Any local process may listen on that port, so
// answers are read strictly: a malformed weight reads as none.
#include <QByteArray>
#include <QString>
#include <memory>

#include "base/Chaine.h"
#include "register/payment/CAttente.h"
#include "register/payment/ScaleFields.h"

class CRegisterSettings;
class QTcpSocket;


class COpenScaleLink {
 public:
  enum { kPret = 0, kNonUtilise = 1, kSansDossier = 2, kSansProgramme = 3, kNonLance = 4, kSansConnexion = 5 };
  static constexpr int kAnswerTimeout = 3000;  // ms

  // `balanceSociete`: the company's scale option. `attente` and
  // `programmes`: null for the real ones.
  COpenScaleLink(const CRegisterSettings& settings, bool balanceSociete, IAttente* attente = nullptr,
                 IProgrammes* programmes = nullptr);
  ~COpenScaleLink();
  COpenScaleLink(const COpenScaleLink&) = delete;
  COpenScaleLink& operator=(const COpenScaleLink&) = delete;

  int Demarrer();
  // Sends `command` and reads the answer (into `answer` when given): true
  // when sent and the answer's status is not "KO".
  bool Envoyer(const QByteArray& command, QByteArray* answer = nullptr);
  // Weighs the article: its unit price and label; `poidsSaisi` is the
  // weighing flag of the article. 0 when no weight was read.
  double Peser(double prixUnitaire, const Chaine& libelle, bool poidsSaisi = false);
  void AfficherLigne(int quantite, double montant, const Chaine& libelle);
  void AfficherTotal(int lignes, double total, int decimales);
  bool Effacer();
  void NouveauTicket();
  bool Tare();
  bool OuvrirTiroir();
  // Closes the link; with `quitter` the scale program is told to quit
  // first and, while it still runs, waited for under the wait cursor, the
  // settings' launch delay at most.
  void Arreter(bool quitter);
  bool EstConnecte() const;

  int GetDelai() const { return m_delai; }
  // The answer time-out, in milliseconds.
  void SetTimeout(int milliseconds) { m_timeout = milliseconds; }

 private:
  int Connecter();
  void Fermer();
  // The launch delay of the settings ("SleepLaunchBalExe", 15 s when not
  // set or out of bounds), in milliseconds.
  int DelaiReglages() const;
  // The scale program runs: "bal.exe" or the workstation's own.
  bool ProgrammeLance() const;

  const CRegisterSettings& m_settings;
  bool m_balanceSociete;
  std::unique_ptr<QTcpSocket> m_socket;
  QString m_dossier;
  int m_delai = 15000;
  bool m_tiroir = false;
  int m_timeout = kAnswerTimeout;
  bool m_busy = false;
  CAttenteBoucle m_attenteBoucle;
  CProgrammesSysteme m_programmesSysteme;
  IAttente* m_attente;
  IProgrammes* m_programmes;
};

#pragma once
// CCashDro: the register's side of the cash machine. The machine is driven
// by its own program (the workstation's, see ProgrammesPoste.h), which talks with
// the register only through files: the register drops the request
// "Vxxxxxxxxxxx.txt" (the amount in cents) in the request folder, the
// machine's program answers "Vxxxxxxxxxxx.OK" or "Vxxxxxxxxxxx.KO" in the
// answer folder, and the register may drop an empty "Cancel.txt" in the
// request folder.
//
// Settings, section "CashDro" of the register's settings: "Actif",
// "CheminImport" (requests), "CheminTraite" (answers), "CheminExe" (program)
// and "SleepLaunchCashDroExe" (seconds to wait after starting the program;
// 0 or absent: 10).
//
// One payment at a time, waited for in a local event loop behind the
// progress window: the screen keeps painting and the cashier may cancel.
#include "base/Chaine.h"
#include "register/payment/CAttente.h"

class CRegisterSettings;
class QWidget;

class CCashDro {
 public:
  enum { kRien = 0, kKO = 1, kAnnule = 2, kOK = 3 };

  // `attente` and `programmes`: null for the real ones.
  explicit CCashDro(const CRegisterSettings& settings, IAttente* attente = nullptr,
                    IProgrammes* programmes = nullptr);

  // Finds or starts the machine's program.
  void Lancer();
  bool IsDisponible() const;
  // Takes `montant` (negative: money to give back) through the machine;
  // `pris` is -1, or the amount taken that the answer reports.
  int Encaisser(double montant, double& pris, QWidget* parent = nullptr);

  // What the ticket does after a payment through the machine.
  enum Suite { kPaye, kAbandon, kSaisir };
  // Encaisser, then the message of a failure (7431 after a refusal or an
  // answer without its amount, 7432 when nothing was done): kPaye with
  // `montant` the amount taken, kAbandon when cancelled, kSaisir with
  // `montant` the amount for the one-payment dialog (the amount taken, else
  // the amount due rounded to `decimales`).
  Suite EncaisserTicket(double du, int decimales, double& montant, QWidget* parent = nullptr);

  // The request's text for `montant`: cents, rounded half away from zero.
  static Chaine TexteMontant(double montant);

  bool IsActif() const { return m_actif; }
  bool IsLance() const { return m_lance; }
  int GetDelai() const { return m_delai; }

  static constexpr const char* kRequete = "Vxxxxxxxxxxx.txt";
  static constexpr const char* kReponseOK = "Vxxxxxxxxxxx.OK";
  static constexpr const char* kReponseKO = "Vxxxxxxxxxxx.KO";
  static constexpr const char* kAnnulation = "Cancel.txt";
  static constexpr const char* kProgramme = "CashDro.exe";

 private:
  bool m_actif = false;
  bool m_lance = false;
  bool m_enCours = false;
  Chaine m_requetes;
  Chaine m_reponses;
  Chaine m_programme;
  int m_delai = 10000;
  CAttenteBoucle m_attenteBoucle;
  CProgrammesSysteme m_programmesSysteme;
  IAttente* m_attente;
  IProgrammes* m_programmes;
};

#pragma once
// CTransactionTPE: one bank-card payment on the payment terminal, as every
// register dialog that takes one runs it (the terminal wait dialog, the
// one-payment dialog, the payments of a split bill). The dialog owns it and
// follows it through its signals; the terminal is borrowed.
//
// States:
//   attente     nothing started (no terminal, or waiting for the first start)
//   demarrage   the one-shot timer is set (Demarrer: 50 ms at the opening,
//               10 ms on retry)
//   enCours     AuthorizeSales runs; the terminal pumps window events while
//               it waits, so every handler of the dialog asks IsEnCours first
//   acceptee    the terminal accepted the payment
//   echecCertain    the payment has certainly not been taken (refused,
//                   forbidden card, cancelled, not completed, impossible,
//                   retry asked)
//   echecIncertain  it may have been taken (an error during the transaction,
//                   or a terminal that gives no result): the cashier checks
//                   and may confirm it by hand
//   annulee     a cancel was asked during the call and the terminal took
//               no payment: the dialog closes with cancel as soon as the
//               call returns
//
// Re-entry: a timer event or Demarrer during the call starts nothing; a
// cancel asked during the call only raises the flag the terminal reads and
// is applied when the call returns. The decision rests on the value that
// AuthorizeSales returns, not on the terminal's state, which reads
// "cancelled" after a cashier's cancel even when the payment may have gone
// through: a cancel that came too late to stop an accepted payment (0)
// leaves it accepted, and one that came while the terminal may have taken
// it (11) leaves the cashier to check it, told so; any other value ends
// cancelled.
//
// The trace goes into the owner's scope (level 0x10): the amount and the
// terminal's result text only, never what the terminal hands over about the
// card. User-interface thread.
#include <QObject>
#include <QTimer>
#include <cstdint>

#include "base/Chaine.h"

class CCreditAuthorizationTerminal;
class QWidget;
class Vistrel;

class CTransactionTPE : public QObject {
  Q_OBJECT

 public:
  enum class Etat { attente, demarrage, enCours, acceptee, echecCertain, echecIncertain, annulee };
  // Delays of the one-shot timer.
  static constexpr int kDelaiOuverture = 50;
  static constexpr int kDelaiReessai = 10;
  // Message 7123 "Transaction C.B. en cours...".
  static constexpr unsigned kMsgEnCours = 7123;
  // The device library's text of result 11, "Erreur pendant la transaction:
  // veuillez vérifier le paiement.".
  static constexpr unsigned kMsgVerifierPaiement = 2757;

  // `terminal` may be null (then nothing ever starts); `owner` is the
  // window handed to the terminal; `trace` the owner's scope, may be null,
  // and `nom` the owner's name that its lines begin with.
  CTransactionTPE(CCreditAuthorizationTerminal* terminal, QWidget* owner, const Vistrel* trace, const Chaine& nom);

  void SetMontant(double montant) { m_montant = montant; }
  void SetNumCaisse(uint16_t numero) { m_numCaisse = numero; }
  double GetMontant() const { return m_montant; }

  CCreditAuthorizationTerminal* GetTerminal() const { return m_terminal; }
  Etat GetEtat() const { return m_etat; }
  bool IsEnCours() const { return m_etat == Etat::enCours; }
  // Whether OK may close the dialog now: not while a call is about to
  // start or runs, nor after a payment that certainly failed.
  bool IsConfirmable() const {
    return m_etat != Etat::demarrage && m_etat != Etat::enCours && m_etat != Etat::echecCertain;
  }
  // The text to show: 7123 during the call, the terminal's result text
  // after it (the text of result 11 after a cancel the terminal may not
  // have honoured); empty before.
  const Chaine& GetMessage() const { return m_message; }
  // The value the last call returned; -1 before any.
  int32_t GetResultat() const { return m_resultat; }
  // How many calls to the terminal were made.
  int GetNbAppels() const { return m_appels; }
  bool IsAnnulationDemandee() const { return m_annuler; }

  // Sets the one-shot timer to `delaiMs` (a timer already set is set
  // again: one start only). False, nothing set, without a terminal or while
  // the call runs.
  bool Demarrer(int delaiMs);
  // The cashier's cancel: during the call, raises the flag the terminal
  // reads and returns true (the dialog stays until the call returns);
  // otherwise false (the dialog closes now) and a pending start is dropped.
  bool DemanderAnnulation();

 signals:
  // The call is about to start (the dialog disables its buttons and shows
  // GetMessage at once).
  void debut();
  // The call returned; GetEtat tells how.
  void fin(CTransactionTPE::Etat etat);

 private:
  void OnTimer();
  void Tracer(const Chaine& texte) const;

  CCreditAuthorizationTerminal* m_terminal;
  QWidget* m_owner;
  const Vistrel* m_trace;
  Chaine m_nom;
  QTimer m_timer;
  double m_montant = 0;
  uint16_t m_numCaisse = 0;
  Etat m_etat = Etat::attente;
  bool m_annuler = false;
  Chaine m_message;
  int32_t m_resultat = -1;
  int m_appels = 0;
};

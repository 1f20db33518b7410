#pragma once
// CAttenteTPEDlg ("CB"): the small dialog shown while a bank-card payment
// runs on the payment terminal. It starts the transaction 50 ms after it
// opens, shows what the terminal answers and closes by itself 200 ms after
// an accepted payment. After a failure the cashier retries, cancels or,
// when the payment may have been taken, confirms it with OK. Nothing closes
// it while the terminal works: a cancel is handed to the terminal and
// applied when it returns. Results: 1 the payment is taken (by the terminal
// or confirmed by the cashier), 2 cancelled. Without a terminal nothing
// starts and the cashier answers with OK or Annuler. The terminal is
// borrowed. User-interface thread.
#include <QPointer>
#include <cstdint>

#include "base/Chaine.h"
#include "register/payment/CTransactionTPE.h"
#include "register/touch/CCaisseDialog.h"
#include "trace/Vistrel.h"

class CCreditAuthorizationTerminal;
class QLabel;

class CAttenteTPEDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 8977, IDC_MESSAGE = 28218, kIdOk = 1, kIdCancel = 2, kIdRetry = 4 };
  static constexpr int kTimer = 1247;
  // The pause between the accepted text and the closing.
  static constexpr int kDelaiFermeture = 200;
  static constexpr int kMessageMax = 128;

  CAttenteTPEDlg(double montant, uint16_t numCaisse, CCreditAuthorizationTerminal* terminal, QWidget* parent = nullptr);
  ~CAttenteTPEDlg() override;

  CTransactionTPE& GetTransaction() { return m_transaction; }
  QLabel* GetMessageLabel() const { return m_texte; }
  const Chaine& GetMessage() const { return m_strMessage; }

  // Button 4.
  void OnRetry();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnDebut();
  void OnFin(CTransactionTPE::Etat etat);
  void Afficher(const Chaine& message);
  void Tracer(const char* texte) const { m_trace.Print(texte); }

  // Open for the dialog's whole life: declared first, so that it closes last.
  Vistrel m_trace;
  double m_dMontant;
  uint16_t m_nNumCaisse;
  CCreditAuthorizationTerminal* m_pCAT;
  CTransactionTPE m_transaction;
  Chaine m_strMessage;
  QLabel* m_texte = nullptr;
  CHoverButtonEx* m_retry = nullptr;
};

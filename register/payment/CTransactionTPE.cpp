#include "register/payment/CTransactionTPE.h"

#include <QPointer>
#include <QWidget>

#include "base/StringText.h"
#include "device/CCreditAuthorizationTerminal.h"
#include "device/DeviceResources.h"
#include "trace/Vistrel.h"

CTransactionTPE::CTransactionTPE(CCreditAuthorizationTerminal* terminal, QWidget* owner, const Vistrel* trace,
                                 const Chaine& nom)
    : QObject(owner), m_terminal(terminal), m_owner(owner), m_trace(trace), m_nom(nom) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CTransactionTPE::OnTimer);
}

void CTransactionTPE::Tracer(const Chaine& texte) const {
  if (m_trace) m_trace->Print(texte);
}

bool CTransactionTPE::Demarrer(int delaiMs) {
  if (!m_terminal || IsEnCours()) return false;
  m_etat = Etat::demarrage;
  m_timer.start(delaiMs);
  return true;
}

bool CTransactionTPE::DemanderAnnulation() {
  if (IsEnCours()) {
    m_annuler = true;
    return true;
  }
  m_timer.stop();
  return false;
}

void CTransactionTPE::OnTimer() {
  m_timer.stop();
  if (!m_terminal || IsEnCours()) {
    Tracer(m_nom + "::OnTimer() allready running");
    return;
  }
  m_annuler = false;
  m_message = Texte(kMsgEnCours);
  m_etat = Etat::enCours;
  Chaine ligne;
  ligne.Format("%s::OnTimer() => Affichage \"%s\"", m_nom.GetString(), m_message.GetString());
  Tracer(ligne);
  emit debut();

  // The terminal lets window events through while it waits: the owner may
  // be closed by then only if a handler forgot to ask IsEnCours, and this
  // object with it.
  QPointer<CTransactionTPE> vivant(this);
  ++m_appels;
  const int32_t resultat = m_terminal->AuthorizeSales(m_montant, m_numCaisse, m_owner, &m_annuler);
  if (!vivant) return;
  m_resultat = resultat;
  m_message = m_terminal->GetResultMessage();
  ligne.Format("m_pCAT->AuthorizeSales(%5.2f€) (bCanceled=%d) : %s ", m_montant, m_annuler ? 1 : 0,
               m_message.GetString());
  Tracer(ligne);

  if (resultat == 0) {
    // Accepted, even when the cashier asked to cancel meanwhile: the card
    // was debited, and the payment is taken.
    if (!m_terminal->IsResultFromTerminal()) {
      // A terminal that gives no result: the cashier confirms the payment.
      Tracer("m_pCAT->IsResultFromTerminal(): false => OK enabled ");
      m_etat = Etat::echecIncertain;
    } else {
      Tracer("catErr==OK => IDOK");
      m_etat = Etat::acceptee;
    }
  } else if (m_annuler) {
    // A cancel that came after the terminal may have taken the payment
    // leaves the cashier to check it; otherwise the payment is cancelled.
    if (resultat == CCreditAuthorizationTerminal::kResultErrorCheckPayment) {
      Tracer("bCanceled with an uncertain result => OK enabled ");
      m_etat = Etat::echecIncertain;
      // The terminal's state reads the cancel; the cashier is told to check.
      m_message = DeviceText(kMsgVerifierPaiement);
    } else {
      m_etat = Etat::annulee;
    }
  } else if (CCreditAuthorizationTerminal::PaymentFailedForSure(resultat)) {
    Tracer("m_pCAT->PaymentFailedForSure(): true => OK disabled");
    m_etat = Etat::echecCertain;
  } else {
    Tracer("m_pCAT->PaymentFailedForSure(): false => OK enabled ");
    m_etat = Etat::echecIncertain;
  }
  emit fin(m_etat);
}

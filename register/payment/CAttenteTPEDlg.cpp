#include "register/payment/CAttenteTPEDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "framework/qt/QtText.h"

CAttenteTPEDlg::CAttenteTPEDlg(double montant, uint16_t numCaisse, CCreditAuthorizationTerminal* terminal,
                               QWidget* parent)
    : CCaisseDialog(IDD, parent),
      m_trace("CAttenteTPEDlg", TRACE_LEVEL_PAYMENT_TERMINAL),
      m_dMontant(montant),
      m_nNumCaisse(numCaisse),
      m_pCAT(terminal),
      m_transaction(terminal, this, &m_trace, "CAttenteTPEDlg") {
  setWindowTitle(QStringLiteral("CB"));
  resize(DluSize(284, 139));
  m_texte = new QLabel(this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_MESSAGE));
  m_texte->setTextFormat(Qt::PlainText);
  m_texte->setAlignment(Qt::AlignCenter);
  m_texte->setWordWrap(true);
  m_texte->setGeometry(Dlu(7, 20, 270, 60));
  m_texte->hide();
  const struct {
    const char* legende;
    int id;
    QRect place;
  } boutons[] = {{"OK", kIdOk, Dlu(40, 100, 60, 24)},
                 {"Annuler", kIdCancel, Dlu(184, 100, 60, 24)},
                 {"Réessayer", kIdRetry, Dlu(112, 100, 60, 24)}};
  for (const auto& b : boutons) {
    auto* bouton = new CHoverButtonEx(this);
    bouton->Create(ToQString(Chaine(b.legende)), false, b.place, this, b.id);
    connect(bouton, &QAbstractButton::clicked, this, [this, id = b.id] {
      if (id == kIdOk) OnOK();
      else if (id == kIdCancel) OnCancel();
      else OnRetry();
    });
  }
  m_transaction.SetMontant(m_dMontant);
  m_transaction.SetNumCaisse(m_nNumCaisse);
  connect(&m_transaction, &CTransactionTPE::debut, this, &CAttenteTPEDlg::OnDebut);
  connect(&m_transaction, &CTransactionTPE::fin, this, &CAttenteTPEDlg::OnFin);
}

CAttenteTPEDlg::~CAttenteTPEDlg() { Tracer("CAttenteTPEDlg::~CAttenteTPEDlg()"); }

bool CAttenteTPEDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  m_retry = GetThirdButton();
  if (m_pCAT) {
    m_transaction.Demarrer(CTransactionTPE::kDelaiOuverture);
    Afficher(Chaine());
    m_texte->show();
    m_retry->setEnabled(false);
    // OK and Annuler on either side of Réessayer, 5 pixels apart.
    CHoverButtonEx* ok = GetOkButton();
    CHoverButtonEx* annuler = GetCancelButton();
    const QRect r = m_retry->geometry();
    ok->move(r.left() - 5 - ok->width(), ok->y());
    annuler->move(r.right() + 1 + 5, annuler->y());
    Tracer("CAttenteTPEDlg::OnInitDialog");
  } else {
    // Nothing to try again without a terminal.
    m_retry->hide();
  }
  return true;
}

void CAttenteTPEDlg::Afficher(const Chaine& message) {
  m_strMessage = message.Left(kMessageMax);
  m_texte->setText(ToQString(m_strMessage));
  m_texte->repaint();
}

void CAttenteTPEDlg::OnDebut() {
  m_retry->setEnabled(false);
  GetCancelButton()->setEnabled(false);
  GetOkButton()->setEnabled(false);
  Afficher(m_transaction.GetMessage());
}

void CAttenteTPEDlg::OnFin(CTransactionTPE::Etat etat) {
  Afficher(m_transaction.GetMessage());
  switch (etat) {
    case CTransactionTPE::Etat::annulee: done(kIdCancel); return;
    case CTransactionTPE::Etat::acceptee:
      m_retry->setEnabled(false);
      GetCancelButton()->setEnabled(false);
      GetOkButton()->setEnabled(true);
      QTimer::singleShot(kDelaiFermeture, this, [this] { OnOK(); });
      return;
    default:
      m_retry->setEnabled(true);
      GetCancelButton()->setEnabled(true);
      GetOkButton()->setEnabled(etat == CTransactionTPE::Etat::echecIncertain);
      return;
  }
}

void CAttenteTPEDlg::OnRetry() {
  if (m_transaction.IsEnCours()) {
    Tracer("CAttenteTPEDlg::OnRetry(): failed");
  } else if (m_transaction.Demarrer(CTransactionTPE::kDelaiReessai)) {
    Tracer("CAttenteTPEDlg::OnRetry(): Timer restarted");
  }
  if (m_retry) m_retry->setEnabled(false);
}

void CAttenteTPEDlg::OnCancel() {
  if (m_transaction.IsEnCours()) {
    m_transaction.DemanderAnnulation();
    Tracer("CAttenteTPEDlg::OnCancel(): delayed");
    return;
  }
  if (m_transaction.GetEtat() == CTransactionTPE::Etat::acceptee) {
    // The terminal took the payment: the dialog closes with OK by itself.
    Tracer("CAttenteTPEDlg::OnCancel(): refused, payment accepted");
    return;
  }
  m_transaction.DemanderAnnulation();
  Tracer("CAttenteTPEDlg::OnCancel(): accepted");
  done(kIdCancel);
}

void CAttenteTPEDlg::OnOK() {
  if (!m_transaction.IsConfirmable()) {
    Tracer("CAttenteTPEDlg::OnOK refused");
    return;
  }
  Tracer("CAttenteTPEDlg::OnOK");
  done(kIdOk);
}

void CAttenteTPEDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    OnOK();
    return;
  }
  CCaisseDialog::keyPressEvent(event);
}

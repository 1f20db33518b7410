#include "register/payment/CEnCompteDlg.h"

#include <QLabel>
#include <cstring>
#include <tuple>

#include "base/StringText.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/settings/CRegisterSettings.h"
#include "register/touch/CHoverButtonEx.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"

namespace {

// Dialog units of the template, in pixels of the client area.
QRect PlaceEnCompte(int x, int y, int largeur, int hauteur) {
  return {CCaisseDialog::kFrame + x * 3 / 2, CCaisseDialog::kFrame + CCaisseDialog::kCaption + y * 13 / 8,
          largeur * 3 / 2, hauteur * 13 / 8};
}

// A code as the customer key holds it: at most 10 characters, zero filled.
void CleClientEnCompte(const Chaine& code, char (&cle)[CClient::kCodeSize]) {
  std::memset(cle, 0, sizeof cle);
  code.CopyToBuffer(cle, sizeof cle, 0);
}

}  // namespace

CEnCompteDlg::CEnCompteDlg(QWidget* parent, const Chaine& code, const CRegisterSettings* settings)
    : CCaisseDialog(IDD, parent), m_settings(settings), m_strCode(code) {
  setWindowTitle(QStringLiteral("Vente en compte"));
  resize(2 * kFrame + 186 * 3 / 2, 2 * kFrame + kCaption + 81 * 13 / 8);
  auto* libelle = new QLabel(QStringLiteral("Client :"), this);
  libelle->setGeometry(PlaceEnCompte(10, 16, 30, 10));
  m_combo = new GEditCombo(IDC_CLIENT, this);
  m_combo->setGeometry(PlaceEnCompte(42, 13, 134, 16));
  connect(m_combo, &QLineEdit::textEdited, this, [this] { VerifierClient(); });
  for (auto [id, texte, x] : {std::tuple{1, "OK", 30}, std::tuple{2, "Annuler", 100}}) {
    auto* bouton = new CHoverButtonEx(this);
    bouton->Create(QString::fromUtf8(texte), false, PlaceEnCompte(x, 46, 60, 24), this, id);
    connect(bouton, &QAbstractButton::clicked, this, id == 1 ? &QDialog::accept : &QDialog::reject);
  }
}

CEnCompteDlg::~CEnCompteDlg() = default;

bool CEnCompteDlg::IsClientParDefaut(const CRegisterSettings* settings, const Chaine& code) {
  if (!settings) return false;
  char defaut[CClient::kCodeSize], cle[CClient::kCodeSize];
  CleClientEnCompte(settings->GetClientParDefaut(), defaut);
  CleClientEnCompte(code, cle);
  return std::memcmp(defaut, cle, sizeof cle) == 0;
}

bool CEnCompteDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  const bool parDefaut = IsClientParDefaut(m_settings, m_strCode);
  if (parDefaut) m_strCode.Empty();
  m_combo->Init(CClient::kTableId, 0, 1, dict::Client::Code.id);
  m_combo->setText(ToQString(m_strCode));
  if (parDefaut) {
    if (GetOkButton()) GetOkButton()->setEnabled(false);
  } else {
    VerifierClient();
  }
  m_combo->setFocus();
  return false;
}

void CEnCompteDlg::VerifierClient() {
  const bool trouve = !m_combo->text().trimmed().isEmpty() && m_combo->SeekValue() >= 0;
  if (GetOkButton()) GetOkButton()->setEnabled(trouve);
}

bool CEnCompteDlg::event(QEvent* e) {
  if (EWindowMessage* message = EWindowMessage::From(e)) {
    if (message->message == EEditCombo::WM_OPEN_LISTE) {
      CBrowseDlgTralon::OuvrirListe(e, this);
      VerifierClient();
      message->result = -1;
      return true;
    }
    if (message->message == EControl::WM_CONTROL_MODIFIED || message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      VerifierClient();
      message->result = 0;
      return true;
    }
  }
  return CCaisseDialog::event(e);
}

void CEnCompteDlg::OnOK() {
  const long position = m_combo->text().trimmed().isEmpty() ? -1 : m_combo->SeekValue();
  CClient clients;
  if (position < 0 || clients.RePos(position) < 0) return;
  const auto* client = static_cast<const uint8_t*>(clients.GetBuffer());
  const Chaine code(reinterpret_cast<const char*>(client + CClient::kCode),
                    static_cast<int>(strnlen(reinterpret_cast<const char*>(client + CClient::kCode), CClient::kCodeSize)));
  if (IsClientParDefaut(m_settings, code)) {
    MessageBoxCaisse(this, Texte(kMsgClientParDefaut), Chaine(), int(EMessageBoxDlg::kOk) | EMessageBoxDlg::kIconError);
    return;
  }
  if (client[CClient::kCompteBloque]) {
    Chaine texte;
    texte.Format(Texte(CClient::kCompteBloqueMessage).GetString(), code.GetString());
    MessageBoxCaisse(this, texte, Chaine(), int(EMessageBoxDlg::kOk) | EMessageBoxDlg::kIconError);
    return;
  }
  m_strCode = code;
  CCaisseDialog::OnOK();
}

#include "register/ticket/dialogs/CCodePostalDialog.h"

#include <QLabel>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/PartiesCommon.h"
#include "dict/Piece.h"
#include "dict/Villes.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/dialogs/IEcranVente.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/TactileControls.h"
#include "ui/controls/EEditComboScoped.h"

using namespace dialogues_vente;

namespace {
namespace P = dict::Piece;
}  // namespace

CCodePostalDialog::CCodePostalDialog(const Chaine& codeClient, QWidget* parent)
    : CCaisseDialog(IDD, parent), m_codeClient(codeClient) {
  setWindowTitle(QStringLiteral("Code Postal"));
  resize(TailleDlu(250, 90));
  auto* label = new QLabel(QStringLiteral("Code postal"), this);
  label->setGeometry(Dlu(7, 10, 60, 10));
  m_cp = new ETactileEditComboCP(IDC_CP, this);
  m_cp->setGeometry(Dlu(70, 7, 70, 16));
  auto* labelVille = new QLabel(QStringLiteral("Ville"), this);
  labelVille->setGeometry(Dlu(7, 32, 60, 10));
  m_ville = new CTactileEdit(this);
  m_ville->setObjectName(QStringLiteral("ctl%1").arg(IDC_VILLE));
  m_ville->setGeometry(Dlu(70, 29, 173, 16));
  m_ville->setMaxLength(P::Ville.width - 1);
  m_refus = Bouton(this, QStringLiteral("Refus"), IDC_REFUS, Dlu(7, 60, 60, 20));
  Bouton(this, QStringLiteral("OK"), 1, Dlu(110, 60, 60, 20));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(183, 60, 60, 20));
  connect(m_refus, &QAbstractButton::clicked, this, &CCodePostalDialog::OnRefus);
}

uint8_t* CCodePostalDialog::Entete() const {
  IEcranVente* ecran = IEcranVente::Get();
  return ecran ? static_cast<uint8_t*>(ecran->GetTicket().GetPiece().GetBuffer()) : nullptr;
}

bool CCodePostalDialog::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  uint8_t* entete = Entete();
  m_cp->Bind(FieldDesc(P::CP));
  InitComboCP(m_cp);
  if (entete) m_cp->m_country = reinterpret_cast<const int16_t*>(entete + P::Pays.offset);
  // A postcode absent from the towns is kept as typed.
  m_cp->m_focusCount = 0;
  // The combo writes into the ticket as the user types: what a refusal
  // or a cancel gives back.
  if (entete) m_avant.assign(entete + P::CP.offset, entete + P::Pays.End());
  EControl::SetOrigin(this, entete);
  if (entete) m_ville->setText(ToQString(parties::Texte(entete, P::Ville.offset, P::Ville.width)));
  m_cp->setFocus();
  return true;
}

bool CCodePostalDialog::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    auto* combo = dynamic_cast<EEditCombo*>(reinterpret_cast<QObject*>(message->lParam));
    if (message->message == EEditCombo::WM_OPEN_LISTE) {
      message->result = OuvrirListe(combo);
      return true;
    }
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE && message->wParam == IDC_CP) {
      if (combo && combo->GetData()) {
        const auto* ville = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
        m_ville->setText(ToQString(parties::Texte(ville, dict::Villes::NomVille.offset, dict::Villes::NomVille.width)));
      }
      return true;
    }
  }
  return CCaisseDialog::event(event);
}

long CCodePostalDialog::OuvrirListe(EEditCombo* combo) { return OuvrirListeCaisse(combo, this); }

void CCodePostalDialog::OnOK() {
  uint8_t* entete = Entete();
  if (!entete) return;
  const Chaine ville = FromQString(m_ville->text()).Left(P::Ville.width - 1);
  RecordPutText(entete, P::Ville.offset, P::Ville.width, ville.GetString());
  entete[P::ReponseCP.offset] = 1;
  const CRegisterSettings* reglages = IEcranVente::Get()->GetTicket().GetSettings();
  char defaut[CClient::kCodeSize] = {};
  if (reglages) {
    const Chaine d = reglages->GetClientParDefaut();
    std::strncpy(defaut, d.GetString(), sizeof defaut - 1);
  }
  char code[CClient::kCodeSize] = {};
  std::strncpy(code, m_codeClient.GetString(), sizeof code - 1);
  if (std::memcmp(code, defaut, sizeof code) != 0) {
    CClient clients;
    if (clients.GetEqual(0, code, CClient::kCodeSize) >= 0) {
      auto* c = static_cast<uint8_t*>(clients.GetBuffer());
      std::memcpy(c + CClient::kCPFacturation, entete + P::CP.offset, CClient::kCPSize);
      std::memcpy(c + dict::Client::Ville.offset, entete + P::Ville.offset, dict::Client::Ville.width);
      clients.Update();
    }
  }
  done(Accepted);
}

void CCodePostalDialog::Restaurer() {
  uint8_t* entete = Entete();
  if (entete && !m_avant.empty()) std::memcpy(entete + P::CP.offset, m_avant.data(), m_avant.size());
}

void CCodePostalDialog::OnRefus() {
  Restaurer();
  if (uint8_t* entete = Entete()) entete[P::ReponseCP.offset] = 0;
  done(kRefus);
}

void CCodePostalDialog::OnCancel() {
  Restaurer();
  CCaisseDialog::OnCancel();
}

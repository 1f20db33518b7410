#include "exchange/ui/CEnvoiZephalDlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/AppIdentity.h"
#include "base/StringText.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "exchange/pieces/ExportPieces.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/EAppMessages.h"
#include "framework/qt/QtText.h"
#include "framework/zephal/ZephalRecipient.h"
#include "ui/controls/ETralonMailEdit.h"

namespace envoi_zephal {
enum : unsigned { kAdresseVide = 6502 };
constexpr char kCle[] = "Zephal";
constexpr char kSmtp[] = "SMTP:";
}  // namespace envoi_zephal

Chaine EnvoiSansSmtp(const Chaine& address) {
  return address.Left(5) == envoi_zephal::kSmtp ? address.Mid(5, address.GetLength()) : address;
}

void EnvoiSetRecipient(ZephalMsg& message, const Chaine& nom, const Chaine& adresse) {
  message.Recipient().Set(nom, adresse, Chaine(), Chaine(), GetAppShortName(), GetFolderSociety());
}

CEnvoiZephalDlg::CEnvoiZephalDlg(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(u"Envoi des pièces de vente..."_qs);
  auto* layout = new QVBoxLayout(this);
  auto* grille = new QGridLayout;
  m_nom = new ETralonMailEdit(IDC_NOM, this);
  m_adresse = new QLineEdit;
  m_adresse->setObjectName(QString("ctl%1").arg(IDC_ADRESSE));
  auto* nom = new QLabel(u"&Destinataire :"_qs);
  auto* adresse = new QLabel(u"&Adresse mail :"_qs);
  nom->setBuddy(m_nom);
  adresse->setBuddy(m_adresse);
  grille->addWidget(nom, 0, 0);
  grille->addWidget(m_nom, 0, 1);
  grille->addWidget(adresse, 1, 0);
  grille->addWidget(m_adresse, 1, 1);
  grille->setColumnStretch(1, 1);
  layout->addLayout(grille);
  auto* ligne = new QFrame;
  ligne->setFrameShape(QFrame::HLine);
  ligne->setFrameShadow(QFrame::Sunken);
  layout->addWidget(ligne);
  auto* boutons = new QDialogButtonBox;
  QPushButton* envoyer = boutons->addButton(u"Envoyer"_qs, QDialogButtonBox::AcceptRole);
  envoyer->setObjectName("ctl1");
  envoyer->setDefault(true);
  boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole)->setObjectName("ctl2");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
  connect(&EAppMessages::Instance(), &EAppMessages::validated, this,
          [this](QObject* owner, int control, const Chaine* text) {
            if (owner == this && control == IDC_NOM) OnValidated(text);
          });
  setMinimumWidth(420);
}

// The validations its edits send while they are destroyed come after this
// window's own part is gone: no longer heard.
CEnvoiZephalDlg::~CEnvoiZephalDlg() { disconnect(&EAppMessages::Instance(), nullptr, this, nullptr); }

bool CEnvoiZephalDlg::OnInitDialog() {
  const ERegKey key(envoi_zephal::kCle);
  const Chaine adresse = EnvoiSansSmtp(ERegValue(key, "Adress").Get(Chaine()));
  const Chaine nom = ERegValue(key, "Name").Get(Chaine());
  EnvoiSetRecipient(m_message, nom, adresse);
  m_nom->setText(ToQString(nom));
  m_adresse->setText(ToQString(adresse));
  m_message.Reference() = EnvoiPiecesReference();
  return GDialog::OnInitDialog();
}

Chaine EnvoiAdressesSaisies(const Chaine* text, bool everywhere) {
  if (!text || text->FindChar('@') < 0 || !ETralonMailEdit::IsValidAddressList(*text)) return Chaine();
  Chaine joined;
  for (const Chaine& address : ZephalRecipient::SplitAddresses(*text)) {
    if (!joined.IsEmpty()) joined += "; ";
    joined += EnvoiSansSmtp(address);
  }
  if (everywhere) joined.Replace(envoi_zephal::kSmtp, "");
  return joined;
}

void CEnvoiZephalDlg::OnValidated(const Chaine* text) {
  const Chaine joined = EnvoiAdressesSaisies(text, false);
  if (!joined.IsEmpty()) m_adresse->setText(ToQString(joined));
}

void CEnvoiZephalDlg::OnOK() {
  Chaine nom = FromQString(m_nom->text().trimmed());
  const Chaine adresse = FromQString(m_adresse->text().trimmed());
  if (adresse.IsEmpty()) {
    m_adresse->setFocus();
    EAppServices::ShowTaskMessage(this, Texte(envoi_zephal::kAdresseVide), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  if (nom.IsEmpty()) nom = adresse;
  EnvoiSetRecipient(m_message, nom, adresse);
  const ERegKey key(envoi_zephal::kCle);
  ERegValue(key, "Name").Set(nom);
  ERegValue(key, "Adress").Set(adresse);
  GDialog::OnOK();
}

void CEnvoiZephalDlg::Commande(uint8_t type, const std::vector<long>& selection, ZephalManager* manager,
                               EStatsLog* stats, QWidget* parent) {
  CEnvoiZephalDlg dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return;
  ZephalMsg& message = dialog.GetMessage();
  const Chaine nomType = TypePiece::GetNomPluriel(type);
  message.SetSubject(nomType);
  // Nothing to send leaves no event; a sending, done or failed, does.
  if (SendPiecesByMessage(selection, message, manager, stats, exchange_pieces::kCompteurFichier, parent) == 0) return;
  AddEventToLog("ESD",
                EnvoiPiecesEvenement(message.Recipient().GetName(), message.Recipient().GetAddress(), nomType,
                                     selection),
                Chaine(), false);
}

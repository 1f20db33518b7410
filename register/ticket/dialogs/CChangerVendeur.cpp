#include "register/ticket/dialogs/CChangerVendeur.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "business/company/CSociete.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EMaintenance.h"
#include "framework/wistral/ERightsUser.h"
#include "register/ticket/CUserCommercial.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"

using namespace dialogues_vente;

namespace {

constexpr int kMarqueurDroits = dict::Societe::MarqueurPassageRightsVendeur.offset;

// The dossier file of the open dossier; empty when none.
Chaine FichierDossier() { return EAppServices::Get() ? EAppServices::Get()->GetDossierPath() : Chaine(); }

void Avertir(QWidget* parent, const Chaine& texte) {
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                0);
}

}  // namespace

CChangerVendeur::CChangerVendeur(QWidget* parent) : GDialog(IDD, parent), m_table(std::make_unique<CRepresentant>()) {
  setWindowTitle(QStringLiteral("Changer de Vendeur"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Entrez votre code vendeur et votre mot de passe"), this));
  auto* champs = new QFormLayout;
  m_combo = new GEditCombo(IDC_VENDEUR, this);
  m_motDePasse = new QLineEdit(this);
  m_motDePasse->setObjectName(QStringLiteral("ctl%1").arg(IDC_MOT_DE_PASSE));
  m_motDePasse->setEchoMode(QLineEdit::Password);
  m_motDePasse->setMaxLength(CUserCommercial::kLongueurMotDePasse);
  champs->addRow(QStringLiteral("&Vendeur :"), m_combo);
  champs->addRow(QStringLiteral("&Mot de passe :"), m_motDePasse);
  layout->addLayout(champs);
  m_nom = new QLabel(this);
  m_nom->setObjectName(QStringLiteral("ctl%1").arg(IDC_NOM));
  m_nom->setTextFormat(Qt::PlainText);
  layout->addWidget(m_nom);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("ctl2"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
}

CChangerVendeur::~CChangerVendeur() = default;

bool CChangerVendeur::OnInitDialog() {
  GDialog::OnInitDialog();
  // The current salesperson, else the last one who logged in on the
  // dossier.
  m_strCode = CodeVendeurCourant();
  if (m_strCode.IsEmpty() || !LireVendeur(*m_table, m_strCode)) {
    m_strCode.Empty();
    const Chaine fichier = FichierDossier();
    if (!fichier.IsEmpty()) {
      EIniFile dossier;
      if (dossier.Open(fichier, true)) {
        m_strCode = dossier.GetString(kSection, kCle);
        dossier.Close();
      }
    }
  }
  m_combo->Init(CRepresentant::kTableId, 0, 1, dict::Representant::Code.id);
  CRepresentant vendeurs;
  if (!m_strCode.IsEmpty() && LireVendeur(vendeurs, m_strCode)) {
    m_combo->SetData(vendeurs.GetCurrent());
  } else {
    m_strCode.Empty();
    const long premier = vendeurs.GetFirst(0);
    const Chaine seul = premier >= 0 ? CodeVendeur(vendeurs.Record()) : Chaine();
    if (premier >= 0 && vendeurs.GetNext() < 0) {
      m_combo->SetData(premier);
      m_strCode = seul;
    }
  }
  AfficherNom(true);
  if (m_strCode.IsEmpty()) m_combo->setFocus();
  else m_motDePasse->setFocus();
  return false;
}

void CChangerVendeur::AfficherNom(bool effacer) {
  if (effacer) m_nom->clear();
  CRepresentant vendeurs;
  if (!LireVendeur(vendeurs, FromQString(m_combo->text().trimmed()))) return;
  Chaine texte;
  texte.Format("%s %s", PrenomVendeur(vendeurs.Record()).GetString(), NomVendeur(vendeurs.Record()).GetString());
  m_nom->setText(ToQString(texte));
}

bool CChangerVendeur::event(QEvent* e) {
  if (CBrowseDlgTralon::OuvrirListe(e, this)) return true;
  if (EWindowMessage* message = EWindowMessage::From(e)) {
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE || message->message == EControl::WM_CONTROL_MODIFIED) {
      AfficherNom(message->message == EControl::WM_CONTROL_MODIFIED);
      message->result = 0;
      return true;
    }
  }
  return GDialog::event(e);
}

void CChangerVendeur::OnOK() {
  const Chaine code = FromQString(m_combo->text().trimmed());
  CRepresentant vendeurs;
  if (!LireVendeur(vendeurs, code)) return;
  const uint8_t* v = vendeurs.Record();
  if (IsVendeurRefuse(v)) {
    Avertir(this, vendeurs.GetTexteAccesRefuse());
    return;
  }
  // The password is checked whatever the register's settings say.
  const Chaine tape = FromQString(m_motDePasse->text());
  const bool accepte =
      vendeurs.HasMotDePasseCaisse() ? vendeurs.VerifierMotDePasseCaisse(tape.GetString()) : tape.IsEmpty();
  const bool maintenance = !accepte && v[dict::Representant::Administrator.offset] &&
                           IsValidMaintenancePassword(tape.GetString(), Chaine(CUserCommercial::kContexteMaintenance));
  if (!accepte && !maintenance) {
    Avertir(this, Texte(CVendeurDlg::kMsgMotDePasse));
    m_motDePasse->selectAll();
    m_motDePasse->setFocus();
    return;
  }
  const Chaine exact = CodeVendeur(v);
  if (!GetELogin().SetCurrentUser(exact)) return;
  const Chaine fichier = FichierDossier();
  if (!fichier.IsEmpty()) {
    EIniFile dossier;
    if (dossier.Open(fichier, false)) {
      dossier.Section(kSection).SetValue(kCle, exact.GetString());
      dossier.Close();
    }
  }
  MettreAJourDroits();
  QDialog::accept();
}

bool CChangerVendeur::MettreAJourDroits() {
  std::unique_ptr<CSociete> propre;
  EDataTable* societe = EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr;
  if (!societe || !societe->GetBuffer()) {
    propre = std::make_unique<CSociete>();
    if (propre->GetFirst(0) < 0) return false;
    societe = propre.get();
  }
  auto* s = static_cast<uint8_t*>(societe->GetBuffer());
  if (s[kMarqueurDroits]) return true;
  if (!societe->StartTransaction()) return false;
  bool ok = true;
  CRepresentant vendeurs;
  for (long p = vendeurs.GetFirst(0); ok && p >= 0; p = vendeurs.GetNext()) {
    ERightsUser droits;
    vendeurs.LireDroits(droits);
    if (droits.HasRight(kDroitSource)) droits.AddRight(kDroitAccorde);
    droits.AddRight(kDroitPrixAchat);
    ok = vendeurs.EcrireDroitsMiseANiveau(droits);
  }
  if (ok) {
    s[kMarqueurDroits] = 1;
    ok = societe->Update(-1) >= 0;
  }
  if (ok && societe->CloseTransaction()) return true;
  societe->AbortTransaction();
  s[kMarqueurDroits] = 0;
  return false;
}

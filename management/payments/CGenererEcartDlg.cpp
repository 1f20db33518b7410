#include "management/payments/CGenererEcartDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <utility>

#include "base/ECurrency.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/ReglementsCommon.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERightRefused.h"
#include "framework/wistral/EWistral.h"
#include "management/payments/CAffectPaiementDlg.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

constexpr char kCleOptionEcart[] = "Options";
constexpr uint32_t kTexteReglCli = 4159;

Chaine MontantGenEcartDlg(double valeur) { return FormatAmount(valeur, Reglements::Decimales(), false); }

}  // namespace

COptionEcart::COptionEcart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  m_interne = EWistral::HasRight(CAffectPaiementDlg::kDroitInterne);
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);

  auto* tiers = new QGroupBox(u"Choix des tiers : "_qs, this);
  auto* tiersLignes = new QHBoxLayout(tiers);
  m_clients = new QRadioButton(u"&Clients"_qs, tiers);
  m_clients->setObjectName(QStringLiteral("ctl%1").arg(IDC_CLIENTS));
  m_fournisseurs = new QRadioButton(u"&Fournisseurs"_qs, tiers);
  m_fournisseurs->setObjectName(QStringLiteral("ctl%1").arg(IDC_FOURNISSEURS));
  tiersLignes->addWidget(m_clients);
  tiersLignes->addWidget(m_fournisseurs);
  m_clients->setChecked(true);
  principal->addWidget(tiers);

  const ERegKey cle{Chaine(kCleOptionEcart)};
  m_groupeEcart = new QGroupBox(u"Générer l'écart : "_qs, this);
  m_groupeEcart->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_ECART));
  auto* ecartLignes = new QVBoxLayout(m_groupeEcart);
  m_soc = new QRadioButton(u"&En fonction du S.O.C."_qs, m_groupeEcart);
  m_soc->setObjectName(QStringLiteral("ctl%1").arg(IDC_SOC));
  m_echeances = new QRadioButton(u"&Sur chacune des échéances"_qs, m_groupeEcart);
  m_echeances->setObjectName(QStringLiteral("ctl%1").arg(IDC_ECHEANCES));
  ecartLignes->addWidget(m_soc);
  ecartLignes->addWidget(m_echeances);
  (cle["Ecart Général"].GetBool(true) ? m_soc : m_echeances)->setChecked(true);
  principal->addWidget(m_groupeEcart);

  m_groupePeriode = new QGroupBox(u"Péri&ode "_qs, this);
  m_groupePeriode->setObjectName(u"ctl26213"_qs);
  auto* periode = new QHBoxLayout(m_groupePeriode);
  m_periode = new EComboDefaultDate(IDC_PERIODE, m_groupePeriode);
  m_du = new CDateEdit(IDC_DU, m_groupePeriode);
  m_au = new CDateEdit(IDC_AU, m_groupePeriode);
  periode->addWidget(m_periode);
  periode->addWidget(new QLabel(u"Du :"_qs, m_groupePeriode));
  periode->addWidget(m_du);
  periode->addWidget(new QLabel(u"Au :"_qs, m_groupePeriode));
  periode->addWidget(m_au);
  EDate aujourdhui;
  aujourdhui.Today();
  for (auto [nom, date] : {std::pair{"Date Début", &m_dateDu}, std::pair{"Date Fin", &m_dateAu}})
    if (!EComboDefaultDate::TexteEnDate(cle[nom].Get(Chaine()), *date)) *date = aujourdhui;
  m_du->SetDate(m_dateDu);
  m_au->SetDate(m_dateAu);
  m_du->SetPeriodCombo(m_periode);
  m_au->SetPeriodCombo(m_periode);
  principal->addWidget(m_groupePeriode);
  if (m_interne) {
    m_clePeriode = "Options/Génération d'écritures d'écart";
    m_periode->Init(m_du, m_au, &m_dateDu, &m_dateAu, &m_clePeriode, 0, 0, 0, 0, false);
  } else {
    m_groupeEcart->hide();
    m_groupePeriode->hide();
  }
  connect(m_soc, &QRadioButton::toggled, this, [this] { ActiverPeriode(); });
  ActiverPeriode();

  auto* ecarts = new QGroupBox(u"Ecarts : "_qs, this);
  auto* bornes = new QFormLayout(ecarts);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  m_minimal = new QLineEdit(ecarts);
  m_minimal->setObjectName(QStringLiteral("ctl%1").arg(IDC_MINIMAL));
  m_maximal = new QLineEdit(ecarts);
  m_maximal->setObjectName(QStringLiteral("ctl%1").arg(IDC_MAXIMAL));
  for (QLineEdit* e : {m_minimal, m_maximal}) {
    e->setMaxLength(10);
    e->setAlignment(Qt::AlignRight);
  }
  if (societe) {
    m_minimal->setText(ToQString(MontantGenEcartDlg(RecordGet<double>(societe, CSociete::kEcartMinimal))));
    m_maximal->setText(ToQString(MontantGenEcartDlg(RecordGet<double>(societe, CSociete::kEcartMaximal))));
  }
  bornes->addRow(u"&Minimal :"_qs, m_minimal);
  bornes->addRow(u"&Maximal :"_qs, m_maximal);
  principal->addWidget(ecarts);

  auto* champs = new QFormLayout;
  m_date = new GDateEdit(IDC_DATE, this);
  m_date->SetDate(aujourdhui);
  champs->addRow(u"&Date de l'écart à générer :"_qs, m_date);
  m_mode = new QComboBox(this);
  m_mode->setObjectName(QStringLiteral("ctl%1").arg(IDC_MODE));
  const Chaine defaut = CGenerationEcarts::ModeEcartParDefaut();
  CModeRegl modes;
  modes.SetReadLinks(false);
  for (long pos = modes.GetFirst(0); pos >= 0; pos = modes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
    const Chaine code = Reglements::Texte(m, CModeRegl::kCode, CModeRegl::kTailleCode);
    Chaine ligne = code;
    ligne += " - ";
    ligne += Reglements::Texte(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle);
    m_mode->addItem(ToQString(ligne), ToQString(code));
    if (code == defaut) m_mode->setCurrentIndex(m_mode->count() - 1);
  }
  if (defaut.IsEmpty()) m_mode->setCurrentIndex(-1);
  champs->addRow(u"&Choix du mode de règlement  : "_qs, m_mode);
  m_commentaire = new QLineEdit(this);
  m_commentaire->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMMENTAIRE));
  m_commentaire->setMaxLength(80);
  champs->addRow(u"C&ommentaire : "_qs, m_commentaire);
  principal->addLayout(champs);
}

COptionEcart::~COptionEcart() {
  const ERegKey cle{Chaine(kCleOptionEcart)};
  cle["Ecart Général"].SetBool(m_soc->isChecked());
  for (auto [nom, date] : {std::pair{"Date Début", m_du->GetDate()}, std::pair{"Date Fin", m_au->GetDate()}})
    if (date.IsValid()) cle[nom].Set(EComboDefaultDate::DateEnTexte(date));
}

void COptionEcart::ActiverPeriode() { m_groupePeriode->setEnabled(!m_soc->isChecked()); }

CGenerationEcarts::Options COptionEcart::Lire() const {
  CGenerationEcarts::Options o;
  o.tiers = m_fournisseurs->isChecked() ? CGenerationEcarts::kFournisseurs : CGenerationEcarts::kClients;
  o.ecartGeneral = !m_interne || m_soc->isChecked();
  o.minimum = ECurrency(FromQString(m_minimal->text()).GetString()).ToDouble();
  o.maximum = ECurrency(FromQString(m_maximal->text()).GetString()).ToDouble();
  o.modeRegl = FromQString(m_mode->currentData().toString());
  o.date = m_date->GetDate();
  o.commentaire = FromQString(m_commentaire->text());
  return o;
}

CGenererEcartDlg::CGenererEcartDlg(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(u"Génération d'écritures d'écart"_qs);
  auto* principal = new QVBoxLayout(this);
  m_options = new COptionEcart(this);
  principal->addWidget(m_options);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QDialogButtonBox::Ok)->setObjectName(u"ctl1"_qs);
  boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole)->setObjectName(u"ctl2"_qs);
  QPushButton* aide = boutons->addButton(u"Aide"_qs, QDialogButtonBox::HelpRole);
  aide->setObjectName(u"ctl9"_qs);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(aide, &QPushButton::clicked, this, [this] { OnHelp(); });
  principal->addWidget(boutons);
}

int CGenererEcartDlg::Dire(const Chaine& texte, int boutons, int icone) {
  m_message = texte;
  return EAppServices::ShowTaskMessage(this, texte, boutons, Chaine(), icone, 0);
}

void CGenererEcartDlg::OnOK() {
  const CGenerationEcarts::Options o = m_options->Lire();
  if (const unsigned refus = CGenerationEcarts::Controler(o); refus != 0) {
    Dire(Texte(refus), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return;
  }
  Chaine droit;
  if (!CheckRight(CGenerationEcarts::kDroit, &droit)) {
    Dire(droit, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return;
  }
  if (Dire(Texte(CGenerationEcarts::kMsgConfirmer), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
           EAppServices::kTaskIconInformation) != EAppServices::kIdYes)
    return;
  // No payment entry meanwhile.
  CLockDossier verrou(0, kTexteReglCli);
  if (!verrou.IsLocked()) {
    Dire(Texte(CGenerationEcarts::kMsgReglementsOuverts), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_bilan = CGenerationEcarts::Generer(o);
  QApplication::restoreOverrideCursor();
  Chaine texte;
  if (m_bilan.traites > 0) {
    const int d = Reglements::Decimales();
    texte.Format(Texte(CGenerationEcarts::kMsgTraites).GetString(), m_bilan.traites,
                 o.tiers == CGenerationEcarts::kFournisseurs ? "fournisseur" : "client", d, o.minimum, d, o.maximum);
  } else {
    texte = Texte(CGenerationEcarts::kMsgAucunEcart);
  }
  for (const Chaine& code : m_bilan.refuses) {
    Chaine ligne;
    ligne.Format(Texte(CGenerationEcarts::kMsgTiersNonTraite).GetString(), code.GetString());
    texte += "\n";
    texte += ligne;
  }
  Dire(texte, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
  GDialog::OnOK();
}

void GenererEcartsReglements(QWidget* parent) {
  CGenererEcartDlg dialogue(parent);
  dialogue.exec();
}

#include "management/vouchers/CWizBonAchatsSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "base/EResources.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "dict/FamCli.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/documents/ImpressionBonsAchat.h"
#include "ui/controls/CCheckOptionTreeCtrl.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace wiz_bons_achat {

constexpr unsigned kDroitRefuse = 5805, kConfirmer = 5654, kAucuneFidelite = 5461;
constexpr int kNomClient = 52, kNomFamille = 33;
constexpr int kCommentaire = 80;
constexpr int kMaxSpin = 9999;

// The texts of the vouchers' wizard, read from this library's own string
// table first (a number may mean another text elsewhere).
Chaine TexteBons(unsigned id) {
  static const HRESMODULE module = FindResourceModule("vouchers");
  Chaine texte;
  if (!module || !texte.LoadUIString(id, module)) texte.LoadString(id);
  return texte;
}

template <class W>
W* Nommer(W* w, int id) {
  w->setObjectName(QStringLiteral("ctl%1").arg(id));
  return w;
}

QString Q(const char* texte) { return ToQString(Chaine(texte)); }

QDate VersQDate(const EDate& d) { return d.IsEmpty() ? QDate() : QDate(d.GetYear(), d.GetMonth(), d.GetDay()); }

}  // namespace wiz_bons_achat

namespace WB = wiz_bons_achat;

// --- page 1 -----------------------------------------------------------------------

CWizBonAchat1::CWizBonAchat1(CWizBonAchatsSheet& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* titre = new QLabel(WB::Q("Génération de Bons d'achat ou Chèques Cadeau"));
  QFont font = titre->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.4);
  titre->setFont(font);
  titre->setWordWrap(true);
  layout->addWidget(titre);
  layout->addSpacing(16);
  m_fidelite = WB::Nommer(new QRadioButton(WB::Q("&Bons d'achat (Fidélité)")), IDC_FIDELITE);
  m_offerts = WB::Nommer(new QRadioButton(WB::Q("Bons d'achat (&Offerts)")), IDC_OFFERTS);
  m_cheques = WB::Nommer(new QRadioButton(WB::Q("&Chèques cadeau")), IDC_CHEQUES);
  for (QRadioButton* r : {m_fidelite, m_offerts, m_cheques}) layout->addWidget(r, 0, Qt::AlignLeft);
  layout->addStretch(1);
  ChoixBonsAchat& c = m_sheet.m_choix;
  connect(m_fidelite, &QRadioButton::clicked, this, [&c] { c.fidelite = c.bonAchat = true; });
  connect(m_offerts, &QRadioButton::clicked, this, [&c] {
    c.fidelite = false;
    c.bonAchat = true;
  });
  connect(m_cheques, &QRadioButton::clicked, this, [&c] { c.fidelite = c.bonAchat = false; });
}

void CWizBonAchat1::OnSetActive() {
  const ChoixBonsAchat& c = m_sheet.m_choix;
  (c.fidelite ? m_fidelite : c.bonAchat ? m_offerts : m_cheques)->setChecked(true);
  SetWizardButtons(CWizPropertySheet::kNext);
}

int CWizBonAchat1::OnWizardNext() {
  ChoixBonsAchat& c = m_sheet.m_choix;
  c.validite = CWizBonAchatsSheet::ValiditeSociete(c.fidelite);
  return c.fidelite ? static_cast<int>(CWizBonAchat2::IDD) : static_cast<int>(CWizBonAchat6::IDD);
}

// --- page 2 -----------------------------------------------------------------------

CWizBonAchat2::CWizBonAchat2(CWizBonAchatsSheet& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  setTitle(WB::Q("Clients concernés"));
  auto* layout = new QVBoxLayout(this);
  m_tous = WB::Nommer(new QRadioButton(WB::Q("Tous les clients (Ayant la gestion de la carte de fidélité active)")),
                      IDC_TOUS);
  m_selection = WB::Nommer(new QRadioButton(WB::Q("ou une sélection de :")), IDC_SELECTION);
  m_clients = WB::Nommer(new QCheckBox(WB::Q("Clients")), IDC_CLIENTS);
  m_familles = WB::Nommer(new QCheckBox(WB::Q("Famille de Clients")), IDC_FAMILLES);
  layout->addWidget(m_tous, 0, Qt::AlignLeft);
  layout->addWidget(m_selection, 0, Qt::AlignLeft);
  for (QCheckBox* b : {m_clients, m_familles}) {
    auto* ligne = new QHBoxLayout;
    ligne->addSpacing(24);
    ligne->addWidget(b, 0, Qt::AlignLeft);
    ligne->addStretch(1);
    layout->addLayout(ligne);
  }
  layout->addStretch(1);
  ChoixBonsAchat& c = m_sheet.m_choix;
  connect(m_tous, &QRadioButton::clicked, this, [this, &c] {
    c.tousClients = true;
    MajEtats();
  });
  connect(m_selection, &QRadioButton::clicked, this, [this, &c] {
    c.tousClients = false;
    MajEtats();
  });
  connect(m_clients, &QCheckBox::clicked, this, [this, &c](bool on) {
    c.parClients = on;
    MajEtats();
  });
  connect(m_familles, &QCheckBox::clicked, this, [this, &c](bool on) {
    c.parFamilles = on;
    MajEtats();
  });
}

void CWizBonAchat2::OnSetActive() {
  const ChoixBonsAchat& c = m_sheet.m_choix;
  (c.tousClients ? m_tous : m_selection)->setChecked(true);
  m_clients->setChecked(c.parClients);
  m_familles->setChecked(c.parFamilles);
  MajEtats();
}

void CWizBonAchat2::MajEtats() {
  const ChoixBonsAchat& c = m_sheet.m_choix;
  m_clients->setEnabled(!c.tousClients);
  m_familles->setEnabled(!c.tousClients);
  const bool suite = c.tousClients || c.parClients || c.parFamilles;
  SetWizardButtons(CWizPropertySheet::kBack | (suite ? CWizPropertySheet::kNext : 0));
}

int CWizBonAchat2::OnWizardNext() {
  const ChoixBonsAchat& c = m_sheet.m_choix;
  if (c.tousClients) return CWizBonAchat5::IDD;
  if (c.parClients || !c.parFamilles) return CWizBonAchat3::IDD;
  return CWizBonAchat4::IDD;
}

// --- pages 3 and 4 ----------------------------------------------------------------

CWizBonAchatBornes::CWizBonAchatBornes(CWizBonAchatsSheet& sheet, unsigned templateId, bool familles)
    : CWizPropertyPage(templateId), m_sheet(sheet), m_familles(familles) {
  setTitle(WB::Q(familles ? "Sélection des familles de clients" : "Sélection des clients"));
  auto* layout = new QGridLayout(this);
  m_du = new GEditCombo(IDC_DU, this);
  m_au = new GEditCombo(IDC_AU, this);
  m_du->setObjectName(QStringLiteral("ctl%1").arg(IDC_DU));
  m_au->setObjectName(QStringLiteral("ctl%1").arg(IDC_AU));
  m_nomDu = WB::Nommer(new QLabel, IDC_NOM_DU);
  m_nomAu = WB::Nommer(new QLabel, IDC_NOM_AU);
  auto* du = new QLabel(WB::Q(familles ? "&Du code Famille Cllient : " : "&Du code client : "));
  auto* au = new QLabel(WB::Q(familles ? "&Au code Famille Client : " : "&Au code client : "));
  du->setBuddy(m_du);
  au->setBuddy(m_au);
  layout->addWidget(du, 0, 0);
  layout->addWidget(m_du, 0, 1);
  layout->addWidget(m_nomDu, 1, 1);
  layout->addWidget(au, 2, 0);
  layout->addWidget(m_au, 2, 1);
  layout->addWidget(m_nomAu, 3, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(4, 1);
  connect(m_du, &QLineEdit::textChanged, this, [this] { Nom(m_du); });
  connect(m_au, &QLineEdit::textChanged, this, [this] { Nom(m_au); });
}

bool CWizBonAchatBornes::OnInitDialog() {
  const bool lies = m_familles ? InitComboFamCli(*m_du) && InitComboFamCli(*m_au)
                               : InitComboClient(*m_du) && InitComboClient(*m_au);
  // The upper bound starts on the last code.
  if (lies && m_au->GetData()) m_au->SetData(m_au->GetData()->GetLast(0));
  const ChoixBonsAchat& c = m_sheet.m_choix;
  const Chaine& de = m_familles ? c.familleDe : c.clientDe;
  const Chaine& a = m_familles ? c.familleA : c.clientA;
  if (!de.IsEmpty()) m_du->setText(ToQString(de));
  if (!a.IsEmpty()) m_au->setText(ToQString(a));
  Nom(m_du);
  Nom(m_au);
  return CWizPropertyPage::OnInitDialog();
}

void CWizBonAchatBornes::Nom(GEditCombo* combo) {
  const Chaine nom = NomClientOuFamille(*combo, m_familles);
  (combo == m_du ? m_nomDu : m_nomAu)->setText(ToQString(nom.Left(m_familles ? WB::kNomFamille : WB::kNomClient)));
}

bool CWizBonAchatBornes::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      if (message->wParam == GetControlId(m_du)) Nom(m_du);
      if (message->wParam == GetControlId(m_au)) Nom(m_au);
      message->result = -1;
      return true;
    }
  }
  return CWizPropertyPage::event(event);
}

void CWizBonAchatBornes::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }

int CWizBonAchatBornes::OnWizardNext() {
  ChoixBonsAchat& c = m_sheet.m_choix;
  const Chaine de = FromQString(m_du->text().trimmed()), a = FromQString(m_au->text().trimmed());
  if (m_familles) {
    c.familleDe = de;
    c.familleA = a;
    return CWizBonAchat5::IDD;
  }
  c.clientDe = de;
  c.clientA = a;
  return c.parFamilles ? static_cast<int>(CWizBonAchat4::IDD) : static_cast<int>(CWizBonAchat5::IDD);
}

int CWizBonAchatBornes::OnWizardBack() {
  if (!m_familles) return CWizBonAchat2::IDD;
  return m_sheet.m_choix.parClients ? static_cast<int>(CWizBonAchat3::IDD) : static_cast<int>(CWizBonAchat2::IDD);
}

// --- page 5 -----------------------------------------------------------------------

CWizBonAchat5::CWizBonAchat5(CWizBonAchatsSheet& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  setTitle(WB::Q("Programmes de fidélité"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(WB::Q("Liste des fidélités pour lesquelles un bon d'achat est généré : ")));
  m_arbre = new CCheckOptionTreeCtrl(IDC_PROGRAMMES, this);
  // A long description widens its column; the tree then scrolls.
  m_arbre->header()->setStretchLastSection(false);
  m_arbre->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  layout->addWidget(m_arbre, 1);
}

bool CWizBonAchat5::OnInitDialog() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CFidelite programmes;
  int id = 0;
  for (long pos = programmes.GetFirst(0); pos >= 0; pos = programmes.GetNext()) {
    const auto* f = static_cast<const uint8_t*>(programmes.GetBuffer());
    if (f[CFidelite::kActive] == 0 || RecordGet<int32_t>(f, CFidelite::kTypeGain) != CFidelite::kGainBon ||
        RecordGet<double>(f, CFidelite::kSeuil) == 0)
      continue;
    const Chaine texte = parties::Texte(f, CFidelite::kLibelle, CFidelite::kLibelleSize) + " " +
                         parties::Texte(f, CFidelite::kLibelleCarte, CFidelite::kLibelleCarteSize);
    if (QTreeWidgetItem* item = m_arbre->AddItem(++id, ToQString(texte), nullptr, 0, 0, nullptr, pos))
      item->setCheckState(0, Qt::Checked);
  }
  QApplication::restoreOverrideCursor();
  return CWizPropertyPage::OnInitDialog();
}

void CWizBonAchat5::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }

int CWizBonAchat5::OnWizardNext() {
  std::vector<long> choisis;
  for (int i = 0; i < m_arbre->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_arbre->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) choisis.push_back(static_cast<long>(m_arbre->GetItemValue(item)));
  }
  if (choisis.empty()) {
    EAppServices::ShowTaskMessage(this, WB::TexteBons(WB::kAucuneFidelite), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return -1;
  }
  m_sheet.m_choix.programmes = choisis;
  return CWizBonAchat6::IDD;
}

int CWizBonAchat5::OnWizardBack() {
  const ChoixBonsAchat& c = m_sheet.m_choix;
  if (c.tousClients) return CWizBonAchat2::IDD;
  if (c.parFamilles || !c.parClients) return CWizBonAchat4::IDD;
  return CWizBonAchat3::IDD;
}

// --- page 6 -----------------------------------------------------------------------

CWizBonAchat6::CWizBonAchat6(CWizBonAchatsSheet& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  setTitle(WB::Q("Caractéristiques des bons"));
  auto* layout = new QGridLayout(this);
  m_date = WB::Nommer(new QDateEdit, IDC_DATE);
  m_date->setCalendarPopup(true);
  m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  m_valeur = WB::Nommer(new QDoubleSpinBox, IDC_VALEUR);
  const int decimales = EAppServices::CurrentDecimals().amounts;
  m_valeur->setDecimals(decimales);
  // At most 10 digits, the decimals among them.
  m_valeur->setRange(0, std::pow(10.0, 10 - decimales) - std::pow(10.0, -decimales));
  m_valeur->setGroupSeparatorShown(false);
  m_validite = WB::Nommer(new QSpinBox, IDC_VALIDITE);
  m_validite->setRange(0, WB::kMaxSpin);
  m_commentaire = WB::Nommer(new QLineEdit, IDC_COMMENTAIRE);
  m_commentaire->setMaxLength(WB::kCommentaire);
  m_expiration = WB::Nommer(new QLabel, IDC_EXPIRATION);
  m_quantite = WB::Nommer(new QSpinBox, IDC_QUANTITE);
  m_quantite->setRange(0, WB::kMaxSpin);
  auto* date = new QLabel(WB::Q("&Date de création :"));
  m_libelleValeur = new QLabel(WB::Q("&Valeur du chèque cadeau :"));
  auto* validite = new QLabel(WB::Q("D&urée de validité :"));
  auto* commentaire = new QLabel(WB::Q("&Commentaire :"));
  m_libelleQuantite = new QLabel(WB::Q("&Quantité à générer :"));
  date->setBuddy(m_date);
  m_libelleValeur->setBuddy(m_valeur);
  validite->setBuddy(m_validite);
  commentaire->setBuddy(m_commentaire);
  m_libelleQuantite->setBuddy(m_quantite);
  layout->addWidget(date, 0, 0);
  layout->addWidget(m_date, 0, 1, Qt::AlignLeft);
  layout->addWidget(m_libelleValeur, 1, 0);
  layout->addWidget(m_valeur, 1, 1, Qt::AlignLeft);
  layout->addWidget(validite, 2, 0);
  auto* mois = new QHBoxLayout;
  mois->addWidget(m_validite);
  mois->addWidget(new QLabel(WB::Q("mois")));
  mois->addStretch(1);
  layout->addLayout(mois, 2, 1);
  layout->addWidget(commentaire, 3, 0);
  layout->addWidget(m_commentaire, 3, 1);
  layout->addWidget(new QLabel(WB::Q("Date d'expiration :")), 4, 0);
  layout->addWidget(m_expiration, 4, 1);
  layout->addWidget(m_libelleQuantite, 5, 0);
  layout->addWidget(m_quantite, 5, 1, Qt::AlignLeft);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(6, 1);
  connect(m_date, &QDateEdit::dateChanged, this, [this] { Changer(); });
  connect(m_valeur, &QDoubleSpinBox::valueChanged, this, [this] { Changer(); });
  connect(m_validite, &QSpinBox::valueChanged, this, [this] { Changer(); });
  connect(m_quantite, &QSpinBox::valueChanged, this, [this] { Changer(); });
  connect(m_commentaire, &QLineEdit::textChanged, this, [this] { Changer(); });
}

void CWizBonAchat6::OnSetActive() {
  const ChoixBonsAchat& c = m_sheet.m_choix;
  m_montre = false;
  m_date->setDate(WB::VersQDate(c.date));
  m_valeur->setValue(c.valeur);
  m_validite->setValue(c.validite);
  m_commentaire->setText(ToQString(c.commentaire));
  m_quantite->setValue(c.quantite);
  for (QWidget* w : {static_cast<QWidget*>(m_libelleValeur), static_cast<QWidget*>(m_valeur),
                     static_cast<QWidget*>(m_libelleQuantite), static_cast<QWidget*>(m_quantite)}) {
    w->setVisible(!c.fidelite);
    w->setEnabled(!c.fidelite);
  }
  m_montre = true;
  Changer();
}

void CWizBonAchat6::Changer() {
  if (!m_montre) return;
  ChoixBonsAchat& c = m_sheet.m_choix;
  const QDate d = m_date->date();
  c.date = EDate(d.year(), d.month(), d.day());
  c.valeur = m_valeur->value();
  c.validite = static_cast<uint16_t>(m_validite->value());
  c.commentaire = FromQString(m_commentaire->text());
  c.quantite = m_quantite->value();
  m_expiration->setText(ToQString(CWizBonAchatsSheet::Expiration(c).DateToString()));
  SetWizardButtons(CWizPropertySheet::kBack | (CWizBonAchatsSheet::PeutTerminer(c) ? CWizPropertySheet::kFinish
                                                                                   : CWizPropertySheet::kDisabledFinish));
}

int CWizBonAchat6::OnWizardBack() {
  return m_sheet.m_choix.fidelite ? static_cast<int>(CWizBonAchat5::IDD) : static_cast<int>(CWizBonAchat1::IDD);
}

bool CWizBonAchat6::OnWizardFinish() {
  return EAppServices::ShowTaskMessage(this, WB::TexteBons(WB::kConfirmer),
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                       EAppServices::kTaskIconInformation,
                                       EAppServices::kTaskButtonNo) == EAppServices::kIdYes;
}

// --- the sheet and the command ------------------------------------------------------

CWizBonAchatsSheet::CWizBonAchatsSheet(QWidget* parent) : CWizPropertySheet(IDS_CAPTION, parent) {
  setObjectName("wizBonAchats");
  setWindowTitle(WB::Q("Génération de Bons d'achat ou Chèques Cadeau"));
  m_choix.date.Today();
  m_choix.validite = ValiditeSociete(true);
  AddPage(new CWizBonAchat1(*this));
  AddPage(new CWizBonAchat2(*this));
  AddPage(new CWizBonAchat3(*this));
  AddPage(new CWizBonAchat4(*this));
  AddPage(new CWizBonAchat5(*this));
  AddPage(new CWizBonAchat6(*this));
}

bool CWizBonAchatsSheet::PeutTerminer(const ChoixBonsAchat& c) {
  return (c.fidelite || c.valeur != 0) && c.quantite != 0 && c.validite != 0 && !c.date.IsEmpty();
}

uint16_t CWizBonAchatsSheet::ValiditeSociete(bool fidelite) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return 0;
  return RecordGet<uint16_t>(societe, fidelite ? dict::Societe::DureeValiditeFidelite.offset
                                               : dict::Societe::ValiditeNoteCreditMois.offset);
}

EDate CWizBonAchatsSheet::Expiration(const ChoixBonsAchat& c) {
  EDate fin;
  CSociete::AjouterMoisDate(fin, c.date, c.validite);
  return fin;
}

SParamBonsAchat CWizBonAchatsSheet::Parametres(const ChoixBonsAchat& c) {
  SParamBonsAchat p;
  p.mode = c.fidelite ? SParamBonsAchat::kFidelite : SParamBonsAchat::kSerie;
  p.chequesCadeau = !c.fidelite && !c.bonAchat;
  p.plageClients = c.fidelite && !c.tousClients && c.parClients;
  p.clientDe = c.clientDe;
  p.clientA = c.clientA;
  p.plageFamilles = c.fidelite && !c.tousClients && c.parFamilles;
  p.familleDe = c.familleDe;
  p.familleA = c.familleA;
  if (c.fidelite) p.programmes = c.programmes;
  p.date = c.date;
  p.libelle = c.commentaire;
  p.montant = c.fidelite ? 0 : c.valeur;
  p.nombre = c.fidelite ? 0 : c.quantite;
  p.validite = c.validite;
  return p;
}

void CWizBonAchatsSheet::Commande(QWidget* parent, CGenerationBonsAchat& generation,
                                  const std::function<bool(CWizBonAchatsSheet&)>& assistant,
                                  const std::function<void(const std::vector<int32_t>&, int)>& imprimer,
                                  const std::function<void()>& rafraichir) {
  if (!EWistral::HasRight(IDS_CAPTION)) {
    EAppServices::ShowTaskMessage(parent, WB::TexteBons(WB::kDroitRefuse), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  // The progress window shows from the first customer or document to the
  // end of the run, closed before the print.
  std::unique_ptr<CProgressClient> progression;
  const auto fermer = [&progression] {
    if (!progression) return;
    progression->DestroyWindow();
    progression.reset();
  };
  GenererBonsAchat(
      parent, generation,
      [parent, &assistant, &progression](CGenerationBonsAchat& g) {
        CWizBonAchatsSheet sheet(parent);
        const bool fini = assistant ? assistant(sheet) : (sheet.exec(), sheet.IsFinished());
        if (!fini || !sheet.IsFinished()) return false;
        g.m_param = Parametres(sheet.m_choix);
        g.m_progression = [parent, &progression](int index, int total, const Chaine& action, const Chaine& detail) {
          if (!progression) {
            progression = std::make_unique<CProgressClient>(Texte(CGenerationBonsAchat::kTitreGeneration));
            progression->Create(parent);
            progression->ShowProgress(total > 0, total);
          }
          if (total > 0) progression->SetPos(index);
          progression->SetActionText(action);
          progression->SetDetailText(detail);
        };
        return true;
      },
      [&imprimer, &rafraichir, &fermer](const std::vector<int32_t>& bons, int mode) {
        fermer();
        if (rafraichir) rafraichir();
        if (imprimer)
          imprimer(bons, mode);
        else
          ImprimerBonsAchat(bons, mode);
      });
  fermer();
  generation.m_progression = nullptr;
}

#include "management/wizards/CWizGenererRegl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/ClassementLot.h"
#include "management/wizards/CValiderRegDlg.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum : unsigned {
  kAucuneEcheanceRegl = 6787,        // "Aucune échéance trouvée..."
  kRemiseClientsRegl = 6795,         // "%ld ligne(s) de paiement générée(s).\nVoulez-vous effectuer une remise en banque ?"
  kRemiseFournRegl = 6796,    // "... Voulez-vous effectuer un décaissement ?"
  kPreparationRegl = 4826,           // "Préparation en cours..."
  kGenerationRegl = 6788,            // "Génération des paiements en cours..."
  kTitreClientsRegl = 6773, kSousTitreClientsRegl = 6774, kTitreFournRegl = 6775, kSousTitreFournRegl = 6776,
  kTitreModesRegl = 6779, kSousTitreModesRegl = 6780, kTitreFinaleRegl = 6777, kSousTitreFinaleRegl = 6778,
};
constexpr int kCommandeRemiseClients = 5748, kCommandeRemiseFournisseurs = 6300;
constexpr int kTypePrelevementRegl = 2, kTypeVirementRegl = 8;

using classement::Named;
using classement::QText;

QGroupBox* GroupeGeneration(const char* titre, QLayout* contenu) {
  auto* groupe = new QGroupBox(ToQString(Chaine(titre)));
  groupe->setLayout(contenu);
  return groupe;
}

// The progress of a run, cancellable; each document's caption shown.
class ProgressionGeneration {
 public:
  ProgressionGeneration(QWidget* parent, unsigned titre) : m_dialogue(true) {
    m_dialogue.Create(parent);
    m_dialogue.SetCaption(Texte(titre));
  }
  ~ProgressionGeneration() { m_dialogue.DestroyWindow(); }
  GenerationReglements::Progression Fonction() {
    return [this](const Chaine& detail) {
      if (++m_vus % 50 == 1) m_dialogue.SetDetailText(detail);
      return !m_dialogue.IsCancelled();
    };
  }

 private:
  CProgressPrintDlg m_dialogue;
  long m_vus = 0;
};

}  // namespace

// --- The kind, the period and the currency ---------------------------------------------

CWizGenererRegl1::CWizGenererRegl1(CWizGenererRegl& sheet) : CWizPropertyPage(IDD, 0, 0), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* tiers = new QVBoxLayout;
  m_clients = Named(new QRadioButton(ToQString(Chaine("&Clients"))), IDC_CLIENTS);
  m_fournisseurs = Named(new QRadioButton(ToQString(Chaine("&Fournisseurs"))), IDC_FOURNISSEURS);
  tiers->addWidget(m_clients);
  tiers->addWidget(m_fournisseurs);
  layout->addWidget(GroupeGeneration("Choix des tiers : ", tiers));
  auto* dates = new QGridLayout;
  m_periode = new EComboDefaultDate(IDC_PERIODE, this);
  m_du = new CDateEdit(IDC_DU, this);
  m_au = new CDateEdit(IDC_AU, this);
  auto* du = new QLabel(ToQString(Chaine("&Du :")));
  du->setBuddy(m_du);
  auto* au = new QLabel(ToQString(Chaine("&Au :")));
  au->setBuddy(m_au);
  dates->addWidget(m_periode, 0, 0, 1, 4);
  dates->addWidget(du, 1, 0);
  dates->addWidget(m_du, 1, 1);
  dates->addWidget(au, 1, 2);
  dates->addWidget(m_au, 1, 3);
  layout->addWidget(GroupeGeneration("Echéances : ", dates));
  auto* devise = new QVBoxLayout;
  m_devise = Named(new QComboBox, IDC_DEVISE);
  devise->addWidget(m_devise);
  layout->addWidget(GroupeGeneration("Pour la devise : ", devise));
  layout->addStretch();
  const auto choisir = [this](int sorte) {
    if (m_sheet.m_choix.sorte != sorte) m_sheet.m_choix.sorte = sorte, m_sheet.m_choix.type = 0;
    OnSetActive();
  };
  connect(m_clients, &QRadioButton::clicked, this, [choisir] { choisir(ChoixGeneration::kClients); });
  connect(m_fournisseurs, &QRadioButton::clicked, this, [choisir] { choisir(ChoixGeneration::kFournisseurs); });
}

bool CWizGenererRegl1::OnInitDialog() {
  EDate aujourdhui;
  aujourdhui.Today();
  m_sheet.m_debut = m_sheet.m_fin = aujourdhui;
  m_du->SetPeriodCombo(m_periode);
  m_au->SetPeriodCombo(m_periode);
  m_periode->Init(m_du, m_au, &m_sheet.m_debut, &m_sheet.m_fin, nullptr, 0, 0, 0, 0, false);
  m_du->SetDate(aujourdhui);
  m_au->SetDate(aujourdhui);
  m_clients->setChecked(m_sheet.m_choix.sorte == ChoixGeneration::kClients);
  m_fournisseurs->setChecked(m_sheet.m_choix.sorte == ChoixGeneration::kFournisseurs);
  CDevises::RemplirComboDevises(m_devise, nullptr, false, true);
  return CWizPropertyPage::OnInitDialog();
}

void CWizGenererRegl1::OnSetActive() {
  const bool clients = EWistral::HasRight(kDroitClients), fournisseurs = EWistral::HasRight(kDroitFournisseurs);
  m_clients->setEnabled(clients);
  m_fournisseurs->setEnabled(fournisseurs);
  const bool droit = m_sheet.m_choix.sorte == ChoixGeneration::kClients ? clients : fournisseurs;
  SetWizardButtons(droit ? CWizPropertySheet::kNext : 0);
}

int CWizGenererRegl1::OnWizardNext() {
  const bool droit = EWistral::HasRight(m_sheet.m_choix.sorte == ChoixGeneration::kClients ? kDroitClients
                                                                                           : kDroitFournisseurs);
  if (!droit) return -1;
  m_sheet.m_debut = m_du->GetDate();
  m_sheet.m_fin = m_au->GetDate();
  char code[CDevises::kTailleCode + 1] = {};
  CDevises devises;
  // Without a currency to choose, the dossier's.
  if (!devises.RePosComboSel(m_devise, code)) CHistDev::GetDeviseDossier(code);
  m_sheet.m_choix.devise = code;
  return m_sheet.m_choix.sorte == ChoixGeneration::kFournisseurs ? CWizGenererReglOption::IDD_FOURNISSEURS
                                                                  : CWizGenererReglOption::IDD_CLIENTS;
}

// --- The option pages -------------------------------------------------------------------------

namespace {
unsigned TitreOption(unsigned id, bool sous) {
  if (id == CWizGenererReglOption::IDD_CLIENTS) return sous ? kSousTitreClientsRegl : kTitreClientsRegl;
  if (id == CWizGenererReglOption::IDD_FOURNISSEURS) return sous ? kSousTitreFournRegl : kTitreFournRegl;
  return sous ? kSousTitreModesRegl : kTitreModesRegl;
}
}  // namespace

CWizGenererReglOption::CWizGenererReglOption(CWizGenererRegl& sheet, unsigned templateId)
    : CWizPropertyPage(templateId, 0, TitreOption(templateId, false), TitreOption(templateId, true)), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (templateId == IDD_CLIENTS) m_option = new COptionClient(this);
  else if (templateId == IDD_FOURNISSEURS) m_option = new COptionFournisseur(this);
  else m_option = new COptionModeRegl(this);
  layout->addWidget(m_option);
}

bool CWizGenererReglOption::OnInitDialog() {
  m_option->OnInitDialog();
  return CWizPropertyPage::OnInitDialog();
}

void CWizGenererReglOption::OnSetActive() {
  m_option->OnSetActive();
  if (auto* modes = dynamic_cast<COptionModeRegl*>(m_option)) {
    // The type the last run of the kind used; 0 is none yet.
    ChoixGeneration& c = m_sheet.m_choix;
    if (!m_typeLu) {
      m_typeLu = true;
      const ERegKey cle{c.CleRegistre()};
      c.type = static_cast<int>(cle[Chaine("Type Mode de règlement")].Get(0u));
    }
    if (c.type == 0) c.type = c.sorte == ChoixGeneration::kFournisseurs ? kTypeVirementRegl : kTypePrelevementRegl;
    if (QComboBox* types = modes->GetTypeCombo()) {
      const int index = types->findData(c.type);
      if (index >= 0) types->setCurrentIndex(index);
    }
    modes->TypeModeRegl = c.type;
  }
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

void CWizGenererReglOption::Prendre() {
  m_option->OnApplyPrintOptions();
  ChoixGeneration& c = m_sheet.m_choix;
  if (auto* clients = dynamic_cast<COptionClient*>(m_option)) c.clients = clients->GetFilter();
  if (auto* fournisseurs = dynamic_cast<COptionFournisseur*>(m_option)) c.fournisseurs = fournisseurs->GetFilter();
  if (auto* modes = dynamic_cast<COptionModeRegl*>(m_option)) {
    c.type = modes->TypeModeRegl;
    c.modeDe = modes->GetCodeFrom() ? FromQString(modes->GetCodeFrom()->text()) : Chaine();
    c.modeA = modes->GetCodeTo() ? FromQString(modes->GetCodeTo()->text()) : Chaine();
  }
}

int CWizGenererReglOption::OnWizardNext() {
  Prendre();
  return GetTemplateId() == IDD_MODES ? CWizGenererRegl3::IDD : IDD_MODES;
}

int CWizGenererReglOption::OnWizardBack() {
  if (GetTemplateId() != IDD_MODES) return CWizGenererRegl1::IDD;
  Prendre();
  return m_sheet.m_choix.sorte == ChoixGeneration::kFournisseurs ? IDD_FOURNISSEURS : IDD_CLIENTS;
}

// --- The payment date and the comment ----------------------------------------------------------

CWizGenererRegl3::CWizGenererRegl3(CWizGenererRegl& sheet)
    : CWizPropertyPage(IDD, 0, kTitreFinaleRegl, kSousTitreFinaleRegl), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  m_date = new CDateEdit(IDC_DATE, this);
  auto* date = new QLabel(ToQString(Chaine("Indiquez la date à laquelle les paiements seront générés : ")));
  date->setBuddy(m_date);
  layout->addWidget(date);
  layout->addWidget(m_date);
  m_commentaire = Named(new QLineEdit, IDC_COMMENTAIRE);
  m_commentaire->setMaxLength(80);
  auto* commentaire = new QLabel(ToQString(Chaine("Commentaire associé à chaque paiement  généré : ")));
  commentaire->setBuddy(m_commentaire);
  layout->addWidget(commentaire);
  layout->addWidget(m_commentaire);
  layout->addStretch();
}

bool CWizGenererRegl3::OnInitDialog() {
  m_commentaire->clear();
  EDate aujourdhui;
  aujourdhui.Today();
  m_date->SetDate(m_sheet.m_choix.datePaiement.IsValid() ? m_sheet.m_choix.datePaiement : aujourdhui);
  return CWizPropertyPage::OnInitDialog();
}

void CWizGenererRegl3::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

int CWizGenererRegl3::OnWizardBack() { return CWizGenererReglOption::IDD_MODES; }

bool CWizGenererRegl3::OnWizardFinish() {
  ChoixGeneration& c = m_sheet.m_choix;
  c.datePaiement = m_date->GetDate();
  c.commentaire = FromQString(m_commentaire->text());
  c.du = m_sheet.m_debut;
  c.au = m_sheet.m_fin;
  return c.datePaiement.IsValid();
}

// --- The sheet and the command ----------------------------------------------------------------

CWizGenererRegl::CWizGenererRegl(QWidget* parent) : CWizPropertySheet(IDS_TITRE, parent) {
  setObjectName("wizGenererRegl");
  m_choix.type = 0;
  AddPage(new CWizGenererRegl1(*this));
  AddPage(new CWizGenererReglOption(*this, CWizGenererReglOption::IDD_CLIENTS));
  AddPage(new CWizGenererReglOption(*this, CWizGenererReglOption::IDD_FOURNISSEURS));
  AddPage(new CWizGenererReglOption(*this, CWizGenererReglOption::IDD_MODES));
  AddPage(new CWizGenererRegl3(*this));
}

void CWizGenererRegl::Executer(QWidget* parent, const std::function<void(int command)>& remise) {
  ChoixGeneration choix;
  {
    CWizGenererRegl sheet(parent);
    sheet.exec();
    if (!sheet.IsFinished()) return;
    choix = sheet.m_choix;
  }
  choix.Memoriser();
  GenerationReglements run(choix);
  GenerationReglements::Preparation preparation;
  {
    ProgressionGeneration progression(parent, kPreparationRegl);
    preparation = run.Preparer(parent, progression.Fonction());
  }
  if (preparation == GenerationReglements::Preparation::arretee) return;
  if (preparation == GenerationReglements::Preparation::aucune) {
    EAppServices::ShowTaskMessage(parent, Texte(kAucuneEcheanceRegl), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return;
  }
  {
    CValiderRegDlg validation(run, parent);
    if (validation.exec() != QDialog::Accepted) return;
  }
  long ecrits = 0;
  {
    ProgressionGeneration progression(parent, kGenerationRegl);
    ecrits = run.Generer(parent, progression.Fonction());
  }
  if (ecrits <= 0) return;
  const bool fournisseurs = choix.sorte == ChoixGeneration::kFournisseurs;
  Chaine question;
  question.Format(Texte(fournisseurs ? kRemiseFournRegl : kRemiseClientsRegl).GetString(), ecrits);
  if (EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, 0) == EAppServices::kIdYes &&
      remise)
    remise(fournisseurs ? kCommandeRemiseFournisseurs : kCommandeRemiseClients);
}

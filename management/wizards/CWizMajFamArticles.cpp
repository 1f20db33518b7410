#include "management/wizards/CWizMajFamArticles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum : unsigned {
  kIrreversibleTVA = 64442,    // "La mise à jour des familles d'articles est une opération irréversible ! ..."
  kMisesAJourTVA = 7489,       // "%d famille(s) d'articles mise(s) à jour\n%d article(s) mis à jour"
  kAucuneFamilleTVA = 7476,    // "Aucune famille d'article traitée..."
  kConfirmerTVA = 5654,        // "Confirmez-vous l'opération ?"
  kBornesVidesTVA = 5678, kBornesInverseesTVA = 5679,
  kTitre2TVA = 7477, kSousTitre2TVA = 7483, kTitre5TVA = 7480, kSousTitre5TVA = 7486,
  kTitre7TVA = 7481, kSousTitre7TVA = 61748,
  kToutesFamillesTVA = 61749, kExplicationTVA = 61750, kTousTarifsTVA = 61751, kTauxActuelTVA = 61752,
  kTousTauxTVA = 5819, kDuCodeTVA = 61754, kAuCodeTVA = 61755, kNouvelleTVA = 61756, kAppliquerArticlesTVA = 61757,
  kPrixHTTVA = 61758, kNotePrixHTTVA = 61759, kPrixTTCTVA = 61760, kNotePrixTTCTVA = 61761, kNoteFicheTVA = 61762,
};

using classement::Named;
using classement::QText;
using classement::Text;

QLabel* NoteTVA(unsigned id) {
  auto* label = new QLabel(QText(id));
  label->setWordWrap(true);
  return label;
}

// The company's VAT rates, the code of each as its data.
void RemplirTauxTVA(QComboBox* combo) {
  CSociete societe;
  if (societe.GetFirst(0) >= 0) societe.RemplirComboTVA(combo);
}

}  // namespace

// --- Tariffs and rate to replace ----------------------------------------------

CWizMajFamArticles2::CWizMajFamArticles2(CWizMajFamArticles& sheet)
    : CWizPropertyPage(IDD, 0, kTitre2TVA, kSousTitre2TVA), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  m_toutes = Named(new QCheckBox(QText(kToutesFamillesTVA)), IDC_TOUTES_FAMILLES);
  layout->addWidget(m_toutes);
  layout->addWidget(NoteTVA(kExplicationTVA));
  m_tarif = Named(new QComboBox, IDC_TARIF);
  layout->addWidget(m_tarif);
  auto* taux = new QHBoxLayout;
  auto* caption = Named(new QLabel(QText(kTauxActuelTVA)), 27040);
  m_taux = Named(new QComboBox, IDC_TAUX);
  caption->setBuddy(m_taux);
  taux->addWidget(caption);
  taux->addWidget(m_taux, 1);
  layout->addLayout(taux);
  layout->addStretch();
  connect(m_toutes, &QCheckBox::clicked, this, [this](bool on) { m_sheet.m_choix.toutesFamilles = on; });
}

bool CWizMajFamArticles2::OnInitDialog() {
  m_toutes->setChecked(m_sheet.m_choix.toutesFamilles);
  RemplirTauxTVA(m_taux);
  m_taux->addItem(QText(kTousTauxTVA), -1);
  m_taux->setCurrentIndex(m_taux->count() - 1);
  m_tarif->addItem(QText(kTousTarifsTVA));
  {
    CSociete societe;
    if (societe.GetFirst(0) >= 0) {
      QComboBox noms;
      societe.RemplirComboTarifs(&noms);
      for (int i = 0; i < noms.count(); ++i) m_tarif->addItem(noms.itemText(i));
    }
  }
  m_tarif->setCurrentIndex(m_tarif->count() > 1 ? 1 : 0);
  return CWizPropertyPage::OnInitDialog();
}

void CWizMajFamArticles2::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

int CWizMajFamArticles2::OnWizardNext() {
  MajFamillesTVA& c = m_sheet.m_choix;
  c.tousTaux = m_taux->currentIndex() == m_taux->count() - 1;
  c.ancienTaux = c.tousTaux ? 0 : static_cast<uint8_t>(m_taux->currentData().toInt());
  c.tarif = std::max(0, m_tarif->currentIndex());
  c.toutesFamilles = m_toutes->isChecked();
  return c.toutesFamilles ? static_cast<int>(CWizMajFamArticles7::IDD) : static_cast<int>(CWizMajFamArticles5::IDD);
}

// --- The range of families ------------------------------------------------------

CWizMajFamArticles5::CWizMajFamArticles5(CWizMajFamArticles& sheet)
    : CWizPageBornes(IDD, kTitre5TVA, kSousTitre5TVA, tFamilles, {25535, 25536, 25335, 25336}), m_sheet(sheet) {
  m_lowerOnFirst = true;
}

bool CWizMajFamArticles5::OnInitDialog() {
  const bool ok = CWizPageBornes::OnInitDialog();
  QFont gras(QStringLiteral("Arial"));
  gras.setBold(true);
  for (QLabel* label : findChildren<QLabel*>()) {
    const bool du = label->buddy() == GetFrom();
    if (!du && label->buddy() != GetTo()) continue;
    label->setText(QText(du ? kDuCodeTVA : kAuCodeTVA));
    label->setObjectName(du ? QStringLiteral("ctl25989") : QStringLiteral("ctl25985"));
    label->setFont(gras);
  }
  return ok;
}

int CWizMajFamArticles5::OnWizardNext() {
  const Chaine de = GetDe(), a = GetA();
  if (de.IsEmpty() && a.IsEmpty()) {
    EAppServices::ShowTaskMessage(this, Text(kBornesVidesTVA), EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel,
                                  Chaine(), EAppServices::kTaskIconWarning, 0);
    return -1;
  }
  if (std::strcmp(a.GetString(), de.GetString()) < 0) {
    EAppServices::ShowTaskMessage(this, Text(kBornesInverseesTVA), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return -1;
  }
  m_sheet.m_choix.familleDe = de;
  m_sheet.m_choix.familleA = a;
  return CWizMajFamArticles7::IDD;
}

int CWizMajFamArticles5::OnWizardBack() { return CWizMajFamArticles2::IDD; }

// --- The new rate -----------------------------------------------------------------

CWizMajFamArticles7::CWizMajFamArticles7(CWizMajFamArticles& sheet)
    : CWizPropertyPage(IDD, 0, kTitre7TVA, kSousTitre7TVA), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  auto* taux = new QHBoxLayout;
  auto* caption = Named(new QLabel(QText(kNouvelleTVA)), 28316);
  m_taux = Named(new QComboBox, IDC_TAUX);
  caption->setBuddy(m_taux);
  taux->addWidget(caption);
  taux->addWidget(m_taux, 1);
  layout->addLayout(taux);
  m_articles = Named(new QCheckBox(QText(kAppliquerArticlesTVA)), IDC_ARTICLES);
  layout->addWidget(m_articles);
  auto* prix = new QGridLayout;
  m_prixHT = Named(new QRadioButton(QText(kPrixHTTVA)), IDC_PRIX_HT);
  m_prixTTC = Named(new QRadioButton(QText(kPrixTTCTVA)), IDC_PRIX_TTC);
  prix->setColumnMinimumWidth(0, 24);
  prix->addWidget(m_prixHT, 0, 1);
  prix->addWidget(Named(NoteTVA(kNotePrixHTTVA), 28342), 1, 1);
  prix->addWidget(m_prixTTC, 2, 1);
  prix->addWidget(Named(NoteTVA(kNotePrixTTCTVA), 28343), 3, 1);
  layout->addLayout(prix);
  layout->addWidget(Named(NoteTVA(kNoteFicheTVA), 28353));
  layout->addStretch();
  connect(m_articles, &QCheckBox::toggled, this, [this](bool on) {
    m_prixHT->setEnabled(on);
    m_prixTTC->setEnabled(on);
  });
}

bool CWizMajFamArticles7::OnInitDialog() {
  RemplirTauxTVA(m_taux);
  const int index = m_taux->findData(static_cast<int>(m_sheet.m_choix.nouveauTaux));
  m_taux->setCurrentIndex(index >= 0 ? index : 0);
  m_articles->setChecked(m_sheet.m_choix.articles);
  m_prixHT->setEnabled(m_sheet.m_choix.articles);
  m_prixTTC->setEnabled(m_sheet.m_choix.articles);
  m_prixHT->setChecked(true);
  return CWizPropertyPage::OnInitDialog();
}

void CWizMajFamArticles7::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

int CWizMajFamArticles7::OnWizardBack() {
  return m_sheet.m_choix.toutesFamilles ? static_cast<int>(CWizMajFamArticles2::IDD)
                                        : static_cast<int>(CWizMajFamArticles5::IDD);
}

bool CWizMajFamArticles7::OnWizardFinish() {
  MajFamillesTVA& c = m_sheet.m_choix;
  c.nouveauTaux = static_cast<uint8_t>(std::max(0, m_taux->currentData().toInt()));
  c.articles = m_articles->isChecked();
  c.prixHT = m_prixHT->isChecked();
  return EAppServices::ShowTaskMessage(this, Text(kConfirmerTVA), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconInformation, 0) == EAppServices::kIdYes;
}

// --- The sheet --------------------------------------------------------------------

CWizMajFamArticles::CWizMajFamArticles(QWidget* parent) : CWizPropertySheet(IDS_TITRE, parent) {
  setObjectName("wizMajFamArticles");
  AddPage(new CWizMajFamArticles2(*this));
  AddPage(new CWizMajFamArticles5(*this));
  AddPage(new CWizMajFamArticles7(*this));
}

void CWizMajFamArticles::Executer(QWidget* parent) {
  if (EAppServices::ShowTaskMessage(parent, Text(kIrreversibleTVA), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconWarning, EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  CWizMajFamArticles sheet(parent);
  sheet.exec();
  if (!sheet.IsFinished()) return;
  const MajFamillesTVA::Resultat resultat = sheet.m_choix.Traiter(parent);
  if (resultat.echec) return;  // told by the run
  Chaine message = Text(kAucuneFamilleTVA);
  if (resultat.familles > 0)
    message.Format(Text(kMisesAJourTVA).GetString(), static_cast<int>(resultat.familles),
                   static_cast<int>(resultat.articles));
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
}

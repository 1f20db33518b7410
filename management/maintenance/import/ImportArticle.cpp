#include "management/maintenance/import/ImportArticle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticleImport.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/ImportDestinationTable.h"
#include "dict/Article.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "management/maintenance/import/ImportCommande.h"

namespace {

enum : unsigned {
  kImpArtTitrePage1 = 53304,
  kImpArtTitrePage2 = 53305,
  kImpArtFamille = 53310,
  kImpArtCodeAuto = 53311,
  kImpArtMajTarifs = 53312,
  kImpArtChamps = 53313,
  kImpArtPrixHT = 53314,
  kImpArtPrixTTC = 53315,
  kImpArtPrixAchat = 53316,
  kImpArtCoef = 53317,
  kImpArtTarif = 53318,
  kImpArtTous = 53319,
  kImpArtRecopie = 53320,
  kImpArtOrganisme = 53321,
  kImpArtRecalculer = 53325,
  kImpArtVente = 53326,
  kImpArtCoefs = 53327,
  kImpArtAchat = 53328,
  kImpArtAvertissement = 53329,
  kImpArtNatureHT = 53330,
  kImpArtNatureTTC = 53331,
  kImpArtNatureAchat = 53332,
  kImpArtNatureCoef = 53333,
  kImpArtPourTarif = 53334,
  kImpArtPourTous = 53335,
  kImpArtExplication = 53336,
  kImpArtTousTTC = 53340,
  kImpArtUnTTC = 53341,
  kImpArtAchatAbsent = 53342,
  kImpArtTousCoefs = 53343,
  kImpArtUnCoef = 53344,
  kImpArtTousHT = 53345,
  kImpArtUnHT = 53346,
  kImpArtCodeAbsent = 53347,
  kImpArtDesignationAbsente = 53348,
  kImpArtCodeAutoEtMaj = 53349,
};

// The texts of the article table's named columns (its import reads the
// rows' extra fields by these names).
constexpr unsigned kImpArtColonnes[] = {5343, 5361, 5346, 7083, 5395};
constexpr unsigned kImpArtLibelleGamme = 6607, kImpArtDesignationGenerique = 6609;

Chaine ImpArtFormat(unsigned id, const Chaine& value) {
  Chaine text;
  text.Format(Texte(id).GetString(), value.GetString());
  return text;
}

}  // namespace

const uint32_t ImportArticle::kPrixHT[5] = {dict::Article::PxVenteHT0.id, dict::Article::PxVenteHT1.id,
                                            dict::Article::PxVenteHT2.id, dict::Article::PxVenteHT3.id,
                                            dict::Article::PxVenteHT4.id};
const uint32_t ImportArticle::kPrixTTC[5] = {dict::Article::PxVenteTTC0.id, dict::Article::PxVenteTTC1.id,
                                             dict::Article::PxVenteTTC2.id, dict::Article::PxVenteTTC3.id,
                                             dict::Article::PxVenteTTC4.id};
const uint32_t ImportArticle::kCoefs[5] = {dict::Article::Coeff0.id, dict::Article::Coeff1.id,
                                           dict::Article::Coeff2.id, dict::Article::Coeff3.id,
                                           dict::Article::Coeff4.id};

// --- page 1 ------------------------------------------------------------------

PImpArticle::PImpArticle(ImportArticle* wizard) : ImportOptionPage(wizard), m_wizard(wizard) {
  setTitle(QTexte(kImpArtTitrePage1));
  auto* layout = new QVBoxLayout(this);
  auto* familles = new QFormLayout;
  m_famille = new QComboBox(this);
  m_famille->setEditable(true);
  m_famille->addItem(QString());
  {
    GDataTable table(CFamille::kTableId);
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const char*>(table.GetBuffer());
      m_famille->addItem(ToQString(Chaine(r + CFamille::kCode, CFamille::kCodeSize, true)));
    }
  }
  auto* familleLabel = new QLabel(QTexte(kImpArtFamille), this);
  familleLabel->setBuddy(m_famille);
  familles->addRow(familleLabel, m_famille);
  layout->addLayout(familles);
  m_codeAuto = new QCheckBox(QTexte(kImpArtCodeAuto), this);
  m_majTarifs = new QCheckBox(QTexte(kImpArtMajTarifs), this);
  layout->addWidget(m_codeAuto);
  layout->addWidget(m_majTarifs);

  m_champs = new QGroupBox(QTexte(kImpArtChamps), this);
  auto* champs = new QVBoxLayout(m_champs);
  m_prixHT = new QRadioButton(QTexte(kImpArtPrixHT), m_champs);
  m_prixTTC = new QRadioButton(QTexte(kImpArtPrixTTC), m_champs);
  m_prixAchat = new QRadioButton(QTexte(kImpArtPrixAchat), m_champs);
  m_coef = new QRadioButton(QTexte(kImpArtCoef), m_champs);
  auto* boutons = new QHBoxLayout;
  for (QRadioButton* b : {m_prixHT, m_prixTTC, m_prixAchat, m_coef}) boutons->addWidget(b);
  champs->addLayout(boutons);
  auto* tarifs = new QHBoxLayout;
  m_tarifLabel = new QLabel(QTexte(kImpArtTarif), m_champs);
  m_tarif = new QComboBox(m_champs);
  m_tarifLabel->setBuddy(m_tarif);
  tarifs->addWidget(m_tarifLabel);
  tarifs->addWidget(m_tarif, 1);
  champs->addLayout(tarifs);
  m_recopie = new QCheckBox(QTexte(kImpArtRecopie), m_champs);
  champs->addWidget(m_recopie);
  layout->addWidget(m_champs);

  auto* organismes = new QFormLayout;
  m_organisme = new QComboBox(this);
  for (int organisme : {0, 1}) m_organisme->addItem(ToQString(CBaremeEcoMobilier::NomOrganisme(organisme)));
  auto* organismeLabel = new QLabel(QTexte(kImpArtOrganisme), this);
  organismeLabel->setBuddy(m_organisme);
  organismes->addRow(organismeLabel, m_organisme);
  layout->addLayout(organismes);
  layout->addStretch(1);

  // On creation: the price excluding tax, every tariff, no organisation.
  m_prixHT->setChecked(true);
  m_tarif->addItem(QTexte(kImpArtTous));
  for (int k = 1; k <= 5; ++k) m_tarif->addItem(ToQString(ImportArticle::TariffName(k, false)));
  m_tarif->setCurrentIndex(0);
  m_organisme->setCurrentIndex(-1);

  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_majTarifs, m_prixAchat, m_prixHT, m_prixTTC, m_coef})
    connect(b, &QAbstractButton::clicked, this, [this] { UpdateControls(); });
}

void PImpArticle::initializePage() {
  EArticleAuxImport* o = m_wizard->GetOptions();
  if (!o) return;
  o->MajTarifs = o->GetInt("MajTarifs", 0) ? 1 : 0;
  o->CodeAuto = o->GetInt("CodeAuto", 0) ? 1 : 0;
  m_majTarifs->setChecked(o->MajTarifs);
  m_codeAuto->setChecked(o->CodeAuto);
  UpdateControls();
}

void PImpArticle::UpdateControls() {
  const bool maj = m_majTarifs->isChecked();
  const bool achat = m_prixAchat->isChecked();
  m_champs->setEnabled(maj);
  for (QWidget* w : std::initializer_list<QWidget*>{m_prixHT, m_prixTTC, m_prixAchat, m_coef, m_recopie})
    w->setEnabled(maj);
  m_tarifLabel->setEnabled(maj && !achat);
  m_tarif->setEnabled(maj && !achat);
  m_recopie->setVisible(achat);
}

int PImpArticle::NextImportPage() const {
  return m_majTarifs->isChecked() ? m_wizard->GetPage2Id() : ImportWizard::ReconciliationPage;
}

void PImpArticle::LeavePage() {
  EArticleAuxImport* o = m_wizard->GetOptions();
  if (!o) return;
  o->CodeFamilleDefaut = FromQString(m_famille->currentText().trimmed()).Left(CFamille::kCodeSize - 1);
  o->CodeAuto = m_codeAuto->isChecked();
  o->MajTarifs = m_majTarifs->isChecked();
  o->ImportPxVenteTTC = m_prixTTC->isChecked();
  o->ImportPxAchat = m_prixAchat->isChecked();
  o->RecopiePxAchatFournPrincipal = m_recopie->isChecked();
  o->ImportCoeff = m_coef->isChecked();
  o->ImportPxVenteHT = m_prixHT->isChecked();
  o->TarifChoisi = static_cast<uint8_t>(m_tarif->currentIndex() > 0 ? m_tarif->currentIndex() : 0);
  o->OrganismeEcoMobilier = m_organisme->currentIndex();
  o->SetInt("CodeAuto", o->CodeAuto);
  o->SetInt("MajTarifs", o->MajTarifs);
  // A creation import brings every field: what page 2 withdrew for an
  // earlier update choice is offered again.
  if (!o->MajTarifs) m_wizard->ResetFields();
}

// --- page 2 ------------------------------------------------------------------

PImpArticle1::PImpArticle1(ImportArticle* wizard) : ImportOptionPage(wizard), m_wizard(wizard) {
  setTitle(QTexte(kImpArtTitrePage2));
  auto* layout = new QVBoxLayout(this);
  m_explication = new QLabel(this);
  m_explication->setWordWrap(true);
  layout->addWidget(m_explication);
  auto* groupe = new QGroupBox(QTexte(kImpArtRecalculer), this);
  auto* boutons = new QVBoxLayout(groupe);
  m_vente = new QRadioButton(QTexte(kImpArtVente), groupe);
  m_coef = new QRadioButton(QTexte(kImpArtCoefs), groupe);
  m_achat = new QRadioButton(QTexte(kImpArtAchat), groupe);
  for (QRadioButton* b : {m_vente, m_coef, m_achat}) boutons->addWidget(b);
  layout->addWidget(groupe);
  m_avertissement = new QLabel(QTexte(kImpArtAvertissement), this);
  m_avertissement->setWordWrap(true);
  layout->addWidget(m_avertissement);
  layout->addStretch(1);
  m_vente->setChecked(true);
  for (QRadioButton* b : {m_vente, m_coef, m_achat})
    connect(b, &QAbstractButton::clicked, this, [this] { OnChoix(); });
}

void PImpArticle1::OnChoix() { m_avertissement->setVisible(m_vente->isChecked()); }

void PImpArticle1::initializePage() { FillExplanation(); }

void PImpArticle1::FillExplanation() {
  EArticleAuxImport* o = m_wizard->GetOptions();
  if (!o) return;
  unsigned nature = kImpArtNatureCoef;
  if (o->ImportPxVenteHT)
    nature = kImpArtNatureHT;
  else if (o->ImportPxVenteTTC)
    nature = kImpArtNatureTTC;
  else if (o->ImportPxAchat)
    nature = kImpArtNatureAchat;
  Chaine portee;
  if (!o->ImportPxAchat || o->ImportPxVenteHT || o->ImportPxVenteTTC)
    portee = o->TarifChoisi == 0 ? Texte(kImpArtPourTous)
                                 : ImpArtFormat(kImpArtPourTarif, ImportArticle::TariffName(o->TarifChoisi, false));
  Chaine explication;
  explication.Format(Texte(kImpArtExplication).GetString(), Texte(nature).GetString(), portee.GetString());
  m_explication->setText(ToQString(explication));

  m_vente->setEnabled(!o->ImportPxVenteHT && !o->ImportPxVenteTTC);
  m_achat->setEnabled(!o->ImportPxAchat);
  m_coef->setEnabled(!o->ImportCoeff);
  // A choice now disabled passes the selection on.
  if (m_vente->isChecked() && !m_vente->isEnabled())
    m_coef->setChecked(true);
  else if (m_achat->isChecked() && !m_achat->isEnabled())
    m_coef->setChecked(true);
  else if (m_coef->isChecked() && !m_coef->isEnabled())
    m_vente->setChecked(true);
  OnChoix();
}

void PImpArticle1::RemovePriceFields(const uint32_t (&ids)[5], bool imported) {
  const int tarif = m_wizard->GetOptions() ? m_wizard->GetOptions()->TarifChoisi : 0;
  for (int k = 1; k <= 5; ++k)
    if (!imported || (tarif != 0 && tarif != k)) m_wizard->RemoveField(ids[k - 1]);
}

void PImpArticle1::LeavePage() {
  EArticleAuxImport* o = m_wizard->GetOptions();
  if (!o) return;
  o->RecalculPxVente = m_vente->isChecked();
  o->RecalculPxAchat = m_achat->isChecked();
  o->RecalculCoeff = m_coef->isChecked();
  m_wizard->ResetFields();
  RemovePriceFields(ImportArticle::kPrixHT, o->ImportPxVenteHT);
  RemovePriceFields(ImportArticle::kPrixTTC, o->ImportPxVenteTTC);
  RemovePriceFields(ImportArticle::kCoefs, o->ImportCoeff);
  if (!o->ImportPxAchat) m_wizard->RemoveField(dict::Article::PxAchat.id);
}

// --- the wizard --------------------------------------------------------------

ImportArticle::ImportArticle(const Chaine& title, QWidget* parent)
    : ImportWizard(title, parent), m_page1(new PImpArticle(this)), m_page2(new PImpArticle1(this)) {
  SetSetting(4);
}

void ImportArticle::Prepare(ImportEData* destination, EArticleAuxImport* options) {
  m_options = options;
  SetDestination(destination, kImportBuildFlags);
  SetAuxData(options);
  m_page1Id = AddUserPage(m_page1, true);
  m_page2Id = AddUserPage(m_page2, true);
  for (unsigned colonne : kImpArtColonnes) AddUserField(Texte(colonne), 0);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int axes = societe ? RecordGet<int16_t>(societe, CSociete::kNbGammes) : 0;
  for (int n = 1; n <= 3; ++n) {
    // The first axis always; the others when the dossier counts them.
    if (n > 1 && axes < n) continue;
    AddUserField(ImpArtFormat(kImpArtLibelleGamme, CGamme1::GetDescriptionGamme(n)), 0);
  }
  CArtMaster generiques;
  const DRubricTable* rubrique = generiques.GetRubric();
  AddUserField(ImpArtFormat(kImpArtDesignationGenerique, rubrique ? rubrique->GetNativeDescription() : Chaine()), 0);
}

Chaine ImportArticle::TariffName(int k, bool orNumber) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  Chaine name;
  if (societe && k >= 1 && k <= 5) {
    const char* text = reinterpret_cast<const char*>(societe) + CSociete::kNomTarif + CSociete::kTailleNomTarif * (k - 1);
    name = Chaine(text, CSociete::kTailleNomTarif, true);
  }
  if (name.IsEmpty() && orNumber) name.Format("%d", k);
  return name;
}

bool ImportArticle::CheckAssociations() {
  EArticleAuxImport* o = m_options;
  if (!o) return ImportWizard::CheckAssociations();
  const auto tous = [this](const uint32_t (&ids)[5]) {
    for (uint32_t id : ids)
      if (!IsFieldImported(id)) return false;
    return true;
  };
  if (o->MajTarifs) {
    const int k = o->TarifChoisi;
    const auto demander = [this, o, k, &tous](const uint32_t (&ids)[5], unsigned pourTous, unsigned pourUn) {
      if (k == 0) return tous(ids) || ImportQuestion(this, Texte(pourTous));
      return IsFieldImported(ids[k - 1]) || ImportQuestion(this, ImpArtFormat(pourUn, TariffName(k, true)));
    };
    bool suite = true;
    if (o->ImportPxVenteTTC)
      suite = demander(kPrixTTC, kImpArtTousTTC, kImpArtUnTTC);
    else if (o->ImportPxAchat)
      suite = IsFieldImported(dict::Article::PxAchat.id) || ImportQuestion(this, Texte(kImpArtAchatAbsent));
    else if (o->ImportCoeff)
      suite = demander(kCoefs, kImpArtTousCoefs, kImpArtUnCoef);
    else if (o->ImportPxVenteHT)
      suite = demander(kPrixHT, kImpArtTousHT, kImpArtUnHT);
    if (!suite) return false;
  }
  if (!o->CodeAuto) {
    if (IsFieldImported(dict::Article::CodeArt.id)) return true;
    ImportErreur(this, Texte(kImpArtCodeAbsent));
    return false;
  }
  if (!IsFieldImported(dict::Article::Designation.id)) {
    ImportErreur(this, Texte(kImpArtDesignationAbsente));
    return false;
  }
  return !o->MajTarifs || ImportQuestion(this, Texte(kImpArtCodeAutoEtMaj));
}

Chaine ImportArticle::GetSourceFileName() const { return SourceFileName(GetSource()); }

Chaine ImportArticle::SourceFileName(const Chaine& source) {
  if (source.GetLength() >= 5 && source.Left(5).CompareNoCase("File#") == 0) return source.MidFrom(5);
  return source;
}

Chaine ImportArticle::EventText(const Chaine& file, int32_t inserted, int32_t updated) {
  if (inserted == 0 && updated == 0) return Chaine();
  Chaine text = file;
  text += " (";
  Chaine n;
  if (inserted != 0) {
    n.Format("%d Insert", inserted);
    text += n;
  }
  if (updated != 0) {
    if (inserted != 0) text += " - ";
    n.Format("%d Update", updated);
    text += n;
  }
  text += ")";
  return text;
}

#include "management/app/preferences/CNewPrefNumeros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"
#include "management/app/GObjLib.h"
#include "management/app/preferences/CNewPreferences.h"

namespace {

enum : unsigned { kVentes = 5742, kAchats = 5059, kStock = 5080, kAutresNewPrefNumeros = 5079 };
constexpr uint32_t kNumeroMaxNewPrefNumeros = 2147483647u;

int32_t LireNumero(const uint8_t* entry) {
  int32_t number;
  std::memcpy(&number, entry + CSociete::kTaillePrefixe, sizeof number);
  return number;
}

}  // namespace

void CEditCompteur::SetCompteur(uint8_t* entry) {
  m_entry = entry;
  Refresh();
}

void CEditCompteur::Refresh() {
  if (!m_entry) return;
  std::memcpy(m_copy.prefixe, m_entry, sizeof m_copy.prefixe);
  m_copy.prefixe[3] = 0;
  m_copy.numero = LireNumero(m_entry);
  SetNoPiece(&m_copy);
}

void CEditCompteur::OnModifyValue() {
  EEditNoPiece::OnModifyValue();
  if (!m_entry) return;
  std::memcpy(m_entry, m_copy.prefixe, sizeof m_copy.prefixe);
  std::memcpy(m_entry + CSociete::kTaillePrefixe, &m_copy.numero, sizeof m_copy.numero);
}

const std::array<SCompteurPref, 15>& CNewPrefNumeros::Compteurs() {
  namespace s = dict::Societe;
  static const std::array<SCompteurPref, 15> kCompteurs = {{
      {20, s::NumPiece.offset, 26747, 25874, 0},
      {21, s::CdesClientCompteurPiece.offset, 26748, 25875, 0},
      {22, s::BRBLCompteur.offset, 26751, 25876, 0},
      {23, s::ClientAvoirsFacturesCompteur.offset, 26743, 25877, 0},
      {19, s::FacturesReglBasCompteur.offset, 26753, 26409, 0},
      {10, s::CdesFournCompteurPiece.offset, 26745, 25871, 1},
      {11, s::NotesReceptionCompteurPiece.offset, 26750, 25872, 1},
      {12, s::FacturesFournCompteurPiece.offset, 26746, 25873, 1},
      {13, s::CompteurEntreesStock.offset, 26962, 25170, 2},
      {26, s::CompteurCdesManufacturing.offset, 26967, 25878, 2},
      {9, s::PrefixeNumeroInventaireSuivant.offset, 26969, 25176, 2},
      {27, s::CompteurTransfers.offset, 26754, 26411, 2},
      {25, s::CompteurSortiesStock.offset, 26965, 25171, 2},
      {0, s::PrefixeRemiseSuivant.offset, IDC_REMISE, 25885, 3},
      {-1, s::PrefixeDecaissement.offset, IDC_DECAISSEMENT, 25931, 3},
  }};
  return kCompteurs;
}

const std::array<SModelePref, 20>& CNewPrefNumeros::Modeles() {
  static const std::array<SModelePref, 20> kModeles = {{
      {20, 0, 25572}, {20, 1, 25586}, {23, 0, 25575}, {23, 1, 25590}, {22, 0, 25574},
      {22, 1, 25589}, {21, 0, 25573}, {21, 1, 25587}, {11, 0, 25576}, {11, 1, 25591},
      {10, 0, 25581}, {10, 1, 25623}, {12, 0, 25577}, {12, 1, 25602}, {13, 0, 25578},
      {25, 0, 25579}, {26, 0, 25580}, {9, 0, 25584},  {27, 0, 25593}, {19, 0, 25592},
  }};
  return kModeles;
}

Chaine NomPluriel(int type) {
  const int list = type >= 19 ? 1 : 0;
  const int index = type - (type >= 19 ? 19 : 9);
  if (index < 0) return Chaine();
  const auto* app = dynamic_cast<const CTralonApp*>(EAppServices::Get());
  if (app && index < static_cast<int>(app->GetDocTypeNames(list).size()))
    return app->GetDocTypeNames(list)[static_cast<size_t>(index)];
  // Before the application loaded its names: the same texts.
  static const unsigned kNoms[2][9] = {{5237, 5238, 5127, 5239, 5962},
                                       {4055, 5129, 5964, 5128, 5126, 5442, 5963, 4811, 7001}};
  Chaine name;
  if (index < 9 && kNoms[list][index]) name.LoadString(kNoms[list][index]);
  return name;
}

void AfficherCompteurEnRetard(QWidget* parent, int type, const char* prefix, uint32_t number) {
  char shown[CSociete::kTaillePrefixe] = {};
  std::memcpy(shown, prefix, CSociete::kTaillePrefixe - 1);
  Chaine message;
  message.FormatId(CNewPrefNumeros::IDS_EN_RETARD, NomPluriel(type).GetString(), shown, static_cast<long>(number));
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

CNewPrefNumeros::CNewPrefNumeros(QWidget* parent) : CNewPrefPage(IDD, PrefText(IDD), 4826, parent) {}

CEditCompteur* CNewPrefNumeros::GetEdit(int control) const {
  for (CEditCompteur* edit : m_edits)
    if (edit->objectName() == QStringLiteral("ctl%1").arg(control)) return edit;
  return nullptr;
}

QComboBox* CNewPrefNumeros::GetCombo(int control) const {
  for (QComboBox* combo : m_combos)
    if (combo->objectName() == QStringLiteral("ctl%1").arg(control)) return combo;
  return nullptr;
}

void CNewPrefNumeros::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* texte = new QLabel(PrefText(IDS_TEXTE));
  texte->setWordWrap(true);
  layout->addWidget(texte);
  auto* haut = new QHBoxLayout;
  auto* groupeCategories = new QGroupBox(PrefText(IDC_GROUPE_CATEGORIES));
  groupeCategories->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_CATEGORIES));
  auto* categoriesLayout = new QVBoxLayout(groupeCategories);
  m_categories = new QListWidget;
  m_categories->setObjectName(QStringLiteral("ctl%1").arg(IDC_CATEGORIES));
  categoriesLayout->addWidget(m_categories);
  haut->addWidget(groupeCategories);
  auto* modele = new QHBoxLayout;
  auto* label = new QLabel(PrefText(IDC_LABEL_MODELE));
  label->setObjectName(QStringLiteral("ctl%1").arg(IDC_LABEL_MODELE));
  m_labelModele = label;
  m_ht = new QRadioButton(PrefText(IDC_HT));
  m_ht->setObjectName(QStringLiteral("ctl%1").arg(IDC_HT));
  m_ttc = new QRadioButton(PrefText(IDC_TTC));
  m_ttc->setObjectName(QStringLiteral("ctl%1").arg(IDC_TTC));
  modele->addWidget(label);
  modele->addWidget(m_ht);
  modele->addWidget(m_ttc);
  modele->addStretch();
  auto* droite = new QVBoxLayout;
  droite->addLayout(modele);
  haut->addLayout(droite, 1);
  layout->addLayout(haut);

  // 1. HT first; the company record of the open dossier.
  m_ht->setChecked(true);
  if (CNewPreferences* sheet = GetSheet()) m_record = static_cast<uint8_t*>(sheet->GetSociete().GetBuffer());

  // 2. The counters, each in its group with its model combos.
  for (const SCompteurPref& c : Compteurs()) {
    auto* groupe = new QGroupBox(PrefText(static_cast<unsigned>(c.groupe)));
    groupe->setObjectName(QStringLiteral("ctl%1").arg(c.groupe));
    auto* g = new QHBoxLayout(groupe);
    auto* edit = new CEditCompteur(c.edit, groupe);
    edit->setObjectName(QStringLiteral("ctl%1").arg(c.edit));
    edit->InitMask();
    if (m_record) edit->SetCompteur(m_record + c.offset);
    g->addWidget(edit);
    for (const SModelePref& m : Modeles()) {
      if (m.type != c.type) continue;
      auto* combo = new QComboBox(groupe);
      combo->setObjectName(QStringLiteral("ctl%1").arg(m.combo));
      g->addWidget(combo, 1);
      m_combos.push_back(combo);
    }
    droite->addWidget(groupe);
    m_edits.push_back(edit);
    m_groupes.push_back(groupe);
  }
  droite->addStretch();

  // 3. The print models.
  for (const SModelePref& m : Modeles()) FillModelCombo(m.type, m.variant, GetCombo(m.combo));

  // 4. The categories.
  for (unsigned id : {kVentes, kAchats, kStock, kAutresNewPrefNumeros}) m_categories->addItem(PrefText(id));
  m_categories->setCurrentRow(0);

  // 5. The model per party, a byte of the company record.
  m_parTiers = new QCheckBox(PrefText(IDC_MODELE_PAR_TIERS));
  m_parTiers->setObjectName(QStringLiteral("ctl%1").arg(IDC_MODELE_PAR_TIERS));
  if (m_record) m_parTiers->setChecked(m_record[CSociete::kModeleParTiers] != 0);
  connect(m_parTiers, &QCheckBox::toggled, this, [this](bool on) {
    if (m_record) m_record[CSociete::kModeleParTiers] = on ? 1 : 0;
    SetModifie(true);
  });
  layout->addWidget(m_parTiers);

  connect(m_categories, &QListWidget::currentRowChanged, this, [this] { AppliquerVisibilite(); });
  connect(m_ht, &QRadioButton::toggled, this, [this] { AppliquerVisibilite(); });
  connect(m_ttc, &QRadioButton::toggled, this, [this] { AppliquerVisibilite(); });

  // 6. and 7.
  AppliquerVisibilite();
  m_initiaux.clear();
  for (const SCompteurPref& c : Compteurs())
    m_initiaux.insert(m_initiaux.end(), m_record ? m_record + c.offset : nullptr,
                      m_record ? m_record + c.offset + 8 : nullptr);
}

void CNewPrefNumeros::AppliquerVisibilite() {
  if (!m_categories) return;
  const int c = m_categories->currentRow();
  const bool prix = c == 0 || c == 1;
  m_labelModele->setVisible(prix);
  m_ht->setVisible(prix);
  m_ttc->setVisible(prix);
  const int variant = m_ttc->isChecked() ? 1 : 0;
  for (size_t i = 0; i < Compteurs().size(); ++i) {
    const SCompteurPref& compteur = Compteurs()[i];
    const bool visible = compteur.categorie == c;
    m_groupes[i]->setVisible(visible);
    m_edits[i]->setVisible(visible);
    for (const SModelePref& m : Modeles()) {
      if (m.type != compteur.type) continue;
      bool shown = visible;
      // Of the two combos of a kind, the one of the chosen price mode.
      if (prix) shown = shown && m.variant == variant;
      if (QComboBox* combo = GetCombo(m.combo)) combo->setVisible(shown);
    }
  }
}

void CNewPrefNumeros::FillModelCombo(int type, int variant, QComboBox* combo) {
  if (!combo) return;
  combo->clear();
  const auto* app = dynamic_cast<const CTralonApp*>(EAppServices::Get());
  GObjLib* library = app ? app->GetObjLib() : nullptr;
  SModelChoice choice;
  const ModelChoiceResolver resolver = GetModelChoiceResolver();
  if (library && resolver && resolver(type, variant == 1, choice)) {
    library->Refresh();
    if (auto models = library->GetListeModele(choice.family); models && !models->empty()) {
      for (const Chaine& model : *models) {
        const int data = (library->IsEtiquette(choice.family, model) ? 1 : 0) |
                         (library->IsForPreview(choice.family, model) ? 1 << 16 : 0);
        combo->addItem(ToQString(model), data);
      }
      const int found = combo->findText(ToQString(choice.stored), Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (found >= 0) combo->setCurrentIndex(found);
    }
  }
  // The list as wide as its widest model.
  const QFontMetrics metrics(combo->font());
  int width = 0;
  for (int i = 0; i < combo->count(); ++i) width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
  width += 2 * combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
           combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  combo->view()->setMinimumWidth(width);
}

bool CNewPrefNumeros::CheckNumero(int type) {
  const SCompteurPref* compteur = nullptr;
  for (const SCompteurPref& c : Compteurs())
    if (c.type == type) compteur = &c;
  if (!compteur || !m_record) return true;
  m_dernier = GetEdit(compteur->edit);
  const uint8_t* entry = m_record + compteur->offset;
  const auto number = static_cast<uint32_t>(LireNumero(entry));
  if (number > kNumeroMaxNewPrefNumeros - 1) {
    Chaine message;
    message.FormatId(CSociete::kNumeroDepasse, static_cast<unsigned long>(kNumeroMaxNewPrefNumeros));
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  }
  CNewPreferences* sheet = GetSheet();
  if (!sheet) return true;
  char prefix[CSociete::kTaillePrefixe] = {};
  std::memcpy(prefix, entry, CSociete::kTaillePrefixe - 1);
  uint32_t used = 0;
  if (!sheet->GetSociete().IsCompteurEnRetard(static_cast<uint8_t>(type), prefix, static_cast<int32_t>(number), used))
    return true;
  if (m_dernier) m_dernier->setFocus();
  AfficherCompteurEnRetard(this, type, prefix, used);
  return false;
}

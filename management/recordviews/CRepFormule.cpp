#include "management/recordviews/CRepFormule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/Chaine.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/Formule.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CRecopieFormuleDlg.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CClientListe.h"

namespace {

namespace FormF = dict::Formule;
constexpr const char* kGrilleFormules = "Grilles/Commercial/Formules";
// Decimals of a bound: quantities for the quantity base, else those of the
// commission formulas.
int DecimalesBase(int base) {
  const EAppServices::Decimals& d = EAppServices::CurrentDecimals();
  return base == CFormule::baseQuantite ? d.quantities : d.formulas;
}

template <typename W>
W* NommeFormule(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

QString TexteFormule(const char* text) { return ToQString(Chaine(text)); }

EFieldDesc Nombre(const DFieldLayout& field, int decimals) {
  EFieldDesc desc = FieldDesc(field);
  desc.decimals = decimals;
  return desc;
}

void MessageFormule(QWidget* parent, unsigned id) {
  Chaine text;
  text.LoadString(id);
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

std::function<int(CWizRepresFormuleSheet&)>& WizardRunner() {
  static std::function<int(CWizRepresFormuleSheet&)> runner = &CRepFormule::RunWizard;
  return runner;
}

std::function<int(QDialog&)>& CopyRunner() {
  static std::function<int(QDialog&)> runner = &CRepFormule::RunCopy;
  return runner;
}

}  // namespace

// --- the wizard ----------------------------------------------------------------------------

CWizRepresFormuleSheet::CWizRepresFormuleSheet(const uint8_t* formule, QWidget* parent)
    : CWizPropertySheet(kCaption, parent), m_copie(static_cast<size_t>(FormF::kSize), 0) {
  if (formule) std::memcpy(m_copie.data(), formule, static_cast<size_t>(CFormule::kTailleRecord));
  auto* portee = new CWizRepresSelectArticles(*this);
  auto* base = new CRepresBaseCalcul(*this, *portee);
  AddPage(portee);
  AddPage(base);
  AddPage(new CWizRepresResultat(*this, *portee, *base));
}

CWizRepresFormuleSheet::~CWizRepresFormuleSheet() = default;

// --- page 1 --------------------------------------------------------------------------------

CWizRepresSelectArticles::CWizRepresSelectArticles(CWizRepresFormuleSheet& sheet)
    : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  setTitle(TexteFormule("Formule de commission"));
  auto* layout = new QVBoxLayout(this);
  m_globale = NommeFormule(
      new QCheckBox(TexteFormule("&Appliquer une commission globale sur chacune des pièces"), this), IDC_GLOBALE);
  layout->addWidget(m_globale);
  auto* groupe = NommeFormule(
      new QGroupBox(TexteFormule("Ou bien le ou les articles concernés par cette formule : "), this), IDC_GROUPE);
  auto* grid = new QGridLayout(groupe);
  auto* radios = new QButtonGroup(this);
  m_radios[0] = NommeFormule(new QRadioButton(TexteFormule("&Tous les articles"), groupe), IDC_TOUS);
  m_radios[1] = NommeFormule(new QRadioButton(TexteFormule("L'&Article :"), groupe), IDC_ARTICLE);
  m_radios[2] = NommeFormule(new QRadioButton(TexteFormule("Les articles de la &Famille :"), groupe), IDC_FAMILLE);
  m_radios[3] = NommeFormule(new QRadioButton(groupe), IDC_CLASSIFICATION);
  const int combos[] = {IDC_CODE_ARTICLE, IDC_CODE_FAMILLE, IDC_CODE_CLASSIFICATION};
  const DFieldLayout* champs[] = {&FormF::CodeArticle, &FormF::CodeFamille, &FormF::CodeClassification};
  grid->addWidget(m_radios[0], 0, 0, 1, 2);
  for (int i = 0; i < 3; ++i) {
    m_combos[i] = new GEditCombo(combos[i], groupe);
    m_combos[i]->Bind(FieldDesc(*champs[i]));
    SetOwnerWindow(m_combos[i], this);
    grid->addWidget(m_radios[i + 1], i + 1, 0);
    grid->addWidget(m_combos[i], i + 1, 1);
  }
  for (int i = 0; i < 4; ++i) {
    radios->addButton(m_radios[i], i + 1);
    connect(m_radios[i], &QRadioButton::clicked, this, [this] { Activer(); });
  }
  grid->setColumnStretch(1, 1);
  layout->addWidget(groupe);
  layout->addStretch(1);
  connect(m_globale, &QCheckBox::clicked, this, [this](bool on) {
    m_sheet.GetCopie()[CFormule::kGlobale] = on ? 1 : 0;
    Activer();
  });
}

bool CWizRepresSelectArticles::OnInitDialog() {
  uint8_t* copie = m_sheet.GetCopie();
  const int portee = copie[CFormule::kPortee];
  m_radios[portee >= CFormule::porteeArticle && portee <= CFormule::porteeClassification ? portee - 1 : 0]->setChecked(
      true);
  m_combos[0]->Init(dict::Article::kTableId, dict::Article::Key0.number, -1, dict::Article::CodeArt.id);
  m_combos[0]->SetDefaultSortKey(1121);
  m_combos[1]->Init(dict::Famille::kTableId, dict::Famille::Key0.number, -1, dict::Famille::Code.id);
  m_combos[1]->SetDefaultSortKey(1384);
  // The generic articles under the name the dictionary gives them.
  Chaine table = "article générique";
  if (const ESchema* schema = ESchema::GetCurrent())
    if (const DRubricTable* rubric = schema->GetRubric(CFormule::kTableClassification))
      table = rubric->GetNativeDescription().IsEmpty() ? rubric->GetName() : rubric->GetNativeDescription();
  Chaine texte;
  texte.Format("L'%s :", table.GetString());
  m_radios[3]->setText(ToQString(texte));
  m_combos[2]->Init(dict::ArtMaster::kTableId, dict::ArtMaster::Key0.number, -1, dict::ArtMaster::CodeArtMaster.id);
  m_combos[2]->SetDefaultSortKey(19750);
  EControl::SetOrigin(this, copie);
  m_globale->setChecked(copie[CFormule::kGlobale] != 0);
  Activer();
  return CWizPropertyPage::OnInitDialog();
}

void CWizRepresSelectArticles::Activer() {
  const bool globale = IsGlobale();
  for (int i = 0; i < 4; ++i) m_radios[i]->setEnabled(!globale);
  for (int i = 0; i < 3; ++i) m_combos[i]->setEnabled(!globale && m_radios[i + 1]->isChecked());
}

int CWizRepresSelectArticles::GetPortee() const {
  for (int i = 3; i > 0; --i)
    if (m_radios[i]->isChecked()) return i + 1;
  return CFormule::porteeTous;
}

bool CWizRepresSelectArticles::IsGlobale() const { return m_globale->isChecked(); }

void CWizRepresSelectArticles::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

int CWizRepresSelectArticles::OnWizardNext() {
  const int portee = GetPortee();
  if (IsGlobale() || portee == CFormule::porteeTous) return 0;
  GEditCombo* combo = m_combos[portee - 2];
  if (!combo->GetInternalValue() || !combo->GetInternalValue()[0]) {
    MessageFormule(this, kCodeVide);
    combo->setFocus();
    return -1;
  }
  return 0;
}

// --- page 2 --------------------------------------------------------------------------------

CRepresBaseCalcul::CRepresBaseCalcul(CWizRepresFormuleSheet& sheet, CWizRepresSelectArticles& portee)
    : CWizPropertyPage(IDD, 0, kTitre, kSousTitre), m_sheet(sheet), m_portee(portee) {
  auto* layout = new QVBoxLayout(this);
  auto* consigne = new QLabel(
      TexteFormule("Sélectionnez la base de calcul de la formule, puis définissez l'intervalle de variation de "
                   "cette base"),
      this);
  consigne->setWordWrap(true);
  layout->addWidget(consigne);
  const std::pair<int, const char*> radios[] = {
      {IDC_QUANTITE, "&Quantité"},
      {IDC_MARGE, "&Marge"},
      {IDC_CA, "&Chiffre d'affaires HT"},
      {IDC_CA_ENCAISSE, "Chiffre d'affaires encaissé HT des pièces &entièrement réglées"},
      {IDC_CA_TTC_ENCAISSE, "Chiffre d'affaires &encaissé TTC (inclut les pièces partiellement réglées)"}};
  auto* groupe = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    m_radios[i] = NommeFormule(new QRadioButton(TexteFormule(radios[i].second), this), radios[i].first);
    groupe->addButton(m_radios[i], i + 1);
    layout->addWidget(m_radios[i]);
    connect(m_radios[i], &QRadioButton::clicked, this, [this, i] { Decimales(i + 1); });
  }
  auto* bornes = new QHBoxLayout;
  m_de = new EEdit(IDC_DE, this);
  m_a = new EEdit(IDC_A, this);
  auto* de = new QLabel(TexteFormule("&De :"), this);
  de->setBuddy(m_de);
  auto* a = new QLabel(TexteFormule("&A :"), this);
  a->setBuddy(m_a);
  for (QWidget* w : {static_cast<QWidget*>(de), static_cast<QWidget*>(m_de), static_cast<QWidget*>(a),
                     static_cast<QWidget*>(m_a)})
    bornes->addWidget(w);
  bornes->addStretch(1);
  layout->addLayout(bornes);
  layout->addStretch(1);
}

void CRepresBaseCalcul::Decimales(int base) {
  const int decimales = DecimalesBase(base);
  m_de->Bind(Nombre(FormF::Minimum, decimales));
  m_a->Bind(Nombre(FormF::Maximum, decimales));
  EControl::SetOrigin(this, m_sheet.GetCopie());
}

bool CRepresBaseCalcul::OnInitDialog() {
  const int base = m_sheet.GetCopie()[CFormule::kBaseCalcul];
  const bool globale = m_portee.IsGlobale();
  m_radios[4]->setEnabled(globale);
  int choisie = globale ? CFormule::baseCA : CFormule::baseQuantite;
  if (base >= CFormule::baseMarge && base <= CFormule::baseCATTCEncaisse) choisie = base;
  m_radios[choisie - 1]->setChecked(true);
  Decimales(choisie);
  return CWizPropertyPage::OnInitDialog();
}

int CRepresBaseCalcul::GetBase() const {
  for (int i = 0; i < 5; ++i)
    if (m_radios[i]->isChecked()) return i + 1;
  return CFormule::baseQuantite;
}

void CRepresBaseCalcul::OnSetActive() {
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  const bool globale = m_portee.IsGlobale();
  m_radios[0]->setVisible(!globale);
  // The cashed turnover with tax is a base of the formulas per document
  // only; a hidden choice never stays selected.
  if ((!globale && m_radios[4]->isChecked()) || (globale && m_radios[0]->isChecked())) {
    m_radios[CFormule::baseCA - 1]->setChecked(true);
    Decimales(CFormule::baseCA);
  }
  m_radios[4]->setEnabled(globale);
}

int CRepresBaseCalcul::OnWizardNext() {
  const uint8_t* copie = m_sheet.GetCopie();
  const double de = RecordGet<double>(copie, CFormule::kMinimum);
  const double a = RecordGet<double>(copie, CFormule::kMaximum);
  if (de == 0 && a == 0) {
    MessageFormule(this, kBornesVides);
    m_de->setFocus();
    return -1;
  }
  if (de > a) {
    MessageFormule(this, kBornesInversees);
    m_a->setFocus();
    return -1;
  }
  return 0;
}

// --- page 3 --------------------------------------------------------------------------------

CWizRepresResultat::CWizRepresResultat(CWizRepresFormuleSheet& sheet, CWizRepresSelectArticles& portee,
                                       CRepresBaseCalcul& base)
    : CWizPropertyPage(IDD, 0, kTitre, kSousTitre), m_sheet(sheet), m_portee(portee), m_base(base) {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(TexteFormule("Définissez le type du résultat de la formule : "), this);
  auto* grid = new QGridLayout(groupe);
  auto* radios = new QButtonGroup(this);
  const std::pair<int, const char*> textes[] = {
      {IDC_MONTANT, "&Un montant"}, {IDC_POURCENT_MARGE, "un % de la &Marge"}, {IDC_POURCENT_CA, "un % du &CA"}};
  for (int i = 0; i < 3; ++i) {
    m_radios[i] = NommeFormule(new QRadioButton(TexteFormule(textes[i].second), groupe), textes[i].first);
    radios->addButton(m_radios[i]);
    grid->addWidget(m_radios[i], i, 0, 1, 2);
    connect(m_radios[i], &QRadioButton::clicked, this, [this] { Afficher(); });
  }
  m_labelMontant = NommeFormule(new QLabel(TexteFormule("M&ontant :"), groupe), IDC_LABEL_MONTANT);
  m_montant = new EEdit(IDC_VALEUR_MONTANT, groupe);
  m_labelMontant->setBuddy(m_montant);
  m_labelPourcentage = NommeFormule(new QLabel(TexteFormule("&Pourcentage :"), groupe), IDC_LABEL_POURCENT);
  m_pourcentage = new EEdit(IDC_VALEUR_POURCENT, groupe);
  m_labelPourcentage->setBuddy(m_pourcentage);
  grid->addWidget(m_labelMontant, 3, 0);
  grid->addWidget(m_montant, 3, 1);
  grid->addWidget(m_labelPourcentage, 4, 0);
  grid->addWidget(m_pourcentage, 4, 1);
  m_labelPourcentage->hide();
  m_pourcentage->hide();
  grid->setColumnStretch(2, 1);
  layout->addWidget(groupe);
  layout->addStretch(1);
}

QRadioButton* CWizRepresResultat::GetRadio(int mode) const {
  // The radios in their order on the page: amount, % of the margin, % of
  // the turnover.
  switch (mode) {
    case CFormule::modePourcentageCA: return m_radios[2];
    case CFormule::modePourcentageMarge: return m_radios[1];
    default: return m_radios[0];
  }
}

int CWizRepresResultat::GetMode() const {
  if (m_radios[2]->isChecked()) return CFormule::modePourcentageCA;
  if (m_radios[1]->isChecked()) return CFormule::modePourcentageMarge;
  return CFormule::modeMontant;
}

bool CWizRepresResultat::OnInitDialog() {
  GetRadio(m_sheet.GetCopie()[CFormule::kModeCalcul])->setChecked(true);
  m_montant->Bind(Nombre(FormF::Valeur, EAppServices::CurrentDecimals().amounts));
  m_pourcentage->Bind(Nombre(FormF::Valeur, EAppServices::CurrentDecimals().formulas));
  EControl::SetOrigin(this, m_sheet.GetCopie());
  Afficher();
  return CWizPropertyPage::OnInitDialog();
}

void CWizRepresResultat::Afficher() {
  const bool montant = GetMode() == CFormule::modeMontant;
  m_labelMontant->setVisible(montant);
  m_montant->setVisible(montant);
  m_labelPourcentage->setVisible(!montant);
  m_pourcentage->setVisible(!montant);
  // The one value, shown with the decimals of its kind.
  (montant ? m_montant : m_pourcentage)->UpdateFromRecord();
}

void CWizRepresResultat::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

bool CWizRepresResultat::OnWizardFinish() {
  uint8_t* copie = m_sheet.GetCopie();
  copie[CFormule::kBaseCalcul] = static_cast<uint8_t>(m_base.GetBase());
  const int portee = m_portee.GetPortee();
  copie[CFormule::kPortee] = static_cast<uint8_t>(portee);
  if (portee != CFormule::porteeArticle) std::memset(copie + CFormule::kCodeArticle, 0, CFormule::kCodeArticleSize);
  if (portee != CFormule::porteeFamille) std::memset(copie + CFormule::kCodeFamille, 0, CFormule::kCodeFamilleSize);
  if (portee != CFormule::porteeClassification)
    std::memset(copie + CFormule::kCodeClassification, 0, CFormule::kCodeClassificationSize);
  copie[CFormule::kModeCalcul] = static_cast<uint8_t>(GetMode());
  return true;
}

// --- the page of the record window ---------------------------------------------------------

int CRepFormule::RunWizard(CWizRepresFormuleSheet& sheet) { return sheet.exec(); }
int CRepFormule::RunCopy(QDialog& dialog) { return dialog.exec(); }

void CRepFormule::SetWizardRunner(std::function<int(CWizRepresFormuleSheet&)> runner) {
  WizardRunner() = runner ? std::move(runner) : std::function<int(CWizRepresFormuleSheet&)>(&RunWizard);
}

void CRepFormule::SetCopyRunner(std::function<int(QDialog&)> runner) {
  CopyRunner() = runner ? std::move(runner) : std::function<int(QDialog&)>(&RunCopy);
}

CRepFormule::CRepFormule(CFormuleTemp& travail, Hote hote, QWidget* parent)
    : QWidget(parent), m_travail(travail), m_hote(std::move(hote)) {
  setObjectName(QStringLiteral("dlg%1").arg(int(IDD)));
  auto* layout = new QVBoxLayout(this);
  auto* boutons = new QHBoxLayout;
  const std::pair<int, const char*> textes[] = {
      {ID_NOUVEAU, "&Nouveau"}, {ID_MODIFIER, "&Modifier"}, {ID_SUPPRIMER, "&Supprimer"}, {ID_RECOPIER, "&Recopier"}};
  for (int i = 0; i < 4; ++i) {
    m_boutons[i] = NommeFormule(new QPushButton(TexteFormule(textes[i].second), this), textes[i].first);
    boutons->addWidget(m_boutons[i]);
  }
  boutons->addStretch(1);
  connect(m_boutons[0], &QPushButton::clicked, this, [this] { Nouveau(); });
  connect(m_boutons[1], &QPushButton::clicked, this, [this] { Modifier(); });
  connect(m_boutons[2], &QPushButton::clicked, this, [this] { Supprimer(); });
  connect(m_boutons[3], &QPushButton::clicked, this, [this] { Recopier(); });
  // The working copy holds the rows of the representative shown only.
  m_liste = std::make_unique<CClientListe>(
      this, IDC_LISTE, m_travail,
      [](EDataTable& table) {
        table.GetFirst(0);
        return true;
      },
      kGrilleFormules, std::vector<uint32_t>{FormF::TexteFormule.id});
  m_liste->SetCommandes({{ID_NOUVEAU, "&Nouveau", m_boutons[0]},
                         {ID_MODIFIER, "&Modifier", m_boutons[1]},
                         {ID_RECOPIER, "&Recopier", m_boutons[3]},
                         {ID_SUPPRIMER, "&Supprimer", m_boutons[2]},
                         {-1, "", nullptr},
                         {CGridCtrl::cmdProperties, "&Propriétés", nullptr}},
                        ID_NOUVEAU, ID_SUPPRIMER);
  m_liste->GetGrid()->setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click modifies the formula.
  m_liste->onCommand = [this](int command) {
    if (command != ID_MODIFIER2) return false;
    Modifier();
    return true;
  };
  layout->addWidget(m_liste->GetGrid(), 1);
  layout->addLayout(boutons);
}

CRepFormule::~CRepFormule() = default;

QPushButton* CRepFormule::GetBouton(int command) const {
  for (QPushButton* b : m_boutons)
    if (b && b->objectName() == QStringLiteral("ctl%1").arg(command)) return b;
  return nullptr;
}

void CRepFormule::Remplir(long position) {
  m_liste->Remplir(position);
  UpdateButtons();
}

bool CRepFormule::IsEnabled(int command) const {
  const bool code = m_hote.code && !m_hote.code().IsEmpty();
  switch (command) {
    case ID_NOUVEAU:
    case ID_RECOPIER: return code;
    case ID_MODIFIER:
    case ID_MODIFIER2:
    case ID_SUPPRIMER: return code && m_liste->GetRowCount() > 0;
    default: return false;
  }
}

void CRepFormule::UpdateButtons() {
  for (int id : {ID_NOUVEAU, ID_MODIFIER, ID_SUPPRIMER, ID_RECOPIER})
    if (QPushButton* b = GetBouton(id)) b->setEnabled(IsEnabled(id));
  m_liste->UpdateMenu();
}

long CRepFormule::Selection() const {
  const long position = m_liste->GetCurrentPosition();
  return position >= 0 ? position : -1;
}

bool CRepFormule::Nouveau() { return IsEnabled(ID_NOUVEAU) && Editer(-1); }

bool CRepFormule::Modifier() {
  const long position = Selection();
  return IsEnabled(ID_MODIFIER) && position >= 0 && Editer(position);
}

bool CRepFormule::Editer(long position) {
  std::vector<uint8_t> formule;
  if (position >= 0) {
    if (m_travail.RePos(position) != position) return false;
    const auto* r = static_cast<const uint8_t*>(m_travail.GetBuffer());
    formule.assign(r, r + CFormule::kTailleRecord);
  }
  CWizRepresFormuleSheet sheet(position >= 0 ? formule.data() : nullptr, this);
  if (WizardRunner()(sheet) != QDialog::Accepted || !sheet.IsFinished()) return false;
  // The wizard's changes reach the working copy only once the window may
  // be changed.
  if (!m_hote.modifier || !m_hote.modifier()) return false;
  const Chaine code = m_hote.code();
  uint8_t* copie = sheet.GetCopie();
  std::memset(copie + CFormule::kCodeRepresentant, 0, CFormule::kCodeRepresentantSize);
  RecordPutText(copie, CFormule::kCodeRepresentant, CFormule::kCodeRepresentantSize, code.GetString());
  long ecrite = position;
  if (position < 0) {
    m_travail.InitBuffer();
    std::memcpy(m_travail.GetBuffer(), copie, CFormule::kTailleRecord);
    ecrite = m_travail.Insert();
    if (ecrite < 0) return false;
  } else {
    if (m_travail.RePos(position) != position) return false;
    std::memcpy(m_travail.GetBuffer(), copie, CFormule::kTailleRecord);
    if (m_travail.Update(position) < 0) return false;
  }
  Remplir(ecrite);
  return true;
}

bool CRepFormule::Supprimer() {
  const long position = Selection();
  if (!IsEnabled(ID_SUPPRIMER) || position < 0 || m_travail.RePos(position) != position) return false;
  if (!m_hote.modifier || !m_hote.modifier()) return false;
  if (m_travail.RePos(position) != position || m_travail.DeleteOne(position) < 0) return false;
  Remplir(-1);
  return true;
}

bool CRepFormule::Recopier() {
  if (!IsEnabled(ID_RECOPIER)) return false;
  const Chaine code = m_hote.code();
  CRecopieFormuleDlg dialog(code, this);
  if (CopyRunner()(dialog) != QDialog::Accepted || !dialog.IsConfirme()) return false;
  if (!m_hote.modifier || !m_hote.modifier()) return false;
  // Every working row under the code now typed, so that "Ecraser" finds
  // them all.
  m_travail.SetKeyRange(0, nullptr, 0, nullptr, 0);
  std::vector<long> lignes;
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext()) lignes.push_back(p);
  for (long p : lignes) {
    if (m_travail.RePos(p) != p) continue;
    auto* r = static_cast<uint8_t*>(m_travail.GetBuffer());
    std::memset(r + CFormule::kCodeRepresentant, 0, CFormule::kCodeRepresentantSize);
    RecordPutText(r, CFormule::kCodeRepresentant, CFormule::kCodeRepresentantSize, code.GetString());
    m_travail.Update(p);
  }
  const bool ecrit = dialog.Recopier(code, m_travail);
  m_travail.SetKeyRange(0, nullptr, 0, nullptr, 0);
  Remplir(-1);
  return ecrit;
}

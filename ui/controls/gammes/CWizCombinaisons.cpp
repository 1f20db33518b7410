#include "ui/controls/gammes/CWizCombinaisons.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "business/catalogue/CGamme.h"
#include "data/EFilters.h"
#include "data/GTableClasses.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/GFilterListDlg.h"
#include "ui/controls/EDataListCtrl.h"
#include "ui/controls/gammes/GGammeDataTreeCtrl.h"
#include "ui/controls/gammes/GammeLevels.h"

namespace {

enum : unsigned {
  kChoixGammes = 61845, kGamme = 61846, kFiltre = 61847, kToutCocher = 61848, kToutDecocher = 61849,
  kNombre = 61850, kDuree = 61851, kTerminer = 61852, kAucun = 4662
};

// The bar moves by at most this many steps.
constexpr int32_t kMaxBarre = 65535;

}  // namespace

// --- the axes --------------------------------------------------------------------

CWizCombinaisonsChoixGammes::CWizCombinaisonsChoixGammes(CWizCombinaisons& sheet)
    : CWizPropertyPage(IDD), m_sheet(sheet), m_liste(new QListWidget(this)) {
  SetExterior(true);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(new QLabel(QTexte(kChoixGammes), this));
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_GAMMES));
  colonne->addWidget(m_liste, 1);
  for (int axe = 1; axe <= GammeAxisCount(); ++axe) {
    auto* item = new QListWidgetItem(ToQString(CGamme1::GetLibelleGamme(axe)), m_liste);
    item->setData(Qt::UserRole, axe);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  connect(m_liste, &QListWidget::itemChanged, this, [this] { MajBoutons(); });
}

void CWizCombinaisonsChoixGammes::OnSetActive() { MajBoutons(); }

void CWizCombinaisonsChoixGammes::MajBoutons() {
  bool coche = false;
  for (int i = 0; i < m_liste->count() && !coche; ++i) coche = m_liste->item(i)->checkState() == Qt::Checked;
  SetWizardButtons(coche ? CWizPropertySheet::kNext : 0);
}

int CWizCombinaisonsChoixGammes::OnWizardNext() {
  std::vector<int> gammes;
  for (int i = 0; i < m_liste->count(); ++i)
    if (m_liste->item(i)->checkState() == Qt::Checked) gammes.push_back(m_liste->item(i)->data(Qt::UserRole).toInt());
  if (gammes.empty()) return -1;
  m_sheet.SetGammes(std::move(gammes));
  return 0;
}

// --- the values of an axis ---------------------------------------------------------

CWizCombinaisonsGamme::CWizCombinaisonsGamme(CWizCombinaisons& sheet)
    : CWizPropertyPage(IDD),
      m_sheet(sheet),
      m_tableFiltres(std::make_unique<EFilters>()),
      m_stockFiltres(std::make_unique<CFilterTableStorage>(m_tableFiltres.get())),
      m_libelle(new QLabel(QTexte(kGamme), this)),
      m_liste(new EDataListCtrl(this)),
      m_filtres(new QComboBox(this)) {
  auto* colonne = new QVBoxLayout(this);
  m_libelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE));
  colonne->addWidget(m_libelle);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_VALEURS));
  colonne->addWidget(m_liste, 1);
  auto* ligne = new QHBoxLayout;
  auto* gerer = new QPushButton(QTexte(kFiltre), this);
  gerer->setObjectName(QStringLiteral("ctl%1").arg(IDC_GERER_FILTRES));
  gerer->setFlat(true);
  m_filtres->setObjectName(QStringLiteral("ctl%1").arg(IDC_FILTRE));
  auto* cocher = new QPushButton(QTexte(kToutCocher), this);
  cocher->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOUT_COCHER));
  auto* decocher = new QPushButton(QTexte(kToutDecocher), this);
  decocher->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOUT_DECOCHER));
  ligne->addWidget(gerer);
  ligne->addWidget(m_filtres, 1);
  ligne->addWidget(cocher);
  ligne->addWidget(decocher);
  colonne->addLayout(ligne);
  // By code when the tree sorts by code, else by label.
  if (m_sheet.GetTri() != 1) m_liste->SortBy(1);
  connect(m_liste, &QTreeWidget::itemChanged, this, [this] { MajBoutons(); });
  connect(gerer, &QPushButton::clicked, this, [this] { GererFiltres(); });
  connect(cocher, &QPushButton::clicked, this, [this] { ToutCocher(true); });
  connect(decocher, &QPushButton::clicked, this, [this] { ToutCocher(false); });
  connect(m_filtres, &QComboBox::activated, this, [this](int index) { ChoisirFiltre(index); });
}

CWizCombinaisonsGamme::~CWizCombinaisonsGamme() {
  if (m_table) m_table->SetCondition(nullptr);
}

void CWizCombinaisonsGamme::OnSetActive() { Afficher(m_index); }

int CWizCombinaisonsGamme::NbCoches() const {
  int coches = 0;
  for (int i = 0; i < m_liste->topLevelItemCount(); ++i) coches += m_liste->topLevelItem(i)->checkState(0) == Qt::Checked;
  return coches;
}

void CWizCombinaisonsGamme::MajBoutons() {
  int boutons = NbCoches() > 0 ? CWizPropertySheet::kNext : 0;
  if (m_sheet.HasChoixGammes() || m_index > 0) boutons |= CWizPropertySheet::kBack;
  SetWizardButtons(boutons);
}

void CWizCombinaisonsGamme::Afficher(int index) {
  const std::vector<int>& gammes = m_sheet.GetGammes();
  if (gammes.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(gammes.size()) - 1);
  // The ticks of the axis shown until now, in the list's order.
  if (m_table) {
    std::vector<long>& valeurs = m_sheet.Valeurs(m_gamme);
    valeurs.clear();
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i)
      if (m_liste->topLevelItem(i)->checkState(0) == Qt::Checked) valeurs.push_back(m_liste->GetRowPosition(i));
  }
  m_index = index;
  if (!m_table || gammes[static_cast<size_t>(index)] != m_gamme) {
    m_gamme = gammes[static_cast<size_t>(index)];
    if (m_table) m_table->SetCondition(nullptr);
    m_condition.reset();
    const GTableClasses::Maker creer = GTableClasses::Find(static_cast<uint32_t>(CGamme1::GetAcceleratorGamme(m_gamme)));
    m_table = creer ? creer() : std::make_unique<GDataTable>(CGamme1::GetAcceleratorGamme(m_gamme));
    m_liste->SetFields(m_table.get(), Chaine("Code,Libelle"));
    m_liste->SetAllChecked(true);
    m_libelle->setText(ToQString(CGamme1::GetLibelleGamme(m_gamme) + " :"));
    RemplirFiltres();
  }
  m_liste->Fill();
  std::set<long> coches;
  for (const long p : m_sheet.Valeurs(m_gamme)) coches.insert(p);
  m_liste->SetCheckedPositions(coches);
  MajBoutons();
}

void CWizCombinaisonsGamme::RemplirFiltres() {
  const QSignalBlocker bloque(m_filtres);
  m_filtres->clear();
  m_filtres->addItem(QTexte(kAucun), 0);
  if (const DRubricTable* rubrique = m_table ? m_table->GetRubric() : nullptr)
    for (const auto& [id, nom] : m_stockFiltres->ListFilters(rubrique->GetDDFName())) m_filtres->addItem(ToQString(nom), id);
  m_filtres->setCurrentIndex(0);
}

void CWizCombinaisonsGamme::ChoisirFiltre(int index) {
  if (!m_table) return;
  m_filtres->setCurrentIndex(index);
  const int32_t id = m_filtres->itemData(index).toInt();
  m_table->SetCondition(nullptr);
  m_condition.reset();
  // A filter that does not read over the table leaves every value.
  if (id != 0 && m_table->GetRubric())
    m_condition = m_stockFiltres->LoadFilter(m_table->GetRubric()->GetDDFName(), id, *m_table->GetRubric());
  m_table->SetCondition(m_condition.get());
  Afficher(m_index);
}

void CWizCombinaisonsGamme::GererFiltres() {
  if (!m_table || !m_table->GetRubric() || !EWistral::HasRight(kDroitFiltres)) return;
  {
    CFilterListDlg gestion(m_table->GetRubric(), m_stockFiltres.get(), this);
    gestion.exec();
  }
  RemplirFiltres();
  ChoisirFiltre(0);
}

void CWizCombinaisonsGamme::ToutCocher(bool coche) { m_liste->SetAllChecked(coche); }

int CWizCombinaisonsGamme::OnWizardNext() {
  if (NbCoches() == 0) return -1;
  if (m_index + 1 < static_cast<int>(m_sheet.GetGammes().size())) {
    Afficher(m_index + 1);
    return -1;
  }
  Afficher(m_index);  // keeps the last axis's ticks
  return 0;
}

int CWizCombinaisonsGamme::OnWizardBack() {
  if (m_index > 0) {
    Afficher(m_index - 1);
    return -1;
  }
  return 0;
}

// --- the summary and the run ---------------------------------------------------------

CWizCombinaisonsResume::CWizCombinaisonsResume(CWizCombinaisons& sheet)
    : CWizPropertyPage(IDD),
      m_sheet(sheet),
      m_format(QTexte(kNombre)),
      m_nombre(new QLabel(this)),
      m_progression(new QProgressBar(this)) {
  SetExterior(true);
  auto* colonne = new QVBoxLayout(this);
  m_nombre->setObjectName(QStringLiteral("ctl%1").arg(IDC_NOMBRE));
  colonne->addWidget(m_nombre);
  colonne->addWidget(new QLabel(QTexte(kDuree), this));
  colonne->addWidget(new QLabel(QTexte(kTerminer), this));
  colonne->addStretch(1);
  m_progression->setObjectName(QStringLiteral("ctl%1").arg(IDC_PROGRESSION));
  m_progression->hide();
  colonne->addWidget(m_progression);
}

void CWizCombinaisonsResume::OnSetActive() {
  Chaine texte;
  texte.Format(FromQString(m_format).GetString(), static_cast<int>(m_sheet.GetNbCombinaisons()));
  m_nombre->setText(ToQString(texte));
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
}

bool CWizCombinaisonsResume::OnWizardFinish() {
  if (m_enCours) return false;
  m_progression->show();
  SetWizardButtons(0);
  m_enCours = true;
  m_arret = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_sheet.Lancer(this);
  QApplication::restoreOverrideCursor();
  m_enCours = false;
  return true;
}

bool CWizCombinaisonsResume::IsCancelled() {
  QApplication::processEvents();
  return m_arret;
}

void CWizCombinaisonsResume::SetRange(int32_t lower, int32_t upper) {
  m_diviseur = upper > kMaxBarre ? upper / kMaxBarre + 1 : 1;
  m_compteur = 0;
  m_progression->setRange(lower / m_diviseur, upper / m_diviseur);
}

void CWizCombinaisonsResume::SetStep(int32_t step) { m_pas = step; }
void CWizCombinaisonsResume::SetPos(int32_t position) { m_progression->setValue(position / m_diviseur); }
void CWizCombinaisonsResume::OffsetPos(int32_t delta) { m_progression->setValue(m_progression->value() + delta / m_diviseur); }

void CWizCombinaisonsResume::StepIt() {
  if (++m_compteur < m_diviseur) return;
  m_compteur = 0;
  m_progression->setValue(std::min(m_progression->maximum(), m_progression->value() + m_pas));
}

void CWizCombinaisonsResume::ShowProgress(bool show, int32_t count) {
  if (show) {
    SetRange(0, count);
    SetStep(1);
    SetPos(0);
  }
  m_progression->setVisible(show);
}

// --- the sheet ------------------------------------------------------------------

CWizCombinaisons::CWizCombinaisons(GGammeDataTreeCtrl* arbre, bool gammesFixees, unsigned masque, int tri,
                                   QWidget* parent)
    : CWizPropertySheet(kTitre, parent), m_arbre(arbre), m_masque(masque), m_tri(tri) {
  if (gammesFixees) {
    std::vector<int> gammes;
    for (int axe = 1; axe <= GammeAxisCount(); ++axe)
      if (masque & (1u << axe)) gammes.push_back(axe);
    m_gammes = std::move(gammes);
  } else {
    m_choix = new CWizCombinaisonsChoixGammes(*this);
    AddPage(m_choix);
  }
  m_gamme = new CWizCombinaisonsGamme(*this);
  AddPage(m_gamme);
  m_resume = new CWizCombinaisonsResume(*this);
  AddPage(m_resume);
}

CWizCombinaisons::~CWizCombinaisons() = default;

void CWizCombinaisons::SetGammes(std::vector<int> gammes) {
  m_gammes = std::move(gammes);
  m_masque = 0;
  for (const int axe : m_gammes) m_masque |= 1u << axe;
}

int64_t CWizCombinaisons::GetNbCombinaisons() const {
  if (m_gammes.empty()) return 0;
  int64_t total = 1;
  for (const int axe : m_gammes) {
    const auto valeurs = m_valeurs.find(axe);
    total *= valeurs == m_valeurs.end() ? 0 : static_cast<int64_t>(valeurs->second.size());
  }
  return total;
}

bool CWizCombinaisons::Lancer(IProgressDlg* progression) {
  if (!m_arbre) return false;
  if (m_arbre->IsCacheEmpty()) m_arbre->SetAxisMask(m_masque);
  const int64_t total = GetNbCombinaisons();
  if (total <= 0) return false;
  // Every value list is built before the tree reads them: the first axis
  // varies slowest.
  SValeursGammesMap valeurs;
  int64_t pas = total;
  for (const int axe : m_gammes) {
    const std::vector<long>& choisies = m_valeurs[axe];
    const int64_t nombre = static_cast<int64_t>(choisies.size());
    pas /= nombre;
    const GTableClasses::Maker creer = GTableClasses::Find(static_cast<uint32_t>(CGamme1::GetAcceleratorGamme(axe)));
    std::unique_ptr<GDataTable> table = creer ? creer() : std::make_unique<GDataTable>(CGamme1::GetAcceleratorGamme(axe));
    // The code and label of each chosen value, read once.
    std::vector<std::pair<Chaine, Chaine>> lues;
    for (const long position : choisies) {
      if (table->RePos(position) < 0) {
        lues.emplace_back();
        continue;
      }
      const auto* r = static_cast<const char*>(table->GetBuffer());
      lues.emplace_back(Chaine(r + CGamme1::kCode, CGamme1::kCodeSize, true),
                        Chaine(r + CGamme1::kLibelle, CGamme1::kLibelleSize, true));
    }
    SValeursGammes& liste = valeurs[static_cast<unsigned>(axe)];
    liste.axe = static_cast<unsigned>(axe);
    liste.valeurs.reserve(static_cast<size_t>(total));
    for (int64_t c = 0; c < total; ++c) {
      const auto& [code, libelle] = lues[static_cast<size_t>((c / pas) % nombre)];
      liste.valeurs.push_back(std::make_unique<EDataExplorerValue>(code, libelle));
    }
  }
  return m_arbre->CreateCombinations(valeurs, progression);
}

void CWizCombinaisons::reject() {
  // While the run goes on, Cancel only asks it to stop.
  if (m_resume->IsRunning()) {
    m_resume->DemanderArret();
    return;
  }
  CWizPropertySheet::reject();
}

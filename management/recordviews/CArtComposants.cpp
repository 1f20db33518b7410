#include "management/recordviews/CArtComposants.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <vector>

#include "base/EResources.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Composant.h"
#include "dict/Societe.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArtGrilles.h"
#include "management/recordviews/CArtTarifs.h"
#include "management/recordviews/CArticleFiche.h"
#include "management/recordviews/CArticleView.h"
#include "management/recordviews/CComposantsCalc.h"
#include "ui/grid/InitGrille.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace KArtComposants = dict::Composant;
constexpr const char* kLayoutArtComposants = "Grilles/Composants";

Chaine Text(unsigned id) { return Chaine(id, FindResourceModule("recordviews")); }

Chaine TarifName(int i) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!s) return Chaine();
  return Chaine(reinterpret_cast<const char*>(s + CSociete::kNomTarif + CSociete::kTailleNomTarif * i),
                CSociete::kTailleNomTarif, true);
}

// The share columns: percentage and amount of tariff k (0 to 4).
int PourcentageDe(uint32_t column) {
  for (int k = 0; k < CComposant::kNbTarifs; ++k)
    if (column == KArtComposants::PourcVentilation0.id + static_cast<uint32_t>(k)) return k;
  return -1;
}
int MontantDe(uint32_t column) {
  for (int k = 0; k < CComposant::kNbTarifs; ++k)
    if (column == KArtComposants::MontantVentilation0.id + static_cast<uint32_t>(k)) return k;
  return -1;
}
}  // namespace

// --- the question --------------------------------------------------------------

CCalculTarifComposeDlg::CCalculTarifComposeDlg(uint8_t kind, QWidget* parent) : GDialog(IDD, parent), m_kind(kind) {
  auto* layout = new QVBoxLayout(this);
  const char* labels[] = {"Prix d'&Achat", "Prix de vente &HT", "Prix de vente &TTC"};
  const int ids[] = {IDC_ACHAT, IDC_HT, IDC_TTC};
  for (int i = 0; i < 3; ++i) {
    m_radios[i] = new QRadioButton(ToQString(labels[i]), this);
    m_radios[i]->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
    layout->addWidget(m_radios[i]);
  }
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("ctl%1").arg(IDC_TARIF));
  layout->addWidget(m_combo);
  connect(m_radios[choixAchat], &QRadioButton::clicked, this, [this] { m_combo->setEnabled(false); });
  connect(m_radios[choixHT], &QRadioButton::clicked, this, [this] { m_combo->setEnabled(true); });
  connect(m_radios[choixTTC], &QRadioButton::clicked, this, [this] { m_combo->setEnabled(true); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
}

bool CCalculTarifComposeDlg::OnInitDialog() {
  Chaine kind;
  kind.LoadString(m_kind == CArticle::typeForfait ? 5190u : 5189u);
  setWindowTitle(ToQString("Recalculer le tarif de l'article ") + ToQString(kind).toLower() +
                 ToQString(" à partir des composants"));
  m_radios[choixAchat]->setChecked(true);
  m_combo->clear();
  m_combo->addItem(ToQString("Tous"));
  for (int i = 0; i < CArticle::kNbTarifs; ++i) m_combo->addItem(ToQString(TarifName(i)));
  m_combo->setCurrentIndex(0);
  // The purchase price concerns no tariff.
  m_combo->setEnabled(false);
  m_radios[choixTTC]->setEnabled(true);
  return GDialog::OnInitDialog();
}

void CCalculTarifComposeDlg::OnOK() {
  for (int i = 0; i < 3; ++i)
    if (m_radios[i]->isChecked()) m_choix = static_cast<Choix>(i);
  m_tarif = m_combo->currentIndex() < 0 ? 0 : m_combo->currentIndex();
  GDialog::OnOK();
}

// --- the grid's rules -----------------------------------------------------------

void CGridComposantsMsg::BeforeInsertLine(const void* previous, const void* next) {
  CComposantsCalc::CleInsertion(static_cast<uint8_t*>(GetGrid()->GetBuffer()), static_cast<const uint8_t*>(previous),
                                static_cast<const uint8_t*>(next), m_page.m_fiche.Record());
}

int CGridComposantsMsg::BeforeWriteLine() {
  return CComposantsCalc::VerifierLigne(static_cast<const uint8_t*>(GetGrid()->GetBuffer()), m_page.m_fiche.Record())
             ? 1
             : 0;
}

void CGridComposantsMsg::AfterWriteLine() {
  m_page.UpdateKind();
  m_page.m_fiche.SetFlag(CArticleFiche::flagComposantsModifies);
  const auto* written = static_cast<const uint8_t*>(GetGrid()->GetBuffer());
  std::vector<uint8_t> edite(written, written + CComposant::kTailleRecord);
  if (m_page.MajAutomatique()) m_page.RecalcFromComponents(true, nullptr, edite.data());
  m_page.GResizablePage::ForwardModified(CArtComposants::IDC_GRILLE, 0);
}

void CGridComposantsMsg::AfterDeleteLine() {
  m_page.UpdateKind();
  m_page.m_fiche.SetFlag(CArticleFiche::flagComposantsModifies);
  // The prices follow the rows that are left.
  if (m_page.MajAutomatique()) m_page.RecalcFromComponents(true, nullptr);
  m_page.GResizablePage::ForwardModified(CArtComposants::IDC_GRILLE, 0);
}

void CGridComposantsMsg::AfterWriteCol(uint32_t column) {
  CComposant& table = m_page.m_fiche.GetComposants();
  EGrid* grid = GetGrid();
  if (const int k = PourcentageDe(column); k >= 0)
    CComposantsCalc::PourcentageSaisi(table, k, m_page.m_fiche.Record());
  else if (const int m = MontantDe(column); m >= 0)
    CComposantsCalc::MontantSaisi(table, m, m_page.m_fiche.Record());
  else
    return;
  grid->Redraw(0xFFFF, grid->GetLine(grid->GetFocusRow()));
  SetModifyLine(true);
}

void CGridComposantsMsg::OnMenu(int, QPoint point) {
  EGrid* grid = GetGrid();
  const bool row = grid->GetFocusRow() >= 0 && grid->GetNbRows() > 0;
  const bool caisse = CArticleFiche::IsCaisse();
  QMenu menu;
  QAction* inserer = menu.addAction(ToQString("&Insérer"), [grid] { grid->OnInsert(); });
  QAction* supprimer = menu.addAction(ToQString("&Supprimer"), [grid] { grid->OnDelete(); });
  inserer->setEnabled(row && !caisse && m_page.m_fiche.Record()[CArticle::kCodeArt]);
  supprimer->setEnabled(row && !caisse);
  menu.addSeparator();
  menu.addAction(ToQString("&Propriétés..."), [this] { m_page.OnProprietes(); });
  menu.exec(m_page.m_window->mapToGlobal(point));
}

EControl* CGridComposantsMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != KArtComposants::CodeComposant.id) return EGridMsg::GetControl(column, parent);
  auto* combo = new CComboSaisie(static_cast<int>(column), parent);
  combo->Bind(FieldDesc(KArtComposants::CodeComposant));
  if (!combo->Init(CArticle::kTableId, dict::Article::Key0.number, dict::Article::Key5.number,
                   dict::Article::CodeArt.id)) {
    delete combo;
    return EGridMsg::GetControl(column, parent);
  }
  return combo;
}

// --- the page --------------------------------------------------------------------

CArtComposants::CArtComposants(CArticleFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_msg(std::make_unique<CGridComposantsMsg>(*this)),
      m_grid(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString(Text(IDD)));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* kind = new QGroupBox(ToQString("Type d'article : "), this);
  auto* kinds = new QHBoxLayout(kind);
  m_compose = new QRadioButton(ToQString("&Composé"), kind);
  m_compose->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMPOSE));
  m_forfait = new QRadioButton(ToQString("&Forfait"), kind);
  m_forfait->setObjectName(QStringLiteral("ctl%1").arg(IDC_FORFAIT));
  m_menu = new QRadioButton(ToQString("&Menu"), kind);
  m_menu->setObjectName(QStringLiteral("ctl%1").arg(IDC_MENU));
  m_menu->hide();
  kinds->addWidget(m_compose);
  kinds->addWidget(m_forfait);
  kinds->addWidget(m_menu);
  top->addWidget(kind);
  m_recalcul = new QPushButton(ToQString("&Recalcul"), this);
  m_recalcul->setObjectName(QStringLiteral("ctl%1").arg(IDC_RECALCUL));
  top->addWidget(m_recalcul);
  top->addStretch(1);
  layout->addLayout(top);
  connect(m_compose, &QRadioButton::clicked, this, [this] { OnCompose(); });
  connect(m_forfait, &QRadioButton::clicked, this, [this] { OnForfait(); });
  connect(m_recalcul, &QPushButton::clicked, this, [this] { RecalcAllRows(true); });

  m_window = new EGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_window, 1);
  CComposant& table = m_fiche.GetComposants();
  table.SetRangeCompose(Chaine(reinterpret_cast<const char*>(m_fiche.Record() + CArticle::kCodeArt),
                               CArticle::kCodeArtSize, true));
  // The columns the layout kept; without one, the component, its quantity
  // and tariff 1's percentage and amount.
  InitGrille(*m_grid, m_window, m_msg.get(), table, m_layout, Chaine(kLayoutArtComposants));
  if (m_grid->GetNbCols() == 0) {
    m_grid->AddCol(KArtComposants::CodeComposant.id, Chaine("Composant"), 120);
    m_grid->AddCol(KArtComposants::Quantite.id, Chaine("Quantité"), 70);
    m_grid->AddCol(KArtComposants::PourcVentilation0.id, Chaine("% ") + TarifName(0), 70);
    m_grid->AddCol(KArtComposants::MontantVentilation0.id, TarifName(0), 70);
    m_grid->WidenToHeadings();
  }
  // The register shows the components without editing them.
  const bool caisse = CArticleFiche::IsCaisse();
  m_grid->SetModeEdit(!caisse);
  m_grid->SetModeInsert(!caisse);
  m_compose->setEnabled(!caisse);
  m_forfait->setEnabled(!caisse);
}

CArtComposants::~CArtComposants() = default;

void CArtComposants::OnProprietes() {
  EGridPropSheet sheet(&m_layout, m_grid.get(), this);
  sheet.exec();
}

void CArtComposants::SaveLayout() {
  m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
}

bool CArtComposants::HasRows() {
  CComposant& table = m_fiche.GetComposants();
  table.SaveBuffer();
  table.SetRangeCompose(Chaine(reinterpret_cast<const char*>(m_fiche.Record() + CArticle::kCodeArt),
                               CArticle::kCodeArtSize, true));
  const bool rows = table.GetFirst(0) >= 0;
  table.RestoreBuffer();
  return rows;
}

bool CArtComposants::MajAutomatique() const {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return (s && s[dict::Societe::OptionMAJArtCompose.offset]) ||
         m_fiche.Record()[CArticle::kTypeArt] == CArticle::typeForfait;
}

void CArtComposants::ShowKind() {
  const uint8_t kind = m_fiche.Record()[CArticle::kTypeArt];
  m_compose->setChecked(kind == CArticle::typeCompose || kind == CArticle::typeSimple);
  m_forfait->setChecked(kind == CArticle::typeForfait);
  m_menu->setChecked(kind == CArticle::typeHorsStock);
}

void CArtComposants::UpdateKind() {
  uint8_t& kind = m_fiche.Record()[CArticle::kTypeArt];
  kind = CComposantsCalc::TypeSelonLignes(kind, HasRows());
  m_recalcul->setEnabled(kind == CArticle::typeCompose || kind == CArticle::typeForfait);
  ShowKind();
}

void CArtComposants::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtComposants::hideEvent(QHideEvent* event) {
  m_grid->SaveCurrent(true);
  GResizablePage::hideEvent(event);
}

void CArtComposants::OnSetActive() {
  m_fiche.ChargerComposants();
  m_grid->Reset();
  UpdateKind();
  m_compose->setChecked(m_fiche.Record()[CArticle::kTypeArt] <= CArticle::typeCompose);
  m_fiche.SetFlag(CArticleFiche::flagComposantsVu);
}

intptr_t CArtComposants::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == IDC_FORFAIT && m_fiche.Record()[CArticle::kTypeArt] == CArticle::typeForfait) {
    m_forfait->setChecked(true);
    m_compose->setChecked(false);
    m_menu->setChecked(false);
  } else if (wParam == IDC_GRILLE) {
    m_window->setFocus();
  }
  return GResizablePage::ForwardModified(wParam, lParam);
}

void CArtComposants::OnCompose() {
  m_fiche.Record()[CArticle::kTypeArt] = CArticle::typeCompose;
  if (m_fiche.IsNouvel()) m_fiche.ShowInitialQuantity(true);
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (s && s[dict::Societe::OptionMAJArtCompose.offset]) RecalcAllRows(false);
  ForwardModified(IDC_COMPOSE, 0);
  UpdateKind();
}

void CArtComposants::OnForfait() {
  uint8_t* r = m_fiche.Record();
  r[CArticle::kTypeArt] = CArticle::typeForfait;
  if (m_fiche.IsNouvel()) {
    RecordPut(r, CArticle::kQteInitiale, 0.0f);
    m_fiche.ShowInitialQuantity(false);
  }
  RecalcAllRows(false);
  if (!HasRows()) r[CArticle::kTypeArt] = CArticle::typeSimple;
  ForwardModified(IDC_FORFAIT, 0);
  UpdateKind();
}

void CArtComposants::RecalcAllRows(bool withDialog) {
  // The row being typed is one of the components: written first, or the
  // recalculation waits for it to be put right.
  if (!m_grid->SaveCurrent(true)) return;
  CCalculTarifComposeDlg dialog(m_fiche.Record()[CArticle::kTypeArt], this);
  if (withDialog) {
    if (dialog.exec() != QDialog::Accepted) return;
  } else {
    dialog.SetChoix(CCalculTarifComposeDlg::choixHT, 0);
  }
  CComposant& table = m_fiche.GetComposants();
  table.SaveBuffer();
  std::vector<long> positions;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) positions.push_back(p);
  for (long p : positions) {
    if (table.RePos(p) < 0) continue;
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    std::vector<uint8_t> ligne(r, r + CComposant::kTailleRecord);
    RecalcFromComponents(false, &dialog, ligne.data());
  }
  table.RestoreBuffer();
  GResizablePage::ForwardModified(IDC_RECALCUL, 0);
  m_fiche.SetFlag(CArticleFiche::flagComposantsModifies);
  ResetLater();
}

bool CArtComposants::RecalcFromComponents(bool achat, CCalculTarifComposeDlg* dialog, const uint8_t* edite) {
  std::unique_ptr<CCalculTarifComposeDlg> own;
  const bool given = dialog != nullptr;
  if (!dialog) {
    own = std::make_unique<CCalculTarifComposeDlg>(m_fiche.Record()[CArticle::kTypeArt], this);
    dialog = own.get();
    if (achat)
      dialog->SetChoix(CCalculTarifComposeDlg::choixAchat, 0);
    else if (dialog->exec() != QDialog::Accepted)
      return false;
  }
  const CCalculTarifComposeDlg::Choix choix = dialog->GetChoix();
  if (choix == CCalculTarifComposeDlg::choixAucun) return false;
  CComposant& table = m_fiche.GetComposants();
  std::vector<uint8_t> edition;
  if (edite) edition.assign(edite, edite + CComposant::kTailleRecord);
  bool modifie = edite != nullptr;
  table.SaveBuffer();
  const bool computed = table.CalcPrixCompose(m_fiche.Record(), choix == CCalculTarifComposeDlg::choixAchat,
                                              choix == CCalculTarifComposeDlg::choixHT,
                                              choix == CCalculTarifComposeDlg::choixTTC, dialog->GetTarif(), modifie,
                                              edite ? edition.data() : nullptr);
  table.RestoreBuffer();
  table.SetRangeCompose(Chaine(reinterpret_cast<const char*>(m_fiche.Record() + CArticle::kCodeArt),
                               CArticle::kCodeArtSize, true));
  if (!computed) return false;
  RefreshPrix();
  if (!achat)
    if (auto* view = dynamic_cast<CArticleView*>(GetOwningView()); view && view->GetTarifsPage())
      view->GetSheet()->setCurrentWidget(view->GetTarifsPage());
  if (!given) {
    GResizablePage::ForwardModified(IDC_RECALCUL, 0);
    m_fiche.SetFlag(CArticleFiche::flagComposantsModifies);
    ResetLater();
  }
  return true;
}

void CArtComposants::RefreshPrix() {
  m_fiche.GetTarifs().RecalcTariffs(false);
  if (auto* view = dynamic_cast<CArticleView*>(GetOwningView()); view && view->GetTarifsPage())
    view->GetTarifsPage()->FillGrid();
}

void CArtComposants::ResetLater() {
  QTimer::singleShot(0, this, [this] { m_grid->Reset(0xFFFF, m_grid->GetLine(m_grid->GetFocusRow())); });
}

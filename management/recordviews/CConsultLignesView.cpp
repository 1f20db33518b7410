#include "management/recordviews/CConsultLignesView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QTabBar>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/COuvrirPiece.h"
#include "management/recordviews/EComboHistoArt.h"
#include "ui/controls/CDateEdit.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridProperty.h"

namespace {
namespace LConsultLignesView = dict::Ligne;
namespace LC = dict::LigneComp;
constexpr unsigned kTous = 5819;
constexpr unsigned kTousDepots = 6858;
constexpr int kCodeConsultLignesView = EComboHistoArt::kCodeSize;
// Lines read before the progress of a total is shown.
constexpr int kProgressStep = 500;

// A key value: the article code, the type when `type` is not 255, then a
// date.
int KeyValue(uint8_t* out, const uint8_t* article, uint8_t type, const EDate& date) {
  std::memcpy(out, article, kCodeConsultLignesView);
  int length = kCodeConsultLignesView;
  if (type != 255) out[length++] = type;
  std::memcpy(out + length, &date.GetSDate(), sizeof(sDate));
  return length + static_cast<int>(sizeof(sDate));
}
}  // namespace

CConsultLignesView::CConsultLignesView(unsigned templateId, Config config, std::unique_ptr<GDataTable> lignes,
                                       std::unique_ptr<GDataTable> composants, QWidget* parent)
    : CFichiersView(templateId, parent),
      m_config(std::move(config)),
      m_lignes(std::move(lignes)),
      m_composants(std::move(composants)),
      m_dataLignes(std::make_unique<CGridData>()),
      m_dataComposants(std::make_unique<CGridData>()) {
  SetKeyText(CArticle::kCodeArt, dict::Article::CodeArt.width);
  m_filtre.piece = &m_piece;
  if (const EAppServices* app = EAppServices::Get()) m_filtre.depot = app->GetCurrentDepot();
  if (!CDepot::IsMultiDepots()) m_filtre.depot = Chaine();
  m_lignes->SetFilter(&m_filtre, 0);
  m_composants->SetFilter(&m_filtre, 0);

  auto* layout = new QGridLayout(this);
  m_periode = new EComboHistoArt(IDC_PERIODE, this);
  m_debut = new CDateEdit(IDC_DEBUT, this);
  m_fin = new CDateEdit(IDC_FIN, this);
  m_devises = new QComboBox(this);
  m_devises->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEVISE));
  m_depots = new QComboBox(this);
  m_depots->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOT));
  const auto box = [this](int id, const char* text) {
    auto* check = new QCheckBox(ToQString(text), this);
    check->setObjectName(QStringLiteral("ctl%1").arg(id));
    return check;
  };
  m_totalBox = box(IDC_TOTAL_BOX, "&Total Net HT");
  m_totalLabel = new QLabel(this);
  m_totalLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOTAL));
  m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_ordre = box(IDC_ORDRE, "&Ordre croissant");
  m_lignesBox = box(IDC_LIGNES, "Visualiser les lignes simples et composés");
  m_composantsBox = box(IDC_COMPOSANTS, "Visualiser les lignes composants");
  m_types = new QTabBar(this);
  m_types->setObjectName(QStringLiteral("ctl%1").arg(IDC_TYPES));
  m_grid = new CGridCtrl(this, this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_groupe = new QGroupBox(QStringLiteral("Composants : "), this);
  m_groupe->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_COMPO));
  m_gridCompo = new CGridCtrl(m_groupe, this);
  m_gridCompo->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE_COMPO));
  (new QVBoxLayout(m_groupe))->addWidget(m_gridCompo);
  // The grids' own menu: the display properties, the document of the line.
  for (CGridCtrl* grid : {m_grid, m_gridCompo}) {
    grid->SetContextMenu(0);
    grid->AddMenuEntry(CGridCtrl::cmdProperties, "&Propriétés");
    grid->AddMenuEntry(ID_MODIFIER, "&Consulter la pièce");
    grid->SetPopupMenuEnabled(true);
  }

  layout->addWidget(new QLabel(QStringLiteral("&Période : "), this), 0, 0);
  layout->addWidget(m_periode, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("&Du :"), this), 0, 2);
  layout->addWidget(m_debut, 0, 3);
  layout->addWidget(new QLabel(QStringLiteral("&Au :"), this), 0, 4);
  layout->addWidget(m_fin, 0, 5);
  layout->addWidget(m_devises, 1, 1);
  layout->addWidget(m_depots, 1, 3);
  layout->addWidget(m_totalBox, 1, 4);
  layout->addWidget(m_totalLabel, 1, 5);
  layout->addWidget(m_ordre, 2, 1);
  layout->addWidget(m_lignesBox, 2, 3);
  layout->addWidget(m_composantsBox, 2, 4, 1, 2);
  layout->addWidget(m_types, 3, 0, 1, 6);
  layout->addWidget(m_grid, 4, 0, 1, 6);
  layout->addWidget(m_groupe, 5, 0, 1, 6);
  layout->setRowStretch(4, 1);
  layout->setRowStretch(5, 1);
}

CConsultLignesView::~CConsultLignesView() { SaveSettings(); }

void CConsultLignesView::SaveSettings() {
  if (!m_grid->IsSetUp()) return;
  ERegKey key(m_config.cle);
  key["Date Début"].Set(EComboDefaultDate::DateEnTexte(m_filtre.debut));
  key["Date Fin"].Set(EComboDefaultDate::DateEnTexte(m_filtre.fin));
  key["Affichage Total"].Set(m_affichageTotal ? 1u : 0u);
  key["DirectionTri"].Set(m_ordre->isChecked() ? 1u : 0u);
  key["Composants"].Set(m_composantsBox->isChecked() ? 1u : 0u);
  m_layoutLignes.SaveColumns(m_grid);
  m_layoutComposants.SaveColumns(m_gridCompo);
}

void CConsultLignesView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  ERegKey key(m_config.cle);
  m_composantsBox->setChecked(key["Composants"].Get(1u) != 0);
  m_lignesBox->setChecked(true);
  m_affichageTotal = key["Affichage Total"].Get(0u) != 0;
  m_totalBox->setChecked(m_affichageTotal);

  m_dataLignes->SetData(m_lignes.get());
  m_dataComposants->SetData(m_composants.get());
  m_grid->SetDataSource(m_dataLignes.get());
  m_gridCompo->SetDataSource(m_dataComposants.get());

  m_types->addTab(ToQString(Texte(kTous)));
  m_types->setTabData(0, 255);
  std::vector<uint8_t> types = m_config.types;
  if (m_config.typesStock && CDepot::IsMultiDepots()) types.push_back(TypePiece::kTransfertDepots);
  for (uint8_t type : types) m_types->setTabData(m_types->addTab(ToQString(TypePiece::GetNomPluriel(type))), type);
  m_types->setCurrentIndex(0);

  // The saved grid layouts, or the default columns.
  const struct {
    CGridLayout& layout;
    CGridCtrl* grid;
    CGridData* data;
    Chaine key;
    std::vector<uint32_t> fields;
  } grids[] = {
      {m_layoutLignes, m_grid, m_dataLignes.get(), "Grilles/" + m_config.cle,
       {LConsultLignesView::TypePiece.id, LConsultLignesView::NumPiece.id, LConsultLignesView::DatePiece.id, LConsultLignesView::CodeDepot.id, LConsultLignesView::CodeArticle.id, LConsultLignesView::Designation.id,
        LConsultLignesView::Quantite.id}},
      {m_layoutComposants, m_gridCompo, m_dataComposants.get(), "Grilles/" + m_config.cle + "Composants",
       {LC::TypePiece.id, LC::NumPiece.id, LC::DatePiece.id, LC::CodeDepot.id, LC::CodeArticle.id,
        LC::Quantite.id, LC::CodeDevise.id}},
  };
  for (const auto& g : grids) {
    g.grid->SetLayout(&g.layout);
    if (!g.layout.Load(g.key, g.grid) || g.layout.CreateColumns(g.grid) < 0 || g.data->GetColumnCount() == 0)
      for (uint32_t field : g.fields) g.data->AddColumn(field, nullptr, 80, 0);
    g.grid->SetUp();
  }

  EDate today;
  today.Today();
  m_filtre.debut = m_filtre.fin = today;
  for (auto [name, date] : {std::pair{"Date Début", &m_filtre.debut}, std::pair{"Date Fin", &m_filtre.fin}})
    if (!EComboDefaultDate::TexteEnDate(key[name].Get(Chaine()), *date)) *date = today;
  m_debut->SetDate(m_filtre.debut);
  m_fin->SetDate(m_filtre.fin);
  m_debut->SetPeriodCombo(m_periode);
  m_fin->SetPeriodCombo(m_periode);

  CDevises::RemplirComboDevises(m_devises, "", true, true);
  m_devises->setCurrentIndex(0);
  m_filtre.devise = Chaine();
  m_depots->addItem(ToQString(Texte(kTousDepots)));
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const Chaine code(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode), CDepot::kCodeSize,
                      true);
    m_depots->addItem(ToQString(code));
    if (code == m_filtre.depot) m_depots->setCurrentIndex(i);
  }
  m_depots->setVisible(CDepot::IsMultiDepots());

  FillHistoKeys();
  m_ordre->setChecked(key["DirectionTri"].Get(0u) != 0);
  InitLayout();
  Requery(false);

  m_periode->Init(m_debut, m_fin, &m_filtre.debut, &m_filtre.fin, &m_config.cle, LConsultLignesView::kTableId, 0, 0, 8, true);
  m_periode->SetTypeFilter(&m_filtre.type);
  m_periode->ComputeFullPeriod(m_firstKey, m_lastKey, 8);

  connect(m_devises, &QComboBox::activated, this, [this] { OnControlModified(IDC_DEVISE, 0); });
  connect(m_depots, &QComboBox::activated, this, [this](int index) { OnDepot(index); });
  connect(m_ordre, &QCheckBox::clicked, this, [this] { OnOrdre(); });
  connect(m_totalBox, &QCheckBox::clicked, this, [this] { OnTotal(); });
  connect(m_lignesBox, &QCheckBox::clicked, this, [this] { OnDisplayBox(m_lignesBox); });
  connect(m_composantsBox, &QCheckBox::clicked, this, [this] { OnDisplayBox(m_composantsBox); });
  connect(m_types, &QTabBar::currentChanged, this, [this] { OnControlModified(IDC_TYPES, 0); });
  UpdateTitle();
}

void CConsultLignesView::UpdateTitle() {
  Chaine title = Texte(m_config.titre);
  const uint8_t* r = GetBuffer();
  if (r && r[CArticle::kCodeArt]) {
    title += " : ";
    title += Chaine(reinterpret_cast<const char*>(r + CArticle::kCodeArt), dict::Article::CodeArt.width, true);
    title += " - ";
    title += Chaine(reinterpret_cast<const char*>(r + CArticle::kDesignation), dict::Article::Designation.width, true);
  }
  setWindowTitle(ToQString(title));
  if (parentWidget()) parentWidget()->setWindowTitle(ToQString(title));
}

void CConsultLignesView::UpdateControls() {
  CFichiersView::UpdateControls();
  const uint8_t* r = GetBuffer();
  if (r && m_grid->IsSetUp()) {
    m_famille.GetEqual(0, r + CArticle::kCodeFam, dict::Article::CodeFam.width);
    m_filtre.horsStock = r[CArticle::kHorsStock] != 0;
    FillHistoKeys();
    m_periode->ComputeFullPeriod(m_firstKey, m_lastKey, 8);
    RedisplayDates();
    Requery(false);
  }
  UpdateTitle();
}

void CConsultLignesView::OnUpdate(CFichiersView* sender, long hint) {
  CFichiersView::OnUpdate(sender, hint);
  if (hint >= 0 && m_grid->IsSetUp()) Requery(false);
  UpdateTitle();
}

void CConsultLignesView::FillHistoKeys() {
  std::memset(m_firstKey, 0, sizeof(m_firstKey));
  if (const uint8_t* r = GetBuffer()) std::memcpy(m_firstKey, r + CArticle::kCodeArt, kCodeConsultLignesView);
  std::memcpy(m_lastKey, m_firstKey, sizeof(m_lastKey));
}

void CConsultLignesView::RedisplayDates() {
  m_debut->SetDate(m_filtre.debut);
  m_fin->SetDate(m_filtre.fin);
}

bool CConsultLignesView::IsTypeStock() const {
  using namespace TypePiece;
  const uint8_t t = m_filtre.type;
  return m_config.typesStock && (t == kInventaire || t == kEntreeStock || t == kSortieStock || t == kTransfertDepots);
}

void CConsultLignesView::InitLayout() {
  const bool stock = IsTypeStock();
  m_grid->setVisible(stock || m_lignesBox->isChecked());
  m_groupe->setVisible(!stock && m_composantsBox->isChecked());
}

void CConsultLignesView::OnDisplayBox(QCheckBox* clicked) {
  if (!m_lignesBox->isChecked() && !m_composantsBox->isChecked()) {
    clicked->setChecked(true);
    return;
  }
  InitLayout();
}

intptr_t CConsultLignesView::OnControlModified(intptr_t wParam, intptr_t /*lParam*/) {
  switch (wParam) {
    case IDC_DEBUT:
    case IDC_FIN:
      m_filtre.debut = m_debut->GetDate();
      m_filtre.fin = m_fin->GetDate();
      if (m_filtre.debut.IsValid() && m_filtre.fin.IsValid()) Requery(false);
      break;
    case IDC_DEVISE: {
      CDevises devises;
      char code[CDevises::kTailleCode] = {};
      m_filtre.devise = m_devises->currentIndex() > 0 && devises.RePosComboSel(m_devises, code) ? Chaine(code) : Chaine();
      Requery(true);
      break;
    }
    case IDC_TYPES: {
      m_filtre.type = static_cast<uint8_t>(m_types->tabData(m_types->currentIndex()).toInt());
      const bool boxes = !IsTypeStock();
      m_lignesBox->setEnabled(boxes);
      m_composantsBox->setEnabled(boxes);
      FillHistoKeys();
      m_periode->ComputeFullPeriod(m_firstKey, m_lastKey, 8);
      RedisplayDates();
      InitLayout();
      Requery(false);
      break;
    }
    default: break;
  }
  return 0;
}

void CConsultLignesView::SelectType(int index) { m_types->setCurrentIndex(index); }

void CConsultLignesView::SetPeriode(const EDate& debut, const EDate& fin) {
  m_debut->SetDate(debut);
  m_fin->SetDate(fin);
  OnControlModified(IDC_DEBUT, 0);
}

void CConsultLignesView::OnDepot(int index) {
  const uint8_t* entry = index > 0 ? CDepot::GetCacheEntry(index) : nullptr;
  m_filtre.depot = entry ? Chaine(reinterpret_cast<const char*>(entry + CDepot::kCacheCode), CDepot::kCodeSize, true)
                         : Chaine();
  m_depots->setCurrentIndex(index);
  Requery(true);
}

void CConsultLignesView::OnOrdre() { Requery(true); }

void CConsultLignesView::SetRanges() {
  const uint8_t* article = m_firstKey;
  uint8_t low[kCodeConsultLignesView + 1 + sizeof(sDate)], high[kCodeConsultLignesView + 1 + sizeof(sDate)];
  const uint8_t type = m_filtre.type;
  const int length = KeyValue(low, article, type, m_filtre.debut);
  KeyValue(high, article, type, m_filtre.fin);
  m_lignes->SetKeyRange(type == 255 ? 8 : 7, low, length, high, length);
  m_composants->SetKeyRange(type == 255 ? 1 : 5, low, length, high, length);
  m_lignes->SetOrder(m_ordre->isChecked());
  m_composants->SetOrder(m_ordre->isChecked());
}

void CConsultLignesView::Requery(bool force) {
  const uint8_t* r = GetBuffer();
  const Chaine article = r ? Chaine(reinterpret_cast<const char*>(r + CArticle::kCodeArt), kCodeConsultLignesView, true) : Chaine();
  if (!force && m_derniere.valid && m_derniere.type == m_filtre.type && m_derniere.article == article &&
      m_derniere.debut == m_filtre.debut && m_derniere.fin == m_filtre.fin)
    return;
  m_derniere = {m_filtre.type, article, m_filtre.debut, m_filtre.fin, true};
  ++m_filtre.lecture;
  FillHistoKeys();
  SetRanges();
  if (IsTotalPossible()) {
    m_totalBox->show();
    if (m_affichageTotal) CalcTotal();
    ShowTotal();
  } else {
    m_totalBox->hide();
    m_totalLabel->hide();
  }
  m_dataLignes->Refresh(-1, true);
  m_dataComposants->Refresh(-1, true);
}

void CConsultLignesView::ShowTotal() {
  m_totalLabel->setVisible(m_filtre.type != 255 && m_affichageTotal && !m_totalBox->isHidden());
  double total = m_total;
  m_totalLabel->setText(ToQString(FormatAmount(total, EAppServices::CurrentDecimals().amounts, false)));
}

void CConsultLignesView::OnTotal() {
  m_affichageTotal = !m_affichageTotal;
  m_totalBox->setChecked(m_affichageTotal);
  if (m_affichageTotal && m_filtre.type != 255) CalcTotal();
  ShowTotal();
}

void CConsultLignesView::CalcTotal() {
  m_total = 0;
  if (!IsTotalPossible()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<GDataTable> lignes = NewLignes();
  lignes->SetFilter(&m_filtre, 0);
  const uint8_t type = m_filtre.type;
  uint8_t low[kCodeConsultLignesView + 1 + sizeof(sDate)], high[kCodeConsultLignesView + 1 + sizeof(sDate)];
  const int length = KeyValue(low, m_firstKey, type, m_filtre.debut);
  KeyValue(high, m_firstKey, type, m_filtre.fin);
  const int key = type == 255 ? 8 : 7;
  lignes->SetKeyRange(key, low, length, high, length);
  // The sum runs at once; a long one shows its progress.
  QProgressDialog progress(QStringLiteral("Calcul du total..."), QString(), 0, 0, this);
  progress.setMinimumDuration(1000);
  progress.setWindowModality(Qt::WindowModal);
  int count = 0;
  for (long p = lignes->GetFirst(key); p >= 0; p = lignes->GetNext()) {
    m_total += TotalLigne(*lignes);
    if (++count % kProgressStep == 0) progress.setValue(count / kProgressStep);
  }
  RoundToDecimals(m_total, EAppServices::CurrentDecimals().amounts);
  // The table read the headers into the view's CPiece: the lines shown
  // read theirs again when drawn.
  QApplication::restoreOverrideCursor();
}

void CConsultLignesView::OnUpdateNew(QAction* action) const { action->setEnabled(false); }
void CConsultLignesView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

void CConsultLignesView::OnGridCommand(int command) {
  // The menu's commands act on the grid it was opened on.
  CGridCtrl* grid = m_gridCompo->hasFocus() ? m_gridCompo : m_grid;
  if (command == ID_MODIFIER) {
    OuvrirDepuis(grid);
  } else if (command == ID_CONSULTER_PIECE) {
    OnConsulterPiece();
  } else if (command == CGridCtrl::cmdProperties) {
    OnProperties(grid);
  }
}

void CConsultLignesView::OnProperties(CGridCtrl* grid) {
  CGridLayout& layout = grid == m_grid ? m_layoutLignes : m_layoutComposants;
  layout.SaveColumns(grid);
  static const std::vector<uint32_t> excluded = {LConsultLignesView::EcartInventaire.id};
  CGridProperty sheet(&layout, grid, true, this);
  if (grid == m_grid) sheet.SetExcludedFields(&excluded);
  sheet.exec();
}

bool CConsultLignesView::OnConsulterPiece() {
  for (CGridCtrl* grid : {m_grid, m_gridCompo})
    if (grid->isVisibleTo(this) && grid->currentIndex().isValid()) return OuvrirDepuis(grid);
  return false;
}

bool CConsultLignesView::OuvrirDepuis(CGridCtrl* grid) {
  const bool composant = grid == m_gridCompo;
  CGridData* data = composant ? m_dataComposants.get() : m_dataLignes.get();
  GDataTable* table = composant ? m_composants.get() : m_lignes.get();
  if (!grid->currentIndex().isValid()) return false;
  const long position = data->GetRowPosition(grid->currentIndex().row());
  if (position < 0 || table->RePos(position, true) < 0) return false;
  return OuvrirLigne(*table, composant);
}

bool CConsultLignesView::OuvrirLigne(GDataTable& table, bool composant) {
  const uint8_t* r = static_cast<const uint8_t*>(table.GetBuffer());
  const uint8_t type = r[composant ? CLigneComp::kTypePiece : CLigne::kTypePiece];
  const char* prefixe = reinterpret_cast<const char*>(r + (composant ? CLigneComp::kPrefixe : CLigne::kPrefixe));
  const int32_t numero = RecordGet<int32_t>(r, composant ? CLigneComp::kNumPiece : CLigne::kNumPiece);
  if (m_piece.GetPiece(type, prefixe, numero) < 0) return false;
  if (!EWistral::HasRight(DroitOuverture(type))) {
    ShowError(kNoRight);
    return false;
  }
  return COuvrirPiece::Ouvrir(type, Chaine(prefixe, CLigne::kTaillePrefixe, true), numero, IsPieceStock(type));
}

#include "register/screen/lists/CBrowseFormCaisse.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "register/settings/ScreenSettingsStore.h"
#include "ui/browse/CBrowseGridDataArticles.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/ETabCtrl.h"

namespace {

constexpr const char* kPaneArticles = "Articles";
enum { kFiltreGeneriquesDepot = 1 };

// The code of the article or generic article the table holds.
Chaine CodeEnregistrement(EDataTable& table, uint32_t tableId) {
  const auto* record = static_cast<const char*>(table.GetBuffer());
  if (!record) return Chaine();
  if (tableId == CBrowseFormCaisse::kTableArticles)
    return Chaine(record + CArticle::kCodeArt, CArticle::kCodeArtSize, true);
  return Chaine(record + CArtMaster::kCode, CArtMaster::kCodeSize, true);
}

bool Multidepot() {
  EAppServices* services = EAppServices::Get();
  return services && services->GetDepotCache().size() > 2 * CDepot::kCacheEntrySize;
}

}  // namespace

CBrowseFormCaisse::CBrowseFormCaisse(uint32_t tableId, SActions actions, QWidget* parent)
    : QWidget(parent),
      m_tableId(tableId),
      m_actions(std::move(actions)),
      m_search(new EEditVariable(26085, this)),
      m_another(new QComboBox(this)),
      m_second(new QComboBox(this)),
      m_filter(new QComboBox(this)),
      m_sort(new CTriVariableCombo(5538, this)),
      m_message(new QLabel(this)),
      m_tabs(new ETabCtrl(25368, this)),
      m_grid(new CGridCtrl(this, this)) {
  setObjectName(QStringLiteral("ListeArticles"));
  m_layout = CBrowseGridMethod::SetupLayout(this, m_sort, m_search, m_filter, m_another, m_message, m_grid, m_tabs);
  m_second->setObjectName(QStringLiteral("ctl26806"));
  m_second->hide();
  // The message in red.
  QPalette rouge = m_message->palette();
  rouge.setColor(QPalette::WindowText, QColor(255, 0, 0));
  m_message->setPalette(rouge);
  m_tabs->hide();
}

CBrowseFormCaisse::~CBrowseFormCaisse() {
  Enregistrer();
  // The grid lets go of the strategy's rows, the strategy of its table,
  // before either goes.
  m_grid->SetDataSource(nullptr);
  m_method.reset();
  m_table.reset();
}

void CBrowseFormCaisse::Enregistrer() {
  if (!m_method) return;
  m_method->SaveSort();
  m_gridLayout.SaveColumns(m_grid);
}

// --- colours -----------------------------------------------------------------

uint32_t CBrowseFormCaisse::GetCouleurFond1() const {
  return screen_store::ReadColour(screen_store::PaneKey(kPaneArticles), "Couleur Fond 1", screen_store::kOrange);
}
uint32_t CBrowseFormCaisse::GetCouleurFond2() const {
  return screen_store::ReadColour(screen_store::PaneKey(kPaneArticles), "Couleur Fond 2", screen_store::kCream);
}
uint32_t CBrowseFormCaisse::GetCouleurPolice() const {
  return screen_store::ReadColour(screen_store::PaneKey(kPaneArticles), "Bouton Couleur Police", 0);
}
uint32_t CBrowseFormCaisse::GetCouleurBoutonNavigation() const {
  return screen_store::ReadColour(screen_store::PaneKey(kPaneArticles), "Couleur Bouton Navigation",
                                  screen_store::kOrange);
}

void CBrowseFormCaisse::paintEvent(QPaintEvent* event) {
  if (event->region().isEmpty()) return;
  QPainter painter(this);
  QLinearGradient degrade(QPointF(0, 0.5), QPointF(0, height() - 0.5));
  degrade.setColorAt(0, screen_store::ColorFromRef(GetCouleurFond1()));
  degrade.setColorAt(1, screen_store::ColorFromRef(GetCouleurFond2()));
  painter.fillRect(rect(), degrade);
}

// --- the strategy --------------------------------------------------------------

void CBrowseFormCaisse::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!m_initialise) MiseAJourInitiale();
}

void CBrowseFormCaisse::CreerMethode(uint32_t table) {
  if (m_method) m_grid->SetDataSource(nullptr);
  m_method.reset();
  m_table.reset();
  std::unique_ptr<CBrowseGridMethod> methode = CreateBrowseMethod(table, this);
  if (auto* articles = dynamic_cast<CBrowseGridMethodArticles*>(methode.get()))
    m_grid->SetDataSource(articles->GetArticleRows());
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if ((table == kTableArticles || table == kTableGeneriques) && societe &&
      RecordGet<int16_t>(societe, CSociete::kNbGammes) != 0)
    methode->SetHasTabs(true);
  if (table == kTableArticles) {
    // The register's articles: purchase prices hidden without right 258.
    m_table = std::make_unique<CArticleMasquePxAchat>();
  } else {
    const GTableClasses::Maker make = GTableClasses::Find(table);
    m_table = make ? make() : std::make_unique<GDataTable>(static_cast<int>(table));
  }
  // Only this register's depot with several depots.
  if (Multidepot()) {
    if (table == kTableArticles) m_table->SetFilter(&m_filtreDepot, CArticle::filtreDepotCaisse);
    if (table == kTableGeneriques) m_table->SetFilter(&m_filtreDepot, kFiltreGeneriquesDepot);
  }
  methode->SetTable(m_table.get());
  m_method = std::move(methode);
  m_tableId = table;
}

void CBrowseFormCaisse::Lier() {
  m_method->SetControls(m_sort, m_search, m_filter, m_another, m_message);
  m_method->SetTabControl(m_tabs);
  m_filter->setVisible(m_method->IsFilterEnabled());
  if (m_method->IsAnotherEnabled()) {
    m_another->show();
    m_another->clear();
    m_method->FillAnotherCombo();
  } else {
    m_another->hide();
  }
}

void CBrowseFormCaisse::MiseAJourInitiale() {
  m_initialise = true;
  if (m_method) return;
  CreerMethode(m_tableId);
  Lier();
  if (m_method->HasTabs()) {
    m_tabs->show();
    m_method->FillTabs();
  }
  m_method->Init(this, &m_gridLayout, m_grid);
  setWindowTitle(ToQString(m_method->GetTitle()));
  m_method->InitAnotherSelection();
  // Menu 4466: its one entry only in the layout-edit mode.
  m_grid->SetContextMenu(kMenuGrille);
  m_grid->AddMenuEntry(kCmdProprietes, Chaine("&Propriétés..."));
  m_grid->SetPopupMenuEnabled(m_actions.modeParametrage && m_actions.modeParametrage());
  m_method->RestoreSort();
  m_method->Activate(true);
  if (m_grid->GetDataSource() && m_grid->GetDataSource()->rowCount()) m_grid->GoToRow(0);
}

void CBrowseFormCaisse::ChangerOnglet() {
  if (!m_method || !m_tabs) return;
  const uint32_t table = m_tabs->tabData(m_tabs->currentIndex()).toUInt();
  if (!table || table == m_tableId) return;
  m_gridLayout.SaveColumns(m_grid);
  m_method->SaveSort();
  // A new grid for the other table, in the old one's place.
  m_grid->SetDataSource(nullptr);
  m_method.reset();
  auto* grille = new CGridCtrl(this, this);
  grille->setObjectName(m_grid->objectName());
  m_layout->replaceWidget(m_grid, grille);
  m_grid->deleteLater();
  m_grid = grille;
  CreerMethode(table);
  Lier();
  m_method->SetHasTabs(true);
  m_method->Init(this, &m_gridLayout, m_grid);
  m_grid->setFocus();
  m_method->Activate(true);
  if (m_grid->GetDataSource() && m_grid->GetDataSource()->rowCount()) m_grid->GoToRow(0);
  m_onglet = m_tabs->currentIndex();
}

void CBrowseFormCaisse::PremiereLigne() {
  // The rows found for a text: Enter takes the first one.
  CGridData* lignes = m_grid->GetDataSource();
  if (lignes && lignes->rowCount() && !m_grid->selectionModel()->hasSelection()) m_grid->GoToRow(0);
}

// --- choosing ------------------------------------------------------------------

void CBrowseFormCaisse::Choisir() {
  if (!m_method || (m_actions.modeParametrage && m_actions.modeParametrage())) return;
  if (m_tableId != kTableArticles && m_tableId != kTableGeneriques) return;
  m_grid->GetSelectedRows();
  const std::vector<int32_t> positions = m_grid->m_SelectedPositions;
  for (int32_t position : positions) {
    if (m_table->RePos(position, true) < 0) continue;
    const Chaine code = CodeEnregistrement(*m_table, m_tableId);
    if (m_tableId == kTableArticles) {
      if (m_actions.ajouterArticle) m_actions.ajouterArticle(code);
      if (m_actions.appliquerOperation) m_actions.appliquerOperation();
    } else if (m_actions.choisirGamme && m_actions.choisirGamme(code)) {
      if (m_actions.appliquerOperation) m_actions.appliquerOperation();
    }
  }
  if (!positions.empty() && m_actions.effacerPave) m_actions.effacerPave();
}

// --- messages --------------------------------------------------------------------

QWidget* CBrowseFormCaisse::GetSearchBox() const { return m_search->GetActiveEditor(); }

void CBrowseFormCaisse::SortByField(uint32_t field) {
  if (!m_method) return;
  // Another column's heading: the rows from the start, sorted by it; a
  // new query only when a text is searched.
  if (CGridData* lignes = m_grid->GetDataSource()) lignes->Refresh(-1, true);
  m_method->SortByField(field);
  if (!m_search->IsEmpty()) m_method->Requery(true);
}

void CBrowseFormCaisse::OnGridCommand(int command) {
  if (command == kCmdChoisir) {
    Choisir();
  } else if (command == kCmdProprietes && m_method && m_actions.modeParametrage && m_actions.modeParametrage()) {
    m_method->ShowDisplayProperties(&m_gridLayout, this);
  }
}

void CBrowseFormCaisse::OnGridMessage(int message, long first, long second) {
  if (message == CGridCtrl::msgSortByField) {
    SortByField(static_cast<uint32_t>(first));
  } else if (message == CGridCtrl::msgColumnMoved) {
    m_gridLayout.MoveColumn(static_cast<int>(first), static_cast<int>(second));
  }
}

bool CBrowseFormCaisse::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == CFichiersView::WM_CONTROL_MODIFIED) {
      if (message->wParam == 25368) {
        if (message->lParam != m_onglet) QTimer::singleShot(0, this, [this] { ChangerOnglet(); });
      } else if (m_method && m_grid) {
        m_method->OnChangeSearch(true);
        PremiereLigne();
      }
      message->result = 0;
      return true;
    }
    if (message->message == EEditVariable::WM_SEARCH_NOW) {
      if (m_method && m_grid) {
        m_method->OnChangeSearch(false);
        PremiereLigne();
      }
      return true;
    }
  }
  return QWidget::event(event);
}

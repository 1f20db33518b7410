#include "management/app/prices/CMAJTarifsView.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <functional>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include "framework/qt/QtText.h"
#include "management/app/prices/CProgressionTarifs.h"
#include "business/catalogue/CArticle.h"
#include "dict/MAJArt.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EFieldText.h"
#include "management/app/CTralonApp.h"
#include "management/recordviews/CComboCodeTarif.h"
#include "ui/grid/InitGrille.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersView.h"

namespace {
namespace M = dict::MAJArt;
}  // namespace

int CMAJTarifsView::EGridMsgMAJTarifs::IsEditCol(uint32_t column) {
  return CMAJTarifsDoc::IsColonneModifiable(column) ? 1 : 0;
}

Chaine CMAJTarifsView::EGridMsgMAJTarifs::GetTitleCol(uint32_t column) {
  return CMAJTarifsDoc::GetTitreColonne(column);
}

EControl* CMAJTarifsView::EGridMsgMAJTarifs::GetControl(uint32_t column, QWidget* parent) {
  if (column < M::CodeTVA0.id || column >= M::CodeTVA0.id + CArticle::kNbTarifs)
    return EGridMsg::GetControl(column, parent);
  auto* combo = new CComboCodeTarif(static_cast<int>(column), parent, CComboCodeTarif::listeTVA);
  // The five codes lie one after the other.
  EFieldDesc champ = FieldDesc(M::CodeTVA0);
  champ.offset += static_cast<int>(column - M::CodeTVA0.id);
  combo->Bind(champ);
  return combo;
}

void CMAJTarifsView::EGridMsgMAJTarifs::OnMenu(int zone, QPoint point) {
  // The rows' menu needs a row.
  if (zone != 1 && m_vue.m_grid.GetNbRows() == 0) return;
  QMenu* menu = m_vue.CreerMenu(zone == 1);
  menu->exec(m_vue.m_fenetre->mapToGlobal(point));
  delete menu;
}

void CMAJTarifsView::EGridMsgMAJTarifs::OnModifyControl(uint32_t column, long) {
  EGrid& grid = m_vue.m_grid;
  if (m_vue.m_document->Recalculer(static_cast<uint8_t*>(grid.GetBuffer()), column)) {
    grid.SetModifyLineState(true);
    grid.Redraw(0xFFFF, grid.GetFocusLine());
  }
}

CMAJTarifsView::CMAJTarifsView(std::unique_ptr<CMAJTarifsDoc> document, QWidget* parent)
    : QWidget(parent), m_document(std::move(document)) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  m_document->Initialiser();
  setWindowTitle(ToQString(m_document->GetTitreFenetre()));
  auto* layout = new QVBoxLayout(this);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_fenetre, 1);
  auto* valider = new QPushButton(QStringLiteral("Valider"), this);
  valider->setObjectName(QStringLiteral("ctl%1").arg(ID_VALIDER));
  layout->addWidget(valider, 0, Qt::AlignRight);
  connect(valider, &QPushButton::clicked, this, [this] { Valider(); });
  const std::pair<int, const char*> tris[] = {{ID_TRI_CODE, "Code article"},
                                              {ID_TRI_DESIGNATION, "Désignation"},
                                              {ID_TRI_FAMILLE, "Famille d'articles"},
                                              {ID_TRI_FOURNISSEUR, "Fournisseur"}};
  for (int cle = 0; cle < 4; ++cle) {
    auto* action = new QAction(QString::fromUtf8(tris[cle].second), this);
    action->setObjectName(QStringLiteral("cmd%1").arg(tris[cle].first));
    connect(action, &QAction::triggered, this, [this, cle] { Trier(cle); });
    addAction(action);
  }
  ChargerGrille();
  m_layout.RestoreWindowPlacement(this);
}

CMAJTarifsView::~CMAJTarifsView() {
  // The window's place and the grid's columns are kept under its title.
  m_layout.SaveWindowPlacement(this);
  m_layout.SaveGrid(ShapeOfGrid(m_grid), 0);
  m_grid.OnWindowGone();
  // The proposals die with their window.
  CMAJArt& lignes = m_document->GetMAJArt();
  if (lignes.GetFirst(0) >= 0) lignes.DeleteLoop();
}

CMAJTarifsView* CMAJTarifsView::Ouvrir(std::unique_ptr<CPreparationMAJTarifs> preparation, QMdiArea* area) {
  auto* vue = new CMAJTarifsView(std::make_unique<CMAJTarifsDoc>(std::move(preparation)));
  vue->setAttribute(Qt::WA_DeleteOnClose);
  if (area) {
    QMdiSubWindow* fenetre = area->addSubWindow(vue);
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
  } else {
    vue->show();
  }
  return vue;
}

void CMAJTarifsView::ChargerGrille() {
  CMAJArt& lignes = m_document->GetMAJArt();
  lignes.GetFirst(m_cle);
  if (m_grid.GetNbCols() > 0) m_grid.RemoveAllCols();
  InitGrille(m_grid, m_fenetre, &m_msg, lignes, m_layout, m_document->GetTitreFenetre());
  if (m_grid.GetNbCols() == 0)
    for (uint32_t colonne : m_document->GetColonnes())
      m_grid.AddCol(colonne, CMAJTarifsDoc::GetTitreColonne(colonne), 90);
  m_grid.SetModeEdit(true);
  m_grid.SetModeInsert(false);
  m_grid.Reset();
}

void CMAJTarifsView::Trier(int cle) {
  if (cle < 0 || cle > 3) return;
  m_grid.SaveCurrent(true);
  m_cle = cle;
  ChargerGrille();
}

CMAJTarifsDoc::FabriqueProgression CMAJTarifsView::Progression() {
  const CPreparationMAJTarifs* preparation = m_document->GetPreparation();
  const int total = preparation ? preparation->NbPropositions : 0;
  return [this, total] { return std::make_unique<CProgressionTarifs>(this, total); };
}

void CMAJTarifsView::OnProprietes() {
  EGridPropSheet feuille(&m_layout, &m_grid, this);
  feuille.exec();
}

QMenu* CMAJTarifsView::CreerMenu(bool titres) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu%1").arg(titres ? IDM_TITRES : IDM_LIGNES));
  auto ajouter = [](QMenu* dans, int id, const char* texte, const std::function<void()>& action) {
    QAction* a = dans->addAction(QString::fromUtf8(texte));
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    QObject::connect(a, &QAction::triggered, dans, action);
  };
  if (!titres) {
    QMenu* tri = menu->addMenu(QStringLiteral("Tri par"));
    const std::pair<int, const char*> tris[] = {{ID_TRI_CODE, "Code article"},
                                                {ID_TRI_DESIGNATION, "Désignation"},
                                                {ID_TRI_FAMILLE, "Famille d'articles"},
                                                {ID_TRI_FOURNISSEUR, "Fournisseur"}};
    for (int cle = 0; cle < 4; ++cle) ajouter(tri, tris[cle].first, tris[cle].second, [this, cle] { Trier(cle); });
    ajouter(menu, ID_VALIDER_DOC, "Valider", [this] { Valider(); });
  }
  ajouter(menu, ID_PROPRIETES, titres ? "Propriétés..." : "Propriétés", [this] { OnProprietes(); });
  return menu;
}

void CMAJTarifsView::RelireFichesArticles() {
  CTralonApp* app = CTralonApp::GetApp();
  CFichiersDocTemplate* modele = app ? app->GetFichiersTemplate() : nullptr;
  if (!modele) return;
  for (const auto& document : modele->GetDocuments()) {
    GDataTable* table = document->GetTable();
    if (!table || !table->GetRubric() || table->GetRubric()->GetAccelerator() != CArticle::kTableId) continue;
    for (CFichiersView* vue : document->GetViews()) vue->Relire();
  }
}

void CMAJTarifsView::Valider() {
  m_grid.SaveCurrent(true);
  if (!m_document->SaveModified(this, Progression())) return;
  RelireFichesArticles();
  m_ferme = true;
  if (QWidget* fenetre = parentWidget(); qobject_cast<QMdiSubWindow*>(fenetre))
    fenetre->close();
  else
    close();
}

void CMAJTarifsView::closeEvent(QCloseEvent* event) {
  if (!m_ferme) {
    m_grid.SaveCurrent(true);
    if (!m_document->SaveModified(this, Progression())) {
      event->ignore();
      return;
    }
  }
  m_ferme = true;
  event->accept();
}

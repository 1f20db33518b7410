#include "management/recordviews/CArtQteInitiale.h"

#include <QVBoxLayout>
#include <cstddef>

#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArticleFiche.h"

namespace {
constexpr const char* kLayoutArtQteInitiale = "Grilles/Article/QteInit";
using LigneArtQteInitiale = CArticleFiche::QteInitiale;
}  // namespace

Chaine CGridQteInitialeMsg::GetTitleLine(long line) {
  const uint8_t* e = line >= 0 ? CDepot::GetCacheEntry(static_cast<int>(line) + 1) : nullptr;
  return e && line + 1 < CDepot::GetNbCache() ? Chaine(reinterpret_cast<const char*>(e + CDepot::kCacheLibelle))
                                              : Chaine();
}

CArtQteInitiale::CArtQteInitiale(CArticleFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent), m_fiche(fiche), m_grid(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString("Quantité initiale"));
  auto* layout = new QVBoxLayout(this);
  m_window = new EGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_window, 1);
  std::vector<LigneArtQteInitiale>& lignes = m_fiche.GetQtesInitiales();
  m_grid->Init(m_window, &m_msg, lignes.data(), sizeof(LigneArtQteInitiale), static_cast<int>(lignes.size()));
  m_layout.Load(Chaine(kLayoutArtQteInitiale), m_grid.get());
  namespace A = dict::Article;
  m_grid->AddCol(COL_QUANTITE, Chaine("Quantité initiale"),
                 EFieldDesc{A::QteInitiale.type, offsetof(LigneArtQteInitiale, quantite), 4, EAppServices::CurrentDecimals().quantities},
                 90, 0, EGrid::kindNumber);
  m_grid->AddCol(COL_DATE, Chaine("Date Initiale"), EFieldDesc{A::DateCreation.type, offsetof(LigneArtQteInitiale, date), 4, 0}, 90,
                 0, EGrid::kindDate);
  m_grid->SetLengthTitle(EGrid::titleSelector, 140);
  m_grid->SetModeEdit(true);
  m_grid->SetModeInsert(false);
  m_grid->Reset();
}

CArtQteInitiale::~CArtQteInitiale() = default;

void CArtQteInitiale::ResetRows() {
  m_fiche.ResetQtesInitiales();
  m_grid->Reset();
}

void CArtQteInitiale::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  m_grid->Reset();
}

void CArtQteInitiale::hideEvent(QHideEvent* event) {
  m_grid->SaveCurrent(true);
  m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
  GResizablePage::hideEvent(event);
}

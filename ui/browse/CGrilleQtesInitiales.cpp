#include "ui/browse/CGrilleQtesInitiales.h"

#include <cstddef>

#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"

namespace {

// The width stored for the column of `field`, else `defaut`.
int LargeurStockee(const GLayoutSettings& layout, uint32_t field, int defaut) {
  for (int n = 1; n <= layout.GetColumnCount() && n <= GLayoutSettings::kMaxColumns; ++n) {
    uint32_t stocke = 0, flags = 0;
    int largeur = 0, liens = 0;
    if (layout.ReadColumn(n, stocke, flags, largeur, liens, false) && stocke == field && largeur > 0) return largeur;
  }
  return defaut;
}

}  // namespace

Chaine CGridQtesInitialesMsg::GetTitleLine(long line) {
  return line >= 0 ? CDepot::GetCacheNom(static_cast<int>(line) + 1) : Chaine();
}

CGrilleQtesInitiales::CGrilleQtesInitiales() : m_grid(std::make_unique<EGrid>()) {}

CGrilleQtesInitiales::~CGrilleQtesInitiales() = default;

void CGrilleQtesInitiales::Init(EGridWnd* window, EGridMsg* msg, std::vector<CLigne::QteInitialeDepot>& lignes,
                                const Chaine& cleLayout) {
  using Ligne = CLigne::QteInitialeDepot;
  m_grid->Init(window, msg, lignes.data(), sizeof(Ligne), static_cast<int>(lignes.size()));
  if (!m_layout.Load(cleLayout, m_grid.get())) m_grid->SetLengthTitle(EGrid::titleSelector, kLargeurTitres);
  namespace A = dict::Article;
  const int largeurQuantite = LargeurStockee(m_layout, COL_QUANTITE, 0);
  const int largeurDate = LargeurStockee(m_layout, COL_DATE, 0);
  m_grid->AddCol(COL_QUANTITE, Chaine("Quantité initiale"),
                 EFieldDesc{A::QteInitiale.type, offsetof(Ligne, quantite), 4, EAppServices::CurrentDecimals().quantities},
                 largeurQuantite ? largeurQuantite : kLargeurColonne, 0, EGrid::kindNumber);
  m_grid->AddCol(COL_DATE, Chaine("Date Initiale"), EFieldDesc{A::DateCreation.type, offsetof(Ligne, date), 4, 0},
                 largeurDate ? largeurDate : kLargeurColonne, 0, EGrid::kindDate);
  // A column of the default width is no narrower than its heading.
  if (!largeurQuantite || !largeurDate) m_grid->WidenToHeadings(largeurQuantite ? 1 : 0);
  m_grid->SetModeEdit(true);
  m_grid->SetModeInsert(false);
  m_grid->Reset();
}

bool CGrilleQtesInitiales::Valider() { return !m_grid->IsCellInEdition() || m_grid->SaveCurrent(true); }

void CGrilleQtesInitiales::Fermer() {
  Valider();
  m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
}

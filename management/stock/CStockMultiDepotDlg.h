#pragma once
// CStockMultiDepotDlg: the distribution of one article over the depots of
// the dossier, asked when a line of a stock document names an article while
// its header shows every depot: one row per depot with the article's
// figures there, a quantity typed per depot (in an inventory with "Stock
// Réel" each row starts with its theoretical stock), and after OK one line
// record per depot whose quantity is not 0, in reverse depot order.
// User-interface thread only.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/layout/GLayoutSettings.h"

class CStockFigures;
class EGrid;
class GGridWnd;

class CStockMultiDepotDlg : public QDialog {
 public:
  enum { IDD = 4639, IDC_GRILLE = 27597, IDC_CODE = 25262, IDC_DESIGNATION = 4561 };
  using Lignes = std::vector<std::vector<uint8_t>>;

  // For the article record `article` in a document whose working header is
  // `entete`, titled `titre`.
  CStockMultiDepotDlg(const Chaine& titre, const uint8_t* entete, const uint8_t* article, bool stockReel,
                      QWidget* parent);
  ~CStockMultiDepotDlg() override;

  EGrid& GetGrille() { return *m_grille; }
  int GetNbLignes() const { return m_nbLignes; }
  // The row of depot `i` (0: the first depot of the cache).
  uint8_t* GetLigne(int i) { return m_lignes.data() + static_cast<size_t>(i) * m_taille; }
  // The lines chosen (OK): the rows of a quantity, last depot first.
  const Lignes& GetResultat() const { return m_resultat; }
  QString GetTexteFigure(int index) const;
  // The row `ligne`'s quantity changed: its difference and the figures.
  void OnQuantite(long ligne);
  void accept() override;

 private:
  class Msg;
  void AfficherFigures(long ligne);

  std::vector<uint8_t> m_entete;
  CArticle m_articles;
  int m_taille;
  int m_nbLignes = 0;
  std::vector<uint8_t> m_lignes;
  std::unique_ptr<Msg> m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre;
  CStockFigures* m_figures;
  GLayoutSettings m_layout;
  Lignes m_resultat;
};

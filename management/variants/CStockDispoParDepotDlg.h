#pragma once
// CStockDispoParDepotDlg: the dialog "Disponibilité du stock par dépôt",
// over CStockDispoParDepot: the article, its depot and the quantity asked
// at the top, one grid row per depot with its stock and the quantity the
// user types. In list mode OK reads "Suivant" until the last article and
// "Précédent" goes back. User-interface thread.
#include <memory>
#include <vector>

#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "management/variants/CStockDispoParDepot.h"
#include "ui/GDialog.h"
#include "ui/layout/GGridWnd.h"

class QLabel;
class QPushButton;

class CStockDispoParDepotDlg : public GDialog {
 public:
  enum {
    IDD = 4772,
    IDC_ARTICLE = 25262,
    IDC_DEPOT = 28168,
    IDC_QUANTITE = 26018,
    IDC_LIBELLE_STOCK = 28169,
    IDC_STOCK = 28170,
    IDC_PRECEDENT = 27320,
    IDC_GRILLE = 28167,
  };
  enum { kColDepot = 1, kColStock = 2, kColQuantite = 3 };

  // The grid's rules: only the quantity of a depot's row is typed; a
  // negative quantity is refused, one above the depot's stock of a
  // transfer asks first.
  class EGridMsgStockDispo : public EGridMsg {
   public:
    explicit EGridMsgStockDispo(CStockDispoParDepot& etat) : m_etat(etat) {}
    int IsEditCol(uint32_t column) override;
    int BeforeWriteLine() override;

   private:
    CStockDispoParDepot& m_etat;
  };

  // One line of a document (see CStockDispoParDepot).
  CStockDispoParDepotDlg(const Chaine& article, const uint8_t* piece, const Chaine& depot, double quantite,
                         const uint8_t* ligne, QWidget* parent);
  // A list of articles short of stock.
  CStockDispoParDepotDlg(const std::vector<Chaine>& articles, const std::vector<Chaine>& depots,
                         const std::vector<double>& quantites, QWidget* parent);
  ~CStockDispoParDepotDlg() override;

  CStockDispoParDepot& GetEtat() { return m_etat; }
  EGrid& GetGrid() { return m_grid; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Construire();
  void AfficherArticle();
  void OnPrecedent();
  void MajBoutons();

  CStockDispoParDepot m_etat;
  EGridMsgStockDispo m_msg;
  EGrid m_grid;
  GGridWnd* m_grille = nullptr;
  bool m_colonnes = false;
  QLabel* m_article = nullptr;
  QLabel* m_depot = nullptr;
  QLabel* m_quantite = nullptr;
  QLabel* m_libelleStock = nullptr;
  QLabel* m_stock = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_precedent = nullptr;
};

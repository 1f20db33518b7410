#pragma once
// CStockDispoParDepot: what the dialog of the stock available per depot
// works on, without its widgets. It lists, for an article short of stock,
// every depot with the article's stock there and a quantity the user types
// per depot. Without the company's automatic transfer notes the quantities
// become document lines, one per depot, in place of the source line; with
// them they become one inter-depot transfer document towards the depot
// that lacks the article, created at the last OK. With a list of articles
// it goes through them one page at a time. User-interface thread.
#include <cstdint>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"

class QWidget;

class CStockDispoParDepot {
 public:
  // One depot's row of the grid.
#pragma pack(push, 1)
  struct Row {
    char depot[5];
    char nom[35];  // the depot's code when it has no name
    double stock;
    double quantite;  // typed by the user, 0 by default
  };
#pragma pack(pop)
  static_assert(sizeof(Row) == 56);

  // Answers of CheckQuantite.
  enum Saisie { saisieAcceptee, saisieRefusee, saisieAConfirmer };
  enum { kMsgTransfertImpossible = 64800 };

  // One line of a document: its article, the document's header record,
  // the line's depot and quantity, the line record (null: none, as for a
  // component line).
  CStockDispoParDepot(const Chaine& article, const uint8_t* piece, const Chaine& depot, double quantite,
                      const uint8_t* ligne);
  // Articles short of stock, their depots and the quantities asked (three
  // lists of the same length).
  CStockDispoParDepot(const std::vector<Chaine>& articles, const std::vector<Chaine>& depots,
                      const std::vector<double>& quantites);

  bool IsTransfert() const { return m_transfert; }
  bool IsListe() const { return m_liste; }
  int GetNbArticles() const { return static_cast<int>(m_articles.size()); }
  int GetCourant() const { return m_courant; }
  bool IsDernier() const { return m_courant + 1 >= GetNbArticles(); }

  // The current article, its depot and the quantity asked there.
  const Chaine& GetArticle() const { return m_articles[m_courant]; }
  const Chaine& GetDepot() const { return m_depots[m_courant]; }
  double GetQuantite() const { return m_quantites[m_courant]; }
  // The article's stock in that depot.
  double GetStockDispo() const { return m_stockDispo; }
  // The depot's name, its code when it has none.
  static Chaine GetNomDepot(const Chaine& code);

  // The rows of the current article: every depot of the dossier (in
  // transfer mode except the article's own), with the quantities stored
  // for this article before (after "Précédent").
  void ChargerArticle();
  std::vector<Row>& GetRows() { return m_rows; }

  // A quantity typed on row `row`: refused when negative; in transfer mode
  // to be confirmed when above the depot's stock.
  Saisie CheckQuantite(int row, double quantite) const;

  // The caption in list mode: "Transfert inter-dépôt", with "(2/3)" when
  // the list holds more than one article.
  Chaine GetTitreListe() const;

  // OK on the current page. Transfer mode: the page's quantities are kept;
  // before the last article it moves to the next one and answers false
  // (the dialog stays); at the last one the transfer document is created
  // when any quantity was typed, and the answer is whether that worked.
  // Spread mode: the result lines are made, true.
  bool Valider(QWidget* parent);
  // "Précédent": the page's quantities kept, back to the previous article.
  void Precedent();

  // Spread mode: the lines to put in the document in place of the source
  // line, one per depot with a quantity.
  const std::vector<std::vector<uint8_t>>& GetLignesResultat() const { return m_resultat; }
  // Transfer mode: the position of the transfer document created, -1 when
  // none.
  long GetPositionTransfert() const { return m_posTransfert; }

 private:
  void StockerLignesTransfert();
  bool CreerTransfert(QWidget* parent);
  void RepartirLignes();

  bool m_transfert = false;
  bool m_liste = false;
  std::vector<Chaine> m_articles, m_depots;
  std::vector<double> m_quantites;
  int m_courant = 0;
  double m_stockDispo = 0;
  std::vector<uint8_t> m_piece, m_ligne;
  std::vector<Row> m_rows;
  // The transfer lines of each article of the list, one per row.
  std::map<int, std::vector<CPiece::LigneTransfert>> m_lignesTransfert;
  std::vector<std::vector<uint8_t>> m_resultat;
  long m_posTransfert = -1;
};

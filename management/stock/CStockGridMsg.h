#pragma once
// CStockGridMsg: the rules of the line grid of a stock document window.
// It places a new line among the others and fills it from the header,
// fills a line from the article chosen in its code cell, refuses the lines
// that break the rules of stock entry (with their message), says which
// cells may be edited in each kind of document, and previews the line's
// effect on the stock figures shown above the grid.
// User-interface thread only.
#include <cstdint>
#include <functional>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArticle.h"
#include "dict/Ligne.h"
#include "framework/orvasse/grid/EGridMsg.h"

class CStockDoc;
class QWidget;

class CStockGridMsg : public EGridMsg {
 public:
  // Columns (line variables).
  enum : uint32_t {
    colArticle = dict::Ligne::CodeArticle.id, colDesignation = dict::Ligne::Designation.id,
    colDate = dict::Ligne::DatePiece.id, colQuantite = dict::Ligne::Quantite.id,
    colDepot = dict::Ligne::CodeDepot.id, colDepotDest = dict::Ligne::CodeDepotDest.id,
    colLibelle = dict::Ligne::Libelle.id, colPxRevient = dict::Ligne::PxRevient.id,
    colStockTheorique = dict::Ligne::StockTheorique.id, colEcart = dict::Ligne::EcartInventaire.id,
    colGamme1 = dict::Ligne::CodeClasse1.id, colGamme2 = dict::Ligne::CodeClasse2.id,
    colGamme3 = dict::Ligne::CodeClasse3.id, colGenerique = dict::Ligne::CodeClasse4.id
  };
  // Messages.
  enum : unsigned {
    kHorsStock = 5939, kEnSommeil = 6939, kNonFacturable = 6940, kStockInsuffisant = 5949, kPoursuivre = 6825,
    kDejaSaisi = 6098, kSaisirQuantite = 5857, kQuantitePositive = 6102, kEnCoursInventaire = 4528,
    kInventaireValide = 4529
  };
  // The seven figures above the grid.
  struct Figures {
    double inventaire = 0, entrees = 0, sorties = 0, stock = 0, cdeClient = 0, cdeFourn = 0, virtuel = 0;
    Figures& operator+=(const Figures& f) {
      inventaire += f.inventaire, entrees += f.entrees, sorties += f.sorties, stock += f.stock;
      cdeClient += f.cdeClient, cdeFourn += f.cdeFourn, virtuel += f.virtuel;
      return *this;
    }
  };

  // The figures of the article in `articles`' buffer for the depot of the
  // line `ligne` (with several depots) in a document of `type`; with
  // `apercu` the line's quantity counted in as its save would.
  static Figures CalcFigures(const CArticle& articles, const uint8_t* ligne, uint8_t type, bool apercu);

  // Reads the inventory setting "Stock Réel" once.
  CStockGridMsg();

  void SetDocument(CStockDoc* document) { m_document = document; }
  // The window messages are shown over.
  void SetParent(QWidget* parent) { m_parent = parent; }
  // Called with the figures each time they change.
  void SetAfficheur(std::function<void(const Figures&)> afficher) { m_afficher = std::move(afficher); }
  // The context menu of the grid (zone 1: the column titles), at a point
  // of the grid window.
  void SetMenu(std::function<void(int zone, QPoint point)> menu) { m_menu = std::move(menu); }
  // The article chosen on a line while the header shows every depot, to be
  // distributed over the depots (posted: it runs once the choice is over).
  void SetRepartition(std::function<void(const uint8_t* article)> repartir) { m_repartir = std::move(repartir); }
  // A generic article chosen on a line (its code in the line's generic
  // article code), to be turned into lines of its variants (posted).
  void SetVariantes(std::function<void()> choisir) { m_variantes = std::move(choisir); }
  // Set while an article waits for its distribution: the line it stands
  // on is not written without a quantity.
  bool IsDialoguePrevu() const { return m_dialoguePrevu; }
  void SetDialoguePrevu(bool on) { m_dialoguePrevu = on; }
  // Whether the header's depot combo shows a depot (not "all depots").
  void SetDepotChoisi(std::function<bool()> choisi) { m_depotChoisi = std::move(choisi); }

  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void AfterDeleteLine() override;
  int IsEditCol(uint32_t column) override;
  void AfterWriteCol(uint32_t column) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  void OnSetFocuscontrol(QWidget* window) override;
  void OnSetFocusLine(long line, uint32_t column) override;
  void OnCancel(int row) override;
  void OnMenu(int zone, QPoint point) override;

  // The line takes its article's data (cost, designation, location,
  // measures, theoretical stock of an inventory). True when the article
  // is unknown or was taken; false without a focused cell.
  bool ChargerArticle();
  // The figures of the line's article in its depot at the document date,
  // the line's quantity previewed; with `defautsInventaire`, an inventory
  // line takes the theoretical stock (and, with "Stock Réel" and no
  // quantity yet, counts it).
  void MAJInfosStock(bool defautsInventaire);
  // The number of stored lines of the grid.
  int GetNbLignes() const;
  bool IsStockReel() const { return m_stockReel; }
  CArticle& GetArticles() { return m_articles; }

 private:
  uint8_t* Ligne() const;
  const uint8_t* Entete() const;
  uint8_t Type() const;
  // Message `id` with the error icon; false.
  bool Refuser(unsigned id);
  // Whether another line of the document holds the same article (in the
  // same depots with several depots).
  bool IsArticleDejaSaisi();
  // An inventory line: refused (4528, 4529) when its article is counted
  // by another inventory or by a validated one not before this one; a
  // rotating inventory's line marks its article as counted here.
  bool ControlerMarqueInventaire();
  void Rafraichir(const Figures& figures) {
    if (m_afficher) m_afficher(figures);
  }

  CStockDoc* m_document = nullptr;
  QWidget* m_parent = nullptr;
  CArticle m_articles;
  // The marks of the articles counted by inventories.
  CArtInventaire m_marques;
  bool m_stockReel = true;
  std::function<void(const Figures&)> m_afficher;
  std::function<bool()> m_depotChoisi;
  std::function<void(int, QPoint)> m_menu;
  std::function<void(const uint8_t*)> m_repartir;
  std::function<void()> m_variantes;
  bool m_dialoguePrevu = false;
};

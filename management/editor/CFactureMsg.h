#pragma once
// CFactureMsg: the callback object of the lines grid of a document
// window. It holds the line-entry rules: which cells of which line may be
// edited, where a new line goes among the others, what a typed designation
// makes of an empty line, the checks a line passes before it is written
// and the document updates after a write or a delete. The grid is bound
// to the working copy's line table; its record buffer is that table's.
// User-interface thread only.
#include <cstdint>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "framework/orvasse/grid/EGridMsg.h"

class CFactureDoc;
class CLigne;
class QWidget;

class CFactureMsg : public EGridMsg {
 public:
  // Columns with rules of their own (dictionary variables of the line).
  enum : uint32_t {
    colArticle = 18658, colDesignation = 18659, colDesignation2 = 18972, colQuantite = 18661, colDuree = 18961,
    colPxUnitHT = 18662, colPxUnitTTC = 18663, colPxNetHT = 18944, colPxNetTTC = 18945, colRemiseHT = 18952,
    colRemiseTTC = 18955, colTauxRemise = 18664, colTVA = 18665, colTPF = 18666, colRepresentant = 18668,
    colPrixRevient = 18674, colDepot = 18669, colDepot2 = 18670, colNbPieces = 18700, colUnite = 18703,
    colFraisApproche = 18705, colPromo = 18707, colQteParPiece = 19682, colValeurA = 19736, colValeurB = 19739,
    colValeurC = 19742, colRefFournisseur = 19765, colGenerique = 22348
  };
  // Selector pictures.
  enum { kBitmapSousTotal = 4089, kBitmapTexte = 4090 };
  enum { kHauteurDefaut = 20 };

  CFactureMsg();
  ~CFactureMsg() override;

  // Binds the object to `grid` (over the working copy's lines of
  // `document`); false when the grid does not show a line table.
  bool Init(EGrid& grid, CFactureDoc& document);
  CFactureDoc* GetDocument() const { return m_document; }
  // The lines page, told of the linked articles of a line (message 1145).
  void SetVue(QWidget* vue) { m_vue = vue; }

  // The line in the buffer of `lignes` in the document currency, with the
  // header's tax rates.
  static void ConvertirLigne(CLigne& lignes, const uint8_t* entete);
  // The header totals, amount due and due dates after the line in the
  // buffer of `lignes` replaced `ancienne` (null: it is new); hint 4.
  static void MajTotauxPiece(CFactureDoc& document, CLigne& lignes, const uint8_t* ancienne);
  // A proposal of linked articles runs: none other starts.
  bool IsPropositionEnCours() const { return m_proposition; }
  // Whether the proposal started during a batch insertion.
  bool IsInsertionLotPropose() const { return m_lotPropose; }
  void FinProposition() { m_proposition = m_lotPropose = false; }

  // The kind of the next new line (CLigne::kLigneArticle by default).
  uint8_t GetGenreSuivant() const { return m_genreSuivant; }
  void SetGenreSuivant(uint8_t genre) { m_genreSuivant = genre; }
  // Whether the designation of an article line may be changed.
  void SetDesignationModifiable(bool on) { m_designationModifiable = on; }
  // Lines inserted from a list: each is written with its values on entry
  // and always adds to the totals.
  void SetInsertionLot(bool on) { m_insertionLot = on; }
  bool IsInsertionLot() const { return m_insertionLot; }
  int GetHauteurDefaut() const { return m_hauteurDefaut; }

  int IsEditCol(uint32_t column) override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void AfterDeleteLine() override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnCancel(int row) override;
  void OnDblClick(int line, unsigned flags) override;
  int GetIDBitmapLine(long line) override;
  int GetSizeLine(long line) override;
  void SetSizeLine(long line, int height) override;

 private:
  uint8_t* Ligne() const;
  const uint8_t* Entete() const;
  bool IsVente() const;
  // The line's article read into the article table; false when it does
  // not exist.
  bool LireArticle();
  // The checks of an article line; false refuses it. `descendre`: the
  // focus goes one line down once the line is written.
  bool ControlerArticle(bool& descendre);
  // The stock of a sales line's article (a package: of its components),
  // with the replacement article offered for a stock-out.
  bool ControlerStock(bool& descendre);
  // The stock-out or alert-stock message of `code`; false refuses.
  bool MessageStock(const Chaine& code, double disponible, double alerte, const Chaine& depot);
  // A composed article costs no more than its components.
  bool ControlerComposition();
  // The line's promotion code exists and applies to its article.
  bool ControlerPromo();
  // A Yes/No question with "Confirmez-vous ?", No by default.
  bool Question(const Chaine& texte);

  CLigne* m_lignes = nullptr;
  CFactureDoc* m_document = nullptr;
  QWidget* m_vue = nullptr;
  CArticle m_articles;
  int m_hauteurDefaut = kHauteurDefaut;
  uint8_t m_genreSuivant = 1;
  bool m_designationModifiable = true;
  bool m_insertionLot = false;
  bool m_cleGardee = false;
  bool m_articleApplique = false;
  bool m_proposition = false;
  bool m_lotPropose = false;
};

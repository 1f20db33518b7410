#pragma once
// CFactureMsg: the callback object of the lines grid of a document
// window. It holds the line-entry rules: which cells of which line may be
// edited, where a new line goes among the others, what a typed designation
// makes of an empty line, the checks a line passes before it is written
// and the document updates after a write or a delete. The grid is bound
// to the working copy's line table; its record buffer is that table's.
// User-interface thread only.
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "dict/Ligne.h"
#include "framework/orvasse/grid/EGridMsg.h"

class CFactureDoc;
class CFactureView;
class QMenu;
class CLigne;
class QWidget;

class CFactureMsg : public EGridMsg {
 public:
  // Columns with rules of their own (dictionary variables of the line).
  // The second designation has no variable in the dictionary: its column
  // is never shown.
  enum : uint32_t {
    colArticle = dict::Ligne::CodeArticle.id, colDesignation = dict::Ligne::Designation.id, colDesignation2 = 18972,
    colQuantite = dict::Ligne::Quantite.id, colDuree = dict::Ligne::QteHeures.id, colPxUnitHT = dict::Ligne::PxUnitHT.id,
    colPxUnitTTC = dict::Ligne::PxUnitTTC.id, colPxNetHT = dict::Ligne::PxNetHT.id, colPxNetTTC = dict::Ligne::PxNetTTC.id,
    colRemiseHT = dict::Ligne::RemiseUnitHT.id, colRemiseTTC = dict::Ligne::RemiseUnitTTC.id,
    colTauxRemise = dict::Ligne::TauxRemise.id, colTVA = dict::Ligne::CodeTVA.id, colTPF = dict::Ligne::CodeTPF.id,
    colRepresentant = dict::Ligne::CodeRepresentant.id, colPrixRevient = dict::Ligne::PxRevient.id,
    colMesure1 = dict::Ligne::TotalledMeasureUnite.id, colMesure2 = dict::Ligne::PoidsNetUnitaire.id,
    colColisage = dict::Ligne::Colisage.id, colUnitePoids = dict::Ligne::UnitePoids.id,
    colPoidsUnite = dict::Ligne::PoidsUnite.id, colDepot = dict::Ligne::CodeDepot.id,
    colDepot2 = dict::Ligne::CodeDepotDest.id, colNbPieces = dict::Ligne::QteSaisie.id, colUnite = dict::Ligne::CodeComplement.id,
    colFraisApproche = dict::Ligne::FraisApproche.id, colPxAchat = dict::Ligne::PxAchat.id,
    colPromo = dict::Ligne::CodePromo.id, colQteParPiece = dict::Ligne::Coefficient.id,
    colValeurA = dict::Ligne::Variable1.id, colValeurB = dict::Ligne::Variable2.id, colValeurC = dict::Ligne::Variable3.id,
    colRefFournisseur = dict::Ligne::RefFournisseur.id, colGamme1 = dict::Ligne::CodeClasse1.id,
    colGamme2 = dict::Ligne::CodeClasse2.id, colGamme3 = dict::Ligne::CodeClasse3.id,
    colGenerique = dict::Ligne::CodeClasse4.id, colDEEE = dict::Ligne::CodeDEEE.id,
    colEcoMobilier = dict::Ligne::CodeEcoMobilier.id
  };
  // Selector pictures.
  enum { kBitmapSousTotal = 4089, kBitmapTexte = 4090 };
  enum { kHauteurDefaut = 20 };
  // Posted to the lines page: the sub-totals follow a write or a delete.
  enum { WM_SOUS_TOTAUX = 1146 };
  // Posted to the lines page: the lines a depot choice made, to put in
  // place of the focused line (lParam the list, freed there).
  enum { WM_LIGNES_DEPOTS = 1147 };
  // Posted to the lines page: the package line written at lParam (its
  // record position) takes the totals of the components made for it.
  enum { WM_TOTAUX_FORFAIT = 1148 };
  // While the lines of a depot choice are inserted: no choice again.
  void SetDepotDialogue(bool on) { m_depotDialogue = on; }

  CFactureMsg();
  ~CFactureMsg() override;

  // Binds the object to `grid` (over the working copy's lines of
  // `document`); false when the grid does not show a line table.
  bool Init(EGrid& grid, CFactureDoc& document);
  CFactureDoc* GetDocument() const { return m_document; }
  // The lines page, told of the linked articles of a line (message 1145)
  // and running the commands of the grid's menu.
  void SetVue(CFactureView* vue) { m_vue = vue; }

  // The line in the buffer of `lignes` in the document currency, with the
  // header's tax rates.
  static void ConvertirLigne(CLigne& lignes, const uint8_t* entete);
  // The line in the buffer of `lignes`, filled from the article record `a`,
  // priced for the header `entete`: in a sale, with `promotion`, the first
  // promotion valid for it, else the article's tariff, then in the document
  // currency; in a purchase the tariff.
  static void TariferLigne(CLigne& lignes, const uint8_t* a, const uint8_t* entete, bool promotion);
  // The header totals, amount due and due dates after the line in the
  // buffer of `lignes` replaced `ancienne` (null: it is new); hint 4.
  static void MajTotauxPiece(CFactureDoc& document, CLigne& lignes, const uint8_t* ancienne);
  // The stock of the article positioned in `articles` available in
  // `depot`, or in all when the dossier has a single depot.
  static double Disponible(const CArticle& articles, const Chaine& depot);
  // The stock-out or alert-stock message of `code` for what would remain
  // (`disponible`) against `alerte`, after the company's settings; false
  // refuses the sale.
  static bool MessageStock(QWidget* parent, const Chaine& code, double disponible, double alerte,
                           const Chaine& depot);
  // A Yes/No question with "Confirmez-vous ?", No by default.
  static bool Question(QWidget* parent, const Chaine& texte);
  // A net price below the cost `cout` (both at the price decimals) is
  // asked about; false when it is refused.
  static bool VenteAPerte(QWidget* parent, const Chaine& code, double net, double cout);
  // The values of the variant axes of the generic article record
  // `generique`, one chooser per axis it uses that offers values (in the
  // generic article's axis order), go into the line's axis fields; false,
  // with the line's entry cancelled, when a chooser was cancelled.
  bool ChoisirGammes(const uint8_t* generique);
  // In a purchase, or in a sale in wholesale mode, `code` naming exactly
  // a generic article becomes the line's generic article and the lines
  // page is asked for its variants' quantities (message 1144, posted);
  // false, with nothing changed, otherwise.
  bool DemanderVariantes(const Chaine& code);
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
  // The article code cell: a code, a bar code or an in-store label typed
  // there takes its article (a label's price or weight too); no list is
  // opened here.
  long OnOpenList(uint32_t column, EControl* edit) override;
  // The article code is typed in a lookup field of the articles, so that
  // a code is taken on leaving the cell and any other text is read above.
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  // The VAT and TPF cells show the document's rate of their code, as their
  // lists do.
  Chaine GetTextCell(long line, uint32_t column, const Chaine& text) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  void OnSetFocusLine(long line, uint32_t column) override;
  void OnSetFocuscontrol(QWidget* window) override;
  // Page Up and Down turn the window's tabs; with Ctrl they page the grid.
  int OnKeyDown(int key, int repeat, unsigned flags) override;
  // The article whose code is on the focused line fills and prices it;
  // false when no line has the focus.
  bool AppliquerArticle();
  // The menu of the lines (4494 in sales, 4504 in purchases), its items
  // greyed as the document allows; the caller shows and deletes it.
  QMenu* CreerMenu(QWidget* owner);
  // Zone 1 (the column titles): the properties alone; elsewhere the menu
  // of the lines, when there are any.
  void OnMenu(int zone, QPoint point) override;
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
  // The stock of the line's article in its depot, for the page.
  void AfficherStock();
  // A variant axis (1 to 3) of the line's generic article may be chosen:
  // the generic article uses it and it offers a choice, or has no value
  // on the line yet.
  bool AxeModifiable(int axe);
  // The variant of the line's generic article and axis values becomes the
  // line's article.
  void ComposerVariante();
  // The checks of an article line; false refuses it. `descendre`: the
  // focus goes one line down once the line is written.
  bool ControlerArticle(bool& descendre);
  // The stock of a sales line's article (a package: of its components),
  // with the replacement article offered for a stock-out.
  bool ControlerStock(bool& descendre);
  // A composed article costs no more than its components.
  bool ControlerComposition();
  // The line's promotion code exists and applies to its article.
  bool ControlerPromo();

  CLigne* m_lignes = nullptr;
  CFactureDoc* m_document = nullptr;
  // The document's VAT (0) and TPF (1) rate lists, codes and texts, read
  // once for the header they were read with.
  struct ListeTaux {
    std::vector<uint8_t> entete;
    std::vector<std::pair<int, QString>> taux;
  };
  ListeTaux m_taux[2];
  CFactureView* m_vue = nullptr;
  CArticle m_articles;
  int m_hauteurDefaut = kHauteurDefaut;
  uint8_t m_genreSuivant = 1;
  bool m_designationModifiable = true;
  bool m_insertionLot = false;
  bool m_cleGardee = false;
  bool m_articleApplique = false;
  bool m_proposition = false;
  bool m_depotDialogue = false;
  bool m_lotPropose = false;
};

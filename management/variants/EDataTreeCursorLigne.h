#pragma once
// EDataTreeCursorLigne: the cursor of the variants of one generic article
// for a document line. Its rows are the variant articles (the article
// table restricted to the generic article), those the document's type
// takes: a stock document (inventory, stock entry or exit) the active ones,
// and the dormant or non-invoiceable ones only when the company includes
// them; a sale the active ones; a purchase those that may be bought.
//
// Each row holds, per depot of its owner, fourteen values of a document
// line as extra fields named "<table><field>###<depot>" (quantity, prices,
// discount rate, VAT code, cost, texts, stock figures, landed costs), read
// from the cursor's current line of that depot: a stock entry starts with
// the article's cost price, a purchase or sale with the line priced for
// the document (InitLigneArticle, quantity 0), which the cursor keeps per
// article and depot (the lines per combination) and its owner brings up to
// date after each change (SauverLigneCourante). When the cursor cache
// saves, each changed row goes through TerminerMaj, which appends to the
// result lines one ready document line per depot that carries a quantity
// (every depot for an inventory; only the owner's depot for an inventory
// of one depot). The article table is never written. User-interface
// thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "ui/controls/gammes/EDataTreePrefixedCursorEData.h"

class CArticle;
class CLigne;
class EFieldSet;

class EDataTreeCursorLigne : public EDataTreePrefixedCursorEData {
 public:
  using Lignes = std::vector<std::vector<uint8_t>>;
  // What the cursor needs of its owner: the depots, each line's depot.
  class IDepots {
   public:
    virtual ~IDepots() = default;
    virtual int GetNbDepots() const = 0;
    virtual Chaine GetCodeDepot(int index) const = 0;
    // The depot shown; an inventory of one depot gives lines for it alone.
    virtual int GetDepotCourant() const = 0;
  };
  // The line fields of each depot, in their order.
  static constexpr int kNbVariables = 14;
  static const uint32_t kVariables[kNbVariables];
  static constexpr const char* kSeparateur = "###";

  // For the document whose header is `document` (copied), over the
  // variants of `variantes` (kept positioned by the caller, not owned).
  // Without `depots` the cursor holds no line: it only names variables.
  EDataTreeCursorLigne(const uint8_t* document, CArticle* variantes, const IDepots* depots);
  ~EDataTreeCursorLigne() override;

  // "<table><field>###<depot>" of the line field `id`, the table's and the
  // field's names as the dictionary gives them, without any ".".
  Chaine NomVariable(uint32_t id, int depot) const;
  // The line field whose name the variable's name holds before its last
  // "###"; 0 when none (a name without "###" too).
  uint32_t IdVariable(const Chaine& nom) const;
  // The depot after the last "###"; -1 for a name without one or whose
  // end is no number.
  static int DepotDeVariable(const Chaine& nom);
  Chaine EnteteVariable(uint32_t id) const;
  int PrecisionVariable(uint32_t id) const;

  // The default line, initialised again, into `ligne` (a line record).
  void ReinitLigne(uint8_t* ligne);
  // The values of depot `depot` of the row `row` (row layout) into the
  // line record `ligne`, and back.
  void LireValeurs(const EFieldSet& row, int depot, uint8_t* ligne) const;
  void EcrireValeurs(const uint8_t* ligne, int depot, EFieldSet& row) const;
  // The stored line of depot `depot` of the article `code` (purchases and
  // sales); null when none.
  uint8_t* LigneCombinaison(const Chaine& code, int depot);
  // The values of every depot of the row `row` into its stored lines
  // (purchases and sales only; an entry is made when missing).
  void SauverLigneCourante(const EFieldSet& row);

  // The lines built by the saves, in their order.
  const Lignes& GetResultat() const { return m_resultat; }
  const uint8_t* GetDocument() const { return m_document.data(); }
  bool IsPieceStock() const;

  // The base's, then the places of the line fields in the row layout.
  void Init(const EDataExplorerLevels* levels, EDataTable* table, bool flag) override;
  int BeginSave() override;
  int EndSave(bool commit) override;
  int TerminerMaj() override;

 protected:
  void Reset() override;
  void DeclareFields() override;
  bool IsInFilter() override;
  int OnAcceptedByFilter() override;

 private:
  struct Variable {
    Chaine entete;
    int precision = 0;
    Chaine nom;  // "<table><field>"
    int offset = 0;
    int taille = 0;
    int16_t type = 0;
  };
  void DeclarerVariable(uint32_t id);
  const Variable* Trouver(uint32_t id) const;
  uint8_t Type() const { return m_document[0]; }

  std::vector<uint8_t> m_document;
  CArticle* m_variantes;
  const IDepots* m_depots;
  std::map<uint32_t, Variable> m_registre;
  // Per depot, the offset in the row layout of each of kVariables.
  std::vector<std::vector<int>> m_offsetsRangee;
  // One line per depot: the row being read, then the values saved.
  Lignes m_courantes;
  std::map<std::string, Lignes> m_lignesParCombinaison;
  std::unique_ptr<CLigne> m_defaut;
  Lignes m_resultat;
  size_t m_debutSauvegarde = 0;
};

#pragma once
// EDataTreeArtGeneCursorEData: the cursor of the variant tree of a generic
// article. Its rows are the variant articles (the article table restricted
// to the generic article), each with, per depot of the dossier, the
// initial stock date and quantity ("#DtInit<d>", "#QteInit<d>") and, with
// two depots or more, the reorder levels ("#NivSecurite<d>", "#SeuilReap<d>",
// "#MultipleReap<d>"), then the fields of the article's main supplier
// record ("ArtFournCodeFourn", "ArtFournPrixAchat", "ArtFournMultiReappro",
// "ArtFournDelaiReappro", "ArtFournReferenceArt").
//
// The rows stay pending in the cursor cache until the window saves; then
// each one is written here (TerminerMaj): a new variant's code composed
// from the generic code and its axis values (a stored variant keeps its
// own), its family, and for a new variant its
// designation, collection, location, texts and pictures taken from the
// generic article; then its initial stock (while the generic article is
// new or the initial quantities were asked for), its reorder levels and
// its main supplier. Any refusal or failed write fails the row, and the
// cache takes the whole save back: no variant, supplier record, reorder
// level or stock line stays. A deleted row deletes its article, when it
// may still go. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "ui/controls/gammes/EDataTreePrefixedCursorEData.h"

class CArtFourn;
class CArtReappro;
class CArticle;
class CFourn;
class CLigne;
class IVueArtMaster;

class EDataTreeArtGeneCursorEData : public EDataTreePrefixedCursorEData {
 public:
  // Messages.
  enum : unsigned {
    kQteNegative = 5914, kDateAvantInventaire = 4672, kFournisseurIncorrect = 5680, kInsertionEchouee = 5285,
    kMajEchouee = 5283, kCodeTropLong = 64805, kCodeDejaPris = 64809, kDateInitiale = 6688
  };
  // For the window `vue` over the variants in `articles` (its key range on
  // the generic article; not owned).
  EDataTreeArtGeneCursorEData(IVueArtMaster* vue, CArticle* articles);
  ~EDataTreeArtGeneCursorEData() override;

  // The depots of the rows: the dossier's, in the order of the depot cache.
  int GetNbDepots() const { return static_cast<int>(m_depots.size()); }
  const Chaine& GetCodeDepot(int d) const { return m_depots[static_cast<size_t>(d)]; }
  // Two depots or more: the rows carry reorder levels per depot.
  bool AvecReappro() const { return m_reappro != nullptr; }
  // The name of a per-depot variable: the prefix and the depot index.
  static Chaine NomVariable(const char* prefixe, int d);

  // The code of the variant of the article record `article` (its generic
  // code and axis values): each axis value right-padded with "0" to its
  // axis's length; may be longer than an article code.
  static Chaine ComposerCode(const uint8_t* article);
  // The label of that variant: the generic designation, " (", the labels of
  // its axis values in the generic article's axis order separated by " - ",
  // and ")"; each value padded to its axis's width before its label is
  // looked up, values without a label left out (VariantLabel).
  static Chaine ComposerLibelle(const uint8_t* artMaster, const uint8_t* article);
  // The designation of that variant: its label up to 80 characters, else
  // the generic designation alone (VariantDesignation).
  static Chaine DesignationVariante(const uint8_t* artMaster, const uint8_t* article);

  // The main supplier record of the article `code` current in the supplier
  // table; false when it has none.
  bool HasMainSupplier(const Chaine& code);
  // The record of the article `code` with the supplier `fournisseur`
  // current; false when none.
  bool MainSupplierExists(const Chaine& code, const Chaine& fournisseur);

  // Refused until the window gave the generic code (SetPrefix); a new row
  // starts from the defaults of every depot.
  int StartInsert() override;
  int StartUpdate(long position) override;
  // The article deleted, when it may still go.
  int Delete(long position) override;
  int BeginSave() override;
  // Writes the row: see above. statusOK, or statusError after the message.
  int TerminerMaj() override;

 protected:
  void DeclareFields() override;
  bool IsInFilter() override;
  int OnAcceptedByFilter() override;

 private:
  struct ValeursDepot {
    EDate dateInit;
    float qteInit = 0;
    float nivSecurite = 0, seuilReap = 0, multipleReap = 0;
  };
  // The defaults of a new row in every depot.
  void ReinitialiserValeurs();
  void Message(unsigned id, const Chaine& detail) const;
  // A write that failed: 5285 for a new generic article, else 5283.
  int EchecEcriture() const;
  bool Verifier() const;
  bool CopierAnnexesGenerique(const Chaine& code);
  bool EnregistrerFournisseur(uint8_t* article, const Chaine& code, bool insertion, bool& modifie);
  int DepotDefaut() const;
  // Another article already holds `code`.
  bool CodeAutreArticle(const Chaine& code) const;

  IVueArtMaster* m_vue;
  CArticle* m_articles;
  std::vector<Chaine> m_depots;
  std::vector<ValeursDepot> m_valeurs;
  std::unique_ptr<CArtReappro> m_reappro;  // with two depots or more
  std::unique_ptr<CArtFourn> m_artFourn;
  std::unique_ptr<CFourn> m_fourn;
  std::unique_ptr<CLigne> m_lignes;
  // The row's main supplier record, as the extra fields show it.
  std::vector<uint8_t> m_fournisseur;
  long m_positionPrincipal = -1;  // of the last HasMainSupplier
  bool m_insertion = false;
};

#pragma once
// CArtFourn: the suppliers of each article, one record per article and
// supplier: the supplier's reference and purchase price, a price announced
// for a later date, the eco-contribution codes of the pair and the flag of
// the article's main supplier. The purchase documents take a line's
// purchase price from here; the import keeps one main supplier per
// article and can push its price into the article.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "dict/ArtFourn.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDate.h"

class CArticle;

// The options of an import of supplier prices.
class CArtFournImport : public EAuxImport {
 public:
  // The main supplier's price becomes the article's purchase price.
  bool bMajPxAchat = false;
  // Then the sale prices follow from the coefficients: recomputed first
  // (bRecalculCoeff) or kept (bGarderCoeff); neither: prices unchanged.
  bool bRecalculCoeff = false;
  bool bGarderCoeff = false;
};

class CArtFourn : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArtFourn::kTableId;
  static constexpr int kCodeArticle = dict::ArtFourn::CodeArticle.offset;
  static constexpr int kCodeArticleSize = dict::ArtFourn::CodeArticle.width;
  static constexpr int kCodeFournisseur = dict::ArtFourn::CodeFournisseur.offset;
  static constexpr int kCodeFournisseurSize = dict::ArtFourn::CodeFournisseur.width;
  static constexpr int kRefFournisseur = dict::ArtFourn::RefFournisseur.offset;
  static constexpr int kRefFournisseurSize = dict::ArtFourn::RefFournisseur.width;
  static constexpr int kPrixAchat = dict::ArtFourn::PrixAchat.offset;
  static constexpr int kMultipleReappro = dict::ArtFourn::MultipleReappro.offset;  // float
  static constexpr int kDelaiFournisseur = dict::ArtFourn::DelaiFournisseur.offset;  // int16
  static constexpr int kPrincipal = dict::ArtFourn::Principal.offset;
  static constexpr int kCodeDEEE = dict::ArtFourn::CodeDEEE.offset;  // int16
  static constexpr int kNouveauPrixAchat = dict::ArtFourn::AppliquePxAchat.offset;
  static constexpr int kDateNouveauPrix = dict::ArtFourn::DateNouveauPrix.offset;
  static constexpr int kCodeEcoMobilier = dict::ArtFourn::CodeEcoMobilier.offset;
  static constexpr int kCodeEcoMobilierSize = dict::ArtFourn::CodeEcoMobilier.width;
  static constexpr int kTypeEcoMobilier = dict::ArtFourn::TypeEcoMobilier.offset;
  static constexpr int kLibelleDEEE = dict::ArtFourn::LibelleDEEE.offset;
  static constexpr int kLibelleDEEESize = dict::ArtFourn::LibelleDEEE.width;
  static constexpr int kIdEcoMobilier = dict::ArtFourn::IdEcoMobilier.offset;  // int16
  // Keys.
  static constexpr int kClePaire = 0, kCleFournisseur = 1, kClePrincipal = 2, kCleReference = 6;
  // Fields of the article selection that filters the pairs.
  static constexpr int kSelArticleDe = 0, kSelArticleA = 17, kSelFamilleDe = 196, kSelFamilleA = 205,
                       kSelCollectionDe = 276, kSelCollectionA = 283;
  // Fields of a purchase line that receive the price.
  static constexpr int kLignePrix = dict::Ligne::PxUnitHT.offset, kLignePrixTTC = dict::Ligne::PxUnitTTC.offset,
                       kLigneFrais = dict::Ligne::FraisApproche.offset, kLignePrixLigne = dict::Ligne::PxRevient.offset,
                       kLignePrixBase = 465;

  CArtFourn();
  ~CArtFourn() override;

  // Announced prices that are due become the current price (in the buffer);
  // the labels of the eco-contribution codes.
  void CalcExtensions() override;
  // The pairs of the articles of the selection (none: every pair).
  bool IsInFilter() override;
  bool OnVerifyImporte(EAuxImport* aux, bool existing) override;
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
  // One imported pair, with its effects on the other pairs and on the
  // article, all or nothing.
  bool OnImporte(ErFieldComposite& fields, EAuxImport* aux) override;

  void SetRangeArticle(const Chaine& article);
  // Key 1 between two supplier codes (neither: no range).
  void SetRangeArticles(const Chaine& fournisseurDe, const Chaine& fournisseurA);
  void SetRangeCouples(const Chaine& articleDe, const Chaine& fournisseurDe, const Chaine& articleA,
                       const Chaine& fournisseurA);
  // Clears the main-supplier flag of the article's other main supplier:
  // that record's position, or 0 when there was none.
  long RetirerAutresPrincipaux(const Chaine& article, const Chaine& fournisseur);

  // The defaults of the pair record `pair` whose supplier code is set, for
  // an article of purchase price `prixAchat` and reorder multiple
  // `multiple`: that price and that multiple, and the supplier's delivery
  // delay. False, the pair unchanged, when no supplier has the code.
  static bool PoserDefautsFournisseur(uint8_t* pair, double prixAchat, float multiple);
  // The purchase price of a purchase line from the pair in the buffer and
  // the article positioned in `article`, for the document `piece`.
  // `frais` keeps the caller's value unless the company takes the last
  // purchase price without the landed-cost formula.
  void CalcPrixAchat(CArticle& article, const uint8_t* piece, double& prix, double& prixTTC, double& frais,
                     double& prixLigne, double& prixBase);
  // The same, written into a line of the line table.
  void CalcPrixAchatLigne(CArticle& article, const uint8_t* piece, uint8_t* ligne);

  // The article selection that filters the pairs (null: none).
  void SetSelection(const uint8_t* selection) { m_selection = selection; }
  // The article table is the reorder form; set before the first use.
  void SetReappro(bool reappro) { m_reappro = reappro; }

 protected:
  CArtFourn(unsigned id, const char* path, int option1, int option2, bool option3);
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  CArticle& Articles();

  const uint8_t* m_selection = nullptr;
  std::unique_ptr<CArticle> m_articles;
  bool m_reappro = false;
};

class CArtFournTemp : public CArtFourn {
 public:
  CArtFournTemp() : CArtFourn(kTableId, nullptr, -1, 0, false) {}
};

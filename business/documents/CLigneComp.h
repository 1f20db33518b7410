#pragma once
// CLigneComp: the component lines of a document line that sells or buys a
// composed article, one per component of the article, keyed under their
// line's key and numbered from 1. Each carries its own quantity, prices,
// taxes, discounts, totals, margins and eco-furniture data, computed here
// the way the line calculator computes a line. A component table bound to
// a header record reads the header's rates, tariff, depot and footer
// discounts. User-interface thread.
#include <cstdint>
#include <memory>

#include "business/documents/PlageDates.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "framework/orvasse/EDate.h"

class CArticle;

class CLigneComp : public GDataTable {
 public:
  static constexpr int kTableId = dict::LigneComp::kTableId;
  static constexpr int kTailleRecord = dict::LigneComp::kSize;
  // Bytes of a component's own data, copied with it into another document.
  static constexpr int kTailleDonnees = dict::LigneComp::MontantBrutHT.offset;

  // Record layout (widths include the zero of the texts).
  static constexpr int kTypePiece = dict::LigneComp::TypePiece.offset;
  static constexpr int kPrefixe = dict::LigneComp::Prefixe.offset;
  static constexpr int kNumPiece = dict::LigneComp::NumPiece.offset;
  static constexpr int kGroupe = dict::LigneComp::NumeroLigneParent.offset;        // int32
  static constexpr int kPosition = dict::LigneComp::Position.offset;       // double
  static constexpr int kTailleCleLigne = dict::Ligne::Key0.length;         // the parent line's key
  static constexpr int kNumComposant = dict::LigneComp::NumComposant.offset;   // int16
  static constexpr int kTailleCle = dict::LigneComp::Key0.length;
  static constexpr int kCodeArticle = dict::LigneComp::CodeArticle.offset;
  static constexpr int kTailleCodeArticle = dict::LigneComp::CodeArticle.width;
  static constexpr int kDesignation = dict::LigneComp::Designation.offset;
  static constexpr int kTailleDesignation = dict::LigneComp::Designation.width;
  static constexpr int kQuantite = dict::LigneComp::Quantite.offset;
  static constexpr int kDatePiece = dict::LigneComp::DatePiece.offset;
  static constexpr int kDateLivraison = dict::LigneComp::DateLivraison.offset;
  static constexpr int kCodeRepresentant = dict::LigneComp::CodeRepresentant.offset;
  static constexpr int kPxUnitHT = dict::LigneComp::PxUnitHT.offset;
  static constexpr int kPxUnitTTC = dict::LigneComp::PxUnitTTC.offset;
  static constexpr int kCodeTVA = dict::LigneComp::CodeTVA.offset;
  static constexpr int kCodeTPF = dict::LigneComp::CodeTPF.offset;
  static constexpr int kPxRevient = dict::LigneComp::PxRevient.offset;
  static constexpr int kPxValorisation = dict::LigneComp::PxValorisation.offset;
  static constexpr int kSaisieTTC = dict::LigneComp::SaisieTTC.offset;
  static constexpr int kQteCommandee = dict::LigneComp::QteCommandee.offset;
  static constexpr int kQteLivree = dict::LigneComp::QteLivree.offset;
  static constexpr int kQteSoldee = dict::LigneComp::QteSoldee.offset;
  static constexpr int kCodeDepot = dict::LigneComp::CodeDepot.offset;
  static constexpr int kTailleCodeDepot = dict::LigneComp::CodeDepot.width;
  static constexpr int kCodeDevise = dict::LigneComp::CodeDevise.offset;
  static constexpr int kTailleCodeDevise = dict::LigneComp::CodeDevise.width;
  static constexpr int kTauxRemise = dict::LigneComp::TauxRemise.offset;
  static constexpr int kCalculTPF = dict::LigneComp::CalculTPF.offset;
  static constexpr int kPointsFidelite = dict::LigneComp::PointsFidelite.offset;  // int32
  static constexpr int kTypeLigneTicket = dict::LigneComp::TypeLigneTicket.offset;
  static constexpr int kMontantEcoMobilier = dict::LigneComp::MontantEcoMobilier.offset;  // per unit
  static constexpr int kPoidsUnite = dict::LigneComp::PoidsUnite.offset;          // float
  static constexpr int kUnitePoids = dict::LigneComp::UnitePoids.offset;
  static constexpr int kCodeEcoMobilier = dict::LigneComp::CodeEcoMobilier.offset;
  static constexpr int kTailleCodeEcoMobilier = dict::LigneComp::CodeEcoMobilier.width;
  static constexpr int kCategorieEcoMobilier = dict::LigneComp::CategorieEcoMobilier.offset;
  // Computed fields.
  static constexpr int kMontantBrutHT = dict::LigneComp::MontantBrutHT.offset;
  static constexpr int kMontantHT = dict::LigneComp::MontantHT.offset;
  static constexpr int kPxNetHT = dict::LigneComp::PxNetHT.offset;
  static constexpr int kPxNetTTC = dict::LigneComp::PxNetTTC.offset;
  static constexpr int kMargeHT = dict::LigneComp::MargeHT.offset;
  static constexpr int kMargeNette = dict::LigneComp::MargeNette.offset;
  static constexpr int kNomTypePiece = dict::LigneComp::NomTypePiece.offset;
  static constexpr int kTailleNomTypePiece = dict::LigneComp::NomTypePiece.width;
  static constexpr int kCoutTotal = dict::LigneComp::CoutTotal.offset;
  static constexpr int kRemiseUnitHT = dict::LigneComp::RemiseUnitHT.offset;
  static constexpr int kRemiseUnitTTC = dict::LigneComp::RemiseUnitTTC.offset;
  static constexpr int kQteRestante = dict::LigneComp::QteRestante.offset;
  static constexpr int kRemiseHT = dict::LigneComp::RemiseHT.offset;
  static constexpr int kQteHeures = dict::LigneComp::QteHeures.offset;
  static constexpr int kTailleQteHeures = dict::LigneComp::QteHeures.width;
  static constexpr int kMontantHTNet = dict::LigneComp::MontantHTNet.offset;
  static constexpr int kMontantTTCNet = dict::LigneComp::MontantTTCNet.offset;
  static constexpr int kRemisePied1HT = dict::LigneComp::RemisePied1HT.offset;
  static constexpr int kRemisePied2HT = dict::LigneComp::RemisePied2HT.offset;
  static constexpr int kRemiseCumuleeHT = dict::LigneComp::RemiseCumuleeHT.offset;
  static constexpr int kRemisePied1TTC = dict::LigneComp::RemisePied1TTC.offset;
  static constexpr int kRemiseCumuleeTTC = dict::LigneComp::RemiseCumuleeTTC.offset;
  static constexpr int kMontantLivre = dict::LigneComp::MontantLivre.offset;
  static constexpr int kMontantRestant = dict::LigneComp::MontantRestant.offset;
  static constexpr int kDateFiltre = dict::LigneComp::Date875.offset;
  static constexpr int kTVAEcoMobilierTotal = dict::LigneComp::TVAEcoMobilierTotal.offset;
  static constexpr int kEcoMobilierTotal = dict::LigneComp::EcoMobilierTotal.offset;
  static constexpr int kEcoMobilierTTCTotal = dict::LigneComp::EcoMobilierTTCTotal.offset;
  static constexpr int kMontantTTC = dict::LigneComp::MontantTTC.offset;
  static constexpr int kIdBaremeEcoMobilier = dict::LigneComp::IDBaremeMobilierEco.offset;  // int16

  static constexpr int kCleComposant = 0;

  CLigneComp();
  ~CLigneComp() override;

  // Binds the table to a document header record (null: none).
  void SetEntete(const uint8_t* entete) { m_entete = entete; }
  const uint8_t* GetEntete() const { return m_entete; }

  // The default depot, or the bound header's.
  void InitBuffer() override;
  // An invalid delivery date takes the document date.
  long Insert() override;
  long Update(long position = -1) override;
  void CalcExtensions() override;

  // The first component of the line record `ligne` (its 21-byte key): the
  // position or -1; the key range stays on the line.
  long GetFirstComposant(const uint8_t* ligne);
  // The key range on the components of the line whose key is `cle`.
  void PlageComposants(const uint8_t* cle);
  // Every component of the line gets its unit prices rounded to the price
  // decimals and is stored; false when a write failed (nothing changed).
  bool ArrondirPrixComposants(const uint8_t* ligne);
  // Deletes the components of the line; false when one could not be
  // deleted (nothing deleted then).
  bool SupprimerComposants(const uint8_t* ligne);

  bool IsDeviseEtrangereComp() const;
  bool IsTicketType3() const;
  bool IsTicketType4() const;

  // --- calculation ------------------------------------------------------
  // A new component from the article positioned in `articles`, for the
  // document `entete`.
  void InitComposant(CArticle& articles, const uint8_t* entete);
  void AppliquerPrixComposant(const uint8_t* entete, const uint8_t* article, bool appliquer);
  void CalcRemiseComposant(double taux, bool convertir);
  void CalcPxTTCComposant(double tva, double tpf);
  void CalcPxHTComposant(double tva, double tpf, double taux, bool convertir);
  void CalcPxNetTTCComposant(double tva, double tpf);
  void CalcMontantsComposant();
  void CalcMargeComposant();
  void CalcComposant(const double* tauxTVA, const double* tauxTPF, double taux, bool convertir);
  void CalcLigneCompDevise(const double* tauxTVA, const double* tauxTPF, double taux, bool convertir);
  void CalcExtensionsComp();

  // Creates or brings up to date the components of the line record
  // `ligne` (its article's components, its quantity and prices) for the
  // document `entete`; `reference` is the line before the change (null:
  // none). With `repartir` the prices are spread over the component
  // quantities rather than in proportion to the reference; with
  // `arrondirPrix` the component prices are rounded. All components are
  // written in one transaction; false with nothing written when a write
  // failed. When existing components were brought to a new quantity
  // without a reference line, the line's unit price HT becomes the sum of
  // its components' amounts per unit (`ligne` is changed then).
  bool GenererComposants(uint8_t* ligne, const uint8_t* reference, const uint8_t* entete, bool repartir,
                         bool arrondirPrix);

  // --- accumulators for reports ------------------------------------------
  // Adds (or, without `ajout`, subtracts) the component record `composant`
  // to the buffer.
  void CumulerComposant(const uint8_t* composant, bool ajout);
  void RAZComposant();

 protected:
  struct Temporaire {};
  explicit CLigneComp(Temporaire);
  // The component lines of the register's held tickets.
  struct TablesCaisse {};
  explicit CLigneComp(TablesCaisse);

  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }

 private:
  void PreparerEcriture();
  // The VAT and second-tax rates of the component in the bound header.
  double TauxTVA() const;
  double TauxTPF() const;

  const uint8_t* m_entete = nullptr;
};

// The component lines of working copies, in a temporary file.
class CLigneCompTemp : public CLigneComp {
 public:
  CLigneCompTemp() : CLigneComp(Temporaire{}) {}
};
class CLigneCompFO : public CLigneComp {
 public:
  CLigneCompFO() : CLigneComp(TablesCaisse{}) {}
};
// A second temporary component table.
class CLigneCompTemp1 : public CLigneComp {
 public:
  CLigneCompTemp1() : CLigneComp(Temporaire{}) {}
};

// Components kept only when their document date lies within a range.
class CLigneCompFiltreDate : public CLigneComp {
 public:
  void SetPlage(const EDate& du, const EDate& au);
  void SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength) override;
  bool IsInFilter() override;

 private:
  PlageDates m_plage;
};

// The views that hide purchase prices; in the back office the same as its
// base.
class CLigneCompMasquePxAchat : public CLigneCompFiltreDate {};

// The export form: each read also gives the id of the component's
// eco-furniture scale entry, read under the component's document header.
class CLigneCompExportQV : public CLigneComp {
 public:
  CLigneCompExportQV();
  ~CLigneCompExportQV() override;
  void CalcExtensions() override;

 private:
  std::unique_ptr<GDataTable> m_pieces;
};

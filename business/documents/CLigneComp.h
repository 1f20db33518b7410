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
#include "framework/orvasse/EDate.h"

class CArticle;

class CLigneComp : public GDataTable {
 public:
  static constexpr int kTableId = 10628;
  static constexpr int kTailleRecord = 913;
  // Bytes of a component's own data, copied with it into another document.
  static constexpr int kTailleDonnees = 673;

  // Record layout (widths include the zero of the texts).
  static constexpr int kTypePiece = 0;
  static constexpr int kPrefixe = 1;
  static constexpr int kNumPiece = 5;
  static constexpr int kGroupe = 9;          // int32
  static constexpr int kPosition = 13;       // double
  static constexpr int kTailleCleLigne = 21;  // the parent line's key
  static constexpr int kNumComposant = 21;   // int16
  static constexpr int kTailleCle = 23;
  static constexpr int kCodeArticle = 23;
  static constexpr int kTailleCodeArticle = 17;
  static constexpr int kDesignation = 40;
  static constexpr int kTailleDesignation = 81;
  static constexpr int kQuantite = 121;
  static constexpr int kDatePiece = 129;
  static constexpr int kDateLivraison = 133;
  static constexpr int kCodeRepresentant = 148;
  static constexpr int kPxUnitHT = 155;
  static constexpr int kPxUnitTTC = 163;
  static constexpr int kCodeTVA = 171;
  static constexpr int kCodeTPF = 172;
  static constexpr int kPxRevient = 173;
  static constexpr int kPxValorisation = 181;
  static constexpr int kSaisieTTC = 189;
  static constexpr int kQteCommandee = 190;
  static constexpr int kQteLivree = 198;
  static constexpr int kQteSoldee = 206;
  static constexpr int kCodeDepot = 315;
  static constexpr int kTailleCodeDepot = 5;
  static constexpr int kCodeDevise = 324;
  static constexpr int kTailleCodeDevise = 9;
  static constexpr int kTauxRemise = 333;
  static constexpr int kCalculTPF = 341;
  static constexpr int kPointsFidelite = 342;  // int32
  static constexpr int kTypeLigneTicket = 386;
  static constexpr int kMontantEcoMobilier = 391;  // per unit
  static constexpr int kPoidsUnite = 399;          // float
  static constexpr int kUnitePoids = 403;
  static constexpr int kCodeEcoMobilier = 404;
  static constexpr int kTailleCodeEcoMobilier = 12;
  static constexpr int kCategorieEcoMobilier = 416;
  // Computed fields.
  static constexpr int kMontantBrutHT = 673;
  static constexpr int kMontantHT = 681;
  static constexpr int kPxNetHT = 689;
  static constexpr int kPxNetTTC = 697;
  static constexpr int kMargeHT = 705;
  static constexpr int kMargeNette = 713;
  static constexpr int kNomTypePiece = 721;
  static constexpr int kTailleNomTypePiece = 32;
  static constexpr int kCoutTotal = 753;
  static constexpr int kRemiseUnitHT = 761;
  static constexpr int kRemiseUnitTTC = 769;
  static constexpr int kQteRestante = 777;
  static constexpr int kRemiseHT = 785;
  static constexpr int kQteHeures = 793;
  static constexpr int kTailleQteHeures = 10;
  static constexpr int kMontantHTNet = 803;
  static constexpr int kMontantTTCNet = 811;
  static constexpr int kRemisePied1HT = 819;
  static constexpr int kRemisePied2HT = 827;
  static constexpr int kRemiseCumuleeHT = 835;
  static constexpr int kRemisePied1TTC = 843;
  static constexpr int kRemiseCumuleeTTC = 851;
  static constexpr int kMontantLivre = 859;
  static constexpr int kMontantRestant = 867;
  static constexpr int kDateFiltre = 875;
  static constexpr int kTVAEcoMobilierTotal = 879;
  static constexpr int kEcoMobilierTotal = 887;
  static constexpr int kEcoMobilierTTCTotal = 895;
  static constexpr int kMontantTTC = 903;
  static constexpr int kIdBaremeEcoMobilier = 911;  // int16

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

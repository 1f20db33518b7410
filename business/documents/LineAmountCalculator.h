#pragma once
// LineAmountCalculator: the amounts of one document line. Like the
// articles' price calculator it holds no values, only the addresses of the
// fields of the line record it reads and writes (and the document record
// that gives the footer discount rates, the tariff and the exchange rate),
// so that it works on whatever the buffer holds when called. The line table
// owns one over its buffer; a variant grid re-points ten of the addresses
// to the fields of a grid cell (LierChamps). User-interface thread.
//
// Prices excluding tax are "HT", including tax "TTC"; rates are percents.
// Money is rounded half away from zero to the dossier's price ("Prix") or
// amount ("Montant") decimals at the steps that say so, nowhere else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dict/Piece.h"

class ErFieldComposite;

// What one line's pricing reads of the dossier beside the article, kept
// while its caller asks (CLigne::LecturesUniques): the customer's discount
// code and the active loyalty programme, each read once and not at each
// step that needs it.
struct SLecturesLigne {
  bool actives = false;
  bool clientLu = false;
  std::string client;       // the customer code whose discount code was read
  std::string codeRemise;   // its discount code
  bool programmeLu = false;
  std::vector<uint8_t> programme;  // the active loyalty programme (empty: none)
};

class LineAmountCalculator {
 public:
  static constexpr int kNbSlots = 81;
  // Line-record offset of each slot (slot 0: the record itself).
  static const int kOffsets[kNbSlots];
  enum Slot {
    sLigne = 0, sCodeArticle, sCodeDevise, sDatePiece, sPxUnitHT, sPxUnitTTC, sPxRevient, sPxAchat,
    sPxValorisation, sMontantLivre, sMontantRestant, sRemiseUnitHT, sTauxRemise, sRemiseUnitTTC, sQuantite,
    sRemiseTTC, sPxNetTTC, sMontantHTNet, sMontantTTCNet, sRemiseCumuleeHT, sRemiseCumuleeTTC, sRemiseHT,
    sSaisieTTC, sMontantHT, sRemisePied1HT, sRemisePied1TTC, sPxNetHT, sRemisePied2HT, sMargeHT, sMargeNette,
    sMontantBrutHT, sMontantBrutTTC, sMontantTTC, sColisage, sNbColis, sQteSaisie, sCoefficient,
    sPointsFidelite, sPointsUnitaires, sPoidsUnitaire, sPoidsTotal, sPoidsNetUnitaire, sPoidsNetTotal,
    sPoidsUnite, sPoidsUniteTotal, sVariable1, sVariable2, sVariable3, sFormule, sCodeTVA, sCodeTPF,
    sTaxesUnitaires, sTVAUnitaire, sTPFUnitaire, sTVADEEE, sTVAEcoMobilier, sCoutTotal, sQteRestante,
    sMontantTVA, sMontantTPF, sMontantTaxes, sCalculTPF, sFraisApproche, sNomTypePiece, sCodePromo,
    sCodeGrille, sMontantDEEE, sMontantDEEETotal, sTVADEEETotal, sDEEEHT, sDEEEHTTotal, sMontantEcoMobilier,
    sEcoMobilierTotal, sTVAEcoMobilierTotal, sEcoMobilierTTC, sEcoMobilierTTCTotal, sNonRemisable,
    sRemisesAppliquees, sUnitePoids, sTypeLigneTicket, sNumTarif
  };
  // Document-record offsets the calculator reads.
  static constexpr int kPieceTauxRemise = dict::Piece::TauxRemise.offset,
                       kPieceTauxRemiseSupp = dict::Piece::TauxRemiseSupp.offset;
  // Second-tax kinds (CalculTPF).
  enum { tpfAucune = 0, tpfSurHT = 1, tpfParallele = 2, tpfPoidsNet = 3, tpfPoidsUnite = 4 };
  // Till-receipt line kinds whose net price is not rounded (reservations).
  static bool IsLigneTicketSansArrondi(uint8_t typePiece, uint8_t typeLigneTicket);

  // Bound to the line record `ligne` and the document record `piece`
  // (null: none; footer discounts and header checks are then skipped).
  LineAmountCalculator(uint8_t* ligne, const uint8_t* piece);
  ~LineAmountCalculator();
  LineAmountCalculator(const LineAmountCalculator&) = delete;
  LineAmountCalculator& operator=(const LineAmountCalculator&) = delete;

  const uint8_t* GetLigne() const { return m_ligne; }
  const uint8_t* GetPiece() const { return m_piece; }
  // The address of a slot's field (null out of range or without a line).
  void* Slot(int slot) const;
  // Re-points unit prices, cost, discount rate, quantity, net prices, VAT
  // code, landed costs and purchase price to the fields of `champs` found
  // by their dictionary variable (a grid cell priced by the same steps).
  void LierChamps(const ErFieldComposite& champs);

  // --- the complete calculation -----------------------------------------
  // All the derived amounts of the line; `tauxTVA`/`tauxTPF`: the ten
  // rates of the document (null: 0).
  void CalcLigne(const double* tauxTVA, const double* tauxTPF, double taux, bool convertir);
  // Line discount (and currency conversion), then CalcLigne, then margins.
  void CalcLigneDevise(const double* tauxTVA, const double* tauxTPF, double taux, bool convertir);
  // Converts the prices into the line's currency when asked, applies the
  // line discount; the net unit price HT.
  double CalcRemiseLigne(double taux, bool convertir);
  // With `convertir` and a foreign currency: the four totals converted at
  // `taux` (0: the currency's rate at the document's date), each rounded
  // to the amount decimals.
  void ConvertirMontants(bool convertir, double taux);
  void CalcPxTTC(double tva, double tpf);
  double CalcPxNetTTC(double tva, double tpf, bool saisieTTC);
  void CalcPxHT(double tva, double tpf);
  // The weight tax of kinds 3 and 4 per unit.
  double CalcTPFPoids(double tpf) const;
  double CalcMontantBrutHT();
  double CalcMontantBrutTTC();
  void CalcMontantHT();
  // The two footer discounts of the document on the net amount HT: the
  // second on what the first leaves. A line excluded from them keeps its
  // amount with both discounts at 0.
  void CalcRemisesPiedHT();
  double CalcMontantTTC();
  void CalcQuantite();
  void CalcCoefficient();
  double CalcPoidsTotal();
  void CalcPoidsNetTotal();
  double CalcNbColis();
  int32_t CalcPointsFidelite();
  void CalcDEEE(double tva);
  void CalcEcoMobilier(double tva);
  void CalcMarges();
  void CalcTauxRemise();
  void CalcTauxDepuisRemise();
  // PxUnitHT = landed costs + purchase price.
  void CalcPxUnitAchat();
  bool IsDeviseEtrangere() const;
  void SetNomTypePiece();

  // --- pricing from the article (records of the catalogue) --------------
  // Prices the line from `article` (an article record with its converted
  // prices) for the document `piece`.
  void AppliquerPrixArticle(const uint8_t* piece, const uint8_t* article, bool appliquer, bool codeTVA);
  // Prices the line from the customer's tariff grid; false without one.
  bool AppliquerGrilleTarif(const uint8_t* piece, const uint8_t* article);
  // The discount of the grid brackets and the discount codes.
  void AppliquerRemises(const uint8_t* article, const uint8_t* piece);
  // One bracket value: a rate (mode not 0) or an amount off the line.
  void AppliquerRemiseGrille(double valeur, double taux, int mode);
  // Re-prices after a change of exchange rate `taux` (tariff `tarif`);
  // false when the article was found and the tariff followed.
  bool ActualiserPrixDevise(bool suivreTarif, double taux, int tarif);

  // Where the customer's discount code read once is kept (null: read at
  // each call).
  void SetLectures(SLecturesLigne* lectures) { m_lectures = lectures; }

  // Decimals of the dossier the steps round to.
  static int DecimalesPrix();
  static int DecimalesMontant();
  // `taux`, or when it is 0 the rate of the line's currency at the
  // document's date (0 without one).
  double TauxDevise(double taux) const;

 private:
  double Get(int slot) const;
  void Set(int slot, double value);
  float GetFloat(int slot) const;
  void SetFloat(int slot, float value);
  uint8_t GetByte(int slot) const;
  void SetByte(int slot, uint8_t value);
  int32_t GetInt(int slot) const;
  void SetInt(int slot, int32_t value);
  double GetPiece(int offset) const;
  uint8_t TypePiece() const;
  bool SaisieTTC() const { return GetByte(sSaisieTTC) != 0; }
  int Tarif(const uint8_t* piece) const;
  // The amount off of a promotion or bracket in the document's currency.
  double ConvertirMontant(double valeur, double taux) const;
  bool AppliquerPaliers(const uint8_t* remise, const uint8_t* grille, bool vente, int tarif, double taux);

  const uint8_t* m_piece;
  uint8_t* m_ligne;
  std::unique_ptr<void*[]> m_slots;
  SLecturesLigne* m_lectures = nullptr;
};

#pragma once
// ArticlePriceCalculator: the price chain of one article, purchase price,
// landed-cost formula, cost price and, for each of the five tariffs, the
// coefficient, the HT and TTC prices with VAT and parafiscal tax, the
// margin and margin rate, rounded by the tariff's method. Works on the
// current prices or on the pending ones ("Nouveau..."). It holds no value:
// it is bound to the fields of an article record or of a field set of the
// same names, and reads the tax rates from the application's company
// record. Unbound, every operation does nothing. User-interface thread.
#include <cstddef>
#include <cstdint>
#include <memory>

class EDataTable;
class ErFieldComposite;

class ArticlePriceCalculator {
 public:
  static constexpr int kNbTarifs = 5;
  // Parafiscal-tax modes (CalculTPF).
  enum { tpfAucune = 0, tpfSurHT = 1, tpfParallele = 2, tpfPoidsUnite = 3, tpfPoidsNet = 4 };

  ArticlePriceCalculator();
  // Bound to the record buffer of an article table.
  explicit ArticlePriceCalculator(EDataTable& article);
  ~ArticlePriceCalculator();
  ArticlePriceCalculator(const ArticlePriceCalculator&) = delete;
  ArticlePriceCalculator& operator=(const ArticlePriceCalculator&) = delete;

  // Binds to the fields named "PxAchat", "Coeff0"... of `fields` (a missing
  // field reads 0 and is not written); the operators of the landed-cost
  // formula are copied now.
  void BindFields(const ErFieldComposite& fields);
  bool IsBound() const { return m_bound; }
  // Copies the operators of the landed-cost formula again from the bound
  // record, as binding does (for a buffer that now holds another record).
  void RelireOperateurs();
  // The fields bound inside the record at `from` (of `size` bytes) bound
  // at the same places of the record at `to`, of the same layout, and its
  // operators copied: another row of a list without binding by name again.
  void DeplacerEnregistrement(const void* from, void* to, size_t size);

  // value (op) operand: 0 add, 1 subtract, 2 multiply, 3 divide (by 0:
  // unchanged); another operator leaves the value.
  static void ApplyOperateur(double& value, double operand, int op);
  // The landed-cost formula on `purchase`: true unless the formula lowers
  // the price (its cost and negative landed costs are given all the same).
  bool CalcPrixRevient(double purchase, double& cost, double& landed);
  bool CalcPrixRevientCourant(bool pending);
  void CalcPrixAchatTTC(bool pending);
  void CalcCoeff(int i, bool pending);
  void CopyRevientToAchat(bool pending);
  void CalcRevientFromCoeff(bool pending);
  void CalcMarge(int i, bool pending);
  void CalcPxVenteTTC(int i, bool pending);
  void CalcPxVenteHTFromTTC(int i, bool recomputeCoeff, bool pending);
  // The weight tax of rate `rate` (hundredths per kilogram).
  double CalcTPFPoids(double rate);
  void CalcPxVenteFromPourcMarge(int i, bool pending);
  void CalcRevientFromPourcMarge(int i, bool onlyIfZero, bool pending);
  void CalcFromMarge(int i, bool pending);
  void CalcRevientFromMarge(int i, bool pending);
  void ArrondirPxVente(int i, int ignored, bool pending);
  // mode 0 follows bCalculTTCAchatCoef, 1 works from TTC, 2 from HT.
  void CalcTarifFromCoeff(int i, bool recomputeCoeffFirst, bool pending, int mode);
  // A weight in kilograms: unit 0 grams, 2 tonnes, 3 milligrams, other
  // units kilograms; rounded to the weight decimals.
  static double ConvertPoidsEnKg(double weight, int unit);

 private:
  struct Slot {
    void* data = nullptr;
    int16_t type = 0;
  };
  enum {
    sOperande = 0, sOperateur = 4, sPxAchat = 10, sPxRevient, sFraisApproche, sCoeff, sPxVenteHT = 18,
    sArrondi = 23, sCodeTVA = 28, sPxVenteTTC = 33, sMarge = 38, sPourcMarge = 43, sPoidsUnite = 48, sPoidsNet,
    sColisage, sNouveauPrixAchat, sNouveauPrixRevient, sNouveauPxVenteHT, sNouveauCoeff = 58,
    sNouvelleMarge = 63, sNouveauFraisApproch = 68, sNouveauPourcMarge, sNouveauCodeTVA = 74, sTVAAchat = 79,
    sCodeTPF, sCalculTPF, sPxAchatTTC, sPxRevientTTC, sNouveauPxAchatTTC, sNouveauPxRevientTTC,
    sNouveauPxVenteTTC, sMethodeArrondi = 91, sCalculTTCAchatCoef = 96, sOldArrondi, sUnitePoids, kNbSlots
  };

  double Get(int slot) const;
  void Set(int slot, double value);
  // Slots of the chosen price set.
  int Achat(bool p) const { return p ? sNouveauPrixAchat : sPxAchat; }
  int Revient(bool p) const { return p ? sNouveauPrixRevient : sPxRevient; }
  int Frais(bool p) const { return p ? sNouveauFraisApproch : sFraisApproche; }
  int HT(int i, bool p) const { return (p ? sNouveauPxVenteHT : sPxVenteHT) + i; }
  int TTC(int i, bool p) const { return (p ? sNouveauPxVenteTTC : sPxVenteTTC) + i; }
  int Coeff(int i, bool p) const { return (p ? sNouveauCoeff : sCoeff) + i; }
  int Marge(int i, bool p) const { return (p ? sNouvelleMarge : sMarge) + i; }
  int PourcMarge(int i, bool p) const { return (p ? sNouveauPourcMarge : sPourcMarge) + i; }
  int CodeTVA(int i, bool p) const { return (p ? sNouveauCodeTVA : sCodeTVA) + i; }
  // A code slot above 9 is reset to 0; its value.
  int Code(int slot);
  // The VAT rate V and tax rate T of tariff i.
  void Taux(int i, bool pending, double& vat, double& tax);
  bool Usable(int i) const { return m_bound && i >= 0 && i < kNbTarifs; }

  Slot m_slots[kNbSlots];
  int m_operateurs[6] = {};
  bool m_bound = false;
  std::unique_ptr<ErFieldComposite> m_ownFields;
};

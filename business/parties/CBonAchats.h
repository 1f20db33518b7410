#pragma once
// CBonAchats and CAvoirs: the pre-paid values a customer spends later as a
// payment. Vouchers are purchase vouchers (kind 1, mostly loyalty rewards)
// and gift cheques (kind 2, sold over the counter); credit vouchers are
// issued by a negative register payment and spent by a positive one.
// Both tables keep their state as the payments, lines and documents move
// them. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "framework/orvasse/EDate.h"

class QComboBox;
class QWidget;

class CBonAchats : public GDataTable {
 public:
  static constexpr int kTableId = 16967;
  static constexpr int kTailleRecord = 244;

  static constexpr int kTypeBon = 0;          // uint8
  static constexpr int kNumBon = 1;           // int32
  static constexpr int kTailleCle = 5;        // key 0
  static constexpr int kDateEmission = 5;
  static constexpr int kCodeClient = 9;
  static constexpr int kTailleCodeClient = 11;
  static constexpr int kMontant = 20;
  static constexpr int kLibelle = 28;
  static constexpr int kDureeValidite = 109;  // uint16, months
  static constexpr int kCodeFidelite = 111;   // int16
  static constexpr int kVentePrefixe = 113;
  static constexpr int kVenteNumero = 117;
  static constexpr int kVenteGroupe = 121;
  static constexpr int kVentePosition = 125;
  static constexpr int kTailleVente = 20;
  static constexpr int kReglPrefixe = 133;
  static constexpr int kReglNumero = 137;
  static constexpr int kReglNumPaiement = 141;
  static constexpr int kReglPosition = 145;
  static constexpr int kTailleRegl = 20;      // key 5
  static constexpr int kEtatBon = 153;        // int32
  static constexpr int kDeduireFidelite = 158;
  static constexpr int kDateValidite = 159;
  static constexpr int kLibelleBon = 163;
  static constexpr int kTailleLibelleBon = 50;
  static constexpr int kLibelleEtat = 213;

  static constexpr int kCleUtilisation = 5;
  static constexpr int kCleFidelite = 6;
  static constexpr int kCleCaisseEtat = 7;

  enum Type : uint8_t { kBonAchat = 1, kChequeCadeau = 2 };
  enum Etat : int32_t {
    kNouveau = 0,
    kVenteEnCours = 1,
    kVenteEnAttente = 2,
    kVendu = 3,
    kReglementEnCours = 4,
    kRegle = 5,
    kPerime = 6
  };
  // Filter modes (SetFilter kind): vouchers that can pay, that can be sold
  // (the filter value is then the kind).
  enum Filtre { kFiltrePayables = 1, kFiltreVendables = 2 };

  CBonAchats();

  // True when `number` is below the highest number stored for `kind`
  // (that voucher is then in the buffer).
  bool IsNumeroDepasse(const uint8_t* cle);
  bool IsInFilter() override;
  // "Bon d'achat N° 12", "Chèque Cadeau N° 12".
  Chaine GetLibelleBon() const;
  // Validity end, caption, state text; an issued or sold voucher past its
  // validity becomes expired in the buffer.
  void CalcExtensions() override;
  // False while a ticket that sold or spent the voucher exists.
  bool IsSupprimable(QWidget* parent, bool message);
  // Gives the reward of a loyalty voucher back to its customer, then
  // deletes the voucher, in one transaction.
  bool DeleteOne(long position = -1) override;
  // Takes the voucher (kind, number) as a payment of the ticket
  // (prefix, number): under its record lock and in one write transaction,
  // a voucher that can pay moves to "Règlement en cours" with that use
  // reference. False, with nothing changed, when it does not exist or can
  // no longer pay (already spent elsewhere).
  bool PrendreEnReglement(uint8_t type, int32_t numero, const char* prefixe, int32_t numeroPiece);

  static void RemplirComboEtats(QComboBox* combo, bool sansNouveau);
  static Chaine LibelleType(uint8_t type);

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // The voucher in the buffer may be taken as a payment.
  bool EstPayable();
};

class CAvoirs : public GDataTable {
 public:
  static constexpr int kTableId = 17982;
  static constexpr int kTailleRecord = 156;

  static constexpr int kNumAvoir = 0;  // uint32, key 0
  static constexpr int kDateAvoir = 4;
  static constexpr int kMontant = 8;
  static constexpr int kEtatAvoir = 16;  // int32
  static constexpr int kEmisPrefixe = 20;
  static constexpr int kEmisNumero = 24;
  static constexpr int kEmisNumPaiement = 28;
  static constexpr int kEmisPosition = 32;
  static constexpr int kUtilPrefixe = 40;
  static constexpr int kUtilNumero = 44;
  static constexpr int kUtilNumPaiement = 48;
  static constexpr int kUtilPosition = 52;
  static constexpr int kTailleReference = 20;  // keys 1 and 2
  static constexpr int kCodeClient = 60;
  static constexpr int kDateValidite = 71;
  static constexpr int kLibelleAvoir = 75;
  static constexpr int kTailleLibelleAvoir = 50;
  static constexpr int kLibelleEtat = 125;
  static constexpr int kTailleLibelleEtat = 31;

  static constexpr int kCleEmission = 1;
  static constexpr int kCleUtilisation = 2;
  static constexpr int kCleCaisseEtat = 4;

  enum Etat : int32_t { kEmis = 0, kReglementEnCours = 1, kUtilise = 2, kPerime = 3 };
  enum Filtre { kFiltreEmis = 1 };

  CAvoirs();

  bool IsNumeroDepasse(uint32_t numero);
  // Numbers the credit voucher from the company counter, then inserts it:
  // its position, or -1 with nothing inserted.
  long Insert() override;
  // Deletes the credit voucher; the company's last number becomes its
  // number, which the next numbering passes anyway.
  bool DeleteOne(long position = -1) override;
  // Takes the credit note `numero` as a payment of the ticket
  // (prefix, number): under its record lock and in one write transaction,
  // an issued credit note moves to "Règlement en cours" with that use
  // reference. False, with nothing changed, when it does not exist or is no
  // longer issued (taken elsewhere, used or expired).
  bool PrendreEnReglement(uint32_t numero, const char* prefixe, int32_t numeroPiece);
  Chaine GetLibelleAvoir() const;
  bool IsInFilter() override;
  void CalcExtensions() override;

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};

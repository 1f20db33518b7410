#pragma once
// CBonAchats and CAvoirs: the pre-paid values a customer spends later as a
// payment. Vouchers are purchase vouchers (kind 1, mostly loyalty rewards)
// and gift cheques (kind 2, sold over the counter); credit vouchers are
// issued by a negative register payment and spent by a positive one.
// Both tables keep their state as the payments, lines and documents move
// them. User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Avoirs.h"
#include "dict/BonAchats.h"
#include "framework/orvasse/EDate.h"

class QComboBox;
class QWidget;

// Changes the record of key 0 `cle` of `table` once: in one write
// transaction (unless the caller has one open), under the record's lock
// (with `attendre`, waiting while another register holds it; else refused
// at once), read again once locked. `changer(record)` answers whether it
// may be changed and changes it. The lock is given back only once the
// change is committed, so that the next register to lock it reads it
// changed. False, with nothing changed, when the record is missing, locked
// elsewhere, refused or not written.
template <typename Changer>
bool ChangerUneFois(GDataTable& table, const void* cle, int taille, bool attendre, Changer&& changer) {
  const bool ouverte = !table.IsInTransaction();
  if (ouverte && !table.StartTransaction()) return false;
  const long pos = table.GetEqual(0, cle, taille);
  bool ok = pos >= 0 && table.Lock(pos, attendre) >= 0 && table.RePos(pos) >= 0 &&
            changer(static_cast<uint8_t*>(table.GetBuffer()));
  if (ok) ok = table.GDataTable::Update(pos) >= 0;
  if (ouverte) {
    if (ok)
      ok = table.CloseTransaction();
    else
      table.AbortTransaction();
  }
  table.Unlock();
  return ok;
}

class CBonAchats : public GDataTable {
 public:
  static constexpr int kTableId = dict::BonAchats::kTableId;
  static constexpr int kTailleRecord = dict::BonAchats::kSize;

  static constexpr int kTypeBon = dict::BonAchats::TypeBon.offset;          // uint8
  static constexpr int kNumBon = dict::BonAchats::NumBon.offset;           // int32
  static constexpr int kTailleCle = dict::BonAchats::NumBon.End();         // key 0
  static constexpr int kDateEmission = dict::BonAchats::DateEmission.offset;
  static constexpr int kCodeClient = dict::BonAchats::CodeClient.offset;
  static constexpr int kTailleCodeClient = dict::BonAchats::CodeClient.width;
  static constexpr int kMontant = dict::BonAchats::Montant.offset;
  static constexpr int kLibelle = dict::BonAchats::Libelle.offset;
  static constexpr int kDureeValidite = dict::BonAchats::ValiditeCompteMois.offset;  // uint16, months
  static constexpr int kCodeFidelite = dict::BonAchats::CodeFidelite.offset;   // int16
  static constexpr int kVentePrefixe = dict::BonAchats::VentePrefixe.offset;
  static constexpr int kVenteNumero = dict::BonAchats::VenteNumero.offset;
  static constexpr int kVenteGroupe = dict::BonAchats::VenteGroupe.offset;
  static constexpr int kVentePosition = dict::BonAchats::VentePosition.offset;
  static constexpr int kTailleVente = dict::BonAchats::VentePosition.End() - dict::BonAchats::VentePrefixe.offset;
  static constexpr int kReglPrefixe = dict::BonAchats::ReglPrefixe.offset;
  static constexpr int kReglNumero = dict::BonAchats::ReglNumero.offset;
  static constexpr int kReglNumPaiement = dict::BonAchats::ReglNumPaiement.offset;
  static constexpr int kReglPosition = dict::BonAchats::ReglPosition.offset;
  static constexpr int kTailleRegl =
      dict::BonAchats::ReglPosition.End() - dict::BonAchats::ReglPrefixe.offset;  // key 5
  static constexpr int kEtatBon = dict::BonAchats::EtatBon.offset;        // int32
  static constexpr int kDeduireFidelite = dict::BonAchats::DeduireFidelite.offset;
  static constexpr int kDateValidite = dict::BonAchats::DateValidite.offset;
  static constexpr int kLibelleBon = dict::BonAchats::LibelleBon.offset;
  static constexpr int kTailleLibelleBon = dict::BonAchats::LibelleBon.width;
  static constexpr int kLibelleEtat = dict::BonAchats::LibelleEtat.offset;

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
  // Gives back the voucher (kind, number) that the ticket (prefix, number)
  // holds as a payment: under its record lock and in one write transaction
  // its use reference is cleared and it goes back to `etatAvant`, the
  // state it had when it was taken (sold, or expired where the company
  // lets expired vouchers pay). False, with nothing changed, when it does
  // not exist or that ticket does not hold it.
  bool RendreReglement(uint8_t type, int32_t numero, const char* prefixe, int32_t numeroPiece,
                       int32_t etatAvant = kVendu);

  // The voucher in the buffer may be taken as a payment.
  bool EstPayable();

  static void RemplirComboEtats(QComboBox* combo, bool sansNouveau);
  static Chaine LibelleType(uint8_t type);

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};

class CAvoirs : public GDataTable {
 public:
  static constexpr int kTableId = dict::Avoirs::kTableId;
  static constexpr int kTailleRecord = dict::Avoirs::kSize;

  static constexpr int kNumAvoir = dict::Avoirs::NumAvoir.offset;  // uint32, key 0
  static constexpr int kDateAvoir = dict::Avoirs::DateAvoir.offset;
  static constexpr int kMontant = dict::Avoirs::Montant.offset;
  static constexpr int kEtatAvoir = dict::Avoirs::EtatAvoir.offset;  // int32
  static constexpr int kEmisPrefixe = dict::Avoirs::EmisPrefixe.offset;
  static constexpr int kEmisNumero = dict::Avoirs::EmisNumero.offset;
  static constexpr int kEmisNumPaiement = dict::Avoirs::EmisNumPaiement.offset;
  static constexpr int kEmisPosition = dict::Avoirs::EmisPosition.offset;
  static constexpr int kUtilPrefixe = dict::Avoirs::UtilPrefixe.offset;
  static constexpr int kUtilNumero = dict::Avoirs::UtilNumero.offset;
  static constexpr int kUtilNumPaiement = dict::Avoirs::UtilNumPaiement.offset;
  static constexpr int kUtilPosition = dict::Avoirs::UtilPosition.offset;
  static constexpr int kTailleReference =
      dict::Avoirs::EmisPosition.End() - dict::Avoirs::EmisPrefixe.offset;  // keys 1 and 2
  static constexpr int kCodeClient = dict::Avoirs::CodeClient.offset;
  static constexpr int kDateValidite = dict::Avoirs::DateValidite.offset;
  static constexpr int kLibelleAvoir = dict::Avoirs::LibelleAvoir.offset;
  static constexpr int kTailleLibelleAvoir = dict::Avoirs::LibelleAvoir.width;
  static constexpr int kLibelleEtat = dict::Avoirs::LibelleEtat.offset;
  static constexpr int kTailleLibelleEtat = dict::Avoirs::LibelleEtat.width;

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
  // Gives back the credit note `numero` that the ticket (prefix, number)
  // holds as a payment: as `CBonAchats::RendreReglement`, back to issued.
  bool RendreReglement(uint32_t numero, const char* prefixe, int32_t numeroPiece);
  // The positions of the credit notes that the payments of the document
  // (prefix of 4 bytes, number) issued, in key order.
  std::vector<long> EmisPar(const char* prefixe, int32_t numeroPiece);
  Chaine GetLibelleAvoir() const;
  bool IsInFilter() override;
  void CalcExtensions() override;

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};

#pragma once
// CHistFid: the loyalty rewards of customers, one record per reward earned
// in a document, with the document that used it and the gift voucher that
// carried it once used. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/HistFid.h"

class CHistFid : public GDataTable {
 public:
  static constexpr int kTableId = dict::HistFid::kTableId;
  static constexpr int kTailleStockee = dict::HistFid::NumBon.End();
  static constexpr int kCodeClient = dict::HistFid::CodeClient.offset;  // char[11]
  static constexpr int kCodeClientSize = dict::HistFid::CodeClient.width;
  static constexpr int kTypeGain = dict::HistFid::TypeGain.offset;   // int32
  static constexpr int kDatePiece = dict::HistFid::DatePiece.offset;
  static constexpr int kDateUtilisation = dict::HistFid::DateUtilisation.offset;
  static constexpr int kPrefixePiece = dict::HistFid::PrefixePiece.offset;        // char[4]
  static constexpr int kNumeroPiece = dict::HistFid::NumeroPiece.offset;         // int32
  static constexpr int kPrefixeUtilisation = dict::HistFid::PrefixeUtilisation.offset;  // char[4]
  static constexpr int kNumeroUtilisation = dict::HistFid::NumeroUtilisation.offset;   // int32
  static constexpr int kCodeFidelite = dict::HistFid::CodeFidelite.offset;        // int16
  static constexpr int kSeuil = dict::HistFid::Seuil.offset;
  static constexpr int kValeurGain = dict::HistFid::ValeurGain.offset;  // char[17]
  static constexpr int kValeurGainSize = dict::HistFid::ValeurGain.width;
  static constexpr int kNumBon = dict::HistFid::NumBon.offset;  // int32
  // Computed after the stored record.
  static constexpr int kTextePiece = dict::HistFid::NumeroEspacePrefixePiece.offset;
  static constexpr int kTexteUtilisation = dict::HistFid::SensPiece.offset;
  static constexpr int kTexteSize = dict::HistFid::NumeroEspacePrefixePiece.width;
  static constexpr int kTexteGain = dict::HistFid::Recompense.offset;
  static constexpr int kTexteGainSize = dict::HistFid::Recompense.width;

  static constexpr int kCleGain = 0;         // customer, programme, earning document
  static constexpr int kCleUtilisation = 1;  // customer, programme, using document
  static constexpr int kCleProgramme = 3;
  static constexpr int kTailleCle = dict::HistFid::Key0.length;

  // Where the purge tells how far it is.
  class Progression {
   public:
    virtual ~Progression() = default;
    virtual void Commencer(const Chaine& titre, long total) = 0;
    virtual void Etape(const Chaine& texte) = 0;
  };

  CHistFid();

  // With the filter mode set, only the rewards not used yet.
  bool IsInFilter() override;
  // The earning and using documents and the reward's text.
  void CalcExtensions() override;

  // Inserts one reward of `programme` earned by `piece`.
  bool Ajouter(const uint8_t* piece, const uint8_t* programme);
  // The open rewards without voucher of the customer and programme.
  int CompterNonUtilises(const char* client, int16_t programme);
  // Records `nombre` rewards of `programme` for `piece`, less the open
  // rewards without voucher already recorded when more than one, in one
  // transaction. Programme 0 records nothing.
  bool Enregistrer(const uint8_t* piece, const uint8_t* programme, int nombre);
  // Marks (`utilisation`) an open reward of the programme as used by
  // `piece` with voucher `bon`, or gives back (or deletes) the rewards
  // `piece` used.
  bool MarquerUtilisation(const uint8_t* programme, const char* client, const uint8_t* piece, int32_t bon,
                          bool utilisation, bool suppression);
  // Marks the rewards carried by the vouchers `piece` used; the document's
  // `FideliteUtilisee` becomes their programme. True when one was found.
  bool MarquerBonsUtilises(uint8_t* piece, bool utilisation);
  // Removes the open rewards earned by a deleted document, and their
  // vouchers still only sold, given or expired, in one transaction.
  bool SupprimerPiece(const uint8_t* piece);
  // A record names the programme.
  bool ExisteFidelite(int16_t programme);
  // Deletes the records equal byte for byte to one met before them in key
  // order, in one transaction. The number deleted, -1 (nothing deleted) on
  // failure.
  long Purger(Progression* progression);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  void EcrireValeur(const uint8_t* programme, const uint8_t* piece);
  void Cle(uint8_t (&cle)[kTailleCle], const char* client, int16_t programme, const char* prefixe, int32_t numero);
  bool Transaction(bool (CHistFid::*operation)(const void*), const void* argument);
  uint8_t m_cle[kTailleCle] = {};
};

#pragma once
// CFidelite: the loyalty programmes. A programme says how a card holder
// earns points, turnover or visits from documents and register tickets, and
// which reward is due once its threshold is reached. The four exclusion
// tables keep, per document, the exclusion options in force when it was
// saved, so that it is later recounted with the same rules.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "business/parties/CClient.h"
#include "data/GDataTable.h"
#include "dict/Fidelite.h"
#include "dict/FideliteExclureAbt.h"
#include "dict/FideliteExclureCqCadeau.h"
#include "dict/FideliteExclurePromo.h"
#include "dict/FideliteExclureRemiseLigne.h"
#include "dict/Piece.h"

class QWidget;

class CFideliteExclusion : public GDataTable {
 public:
  static constexpr int kTaille = dict::FideliteExclurePromo::kSize;
  static constexpr int kProgramme = 0;  // int16
  static constexpr int kPrefixe = dict::FideliteExclurePromo::PrefixePiece.offset;  // char[4]
  static constexpr int kNumero = dict::FideliteExclurePromo::NumeroPiece.offset;    // int32

  // The record (document, programme) exists.
  bool Existe(const uint8_t* programme, const uint8_t* piece);
  // Forgets every record of the document.
  bool SupprimerPiece(const uint8_t* piece);
  // Records the document when the programme has the table's option set,
  // else forgets it.
  bool Noter(const uint8_t* programme, const uint8_t* piece);
  int Option() const { return m_option; }

 protected:
  CFideliteExclusion(int tableId, int option) : GDataTable(tableId), m_option(option) {}

 private:
  int m_option;
};

class CFidelite : public GDataTable {
 public:
  static constexpr int kTableId = dict::Fidelite::kTableId;
  static constexpr int kTailleRecord = dict::Fidelite::kSize;

  static constexpr int kCodeFidelite = dict::Fidelite::CodeFidelite.offset;  // int16
  static constexpr int kLibelle = dict::Fidelite::Libelle.offset;
  static constexpr int kLibelleSize = dict::Fidelite::Libelle.width;
  static constexpr int kTypeCarte = dict::Fidelite::TypeCarte.offset;    // int32: 0 points, 1 turnover, 2 visits
  static constexpr int kMontantAchat = dict::Fidelite::MontantAchat.offset;
  static constexpr int kNbPoints = dict::Fidelite::NbPoints.offset;     // int32
  static constexpr int kSeuil = dict::Fidelite::Seuil.offset;
  static constexpr int kTypeGain = dict::Fidelite::TypeGain.offset;     // int32: 0 voucher, 1 rate, 2 article, 3 rate on the turnover
  static constexpr int kValeurGain = dict::Fidelite::ValeurGain.offset;
  static constexpr int kActive = dict::Fidelite::Active.offset;
  static constexpr int kDeduireBonAchat = dict::Fidelite::DeduireBonAchat.offset;
  static constexpr int kCompterTicketsFidelite = dict::Fidelite::CompterTicketsFidelite.offset;
  static constexpr int kMontantsTTC = dict::Fidelite::MontantsTTC.offset;
  static constexpr int kExclurePromo = dict::Fidelite::ExclurePromo.offset;
  static constexpr int kExclureAbonnements = dict::Fidelite::ExclureAbonnements.offset;
  static constexpr int kExclureRemisesLigne = dict::Fidelite::ExclureRemisesLigne.offset;
  static constexpr int kExclureChequesCadeaux = dict::Fidelite::ExclureChequesCadeaux.offset;
  static constexpr int kLibelleCarte = dict::Fidelite::LibelleCarte.offset;
  static constexpr int kLibelleCarteSize = dict::Fidelite::LibelleCarte.width;
  static constexpr int kLibelleGain = dict::Fidelite::LibelleGain.offset;
  static constexpr int kLibelleGainSize = dict::Fidelite::LibelleGain.width;

  // Key 2 (and 4), `Active` = 1: the programmes in use.
  static constexpr int kCleActives = 2;
  static constexpr int kCleActivesGain = 4;
  static constexpr int kCleType = 3;
  static constexpr int kFiltreActive = 1;

  enum Carte : int32_t { kParPoints = 0, kParMontant = 1, kParPassages = 2 };
  enum Gain : int32_t { kGainBon = 0, kGainRemise = 1, kGainArticle = 2, kGainRemiseCumul = 3 };

  // The loyalty fields of a document.
  static constexpr int kPieceFidMontant = dict::Piece::FidMontant.offset;
  static constexpr int kPieceFidPoints = dict::Piece::FidPoints.offset;      // int32
  static constexpr int kPieceFidPassages = dict::Piece::FidPassages.offset;  // int32
  static constexpr int kPieceFidBasePoints = dict::Piece::FidBasePoints.offset;
  static constexpr int kPieceFidBasePassages = dict::Piece::FidBasePassages.offset;
  // Documents created before this dictionary version leave the bases alone.
  static constexpr int32_t kVersionBases = 5648;

  CFidelite();

  // A new programme counts tax-inclusive amounts.
  void InitBuffer() override;
  // With filter kind 1, only programmes whose `Active` equals the value.
  bool IsInFilter() override;
  // A programme without a number takes the one after the highest.
  long Insert() override;
  // Notes the change for the registers, then updates.
  long Update(long position = -1) override;
  // The programme and its offered articles, in one transaction.
  bool DeleteOne(long position = -1) override;
  // A copy of programme `numero` and of its offered articles under the
  // number after the highest, in one transaction; the table is left on the
  // copy. The copy's position, -1 when nothing was written.
  long Copier(int16_t numero);
  // The card-kind and reward texts.
  void CalcExtensions() override;

  // The amount of `piece` that earns loyalty under `programme`; `exclu` is
  // set when lines were taken off.
  double CalcBaseFidelite(const uint8_t* piece, const uint8_t* programme, bool& exclu);
  double CalcBaseFidelite(const uint8_t* piece, bool& exclu);
  // Adds (or removes) the document's loyalty on the customer buffer
  // `client` and on the document's loyalty fields; the caller stores both.
  void CumulerPiece(bool ajout, uint8_t* piece, uint8_t* client);
  // The reward the document's customer can receive `fois` times: the
  // number of times the threshold fits in the customer's total, 0 when
  // none; the programme (kTailleRecord bytes) and the message are filled.
  int RechercherGain(const uint8_t* piece, uint8_t* programme, Chaine& message, int fois = 1);
  // Records (note) or forgets the document's exclusion snapshot of every
  // programme in use.
  void NoterExclusions(CFideliteExclusion& table, const uint8_t* piece, const uint8_t* client, bool note);
  // An active programme by points exists.
  bool ExisteCartePoints();

  // Deleting a programme
  // Whether the current programme may be deleted: no gift voucher and no
  // document line names it. The refusal is shown over `parent` when `tell`.
  bool IsSupprimable(QWidget* parent, bool tell);

  // Options kept alike across the active programmes of one card kind
  // `option` is the offset of one of the four exclusion options. Another
  // active programme of card kind `carte` than `programme` has a value of
  // the option other than `valeur`.
  bool IsOptionDifferente(const uint8_t* programme, int32_t carte, uint8_t valeur, int option);
  // Gives `valeur` to the option of every other active programme of the
  // kind, in one transaction.
  bool PropagerOption(const uint8_t* programme, int32_t carte, uint8_t valeur, int option);
  // The position of a programme by points other than `code` whose purchase
  // amount is `montant`, or -1.
  long GetAutreMemeMontant(double montant, int16_t code);

  // The threshold and reward of a programme record, as the customer's
  // counters consume them.
  static CClient::ProgrammeFidelite Programme(const uint8_t* programme);
  // The company currency's symbol, read once.
  Chaine SymboleDevise();

  // Lets the document lines compute a document's loyalty basis through
  // CalcBaseFidelite; the application calls it once at start-up.
  static void BrancherLignes();

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  bool CarteValide(const uint8_t* client);

  Chaine m_symbole;
  uint8_t m_deviseLue = 0;
};

class CFideliteExclurePromo : public CFideliteExclusion {
 public:
  static constexpr int kTableId = dict::FideliteExclurePromo::kTableId;
  CFideliteExclurePromo() : CFideliteExclusion(kTableId, CFidelite::kExclurePromo) {}
};

class CFideliteExclureAbt : public CFideliteExclusion {
 public:
  static constexpr int kTableId = dict::FideliteExclureAbt::kTableId;
  CFideliteExclureAbt() : CFideliteExclusion(kTableId, CFidelite::kExclureAbonnements) {}
};

class CFideliteExclureRemiseLigne : public CFideliteExclusion {
 public:
  static constexpr int kTableId = dict::FideliteExclureRemiseLigne::kTableId;
  CFideliteExclureRemiseLigne() : CFideliteExclusion(kTableId, CFidelite::kExclureRemisesLigne) {}
};

class CFideliteExclureCqCadeau : public CFideliteExclusion {
 public:
  static constexpr int kTableId = dict::FideliteExclureCqCadeau::kTableId;
  CFideliteExclureCqCadeau() : CFideliteExclusion(kTableId, CFidelite::kExclureChequesCadeaux) {}
};

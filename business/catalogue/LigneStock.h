#pragma once
// The fields of the document tables that the stock movements and the
// quantities on open documents read and write: a document line (table
// 1818), a complementary line (table 10628) and a document header (table
// 2005), each taken as the raw record buffer of its table. One place, so
// that the document classes and the stock movements agree on one layout.
#include <cstdint>
#include <cstring>

#include "base/Chaine.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"

namespace LigneStock {

// Document line.
constexpr int kTableLigne = dict::Ligne::kTableId;
constexpr int kType = dict::Ligne::TypePiece.offset;           // byte: document type
constexpr int kPrefixe = dict::Ligne::Prefixe.offset;          // 4 bytes
constexpr int kNumero = dict::Ligne::NumPiece.offset;          // int32
constexpr int kIdentiteSize = dict::Ligne::NumPiece.End();     // type, prefix, number
constexpr int kCodeArticle = dict::Ligne::CodeArticle.offset;     // 17 bytes
constexpr int kCodeArticleSize = dict::Ligne::CodeArticle.width;
constexpr int kDate = dict::Ligne::DatePiece.offset;          // record date
constexpr int kQuantite = dict::Ligne::Quantite.offset;       // double
constexpr int kCodeDepot = dict::Ligne::CodeDepot.offset;      // 5 bytes
constexpr int kCodeDepotDest = dict::Ligne::CodeDepotDest.offset;  // 5 bytes: destination of a transfer
constexpr int kCodeDepotSize = dict::Ligne::CodeDepot.width;
constexpr int kGamme1 = dict::Ligne::CodeClasse1.offset;  // three axis values of 10 bytes
constexpr int kGammeSize = dict::Ligne::CodeClasse1.width;
constexpr int kCodeArtMaster = dict::Ligne::CodeClasse4.offset;  // 8 bytes: generic article of a variant
constexpr int kCodeArtMasterSize = dict::Ligne::CodeClasse4.width;
constexpr int kPxUnitaire = dict::Ligne::PxRevient.offset;  // double: unit price (the unit cost of stock documents)
constexpr int kPxValorisation = dict::Ligne::PxValorisation.offset;  // double: cost price, written by the movement
constexpr int kDateEffetStock = dict::Ligne::DateLivraison.offset;   // record date
constexpr int kSansEffetStock =
    dict::Ligne::AvecComposants.offset;  // byte: the component lines that follow carry the stock
constexpr int kFraisApproche = dict::Ligne::FraisApproche.offset;   // double: unit landed costs
constexpr int kTypeLigneStock = dict::Ligne::TypeLigneTicket.offset;  // byte: line kind of the stock rules
constexpr int kQteRestante = dict::Ligne::QteRestante.offset;    // double: outstanding quantity
constexpr int kMontantNet = dict::Ligne::MontantHTNet.offset;    // double: net amount after the document's discounts
// Keys.
constexpr int kCleDate = 3;      // date, type, byte 1, prefix, number (14 bytes)
constexpr int kCleArticle = 7;   // article code, type, date
constexpr int kCleTiers = 11;    // party (11), type, article (17), date, prefix, number (41 bytes)

// Complementary line.
constexpr int kTableLigneComp = dict::LigneComp::kTableId;
constexpr int kCompType = 0;
constexpr int kCompPrefixe = dict::LigneComp::Prefixe.offset;
constexpr int kCompNumero = dict::LigneComp::NumPiece.offset;
constexpr int kCompCodeArticle = dict::LigneComp::CodeArticle.offset;
constexpr int kCompQuantite = dict::LigneComp::Quantite.offset;
constexpr int kCompDate = dict::LigneComp::DatePiece.offset;
constexpr int kCompDateLivraison = dict::LigneComp::DateLivraison.offset;
constexpr int kCompPxValorisation = dict::LigneComp::PxValorisation.offset;
constexpr int kCompCodeDepot = dict::LigneComp::CodeDepot.offset;
constexpr int kCompTypeLigne = dict::LigneComp::TypeLigneTicket.offset;
constexpr int kCompQteRestante = dict::LigneComp::QteRestante.offset;
constexpr int kCompMontantNet = dict::LigneComp::MontantHTNet.offset;
constexpr int kCompCleTypeArticle = 4;  // type, article (17), date, prefix, number (30 bytes)

// Document header.
constexpr int kTablePiece = dict::Piece::kTableId;
constexpr int kPieceType = 0;
constexpr int kPiecePrefixe = dict::Piece::PrefixePiece.offset;
constexpr int kPieceNumero = dict::Piece::NumeroPiece.offset;
constexpr int kPieceDate = dict::Piece::DatePiece.offset;
constexpr int kPieceTiers = dict::Piece::CodeTiers.offset;  // 11 bytes
constexpr int kPieceTiersSize = dict::Piece::CodeTiers.width;
constexpr int kPieceDepot = dict::Piece::CodeDepot.offset;
constexpr int kPieceTauxConversion = dict::Piece::TauxDevise.offset;  // double; 0: no conversion
constexpr int kPieceSaisieTTC = dict::Piece::SaisieTTC.offset;        // byte
constexpr int kPieceTournant = dict::Piece::Tournant.offset;          // byte: rotating inventory
constexpr int kPieceCloture = dict::Piece::Cloture.offset;            // byte: closed; an inventory's validated flag
constexpr int kPieceCleTypeDate = 1;        // type, date
constexpr int kPieceCleOuvertes = 4;        // state byte (0 open), type

// Document types.
enum : uint8_t {
  typeInventaire = 9, typeCdeFourn = 10, typeReception = 11, typeFactureFourn = 12, typeEntree = 13,
  typeCdeClient = 21, typeLivraison = 22, typeFacture = 23, typeTicket = 24, typeSortie = 25,
  typeFabrication = 26, typeTransfert = 27
};

inline Chaine Texte(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), size, true);
}
inline EDate Date(const uint8_t* record, int offset) { return RecordGet<EDate>(record, offset); }

// The generic article whose stock the movement of line `ligne` moves too:
// false when none (not a variant, or a variant of no axis value), else its
// key 0 in `key`.
inline bool CleGenerique(const uint8_t* ligne, char (&key)[kCodeArtMasterSize]) {
  std::memset(key, 0, sizeof key);
  if (!ligne[kCodeArtMaster]) return false;
  bool valeurs = false;
  for (int n = 0; n < 3; ++n) valeurs = valeurs || ligne[kGamme1 + kGammeSize * n];
  if (!valeurs) return false;
  std::strncpy(key, reinterpret_cast<const char*>(ligne + kCodeArtMaster), sizeof key - 1);
  return true;
}

}  // namespace LigneStock

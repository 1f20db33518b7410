#pragma once
// The fields of the document tables that the stock movements and the
// quantities on open documents read and write: a document line (table
// 1818), a complementary line (table 10628) and a document header (table
// 2005), each taken as the raw record buffer of its table. One place, so
// that the document classes and the stock movements agree on one layout.
#include <cstdint>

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
constexpr int kNumero = 5;           // int32
constexpr int kIdentiteSize = 9;     // type, prefix, number
constexpr int kCodeArticle = dict::Ligne::CodeArticle.offset;     // 17 bytes
constexpr int kCodeArticleSize = dict::Ligne::CodeArticle.width;
constexpr int kDate = 120;           // record date
constexpr int kQuantite = dict::Ligne::Quantite.offset;       // double
constexpr int kCodeDepot = dict::Ligne::CodeDepot.offset;      // 5 bytes
constexpr int kCodeDepotDest = dict::Ligne::CodeDepotDest.offset;  // 5 bytes: destination of a transfer
constexpr int kCodeDepotSize = dict::Ligne::CodeDepot.width;
constexpr int kGamme1 = 616;         // three axis values of 10 bytes
constexpr int kGammeSize = 10;
constexpr int kCodeArtMaster = 646;  // 8 bytes: generic article of a variant
constexpr int kCodeArtMasterSize = dict::Ligne::CodeClasse4.width;
constexpr int kPxUnitaire = 303;     // double: unit price (the unit cost of stock documents)
constexpr int kPxValorisation = dict::Ligne::PxValorisation.offset;  // double: cost price, written by the movement
constexpr int kDateEffetStock = 397;  // record date
constexpr int kSansEffetStock = 411;  // byte: the component lines that follow carry the stock
constexpr int kFraisApproche = dict::Ligne::FraisApproche.offset;   // double: unit landed costs
constexpr int kTypeLigneStock = 750;  // byte: line kind of the stock rules
constexpr int kQteRestante = dict::Ligne::QteRestante.offset;    // double: outstanding quantity
constexpr int kMontantNet = 1273;     // double: net amount after the document's discounts
// Keys.
constexpr int kCleDate = 3;      // date, type, byte 1, prefix, number (14 bytes)
constexpr int kCleArticle = 7;   // article code, type, date
constexpr int kCleTiers = 11;    // party (11), type, article (17), date, prefix, number (41 bytes)

// Complementary line.
constexpr int kTableLigneComp = dict::LigneComp::kTableId;
constexpr int kCompType = 0;
constexpr int kCompPrefixe = 1;
constexpr int kCompNumero = 5;
constexpr int kCompCodeArticle = 23;
constexpr int kCompQuantite = 121;
constexpr int kCompDate = 129;
constexpr int kCompPxValorisation = 181;
constexpr int kCompCodeDepot = 315;
constexpr int kCompTypeLigne = 386;
constexpr int kCompQteRestante = 777;
constexpr int kCompMontantNet = 803;
constexpr int kCompCleTypeArticle = 4;  // type, article (17), date, prefix, number (30 bytes)

// Document header.
constexpr int kTablePiece = dict::Piece::kTableId;
constexpr int kPieceType = 0;
constexpr int kPiecePrefixe = 1;
constexpr int kPieceNumero = 5;
constexpr int kPieceDate = 9;
constexpr int kPieceTiers = 13;  // 11 bytes
constexpr int kPieceTiersSize = 11;
constexpr int kPieceDepot = 544;
constexpr int kPieceTauxConversion = 1651;  // double; 0: no conversion
constexpr int kPieceSaisieTTC = 1669;       // byte
constexpr int kPieceTournant = 3094;        // byte: rotating inventory
constexpr int kPieceCloture = 1596;         // byte: closed; an inventory's validated flag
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

}  // namespace LigneStock

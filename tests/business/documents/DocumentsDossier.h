#pragma once
// A dossier with its company record and depots, and helpers that write
// document headers and lines through their tables.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/Engine.h"

class DocumentsDossier : public CatalogueDossier {
 public:
  // A header of that identity in `pieces`' buffer (not written).
  static void NouvellePiece(CPiece& pieces, uint8_t type, const char* prefixe, int32_t numero) {
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[CPiece::kTypePiece] = type;
    // At most three characters; the cleared buffer ends them.
    std::memcpy(r + CPiece::kPrefixePiece, prefixe, std::min<size_t>(std::strlen(prefixe), 3));
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
  }
  static uint8_t* Record(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }
  static std::string Text(EDataTable& table, int offset) {
    return reinterpret_cast<const char*>(Record(table) + offset);
  }
  // Writes the component `composant` of the composed article `compose`:
  // its quantity, its share of the first tariff's price and its position.
  static long AjouterComposant(const char* compose, const char* composant, double quantite, double part,
                               double position) {
    CComposant composants;
    composants.InitBuffer();
    uint8_t* r = Record(composants);
    RecordPutText(r, CComposant::kCodeCompose, CComposant::kCodeSize, compose);
    RecordPutText(r, CComposant::kCodeComposant, CComposant::kCodeSize, composant);
    RecordPut<double>(r, CComposant::kQuantite, quantite);
    RecordPut<double>(r, CComposant::kPourcVentilation, part);
    RecordPut<double>(r, CComposant::kPosition, position);
    return composants.Insert();
  }
  // Writes a line of the document in `pieces`' buffer at (groupe, position).
  static long AjouterLigne(CLigne& lignes, const CPiece& pieces, int32_t groupe, double position,
                           double quantite = 1) {
    lignes.InitBuffer();
    uint8_t* l = Record(lignes);
    std::memcpy(l, pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, groupe);
    RecordPut<double>(l, CLigne::kPosition, position);
    RecordPut<double>(l, CLigne::kQuantite, quantite);
    RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(static_cast<const uint8_t*>(pieces.GetBuffer()),
                                                             CPiece::kDatePiece));
    return lignes.Insert();
  }
  // Writes a payment of `montant` under the document in `pieces`' buffer;
  // `completer` may fill more fields before it is written.
  static long AjouterPaiement(const CPiece& pieces, double montant, const char* libelle,
                              const std::function<void(uint8_t*)>& completer = {}) {
    CPaiement paiements;
    return AjouterPaiement(paiements, pieces, montant, libelle, completer, 0);
  }
  // The same, written in `paiements` (a working copy's payments) under the
  // payment number `numero` (0: the next of the party's stored payments).
  static long AjouterPaiement(CPaiement& paiements, const CPiece& pieces, double montant, const char* libelle,
                              const std::function<void(uint8_t*)>& completer, int32_t numero) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    paiements.InitBuffer();
    uint8_t* r = Record(paiements);
    r[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(e[CPiece::kTypePiece]);
    std::memcpy(r + CPaiement::kCodeTiers, e + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
    r[CPaiement::kTypePiece] = e[CPiece::kTypePiece];
    std::memcpy(r + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8);
    RecordPut<double>(r, CPaiement::kMontant, montant);
    RecordPutText(r, CPaiement::kLibelle, CPaiement::kTailleLibelle, libelle);
    if (completer) completer(r);
    paiements.InitNumeroPaiement(false);
    if (numero != 0) RecordPut<int32_t>(r, CPaiement::kNumPaiement, numero);
    return paiements.Insert();
  }
  // Runs `sql` on the dossier's database through a connection of its own
  // (tests prepare refusals with it).
  bool Sql(const std::string& sql) { return DossierSql(Folder(), sql); }
};

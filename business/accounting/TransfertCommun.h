#pragma once
// What the files of the accounting transfer's run share: its texts, the
// dossier's amount decimals, and the reading of record fields and of
// records by their code.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstddef>
#include <vector>

#include "base/Chaine.h"
#include "base/EResources.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DLayout.h"

namespace transfert_commun {

// A text of the transfer's string table.
inline Chaine TexteCompta(unsigned id) { return Chaine(id, FindResourceModule("accounting")); }

// A double of a record, the `code`th of an array of them.
inline double Montant(const uint8_t* record, int offset, int code = 0) {
  double value = 0;
  std::memcpy(&value, record + offset + 8 * code, sizeof value);
  return value;
}

// A text of the company settings' string table (the built-in accounts).
inline Chaine TexteSocieteModule(unsigned id) { return Chaine(id, FindResourceModule("company")); }

// The built-in accounts of empty company settings, in the company
// settings' string table.
namespace comptes_defaut {
constexpr unsigned kClients = 4091;         // "41"
constexpr unsigned kFourns = 4092;          // "40"
constexpr unsigned kBanque = 4094;          // "51"
constexpr unsigned kCaisse = 4184;          // "530"
constexpr unsigned kBonsAchat = 4198;       // "709"
constexpr unsigned kVirementCaisse = 4199;  // "580": withdrawals and deposits
}  // namespace comptes_defaut

// Names and labels of the entries of documents, payments and registers.
namespace noms_entrees {
constexpr unsigned kCaisse = 27321;          // "Caisse"
constexpr unsigned kEcartProfit = 27350;     // "Ecart de Clôture de Caisse : Profit"
constexpr unsigned kEcartPerte = 27351;      // "Ecart de Clôture de Caisse : Perte"
constexpr unsigned kAcompte = 27352;         // "Acompte"
constexpr unsigned kRecettes = 27353;        // "Recettes"
constexpr unsigned kEcartReglement = 27357;  // "Ecart de réglement %s"
constexpr unsigned kPieceEcart = 27358;      // "ECART%s"
constexpr unsigned kVirementInterne = 27359; // "Virement interne"
}  // namespace noms_entrees

// The names of VAT accounts, filled with a rate.
namespace noms_taux {
constexpr unsigned kNomTVA = 27339;            // "TVA à %5.2f"
constexpr unsigned kNomTVADeductible = 27341;  // "Etat-TVA déductible à %5.2f %%."
constexpr unsigned kNomTVAIntracom = 27342;    // "Etat-TVA dûe intracom à %5.2f %%."
}  // namespace noms_taux

inline int Decimales() { return EAppServices::CurrentDecimals().amounts; }

// A text field of a record.
inline Chaine Champ(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record) + field.offset, field.width, true);
}
inline Chaine Champ(const GDataTable& table, const DFieldLayout& field) {
  return Champ(static_cast<const uint8_t*>(table.GetBuffer()), field);
}

// The record of `code` on `key` of `table`, a key of the code alone: true
// when read; the buffer is cleared otherwise.
inline bool LireParCode(GDataTable& table, const DKeyLayout& key, const Chaine& code) {
  std::vector<char> bound(static_cast<size_t>(key.length), 0);
  std::memcpy(bound.data(), code.GetString(), std::min(code.GetLength(), key.length - 1));
  if (!code.IsEmpty() && table.GetEqual(key.number, bound.data(), key.length) != -1) return true;
  std::memset(table.GetBuffer(), 0, table.GetSizeBuffer());
  return false;
}

// The records of `table` in the order of key `key` (its whole range),
// `visiter` getting the first record of each run whose key begins with
// the same `avant` bytes (those at `debut` in the record) followed by the
// same text of `taille` bytes at `offset`: the walk seeks past each run
// instead of reading it. A text that fills its field is walked record by
// record, so `visiter` compares with the value before as it would on
// every record.
template <class Visiter>
void ParValeurCle(EDataTable& table, int key, int debut, int avant, int offset, int taille, Visiter visiter) {
  table.SetKeyRange(key, nullptr, 0, nullptr, 0);
  std::vector<uint8_t> apres(static_cast<size_t>(avant + taille));
  for (long p = table.GetFirst(key); p != -1;) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    visiter(r);
    const size_t longueur = strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille));
    if (longueur >= static_cast<size_t>(taille)) {
      p = table.GetNext();
      continue;
    }
    // The run's first bytes and text, then the smallest byte: every
    // record of the run is before it.
    std::memcpy(apres.data(), r + debut, static_cast<size_t>(avant));
    std::memcpy(apres.data() + avant, r + offset, longueur);
    apres[static_cast<size_t>(avant) + longueur] = 1;
    p = table.GetGreaterEqual(key, apres.data(), avant + static_cast<int>(longueur) + 1);
  }
}

}  // namespace transfert_commun

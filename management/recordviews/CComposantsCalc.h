#pragma once
// CComposantsCalc: the rules of the components grid of the article record
// view: the order key of a new row, the checks of a row before it is
// written (messages 4670, 5642, 6144, 4671), the share of a tariff typed
// as a percentage or as an amount, and the kind the rows give the
// article. The rows are records of a components table (the view's
// working copy), whose buffer holds the row in edition. No window.
// User-interface thread.
#include <cstdint>

class CComposant;

class CComposantsCalc {
 public:
  static constexpr unsigned kValidezFiche = 4670, kCodeIncorrect = 5642, kTypeInterdit = 6144,
                            kDejaComposant = 4671;

  // The order key (group, position) of a new row of the composed article
  // `compose` (an article record) opened between `previous` and `next`
  // (component records, null when none); the row's composed code too.
  static void CleInsertion(uint8_t* row, const uint8_t* previous, const uint8_t* next, const uint8_t* compose);
  // Whether `row` may be written for the article `compose`; a refusal
  // shows its message (none for a row without component).
  static bool VerifierLigne(const uint8_t* row, const uint8_t* compose);
  // The share percentage of tariff k was typed in the row in `table`'s
  // buffer: its amount from the composed article's HT price, divided by
  // the row's quantity, rounded to the price decimals.
  static void PourcentageSaisi(CComposant& table, int k, const uint8_t* compose);
  // The amount of tariff k was typed: its percentage of the HT price, then
  // every amount again from the percentages.
  static void MontantSaisi(CComposant& table, int k, const uint8_t* compose);
  // The kind an article of kind `kind` takes with or without rows.
  static uint8_t TypeSelonLignes(uint8_t kind, bool avecLignes);
};

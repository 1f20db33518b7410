#pragma once
// The sales by tariff: the cash-register tickets of a period summed, day by
// day, at each of the company's five sale tariffs (number of sales,
// turnover excluding tax, margin) into a work table of day records, then
// printed one section per day and a total section, the report's chart lists
// fed as the days go.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/orvasse/EDate.h"
#include "business/catalogue/CStatParTarif.h"
#include "reports/framework/SPrintOption.h"

class QWidget;

#pragma pack(push, 1)
// The options the report receives as the structure "StatVenteParTarif".
struct OptionsStatParTarif {
  EDate debut;  // the period, both days included
  EDate fin;
  char premierTarif[21];  // names of the range's first and last tariffs
  char dernierTarif[21];
  int32_t caisse;  // identifier of the register (CIDCaisse); 0: all of them
};
#pragma pack(pop)
static_assert(sizeof(EDate) == 4 && sizeof(OptionsStatParTarif) == 54);

class SStatParTarif : public SPrintOption {
 public:
  static constexpr const char* kFamille = "StatVenteParTarif";
  // Strings of the report.
  enum { kMsgRien = 6104, kTitre = 6674, kTitreCA = 6675, kTitreMarge = 6676, kTitreNombre = 6677 };
  // Sections of the model.
  enum { kSectionJour = 0, kSectionTotal = 1 };

  SStatParTarif();

  OptionsStatParTarif m_options{};
  // The day records; none until the computation made them.
  std::unique_ptr<CStatParTarif> m_jours;
  // The range of sale tariffs, 0 to 4.
  int32_t m_premierTarif = 0;
  int32_t m_dernierTarif = CStatParTarif::kTarifs - 1;

  // The names of the tariff range from the company record.
  void SetTarifs(int premier, int dernier);

  enum class Calcul { Rempli, Rien, Annule, TableImpossible };
  // Sums the period's tickets into a new work table. `avance` is called
  // once per ticket of the range with its caption and answers true when
  // the user asked to stop (the ticket in hand is still counted). A first
  // tariff above the last lets no ticket through.
  Calcul Calculer(const std::function<bool(const Chaine& detail)>& avance = {});

  // The report call-back: sections 0 (a day) and 1 (the period); the result
  // of section 1's play.
  static int Callback(SReport* handle);
};

// The command: the computation under a progress dialog over `parent`, then
// the report; "Il n'y a rien à imprimer" when nothing qualified, and the
// cancellation said when the user stopped it. Takes the provider (the
// dialog's choices and output command set); deletes it when nothing is
// printed.
void LancerStatParTarif(SStatParTarif* provider, QWidget* parent);

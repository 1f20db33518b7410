#pragma once
// The turnover by postal code: the register tickets of a period counted and
// summed per postal code of their header, one section per code in the
// codes' byte order, then the end of the report. Tickets without code are
// grouped under "Non renseigné", or under "Annuler" when their header's
// postal-code answer flag is set. The groups are held in memory, one per
// distinct label (not per ticket). The report only reads.
//
// Sections of the model "ImpressionStatsCP": 0 one postal code (the options
// rubric holds its count, its total, the address of its first ticket and
// its label), 1 the end of the report, played once, also for an empty
// period.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class QWidget;

class SPrintChiffreAffairePostal : public SPrintOption {
 public:
  enum { sectionCodePostal = 0, sectionFin = 1 };

  SPrintChiffreAffairePostal();

  // The period (inclusive), bound to the dialog's period page.
  EDate m_debut, m_fin;
  // The register the register rubric is positioned on.
  uint16_t m_idCaisse = 0;

  // One group: its record as the options rubric prints it.
  using Groupe = std::vector<uint8_t>;
  // The groups of the tickets of `tickets`' current range, by label in
  // byte order; `debut` and `fin` written into each.
  static std::map<std::string, Groupe> Grouper(class EDataTable& tickets, const EDate& debut, const EDate& fin);
  // The label of a ticket's header: its postal code, else "Annuler" when
  // its answer flag is set, else "Non renseigné".
  static std::string Libelle(const uint8_t* entete);
  // The key range of the tickets (type 24) from `debut` to `fin` on the
  // documents' index 1 (type, date).
  static sKeyRange RangeTickets(const EDate& debut, const EDate& fin);

  // The report call-back: the result of the last section played (0 when
  // one failed).
  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
};

inline constexpr char kFamilleStatsCP[] = "ImpressionStatsCP";
inline constexpr char kTitreStatsCP[] = "Impressions des Statistiques code postaux";

// "Statistiques par code postaux" (20773): the dialog, then the output:
// print, preview or PDF (a temporary file); any other closing command,
// the export included, prints nothing. Whether a report was run.
bool RunStatsCodePostal(QWidget* parent);

#include "management/maintenance/purge/EpurationRapport.h"

#include <cstring>

#include "base/StringText.h"

namespace {

enum : unsigned { kRapportDuAu = 4887 };  // "Du %s Au %s"

Chaine RapportPeriode(const EDate& from, const EDate& to) {
  Chaine text;
  text.FormatId(kRapportDuAu, from.DateToString(EDate::formatFull).GetString(),
                to.DateToString(EDate::formatFull).GetString());
  return text + "\n";
}

Chaine RapportIdentite(const SGNumeros& id) {
  char prefix[4];
  std::memcpy(prefix, id.prefix, sizeof prefix);
  prefix[3] = 0;
  Chaine text;
  text.Format("%s %i", prefix, static_cast<int>(id.number));
  return text;
}

bool RapportEstIdentite(const SGNumeros& id) { return id.prefix[0] != 0 || id.number != 0; }

Chaine RapportTermine(Chaine text) {
  text.TrimLeftChars(" \t\n");
  text.TrimRightChars(" \t\n");
  return text + "\n\n";
}

}  // namespace

Chaine FormatPurgedRange(const EDate& from, const EDate& to, const std::vector<SGNumeros>& list) {
  Chaine text = RapportPeriode(from, to);
  if (list.size() >= 10) {
    if (RapportEstIdentite(list.front()) && RapportEstIdentite(list.back())) {
      Chaine line;
      line.FormatId(kRapportDuAu, RapportIdentite(list.front()).GetString(), RapportIdentite(list.back()).GetString());
      text += line;
    }
  } else {
    for (const SGNumeros& id : list)
      if (RapportEstIdentite(id)) text += RapportIdentite(id) + " ";
  }
  return RapportTermine(text);
}

Chaine FormatPurgedPayments(const EDate& from, const EDate& to, const EpurationPaiements& map) {
  Chaine text = RapportPeriode(from, to);
  size_t count = 0;
  for (const auto& [date, ids] : map) count += ids.size();
  if (map.size() >= 10 || count > 9) return text;
  for (const auto& [date, ids] : map)
    for (const SGNumeros& id : ids)
      if (RapportEstIdentite(id))
        text += RapportIdentite(id) + " (" + date.DateToString(EDate::formatFull) + ") ";
  return RapportTermine(text);
}

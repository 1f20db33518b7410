#include "management/repair/RecalculSummary.h"

#include "base/StringText.h"
#include "framework/palvik/ERegValue.h"

namespace {

enum : unsigned {
  kIdsIdentification = 7211,
  kIdsDuree = 7212,
  kIdsTaille = 7213,
  kIdsErreurs = 7214,
  kIdsRecalcul = 7216,
  kIdsNomIdentification = 7217,
  kIdsNomDuree = 7218,
  kIdsNomTaille = 7219,
  kIdsNomErreurs = 7220,
};

constexpr int kRecalculMaxRuns = 99;
constexpr size_t kRecalculTiersAbsentsCites = 20;

}  // namespace

Chaine RecalculElapsedText(std::chrono::steady_clock::duration elapsed) {
  long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  if (seconds < 0) seconds = 0;
  Chaine text;
  text.Format("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

Chaine RecalculCompanyKey(const Chaine& company) {
  Chaine key = company;
  key.TrimLeftChars(" \t");
  key.TrimRightChars(" \t");
  if (key.IsEmpty()) return "Unknown";
  key.ReplaceChar('\\', '_');
  key.ReplaceChar('/', '_');
  return key;
}

std::vector<Chaine> RecalculSummaryLines(const RecalculSummary& summary) {
  std::vector<Chaine> lines(4);
  const Chaine company = summary.company.IsEmpty() ? Chaine("Unknown") : summary.company;
  lines[0].Format(Texte(kIdsIdentification), company, summary.program, summary.today);
  lines[1].Format(Texte(kIdsDuree), RecalculElapsedText(summary.elapsed));
  const RecalculSizes& s = summary.sizes;
  lines[2].Format(Texte(kIdsTaille), s.pieces, s.lignes, s.lignesArticles, s.articles);
  const RecalculErrors& e = summary.errors;
  lines[3].Format(Texte(kIdsErreurs), e.tva, e.qte, e.deee, e.frnCode, e.artComp, e.misPieces, e.wrongDate, e.depots,
                  e.devises, e.codeArtMaster);
  if (!summary.tiersAbsents.empty()) {
    Chaine liste;
    for (size_t i = 0; i < summary.tiersAbsents.size() && i < kRecalculTiersAbsentsCites; ++i) {
      if (i) liste += ", ";
      liste += summary.tiersAbsents[i];
    }
    if (summary.tiersAbsents.size() > kRecalculTiersAbsentsCites) liste += ", ...";
    Chaine ligne;
    ligne.Format("Pièces sans tiers (chiffres du tiers non recalculés): %d : %s",
                 static_cast<int>(summary.tiersAbsents.size()), liste.GetString());
    lines.push_back(ligne);
  }
  return lines;
}

ERegKey NextRecalculRunKey(const ERegKey& companyKey) {
  const Chaine base = Texte(kIdsRecalcul);
  for (int n = 1; n <= kRecalculMaxRuns; ++n) {
    Chaine name;
    name.Format("%s N°%02d", base, n);
    ERegKey key = companyKey.SubKey(name);
    if (!key.Exist()) return key;
  }
  return companyKey.SubKey(base);
}

ERegKey WriteRecalculSummary(const RecalculSummary& summary, const ERegKey* root) {
  const ERegKey settings = root ? *root : ERegKey(Texte(kIdsRecalcul));
  ERegKey run = NextRecalculRunKey(settings.SubKey(RecalculCompanyKey(summary.company)));
  const std::vector<Chaine> lines = RecalculSummaryLines(summary);
  const unsigned names[4] = {kIdsNomIdentification, kIdsNomDuree, kIdsNomTaille, kIdsNomErreurs};
  for (int i = 0; i < 4; ++i) run[Texte(names[i])].Set(lines[i]);
  // The plain key written over again keeps no list of an earlier run.
  if (lines.size() > 4)
    run[Chaine("Tiers absents")].Set(lines[4]);
  else if (run.GetValueNames().size() > 4)
    run.Delete(Chaine("Tiers absents"));
  return run;
}

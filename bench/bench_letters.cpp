// The letter merge in document mode: a one-page template merged for every
// customer of the dossier into one file, beside the same substitutions
// done by a plain search-and-replace on the same values, alternated in one
// process; then the merge alone at growing numbers of customers.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/letters/CLettreTypeDlg.h"
#include "management/letters/LetterShell.h"

namespace {

const std::string kBody =
    "\\pard\\sa200 $\\{Client.Nom\\}\\par $\\{Client.AdresseFacturation\\}\\par $\\{Client.CP\\} "
    "$\\{Client.Ville\\}\\par\\par Madame, Monsieur $\\{Client.Nom\\},\\par Nous avons le plaisir de vous "
    "informer de nos nouveaux horaires d'ouverture. Votre code client reste $\\{Client.Code\\}.\\par "
    "Veuillez agréer nos salutations distinguées.\\par $\\{Systeme.Date\\}\\par";
const std::string kTemplate = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}" + kBody + "}";

std::string FieldOf(const uint8_t* record, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(record) + offset, strnlen(reinterpret_cast<const char*>(record) + offset, width));
}

// The plain side: each record read again, its values put in place of the
// markers by search-and-replace, the letters joined and written.
void PlainMerge(const std::vector<int32_t>& positions, const std::string& path) {
  CClient customers;
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}";
  bool first = true;
  for (int32_t position : positions) {
    if (customers.RePos(position) < 0) continue;
    const auto* r = static_cast<const uint8_t*>(customers.GetBuffer());
    std::string letter = kBody;
    const std::pair<const char*, std::string> values[] = {
        {"$\\{Client.Nom\\}", FieldOf(r, dict::Client::Nom.offset, dict::Client::Nom.width)},
        {"$\\{Client.AdresseFacturation\\}",
         FieldOf(r, dict::Client::AdresseFacturation.offset, dict::Client::AdresseFacturation.width)},
        {"$\\{Client.CP\\}", FieldOf(r, dict::Client::CP.offset, dict::Client::CP.width)},
        {"$\\{Client.Ville\\}", FieldOf(r, dict::Client::Ville.offset, dict::Client::Ville.width)},
        {"$\\{Client.Code\\}", FieldOf(r, dict::Client::Code.offset, dict::Client::Code.width)},
        {"$\\{Systeme.Date\\}", "01/01/2027"}};
    for (const auto& [marker, value] : values)
      for (size_t at = letter.find(marker); at != std::string::npos; at = letter.find(marker, at + value.size()))
        letter.replace(at, std::strlen(marker), value);
    if (!first) out += "\n\\page\n";
    out += "{" + letter + "}";
    first = false;
  }
  out += "}";
  std::ofstream(path, std::ios::binary) << out;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  bench::CompanyDossier dossier("/tmp/bench-letters-XXXXXX");
  const std::string docs = dossier.folder + "/docs";
  SpecialZelkPath::Set(8, docs.c_str());
  SpecialZelkPath::AddRule("UserDocuments", 8, "Documents");
  std::filesystem::create_directories(docs + "/Documents/Lettres/Client");
  std::ofstream(docs + "/Documents/Lettres/Client/Annonce.rtf", std::ios::binary) << kTemplate;
  LetterShell::Get().open = [](const Chaine&) { return 42; };

  std::vector<int32_t> positions;
  auto addCustomers = [&](int count) {
    CClient customers;
    for (int i = static_cast<int>(positions.size()); i < count; ++i) {
      customers.InitBuffer();
      auto* r = static_cast<char*>(customers.GetBuffer());
      std::snprintf(r + dict::Client::Code.offset, dict::Client::Code.width, "C%06d", i);
      std::snprintf(r + dict::Client::Nom.offset, dict::Client::Nom.width, "Client numero %d", i);
      std::snprintf(r + dict::Client::AdresseFacturation.offset, dict::Client::AdresseFacturation.width,
                    "%d rue des Lilas", i % 200 + 1);
      std::snprintf(r + dict::Client::CP.offset, dict::Client::CP.width, "%05d", 10000 + i % 80000);
      std::snprintf(r + dict::Client::Ville.offset, dict::Client::Ville.width, "Ville %d", i % 500);
      const long position = customers.Insert();
      if (position < 0) std::abort();
      positions.push_back(static_cast<int32_t>(position));
    }
  };
  auto merge = [&] {
    CDlgLettreType dialog(CLettreTypeDlg::kTableClients);
    dialog.GetLetterPage()->SetSelection(CLettreTypeDlg::kTableClients, &positions);
    dialog.OnInitDialog();
    dialog.GetLetterPage()->MergeLetterTemplate("Annonce", Chaine(), false);
    if (dialog.GetLetterPage()->GetLastMerge().merged != static_cast<int>(positions.size())) std::abort();
  };
  const std::string plainFile = dossier.folder + "/plain.rtf";

  addCustomers(10000);
  const Alternated result = Alternate(5, 1, merge, [&] { PlainMerge(positions, plainFile); });
  std::printf("10000 customers: merge %.3f s, plain %.3f s, ratio %.2f (%.2f-%.2f)\n", result.framework,
              result.plain, result.ratio, result.low, result.high);
  PrivateOutputFolder::RemoveNow();

  std::vector<int32_t> all = positions;
  for (int count : {2500, 5000, 10000}) {
    positions.assign(all.begin(), all.begin() + count);
    const Alternated step = Alternate(3, 1, merge, [&] { PlainMerge(positions, plainFile); });
    std::printf("  %5d customers: merge %.3f s (%.1f us/customer), plain %.3f s, ratio %.2f\n", count,
                step.framework, step.framework / count * 1e6, step.plain, step.ratio);
    PrivateOutputFolder::RemoveNow();
  }
  return 0;
}

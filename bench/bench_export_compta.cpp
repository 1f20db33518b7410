// The accounting export's writers of the maker's text format and of CIEL
// on 1,000,000 entries (100,000 with "--quick"), beside the same lines
// formatted with std::to_chars and written with fwrite, alternated in one
// process; and the process's resident memory after each size, which must
// not grow with the entries. Both sides write into $TMPDIR (else /tmp); the
// writers' file is synced and renamed into place, the plain one closed.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/PlainAccountingText.h"
#include "business/accounting/CExportComptaExpert.h"
#include "exchange/accounting/ExportsCompta.h"

namespace {

EcritureExport Entree(int i) {
  EcritureExport e{};
  std::strcpy(e.journal, i % 3 ? "VE" : "BQ");
  e.date = EDate(2026, 1 + i % 12, 1 + i % 28);
  std::snprintf(e.compte, sizeof e.compte, "411%06d", i % 5000);
  std::snprintf(e.piece, sizeof e.piece, "FA%08d", i);
  std::strcpy(e.libelle, "Facture client comptoir");
  if (i % 2)
    e.credit = 10 + (i % 1000) * 0.37;
  else
    e.debit = 10 + (i % 1000) * 0.37;
  std::strcpy(e.nomCompte, "Client divers");
  std::strcpy(e.devise, "EUR");
  e.echeance = EDate(2026, 1 + i % 12, 28);
  e.decimalesMontant = 2;
  e.decimalesQuantite = 3;
  return e;
}

using namespace bench_plain_texte;

// The plain line of CIEL.
void LigneCiel(std::string& l, const EcritureExport& e, unsigned long mouvement) {
  Entier(l, mouvement, 5);
  Gauche(l, e.journal, 2);
  Entier(l, static_cast<unsigned long>(e.date.GetYear()), 4);
  Deux(l, e.date.GetMonth());
  Deux(l, e.date.GetDay());
  Entier(l, static_cast<unsigned long>(e.echeance.GetYear()), 4);
  Deux(l, e.echeance.GetMonth());
  Deux(l, e.echeance.GetDay());
  Gauche(l, e.piece, 12);
  Gauche(l, e.compte, 11);
  Gauche(l, e.libelle, 25);
  const bool c = e.credit != 0;
  Nombre(l, c ? e.credit : e.debit, 2, 13);
  l.push_back(c ? 'C' : 'D');
  l.append(18, ' ');
  Gauche(l, e.nomCompte, 34);
  l.append("\r\n");
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  const std::string ours = folder + "/bench-export-compta.txt", plainPath = folder + "/bench-export-plain.txt";
  InstallExportsCompta([] { return IdentiteExport{"Korvane", "Korvane", "1.0.0.0", "Bench", "", ""}; });
  std::vector<int> sizes = quick ? std::vector<int>{10000, 100000} : std::vector<int>{100000, 1000000};
  const int rounds = quick ? 3 : 5;
  std::printf("%-6s %9s %10s %10s %7s %7s %7s %9s\n", "format", "entries", "ours s", "plain s", "ratio", "low",
              "high", "RSS KiB");
  for (const int kind : {7, 3}) {
    for (const int n : sizes) {
      std::vector<EcritureExport> entrees;
      entrees.reserve(1000);
      for (int i = 0; i < 1000; ++i) entrees.push_back(Entree(i));
      auto framework = [&] {
        auto writer = OuvrirExportCompta(kind, ours.c_str(), EDate(), EDate());
        for (int i = 0; i < n; ++i) EcrireEcritureExport(*writer, entrees[static_cast<size_t>(i % 1000)]);
        if (!FermerExportCompta(std::move(writer))) std::fprintf(stderr, "export failed\n");
      };
      auto plain = [&] {
        FILE* f = std::fopen(plainPath.c_str(), "wb");
        std::string l;
        l.reserve(256);
        if (kind == 7) {
          std::fputs("###ZelkKorvane\r\n###ZelkINFOS:soft=Korvane;version=1.0.0.0;rs=Bench\r\n", f);
        }
        unsigned long mouvement = 1;
        for (int i = 0; i < n; ++i) {
          const EcritureExport& e = entrees[static_cast<size_t>(i % 1000)];
          l.clear();
          if (kind == 7)
            LigneTexte(l, e, i + 1);
          else
            LigneCiel(l, e, mouvement);
          std::fwrite(l.data(), 1, l.size(), f);
        }
        std::fclose(f);
      };
      const Alternated a = Alternate(rounds, 1, framework, plain);
      std::printf("%-6s %9d %10.3f %10.3f %7.2f %7.2f %7.2f %9ld\n", kind == 7 ? "texte" : "CIEL", n, a.framework,
                  a.plain, a.ratio, a.low, a.high, ResidentKiB());
    }
  }
  std::remove(ours.c_str());
  std::remove(plainPath.c_str());
  return 0;
}

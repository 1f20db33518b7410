// The archive of a dossier of N records (three quarters articles, a
// quarter families, of the record tests' dictionary) through
// ExportDBInteractive: the tables read, each record's fields formatted,
// one CSV entry a table, the zip written under a temporary name and
// renamed; beside the same CSV texts, held in memory, written to a zip
// directly with libzip. Both sides alternate in one process (BENCH_ROUNDS
// rounds, 5 unless told), for N = 100,000 and 200,000 (or "--n N"): the
// ratio must stay at most 2, and the time per record must not grow with N.
#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "data/ExportDBInteractive.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "tests/fixtures/ZipEntries.h"

namespace {

template <typename T>
void ArchBenchPut(void* buffer, int offset, T value) {
  std::memcpy(static_cast<char*>(buffer) + offset, &value, sizeof value);
}


bool ArchBenchPlain(const std::map<std::string, std::string>& entries, const std::string& path) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  for (const auto& [name, text] : entries) {
    zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;
}

struct ArchBenchResult {
  Alternated times;
  bool ok = false;
};

ArchBenchResult ArchBenchRun(int n, int rounds) {
  ArchBenchResult result;
  char name[] = "/tmp/bench-archive-XXXXXX";
  const std::string folder = mkdtemp(name);
  {
    DDicoHandler dico;
    ESchema schema;
    if (!dico.Load(RECORDS_DICTIONARY) || !schema.Open(&dico, folder.c_str(), true)) return result;
    ESchema::SetCurrent(&schema);
    {
      GDataTable articles(500), familles(600);
      articles.StartTransaction();
      const int nArticles = n * 3 / 4;
      for (int32_t code = 1; code <= nArticles; ++code) {
        articles.InitBuffer();
        ArchBenchPut(articles.GetBuffer(), 0, code);
        ArchBenchPut(articles.GetBuffer(), 4, code * 1.25);
        ArchBenchPut(articles.GetBuffer(), 12, static_cast<int16_t>(code % 100));
        for (int s = 0; s < 5; ++s) ArchBenchPut(articles.GetBuffer(), 14 + 4 * s, code % (7 + s));
        ArchBenchPut(articles.GetBuffer(), 34, code % 1000);
        articles.Insert();
      }
      for (int32_t code = 1; code <= n - nArticles; ++code) {
        familles.InitBuffer();
        ArchBenchPut(familles.GetBuffer(), 0, code);
        ArchBenchPut(familles.GetBuffer(), 4, code / 3.0);
        ArchBenchPut(familles.GetBuffer(), 12, code % 50);
        familles.Insert();
      }
      articles.CloseTransaction();
    }
    schema.GetDatabase()->DropTable("Rayon");
    const std::string framework = folder + "/framework.zip", plain = folder + "/plain.zip";
    ExportDBInteractive export_;
    export_.SetSource(dico.GetDico(), 0, Chaine());
    export_.SetDestination(framework.c_str());
    if (!export_.Run(false)) return result;
    const std::map<std::string, std::string> entries = ZipArchiveEntriesByName(framework);
    bool ok = entries.size() == 2;
    result.times = Alternate(
        rounds, n, [&] { ok = export_.Run(false) && ok; }, [&] { ok = ArchBenchPlain(entries, plain) && ok; });
    result.ok = ok && ZipArchiveEntriesByName(plain) == ZipArchiveEntriesByName(framework);
    ESchema::SetCurrent(nullptr);
    schema.Close();
  }
  std::filesystem::remove_all(folder);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100000, 200000};
  if (argc == 3 && std::strcmp(argv[1], "--n") == 0) sizes = {std::atoi(argv[2])};
  const char* roundsText = std::getenv("BENCH_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 5;
  bool ok = true;
  double first = 0;
  for (int n : sizes) {
    const ArchBenchResult r = ArchBenchRun(n, rounds);
    if (!r.ok) {
      std::printf("N=%d: the archive could not be written, or differs from the plain one\n", n);
      return 1;
    }
    std::printf("N=%d: archive %.2f us per record, plain %.2f us, ratio %.2f (%.2f to %.2f)\n", n,
                r.times.framework * 1e6, r.times.plain * 1e6, r.times.ratio, r.times.low, r.times.high);
    if (r.times.ratio > 2) ok = false;
    if (first == 0) first = r.times.framework;
    else if (r.times.framework > first * 1.5) {
      std::printf("the time per record grows with the dossier\n");
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

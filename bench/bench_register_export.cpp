// The register export forced for one register: N customers, each with its
// main invoicing contact, and N articles, one in four made of two others,
// written as "BO2FO.xml" in Base64 and zipped (CSynchroCaisse, through the
// tables, the send journal and the element layer), beside the same tables
// read with prepared statements directly on SQLite and the same elements
// written by hand with the streaming writer (EXMLDoc) through the same
// Base64 stream and archive. Both sides alternate in one process
// (BENCH_ROUNDS rounds, 3 unless told), for N = 5,000 and 20,000 (or
// "--n N"): the ratio must stay under 3, and the time per article of the
// export must not grow with N.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Chaine.h"
#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/RegisterDossier.h"
#include "bench/PlainSqlite.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Composant.h"
#include "dict/Contacts.h"
#include "dict/IDCaisse.h"
#include "exchange/ZephalFieldText.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/corvash/EInetFileStream.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/nardel/EXMLData.h"
#include "framework/nardel/EXMLDoc.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/EZipCmd.h"

namespace {

using namespace bench;

// A table's fields as hand-written code knows them.
struct Fields {
  struct Field {
    const DVariable* variable;
    Chaine name, group;
  };
  std::vector<Field> list;
  explicit Fields(const DRubric* rubric, int size) {
    EFieldSet set;
    std::vector<char> scratch(static_cast<size_t>(size));
    set.Attach(rubric, scratch.data(), size);
    for (int i = 0; i < set.GetCount(); ++i) {
      const DVariable* v = set.At(i).GetVariable();
      if (v->GetType() == 21) continue;
      Field f{v, EXMLData::GenerateValidName(v->GetName()), Chaine()};
      if (v->GetRepetitions() > 1) f.group = Chaine("TAB") + f.name;
      list.push_back(f);
    }
  }
  void Write(EXMLGenElement& element, const void* record) const {
    for (const Field& f : list) {
      const DVariable& v = *f.variable;
      const char* bytes = static_cast<const char*>(record) + v.GetOffset();
      auto text = [&](const char* at) { return ZephalFieldIsEmpty(v, at) ? Chaine() : ZephalFieldText(v, at); };
      if (v.GetRepetitions() == 1) {
        element[f.name].SetValue(EVariant(text(bytes)));
        continue;
      }
      EXMLGenElement group = element[f.group];
      for (int k = 0; k < v.GetRepetitions(); ++k) {
        EXMLGenElement entry = group.Add(f.name);
        entry.SetAttribute("idx", EVariant(k));
        entry.SetValue(EVariant(text(bytes + k * v.GetSize())));
      }
    }
  }
};

std::string Key(const void* record, int offset, int width) {
  const char* text = static_cast<const char*>(record) + offset;
  return std::string(text, strnlen(text, static_cast<size_t>(width)));
}

// The plain side: the four tables read in their key order by prepared
// statements, the contacts and components found in maps made from one
// read each, every element written by hand.
void Plain(sqlite3* db, const Fields& client, const Fields& contact, const Fields& article, const Fields& composant,
           const std::string& folder) {
  const std::string xml = folder + "/plain.xml";
  sqlite3_stmt* clients = PlainPrepare(db, "SELECT rec FROM Client ORDER BY k0");
  sqlite3_stmt* contacts = PlainPrepare(db, "SELECT rec FROM Contacts");
  sqlite3_stmt* articles = PlainPrepare(db, "SELECT rec FROM Article ORDER BY k0");
  sqlite3_stmt* composants = PlainPrepare(db, "SELECT rec FROM Composant ORDER BY k0, pos");
  std::unordered_map<std::string, std::string> principal;
  while (sqlite3_step(contacts) == SQLITE_ROW) {
    const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(contacts, 0));
    if (r[dict::Contacts::PrincipalFacturation.offset])
      principal[Key(r, dict::Contacts::CodeTiers.offset, dict::Contacts::CodeTiers.width)].assign(
          reinterpret_cast<const char*>(r), static_cast<size_t>(sqlite3_column_bytes(contacts, 0)));
  }
  std::unordered_map<std::string, std::vector<std::string>> parts;
  while (sqlite3_step(composants) == SQLITE_ROW) {
    const auto* r = static_cast<const char*>(sqlite3_column_blob(composants, 0));
    parts[Key(r, dict::Composant::CodeCompose.offset, dict::Composant::CodeCompose.width)].emplace_back(
        r, static_cast<size_t>(sqlite3_column_bytes(composants, 0)));
  }
  {
    EInetFileOStream file(xml.c_str());
    EInetBase64OStream base64(file);
    {
      EXMLDoc doc("BO2FO", base64);
      EXMLGenElement root = doc.GetRoot();
      EXMLGenElement collection = root["Clients"];
      for (int n = 0; sqlite3_step(clients) == SQLITE_ROW; ++n) {
        const void* r = sqlite3_column_blob(clients, 0);
        EXMLGenElement element = collection.Add("Client");
        element.SetAttribute("n", EVariant(n));
        client.Write(element, r);
        const auto found = principal.find(Key(r, dict::Client::Code.offset, dict::Client::Code.width));
        if (found != principal.end()) {
          EXMLGenElement child = element.Add("Contact");
          child.SetAttribute("n", EVariant(0));
          contact.Write(child, found->second.data());
        }
      }
      collection = root["Articles"];
      for (int n = 0; sqlite3_step(articles) == SQLITE_ROW; ++n) {
        const void* r = sqlite3_column_blob(articles, 0);
        EXMLGenElement element = collection.Add("Article");
        element.SetAttribute("n", EVariant(n));
        article.Write(element, r);
        const auto found = parts.find(Key(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width));
        if (found == parts.end()) continue;
        EXMLGenElement group = element["Composants"];
        int k = 0;
        for (const std::string& part : found->second) {
          EXMLGenElement child = group.Add("Composant");
          child.SetAttribute("n", EVariant(k++));
          composant.Write(child, part.data());
        }
      }
      if (!doc.SendEndTag()) std::abort();
    }
    if (!base64.Finish() || !file.Close()) std::abort();
  }
  for (sqlite3_stmt* s : {clients, contacts, articles, composants}) sqlite3_finalize(s);
  EZipCmd zip((folder + "/plain.b2f").c_str());
  zip.AddFile("BO2FO.xml", xml.c_str());
  if (!zip.dzip()) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes{5000, 20000};
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--n") sizes = {std::atoi(argv[i + 1])};
  double firstPerArticle = 0;
  int status = 0;
  for (int n : sizes) {
    bench::CompanyDossier dossier("/tmp/bench-register-export-XXXXXX");
    Fill(n);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dossier.folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
      std::abort();
    const DDicoHandler& dico = dossier.dico;
    auto rubric = [&](uint32_t id) { return static_cast<const DRubric*>(dico.GetItem(id)); };
    const Fields client(rubric(dict::Client::kTableId), dict::Client::kSize),
        contact(rubric(dict::Contacts::kTableId), dict::Contacts::kSize),
        article(rubric(dict::Article::kTableId), dict::Article::kSize),
        composant(rubric(dict::Composant::kTableId), dict::Composant::kSize);
    SExportBO2FOChoix choix;
    choix.caisse = "001";
    choix.clients = choix.articles = choix.forcer = true;
    choix.fichier = (dossier.folder + "/caisse.b2f").c_str();
    const Alternated result = Alternate(
        Rounds(), n,
        [&] {
          if (CSynchroCaisse().ExportToRegisters(choix, nullptr, nullptr) != CSynchroCaisse::exportFait) std::abort();
        },
        [&] { Plain(db, client, contact, article, composant, dossier.folder); });
    sqlite3_close(db);
    std::printf("N=%d: export %.2f us per customer and article, plain %.2f us, ratio %.2f (%.2f to %.2f)\n", n,
                result.framework * 1e6, result.plain * 1e6, result.ratio, result.low, result.high);
    if (result.ratio > 3) status = 1;
    if (firstPerArticle == 0) firstPerArticle = result.framework;
    else if (result.framework > firstPerArticle * 1.5) {
      std::printf("the time per article grows with the selection\n");
      status = 1;
    }
  }
  return status;
}

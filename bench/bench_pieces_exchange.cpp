// The documents file of a sending to another installation: N invoices of
// 20 lines, each line with a component line, each invoice with a payment
// and a text, written as "Pieces.xml" (ExportPiecesToXml, through the
// document tables and the element layer), beside the same records read
// with prepared statements directly on SQLite and written as elements by
// hand with pugixml. Both sides alternate in one process (BENCH_ROUNDS
// rounds, 3 unless told), for N = 500 and 2,000 (or "--n N"): the ratio
// must stay under 3, and the time per invoice must not grow with N.
#include <sqlite3.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "bench/RegisterDossier.h"
#include "business/documents/CPiece.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/PieceTxt.h"
#include "exchange/ZephalFieldText.h"
#include "exchange/pieces/ExportPieces.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/nardel/EXMLData.h"
#include "framework/orvasse/ESchema.h"

namespace {

using namespace bench;

constexpr int kLignes = 20;

void Identite(uint8_t* r, int n) {
  r[0] = 23;
  std::memcpy(r + 1, "FC", 2);
  const int32_t numero = n + 1;
  std::memcpy(r + 5, &numero, sizeof numero);
}

void Remplir(int n) {
  GDataTable pieces(dict::Piece::kTableId), lignes(dict::Ligne::kTableId), comps(dict::LigneComp::kTableId),
      paiements(dict::Paiement::kTableId), textes(dict::PieceTxt::kTableId);
  if (!pieces.StartTransaction()) std::abort();
  for (int i = 0; i < n; ++i) {
    EDate date;
    date.Set(2026, 1 + i % 12, 1 + i % 28);
    Insert(pieces, [&](uint8_t* r) {
      Identite(r, i);
      std::memcpy(r + dict::Piece::DatePiece.offset, &date, sizeof date);
      Text(r, dict::Piece::CodeTiers, "C1");
      Text(r, dict::Piece::NomTiers, "Dupont & Fils");
      Text(r, dict::Piece::Ville, "Lille");
    });
    for (int l = 0; l < kLignes; ++l) {
      const double position = l + 1;
      Insert(lignes, [&](uint8_t* r) {
        Identite(r, i);
        std::memcpy(r + dict::Ligne::Groupe.offset, &l, sizeof l);
        std::memcpy(r + dict::Ligne::Position.offset, &position, sizeof position);
        Text(r, dict::Ligne::Libelle, "Chaise pliante");
      });
      Insert(comps, [&](uint8_t* r) {
        Identite(r, i);
        std::memcpy(r + dict::LigneComp::NumeroLigneParent.offset, &l, sizeof l);
        std::memcpy(r + dict::LigneComp::Position.offset, &position, sizeof position);
      });
    }
    Insert(paiements, [&](uint8_t* r) {
      r[dict::Paiement::TypePiece.offset] = 23;
      std::memcpy(r + dict::Paiement::PrefixePiece.offset, "FC", 2);
      const int32_t numero = i + 1;
      std::memcpy(r + dict::Paiement::PrefixePiece.offset + 4, &numero, sizeof numero);
      Text(r, dict::Paiement::CodeTiers, "C1");
      const double montant = 100;
      std::memcpy(r + dict::Paiement::Montant.offset, &montant, sizeof montant);
    });
    Insert(textes, [&](uint8_t* r) { Identite(r, i); });
  }
  if (!pieces.CloseTransaction()) std::abort();
}

// A table's fields as hand-written code knows them.
struct Champs {
  struct Champ {
    const DVariable* variable;
    std::string name;
  };
  std::vector<Champ> list;
  Champs(const DRubric* rubric, int size) {
    EFieldSet set;
    std::vector<char> scratch(static_cast<size_t>(size));
    set.Attach(rubric, scratch.data(), size);
    for (int i = 0; i < set.GetCount(); ++i) {
      const DVariable* v = set.At(i).GetVariable();
      if (v->GetType() == 21 || v->GetRepetitions() > 1) continue;
      list.push_back({v, EXMLData::GenerateValidName(v->GetName()).GetString()});
    }
  }
  void Write(pugi::xml_node element, const void* record) const {
    for (const Champ& c : list) {
      const char* bytes = static_cast<const char*>(record) + c.variable->GetOffset();
      if (ZephalFieldIsEmpty(*c.variable, bytes)) continue;
      element.append_child(c.name.c_str()).text().set(ZephalFieldText(*c.variable, bytes).GetString());
    }
  }
};

std::string Cle(const void* record, int length) { return std::string(static_cast<const char*>(record), length); }

using Groupes = std::unordered_map<std::string, std::vector<std::string>>;

Groupes Lire(sqlite3* db, const char* sql, int length) {
  Groupes groupes;
  sqlite3_stmt* stmt = PlainPrepare(db, sql);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const void* r = sqlite3_column_blob(stmt, 0);
    groupes[Cle(r, length)].emplace_back(static_cast<const char*>(r), sqlite3_column_bytes(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return groupes;
}

void Plain(sqlite3* db, const Champs& piece, const Champs& ligne, const Champs& comp, const Champs& paiement,
           const Champs& texte, const std::string& path) {
  const Groupes lignes = Lire(db, "SELECT rec FROM Ligne ORDER BY k0", CPiece::kTailleIdentite);
  const Groupes comps = Lire(db, "SELECT rec FROM LigneComp ORDER BY k0", 21);
  const Groupes textes = Lire(db, "SELECT rec FROM PieceTxt ORDER BY k0", CPiece::kTailleIdentite);
  Groupes paiements;
  {
    sqlite3_stmt* stmt = PlainPrepare(db, "SELECT rec FROM Paiement ORDER BY k0");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* r = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
      paiements[Cle(r + dict::Paiement::TypePiece.offset, 1) + Cle(r + dict::Paiement::PrefixePiece.offset, 8)]
          .emplace_back(r, sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Zelk_Zephal").append_child("Pieces");
  sqlite3_stmt* stmt = PlainPrepare(db, "SELECT rec FROM Piece ORDER BY k0");
  auto member = [](pugi::xml_node parent, pugi::xml_node& collection, const char* group, const char* name, int n) {
    if (!collection) collection = parent.append_child(group);
    pugi::xml_node child = collection.append_child(name);
    child.append_attribute("n") = n;
    return child;
  };
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const void* e = sqlite3_column_blob(stmt, 0);
    pugi::xml_node p = root.append_child("Piece");
    piece.Write(p, e);
    p.append_child("Type").text().set(static_cast<const uint8_t*>(e)[0]);
    p.append_child("TiersAdresse1CodePa");
    p.append_child("TiersAdresse2CodePa");
    const std::string id = Cle(e, CPiece::kTailleIdentite);
    pugi::xml_node collection;
    if (const auto found = lignes.find(id); found != lignes.end()) {
      int n = 0;
      for (const std::string& l : found->second) {
        pugi::xml_node element = member(p, collection, "Lignes", "Ligne", n++);
        ligne.Write(element, l.data());
        pugi::xml_node subs;
        if (const auto c = comps.find(l.substr(0, 21)); c != comps.end()) {
          int k = 0;
          for (const std::string& s : c->second) comp.Write(member(element, subs, "SubLines", "SubLine", k++), s.data());
        }
      }
    }
    pugi::xml_node txt;
    const auto t = textes.find(id);
    texte.Write(member(p, txt, "PieceTxts", "PieceTxt", 0), t != textes.end() ? t->second.front().data() : e);
    pugi::xml_node pay;
    if (const auto found = paiements.find(id); found != paiements.end()) {
      int n = 0;
      for (const std::string& r : found->second) paiement.Write(member(p, pay, "Paiements", "Paiement", n++), r.data());
    }
  }
  sqlite3_finalize(stmt);
  if (!doc.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes{500, 2000};
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--n") sizes = {std::atoi(argv[i + 1])};
  double first = 0;
  int status = 0;
  for (int n : sizes) {
    bench::CompanyDossier dossier("/tmp/bench-pieces-exchange-XXXXXX");
    Remplir(n);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dossier.folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
      std::abort();
    auto rubric = [&](uint32_t id) { return static_cast<const DRubric*>(dossier.dico.GetItem(id)); };
    const Champs piece(rubric(dict::Piece::kTableId), dict::Piece::kSize),
        ligne(rubric(dict::Ligne::kTableId), dict::Ligne::kSize),
        comp(rubric(dict::LigneComp::kTableId), dict::LigneComp::kSize),
        paiement(rubric(dict::Paiement::kTableId), dict::Paiement::kSize),
        texte(rubric(dict::PieceTxt::kTableId), dict::PieceTxt::kSize);
    std::vector<long> positions;
    {
      CPiece pieces;
      for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) positions.push_back(pos);
    }
    if (static_cast<int>(positions.size()) != n) std::abort();
    const std::string framework = dossier.folder + "/Pieces.xml", plain = dossier.folder + "/plain.xml";
    const Alternated result = Alternate(
        Rounds(), n,
        [&] {
          if (ExportPiecesToXml(positions, framework.c_str(), nullptr) != n) std::abort();
        },
        [&] { Plain(db, piece, ligne, comp, paiement, texte, plain); });
    sqlite3_close(db);
    std::printf("N=%d: export %.1f us per invoice, plain %.1f us, ratio %.2f (%.2f to %.2f)\n", n,
                result.framework * 1e6, result.plain * 1e6, result.ratio, result.low, result.high);
    if (result.ratio > 3) status = 1;
    if (first == 0) first = result.framework;
    else if (result.framework > first * 1.5) {
      std::printf("the time per invoice grows with the selection\n");
      status = 1;
    }
  }
  return status;
}

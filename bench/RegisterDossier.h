#pragma once
// The dossier of the register exchange's benchmarks: register 001 and N
// customers, each with its main invoicing contact, and N articles, one in
// four made of two others. BENCH_ROUNDS: the rounds (3 unless told).
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Composant.h"
#include "dict/Contacts.h"
#include "dict/IDCaisse.h"

namespace bench {

inline int Rounds() {
  const char* rounds = std::getenv("BENCH_ROUNDS");
  return rounds ? std::atoi(rounds) : 3;
}

inline void Text(uint8_t* r, const DFieldLayout& f, const Chaine& value) {
  value.CopyToBuffer(reinterpret_cast<char*>(r) + f.offset, f.width);
}

inline long Insert(GDataTable& t, const std::function<void(uint8_t*)>& fill) {
  t.InitBuffer();
  fill(static_cast<uint8_t*>(t.GetBuffer()));
  return t.Insert();
}

inline void Fill(int n) {
  GDataTable caisses(dict::IDCaisse::kTableId), clients(dict::Client::kTableId),
      contacts(dict::Contacts::kTableId), articles(dict::Article::kTableId), composants(dict::Composant::kTableId);
  if (!clients.StartTransaction()) std::abort();
  Insert(caisses, [](uint8_t* r) {
    r[dict::IDCaisse::IDCaisse.offset] = 1;
    Text(r, dict::IDCaisse::NumCaisse, "001");
    Text(r, dict::IDCaisse::Nom, "Caisse 1");
  });
  for (int i = 0; i < n; ++i) {
    Chaine code;
    code.Format("CLI%06d", i);
    if (Insert(clients, [&](uint8_t* r) {
          Text(r, dict::Client::Code, code);
          Text(r, dict::Client::Nom, Chaine("Boulangerie du Marché ") + code);
          Text(r, dict::Client::AdresseFacturation, "12 rue de la République");
          Text(r, dict::Client::CP, "69002");
          Text(r, dict::Client::Ville, "Lyon");
        }) < 0 ||
        Insert(contacts, [&](uint8_t* r) {
          r[dict::Contacts::TypeTiers.offset] = 0;
          Text(r, dict::Contacts::CodeTiers, code);
          r[dict::Contacts::PrincipalFacturation.offset] = 1;
        }) < 0)
      std::abort();
    Chaine article;
    article.Format("ART%07d", i);
    if (Insert(articles, [&](uint8_t* r) {
          Text(r, dict::Article::CodeArt, article);
          Text(r, dict::Article::Designation, Chaine("Article ") + article);
          r[dict::Article::TypeArt.offset] = i % 4 == 0 ? 1 : 0;
        }) < 0)
      std::abort();
    if (i % 4 == 0)
      for (int k = 1; k <= 2; ++k) {
        Chaine composant;
        composant.Format("ART%07d", (i + k) % n);
        if (Insert(composants, [&](uint8_t* r) {
              Text(r, dict::Composant::CodeCompose, article);
              Text(r, dict::Composant::CodeComposant, composant);
            }) < 0)
          std::abort();
      }
  }
  if (!clients.CloseTransaction()) std::abort();
}

}  // namespace bench

// Reopening the documents a document was made from, when that document
// goes away.
#include <algorithm>
#include <cstring>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"

namespace {

constexpr int kCleSources = 1;  // links by the document they went into
constexpr int kEtatsSource[] = {1671, 1677, CPiece::kEtatLivraisonPartielle, CPiece::kCloture};

uint8_t* Rec(const EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

void RouvrirEntete(uint8_t* h) {
  for (int offset : kEtatsSource) h[offset] = 0;
}

// Calls `traiter(source)` for each stored source document of the document
// `identite` (orders and quotes only with `ordresDevis`), locked,
// remembered in `positions` and its state bytes cleared, then writes and
// unlocks it. False when one could not be locked or written.
template <typename Traiter>
bool PourChaqueSource(CLiensPieces& liens, const uint8_t* identite, std::vector<long>& positions, bool ordresDevis,
                      Traiter&& traiter) {
  std::vector<std::vector<uint8_t>> sources;
  liens.SetKeyRange(kCleSources, identite, CPiece::kTailleIdentite, identite, CPiece::kTailleIdentite);
  for (long pos = liens.GetFirst(kCleSources); pos >= 0; pos = liens.GetNext())
    sources.emplace_back(Rec(liens) + CLiensPieces::kIdentite, Rec(liens) + CLiensPieces::kIdentite + CPiece::kTailleIdentite);
  liens.SetKeyRange(kCleSources, nullptr, 0, nullptr, 0);

  CPiece source;
  for (const auto& id : sources) {
    if (!ordresDevis && (id[0] == TypePiece::kCommandeClient || id[0] == TypePiece::kDevis)) continue;
    const long pos = source.GetEqual(0, id.data(), CPiece::kTailleIdentite);
    if (pos < 0) continue;
    if (source.Lock(pos, false) < 0) return false;
    positions.push_back(pos);
    RouvrirEntete(Rec(source));
    const bool ok = traiter(source) && source.Update(pos) >= 0;
    source.Unlock();
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool CPiece::RouvrirPiecesOrigine(CLiensPieces& liens, std::vector<long>& positions, std::vector<long>& faites) {
  TransactionPiece transaction(*this);
  ArticleStockTables t;
  const bool ok = PourChaqueSource(liens, Record(), positions, false, [&](CPiece& source) {
    CLigne& lignes = *source.GetLignes();
    source.SetKeyRangeLignes();
    std::vector<long> aRouvrir;
    for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext())
      if (Rec(lignes)[CLigne::kTypeLigne] == CLigne::kLigneArticle &&
          std::find(faites.begin(), faites.end(), pos) == faites.end())
        aRouvrir.push_back(pos);
    for (long pos : aRouvrir) {
      // The source line moves its stock again.
      if (lignes.RePos(pos) < 0 || source.EffetStockLigne(t, true, false) == EffetStock::echec) return false;
      uint8_t* l = Rec(lignes);
      RecordPut<double>(l, CLigne::kQteSoldee, 0);
      RecordPut<double>(l, CLigne::kQteLivree, 0);
      if (lignes.Update(pos) < 0) return false;
      faites.push_back(pos);
    }
    return true;
  });
  return ok && transaction.Valider();
}

bool CPiece::RouvrirLignesOrigine(CLiensPieces& liens, std::vector<long>& positions, bool commandes) {
  TransactionPiece transaction(*this);
  ArticleStockTables t;
  uint8_t* ligne = Rec(*m_lignes);
  const bool ok = PourChaqueSource(liens, Record(), positions, true, [&](CPiece& source) {
    CLigne& lignes = *source.GetLignes();
    const auto origine = RecordGet<int32_t>(ligne, CLigne::kIdLigneOrigine);
    const uint8_t* s = Rec(source);
    const uint8_t type = s[kTypePiece];
    if (origine != 0 && lignes.GetEqual(CLigne::kCleIdLigne, &origine, 4) >= 0 &&
        std::memcmp(Rec(lignes), s, kTailleIdentite) == 0) {
      uint8_t* o = Rec(lignes);
      if (o[CLigne::kTypeLigne] == CLigne::kLigneArticle && type != TypePiece::kBonLivraison &&
          type != TypePiece::kBonReception) {
        // The origin line moves again what this line had taken from it.
        const long pos = lignes.GetCurrent();
        const double quantite = RecordGet<double>(ligne, CLigne::kQuantite);
        const double livree = RecordGet<double>(o, CLigne::kQteLivree);
        RecordPut<double>(o, CLigne::kQteSoldee, quantite);
        RecordPut<double>(o, CLigne::kQteLivree, livree - quantite);
        if (source.EffetStockLigne(t, true, false) == EffetStock::echec || lignes.RePos(pos) < 0) return false;
        o = Rec(lignes);
        RecordPut<double>(o, CLigne::kQteLivree, quantite > livree ? 0 : livree - quantite);
      }
      RecordPut<double>(o, CLigne::kQteSoldee, 0);
      if (lignes.Update(lignes.GetCurrent()) < 0) return false;
      RecordPut<int32_t>(ligne, CLigne::kIdLigneOrigine, 0);
    }
    if (commandes && (type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur)) {
      source.SetKeyRangeLignes();
      bool livree = false;
      for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0 && !livree; pos = lignes.GetNext())
        livree = Rec(lignes)[CLigne::kTypeLigne] == CLigne::kLigneArticle &&
                 RecordGet<double>(Rec(lignes), CLigne::kQteLivree) != 0;
      if (livree) Rec(source)[kEtatLivraisonPartielle] = 1;
    }
    return true;
  });
  return ok && transaction.Valider();
}

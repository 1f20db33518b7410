#include "management/editor/CLivraisonPartielleDlg.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "management/editor/CArticlesRecus.h"
#include "management/editor/FactureDocOutils.h"

void CLivraisonPartielleDlg::PreRemplir() {
  if (!m_allocation) return;
  CLigneCommandePartielle& lignes = GetLignes();
  // The first line of each article, in line order: its position, article,
  // depot and what it waits for.
  std::vector<std::tuple<long, Chaine, Chaine, double>> premieres;
  std::vector<Chaine> codes;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    const Chaine code = facture::Texte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
    codes.push_back(code);
    premieres.emplace_back(p, code, facture::Texte(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot),
                           RecordGet<double>(l, CLigne::kQuantite) - RecordGet<double>(l, CLigne::kQteLivree));
  }
  CArticle articles;
  articles.SetReadLinks(false);
  for (const auto& [position, code, depot, reste] : premieres) {
    double quantite = reste;
    double* allouee = m_allocation->Lookup(code);
    if (allouee) {
      quantite = std::min(*allouee, reste);
    } else {
      char cle[CArticle::kCodeArtSize] = {};
      std::strncpy(cle, code.GetString(), sizeof cle - 1);
      const double stock = articles.GetEqual(0, cle, sizeof cle) >= 0 ? CArticlesRecus::Stock(articles, depot) : 0;
      quantite = std::min(quantite, stock);
    }
    if (quantite < 0) continue;
    Porter(position, quantite);
    if (allouee) {
      if (*allouee <= quantite) m_allocation->RemoveKey(code);
      else *allouee -= quantite;
    }
  }
}

void CLivraisonPartielleDlg::OnCancel() {
  if (m_allocation) *m_allocation = m_copie;
  CPartielleCommandeDlg::OnCancel();
}

#include "management/wizards/CAssemblage.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/LigneComp.h"
#include "ui/controls/CProgressDlg.h"

namespace {

constexpr unsigned kTestDisponibilite = 63810;  // "Test de disponibilité d'articles"
constexpr unsigned kAssemblageEnCours = 63811;  // "Assemblage en cours..."
constexpr unsigned kAssemblageNumeroRefuse = 63802;       // no number could be reserved
constexpr unsigned kAssemblageLigneRefusee = 63801;       // "... %s ..." the article whose line was refused
constexpr unsigned kEnteteRefusee = 63812;      // the document's header was refused

constexpr uint8_t kCompose = 1;

Chaine TexteAssemblage(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return texte;
}

Chaine CodeArticle(const uint8_t* a) { return ChampTexte(a, CArticle::kCodeArt, CArticle::kCodeArtSize); }

// The stock of the article in the buffer now: in the depot when the dossier
// has several.
double StockActuel(const CArticle& articles, const Chaine& depot) {
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  if (CDepot::IsMultiDepots() && !depot.IsEmpty()) return articles.GetStockDepot(depot);
  return RecordGet<double>(a, CArticle::kStockReel);
}

Chaine DepotDuRun(const Chaine& depot) {
  if (!depot.IsEmpty()) return depot;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? ChampTexte(societe, CSociete::kDepotDefaut, CDepot::kCodeSize) : Chaine();
}

// Visits the articles of the run: each position of `selection` whose
// record exists, or every record of the table's key range, in key order.
template <class F>
void Parcourir(CArticle& articles, const std::vector<long>* selection, F&& visiter) {
  if (selection) {
    for (long pos : *selection)
      if (articles.RePos(pos) >= 0 && !visiter()) return;
    return;
  }
  for (long pos = articles.GetFirst(); pos >= 0; pos = articles.GetNext())
    if (!visiter()) return;
}

}  // namespace

CAssemblage::CAssemblage(QWidget* parent) : m_parent(parent) {}
CAssemblage::~CAssemblage() = default;

long CAssemblage::InsererLigne(CLigne& lignes) { return lignes.Insert(); }

std::unique_ptr<CTQtemp> CAssemblage::TestDisponibilite(const Parametres& p, CArticle& articles,
                                                        const std::vector<long>* selection) {
  const Chaine depot = DepotDuRun(p.depot);
  auto manques = std::make_unique<CTQtemp>();
  CProgressClient progression(TexteAssemblage(kTestDisponibilite));
  progression.Create(m_parent);
  progression.ShowProgress(false, 0);
  CComposant composants;
  CArticle lus;
  const int decimales = EAppServices::CurrentDecimals().quantities;
  char texteDepot[CDepot::kCodeSize] = {};
  PutCode(texteDepot, depot, sizeof texteDepot);
  Parcourir(articles, selection, [&] {
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    if (a[CArticle::kTypeArt] != kCompose) return true;
    const Chaine code = CodeArticle(a);
    if (p.assemblage) {
      composants.SetRangeCompose(code);
      for (long c = composants.GetFirst(0); c >= 0; c = composants.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(composants.GetBuffer());
        if (lus.GetEqual(0, r + CComposant::kCodeComposant, CComposant::kCodeSize) < 0) continue;
        if (selection && lus.IsHorsStock(false)) continue;
        const double stock = StockActuel(lus, depot);
        const double parUnite = RecordGet<double>(r, CComposant::kQuantite);
        double besoin = parUnite * p.quantite;
        RoundToDecimals(besoin, decimales);
        if (stock < besoin || (parUnite == 0 && stock < p.quantite)) {
          const Chaine composant = CodeArticle(static_cast<const uint8_t*>(lus.GetBuffer()));
          manques->Cumulate(0, composant.GetString(), p.quantite, besoin, nullptr, nullptr, texteDepot);
        }
      }
    } else if (StockActuel(articles, depot) < p.quantite) {
      manques->Cumulate(0, code.GetString(), p.quantite, p.quantite, nullptr, nullptr, texteDepot);
    }
    progression.SetDetailText(code + " " + ChampTexte(a, CArticle::kDesignation, CArticle::kDesignationSize));
    return true;
  });
  progression.DestroyWindow();
  manques->SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (manques->GetFirst(0) < 0) return nullptr;
  return manques;
}

CAssemblage::Resultat CAssemblage::Lancer(const Parametres& p, CArticle& articles, const std::vector<long>* selection) {
  m_count = 0;
  m_ignores.clear();
  m_position = -1;
  m_erreur.Empty();
  const Chaine depot = DepotDuRun(p.depot);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const Chaine devise = societe ? ChampTexte(societe, CSociete::kCodeDevise, CPiece::kTailleCodeDevise) : Chaine();
  EDate date = p.date;
  if (!date.IsValid()) date.Today();
  Parametres run = p;
  run.date = date;

  CProgressClient progression(TexteAssemblage(kAssemblageEnCours));
  progression.Create(m_parent);
  const bool barre = !selection && p.barre;
  progression.ShowProgress(barre, barre ? static_cast<int32_t>(articles.GetNbDatas(true)) : 0);

  CPiece entetes;
  CLigne lignes;
  CLigneComp composants;
  CArticle stock;
  uint8_t identite[CPiece::kTailleIdentite] = {TypePiece::kOrdreFabrication};
  bool ok = entetes.StartTransaction();
  if (!ok) m_erreur = TexteAssemblage(kEnteteRefusee);
  int32_t compteur = 1;
  if (ok) {
    Parcourir(articles, selection, [&] {
      const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
      const Chaine code = CodeArticle(a);
      if (a[CArticle::kTypeArt] != kCompose) {
        // Only an explicit selection names what it leaves out.
        if (selection) m_ignores.push_back(code);
      } else {
        if (m_count == 0) {
          CSociete numeros;
          if (!numeros.GetNumeroPiece(m_parent, TypePiece::kOrdreFabrication, identite + CPiece::kPrefixePiece, true,
                                      false) ||
              RecordGet<int32_t>(identite, CPiece::kNumeroPiece) == 0) {
            m_erreur = TexteAssemblage(kAssemblageNumeroRefuse);
            ok = false;
            return false;
          }
        }
        // The record is copied: the stock moves read the article again.
        const std::vector<uint8_t> compose(a, a + dict::Article::kSize);
        if (!AssemblerArticle(run, compose.data(), identite, compteur, lignes, composants, stock, depot, devise)) {
          ok = false;
          return false;
        }
        ++m_count;
        progression.SetDetailText(code + " " + ChampTexte(a, CArticle::kDesignation, CArticle::kDesignationSize));
      }
      if (barre) progression.StepIt();
      return true;
    });
  }
  if (ok && m_count > 0) {
    entetes.SetCascade(false);
    entetes.InitBuffer();
    auto* e = static_cast<uint8_t*>(entetes.GetBuffer());
    std::memcpy(e, identite, CPiece::kTailleIdentite);
    RecordPut<EDate>(e, CPiece::kDatePiece, date);
    PutCode(reinterpret_cast<char*>(e + CPiece::kCodeDevise), devise, CPiece::kTailleCodeDevise);
    PutCode(reinterpret_cast<char*>(e + CPiece::kCodeDepot), depot, CPiece::kTailleCodeDepot);
    m_position = entetes.EnregistrerEntete();
    if (m_position < 0) {
      ok = false;
      m_erreur = TexteAssemblage(kEnteteRefusee);
    }
  }
  progression.DestroyWindow();
  if (!ok || !entetes.CloseTransaction()) {
    if (entetes.IsInTransaction()) entetes.AbortTransaction();
    m_count = 0;
    m_position = -1;
    if (m_erreur.IsEmpty()) m_erreur = TexteAssemblage(kEnteteRefusee);
    return Resultat::echec;
  }
  return m_count > 0 ? Resultat::fait : Resultat::aucun;
}

bool CAssemblage::AssemblerArticle(const Parametres& p, const uint8_t* compose, const uint8_t* identite,
                                   int32_t& compteur, CLigne& lignes, CLigneComp& composants, CArticle& stock,
                                   const Chaine& depot, const Chaine& devise) {
  const Chaine code = CodeArticle(compose);
  if (stock.GetEqual(0, compose + CArticle::kCodeArt, CArticle::kCodeArtSize) < 0) {
    m_erreur.FormatId(kAssemblageLigneRefusee, code);
    return false;
  }
  lignes.InitBuffer();
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  std::memcpy(l, identite, CPiece::kTailleIdentite);
  RecordPut<int32_t>(l, CLigne::kGroupe, compteur);
  RecordPut<double>(l, CLigne::kPosition, CLigne::kPositionFin);
  l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  PutCode(reinterpret_cast<char*>(l + CLigne::kCodeArticle), code, CLigne::kTailleCodeArticle);
  lignes.RechargerArticle(stock, TypePiece::kOrdreFabrication);
  RecordPut<EDate>(l, CLigne::kDatePiece, p.date);
  RecordPut<double>(l, CLigne::kQuantite, p.assemblage ? p.quantite : -p.quantite);
  PutCode(reinterpret_cast<char*>(l + CLigne::kCodeDepot), depot, CLigne::kTailleCodeDepot);
  PutCode(reinterpret_cast<char*>(l + CLigne::kLibelle), p.commentaire, 101);
  PutCode(reinterpret_cast<char*>(l + CLigne::kCodeDevise), devise, CLigne::kTailleCodeDevise);
  if (InsererLigne(lignes) < 0 || !stock.MAJStockLigne(l, true)) {
    m_erreur.FormatId(kAssemblageLigneRefusee, code);
    return false;
  }
  // The component lines under the line as it was stored.
  l = static_cast<uint8_t*>(lignes.GetBuffer());
  CComposant rangs;
  rangs.SetRangeCompose(code);
  int16_t indice = 0;
  for (long r = rangs.GetFirst(0); r >= 0; r = rangs.GetNext()) {
    ++indice;  // a row whose article is missing still takes its index
    const auto* c = static_cast<const uint8_t*>(rangs.GetBuffer());
    if (stock.GetEqual(0, c + CComposant::kCodeComposant, CComposant::kCodeSize) < 0) continue;
    const auto* a = static_cast<const uint8_t*>(stock.GetBuffer());
    composants.InitBuffer();
    auto* k = static_cast<uint8_t*>(composants.GetBuffer());
    std::memcpy(k, l, CLigneComp::kTailleCleLigne);
    RecordPut<int16_t>(k, CLigneComp::kNumComposant, indice);
    std::memcpy(k + CLigneComp::kCodeArticle, a + CArticle::kCodeArt,
                std::min<size_t>(CLigneComp::kTailleCodeArticle, CArticle::kCodeArtSize));
    std::memcpy(k + CLigneComp::kDesignation, a + CArticle::kDesignation,
                std::min<size_t>(CLigneComp::kTailleDesignation, CArticle::kDesignationSize));
    k[CLigneComp::kDesignation + CLigneComp::kTailleDesignation - 1] = 0;
    const double quantite = p.quantite * RecordGet<double>(c, CComposant::kQuantite);
    RecordPut<double>(k, CLigneComp::kQuantite, p.assemblage ? -quantite : quantite);
    RecordPut<EDate>(k, CLigneComp::kDatePiece, p.date);
    RecordPut<double>(k, CLigneComp::kPxRevient, stock.GetPxValorisation());
    PutCode(reinterpret_cast<char*>(k + dict::LigneComp::Comment.offset), p.commentaire, dict::LigneComp::Comment.width);
    PutCode(reinterpret_cast<char*>(k + CLigneComp::kCodeDepot), depot, CLigneComp::kTailleCodeDepot);
    PutCode(reinterpret_cast<char*>(k + CLigneComp::kCodeDevise), devise, CLigneComp::kTailleCodeDevise);
    RecordPut<float>(k, CLigneComp::kPoidsUnite, RecordGet<float>(a, CArticle::kPoidsNet));
    k[CLigneComp::kUnitePoids] = a[CArticle::kUnitePoids];
    const uint8_t genre = a[CArticle::kTypeArt];
    if (composants.Insert() < 0 ||
        !stock.MAJStockLigneComp(k, RecordGet<double>(k, CLigneComp::kQuantite), genre, true)) {
      m_erreur.FormatId(kAssemblageLigneRefusee, ChampTexte(a, CArticle::kCodeArt, CArticle::kCodeArtSize));
      return false;
    }
  }
  ++compteur;
  return true;
}

#include "business/catalogue/CStatGroupe.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/GTableClasses.h"
#include "dict/Famille.h"

TRALON_TABLE_CLASS(CStatArtMaster);
TRALON_TABLE_CLASS(CStatCollection);
TRALON_TABLE_CLASS(CStatFamArt);

namespace {

namespace M = dict::StatArtMaster;
namespace Co = dict::StatCollection;
namespace F = dict::StatFamArt;
// The families lie as in the article statistics, from the entries.
constexpr int kEntreesM = M::FamillesChiffre.offset;
static_assert(M::Sorties.offset == kEntreesM + 192 && M::QteInventaire.offset == kEntreesM + 1344 &&
              M::MargeCaisse.offset == kEntreesM + 1744);
static_assert(Co::Sorties.offset == Co::Entrees.offset + 192 && Co::QteInventaire.offset == Co::Entrees.offset + 1344 &&
              Co::MargeCaisse.offset == Co::Entrees.offset + 1744);
static_assert(F::Sorties.offset == F::Entrees.offset + 192 && F::QteInventaire.offset == F::Entrees.offset + 1344 &&
              F::MargeCaisse.offset == F::Entrees.offset + 1744);

enum : uint8_t {
  gInventaire = 9, gCdeFourn = 10, gReception = 11, gFactureFourn = 12, gEntree = 13, gCdeClient = 21,
  gLivraison = 22, gFacture = 23, gTicket = 24, gSortie = 25
};
enum Condition : unsigned {
  cApres = 1,                 // dated after the article's inventory in the depot
  cPaquet = 2,                // a component: of a line of a package kind only
  cLigneSeule = 4,            // a line, not a component
  cComposantSeul = 8,         // a component only
  cHorsStockFamille = 16,     // not for a family marked out of stock
  cHorsStockComposant = 32,   // the same, for a component only
  cAutreAnnee = 64            // booked in the record of its own year
};
struct RegleGroupe {
  uint8_t type;
  CStatGroupe::Famille famille;
  uint8_t date;  // 0 the stock date, 1 the document date
  unsigned conditions;
};
using G = CStatGroupe;
constexpr uint8_t St = 0, Doc = 1;

constexpr RegleGroupe kGenerique[] = {
    {gInventaire, G::famInventaire, St, cLigneSeule},
    {gCdeFourn, G::famCommandesFourn, Doc, cLigneSeule | cAutreAnnee},
    {gReception, G::famEntrees, St, cApres | cLigneSeule},
    {gFactureFourn, G::famEntrees, St, cApres | cLigneSeule},
    {gFactureFourn, G::famFacturesFourn, Doc, cLigneSeule | cAutreAnnee},
    {gEntree, G::famEntrees, St, cApres | cLigneSeule},
    {gCdeClient, G::famCommandesClient, Doc, cPaquet | cAutreAnnee},
    {gLivraison, G::famSorties, St, cApres | cPaquet},
    {gFacture, G::famSorties, St, cApres | cPaquet},
    {gFacture, G::famVentes, Doc, cAutreAnnee},
    {gFacture, G::famMarges, Doc, cAutreAnnee},
    {gTicket, G::famSorties, St, cApres | cPaquet},
    {gTicket, G::famVentes, Doc, cAutreAnnee},
    {gTicket, G::famVentesCaisse, Doc, cAutreAnnee},
    {gTicket, G::famMargesCaisse, Doc, cAutreAnnee},
    {gTicket, G::famMarges, Doc, cAutreAnnee},
    {gSortie, G::famSorties, St, cApres},
};
constexpr RegleGroupe kCollection[] = {
    {gInventaire, G::famInventaire, Doc, cLigneSeule},
    {gCdeFourn, G::famCommandesFourn, Doc, cLigneSeule},
    {gReception, G::famEntrees, Doc, cApres | cLigneSeule},
    {gFactureFourn, G::famEntrees, Doc, cApres | cLigneSeule},
    {gFactureFourn, G::famFacturesFourn, Doc, cLigneSeule},
    {gEntree, G::famEntrees, Doc, cApres | cLigneSeule},
    {gCdeClient, G::famCommandesClient, Doc, cPaquet},
    {gLivraison, G::famSorties, Doc, cApres | cLigneSeule},
    {gLivraison, G::famSorties, St, cApres | cPaquet | cComposantSeul},
    {gFacture, G::famSorties, Doc, cApres | cLigneSeule},
    {gFacture, G::famSorties, St, cApres | cPaquet | cComposantSeul},
    {gFacture, G::famVentes, Doc, 0},
    {gFacture, G::famMarges, Doc, 0},
    {gTicket, G::famSorties, Doc, cApres | cLigneSeule},
    {gTicket, G::famSorties, St, cApres | cPaquet | cComposantSeul},
    {gTicket, G::famVentes, Doc, 0},
    {gTicket, G::famMarges, Doc, 0},
    {gTicket, G::famVentesCaisse, Doc, 0},
    {gTicket, G::famMargesCaisse, Doc, 0},
    {gSortie, G::famSorties, Doc, cApres | cLigneSeule},
    {gSortie, G::famSorties, St, cApres | cComposantSeul},
};
constexpr RegleGroupe kFamille[] = {
    {gInventaire, G::famInventaire, St, cLigneSeule | cHorsStockFamille},
    {gCdeFourn, G::famCommandesFourn, Doc, cLigneSeule | cAutreAnnee},
    {gReception, G::famEntrees, St, cApres | cLigneSeule},
    {gFactureFourn, G::famEntrees, St, cApres | cLigneSeule | cHorsStockFamille},
    {gFactureFourn, G::famFacturesFourn, Doc, cLigneSeule | cAutreAnnee},
    {gEntree, G::famEntrees, St, cApres | cLigneSeule | cHorsStockFamille},
    {gCdeClient, G::famCommandesClient, Doc, cPaquet | cAutreAnnee},
    {gLivraison, G::famSorties, St, cApres | cPaquet},
    {gFacture, G::famSorties, St, cApres | cPaquet},
    {gFacture, G::famVentes, Doc, cAutreAnnee},
    {gFacture, G::famMarges, Doc, cAutreAnnee},
    {gTicket, G::famSorties, St, cApres | cPaquet},
    {gTicket, G::famVentes, Doc, cAutreAnnee},
    {gTicket, G::famMarges, Doc, cAutreAnnee},
    {gTicket, G::famVentesCaisse, Doc, cAutreAnnee},
    {gTicket, G::famMargesCaisse, Doc, cAutreAnnee},
    {gSortie, G::famSorties, St, cApres | cHorsStockComposant},
};

template <size_t N>
void Planifier(const RegleGroupe (&regles)[N], const G::Passage& p, bool horsStock, bool autreAnnee, G::Plan& plan) {
  const bool paquet = p.genreComposant == 2 || p.genreComposant == 3;
  for (const RegleGroupe& r : regles) {
    if (r.type != p.type) continue;
    const unsigned c = r.conditions;
    if ((c & cApres && !p.posterieur) || (c & cHorsStockFamille && horsStock)) continue;
    if (p.composant ? (c & cLigneSeule) || (c & cPaquet && !paquet) || (c & cHorsStockComposant && horsStock)
                    : (c & cComposantSeul) != 0)
      continue;
    plan.ecritures[plan.nombre++] = G::Ecriture{r.famille, r.date, autreAnnee && (c & cAutreAnnee) != 0};
  }
}

}  // namespace

CStatGroupe::CStatGroupe(int id, Regle regle, const DFieldLayout& code, const DFieldLayout& depot,
                         const DFieldLayout& annee, int tailleStockee, int entrees, int ttc)
    : CStatAnnee(id, code, depot, annee, tailleStockee, entrees, ttc), m_regle(regle) {}

CStatArtMaster::CStatArtMaster()
    : CStatGroupe(M::kTableId, regleGenerique, M::CodeArtMaster, M::CodeDepot, M::Annee,
                  M::TaxeTTCMontantVentes.End(), M::FamillesChiffre.offset, M::TaxeTTCMontantVentes.offset) {}

CStatCollection::CStatCollection()
    : CStatGroupe(Co::kTableId, regleCollection, Co::Code, Co::CodeDepot, Co::Annee, Co::Entrees2.offset,
                  Co::Entrees.offset, -1) {}

CStatFamArt::CStatFamArt()
    : CStatGroupe(F::kTableId, regleFamille, F::Code, F::CodeDepot, F::Annee, F::TaxeTTCMontantVentes.End(),
                  F::Entrees.offset, F::TaxeTTCMontantVentes.offset) {}

bool CStatGroupe::HorsStockFamille(const Chaine& code) {
  GDataTable familles(dict::Famille::kTableId);
  uint8_t cle[dict::Famille::Code.width] = {};
  RecordPutText(cle, 0, sizeof cle, code.GetString());
  if (familles.GetEqual(0, cle, sizeof cle) < 0) return false;
  return static_cast<const uint8_t*>(familles.GetBuffer())[dict::Famille::HorsStock.offset] != 0;
}

bool CStatGroupe::SeekStat(const Chaine& code, const Chaine& depot, int annee, bool create) {
  m_code = code;
  m_depotPositionne = depot;
  if (code.IsEmpty()) {
    SeekAnnee(code, depot, 0, false);  // positions nothing
    return false;
  }
  if (m_regle == regleFamille) m_horsStock = HorsStockFamille(code);
  return SeekAnnee(code, depot, annee, create);
}

CStatGroupe::Plan CStatGroupe::PlanStat(Regle regle, const Passage& p, bool horsStock) {
  Plan plan;
  switch (regle) {
    // The generic article's components stay in the year of their record.
    case regleGenerique: Planifier(kGenerique, p, false, !p.composant, plan); break;
    case regleCollection: Planifier(kCollection, p, false, false, plan); break;
    case regleFamille: Planifier(kFamille, p, horsStock, true, plan); break;
  }
  return plan;
}

void CStatGroupe::Appliquer(uint8_t famille, int mois, const Passage& p) {
  const bool a = p.ajout;
  switch (famille) {
    case famEntrees: MajEntrees(mois, p.quantite, p.valeur, a); break;
    case famSorties: MajSorties(mois, p.quantite, p.valeur, a); break;
    case famFacturesFourn: MajFacturesFourn(mois, p.quantite, p.valeur, a); break;
    case famVentes: MajVentes(mois, p.quantite, p.montantVentes, p.valeur, a); break;
    case famCommandesClient: MajCommandesClient(mois, p.quantite, p.valeur, a); break;
    case famCommandesFourn: MajCommandesFourn(mois, p.quantite, p.valeur, a); break;
    case famVentesCaisse: MajVentesCaisse(mois, p.quantite, p.valeur, a); break;
    case famMarges: MajMarges(mois, p.net, p.ttc, p.marge, a); break;
    case famMargesCaisse: MajMargesCaisse(mois, p.net, p.marge, a); break;
    // A group's inventory is the sum of its articles' counts.
    case famInventaire: AjouterInventaire(p.quantite, p.valeur, a); break;
    default: break;
  }
}

bool CStatGroupe::MajStat(const Passage& p) {
  if (GetPositionStat() < 0) return true;
  const Plan plan = PlanStat(m_regle, p, m_horsStock);
  bool verrouille = false;
  for (int k = 0; k < plan.nombre; ++k) {
    const Ecriture& e = plan.ecritures[k];
    const int mois = p.mois[e.date];
    if (mois < 1 || mois > kMois) continue;
    if (e.autreAnnee && p.annee[e.date] != GetAnneeStat()) {
      if (verrouille && UpdateStat() < 0) return false;
      verrouille = false;
      if (!SeekAnnee(m_code, m_depotPositionne, p.annee[e.date], true)) return false;
    }
    if (!verrouille && !VerrouillerStat()) return false;
    verrouille = true;
    Appliquer(e.famille, mois, p);
  }
  return !verrouille || UpdateStat() >= 0;
}

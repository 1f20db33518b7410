#include "management/maintenance/copy/CopieCasesFichiers.h"

namespace {

struct CopieCaseDef {
  unsigned id;
  CopieEntier option;
};

constexpr CopieCaseDef kCopieCases[CopieCasesFichiers::kNbCases] = {
    {25730, bArticles},       {25741, bUnites},          {25538, bFournisseurs},   {25732, bBanques},
    {25733, bCommerciaux},    {25737, bFraisPort},       {25728, bClients},        {25734, bFamillesArticles},
    {25731, bModesReglement}, {25742, bLocalisations},   {25735, bFamillesClients}, {25738, bTauxTVA},
    {25745, bCodesPostaux},   {25743, bFamillesFourn},   {25736, bTextes},         {25740, bCodesRemises},
    {25921, bFiltres},        {25723, bPreferences},     {25290, bCodesAffaires},  {26484, bLibellesObjets},
    {27288, bPromotions},     {26053, bTablesDEB},       {26690, bFidelite},       {26585, bGrillesTarifs},
    {26384, bContactsAutres}, {27540, bCollections},     {26540, bClassification}, {27578, bDepots},
    {26697, bAbonnements},    {27476, bGammes},          {27573, bBaremesDEEE}};

using CopieCC = CopieCasesFichiers;

// The boxes that the price grids bring.
constexpr CopieCC::Case kCopieCasesGrilles[] = {CopieCC::caseFamillesArticles, CopieCC::caseArticles,    CopieCC::caseCodesRemises,
                                           CopieCC::caseUnites,           CopieCC::caseTauxTVA,     CopieCC::caseFournisseurs,
                                           CopieCC::casePromotions,       CopieCC::caseLocalisations, CopieCC::caseCollections,
                                           CopieCC::caseGammes,           CopieCC::caseDepots};

// "Sélectionner tout": the boxes after the price grids, in their order.
constexpr CopieCC::Case kCopieOrdreTout[] = {
    CopieCC::caseAbonnements,   CopieCC::caseTextes,         CopieCC::caseCodesPostaux,  CopieCC::caseFamillesClients,
    CopieCC::caseFamillesArticles, CopieCC::caseCommerciaux, CopieCC::caseClients,       CopieCC::caseBanques,
    CopieCC::caseFiltres,       CopieCC::caseArticles,       CopieCC::casePreferences,   CopieCC::caseTauxTVA,
    CopieCC::caseCodesRemises,  CopieCC::caseUnites,         CopieCC::caseFraisPort,     CopieCC::caseCodesAffaires,
    CopieCC::caseLibellesObjets, CopieCC::caseContactsAutres, CopieCC::caseCollections,  CopieCC::caseGammes,
    CopieCC::caseDepots,        CopieCC::caseModesReglement, CopieCC::caseFournisseurs,  CopieCC::caseFamillesFourn,
    CopieCC::caseLocalisations, CopieCC::casePromotions,     CopieCC::caseClassification, CopieCC::caseTablesDEB,
    CopieCC::caseFidelite,      CopieCC::caseBaremesDEEE};
static_assert(sizeof kCopieOrdreTout / sizeof kCopieOrdreTout[0] == CopieCC::kNbCases - 1);

bool CopieAvecPieces(const CopieDossierOptions& o) { return o[bPiecesVentes] || o[bPiecesAchats] || o[bPiecesStock]; }

}  // namespace

unsigned CopieCasesFichiers::IdControle(Case c) { return kCopieCases[c].id; }
CopieEntier CopieCasesFichiers::Option(Case c) { return kCopieCases[c].option; }

void CopieCasesFichiers::SetEtat(Case c, bool coche, bool actif) { m_etats[c] = {coche, actif}; }

void CopieCasesFichiers::Forcer(Case c) { m_etats[c] = {true, false}; }
void CopieCasesFichiers::Liberer(Case c) { m_etats[c].actif = true; }

void CopieCasesFichiers::Regle(bool forcer, std::initializer_list<Case> cases) {
  for (Case c : cases) forcer ? Forcer(c) : Liberer(c);
}

void CopieCasesFichiers::Activer(const CopieDossierOptions& o) {
  const bool ventes = o[bPiecesVentes] != 0, achats = o[bPiecesAchats] != 0;
  const bool pieces = CopieAvecPieces(o);
  const bool paiements = o[bPaiementsCli] || o[bPaiementsFrn];
  // In this order: a later rule that frees a box wins over an earlier one.
  const bool regle1 = ventes || o[bPaiementsCli];
  Regle(regle1, {caseFamillesClients, caseClients});
  Regle(ventes && o[bTickets], {caseFidelite, caseAbonnements});
  Regle(o[bClients] != 0, {caseClassification});
  if (!regle1) Regle(o[bRelationClient] != 0, {caseClients, caseFamillesClients});
  Regle(o[bRelationClient] != 0, {caseCodesAffaires, caseLibellesObjets});
  Regle(o[bDEB] != 0, {caseTablesDEB});
  Regle(achats || o[bPaiementsFrn], {caseFamillesFourn, caseFournisseurs});
  Regle(pieces, {caseFamillesArticles, caseArticles, caseCodesRemises, caseUnites, caseTauxTVA, caseFournisseurs,
                 casePromotions, caseLocalisations});
  Regle(ventes || achats || paiements, {caseModesReglement});
  Regle(pieces, {caseCollections, caseDepots});
  Regle(pieces, {caseGammes});
  Regle(ventes || achats || paiements, {caseBanques});
  Regle(pieces || paiements, {caseCommerciaux, caseFraisPort});
  Complet();
}

void CopieCasesFichiers::ClicArticles() {
  if (m_etats[caseArticles].coche)
    Forcer(caseDepots);
  else
    Liberer(caseDepots);
}

void CopieCasesFichiers::ClicGrillesTarifs(const CopieDossierOptions& o) {
  const bool coche = m_etats[caseGrillesTarifs].coche;
  if (coche)
    for (Case c : kCopieCasesGrilles) m_etats[c].coche = true;
  // Documents force these boxes already: the grids then leave them so.
  if (!CopieAvecPieces(o))
    for (Case c : kCopieCasesGrilles) m_etats[c].actif = !coche;
}

void CopieCasesFichiers::Clic(Case c, const CopieDossierOptions& o) {
  switch (c) {
    case caseArticles:
      ClicArticles();
      break;
    case caseClients:
      m_etats[caseClients].coche ? Forcer(caseClassification) : Liberer(caseClassification);
      break;
    case caseAbonnements:
      // The subscriptions bring the articles, which bring the depots.
      Complet();
      ClicArticles();
      break;
    case caseGrillesTarifs:
      ClicGrillesTarifs(o);
      break;
    default:
      break;
  }
  Complet();
}

void CopieCasesFichiers::SelectionnerTout(const CopieDossierOptions& o) {
  const bool cocher = !m_toutSelectionne;
  if (m_etats[caseGrillesTarifs].actif) {
    m_etats[caseGrillesTarifs].coche = cocher;
    ClicGrillesTarifs(o);
  }
  for (Case c : kCopieOrdreTout)
    if (m_etats[c].actif) m_etats[c].coche = cocher;
  m_toutSelectionne = cocher;
  Complet();
}

bool CopieCasesFichiers::Complet() {
  if (m_etats[caseAbonnements].coche) m_etats[caseArticles].coche = true;
  for (const Etat& e : m_etats)
    if (e.coche) return true;
  return false;
}

void CopieCasesFichiers::Stocker(CopieDossierOptions& o) const {
  for (int c = 0; c < kNbCases; ++c) o[kCopieCases[c].option] = m_etats[c].coche ? 1 : 0;
}

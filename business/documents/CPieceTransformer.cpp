// Creating a document from another: a duplicate, a transfer into the next
// kind (an order carrying forward only what is left to deliver), a credit
// note with reversed signs, or one step of a regrouping.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "dict/PieceTxt.h"
#include "dict/Societe.h"

using Reglements::Texte;

namespace {

// Company record.
constexpr int kSocieteTexteReference1 = dict::Societe::Libelle2.offset;
constexpr int kSocieteTexteReference2 = dict::Societe::Libelle3.offset;
constexpr int kTailleTexteReference = dict::Societe::Libelle2.width;
constexpr int kSocieteReferenceTitre = dict::Societe::Option3.offset;
constexpr int kSocieteReferenceDate = dict::Societe::Option4.offset;
constexpr int kSocieteValiditeDevis = dict::Societe::ValiditeDevisJours.offset;  // days
constexpr int kSocieteValiderFactures = dict::Societe::LivraisonOuRegroupementTransfert.offset;
// Party records.
constexpr int kTiersDepot = dict::Client::CodeDepot.offset;
// Header.
constexpr int kDateValidite = dict::Piece::DateFollow.offset;
constexpr int kTailleEtatsDevis = 34;
// Line.
constexpr int kLigneOctetCopie = dict::Ligne::EffacePieceAutreLigne.offset;
// Component line: the area cleared in a copy.
constexpr int kCompZoneCopie = dict::LigneComp::QteCommandee.offset;
constexpr int kCompTailleZoneCopie = 24;

double DPieceTransformer(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void DPieceTransformer(uint8_t* r, int offset, double v) { RecordPut<double>(r, offset, v); }
void Negatif(uint8_t* r, int offset) { DPieceTransformer(r, offset, -DPieceTransformer(r, offset)); }

bool IsCommande(uint8_t type) {
  return type == TypePiece::kCommandeFournisseur || type == TypePiece::kCommandeClient;
}

Chaine DepotApplication() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? Texte(societe, CSociete::kDepotDefaut, CPiece::kTailleCodeDepot) : Chaine();
}

// The rate of currency `code` at `date`; 0 when it is unknown.
double TauxDevise(CDevises& devises, const Chaine& code, const EDate& date) {
  devises.SetReadLinks(false);
  char cle[CPiece::kTailleCodeDevise] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (devises.GetEqual(0, cle, sizeof cle) < 0) return 0;
  return devises.GetTauxADate(date);
}

// Whether the source's `Cloture` takes the mode when it becomes `cible`.
bool ClotureSource(uint8_t source, uint8_t cible) {
  using namespace TypePiece;
  switch (source) {
    case kBonReception: return cible == kFactureFournisseur;
    case kDevis: return cible == kCommandeClient || cible == kBonLivraison || cible == kFacture;
    case kBonLivraison: return cible == kFacture;
    case kCommandeClient: return cible == kBonLivraison || cible == kFacture;
    case kCommandeFournisseur: return true;
    default: return false;
  }
}

void AjouterArticle(std::vector<Chaine>* articles, const Chaine& code) {
  if (!articles || code.IsEmpty()) return;
  const auto it = std::lower_bound(articles->begin(), articles->end(), code,
                                   [](const Chaine& a, const Chaine& b) { return a.Compare(b) < 0; });
  if (it == articles->end() || it->Compare(code) != 0) articles->insert(it, code);
}

// Whether the document at `position` of `table`'s file is stored as
// `record` but for what a save stamps on it (its time, user and version):
// writing it again would change nothing else.
bool PieceStockeeSansChangement(const EDataTable& table, long position, const uint8_t* record) {
  EDataTable stockees(dict::Piece::kTableId, table.GetSchema());
  stockees.SetReadLinks(false);
  if (position < 0 || stockees.RePos(position) < 0) return false;
  const auto* r = static_cast<const uint8_t*>(stockees.GetBuffer());
  int debut = 0;
  for (const auto& [offset, taille] : {std::pair{dict::Piece::HeureModif.offset, dict::Piece::HeureModif.width},
                                       std::pair{dict::Piece::CodeUtilisateur.offset, dict::Piece::CodeUtilisateur.width},
                                       std::pair{dict::Piece::Version.offset, dict::Piece::Version.width}, std::pair{dict::Piece::kSize, 0}}) {
    if (offset < debut) return false;
    if (std::memcmp(r + debut, record + debut, offset - debut) != 0) return false;
    debut = offset + taille;
  }
  return true;
}

}  // namespace

bool CPiece::PreparerCopie(CopiePiece& c) {
  if (!c.cible) return false;
  CPiece& cible = *c.cible;
  uint8_t* s = Record();
  uint8_t* t = cible.Record();
  const uint8_t typeSource = s[kTypePiece], typeCible = t[kTypePiece];
  const bool copie = c.mode == 0;
  const bool client = !TypePiece::IsAchat(typeCible);
  const EDate dateCible = RecordGet<EDate>(t, kDatePiece);
  c.posSource = GetCurrent();
  c.reglementsDeplaces = false;

  // The party: another one gives all its data, the same one its terms.
  const Chaine codeTiers = Texte(t, kCodeTiers, kTailleCodeTiers);
  const bool tiersChange = c.changerTiers && codeTiers != Texte(s, kCodeTiers, kTailleCodeTiers);
  EDataTable& tiers = m_tiersCopie.Get().De(client);
  char cleTiers[kTailleCodeTiers] = {};
  std::memcpy(cleTiers, t + kCodeTiers, kTailleCodeTiers - 1);
  const bool tiersLu = tiers.GetEqual(0, cleTiers, kTailleCodeTiers) >= 0;
  const auto* fiche = static_cast<const uint8_t*>(tiers.GetBuffer());
  if (tiersChange) {
    if (!tiersLu) return false;
    if (client)
      cible.InitTiersClient(fiche);
    else
      cible.InitTiersFourn(fiche);
    if (s[kCodeFraisPort] && !t[kCodeFraisPort] && DPieceTransformer(t, kFraisPortHT) != 0)
      std::memcpy(t + kCodeFraisPort, s + kCodeFraisPort, kTailleCodeFraisPort);
  } else {
    std::memset(t + kCodeReglement, 0, kTailleCodeReglement);
    char precedent[kTailleCodeReglement];
    std::memcpy(precedent, t + kCodeReglementTicket, kTailleCodeReglement);
    std::memset(t + kCodeReglementTicket, 0, kTailleCodeReglement);
    if (tiersLu)
      std::memcpy(t + kCodeReglementTicket, fiche + (client ? BlocsTiers::kClientCodeReglement : BlocsTiers::kFournCodeReglement),
                  kTailleCodeReglement - 1);
    if (std::memcmp(precedent, t + kCodeReglementTicket, kTailleCodeReglement) != 0)
      std::memcpy(t + kCodeReglementDefaut, precedent, kTailleCodeReglement);
    cible.InitConditionsReglement(true);
    std::memcpy(t + kCodeReglementTicket, t + kCodeReglementDefaut, kTailleCodeReglement);
  }

  // Delivery date and depot of the target.
  EDate livraison = c.dateCible ? dateCible : RecordGet<EDate>(s, kDateLivraison);
  if (c.dateCible && c.ajouterDelai) livraison = livraison + RecordGet<int16_t>(s, kDelaiLivraison);
  RecordPut<EDate>(t, kDateLivraison, livraison);
  if (!c.depotTiers) {
    std::memcpy(t + kCodeDepot, s + kCodeDepot, kTailleCodeDepot);
  } else {
    if (!tiersLu) return false;
    Chaine depot = Texte(fiche, kTiersDepot, kTailleCodeDepot);
    if (depot.IsEmpty()) depot = DepotApplication();
    Reglements::Ecrire(t, kCodeDepot, kTailleCodeDepot, depot);
  }

  // Stock check and numbering, never in a simulation.
  if (!c.simulation) {
    const bool sansControle = TypePiece::IsAchat(typeSource) || TypePiece::IsAchat(typeCible) ||
                              typeCible == TypePiece::kDevis || c.mode == 2 ||
                              (typeSource == TypePiece::kBonLivraison && typeCible == TypePiece::kFacture);
    if (!sansControle && !VerifierStockTransfert(true, c.inverser, c.progression, c.parent)) return false;
    if (c.numeroter) {
      auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
      if (!societe || !societe->NumeroterPiece(c.parent, &cible, c.contexte, false)) return false;
    }
  }

  const Chaine deviseSource = Texte(s, kCodeDevise, kTailleCodeDevise);
  if (const double taux = TauxDevise(m_devisesLues.Get(), deviseSource, dateCible); taux != 0) DPieceTransformer(t, kTauxDevise, taux);

  SetKeyRangeLignes();
  const bool tarifChange = t[kNumTarif] != s[kNumTarif];
  if (tarifChange || c.inverser) cible.InitTotaux();
  DPieceTransformer(t, kTotalMarge, 0);
  if (tiersChange || s[kCloture] || s[kEtatLivraisonPartielle]) DPieceTransformer(t, kMontantDeduit, 0);

  c.transaction = !IsInTransaction();
  if (c.transaction && !StartTransaction()) return false;
  // The article tables are kept from one copy to the next; a failure
  // gives them up, so that nothing they were left in carries over.
  auto abandon = [&] {
    if (c.transaction) AbortTransaction();
    c.transaction = false;
    m_articlesCopie.Oublier();
    m_tablesStock.Oublier();
    m_devisesLues.Oublier();
    return false;
  };

  const bool tvaCible = typeCible == TypePiece::kTicketCaisse
                            ? t[kTVAPortTicket] != 0
                            : t[kRegimeTaxe] == 0 || (t[kRegimeTaxe] == 1 && t[kNumTVAIntra] == 0);
  const Chaine depotApplication = DepotApplication();
  CLigne& source = *m_lignes;
  cible.SetKeyRangeLignes();
  CLigne& lignes = *cible.m_lignes;
  CLigneComp& composants = *cible.m_lignesComp;
  CArticle& articles = m_articlesCopie.Get();
  articles.SetReadLinks(false);
  ArticleStockTables& stocks = m_tablesStock.Get();
  int32_t compteur = c.dernierGroupe;
  const bool depuisCommande = !copie && IsCommande(typeSource) && typeCible != TypePiece::kDevis;
  const bool partiel = depuisCommande && c.quantitesALivrer;
  const int decimalesQte = EAppServices::CurrentDecimals().quantities;
  bool toutLivre = true;
  // Each source of a transfer starts with a line naming it.
  bool reference = !copie && c.ligneReference;
  // The order line's components take as delivered their quantity to
  // deliver (a partial delivery) or everything they still had.
  auto livrerComposants = [&](const uint8_t* ligne) {
    std::vector<long> positions;
    for (long p = m_lignesComp->GetFirstComposant(ligne); p >= 0; p = m_lignesComp->GetNext()) positions.push_back(p);
    for (const long p : positions) {
      if (m_lignesComp->Lock(p, true) < 0 || m_lignesComp->RePos(p) < 0) return false;
      auto* k = static_cast<uint8_t*>(m_lignesComp->GetBuffer());
      const double livree = DPieceTransformer(k, CLigneComp::kQteLivree);
      DPieceTransformer(k, CLigneComp::kQteLivree, livree + (partiel ? DPieceTransformer(k, CLigneComp::kQteSoldee) : DPieceTransformer(k, CLigneComp::kQuantite) - livree));
      DPieceTransformer(k, CLigneComp::kQteSoldee, 0);
      const bool ecrit = m_lignesComp->Update(p) >= 0;
      m_lignesComp->Unlock();
      if (!ecrit) return false;
    }
    return true;
  };

  for (long pos = source.GetFirst(CLigne::kCleLigne); pos >= 0; pos = source.GetNext()) {
    uint8_t* ls = static_cast<uint8_t*>(source.GetBuffer());
    const Chaine designation = Texte(ls, CLigne::kDesignation, CLigne::kTailleDesignation);
    if (c.progression) c.progression->Ajouter(designation);

    if (reference) {
      reference = false;
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      Chaine reference;
      if (societe) {
        reference = Texte(societe, kSocieteTexteReference1, kTailleTexteReference);
        if (societe[kSocieteReferenceTitre]) reference += GetTitrePiece(false) + " ";
        reference += Texte(societe, kSocieteTexteReference2, kTailleTexteReference);
        if (societe[kSocieteReferenceDate]) reference += RecordGet<EDate>(s, kDatePiece).DateToString();
      }
      lignes.InitBuffer();
      uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, t, kTailleIdentite);
      RecordPut<int32_t>(l, CLigne::kGroupe, ++compteur);
      DPieceTransformer(l, CLigne::kPosition, CLigne::kPositionFin);
      l[CLigne::kTypeLigne] = CLigne::kLigneTexte;
      Reglements::Ecrire(l, CLigne::kDesignation, CLigne::kTailleDesignation, reference);
      std::memcpy(l + CLigne::kCodeDevise, s + kCodeDevise, CLigne::kTailleCodeDevise);
      std::memcpy(l + CLigne::kCodeDepot, s + kCodeDepot, CLigne::kTailleCodeDepot);
      lignes.SetDescription({});
      if (lignes.Insert() < 0) return abandon();
    }

    lignes.InitBuffer();
    uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
    CLigne::CopierDonnees(l, ls);
    double aLivrer = 0;
    bool sansQuantiteGardee = false;
    const bool article = l[CLigne::kTypeLigne] == CLigne::kLigneArticle;
    if (c.changerTiers && !tvaCible) {
      l[CLigne::kCodeTVA] = 0;
      l[CLigne::kCodeTPF] = 0;
      lignes.RAZEcoTaxes();
    }
    std::memcpy(l, t, kTailleIdentite);
    l[kLigneOctetCopie] = 0;
    RecordPut<EDate>(l, CLigne::kDatePiece, dateCible);
    EDate livraisonLigne = copie || c.dateCible ? dateCible : RecordGet<EDate>(ls, CLigne::kDateLivraison);
    if (!livraisonLigne.IsValid()) livraisonLigne = dateCible;
    RecordPut<EDate>(l, CLigne::kDateLivraison, livraisonLigne);
    if (copie && typeCible == TypePiece::kDevis && EAppServices::CurrentSocieteRecord())
      RecordPut<EDate>(t, kDateValidite, dateCible + EAppServices::CurrentSocieteRecord()[kSocieteValiditeDevis]);

    const bool articleLu = article && [&] {
      char cle[CArticle::kCodeArtSize] = {};
      std::memcpy(cle, l + CLigne::kCodeArticle, CLigne::kTailleCodeArticle - 1);
      return articles.GetEqual(0, cle, sizeof cle) >= 0;
    }();
    if (article) {
      const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
      if (articleLu && c.tarifsArticles) lignes.AppliquerPrixArticle(t, a, true);
      if (articleLu && c.promotions) lignes.CalcPromoLigne(t, Texte(a, CArticle::kCodeFam, 7));
      if (copie || !IsCommande(typeSource) || typeCible == TypePiece::kDevis) {
        DPieceTransformer(l, CLigne::kQteLivree, 0);
        DPieceTransformer(l, CLigne::kQteSoldee, 0);
        DPieceTransformer(l, CLigne::kQteCommandee, 0);
      } else if (partiel) {
        // Only the quantity to deliver goes; the order line takes it as
        // delivered once its reservation is released (below).
        const double quantite = DPieceTransformer(l, CLigne::kQuantite);
        aLivrer = DPieceTransformer(l, CLigne::kQteSoldee);
        sansQuantiteGardee = DPieceTransformer(ls, CLigne::kQteLivree) != 0 ? c.lignesLivrees : c.lignesNonLivrees;
        DPieceTransformer(l, CLigne::kQteCommandee, quantite);
        DPieceTransformer(l, CLigne::kQuantite, aLivrer);
        double reste = quantite - DPieceTransformer(ls, CLigne::kQteLivree) - aLivrer;
        RoundToDecimals(reste, decimalesQte);
        if (reste != 0) toutLivre = false;
      } else {
        // An order carries forward only what is left to deliver.
        const double quantite = DPieceTransformer(l, CLigne::kQuantite), livree = DPieceTransformer(l, CLigne::kQteLivree);
        const double reste = quantite - livree;
        DPieceTransformer(l, CLigne::kQteCommandee, quantite);
        DPieceTransformer(l, CLigne::kQteSoldee, reste);
        DPieceTransformer(l, CLigne::kQuantite, std::fabs(livree) > std::fabs(quantite) ? 0.0 : reste);
        DPieceTransformer(ls, CLigne::kQteSoldee, DPieceTransformer(ls, CLigne::kQuantite) - DPieceTransformer(ls, CLigne::kQteLivree));
        DPieceTransformer(ls, CLigne::kQteLivree, DPieceTransformer(ls, CLigne::kQteLivree) + DPieceTransformer(ls, CLigne::kQteSoldee));
        if (source.Update(pos) < 0) return abandon();
      }
      std::memcpy(l + CLigne::kCodeTiers, t + kCodeTiers, CLigne::kTailleCodeTiers);
      if (!l[CLigne::kCodeRepresentant] || tiersChange)
        std::memcpy(l + CLigne::kCodeRepresentant, t + kCodeRepresentant, kTailleCodeRepresentant);
      if (c.depotTiers) std::memcpy(l + CLigne::kCodeDepot, t + kCodeDepot, CLigne::kTailleCodeDepot);
      if (!l[CLigne::kCodeDepot]) Reglements::Ecrire(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, depotApplication);
      if (!l[CLigne::kCodeDevise]) std::memcpy(l + CLigne::kCodeDevise, s + kCodeDevise, CLigne::kTailleCodeDevise);
      l[CLigne::kSaisieTTC] = t[kSaisieTTC];

      if (tarifChange && articleLu) {
        uint8_t copieLigne[CLigne::kTailleRecord];
        CLigne::CopierDonnees(copieLigne, l);
        const double quantite = DPieceTransformer(l, CLigne::kQuantite);
        lignes.InitLigneArticle(articles, t);
        if (DPieceTransformer(l, CLigne::kPxUnitHT) == 0 && DPieceTransformer(l, CLigne::kPxUnitTTC) == 0) CLigne::CopierDonnees(l, copieLigne);
        DPieceTransformer(l, CLigne::kQuantite, quantite);
      }
      if (c.inverser) {
        Negatif(l, CLigne::kQuantite);
        Negatif(l, CLigne::kQteSaisie);
      }
    }
    RecordPut<int32_t>(l, CLigne::kGroupe, compteur + 1);
    DPieceTransformer(l, CLigne::kPosition, CLigne::kPositionFin);

    if ((l[CLigne::kTypeLigne] == CLigne::kLigneTexte && !c.lignesTexte) ||
        (l[CLigne::kTypeLigne] == CLigne::kLigneSousTotal && !c.sousTotaux) ||
        (!copie && article && DPieceTransformer(l, CLigne::kQuantite) == 0 && !c.lignesSoldees && !sansQuantiteGardee))
      continue;
    ++compteur;

    lignes.SetDescription(source.GetDescription());
    RecordPut<int32_t>(l, CLigne::kIdLigneOrigine, c.mode == 1 ? RecordGet<int32_t>(ls, CLigne::kIdLigne) : 0);
    if (lignes.Insert() < 0) return abandon();
    if (article) AjouterArticle(c.articles, Texte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle));

    // The line's components follow it.
    std::vector<std::vector<uint8_t>> copies;
    for (long p = m_lignesComp->GetFirstComposant(ls); p >= 0; p = m_lignesComp->GetNext()) {
      const auto* k = static_cast<const uint8_t*>(m_lignesComp->GetBuffer());
      copies.emplace_back(k, k + CLigneComp::kTailleDonnees);
    }
    for (const auto& k : copies) {
      composants.InitBuffer();
      uint8_t* n = static_cast<uint8_t*>(composants.GetBuffer());
      std::memcpy(n, k.data(), CLigneComp::kTailleDonnees);
      std::memcpy(n, l, CLigne::kTailleCle);
      std::memset(n + kCompZoneCopie, 0, kCompTailleZoneCopie);
      // A component follows the part of its line that goes.
      if (depuisCommande && article && DPieceTransformer(ls, CLigne::kQuantite) != 0)
        DPieceTransformer(n, CLigneComp::kQuantite, DPieceTransformer(n, CLigneComp::kQuantite) * DPieceTransformer(l, CLigne::kQuantite) / DPieceTransformer(ls, CLigne::kQuantite));
      RecordPut<EDate>(n, CLigneComp::kDatePiece, dateCible);
      if (!RecordGet<EDate>(n, CLigneComp::kDateLivraison).IsValid() || c.dateCible)
        RecordPut<EDate>(n, CLigneComp::kDateLivraison, dateCible);
      if (c.depotTiers) std::memcpy(n + CLigneComp::kCodeDepot, t + kCodeDepot, CLigneComp::kTailleCodeDepot);
      if (!n[CLigneComp::kCodeDepot])
        Reglements::Ecrire(n, CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot, depotApplication);
      if (c.inverser) Negatif(n, CLigneComp::kQuantite);
      if (composants.Insert() < 0) return abandon();
      AjouterArticle(c.articles, Texte(n, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle));
    }

    // The source line gives up its stock effect to a later kind; a line
    // of a partial delivery with nothing to deliver keeps its own.
    if (article && !(partiel && aLivrer == 0) && typeSource != TypePiece::kDevis && typeSource != TypePiece::kFacture &&
        typeSource != TypePiece::kFactureFournisseur && !copie) {
      source.RePos(pos);
      if (typeSource < typeCible && EffetStockLigne(stocks, false, false) == EffetStock::echec) return abandon();
      if (IsCommande(typeSource) && typeCible != TypePiece::kDevis) {
        ls = static_cast<uint8_t*>(source.GetBuffer());
        if (partiel) DPieceTransformer(ls, CLigne::kQteLivree, DPieceTransformer(ls, CLigne::kQteLivree) + DPieceTransformer(ls, CLigne::kQteSoldee));
        if (c.mode == 1) DPieceTransformer(ls, CLigne::kQteSoldee, 0);
        if (source.Update(pos) < 0) return abandon();
        if (c.quantitesALivrer && !livrerComposants(ls)) return abandon();
      }
    }
    if (tarifChange || c.inverser) cible.MajTotauxLigne(&lignes, nullptr);
  }

  if (Texte(t, kCodeDevise, kTailleCodeDevise) != deviseSource) {
    if (const double taux = TauxDevise(m_devisesLues.Get(), Texte(t, kCodeDevise, kTailleCodeDevise), dateCible); taux != 0)
      DPieceTransformer(t, kTauxDevise, taux);
    cible.ModifTarifLignes(mtChangeDevise);
  }
  if (c.inverser) {
    for (int champ : {kAjustement, kMontantDeduit, kFraisPortHT, kMontantRemise, kMontantRemiseTTC, kMontantRemiseSupp})
      Negatif(t, champ);
    if (RecordGet<int32_t>(s, kModeDEEE) == 0) Negatif(t, kTotalDEEE);
    if (RecordGet<int32_t>(s, kModeEcoMobilier) == 0) Negatif(t, kTotalEcoMobilier);
  }
  if (tarifChange || c.inverser) cible.CalcResteAPayer();

  // The text of the document goes along.
  if (c.texte) {
    CPieceTxt textes;
    if (textes.GetPieceTxt(s) >= 0) {
      const std::string texte = textes.GetTexte();
      textes.SetTexte(texte);
      if (textes.SavePieceTxt(t) < 0) return abandon();
    }
  }

  // Payments follow a transfer to a later kind.
  if (!copie && typeSource < typeCible) {
    CalcTotalReglements(nullptr, false);
    c.reglementsDeplaces = CopierReglements(cible, c.reglements, nullptr);
    if (c.reglementsDeplaces) {
      DPieceTransformer(s, kMontantDeduit, DPieceTransformer(s, kMontantDeduit) + DPieceTransformer(s, kTotalRegle));
      CalcTotalReglements(nullptr, false);
      CalcResteAPayer();
    }
  }

  // The source records what became of it.
  if (!c.supprimerSource) {
    if (partiel && !toutLivre) {
      s[kEtatLivraisonPartielle] = 1;
    } else if (!s[kCloture] && ClotureSource(typeSource, typeCible)) {
      s[kCloture] = static_cast<uint8_t>(c.mode);
    }
    if (c.quantitesALivrer && depuisCommande) {
      for (int marque : {dict::Piece::Pointe.offset, dict::Piece::Partiel.offset, dict::Piece::StatutLivrable.offset,
                         dict::Piece::MarqueEvalue.offset})
        s[marque] = 0;
      std::memcpy(s + kIdentiteTransfert, t, kTailleIdentite);
    }
    // A closed source names the document it went into; that link is what
    // reopens it when the target is deleted.
    if (s[kCloture] && !copie && typeSource < typeCible) std::memcpy(s + kIdentiteTransfert, t, kTailleIdentite);
    if (c.mode == 1) {
      if (typeSource == TypePiece::kDevis) SetEtatDevis(kDevisAccepte);
      if (IsCommande(typeSource) && !(partiel && !toutLivre)) s[kEtatLivraisonPartielle] = 0;
    }
    CalcTotalReglements(nullptr, false);
    CalcResteAPayer();
    // A copy that changed nothing of its source (a template's) leaves it
    // as stored, its modification time included.
    if (!(copie && PieceStockeeSansChangement(*this, c.posSource, s)) && EnregistrerEntete() < 0) return abandon();
  }

  if (copie || typeSource == TypePiece::kDevis || typeCible < typeSource) t[kCloture] = 0;
  if (Texte(t, kCodeDevise, kTailleCodeDevise) != deviseSource) {
    CDevises devises;
    cible.ConvertirTotaux(false, true,
                          devises.GetTauxConversion(Texte(t, kCodeDevise, kTailleCodeDevise).GetString(),
                                                    deviseSource.GetString(), dateCible, false));
  }
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord(); societe && societe[kSocieteValiderFactures])
    t[kValide] = !copie && typeCible == TypePiece::kFacture ? 1 : 0;
  if (copie) std::memset(t + kEtatDevis, 0, kTailleEtatsDevis);
  cible.SetFraisPortARecalculer(DPieceTransformer(t, kFraisPortHT) == 0 && t[kCodeTVAPort] != 0);
  cible.MajFraisPort();
  c.dernierGroupe = compteur;
  return true;
}

long CPiece::TerminerCopie(CopiePiece& c, long posCible) {
  if (!c.cible) return -1;
  CPiece& cible = *c.cible;
  uint8_t* s = Record();
  const uint8_t* t = cible.Record();
  const uint8_t typeSource = s[kTypePiece], typeCible = t[kTypePiece];
  const bool echeances = c.echeances && !c.simulation && s[kSansEcheances] == 0 &&
                         (typeCible == TypePiece::kFacture || typeCible == TypePiece::kFactureFournisseur);
  auto fin = [&](bool garder) {
    const bool ouverte = c.transaction;
    c.transaction = false;
    if (!ouverte) return garder;
    if (garder) return CloseTransaction();
    AbortTransaction();
    return false;
  };
  bool ok = posCible >= 0;
  if (echeances) ok = cible.GenererEcheances(0, false) && ok;
  if (!ok) return fin(false), -1;

  if (c.mode != 0 && typeSource != TypePiece::kFacture && typeSource != TypePiece::kTicketCaisse &&
      typeSource != TypePiece::kFactureFournisseur) {
    DPieceTransformer(s, kTotalRegle, DPieceTransformer(t, kTotalRegle));
    if (!MajCumulsTiers(false, true)) return fin(false), -1;
  }
  if (echeances && !cible.RegenererEcheancesFacture()) return fin(false), -1;
  if (c.supprimerSource) {
    // A transfer to a later kind leaves the effects of the source to the
    // target: only its records go.
    char prefixe[kTaillePrefixe + 1] = {};
    int32_t numero = 0;
    GetPrefixeNumero(prefixe, numero);
    const bool cascade = m_cascade;
    if (c.mode != 0 && typeSource < typeCible) m_cascade = false;
    const bool supprime = DeleteOne(c.posSource);
    m_cascade = cascade;
    if (!supprime) return fin(false), -1;
    if (c.rendreNumero && !c.simulation) {
      auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
      if (!societe || !societe->RendreNumeroPiece(typeSource, prefixe, numero, false)) return fin(false), -1;
    }
  }
  if (!fin(!c.simulation) && !c.simulation) return -1;
  if (c.reglementsDeplaces && !c.simulation) {
    CPaiement paiements;
    paiements.MajFacturesAcompte(cible);
  }
  return posCible;
}

long CPiece::CopierPiece(CopiePiece& c) {
  if (!c.cible) return -1;
  // The save steps its progress once per source line.
  SetKeyRangeLignes();
  int nbLignes = 0;
  for (long pos = m_lignes->GetFirst(CLigne::kCleLigne); pos >= 0; pos = m_lignes->GetNext()) ++nbLignes;
  if (!PreparerCopie(c)) return -1;
  const long posCible = c.cible->EnregistrerPiece(true, 1, c.progression, nbLignes);
  return TerminerCopie(c, posCible);
}

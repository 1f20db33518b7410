// The stock effects of document lines: each article line moves its
// article's stock and value in its depot when its document is saved, and
// a line delivered or received from an order changes the delivered
// quantity of that order line; removing a line or a document takes both
// back.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TransactionPiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Societe.h"

namespace {

// Company: purchase lines carry their landed costs and their cost price.
constexpr int kSocieteFlagPrixRevientPieceStock = dict::Societe::PxCout.offset;

enum : uint8_t {
  tInventaire = 9,
  tCdeFourn = 10,
  tEntree = 13,
  tDevis = 20,
  tCdeClient = 21,
  tFacture = 23,
  tTicket = 24,
  tSortie = 25,
  tFabrication = 26,
  tFactureFourn = 12
};
double Get(const uint8_t *r, int offset) {
  return RecordGet<double>(r, offset);
}
void Put(uint8_t *r, int offset, double value) { RecordPut(r, offset, value); }
// The quantity an order line still moves: what remains to deliver, or the
// quantity it was closed at.
double QuantiteCommande(const uint8_t *l) {
  const double quantite = Get(l, CLigne::kQuantite);
  const double livree = Get(l, CLigne::kQteLivree);
  const double soldee = Get(l, CLigne::kQteSoldee);
  if (soldee == 0)
    return std::fabs(quantite) >= std::fabs(livree) ? quantite - livree : 0.0;
  const double reste =
      totaux::Arrondi(quantite - livree, EAppServices::CurrentDecimals().quantities);
  return reste != 0 && soldee > reste ? reste : soldee;
}

} // namespace

bool CPiece::MajStockLigne(ArticleStockTables &t, bool apply,
                           bool updateMargin) {
  return EffetStockLigne(t, apply, updateMargin) == EffetStock::fait;
}

bool CPiece::MajStockLigneExistante(ArticleStockTables &t, bool apply,
                                    bool updateMargin) {
  return EffetStockLigne(t, apply, updateMargin) != EffetStock::echec;
}

bool CPiece::MajStockLigneAEcrire(ArticleStockTables& t, bool apply, bool updateMargin) {
  m_ligneAEcrire = true;
  const EffetStock resultat = EffetStockLigne(t, apply, updateMargin);
  m_ligneAEcrire = false;
  return resultat != EffetStock::echec;
}

CPiece::EffetStock CPiece::EffetStockLigne(ArticleStockTables &t, bool apply,
                                           bool updateMargin) {
  m_erreurStock.Empty();
  uint8_t *h = Record();
  CLigne &lignes = *m_lignes;
  uint8_t *l = static_cast<uint8_t *>(lignes.GetBuffer());
  if (!h || !l)
    return EffetStock::sansArticle;
  CArticle &articles = t.articles;
  char code[CLigne::kTailleCodeArticle] = {};
  std::strncpy(code, reinterpret_cast<const char *>(l + CLigne::kCodeArticle),
               sizeof code - 1);
  if (!code[0] || (!articles.IsRetenu(code) && articles.GetEqual(0, code, sizeof code) < 0))
    return EffetStock::sansArticle;
  // Read inside the transaction (under the dossier's write lock, or with
  // its row locked beside other transactions: the stock tables read so),
  // and left as read until the movement unless the landed costs are
  // written into it first: the movement takes it as it is, with the depot
  // record made sure of below.
  bool lu = articles.IsInTransaction();
  const auto *a = static_cast<const uint8_t *>(articles.GetBuffer());
  const uint8_t type = h[kTypePiece];
  const bool stocke = !articles.IsHorsStock(false);
  const bool valoDernier = articles.IsValoDernierPxAchat();
  const double tauxDevise = Get(h, kTauxDevise);
  const bool enDevise = IsEnDevise();
  const EAppServices::Decimals &decimales = EAppServices::CurrentDecimals();
  const uint8_t *societe = EAppServices::CurrentSocieteRecord();
  const bool flagPrixRevient = societe && societe[kSocieteFlagPrixRevientPieceStock];
  auto valorisation = [&] {
    double px = articles.GetPxValorisation();
    if (enDevise && tauxDevise != 0)
      px = totaux::Arrondi(px * tauxDevise, decimales.unitPrices);
    return px;
  };
  const double pxValo = valorisation();
  if (apply)
    Put(l, CLigne::kPxValorisation, pxValo);
  if (stocke && type > 19)
    Put(l, CLigne::kPxRevient, pxValo);

  // The before-image in the document's currency, then the working line in
  // the company's.
  lignes.SetEntete(h);
  // The rate slots are not aligned in the record: copied.
  double tauxTVA[10], tauxTPF[10];
  std::memcpy(tauxTVA, h + kTauxTVA, sizeof tauxTVA);
  std::memcpy(tauxTPF, h + kTauxTPF, sizeof tauxTPF);
  lignes.GetCalcul().CalcLigneDevise(tauxTVA, tauxTPF, 0, false);
  const int taille = lignes.GetSizeBuffer();
  std::vector<uint8_t> avant(l, l + taille);
  lignes.GetCalcul().CalcLigneDevise(tauxTVA, tauxTPF, tauxDevise, enDevise);
  const bool achat = type < 20 && type != tEntree;
  if (achat)
    Put(l, CLigne::kPxRevient, lignes.GetCalcul().CalcRemiseLigne(0, false));

  EffetStock resultat = EffetStock::fait;
  const Chaine depot(reinterpret_cast<const char *>(l + CLigne::kCodeDepot),
                     CLigne::kTailleCodeDepot, true);
  if (!t.depots.GetOrCreate(Chaine(code), depot, true)) {
    m_erreurStock.Format(
        "Le dépôt %s de l'article %s n'a pas pu être enregistré.",
        depot.GetString(), code);
    resultat = EffetStock::echec;
  } else {
    Put(l, CLigne::kPxValorisation,
        totaux::Arrondi(Get(l, CLigne::kPxValorisation), decimales.unitPrices));
    const double q = Get(l, CLigne::kQuantite);
    double v = 0;
    if (type == tInventaire || type == tEntree) {
      v = Get(l, CLigne::kPxRevient) * q;
    } else if (type == tSortie || type == tFabrication) {
      v = q * Get(l, CLigne::kPxValorisation);
    } else if (type >= 20) {
      if (stocke && valoDernier) {
        const double px = Get(a, CArticle::kDernierPxAchat);
        for (uint8_t *r : {l, avant.data()})
          Put(r, CLigne::kPxValorisation, px), Put(r, CLigne::kPxRevient, px);
      }
      v = q * Get(l, CLigne::kPxValorisation);
    } else {
      if (EAppServices::CurrentMajDonneesEnCours() && !flagPrixRevient &&
          Get(l, CLigne::kFraisApproche) != 0) {
        // Landed costs kept on a purchase line by former data go into the
        // article's formula: the line moves its purchase price.
        lu = false;
        if (!articles.IntegrerFraisApproche(l + CLigne::kCodeArticle,
                                            Get(l, CLigne::kFraisApproche),
                                            Get(l, CLigne::kPxUnitHT))) {
          m_erreurStock = articles.GetErreurStock();
          resultat = EffetStock::echec;
        }
        Put(l, CLigne::kFraisApproche, 0.0);
        Put(l, CLigne::kPxRevient, Get(l, CLigne::kPxUnitHT));
      }
      if (Get(l, CLigne::kFraisApproche) == 0 && !flagPrixRevient) {
        // A purchase line carries the purchase price: the article's
        // landed-cost formula gives its cost.
        // The article table's own price chain, bound to the record read
        // and its formula's operators copied again: building one for each
        // line cost more than the line's stock movement.
        articles.InitCalculPrix();
        double cout = 0, frais = 0;
        if (ArticlePriceCalculator *prix = articles.GetCalculPrix())
          prix->CalcPrixRevient(Get(l, CLigne::kPxRevient), cout, frais);
        v = q * cout;
      } else {
        v = Get(l, CLigne::kPxRevient) * q;
      }
    }
    if (type >= 20 && !stocke && !valoDernier)
      v = Get(l, CLigne::kPxRevient) * q;

    const bool speciale = IsLigneTicketSpeciale(lignes);
    const uint8_t genre = a[CArticle::kTypeArt];
    if (updateMargin && resultat == EffetStock::fait && genre != 2 &&
        genre != 3) {
      const uint8_t *m =
          Chaine(reinterpret_cast<const char *>(avant.data() +
                                                CLigne::kCodeDevise),
                 CLigne::kTailleCodeDevise, true) !=
                  (societe ? Chaine(reinterpret_cast<const char *>(
                                        societe + CSociete::kCodeDevise),
                                    CSociete::kTailleCodeDevise, true)
                           : Chaine())
              ? avant.data()
              : l;
      Put(h, kTotalMarge,
          Get(h, kTotalMarge) + Get(m, CLigne::kMontantHT) -
              Get(m, CLigne::kQuantite) * Get(m, CLigne::kPxRevient) +
              CReservArt::MontantsReservation(m, false).ht);
    }
    if (updateMargin && speciale)
      Put(h, kTotalMarge, 0.0);

    const double moved =
        type == tCdeClient || type == tCdeFourn ? QuantiteCommande(l) : q;
    const bool mouvement = resultat == EffetStock::fait && m_ecritureStock &&
                           (!l[CLigne::kAvecComposants] || type == tFabrication) &&
                           !speciale;
    // The line's margin as its statistics book it: its net amount over
    // its cost, with the reservation a ticket line of a reserved article
    // collects.
    CArticle::MargesLigne marges;
    if (mouvement) {
      marges.montantReserve = CReservArt::MontantsReservation(l, false).net;
      marges.marge = totaux::Arrondi(Get(l, CLigne::kMontantHTNet) - Get(l, CLigne::kPxRevient) * q +
                                         marges.montantReserve,
                                     decimales.amounts);
    }
    if (mouvement && !articles.MAJStockMouvement(l, moved, v, apply, lu, &marges)) {
      m_erreurStock = articles.GetErreurStock();
      resultat = EffetStock::echec;
    }
  }

  // The line as it was, with the prices of the movement.
  std::memcpy(l, avant.data(), taille);
  if (resultat == EffetStock::fait) {
    const uint8_t genre = a[CArticle::kTypeArt];
    if (type == tFacture || type == tTicket || (type >= 20 && genre == 2))
      resultat = EffetStockComposants(t, apply, updateMargin, genre);
  }
  if (resultat == EffetStock::fait && apply && achat) {
    lignes.SetEntete(h);
    Put(l, CLigne::kPxRevient, lignes.GetCalcul().CalcRemiseLigne(0, false));
    Put(l, CLigne::kPxValorisation, pxValo);
    if (m_ecritureStock && !m_ligneAEcrire && lignes.Update() < 0) {
      m_erreurStock = "La ligne n'a pas pu être enregistrée.";
      resultat = EffetStock::echec;
    }
  }
  return resultat;
}

CPiece::EffetStock CPiece::EffetStockComposants(ArticleStockTables& t, bool apply, bool updateMargin,
                                                 uint8_t genre) {
  if (!m_lignesComp) return EffetStock::fait;
  uint8_t* h = Record();
  CLigne& lignes = *m_lignes;
  uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
  const uint8_t type = h[kTypePiece];
  if (((genre == 2 || genre == 3) && (type == tFacture || type == tTicket)) || genre == 2) {
    Put(l, CLigne::kPxValorisation, 0.0);
    Put(l, CLigne::kPxRevient, 0.0);
  }
  CLigneComp& comps = *m_lignesComp;
  comps.SetEntete(h);
  std::vector<long> positions;
  if (!m_sansComposantsStockes)
    for (long p = comps.GetFirstComposant(l); p >= 0; p = comps.GetNext()) positions.push_back(p);
  if (EAppServices::CurrentMajDonneesEnCours() && !RepartirComposants(positions)) return EffetStock::echec;
  const bool speciale = IsLigneTicketSpeciale(lignes);
  const bool enDevise = IsEnDevise();
  const double tauxDevise = Get(h, kTauxDevise);
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  const Chaine devise(reinterpret_cast<const char*>(h + kCodeDevise), kTailleCodeDevise, true);
  const double qLigne = Get(l, CLigne::kQuantite);
  const EDate livraison = RecordGet<EDate>(l, CLigne::kDateLivraison);
  CArticle& articles = t.articles;
  for (long p : positions) {
    if (comps.RePos(p) < 0) continue;
    uint8_t* c = static_cast<uint8_t*>(comps.GetBuffer());
    auto texte = [&](int offset, int taille) { return Chaine(reinterpret_cast<const char*>(c + offset), taille, true); };
    auto poserTexte = [&](int offset, int taille, const Chaine& valeur) {
      std::memset(c + offset, 0, taille);
      std::strncpy(reinterpret_cast<char*>(c + offset), valeur.GetString(), taille - 1);
    };
    if (texte(CLigneComp::kCodeDevise, CLigneComp::kTailleCodeDevise).IsEmpty()) {
      poserTexte(CLigneComp::kCodeDevise, CLigneComp::kTailleCodeDevise, devise);
      if (comps.Update(p) < 0) return EffetStock::echec;
    }
    char code[CLigneComp::kTailleCodeArticle] = {};
    std::strncpy(code, reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle), sizeof code - 1);
    if (!code[0] || articles.GetEqual(0, code, sizeof code) < 0) continue;
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    const bool stocke = !articles.IsHorsStock(false);
    const bool valoDernier = articles.IsValoDernierPxAchat();
    double px = articles.GetPxValorisation();
    if (enDevise && tauxDevise != 0) px = totaux::Arrondi(px * tauxDevise, decimales.unitPrices);
    Put(c, CLigneComp::kPxValorisation, px);
    if (stocke && type >= 20) Put(c, CLigneComp::kPxRevient, px);
    double q = Get(c, CLigneComp::kQuantite);
    const bool depotVide = texte(CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot).IsEmpty();
    if (depotVide || texte(CLigneComp::kCodeDevise, CLigneComp::kTailleCodeDevise) != devise ||
        (qLigne < 0 && q > 0) || RecordGet<EDate>(c, CLigneComp::kDateLivraison) != livraison) {
      poserTexte(CLigneComp::kCodeDevise, CLigneComp::kTailleCodeDevise, devise);
      RecordPut(c, CLigneComp::kDateLivraison, livraison);
      if (depotVide) std::memcpy(c + CLigneComp::kCodeDepot, h + kCodeDepot, CLigneComp::kTailleCodeDepot);
      if (qLigne < 0 && q > 0) Put(c, CLigneComp::kQuantite, q = -q);
    }
    std::vector<uint8_t> avant(c, c + comps.GetSizeBuffer());
    comps.CalcRemiseComposant(tauxDevise, enDevise);
    comps.CalcMontantsComposant();
    if (type < 20 && type != tEntree) Put(c, CLigneComp::kPxRevient, Get(c, CLigneComp::kPxNetHT));
    if (!speciale) {
      if (stocke && valoDernier) {
        const double dernier = Get(a, CArticle::kDernierPxAchat);
        Put(avant.data(), CLigneComp::kPxValorisation, dernier);
        Put(avant.data(), CLigneComp::kPxRevient, dernier);
      }
      double valeur = q * Get(c, CLigneComp::kPxValorisation);
      if (!stocke && !valoDernier && type >= 20) valeur = Get(c, CLigneComp::kPxRevient) * q;
      double bouge = q;
      if (type == tCdeClient || type == tCdeFourn) {
        const double livree = Get(c, CLigneComp::kQteLivree), soldee = Get(c, CLigneComp::kQteSoldee);
        if (soldee == 0) bouge = std::fabs(q) >= std::fabs(livree) ? q - livree : 0.0;
        else bouge = q - livree < soldee ? q - livree : soldee;
      }
      if (genre == 2 || genre == 3) {
        Put(l, CLigne::kPxValorisation,
            Get(l, CLigne::kPxValorisation) + Get(avant.data(), CLigneComp::kPxValorisation));
        if (qLigne != 0)
          Put(l, CLigne::kPxRevient,
              Get(l, CLigne::kPxRevient) + Get(avant.data(), CLigneComp::kPxRevient) *
                                               Get(avant.data(), CLigneComp::kQuantite) / qLigne);
        if (updateMargin)
          Put(h, kTotalMarge,
              Get(h, kTotalMarge) + totaux::Arrondi(Get(c, CLigneComp::kMontantHT) - valeur +
                                                    CReservArt::MontantsReservation(c, true).ht,
                                                decimales.amounts));
      }
      if (m_ecritureStock &&
          !articles.MAJStockLigneComp(c, bouge, genre, apply, CReservArt::MontantsReservation(c, true).net)) {
        m_erreurStock = articles.GetErreurStock();
        return EffetStock::echec;
      }
    }
    std::memcpy(c, avant.data(), avant.size());
    if (m_ecritureStock && comps.Update(p) < 0) {
      m_erreurStock = "Un composant de la ligne n'a pas pu être enregistré.";
      return EffetStock::echec;
    }
  }
  return EffetStock::fait;
}

bool CPiece::RepartirComposants(const std::vector<long>& positions) {
  const uint8_t* h = Record();
  const auto* l = static_cast<const uint8_t*>(m_lignes->GetBuffer());
  CLigneComp& comps = *m_lignesComp;
  double somme = 0;
  for (long p : positions) {
    if (comps.RePos(p) < 0) return false;
    const auto* c = static_cast<const uint8_t*>(comps.GetBuffer());
    somme += Get(c, CLigneComp::kPxUnitHT) * Get(c, CLigneComp::kQuantite);
  }
  const double prixLigne = Get(l, CLigne::kPxUnitHT);
  if (std::fabs(somme - Get(l, CLigne::kQuantite) * prixLigne) <= 1.0) return true;
  // Components priced apart from their package take their share of the
  // package's price for the document's tariff.
  const int tarif = h[kNumTarif] < CComposant::kNbTarifs ? h[kNumTarif] : 0;
  CComposant composants;
  composants.SetReadLinks(false);
  composants.SetRangeCompose(Chaine(reinterpret_cast<const char*>(l + CLigne::kCodeArticle),
                                    CLigne::kTailleCodeArticle, true));
  std::vector<std::vector<uint8_t>> parts;
  for (long p = composants.GetFirst(0); p >= 0; p = composants.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(composants.GetBuffer());
    parts.emplace_back(r, r + CComposant::kTailleRecord);
  }
  for (long p : positions) {
    if (comps.RePos(p) < 0) return false;
    auto* c = static_cast<uint8_t*>(comps.GetBuffer());
    for (const auto& part : parts) {
      if (std::strncmp(reinterpret_cast<const char*>(part.data() + CComposant::kCodeComposant),
                       reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle), CComposant::kCodeSize) != 0)
        continue;
      Put(c, CLigneComp::kPxUnitHT,
          Get(part.data(), CComposant::kPourcVentilation + 8 * tarif) * prixLigne / 100);
      if (comps.Update(p) < 0) {
        m_erreurStock = "Un composant de la ligne n'a pas pu être enregistré.";
        return false;
      }
      break;
    }
  }
  return true;
}

bool CPiece::MajQteLivreeOrigine(ArticleStockTables &t, CPiece &origin,
                                 bool apply) {
  const uint8_t *l = static_cast<const uint8_t *>(m_lignes->GetBuffer());
  if (!l || l[CLigne::kTypeLigne] != CLigne::kLigneArticle ||
      Record()[kTypePiece] == tDevis)
    return true;
  const int32_t id = RecordGet<int32_t>(l, CLigne::kIdLigneOrigine);
  if (id == 0)
    return true;
  CLigne &source = *origin.GetLignes();
  // Read to be written again: beside other transactions, with its row held
  // to the end of the transaction.
  source.LockRowsRead(true);
  long pos = source.ChercherParIdLigne(id);
  if (pos < 0)
    return true;
  uint8_t *o = static_cast<uint8_t *>(source.GetBuffer());
  const uint8_t typeOrigine = o[CLigne::kTypePiece];
  if (typeOrigine != tCdeClient && typeOrigine != tCdeFourn)
    return true;
  char prefixe[kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, o + CLigne::kPrefixe, kTaillePrefixe);
  if (origin.GetPiece(typeOrigine, prefixe,
                      RecordGet<int32_t>(o, CLigne::kNumPiece)) < 0)
    return true;
  TransactionPiece transaction(*this);
  if (source.Lock(pos, true) < 0 || source.RePos(pos) < 0) {
    m_erreurStock =
        "La ligne de la commande d'origine est utilisée sur un autre poste.";
    return false;
  }
  o = static_cast<uint8_t *>(source.GetBuffer());
  // The order moves what remains to deliver: its effect goes out under the
  // old delivered quantity and comes back under the new one.
  bool ok = origin.EffetStockLigne(t, false, false) != EffetStock::echec;
  if (ok) {
    source.RePos(pos);
    o = static_cast<uint8_t *>(source.GetBuffer());
    const double quantite = Get(l, CLigne::kQuantite);
    Put(o, CLigne::kQteLivree,
        Get(o, CLigne::kQteLivree) + (apply ? quantite : -quantite));
    ok = source.Update(pos) >= 0;
  }
  if (ok)
    ok = origin.EffetStockLigne(t, true, false) != EffetStock::echec;
  source.Unlock();
  if (!ok) {
    if (m_erreurStock.IsEmpty())
      m_erreurStock = origin.GetErreurStock();
    if (m_erreurStock.IsEmpty())
      m_erreurStock =
          "La ligne de la commande d'origine n'a pas pu être enregistrée.";
    return false;
  }
  return transaction.Valider();
}

bool CPiece::AnnulerEffetsPiece() {
  m_erreurStock.Empty();
  const long pos = GetCurrent();
  if (pos < 0 || !RePosPiece(pos))
    return false;
  TransactionPiece transaction(*this);
  ArticleStockTables t;
  CPiece origine;
  CLigne &lignes = *m_lignes;
  Reglements::SansLiens sansLiens(lignes);
  SetKeyRangeLignes();
  bool ok = true;
  std::vector<long> positions;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext())
    positions.push_back(p);
  for (long p : positions) {
    if (lignes.RePos(p) < 0)
      continue;
    if (EffetStockLigne(t, false, false) == EffetStock::echec ||
        !MajQteLivreeOrigine(t, origine, false)) {
      ok = false;
      break;
    }
  }
  if (!ok)
    return false;
  CalcTotalReglements(nullptr, false);
  if (!MajCumulsTiers(false, true))
    return false;
  return transaction.Valider();
}

bool CPiece::PreparerLignes(bool clearMargin, ListeProgression *progress) {
  m_erreurStock.Empty();
  uint8_t *h = Record();
  if (!h)
    return false;
  const double marge = Get(h, kTotalMarge);
  if (clearMargin)
    Put(h, kTotalMarge, 0.0);
  TransactionPiece transaction(*this);
  const bool ok = [&] {
    ArticleStockTables &t = m_tablesStock.Get();
    CLigne &lignes = *m_lignes;
    Reglements::SansLiens sansLiens(lignes);
    SetKeyRangeLignes();
    // Each line's position, and whether it was read an article line: such
    // a line is locked before it is read.
    std::vector<std::pair<long, bool>> positions;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext())
      positions.emplace_back(
          p, static_cast<const uint8_t*>(lignes.GetBuffer())[CLigne::kTypeLigne] == CLigne::kLigneArticle);
    const uint8_t type = h[kTypePiece];
    const bool enDevise = IsEnDevise();
    const double tauxDevise = Get(h, kTauxDevise);
    // During a recalculation a line left as it is stored is not written
    // again: its stock effect alone goes out.
    const bool gardeInchangees = EAppServices::CurrentRecalculEnCours();
    // A recalculation holding the lines alone (their table's exclusive
    // use): no other station locks or writes a line meanwhile, so a line
    // is neither locked nor read again after the read that found it.
    const bool seul = gardeInchangees && lignes.IsUsedExclusively();
    uint8_t stocke[CLigne::kTailleRecord];
    const char* const tenueAilleurs = "Une ligne du document est utilisée sur un autre poste.";
    for (const auto& [p, articleLue] : positions) {
      const bool verrouillee = articleLue && !seul;
      if (verrouillee && lignes.Lock(p, true) < 0) {
        m_erreurStock = tenueAilleurs;
        return false;
      }
      if (lignes.RePos(p) < 0) {
        if (verrouillee) lignes.Unlock();
        continue;
      }
      uint8_t *l = static_cast<uint8_t *>(lignes.GetBuffer());
      std::memcpy(stocke, l, sizeof stocke);
      if (progress) {
        const char *texte = reinterpret_cast<const char *>(
            l + (l[CLigne::kDesignation] ? CLigne::kDesignation
                                         : CLigne::kCodeArticle));
        progress->Ajouter(Chaine(texte));
      }
      if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle) {
        // Become an article line since the walk: locked, then read again.
        if (!seul && !articleLue && (lignes.Lock(p, true) < 0 || lignes.RePos(p) < 0)) {
          m_erreurStock = tenueAilleurs;
          return false;
        }
        l = static_cast<uint8_t *>(lignes.GetBuffer());
        std::memcpy(stocke, l, sizeof stocke);
        // A closed document moves no more stock, save invoices and the
        // tickets the register has not transferred.
        m_ecritureStock = !h[kCloture] || type == tFacture ||
                          type == tFactureFourn ||
                          (type == tTicket && h[kTypeTransfert] == 0);
        if (EffetStockLigne(t, clearMargin, true) == EffetStock::echec) {
          lignes.Unlock();
          return false;
        }
        if (type < 19 && type != tEntree) {
          lignes.SetEntete(h);
          Put(l, CLigne::kPxRevient,
              lignes.GetCalcul().CalcRemiseLigne(0, false));
          char code[CLigne::kTailleCodeArticle] = {};
          std::strncpy(code,
                       reinterpret_cast<const char *>(l + CLigne::kCodeArticle),
                       sizeof code - 1);
          if (code[0] && t.articles.GetEqual(0, code, sizeof code) >= 0) {
            double px = t.articles.GetPxValorisation();
            if (enDevise && tauxDevise != 0)
              px = totaux::Arrondi(px * tauxDevise,
                           EAppServices::CurrentDecimals().unitPrices);
            Put(l, CLigne::kPxValorisation, px);
          }
        }
      }
      if (!RecordGet<EDate>(l, CLigne::kDateLivraison).IsValid())
        RecordPut(l, CLigne::kDateLivraison,
                  RecordGet<EDate>(h, kDateLivraison));
      for (int champ : {CLigne::kCodeTVA, CLigne::kCodeTPF}) {
        const int taux = champ == CLigne::kCodeTVA ? kTauxTVA : kTauxTPF;
        if (l[champ] > 9 || (l[champ] > 0 && Get(h, taux + 8 * l[champ]) == 0))
          l[champ] = 0;
      }
      const bool ecrite = (gardeInchangees ? lignes.UpdateSiModifiee(p, stocke) : lignes.Update(p)) >= 0;
      lignes.Unlock();
      if (!ecrite) {
        m_erreurStock = "La ligne n'a pas pu être enregistrée.";
        return false;
      }
    }
    return transaction.Valider();
  }();
  m_ecritureStock = true;
  if (!ok) {
    Put(h, kTotalMarge, marge);
    m_tablesStock.Oublier();
  }
  return ok;
}

// The entries of a document's lines: ordinary, gift-voucher and component
// lines on their product or charge accounts, and the lines that sell or
// use a subscription.
#include <cstring>

#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "data/Rounding.h"
#include "dict/Societe.h"

namespace {

using namespace entree_compta;
using transfert_commun::Champ;
using transfert_commun::Decimales;
using transfert_commun::LireParCode;
namespace s = dict::Societe;

// The built-in account of each role (CTransfertComptable::RoleCompte), for
// sales documents then supplier invoices.
struct ComptesParDefaut {
  const char* vente;
  const char* achat;
};
constexpr ComptesParDefaut kComptesParDefaut[] = {
    {"70", "60"},        // products and charges
    {"4457", "4456"},    // VAT
    {"44578", "44568"},  // parafiscal tax
    {"4452", "4452"},    // intra-EU VAT due (purchases)
    {"70702", "60702"},  // furniture eco-participation
    {"70701", "60701"},  // DEEE
    {"709", "609"},      // footer discount
    {"665", "765"},      // additional footer discount
    {"665", "765"},      // early-payment discount
    {"7085", "6085"},    // shipping costs
    {"487", "487"},      // down payments (sales)
    {"771", "671"},      // cash difference: profit, loss
};

// Where an article or a family keeps its accounts: the purchase and the
// sales account of each VAT code, one pair after the other, then the EU
// and international ones.
struct ComptesCatalogue {
  int achatCode0, venteCode0, ueAchat, ueVente, internationalAchat, internationalVente;
};
constexpr int kPasCodeTVA = dict::Article::ParamA2.offset - dict::Article::ParamA1.offset;
static_assert(kPasCodeTVA == dict::Famille::ParamA2.offset - dict::Famille::ParamA1.offset,
              "articles and families keep their accounts alike");
constexpr int kNbCodesTVA = 10;
constexpr ComptesCatalogue kComptesArticle{dict::Article::ParamA1.offset, dict::Article::ParamB1.offset,
                                           dict::Article::ParamC1.offset, dict::Article::ParamC2.offset,
                                           dict::Article::ParamC3.offset, dict::Article::ParamC4.offset};
constexpr ComptesCatalogue kComptesFamille{dict::Famille::ParamA1.offset, dict::Famille::ParamB1.offset,
                                           dict::Famille::ParamC1.offset, dict::Famille::ParamC2.offset,
                                           dict::Famille::ParamC3.offset, dict::Famille::ParamC4.offset};

// The accounts a document takes by its zone.
enum class Zone { national, ue, international };

// The zone byte of the document: 1 the EU, 2 international, any other
// value national; an EU document without VAT number but with VAT is
// accounted as a national one.
Zone ZoneComptes(const uint8_t* piece) {
  switch (piece[CPiece::kRegimeTaxe]) {
    case 1:
      return piece[CPiece::kNumTVAIntra] != 0 || RecordGet<double>(piece, CPiece::kTotalTVA) == 0 ? Zone::ue
                                                                                                  : Zone::national;
    case 2:
      return Zone::international;
    default:
      return Zone::national;
  }
}

// The account of `zone` a catalogue record keeps (the one of `codeTVA`
// for a national document).
Chaine CompteCatalogue(const uint8_t* r, const ComptesCatalogue& c, Zone zone, bool vente, int codeTVA) {
  int offset = -1;
  switch (zone) {
    case Zone::ue:
      offset = vente ? c.ueVente : c.ueAchat;
      break;
    case Zone::international:
      offset = vente ? c.internationalVente : c.internationalAchat;
      break;
    case Zone::national:
      if (codeTVA >= 0 && codeTVA < kNbCodesTVA) offset = (vente ? c.venteCode0 : c.achatCode0) + kPasCodeTVA * codeTVA;
      break;
  }
  return offset < 0 ? Chaine() : Chaine(reinterpret_cast<const char*>(r) + offset, CArticle::kTailleCompte, true);
}

// What a line or a component line gives its entry.
struct Source {
  uint8_t typePiece = 0;
  uint8_t typeLigne = 0;
  double montant = 0;
  bool saisieTTC = false;
  bool horsRemises = false;  // outside the footer discounts
  Chaine designation, article;
  int codeTVA = 0;
  double quantite = 0, quantite2 = 0;
  long position = -1;
};

Source SourceLigne(const CLigne& lignes) {
  const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
  Source src;
  src.typePiece = l[CLigne::kTypePiece];
  src.typeLigne = l[CLigne::kTypeLigne];
  src.montant = RecordGet<double>(l, src.typeLigne == CLigne::kLigneBonAchat ? CLigne::kPxUnitHT : CLigne::kMontantHT);
  src.saisieTTC = l[CLigne::kSaisieTTC] != 0;
  src.horsRemises = l[CLigne::kNonRemisable] != 0;
  src.designation = Chaine(reinterpret_cast<const char*>(l) + CLigne::kDesignation, CLigne::kTailleDesignation, true);
  src.article = Chaine(reinterpret_cast<const char*>(l) + CLigne::kCodeArticle, CLigne::kTailleCodeArticle, true);
  src.codeTVA = l[CLigne::kCodeTVA];
  src.quantite = RecordGet<double>(l, CLigne::kQuantite);
  // The line's quantity in its own unit of measure.
  src.quantite2 = RecordGet<double>(l, CLigne::kPoidsUniteTotal);
  src.position = lignes.GetCurrent();
  return src;
}

// A component line counts as an article line; it is outside the footer
// discounts when its parent line is.
Source SourceComposant(const CLigneComp& composants, const CLigne& parent) {
  const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
  Source src;
  src.typePiece = c[CLigneComp::kTypePiece];
  src.typeLigne = CLigne::kLigneArticle;
  src.montant = RecordGet<double>(c, CLigneComp::kMontantHT);
  src.saisieTTC = c[CLigneComp::kSaisieTTC] != 0;
  src.horsRemises = static_cast<const uint8_t*>(parent.GetBuffer())[CLigne::kNonRemisable] != 0;
  src.designation =
      Chaine(reinterpret_cast<const char*>(c) + CLigneComp::kDesignation, CLigneComp::kTailleDesignation, true);
  src.article = Chaine(reinterpret_cast<const char*>(c) + CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, true);
  src.codeTVA = c[CLigneComp::kCodeTVA];
  src.quantite = RecordGet<double>(c, CLigneComp::kQuantite);
  src.position = composants.GetCurrent();
  return src;
}

// The analytic fields of a party family: three codes, three sections.
struct AnalytiqueFamille {
  const DFieldLayout* codes[3];
  const DFieldLayout* sections[3];
};
constexpr AnalytiqueFamille kAnalytiqueClients{
    {&dict::FamCli::CodeAnalytique, &dict::FamCli::CodeAnalytique2, &dict::FamCli::CodeAnalytique3},
    {&dict::FamCli::CodeSection, &dict::FamCli::CodeSection2, &dict::FamCli::CodeSection3}};
constexpr AnalytiqueFamille kAnalytiqueFourns{
    {&dict::FamilleFourn::CodeAnalytique, &dict::FamilleFourn::CodeAnalytique2, &dict::FamilleFourn::CodeAnalytique3},
    {&dict::FamilleFourn::CodeSection, &dict::FamilleFourn::CodeSection2, &dict::FamilleFourn::CodeSection3}};

}  // namespace

Chaine CTransfertComptable::CompteOuDefaut(const Chaine& compte, RoleCompte role, bool vente) {
  if (!compte.IsEmpty()) return compte;
  const ComptesParDefaut& defaut = kComptesParDefaut[role];
  return Chaine(vente ? defaut.vente : defaut.achat);
}

bool CTransfertComptable::IsVente() {
  const uint8_t type = static_cast<const uint8_t*>(m_pieces->GetBuffer())[CPiece::kTypePiece];
  return type == TypePiece::kFacture || type == TypePiece::kTicketCaisse;
}

bool CTransfertComptable::IsTicketComptant() {
  return static_cast<const uint8_t*>(m_pieces->GetBuffer())[CPiece::kTypePiece] == TypePiece::kTicketCaisse &&
         OptionSociete(s::PostedVentesCompteurCompte) && !m_pieces->ALienEcheance() && !m_remboursement;
}

int CTransfertComptable::TypeLignePiece() {
  if (IsTicketComptant()) return kLigneCaisse;
  return IsVente() ? kLigneVente : kLigneAchat;
}

void CTransfertComptable::InitEcriturePiece(int type) {
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const RefPiece ref{Chaine(reinterpret_cast<const char*>(piece) + CPiece::kPrefixePiece, CPiece::kTaillePrefixe, true),
                     RecordGet<int32_t>(piece, CPiece::kNumeroPiece)};
  InitEcriture(type, RecordGet<sDate>(piece, CPiece::kDatePiece),
               Chaine(reinterpret_cast<const char*>(piece) + CPiece::kCodeDevise, CPiece::kTailleCodeDevise, true), &ref,
               Chaine(), false, !IsVente(), Chaine(), Chaine(), Chaine());
}

Chaine CTransfertComptable::CompteSocieteZone(bool vente) {
  switch (ZoneComptes(static_cast<const uint8_t*>(m_pieces->GetBuffer()))) {
    case Zone::ue:
      return TexteSociete(vente ? s::RacineCompte15 : s::RacineCompte14);
    case Zone::international:
      return TexteSociete(vente ? s::RacineCompte11 : s::RacineCompte10);
    case Zone::national:
      break;
  }
  return TexteSociete(vente ? s::RacineCompte13 : s::RacineCompte12);
}

long CTransfertComptable::PasserEcritureLigne(bool ecrire, bool composant) {
  CLigne& lignes = *m_pieces->GetLignes();
  const Source src = composant ? SourceComposant(*m_pieces->GetLignesComp(), lignes) : SourceLigne(lignes);
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const bool ticket = piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse;
  const bool vente = src.typePiece == TypePiece::kFacture || src.typePiece == TypePiece::kTicketCaisse;
  if (ecrire) InitEcriturePiece(TypeLignePiece());

  // The footer discounts the company does not book on their own accounts.
  const int decimales = Decimales();
  double montant = src.montant;
  double remise1 = montant * RecordGet<double>(piece, CPiece::kTauxRemise) / 100;
  RoundToDecimals(remise1, decimales);
  double remise2 = (montant - remise1) * RecordGet<double>(piece, CPiece::kTauxRemiseSupp) / 100;
  RoundToDecimals(remise2, decimales);
  if (!src.horsRemises) {
    const bool pieceVente = src.typePiece == TypePiece::kFacture || ticket;
    const bool achat = src.typePiece == TypePiece::kFactureFournisseur;
    if ((pieceVente && !OptionSociete(s::ComptaRemiseClient)) || (achat && !OptionSociete(s::ComptaRemiseFourn)))
      montant -= remise1;
    if ((pieceVente && !OptionSociete(s::ComptaRemiseSupClient)) || (achat && !OptionSociete(s::ComptaRemiseSupFourn)))
      montant -= remise2;
  }
  CumulerMontantLigne(montant, src.saisieTTC, true);
  m_totalLignes += montant;
  if (!ecrire) return -1;

  PlacerMontant(montant, vente ? 'C' : 'D', true, false, !src.saisieTTC);
  const bool grouper = ticket && m_options.CentralisationVtesComptoir;
  const int centralisation = grouper ? kVentesDuJour : kLibelleRecherche;
  if (src.typeLigne == CLigne::kLigneBonAchat) {
    GetCompteBonAchat();
    m_ligne.SetLibelle(src.designation);
    return AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
  }

  const Zone zone = ZoneComptes(piece);
  Chaine compte, nom;
  bool famille = false;
  if (m_articles->GetCurrent() == -1 || Champ(*m_articles, dict::Article::CodeArt) != src.article)
    LireParCode(*m_articles, dict::Article::Key0, src.article);
  const bool article = m_articles->GetCurrent() != -1 && !src.article.IsEmpty() &&
                       Champ(*m_articles, dict::Article::CodeArt) == src.article;
  if (article) {
    const auto* a = static_cast<const uint8_t*>(m_articles->GetBuffer());
    compte = CompteCatalogue(a, kComptesArticle, zone, vente, src.codeTVA);
    const Chaine codeFamille = Champ(a, dict::Article::CodeFam);
    if (Champ(*m_familles, dict::Famille::Code) != codeFamille || codeFamille.IsEmpty())
      LireParCode(*m_familles, dict::Famille::Key0, codeFamille);
    famille = !codeFamille.IsEmpty() && Champ(*m_familles, dict::Famille::Code) == codeFamille;
    if (famille) {
      const auto* f = static_cast<const uint8_t*>(m_familles->GetBuffer());
      if (compte.IsEmpty()) compte = CompteCatalogue(f, kComptesFamille, zone, vente, src.codeTVA);
      nom = Champ(f, dict::Famille::Libelle);
    }
    const Chaine designation = Champ(a, dict::Article::Designation);
    if (!designation.IsEmpty()) nom = designation;
  }
  if (compte.IsEmpty()) compte = CompteSocieteZone(vente);
  m_ligne.SetCompte(CompteOuDefaut(compte, kCompteProduits, vente));
  if (!nom.IsEmpty()) m_ligne.SetNomCompte(nom);
  GetNomCompte();
  m_ligne.SetMontant(kQuantite, src.quantite);
  m_ligne.SetMontant(kQuantite2, src.quantite2);
  m_ligne.SetMontant(kTaux, RecordGet<double>(piece, CPiece::kTauxDevise));
  RecordPut<int32_t>(m_ligne.Data(), kPositionLigne, static_cast<int32_t>(src.position));

  // Analytics follow the party's family; article families keep none.
  const AnalytiqueFamille& champs = vente ? kAnalytiqueClients : kAnalytiqueFourns;
  const GDataTable& familleTiers =
      vente ? static_cast<const GDataTable&>(*m_famCli) : static_cast<const GDataTable&>(*m_famFourn);
  const bool analytique = m_options.Analytique && OptionSociete(s::TransfersAnalytique);
  if (analytique && m_familleCodes)
    for (int n = 0; n < kNbAnalytiques; ++n) m_ligne.SetAnalytique(n + 1, Champ(familleTiers, *champs.codes[n]));
  const long position = AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
  if (analytique && m_familleSections && position != -1)
    for (int n = 0; n < kNbAnalytiques; ++n) {
      const Chaine section = Champ(familleTiers, *champs.sections[n]);
      if (!section.IsEmpty()) PasserLigneAnalytique(section, n + 1, montant);
    }
  return position;
}

long CTransfertComptable::PasserEcritureAbonnement(bool ecrire) {
  const CLigne& lignes = *m_pieces->GetLignes();
  const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const bool ticket = piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse;
  const bool grouper = ticket && m_options.CentralisationCaisse;
  const int centralisation = grouper ? kVentesDuJour : kLibelleRecherche;
  InitEcriturePiece(TypeLignePiece());
  if (m_abonnements->GetEqualId(RecordGet<int32_t>(l, CLigne::kNumAbonnement)) == -1) return -1;
  const auto* u = static_cast<const uint8_t*>(m_abonnements->GetBuffer());
  const Chaine codeDescription = Champ(u, dict::AbtUsage::CodeAbtDesc);
  if (m_descriptionsAbt->GetByCode(codeDescription.GetString()) == -1)
    std::memset(m_descriptionsAbt->GetBuffer(), 0, m_descriptionsAbt->GetSizeBuffer());
  const auto* d = static_cast<const uint8_t*>(m_descriptionsAbt->GetBuffer());

  const bool saisieTTC = l[CLigne::kSaisieTTC] != 0;
  const bool usage = l[CLigne::kTypeLigne] != CLigne::kLigneAbonnement;
  double montant = RecordGet<double>(l, CLigne::kMontantHT);
  if (usage) {
    if (!ecrire) return -1;
    // Each passage takes its share of the price; the first one the
    // rounding remainder, so that the passages add up to the price.
    const double prix = RecordGet<double>(u, CAbtUsage::kMontantHT);
    const int passages = RecordGet<int16_t>(u, CAbtUsage::kNbPassages);
    montant = prix;
    if (passages != 0) {
      montant = prix / passages;
      RoundToDecimals(montant, Decimales());
      // The history of a passage keeps the passages left after it.
      if (m_histoAbt->GetByIdLigne(RecordGet<int32_t>(l, CLigne::kIdLigne)) != -1 &&
          RecordGet<int16_t>(static_cast<const uint8_t*>(m_histoAbt->GetBuffer()), CAbtHisto::kNbPassages) ==
              passages - 1)
        montant = prix - (passages - 1) * montant;
    }
    double sortie = montant;
    CumulerMontantLigne(sortie, saisieTTC, true);
    PlacerMontant(sortie, 'D', true, false, true);
    m_totalLignes -= sortie;
    GetCompteBonAchat();
    AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
    InitEcriturePiece(TypeLignePiece());
  }
  CumulerMontantLigne(montant, saisieTTC, true);
  m_totalLignes += montant;
  if (!ecrire) return -1;
  PlacerMontant(montant, 'C', true, false, true);
  Chaine compte;
  if (!usage) {
    GetCompteBonAchat();
    m_ligne.SetNomCompte(Champ(u, dict::AbtUsage::Libelle));
    compte = m_ligne.Compte();
  } else {
    compte = Champ(d, dict::AbtDesc::NumeroCompte);
    if (compte.IsEmpty()) compte = CompteOuDefaut(TexteSociete(s::RacineCompte13), kCompteProduits, true);
    if (m_ligne.NomCompte().IsEmpty())
      m_ligne.SetNomCompte(Champ(d, dict::AbtDesc::Libelle));
  }
  if (compte.IsEmpty()) compte = CompteSocieteZone(true);
  m_ligne.SetCompte(CompteOuDefaut(compte, kCompteProduits, true));
  GetNomCompte();
  m_ligne.SetMontant(kQuantite, RecordGet<double>(l, CLigne::kQuantite));
  m_ligne.SetMontant(kQuantite2, RecordGet<double>(l, CLigne::kPoidsUniteTotal));
  m_ligne.SetMontant(kTaux, RecordGet<double>(piece, CPiece::kTauxDevise));
  RecordPut<int32_t>(m_ligne.Data(), kPositionLigne, static_cast<int32_t>(lignes.GetCurrent()));
  return AjouterEcriture(grouper, false, centralisation, kSansType, nullptr);
}

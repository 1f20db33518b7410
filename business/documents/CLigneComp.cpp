#include "business/documents/CLigneComp.h"
#include "business/documents/TotauxRecord.h"
#include "data/GTableClasses.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "dict/Article.h"
#include "dict/LigneCompFO.h"
#include "dict/Piece.h"
#include "dict/Societe.h"

// The stock movements read component lines through their own list of
// fields: it must stay this table's layout.
static_assert(LigneStock::kTableLigneComp == CLigneComp::kTableId);
static_assert(LigneStock::kCompCodeArticle == CLigneComp::kCodeArticle &&
              LigneStock::kCompQuantite == CLigneComp::kQuantite && LigneStock::kCompDate == CLigneComp::kDatePiece &&
              LigneStock::kCompPxValorisation == CLigneComp::kPxValorisation &&
              LigneStock::kCompCodeDepot == CLigneComp::kCodeDepot &&
              LigneStock::kCompTypeLigne == CLigneComp::kTypeLigneTicket &&
              LigneStock::kCompQteRestante == CLigneComp::kQteRestante &&
              LigneStock::kCompMontantNet == CLigneComp::kMontantHTNet);
static_assert(CLigneComp::kTailleCleLigne == CLigne::kTailleCle);

namespace {

using Bytes = std::vector<uint8_t>;


double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void D(uint8_t* r, int offset, double value) { RecordPut<double>(r, offset, value); }

void CopierTexteLigneComp(uint8_t* r, int offset, int taille, const uint8_t* source, int tailleSource) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, source, strnlen(reinterpret_cast<const char*>(source), std::min(taille, tailleSource) - 1));
}

bool PartieAssujettieLigneComp(const uint8_t* e) {
  return e[CPiece::kRegimeTaxe] == 0 || (e[CPiece::kRegimeTaxe] == 1 && e[CPiece::kNumTVAIntra] == 0);
}

constexpr int kPieceTVAPortTicket = dict::Piece::TVAPortTicket.offset;
constexpr int kSocieteTPFRegimesLigneComp = dict::Societe::AppliedTaxeSecondParties.offset;
constexpr int kArtQteDefautLigneComp = dict::Article::QteDefaut.offset;  // float

// One component of the article, as its components table gives it.
struct Composant {
  Bytes code;
  double quantite = 0;
  double parts[CComposant::kNbTarifs] = {};
};

std::vector<Composant> LireComposants(const uint8_t* codeArticle) {
  std::vector<Composant> liste;
  CComposant composants;
  char code[CComposant::kCodeSize] = {};
  std::strncpy(code, reinterpret_cast<const char*>(codeArticle), CComposant::kCodeSize - 1);
  composants.SetRangeCompose(code);
  for (long p = composants.GetFirst(0); p >= 0; p = composants.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
    Composant k;
    k.code.assign(c + CComposant::kCodeComposant, c + CComposant::kCodeComposant + CComposant::kCodeSize);
    k.quantite = D(c, CComposant::kQuantite);
    for (int t = 0; t < CComposant::kNbTarifs; ++t) k.parts[t] = D(c, CComposant::kPourcVentilation + 8 * t);
    liste.push_back(std::move(k));
  }
  return liste;
}

const Composant* Trouver(const std::vector<Composant>& liste, const uint8_t* code) {
  for (const Composant& k : liste)
    if (std::strncmp(reinterpret_cast<const char*>(k.code.data()), reinterpret_cast<const char*>(code),
                     CComposant::kCodeSize) == 0)
      return &k;
  return nullptr;
}

}  // namespace

CLigneComp::CLigneComp() : GDataTable(kTableId) {}
CLigneComp::CLigneComp(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) {}
CLigneComp::CLigneComp(TablesCaisse) : GDataTable(dict::LigneCompFO::kTableId) {}
CLigneComp::~CLigneComp() = default;

void CLigneComp::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    CopierTexteLigneComp(r, kCodeDepot, kTailleCodeDepot, societe + CSociete::kDepotDefaut, kTailleCodeDepot);
  if (m_entete) CopierTexteLigneComp(r, kCodeDepot, kTailleCodeDepot, m_entete + CPiece::kCodeDepot, kTailleCodeDepot);
}

void CLigneComp::PreparerEcriture() {
  uint8_t* r = Record();
  if (r && !RecordGet<EDate>(r, kDateLivraison).IsValid())
    RecordPut<EDate>(r, kDateLivraison, RecordGet<EDate>(r, kDatePiece));
}

long CLigneComp::Insert() {
  PreparerEcriture();
  return GDataTable::Insert();
}

long CLigneComp::Update(long position) {
  PreparerEcriture();
  return GDataTable::Update(position);
}

void CLigneComp::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  RecordPut<EDate>(r, kDateFiltre, RecordGet<EDate>(r, kDatePiece));
  CalcExtensionsComp();
  if (!m_entete) return;
  const double total = D(r, kMontantEcoMobilier) * D(r, kQuantite);
  const double ttc = (TauxTVA() / 100 + 1) * total;
  D(r, kEcoMobilierTotal, total);
  D(r, kEcoMobilierTTCTotal, ttc);
  D(r, kTVAEcoMobilierTotal, ttc - total);
}

double CLigneComp::TauxTVA() const {
  const uint8_t code = Record()[kCodeTVA] > 9 ? 0 : Record()[kCodeTVA];
  return m_entete ? D(m_entete, CPiece::kTauxTVA + 8 * code) : 0;
}

double CLigneComp::TauxTPF() const {
  const uint8_t code = Record()[kCodeTPF] > 9 ? 0 : Record()[kCodeTPF];
  return m_entete ? D(m_entete, CPiece::kTauxTPF + 8 * code) : 0;
}

void CLigneComp::PlageComposants(const uint8_t* cle) { SetKeyRange(kCleComposant, cle, kTailleCleLigne, nullptr, 0); }

long CLigneComp::GetFirstComposant(const uint8_t* ligne) {
  PlageComposants(ligne);
  return GetFirst(kCleComposant);
}

bool CLigneComp::ArrondirPrixComposants(const uint8_t* ligne) {
  if (!StartTransaction()) return false;
  bool ok = true;
  const int decimales = totaux::DecimalesPrix();
  for (long p = GetFirstComposant(ligne); ok && p >= 0; p = GetNext()) {
    uint8_t* r = Record();
    D(r, kPxUnitHT, totaux::Arrondi(D(r, kPxUnitHT), decimales));
    D(r, kPxUnitTTC, totaux::Arrondi(D(r, kPxUnitTTC), decimales));
    ok = Update(p) >= 0;
  }
  if (!ok) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}

bool CLigneComp::SupprimerComposants(const uint8_t* ligne) {
  if (!StartTransaction()) return false;
  bool ok = true;
  std::vector<long> positions;
  for (long p = GetFirstComposant(ligne); p >= 0; p = GetNext()) positions.push_back(p);
  for (long p : positions) ok = ok && GDataTable::DeleteOne(p);
  SetKeyRange(kCleComposant, nullptr, 0, nullptr, 0);
  if (!ok) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}

bool CLigneComp::IsDeviseEtrangereComp() const {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || !Record()) return false;
  return std::strncmp(reinterpret_cast<const char*>(Record() + kCodeDevise),
                      reinterpret_cast<const char*>(societe + CSociete::kCodeDevise), kTailleCodeDevise) != 0;
}

bool CLigneComp::IsTicketType3() const {
  return Record()[kTypePiece] == TypePiece::kTicketCaisse && Record()[kTypeLigneTicket] == 3;
}

bool CLigneComp::IsTicketType4() const {
  return Record()[kTypePiece] == TypePiece::kTicketCaisse && Record()[kTypeLigneTicket] == 4;
}

// --- calculation ----------------------------------------------------------------

void CLigneComp::InitComposant(CArticle& articles, const uint8_t* e) {
  uint8_t* r = Record();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  if (!r || !a || !e) return;
  RecordPut<float>(r, kPoidsUnite, RecordGet<float>(a, CArticle::kPoidsNet));
  r[kUnitePoids] = a[CArticle::kUnitePoids];
  r[kCodeTVA] = r[kCodeTPF] = 0;
  articles.ConvertirPrix(D(e, CPiece::kTauxDevise));
  if (e[CPiece::kCodeDepot]) CopierTexteLigneComp(r, kCodeDepot, kTailleCodeDepot, e + CPiece::kCodeDepot, kTailleCodeDepot);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!TypePiece::IsAchat(e[CPiece::kTypePiece])) {
    const bool assujettie =
        e[CPiece::kTypePiece] == TypePiece::kTicketCaisse ? e[kPieceTVAPortTicket] != 0 : PartieAssujettieLigneComp(e);
    if (assujettie) r[kCodeTVA] = a[CArticle::kCodeTVA];
    if (e[CPiece::kRegimeTaxe] == 0 || (societe && societe[kSocieteTPFRegimesLigneComp])) r[kCodeTPF] = a[CArticle::kCodeTPF];
  } else if (PartieAssujettieLigneComp(e)) {
    r[kCodeTVA] = a[CArticle::kTVAAchat];
  }
  std::memcpy(r, e, CPiece::kTailleIdentite);
  RecordPut<EDate>(r, kDateLivraison, RecordGet<EDate>(e, CPiece::kDateLivraison));
  CopierTexteLigneComp(r, kCodeDevise, kTailleCodeDevise, e + CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  RecordPut<EDate>(r, kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
  AppliquerPrixComposant(e, a, true);
  const float defaut = RecordGet<float>(a, kArtQteDefautLigneComp);
  D(r, kQuantite, defaut != 0 ? defaut : 1.0);
  CopierTexteLigneComp(r, kCodeArticle, kTailleCodeArticle, a + CArticle::kCodeArt, CArticle::kCodeArtSize);
  CopierTexteLigneComp(r, kDesignation, kTailleDesignation, a + CArticle::kDesignation, CArticle::kDesignationSize);
  CopierTexteLigneComp(r, kCodeRepresentant, 7, e + CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
  const bool dernier = articles.IsValoDernierPxAchat();
  const double valorisation = IsDeviseEtrangereComp()
                                  ? D(a, dernier ? CArticle::kDernierPxAchatConv : CArticle::kPMPConv)
                                  : D(a, dernier ? CArticle::kDernierPxAchat : CArticle::kPMP);
  D(r, kPxValorisation, valorisation);
  D(r, kPxRevient, valorisation);
  CalcRemiseComposant(D(e, CPiece::kTauxDevise), false);
  CalcExtensionsComp();
}

void CLigneComp::AppliquerPrixComposant(const uint8_t* e, const uint8_t* a, bool appliquer) {
  uint8_t* r = Record();
  if (!r || !a || !e) return;
  const int t = e[CPiece::kNumTarif] < CArticle::kNbTarifs ? e[CPiece::kNumTarif] : 0;
  const bool devise = IsDeviseEtrangereComp();
  if (appliquer && TypePiece::IsAchat(e[CPiece::kTypePiece])) {
    D(r, kPxUnitHT, 0);
    D(r, kPxUnitTTC, 0);
    if (!devise) {
      CArtFourn fournisseurs;
      uint8_t cle[CArtFourn::kCodeArticleSize + CArtFourn::kCodeFournisseurSize] = {};
      std::strncpy(reinterpret_cast<char*>(cle), reinterpret_cast<const char*>(a + CArticle::kCodeArt),
                   CArtFourn::kCodeArticleSize - 1);
      std::strncpy(reinterpret_cast<char*>(cle + CArtFourn::kCodeArticleSize),
                   reinterpret_cast<const char*>(e + CPiece::kCodeTiers), CArtFourn::kCodeFournisseurSize - 1);
      if (fournisseurs.GetEqual(0, cle, sizeof cle) >= 0) {
        const double prix = D(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), CArtFourn::kPrixAchat);
        const uint8_t code = a[CArticle::kTVAAchat] > 9 ? 0 : a[CArticle::kTVAAchat];
        const double taux = CSociete::GetTaux(EAppServices::CurrentSocieteRecord(), 0, code);
        D(r, kPxUnitHT, prix);
        D(r, kPxUnitTTC, taux != 0 ? prix + prix * taux / 100 : prix);
      } else {
        D(r, kPxUnitHT, D(a, CArticle::kPxAchat));
        D(r, kPxUnitTTC, r[kCodeTVA] ? D(a, CArticle::kPxAchatTTC) : D(r, kPxUnitHT));
      }
    }
  } else if (appliquer && !devise) {
    D(r, kPxRevient, D(a, CArticle::kPMP));
    D(r, kPxUnitHT, D(a, CArticle::kPxVenteHT + 8 * t));
    D(r, kPxUnitTTC, r[kCodeTVA] || r[kCodeTPF] ? D(a, CArticle::kPxVenteTTC + 8 * t) : D(r, kPxUnitHT));
  }
  const int champ = r[kSaisieTTC] ? kPxUnitTTC : kPxUnitHT;
  D(r, champ, totaux::Arrondi(D(r, champ), totaux::DecimalesPrix()));
}

void CLigneComp::CalcRemiseComposant(double taux, bool convertir) {
  uint8_t* r = Record();
  const int prix = totaux::DecimalesPrix();
  if (convertir && IsDeviseEtrangereComp()) {
    if (taux == 0) {
      CDevises devises;
      char code[CDevises::kTailleCode] = {};
      std::strncpy(code, reinterpret_cast<const char*>(r + kCodeDevise), CDevises::kTailleCode - 1);
      if (devises.GetEqual(0, code, CDevises::kTailleCode) >= 0)
        taux = devises.GetTauxADate(RecordGet<EDate>(r, kDatePiece));
    }
    for (int champ : {kPxUnitHT, kPxUnitTTC, kPxRevient, kPxValorisation}) {
      double v = D(r, champ);
      DivideRounded(v, v, taux, prix);
      D(r, champ, v);
    }
  }
  const double remise = D(r, kTauxRemise);
  const double unitHT = remise * D(r, kPxUnitHT) / 100;
  const double unitTTC = remise * D(r, kPxUnitTTC) / 100;
  D(r, kRemiseUnitHT, unitHT);
  D(r, kRemiseHT, unitHT * D(r, kQuantite));
  D(r, kRemiseUnitTTC, unitTTC);
  D(r, kPxNetHT, D(r, kPxUnitHT) - unitHT);
  D(r, kPxNetTTC, D(r, kPxUnitTTC) - unitTTC);
  if (!r[kSaisieTTC]) D(r, kPxNetHT, totaux::Arrondi(D(r, kPxNetHT), prix));
  CalcMontantsComposant();
}

void CLigneComp::CalcPxTTCComposant(double tva, double tpf) {
  uint8_t* r = Record();
  const double ht = D(r, kPxUnitHT);
  const double ttc = r[kCalculTPF] == 1 ? (ht + ht * tpf / 100) * (tva / 100 + 1) : ht + ht * tva / 100 + ht * tpf / 100;
  D(r, kPxUnitTTC, ttc);
  CalcPxNetTTCComposant(tva, tpf);
}

void CLigneComp::CalcPxNetTTCComposant(double tva, double tpf) {
  uint8_t* r = Record();
  if (r[kSaisieTTC]) {
    const double remise = D(r, kTauxRemise) * D(r, kPxUnitTTC) / 100;
    D(r, kRemiseUnitTTC, remise);
    D(r, kPxNetTTC, totaux::Arrondi(D(r, kPxUnitTTC) - remise, totaux::DecimalesPrix()));
  } else {
    const double net = D(r, kPxNetHT);
    D(r, kPxNetTTC, net + net * tva / 100 + net * tpf / 100);
  }
}

void CLigneComp::CalcPxHTComposant(double tva, double tpf, double taux, bool convertir) {
  uint8_t* r = Record();
  const double ttc = D(r, kPxUnitTTC);
  D(r, kPxUnitHT, r[kCalculTPF] == 1 ? ttc / (tva / 100 + 1) / (tpf / 100 + 1) : ttc / (tva / 100 + tpf / 100 + 1));
  CalcRemiseComposant(taux, convertir);
}

void CLigneComp::CalcMontantsComposant() {
  uint8_t* r = Record();
  const double quantite = D(r, kQuantite);
  D(r, kMontantBrutHT, D(r, kPxUnitHT) * quantite);
  double montantHT = D(r, kPxNetHT) * quantite;
  if (!r[kSaisieTTC]) montantHT = totaux::Arrondi(montantHT, totaux::DecimalesPrix());
  D(r, kMontantHT, montantHT);
  const double montantTTC = D(r, kPxNetTTC) * quantite;
  D(r, kMontantTTC, montantTTC);
  if (!m_entete) return;
  const int montant = totaux::DecimalesMontant();
  const double taux1 = D(m_entete, CPiece::kTauxRemise), taux2 = D(m_entete, CPiece::kTauxRemiseSupp);
  const double pied1 = totaux::Arrondi(taux1 * montantHT / 100, montant);
  double net = montantHT - pied1;
  const double pied2 = totaux::Arrondi(taux2 * net / 100, montant);
  net -= pied2;
  D(r, kMontantHTNet, net);
  D(r, kRemisePied1HT, pied1);
  D(r, kRemisePied2HT, pied2);
  D(r, kRemiseCumuleeHT, D(r, kRemiseUnitHT) + pied1 + pied2);
  double netTTC = montantTTC - totaux::Arrondi(taux1 * montantTTC / 100, montant);
  netTTC -= totaux::Arrondi(taux2 * netTTC / 100, montant);
  D(r, kMontantTTCNet, netTTC);
}

void CLigneComp::CalcMargeComposant() {
  CalcMontantsComposant();
  uint8_t* r = Record();
  const double revient = totaux::Arrondi(D(r, kPxRevient), totaux::DecimalesMontant());
  D(r, kPxRevient, revient);
  if (IsTicketType3()) {
    D(r, kMargeHT, 0);
    D(r, kMargeNette, 0);
    return;
  }
  // A till receipt's reservation component (kind 4) counts the amounts of
  // its reservation; its own amounts stay what it sells.
  const CReservArt::Montants reservation = CReservArt::MontantsReservation(r, true);
  const double quantite = D(r, kQuantite);
  const int prix = totaux::DecimalesPrix();
  D(r, kMargeHT, totaux::Arrondi(D(r, kMontantHT) + reservation.ht - revient * quantite, prix));
  D(r, kMargeNette, totaux::Arrondi(D(r, kMontantHTNet) + reservation.net - revient * quantite, prix));
}

void CLigneComp::CalcComposant(const double* tauxTVA, const double* tauxTPF, double taux, bool convertir) {
  uint8_t* r = Record();
  const double tva = tauxTVA && r[kCodeTVA] < 10 ? tauxTVA[r[kCodeTVA]] : 0;
  const double tpf = tauxTPF && r[kCodeTPF] < 10 ? tauxTPF[r[kCodeTPF]] : 0;
  if (r[kSaisieTTC]) {
    CalcPxNetTTCComposant(tva, tpf);
    CalcPxHTComposant(tva, tpf, taux, convertir);
  } else {
    CalcPxTTCComposant(tva, tpf);
  }
  CalcMontantsComposant();
  D(r, kCoutTotal, D(r, kPxRevient) * D(r, kQuantite));
  CalcMargeComposant();
}

void CLigneComp::CalcLigneCompDevise(const double* tauxTVA, const double* tauxTPF, double taux, bool convertir) {
  CalcRemiseComposant(taux, convertir);
  CalcComposant(tauxTVA, tauxTPF, taux, convertir);
  CalcMargeComposant();
}

void CLigneComp::CalcExtensionsComp() {
  uint8_t* r = Record();
  if (!r) return;
  if (m_entete) {
    double tva[10], tpf[10];
    for (int k = 0; k < 10; ++k) {
      tva[k] = D(m_entete, CPiece::kTauxTVA + 8 * k);
      tpf[k] = D(m_entete, CPiece::kTauxTPF + 8 * k);
    }
    CalcLigneCompDevise(tva, tpf, D(m_entete, CPiece::kTauxDevise), false);
  }
  const uint8_t type = r[kTypePiece];
  const bool commande = type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur;
  const double base = commande ? D(r, kQuantite) : D(r, kQteCommandee);
  const double reste = std::max(0.0, base - D(r, kQteLivree) - D(r, kQteSoldee));
  D(r, kQteRestante, reste);
  if (commande) {
    D(r, kMontantLivre, D(r, kQteLivree) * D(r, kPxUnitTTC));
    D(r, kMontantRestant, reste * D(r, kPxUnitTTC));
  }
  const double quantite = D(r, kQuantite);
  if (quantite > -1e10 && quantite < 1e10) {
    const Chaine heures = FormatHoursMinutes(quantite);
    CopierTexteLigneComp(r, kQteHeures, kTailleQteHeures, reinterpret_cast<const uint8_t*>(heures.GetString()),
                kTailleQteHeures);
  }
  if (type != 0) {
    const Chaine nom = TypePiece::GetNom(type);
    if (!nom.IsEmpty())
      CopierTexteLigneComp(r, kNomTypePiece, kTailleNomTypePiece, reinterpret_cast<const uint8_t*>(nom.GetString()),
                  kTailleNomTypePiece);
  }
}

// --- components of a line ------------------------------------------------------------

bool CLigneComp::GenererComposants(uint8_t* ligne, const uint8_t* reference, const uint8_t* e, bool repartir,
                                   bool arrondirPrix) {
  if (!ligne || !e || !Record()) return false;
  int t = e[CPiece::kNumTarif];
  if (e[CPiece::kTypePiece] == TypePiece::kTicketCaisse && reference) t = reference[CLigne::kNumTarif];
  if (t < 0 || t >= CComposant::kNbTarifs) t = 0;
  CArticle articles;
  char code[CArticle::kCodeArtSize] = {};
  std::strncpy(code, reinterpret_cast<const char*>(ligne + CLigne::kCodeArticle), CArticle::kCodeArtSize - 1);
  if (articles.GetEqual(0, code, CArticle::kCodeArtSize) < 0) return true;
  const uint8_t genre = static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt];
  const std::vector<Composant> liste = LireComposants(ligne + CLigne::kCodeArticle);
  double totalQuantites = 0, totalParts = 0;
  for (const Composant& k : liste) {
    totalQuantites += k.quantite;
    totalParts += k.parts[t];
  }
  const double quantite = D(ligne, CLigne::kQuantite);
  const double ligneHT = D(ligne, CLigne::kPxUnitHT), ligneTTC = D(ligne, CLigne::kPxUnitTTC);
  const int prix = totaux::DecimalesPrix();

  // The components already written, with their positions.
  struct Ecrit {
    Bytes record;
    long position = -1;
  };
  std::vector<Ecrit> ecrits;
  const int taille = GetSizeBuffer();
  for (long p = GetFirstComposant(ligne); p >= 0; p = GetNext())
    ecrits.push_back({Bytes(Record(), Record() + taille), p});
  const bool existants = !ecrits.empty();

  // The price of a component from its share of the tariff.
  auto parPart = [&](uint8_t* r, const Composant& k) {
    if (!(k.parts[t] != 0 || totalParts != 0) || k.quantite == 0) return false;
    D(r, kPxUnitTTC, k.parts[t] * ligneTTC / 100 / k.quantite);
    D(r, kPxUnitHT, k.parts[t] * ligneHT / 100 / k.quantite);
    return true;
  };
  auto parQuantite = [&](uint8_t* r) {
    if (totalQuantites == 0) return;
    D(r, kPxUnitTTC, ligneTTC / totalQuantites);
    D(r, kPxUnitHT, ligneHT / totalQuantites);
  };

  std::vector<Ecrit> resultat;
  if (!existants || genre == 1) {
    int16_t numero = 0;
    for (const Ecrit& w : ecrits) numero = std::max(numero, RecordGet<int16_t>(w.record.data(), kNumComposant));
    double reparti = 0;
    for (const Composant& k : liste) {
      CArticle article;
      if (article.GetEqual(0, k.code.data(), CArticle::kCodeArtSize) < 0) continue;
      Ecrit w;
      for (const Ecrit& x : ecrits)
        if (std::strncmp(reinterpret_cast<const char*>(x.record.data() + kCodeArticle),
                         reinterpret_cast<const char*>(k.code.data()), kTailleCodeArticle) == 0)
          w = x;
      if (w.position < 0) {
        InitBuffer();
        InitComposant(article, e);
        uint8_t* r = Record();
        std::memcpy(r, ligne, kTailleCleLigne);
        RecordPut<int16_t>(r, kNumComposant, ++numero);
        CopierTexteLigneComp(r, kCodeDepot, kTailleCodeDepot, ligne + CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
        w.record.assign(r, r + taille);
      }
      uint8_t* r = w.record.data();
      D(r, kQuantite, k.quantite * quantite);
      if (!parPart(r, k)) {
        const double reste = totaux::Arrondi(ligneHT * quantite - reparti, prix);
        if (ligneHT != 0 && (reste != 0 || quantite == 0)) parQuantite(r);
      }
      reparti += D(r, kQuantite) * D(r, kPxUnitHT);
      resultat.push_back(std::move(w));
    }
  } else {
    const double qteReference = reference ? D(reference, CLigne::kQuantite) : 0;
    double somme = 0;
    for (Ecrit& w : ecrits) {
      uint8_t* r = w.record.data();
      const Composant* k = Trouver(liste, r + kCodeArticle);
      const double parUnite = qteReference != 0 ? D(r, kQuantite) / qteReference : k ? k->quantite : 0;
      D(r, kQuantite, parUnite * quantite);
      somme += D(r, kQuantite) * D(r, kPxUnitHT);
    }
    if (std::fabs(somme - ligneHT * quantite) > 0.005 || quantite == 0) {
      const double refHT = reference ? D(reference, CLigne::kPxUnitHT) : 0;
      const double refTTC = reference ? D(reference, CLigne::kPxUnitTTC) : 0;
      for (Ecrit& w : ecrits) {
        uint8_t* r = w.record.data();
        const Composant* k = Trouver(liste, r + kCodeArticle);
        if (k && parPart(r, *k)) continue;
        if (refHT != 0 && !repartir) {
          D(r, kPxUnitHT, D(r, kPxUnitHT) / refHT * ligneHT);
          D(r, kPxUnitTTC, refTTC != 0 ? D(r, kPxUnitTTC) / refTTC * ligneTTC : D(r, kPxUnitTTC));
        } else {
          parQuantite(r);
        }
      }
    }
    resultat = std::move(ecrits);
  }

  double tva[10], tpf[10];
  for (int k = 0; k < 10; ++k) {
    tva[k] = D(e, CPiece::kTauxTVA + 8 * k);
    tpf[k] = D(e, CPiece::kTauxTPF + 8 * k);
  }
  if (!StartTransaction()) return false;
  bool ok = true;
  double total = 0;
  for (Ecrit& w : resultat) {
    uint8_t* r = Record();
    std::memcpy(r, w.record.data(), taille);
    if (arrondirPrix) {
      D(r, kPxUnitHT, totaux::Arrondi(D(r, kPxUnitHT), prix));
      D(r, kPxUnitTTC, totaux::Arrondi(D(r, kPxUnitTTC), prix));
    }
    r[kCalculTPF] = ligne[CLigne::kCalculTPF];
    r[kCodeTVA] = ligne[CLigne::kCodeTVA];
    r[kCodeTPF] = ligne[CLigne::kCodeTPF];
    D(r, kTauxRemise, D(ligne, CLigne::kTauxRemise));
    r[kSaisieTTC] = ligne[CLigne::kSaisieTTC];
    CopierTexteLigneComp(r, kCodeDevise, kTailleCodeDevise, ligne + CLigne::kCodeDevise, CLigne::kTailleCodeDevise);
    CalcComposant(tva, tpf, D(e, CPiece::kTauxDevise), false);
    total += D(r, kPxUnitHT) * D(r, kQuantite);
    ok = (w.position >= 0 ? Update(w.position) : Insert()) >= 0;
    if (!ok) break;
  }
  if (!ok) {
    AbortTransaction();
    return false;
  }
  if (!CloseTransaction()) return false;
  if (existants && genre != 1 && quantite != 0 && !reference) D(ligne, CLigne::kPxUnitHT, total / quantite);
  return true;
}

// --- accumulators ----------------------------------------------------------------------

namespace {

constexpr int kCumuls[] = {CLigneComp::kMontantBrutHT, CLigneComp::kMontantHT,      CLigneComp::kMontantTTC,
                           CLigneComp::kMontantHTNet,  CLigneComp::kMontantTTCNet,  CLigneComp::kRemiseHT,
                           CLigneComp::kRemisePied1HT, CLigneComp::kRemisePied2HT,  CLigneComp::kRemiseCumuleeHT,
                           CLigneComp::kMargeHT,       CLigneComp::kMargeNette,     CLigneComp::kMontantLivre,
                           CLigneComp::kMontantRestant};

}  // namespace

void CLigneComp::RAZComposant() {
  uint8_t* r = Record();
  D(r, kQuantite, 0);
  D(r, kCoutTotal, 0);
  for (int champ : kCumuls) D(r, champ, 0);
}

void CLigneComp::CumulerComposant(const uint8_t* c, bool ajout) {
  uint8_t* r = Record();
  const uint8_t type = c[kTypePiece];
  // Deliveries, invoices and stock exits take their quantity and cost off.
  const bool sortie = !ajout && (type == TypePiece::kBonLivraison || type == TypePiece::kFacture ||
                                 type == TypePiece::kSortieStock);
  const double signe = sortie ? -1 : 1;
  D(r, kQuantite, D(r, kQuantite) + signe * D(c, kQuantite));
  D(r, kCoutTotal, D(r, kCoutTotal) + signe * D(c, kCoutTotal));
  for (int champ : kCumuls) D(r, champ, D(r, champ) + D(c, champ));
}

// --- variants -------------------------------------------------------------------------------

void CLigneCompFiltreDate::SetPlage(const EDate& du, const EDate& au) { m_plage.Poser(du, au); }

void CLigneCompFiltreDate::SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength) {
  m_plage.Retirer();
  CLigneComp::SetKeyRange(key, min, minLength, max, maxLength);
}

bool CLigneCompFiltreDate::IsInFilter() {
  return CLigneComp::IsInFilter() && m_plage.Contient(RecordGet<EDate>(Record(), kDateFiltre));
}

CLigneCompExportQV::CLigneCompExportQV() : m_pieces(std::make_unique<GDataTable>(CPiece::kTableId)) {
  SetEntete(static_cast<const uint8_t*>(m_pieces->GetBuffer()));
}

CLigneCompExportQV::~CLigneCompExportQV() = default;

void CLigneCompExportQV::CalcExtensions() {
  uint8_t* r = Record();
  if (r) m_pieces->GetEqual(0, r, CPiece::kTailleIdentite);
  CLigneComp::CalcExtensions();
  if (!r) return;
  CEcoMobilier baremes;
  // Key 1 of the scale: the code, then the category.
  uint8_t cle[CEcoMobilier::kCleCodeSize] = {};
  std::memcpy(cle, r + kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize);
  cle[CEcoMobilier::kCodeEcoMobilierSize] = r[kCategorieEcoMobilier];
  int16_t id = 0;
  if (baremes.GetEqual(CEcoMobilier::kCleCode, cle, sizeof cle) >= 0)
    id = RecordGet<int16_t>(static_cast<const uint8_t*>(baremes.GetBuffer()), CEcoMobilier::kIdent);
  RecordPut<int16_t>(r, kIdBaremeEcoMobilier, id);
}

TRALON_TABLE_CLASS(CLigneComp);

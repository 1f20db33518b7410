// The per-code accumulators of a document's lines: how one line is counted
// in or out, and the balancing of documents priced tax-inclusive.
#include <cstring>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"

using namespace totaux;

namespace {

// Dictionary versions of the older rules.
constexpr int32_t kVersionTTCVideRaz = 5518;
constexpr int32_t kVersionTVANulleForcee = 6185;
constexpr int kEquilibragesMax = 6;

// A field of the line computed by the line calculator, by its slot.
double Calcule(const uint8_t* l, int slot) { return RecordGet<double>(l, LineAmountCalculator::kOffsets[slot]); }

const uint8_t* Ligne(const CLigne& ligne) { return static_cast<const uint8_t*>(ligne.GetBuffer()); }

// A tax code of a line; a code beyond the ten slots counts as code 0.
int Code(const uint8_t* l, int offset) { return l[offset] < CPiece::kNbCodesTaxe ? l[offset] : 0; }

bool IsLigneComptee(uint8_t type) {
  return type == CLigne::kLigneArticle || type == CLigne::kLigneBonAchat || type == CLigne::kLigneAbonnement;
}

bool IsTPFPoids(uint8_t calcul) {
  return calcul == LineAmountCalculator::tpfPoidsNet || calcul == LineAmountCalculator::tpfPoidsUnite;
}

// A percentage as a factor, to the rate decimals plus 2.
double Facteur(double taux) { return Arrondi(taux / 100, EAppServices::CurrentDecimals().rates + 2); }

double Somme(const double (&valeurs)[CumulLignes::kNbCodes]) {
  double somme = 0;
  for (double v : valeurs) somme += v;
  return somme;
}

// Brings the unit prices of a tax-inclusive line to the header's rates,
// the same way when the line is counted in and out.
void PrixTTC(LineAmountCalculator& calcul, const uint8_t* r, const uint8_t* l, bool ticketSansPort) {
  const double tva = Lire(r, CPiece::kTauxTVA, Code(l, CLigne::kCodeTVA));
  const double tpf = Lire(r, CPiece::kTauxTPF, Code(l, CLigne::kCodeTPF));
  if (ticketSansPort) {
    calcul.CalcRemiseLigne(tva, false);
    calcul.CalcPxTTC(tva, tpf);
    calcul.CalcMontantBrutTTC();
  } else {
    calcul.CalcPxNetTTC(tva, tpf, true);
    calcul.CalcPxHT(tva, tpf);
    // The amount follows the net price just derived: a line read back
    // without its computed prices has no other.
    calcul.CalcMontantHT();
  }
}

// Sums of amounts already rounded (outside tax-inclusive pricing) are kept
// rounded too: the noise of the binary additions would otherwise decide
// the halves of the discounts taken on them.
struct Monnaie {
  bool arrondir;
  void Ajouter(double& somme, double montant) const {
    somme += montant;
    if (arrondir) somme = ArrondiMontant(somme);
  }
  void Ajouter(uint8_t* r, int offset, double montant) const {
    double somme = Lire(r, offset);
    Ajouter(somme, montant);
    Ecrire(r, offset, somme);
  }
};

}  // namespace

double CPiece::GetTPFSoumiseTVALigne(const uint8_t* ligne) const {
  const uint8_t calcul = ligne[CLigne::kCalculTPF];
  if (calcul != LineAmountCalculator::tpfSurHT && !IsTPFPoids(calcul)) return 0;
  return GetBaseTPFLigne(ligne) * Facteur(Lire(Record(), kTauxTPF, Code(ligne, CLigne::kCodeTPF)));
}

double CPiece::GetBaseTPFLigne(const uint8_t* l) const {
  switch (l[CLigne::kCalculTPF]) {
    case LineAmountCalculator::tpfPoidsUnite:
      return RecordGet<double>(l, CLigne::kPoidsUniteTotal);
    case LineAmountCalculator::tpfPoidsNet:
      return RecordGet<double>(l, CLigne::kPoidsNetTotal);
    default:
      return RecordGet<double>(l, CLigne::kMontantHT);
  }
}

double CPiece::GetValeurPiedLigne(const uint8_t* l, bool net) const {
  if (!IsTPFPoids(l[CLigne::kCalculTPF]))
    return RecordGet<double>(l, net ? CLigne::kMontantHT : CLigne::kMontantTTC);
  const uint8_t* r = Record();
  const double kg = ArticlePriceCalculator::ConvertPoidsEnKg(GetBaseTPFLigne(l), l[CLigne::kUnitePoids]);
  double valeur = ArrondiMontant(kg * Lire(r, kTauxTPF, Code(l, CLigne::kCodeTPF)) / 100);
  if (!net) valeur = ArrondiMontant(valeur * (1 + Lire(r, kTauxTVA, Code(l, CLigne::kCodeTVA)) / 100));
  return valeur;
}

void CPiece::RazCumuls() {
  m_cumuls.Raz();
  uint8_t* r = Record();
  for (int offset : {kTotalHTBrut, kTotalTPF, kTotalTVA, kTotalTVASurTPF}) Ecrire(r, offset, 0);
  MajDetailTaux();
}

double CPiece::CalcTotalTTCAttendu() const {
  return Lire(Record(), kTotalHTBrut) + Somme(m_cumuls.CumulTVA) + Somme(m_cumuls.CumulTVASurTPF) +
         Somme(m_cumuls.CumulTPF);
}

bool CPiece::CalcMontantsLigne(CLigne& ligne) {
  ligne.SetEntete(Record());
  LineAmountCalculator& calcul = ligne.GetCalcul();
  const uint8_t* r = Record();
  calcul.CalcMontantHT();
  calcul.CalcMarges();
  if (!IsLigneComptee(Ligne(ligne)[CLigne::kTypeLigne])) return false;
  calcul.CalcRemiseLigne(Lire(r, kTauxDevise), false);
  if (r[kSaisieTTC])
    PrixTTC(calcul, r, Ligne(ligne), r[kTypePiece] == TypePiece::kTicketCaisse && !r[kTVAPortTicket]);
  return true;
}

void CPiece::AjouterLigneTotaux(CLigne* ligne) {
  if (!ligne || !CalcMontantsLigne(*ligne)) return;
  CumulerLigne(*ligne, 1, IsReglesTicket());
  AjouterTaxesLigne(ligne);
  AjouterLigneEntete(*ligne);
}

void CPiece::RetirerLigneTotaux(CLigne* ligne) {
  if (!ligne) return;
  ligne->SetEntete(Record());
  LineAmountCalculator& calcul = ligne->GetCalcul();
  const uint8_t* r = Record();
  calcul.CalcRemiseLigne(0, false);
  calcul.CalcMontantHT();
  calcul.CalcMarges();
  if (!IsLigneComptee(Ligne(*ligne)[CLigne::kTypeLigne])) return;
  if (r[kSaisieTTC])
    PrixTTC(calcul, r, Ligne(*ligne), r[kTypePiece] == TypePiece::kTicketCaisse && !r[kTVAPortTicket]);
  else
    calcul.CalcRemiseLigne(0, false);
  CumulerLigne(*ligne, -1, IsReglesTicket());
  RetirerTaxesLigne(ligne);
  RetirerLigneEntete(*ligne);
}

void CPiece::CumulerLigne(CLigne& ligne, double signe, bool arrondirTicket) {
  uint8_t* r = Record();
  const uint8_t* l = Ligne(ligne);
  const Monnaie somme{!r[kSaisieTTC]};
  const double ht = RecordGet<double>(l, CLigne::kMontantHT), ttc = RecordGet<double>(l, CLigne::kMontantTTC);
  somme.Ajouter(r, kTotalHTBrut, signe * ht);
  somme.Ajouter(r, kTotalTTCBrut, signe * ttc);
  Ajouter(r, kTotalMarge, signe * Calcule(l, LineAmountCalculator::sMargeHT));
  if (signe < 0) {
    if (ArrondiMontant(Lire(r, kTotalHTBrut)) == 0) {
      Ecrire(r, kTotalHTBrut, 0);
      Ecrire(r, kTotalTTCBrut, 0);
    }
    if (ArrondiMontant(Lire(r, kTotalMarge)) == 0) Ecrire(r, kTotalMarge, 0);
  }
  if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) return;
  double n = ht, f = GetValeurPiedLigne(l, true);
  const double t = GetValeurPiedLigne(l, false);
  if (arrondirTicket) {
    n = ArrondiMontant(n);
    f = ArrondiMontant(f);
  }
  const int v = Code(l, CLigne::kCodeTVA), p = Code(l, CLigne::kCodeTPF);
  CumulLignes& c = m_cumuls;
  if (IsTPFPoids(l[CLigne::kCalculTPF])) c.CumulEcartTPFPoids += signe * (n - GetBaseTPFLigne(l));
  if (l[CLigne::kHorsEscompte]) {
    somme.Ajouter(r, kTotalHorsEscompte, signe * n);
    somme.Ajouter(c.CumulHTHorsEscompte[v], signe * n);
    c.CumulTPFHorsEscompte[p] += signe * f;
  }
  if (l[CLigne::kExclu]) somme.Ajouter(c.CumulHTExclu, signe * n);
  if (l[CLigne::kNonRemisable]) {
    somme.Ajouter(r, kTotalNonRemisable, signe * n);
    somme.Ajouter(r, kTotalTTCNonRemisable, signe * ttc);
    somme.Ajouter(c.CumulHTNonRemisable[v], signe * n);
    somme.Ajouter(c.CumulTTCNonRemisable[v], signe * ttc);
    c.CumulTPFNonRemisable[p] += signe * f;
    c.CumulTPFNonRemisableTTC[p] += signe * t;
  }
}

void CPiece::AjouterTaxesLigne(CLigne* ligne) {
  if (ligne) CumulerTaxesLigne(*ligne, true);
}

void CPiece::RetirerTaxesLigne(CLigne* ligne) {
  if (ligne) CumulerTaxesLigne(*ligne, false);
}

void CPiece::CumulerTaxesLigne(CLigne& ligne, bool ajout) {
  ligne.SetEntete(Record());
  LineAmountCalculator& calcul = ligne.GetCalcul();
  uint8_t* r = Record();
  const uint8_t* l = Ligne(ligne);
  const bool ttc = r[kSaisieTTC];
  const double signe = ajout ? 1 : -1;
  const int v = Code(l, CLigne::kCodeTVA), p = Code(l, CLigne::kCodeTPF);
  const double tva = Facteur(Lire(r, kTauxTVA, v)), tpf = Facteur(Lire(r, kTauxTPF, p));
  const bool tvaNulleForcee = Lire(r, kTauxTVA, v) == 0 && RecordGet<int32_t>(r, kVersionCreation) > kVersionTVANulleForcee;
  CumulLignes& c = m_cumuls;
  if (!ajout) calcul.CalcRemiseLigne(0, false);
  calcul.CalcMontantHT();
  const uint8_t calculTPF = l[CLigne::kCalculTPF];
  const double base = GetBaseTPFLigne(l), ht = RecordGet<double>(l, CLigne::kMontantHT);
  if (calculTPF == LineAmountCalculator::tpfSurHT || IsTPFPoids(calculTPF)) {
    c.CumulTPFSoumiseTVA[v] += signe * base * tpf;
    // Counted in as it is, counted out rounded.
    c.CumulTVASurTPF[v] += ajout ? base * tpf * tva : -ArrondiMontant(base * tpf * tva);
  }
  const Monnaie somme{!ttc};
  somme.Ajouter(c.CumulHT[v], signe * ht);
  somme.Ajouter(c.CumulTVA[v], signe * ArrondiSauf(ttc, ht * tva));
  if (tvaNulleForcee) c.CumulTVA[v] = 0;
  if (calculTPF == LineAmountCalculator::tpfAucune) {
    c.CumulBaseTPF[0] += signe * base;
  } else {
    c.CumulBaseTPF[p] += signe * base;
    somme.Ajouter(c.CumulTPF[p], signe * ArrondiSauf(ttc, base * tpf));
  }
  if (ajout && ttc) {
    c.CumulTTCLignes += calcul.CalcMontantTTC();
    EquilibrerTTC(&ligne);
  }
  const double quantite = RecordGet<double>(l, CLigne::kQuantite);
  const bool deee = RecordGet<int32_t>(r, kModeDEEE) == 1, eco = RecordGet<int32_t>(r, kModeEcoMobilier) == 1;
  if (deee) {
    c.CumulDEEE[v] += signe * (RecordGet<double>(l, CLigne::kMontantDEEE) - Calcule(l, LineAmountCalculator::sTVADEEE)) * quantite;
    c.CumulTVADEEE[v] += signe * Calcule(l, LineAmountCalculator::sTVADEEETotal);
  }
  if (eco) {
    c.CumulEcoMobilier[v] +=
        signe * (Calcule(l, LineAmountCalculator::sEcoMobilierTTC) - Calcule(l, LineAmountCalculator::sTVAEcoMobilier)) * quantite;
    c.CumulTVAEcoMobilier[v] += signe * Calcule(l, LineAmountCalculator::sTVAEcoMobilierTotal);
  }
  if (ajout) return;
  // A code whose last line went out leaves nothing behind, in the
  // accumulators nor in the header.
  const int prix = DecimalesPrix();
  auto vide = [prix](double valeur) { return Arrondi(valeur, prix) == 0; };
  if (vide(c.CumulTVA[v]) && v != 0) {
    Ecrire(r, kBaseHT, v, 0);
    Ecrire(r, kMontantTVA, v, 0);
    c.CumulHT[v] = c.CumulTVA[v] = 0;
  }
  if (vide(c.CumulTVASurTPF[v])) {
    Ecrire(r, kTPFSoumiseTVA, v, 0);
    Ecrire(r, kTVASurTPF, v, 0);
    c.CumulTPFSoumiseTVA[v] = c.CumulTVASurTPF[v] = 0;
  }
  if (vide(c.CumulTPF[p]) && p != 0) {
    Ecrire(r, kBaseTPF, p, 0);
    Ecrire(r, kMontantTPF, p, 0);
    c.CumulBaseTPF[p] = c.CumulTPF[p] = 0;
  }
  if (deee && vide(c.CumulDEEE[v])) {
    Ecrire(r, kTVADEEE, v, 0);
    Ecrire(r, kMontantDEEE, v, 0);
    c.CumulDEEE[v] = c.CumulTVADEEE[v] = 0;
  }
  if (eco && vide(c.CumulEcoMobilier[v])) {
    Ecrire(r, kTVAEcoMobilier, v, 0);
    Ecrire(r, kMontantEcoMobilier, v, 0);
    c.CumulEcoMobilier[v] = c.CumulTVAEcoMobilier[v] = 0;
  }
  if (ttc) {
    c.CumulTTCLignes -= calcul.CalcMontantTTC();
    EquilibrerTTC(&ligne);
  }
}

void CPiece::EquilibrerTTC(CLigne* ligne) {
  if (!ligne) return;
  uint8_t* r = Record();
  if (RecordGet<int32_t>(r, kVersion) == 0) RecordPut<int32_t>(r, kVersion, VersionDictionnaire());
  if (m_cumuls.CumulTTCLignes == 0 && RecordGet<int32_t>(r, kVersion) < kVersionTTCVideRaz) {
    Ecrire(r, kTotalHTBrut, 0);
    RazCumuls();
  }
  const uint8_t* l = Ligne(*ligne);
  const int v = Code(l, CLigne::kCodeTVA), p = Code(l, CLigne::kCodeTPF);
  const bool tvaNulleForcee =
      Lire(r, kTauxTVA, v) == 0 && RecordGet<int32_t>(r, kVersionCreation) > kVersionTVANulleForcee;
  CumulLignes& c = m_cumuls;
  for (int essai = 0; essai < kEquilibragesMax; ++essai) {
    const double ecart = c.CumulTTCLignes - CalcTotalTTCAttendu();
    if (ArrondiMontant(ecart) == 0) break;
    if (v != 0) {
      c.CumulTVA[v] += ecart;
      if (tvaNulleForcee) c.CumulTVA[v] = 0;
    } else if (p != 0) {
      c.CumulTPF[p] += ecart;
    } else {
      Ajouter(r, kTotalHTBrut, ecart);
      c.CumulHT[0] += ecart;
    }
  }
}

double CPiece::MajTotauxLigne(CLigne* nouvelle, CLigne* ancienne) {
  for (CLigne* ligne : {nouvelle, ancienne})
    if (ligne) ligne->SetEntete(Record());
  RetirerLigneTotaux(ancienne);
  AjouterLigneTotaux(nouvelle);
  uint8_t* r = Record();
  if (r[kSaisieTTC])
    Ecrire(r, kTotalTTCBrut, ArrondiMontant(Lire(r, kTotalTTCBrut)));
  else
    CalcTotalTTCBrut();
  return Lire(r, kTotalTTCBrut);
}

// The footer of a document: discounts, net amounts, the bases and amounts
// of VAT and second tax per code, the shipping VAT, the eco-taxes, the net
// to pay, the margins and the breakdown by rate, computed from the line
// accumulators into the header record.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "business/company/CDevises.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"

using namespace totaux;

namespace {

constexpr int kNb = CPiece::kNbCodesTaxe;

// Dictionary versions of the older rules.
constexpr int32_t kVersionTicket = 5969, kVersionTicketAncienne = 5677;
constexpr int32_t kVersionParts = 5948;      // non-discountable and excluded parts leave the bases
constexpr int32_t kVersionEcartTTC = 5864;   // residue of the bases spread on a tax-inclusive document
constexpr int32_t kVersionNetArrondiMin = 5180, kVersionNetArrondiMax = 5968;
constexpr int32_t kVersionTVADEEEArrondie = 6435;

int32_t VersionCreation(const uint8_t* r) { return RecordGet<int32_t>(r, CPiece::kVersionCreation); }

double Pour100(double montant, double taux) { return montant * taux / 100; }

// The sum of the ten accumulators, each rounded, stored at `offset`.
double SommeArrondie(uint8_t* r, int offset, const double (&cumuls)[kNb]) {
  double total = 0;
  for (double v : cumuls) total += ArrondiMontant(v);
  Ecrire(r, offset, total);
  return total;
}

// The sum of the per-code amounts at `source` into `cible`, leaving out
// the codes whose VAT stays out of the net to pay unless `all`.
double SommeCodes(uint8_t* r, int source, int cible, bool all) {
  const bool ttc = r[CPiece::kSaisieTTC];
  double total = 0;
  for (int i = 0; i < kNb; ++i)
    if (all || !r[CPiece::kTVANonCumulee + i]) total += ArrondiSauf(ttc, Lire(r, source, i));
  Ecrire(r, cible, ArrondiSauf(ttc, total));
  return Lire(r, cible);
}

// A positive eco-tax total that is denormal or infinite.
bool Aberrant(double total) { return total > 0 && (total < DBL_MIN || std::isinf(total)); }

}  // namespace

bool CPiece::IsReglesTicket() const {
  const uint8_t* r = Record();
  const int32_t version = VersionCreation(r);
  return r[kTypePiece] == TypePiece::kTicketCaisse && (version >= kVersionTicket || version == kVersionTicketAncienne);
}

// --- footer discounts ---------------------------------------------------------------

double CPiece::CalcRemise(bool forceHT, bool useEntered) {
  uint8_t* r = Record();
  if (r[kRemiseTTC] && !forceHT) return CalcRemiseTTC(useEntered);
  if (!r[kRemiseTTC] && !forceHT && useEntered) Ecrire(r, kMontantRemiseTTC, 0);
  if (r[kRemiseEnMontant] && useEntered)
    CalcTauxRemise();
  else
    Ecrire(r, kMontantRemise, Pour100(Lire(r, kTotalHTBrut) - Lire(r, kTotalNonRemisable), Lire(r, kTauxRemise)));
  Ecrire(r, kMontantRemise, ArrondiMontant(Lire(r, kMontantRemise)));
  return useEntered ? Lire(r, kMontantRemise) : CalcRemiseTTC(false);
}

double CPiece::CalcRemiseTTC(bool exclusive) {
  uint8_t* r = Record();
  if (exclusive && r[kRemiseTTC]) {
    // A tax-inclusive discount excludes the other footer reductions.
    if (Lire(r, kTauxRemise) != 0) Ecrire(r, kMontantRemise, 0);
    if (Lire(r, kTauxRemiseSupp) != 0) {
      Ecrire(r, kMontantRemise, 0);
      Ecrire(r, kMontantRemiseSupp, 0);
    }
    if (Lire(r, kTauxEscompte) != 0) {
      Ecrire(r, kMontantRemise, 0);
      Ecrire(r, kMontantEscompte, 0);
    }
  }
  if (r[kRemiseTTCEnMontant])
    CalcTauxRemiseTTC();
  else
    Ecrire(r, kMontantRemiseTTC,
           Pour100(Lire(r, kTotalTTCBrut) - Lire(r, kTotalTTCNonRemisable), Lire(r, kTauxRemise)));
  Ecrire(r, kMontantRemiseTTC, ArrondiMontant(Lire(r, kMontantRemiseTTC)));
  return Lire(r, kMontantRemiseTTC);
}

void CPiece::CalcTauxRemise() {
  uint8_t* r = Record();
  if (r[kRemiseTTC]) {
    CalcTauxRemiseTTC();
    return;
  }
  Ecrire(r, kMontantRemiseTTC, 0);
  const double base = Lire(r, kTotalHTBrut) - Lire(r, kTotalNonRemisable);
  if (base != 0) Ecrire(r, kTauxRemise, Lire(r, kMontantRemise) / base * 100);
}

void CPiece::CalcTauxRemiseTTC() {
  uint8_t* r = Record();
  if (Lire(r, kTauxRemise) != 0 && r[kRemiseTTC]) Ecrire(r, kMontantRemise, 0);
  if (Lire(r, kTauxRemiseSupp) != 0) {
    Ecrire(r, kTauxRemiseSupp, 0);
    Ecrire(r, kMontantRemiseSupp, 0);
  }
  double base = Lire(r, kTotalTTCBrut);
  if (IsReglesTicket()) {
    base = ArrondiMontant(base);
    Ecrire(r, kTotalTTCNonRemisable, ArrondiMontant(Lire(r, kTotalTTCNonRemisable)));
  }
  base -= Lire(r, kTotalTTCNonRemisable);
  Ecrire(r, kTauxRemise, base != 0 ? Lire(r, kMontantRemiseTTC) / base * 100 : 0);
}

double CPiece::CalcRemiseSupp() {
  uint8_t* r = Record();
  if (!r[kRemiseTTC]) Ecrire(r, kMontantRemiseTTC, 0);
  if (IsReglesTicket() && r[kRemiseTTC]) {
    Ecrire(r, kTauxRemiseSupp, 0);
    Ecrire(r, kMontantRemiseSupp, 0);
  } else if (r[kRemiseSuppEnMontant]) {
    CalcTauxRemiseSupp();
  } else {
    const double base = (Lire(r, kTotalHTBrut) - Lire(r, kTotalNonRemisable)) - CalcRemise(true, true);
    Ecrire(r, kMontantRemiseSupp, Pour100(base, Lire(r, kTauxRemiseSupp)));
  }
  Ecrire(r, kMontantRemiseSupp, ArrondiMontant(Lire(r, kMontantRemiseSupp)));
  return Lire(r, kMontantRemiseSupp);
}

void CPiece::CalcTauxRemiseSupp() {
  uint8_t* r = Record();
  if (!r[kRemiseTTC]) Ecrire(r, kMontantRemiseTTC, 0);
  if (IsReglesTicket() && r[kRemiseTTC]) {
    Ecrire(r, kTauxRemiseSupp, 0);
    Ecrire(r, kMontantRemiseSupp, 0);
    return;
  }
  const double base = (Lire(r, kTotalHTBrut) - Lire(r, kTotalNonRemisable)) - CalcRemise(true, true);
  if (base != 0) Ecrire(r, kTauxRemiseSupp, Lire(r, kMontantRemiseSupp) / base * 100);
}

// --- net amounts -------------------------------------------------------------------------

double CPiece::CalcTotalHTNet() {
  uint8_t* r = Record();
  double net = Lire(r, kTotalHTBrut) - CalcRemise(true, true);
  if (!r[kRemiseTTC]) net -= CalcRemiseSupp();
  Ecrire(r, kTotalHTNet, net);
  return net;
}

double CPiece::CalcEscompte() {
  uint8_t* r = Record();
  const double base = CalcTotalHTNet() + Lire(r, kFraisPortHT) - Lire(r, kTotalHorsEscompte);
  Ecrire(r, kMontantEscompte, ArrondiMontant(Pour100(base, Lire(r, kTauxEscompte))));
  return Lire(r, kMontantEscompte);
}

double CPiece::CalcTotalHTNetPort() {
  uint8_t* r = Record();
  Ecrire(r, kFraisPortHT, ArrondiMontant(Lire(r, kFraisPortHT)));
  const double net = CalcTotalHTNet() + Lire(r, kFraisPortHT) - CalcEscompte();
  Ecrire(r, kTotalHTNetPort, net);
  return net;
}

// --- bases and taxes per code ------------------------------------------------------------

double CPiece::ReduireBase(double base, double nonRemisable, double horsEscompte) const {
  const uint8_t* r = Record();
  const bool ttc = r[kSaisieTTC];
  if (VersionCreation(r) < kVersionParts) nonRemisable = horsEscompte = 0;
  const double taux = Lire(r, kTauxRemise), supp = Lire(r, kTauxRemiseSupp);
  double x = base - ArrondiSauf(ttc && taux == 0, Pour100(base - nonRemisable, taux));
  x -= ArrondiSauf(ttc && supp == 0, Pour100(x - nonRemisable, supp));
  return ArrondiSauf(ttc, x - Pour100(x - horsEscompte, Lire(r, kTauxEscompte)));
}

double CPiece::CalcBasesTVA() {
  uint8_t* r = Record();
  const bool ttc = r[kSaisieTTC];
  const CumulLignes& c = m_cumuls;
  const double net = CalcTotalHTNet();
  const double cible = ArrondiMontant(net - Pour100(net - Lire(r, kTotalHorsEscompte), Lire(r, kTauxEscompte)));
  const bool sansReduction =
      ttc && Lire(r, kTauxRemise) == 0 && Lire(r, kTauxRemiseSupp) == 0 && Lire(r, kTauxEscompte) == 0;
  double somme = 0;
  int dernier = -1;
  for (int i = 0; i < kNb; ++i) {
    Ecrire(r, kBaseHT, i, 0);
    Ecrire(r, kMontantTVA, i, 0);
    const double nonRemisable = ttc ? c.CumulTTCNonRemisable[i] : c.CumulHTNonRemisable[i];
    const double horsEscompte = c.CumulHTHorsEscompte[i];
    if (c.CumulHT[i] != 0) {
      if (sansReduction) {
        Ecrire(r, kBaseHT, i, c.CumulHT[i]);
        Ecrire(r, kMontantTVA, i, c.CumulTVA[i]);
      } else {
        const double base = ReduireBase(c.CumulHT[i], nonRemisable, horsEscompte);
        Ecrire(r, kBaseHT, i, base);
        Ecrire(r, kMontantTVA, i, ArrondiSauf(ttc, Pour100(base, Lire(r, kTauxTVA, i))));
      }
      dernier = i;
      somme += Lire(r, kBaseHT, i);
    }
    if (c.CumulTPFSoumiseTVA[i] == 0) {
      Ecrire(r, kTPFSoumiseTVA, i, 0);
      Ecrire(r, kTVASurTPF, i, 0);
    } else {
      const double tpf = Lire(r, kTauxTPF, i) / 100;
      const double v = ArrondiMontant(tpf * nonRemisable), w = ArrondiMontant(tpf * horsEscompte);
      Ecrire(r, kTPFSoumiseTVA, i, ReduireBase(c.CumulTPFSoumiseTVA[i], v, w));
      Ecrire(r, kTVASurTPF, i, ReduireBase(c.CumulTVASurTPF[i], v, w));
    }
  }
  if ((!ttc || VersionCreation(r) >= kVersionEcartTTC) && dernier >= 0) {
    // The rounding residue of the bases against the rounded net goes to
    // the last code with a base.
    const double ecart = Arrondi(cible - ArrondiMontant(somme), 3);
    if (ecart != 0) {
      const double base = ArrondiMontant(Lire(r, kBaseHT, dernier) + ecart);
      Ecrire(r, kBaseHT, dernier, base);
      Ecrire(r, kMontantTVA, dernier, ArrondiMontant(Lire(r, kTauxTVA, dernier) / 100 * base));
    }
  }
  return CalcTotalTVA(true);
}

void CPiece::CalcBasesTPF() {
  uint8_t* r = Record();
  const bool ttc = r[kSaisieTTC];
  const CumulLignes& c = m_cumuls;
  Ecrire(r, kTotalTPF, 0);
  const double net = CalcTotalHTNet();
  const double cible = ArrondiMontant((net - c.CumulEcartTPFPoids) -
                                      Pour100(net - Lire(r, kTotalHorsEscompte), Lire(r, kTauxEscompte)));
  const bool sansReduction =
      ttc && Lire(r, kTauxRemise) == 0 && Lire(r, kTauxRemiseSupp) == 0 && Lire(r, kTauxEscompte) == 0;
  double somme = 0;
  int dernier = -1;
  for (int i = 0; i < kNb; ++i) {
    Ecrire(r, kMontantTPF, i, 0);
    Ecrire(r, kBaseTPF, i, 0);
    if (c.CumulBaseTPF[i] == 0) continue;
    if (sansReduction) {
      Ecrire(r, kBaseTPF, i, c.CumulBaseTPF[i]);
      Ecrire(r, kMontantTPF, i, c.CumulTPF[i]);
    } else {
      const double base = ReduireBase(c.CumulBaseTPF[i], c.CumulTPFNonRemisable[i], c.CumulTPFHorsEscompte[i]);
      Ecrire(r, kBaseTPF, i, base);
      Ecrire(r, kMontantTPF, i, ArrondiSauf(ttc, Pour100(base, Lire(r, kTauxTPF, i))));
    }
    dernier = i;
    somme += Lire(r, kBaseTPF, i);
  }
  if (!ttc && dernier >= 0) {
    const double ecart = Arrondi(cible - somme, 3);
    if (ecart != 0) {
      const double base = ArrondiMontant(Lire(r, kBaseTPF, dernier) + ecart);
      Ecrire(r, kBaseTPF, dernier, base);
      Ecrire(r, kMontantTPF, dernier, ArrondiMontant(Pour100(base, Lire(r, kTauxTPF, dernier))));
    }
  }
  CalcTotalTPF();
}

double CPiece::CalcTotalTVA(bool all) {
  const double total = SommeCodes(Record(), kMontantTVA, kTotalTVA, all);
  MajDetailTaux();
  return total + CalcTotalTVASurTPF(all);
}

double CPiece::CalcTotalTVASurTPF(bool all) {
  const double total = SommeCodes(Record(), kTVASurTPF, kTotalTVASurTPF, all);
  MajDetailTaux();
  return total;
}

double CPiece::CalcTotalTPF() {
  // Every code: the second tax has no codes kept out of the net to pay.
  const double total = SommeCodes(Record(), kMontantTPF, kTotalTPF, true);
  MajDetailTaux();
  return total;
}

// --- shipping VAT ------------------------------------------------------------------------

double CPiece::CalcTVAPort(bool force) {
  uint8_t* r = Record();
  if (m_fraisPortARecalculer) {
    Ecrire(r, kTauxTVAPort, 0);
    Ecrire(r, kTVAPort, 0);
  }
  if (r[kCodeFraisPort] != 0) {
    const bool applicable = r[kTypePiece] == TypePiece::kTicketCaisse
                                ? r[kTVAPortTicket] != 0
                                : r[kRegimeTaxe] == 0 || (r[kRegimeTaxe] == 1 && r[kNumTVAIntra] == 0);
    if (!applicable || (r[kPortExonere] && !force)) {
      Ecrire(r, kTVAPort, 0);
    } else {
      const uint8_t code = r[kCodeTVAPort];
      Ecrire(r, kTauxTVAPort, r[kAutoLiquidation] || code >= kNb ? 0 : Lire(r, kTauxTVA, code));
      const double frais = Lire(r, kFraisPortHT);
      Ecrire(r, kTVAPort, Pour100(frais - Pour100(frais, Lire(r, kTauxEscompte)), Lire(r, kTauxTVAPort)));
    }
  }
  Ecrire(r, kTVAPort, ArrondiMontant(Lire(r, kTVAPort)));
  MajDetailTaux();
  return Lire(r, kTVAPort);
}

void CPiece::RecalcTVAPort() {
  m_fraisPortARecalculer = true;
  MajFraisPort();
  CalcTVAPort(true);
}

// --- eco-taxes ---------------------------------------------------------------------------

double CPiece::CalcDEEE() {
  uint8_t* r = Record();
  const bool ttc = r[kSaisieTTC];
  const int32_t mode = RecordGet<int32_t>(r, kModeDEEE);
  if (mode != 0) {
    Ecrire(r, kTotalDEEE, 0);
    for (int i = 0; i < kNb; ++i) {
      const bool present = m_cumuls.CumulDEEE[i] != 0;
      Ecrire(r, kMontantDEEE, i, present ? m_cumuls.CumulDEEE[i] : 0);
      Ecrire(r, kTVADEEE, i, present ? m_cumuls.CumulTVADEEE[i] : 0);
    }
  }
  if (mode == 1) {
    const bool tvaArrondie = !ttc && VersionCreation(r) > kVersionTVADEEEArrondie;
    double total = 0;
    for (int i = 0; i < kNb; ++i) {
      total += ArrondiSauf(ttc, Lire(r, kMontantDEEE, i));
      if (!r[kTVANonCumulee + i] || r[kTVADEEEToujours]) total += ArrondiSauf(!tvaArrondie, Lire(r, kTVADEEE, i));
    }
    Ecrire(r, kTotalDEEE, ArrondiSauf(ttc, total));
    MajDetailTaux();
  }
  return Lire(r, kTotalDEEE);
}

double CPiece::CalcEcoMobilier() {
  uint8_t* r = Record();
  const bool ttc = r[kSaisieTTC];
  if (RecordGet<int32_t>(r, kModeEcoMobilier) != 0) {
    Ecrire(r, kTotalEcoMobilier, 0);
    double total = 0;
    for (int i = 0; i < kNb; ++i) {
      const bool present = m_cumuls.CumulEcoMobilier[i] != 0;
      Ecrire(r, kMontantEcoMobilier, i, present ? m_cumuls.CumulEcoMobilier[i] : 0);
      Ecrire(r, kTVAEcoMobilier, i, present ? m_cumuls.CumulTVAEcoMobilier[i] : 0);
      total += ArrondiSauf(ttc, Lire(r, kMontantEcoMobilier, i));
      if (!r[kTVANonCumulee + i]) total += ArrondiSauf(ttc, Lire(r, kTVAEcoMobilier, i));
    }
    Ecrire(r, kTotalEcoMobilier, ArrondiSauf(ttc, total));
    MajDetailTaux();
  }
  return Lire(r, kTotalEcoMobilier);
}

// --- sums of the line accumulators -------------------------------------------------------

double CPiece::CalcTotalTVALignes() {
  uint8_t* r = Record();
  const bool ttc = r[kSaisieTTC];
  double total = 0;
  for (int i = 0; i < kNb; ++i) {
    if (!r[kTVANonCumulee + i] || ttc) total += ArrondiSauf(ttc, m_cumuls.CumulTVA[i]);
    total += ArrondiSauf(ttc, m_cumuls.CumulTVASurTPF[i]);
  }
  Ecrire(r, kTotalTVALignes, total);
  return total;
}

double CPiece::CalcTotalTPFLignes() { return SommeArrondie(Record(), kTotalTPFLignes, m_cumuls.CumulTPF); }

double CPiece::CalcTotalTaxesLignes() {
  const double total = CalcTotalTVALignes() + CalcTotalTPFLignes();
  Ecrire(Record(), kTotalTaxesLignes, total);
  return total;
}

double CPiece::CalcTotalTVADEEELignes() {
  return SommeArrondie(Record(), kTotalTVADEEELignes, m_cumuls.CumulTVADEEE);
}

double CPiece::CalcTotalTVAEcoMobLignes() {
  return SommeArrondie(Record(), kTotalTVAEcoMobLignes, m_cumuls.CumulTVAEcoMobilier);
}

void CPiece::CalcTotalTTCBrut() {
  uint8_t* r = Record();
  // Both parts are sums of rounded amounts.
  if (!r[kSaisieTTC]) Ecrire(r, kTotalTTCBrut, ArrondiMontant(Lire(r, kTotalHTBrut) + CalcTotalTaxesLignes()));
}

// --- the whole computation ---------------------------------------------------------------

double CPiece::CalcTotaux() {
  uint8_t* r = Record();
  const bool ttc = r[kSaisieTTC];
  CalcBasesTVA();
  CalcBasesTPF();
  CalcTVAPort(true);
  if (!ttc)
    for (int offset : {kTotalTVA, kTotalTPF, kTVAPort, kTotalTVASurTPF}) Ecrire(r, offset, ArrondiMontant(Lire(r, offset)));
  Ecrire(r, kTotalTaxes, Lire(r, kTotalTPF) + Lire(r, kTotalTVA) + Lire(r, kTVAPort) + Lire(r, kTotalTVASurTPF));
  CalcDEEE();
  CalcTotalTVADEEELignes();
  CalcEcoMobilier();
  CalcTotalTVAEcoMobLignes();
  CalcTotalTaxesLignes();
  // One cent between the taxes of the lines and those of the bases is the
  // rounding of either way; more is a real difference and stays.
  const double ecart = ArrondiMontant(Lire(r, kTotalTaxesLignes) - Lire(r, kTotalTaxes));
  if (std::fabs(ecart) <= 0.01) Ecrire(r, kTotalTaxesLignes, Lire(r, kTotalTaxes));
  return Lire(r, kTotalTaxes);
}

double CPiece::CalcNetAPayer() {
  uint8_t* r = Record();
  CalcRemiseTTC(false);
  double net = CalcTotalHTNetPort();
  const int32_t version = VersionCreation(r);
  if (version >= kVersionNetArrondiMin && version <= kVersionNetArrondiMax && version != kVersionTicketAncienne)
    net = ArrondiMontant(net);
  net += CalcTotalTVA(false) + CalcTotalTPF();
  if (r[kRemiseTTC] && Lire(r, kTauxRemise) != 0 && Lire(r, kTotalTTCBrut) != 0) {
    // The net to pay of a tax-inclusive discount is the discounted total:
    // the difference goes to the first tax that can carry it.
    const double ecart =
        ArrondiMontant(Lire(r, kTotalTTCBrut) - Lire(r, kMontantRemiseTTC) - net + Lire(r, kFraisPortHT));
    if (ecart != 0) {
      int offset = -1, code = 0;
      for (int i = 0; i < kNb && offset < 0; ++i)
        if (Lire(r, kMontantTVA, i) != 0) offset = kMontantTVA, code = i;
      if (offset < 0 && Lire(r, kTotalTVA) == 0)
        for (int i = 0; i < kNb && offset < 0; ++i)
          if (Lire(r, kMontantTPF, i) != 0) offset = kMontantTPF, code = i;
      if (offset >= 0) {
        Ecrire(r, offset, code, ArrondiMontant(Lire(r, offset, code) + ecart));
        net += ecart;
      }
    }
  }
  Ecrire(r, kNetAPayerHorsPort, net - Lire(r, kFraisPortHT));
  net += CalcTVAPort(false) + Lire(r, kAjustement);
  for (auto [total, exclure] : {std::pair{kTotalDEEE, kExclureDEEE}, std::pair{kTotalEcoMobilier, kExclureEcoMobilier}}) {
    if (Aberrant(Lire(r, total))) Ecrire(r, total, 0);
    if (r[exclure] != 1) net += Lire(r, total);
  }
  Ecrire(r, kNetAPayer, ArrondiMontant(net));
  MajDetailTaux();
  return Lire(r, kNetAPayer);
}

double CPiece::CalcMargeNetAPayer() {
  uint8_t* r = Record();
  Ecrire(r, kTotalMarge, ArrondiMontant(Lire(r, kTotalMarge)));
  const double net = CalcTotalHTNet();
  const double marge = ArrondiMontant(net - (Lire(r, kTotalHTBrut) - Lire(r, kTotalMarge)));
  Ecrire(r, kMargeNette, marge);
  Ecrire(r, kTauxMargeNette, net != 0 ? marge / net * 100 : 0);
  if (Lire(r, kTotalHTBrut) != 0) Ecrire(r, kTauxMarqueLignes, Lire(r, kTotalMarge) / Lire(r, kTotalHTBrut) * 100);
  return CalcNetAPayer() - Lire(r, kMontantDeduit);
}

// --- breakdown by rate -------------------------------------------------------------------

namespace {

// Entries merged by rate (the first value), in increasing order of rate.
template <int N>
void EcrireDetail(uint8_t* r, int offset, std::vector<std::array<double, N>>& entrees) {
  std::sort(entrees.begin(), entrees.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
  std::memset(r + offset, 0, sizeof(double) * N * kNb);
  for (size_t e = 0; e < entrees.size() && e < kNb; ++e)
    for (int k = 0; k < N; ++k) Ecrire(r, offset, static_cast<int>(e) * N + k, entrees[e][k]);
}

template <int N>
void Fusionner(std::vector<std::array<double, N>>& entrees, const std::array<double, N>& entree) {
  for (auto& e : entrees)
    if (e[0] == entree[0]) {
      for (int k = 1; k < N; ++k) e[k] += entree[k];
      return;
    }
  entrees.push_back(entree);
}

}  // namespace

void CPiece::SetDetailTVASaisie(const double (&detail)[kNbCodesTaxe][kTailleDetailTaux]) {
  std::memcpy(m_detailTVASaisie, detail, sizeof m_detailTVASaisie);
  m_detailTVASaisieEnAttente = true;
}

void CPiece::MajDetailTaux() {
  if (m_detailDiffere) return;
  uint8_t* r = Record();
  constexpr int N = kTailleDetailTaux;
  if (r[kTypePiece] == TypePiece::kFactureFournisseur && r[kAutoLiquidation]) {
    // The breakdown of the self-assessed VAT, as entered.
    if (m_detailTVASaisieEnAttente) {
      std::memset(r + kDetailTaux, 0, sizeof(double) * N * kNb);
      int e = 0;
      for (const auto& entree : m_detailTVASaisie)
        if (entree[1] != 0) {
          for (int k = 0; k < N; ++k) Ecrire(r, kDetailTaux, e * N + k, entree[k]);
          ++e;
        }
      m_detailTVASaisieEnAttente = false;
    }
  } else {
    std::vector<std::array<double, N>> entrees;
    for (int i = 0; i < kNb; ++i) {
      const std::array<double, N> entree = {Lire(r, kTauxTVA, i),           Lire(r, kBaseHT, i),
                                            Lire(r, kMontantTVA, i),        Lire(r, kTPFSoumiseTVA, i),
                                            Lire(r, kTVASurTPF, i),         Lire(r, kMontantDEEE, i),
                                            Lire(r, kTVADEEE, i),           Lire(r, kMontantEcoMobilier, i),
                                            Lire(r, kTVAEcoMobilier, i)};
      if (entree[1] != 0 || entree[3] != 0 || entree[5] != 0 || entree[7] != 0) Fusionner<N>(entrees, entree);
    }
    EcrireDetail<N>(r, kDetailTaux, entrees);
  }
  constexpr int T = kTailleDetailTauxTPF;
  std::vector<std::array<double, T>> tpf;
  for (int i = 0; i < kNb; ++i)
    if (Lire(r, kBaseTPF, i) != 0) Fusionner<T>(tpf, {Lire(r, kTauxTPF, i), Lire(r, kBaseTPF, i), Lire(r, kMontantTPF, i)});
  EcrireDetail<T>(r, kDetailTauxTPF, tpf);
}

// --- currency and reset ------------------------------------------------------------------

void CPiece::ConvertirTotaux(bool ifForeign, bool byRate, double rate) {
  if (!byRate && !(ifForeign && IsEnDevise())) return;
  uint8_t* r = Record();
  if (Lire(r, kTauxDevise) == 0) {
    CDevises devises;
    char code[CDevises::kTailleCode] = {};
    std::memcpy(code, r + kCodeDevise, kTailleCodeDevise - 1);
    if (devises.GetEqual(0, code, CDevises::kTailleCode) >= 0)
      Ecrire(r, kTauxDevise, devises.GetTauxADate(RecordGet<EDate>(r, kDatePiece)));
  }
  const double taux = Lire(r, kTauxDevise);
  const int decimales = DecimalesMontant();
  auto convertir = [&](int offset, int i) {
    double valeur = Lire(r, offset, i);
    if (byRate)
      MultiplyRounded(valeur, valeur, rate, decimales);
    else
      DivideRounded(valeur, valeur, taux, decimales);
    Ecrire(r, offset, i, valeur);
  };
  for (int i = 0; i < kNb; ++i) {
    Ecrire(r, kBaseHT, i, ArrondiMontant(Lire(r, kBaseHT, i)));
    for (int offset : {kBaseHT, kMontantTVA, kBaseTPF, kMontantTPF, kMontantDEEE, kTVADEEE, kMontantEcoMobilier,
                       kTVAEcoMobilier, kTPFSoumiseTVA, kTVASurTPF})
      convertir(offset, i);
  }
  for (int offset : {kMontantDeduit, kTotalHTBrut, kResteAPayer, kFraisPortHT, kAjustement, kMontantRemise,
                     kMontantRemiseTTC, kMontantRemiseSupp})
    convertir(offset, 0);
  MajDetailTaux();
}

void CPiece::InitTotaux() {
  uint8_t* r = Record();
  for (int offset : {kTotalTTCNonRemisable, kTotalNonRemisable, kTotalHorsEscompte, kTotalEcoMobilier, kTotalDEEE,
                     kTotalMarge, kTotalHTBrut, kTotalTTCBrut, kPoidsTotal, kPoidsNetTotal, kPoidsUniteTotal,
                     kQuantiteTotale})
    Ecrire(r, offset, 0);
  for (int offset : {kTVAEcoMobilier, kMontantEcoMobilier, kTVADEEE, kMontantDEEE, kMontantTPF, kBaseTPF,
                     kMontantTVA, kBaseHT})
    std::memset(r + offset, 0, sizeof(double) * kNb);
  std::memset(r + kTPFUnitaire, 0, kNb);
  RecordPut<float>(r, kNbColis, 0);
  RecordPut<int32_t>(r, kPointsFidelite, 0);
  RecordPut<int16_t>(r, kCompteurTotaux, 0);
  RazCumuls();
  GetFraisPort().InitBuffer();
}

void CPiece::CopierTotaux(CPiece& copie) const {
  const uint8_t* r = Record();
  uint8_t* c = copie.Record();
  std::memcpy(c + kTauxTVA, r + kTauxTVA, sizeof(double) * kNbCodesTaxe);
  std::memcpy(c + kTauxTPF, r + kTauxTPF, sizeof(double) * kNbCodesTaxe);
  copie.m_cumuls = m_cumuls;
  for (int offset : {kTotalTTCBrut, kTotalTaxes}) std::memcpy(c + offset, r + offset, sizeof(double));
  copie.CalcTotaux();
  copie.CalcResteAPayer();
}

// Commission formulas: their texts and their calculation on lines,
// documents and the payments of a period.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFormule.h"
#include "business/parties/CRepresentant.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

constexpr int kExclurePort = 3378;
constexpr int kLigneMargeNette = 1090;

// A dossier in euros with two commission decimals.
class CommissionDossier : public PartiesDossier {
 public:
  CommissionDossier() {
    App().SetDecimals({2, 2, 2, 3, 3, 2});
    uint8_t* s = SocieteRecord();
    std::strcpy(reinterpret_cast<char*>(s) + CSociete::kCodeDevise, "EUR");
    std::strcpy(reinterpret_cast<char*>(s) + CSociete::kLibelleDevise, "€");
  }
  void ExclurePort(bool on) { SocieteRecord()[kExclurePort] = on ? 1 : 0; }
};

struct Formule {
  int base = CFormule::baseCA, mode = CFormule::modePourcentageCA, portee = CFormule::porteeTous;
  bool globale = false;
  double minimum = 0, maximum = 1000, valeur = 10;
  const char* article = "";
  const char* famille = "";
  const char* classification = "";

  std::vector<uint8_t> Record() const {
    std::vector<uint8_t> f(CFormule::kTexteFormule + CFormule::kTailleTexteFormule);
    f[CFormule::kBaseCalcul] = static_cast<uint8_t>(base);
    f[CFormule::kModeCalcul] = static_cast<uint8_t>(mode);
    f[CFormule::kPortee] = static_cast<uint8_t>(portee);
    f[CFormule::kGlobale] = globale ? 1 : 0;
    RecordPut<double>(f.data(), CFormule::kMinimum, minimum);
    RecordPut<double>(f.data(), CFormule::kMaximum, maximum);
    RecordPut<double>(f.data(), CFormule::kValeur, valeur);
    std::strcpy(reinterpret_cast<char*>(f.data()) + CFormule::kCodeArticle, article);
    std::strcpy(reinterpret_cast<char*>(f.data()) + CFormule::kCodeFamille, famille);
    std::strcpy(reinterpret_cast<char*>(f.data()) + CFormule::kCodeClassification, classification);
    return f;
  }
};

struct Document {
  const char* devise = "EUR";
  double taux = 1, totalHT = 0, fraisPort = 0, tvaPort = 0, marge = 0;
  std::vector<uint8_t> Record() const {
    std::vector<uint8_t> p(12000);
    p[CPiece::kTypePiece] = TypePiece::kFacture;
    std::strcpy(reinterpret_cast<char*>(p.data()) + CPiece::kPrefixePiece, "FA");
    RecordPut<int32_t>(p.data(), CPiece::kNumeroPiece, 1);
    std::strcpy(reinterpret_cast<char*>(p.data()) + CPiece::kCodeDevise, devise);
    RecordPut<double>(p.data(), CPiece::kTauxDevise, taux);
    RecordPut<double>(p.data(), CPiece::kTotalHTNetPort, totalHT);
    RecordPut<double>(p.data(), CPiece::kFraisPortHT, fraisPort);
    RecordPut<double>(p.data(), CPiece::kTVAPort, tvaPort);
    RecordPut<double>(p.data(), CPiece::kMargeNette, marge);
    return p;
  }
};

std::vector<uint8_t> Ligne(double montantHT, double quantite = 1, double marge = 0) {
  std::vector<uint8_t> l(1600);
  RecordPut<double>(l.data(), CLigne::kMontantHTNet, montantHT);
  RecordPut<double>(l.data(), CLigne::kQuantite, quantite);
  RecordPut<double>(l.data(), kLigneMargeNette, marge);
  return l;
}

double Commission(CRepresentant& reps) { return RecordGet<double>(reps.Record(), CRepresentant::kCommission); }

const PeriodeCommission kDecembre{EDate(2026, 12, 1), EDate(2026, 12, 31)};

}  // namespace

TEST(CFormule, TextsOfScopeBasisAndCommission) {
  CommissionDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  struct Case {
    Formule formule;
    bool convertir;
    const char* texte;
  };
  Formule global;
  global.globale = true;
  global.base = CFormule::baseCATTCEncaisse;
  global.portee = CFormule::porteeArticle;
  global.article = "IGNORE";
  Formule article;
  article.portee = CFormule::porteeArticle;
  article.article = "ART1";
  article.base = CFormule::baseQuantite;
  article.mode = CFormule::modeMontant;
  article.minimum = 1;
  article.maximum = 5.5;
  article.valeur = 12.5;
  Formule famille;
  famille.portee = CFormule::porteeFamille;
  famille.famille = "FAM";
  famille.base = CFormule::baseMarge;
  famille.mode = CFormule::modePourcentageMarge;
  famille.valeur = 2.5;
  Formule classification;
  classification.portee = CFormule::porteeClassification;
  classification.classification = "GEN1";
  classification.base = CFormule::baseCAEncaisse;
  classification.mode = CFormule::modeMontant;
  classification.valeur = 10;
  const Case cases[] = {
      {Formule{}, false, "Pour tous les articles avec un C.A. de 0.00 € à 1000.00 € la commission est 10.00 % du C.A."},
      {global, false, "Commission globale sur un C.A. TTC encaissé de 0.00 € à 1000.00 € la commission est 10.00 % du C.A."},
      {article, false, "Pour l'article ART1 avec une quantité de 1.000  à 5.500  la commission est 12.50 "},
      {famille, false, "Pour la famille FAM avec une marge de 0.00 € à 1000.00 € la commission est 2.50 % de la marge"},
      {classification, true, "Pour l'article générique GEN1 avec un C.A. HT encaissé de 0.00 € à 1000.00 € la commission est 15.00 €"},
  };
  CFormule formules;
  for (const Case& c : cases) {
    formules.SetConversion(c.convertir, 1.5);
    std::vector<uint8_t> record = c.formule.Record();
    formules.AttachBuffer(record.data(), static_cast<int>(record.size()));
    std::memcpy(record.data(), c.formule.Record().data(), record.size());
    formules.CalcExtensions();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + CFormule::kTexteFormule), c.texte);
    formules.DetachBuffer();
  }
  // A new formula: quantity, all articles, a fixed amount.
  formules.InitBuffer();
  EXPECT_EQ(formules.Record()[CFormule::kBaseCalcul], CFormule::baseQuantite);
  EXPECT_EQ(formules.Record()[CFormule::kPortee], CFormule::porteeTous);
  EXPECT_EQ(formules.Record()[CFormule::kModeCalcul], CFormule::modeMontant);

  // The working copy keeps its formulas out of the dossier's table.
  CFormuleTemp travail;
  travail.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(travail.Record()), "R1");
  ASSERT_GE(travail.Insert(), 0);
  ASSERT_GE(travail.Insert(), 0);
  travail.SetRangeRepresentant("R1");
  EXPECT_EQ(travail.GetNbDatas(true), 2);
  formules.SetRangeRepresentant("R1");
  EXPECT_EQ(formules.GetNbDatas(true), 0);
}

TEST(CRepresentant, CommissionOfOneFormulaOnALineOrADocument) {
  CommissionDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  struct Case {
    const char* what;
    Formule formule;
    Document piece;
    std::vector<uint8_t> ligne;  // empty: the document as a whole
    bool deviseSociete;
    double commission, montantBase;
  };
  Formule ca;  // 5 % of the turnover from 100 to 500
  ca.minimum = 100;
  ca.maximum = 500;
  ca.valeur = 5;
  Formule fixe = ca;
  fixe.mode = CFormule::modeMontant;
  fixe.valeur = 10;
  Formule fixeDevise = fixe;
  fixeDevise.minimum = 100;
  fixeDevise.maximum = 200;
  Document dollars;
  dollars.devise = "USD";
  dollars.taux = 1.5;
  Document tauxNul = dollars;
  tauxNul.taux = 0;
  Formule quantite;
  quantite.base = CFormule::baseQuantite;
  quantite.mode = CFormule::modeMontant;
  quantite.minimum = 1;
  quantite.maximum = 5;
  Formule marge;
  marge.base = CFormule::baseMarge;
  marge.mode = CFormule::modePourcentageMarge;
  marge.valeur = 10;
  Formule globale = ca;
  globale.globale = true;
  globale.minimum = 0;
  globale.maximum = 1000;
  globale.valeur = 10;
  Document port;
  port.totalHT = 1000;
  port.fraisPort = 50;
  port.marge = 300;
  Formule globaleMarge = globale;
  globaleMarge.base = CFormule::baseMarge;
  globaleMarge.mode = CFormule::modeMontant;
  const Case cases[] = {
      {"99.996 rounds to the lower bound", ca, {}, Ligne(99.996), false, 5.00, 99.996},
      {"99.994 stays below it", ca, {}, Ligne(99.994), false, 0, 0},
      {"500.004 rounds to the upper bound", ca, {}, Ligne(500.004), false, 25.00, 500.004},
      {"500.006 goes above it", ca, {}, Ligne(500.006), false, 0, 0},
      {"credit-note line: minus the fixed amount", fixe, {}, Ligne(-200), false, -10, -200},
      {"currency: bounds 150-300, upper limit", fixeDevise, dollars, Ligne(300), false, 15, 300},
      {"currency: lower limit", fixeDevise, dollars, Ligne(150), false, 15, 150},
      {"currency: just below 150", fixeDevise, dollars, Ligne(149.99), false, 0, 0},
      {"currency: just above 300", fixeDevise, dollars, Ligne(300.01), false, 0, 0},
      {"company currency: no conversion", fixeDevise, dollars, Ligne(300), true, 0, 0},
      {"rate 0: nothing converted", fixeDevise, tauxNul, Ligne(200), false, 10, 200},
      {"quantity: bounds not rounded", quantite, {}, Ligne(80, 0.9999), false, 0, 0},
      {"quantity: upper limit, turnover as base", quantite, {}, Ligne(80, 5), false, 10, 80},
      {"percentage of the line's margin", marge, {}, Ligne(400, 1, 40), false, 4, 40},
      {"global: shipping excluded", globale, port, {}, false, 95, 950},
      {"global margin, fixed amount", globaleMarge, port, {}, false, 10, 300},
  };
  CRepresentant reps;
  reps.InitBuffer();
  for (const Case& c : cases) {
    dossier.ExclurePort(true);
    const std::vector<uint8_t> f = c.formule.Record();
    const std::vector<uint8_t> p = c.piece.Record();
    CommissionDetail detail;
    detail.montantBase = -1;
    reps.RazCommission();
    if (c.ligne.empty())
      reps.CalcCommissionPiece(f.data(), p.data(), c.deviseSociete, kDecembre, detail);
    else
      reps.CalcCommissionLigne(f.data(), c.ligne.data(), nullptr, p.data(), c.deviseSociete, kDecembre, detail, nullptr);
    EXPECT_DOUBLE_EQ(Commission(reps), c.commission) << c.what;
    if (c.commission != 0) {
      EXPECT_DOUBLE_EQ(detail.montantBase, c.montantBase) << c.what;
    }
  }
  // Without the exclusion the shipping counts.
  dossier.ExclurePort(false);
  CommissionDetail detail;
  reps.CalcCommissionPiece(globale.Record().data(), port.Record().data(), false, kDecembre, detail);
  EXPECT_DOUBLE_EQ(Commission(reps), 100);
  // Running totals.
  std::vector<uint8_t> autre(1200);
  RecordPut<double>(autre.data(), CRepresentant::kCommission, 2.5);
  reps.AjouterCommission(autre.data());
  EXPECT_DOUBLE_EQ(Commission(reps), 102.5);
  EXPECT_EQ(RecordGet<double>(reps.RazCommission(), CRepresentant::kCommission), 0);
}

TEST(CRepresentant, ScopeAndBasisDecideWhichLinesEarn) {
  CommissionDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::vector<uint8_t> article(2000), famille(200);
  std::strcpy(reinterpret_cast<char*>(article.data()), "ART1");
  std::strcpy(reinterpret_cast<char*>(article.data()) + CArticle::kCodeArtMaster, "GEN1");
  std::strcpy(reinterpret_cast<char*>(famille.data()), "FAM");
  struct Case {
    const char* what;
    int portee, base;
    const char* code;
    bool avecArticle, avecFamille;
    double commission;
  };
  const Case cases[] = {
      {"all articles", CFormule::porteeTous, CFormule::baseCA, "", false, false, 10},
      {"the article", CFormule::porteeArticle, CFormule::baseCA, "ART1", true, false, 10},
      {"another article", CFormule::porteeArticle, CFormule::baseCA, "ART10", true, false, 0},
      {"article scope without article", CFormule::porteeArticle, CFormule::baseCA, "ART1", false, false, 0},
      {"the family", CFormule::porteeFamille, CFormule::baseCA, "FAM", false, true, 10},
      {"family scope without family", CFormule::porteeFamille, CFormule::baseCA, "FAM", true, false, 0},
      {"the classification", CFormule::porteeClassification, CFormule::baseCA, "GEN1", true, false, 10},
      {"another classification", CFormule::porteeClassification, CFormule::baseCA, "gen1", true, false, 0},
      {"basis 5 on a line", CFormule::porteeTous, CFormule::baseCATTCEncaisse, "", false, false, 0},
  };
  CRepresentant reps;
  reps.InitBuffer();
  const std::vector<uint8_t> piece = Document{}.Record();
  const std::vector<uint8_t> ligne = Ligne(100);
  for (const Case& c : cases) {
    Formule formule;
    formule.portee = c.portee;
    formule.base = c.base;
    formule.article = formule.famille = formule.classification = c.code;
    CommissionDetail detail;
    reps.CalcCommissionLigne(formule.Record().data(), ligne.data(), c.avecArticle ? article.data() : nullptr,
                             piece.data(), false, kDecembre, detail, c.avecFamille ? famille.data() : nullptr);
    EXPECT_DOUBLE_EQ(Commission(reps), c.commission) << c.what;
  }
  // Quantity is no basis of a document.
  Formule quantite;
  quantite.base = CFormule::baseQuantite;
  quantite.globale = true;
  CommissionDetail detail;
  Document doc;
  doc.totalHT = 100;
  reps.CalcCommissionPiece(quantite.Record().data(), doc.Record().data(), false, kDecembre, detail);
  EXPECT_EQ(Commission(reps), 0);
  // The register knows neither collected basis.
  dossier.App().SetFrontOffice(true);
  Formule encaisse;
  encaisse.base = CFormule::baseCAEncaisse;
  reps.CalcCommissionLigne(encaisse.Record().data(), ligne.data(), nullptr, piece.data(), false, kDecembre, detail,
                           nullptr);
  EXPECT_EQ(Commission(reps), 0);
}

namespace {

// A document's due dates matched to payments, written raw.
class Reglements {
 public:
  explicit Reglements(const std::vector<uint8_t>& piece) : m_piece(piece) {}

  // A due date of `montant` of which `regle` was paid by the payments of
  // the dates given (their amounts do not matter here).
  void Echeance(double montant, double regle, std::vector<EDate> dates) {
    GDataTable echeances(CGEcheance::kTableId);
    echeances.InitBuffer();
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    std::memcpy(e, m_piece.data(), CGEcheance::kTailleIdentite);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, ++m_echeance);
    RecordPut<double>(e, CGEcheance::kPosEcheance, m_echeance);
    std::strcpy(reinterpret_cast<char*>(e) + CGEcheance::kCodeTiers, "C1");
    RecordPut<int32_t>(e, CGEcheance::kNumLettrage, dates.empty() ? 0 : 10 + m_echeance);
    RecordPut<double>(e, CGEcheance::kMontant, montant);
    RecordPut<double>(e, CGEcheance::kMontantRegle, regle);
    ASSERT_GE(echeances.Insert(), 0);
    for (const EDate& date : dates) {
      GDataTable paiements(CPaiement::kTableId);
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(p) + CPaiement::kCodeTiers, "C1");
      RecordPut<int32_t>(p, CPaiement::kNumPaiement, ++m_paiement);
      RecordPut<double>(p, CPaiement::kPosPaiement, m_paiement);
      RecordPut<EDate>(p, CPaiement::kDatePaiement, date);
      ASSERT_GE(paiements.Insert(), 0);
      GDataTable liens(CEchLink::kTableId);
      liens.InitBuffer();
      auto* l = static_cast<uint8_t*>(liens.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(l) + CEchLink::kCodeTiers, "C1");
      RecordPut<int32_t>(l, CEchLink::kNumPaiement, m_paiement);
      RecordPut<double>(l, CEchLink::kPosPaiement, m_paiement);
      RecordPut<int32_t>(l, CEchLink::kNumEcheance, m_echeance);
      RecordPut<double>(l, CEchLink::kPosEcheance, m_echeance);
      std::memcpy(l + CEchLink::kPrefixePiece, m_piece.data() + CPiece::kPrefixePiece, 8);
      ASSERT_GE(liens.Insert(), 0);
    }
  }

 private:
  std::vector<uint8_t> m_piece;
  int32_t m_echeance = 0;
  static inline int32_t m_paiement = 0;
};

}  // namespace

TEST(CRepresentant, CollectedBasesCountThePaymentsOfThePeriod) {
  CommissionDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  struct Case {
    const char* what;
    int base;
    bool exclurePort;
    std::vector<std::pair<double, std::vector<EDate>>> echeances;  // paid amount, payment dates
    double commission, montantBase;
  };
  const EDate dans(2026, 12, 10), fin(2026, 12, 31), apres(2027, 1, 1), avant(2026, 11, 30);
  const Case cases[] = {
      {"basis 4: paid within the period", CFormule::baseCAEncaisse, false, {{60, {dans}}, {60, {fin}}}, 10, 100},
      {"basis 4: a balance still open", CFormule::baseCAEncaisse, false, {{60, {dans}}, {0, {}}}, 0, 0},
      {"basis 4: second payment after the period", CFormule::baseCAEncaisse, false, {{60, {dans}}, {60, {apres}}}, 0, 0},
      {"basis 4: first payment before the period", CFormule::baseCAEncaisse, false, {{60, {avant}}, {60, {dans}}}, 0, 0},
      {"basis 5: shipping excluded", CFormule::baseCATTCEncaisse, true, {{60, {dans}}, {60, {fin}}}, 9.60, 96},
      {"basis 5: partly settled", CFormule::baseCATTCEncaisse, false, {{60, {dans}}, {0, {}}}, 6, 60},
      {"basis 5: a due date paid twice within the period counts once", CFormule::baseCATTCEncaisse, false,
       {{120, {dans, fin}}}, 12, 120},
      {"basis 5: nothing collected in the period", CFormule::baseCATTCEncaisse, false, {{120, {apres}}}, 0, 0},
  };
  CRepresentant reps;
  reps.InitBuffer();
  int32_t numero = 0;
  for (const Case& c : cases) {
    dossier.ExclurePort(c.exclurePort);
    Document doc;
    doc.totalHT = 100;
    doc.fraisPort = 20;
    doc.tvaPort = 4;
    std::vector<uint8_t> piece = doc.Record();
    RecordPut<int32_t>(piece.data(), CPiece::kNumeroPiece, ++numero);
    Reglements reglements(piece);
    for (const auto& [regle, dates] : c.echeances) reglements.Echeance(60 * (c.echeances.size() == 1 ? 2 : 1), regle, dates);
    Formule formule;
    formule.base = c.base;
    formule.globale = true;
    CommissionDetail detail;
    reps.CalcCommissionPiece(formule.Record().data(), piece.data(), false, kDecembre, detail);
    EXPECT_DOUBLE_EQ(Commission(reps), c.commission) << c.what;
    if (c.commission != 0) {
      EXPECT_DOUBLE_EQ(detail.montantBase, c.montantBase) << c.what;
      EXPECT_TRUE(kDecembre.Contient(detail.dateEncaissement)) << c.what;
    }
  }
}

// The copy of documents from the source dossier into the open one: a
// whole invoice with its lines, texts and due dates, nothing more the
// second time, the subscriptions of lines, the period's bounds, and a
// document that cannot be written whole left out entirely.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/EDEB.h"
#include "dict/EchLink.h"
#include "dict/Paiement.h"
#include "dict/GEcheance.h"
#include "dict/HistAction.h"
#include "dict/LDEB.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/PieceTxt.h"
#include "dict/Avoirs.h"
#include "dict/BonAchats.h"
#include "business/documents/CPaiement.h"
#include "tests/fixtures/Engine.h"
#include "business/parties/TextesRelation.h"
#include "framework/ketrine/DDicoHandler.h"
#include "management/maintenance/copy/CCopieDossierDlg.h"
#include "tests/management/maintenance/copy/CopieSourceFixture.h"
#include "tests/management/maintenance/copy/CopieWizardDossier.h"

namespace {

struct CopiePieceSource {
  int32_t numero;
  EDate date;
  int lignes = 3;
  int echeances = 2;
  int32_t abonnement = 0;  // on the first line
};

class CopiePiecesTest : public copie_test::CopieWizardDossier {
 protected:
  void SetUp() override {
    CopieWizardDossier::SetUp();
    m_app->SetCountry();
    ASSERT_TRUE(m_dicoSource.Load((m_sourceData + "/tralon.dic").c_str()));
    m_options.m_strDossierSource = m_sourceData.c_str();
    m_options.m_dateDebutVentes = EDate(2026, 12, 1);
    m_options.m_dateFinVentes = EDate(2026, 12, 31);
  }

  // Writes invoices into the source dossier, record by record.
  void Ecrire(const std::vector<CopiePieceSource>& pieces) {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable entetes(CPiece::kTableId, &schema), lignes(dict::Ligne::kTableId, &schema),
        echeances(CGEcheance::kTableId, &schema), textes(dict::PieceTxt::kTableId, &schema);
    for (const CopiePieceSource& p : pieces) {
      entetes.InitBuffer();
      auto* r = static_cast<uint8_t*>(entetes.GetBuffer());
      Identite(r, p.numero);
      std::memcpy(r + dict::Piece::DatePiece.offset, &p.date, sizeof p.date);
      ASSERT_GE(entetes.Insert(), 0);
      for (int i = 0; i < p.lignes; ++i) {
        lignes.InitBuffer();
        auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
        Identite(l, p.numero);
        const double position = i + 1;
        std::memcpy(l + dict::Ligne::Position.offset, &position, sizeof position);
        std::snprintf(reinterpret_cast<char*>(l + dict::Ligne::Designation.offset), 20, "Ligne %d", i + 1);
        if (i == 0) std::memcpy(l + dict::Ligne::NumAbonnement.offset, &p.abonnement, sizeof p.abonnement);
        ASSERT_GE(lignes.Insert(), 0);
      }
      for (int i = 0; i < p.echeances; ++i) {
        echeances.InitBuffer();
        auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
        Identite(e, p.numero);
        const int32_t num = i + 1, lettrage = 9;
        const double regle = 50;
        std::memcpy(e + CGEcheance::kNumEcheance, &num, sizeof num);
        std::memcpy(e + CGEcheance::kNumLettrage, &lettrage, sizeof lettrage);
        std::memcpy(e + CGEcheance::kMontantRegle, &regle, sizeof regle);
        ASSERT_GE(echeances.Insert(), 0);
      }
      textes.InitBuffer();
      Identite(static_cast<uint8_t*>(textes.GetBuffer()), p.numero);
      const std::string note = "Livrer le matin";
      ASSERT_TRUE(textes.SetBlobValue(dict::PieceTxt::Notes.id, note.data(), note.size()));
      ASSERT_GE(textes.Insert(), 0);
    }
    schema.Close();
  }

  static void Identite(uint8_t* r, int32_t numero) {
    r[0] = TypePiece::kFacture;
    std::memcpy(r + 1, "FA", 2);
    std::memcpy(r + 5, &numero, sizeof numero);
  }

  // The records of the open dossier's table `id` that belong to invoice `numero`.
  static int Compter(uint32_t id, int32_t numero) {
    EDataTable table(id, ESchema::GetCurrent());
    uint8_t identite[9] = {};
    Identite(identite, numero);
    int n = 0;
    for (long p = table.GetGreaterEqual(0, identite, 9);
         p >= 0 && std::memcmp(table.GetBuffer(), identite, 9) == 0; p = table.GetNext())
      ++n;
    return n;
  }

  bool Copier() {
    CCopieDossierDlg dialogue(m_options, m_dicoSource);
    const bool ok = dialogue.CopierPiecesType(TypePiece::kFacture);
    m_erreur = dialogue.GetErreur();
    return ok;
  }

  DDicoHandler m_dicoSource;
  CopieDossierOptions m_options;
  Chaine m_erreur;
};

TEST_F(CopiePiecesTest, AnInvoiceArrivesWholeAndASecondRunAddsNothing) {
  Ecrire({{7, EDate(2026, 12, 15)}});
  const auto avant = copie_test::SourceBytes(m_sourceData);
  ASSERT_TRUE(Copier()) << m_erreur.GetString();
  EXPECT_EQ(m_options[nFacturesCli], 1);
  EXPECT_EQ(Compter(CPiece::kTableId, 7), 1);
  EXPECT_EQ(Compter(dict::Ligne::kTableId, 7), 3);
  EXPECT_EQ(Compter(CGEcheance::kTableId, 7), 2);
  EXPECT_EQ(Compter(dict::PieceTxt::kTableId, 7), 1);
  // Its payments not copied: its due dates are settled by nothing.
  EDataTable echeances(CGEcheance::kTableId, ESchema::GetCurrent());
  uint8_t identite[9] = {};
  Identite(identite, 7);
  ASSERT_GE(echeances.GetGreaterEqual(0, identite, 9), 0);
  const auto* e = static_cast<const uint8_t*>(echeances.GetBuffer());
  int32_t lettrage = -1;
  double regle = -1;
  std::memcpy(&lettrage, e + CGEcheance::kNumLettrage, sizeof lettrage);
  std::memcpy(&regle, e + CGEcheance::kMontantRegle, sizeof regle);
  EXPECT_EQ(lettrage, 0);
  EXPECT_EQ(regle, 0);
  // The text keeps its value.
  EDataTable textes(dict::PieceTxt::kTableId, ESchema::GetCurrent());
  ASSERT_GE(textes.GetEqual(0, identite, 9), 0);
  std::string note;
  ASSERT_TRUE(textes.GetBlobValue(dict::PieceTxt::Notes.id, note));
  EXPECT_EQ(note, "Livrer le matin");

  ASSERT_TRUE(Copier());
  EXPECT_EQ(m_options[nFacturesCli], 1);
  EXPECT_EQ(Compter(dict::Ligne::kTableId, 7), 3);
  EXPECT_EQ(Compter(CGEcheance::kTableId, 7), 2);
  EXPECT_EQ(copie_test::SourceBytes(m_sourceData), avant);
}

TEST_F(CopiePiecesTest, TheSourcePathAndTablesAreTheSourcesOwn) {
  CCopieDossierDlg dialogue(m_options, m_dicoSource);
  EXPECT_STREQ(dialogue.GetCheminSource().GetString(), m_sourceData.c_str());
  EXPECT_STREQ(dialogue.GetCheminSource("tralon.db").GetString(), (m_sourceData + "/tralon.db").c_str());
  EXPECT_NE(dialogue.OuvrirSource(CPiece::kTableId), nullptr);
  EXPECT_EQ(dialogue.OuvrirSource(999999), nullptr);
  // Another dossier's folder without a database: nothing opens, nothing is made.
  m_options.m_strDossierSource = (m_root + "/vide").c_str();
  EXPECT_EQ(dialogue.OuvrirSource(CPiece::kTableId), nullptr);
  EXPECT_FALSE(std::filesystem::exists(m_root + "/vide/tralon.db"));
  EXPECT_TRUE(dialogue.CopierPiecesType(TypePiece::kFacture));
  EXPECT_EQ(m_options[nFacturesCli], 0);
}

TEST_F(CopiePiecesTest, ThePeriodKeepsItsBoundsAtTheYearsEnd) {
  Ecrire({{1, EDate(2026, 11, 30)}, {2, EDate(2026, 12, 1)}, {3, EDate(2026, 12, 31)}, {4, EDate(2027, 1, 1)}});
  ASSERT_TRUE(Copier());
  EXPECT_EQ(m_options[nFacturesCli], 2);
  EXPECT_EQ(Compter(CPiece::kTableId, 1), 0);
  EXPECT_EQ(Compter(CPiece::kTableId, 2), 1);
  EXPECT_EQ(Compter(CPiece::kTableId, 3), 1);
  EXPECT_EQ(Compter(CPiece::kTableId, 4), 0);
}

TEST_F(CopiePiecesTest, ALineOfASubscriptionNotCopiedGetsMinusOne) {
  struct Cas {
    int32_t abonnement;
    bool abonnements;
    int32_t attendu;
  } cas[] = {{5, false, -1}, {2, true, 42}, {9, true, -1}, {0, false, 0}};
  int32_t numero = 10;
  for (const Cas& c : cas) {
    Ecrire({{numero, EDate(2026, 12, 10), 1, 0, c.abonnement}});
    m_options[bAbonnements] = c.abonnements ? 1 : 0;
    m_options.m_tabCorrespondances = {0, 0, 42};
    ASSERT_TRUE(Copier());
    EDataTable lignes(dict::Ligne::kTableId, ESchema::GetCurrent());
    uint8_t identite[9] = {};
    Identite(identite, numero);
    ASSERT_GE(lignes.GetGreaterEqual(0, identite, 9), 0);
    int32_t abonnement = 7;
    std::memcpy(&abonnement, static_cast<const uint8_t*>(lignes.GetBuffer()) + dict::Ligne::NumAbonnement.offset,
                sizeof abonnement);
    EXPECT_EQ(abonnement, c.attendu) << c.abonnement;
    ++numero;
  }
}

TEST_F(CopiePiecesTest, ADocumentThatCannotBeWrittenWholeLeavesNothingAndIsNamed) {
  Ecrire({{3, EDate(2026, 12, 2)}, {5, EDate(2026, 12, 3)}});
  // The open dossier holds the second due date of invoice 5 already.
  {
    EDataTable echeances(CGEcheance::kTableId, ESchema::GetCurrent());
    echeances.InitBuffer();
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    Identite(e, 5);
    const int32_t num = 2;
    std::memcpy(e + CGEcheance::kNumEcheance, &num, sizeof num);
    ASSERT_GE(echeances.Insert(), 0);
  }
  EXPECT_FALSE(Copier());
  EXPECT_TRUE(m_erreur.Find("La pièce ") == 0) << m_erreur.GetString();
  EXPECT_EQ(m_options[nFacturesCli], 1);
  EXPECT_EQ(Compter(CPiece::kTableId, 3), 1);
  EXPECT_EQ(Compter(dict::Ligne::kTableId, 3), 3);
  EXPECT_EQ(Compter(CPiece::kTableId, 5), 0);
  EXPECT_EQ(Compter(dict::Ligne::kTableId, 5), 0);
  EXPECT_EQ(Compter(CGEcheance::kTableId, 5), 1);
  EXPECT_EQ(Compter(dict::PieceTxt::kTableId, 5), 0);
}

// The trade declarations and the customer-relation history of the source.
class CopieDEBTest : public CopiePiecesTest {
 protected:
  void Ecrire(const std::vector<std::pair<int32_t, EDate>>& declarations,
              const std::vector<std::pair<int32_t, EDate>>& actions) {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable entetes(dict::EDEB::kTableId, &schema), lignes(dict::LDEB::kTableId, &schema),
        historique(dict::HistAction::kTableId, &schema);
    for (auto [numero, date] : declarations) {
      entetes.InitBuffer();
      auto* r = static_cast<uint8_t*>(entetes.GetBuffer());
      std::memcpy(r + dict::EDEB::CompteNumeroDeclarationFlux.offset, &numero, sizeof numero);
      std::memcpy(r + dict::EDEB::DateDeclaration.offset, &date, sizeof date);
      ASSERT_GE(entetes.Insert(), 0);
      for (int32_t l = 1; l <= 2; ++l) {
        lignes.InitBuffer();
        auto* x = static_cast<uint8_t*>(lignes.GetBuffer());
        std::memcpy(x + dict::LDEB::NumeroDeclaration.offset, &numero, sizeof numero);
        std::memcpy(x + dict::LDEB::NumeroLigne.offset, &l, sizeof l);
        ASSERT_GE(lignes.Insert(), 0);
      }
    }
    for (auto [numero, date] : actions) {
      historique.InitBuffer();
      auto* r = static_cast<uint8_t*>(historique.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(r + dict::HistAction::CodeTiers.offset), "C1");
      std::memcpy(r + dict::HistAction::NumAction.offset, &numero, sizeof numero);
      std::memcpy(r + dict::HistAction::DateAction.offset, &date, sizeof date);
      std::snprintf(reinterpret_cast<char*>(r + dict::HistAction::Libelle.offset), 20, "Courrier %d", numero);
      const uint16_t courrier = relation::actionCourrier;  // no agenda event
      std::memcpy(r + dict::HistAction::TypeAction.offset, &courrier, sizeof courrier);
      r[dict::HistAction::HeureAction.offset] = 42;  // hundredths, which the insert drops
      ASSERT_GE(historique.Insert(), 0);
    }
    schema.Close();
  }
  static long Nombre(uint32_t id) {
    EDataTable table(id, ESchema::GetCurrent());
    return table.GetNbTotalDatas(true);
  }
};

TEST_F(CopieDEBTest, DeclarationsAndActionsOfThePeriodArriveOnce) {
  Ecrire({{1, EDate(2026, 11, 30)}, {2, EDate(2026, 12, 1)}, {3, EDate(2026, 12, 31)}, {4, EDate(2027, 1, 1)}},
         {{1, EDate(2026, 2, 28)}, {2, EDate(2026, 3, 1)}, {3, EDate(2026, 3, 31)}});
  m_options.m_dateDebutDEB = EDate(2026, 12, 1);
  m_options.m_dateFinDEB = EDate(2026, 12, 31);
  m_options.m_dateDebutRelationClient = EDate(2026, 3, 1);
  m_options.m_dateFinRelationClient = EDate(2026, 3, 31);
  for (int passage = 0; passage < 2; ++passage) {
    CCopieDossierDlg dialogue(m_options, m_dicoSource);
    ASSERT_TRUE(dialogue.CopierDEB()) << dialogue.GetErreur().GetString();
    ASSERT_TRUE(dialogue.CopierRelationClient()) << dialogue.GetErreur().GetString();
    EXPECT_EQ(m_options[nDocumentsDEB], 2) << passage;
    EXPECT_EQ(m_options[nLignesRelationClient], 2) << passage;
    EXPECT_EQ(Nombre(dict::EDEB::kTableId), 2);
    EXPECT_EQ(Nombre(dict::LDEB::kTableId), 4);
    EXPECT_EQ(Nombre(dict::HistAction::kTableId), 2);
  }
}

TEST_F(CopieDEBTest, ADeclarationWhoseLineCannotBeWrittenLeavesNothingOfIt) {
  Ecrire({{2, EDate(2026, 12, 5)}}, {});
  {
    EDataTable lignes(dict::LDEB::kTableId, ESchema::GetCurrent());
    lignes.InitBuffer();
    auto* x = static_cast<uint8_t*>(lignes.GetBuffer());
    const int32_t numero = 2, ligne = 2;
    std::memcpy(x + dict::LDEB::NumeroDeclaration.offset, &numero, sizeof numero);
    std::memcpy(x + dict::LDEB::NumeroLigne.offset, &ligne, sizeof ligne);
    ASSERT_GE(lignes.Insert(), 0);
  }
  m_options.m_dateDebutDEB = EDate(2026, 12, 1);
  m_options.m_dateFinDEB = EDate(2026, 12, 31);
  CCopieDossierDlg dialogue(m_options, m_dicoSource);
  EXPECT_FALSE(dialogue.CopierDEB());
  EXPECT_STREQ(dialogue.GetErreur().GetString(), "La D.E.B. du 05/12/2026 n'a pas pu être copiée.");
  EXPECT_EQ(m_options[nDocumentsDEB], 0);
  EXPECT_EQ(Nombre(dict::EDEB::kTableId), 0);
  EXPECT_EQ(Nombre(dict::LDEB::kTableId), 1);
}

// The customer payments of the source.
class CopiePaiementsTest : public CopiePiecesTest {
 protected:
  struct Paiement {
    int32_t numero;
    double position, montant;
    EDate date;
    int32_t lien = 0;
    int32_t piece = 0;    // the invoice FA it belongs to, 0 none
    int32_t acompte = 0;  // its down-payment invoice FA, 0 none
  };
  static void Ecrire(EDataTable& t, const Paiement& p) {
    namespace P = dict::Paiement;
    t.InitBuffer();
    auto* r = static_cast<uint8_t*>(t.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r + P::CodeTiers.offset), "P");
    std::memcpy(r + P::NumPaiement.offset, &p.numero, sizeof p.numero);
    std::memcpy(r + P::PosPaiement.offset, &p.position, sizeof p.position);
    std::memcpy(r + P::Montant.offset, &p.montant, sizeof p.montant);
    std::memcpy(r + P::DatePaiement.offset, &p.date, sizeof p.date);
    std::memcpy(r + P::NumLettrage.offset, &p.lien, sizeof p.lien);
    const double affecte = p.lien != 0 ? p.montant : 0;
    std::memcpy(r + P::AffecteAlready.offset, &affecte, sizeof affecte);
    std::memcpy(r + P::MontantAffecteDevise.offset, &affecte, sizeof affecte);
    if (p.piece != 0) Identite(r + P::TypePiece.offset, p.piece);
    if (p.acompte != 0) {
      r[P::AvecFactureAcompte.offset] = 1;
      std::memcpy(r + P::PrefixeAcompte.offset, "FA", 2);
      std::memcpy(r + P::NumeroAcompte.offset, &p.acompte, sizeof p.acompte);
    }
    ASSERT_GE(t.EDataTable::Insert(), 0);
  }
  void Source(const std::vector<Paiement>& paiements, bool avecLien = false) {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable t(dict::Paiement::kTableId, &schema), liens(dict::EchLink::kTableId, &schema);
    for (const Paiement& p : paiements) {
      Ecrire(t, p);
      if (!avecLien) continue;
      liens.InitBuffer();
      auto* k = static_cast<uint8_t*>(liens.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(k + dict::EchLink::CodeTiers.offset), "P");
      std::memcpy(k + dict::EchLink::NumPaiement.offset, &p.numero, sizeof p.numero);
      std::memcpy(k + dict::EchLink::PosPaiement.offset, &p.position, sizeof p.position);
      // To the first due date of invoice FA 40.
      const int32_t echeance = 1, facture = 40;
      std::memcpy(k + dict::EchLink::NumeroDateEch.offset, &echeance, sizeof echeance);
      std::memcpy(k + dict::EchLink::PrefixePiece.offset, "FA", 2);
      std::memcpy(k + dict::EchLink::NumeroPiece.offset, &facture, sizeof facture);
      ASSERT_GE(liens.Insert(), 0);
    }
    schema.Close();
  }
  // The party's payments in the open dossier: (number, amount), by key 3.
  static std::vector<std::pair<int32_t, double>> Paiements() {
    namespace P = dict::Paiement;
    EDataTable t(P::kTableId, ESchema::GetCurrent());
    std::vector<std::pair<int32_t, double>> out;
    for (long pos = t.GetFirst(3); pos >= 0; pos = t.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(t.GetBuffer());
      int32_t n = 0;
      double m = 0;
      std::memcpy(&n, r + P::NumPaiement.offset, sizeof n);
      std::memcpy(&m, r + P::Montant.offset, sizeof m);
      out.emplace_back(n, m);
    }
    return out;
  }
  // The first due date of invoice FA 40, settled by party P's link 8.
  static void EcrireEcheance(EDataTable& t) {
    t.InitBuffer();
    auto* e = static_cast<uint8_t*>(t.GetBuffer());
    Identite(e, 40);
    const int32_t num = 1, lettrage = 8;
    const double regle = 20;
    const EDate date(2026, 7, 31);
    std::memcpy(e + CGEcheance::kNumEcheance, &num, sizeof num);
    std::memcpy(e + CGEcheance::kNumLettrage, &lettrage, sizeof lettrage);
    std::memcpy(e + CGEcheance::kMontantRegle, &regle, sizeof regle);
    std::memcpy(e + dict::GEcheance::DateEcheance.offset, &date, sizeof date);
    std::strcpy(reinterpret_cast<char*>(e + dict::GEcheance::CodeTiers.offset), "P");
    ASSERT_GE(t.EDataTable::Insert(), 0);
  }
  // A document header FA `numero` of `type` in `t`.
  static void EcrireEntete(EDataTable& t, uint8_t type, int32_t numero) {
    t.InitBuffer();
    auto* r = static_cast<uint8_t*>(t.GetBuffer());
    Identite(r, numero);
    r[0] = type;
    const EDate date(2026, 6, 30);
    std::memcpy(r + dict::Piece::DatePiece.offset, &date, sizeof date);
    ASSERT_GE(t.EDataTable::Insert(), 0);
  }
  // The year's customer payments with the invoices; down-payment invoice
  // FA 7 in the source, invoice FA 40 in the target.
  void AcompteEtFacture() {
    m_options.m_dateDebutPaiementsCli = EDate(2026, 1, 1);
    m_options.m_dateFinPaiementsCli = EDate(2026, 12, 31);
    m_options[bFacturesCli] = 1;
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable source(CPiece::kTableId, &schema);
    EcrireEntete(source, TypePiece::kFactureAcompte, 7);
    schema.Close();
    EDataTable cible(CPiece::kTableId, ESchema::GetCurrent());
    EcrireEntete(cible, TypePiece::kFacture, 40);
  }
  // The target payment `numero` of party P, or nullptr.
  static const uint8_t* Trouver(EDataTable& t, int32_t numero) {
    for (long pos = t.GetFirst(3); pos >= 0; pos = t.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(t.GetBuffer());
      int32_t n = 0;
      std::memcpy(&n, r + dict::Paiement::NumPaiement.offset, sizeof n);
      if (n == numero) return r;
    }
    return nullptr;
  }
  template <class T>
  static T Champ(const uint8_t* r, const DFieldLayout& f) {
    T v{};
    std::memcpy(&v, r + f.offset, sizeof v);
    return v;
  }
  bool Copier() {
    CCopieDossierDlg dialogue(m_options, m_dicoSource);
    const bool ok = dialogue.CopierPaiements(0);
    m_erreur = dialogue.GetErreur();
    return ok;
  }
};

TEST_F(CopiePaiementsTest, AKeyTakenByAnotherAmountGivesTheNextNumberOnceAndAnEqualOneIsSkipped) {
  m_options.m_dateDebutPaiementsCli = EDate(2026, 1, 1);
  m_options.m_dateFinPaiementsCli = EDate(2026, 1, 31);
  Source({{4, 1, 100, EDate(2026, 1, 31)}, {2, 1, 30, EDate(2026, 1, 1)}, {7, 1, 70, EDate(2026, 2, 1)}});
  {
    EDataTable t(dict::Paiement::kTableId, ESchema::GetCurrent());
    Ecrire(t, {4, 1, 50, EDate(2026, 1, 31)});
    Ecrire(t, {2, 1, 30, EDate(2026, 1, 1)});
  }
  ASSERT_TRUE(Copier()) << m_erreur.GetString();
  EXPECT_EQ(m_options[nPaiementsCli], 1);
  const std::vector<std::pair<int32_t, double>> attendus = {{2, 30}, {4, 50}, {5, 100}};
  EXPECT_EQ(Paiements(), attendus);
  ASSERT_TRUE(Copier());
  EXPECT_EQ(m_options[nPaiementsCli], 1) << "the second copy adds nothing";
  EXPECT_EQ(Paiements(), attendus);
}

TEST_F(CopiePaiementsTest, ALinkFollowsItsPaymentOnlyToADueDateTheTargetHolds) {
  namespace P = dict::Paiement;
  m_options.m_dateDebutPaiementsCli = EDate(2026, 1, 1);
  m_options.m_dateFinPaiementsCli = EDate(2026, 12, 31);
  {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable echeances(CGEcheance::kTableId, &schema);
    EcrireEcheance(echeances);
    schema.Close();
  }
  EDataTable t(P::kTableId, ESchema::GetCurrent()), liens(dict::EchLink::kTableId, ESchema::GetCurrent());
  struct Cas {
    const char* nom;
    int32_t numero;
    bool factures, echeanceCible;
    int32_t lien;  // expected in the target
  } const cas[] = {
      {"invoices not copied", 3, false, false, 0},
      {"the target lacks the due date", 9, true, false, 0},
      {"the target holds the due date", 11, true, true, 8},
  };
  int copies = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Source({{c.numero, 2, 20, EDate(2026, 12, 31), 8}}, true);
    m_options[bFacturesCli] = c.factures;
    if (c.echeanceCible) {
      EDataTable echeances(CGEcheance::kTableId, ESchema::GetCurrent());
      EcrireEcheance(echeances);
    }
    ASSERT_TRUE(Copier()) << m_erreur.GetString();
    EXPECT_EQ(m_options[nPaiementsCli], ++copies);
    const uint8_t* r = Trouver(t, c.numero);
    ASSERT_TRUE(r);
    EXPECT_EQ(Champ<int32_t>(r, P::NumLettrage), c.lien);
    EXPECT_EQ(Champ<double>(r, P::AffecteAlready), c.lien ? 20 : 0);
    EXPECT_EQ(Champ<double>(r, P::MontantAffecteDevise), c.lien ? 20 : 0);
    EXPECT_EQ(Champ<EDate>(r, P::DateEcheance) == EDate(2026, 7, 31), c.lien != 0);
    EXPECT_EQ(liens.GetNbTotalDatas(true), c.lien ? 1 : 0);
  }
  ASSERT_GE(liens.GetFirst(0), 0);
  EXPECT_EQ(Champ<int32_t>(static_cast<const uint8_t*>(liens.GetBuffer()), dict::EchLink::NumPaiement), 11);
  // A second run adds nothing.
  ASSERT_TRUE(Copier()) << m_erreur.GetString();
  EXPECT_EQ(m_options[nPaiementsCli], copies);
  EXPECT_EQ(liens.GetNbTotalDatas(true), 1);
}

TEST_F(CopiePaiementsTest, ADownPaymentInvoiceComesAlongOrIsForgottenWhenTheSourceLacksIt) {
  namespace P = dict::Paiement;
  AcompteEtFacture();
  // 5 carries down-payment invoice 7, 6 invoice 8 the source lacks.
  Source({{5, 1, 30, EDate(2026, 3, 1), 0, 40, 7}, {6, 1, 40, EDate(2026, 3, 2), 0, 40, 8}});
  for (int passage = 0; passage < 2; ++passage) {
    ASSERT_TRUE(Copier()) << m_erreur.GetString();
    EXPECT_EQ(m_options[nPaiementsCli], 2) << "the second run adds nothing";
    EXPECT_EQ(Compter(CPiece::kTableId, 40), 1);
    EDataTable pieces(CPiece::kTableId, ESchema::GetCurrent());
    uint8_t acompte[9] = {};
    Identite(acompte, 7);
    acompte[0] = TypePiece::kFactureAcompte;
    EXPECT_GE(pieces.GetEqual(0, acompte, sizeof acompte), 0);
    EXPECT_EQ(pieces.GetNbTotalDatas(true), 2);
    EDataTable t(P::kTableId, ESchema::GetCurrent());
    const uint8_t* r = Trouver(t, 5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r[P::AvecFactureAcompte.offset], 1);
    EXPECT_EQ(Champ<int32_t>(r, P::NumeroAcompte), 7);
    r = Trouver(t, 6);
    ASSERT_TRUE(r);
    EXPECT_EQ(r[P::AvecFactureAcompte.offset], 0);
    EXPECT_EQ(Champ<int32_t>(r, P::NumeroAcompte), 0);
    EXPECT_EQ(Champ<int32_t>(r, P::NumeroPiece), 40) << "it keeps its own document";
  }
}

TEST_F(CopiePaiementsTest, ARefusedDownPaymentInvoiceDoesNotStopItsPayment) {
  AcompteEtFacture();
  Source({{5, 1, 30, EDate(2026, 3, 1), 0, 40, 7}});
  // The documents' table takes no second record.
  const std::string table = CPiece().GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(m_data, "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));
  ASSERT_TRUE(Copier()) << m_erreur.GetString();
  EXPECT_EQ(m_options[nPaiementsCli], 1);
  EXPECT_EQ(Paiements().size(), 1u);
  EDataTable pieces(CPiece::kTableId, ESchema::GetCurrent());
  EXPECT_EQ(pieces.GetNbTotalDatas(true), 1);
  EXPECT_FALSE(pieces.IsInTransaction());
  ASSERT_TRUE(DossierSql(m_data, "DROP INDEX essai_refus"));
}

TEST_F(CopiePaiementsTest, ARefusedPaymentLeavesNeitherItNorItsDownPaymentInvoice) {
  AcompteEtFacture();
  {
    EDataTable t(dict::Paiement::kTableId, ESchema::GetCurrent());
    Ecrire(t, {1, 1, 99, EDate(2026, 1, 5)});
  }
  Source({{5, 1, 30, EDate(2026, 3, 1), 0, 40, 7}});
  // The payments' table takes no second record.
  const std::string table = CPaiement().GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(m_data, "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));
  EXPECT_FALSE(Copier());
  EXPECT_STREQ(m_erreur.GetString(), "Le paiement P 30.00 n'a pas pu être copié.");
  EXPECT_EQ(m_options[nPaiementsCli], 0);
  EXPECT_EQ(Paiements().size(), 1u);
  EDataTable pieces(CPiece::kTableId, ESchema::GetCurrent());
  EXPECT_EQ(pieces.GetNbTotalDatas(true), 1) << "the down-payment invoice went back with it";
  EXPECT_FALSE(pieces.IsInTransaction());
  ASSERT_TRUE(DossierSql(m_data, "DROP INDEX essai_refus"));
}

// A register ticket of the source with what it brings along.
class CopieTicketTest : public CopiePiecesTest {
 protected:
  static constexpr char kCaisse[] = "0001";
  static constexpr int32_t kTicket = 12;
  static void Ticket(uint8_t* r) {
    std::memcpy(r, kCaisse, 4);
    std::memcpy(r + 4, &kTicket, sizeof kTicket);
  }
  static void Bon(EDataTable& t, uint8_t type, int32_t numero, const char* client, bool emis, bool regle) {
    namespace B = dict::BonAchats;
    t.InitBuffer();
    auto* b = static_cast<uint8_t*>(t.GetBuffer());
    b[B::TypeBon.offset] = type;
    std::memcpy(b + B::NumBon.offset, &numero, sizeof numero);
    std::strcpy(reinterpret_cast<char*>(b + B::CodeClient.offset), client);
    if (emis) Ticket(b + B::VentePrefixe.offset);
    if (regle) Ticket(b + B::ReglPrefixe.offset);
    ASSERT_GE(t.EDataTable::Insert(), 0);
  }
  void SetUp() override {
    CopiePiecesTest::SetUp();
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable pieces(CPiece::kTableId, &schema), paiements(dict::Paiement::kTableId, &schema),
        bons(dict::BonAchats::kTableId, &schema), avoirs(dict::Avoirs::kTableId, &schema);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[0] = TypePiece::kTicketCaisse;
    Ticket(r + 1);
    const EDate date(2026, 12, 31);
    std::memcpy(r + dict::Piece::DatePiece.offset, &date, sizeof date);
    const uint8_t heure[4] = {0, 30, 15, 9};  // 09:15:30
    std::memcpy(r + dict::Piece::HeureModif.offset, heure, sizeof heure);
    ASSERT_GE(pieces.Insert(), 0);
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    p[dict::Paiement::Origine.offset] = CPaiement::origineCaisse;
    p[dict::Paiement::TypePiece.offset] = TypePiece::kTicketCaisse;
    Ticket(p + dict::Paiement::PrefixePiece.offset);
    const int32_t un = 1;
    std::memcpy(p + dict::Paiement::NumPaiement.offset, &un, sizeof un);
    const double montant = 25;
    std::memcpy(p + dict::Paiement::Montant.offset, &montant, sizeof montant);
    std::memcpy(p + dict::Paiement::DatePaiement.offset, &date, sizeof date);
    ASSERT_GE(paiements.EDataTable::Insert(), 0);
    Bon(bons, 2, 50, "", true, false);    // a gift voucher it sold
    Bon(bons, 1, 51, "C1", false, true);  // a purchase voucher it took, new to the target
    Bon(bons, 1, 52, "C1", false, true);  // one the target holds still open
    avoirs.InitBuffer();
    auto* a = static_cast<uint8_t*>(avoirs.GetBuffer());
    const uint32_t numero = 70;
    std::memcpy(a + dict::Avoirs::NumAvoir.offset, &numero, sizeof numero);
    Ticket(a + dict::Avoirs::EmisPrefixe.offset);
    ASSERT_GE(avoirs.EDataTable::Insert(), 0);
    schema.Close();
    EDataTable cible(dict::BonAchats::kTableId, ESchema::GetCurrent());
    Bon(cible, 1, 52, "C1", false, false);
  }
  bool Copier() {
    CCopieDossierDlg dialogue(m_options, m_dicoSource);
    const bool ok = dialogue.CopierPiecesType(TypePiece::kTicketCaisse);
    m_erreur = dialogue.GetErreur();
    return ok;
  }
  static long Nombre(uint32_t id) {
    EDataTable table(id, ESchema::GetCurrent());
    return table.GetNbTotalDatas(true);
  }
};

TEST_F(CopieTicketTest, ATicketBringsItsTimePaymentsVouchersAndCreditNoteOnce) {
  for (int passage = 0; passage < 2; ++passage) {
    SCOPED_TRACE(passage);
    ASSERT_TRUE(Copier()) << m_erreur.GetString();
    EXPECT_EQ(m_options[nTickets], 1);
    EXPECT_EQ(m_options[nBonsAchats], 2);
    EXPECT_EQ(m_options[nAvoirs], 1);
    EDataTable pieces(CPiece::kTableId, ESchema::GetCurrent());
    uint8_t identite[9] = {TypePiece::kTicketCaisse};
    Ticket(identite + 1);
    ASSERT_GE(pieces.GetEqual(0, identite, sizeof identite), 0);
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    EXPECT_EQ(r[dict::Piece::HeureModif.offset + 3], 9);
    EXPECT_EQ(r[dict::Piece::HeureModif.offset + 2], 15);
    EXPECT_EQ(r[dict::Piece::HeureModif.offset + 1], 30);
    EXPECT_EQ(Nombre(dict::Paiement::kTableId), 1) << "brought though customer payments are not copied";
    EXPECT_EQ(Nombre(dict::BonAchats::kTableId), 3);
    EXPECT_EQ(Nombre(dict::Avoirs::kTableId), 1);
    // The voucher still open in the target took the ticket's settlement.
    EDataTable bons(dict::BonAchats::kTableId, ESchema::GetCurrent());
    const uint8_t cle[5] = {1, 52, 0, 0, 0};
    ASSERT_GE(bons.GetEqual(0, cle, sizeof cle), 0);
    int32_t regle = 0;
    std::memcpy(&regle, static_cast<const uint8_t*>(bons.GetBuffer()) + dict::BonAchats::ReglNumero.offset,
                sizeof regle);
    EXPECT_EQ(regle, kTicket);
  }
}

TEST_F(CopieTicketTest, ATicketWhosePaymentOrCreditNoteIsRefusedLeavesNothingOfIt) {
  struct Cas {
    const char* nom;
    uint32_t table;
  } const cas[] = {{"its payment", dict::Paiement::kTableId}, {"its credit note", dict::Avoirs::kTableId}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // One record already there; the index takes no second one.
    EDataTable t(c.table, ESchema::GetCurrent());
    t.InitBuffer();
    std::memset(t.GetBuffer(), 'Q', 1);
    ASSERT_GE(t.EDataTable::Insert(), 0);
    const std::string nom = t.GetRubric()->GetName().GetString();
    ASSERT_TRUE(DossierSql(m_data, "CREATE UNIQUE INDEX essai_refus ON \"" + nom + "\"(substr(k0, 1, 0))"));
    EXPECT_FALSE(Copier());
    EXPECT_TRUE(m_erreur.Find("La pièce ") == 0) << m_erreur.GetString();
    EXPECT_EQ(m_options[nTickets], 0);
    EXPECT_EQ(m_options[nBonsAchats], 0);
    EXPECT_EQ(m_options[nAvoirs], 0);
    EXPECT_EQ(Nombre(CPiece::kTableId), 0);
    EXPECT_EQ(Nombre(dict::BonAchats::kTableId), 1);
    EXPECT_EQ(Nombre(c.table), 1);
    EXPECT_FALSE(t.IsInTransaction());
    ASSERT_TRUE(DossierSql(m_data, "DROP INDEX essai_refus"));
    ASSERT_GE(t.GetFirst(0), 0);
    ASSERT_TRUE(t.EDataTable::DeleteOne());
  }
}

}  // namespace

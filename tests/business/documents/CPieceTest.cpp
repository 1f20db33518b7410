// Document headers: captions, states, the write rules and derived fields.
#include <gtest/gtest.h>

#include "business/documents/CLiensPieces.h"
#include "business/documents/CPieceID.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class CPieceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  uint8_t* R() { return DocumentsDossier::Record(pieces); }
  void Nouvelle(uint8_t type, const char* prefixe, int32_t numero) {
    DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
  }

  DocumentsDossier dossier;
  CPiece pieces;
};

TEST_F(CPieceTest, CaptionsAndTicketReferencesOfEachKind) {
  struct Cas {
    uint8_t type;
    double totalHT;
    const char* prefixe;
    int32_t numero;
    const char* titre;
    const char* nouveau;
  };
  const Cas cas[] = {
      {23, -10, "FC", 12, "Avoir N\xB0 FC  12", "Nouveau Avoir"},
      {23, 0, "FC", 12, "Facture N\xB0 FC  12", "Nouvelle Facture"},
      {12, -1, "AC", 3, "Avoir N\xB0 AC  3", "Nouveau Avoir"},
      {19, -5, "FA", 1, "Facture d'acompte N\xB0 FA  1", "Nouveau Facture d'acompte"},
      {21, 0, "CC", 7, "Commande Client N\xB0 CC  7", "Nouvelle Commande Client"},
      {20, 0, "DV", 5, "Devis N\xB0 DV  5", "Nouveau Devis"},
      {24, 0, "A", 30042, "Ticket de Caisse N\xB0 A   3-0042", "Nouveau Ticket de Caisse"},
      // The prefix padded to three, the register's number whole, the
      // ticket's on four digits.
      {24, 0, "ABC", 123456789, "Ticket de Caisse N\xB0 ABC 12345-6789", "Nouveau Ticket de Caisse"},
      {24, 0, "", 7, "Ticket de Caisse N\xB0     0-0007", "Nouveau Ticket de Caisse"},
      {24, 0, "B", -5, "Ticket de Caisse N\xB0 B   429496-7291", "Nouveau Ticket de Caisse"},
      {9, 0, "INV", 2, "Inventaire N\xB0 INV 2", "Nouveau Inventaire"},
      {13, 0, "BE", 2, "Entr\xE9" "e de stock N\xB0 BE  2", "Nouveau Entr\xE9" "e de stock"},
      {27, 0, "BT", 4, "Transfert inter-d\xE9p\xF4t N\xB0 BT  4", "Nouveau Transfert inter-d\xE9p\xF4t"},
      // Codes that name no document: no name, the number still shown.
      {14, 0, "X", 1, " N\xB0 X   1", "Nouveau "},
      {18, 0, "X", 1, " N\xB0 X   1", "Nouveau "},
      {8, 0, "X", 1, " N\xB0 X   1", "Nouveau "},
      {28, 0, "X", 1, " N\xB0 X   1", "Nouveau "},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Nouvelle(c.type, c.prefixe, c.numero);
    RecordPut<double>(R(), CPiece::kTotalHTBrut, c.totalHT);
    pieces.CalcExtensions();
    EXPECT_EQ(pieces.GetTitrePiece(false), Chaine(c.titre));
    EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kTitrePiece), c.titre);
    EXPECT_EQ(pieces.GetTitrePiece(true), Chaine(c.nouveau));
  }
  Nouvelle(TypePiece::kTicketCaisse, "A", 30042);
  pieces.CalcExtensions();
  EXPECT_EQ(RecordGet<int32_t>(R(), CPiece::kNumCaisseTicket), 3);
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kNumTicket), 42);
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kReferenceTicket), "A 30042");
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kCodeTA), "TAA30042");
  Nouvelle(TypePiece::kTicketCaisse, "", 30042);
  pieces.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kReferenceTicket), "30042");
}

TEST_F(CPieceTest, StatusTextOfTransferredAndInvoicedDocuments) {
  Nouvelle(TypePiece::kBonLivraison, "BL", 4);
  R()[CPiece::kTypeTransfert] = TypePiece::kFacture;
  std::strcpy(reinterpret_cast<char*>(R() + CPiece::kPrefixeTransfert), "F");
  RecordPut<int32_t>(R(), CPiece::kNumeroTransfert, 12);
  pieces.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kEtatPiece), "Document transf\xE9r\xE9 en Facture N\xB0 F 12");
  // A linked type beyond the names gives no text and no fault.
  for (uint8_t type : {16, 40, 255}) {
    Nouvelle(TypePiece::kBonLivraison, "BL", 4);
    R()[CPiece::kTypeTransfert] = type;
    RecordPut<int32_t>(R(), CPiece::kNumeroTransfert, 12);
    pieces.CalcExtensions();
    EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kEtatPiece), "");
  }
  Nouvelle(TypePiece::kFacture, "FC", 1);
  R()[CPiece::kValide] = 1;
  pieces.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kEtatPiece), "Document valid\xE9");
  EXPECT_FALSE(pieces.IsModifiable());
  R()[CPiece::kCloture] = 1;
  pieces.CalcExtensions();
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kEtatPiece), "Document comptabilis\xE9");
}

TEST_F(CPieceTest, QuoteStateMoves) {
  // {from, to, allowed}
  const int cas[][3] = {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 0, 0}, {1, 1, 0}, {1, 2, 1}, {1, 3, 1}, {1, 0, 0},
                        {2, 0, 0}, {2, 1, 0}, {2, 3, 0}, {3, 1, 0}, {3, 2, 0}, {0, 4, 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c[0] << " -> " << c[1]);
    Nouvelle(TypePiece::kDevis, "DV", 1);
    R()[CPiece::kEtatDevis] = static_cast<uint8_t>(c[0]);
    EXPECT_EQ(pieces.SetEtatDevisCommentaire(static_cast<uint8_t>(c[1]), "accord du client"), c[2] == 1);
    EXPECT_EQ(R()[CPiece::kEtatDevis], c[2] ? c[1] : c[0]);
    EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kCommentaireEtatDevis), c[2] ? "accord du client" : "");
  }
  Nouvelle(TypePiece::kCommandeClient, "CC", 1);
  EXPECT_FALSE(pieces.SetEtatDevis(1));
  EXPECT_EQ(R()[CPiece::kEtatDevis], 0);
  // The comment is cut to 32 characters.
  Nouvelle(TypePiece::kDevis, "DV", 1);
  ASSERT_TRUE(pieces.SetEtatDevisCommentaire(2, Chaine(std::string(40, 'x').c_str())));
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kCommentaireEtatDevis), std::string(32, 'x'));
  // A quote in progress can be changed only when the company allows it.
  R()[CPiece::kEtatDevis] = 1;
  EXPECT_FALSE(pieces.IsModifiable());
  DocumentsDossier::Record(dossier.Societe())[CPiece::kSocieteDevisEnCoursModifiables] = 1;
  EXPECT_TRUE(pieces.IsModifiable());
}

TEST_F(CPieceTest, DeliveryDateRuleOnWrite) {
  const EDate date(2024, 3, 10), autre(2024, 3, 12);
  struct Cas {
    uint8_t type;
    EDate livraison;
    EDate attendue;
  };
  const Cas cas[] = {{25, autre, date}, {9, autre, date}, {13, autre, date}, {26, autre, date},
                     {27, autre, autre}, {22, autre, autre}, {22, EDate(), date}, {22, EDate(2024, 2, 30), date}};
  int32_t numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Nouvelle(c.type, "T", ++numero);
    RecordPut<EDate>(R(), CPiece::kDatePiece, date);
    RecordPut<EDate>(R(), CPiece::kDateLivraison, c.livraison);
    ASSERT_GE(pieces.Insert(), 0);
    ASSERT_GE(pieces.GetPiece(c.type, "T", numero), 0);
    EXPECT_EQ(RecordGet<EDate>(R(), CPiece::kDateLivraison), c.attendue);
    // The rule holds on updates too.
    RecordPut<EDate>(R(), CPiece::kDateLivraison, EDate());
    ASSERT_GE(pieces.Update(), 0);
    EXPECT_EQ(RecordGet<EDate>(R(), CPiece::kDateLivraison), date);
  }
}

TEST_F(CPieceTest, NewHeaderDefaultsAndTriStates) {
  RecordPut<int16_t>(DocumentsDossier::Record(dossier.Societe()), CSociete::kPaysSociete, 33);
  DocumentsDossier::Record(dossier.Societe())[CPiece::kSocieteUnitePoids] = 1;
  DocumentsDossier::Record(dossier.Societe())[CPiece::kSocieteExclureDEEEAchats] = 7;
  dossier.App().SetCurrentDepot("2");
  Nouvelle(TypePiece::kFactureAcompte, "FA", 1);
  EDate aujourdhui;
  aujourdhui.Today();
  EXPECT_EQ(RecordGet<EDate>(R(), CPiece::kDatePiece), aujourdhui);
  EXPECT_EQ(RecordGet<EDate>(R(), CPiece::kDateLivraison), aujourdhui);
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kCodePays1), 33);
  EXPECT_EQ(RecordGet<int16_t>(R(), CPiece::kCodePays2), 33);
  EXPECT_EQ(R()[CPiece::kUnitePoids], 1);
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kCodeDepot), "2");
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kCodeDevise),
            DocumentsDossier::Text(dossier.Societe(), CSociete::kCodeDevise));
  EXPECT_EQ(RecordGet<int32_t>(R(), CPiece::kModeDEEE), 1);
  EXPECT_EQ(R()[CPiece::kExclureDEEE], CPiece::kNonDefini);
  // The editor gives a down-payment invoice the purchase setting...
  pieces.InitTriEtats();
  EXPECT_EQ(R()[CPiece::kExclureDEEE], 1);
  // ...the insertion the sales one.
  R()[CPiece::kExclureDEEE] = CPiece::kNonDefini;
  ASSERT_GE(pieces.Insert(), 0);
  EXPECT_EQ(R()[CPiece::kExclureDEEE], 0);
  EXPECT_EQ(R()[CPiece::kExclureEcoMobilier], 0);
  // A supplier invoice of an unknown supplier leaves the setting not set.
  Nouvelle(TypePiece::kFactureFournisseur, "AC", 1);
  std::strcpy(reinterpret_cast<char*>(R() + CPiece::kCodeTiers), "INCONNU");
  ASSERT_GE(pieces.Insert(), 0);
  EXPECT_EQ(R()[CPiece::kExclureEcoMobilier], CPiece::kNonDefini);
  EXPECT_EQ(R()[CPiece::kExclureDEEE], 1);
}

TEST_F(CPieceTest, BulkRewriteKeepsTheStampsOfStampedDocuments) {
  Nouvelle(TypePiece::kFacture, "FC", 1);
  ASSERT_GE(pieces.Insert(), 0);
  const sTime ancienne(8, 30, 0);
  pieces.SetHeureModif(&ancienne);
  RecordPut<int32_t>(R(), CPiece::kVersion, 12);
  dossier.App().SetRecalculEnCours(true);
  ASSERT_GE(pieces.Update(), 0);
  EXPECT_EQ(RecordGet<sTime>(R(), CPiece::kHeureModif), ancienne);
  EXPECT_EQ(RecordGet<int32_t>(R(), CPiece::kVersion), 12);
  // A document without a time is stamped all the same.
  const sTime minuit;
  pieces.SetHeureModif(&minuit);
  ASSERT_GE(pieces.Update(), 0);
  EXPECT_NE(RecordGet<int32_t>(R(), CPiece::kVersion), 12);
  dossier.App().SetRecalculEnCours(false);
}

TEST_F(CPieceTest, DerivedFieldsAfterARead) {
  Nouvelle(TypePiece::kTicketCaisse, "A", 1);
  R()[CPiece::kNumTarif] = 7;
  std::strcpy(reinterpret_cast<char*>(R() + CPiece::kAdresse1), "1 rue du Port\r\nBP 12");
  ASSERT_GE(pieces.Insert(), 0);
  ASSERT_GE(pieces.GetPiece(TypePiece::kTicketCaisse, "A", 1), 0);
  EXPECT_EQ(R()[CPiece::kNumTarif], 0);
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kAdresse1Lignes), "1 rue du Port");
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kAdresse1Lignes + CPiece::kTailleLigneAdresse), "BP 12");
  // Suspended extensions copy the date only.
  pieces.SuspendreExtensions(true);
  std::memset(R() + CPiece::kTitrePiece, 0, CPiece::kTailleTitrePiece);
  R()[CPiece::kNumTarif] = 7;
  pieces.CalcExtensions();
  EXPECT_EQ(R()[CPiece::kNumTarif], 7);
  EXPECT_EQ(DocumentsDossier::Text(pieces, CPiece::kTitrePiece), "");
  EXPECT_EQ(RecordGet<EDate>(R(), CPiece::kDatePieceCopie), RecordGet<EDate>(R(), CPiece::kDatePiece));
  EXPECT_TRUE(pieces.IsExtensionsFaites());
}

// A list computes of each row only the parts its columns name: every
// field so computed must hold what the whole reading gives it.
TEST_F(CPieceTest, EachFieldComputedByThePartsItNamesAsByTheWholeReading) {
  namespace P = dict::Piece;
  std::vector<std::vector<uint8_t>> cas;
  const auto ajouter = [&](uint8_t type, const char* prefixe, int32_t numero, const std::function<void(uint8_t*)>& fixer) {
    Nouvelle(type, prefixe, numero);
    uint8_t* r = R();
    RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2026, 3, 14));
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeTiers), "C1");
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kAdresse1), "1 rue du Port\r\nBP 12\r\nCedex");
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kAdresse2), "Quai 4");
    RecordPut<double>(r, CPiece::kTotalHTBrut, 100);
    RecordPut<double>(r, CPiece::kTotalTTCBrut, 120);
    RecordPut<double>(r, CPiece::kTotalMarge, 30.004);
    RecordPut<double>(r, CPiece::kTauxTVA + 8, 20);
    RecordPut<double>(r, CPiece::kBaseHT + 8, 100);
    RecordPut<double>(r, CPiece::kMontantTVA + 8, 20);
    RecordPut<double>(r, CPiece::kNetAPayer, 99);  // not what the totals give
    r[CPiece::kNumTarif] = 9;
    fixer(r);
    cas.emplace_back(r, r + P::kSize);
  };
  // A ticket with a discount on the whole, paid, its payment's mode to find.
  ajouter(TypePiece::kTicketCaisse, "A", 30042, [](uint8_t* r) {
    RecordPut<int32_t>(r, CPiece::kVersionCreation, 5969);
    r[CPiece::kRemiseTTC] = 1;
    RecordPut<double>(r, CPiece::kTauxRemise, 10);
    RecordPut<double>(r, CPiece::kTauxRemiseSupp, 5);
    RecordPut<double>(r, CPiece::kMontantRemiseSupp, 4);
    RecordPut<double>(r, CPiece::kTotalRegle, 108);
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeReglementTicket), "CB");
  });
  ASSERT_GE(pieces.Insert(), 0);
  ASSERT_GE(DocumentsDossier::AjouterPaiement(pieces, 108, "Paiement",
                                              [](uint8_t* p) { std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), "ESP"); }),
            0);
  // A ticket turned into an invoice, its discount in amount.
  ajouter(TypePiece::kTicketCaisse, "B", 7, [](uint8_t* r) {
    r[CPiece::kTypeTransfert] = TypePiece::kFacture;
    std::strcpy(reinterpret_cast<char*>(r + P::PrefixeTransfert.offset), "FC");
    RecordPut<int32_t>(r, P::NumeroTransfert.offset, 12);
    r[CPiece::kRemiseTTCEnMontant] = 1;
    r[CPiece::kRemiseTTC] = 1;
    RecordPut<double>(r, CPiece::kMontantRemiseTTC, 6);
    RecordPut<double>(r, CPiece::kTotalRegle, 10);
  });
  // A credit note, validated, with a footer discount and a deduction.
  ajouter(TypePiece::kFacture, "FC", 3, [](uint8_t* r) {
    RecordPut<double>(r, CPiece::kTotalHTBrut, -50);
    RecordPut<double>(r, CPiece::kTotalTTCBrut, -60);
    r[CPiece::kValide] = 1;
    RecordPut<double>(r, CPiece::kTauxRemise, 3);
    RecordPut<double>(r, CPiece::kMontantDeduit, 2);
  });
  const DRubricTable* rubrique = pieces.GetRubric();
  ASSERT_NE(rubrique, nullptr);
  const auto calcule = [&](const std::vector<uint8_t>& stocke, uint32_t parties) {
    std::memcpy(R(), stocke.data(), stocke.size());
    pieces.LimiterExtensions(parties);
    pieces.CalcExtensions();
    EXPECT_EQ(pieces.GetExtensionsCalculees(), parties);
    pieces.LimiterExtensions(CPiece::kExtToutes);
    return std::vector<uint8_t>(R(), R() + stocke.size());
  };
  int limites = 0;
  for (size_t i = 0; i < cas.size(); ++i) {
    const std::vector<uint8_t> entier = calcule(cas[i], CPiece::kExtToutes);
    for (int c = 0; c < rubrique->GetChildCount(); ++c) {
      const auto* champ = dynamic_cast<const DVariable*>(rubrique->GetChild(c));
      if (!champ || champ->IsDicoCalc()) continue;
      for (int occurrence = 0; occurrence < champ->GetRepetitions(); ++occurrence) {
        const int offset = champ->GetOffset() + occurrence * champ->GetSize();
        const uint32_t parties = CPiece::PartiesExtensions(offset, champ->GetSize());
        ++limites;
        const std::vector<uint8_t> partiel = calcule(cas[i], parties);
        EXPECT_TRUE(std::equal(partiel.begin() + offset, partiel.begin() + offset + champ->GetSize(),
                               entier.begin() + offset))
            << "case " << i << " field " << champ->GetName().GetString() << " [" << occurrence << "]";
      }
    }
  }
  // The shown columns of the lists among them, and each computed part
  // worth its test: the whole reading changes what it writes.
  EXPECT_GT(limites, 20);
  for (const auto& [offset, taille] : {std::pair{CPiece::kTitrePiece, CPiece::kTailleTitrePiece},
                                      {CPiece::kEtatPiece, CPiece::kTailleEtatPiece},
                                      {CPiece::kAdresse1Lignes, CPiece::kTailleLigneAdresse},
                                      {CPiece::kReferenceTicket, CPiece::kTailleReferenceTicket},
                                      {CPiece::kCodeReglement, CPiece::kTailleCodeReglement},
                                      {CPiece::kNetAPayer, 8}}) {
    bool change = false;
    for (const std::vector<uint8_t>& stocke : cas) {
      const std::vector<uint8_t> entier = calcule(stocke, CPiece::kExtToutes);
      change = change || !std::equal(stocke.begin() + offset, stocke.begin() + offset + taille, entier.begin() + offset);
    }
    EXPECT_TRUE(change) << offset;
  }
  EXPECT_EQ(CPiece::PartiesExtensions(CPiece::kNetAPayer, 8), uint32_t(CPiece::kExtMontants));
  EXPECT_EQ(CPiece::PartiesExtensions(CPiece::kPrefixePiece, CPiece::kTaillePrefixe), 0u);
}

TEST_F(CPieceTest, ForeignCurrencyComparesCase) {
  Nouvelle(TypePiece::kFacture, "FC", 1);
  EXPECT_FALSE(pieces.IsEnDevise());
  Chaine code = DocumentsDossier::Text(dossier.Societe(), CSociete::kCodeDevise).c_str();
  code.MakeLower();
  std::strcpy(reinterpret_cast<char*>(R() + CPiece::kCodeDevise), code.GetString());
  EXPECT_TRUE(pieces.IsEnDevise());
}

TEST_F(CPieceTest, HeaderWrittenAloneGetsItsUniqueIdOnce) {
  Nouvelle(TypePiece::kDevis, "DV", 9);
  const long pos = pieces.EnregistrerEntete();
  ASSERT_GE(pos, 0);
  CPieceID ids;
  const int32_t id = ids.GetId(TypePiece::kDevis, "DV", 9);
  EXPECT_NE(id, 0);
  R()[CPiece::kEtatDevis] = 1;
  EXPECT_EQ(pieces.EnregistrerEntete(), pos);
  EXPECT_EQ(ids.GetId(TypePiece::kDevis, "DV", 9), id);
  EXPECT_EQ(ids.GetNbDatas(false), 1);
  ASSERT_GE(pieces.GetPiece(TypePiece::kDevis, "DV", 9), 0);
  EXPECT_EQ(R()[CPiece::kEtatDevis], 1);
  EXPECT_FALSE(pieces.IsInTransaction());
}

TEST_F(CPieceTest, DateFilterKeepsThePeriodAndTheTimesOfItsBounds) {
  struct Doc {
    int32_t numero;
    EDate date;
    sTime heure;
  };
  const Doc docs[] = {{1, EDate(2024, 5, 1), sTime(9, 0, 0)},  {2, EDate(2024, 5, 1), sTime(18, 0, 0)},
                      {3, EDate(2024, 5, 2), sTime(3, 0, 0)},  {4, EDate(2024, 5, 3), sTime(11, 0, 0)},
                      {5, EDate(2024, 5, 3), sTime(15, 0, 0)}, {6, EDate(2024, 5, 4), sTime(0, 0, 0)}};
  for (const Doc& d : docs) {
    Nouvelle(TypePiece::kFacture, "FC", d.numero);
    RecordPut<EDate>(R(), CPiece::kDatePiece, d.date);
    ASSERT_GE(pieces.Insert(), 0);
    RecordPut<sTime>(R(), CPiece::kHeureModif, d.heure);
    dossier.App().SetRecalculEnCours(true);
    ASSERT_GE(pieces.Update(), 0);
    dossier.App().SetRecalculEnCours(false);
  }
  CPieceFiltreDate filtre;
  auto lus = [&] {
    std::vector<int32_t> numeros;
    for (long pos = filtre.GetFirst(0); pos >= 0; pos = filtre.GetNext())
      numeros.push_back(RecordGet<int32_t>(DocumentsDossier::Record(filtre), CPiece::kNumeroPiece));
    return numeros;
  };
  filtre.SetPeriode(EDate(2024, 5, 1), EDate(2024, 5, 3));
  EXPECT_EQ(lus(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  const sTime du(12, 0, 0), au(12, 0, 0);
  filtre.SetHeures(&du, &au);
  EXPECT_EQ(lus(), (std::vector<int32_t>{2, 3, 4}));
  filtre.SetPeriode(EDate(2024, 5, 3), EDate(2024, 5, 1));
  EXPECT_TRUE(lus().empty());
  // Setting a range drops the period.
  filtre.SetPeriode(EDate(2024, 5, 2), EDate(2024, 5, 2));
  const uint8_t facture = TypePiece::kFacture;
  filtre.SetKeyRange(0, &facture, 1, nullptr, 0);
  EXPECT_EQ(lus().size(), 6u);
}

TEST_F(CPieceTest, RemovingLinksPutsQuotesBackInProgress) {
  CLiensPieces liens;
  auto devis = [&](int32_t numero) {
    Nouvelle(TypePiece::kDevis, "DV", numero);
    R()[CPiece::kEtatDevis] = CPiece::kDevisAccepte;
    R()[CPiece::kTypeTransfert] = TypePiece::kCommandeClient;
    std::strcpy(reinterpret_cast<char*>(R() + CPiece::kPrefixeTransfert), "CC");
    RecordPut<int32_t>(R(), CPiece::kNumeroTransfert, 5);
    ASSERT_GE(pieces.Insert(), 0);  // records the link
    ASSERT_TRUE(liens.AjouterLien(R()));  // a second time: kept once
  };
  devis(1);
  devis(2);
  EXPECT_EQ(liens.GetNbDatas(false), 2);
  uint8_t quote1[9] = {TypePiece::kDevis, 'D', 'V'};
  RecordPut<int32_t>(quote1, 5, 1);
  EXPECT_TRUE(liens.ALiens(quote1));

  uint8_t commande[9] = {TypePiece::kCommandeClient, 'C', 'C'};
  RecordPut<int32_t>(commande, 5, 5);
  ASSERT_TRUE(pieces.SupprimerLiensPiece(liens, commande));
  EXPECT_EQ(liens.GetNbDatas(false), 0);
  for (int32_t numero : {1, 2}) {
    ASSERT_GE(pieces.GetPiece(TypePiece::kDevis, "DV", numero), 0);
    EXPECT_EQ(R()[CPiece::kEtatDevis], CPiece::kDevisEnCours);
  }
  EXPECT_FALSE(liens.IsInTransaction());
  // A working copy carries nothing to other tables.
  CPieceTemp copie;
  devis(3);
  EXPECT_TRUE(copie.SupprimerLiensPiece(liens, commande));
  EXPECT_EQ(liens.GetNbDatas(false), 1);
}

}  // namespace

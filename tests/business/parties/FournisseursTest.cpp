// Suppliers and the company's banks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CBanque.h"
#include "business/parties/CFourn.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/parties/CContacts.h"
#include "data/BankText.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EDate.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "business/parties/CStatTiers.h"
#include "business/parties/CStatCli.h"
#include "business/parties/CClient.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "dict/Piece.h"
#include "dict/StatFrn.h"
#include "dict/StatFamFrn.h"
#include "dict/StatFamCli.h"
#include "dict/TableauBord.h"
#include "tests/business/parties/PartiesDossier.h"

namespace fournisseurs_test {

namespace {

std::string Text(const void* record, int offset, int size) {
  return std::string(static_cast<const char*>(record) + offset, strnlen(static_cast<const char*>(record) + offset, size));
}

uint8_t* R(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

std::string LastContent(PartiesDossier& dossier) {
  const auto& messages = dossier.Messages().Messages();
  return messages.empty() ? std::string() : messages.back().content.GetString();
}

std::string LastInstruction(PartiesDossier& dossier) {
  const auto& messages = dossier.Messages().Messages();
  if (messages.empty()) return std::string();
  const ERecordedMessage& m = messages.back();
  return m.instruction.IsEmpty() ? m.content.GetString() : m.instruction.GetString();
}

ErFieldLocal Colonne(const char* name, const char* value, int width) {
  ErFieldLocal f(0, width, 0);
  f.SetName(name);
  f.GetBuffer()->SetText(value);
  return f;
}

QWidget* Window(PartiesDossier& dossier) { return reinterpret_cast<QWidget*>(&dossier); }

long AddFourn(CFourn& fourn, const char* code, const char* commande = "") {
  fourn.InitBuffer();
  auto* r = reinterpret_cast<char*>(R(fourn));
  std::strcpy(r + CFourn::kCode, code);
  std::strcpy(r + CFourn::kNom, code);
  std::strcpy(r + CFourn::kAdrCommande, commande);
  return fourn.Insert();
}

// A purchase document header of supplier F1 (not written).
std::vector<uint8_t> Piece(uint8_t type, const char* prefixe, int32_t numero, EDate date, double regle,
                           double reste, const char* devise = "", double taux = 1) {
  std::vector<uint8_t> p(CPiece::kTailleRecord);
  p[CPiece::kTypePiece] = type;
  std::strcpy(reinterpret_cast<char*>(p.data() + CPiece::kPrefixePiece), prefixe);
  RecordPut<int32_t>(p.data(), CPiece::kNumeroPiece, numero);
  RecordPut(p.data(), CPiece::kDatePiece, date);
  std::strcpy(reinterpret_cast<char*>(p.data() + CPiece::kCodeTiers), "F1");
  std::strcpy(reinterpret_cast<char*>(p.data() + CPiece::kCodeDevise), devise);
  RecordPut<double>(p.data(), CPiece::kTauxDevise, taux);
  RecordPut<double>(p.data(), CPiece::kTotalRegle, regle);
  RecordPut<double>(p.data(), CPiece::kResteAPayer, reste);
  return p;
}

long Stocker(const std::vector<uint8_t>& p) {
  CPiece pieces;
  pieces.InitBuffer();
  std::memcpy(pieces.GetBuffer(), p.data(), CPiece::kTailleRecord);
  return pieces.Insert();
}

class FournisseursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    devise = Text(dossier.SocieteRecord(), CSociete::kCodeDevise, CSociete::kTailleCodeDevise);
    ASSERT_GE(AddFourn(fourn, "F1"), 0);
  }
  // The stored supplier F1.
  uint8_t* F1() {
    EXPECT_GE(fourn.GetEqual(0, "F1", CFourn::kTailleCode), 0);
    return R(fourn);
  }
  double Figure(int offset) { return RecordGet<double>(F1(), offset); }
  std::string DerniereFacture() {
    const uint8_t* r = F1();
    const EDate date = RecordGet<EDate>(r, CFourn::kDateDerniereFacture);
    return Text(r, CFourn::kPrefixeDerniereFacture, 4) + " " +
           std::to_string(RecordGet<int32_t>(r, CFourn::kNumeroDerniereFacture)) + " " +
           std::to_string(date.GetDay()) + "/" + std::to_string(date.GetMonth());
  }

  PartiesDossier dossier;
  CFourn fourn;
  std::string devise;
};

TEST_F(FournisseursTest, PurchaseInvoicesMoveTheRunningFigures) {
  const auto fa = Piece(TypePiece::kFactureFournisseur, "FF", 5, EDate(2025, 3, 10), 40, 60, devise.c_str());
  const auto fb = Piece(TypePiece::kFactureFournisseur, "FF", 6, EDate(2025, 3, 2), 10, 0, devise.c_str());
  ASSERT_GE(Stocker(fa), 0);
  ASSERT_GE(Stocker(fb), 0);
  ASSERT_TRUE(fourn.MajCumulsPiece(fa.data(), true, true));
  EXPECT_DOUBLE_EQ(Figure(CFourn::kCAAchats), 100);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kSolde), 40);
  EXPECT_EQ(DerniereFacture(), "FF 5 10/3");
  // An earlier invoice does not become the last one.
  ASSERT_TRUE(fourn.MajCumulsPiece(fb.data(), true, false));
  EXPECT_DOUBLE_EQ(Figure(CFourn::kCAAchats), 110);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kSolde), 40);
  EXPECT_EQ(DerniereFacture(), "FF 5 10/3");
  fourn.CalcExtensions();
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(fourn), CFourn::kEncours), 70);

  // Taking the last one back makes the other the last.
  ASSERT_TRUE(fourn.MajCumulsPiece(fa.data(), false, true));
  EXPECT_DOUBLE_EQ(Figure(CFourn::kCAAchats), 10);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kSolde), 0);
  EXPECT_EQ(DerniereFacture(), "FF 6 2/3");
  // Removing the only invoice left clears the last invoice.
  {
    CPiece pieces;
    ASSERT_GE(pieces.GetPiece(TypePiece::kFactureFournisseur, "FF", 5), 0);
    pieces.SetCascade(false);  // the figures are taken back below
    ASSERT_TRUE(pieces.DeleteOne(pieces.GetCurrent()));
  }
  ASSERT_TRUE(fourn.MajCumulsPiece(fb.data(), false, false));
  EXPECT_DOUBLE_EQ(Figure(CFourn::kCAAchats), 0);
  EXPECT_EQ(DerniereFacture(), " 0 0/0");

  // Payments on their own.
  fourn.GetEqual(0, "F1", CFourn::kTailleCode);
  ASSERT_TRUE(fourn.MajSolde(25, true));
  ASSERT_TRUE(fourn.MajSolde(5, false));
  EXPECT_DOUBLE_EQ(Figure(CFourn::kSolde), 20);
  EXPECT_FALSE(fourn.IsInTransaction());
}

TEST_F(FournisseursTest, ForeignInvoicesCountConvertedAndOrdersReactivate) {
  // 200 in a currency worth half: 100 in the company's.
  const auto fe = Piece(TypePiece::kFactureFournisseur, "FE", 1, EDate(2025, 4, 1), 50, 150, "XTS", 2);
  const auto copie = fe;
  ASSERT_TRUE(fourn.MajCumulsPiece(fe.data(), true, true));
  EXPECT_EQ(fe, copie);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kCAAchats), 100);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kSolde), 25);

  RecordPut<int16_t>(F1(), CFourn::kEtat, CFourn::etatInactif);
  ASSERT_GE(fourn.Update(fourn.GetCurrent()), 0);
  const auto commande = Piece(TypePiece::kCommandeFournisseur, "CF", 1, EDate(2025, 4, 2), 0, 30, devise.c_str());
  ASSERT_TRUE(fourn.MajCumulsPiece(commande.data(), true, false));
  EXPECT_EQ(RecordGet<int16_t>(F1(), CFourn::kEtat), CFourn::etatActif);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kCAAchats), 100);  // only invoices count

  // The batch recalculation leaves the turnover and the settled amount.
  dossier.App().SetRecalculEnCours(true);
  ASSERT_TRUE(fourn.MajCumulsPiece(fe.data(), false, true));
  dossier.App().SetRecalculEnCours(false);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kCAAchats), 100);
  EXPECT_DOUBLE_EQ(Figure(CFourn::kSolde), 25);

  // An unknown supplier changes nothing.
  auto autre = commande;
  std::strcpy(reinterpret_cast<char*>(autre.data() + CPiece::kCodeTiers), "NONE");
  EXPECT_FALSE(fourn.MajCumulsPiece(autre.data(), true, true));
}

TEST_F(FournisseursTest, CodesFromTheNameUpToTheLastCounter) {
  const struct {
    int length;
    const char* name;
    std::vector<const char*> existing;
    const char* expected;
  } cases[] = {
      {0, "Dupont & Fils", {}, "DUPON00001"},
      {11, "Dupont & Fils", {}, "DUPON00001"},
      {10, "Dupont & Fils", {"DUPON00007"}, "DUPON00008"},
      // A stem followed by something other than digits is not a counter,
      // and taken codes are passed over.
      {10, "Dupont & Fils", {"DUPON0A007", "DUPON00001"}, "DUPON00002"},
      {4, "A b", {}, "A001"},
      // The last counter of one digit.
      {2, "Zola", {"Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7", "Z8"}, "Z9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    for (const char* code : c.existing) ASSERT_GE(AddFourn(fourn, code), 0);
    dossier.SocieteRecord()[CSociete::kLgCodeFourn] = static_cast<uint8_t>(c.length);
    fourn.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(fourn)) + CFourn::kNom, c.name);
    EXPECT_TRUE(fourn.GenererCode());
    EXPECT_EQ(Text(R(fourn), CFourn::kCode, 11), c.expected);
    for (const char* code : c.existing) ASSERT_TRUE(fourn.DeleteOne(fourn.GetEqual(0, code, CFourn::kTailleCode)));
  }
  // Every counter taken: refused, the code left alone.
  dossier.SocieteRecord()[CSociete::kLgCodeFourn] = 2;
  for (char d = '1'; d <= '9'; ++d) ASSERT_GE(AddFourn(fourn, (std::string("Z") + d).c_str()), 0);
  fourn.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(fourn)) + CFourn::kNom, "Zola");
  std::strcpy(reinterpret_cast<char*>(R(fourn)) + CFourn::kCode, "MINE");
  EXPECT_FALSE(fourn.GenererCode());
  EXPECT_EQ(Text(R(fourn), CFourn::kCode, 11), "MINE");
  EXPECT_EQ(LastInstruction(dossier), "Aucun code fournisseur libre ne commence par Z : choisissez le code vous-même.");
}

TEST_F(FournisseursTest, AccountNumbersAndFamilies) {
  auto* s = reinterpret_cast<char*>(dossier.SocieteRecord());
  std::memset(s + CSociete::kRacineCompteFourn, 0, CSociete::kTailleCompte);
  std::strcpy(s + CSociete::kRacineCompteFourn, "401");
  s[CSociete::kModeNoCompteFourn] = 3;
  auto* r = reinterpret_cast<char*>(R(fourn));
  std::strcpy(r + CFourn::kNom, "Éts Gérard & Cie Réunis");
  fourn.CalcNoCompte(nullptr);
  EXPECT_EQ(Text(r, CFourn::kNoCompte, 16), "401ETSGERARDCIE");

  // The family's root and rule, its type, and its reverse charge last.
  uint8_t famille[170] = {};
  std::strcpy(reinterpret_cast<char*>(famille), "EU");
  std::strcpy(reinterpret_cast<char*>(famille + CFourn::kFamilleRacine), "4011");
  famille[CFourn::kFamilleModeNoCompte] = 2;
  famille[CFourn::kFamilleType] = 1;
  std::strcpy(r + CFourn::kCode, "F1");
  std::strcpy(r + CFourn::kNumTVAIntra, "DE123456789");
  r[CFourn::kAutoLiquidation] = 0;
  fourn.AppliquerFamille(famille, true, true, false);
  EXPECT_EQ(Text(r, CFourn::kNoCompte, 16), "4011F1");
  EXPECT_EQ(r[CFourn::kTypeFourn], 1);
  EXPECT_EQ(r[CFourn::kAutoLiquidation], 1);
  fourn.AppliquerFamille(famille, false, true, true);
  EXPECT_EQ(r[CFourn::kAutoLiquidation], 0);
}

TEST_F(FournisseursTest, BankDetailsOfSuppliersAndBanks) {
  CBanque banques;
  const struct {
    const char* iban;
    bool francais;
  } cases[] = {
      {"FR76 3000 6000 0112 3456 7890 189", true},
      {"BE68 5390 0754 7034", false},
      {"FR76 3000 6000 0112 3456 7890 18", false},  // national part of 22
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iban);
    const EIBAN iban{Chaine(c.iban)};
    for (GDataTable* table : {static_cast<GDataTable*>(&fourn), static_cast<GDataTable*>(&banques)}) {
      table->InitBuffer();
      const bool f = table == &fourn;
      uint8_t* r = R(*table);
      RecordPut(r, f ? CFourn::kIBAN : CBanque::kIBAN, iban);
      RecordPut(r, f ? CFourn::kBIC : CBanque::kBIC, EBIC(Chaine("BNPAFRPPXXX")));
      const int banque = f ? CFourn::kCodeBanqueRIB : CBanque::kCodeBanque;
      const int compte = f ? CFourn::kNumCompteRIB : CBanque::kNumCompte;
      const int cle = f ? CFourn::kCleRIB : CBanque::kCleRIB;
      std::strcpy(reinterpret_cast<char*>(r + banque), "OLD");
      table->CalcExtensions();
      EXPECT_EQ(f ? fourn.IsIBANFrancais() : banques.IsIBANFrancais(), c.francais);
      if (c.francais) {
        EXPECT_EQ(Text(r, banque, 6), "30006");
        EXPECT_EQ(Text(r, banque + 6, 6), "00001");
        EXPECT_EQ(Text(r, compte, 12), "12345678901");
        EXPECT_EQ(Text(r, cle, 3), "89");
      } else {
        EXPECT_EQ(Text(r, banque, 6), "OLD");
      }
      EXPECT_EQ(Text(r, f ? CFourn::kTexteBIC : CBanque::kTexteBIC, 12), "BNPAFRPPXXX");
    }
    EXPECT_EQ(Text(R(banques), CBanque::kTexteIBAN, 60), IbanText(iban).GetString());
  }
  // The issuer text's digits, in order.
  banques.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(banques)) + CBanque::kChiffres, "12 345-678");
  banques.CalcExtensions();
  EXPECT_EQ(Text(R(banques), CBanque::kChiffresTexte, 10), "12345678");
  EXPECT_EQ(RecordGet<int32_t>(R(banques), CBanque::kEntier666), 6);
}

TEST_F(FournisseursTest, AddressBlocksFollowTheMainAddresses) {
  CAdresses adresses;
  adresses.SetRangeFourn("F1");
  EXPECT_LT(adresses.GetFirst(CAdresses::cleTexte), 0);  // empty blocks: none
  ASSERT_GE(AddFourn(fourn, "F2", "1 quai Ouest"), 0);
  EXPECT_GE(adresses.GetAdresseCommandeFourn(R(fourn)), 0);
  EXPECT_LT(adresses.GetAdresseEnlevementFourn(R(fourn)), 0);
  const long pos = fourn.GetEqual(0, "F2", CFourn::kTailleCode);
  ASSERT_GE(pos, 0);
  std::memset(R(fourn) + CFourn::kAdrCommande, 0, CFourn::kTailleBlocAdresse - 3);
  std::strcpy(reinterpret_cast<char*>(R(fourn)) + CFourn::kAdrEnlevement, "Zone nord");
  ASSERT_GE(fourn.Update(pos), 0);
  EXPECT_LT(adresses.GetAdresseCommandeFourn(R(fourn)), 0);
  EXPECT_GE(adresses.GetAdresseEnlevementFourn(R(fourn)), 0);

  // Deleting the supplier takes its addresses.
  ASSERT_TRUE(fourn.DeleteOne(pos));
  adresses.SetRangeFourn("F2");
  EXPECT_LT(adresses.GetFirst(CAdresses::cleTexte), 0);
}

TEST_F(FournisseursTest, DeletionRefusedOrHeldElsewhereLeavesTheSupplier) {
  // A purchase payment without any document.
  GDataTable paiements(CPaiement::kTableId);
  paiements.InitBuffer();
  auto* p = R(paiements);
  p[CPaiement::kOrigine] = CPaiement::origineAchat;
  std::strcpy(reinterpret_cast<char*>(p) + CPaiement::kCodeTiers, "F1");
  ASSERT_GE(paiements.Insert(), 0);
  const long pos = fourn.GetEqual(0, "F1", CFourn::kTailleCode);
  EXPECT_FALSE(fourn.IsSupprimable(Window(dossier), true));
  EXPECT_EQ(LastInstruction(dossier), "Suppression impossible");
  EXPECT_EQ(LastContent(dossier), "Le fournisseur F1 est rattaché à une ou plusieurs paiements...");
  // A purchase document is named first.
  ASSERT_GE(Stocker(Piece(TypePiece::kCommandeFournisseur, "CF", 3, EDate(2025, 5, 1), 0, 0)), 0);
  ASSERT_GE(fourn.GetEqual(0, "F1", CFourn::kTailleCode), 0);
  EXPECT_FALSE(fourn.IsSupprimable(Window(dossier), true));
  const std::string content = LastContent(dossier);
  EXPECT_EQ(content.rfind("Le fournisseur F1 est rattaché à une ou plusieurs pièces... (première pièce trouvée : ", 0), 0u);
  EXPECT_NE(content.find("CF3)"), std::string::npos) << content;

  OtherStation other(dossier.Folder(), [pos] {
    GDataTable theirs(CFourn::kTableId);
    return theirs.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  EXPECT_FALSE(fourn.DeleteOne(pos));
  EXPECT_FALSE(fourn.IsInTransaction());
  EXPECT_GE(fourn.GetEqual(0, "F1", CFourn::kTailleCode), 0);
}

TEST_F(FournisseursTest, FilterOnCodesAndState) {
  SupplierFilter filtre;
  std::strcpy(filtre.codeDe, "f0");
  std::strcpy(filtre.codeA, "f1");
  filtre.etat = CFourn::etatInactif;
  fourn.SetFiltre(&filtre);
  ASSERT_GE(fourn.GetEqual(0, "F1", CFourn::kTailleCode), 0);
  EXPECT_FALSE(fourn.IsInFilter());
  filtre.etat = CFourn::etatTous;
  EXPECT_TRUE(fourn.IsInFilter());
  std::strcpy(filtre.codeA, "E9");
  EXPECT_FALSE(fourn.IsInFilter());
}

// Imported texts are stored as they are, quotes and all; a new country
// name is added to the countries; the order address serves for pickups.
TEST_F(FournisseursTest, ImportOfASupplierWithItsAddressCountryMemoAndContact) {
  CFournImport aux;
  aux.bCopierAdresseCommande = true;
  aux.codeModeRegl = "NONE";
  const char* ligne = "B\xe2t. B'); DELETE FROM Fourn;--";
  ErFieldComposite fields;
  fields.AddField(Colonne("Code", "IMP1", 11));
  fields.AddField(Colonne("Nom", "O'Brien & Cie", 37));
  fields.AddField(Colonne("CPAdresseCde", "75001", 10));
  fields.AddField(Colonne("ContactImporte", "Jean O'Brien", 82));
  fields.AddField(Colonne("2\xe9me ligne d'adresse de commande", ligne, 101));
  fields.AddField(Colonne("Pays (Adresse de commande)", "Groland", 60));
  fields.AddField(Colonne("Infos.", "Livre le mardi; 'urgent'", 200));
  ASSERT_TRUE(fourn.InitImporte(fields, &aux));
  EXPECT_TRUE(fourn.OnImporte(fields, &aux));
  fourn.EndImporte(&aux);
  EXPECT_FALSE(fourn.IsInTransaction());

  ASSERT_GE(fourn.GetEqual(0, "IMP1", CFourn::kTailleCode), 0);
  const uint8_t* r = R(fourn);
  EXPECT_EQ(Text(r, CFourn::kNom, 37), "O'Brien & Cie");
  EXPECT_EQ(Text(r, CFourn::kAdrCommande, 101), std::string("\r\n") + ligne);
  EXPECT_EQ(Text(r, CFourn::kAdrEnlevement + 101, 10), "75001");
  EXPECT_EQ(Text(r, CFourn::kCodeModeRegl, 7), "");
  const int16_t pays = RecordGet<int16_t>(r, CFourn::kPaysCommande);
  CPays table;
  ASSERT_GE(table.GetEqual(0, &pays, sizeof pays), 0);
  EXPECT_EQ(Text(R(table), CPays::kNom, CPays::kTailleNom), "GROLAND");
  EXPECT_EQ(RecordGet<int16_t>(r, CFourn::kPaysEnlevement), pays);
  CMemos memos;
  ASSERT_GE(memos.Find(CMemos::memoFournisseur, "IMP1"), 0);
  std::string corps;
  ASSERT_TRUE(memos.GetBlobValue(CMemos::kVarCorps, corps));
  EXPECT_EQ(corps, "Livre le mardi; 'urgent'");
  CContacts contacts;
  ASSERT_GE(contacts.GetContactFactFourn(r), 0);
  EXPECT_EQ(Text(R(contacts), CContacts::kNomContact, CContacts::kNomContactSize), "Jean O'Brien");
  // Everything else is still there.
  EXPECT_GE(fourn.GetEqual(0, "F1", CFourn::kTailleCode), 0);
}

// Every record a table holds.
std::vector<std::vector<uint8_t>> Toutes(int id) {
  GDataTable table(id);
  std::vector<std::vector<uint8_t>> records;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    records.emplace_back(r, r + table.GetSizeBuffer());
  }
  return records;
}

// A supplier invoice of 250 saved books the purchases of its month for the
// supplier, the dashboard and the supplier's family; removed, every record
// is as it was. A supplier without family books none.
TEST_F(FournisseursTest, AnInvoiceSavedThenRemovedIsNeutralForTheStatistics) {
  {
    GDataTable familles(dict::FamilleFourn::kTableId);
    familles.InitBuffer();
    std::strcpy(static_cast<char*>(familles.GetBuffer()), "FA");
    ASSERT_GE(familles.Insert(), 0);
  }
  // The family is a key of the supplier's that its record keeps as made.
  fourn.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(fourn)) + CFourn::kCode, "F5");
  std::strcpy(reinterpret_cast<char*>(R(fourn)) + CFourn::kNom, "F5");
  std::strcpy(reinterpret_cast<char*>(R(fourn)) + dict::Fourn::CodeFamille.offset, "FA");
  ASSERT_GE(fourn.Insert(), 0);
  auto facture = Piece(TypePiece::kFactureFournisseur, "FF", 1, EDate(2025, 6, 10), 0, 300, devise.c_str());
  RecordPut<double>(facture.data(), dict::Piece::TotalHTNet.offset, 250.0);
  std::strcpy(reinterpret_cast<char*>(facture.data() + CPiece::kCodeTiers), "F5");
  ASSERT_TRUE(fourn.MajCumulsPiece(facture.data(), true, false));
  const auto avant = [] {
    return std::vector<std::vector<std::vector<uint8_t>>>{Toutes(CStatFrn::kTableId), Toutes(CStatFamFrn::kTableId),
                                                          Toutes(dict::TableauBord::kTableId)};
  };
  CStatFrn stats;
  ASSERT_TRUE(stats.CalcStats("F5", EDate(2025, 6, 1), EDate(2025, 6, 30)));
  const auto* s = static_cast<const uint8_t*>(stats.GetBuffer());
  EXPECT_EQ(RecordGet<double>(s, dict::StatFrn::CAAchatsPeriode.offset), 250);
  EXPECT_EQ(RecordGet<double>(s, dict::StatFrn::ValeursMensuel0.At(11)), 250);
  CStatFamFrn familles;
  ASSERT_TRUE(familles.CalcStats("FA", EDate(2025, 1, 1), EDate(2025, 12, 31)));
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(familles.GetBuffer()), dict::StatFamFrn::CAAchatsPeriode.offset),
            250);
  const auto apres = avant();
  ASSERT_TRUE(fourn.MajCumulsPiece(facture.data(), false, false));
  ASSERT_TRUE(fourn.MajCumulsPiece(facture.data(), true, false));
  EXPECT_EQ(avant(), apres);
  ASSERT_TRUE(fourn.MajCumulsPiece(facture.data(), false, false));
  ASSERT_TRUE(stats.CalcStats("F5", EDate(2025, 6, 1), EDate(2025, 6, 30)));
  EXPECT_EQ(RecordGet<double>(s, dict::StatFrn::CAAchatsPeriode.offset), 0);
  ASSERT_TRUE(familles.CalcStats("FA", EDate(2025, 1, 1), EDate(2025, 12, 31)));
  EXPECT_FALSE(familles.HasFigures());
  EXPECT_EQ(Toutes(CStatFamFrn::kTableId).size(), 1u);

  // Another supplier, without family.
  ASSERT_GE(AddFourn(fourn, "F2"), 0);
  auto autre = facture;
  std::strcpy(reinterpret_cast<char*>(autre.data() + CPiece::kCodeTiers), "F2");
  ASSERT_TRUE(fourn.MajCumulsPiece(autre.data(), true, false));
  EXPECT_EQ(Toutes(CStatFamFrn::kTableId).size(), 1u);
  // A period ending before its start finds nothing and changes nothing.
  RecordPut<double>(static_cast<uint8_t*>(stats.GetBuffer()), dict::StatFrn::CAAchatsPeriode.offset, 7.0);
  EXPECT_FALSE(stats.CalcStats("F2", EDate(2025, 6, 30), EDate(2025, 6, 1)));
  EXPECT_EQ(RecordGet<double>(s, dict::StatFrn::CAAchatsPeriode.offset), 7);
}

// The customer families' figures of a period, computed twice on the same
// object: the same counts both times; amounts rounded.
TEST(CStatFamCli, APeriodComputedTwiceGivesTheSameFigures) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCodeFamille, "FC");
  ASSERT_GE(clients.Update(), 0);
  const std::vector<uint8_t> client(static_cast<const uint8_t*>(clients.GetBuffer()),
                                    static_cast<const uint8_t*>(clients.GetBuffer()) + clients.GetSizeBuffer());
  CStatCli ventes;
  for (const EDate& jour : {EDate(2024, 12, 3), EDate(2025, 2, 10), EDate(2025, 3, 10), EDate(2025, 3, 20)}) {
    ASSERT_TRUE(ventes.SeekStat(client.data(), jour, true));
    ASSERT_TRUE(ventes.MajStatPiece(jour, 10.004, 12, 1, true));
  }
  CStatFamCli familles;
  const auto* f = static_cast<const uint8_t*>(familles.GetBuffer());
  for (int fois = 0; fois < 2; ++fois) {
    ASSERT_TRUE(familles.CalcStats("FC", EDate(2025, 2, 1), EDate(2025, 3, 31)));
    EXPECT_EQ(RecordGet<int32_t>(f, dict::StatFamCli::NumeroPeriodePieces.offset), 3);
    EXPECT_EQ(RecordGet<int32_t>(f, dict::StatFamCli::NumeroPieces.offset), 1);
    EXPECT_EQ(RecordGet<int32_t>(f, dict::StatFamCli::EmplacementNbSerieMois.At(11)), 2);
    EXPECT_EQ(RecordGet<int32_t>(f, dict::StatFamCli::EmplacementNbSerieMois.At(8)), 1);  // December
    EXPECT_DOUBLE_EQ(RecordGet<double>(f, dict::StatFamCli::FinTaxeHTCA.offset), 40.02);
  }
}

}  // namespace

}  // namespace fournisseurs_test

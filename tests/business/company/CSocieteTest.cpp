#include "business/company/CSociete.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/catalogue/CDepot.h"
#include "business/company/CTextes.h"
#include "dict/Societe.h"
#include "tests/business/company/CSocieteDuJour.h"
#include "tests/business/company/CompanyDossier.h"

namespace {

const EDate kJour(2024, 3, 15);

template <typename T>
T Read(const CSociete& societe, int offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(societe.GetBuffer()) + offset, sizeof value);
  return value;
}

std::string Text(const EDataTable& table, int offset) {
  return static_cast<const char*>(table.GetBuffer()) + offset;
}

template <typename T>
void Write(CSociete& societe, int offset, T value) {
  std::memcpy(static_cast<char*>(societe.GetBuffer()) + offset, &value, sizeof value);
}

void WriteText(CSociete& societe, int offset, const char* text, int size) {
  std::memset(static_cast<char*>(societe.GetBuffer()) + offset, 0, size);
  std::memcpy(static_cast<char*>(societe.GetBuffer()) + offset, text, std::strlen(text));
}


TEST(CSociete, EmptyDossierGetsItsCompanyRecordWithEveryDefault) {
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  CSocieteDuJour societe(kJour);
  const long pos = societe.InitSociete();
  ASSERT_GE(pos, 0);
  EXPECT_TRUE(dossier.Messages().Messages().empty());

  // As stored, read again.
  CSociete stored;
  ASSERT_EQ(stored.GetEqual(0, &CSociete::kNumero, 2), pos);
  const CSociete& s = stored;
  EXPECT_EQ(Read<int16_t>(s, CSociete::kNumSociete), 1);
  const double vat[] = {0, 20.0, 10.0, 5.5, 0, 0, 0, 0, 0, 0};
  for (int code = 0; code < 10; ++code) {
    EXPECT_EQ(CSociete::GetTaux(s.GetBuffer(), 0, code), vat[code]) << code;
    EXPECT_EQ(CSociete::GetTaux(s.GetBuffer(), 1, code), 0) << code;
    const int tva = CSociete::kTableTVA + CSociete::kTailleTaux * code;
    const int tpf = CSociete::kTableTPF + CSociete::kTailleTaux * code;
    EXPECT_EQ(Text(s, tva + CSociete::kCompteAchatTaux), "4456");
    EXPECT_EQ(Text(s, tva + CSociete::kCompteVenteTaux), "4457");
    EXPECT_EQ(Text(s, tva + CSociete::kCompteAchatTaux2), "");
    EXPECT_EQ(Text(s, tpf + CSociete::kCompteAchatTaux), "44568");
    EXPECT_EQ(Text(s, tpf + CSociete::kCompteVenteTaux), "44578");
    EXPECT_EQ(Text(s, CSociete::kComptesTVA + 32 * code), "60701");
    EXPECT_EQ(Text(s, CSociete::kComptesTVA + 32 * code + 16), "70701");
    EXPECT_EQ(Text(s, CSociete::kComptesTVA2 + 32 * code), "60702");
    EXPECT_EQ(Text(s, CSociete::kComptesTVA2 + 32 * code + 16), "70702");
  }
  EXPECT_EQ(Read<uint8_t>(s, CSociete::kAncienTauxTVA), 0);
  // The document print options lie outside those accounts: all off.
  for (int offset : {dict::Societe::ModelesParClient.offset, dict::Societe::ModelesTTCVentes.offset,
                     dict::Societe::ModelesTTCAchats.offset})
    EXPECT_EQ(Read<uint8_t>(s, offset), 0) << offset;

  const struct {
    int offset;
    const char* text;
  } texts[] = {
      {1516, "765"}, {1532, "665"}, {1548, "609"}, {1564, "709"}, {1580, "658"}, {1596, "758"},
      {1612, "40"},  {1628, "41"},  {1644, "51"},  {1660, "511"}, {1781, "60"},  {1797, "70"},
      {1813, "60"},  {1829, "70"},  {1845, "60"},  {1861, "70"},  {2404, "6085"}, {2420, "7085"},
      {2436, "609"}, {2452, "709"}, {2716, "511"}, {2843, "487"}, {2931, "530"}, {2947, "709"},
      {2963, "580"}, {2979, "771"}, {2995, "671"},
      {1676, "Tarif 1"}, {1697, "Tarif 2"}, {1718, "Tarif 3"}, {1739, "Tarif 4"}, {1760, "Tarif 5"},
      {1998, "SA"}, {2019, "SARL"}, {2040, "EURL"}, {2061, "Association"}, {2082, "Monsieur"},
      {2103, "Madame"}, {2124, "Mademoiselle"}, {2145, "EIRL"}, {2166, ""}, {2313, ""},
      {2642, "EUR"}, {2471, "Facture N° "}, {2504, "Pièce d'origine "}, {2525, "du "},
      {2548, "Règlement N° "},
      {1886, "DV"}, {1918, "CC"}, {1894, "BL"}, {1902, "FC"}, {1990, "FA"}, {1926, "CF"}, {1950, "BR"},
      {1910, "AC"}, {1934, "BE"}, {1942, "BS"}, {1958, "OF"}, {1966, "BT"}, {1982, "INV"}, {1974, "RE"},
      {2664, ""},
  };
  for (const auto& t : texts) EXPECT_EQ(Text(s, t.offset), t.text) << t.offset;
  for (int offset = 1886; offset <= 1990; offset += 8) EXPECT_EQ(Read<int32_t>(s, offset + 4), 0) << offset;

  const struct {
    int offset;
    int value;
  } bytes[] = {
      {2663, 1}, {2651, 1}, {2662, 1}, {2737, 1}, {2736, 1}, {2735, 1}, {2734, 1}, {2733, 1}, {2732, 1},
      {2402, 6}, {2401, 6}, {2403, 8}, {2341, 1}, {2340, 1}, {2579, 1}, {2502, 1}, {2547, 1}, {2546, 1},
      {2842, 2}, {2841, 2}, {3027, 1}, {3026, 1}, {3364, 1}, {3365, 1}, {3554, 1}, {3586, 1}, {3372, 30},
      {2334, 0}, {2338, 0}, {3366, 0}, {3370, 0}, {3352, 0}, {2897, 1},
  };
  for (const auto& b : bytes) EXPECT_EQ(Read<uint8_t>(s, b.offset), b.value) << b.offset;
  for (int offset : {3561, 2905, 2907, 2903, 2901}) EXPECT_EQ(Read<int16_t>(s, offset), 12) << offset;
  EXPECT_EQ(Read<int16_t>(s, CSociete::kPaysSociete), 23);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Read<double>(s, CSociete::kCoeffDefaut + 8 * i), 1.0);
  EXPECT_EQ(Read<int16_t>(s, CSociete::kNbGammes), 2);
  EXPECT_EQ(Read<int16_t>(s, CSociete::kLgGamme), 5);
  EXPECT_EQ(Read<int16_t>(s, CSociete::kLgGamme + 2), 4);
  EXPECT_EQ(Read<int16_t>(s, CSociete::kLgGamme + 4), 3);
  EXPECT_EQ(Read<int32_t>(s, CSociete::kNumAbtUsage), 0);
  for (int offset : {2739, 3567, 2778, 2790, 2802, 2814, 2826}) EXPECT_EQ(Read<int32_t>(s, offset), 0);

  // The standard texts, whose ids the record keeps.
  CTextes textes;
  const int32_t pied = Read<int32_t>(s, CSociete::kIdTextePied);
  const int32_t autoLiquidation = Read<int32_t>(s, CSociete::kIdTexteAutoLiquidation);
  EXPECT_NE(pied, 0);
  EXPECT_NE(autoLiquidation, 0);
  EXPECT_NE(pied, autoLiquidation);
  EXPECT_EQ(std::string(textes.GetTexteParId(autoLiquidation).GetString()), "Auto-liquidation");
  EXPECT_EQ(std::string(textes.GetTexteParId(pied).GetString()).rfind("Escompte pour règlement anticipé : 0%\r\nEn cas", 0), 0u);
  EXPECT_EQ(std::string(societe.GetTexteAutoLiquidation().GetString()), "Auto-liquidation");

  // The main depot, and the default depot in the buffer.
  EDataTable depots(1362, dossier.Schema());
  EXPECT_EQ(depots.GetNbDatas(true), 1);
  ASSERT_GE(depots.GetEqual(0, "1", CDepot::kCodeSize), 0);
  EXPECT_EQ(Text(depots, CDepot::kLibelle), "Dépôt principal");
  EXPECT_EQ(Text(societe, CSociete::kDepotDefaut), "1");
  EXPECT_EQ(Text(societe, CSociete::kNomDepotDefaut), "Dépôt principal");

  // The default customer, payment modes and representative.
  EDataTable clients(1190, dossier.Schema());
  ASSERT_EQ(clients.GetNbDatas(true), 1);
  ASSERT_GE(clients.GetFirst(0), 0);
  EXPECT_EQ(Text(clients, 0), "DIV001");
  EXPECT_EQ(Text(clients, 11), "Divers");
  EDataTable modes(1902, dossier.Schema());
  EXPECT_EQ(modes.GetNbDatas(true), 3);
  const struct {
    const char* code;
    const char* name;
    int kind;
  } expected[] = {{"CB", "Carte bancaire", 3}, {"CHQ", "Chèque", 0}, {"ES", "Espèces", 4}};
  long p = modes.GetFirst(0);
  for (const auto& m : expected) {
    ASSERT_GE(p, 0);
    EXPECT_EQ(Text(modes, 0), m.code);
    EXPECT_EQ(Text(modes, 7), m.name);
    const auto* record = static_cast<const uint8_t*>(modes.GetBuffer());
    EXPECT_EQ(record[145], m.kind);
    EXPECT_EQ(record[146], 100);
    EXPECT_EQ(record[135], 0);
    p = modes.GetNext();
  }
  EDataTable representants(2118, dossier.Schema());
  ASSERT_GE(representants.GetFirst(0), 0);
  EXPECT_EQ(Text(representants, 0), "VD");
  EXPECT_EQ(Text(representants, 7), "Vendeur par défaut");

  // Opening again changes nothing and creates nothing.
  CSocieteDuJour again(kJour);
  EXPECT_EQ(again.InitSociete(), pos);
  EXPECT_EQ(again.GetNbDatas(true), 1);
  EXPECT_EQ(depots.GetNbDatas(true), 1);
  EXPECT_EQ(modes.GetNbDatas(true), 3);
  EXPECT_EQ(textes.GetNbDatas(true), 2);
  EXPECT_FALSE(textes.IsInTransaction());
}

TEST(CSociete, ANewRecordDoesNotTakeTheIdsOfTextsThatExisted) {
  CompanyDossier dossier;
  CTextes textes;
  textes.CreerTextesParDefaut();
  CSocieteDuJour societe(kJour);
  ASSERT_GE(societe.InitSociete(), 0);
  EXPECT_EQ(Read<int32_t>(societe, CSociete::kIdTextePied), 0);
  EXPECT_EQ(Read<uint8_t>(societe, CSociete::kTextePiedDefini), 0);
  EXPECT_EQ(Read<int32_t>(societe, CSociete::kIdTexteAutoLiquidation), 0);
  EXPECT_EQ(textes.GetNbDatas(true), 2);
  // The mention falls back on the text of its title.
  EXPECT_STREQ(societe.GetTexteAutoLiquidation().GetString(), "Auto-liquidation");
}

TEST(CSociete, VatRatesOfTheDayTheDossierIsCreated) {
  const struct {
    EDate day;
    double rates[6];
    int ancien;
  } cases[] = {
      {EDate(2013, 12, 31), {0, 20.0, 10.0, 5.5, 19.6, 7.0}, 1},
      {EDate(2014, 1, 1), {0, 20.0, 10.0, 5.5, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    CompanyDossier dossier;
    CSocieteDuJour societe(c.day);
    ASSERT_GE(societe.InitSociete(), 0);
    for (int code = 0; code < 6; ++code) EXPECT_EQ(CSociete::GetTaux(societe.GetBuffer(), 0, code), c.rates[code]);
    EXPECT_EQ(Read<uint8_t>(societe, CSociete::kAncienTauxTVA), c.ancien);
  }
}

TEST(CSociete, RefusesInconsistentVariantAxes) {
  const struct {
    int16_t axes;
    int16_t lengths[3];
    bool ok;
  } cases[] = {
      {2, {5, 4, 0}, true}, {2, {5, 5, 0}, false}, {3, {3, 3, 3}, true}, {3, {8, 1, 0}, false},
      {1, {9, 0, 0}, true}, {1, {10, 0, 0}, false}, {2, {8, 1, 0}, true}, {2, {9, 0, 0}, false},
      {3, {7, 1, 1}, true}, {0, {0, 0, 0}, true},   {4, {1, 1, 1}, true},
  };
  for (const auto& c : cases) {
    CompanyDossier dossier;
    CSocieteDuJour societe(kJour);
    const long pos = societe.InitSociete();
    ASSERT_GE(pos, 0);
    ASSERT_GE(societe.Lock(pos, true), 0);
    Write<int16_t>(societe, CSociete::kNbGammes, c.axes);
    for (int i = 0; i < 3; ++i) Write<int16_t>(societe, CSociete::kLgGamme + 2 * i, c.lengths[i]);
    ASSERT_GE(societe.Update(pos), 0);
    societe.Unlock();
    dossier.Messages().Clear();

    CSocieteDuJour opened(kJour);
    EXPECT_EQ(opened.InitSociete() >= 0, c.ok) << c.axes << " " << c.lengths[0] << " " << c.lengths[1];
    const auto& messages = dossier.Messages().Messages();
    ASSERT_EQ(messages.size(), c.ok ? 0u : 1u);
    if (!c.ok) {
      EXPECT_STREQ(messages[0].content.GetString(),
                   "Les préférences des gammes présentent des incohérences. Veuillez contacter le service technique "
                   "pour corriger votre problème");
      EXPECT_EQ(messages[0].icon, EAppServices::kTaskIconError);
    }
  }
}

// A scheduled change of the invoice numbering (date, prefix, number).
void Planifier(CSociete& societe, long pos, int entry, const EDate& date, const char* prefix, int32_t number) {
  ASSERT_GE(societe.Lock(pos, true), 0);
  const int offset = CSociete::kChgtNum + CSociete::kTailleChgtNum * entry;
  Write<EDate>(societe, offset, date);
  WriteText(societe, offset + 4, prefix, 4);
  Write<int32_t>(societe, offset + 8, number);
  ASSERT_GE(societe.Update(pos), 0);
  societe.Unlock();
}

void AddInvoice(ESchema* schema, const char* prefix, int32_t number) {
  EDataTable pieces(2005, schema);
  pieces.InitBuffer();
  auto* record = static_cast<char*>(pieces.GetBuffer());
  record[0] = 23;
  std::strcpy(record + 1, prefix);
  std::memcpy(record + 5, &number, 4);
  ASSERT_GE(pieces.Insert(), 0);
}

TEST(CSociete, IsNumeroLibreSkipsTheNumbersInUse) {
  CompanyDossier dossier;
  CSociete societe;
  // A line of invoice FC 300, a header of invoice FA 500, a payment of
  // customer order CC 51.
  EDataTable lignes(1818, dossier.Schema());
  lignes.InitBuffer();
  auto* ligne = static_cast<char*>(lignes.GetBuffer());
  ligne[0] = 23;
  std::strcpy(ligne + 1, "FC");
  const int32_t trois = 300;
  std::memcpy(ligne + 5, &trois, 4);
  ASSERT_GE(lignes.Insert(), 0);
  AddInvoice(dossier.Schema(), "FA", 500);
  EDataTable paiements(1938, dossier.Schema());
  paiements.InitBuffer();
  auto* paiement = static_cast<char*>(paiements.GetBuffer());
  paiement[38] = 21;
  std::strcpy(paiement + 39, "CC");
  const int32_t cinquante = 51;
  std::memcpy(paiement + 43, &cinquante, 4);
  ASSERT_GE(paiements.Insert(), 0);

  const struct {
    uint8_t type;
    const char* prefix;
    int32_t number;
    bool free;
    int32_t after;
  } cases[] = {
      {23, "FC", 120, false, 300}, {23, "FC", 300, true, 300}, {23, "FA", 120, false, 500},
      {23, "FB", 120, true, 120},  {22, "FC", 120, true, 120}, {21, "CC", 50, false, 50},
      {21, "CC", 51, true, 51},    {20, "CC", 50, true, 50},
  };
  for (const auto& c : cases) {
    char prefix[4] = {};
    std::strcpy(prefix, c.prefix);
    int32_t number = c.number;
    EXPECT_EQ(societe.IsNumeroLibre(c.type, prefix, number), c.free) << int(c.type) << c.prefix << c.number;
    EXPECT_EQ(number, c.after) << int(c.type) << c.prefix << c.number;
    EXPECT_STREQ(prefix, c.prefix);
  }
}

TEST(CSociete, AppliesTheScheduledNumberingChangesThatAreDue) {
  const struct {
    EDate date;
    const char* existing;  // an invoice already numbered FC 205, or none
    const char* prefix;
    int32_t counter;
    bool cleared;
  } cases[] = {
      {kJour, nullptr, "FA", 200, true},            // due today: applied
      {EDate(2024, 1, 1), nullptr, "FA", 200, true},  // overdue: applied
      {kJour + 1, nullptr, "FC", 0, false},         // tomorrow: waits
      {kJour, "FA", "FC", 0, true},                 // number used: dropped, date cleared all the same
  };
  for (const auto& c : cases) {
    CompanyDossier dossier;
    CSocieteDuJour societe(kJour);
    const long pos = societe.InitSociete();
    ASSERT_GE(pos, 0);
    if (c.existing) AddInvoice(dossier.Schema(), c.existing, 205);
    Planifier(societe, pos, 0, c.date, "FA", 200);

    CSocieteDuJour opened(kJour);
    ASSERT_EQ(opened.InitSociete(), pos);
    CSociete stored;
    ASSERT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
    EXPECT_EQ(Text(stored, 1902), c.prefix);
    EXPECT_EQ(Read<int32_t>(stored, 1906), c.counter);
    EXPECT_EQ(Read<EDate>(stored, CSociete::kChgtNum).IsEmpty(), c.cleared);
    EXPECT_FALSE(stored.IsInTransaction());
  }
}

TEST(CSociete, AppliesTheScheduledRemittanceNumberingAfterTheLastRemittance) {
  const struct {
    int payments;  // remittances RE 10 and, with 2, RE 60
    uint8_t mark;
    const char* prefix;
    int32_t counter;
    bool cleared;
  } cases[] = {
      {1, 0, "RE", 50, true},   // RE 10 is lower: applied
      {2, 0, "RE", 0, false},   // RE 60 is not: waits
      {1, 1, "RE", 0, false},   // the last one is marked: waits
      {0, 0, "RE", 0, false},   // no remittance yet: waits
  };
  for (const auto& c : cases) {
    CompanyDossier dossier;
    CSocieteDuJour societe(kJour);
    const long pos = societe.InitSociete();
    ASSERT_GE(pos, 0);
    EDataTable paiements(1938, dossier.Schema());
    for (int i = 0; i < c.payments; ++i) {
      paiements.InitBuffer();
      auto* p = static_cast<char*>(paiements.GetBuffer());
      p[38] = 23;
      const int32_t document = i + 1;
      std::memcpy(p + 43, &document, 4);
      std::strcpy(p + 108, "RE");
      const int32_t remise = i ? 60 : 10;
      std::memcpy(p + 112, &remise, 4);
      p[421] = c.mark;
      ASSERT_GE(paiements.Insert(), 0);
    }
    Planifier(societe, pos, 4, kJour, "RE", 50);

    CSocieteDuJour opened(kJour);
    ASSERT_EQ(opened.InitSociete(), pos);
    CSociete stored;
    ASSERT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
    EXPECT_EQ(Text(stored, 1974), c.prefix);
    EXPECT_EQ(Read<int32_t>(stored, 1978), c.counter) << c.payments << int(c.mark);
    EXPECT_EQ(Read<EDate>(stored, CSociete::kChgtNum + 4 * CSociete::kTailleChgtNum).IsEmpty(), c.cleared);
  }
}

TEST(CSociete, RepairsTheAccountAndTheMainDepotAtOpening) {
  CompanyDossier dossier;
  CSocieteDuJour societe(kJour);
  const long pos = societe.InitSociete();
  ASSERT_GE(pos, 0);
  ASSERT_GE(societe.Lock(pos, true), 0);
  WriteText(societe, CSociete::kCompteAttente, "", 16);
  ASSERT_GE(societe.Update(pos), 0);
  societe.Unlock();
  // The only depot has lost its code.
  EDataTable depots(1362, dossier.Schema());
  ASSERT_GE(depots.GetFirst(0), 0);
  ASSERT_TRUE(depots.DeleteOne(-1));
  depots.InitBuffer();
  std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kLibelle, "Sans code");
  ASSERT_GE(depots.Insert(), 0);

  CSocieteDuJour opened(kJour);
  ASSERT_EQ(opened.InitSociete(), pos);
  CSociete stored;
  ASSERT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
  EXPECT_EQ(Text(stored, CSociete::kCompteAttente), "487");
  EXPECT_EQ(depots.GetNbDatas(true), 1);
  ASSERT_GE(depots.GetEqual(0, "1", CDepot::kCodeSize), 0);
  EXPECT_EQ(static_cast<const char*>(depots.GetBuffer())[CDepot::kDepotPrincipal], 1);
  EXPECT_EQ(Text(opened, CSociete::kDepotDefaut), "1");
}

TEST(CSociete, ChecksOfTheExchangeOfGoodsDeclaration) {
  CompanyDossier dossier;
  const char* dispatch =
      "Les régimes autorisés à l'expédition sont les suivants:\n21,22,23,24,25,26,27,29,31,33 et 34";
  const char* arrival = "les régimes 11 et 19 sont appliqués à l'introduction...";
  const struct {
    bool isDispatch;
    int regime;
    const char* message;  // null: accepted
  } cases[] = {
      {true, 0, nullptr},     {true, 21, nullptr},   {true, 27, nullptr},  {true, 29, nullptr},
      {true, 34, nullptr},    {true, 20, dispatch},  {true, 28, dispatch}, {true, 30, dispatch},
      {true, 35, dispatch},   {true, 11, dispatch},  {false, 0, nullptr},  {false, 11, nullptr},
      {false, 19, nullptr},   {false, 21, arrival},  {false, 12, arrival}, {false, -1, arrival},
  };
  for (const auto& c : cases) {
    dossier.Messages().Clear();
    EXPECT_EQ(CSociete::CheckRegimeDEB(nullptr, c.isDispatch, c.regime), c.message == nullptr) << c.regime;
    ASSERT_EQ(dossier.Messages().Messages().size(), c.message ? 1u : 0u) << c.regime;
    if (c.message) {
      EXPECT_STREQ(dossier.Messages().Messages()[0].content.GetString(), c.message);
    }
  }
  for (int condition : {-1, 0, 1, 2, 3}) {
    dossier.Messages().Clear();
    const bool ok = condition >= 0 && condition <= 2;
    EXPECT_EQ(CSociete::CheckConditionLivraisonDEB(nullptr, condition), ok) << condition;
    ASSERT_EQ(dossier.Messages().Messages().size(), ok ? 0u : 1u);
    if (!ok) {
      EXPECT_STREQ(dossier.Messages().Messages()[0].content.GetString(),
                   "Le numéro de condition de livraison vaut 1 ou 2");
    }
  }
}

TEST(CSociete, AFailedLockLeavesTheBufferAsItWas) {
  CompanyDossier dossier;
  CSocieteDuJour societe(kJour);
  const long pos = societe.InitSociete();
  ASSERT_GE(pos, 0);
  {
    // Another workstation holds the record.
    TralonDossier other(dossier.Folder(), false);
    EDataTable theirs(CSociete::kTableId, other.Schema());
    ASSERT_GE(theirs.MultipleLock(pos, false), 0);
    WriteText(societe, CSociete::kCompteAttente, "4870", 16);
    EXPECT_EQ(societe.LockSociete(pos, false), -1);
    EXPECT_EQ(Text(societe, CSociete::kCompteAttente), "4870");
    theirs.UnlockMultiple(pos);
  }
  ESchema::SetCurrent(dossier.Schema());
  EXPECT_EQ(societe.LockSociete(pos, false), pos);
  societe.UnlockMultiple(pos);
}

// A dossier that could not be opened (its server gone, say) gives no
// company: the opening fails there, it does not write a record in a table
// it cannot read.
TEST(CSociete, NoCompanyRecordWhereTheTableCannotBeRead) {
  CompanyDossier dossier;
  ESchema::SetCurrent(nullptr);
  {
    CSocieteDuJour societe(kJour);
    EXPECT_EQ(societe.InitSociete(), -1);
  }
  ESchema::SetCurrent(dossier.Schema());
  CSociete stored;
  EXPECT_LT(stored.GetFirst(0), 0);
}

TEST(CSociete, CurrencyOfTheNewDossierAndItsName) {
  CompanyDossier dossier;
  dossier.App().SetCodeDevise("CHF");
  EDataTable devises(7392, dossier.Schema());
  devises.InitBuffer();
  std::strcpy(static_cast<char*>(devises.GetBuffer()), "CHF");
  std::strcpy(static_cast<char*>(devises.GetBuffer()) + 9, "Franc suisse");
  ASSERT_GE(devises.Insert(), 0);
  CSocieteDuJour societe(kJour);
  ASSERT_GE(societe.InitSociete(), 0);
  CSociete stored;
  ASSERT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
  EXPECT_EQ(Text(stored, CSociete::kCodeDevise), "CHF");
  EXPECT_EQ(Text(stored, CSociete::kLibelleDevise), "Franc suisse");
  EXPECT_EQ(Text(stored, CSociete::kDepotDefaut), "1");
  EXPECT_EQ(Text(stored, CSociete::kNomDepotDefaut), "Dépôt principal");
  // Without an open dossier the derived fields are left alone.
  dossier.App().SetDossierOpen(false);
  CSociete closed;
  ASSERT_GE(closed.GetEqual(0, &CSociete::kNumero, 2), 0);
  EXPECT_EQ(Text(closed, CSociete::kLibelleDevise), "");
}

TEST(CSociete, SmallHelpers) {
  EXPECT_EQ(CSociete::GetCouleurMontant(0.01), 0xFF0000u);
  EXPECT_EQ(CSociete::GetCouleurMontant(-0.01), 0x0000FFu);
  EXPECT_EQ(CSociete::GetCouleurMontant(0), 0u);
  EDate out;
  CSociete::AjouterMoisDate(out, EDate(2024, 1, 31), 1);
  EXPECT_EQ(out, EDate(2024, 2, 29));
  CSociete::AjouterMoisDate(out, EDate(), 1);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(CSociete::GetOffsetCompteur(23), 1902);
  EXPECT_EQ(CSociete::GetOffsetCompteur(2), 2664);
  EXPECT_EQ(CSociete::GetOffsetCompteur(0), 1974);
  EXPECT_EQ(CSociete::GetOffsetCompteur(24), -1);
}

}  // namespace

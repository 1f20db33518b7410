// The paid ticket, the ticket on hold and the reservation ticket, each
// fixture played on a ticket template (rendered alone, and printed by a
// serial printer on the debug port, which writes what it receives to a
// file) and on a page model: the outputs play the same parts in the same
// order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "data/EAppServices.h"
#include "device/CCOMDriver.h"
#include "device/CDeviceReport.h"
#include "device/DeviceKey.h"
#include "device/ports/CDumpPortCom.h"
#include "device/ports/CPortCOM.h"
#include "device/ports/CPortFactory.h"
#include "device/serial/CCOMPrinter.h"
#include "dict/AbtUsage.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/ImpressionRecus.h"
#include "tests/device/FakeDevices.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"

namespace impression_tickets_test {

using T = TillDossier;

struct Ligne {
  uint8_t type = CLigne::kLigneArticle;
  const char* article = "";
  double prix = 0;  // unit price including tax, quantity 1
  const char* promo = "";
  uint8_t offert = 0;
  int32_t lien = 0;
  double remise = 0;
  const char* libelle = "";
  uint8_t reserve = 0;
};

enum class Sortie { Device, Imprimante, Page };

// What a print played: its parts in order ("p<n>", with the fields their
// section shows) and whether the device template's end section came.
struct Rendu {
  std::string parts;
  bool fin = false;
};

class ImpressionTickets : public ::testing::TestWithParam<Sortie> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, dossierModeles / "Modeles");
  }
  void TearDown() override { SpecialZelkPath::Reset(); }

  static void Article(const char* code, bool imprimable = true, bool alternative = false, const char* famille = "") {
    GDataTable articles(CArticle::kTableId);
    articles.InitBuffer();
    uint8_t* a = T::Record(articles);
    std::strcpy(reinterpret_cast<char*>(a + dict::Article::CodeArt.offset), code);
    std::strcpy(reinterpret_cast<char*>(a + CArticle::kCodeFam), famille);
    a[dict::Article::NonImprimableVentes.offset] = imprimable ? 0 : 1;
    a[dict::Article::LigneAlternative.offset] = alternative ? 1 : 0;
    ASSERT_GE(articles.Insert(), 0) << code;
  }

  // A ticket of customer `client` with these lines; `avant` sets header
  // fields before it is written.
  static long Ticket(int32_t numero, const std::vector<Ligne>& lignes, const char* client = "",
                     const std::function<void(uint8_t*)>& avant = nullptr) {
    const long pos = T::AjouterTicket({.numero = numero, .quand = T::Local(2026, 3, 10, 10, 0, 0)});
    GDataTable pieces(CPiece::kTableId);
    EXPECT_GE(pieces.RePos(pos), 0);
    uint8_t* e = T::Record(pieces);
    std::strcpy(reinterpret_cast<char*>(e + CPiece::kCodeTiers), client);
    e[CPiece::kSaisieTTC] = 1;
    if (avant) avant(e);
    EXPECT_GE(pieces.Update(pos), 0);
    GDataTable table(CLigne::kTableId);
    double position = 1;
    for (const Ligne& ligne : lignes) {
      table.InitBuffer();
      uint8_t* l = T::Record(table);
      std::memcpy(l, e, CPiece::kTailleIdentite);
      RecordPut<double>(l, CLigne::kPosition, position++);
      l[CLigne::kTypeLigne] = ligne.type;
      std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), ligne.article);
      std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodePromo), ligne.promo);
      std::strcpy(reinterpret_cast<char*>(l + CLigne::kLibelle), ligne.libelle);
      l[CLigne::kFlagFidelite] = ligne.offert;
      l[CLigne::kTypeLigneTicket] = ligne.reserve;
      RecordPut<int32_t>(l, CLigne::kNumAbonnement, ligne.lien);
      RecordPut<double>(l, CLigne::kTauxRemise, ligne.remise);
      RecordPut<double>(l, CLigne::kQuantite, 1);
      RecordPut<double>(l, CLigne::kPxUnitTTC, ligne.prix);
      RecordPut<double>(l, CLigne::kPxUnitHT, ligne.prix);
      RecordPut<double>(l, CLigne::kPxNetHT, ligne.prix);
      RecordPut<double>(l, CLigne::kPxNetTTC, ligne.prix);
      l[CLigne::kSaisieTTC] = 1;
      for (int montant : {CLigne::kMontantBrutHT, CLigne::kMontantBrutTTC, CLigne::kMontantHT, CLigne::kMontantTTC,
                          CLigne::kMontantTTCNet})
        RecordPut<double>(l, montant, ligne.prix);
      EXPECT_GE(table.Insert(), 0);
    }
    return pos;
  }

  // A payment in the dossier's currency.
  static void Paiement(int32_t numero, uint8_t nature, double montant) {
    const long pos = T::AjouterPaiement(
        {.nature = nature, .montant = montant, .quand = T::Local(2026, 3, 10, 10, 0, 0), .numeroPiece = numero,
         .cloture = ETimeStamp(), .mode = ""});
    GDataTable paiements(CPaiement::kTableId);
    ASSERT_GE(paiements.RePos(pos), 0);
    RecordPut<double>(T::Record(paiements), CPaiement::kMontantDevise, montant);
    ASSERT_GE(paiements.Update(pos), 0);
  }

  // A template of `famille` whose part n shows "p<n>" (and `champs[n]`),
  // section 0 "debut" and the end "fin", on the output of the test.
  Rendu Imprimer(const char* famille, int base, long ticket, DeviceReportCallback device,
                 DeviceReportCallback init, const std::function<int(SReport*)>& page,
                 const std::map<int, std::string>& champs = {}, bool fin = true,
                 const CRegisterSettings* reglages = nullptr) {
    Rendu rendu;
    if (GetParam() != Sortie::Page) {
      std::string plan = std::string("{") + famille + "\r\n", sections = "[S0]\r\n*debut\r\n";
      for (int n = 0; n <= base + 2; ++n) plan += ">S" + std::to_string(n) + "\r\n";
      for (int n = 0; n <= base; ++n) {
        const auto champ = champs.find(n);
        sections += "[S" + std::to_string(n + 1) + "]\r\n*p" + std::to_string(n) +
                    (champ != champs.end() ? " ${" + champ->second + "}" : "") + "\r\n";
      }
      sections += "[S" + std::to_string(base + 2) + "]\r\n*fin\r\n";
      WriteFile(dossierModeles / "Modeles/Caisse.msv", plan + "}\r\n");
      const Chaine chemin = dossierModeles / "Modeles/Recu.krd";
      WriteFile(chemin, TemplateText(famille, "Essai", sections));
      CPiece pieces;
      EXPECT_TRUE(pieces.RePosPiece(ticket));
      SPrintTicket requete;
      requete.modelePath = chemin;
      requete.piece = &pieces;
      requete.fin = fin ? 1 : 0;
      requete.reglages = reglages;
      std::string texte;
      if (GetParam() == Sortie::Device) {
        CDeviceReport sortie;
        sortie.Init(&requete, device, init);
        texte = sortie.GetResult().GetString();
      } else {
        texte = SurImprimante(requete, device, init);
      }
      std::istringstream lignes(texte);
      for (std::string ligne; std::getline(lignes, ligne);) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne == "debut") continue;
        if (ligne == "fin") {
          rendu.fin = true;
          continue;
        }
        rendu.parts += (rendu.parts.empty() ? "" : " ") + ligne;
      }
      return rendu;
    }
    const QString modele = pages.filePath(QStringLiteral("recu.xml"));
    {
      QFile file(modele);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      QByteArray texte = "<model family=\"" + QByteArray(famille) + "\" name=\"Essai\" margin=\"5\">\n";
      for (int n = 0; n <= base; ++n) {
        const auto champ = champs.find(n);
        texte += "<section number=\"" + QByteArray::number(n) + "\" height=\"6\"><text x=\"0\" y=\"0\" w=\"150\" h=\"5\">p" +
                 QByteArray::number(n) +
                 (champ != champs.end() ? " {" + QByteArray(champ->second.c_str()) + "}" : QByteArray()) +
                 "</text></section>\n";
      }
      file.write(texte + "</model>\n");
    }
    const QString pdf = pages.filePath(QStringLiteral("recu-%1.pdf").arg(++m_pdf));
    auto* provider = new SPrintTicketQuilvex;
    provider->positionPiece = ticket;
    provider->reglages = reglages;
    provider->SetModelPath(FromQString(modele));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrefOutputPathName(FromQString(pdf));
    CreateReport(nullptr, ESchema::GetCurrent()->GetDico()->GetDico(), 0, true, famille, page, provider, nullptr, 1);
    rendu.parts = PdfText(pdf).toStdString();
    rendu.fin = true;  // a page model always ends
    return rendu;
  }

  // What the serial printer on the debug port wrote for the receipt.
  std::string SurImprimante(SPrintTicket& requete, DeviceReportCallback device, DeviceReportCallback init) {
    QTemporaryDir pilotes;
    CCOMDriver::SetDriversFolder(FromQString(pilotes.path()));
    {
      QFile pilote(pilotes.filePath(QStringLiteral("recu.ini")));
      EXPECT_TRUE(pilote.open(QIODevice::WriteOnly));
      pilote.write("[GENERAL]\nNAME=Recu\nTYPE=1\nVERSION=2\n[CODES]\n");
    }
    MemoryDevicesConfiguration store;
    CPortCOM::SetDefaultConfiguration(&store);
    store.SetDeviceVariable(kDeviceKindSerial | kDeviceClassPosPrinter, "Debug", "Driver", EVariant(Chaine("recu.ini")));
    std::string texte;
    {
      CCOMPrinter imprimante("Debug");
      EXPECT_TRUE(imprimante.Open(&store));
      const int premier = CDumpPortCom::GetNextFileNumber();
      EXPECT_TRUE(imprimante.PrintReceipt(&requete, device, init));
      CPortFactory::GetFactory().Get()->GetPort("Debug")->ClosePort(true);
      const QDir dumps(ToQString(CDumpPortCom::GetDumpFolder()));
      for (int n = premier; n < CDumpPortCom::GetNextFileNumber(); ++n)
        for (const QString& nom : dumps.entryList({QStringLiteral("%1*.log").arg(n, 8, 10, QLatin1Char('0'))})) {
          QFile dump(dumps.filePath(nom));
          if (dump.open(QIODevice::ReadOnly)) texte += dump.readAll().toStdString();
        }
    }
    CPortFactory::GetFactory().Get()->Clean();
    CPortCOM::SetDefaultConfiguration(nullptr);
    CCOMDriver::SetDriversFolder(Chaine());
    return texte;
  }

  Rendu Paye(long ticket, const std::map<int, std::string>& champs = {}, bool fin = true,
             const CRegisterSettings* reglages = nullptr) {
    return Imprimer("Ticket", CDeviceMixedReceiptReport::kTicket, ticket, &PrintTicketDeviceCbk, &PrintTicketInitCbk,
                    [this](SReport* h) { return resultatPage = PrintTicketReportCbk(h); }, champs, fin, reglages);
  }
  Rendu Attente(long ticket, bool fin = true) {
    return Imprimer("Ticket attente", CDeviceMixedWaitReceiptReport::kAttente, ticket, &PrintTicketAttenteDeviceCbk,
                    &PrintTicketAttenteInitCbk,
                    [this](SReport* h) { return resultatPage = PrintTicketAttenteReportCbk(h); }, {}, fin);
  }

  static std::vector<uint8_t> Enregistrement(long ticket) {
    GDataTable pieces(CPiece::kTableId);
    EXPECT_GE(pieces.RePos(ticket), 0);
    const uint8_t* e = T::Record(pieces);
    return {e, e + CPiece::kTailleRecord};
  }

  QTemporaryDir reglagesDir;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglagesDir.path().toUtf8().constData()};
  TillDossier dossier;
  TemplateFolder dossierModeles;
  QTemporaryDir pages;
  int resultatPage = -1;
  int m_pdf = 0;
};

// Every kind of line plays its part; an article not printable on sales
// and a line of it play nothing; without sorting a subtotal plays 16. The
// first print sets the printed flag; a reprint writes nothing.
TEST_P(ImpressionTickets, APaidTicketPlaysThePartOfEachLineThenSetsItsPrintedFlag) {
  Article("A1");
  Article("A2", false);
  Article("A3", true, true);
  const long ticket = Ticket(1, {{.article = "A1", .prix = 5},
                                 {.article = "A2", .prix = 4, .libelle = "cache"},
                                 {.article = "A3", .prix = 3, .remise = 10},
                                 {.type = CLigne::kLigneTexte},
                                 {.type = CLigne::kLigneSousTotal},
                                 {.type = CLigne::kLigneBonAchat, .prix = 10, .offert = 1},
                                 {.article = "A1", .prix = 2, .promo = "P1"},
                                 {.article = "A3", .prix = 1, .libelle = "note"}});
  Paiement(1, 4, 25);
  ASSERT_EQ(Enregistrement(ticket)[dict::Piece::Imprime.offset], 0);
  const Rendu premier = Paye(ticket);
  EXPECT_EQ(premier.parts, "p1 p15 p6 p16 p9 p7 p2 p3 p18 p27");
  EXPECT_TRUE(premier.fin);
  if (GetParam() == Sortie::Page) {
    EXPECT_EQ(resultatPage, 1);
    EXPECT_TRUE(EAppServices::Get()->IsRapportImprime());
  }
  const std::vector<uint8_t> imprime = Enregistrement(ticket);
  EXPECT_EQ(imprime[dict::Piece::Imprime.offset], 1);
  EXPECT_EQ(Paye(ticket).parts, premier.parts);
  EXPECT_EQ(Enregistrement(ticket), imprime);
}

// The end flag of a device request clear: no end section, the flag still
// set.
TEST_P(ImpressionTickets, APaidTicketWithoutItsEndStillSetsItsPrintedFlag) {
  Article("A1");
  const long ticket = Ticket(2, {{.article = "A1", .prix = 5}});
  const Rendu rendu = Paye(ticket, {}, false);
  EXPECT_EQ(rendu.parts, "p1 p18 p29");
  EXPECT_EQ(rendu.fin, GetParam() == Sortie::Page);
  EXPECT_EQ(Enregistrement(ticket)[dict::Piece::Imprime.offset], 1);
}

// A credit note issued for the change leaves out the change, the amount
// due and the loyalty, not the subscription use nor the vouchers, which
// the customer gets whether the ticket used them or not.
TEST_P(ImpressionTickets, ACreditNoteIssuedLeavesOutTheChangeAndTheLoyalty) {
  {
    static_cast<uint8_t*>(dossier.Societe().GetBuffer())[CSociete::kFideliteActive] = 1;
    CFidelite programmes;
    programmes.InitBuffer();
    uint8_t* f = T::Record(programmes);
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, 1);
    std::strcpy(reinterpret_cast<char*>(f + CFidelite::kLibelle), "Carte points");
    RecordPut<int32_t>(f, CFidelite::kTypeCarte, CFidelite::kParPoints);
    RecordPut<double>(f, CFidelite::kSeuil, 100);
    RecordPut<int32_t>(f, CFidelite::kTypeGain, CFidelite::kGainBon);
    RecordPut<double>(f, CFidelite::kValeurGain, 5);
    f[CFidelite::kActive] = 1;
    ASSERT_GE(programmes.Insert(), 0);
    CClient clients;
    clients.InitBuffer();
    uint8_t* c = T::Record(clients);
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), "C1");
    c[CClient::kFidelite] = 1;
    std::strcpy(reinterpret_cast<char*>(c + dict::Client::CodeCarteFid.offset), "CARTE1");
    RecordPut<EDate>(c, CClient::kDateFinFidelite, EDate(2099, 1, 1));
    RecordPut<int32_t>(c, CClient::kPoints, 150);
    clients.CalcTotauxFidelite();
    ASSERT_GE(clients.Insert(), 0);
    GDataTable usages(dict::AbtUsage::kTableId);
    usages.InitBuffer();
    RecordPut<int32_t>(T::Record(usages), dict::AbtUsage::NumAbonnement.offset, 77);
    ASSERT_GE(usages.Insert(), 0);
    CBonAchats bons;
    bons.InitBuffer();
    uint8_t* b = T::Record(bons);
    b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
    RecordPut<int32_t>(b, CBonAchats::kNumBon, 1);
    std::strcpy(reinterpret_cast<char*>(b + CBonAchats::kCodeClient), "C1");
    RecordPut<double>(b, CBonAchats::kMontant, 15);
    RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kVendu);
    EDate emission;
    emission.Today();
    RecordPut<EDate>(b, CBonAchats::kDateEmission, emission);
    RecordPut<uint16_t>(b, CBonAchats::kDureeValidite, 12);
    ASSERT_GE(bons.Insert(), 0);
  }
  Article("A1");
  const struct {
    int32_t numero;
    double avoir;
    const char* attendu;
  } cas[] = {
      {3, 0, "p1 p12 p18 p27 p28 p30 p31 p33 Carte points p35 p36"},
      {4, -2, "p1 p12 p18 p27 p34 p35 p36"},
  };
  for (const auto& c : cas) {
    const long ticket = Ticket(c.numero, {{.article = "A1", .prix = 8}, {.type = CLigne::kLigneTexte, .lien = 77}},
                               "C1", [](uint8_t* e) { RecordPut<double>(e, CPiece::kRenduMonnaie, 2); });
    Paiement(c.numero, 4, 10);
    if (c.avoir != 0) Paiement(c.numero, 16, c.avoir);
    EXPECT_EQ(Paye(ticket, {{33, "Fidelite.Libelle"}}).parts, c.attendu) << c.numero;
  }
}

// A footer discount plays its part on a paid ticket (17) and on a ticket
// on hold (14); a rate whose discount amount is 0 does not.
TEST_P(ImpressionTickets, AFooterDiscountPlaysOnlyWithAnAmount) {
  Article("A1");
  const struct {
    int32_t numero;
    double prix;
    const char *paye, *attente;
  } cas[] = {
      {5, 20, "p1 p17 p18 p29", "p1 p2 p14 p15"},
      {6, 0, "p1 p18", "p1 p15"},
  };
  for (const auto& c : cas) {
    const long ticket = Ticket(c.numero, {{.article = "A1", .prix = c.prix}}, "", [&](uint8_t* e) {
      RecordPut<double>(e, CPiece::kTauxRemise, 10);
      RecordPut<double>(e, CPiece::kTotalHTBrut, c.prix);  // as the ticket's save left it
    });
    EXPECT_EQ(Attente(ticket).parts, c.attente) << c.numero;
    EXPECT_EQ(Paye(ticket).parts, c.paye) << c.numero;
  }
}

// On hold: an article not printable plays nothing, a subtotal 13, a
// comment 5, an offered line 7, a discounted one 12; without the end flag
// no end section. Nothing is written.
TEST_P(ImpressionTickets, ATicketOnHoldPlaysItsLinesWhateverTheirResults) {
  Article("A1");
  Article("A2", false);
  const long ticket = Ticket(7, {{.article = "A1", .prix = 0},
                                 {.article = "A2", .prix = 4},
                                 {.type = CLigne::kLigneSousTotal},
                                 {.type = CLigne::kLigneTexte},
                                 {.article = "A1", .prix = 0, .offert = 1},
                                 {.article = "A1", .prix = 0, .remise = 5}});
  const std::vector<uint8_t> avant = Enregistrement(ticket);
  const Rendu rendu = Attente(ticket, GetParam() == Sortie::Page);
  EXPECT_EQ(rendu.parts, "p1 p13 p5 p7 p12 p15");
  EXPECT_EQ(rendu.fin, GetParam() == Sortie::Page);
  if (GetParam() == Sortie::Page) {
    EXPECT_EQ(resultatPage, 1);
  }
  EXPECT_EQ(Enregistrement(ticket), avant);
}

// Sorted by family: an article not printable plays no line and still
// counts in its family's total.
TEST_P(ImpressionTickets, SortedByFamilyAnUnprintedArticleCountsInItsFamilysTotal) {
  {
    GDataTable familles(CFamille::kTableId);
    familles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(T::Record(familles) + CFamille::kCode), "F1");
    ASSERT_GE(familles.Insert(), 0);
  }
  Article("A1", true, false, "F1");
  Article("A2", false, false, "F1");
  const long ticket = Ticket(8, {{.article = "A1", .prix = 3}, {.article = "A2", .prix = 4}});
  Paiement(8, 4, 7);
  const QString ini = reglagesDir.filePath(QStringLiteral("caisse.ini"));
  {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Impressions]\nTriFamTick=1\n");
  }
  CRegisterSettings reglages;
  reglages.Open(FromQString(ini));
  // A ticket template shows the dossier's decimals; this page model gives none.
  EXPECT_EQ(Paye(ticket, {{16, "Ligne.MontantTTC"}}, true, &reglages).parts,
            GetParam() == Sortie::Page ? "p0 p1 p16 7 p18 p27" : "p0 p1 p16 7.00 p18 p27");
  EXPECT_EQ(Paye(ticket, {{16, "Ligne.MontantTTC"}}).parts, "p1 p18 p27");
}

// Each tax code with an amount plays 22 alone in the first entry of the
// tax arrays, between 21 and 23; the ticket's own arrays come back after.
TEST_P(ImpressionTickets, EachTaxCodeWithAnAmountPlaysInTheFirstEntry) {
  Article("A1");
  const long ticket = Ticket(10, {{.article = "A1", .prix = 12}}, "", [](uint8_t* e) {
    RecordPut<double>(e, CPiece::kTauxTVA + 8 * 2, 20);
  });
  {
    GDataTable lignes(CLigne::kTableId);
    lignes.SetKeyRange(0, nullptr, 0, nullptr, 0);
    ASSERT_GE(lignes.GetLast(0), 0);
    T::Record(lignes)[CLigne::kCodeTVA] = 2;
    ASSERT_GE(lignes.Update(lignes.GetCurrent()), 0);
  }
  Paiement(10, 4, 12);
  // A ticket template reads no entry of an array: the page model shows it.
  if (GetParam() != Sortie::Page)
    EXPECT_EQ(Paye(ticket).parts, "p1 p18 p21 p22 p23 p27");
  else
    EXPECT_EQ(Paye(ticket, {{22, "Piece.TauxTVA"}, {23, "Piece.TauxTVA"}}).parts, "p1 p18 p21 p22 20 p23 0 p27");
}

// Reserved lines (state 3) play part 0 with the footer discount taken off
// their price, then their quantity (1) and the ticket's reservations (2).
TEST_P(ImpressionTickets, AReservationTicketPlaysItsReservedLines) {
  Article("A1");
  const long ticket = Ticket(9,
                             {{.article = "A1", .prix = 10, .reserve = 3},
                              {.article = "A1", .prix = 7},
                              {.article = "A1", .prix = 20, .reserve = 3}},
                             "", [](uint8_t* e) { RecordPut<double>(e, CPiece::kTauxRemise, 10); });
  {
    GDataTable reservations(CReservArt::kTableId);
    reservations.InitBuffer();
    uint8_t* r = T::Record(reservations);
    std::strcpy(reinterpret_cast<char*>(r + CReservArt::kCodeArticle), "A1");
    std::strcpy(reinterpret_cast<char*>(r + CReservArt::kPrefixeTicket), "001");
    RecordPut<int32_t>(r, CReservArt::kNumeroTicket, 9);
    RecordPut<double>(r, CReservArt::kQuantite, 2);
    ASSERT_GE(reservations.Insert(), 0);
  }
  const Rendu rendu =
      Imprimer("Ticket reservation", CDeviceMixedReceiptReport::kReservations, ticket, &PrintTicketReservationsDeviceCbk,
               &PrintTicketInitCbk, [this](SReport* h) { return resultatPage = PrintTicketReservationsReportCbk(h); },
               {{0, "Ligne.MontantTTC"}, {1, "Piece.QuantiteTotale"}});
  EXPECT_EQ(rendu.parts, GetParam() == Sortie::Page ? "p0 9 p0 18 p1 2 p2" : "p0 9.00 p0 18.00 p1 2.000 p2");
  EXPECT_TRUE(rendu.fin);
}

INSTANTIATE_TEST_SUITE_P(Sorties, ImpressionTickets,
                         ::testing::Values(Sortie::Device, Sortie::Imprimante, Sortie::Page), [](const auto& info) {
                           return info.param == Sortie::Device ? "Modele" : info.param == Sortie::Imprimante ? "Imprimante" : "Page";
                         });

}  // namespace impression_tickets_test

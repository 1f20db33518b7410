// The printouts of the sale ticket: the cheques (asked, skipped, refused),
// a device printout on a printer of the factory that renders its template,
// the page receipt and its print count, the training-mode mark on both
// outputs, and the bounded wait after a page print.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <string>

#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceReport.h"
#include "device/CPOSPrinter.h"
#include "dict/Piece.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/ImpressionRecus.h"
#include "reports/framework/SPrintOption.h"
#include "tests/device/FakeDevices.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/register/ticket/TicketFixture.h"

namespace impressions_ticket_test {

constexpr int64_t kImprimanteEssai = 0x3000000000000000LL | kDeviceClassPosPrinter;

// A printer that renders the request through its template, as a driver
// does, and keeps what each station printed.
class ImprimanteRendue : public FakePrinter {
 public:
  explicit ImprimanteRendue(const Chaine& name) : FakePrinter(name, 0x30000000) {}

 protected:
  PTableau<unsigned char> BuildOutput(SDeviceReportBase* request, DeviceReportCallback print,
                                      DeviceReportCallback data, int32_t) override {
    CDeviceReport rendu;
    rendu.Init(request, print, data);
    const Chaine texte = rendu.GetResult();
    PTableau<unsigned char> bytes;
    for (int i = 0; i < texte.GetLength(); ++i) bytes.Add(static_cast<unsigned char>(texte.GetString()[i]));
    return bytes;
  }
};

struct AccesFabrique : CDeviceFactory {
  static void Enregistrer() {
    static const bool fait = [] {
      CDeviceFactory* fabrique = GetFactory().Get();
      (fabrique->*&AccesFabrique::AddDeviceClass)(
          kImprimanteEssai, [](const Chaine& name) -> CDevice* { return new ImprimanteRendue(name); });
      return true;
    }();
    (void)fait;
    GetFactory().Get()->Clean();
  }
};

// A host whose answers to the questions come in order (Yes once they run out).
class HoteSuite : public RecordingHost {
 public:
  std::deque<bool> suite;
  bool Demander(unsigned id, const Chaine& texte, Icone icone, bool non) override {
    RecordingHost::Demander(id, texte, icone, non);
    if (suite.empty()) return true;
    const bool r = suite.front();
    suite.pop_front();
    return r;
  }
};

class ImpressionsTicket : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    EnsureQt();
    AccesFabrique::Enregistrer();
    SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, modeles / "Modeles");
    for (auto [code, nature] : {std::pair{"CHQ", 0}, std::pair{"ESP", 4}}) {
      CModeRegl modes;
      const bool existe = LireOuNouveau(modes, code, CModeRegl::kTailleCode);
      RecordPutText(R::Record(modes), CModeRegl::kCode, CModeRegl::kTailleCode, code);
      R::Record(modes)[CModeRegl::kNature] = static_cast<uint8_t>(nature);
      ASSERT_GE(existe ? modes.Update() : modes.Insert(), 0) << code;
    }
    bibliothequeAvant = SPrintOption::GetServices().modelLibrary;
  }
  void TearDown() override {
    SPrintOption::GetServices().modelLibrary = bibliothequeAvant;
    CDeviceFactory::GetFactory().Get()->Clean();
    SpecialZelkPath::Reset();
    TicketTest::TearDown();
  }

  // A device template of `famille` (plan and file) whose section 0 shows
  // `texte`, for the parts the printout plays from 0 to `dernier`.
  void ModeleDevice(const char* famille, const char* nom, int dernier, const std::string& texte,
                    bool formation = true) {
    std::string plan = std::string("{") + famille + "\r\n", sections = "[S0]\r\n*" + texte + "\r\n";
    for (int n = 0; n <= dernier; ++n) plan += ">S" + std::to_string(n) + "\r\n";
    WriteFile(modeles / "Modeles/Caisse.msv", plan + "}\r\n");
    std::string entete = TemplateText(famille, nom, sections);
    if (!formation) entete.replace(entete.find("PrintFormation=1"), 16, "PrintFormation=0");
    WriteFile(modeles / (std::string("Modeles/") + nom + ".krd"), entete);
  }
  // The printer `nom` of the factory, with `configurer` applied.
  static ImprimanteRendue* Imprimante(const char* nom) {
    return dynamic_cast<ImprimanteRendue*>(
        GetConfiguredDevice(DeviceKey(kImprimanteEssai, nom).ToString(), true));
  }
  // A stored ticket with payments (mode code, amount); its position.
  long Ticket(int32_t numero, const std::vector<std::pair<const char*, double>>& paiements,
              const std::function<void(uint8_t*)>& avant = {}) {
    CPiece pieces;
    R::NouvellePiece(pieces, 24, "007", numero);
    RecordPut<double>(R::Record(pieces), CPiece::kNetAPayer, 50);
    if (avant) avant(R::Record(pieces));
    const long pos = pieces.Insert();
    EXPECT_GE(pos, 0);
    CLigne lignes;
    R::AjouterLigne(lignes, pieces, 0, 1);
    for (auto [mode, montant] : paiements)
      R::AjouterPaiement(pieces, montant, "", [mode](uint8_t* r) {
        RecordPutText(r, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
      });
    return pos;
  }
  static std::vector<uint8_t> Entete(long pos) {
    GDataTable pieces(CPiece::kTableId);
    EXPECT_GE(pieces.RePos(pos), 0);
    return {R::Record(pieces), R::Record(pieces) + CPiece::kTailleRecord};
  }
  // What the printer's `station` printed, one entry per print.
  static std::vector<std::string> Imprime(ImprimanteRendue* imprimante, int32_t station) {
    std::vector<std::string> textes;
    for (const auto& [s, t] : imprimante->printed)
      if (s == station) textes.push_back(t);
    return textes;
  }

  HoteSuite hote;
  TemplateFolder modeles;
  QTemporaryDir pages;
  std::function<ObjLib*()> bibliothequeAvant;
};

// "Impression cheque" 0 prints none, 1 each cheque above 0 in table order,
// 2 asks for each (No skips it); a cheque given back is never printed; the
// confirmation's "Réimprimer" prints them all again; a refusal gives false.
TEST_F(ImpressionsTicket, TheChequesOfTheSaleArePrintedAsTheOptionsSay) {
  ModeleDevice("Chèque", "Cheque", 1, "cheque ${Paiement.Montant}");
  ImprimanteRendue* imprimante = Imprimante("Cheques");
  ASSERT_NE(imprimante, nullptr);
  imprimante->slip = true;
  const long pos = Ticket(1, {{"CHQ", 30}, {"ESP", 10}, {"CHQ", -5}, {"CHQ", 20}});
  const struct {
    uint8_t option;
    bool confirmer;
    std::deque<bool> reponses;
    bool refus;
    bool resultat;
    std::vector<unsigned> questions;
    size_t imprimes;
  } cas[] = {
      {0, false, {}, false, true, {}, 0},
      {1, false, {}, false, true, {}, 2},
      {2, false, {false, true}, false, true, {7389, 7389}, 1},
      {1, true, {false, true}, false, true, {7085, 7085}, 4},
      {1, false, {}, true, false, {}, 0},
  };
  for (const auto& c : cas) {
    CTicket ticket(&hote, &settings, &caisse);
    ticket.m_OptionImpression.m_impressionCheque = c.option;
    ticket.m_OptionImpression.m_confirmerCheque = c.confirmer ? 1 : 0;
    ticket.m_OptionImpression.m_modeleCheque = "Cheque";
    ticket.m_OptionImpression.m_imprimanteCheque = DeviceKey(kImprimanteEssai, "Cheques");
    imprimante->printed.clear();
    imprimante->failingStation = c.refus ? CPOSPrinter::kStationSlip : 0;
    hote.questions.clear();
    hote.suite = c.reponses;
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(pos));
    SPrintTicket requete;
    requete.piece = &pieces;
    EXPECT_EQ(ticket.ImprimerCheque(requete), c.resultat) << int(c.option);
    EXPECT_EQ(hote.questions, c.questions) << int(c.option);
    const std::vector<std::string> cheques = Imprime(imprimante, CPOSPrinter::kStationSlip);
    EXPECT_EQ(cheques.size(), c.imprimes) << int(c.option);
    for (const std::string& t : cheques) EXPECT_EQ(t.find("-5"), std::string::npos) << t;
    if (c.option == 1 && !c.confirmer && !c.refus) {
      ASSERT_EQ(cheques.size(), 2u);
      EXPECT_NE(cheques[0].find("30"), std::string::npos) << cheques[0];
      EXPECT_NE(cheques[1].find("20"), std::string::npos) << cheques[1];
    }
    if (c.option == 2) {
      ASSERT_EQ(cheques.size(), 1u);
      EXPECT_NE(cheques[0].find("20"), std::string::npos) << cheques[0];
    }
  }
}

// Without a cheque printer configured the sale goes on (true).
TEST_F(ImpressionsTicket, WithoutAChequePrinterTheSaleGoesOn) {
  CTicket ticket(&hote, &settings, &caisse);
  ticket.m_OptionImpression.m_impressionCheque = 1;
  const long pos = Ticket(2, {{"CHQ", 30}});
  CPiece pieces;
  ASSERT_TRUE(pieces.RePosPiece(pos));
  SPrintTicket requete;
  requete.piece = &pieces;
  EXPECT_TRUE(ticket.ImprimerCheque(requete));
}

// An invoice slip on a printer without slip station comes out on the
// receipt station; in training mode every copy opens with the banner, even
// from a template that would leave it out; with no printer nothing prints.
TEST_F(ImpressionsTicket, ADevicePrintoutFindsItsStationAndShowsTrainingMode) {
  ModeleDevice("Ticket", "Facture", 40, "facturette", false);
  ImprimanteRendue* imprimante = Imprimante("Recus");
  ASSERT_NE(imprimante, nullptr);
  const long pos = Ticket(3, {{"ESP", 50}});
  for (bool formation : {false, true}) {
    hote.etat.modeFormation = formation;
    CTicket ticket(&hote, &settings, &caisse);
    ticket.m_OptionImpression.m_modeleFactureSpec = "Facture";
    ticket.m_OptionImpression.m_exemplaires = 2;
    ticket.m_OptionImpression.m_imprimanteFacture = DeviceKey(kImprimanteEssai, "Recus");
    imprimante->printed.clear();
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(pos));
    SPrintTicket requete;
    requete.piece = &pieces;
    ticket.ImprimerFacturetteSpec(requete);
    const std::vector<std::string> recus = Imprime(imprimante, CPOSPrinter::kStationReceipt);
    ASSERT_EQ(recus.size(), 1u) << formation;
    EXPECT_TRUE(Imprime(imprimante, CPOSPrinter::kStationSlip).empty());
    const QString texte = QString::fromStdString(recus[0]);
    EXPECT_EQ(texte.count(QStringLiteral("facturette")), 2) << recus[0];
    EXPECT_EQ(texte.count(QStringLiteral("FORMATION"), Qt::CaseInsensitive), formation ? 2 : 0) << recus[0];

    imprimante->printed.clear();
    ticket.m_OptionImpression.m_imprimanteFacture = DeviceKey();
    ticket.ImprimerFacturetteSpec(requete);
    EXPECT_TRUE(imprimante->printed.empty());
  }
}

// The page receipt: an empty "Modèle Ticket Win" prints nothing and
// changes no count; a document not yet printed gets its count 1 and its
// mark; one printed already keeps its count; in training mode the page
// says "FORMATION" and no print count is set.
TEST_F(ImpressionsTicket, APageReceiptMarksTheDocumentOnlyOnce) {
  const Chaine famille = "Pieces de Vente!Ticket de caisse";
  {
    QFile file(pages.filePath(QStringLiteral("Modeles/recu.xml")));
    QDir().mkpath(pages.filePath(QStringLiteral("Modeles")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<model family=\"Pieces de Vente!Ticket de caisse\" name=\"Essai\" margin=\"5\">\n"
               "<section number=\"18\" height=\"6\"><text x=\"0\" y=\"10\" w=\"150\" h=\"5\">recu {Piece.NumeroPiece}</text></section>\n"
               "</model>\n");
  }
  auto bibliotheque = std::make_shared<ObjLib>(FromQString(pages.path()), Chaine(), false);
  SPrintOption::GetServices().modelLibrary = [bibliotheque] { return bibliotheque.get(); };
  const long neuf = Ticket(4, {{"ESP", 50}});
  const long deja = Ticket(5, {{"ESP", 50}}, [](uint8_t* e) {
    e[dict::Piece::Imprime.offset] = 1;
    RecordPut<int16_t>(e, dict::Piece::NbImpr.offset, 3);
  });
  const long formation = Ticket(6, {{"ESP", 50}});
  const struct {
    long pos;
    const char* modele;
    bool formation;
    bool pdf;
    int16_t compte;
  } cas[] = {
      {neuf, "", false, false, 0},
      {neuf, "Essai", false, true, 1},
      {deja, "Essai", false, true, 3},
      {deja, "Essai", true, true, 3},
      {formation, "Essai", true, true, 0},
  };
  int n = 0;
  for (const auto& c : cas) {
    hote.etat.modeFormation = c.formation;
    CTicket ticket(&hote, &settings, &caisse);
    ticket.m_OptionImpression.m_modeleTicketWin = c.modele;
    ticket.m_peutFermerImpression = [] { return true; };
    const QString pdf = pages.filePath(QStringLiteral("recu-%1.pdf").arg(++n));
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(c.pos));
    SPrintTicketQuilvex option;
    option.piece = &pieces;
    option.SetOutputKind(SPrintBase::kOutputPdf);
    option.SetPrefOutputPathName(FromQString(pdf));
    ticket.ImprimerTicketWin(option);
    EXPECT_EQ(QFile::exists(pdf), c.pdf) << n << " " << LastReportError().GetString();
    const std::vector<uint8_t> e = Entete(c.pos);
    EXPECT_EQ(RecordGet<int16_t>(e.data(), dict::Piece::NbImpr.offset), c.compte) << n;
    // (The receipt's body sets the printed flag of what it printed.)
    if (!c.formation) {
      EXPECT_EQ(e[dict::Piece::Imprime.offset], c.compte != 0 ? 1 : 0) << n;
    }
    if (c.pdf) {
      const QString texte = PdfText(pdf);
      EXPECT_TRUE(texte.contains(QStringLiteral("recu"))) << texte.toStdString();
      EXPECT_EQ(texte.contains(QStringLiteral("FORMATION")), c.formation) << texte.toStdString();
    }
  }
}

// The wait after a page print: none outside training mode, none when the
// engine can close, until it can, and at most the limit when it never says so.
TEST_F(ImpressionsTicket, TheWaitForTheEndOfAPrintIsBounded) {
  const struct {
    bool formation;
    int pretApresMs;  // -1: never
    qint64 min, max;
  } cas[] = {
      {false, -1, 0, 50},
      {true, 0, 0, 50},
      {true, 300, 250, 1500},
      {true, -1, 5900, 6600},
  };
  for (const auto& c : cas) {
    hote.etat.modeFormation = c.formation;
    CTicket ticket(&hote, &settings, &caisse);
    QElapsedTimer montre;
    montre.start();
    ticket.m_peutFermerImpression = [&] { return c.pretApresMs >= 0 && montre.elapsed() >= c.pretApresMs; };
    ticket.AttendreFinImpression();
    const qint64 duree = montre.elapsed();
    EXPECT_GE(duree, c.min) << c.pretApresMs;
    EXPECT_LE(duree, c.max) << c.pretApresMs;
  }
}

}  // namespace impressions_ticket_test

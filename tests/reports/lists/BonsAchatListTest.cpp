// The gift vouchers list and the voucher print: the criteria and the
// selection, the kinds of a selection, the printed flag (paper only), the
// reprint right, the event-log entry and the register's direct print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/EventLog.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/lists/PrintBonsAchat.h"
#include "tests/fixtures/PdfText.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"
#include "ui/views/EPropertySheet.h"

namespace {

const std::vector<report_bench::Section> kBonsSections = {{0, {"BonAchats.NumBon", "BonAchats.TypeBon"}}};

class BonsAchatList : public report_bench::DialogTest {
 protected:
  void TearDown() override { EWistral::ResetCurrentUser(); }
  long Bon(uint8_t type, int numero, const EDate& date, int etat = CBonAchats::kVendu, const char* client = "",
           bool imprime = false, const char* ticket = "", int numeroTicket = 0) {
    return m_dossier.Add("BonAchats", {{"TypeBon", type},
                                       {"NumBon", numero},
                                       {"DateEmission", date},
                                       {"EtatBon", etat},
                                       {"CodeClient", client},
                                       {"Octet157", imprime ? 1 : 0},
                                       {"VentePrefixe", ticket},
                                       {"VenteNumero", numeroTicket},
                                       {"Montant", 10.0}});
  }
  static bool Imprime(long position) {
    CBonAchats t;
    return t.RePos(position) >= 0 && static_cast<const uint8_t*>(t.GetBuffer())[kBonImprime] != 0;
  }
  static std::vector<std::string> Evenements() {
    GDataTable log(dict::EventLog::kTableId);
    std::vector<std::string> texts;
    for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) {
      std::string text;
      log.GetBlobValue(dict::EventLog::Texte.id, text);
      texts.push_back(text);
    }
    return texts;
  }
  // The provider of a criteria run over the period.
  static std::unique_ptr<SPrintBonsAchat> Criteres(uint8_t type, const EDate& debut, const EDate& fin) {
    auto p = std::make_unique<SPrintBonsAchat>();
    p->m_criteres.type = type;
    p->m_criteres.dates[2] = debut.GetSDate();
    p->m_criteres.dates[3] = fin.GetSDate();
    return p;
  }
  static std::vector<int> Numeros(SPrintBonsAchat& p, const std::vector<long>& positions) {
    std::vector<int> n;
    for (long pos : positions)
      if (p.Bons().RePos(pos) >= 0)
        n.push_back(RecordGet<int32_t>(static_cast<const uint8_t*>(p.Bons().GetBuffer()), CBonAchats::kNumBon));
    return n;
  }
  // Plays the gathered vouchers as the output `command` would.
  int Jouer(SPrintBonsAchat* p, int command) {
    m_run = std::make_unique<report_bench::Run>(kFamilleBonsAchat, kBonsSections);
    p->m_aJouer = p->Rassembler();
    return m_run->Play(p, [command](SReport* h) {
      static_cast<SPrintBonsAchat*>(h->pProvider)->m_outputCommand = command;
      return PrintBonsAchatCallback(h);
    });
  }
  std::unique_ptr<report_bench::Run> m_run;
};

}  // namespace

// The criteria: kind, numbers (an upper number 0 no criterion), state,
// the period over the year's end (both days included); a selection takes
// its vouchers whatever the criteria.
TEST_F(BonsAchatList, CriteriaAndSelection) {
  const long b10 = Bon(1, 10, EDate(2026, 12, 30));
  Bon(1, 11, EDate(2026, 12, 31));
  Bon(1, 12, EDate(2027, 1, 1), CBonAchats::kRegle);
  Bon(1, 30, EDate(2027, 1, 1));
  const long c11 = Bon(2, 11, EDate(2026, 12, 31), CBonAchats::kNouveau);
  Bon(1, 13, EDate(2027, 1, 2));
  struct Cas {
    uint8_t type;
    uint32_t de, a;
    int32_t etat;
    std::vector<int> attendus;
  };
  const Cas cas[] = {
      {1, 25, 0, -1, {11, 12, 30}},   // 25 to 0: no number criterion
      {1, 11, 12, -1, {11, 12}},      // both bounds included
      {1, 0, 0, CBonAchats::kRegle, {12}},
      {2, 0, 0, -1, {11}},
      {kTypeBonsNonChoisi, 0, 0, -1, {11, 12, 30, 11}},
  };
  for (const Cas& c : cas) {
    auto p = Criteres(c.type, EDate(2026, 12, 31), EDate(2027, 1, 1));
    p->m_criteres.numeroDe = c.de;
    p->m_criteres.numeroA = c.a;
    p->m_criteres.etat = c.etat;
    EXPECT_EQ(Numeros(*p, p->Rassembler()), c.attendus) << int(c.type) << " " << c.de << "-" << c.a;
  }
  auto p = Criteres(1, EDate(2027, 6, 1), EDate(2027, 6, 30));
  p->m_criteres.etat = CBonAchats::kPerime;
  p->m_printSelection = 1;
  p->Selection() = {static_cast<int32_t>(c11), static_cast<int32_t>(b10), 999999};
  EXPECT_EQ(Numeros(*p, p->Rassembler()), (std::vector<int>{11, 10}));
}

// Mixed kinds under kind 255: 6862, no dialog, nothing printed; without
// the list's right no dialog either.
TEST_F(BonsAchatList, MixedKindsAndTheRightRefuse) {
  const long b = Bon(1, 1, EDate(2027, 1, 1));
  const long c = Bon(2, 1, EDate(2027, 1, 1));
  const std::vector<int32_t> selection{static_cast<int32_t>(b), static_cast<int32_t>(c)};
  int dialogues = 0;
  auto compter = [&](CPrintBonsAchat&) { return ++dialogues, static_cast<int>(ID_REPORT_PRINT); };
  EWistral::SetCurrentUser("VENDEUR", {kCommandPrintBonsAchat, kRightReimprimerBons});
  {
    EMessageRecorder messages;
    EXPECT_FALSE(PrintBonsAchat(&selection, kTypeBonsNonChoisi, nullptr, compter));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Texte(6862));
  }
  EWistral::SetCurrentUser("VENDEUR", {});
  {
    EMessageRecorder messages;
    EXPECT_FALSE(PrintBonsAchat(nullptr, kTypeBonsNonChoisi, nullptr, compter));
    EXPECT_EQ(messages.Messages().size(), 1u);
  }
  EXPECT_EQ(dialogues, 0);
  EXPECT_FALSE(Imprime(b));
  EXPECT_FALSE(Imprime(c));
  EXPECT_TRUE(Evenements().empty());
}

// A print of a voucher already printed by a user without the reprint
// right: refused, nothing printed, no flag changed, no entry.
TEST_F(BonsAchatList, AReprintWithoutItsRightIsRefused) {
  EWistral::SetCurrentUser("VENDEUR", {kCommandPrintBonsAchat});
  const long dejà = Bon(1, 1, EDate(2027, 1, 1), CBonAchats::kVendu, "", true);
  const long neuf = Bon(1, 2, EDate(2027, 1, 1));
  const std::vector<int32_t> selection{static_cast<int32_t>(neuf), static_cast<int32_t>(dejà)};
  EMessageRecorder messages;
  bool coche = false;
  EXPECT_FALSE(PrintBonsAchat(&selection, kTypeBonsNonChoisi, nullptr, [&](CPrintBonsAchat& d) {
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.ApplyOptions());
    coche = d.GetProvider()->m_printSelection != 0;
    return static_cast<int>(ID_REPORT_PRINT);
  }));
  EXPECT_TRUE(coche);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Texte(6865));
  EXPECT_FALSE(Imprime(neuf));
  EXPECT_TRUE(Imprime(dejà));
  EXPECT_TRUE(Evenements().empty());
}

// A preview leaves every flag as it was; a print on paper sets it on the
// vouchers it played only; each run writes one entry naming the numbers,
// the second a reprint.
TEST_F(BonsAchatList, OnlyAPrintOnPaperMarksThePlayedVouchers) {
  const long b1 = Bon(1, 1, EDate(2027, 1, 1));
  const long b2 = Bon(1, 2, EDate(2027, 1, 1));
  const long hors = Bon(1, 3, EDate(2027, 2, 1));
  ASSERT_EQ(Jouer(Criteres(1, EDate(2027, 1, 1), EDate(2027, 1, 31)).release(), ID_REPORT_PREVIEW), 0)
      << m_run->Text();
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{0, 0}));
  EXPECT_FALSE(Imprime(b1));
  EXPECT_FALSE(Imprime(b2));
  ASSERT_EQ(Jouer(Criteres(1, EDate(2027, 1, 1), EDate(2027, 1, 31)).release(), ID_REPORT_PRINT), 0);
  EXPECT_TRUE(Imprime(b1));
  EXPECT_TRUE(Imprime(b2));
  EXPECT_FALSE(Imprime(hors));
  ASSERT_EQ(Jouer(Criteres(1, EDate(2027, 1, 1), EDate(2027, 1, 31)).release(), ID_REPORT_PDF), 0);
  const auto e = Evenements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], "Bons imprimés (aperçu, première impression) : B1, B2");
  EXPECT_EQ(e[1], "Bons imprimés (impression, première impression) : B1, B2");
  EXPECT_EQ(e[2], "Bons imprimés (PDF, réimpression) : B1, B2");
}

// The dialog: gift cheques take the customer page out of the sheet and
// purchase vouchers put it back; numbers 25 to 0 set no key range, 10 to
// 12 one on kind and number.
TEST_F(BonsAchatList, TheDialogsKindNumbersAndCustomerPage) {
  EWistral::SetCurrentUser("VENDEUR", {kCommandPrintBonsAchat});
  EMessageRecorder messages;
  EXPECT_FALSE(PrintBonsAchat(nullptr, CBonAchats::kBonAchat, nullptr, [&](CPrintBonsAchat& d) {
    d.show();
    QCoreApplication::processEvents();
    auto* page = d.GetGeneralPage();
    EXPECT_TRUE(page->GetBonAchatButton()->isChecked());
    // The purchase vouchers' states, without "Nouveau", in their words.
    QStringList etats;
    for (int i = 0; i < page->GetEtatCombo()->count(); ++i) etats << page->GetEtatCombo()->itemText(i);
    EXPECT_EQ(etats, (QStringList{QStringLiteral("Tous"), QStringLiteral("Vente en cours"),
                                  QStringLiteral("Vente en attente"), QStringLiteral("Vendu ou offert"),
                                  QStringLiteral("Règlement en cours"), QStringLiteral("Réglé"),
                                  QStringLiteral("Périmé")}));
    EXPECT_GE(d.GetSheet()->indexOf(d.GetCustomerPage()), 0);
    page->GetChequeButton()->click();
    EXPECT_LT(d.GetSheet()->indexOf(d.GetCustomerPage()), 0);
    EXPECT_EQ(page->GetEtatCombo()->itemText(1), QStringLiteral("Nouveau"));
    EXPECT_STREQ(d.GetProvider()->GetModelFamily().GetString(), kFamilleChequesCadeau);
    page->GetBonAchatButton()->click();
    EXPECT_GE(d.GetSheet()->indexOf(d.GetCustomerPage()), 0);
    EXPECT_STREQ(d.GetProvider()->GetModelFamily().GetString(), kFamilleBonsAchat);
    page->GetNumeroDe()->setText(QStringLiteral("25"));
    page->GetNumeroA()->setText(QStringLiteral("0"));
    EXPECT_TRUE(d.ApplyOptions());
    EXPECT_EQ(d.GetProvider()->m_bounded, 0);
    page->GetNumeroDe()->setText(QStringLiteral("10"));
    page->GetNumeroA()->setText(QStringLiteral("12"));
    EXPECT_TRUE(d.ApplyOptions());
    EXPECT_EQ(d.GetProvider()->m_bounded, 1);
    EXPECT_EQ(d.GetProvider()->KeyRange().low[0], 1);
    EXPECT_EQ(RecordGet<uint32_t>(d.GetProvider()->KeyRange().high, 1), 12u);
    return 0;
  }));
  for (const auto& m : messages.Messages()) ADD_FAILURE() << m.content.GetString();
}

// The register's direct print: only the never printed purchase vouchers
// that name the ticket, on its model; they are then printed.
TEST_F(BonsAchatList, TheDirectPrintTakesTheTicketsNewVouchersOnly) {
  QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles")));
  {
    QFile file(m_dir.filePath(QStringLiteral("Modeles/bon.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<model family=\"BonsAchat\" name=\"Bon d'achat\" margin=\"5\">\n"
               "<section number=\"0\" height=\"6\"><text x=\"0\" y=\"0\" w=\"150\" h=\"5\">bon {BonAchats.NumBon}"
               "</text></section>\n</model>\n");
  }
  auto bibliotheque = std::make_shared<ObjLib>(FromQString(m_dir.path()), Chaine(), false);
  auto& services = SPrintOption::GetServices();
  const auto avantBib = services.modelLibrary;
  const auto avant = services.createReport;
  services.modelLibrary = [bibliotheque] { return bibliotheque.get(); };
  const QString pdf = m_dir.filePath(QStringLiteral("bons.pdf"));
  int mode = -1;
  // The printer is a PDF file here.
  services.createReport = [&](const Chaine& t, const ReportCallback& cb, SPrintBase* p, CompositeDoc* c, int m) {
    mode = m;
    p->SetOutputKind(SPrintBase::kOutputPdf);
    p->SetPrinterId(SPrintOption::kPrinterPdf);
    p->SetPrefOutputPathName(FromQString(pdf));
    return avant(t, cb, p, c, m);
  };
  const long a = Bon(1, 41, EDate(2027, 1, 1), CBonAchats::kVendu, "C1", false, "001", 7);
  const long autre = Bon(1, 42, EDate(2027, 1, 1), CBonAchats::kVendu, "C1", false, "001", 8);
  const long cheque = Bon(2, 43, EDate(2027, 1, 1), CBonAchats::kVendu, "", false, "001", 7);
  const long dejà = Bon(1, 44, EDate(2027, 1, 1), CBonAchats::kVendu, "C1", true, "001", 7);
  const long b = Bon(1, 45, EDate(2027, 1, 1), CBonAchats::kVendu, "C1", false, "001", 7);
  std::vector<int32_t> generes;
  for (long p : {a, autre, cheque, dejà, b}) generes.push_back(static_cast<int32_t>(p));
  EMessageRecorder messages;
  EXPECT_TRUE(PrintBonsAchatDirect(generes, "001", 7));
  EXPECT_EQ(mode, 1);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("bon 41"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("bon 45"))) << text.toStdString();
  for (const char* absent : {"bon 42", "bon 43", "bon 44"}) EXPECT_FALSE(text.contains(QString(absent))) << absent;
  EXPECT_TRUE(Imprime(a));
  EXPECT_TRUE(Imprime(b));
  EXPECT_FALSE(Imprime(autre));
  EXPECT_FALSE(Imprime(cheque));
  // Nothing of that ticket left to print: no run.
  EXPECT_FALSE(PrintBonsAchatDirect({static_cast<int32_t>(autre)}, "001", 7));
  ASSERT_EQ(Evenements().size(), 1u);
  EXPECT_EQ(Evenements()[0], "Bons imprimés (impression, première impression) : B41, B45");
  for (const auto& m : messages.Messages()) ADD_FAILURE() << m.content.GetString();
  services.createReport = avant;
  services.modelLibrary = avantBib;
}

// The models that come with the program: each voucher's caption, date,
// customer, amount and state; the gift cheques under their own title.
TEST_F(BonsAchatList, TheProgramModelsPrintTheVouchers) {
  m_dossier.Customer("C1", "Scierie Bons", {});
  Bon(1, 10, EDate(2026, 12, 31), CBonAchats::kVendu, "C1");
  Bon(2, 11, EDate(2027, 1, 1));
  struct Cas {
    uint8_t type;
    const char* famille;
    const char* modele;
    std::vector<QString> attendus;
    QString absent;
  };
  const Cas cas[] = {
      {1, kFamilleBonsAchat, "Bon d'achat", {QStringLiteral("Bons d'achat"), QStringLiteral("Bon d'achat N° 10"),
                              QStringLiteral("31/12/2026"), QStringLiteral("C1"), QStringLiteral("10,00")},
       QStringLiteral("N° 11")},
      {2, kFamilleChequesCadeau, "Standard", {QStringLiteral("Chèques cadeaux"), QStringLiteral("N° 11")}, QStringLiteral("N° 10")},
  };
  for (const Cas& c : cas) {
    auto p = Criteres(c.type, EDate(2026, 12, 1), EDate(2027, 1, 31));
    p->SetModelFamily(c.famille);
    p->m_aJouer = p->Rassembler();
    const QString model = report_bench::ProgramModel(ToQString(Chaine(c.famille)), ToQString(Chaine(c.modele)));
    ASSERT_FALSE(model.isEmpty()) << c.famille;
    const QString pdf = m_dir.filePath(QStringLiteral("liste.pdf"));
    QFile::remove(pdf);
    p->SetModelName(c.modele);
    p->SetModelPath(FromQString(model));
    p->SetOutputKind(SPrintBase::kOutputPdf);
    p->SetPrinterId(SPrintOption::kPrinterPdf);
    p->SetPrefOutputPathName(FromQString(pdf));
    p->m_outputCommand = ID_REPORT_PDF;
    p.release()->RunReport(nullptr, PrintBonsAchatCallback, Chaine("Modele"));
    const QString text = PdfText(pdf);
    for (const QString& e : c.attendus) EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(c.absent)) << text.toStdString();
  }
}

// The vouchers a generation made (either program's wizard) print through
// the list's dialog on their kind: a print on paper marks them and writes
// the entry; a preview marks nothing; no voucher made, no dialog.
TEST_F(BonsAchatList, TheGeneratedVouchersPrintThroughTheList) {
  EWistral::SetCurrentUser("VENDEUR", {kCommandPrintBonsAchat});
  const long c1 = Bon(2, 51, EDate(2026, 12, 31), CBonAchats::kNouveau);
  const long c2 = Bon(2, 52, EDate(2026, 12, 31), CBonAchats::kNouveau);
  const std::vector<int32_t> generes{static_cast<int32_t>(c1), static_cast<int32_t>(c2)};
  auto& services = SPrintOption::GetServices();
  const auto avant = services.createReport;
  std::vector<uint8_t> types;
  const QString modele = m_dir.filePath(QStringLiteral("cheque.xml"));
  {
    QFile file(modele);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<model family=\"ChèquesCadeau\" name=\"Chèque\" margin=\"5\">\n"
                              "<section number=\"0\" height=\"6\"><text x=\"0\" y=\"0\" w=\"150\" h=\"5\">"
                              "cheque {BonAchats.NumBon}</text></section>\n</model>\n")
                   .toUtf8());
  }
  const QString pdf = m_dir.filePath(QStringLiteral("cheques.pdf"));
  services.createReport = [&](const Chaine& t, const ReportCallback& cb, SPrintBase* p, CompositeDoc* c, int m) {
    types.push_back(static_cast<SPrintBonsAchat*>(p)->m_criteres.type);
    static_cast<SPrintOption*>(p)->SetModelPath(FromQString(modele));
    p->SetOutputKind(SPrintBase::kOutputPdf);
    p->SetPrinterId(SPrintOption::kPrinterPdf);
    p->SetPrefOutputPathName(FromQString(pdf));
    return avant(t, cb, p, c, m);
  };
  int dialogues = 0;
  for (int command : {static_cast<int>(ID_REPORT_PREVIEW), static_cast<int>(ID_REPORT_PRINT)}) {
    EXPECT_TRUE(PrintBonsGeneres(generes, 2, nullptr, [&](CPrintBonsAchat& d) {
      ++dialogues;
      d.show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(d.GetGeneralPage()->GetChequeButton()->isChecked());
      EXPECT_TRUE(d.ApplyOptions());
      EXPECT_EQ(d.GetProvider()->m_printSelection, 1);
      return command;
    }));
    EXPECT_EQ(Imprime(c1), command == ID_REPORT_PRINT);
    EXPECT_EQ(Imprime(c2), command == ID_REPORT_PRINT);
  }
  EXPECT_FALSE(PrintBonsGeneres({}, 1, nullptr, [&](CPrintBonsAchat&) { return ++dialogues, 0; }));
  services.createReport = avant;
  EXPECT_EQ(dialogues, 2);
  EXPECT_EQ(types, (std::vector<uint8_t>{2, 2}));
  const auto e = Evenements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1], "Bons imprimés (impression, première impression) : C51, C52");
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("cheque 51")) && text.contains(QStringLiteral("cheque 52"))) << text.toStdString();
}

// The register's history of the gift vouchers: which vouchers each choice
// lists (the payment's date for a voucher used, the selling ticket's for a
// cheque sold, both days of the period included, the register chosen), the
// sections played, the options the models read, the dialog's choices and
// the output of its command.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CBonAchats.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/lists/PrintHistoBonsAchat.h"
#include "tests/reports/ReportBench.h"
#include "ui/views/EPropertySheet.h"

namespace histo_bons_test {

const std::vector<report_bench::Section> kHistoBonsSections = {
    {0, {"BonAchats.NumBon", "Paiement.DatePaiement", "Piece.NumeroPiece"}},
    {1, {"HistoArticles.NomCaisse", "HistoArticles.DateDebut", "IDCaisse.Nom"}}};

class HistoBonsAchat : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    report_bench::DialogTest::SetUp();
    m_dossier.Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Caisse avant"}, {"NumCaisse", "001"}});
    m_dossier.Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Caisse fond"}, {"NumCaisse", "002"}});
  }
  void Ticket(const char* caisse, int numero, const EDate& date) {
    m_dossier.Add("Piece", {{"TypePiece", 24}, {"PrefixePiece", caisse}, {"NumeroPiece", numero}, {"DatePiece", date}});
  }
  void Paiement(const char* caisse, int ticket, int numero, const EDate& date) {
    m_dossier.Add("Paiement", {{"Origine", 1},
                               {"TypePiece", 24},
                               {"PrefixePiece", caisse},
                               {"NumeroPiece", ticket},
                               {"NumPaiement", numero},
                               {"PosPaiement", 1.0},
                               {"DatePaiement", date},
                               {"Montant", 10.0}});
  }
  // A voucher used on the ticket `ticket` of `caisse` by its payment 1,
  // that payment dated `paye` (none without a date).
  void Utilise(uint8_t type, int numero, const EDate& emis, const char* caisse, int ticket, const EDate* paye) {
    m_dossier.Add("BonAchats", {{"TypeBon", type},
                                {"NumBon", numero},
                                {"DateEmission", emis},
                                {"EtatBon", CBonAchats::kRegle},
                                {"ReglPrefixe", caisse},
                                {"ReglNumero", ticket},
                                {"ReglNumPaiement", 1},
                                {"ReglPosition", 1.0},
                                {"Montant", 10.0}});
    if (paye) {
      Ticket(caisse, ticket, *paye);
      Paiement(caisse, ticket, 1, *paye);
    }
  }
  // A gift cheque sold by the ticket `ticket` of `caisse` dated `vendu`.
  void Vendu(int numero, const char* caisse, int ticket, const EDate& vendu, int etat = CBonAchats::kVendu) {
    m_dossier.Add("BonAchats", {{"TypeBon", 2},
                                {"NumBon", numero},
                                {"DateEmission", vendu},
                                {"EtatBon", etat},
                                {"VentePrefixe", caisse},
                                {"VenteNumero", ticket},
                                {"Montant", 20.0}});
    Ticket(caisse, ticket, vendu);
  }
  static std::unique_ptr<SPrinHistBA> Histo(SPrinHistBA::Choix choix, const char* caisse = "", int id = 0) {
    auto p = std::make_unique<SPrinHistBA>();
    p->m_debut = EDate(2026, 12, 1);
    p->m_fin = EDate(2026, 12, 31);
    p->SetChoix(choix);
    p->SetCodeCaisse(caisse);
    p->m_idCaisse = static_cast<uint16_t>(id);
    if (*caisse) p->m_nomCaisse = id == 1 ? "Caisse avant" : "Caisse fond";
    return p;
  }
  static std::vector<int> Numeros(SPrinHistBA& p) {
    std::vector<int> n;
    for (long pos : p.Rassembler())
      if (p.Bons().RePos(pos) >= 0)
        n.push_back(RecordGet<int32_t>(static_cast<const uint8_t*>(p.Bons().GetBuffer()), CBonAchats::kNumBon));
    return n;
  }
  // The vouchers of the cases: the period is December 2026.
  void Cas() {
    const EDate premier(2026, 12, 1), dernier(2026, 12, 31), avant(2026, 11, 30), apres(2027, 1, 1);
    Utilise(1, 1, EDate(2026, 10, 5), "001", 10, &dernier);  // issued before, paid on the last day
    Utilise(1, 2, EDate(2026, 12, 10), "001", 11, &apres);   // issued within, paid after
    Utilise(1, 3, EDate(2026, 12, 2), "002", 12, &premier);  // paid on the first day, at the other register
    Utilise(1, 4, EDate(2026, 12, 2), "001", 13, nullptr);   // its payment cannot be found
    Utilise(2, 5, EDate(2026, 11, 2), "001", 14, &premier);  // a gift cheque used
    Vendu(6, "001", 20, premier, CBonAchats::kRegle);        // sold within, used since
    Vendu(7, "001", 21, avant);                              // sold the day before
    Vendu(8, "002", 22, dernier);                            // sold within at the other register
    Vendu(9, "001", 23, dernier, CBonAchats::kVenteEnCours); // not sold yet
  }
};

// What each choice lists, with all registers and with the first one.
TEST_F(HistoBonsAchat, EachChoiceListsItsVouchersOfThePeriodAndRegister) {
  Cas();
  struct Attendu {
    SPrinHistBA::Choix choix;
    const char* caisse;
    std::vector<int> numeros;
  };
  const Attendu attendus[] = {
      {SPrinHistBA::kChoixBonsAchat, "", {1, 3}},
      {SPrinHistBA::kChoixBonsAchat, "001", {1}},
      {SPrinHistBA::kChoixChequesUtilises, "", {5}},
      {SPrinHistBA::kChoixChequesUtilises, "002", {}},
      {SPrinHistBA::kChoixChequesVendus, "", {6, 8}},
      {SPrinHistBA::kChoixChequesVendus, "001", {6}},
  };
  for (const Attendu& a : attendus) {
    auto p = Histo(a.choix, a.caisse, *a.caisse ? 1 : 0);
    EXPECT_EQ(Numeros(*p), a.numeros) << int(a.choix) << " '" << a.caisse << "'";
  }
}

// Section 0 per voucher with its payment and ticket, then section 1 with
// the options (the register's name) and the till; with all registers the
// name is empty and no till is there; with none listed nothing plays and
// the report still ends.
TEST_F(HistoBonsAchat, TheRunPlaysTheVouchersThenTheEndWithTheRegistersName) {
  Cas();
  {
    report_bench::Run run(kFamilleHistoBonsAchat, kHistoBonsSections);
    ASSERT_EQ(run.Play(Histo(SPrinHistBA::kChoixBonsAchat, "001", 1).release(), PrintHistoBonsAchatCallback), 0)
        << run.Text();
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1})) << run.Text();
    EXPECT_EQ(run.Stream()[0]["BonAchats.NumBon"], "1");
    EXPECT_EQ(run.Stream()[0]["Paiement.DatePaiement"], "31/12/2026");
    EXPECT_EQ(run.Stream()[0]["Piece.NumeroPiece"], "10");
    EXPECT_EQ(run.Stream()[1]["HistoArticles.NomCaisse"], "Caisse avant");
    EXPECT_EQ(run.Stream()[1]["HistoArticles.DateDebut"], "01/12/2026");
    EXPECT_EQ(run.Stream()[1]["IDCaisse.Nom"], "Caisse avant");
  }
  {
    report_bench::Run run(kFamilleHistoBonsAchat, kHistoBonsSections);
    ASSERT_EQ(run.Play(Histo(SPrinHistBA::kChoixBonsAchat).release(), PrintHistoBonsAchatCallback), 0);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 0, 1})) << run.Text();
    EXPECT_EQ(run.Stream()[2]["HistoArticles.NomCaisse"], "");
    EXPECT_EQ(run.Stream()[2]["IDCaisse.Nom"], "");
  }
  {
    report_bench::Run run(kFamilleHistoBonsAchat, kHistoBonsSections);
    ASSERT_EQ(run.Play(Histo(SPrinHistBA::kChoixChequesUtilises, "002", 2).release(), PrintHistoBonsAchatCallback), 0);
    EXPECT_TRUE(run.Sections().empty()) << run.Text();
    EXPECT_TRUE(run.Produced());
  }
}

// A refused section stops the walk: the callback says so and nothing more
// plays.
TEST_F(HistoBonsAchat, ARefusedSectionStopsTheRun) {
  Cas();
  std::vector<report_bench::Section> sections = kHistoBonsSections;
  sections[0].stop = true;
  report_bench::Run run(kFamilleHistoBonsAchat, sections);
  auto* p = new report_bench::Stopping<SPrinHistBA>(1);
  p->m_debut = EDate(2026, 12, 1);
  p->m_fin = EDate(2026, 12, 31);
  p->SetChoix(SPrinHistBA::kChoixBonsAchat);
  EXPECT_EQ(run.Play(p, PrintHistoBonsAchatCallback), 1);
  EXPECT_EQ(run.Sections(), (std::vector<int>{0})) << run.Text();
}

// The dialog starts on the purchase vouchers; the two gift-cheque choices
// share their family and model, the purchase vouchers switch it back; the
// register page's choice gives the register's code and name.
TEST_F(HistoBonsAchat, TheDialogsChoicesAndRegister) {
  auto provider = std::make_unique<SPrinHistBA>();
  provider->SetChoix(SPrinHistBA::kChoixChequesVendus);
  {
    CPrintHistoBA dialog(provider.get());
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Historique des Bons d'achats et chèques cadeaux"));
    COptionHistBA* page = dialog.GetGeneralPage();
    EXPECT_TRUE(page->GetButton(SPrinHistBA::kChoixBonsAchat)->isChecked());
    page->GetButton(SPrinHistBA::kChoixChequesVendus)->click();
    EXPECT_STREQ(provider->GetModelFamily().GetString(), kFamilleHistoChequesCadeaux);
    // The page shown again keeps the choice.
    page->OnSetActive();
    EXPECT_TRUE(page->GetButton(SPrinHistBA::kChoixChequesVendus)->isChecked());
    page->GetButton(SPrinHistBA::kChoixChequesUtilises)->click();
    EXPECT_STREQ(provider->GetModelFamily().GetString(), kFamilleHistoChequesCadeaux);
    EXPECT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider->GetChoix(), SPrinHistBA::kChoixChequesUtilises);
    EXPECT_TRUE(provider->GetCodeCaisse().IsEmpty());
    COptionCaisses* caisses = dialog.GetRegistersPage();
    dialog.ActivatePage(caisses);
    caisses->GetCombo()->setCurrentIndex(caisses->GetCombo()->findData(2));
    caisses->OnSelEndOkCaisses();
    page->GetButton(SPrinHistBA::kChoixBonsAchat)->click();
    EXPECT_STREQ(provider->GetModelFamily().GetString(), kFamilleHistoBonsAchat);
    EXPECT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider->GetChoix(), SPrinHistBA::kChoixBonsAchat);
    EXPECT_EQ(provider->GetCodeCaisse(), Chaine("002"));
    EXPECT_EQ(provider->m_nomCaisse, Chaine("Caisse fond"));
    EXPECT_EQ(provider->m_idCaisse, 2);
  }
}

// The command: a cancelled dialog runs nothing; a PDF goes to the private
// temporary folder under the document's title, its "/" no folder, and
// prints the vouchers with the program's model.
TEST_F(HistoBonsAchat, TheCommandsOutputAndTheProgramsModels) {
  Cas();
  auto& services = SPrintOption::GetServices();
  const auto avant = services.createReport;
  int runs = 0;
  QString pdf;
  services.createReport = [&](const Chaine& t, const ReportCallback& cb, SPrintBase* p, CompositeDoc* c, int m) {
    ++runs;
    pdf = ToQString(p->GetPrefOutputPathName());
    auto* h = static_cast<SPrinHistBA*>(p);
    h->m_debut = EDate(2026, 12, 1);
    h->m_fin = EDate(2026, 12, 31);
    const QString model = report_bench::ProgramModel(ToQString(h->GetModelFamily()));
    EXPECT_FALSE(model.isEmpty());
    h->SetModelName("Standard");
    h->SetModelPath(FromQString(model));
    return avant(t, cb, p, c, m);
  };
  EXPECT_FALSE(PrintHistoBonsAchat(nullptr, [](CPrintHistoBA&) { return 0; }));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(PrintHistoBonsAchat(nullptr, [](CPrintHistoBA& d) {
    d.show();
    QCoreApplication::processEvents();
    d.GetGeneralPage()->GetButton(SPrinHistBA::kChoixChequesVendus)->click();
    EXPECT_TRUE(d.ApplyOptions());
    return static_cast<int>(ID_REPORT_PDF);
  }));
  services.createReport = avant;
  ASSERT_EQ(runs, 1);
  const QFileInfo fichier(pdf);
  EXPECT_EQ(fichier.fileName(), QStringLiteral("Historique des bons d'achats _ chèques cadeux.pdf"));
  EXPECT_EQ(fichier.absolutePath(), ToQString(GetTempPdfPath("x")).section(u'/', 0, -2));
  const QString text = report_bench::PdfText(pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Historique des chèques cadeaux"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("N° 6"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("N° 8"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Du 01/12/2026 au 31/12/2026"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("N° 7"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("N° 9"))) << text.toStdString();
  // The purchase vouchers' model: the voucher, its ticket and payment day.
  auto p = Histo(SPrinHistBA::kChoixBonsAchat, "001", 1);
  const QString sortie = m_dir.filePath(QStringLiteral("bons.pdf"));
  const QString bons = report_bench::PlayProgramModel(p.release(), PrintHistoBonsAchatCallback, sortie);
  EXPECT_TRUE(bons.contains(QStringLiteral("Historique des bons d'achat"))) << bons.toStdString();
  EXPECT_TRUE(bons.contains(QStringLiteral("Caisse : Caisse avant"))) << bons.toStdString();
  EXPECT_TRUE(bons.contains(QStringLiteral("31/12/2026"))) << bons.toStdString();
  EXPECT_TRUE(bons.contains(QStringLiteral("N° 1 "))) << bons.toStdString();
  EXPECT_FALSE(bons.contains(QStringLiteral("N° 3 "))) << bons.toStdString();
}

}  // namespace histo_bons_test

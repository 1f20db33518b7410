// The cash journal and the cash movements printed to PDF over a dossier's
// till periods, read back as text: one report per till period, movements
// signed by their kind, the payments in ticket order or grouped by mode,
// the change given, the due dates settled at the register kept apart.
#include "register/till/CImpressionsCaisse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <tuple>

#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"
#include "ui/controls/CDateEdit.h"

namespace c_impressions_caisse_test {

namespace {

using T = TillDossier;

// 10 March 2021, the printed day.
ETimeStamp Jour(int h, int mi = 0) { return T::Local(2021, 3, 10, h, mi, 0); }

class ImpressionsCaisse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_TRUE(modeles.isValid());
    bibliotheque = std::make_unique<ObjLib>(FromQString(modeles.path()), "FR");
    bibliothequeAvant = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return bibliotheque.get(); };
    for (const auto& [code, libelle] : {std::pair{"XESP", "Especes"}, std::pair{"XCB", "Carte bancaire"},
                                        std::pair{"XCHQ", "Cheque"}}) {
      CModeRegl modes;
      char cle[CModeRegl::kTailleCode] = {};
      std::strcpy(cle, code);
      modes.InitBuffer();
      uint8_t* m = T::Record(modes);
      std::memcpy(m + CModeRegl::kCode, cle, sizeof cle);
      RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, libelle);
      ASSERT_GE(modes.Insert(), 0) << code;
    }
  }
  void TearDown() override { SPrintOption::GetServices().modelLibrary = bibliothequeAvant; }

  // Prints the 10 March 2021 to PDF through the dialog; the PDF's text, or
  // empty when nothing was printed. `commande` 0: the dialog is cancelled.
  QString Imprimer(CImpressionsCaisse& impression, unsigned titre, bool tri = false, int commande = ID_REPORT_PDF) {
    Chaine texte;
    texte.LoadString(titre);
    pdf = ToQString(GetTempPdfPath(texte));
    QFile::remove(pdf);
    impression.SetExecuteur([&](CPrintDlg& dialogue) {
      dialogue.show();
      QApplication::processEvents();
      EXPECT_TRUE(dialogue.windowTitle().startsWith(QStringLiteral("Impression d"))) << dialogue.windowTitle().toStdString();
      EXPECT_FALSE(dialogue.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
      auto* page = static_cast<COptionPeriode*>(dialogue.GetOptionPage(0));
      page->GetStartEdit()->SetDate(EDate(2021, 3, 10));
      page->GetEndEdit()->SetDate(EDate(2021, 3, 10));
      if (tri) dialogue.findChild<QCheckBox*>(QStringLiteral("ctl28149"))->click();
      if (!commande) return 0;
      dialogue.OnCommand(commande);
      return dialogue.GetOutputCommand();
    });
    imprime = impression.Imprimer(nullptr);
    return QFile::exists(pdf) ? PdfText(pdf) : QString();
  }
  // The positions of `textes` in `texte`, in order; -1 for one missing.
  static std::vector<qsizetype> Positions(const QString& texte, const std::vector<QString>& textes) {
    std::vector<qsizetype> positions;
    for (const QString& t : textes) positions.push_back(texte.indexOf(t));
    return positions;
  }

  // The PDF goes to the temporary folder, named by its title: one folder
  // per test program, as they run side by side, kept while it runs.
  static bool DossierTemporaire() {
    static QTemporaryDir temporaire;
    static const bool pose = qputenv("TMPDIR", temporaire.path().toUtf8());
    return pose;
  }
  bool temporaire = DossierTemporaire();
  QTemporaryDir reglages;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  TillDossier dossier;
  QTemporaryDir modeles;
  std::unique_ptr<ObjLib> bibliotheque;
  std::function<ObjLib*()> bibliothequeAvant;
  QString pdf;
  bool imprime = false;
};

// A float opened the day before, then two Z closings on the day: the first
// recorded the float that the second closed. Two reports, cut just before
// the second Z; an exit prints negated and its total subtracts it.
TEST_F(ImpressionsCaisse, MovementsGiveOneReportPerTillPeriodCutBeforeTheZ) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, T::Local(2021, 3, 9, 9, 0, 0), Jour(12)), 0);
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, Jour(12), Jour(18)), 0);
  ASSERT_GE(T::Mouvement("001", T::kInit, 80, Jour(18)), 0);
  ASSERT_GE(T::Mouvement("001", T::kEntree, 50, Jour(10)), 0);
  ASSERT_GE(T::Mouvement("001", T::kSortie, 20, Jour(15)), 0);
  ASSERT_GE(T::Mouvement("001", T::kEntree, 7, Jour(19)), 0);
  ASSERT_GE(T::Mouvement("002", T::kEntree, 999, Jour(11)), 0);  // another register

  CImpressionMouvementsCaisse impression;
  const QString texte = Imprimer(impression, CImpressionMouvementsCaisse::kApercu);
  EXPECT_TRUE(imprime);
  EXPECT_EQ(impression.GetNbRapports(), 2);
  const QString premier = PdfPageText(pdf, 1), second = PdfPageText(pdf, 2);
  EXPECT_TRUE(premier.contains(QStringLiteral("Sortie -20.00"))) << premier.toStdString();
  EXPECT_TRUE(premier.contains(QStringLiteral("Total mouvements 130.00"))) << premier.toStdString();
  EXPECT_TRUE(second.contains(QStringLiteral("Initialisation 80.00"))) << second.toStdString();
  EXPECT_TRUE(second.contains(QStringLiteral("Total mouvements 87.00"))) << second.toStdString();
  EXPECT_FALSE(second.contains(QStringLiteral("-20.00")));
  EXPECT_FALSE(texte.contains(QStringLiteral("999")));
}

// A float whose closing stamp is not after its own moment (a damaged
// record) is used once: the print ends.
TEST_F(ImpressionsCaisse, AFloatClosedBeforeItWasOpenedIsUsedOnce) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, Jour(12), Jour(11)), 0);
  ASSERT_GE(T::Mouvement("001", T::kEntree, 5, Jour(13)), 0);
  CImpressionMouvementsCaisse impression;
  const QString texte = Imprimer(impression, CImpressionMouvementsCaisse::kApercu);
  EXPECT_TRUE(imprime);
  EXPECT_EQ(impression.GetNbRapports(), 2);
  EXPECT_TRUE(texte.contains(QStringLiteral("Entrée 5.00"))) << texte.toStdString();
}

// Without any float the period is one report; cancelling prints nothing.
TEST_F(ImpressionsCaisse, APeriodWithoutFloatIsOneReportAndCancelPrintsNothing) {
  ASSERT_GE(T::Mouvement("001", T::kEntree, 50, Jour(10)), 0);
  ASSERT_GE(T::Mouvement("001", T::kSortie, 20, Jour(11)), 0);
  CImpressionJournalCaisse impression;
  const QString texte = Imprimer(impression, CImpressionJournalCaisse::kApercu);
  EXPECT_TRUE(imprime);
  EXPECT_EQ(impression.GetNbRapports(), 1);
  EXPECT_TRUE(texte.contains(QStringLiteral("Entrée 50.00"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Sortie -20.00")));
  EXPECT_TRUE(texte.contains(QStringLiteral("Total mouvements 30.00")));
  EXPECT_FALSE(texte.contains(QStringLiteral("Ventilation")));  // no payment

  EXPECT_TRUE(Imprimer(impression, CImpressionJournalCaisse::kApercu, false, 0).isEmpty());
  EXPECT_FALSE(imprime);
  EXPECT_EQ(impression.GetNbRapports(), 0);
}

// Two tickets (cash with change, a credit note and a gift voucher; a card
// and a cheque that settles a due date of this register): the journal in
// ticket order, then grouped by payment mode.
TEST_F(ImpressionsCaisse, JournalPaymentsChangeSettlementsAndBreakdown) {
  ASSERT_GE(T::AjouterTicket({.numero = 1, .quand = Jour(10), .rendu = 2.5}), 0);
  ASSERT_GE(T::AjouterTicket({.numero = 2, .quand = Jour(11)}), 0);
  T::Paiement p;
  p.quand = Jour(10);
  p.numeroPiece = 1;
  for (const auto& [nature, mode, montant] :
       {std::tuple{uint8_t(4), "XESP", 30.0}, std::tuple{uint8_t(16), "", 10.0}, std::tuple{uint8_t(15), "", 5.0}}) {
    p.nature = nature;
    p.mode = mode;
    p.montant = montant;
    ASSERT_GE(T::AjouterPaiement(p), 0);
  }
  p.quand = Jour(11);
  p.numeroPiece = 2;
  p.nature = 3;
  p.mode = "XCB";
  p.montant = 40;
  ASSERT_GE(T::AjouterPaiement(p), 0);
  p.nature = 0;
  p.mode = "XCHQ";
  p.montant = 60;
  p.numero = 777;
  ASSERT_GE(T::AjouterPaiement(p), 0);
  {
    CEchLink liens;
    liens.InitBuffer();
    uint8_t* l = T::Record(liens);
    l[CEchLink::kOrigine] = 1;
    RecordPut<int32_t>(l, CEchLink::kNumPaiement, 777);
    RecordPut<double>(l, CEchLink::kPosPaiement, 1);
    RecordPut<int32_t>(l, CEchLink::kNumEcheance, 1);
    std::strcpy(reinterpret_cast<char*>(l + CEchLink::kPrefixePiece), "001");
    ASSERT_GE(liens.Insert(), 0);
  }

  CImpressionJournalCaisse impression;
  QString texte = Imprimer(impression, CImpressionJournalCaisse::kApercu);
  ASSERT_TRUE(imprime);
  const QString reglements = QStringLiteral("Règlements d'échéances");
  for (const QString& attendu :
       {QStringLiteral("Règlements des tickets"), QStringLiteral("Rendu monnaie -2.50"),
        QStringLiteral("Total règlements des tickets 82.50"), QStringLiteral("Total règlements d'échéances 60.00"),
        QStringLiteral("Total des règlements 142.50"), QStringLiteral("Avoir 1 10.00"),
        QStringLiteral("Bon d'achat 1 5.00"), QStringLiteral("Rendu monnaie 1 -2.50"),
        QStringLiteral("Total ventilation 142.50")})
    EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << " not in: " << texte.toStdString();
  // In ticket order: the first ticket's payments, its change, then the card.
  auto positions = Positions(texte, {QStringLiteral("Especes 30.00"), QStringLiteral("Rendu monnaie -2.50"),
                                     QStringLiteral("Carte bancaire 40.00"), reglements,
                                     QStringLiteral("Cheque 60.00")});
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()) && positions[0] >= 0) << texte.toStdString();
  // The cheque settles a due date: not among the ticket payments.
  EXPECT_EQ(texte.count(QStringLiteral("Cheque 60.00")), 1);

  texte = Imprimer(impression, CImpressionJournalCaisse::kApercu, true);
  ASSERT_TRUE(imprime);
  positions = Positions(texte, {QStringLiteral("Total Avoir 10.00"), QStringLiteral("Total Bon d'achat 5.00"),
                                QStringLiteral("Total Carte bancaire 40.00"), QStringLiteral("Total Especes 30.00"),
                                QStringLiteral("Total Rendu monnaie -2.50"),
                                QStringLiteral("Total règlements des tickets 82.50"), reglements,
                                QStringLiteral("Total Cheque 60.00"), QStringLiteral("Total des règlements 142.50")});
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()) && positions[0] >= 0) << texte.toStdString();
}

}  // namespace

}  // namespace c_impressions_caisse_test

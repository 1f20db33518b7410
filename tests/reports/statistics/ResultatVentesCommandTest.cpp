// The sales result's command: its right, its dialog, how its outcomes are
// said, and the printed page of the model that comes with the program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionPeriode.h"
#include "ui/controls/CDateEdit.h"
#include "reports/statistics/ResultatVentes.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/reports/ReportBench.h"
#include "tests/fixtures/FakeProgress.h"

namespace {

using report_bench::Dossier;

class ResultatVentesCommandTest : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_dossier.Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Caisse 1"}, {"NumCaisse", "001"}});
    m_dossier.Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Caisse 2"}, {"NumCaisse", "002"}});
    for (int32_t n = 1; n <= 2; ++n)
      m_dossier.Line(m_dossier.AddDocument(24, "001", n, m_jour, "", {{"TotalHTBrut", 10.0 * n}}), "A", n);
    m_dossier.Line(m_dossier.AddDocument(24, "002", 3, m_jour, "", {{"TotalHTBrut", 100.0}}), "A", 1);
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }
  // A dialog run that sets the period to the day (and `caisse` when not
  // negative), then ends with `commande`; what it saw of the registers.
  ExecuteurResultatVentes Executeur(int commande, int caisse = -1, IProgressDlg* progression = nullptr) {
    ExecuteurResultatVentes e;
    e.progression = progression;
    e.dialogue = [this, commande, caisse](CPrintResultatVentes& d) {
      d.show();
      QCoreApplication::processEvents();
      ++m_dialogues;
      d.GetPeriode()->GetStartEdit()->SetDate(m_jour);
      d.GetPeriode()->GetEndEdit()->SetDate(m_jour);
      d.ActivatePage(d.GetCaisses());
      m_preselection = d.GetCaisses()->GetCombo()->currentIndex();
      if (caisse >= 0) {
        d.GetCaisses()->GetCombo()->setCurrentIndex(caisse);
        d.GetCaisses()->OnSelEndOkCaisses();
      }
      d.ApplyOptions();
      m_caisse = static_cast<int>(static_cast<SResultatVentes*>(d.GetProvider())->m_resultat.Caisse);
      return commande;
    };
    return e;
  }
  const EDate m_jour{2026, 12, 31};
  int m_dialogues = 0;
  int m_preselection = -1;
  int m_caisse = -1;
};

TEST_F(ResultatVentesCommandTest, WithoutItsRightTheCommandSaysSoAndOpensNoDialog) {
  EWistral::SetCurrentUser("VENDEUR", {});
  EMessageRecorder messages;
  EXPECT_EQ(CommandeResultatVentes(nullptr, 0, Executeur(ID_REPORT_PREVIEW)), IssueResultatVentes::Refuse);
  EXPECT_EQ(m_dialogues, 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Texte(5805));
}

TEST_F(ResultatVentesCommandTest, ACancelledDialogComputesNothingAndSaysNothing) {
  EWistral::SetCurrentUser("VENDEUR", {kDroitResultatVentes});
  EMessageRecorder messages;
  FakeProgress progression;
  EXPECT_EQ(CommandeResultatVentes(nullptr, 0, Executeur(0, -1, &progression)), IssueResultatVentes::Annule);
  EXPECT_EQ(m_dialogues, 1);
  EXPECT_EQ(progression.Polls(), 0);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ResultatVentesCommandTest, ACancelInTheProgressSaysCancelledAndAnEmptyRangeNothingToPrint) {
  EWistral::SetCurrentUser("VENDEUR", {kDroitResultatVentes});
  EMessageRecorder messages;
  FakeProgress annuler(1);
  EXPECT_EQ(CommandeResultatVentes(nullptr, 0, Executeur(ID_REPORT_PREVIEW, 0, &annuler)), IssueResultatVentes::Annule);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Texte(26261));
  EXPECT_NE(Texte(26261), Texte(6104));
  messages.Clear();
  // A register without tickets in the period.
  m_dossier.Add("IDCaisse", {{"IDCaisse", 3}, {"Nom", "Caisse 3"}, {"NumCaisse", "003"}});
  FakeProgress jamais;
  EXPECT_EQ(CommandeResultatVentes(nullptr, 0, Executeur(ID_REPORT_PREVIEW, 3, &jamais)), IssueResultatVentes::Rien);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Texte(6104));
  EXPECT_EQ(ToQString(Texte(6104)), QStringLiteral("Il n'y a rien à imprimer"));
}

TEST_F(ResultatVentesCommandTest, TheRegisterProgramsOwnRegisterComesPreselected) {
  EWistral::SetCurrentUser("VENDEUR", {kDroitResultatVentes});
  EMessageRecorder messages;
  FakeProgress annuler(1);
  CommandeResultatVentes(nullptr, 2, Executeur(0, -1, &annuler));
  EXPECT_EQ(m_preselection, 2);
  EXPECT_EQ(m_caisse, 2);
  CommandeResultatVentes(nullptr, 0, Executeur(0, -1, &annuler));
  EXPECT_EQ(m_preselection, 0);
  EXPECT_EQ(m_caisse, 0);
}

TEST_F(ResultatVentesCommandTest, TheProgramsModelPrintsTheFiguresOfTheChosenRegister) {
  auto* provider = new SResultatVentes;
  provider->SetModelFamily(kFamilleResultatVentes);
  provider->m_resultat.Debut = m_jour;
  provider->m_resultat.Fin = m_jour;
  provider->m_resultat.Caisse = 1;
  FakeProgress jamais;
  ASSERT_EQ(provider->Calculer(&jamais), SResultatVentes::Issue::Imprimer);
  const QString text =
      report_bench::PlayProgramModel(provider, &ResultatVentesCbk, m_dir.filePath(QStringLiteral("resultat.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Résultat des ventes"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Du 31/12/2026 au 31/12/2026"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Caisse : Caisse 1"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Nombre de ventes 2"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Ventes TTC 30,00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Panier moyen 15,00"))) << text.toStdString();
}

}  // namespace

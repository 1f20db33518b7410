// The till activity commands: each one's right, its dialog's choices in
// the options block, how a cancel and an empty period are said, and the
// register program's own register preselected.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimeEdit>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionPeriodeHoraire.h"
#include "reports/statistics/CPrintActiviteTrancheHoraire.h"
#include "reports/statistics/SActiviteTrancheHoraire.h"
#include "reports/statistics/SActiviteVendeur.h"
#include "tests/fixtures/FakeProgress.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace {

class ActiviteCommandeTest : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_dossier.Add("IDCaisse", {{"IDCaisse", 1}, {"Nom", "Caisse 1"}, {"NumCaisse", "001"}});
    m_dossier.Add("IDCaisse", {{"IDCaisse", 2}, {"Nom", "Caisse 2"}, {"NumCaisse", "002"}});
    for (int32_t n = 1; n <= 2; ++n)
      m_dossier.Line(m_dossier.AddDocument(24, "001", n, m_jour, "", {{"TotalHTBrut", 10.0 * n}, {"HeureModif", 600}}), "A", 1);
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }
  // A dialog run that sets the period to `jour`, the hours to 9:45 and
  // 18:15, then ends with `commande`; what it saw.
  ExecuteurActivite Executeur(int commande, IProgressDlg* progression, const EDate& jour) {
    ExecuteurActivite e;
    e.progression = progression;
    e.dialogue = [this, commande, jour](CPrintDlg& d) {
      d.show();
      QCoreApplication::processEvents();
      ++m_dialogues;
      COptionPeriode* periode = nullptr;
      COptionCaisses* caisses = nullptr;
      if (auto* h = dynamic_cast<CPrintActiviteTrancheHoraire*>(&d)) {
        periode = h->GetPeriode();
        caisses = h->GetCaisses();
        h->GetPeriode()->GetOuverture()->setTime(QTime(9, 45));
        h->GetPeriode()->GetFermeture()->setTime(QTime(18, 15));
      } else if (auto* v = dynamic_cast<CPrintActiviteVendeur*>(&d)) {
        periode = v->GetPeriode();
        caisses = v->GetCaisses();
      }
      periode->GetStartEdit()->SetDate(jour);
      periode->GetEndEdit()->SetDate(jour);
      d.ActivatePage(caisses);
      m_preselection = caisses->GetCombo()->currentIndex();
      d.ApplyOptions();
      m_options = static_cast<SActiviteCaisse*>(d.GetProvider())->m_options;
      return commande;
    };
    return e;
  }
  IssueActivite Lancer(int quelle, uint16_t caisse, const ExecuteurActivite& e) {
    return quelle == kCommandeActiviteTrancheHoraire ? CommandeActiviteTrancheHoraire(nullptr, caisse, e)
                                                      : CommandeActiviteVendeur(nullptr, caisse, e);
  }
  const EDate m_jour{2026, 12, 31};
  int m_dialogues = 0;
  int m_preselection = -1;
  OptionsStatCA m_options{};
};

const int kCommandes[] = {kCommandeActiviteTrancheHoraire, kCommandeActiviteVendeur};

TEST_F(ActiviteCommandeTest, WithoutItsRightEachCommandSaysSoAndOpensNoDialog) {
  for (const int commande : kCommandes) {
    // The other command's right is not this one's.
    EWistral::SetCurrentUser("VENDEUR", {commande == kCommandes[0] ? kCommandes[1] : kCommandes[0]});
    EMessageRecorder messages;
    FakeProgress jamais;
    EXPECT_EQ(Lancer(commande, 0, Executeur(ID_REPORT_PREVIEW, &jamais, m_jour)), IssueActivite::Refuse);
    EXPECT_EQ(m_dialogues, 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Texte(5805));
  }
}

// A closed dialog computes nothing and says nothing; a cancel in the
// progress says cancelled; an empty period has nothing to print.
TEST_F(ActiviteCommandeTest, OutcomesAreSaidAsTheyAre) {
  for (const int commande : kCommandes) {
    EWistral::SetCurrentUser("VENDEUR", {commande});
    EMessageRecorder messages;
    FakeProgress progression;
    EXPECT_EQ(Lancer(commande, 0, Executeur(0, &progression, m_jour)), IssueActivite::Abandon);
    EXPECT_EQ(progression.Polls(), 0);
    EXPECT_TRUE(messages.Messages().empty());

    FakeProgress annuler(1);
    EXPECT_EQ(Lancer(commande, 0, Executeur(ID_REPORT_PREVIEW, &annuler, m_jour)), IssueActivite::Annule);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Texte(26261));
    messages.Clear();

    FakeProgress jamais;
    EXPECT_EQ(Lancer(commande, 0, Executeur(ID_REPORT_PREVIEW, &jamais, EDate(2026, 12, 30))), IssueActivite::Rien);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Texte(6104));
  }
}

// The hours typed go into the block as hours and minutes, the choices of
// the page with them; the register program's own register comes chosen.
TEST_F(ActiviteCommandeTest, TheDialogsChoicesReachTheOptionsBlock) {
  EWistral::SetCurrentUser("VENDEUR", {kCommandes[0], kCommandes[1]});
  EMessageRecorder messages;
  FakeProgress annuler(1);
  Lancer(kCommandeActiviteTrancheHoraire, 2, Executeur(0, &annuler, m_jour));
  EXPECT_EQ(m_preselection, 2);
  EXPECT_EQ(m_options.caisse, 2);
  EXPECT_EQ(m_options.debut, m_jour);
  EXPECT_EQ(m_options.ouverture.hours, 9);
  EXPECT_EQ(m_options.ouverture.minutes, 45);
  EXPECT_EQ(m_options.fermeture.hours, 18);
  EXPECT_EQ(m_options.fermeture.minutes, 15);
  EXPECT_EQ(m_options.ouverture.seconds, 0);
  EXPECT_TRUE(m_options.drapeaux[SActiviteTrancheHoraire::kParVendeur] || m_options.drapeaux[SActiviteTrancheHoraire::kRecapJour]);
  EXPECT_EQ(m_options.drapeaux[SActiviteTrancheHoraire::kFiltreVendeurs], 0);
  Lancer(kCommandeActiviteVendeur, 0, Executeur(0, &annuler, m_jour));
  EXPECT_EQ(m_preselection, 0);
  EXPECT_EQ(m_options.caisse, 0);
  EXPECT_EQ(m_options.ouverture.hours, 0);
}

}  // namespace

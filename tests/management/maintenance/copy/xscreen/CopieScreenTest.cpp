// The dossier-copy wizard on a real X server: each page fits the screen
// and shows its texts whole; a person walks it with clicks: the source
// taken by Next, sales invoices ticked, the subscriptions alone on the
// files page, "Sélectionner tout" twice, a purge box, Finish answered Yes.
// A source of another currency keeps the wizard on its first page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWizard>
#include <cstring>

#include "data/EAppServices.h"
#include "management/maintenance/copy/CCopieDossierRapport.h"
#include "management/maintenance/copy/CWizCopieDossier.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/maintenance/copy/CopieWizardDossier.h"

namespace {

using CopieCasesS = CopieCasesFichiers;

void CopieMesurer(QWidget* window) {
  e2e::Settle();
  const std::set<QString> identifiers =
      walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                  QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspector(window->screen()->availableGeometry(), &identifiers);
  for (const walk::Fault& fault : inspector.Inspect(window))
    ADD_FAILURE() << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
}

QCheckBox* CopieBox(CWizCopieDossier& w, unsigned id) {
  return w.GetActivePage()->findChild<QCheckBox*>(QString("ctl%1").arg(id));
}

// A click on the box itself, as a person aims at it (a box laid out
// wider than its text takes no click beyond it).
bool CopieCocher(QCheckBox* box) { return box && e2e::ClickAt(box, QPoint(8, box->height() / 2)); }

class CopieAtScreen : public copie_test::CopieWizardDossier {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    CopieWizardDossier::SetUp();
  }
  unsigned Page(CWizCopieDossier& w) { return w.GetActivePage()->GetTemplateId(); }
  // Clicks Next and waits for page `page`.
  void Suivant(CWizCopieDossier& w, unsigned page) {
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return Page(w) == page; }, 3000)) << page;
    CopieMesurer(&w);
  }
  QString size;
};

TEST_F(CopieAtScreen, APersonWalksTheCopyToFinish) {
  Societe();
  CWizCopieDossier wizard({m_source.c_str()}, m_path.c_str(), nullptr);
  accounting_screen::WhenShown<CWizCopieDossier>(size, [&](CWizCopieDossier& w) {
    EXPECT_EQ(Page(w), 4316u);
    Suivant(w, 4318u);
    ASSERT_TRUE(CopieCocher(CopieBox(w, 25739)));
    ASSERT_TRUE(e2e::WaitFor([&] { return !w.button(QWizard::CustomButton2)->isEnabled(); }, 3000));
    ASSERT_TRUE(CopieCocher(CopieBox(w, 25746)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.button(QWizard::CustomButton2)->isEnabled(); }, 3000));
    for (unsigned page : {4319u, 4320u, 4321u, 4384u, 4517u, 4449u, 4317u}) Suivant(w, page);
    EXPECT_FALSE(CopieBox(w, CopieCasesS::IdControle(CopieCasesS::caseClients))->isEnabled());
    ASSERT_TRUE(CopieCocher(CopieBox(w, CopieCasesS::IdControle(CopieCasesS::caseAbonnements))));
    ASSERT_TRUE(e2e::WaitFor([&] { return CopieBox(w, CopieCasesS::IdControle(CopieCasesS::caseAbonnements))->isChecked(); }, 3000));
    EXPECT_TRUE(CopieBox(w, CopieCasesS::IdControle(CopieCasesS::caseDepots))->isChecked());
    auto* tout = w.GetActivePage()->findChild<QPushButton*>(QStringLiteral("ctl25911"));
    ASSERT_TRUE(e2e::ClickAt(tout));
    ASSERT_TRUE(e2e::WaitFor([&] { return tout->text() == QStringLiteral("Désélectionner tout"); }, 3000));
    CopieMesurer(&w);
    ASSERT_TRUE(e2e::ClickAt(tout));
    ASSERT_TRUE(e2e::WaitFor([&] { return tout->text() == QStringLiteral("Sélectionner tout"); }, 3000));
    EXPECT_FALSE(CopieBox(w, CopieCasesS::IdControle(CopieCasesS::caseTextes))->isChecked());
    EXPECT_TRUE(CopieBox(w, CopieCasesS::IdControle(CopieCasesS::caseClients))->isChecked());
    ASSERT_TRUE(CopieCocher(CopieBox(w, CopieCasesS::IdControle(CopieCasesS::caseTextes))));
    Suivant(w, 4515u);
    ASSERT_TRUE(CopieCocher(CopieBox(w, 26350)));
    ASSERT_TRUE(e2e::WaitFor([&] { return wizard.m_options.Purge(purgeClients); }, 3000));
    m_messages.QueueAnswer(EAppServices::kTaskButtonYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  wizard.exec();
  EXPECT_TRUE(wizard.IsFinished());
  EXPECT_EQ(wizard.m_options[bFacturesCli], 1);
  EXPECT_EQ(wizard.m_options[bTextes], 1);
  EXPECT_EQ(wizard.m_options[bClients], 1);
  m_app->GetDicoLoader()->SetExclusive(false);
}

TEST_F(CopieAtScreen, ASourceOfAnotherCurrencyKeepsTheFirstPage) {
  Societe([](uint8_t* r) { std::strcpy(reinterpret_cast<char*>(r + dict::Societe::CodeDevise.offset), "JPY"); });
  CWizCopieDossier wizard({m_source.c_str()}, m_path.c_str(), nullptr);
  accounting_screen::WhenShown<CWizCopieDossier>(size, [&](CWizCopieDossier& w) {
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return !m_messages.Messages().empty(); }, 3000));
    EXPECT_EQ(Page(w), 4316u);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CancelButton)));
  });
  wizard.exec();
  EXPECT_FALSE(wizard.IsFinished());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_STREQ(m_messages.Messages()[0].content.GetString(),
               "La devise du dossier source est différente de celle du dossier en cours...");
}

// The report of a copy that moved every kind of record: it fits the
// screen, its last line is reached with the keyboard, OK closes it.
TEST_F(CopieAtScreen, TheLongestReportScrollsWithinTheScreen) {
  CopieDossierOptions compteurs;
  for (const CopieLigneRapport& ligne : CopieDossierOptions::LignesRapport()) compteurs[ligne.compteur] = 1234;
  CCopieDossierRapport rapport(compteurs.Rapport(Chaine("Saisons")), nullptr);
  accounting_screen::WhenShown<CCopieDossierRapport>(size, [&](CCopieDossierRapport& r) {
    CopieMesurer(&r);
    QPlainTextEdit* texte = r.GetTexte();
    ASSERT_TRUE(e2e::ClickAt(texte->viewport()));
    ASSERT_TRUE(e2e::WaitFor([&] { return texte->hasFocus(); }, 3000));
    ASSERT_TRUE(e2e::PressKeyFor(&r, Qt::Key_End, Qt::ControlModifier));
    // At the last line, which the text scrolled to.
    ASSERT_TRUE(e2e::WaitFor([&] { return texte->textCursor().atEnd(); }, 3000));
    EXPECT_TRUE(texte->viewport()->rect().contains(texte->cursorRect()));
    EXPECT_GT(texte->verticalScrollBar()->value(), 0);
    EXPECT_GT(texte->verticalScrollBar()->maximum(), 0);
    ASSERT_TRUE(e2e::ClickAt(r.findChild<QPushButton*>(QStringLiteral("ctl1"))));
  });
  EXPECT_EQ(rapport.exec(), QDialog::Accepted);
}

}  // namespace

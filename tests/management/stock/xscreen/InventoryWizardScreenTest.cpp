// The inventory preparation wizard on a real X server: each page it walks
// fits the screen and shows its texts whole; a person ticks "Inventorier :",
// a selection of article codes, types the range and finishes with the
// mouse and the keyboard, and the inventory of the articles typed opens;
// Escape on the range page leaves nothing written.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScreen>
#include <QWizard>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "management/stock/CWizInventaire.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "ui/controls/GEditCombo.h"

namespace inventory_wizard_screen_test {

void Article(const char* code) {
  CArticle articles;
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, code);
  RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
  ASSERT_GE(articles.Insert(), 0);
}

size_t Inventaires() {
  CPiece pieces;
  size_t n = 0;
  for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext())
    n += static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece] == TypePiece::kInventaire;
  return n;
}

// The page on show, measured as the walk measures windows.
void Mesurer(CWizInventaire& w) {
  e2e::Settle();
  const std::set<QString> identifiers =
      walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                  QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspector(w.screen()->availableGeometry(), &identifiers);
  for (const walk::Fault& fault : inspector.Inspect(&w))
    ADD_FAILURE() << w.GetActivePage()->GetTemplateId() << " " << walk::CheckName(fault.check) << ": "
                  << fault.detail.toStdString();
}

template <class W>
W* Controle(QWidget* page, int id) {
  return page->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

// A box or a radio button clicked on its mark, as a person does (the
// widget is wider than its text).
bool Cocher(QWidget* page, int id) {
  auto* bouton = Controle<QAbstractButton>(page, id);
  return bouton && e2e::ClickAt(bouton, QPoint(8, bouton->height() / 2));
}

// "Inventorier :", "ou une Sélection :" and "d'Articles" ticked, then Next:
// whether the page of article codes shows.
bool VersLesCodes(CWizInventaire& w) {
  QWidget* premiere = w.GetActivePage();
  for (const int id : {CWizInventaire1::IDC_INVENTORIER, CWizInventaire1::IDC_SELECTION, CWizInventaire1::IDC_ARTICLES})
    if (!Cocher(premiere, id)) return false;
  EXPECT_TRUE(Controle<QAbstractButton>(premiere, CWizInventaire1::IDC_ARTICLES)->isChecked());
  return e2e::ClickAt(w.button(QWizard::CustomButton2)) &&
         e2e::WaitFor([&] { return w.GetActivePage()->GetTemplateId() == 4340; }, 3000);
}

TEST(InventoryWizardAtScreen, ARangeOfArticlesIsPreparedByClicksAndKeysAndEscapeLeavesNothing) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  dossier.App().SetCurrentDepot("1");
  for (const char* code : {"A1", "B1", "B2", "C1"}) Article(code);

  // Escape on the range page: the wizard goes, nothing written.
  accounting_screen::WhenShown<CWizInventaire>(size, [&](CWizInventaire& w) {
    ASSERT_TRUE(VersLesCodes(w));
    Mesurer(w);
    e2e::PressKey(Qt::Key_Escape);
  });
  std::vector<PieceIdentite> ouverts;
  PreparerInventaire(nullptr, false, [&ouverts](const PieceIdentite& id) { ouverts.push_back(id); });
  EXPECT_TRUE(ouverts.empty());
  EXPECT_EQ(Inventaires(), 0u);

  // B1 to B2, typed, then Next, Finish and Yes.
  accounting_screen::WhenShown<CWizInventaire>(size, [&](CWizInventaire& w) {
    ASSERT_TRUE(VersLesCodes(w));
    auto* bornes = dynamic_cast<CWizInventaireBornes*>(w.GetActivePage());
    ASSERT_TRUE(bornes);
    for (auto [combo, code] : {std::pair{bornes->GetFrom(), "B1"}, {bornes->GetTo(), "B2"}}) {
      ASSERT_TRUE(e2e::ClickAt(combo));
      e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
      e2e::TypeKeys(QString::fromLatin1(code));
      e2e::PressKey(Qt::Key_Tab);
    }
    e2e::Settle();
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton2)));
    ASSERT_TRUE(e2e::WaitFor([&] { return w.GetActivePage()->GetTemplateId() == CWizInventaire2::IDD; }, 3000));
    Mesurer(w);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(w.button(QWizard::CustomButton3)));
  });
  PreparerInventaire(nullptr, false, [&ouverts](const PieceIdentite& id) { ouverts.push_back(id); });
  ASSERT_EQ(ouverts.size(), 1u);
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(ouverts[0].type, ouverts[0].prefixe, ouverts[0].numero), 0);
  pieces.SetKeyRangeLignes();
  std::vector<std::string> codes;
  for (long p = pieces.GetLignes()->GetFirst(CLigne::kCleLigne); p >= 0; p = pieces.GetLignes()->GetNext())
    codes.emplace_back(reinterpret_cast<const char*>(static_cast<uint8_t*>(pieces.GetLignes()->GetBuffer()) +
                                                     CLigne::kCodeArticle));
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"B1", "B2"}));
}

}  // namespace inventory_wizard_screen_test

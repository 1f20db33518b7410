// The combination tree record window offscreen: an empty code and an empty
// tree are refused before anything is written; a saved tree keeps its
// combinations, levels, axis order and display mode, shows them again when
// reopened, and its code can no longer be changed; the window never offers
// the record's deletion.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/wistral/EWistral.h"
#include "management/variants/CArbreView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/ui/VariantRecords.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/gammes/GGammeDataTreeCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace arbre_view_test {

namespace {

namespace AR = dict::ArbreRepartition;

std::unique_ptr<GDataTable> NewTable(uint32_t id) { return std::make_unique<GDataTable>(static_cast<int>(id)); }

long Compter(uint32_t table) {
  GDataTable t(static_cast<int>(table));
  long n = 0;
  for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) ++n;
  return n;
}

class ArbreView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    auto* s = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
    RecordPut<int16_t>(s, CSociete::kNbGammes, 2);
    RecordPut<int16_t>(s, CSociete::kLgGamme, 1);
    RecordPut<int16_t>(s, CSociete::kLgGamme + 2, 1);
    for (const auto& [table, code, libelle] :
         {std::tuple{dict::Gamme1::kTableId, "R", "Rouge"}, std::tuple{dict::Gamme1::kTableId, "B", "Bleu"},
          std::tuple{dict::Gamme2::kTableId, "M", "Moyen"}, std::tuple{dict::Gamme2::kTableId, "L", "Large"}})
      ASSERT_GE(variant_records::AddValue(static_cast<int>(table), code, libelle), 0);
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  CArbreView* Ouvrir(long position) {
    CFichiersDoc* document = m_template.OpenFiche(AR::kTableId, [] { return new CArbreView; }, position);
    return document ? document->FindView<CArbreView>() : nullptr;
  }
  // The combinations "<colour><size>" added under the root.
  static void Ajouter(GGammeDataTreeCtrl& arbre, std::initializer_list<const char*> combinaisons) {
    SValeursGammesMap valeurs;
    for (unsigned axe = 1; axe <= 2; ++axe) valeurs[axe].axe = axe;
    for (const char* c : combinaisons)
      for (unsigned axe = 1; axe <= 2; ++axe)
        valeurs[axe].valeurs.push_back(std::make_unique<EDataExplorerValue>(Chaine(std::string(1, c[axe - 1]).c_str()), Chaine()));
    ASSERT_TRUE(arbre.CreateCombinations(valeurs));
  }
  static void Texte(CArbreView& vue, const DFieldLayout& champ, const char* texte) {
    RecordPutText(vue.GetBuffer(), champ.offset, champ.width, texte);
    vue.SetModified(true);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseViewTralon; }};
};

TEST_F(ArbreView, AnEmptyCodeOrAnEmptyTreeIsRefusedAndNothingIsWritten) {
  CArbreView* vue = Ouvrir(-1);
  ASSERT_NE(vue, nullptr);
  Ajouter(*vue->GetArbre(), {"RM"});
  Texte(*vue, AR::Libelle, "Été");
  EMessageRecorder messages;
  EXPECT_FALSE(vue->Save());
  ASSERT_EQ(messages.Messages().size(), 1u);
  Chaine attendu;
  attendu.LoadString(CArbreView::kCodeVide);
  EXPECT_EQ(messages.Messages()[0].content, attendu);
  EXPECT_EQ(Compter(AR::kTableId), 0);
  EXPECT_EQ(Compter(dict::CombiGammes::kTableId), 0);

  m_template.CloseAllDocuments(true);
  vue = Ouvrir(-1);
  ASSERT_NE(vue, nullptr);
  Texte(*vue, AR::Code, "ETE");
  messages.Clear();
  EXPECT_FALSE(vue->Save());
  ASSERT_EQ(messages.Messages().size(), 1u);
  attendu.LoadString(CArbreView::kArbreVide);
  EXPECT_EQ(messages.Messages()[0].content, attendu);
  EXPECT_EQ(Compter(AR::kTableId), 0);
  QAction supprimer;
  vue->OnUpdateDelete(&supprimer);
  EXPECT_FALSE(supprimer.isEnabled());
}

// Combinations added before the code was typed belong to the tree saved;
// reopened, the tree shows its saved axis order and display mode, and the
// code is read-only.
TEST_F(ArbreView, ASavedTreeReopensWithItsOrderAndDisplay) {
  CArbreView* vue = Ouvrir(-1);
  ASSERT_NE(vue, nullptr);
  GGammeDataTreeCtrl* arbre = vue->GetArbre();
  Ajouter(*arbre, {"RM", "RL", "BM"});
  Texte(*vue, AR::Code, "ETE");
  Texte(*vue, AR::Libelle, "Été");
  arbre->SetAxisOrder("2;1", true);
  ASSERT_TRUE(arbre->OnCommand(GGammeDataTreeCtrl::ID_VIEW_SHOW_CODES));
  ASSERT_TRUE(vue->Save());
  EXPECT_EQ(Compter(AR::kTableId), 1);
  GDataTable combis(static_cast<int>(dict::CombiGammes::kTableId));
  long n = 0;
  for (long p = combis.GetFirst(0); p >= 0; p = combis.GetNext(), ++n)
    EXPECT_STREQ(static_cast<const char*>(combis.GetBuffer()), "ETE");
  EXPECT_EQ(n, 3);

  GDataTable arbres(static_cast<int>(AR::kTableId));
  const long position = arbres.GetFirst(0);
  ASSERT_GE(position, 0);
  const auto* r = static_cast<const uint8_t*>(arbres.GetBuffer());
  EXPECT_STREQ(reinterpret_cast<const char*>(r + AR::CdeGamme.offset), "2;1");
  EXPECT_EQ(RecordGet<int32_t>(r, AR::ModeAffichage.offset), 0);
  m_template.CloseAllDocuments(true);

  vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  EXPECT_TRUE(vue->GetCodeEdit()->isReadOnly());
  EXPECT_FALSE(vue->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CArbreView::IDC_LABEL_CODE))->isEnabled());
  arbre = vue->GetArbre();
  EXPECT_EQ(arbre->GetAxisOrderString(), Chaine("2;1"));
  EXPECT_EQ(arbre->GetDisplay(), 0);
  EXPECT_EQ(arbre->GetCursorCache()->Rows().size(), 3u);
  EXPECT_FALSE(vue->IsModified());
}

}  // namespace

}  // namespace arbre_view_test

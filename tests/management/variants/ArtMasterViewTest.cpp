// The generic article record window offscreen: the pages the dossier and
// the record call for, the web box carried to every variant row, the
// refusal of an empty code that leaves nothing behind, the marks that a
// change sets and Escape forgets, and the carrying of the changes to the
// variants after a save (the family alone without asking, nothing asked
// without combinations, a failure that keeps the marks for the next save).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTabBar>
#include <QTextEdit>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Societe.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/wistral/EWistral.h"
#include "management/referenceviews/CArtImage.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterPages.h"
#include "management/variants/CArtMasterStat.h"
#include "management/variants/CArtMasterView.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/variants/GenericArticles.h"
#include "tests/ui/VariantRecords.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace art_master_view_test {

namespace {

using M = MarquesArtMaster;
using F = CArtMasterFiche;
namespace AM = dict::ArtMaster;

std::unique_ptr<GDataTable> NouvelleTable(uint32_t id) {
  if (id == dict::ArtMaster::kTableId) return std::make_unique<CArtMaster>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

long Compter(int table) {
  GDataTable t(table);
  long n = 0;
  for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) ++n;
  return n;
}

class ArtMasterView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_racine.data()));
    m_reglages = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_racine + "/settings").c_str());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    for (const auto& [table, code, libelle] :
         {std::tuple{dict::Gamme1::kTableId, "R", "Rouge"}, std::tuple{dict::Gamme1::kTableId, "B", "Bleu"},
          std::tuple{dict::Gamme2::kTableId, "M", "Moyen"}, std::tuple{dict::Gamme2::kTableId, "L", "Large"}})
      ASSERT_GE(variant_records::AddValue(static_cast<int>(table), code, libelle), 0);
    m_zone.resize(1000, 700);
    m_zone.show();
  }
  void TearDown() override {
    m_modele.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
    m_reglages.reset();
    std::filesystem::remove_all(m_racine);
  }
  uint8_t* Societe() { return static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()); }
  // "TEE" stored (order `ordre`, with or without its three variants).
  long Generique(const char* ordre = "", bool variantes = true) { return ::Generique(Societe(), ordre, variantes); }
  CArtMasterView* Ouvrir(long position) {
    CFichiersDoc* document = m_modele.OpenFiche(AM::kTableId, [this] {
      auto* vue = new CArtMasterView;
      vue->SetDialogue([this](M& marques) {
        ++m_dialogues;
        return m_dialogue ? m_dialogue(marques) : true;
      });
      return vue;
    }, position);
    return document ? document->FindView<CArtMasterView>() : nullptr;
  }
  static void Texte(CArtMasterView& vue, const DFieldLayout& champ, const char* texte) {
    RecordPutText(vue.GetBuffer(), champ.offset, champ.width, texte);
    vue.SetModified(true);
  }
  static std::string Champ(const char* couleur, const char* taille, int offset) {
    CArticle articles;
    const std::vector<char> cle = [&] {
      std::vector<char> k(CArticle::kCodeArtSize, 0);
      std::strncpy(k.data(), CodeVariante(couleur, taille).c_str(), k.size() - 1);
      return k;
    }();
    if (articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize) < 0) return "<none>";
    return reinterpret_cast<const char*>(static_cast<const uint8_t*>(articles.GetBuffer()) + offset);
  }
  static std::string Image(int kind, const std::string& code) { return ImageStockee(kind, code); }
  static void EcrireImage(int kind, const std::string& code, const char* octets) { EcrireImageStockee(kind, code, octets); }
  // No two articles may hold designations alike on their first `octets`
  // bytes (the index "essai_refus", dropped by the test).
  bool RefuserDesignationsPareilles(int octets) {
    const std::string table = CArticle().GetRubric()->GetName().GetString();
    const std::string debut = std::to_string(CArticle::kDesignation);
    const std::string n = std::to_string(octets);
    return m_dossier.Sql(DossiersOnServer()
                             ? "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substring(rec from " + debut + " + 1 for " + n + "))"
                             : "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " + debut + " + 1, " + n + "))");
  }
  // The generic article as stored.
  static std::vector<uint8_t> Stocke() {
    CArtMaster generiques;
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    if (generiques.GetEqual(0, cle, sizeof cle) < 0) return {};
    const auto* g = static_cast<const uint8_t*>(generiques.GetBuffer());
    return std::vector<uint8_t>(g, g + generiques.GetSizeBuffer());
  }

  DocumentsDossier m_dossier;
  std::string m_racine = (std::filesystem::temp_directory_path() / "art-master-view-XXXXXX").string();
  std::unique_ptr<ScopedEnv> m_reglages;
  bool m_qt = (EnsureQt(), true);
  QMdiArea m_zone;
  CFichiersDocTemplate m_modele{CFichiersDocTemplate::IDR_FICHES, &m_zone, &NouvelleTable, [] { return new CBrowseViewTralon; }};
  int m_dialogues = 0;
  CPropagationArtMaster::Dialogue m_dialogue;
};

// The pages follow the depots and the record: one depot, no reorder page
// and no depot tabs; a new record has its initial quantities; two depots,
// the reorder page and the tabs "Tous" and one per depot.
TEST_F(ArtMasterView, ThePagesFollowTheDepotsAndTheRecord) {
  const long position = Generique();
  EMessageRecorder ouverture;
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  for (const auto& m : ouverture.Messages()) ADD_FAILURE() << "opening says " << m.content.GetString();
  EXPECT_EQ(vue->GetPagesShown(), (std::vector<int>{F::pageStat, F::pageDesc, F::pageInfos, F::pageTarifs, F::pageComplements, F::pageWeb}));
  EXPECT_TRUE(vue->GetStatPage()->GetDepots()->isHidden());
  EXPECT_EQ(vue->GetReapproPage(), nullptr);
  EXPECT_TRUE(vue->GetCodeEdit()->isReadOnly()) << "the code of a stored generic article";
  QAction supprimer(nullptr);
  vue->OnUpdateDelete(&supprimer);
  EXPECT_FALSE(supprimer.isEnabled());
  m_modele.CloseAllDocuments(true);

  CArtMasterView* nouveau = Ouvrir(-1);
  ASSERT_NE(nouveau, nullptr);
  EXPECT_EQ(nouveau->GetPagesShown(), (std::vector<int>{F::pageStat, F::pageDesc, F::pageInfos, F::pageTarifs, F::pageComplements, F::pageWeb, F::pageQteInitiale}));
  EXPECT_FALSE(nouveau->GetCodeEdit()->isReadOnly());
  m_modele.CloseAllDocuments(true);

  ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
  CArtMasterView* deux = Ouvrir(position);
  ASSERT_NE(deux, nullptr);
  EXPECT_EQ(deux->GetPagesShown(), (std::vector<int>{F::pageStat, F::pageEtatStock, F::pageDesc, F::pageInfos, F::pageTarifs, F::pageComplements, F::pageWeb, F::pageReappro}));
  QTabBar* onglets = deux->GetStatPage()->GetDepots();
  EXPECT_FALSE(onglets->isHidden());
  ASSERT_EQ(onglets->count(), 3);
  EXPECT_EQ(onglets->tabText(0), QStringLiteral("Tous"));
}

// Ticking the web box shows the web pages and sets "bWeb" on every variant
// row, stored with the variants at the save; unticking hides them again.
TEST_F(ArtMasterView, TheWebBoxReachesEveryVariantAndShowsTheWebPages) {
  CArtMasterView* vue = Ouvrir(Generique());
  ASSERT_NE(vue, nullptr);
  vue->GetSheet()->setCurrentWidget(vue->GetWebPage());
  vue->GetWebPage()->GetWeb()->click();
  EXPECT_EQ(vue->GetBuffer()[AM::Web.offset], 1);
  EXPECT_EQ(vue->GetPagesShown(),
            (std::vector<int>{F::pageStat, F::pageDesc, F::pageInfos, F::pageTarifs, F::pageComplements, F::pageWeb, F::pageWebPrincipal, F::pageWebInfos}));
  EDataExplorerCursorCache& cache = *vue->GetArbre()->GetCursorCache();
  ASSERT_EQ(cache.Rows().size(), 3u);
  for (const auto& row : cache.Rows()) EXPECT_EQ(row.record[dict::Article::bWeb.offset], 1);
  EXPECT_TRUE(vue->IsModified());
  ASSERT_TRUE(vue->Save());
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EXPECT_EQ(Champ(c, t, dict::Article::bWeb.offset), "\x01");
  EXPECT_EQ(Stocke()[AM::Web.offset], 1);

  vue->GetWebPage()->GetWeb()->click();
  EXPECT_EQ(vue->GetPagesShown(), (std::vector<int>{F::pageStat, F::pageDesc, F::pageInfos, F::pageTarifs, F::pageComplements, F::pageWeb}));
  for (const auto& row : cache.Rows()) EXPECT_EQ(row.record[dict::Article::bWeb.offset], 0);
}

// An empty code: 5652, no record, no transaction left open; the code typed,
// the second save works, the initial-quantity page goes and does not come
// back when the generic article is opened again.
TEST_F(ArtMasterView, AnEmptyCodeIsRefusedAndTheSecondSaveStoresANewGenericArticle) {
  Generique("", false);
  CArtMasterView* vue = Ouvrir(-1);
  ASSERT_NE(vue, nullptr);
  Texte(*vue, AM::Designation, "Pantalon");
  const long avant = Compter(CArtMaster::kTableId);
  {
    EMessageRecorder messages;
    EXPECT_FALSE(vue->Save());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Chaine("Vous devez saisir un code..."));
  }
  EXPECT_EQ(Compter(CArtMaster::kTableId), avant);
  EXPECT_FALSE(vue->GetTable()->IsInTransaction());
  EXPECT_TRUE(vue->IsModified());

  Texte(*vue, AM::CodeArtMaster, "PAN");
  EMessageRecorder messages;
  ASSERT_TRUE(vue->Save());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_FALSE(vue->GetTable()->IsInTransaction());
  EXPECT_EQ(Compter(CArtMaster::kTableId), avant + 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(vue->GetBuffer()), "PAN0000");
  EXPECT_EQ(vue->GetPagesShown(), (std::vector<int>{F::pageStat, F::pageDesc, F::pageInfos, F::pageTarifs, F::pageComplements, F::pageWeb}));
  const long position = vue->GetPosition();
  m_modele.CloseAllDocuments(true);
  CArtMasterView* encore = Ouvrir(position);
  ASSERT_NE(encore, nullptr);
  EXPECT_EQ(encore->GetPagesShown(), (std::vector<int>{F::pageStat, F::pageDesc, F::pageInfos, F::pageTarifs, F::pageComplements, F::pageWeb}));
  m_modele.CloseAllDocuments(true);

  // With the dossier's automatic codes, an empty code takes the next one
  // made from the designation.
  Societe()[dict::Societe::GeneriquesCodeAuto.offset] = 1;
  CArtMasterView* automatique = Ouvrir(-1);
  ASSERT_NE(automatique, nullptr);
  EXPECT_TRUE(automatique->GetCodeEdit()->isReadOnly());
  Texte(*automatique, AM::Designation, "Pantalon");
  ASSERT_TRUE(automatique->Save());
  EXPECT_STREQ(reinterpret_cast<const char*>(automatique->GetBuffer()), "PAN0001");
}

// A new generic article with two combinations: its record and its variants
// under the stored code; a row that cannot be saved (an unknown supplier)
// takes the record back too, the window still new and modified, and the
// save goes through once the row is mended.
TEST_F(ArtMasterView, ANewGenericArticleIsStoredWithItsVariantsOrNotAtAll) {
  Generique("", false);
  CArtMasterView* vue = Ouvrir(-1);
  ASSERT_NE(vue, nullptr);
  Texte(*vue, AM::CodeArtMaster, "PAN");
  Texte(*vue, AM::Designation, "Pantalon");
  SValeursGammesMap valeurs;
  for (unsigned axe = 1; axe <= 2; ++axe) valeurs[axe].axe = axe;
  for (const char* c : {"RM", "BL"})
    for (unsigned axe = 1; axe <= 2; ++axe)
      valeurs[axe].valeurs.push_back(std::make_unique<EDataExplorerValue>(Chaine(std::string(1, c[axe - 1]).c_str()), Chaine()));
  ASSERT_TRUE(vue->GetArbre()->CreateCombinations(valeurs));
  EDataExplorerCursorCache& cache = *vue->GetArbre()->GetCursorCache();
  ASSERT_EQ(cache.Rows().size(), 2u);
  // The first row names a supplier the dossier does not know.
  std::vector<uint8_t> copie = cache.Rows()[0].record;
  EFieldSet ligne;
  ligne.Attach(cache.GetRowRubric(), copie.data(), static_cast<int>(copie.size()));
  EField fournisseur = ligne["ArtFournCodeFourn"];
  ASSERT_TRUE(fournisseur.IsBound());
  std::memcpy(fournisseur.GetData(), "F99", 4);
  ASSERT_EQ(cache.Update(ligne), EDataExplorerCursor::statusOK);
  const long generiques = Compter(CArtMaster::kTableId), articles = Compter(CArticle::kTableId);
  {
    EMessageRecorder messages;
    EXPECT_FALSE(vue->Save());
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages()[0].content.Find("Code Fournisseur incorrect"), 0);
  }
  EXPECT_EQ(Compter(CArtMaster::kTableId), generiques);
  EXPECT_EQ(Compter(CArticle::kTableId), articles);
  EXPECT_FALSE(vue->GetTable()->IsInTransaction());
  EXPECT_EQ(vue->GetPosition(), -1);
  EXPECT_TRUE(vue->IsModified());
  EXPECT_EQ(cache.Rows().size(), 2u) << "the rows are still pending";

  copie = cache.Rows()[0].record;
  ligne.Attach(cache.GetRowRubric(), copie.data(), static_cast<int>(copie.size()));
  std::memset(ligne["ArtFournCodeFourn"].GetData(), 0, 4);
  ASSERT_EQ(cache.Update(ligne), EDataExplorerCursor::statusOK);
  ASSERT_TRUE(vue->Save());
  EXPECT_EQ(Compter(CArtMaster::kTableId), generiques + 1);
  EXPECT_EQ(Compter(CArticle::kTableId), articles + 2);
  CArticle variantes;
  char cle[CArticle::kCodeArtSize] = "PAN0000RM";
  ASSERT_GE(variantes.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_STREQ(static_cast<const char*>(variantes.GetBuffer()) + CArticle::kCodeArtMaster, "PAN0000");
}

// Only the order of the axis levels changed: the designation mark, and
// every variant's designation rebuilt in the new order after the dialog.
TEST_F(ArtMasterView, AnAxisOrderChangedAloneRebuildsTheVariantDesignations) {
  CArtMasterView* vue = Ouvrir(Generique("1;2"));
  ASSERT_NE(vue, nullptr);
  vue->GetArbre()->SetAxisOrder("2;1", false);
  vue->SetModified(true);
  ASSERT_TRUE(vue->Save());
  EXPECT_EQ(m_dialogues, 1);
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), "Tee-shirt (Moyen - Rouge)");
  EXPECT_EQ(Champ("B", "M", CArticle::kDesignation), "Tee-shirt (Moyen - Bleu)");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Stocke().data() + AM::OrdreGammes.offset)), "2;1");
  EXPECT_TRUE(vue->GetFiche()->Marques().Aucune()) << "cleared after the copy";
}

// The marks a change sets, only for a stored generic article with
// combinations; Escape (the restore) forgets them all.
TEST_F(ArtMasterView, ChangesSetTheirMarksAndEscapeForgetsThem) {
  CArtMasterView* vue = Ouvrir(Generique());
  ASSERT_NE(vue, nullptr);
  Texte(*vue, AM::Designation, "Polo");
  vue->OnControlModified(CArtMasterView::IDC_DESIGNATION, 0);
  vue->OnControlModified(CArtMasterView::IDC_COLLECTION, 0);
  vue->GetSheet()->setCurrentWidget(vue->GetDescPage());
  vue->GetDescPage()->findChild<QTextEdit*>()->setPlainText("Coton");
  const M& marques = vue->GetFiche()->Marques();
  EXPECT_TRUE(marques[M::designation] && marques[M::collection] && marques[M::description]);
  EXPECT_FALSE(marques[M::localisation]);
  vue->RestoreFiche();
  EXPECT_TRUE(marques.Aucune());
  EXPECT_FALSE(vue->IsModified());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(vue->GetBuffer() + AM::Designation.offset)), "Tee-shirt");
  m_modele.CloseAllDocuments(true);

  // Without combinations nothing is marked and nothing is asked.
  Generique("", false);
  CArtMasterView* seul = nullptr;
  {
    CArtMaster generiques;
    generiques.InitBuffer();
    auto* g = static_cast<uint8_t*>(generiques.GetBuffer());
    RecordPutText(g, CArtMaster::kCode, CArtMaster::kCodeSize, "SEUL");
    RecordPutText(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Seul");
    seul = Ouvrir(generiques.Insert());
  }
  ASSERT_NE(seul, nullptr);
  Texte(*seul, AM::Designation, "Seul changé");
  seul->OnControlModified(CArtMasterView::IDC_DESIGNATION, 0);
  EXPECT_TRUE(seul->GetFiche()->Marques().Aucune());
  {
    EMessageRecorder messages;
    const bool ok = seul->Save();
    for (const auto& m : messages.Messages()) ADD_FAILURE() << m.content.GetString();
    ASSERT_TRUE(ok);
  }
  EXPECT_EQ(m_dialogues, 0);
}

// The family changed alone and its settings declined: its code copied to
// every variant at the save, without the dialog.
TEST_F(ArtMasterView, AFamilyDeclinedIsCopiedAloneAtTheSave) {
  {
    CFamille familles;
    familles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(familles.GetBuffer()), CFamille::kCode, CFamille::kCodeSize, "F1");
    ASSERT_GE(familles.Insert(), 0);
  }
  CArtMasterView* vue = Ouvrir(Generique());
  ASSERT_NE(vue, nullptr);
  Texte(*vue, AM::CodeFam, "F1");
  {
    EMessageRecorder messages;
    messages.QueueAnswer(7);  // "Non"
    vue->ApplyFamilyToVariants();
    ASSERT_EQ(messages.Messages().size(), 1u);
  }
  EXPECT_EQ(vue->GetFiche()->Marques()[M::famille], 1);
  ASSERT_TRUE(vue->Save());
  EXPECT_EQ(m_dialogues, 0);
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EXPECT_EQ(Champ(c, t, CArticle::kCodeFam), "F1");
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), "Tee RM");
}

// The family's settings accepted: its default location becomes the
// generic article's (marked for the variants), every variant row takes the
// family at once, pending until the save.
TEST_F(ArtMasterView, AFamilyAcceptedGivesItsLocationAndRepricesEveryRow) {
  {
    CFamille familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, "F2");
    RecordPutText(f, dict::Famille::CodeClassement.offset, dict::Famille::CodeClassement.width, "RAYON");
    ASSERT_GE(familles.Insert(), 0);
  }
  CArtMasterView* vue = Ouvrir(Generique());
  ASSERT_NE(vue, nullptr);
  Texte(*vue, AM::CodeFam, "F2");
  {
    EMessageRecorder messages;
    messages.QueueAnswer(6);  // "Oui"
    vue->ApplyFamilyToVariants();
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(vue->GetBuffer() + AM::CodeLieu.offset)), "RAYON");
  const M& marques = vue->GetFiche()->Marques();
  EXPECT_EQ(marques[M::localisation], 1);
  EXPECT_EQ(marques[M::famille], 0);
  for (const auto& row : vue->GetArbre()->GetCursorCache()->Rows())
    EXPECT_STREQ(reinterpret_cast<const char*>(row.record.data() + CArticle::kCodeFam), "F2");
  EXPECT_EQ(Champ("R", "M", CArticle::kCodeFam), "") << "nothing stored before the save";
  ASSERT_TRUE(vue->Save());
  EXPECT_EQ(m_dialogues, 1) << "the location mark asks";
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}}) {
    EXPECT_EQ(Champ(c, t, CArticle::kCodeFam), "F2");
    EXPECT_EQ(Champ(c, t, CArticle::kCodeClassement), "RAYON");
  }
}

// The generic picture removed on the Infos page, "&Image" confirmed: every
// variant's picture goes; "&Désignation" unticked keeps the designations.
TEST_F(ArtMasterView, ThePictureRemovedGoesFromEveryVariantTheUntickedDesignationStays) {
  const long position = Generique();
  EcrireImage(CImages::imageGenerique, "TEE0000", "IMAGE-G");
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EcrireImage(CImages::imageArticle, CodeVariante(c, t), "IMAGE-V");
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  vue->GetSheet()->setCurrentWidget(vue->GetInfosPage());
  ASSERT_TRUE(vue->GetInfosPage()->GetImage()->HasBitmap() || !Image(CImages::imageGenerique, "TEE0000").empty());
  vue->GetInfosPage()->GetImage()->OnSupprimer();
  Texte(*vue, AM::Designation, "Polo");
  vue->OnControlModified(CArtMasterView::IDC_DESIGNATION, 0);
  m_dialogue = [](M& marques) {
    EXPECT_TRUE(marques[M::image]);
    EXPECT_FALSE(marques[M::vignette]);
    marques[M::designation] = 0;
    return true;
  };
  ASSERT_TRUE(vue->Save());
  EXPECT_EQ(m_dialogues, 1);
  EXPECT_EQ(Image(CImages::imageGenerique, "TEE0000"), "");
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}}) {
    EXPECT_EQ(Image(CImages::imageArticle, CodeVariante(c, t)), "");
    EXPECT_EQ(Champ(c, t, CArticle::kDesignation), std::string("Tee ") + c + t);
  }
}

// A variant that cannot be updated during the copy: every variant as it
// was, the generic article saved, the marks kept, and the next save offers
// the copy again.
TEST_F(ArtMasterView, ACopyThatFailsKeepsTheMarksForTheNextSave) {
  CArtMasterView* vue = Ouvrir(Generique());
  ASSERT_NE(vue, nullptr);
  // Two designations alike on their first bytes cannot both be stored.
  ASSERT_TRUE(RefuserDesignationsPareilles(10));
  Texte(*vue, AM::Designation, "Polo");
  vue->OnControlModified(CArtMasterView::IDC_DESIGNATION, 0);
  {
    EMessageRecorder messages;
    EXPECT_TRUE(vue->Save()) << "the generic article itself is stored";
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content.Find("La Mise à jour a échoué"), 0);
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Stocke().data() + AM::Designation.offset)), "Polo");
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EXPECT_EQ(Champ(c, t, CArticle::kDesignation), std::string("Tee ") + c + t);
  EXPECT_EQ(vue->GetFiche()->Marques()[M::designation], 1);
  ASSERT_TRUE(m_dossier.Sql("DROP INDEX essai_refus"));

  vue->SetModified(true);
  ASSERT_TRUE(vue->Save());
  EXPECT_EQ(m_dialogues, 2);
  EXPECT_EQ(Champ("R", "M", CArticle::kDesignation), "Polo (Rouge - Moyen)");
  EXPECT_TRUE(vue->GetFiche()->Marques().Aucune());
}

// The copy refused at the third variant it reaches: the first two taken
// back with it, the marks kept.
TEST_F(ArtMasterView, ACopyRefusedAtTheThirdVariantTakesBackTheFirstTwo) {
  CArtMasterView* vue = Ouvrir(Generique());
  ASSERT_NE(vue, nullptr);
  // The variants in the order the copy walks them.
  std::vector<std::string> ordre;
  {
    CArticle articles;
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    articles.SetKeyRange(CArtMaster::kCleVariantes, cle, sizeof cle, cle, sizeof cle);
    for (long p = articles.GetFirst(CArtMaster::kCleVariantes); p >= 0; p = articles.GetNext())
      ordre.push_back(reinterpret_cast<const char*>(static_cast<const uint8_t*>(articles.GetBuffer()) + CArticle::kCodeArt));
  }
  ASSERT_EQ(ordre.size(), 3u);
  const std::map<std::string, std::string> designations{{CodeVariante("R", "M"), "Polo (Rouge - Moyen)"},
                                                        {CodeVariante("R", "L"), "Polo (Rouge - Large)"},
                                                        {CodeVariante("B", "M"), "Polo (Bleu - Moyen)"}};
  // Another article holds the third one's designation; the first 15 bytes
  // of a designation may not be held twice.
  AjouterArticle("POLO", CArticle::statutActif, CArticle::typeSimple, 0, [&](uint8_t* a) {
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, designations.at(ordre[2]).c_str());
  });
  ASSERT_TRUE(RefuserDesignationsPareilles(15));
  Texte(*vue, AM::Designation, "Polo");
  vue->OnControlModified(CArtMasterView::IDC_DESIGNATION, 0);
  {
    EMessageRecorder messages;
    EXPECT_TRUE(vue->Save());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].content.Find(ordre[2].c_str()), -1) << messages.Messages()[0].content.GetString();
  }
  for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
    EXPECT_EQ(Champ(c, t, CArticle::kDesignation), std::string("Tee ") + c + t);
  EXPECT_EQ(vue->GetFiche()->Marques()[M::designation], 1);
  ASSERT_TRUE(m_dossier.Sql("DROP INDEX essai_refus"));
}

}  // namespace

}  // namespace art_master_view_test

// The sales screen's button pads (department, family, article) and its
// banner, on the test dossier of register 7: the grid they build, their
// paging, what a touch does, the customised screen and the banner's
// picture and its storage.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CFamille.h"
#include "dict/Famille.h"
#include "dict/Localisation.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/screen/pads/CBandeau.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/screen/pads/CButtonFormFamille.h"
#include "register/screen/pads/CButtonFormRayon.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CStaticBandeau.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "tests/register/screen/EcranVenteFixture.h"

namespace PadsTest {

namespace fs = std::filesystem;

// The variant choice and the other dialogs of a sale: only counted.
Chaine Nom(const char* format, int i) {
  Chaine nom;
  nom.Format(format, i);
  return nom;
}

class DialoguesEnregistres : public IDialoguesVente {
 public:
  bool SaisirPrixUnitaire(QWidget*, const Chaine&, double&) override { return false; }
  bool ChoisirGamme(QWidget*, CTicket&, const Chaine& code, bool) override {
    gammes.push_back(code);
    return false;
  }
  std::vector<SArticleLie> ChoisirArticlesLies(QWidget*, const Chaine&, const std::vector<SArticleLie>& l) override {
    return l;
  }
  bool SaisirMotDePasseVendeur(QWidget*, const Chaine&) override { return true; }
  bool ChoisirArticleFidelite(QWidget*, CTicket&, const uint8_t*, int) override { return false; }
  bool SaisirVendeur(QWidget*, CTicket&) override { return true; }
  std::vector<Chaine> gammes;
};

class Pads : public EcranVenteFixture::EcranVente {
 protected:
  void SetUp() override {
    EcranVente::SetUp();
    Dialogues(&dialogues);
  }
  static ERegKey Cle(const char* pane) { return screen_store::PaneKey(pane); }
  void EcranParametre(bool oui) {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.SetFlag(register_settings::kVentes, register_settings::kEcranParametre, oui));
    ASSERT_TRUE(w.Commit());
  }
  // An article of family `famille` (empty: none), its designation
  // `designation` (the code when empty).
  void Article(const char* code, const char* famille, const char* designation = "", const char* generique = "",
               uint8_t affichage = 0) {
    AjouterArticle(code, 10, [&](uint8_t* a) {
      RecordPutText(a, CArticle::kCodeFam, CArticle::kCodeFamSize, famille);
      if (*designation) RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, designation);
      RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, generique);
      a[dict::Article::AffichageEcranVente.offset] = affichage;
    });
  }
  void Famille(const char* code, const char* libelle, const char* rayon = "", uint8_t affichage = 0,
               bool heures = false) {
    Inserer(CFamille::kTableId, [&](uint8_t* f) {
      RecordPutText(f, dict::Famille::Code.offset, dict::Famille::Code.width, code);
      RecordPutText(f, dict::Famille::Libelle.offset, dict::Famille::Libelle.width, libelle);
      RecordPutText(f, dict::Famille::CodeRayon.offset, dict::Famille::CodeRayon.width, rayon);
      f[dict::Famille::AffichageEcranVente.offset] = affichage;
      f[dict::Famille::bQteEnHeures.offset] = heures;
    });
  }
  void Rayon(const char* code, const char* libelle) {
    Inserer(CLocalisation::kTableId, [&](uint8_t* r) {
      RecordPutText(r, dict::Localisation::Code.offset, dict::Localisation::Code.width, code);
      RecordPutText(r, dict::Localisation::Libelle.offset, dict::Localisation::Libelle.width, libelle);
    });
  }
  // The captions of the buttons shown, in button order.
  static std::vector<QString> Legendes(const CButtonForm& pad) {
    std::vector<QString> legendes;
    for (int i = 0; i < pad.GetNbBoutons(); ++i)
      if (!pad.GetBouton(i)->isHidden() && pad.GetBouton(i)->isEnabled()) legendes.push_back(pad.GetBouton(i)->text());
    return legendes;
  }
  static void Construire(CButtonForm& pad, int cx, int cy) {
    pad.CalculerDisposition(cx, cy);
    pad.CreerBoutons(true);
  }
  static void Toucher(CButtonForm& pad, int i) { QTest::mouseClick(pad.GetBouton(i), Qt::LeftButton); }
  static CXTCaptionCaisse* Caption(CButtonForm& pad) { return pad.GetPane()->GetCaption(); }
  static QString Titre(CButtonForm& pad) { return pad.GetPane()->windowTitle(); }

  DialoguesEnregistres dialogues;
};

// --- the grid and the paging --------------------------------------------------------

TEST_F(Pads, NarrowPanesTakeOneColumnOrNoneAndShowNothing) {
  for (int i = 1; i <= 12; ++i) Article(Nom("A%02d", i), "");
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  Construire(articles, 60, 200);
  EXPECT_EQ(articles.GetDisposition().colonnes, 1);
  EXPECT_EQ(articles.GetDisposition().largeur, 60);
  ASSERT_EQ(articles.GetNbBoutons(), 5);
  EXPECT_EQ(articles.GetBouton(0)->geometry().width(), 54);
  EXPECT_EQ(articles.GetBouton(0)->text(), QStringLiteral("A01"));
  EXPECT_TRUE(Caption(articles)->GetNextButton()->isEnabled());
  Construire(articles, 8, 200);
  EXPECT_EQ(articles.GetDisposition().colonnes, 0);
  EXPECT_EQ(articles.GetNbBoutons(), 0);
  EXPECT_TRUE(articles.findChildren<CHoverButtonEx*>().isEmpty());
  EXPECT_FALSE(Caption(articles)->GetPreviousButton()->isEnabled());
  EXPECT_FALSE(Caption(articles)->GetNextButton()->isEnabled());
}

TEST_F(Pads, AResizeToTheSameGridKeepsTheButtonsAndMovesThem) {
  for (int i = 1; i <= 5; ++i) Rayon(Nom("R%d", i), Nom("Rayon %d", i));
  for (int i = 1; i <= 3; ++i) Article(Nom("A%02d", i), "");
  CEcranVenteFrame* frame = Ouvrir();
  for (CButtonForm* pad : std::initializer_list<CButtonForm*>{frame->GetPadRayons(), frame->GetPadArticles()}) {
    Construire(*pad, 650, 300);
    ASSERT_EQ(pad->GetNbBoutons(), 63);
    const QList<CHoverButtonEx*> boutons = pad->findChildren<CHoverButtonEx*>();
    const std::vector<CHoverButtonEx*> avant(boutons.begin(), boutons.end());
    EXPECT_EQ(pad->GetBouton(0)->geometry(), QRect(13, 13, 64, 34));
    Construire(*pad, 660, 300);
    EXPECT_EQ(pad->GetNbBoutons(), 63);
    const QList<CHoverButtonEx*> apres = pad->findChildren<CHoverButtonEx*>();
    EXPECT_EQ(std::vector<CHoverButtonEx*>(apres.begin(), apres.end()), avant);
    EXPECT_EQ(pad->GetBouton(0)->geometry(), QRect(18, 13, 64, 34));
    // Another grid: new buttons.
    Construire(*pad, 580, 300);
    EXPECT_EQ(pad->GetNbBoutons(), 56);
  }
  EXPECT_EQ(Legendes(*frame->GetPadRayons()).front(), QStringLiteral("Rayon 1"));
}

TEST_F(Pads, PagesComeBackFromTheStartsRecordedOnTheWayForward) {
  for (int i = 1; i <= 12; ++i) Article(Nom("A%02d", i), "");
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  // The pages as a 2 × 2 grid has them from the start.
  articles.SetFamille(nullptr);
  Construire(articles, 140, 80);
  CXTCaptionCaisse* caption = Caption(articles);
  EXPECT_EQ(Legendes(articles), (std::vector<QString>{"A01", "A02", "A03", "A04"}));
  EXPECT_FALSE(caption->GetPreviousButton()->isEnabled());
  QTest::mouseClick(caption->GetNextButton(), Qt::LeftButton);
  QTest::mouseClick(caption->GetNextButton(), Qt::LeftButton);
  EXPECT_EQ(Legendes(articles), (std::vector<QString>{"A09", "A10", "A11", "A12"}));
  EXPECT_EQ(articles.GetPagination().Etat(), CPaginationPad::kDerniere);
  // Two articles that sort first, added meanwhile.
  Article("A00", "");
  Article("A001", "");
  QTest::mouseClick(caption->GetPreviousButton(), Qt::LeftButton);
  EXPECT_EQ(Legendes(articles), (std::vector<QString>{"A05", "A06", "A07", "A08"}));
  EXPECT_TRUE(caption->GetPreviousButton()->isEnabled());
  EXPECT_TRUE(caption->GetNextButton()->isEnabled());
  EXPECT_EQ(caption->GetNextButton()->text(), QStringLiteral(">>"));
}

TEST_F(Pads, ACustomisedScreenTicksBothNavigationButtonsAndKeepsThemOff) {
  for (int i = 1; i <= 12; ++i) Article(Nom("A%02d", i), "");
  EcranParametre(true);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_TRUE(frame->IsEcranParametre());
  for (CButtonForm* pad : std::initializer_list<CButtonForm*>{frame->GetPadRayons(), frame->GetPadFamilles(),
                                                             frame->GetPadArticles()}) {
    Construire(*pad, 140, 80);
    for (CHoverButtonEx* b : {Caption(*pad)->GetPreviousButton(), Caption(*pad)->GetNextButton()}) {
      EXPECT_FALSE(b->isEnabled());
      EXPECT_TRUE(b->text().isEmpty());
      EXPECT_FALSE(b->GetBitmapSize().isEmpty());
    }
    // Paging is no use there.
    pad->OnPaneCommand(CXTCaptionCaisse::kCmdNext, nullptr);
    EXPECT_EQ(pad->GetPagination().Page(), 0);
  }
}

TEST_F(Pads, ASkinFileOfAnotherSizeGivesNoSkin) {
  const std::string chemin = dossier.Folder() + "/court.raw";
  std::ofstream(chemin, std::ios::binary) << std::string(30, '\x7f');
  Article("A01", "");
  CEcranVenteFrame* frame = Ouvrir();
  // The screen's settings as its opening left them.
  const ERegKey cle = Cle("Articles");
  cle["Couleur Fond 1"].Set(0x00FF00u);
  cle["Couleur Fond 2"].Set(0x00FF00u);
  cle["Bouton Couleur"].Set(0xFF0000u);
  CButtonFormArticle& articles = *frame->GetPadArticles();
  auto centre = [&] {
    Construire(articles, 140, 80);
    articles.GetBouton(0)->setText(QString());
    const QImage image = articles.grab().toImage();
    return image.pixelColor(articles.GetBouton(0)->geometry().center());
  };
  // The program's skin, tinted with the face colour.
  EXPECT_NE(centre(), QColor(0, 255, 0));
  cle["ImageRaw"].Set(Chaine(chemin.c_str()));
  cle["Largeur"].Set(70u);
  cle["Hauteur"].Set(40u);
  Construire(articles, 8, 8);  // the buttons made again with the new skin
  EXPECT_EQ(centre(), QColor(0, 255, 0));
}

// --- the article pad ---------------------------------------------------------------------

TEST_F(Pads, TouchingTheChosenFamilyAgainShowsTheArticlesWithoutFamily) {
  Famille("F1", "Fruits");
  Article("P1", "F1", "Pomme");
  Article("S1", "", "Sans & famille");
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormFamille& familles = *frame->GetPadFamilles();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  Construire(familles, 140, 80);
  Construire(articles, 140, 80);
  EXPECT_EQ(Titre(familles), QStringLiteral("Familles d'articles sans rayon"));
  EXPECT_EQ(Titre(articles), QStringLiteral("Articles sans famille"));
  // The designation's "&" is shown as such.
  EXPECT_EQ(Legendes(articles), (std::vector<QString>{"Sans && famille"}));
  Toucher(familles, 0);
  EXPECT_EQ(frame->GetPads().nFamille, 0);
  EXPECT_EQ(familles.GetBouton(0)->GetCheck(), 1);
  EXPECT_EQ(Titre(articles), QStringLiteral("Articles de la famille Fruits"));
  EXPECT_EQ(Legendes(articles), (std::vector<QString>{"Pomme"}));
  EXPECT_EQ(articles.GetBouton(0)->toolTip(), QStringLiteral("Pomme"));
  Toucher(familles, 0);
  EXPECT_EQ(frame->GetPads().nFamille, -1);
  EXPECT_EQ(familles.GetBouton(0)->GetCheck(), 0);
  EXPECT_EQ(Titre(articles), QStringLiteral("Articles sans famille"));
  EXPECT_EQ(Legendes(articles), (std::vector<QString>{"Sans && famille"}));
}

TEST_F(Pads, VariantsOfOneGenericArticleShareOneButton) {
  RecordPut<int16_t>(R::Record(dossier.Societe()), CSociete::kNbGammes, 1);
  Inserer(CArtMaster::kTableId, [](uint8_t* g) {
    RecordPutText(g, CArtMaster::kCode, CArtMaster::kCodeSize, "TSHIRT");
    RecordPutText(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Tee-shirt");
  });
  // In code order the generic article's variants would not follow each
  // other.
  Article("A-S", "", "A tee-shirt S", "TSHIRT");
  Article("C-M", "", "A tee-shirt M", "TSHIRT");
  Article("E-L", "", "A tee-shirt L", "TSHIRT");
  Article("BOB", "", "B bob");
  Article("CACHE", "", "C jamais", "", 1);
  CEcranVenteFrame* frame = Ouvrir();
  Cle("Articles")["Tri Design Article"].Set(1u);
  frame->OnParametresModifies();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  Construire(articles, 140, 80);
  EXPECT_EQ(Legendes(articles), (std::vector<QString>{"Tee-shirt", "B bob"}));
  const CEcranVenteFrame::SPads& pads = frame->GetPads();
  EXPECT_EQ(pads.codesArticles[0], "TSHIRT");
  EXPECT_EQ(pads.articlesGeneriques[0], 1);
  EXPECT_EQ(pads.codesArticles[1], "BOB");
  EXPECT_EQ(pads.articlesGeneriques[1], 0);
  // A touch on the generic article opens the variant choice...
  Toucher(articles, 0);
  EXPECT_EQ(dialogues.gammes, (std::vector<Chaine>{"TSHIRT"}));
  // ... but not on a ticket taken back: the code goes to the ticket.
  frame->SetTicketRepris(true);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  Toucher(articles, 0);
  EXPECT_EQ(dialogues.gammes.size(), 1u);
  EXPECT_TRUE(Lignes(frame->GetTicket()).empty());
}

TEST_F(Pads, ADoubleTouchSellsOnceAndLayoutEditingSellsNothing) {
  Article("BOB", "", "Bob");
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  Construire(articles, 140, 80);
  QTest::mouseDClick(articles.GetBouton(0), Qt::LeftButton);
  Toucher(articles, 0);
  EXPECT_EQ(Lignes(frame->GetTicket()).size(), 1u);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  Toucher(articles, 0);
  EXPECT_EQ(Lignes(frame->GetTicket()).size(), 2u);
  // A sale with lines keeps the screen open.
  frame->GetTicket().NouveauTicket(false, true);
  Fermer();

  frame = Ouvrir(true);
  CButtonFormArticle& edition = *frame->GetPadArticles();
  Construire(edition, 140, 80);
  Toucher(edition, 0);
  EXPECT_TRUE(Lignes(frame->GetTicket()).empty());
  EXPECT_TRUE(dialogues.gammes.empty());
}

// A touch at the place of the key touched just before, once the pad shows
// another family's articles there, sells that other article.
TEST_F(Pads, ATouchRightAfterAFamilyChangeSellsTheArticleNowShown) {
  Famille("F1", "Fruits");
  Famille("F2", "Pains");
  Article("POMME", "F1", "Pomme");
  Article("PAIN", "F2", "Pain");
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormFamille& familles = *frame->GetPadFamilles();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  Construire(familles, 140, 80);
  Construire(articles, 140, 80);
  Toucher(familles, 0);
  ASSERT_EQ(Legendes(articles), (std::vector<QString>{"Pomme"}));
  Toucher(articles, 0);
  Toucher(familles, 1);
  ASSERT_EQ(Legendes(articles), (std::vector<QString>{"Pain"}));
  Toucher(articles, 0);
  std::vector<std::string> codes;
  for (const auto& ligne : Lignes(frame->GetTicket()))
    codes.emplace_back(reinterpret_cast<const char*>(ligne.data() + CLigne::kCodeArticle));
  EXPECT_EQ(codes, (std::vector<std::string>{"POMME", "PAIN"}));
}

// --- the family and department pads ----------------------------------------------------

TEST_F(Pads, DepartmentsNarrowTheFamiliesAndTouchedAgainClearTheChoice) {
  Rayon("R1", "Primeur");
  Famille("F1", "Fruits", "R1");
  Famille("F2", "Legumes", "R1", CButtonFormFamille::kToujours, true);
  Famille("F3", "Heures", "R1", CButtonFormFamille::kAffichageAuto, true);
  Famille("F4", "Jamais", "R1", CButtonFormFamille::kJamais);
  Famille("F9", "Divers");
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormRayon& rayons = *frame->GetPadRayons();
  CButtonFormFamille& familles = *frame->GetPadFamilles();
  Construire(rayons, 140, 80);
  Construire(familles, 140, 80);
  EXPECT_EQ(Legendes(familles), (std::vector<QString>{"Divers"}));
  Toucher(rayons, 0);
  EXPECT_EQ(rayons.GetBouton(0)->GetCheck(), 1);
  EXPECT_EQ(Titre(familles), QStringLiteral("Familles d'articles du rayon Primeur"));
  // Counted in hours: only when always shown.
  EXPECT_EQ(Legendes(familles), (std::vector<QString>{"Fruits", "Legumes"}));
  Toucher(familles, 0);
  EXPECT_EQ(Titre(*frame->GetPadArticles()), QStringLiteral("Articles de la famille Fruits"));
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  Toucher(rayons, 0);
  EXPECT_EQ(frame->GetPads().nRayon, -1);
  EXPECT_EQ(Titre(familles), QStringLiteral("Familles d'articles sans rayon"));
  EXPECT_EQ(Legendes(familles), (std::vector<QString>{"Divers"}));
  // A change of department clears the family.
  EXPECT_EQ(frame->GetPads().nFamille, -1);
  EXPECT_EQ(Titre(*frame->GetPadArticles()), QStringLiteral("Articles sans famille"));
}

TEST_F(Pads, PagingTheFamiliesClearsTheirChoiceButNotTheArticles) {
  for (int i = 1; i <= 6; ++i) Famille(Nom("F%d", i), Nom("Famille %d", i));
  Article("P1", "F1", "Pomme");
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormFamille& familles = *frame->GetPadFamilles();
  familles.SetRayon(nullptr);
  Construire(familles, 140, 80);
  Toucher(familles, 0);
  ASSERT_EQ(frame->GetPads().nFamille, 0);
  QTest::mouseClick(Caption(familles)->GetNextButton(), Qt::LeftButton);
  EXPECT_EQ(Legendes(familles), (std::vector<QString>{"Famille 5", "Famille 6"}));
  EXPECT_EQ(frame->GetPads().nFamille, -1);
  for (int i = 0; i < familles.GetNbBoutons(); ++i) EXPECT_EQ(familles.GetBouton(i)->GetCheck(), 0) << i;
  EXPECT_EQ(frame->GetPadArticles()->GetCodeFamille(), "F1");
  EXPECT_EQ(Titre(*frame->GetPadArticles()), QStringLiteral("Articles de la famille Fruits").replace("Fruits", "Famille 1"));
}

TEST_F(Pads, TheCustomisedScreenShowsTheLayoutAndARightClickSelectsFirst) {
  Famille("F1", "Fruits");
  Famille("F2", "Legumes");
  Article("P1", "F1", "Pomme");
  Article("C1", "F2", "Chou");
  EcranParametre(true);
  CEcranVenteFrame* frame = Ouvrir(true);
  CFichierBoutons& fichier = frame->GetFichierAffichage();
  // The family pad's layout: F2 then F1; F2's articles: C1.
  {
    CParamBtnsXML boutons;
    boutons.ReadFromElement(fichier.HolderFamilles(""));
    for (const char* code : {"F2", "F1"}) {
      SBoutonCaisse b;
      b.code = code;
      b.faceColour = 0x123456;
      boutons.AddBouton()->WriteElement(b);
    }
    CParamBtnsXML articles;
    articles.ReadFromElement(fichier.HolderArticles("", "F2"));
    SBoutonCaisse b;
    b.code = "C1";
    articles.AddBouton()->WriteElement(b);
  }
  CButtonFormFamille& familles = *frame->GetPadFamilles();
  CButtonFormArticle& articles = *frame->GetPadArticles();
  Construire(familles, 140, 80);
  Construire(articles, 140, 80);
  EXPECT_EQ(familles.GetBouton(0)->text(), QStringLiteral("Legumes"));
  EXPECT_EQ(familles.GetBouton(0)->GetFaceColor(), 0x123456u);
  EXPECT_EQ(familles.GetBouton(1)->text(), QStringLiteral("Fruits"));
  // Layout editing: the empty cells stay to be filled.
  EXPECT_TRUE(familles.GetBouton(2)->isVisible());
  // A right click on the unchecked F2 selects it: its articles' layout.
  QContextMenuEvent clic(QContextMenuEvent::Mouse, familles.GetBouton(0)->geometry().center(),
                         familles.mapToGlobal(familles.GetBouton(0)->geometry().center()));
  QApplication::sendEvent(&familles, &clic);
  EXPECT_EQ(frame->GetPads().nFamille, 0);
  EXPECT_EQ(familles.GetBouton(0)->GetCheck(), 1);
  EXPECT_EQ(articles.GetCodeFamille(), "F2");
  EXPECT_EQ(articles.GetBouton(0)->text(), QStringLiteral("Chou"));
  // Closing the screen writes the layouts back.
  Fermer();
  CFichierBoutons relu;
  relu.Load(frame ? Chaine(fs::path(DossierData()).append("affichage007.xml").c_str()) : Chaine());
  CParamBtnsXML lues;
  lues.ReadFromElement(relu.HolderFamilles(""));
  ASSERT_GE(lues.GetNbBoutons("Bouton"), 2);
  SBoutonCaisse b;
  lues.GetBouton("Bouton", 0)->ReadElement(b);
  EXPECT_EQ(b.code, "F2");
  EXPECT_EQ(b.faceColour, 0x123456u);
}

// --- the banner ----------------------------------------------------------------------------

class Bandeau : public Pads {
 protected:
  void TearDown() override {
    SpecialZelkPath::Reset();
    Pads::TearDown();
  }
  // Where the register keeps its own files beside the dossier.
  std::string Parent() const { return Themes(); }
  static void Png(const std::string& chemin, QSize taille, QColor couleur) {
    QImage image(taille, QImage::Format_RGB32);
    image.fill(couleur);
    ASSERT_TRUE(image.save(QString::fromStdString(chemin), "PNG"));
  }
  static std::string Contenu(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static ERegKey Cle() { return screen_store::PaneKey("Bandeau"); }
};

TEST_F(Bandeau, ThePictureIsPlacedByTheDisplayMode) {
  const std::string grande = dossier.Folder() + "/grande.png";
  Png(grande, QSize(400, 100), Qt::red);
  Cle()["Fichier image"].Set(Chaine(grande.c_str()));
  CBandeau bandeau(nullptr);
  bandeau.resize(200, 200);
  bandeau.ChargerImage();
  struct Cas {
    int mode;
    QRect rect;
  };
  for (const Cas& c : {Cas{CBandeau::kAjuste, QRect(0, 75, 200, 50)}, Cas{CBandeau::kCentre, QRect(-100, 50, 400, 100)},
                       Cas{CBandeau::kHautGauche, QRect(0, 0, 400, 100)}, Cas{CBandeau::kEtire, QRect(0, 0, 200, 200)}}) {
    bandeau.SetPosition(c.mode);
    EXPECT_EQ(bandeau.GetImage()->geometry(), c.rect) << c.mode;
  }
  // Larger than the pane, centred: clipped on both sides.
  bandeau.SetPosition(CBandeau::kCentre);
  const QImage vue = bandeau.grab().toImage();
  EXPECT_EQ(vue.size(), QSize(200, 200));
  EXPECT_EQ(vue.pixelColor(0, 100), QColor(Qt::red));
  EXPECT_EQ(vue.pixelColor(199, 100), QColor(Qt::red));
  EXPECT_NE(vue.pixelColor(100, 10), QColor(Qt::red));
  // Another mode leaves the picture where it was.
  bandeau.SetPosition(7);
  EXPECT_EQ(bandeau.GetImage()->geometry(), QRect(-100, 50, 400, 100));
}

TEST_F(Bandeau, ABareNameIsFoundInTheThemesFolderElseTheBuiltInBanner) {
  const std::string themes = dossier.Folder() + "/programme/Themes";
  fs::create_directories(themes);
  SpecialZelkPath::Set(12, Chaine((dossier.Folder() + "/programme").c_str()));
  SpecialZelkPath::AddRule("Themes", 12, "Themes");
  Png(themes + "/logo.png", QSize(30, 20), Qt::blue);
  Cle()["Fichier image"].Set(Chaine("logo.png"));
  EXPECT_EQ(std::string(CBandeau::GetFichierImage(true).GetString()), themes + "/logo.png");
  {
    CBandeau bandeau(nullptr);
    bandeau.ChargerImage();
    EXPECT_EQ(bandeau.GetImage()->pixmap().size(), QSize(30, 20));
  }
  // Gone: brought into the dossier's pictures folder.
  EXPECT_TRUE(fs::exists(Parent() + "/Images/logo.png"));
  EXPECT_EQ(Cle()["Fichier image"].Get(Chaine()), "logo.png");
  EXPECT_EQ(std::string(CBandeau::GetFichierImage(true).GetString()), Parent() + "/Images/logo.png");

  Cle()["Fichier image"].Set(Chaine("absent.png"));
  {
    CBandeau bandeau(nullptr);
    bandeau.ChargerImage();
    EXPECT_EQ(bandeau.GetImage()->pixmap().size(), QSize(400, 80));  // the program's own banner
  }
  // No file found: the value goes.
  EXPECT_FALSE(Cle()["Fichier image"].Exist());
}

TEST_F(Bandeau, AChosenPictureIsCopiedIntoThePicturesFolderAndNothingIsReplaced) {
  const std::string dehors = dossier.Folder() + "/dehors";
  fs::create_directories(dehors);
  Png(dehors + "/photo.png", QSize(10, 10), Qt::green);
  // Files of that name beside the dossier and in it are never touched.
  Png(Parent() + "/photo.png", QSize(5, 5), Qt::red);
  Png(DossierData() + "/photo.png", QSize(6, 6), Qt::red);
  const std::string avantParent = Contenu(Parent() + "/photo.png"), avantDossier = Contenu(DossierData() + "/photo.png");
  ASSERT_TRUE(CBandeau::SetFichierImage(Chaine((dehors + "/photo.png").c_str()), 1));
  EXPECT_EQ(Contenu(Parent() + "/Images/photo.png"), Contenu(dehors + "/photo.png"));
  EXPECT_EQ(Cle()["Fichier image"].Get(Chaine()), "photo.png");
  // The same picture again: no second copy.
  ASSERT_TRUE(CBandeau::SetFichierImage(Chaine((dehors + "/photo.png").c_str()), 1));
  EXPECT_FALSE(fs::exists(Parent() + "/Images/photo (1).png"));
  // Another picture of the same name: a copy of its own, the first kept.
  Png(dehors + "/photo.png", QSize(12, 12), Qt::yellow);
  const std::string premiere = Contenu(Parent() + "/Images/photo.png");
  dossier.Messages().Clear();
  ASSERT_TRUE(CBandeau::SetFichierImage(Chaine((dehors + "/photo.png").c_str()), 1));
  EXPECT_EQ(Contenu(Parent() + "/Images/photo.png"), premiere);
  EXPECT_EQ(Contenu(Parent() + "/Images/photo (1).png"), Contenu(dehors + "/photo.png"));
  EXPECT_EQ(Cle()["Fichier image"].Get(Chaine()), "photo (1).png");
  // A file that is no picture (the layout file, say) is refused.
  const std::string xml = dehors + "/affichage007.xml";
  std::ofstream(xml) << "<root><Divers/></root>";
  EXPECT_FALSE(CBandeau::SetFichierImage(Chaine(xml.c_str()), 1));
  EXPECT_FALSE(CBandeau::SetFichierImage(Chaine(xml.c_str()), 2));
  EXPECT_FALSE(fs::exists(Parent() + "/Images/affichage007.xml"));
  EXPECT_EQ(Cle()["Fichier image"].Get(Chaine()), "photo (1).png");
  EXPECT_EQ(Contenu(Parent() + "/photo.png"), avantParent);
  EXPECT_EQ(Contenu(DossierData() + "/photo.png"), avantDossier);
  // Any other mode keeps the path as given.
  ASSERT_TRUE(CBandeau::SetFichierImage(Chaine((dehors + "/photo.png").c_str()), 0));
  EXPECT_EQ(std::string(Cle()["Fichier image"].Get(Chaine()).GetString()), dehors + "/photo.png");
}

}  // namespace PadsTest

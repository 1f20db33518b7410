// The sales screen on a test dossier of register 7: its opening, its panes
// and their layout, what its construction puts right in the dossier, its
// theme file, the layout-edit mode, the ticket grid and the pane theme.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <map>
#include <filesystem>
#include <fstream>

#include "business/documents/CModeRegl.h"
#include "business/parties/CBonAchats.h"
#include "data/GDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegValue.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CCaisseTheme.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/CLignesTicketModel.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceNotifyConnection.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/till/DevicesCaisse.h"
#include "register/settings/RegisterTheme.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/ticket/TicketFixture.h"
#include "tests/register/screen/EcranVenteFixture.h"
#include "tests/register/till/TillDevices.h"
#include "ui/ScreenSettingsNames.h"

namespace EcranVenteTest {

namespace fs = std::filesystem;

using EcranVenteFixture::EcranVente;

TEST_F(EcranVente, ARefusedChronologyOpensNothing) {
  // A ticket of tomorrow: today's would come before it.
  EDate demain;
  demain.Today();
  demain += 1;
  Inserer(CPiece::kTableId, [&](uint8_t* p) {
    p[CPiece::kTypePiece] = 24;
    RecordPutText(p, CPiece::kPrefixePiece, 4, "007");
    RecordPut<EDate>(p, CPiece::kDatePiece, demain);
  });
  dossier.Messages().Clear();
  EXPECT_EQ(CEcranVenteFrame::OuvrirEcranVente(false, true), nullptr);
  EXPECT_EQ(CEcranVenteFrame::Instance(), nullptr);
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  // Layout-edit mode sells nothing: it opens.
  EXPECT_NE(CEcranVenteFrame::OuvrirEcranVente(true, true), nullptr);
}

TEST_F(EcranVente, OneFrameOverTheMainWindowWithTheBuiltInPanes) {
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(CEcranVenteFrame::OuvrirEcranVente(false, true), frame);
  EXPECT_EQ(CEcranVenteFrame::Instance(), frame);
  EXPECT_EQ(frame->geometry(), principale->frameGeometry().adjusted(4, 4, -4, -4));
  EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(frame->windowTitle(), principale->windowTitle());
  for (int id = CEcranVenteFrame::kPaneTicket; id <= CEcranVenteFrame::kPaneListeArticles; ++id) {
    auto* pane = frame->findChild<QDockWidget*>(QString::number(id));
    ASSERT_NE(pane, nullptr) << id;
    EXPECT_EQ(pane->isHidden(), id == CEcranVenteFrame::kPaneListeArticles) << id;
    // Every pane's window reports its colours.
    EXPECT_NE(dynamic_cast<ICaissePaneInfos*>(pane->widget()), nullptr) << id;
  }
  EXPECT_EQ(frame->GetPane(CEcranVenteFrame::kPaneListeArticles)->windowTitle(), QStringLiteral("Liste d'articles"));
  EXPECT_FALSE(frame->IsModeParametrage());
  EXPECT_EQ(frame->MenuPanes(), nullptr);  // sales mode: no pane menu
}

TEST_F(EcranVente, TheArrangementSavedComesBack) {
  CEcranVenteFrame* frame = Ouvrir(true);
  frame->OnAfficherPane(CEcranVenteFrame::kPaneListeArticles);
  frame->OnAfficherPane(CEcranVenteFrame::kPaneRayons);
  // The ticket and the function keys cannot be closed.
  frame->OnAfficherPane(CEcranVenteFrame::kPaneTicket);
  EXPECT_TRUE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneTicket));
  ASSERT_TRUE(frame->EnregistrerDisposition());
  Fermer();
  frame = Ouvrir();
  EXPECT_TRUE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneListeArticles));
  EXPECT_FALSE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneRayons));
  // A layout that does not apply leaves the built-in one.
  Fermer();
  ASSERT_TRUE(ERegKey("DockingPaneLayouts\\EditorLayout")["State"].Set("abimé", 5));
  ASSERT_TRUE(SaveRegisterTheme(RegisterThemePath(Themes().c_str(), "007")));
  frame = Ouvrir();
  EXPECT_FALSE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneListeArticles));
  EXPECT_TRUE(frame->IsPaneOuvert(CEcranVenteFrame::kPaneRayons));
}

TEST_F(EcranVente, ThisRegistersPendingVouchersAndCreditNotesAreReleased) {
  for (const char* registre : {"007", "002"}) {
    static uint32_t numero = 100;
    Inserer(CAvoirs::kTableId, [&](uint8_t* a) {
      RecordPut<uint32_t>(a, CAvoirs::kNumAvoir, ++numero);
      RecordPut<int32_t>(a, CAvoirs::kEtatAvoir, CAvoirs::kReglementEnCours);
      RecordPutText(a, CAvoirs::kUtilPrefixe, 4, registre);
      RecordPut<int32_t>(a, CAvoirs::kUtilNumero, 55);
    });
    Inserer(CBonAchats::kTableId, [&](uint8_t* b) {
      b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
      RecordPut<int32_t>(b, CBonAchats::kNumBon, static_cast<int32_t>(++numero));
      RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kReglementEnCours);
      RecordPutText(b, CBonAchats::kReglPrefixe, 4, registre);
      RecordPut<int32_t>(b, CBonAchats::kReglNumero, 66);
    });
  }
  ASSERT_NE(Ouvrir(), nullptr);
  GDataTable avoirs(CAvoirs::kTableId), bons(CBonAchats::kTableId);
  int vus = 0;
  for (long p = avoirs.GetFirst(0); p >= 0; p = avoirs.GetNext(), ++vus) {
    const uint8_t* a = static_cast<const uint8_t*>(avoirs.GetBuffer());
    const bool ici = std::strcmp(reinterpret_cast<const char*>(a + CAvoirs::kUtilPrefixe), "007") == 0;
    const bool ailleurs = std::strcmp(reinterpret_cast<const char*>(a + CAvoirs::kUtilPrefixe), "002") == 0;
    EXPECT_TRUE(ici || ailleurs || a[CAvoirs::kUtilPrefixe] == 0);
    EXPECT_EQ(RecordGet<int32_t>(a, CAvoirs::kEtatAvoir), ailleurs ? int(CAvoirs::kReglementEnCours) : int(CAvoirs::kEmis));
    EXPECT_EQ(RecordGet<int32_t>(a, CAvoirs::kUtilNumero), ailleurs ? 55 : 0);
  }
  for (long p = bons.GetFirst(0); p >= 0; p = bons.GetNext(), ++vus) {
    const uint8_t* b = static_cast<const uint8_t*>(bons.GetBuffer());
    const bool ailleurs = std::strcmp(reinterpret_cast<const char*>(b + CBonAchats::kReglPrefixe), "002") == 0;
    EXPECT_EQ(RecordGet<int32_t>(b, CBonAchats::kEtatBon),
              ailleurs ? int(CBonAchats::kReglementEnCours) : int(CBonAchats::kVendu));
    EXPECT_EQ(RecordGet<int32_t>(b, CBonAchats::kReglNumero), ailleurs ? 66 : 0);
  }
  EXPECT_EQ(vus, 4);
}

TEST_F(EcranVente, PaymentKeysWithoutDataTakeTheFirstModeOfTheirKind) {
  for (auto [code, nature] : {std::pair{"0CHQB", CModeRegl::natCheque}, {"0CHQA", CModeRegl::natCheque},
                              {"0CB", CModeRegl::natCarte}}) {
    CModeRegl modes;
    modes.InitBuffer();
    uint8_t* m = static_cast<uint8_t*>(modes.GetBuffer());
    RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, code);
    m[CModeRegl::kNature] = nature;
    ASSERT_GE(modes.Insert(), 0);
  }
  const Chaine chemin = CFichierBoutons::BuildPath(Chaine(DossierData().c_str()), "007");
  {
    CFichierBoutons fichier;
    fichier.Load(chemin);
    CParamBtnsXML boutons;
    boutons.ReadFromElement(fichier.HolderDivers());
    for (auto [commande, donnee] : {std::pair{"6558", ""}, {"6557", "GARDE"}, {"7114", ""}, {"4571", ""}}) {
      SBoutonCaisse bouton;
      bouton.code = commande;
      bouton.data = donnee;
      boutons.AddBouton()->WriteElement(bouton);
    }
    ASSERT_TRUE(fichier.Save(true, chemin));
  }
  CEcranVenteFrame* frame = Ouvrir();
  CParamBtnsXML boutons;
  boutons.ReadFromElement(frame->GetFichierAffichage().HolderDivers());
  ASSERT_EQ(boutons.GetNbBoutons("Bouton"), 4);
  std::vector<std::string> donnees;
  for (int i = 0; i < 4; ++i) {
    SBoutonCaisse bouton;
    boutons.GetBouton("Bouton", i)->ReadElement(bouton);
    donnees.push_back(bouton.data.GetString());
  }
  EXPECT_EQ(donnees, (std::vector<std::string>{"0CHQA", "GARDE", "Revendeur", ""}));
}

TEST_F(EcranVente, ABadThemeFileIsRefusedAndTheLookStays) {
  const ERegKey articles = screen_store::PaneKey("Articles");
  const std::string theme = Themes() + "/007.theme";
  for (const std::string& mauvais :
       {std::string("@Ecran de Ventes\n[Paramétrage Ecran/Articles]\nInconnue=n:1\n"),
        std::string("@Ecran de Ventes\n[Paramétrage Ecran/Articles]\nImageRaw=t:/etc/passwd\n")}) {
    ASSERT_TRUE(articles["Bouton Couleur"].Set(0x123456u));
    std::ofstream(theme, std::ios::binary) << mauvais;
    dossier.Messages().Clear();
    ASSERT_NE(Ouvrir(), nullptr);
    EXPECT_EQ(articles["Bouton Couleur"].Get(0u), 0x123456u);
    EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
    Fermer();
    // The refused file is left as it was.
    std::ifstream lu(theme, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lu), {}), mauvais);
  }
  // A good file is applied.
  std::ofstream(theme, std::ios::binary) << "@Ecran de Ventes\n[Paramétrage Ecran/Articles]\nBouton Couleur=n:99\n";
  ASSERT_NE(Ouvrir(), nullptr);
  EXPECT_EQ(articles["Bouton Couleur"].Get(0u), 99u);
}

TEST_F(EcranVente, ThePreviewSettingsOfAnOlderVersionMoveUnderTheScreensKey) {
  // A skinned main window: no theme file is loaded, the store stays.
  SContexteEcranVente contexte = CEcranVenteFrame::GetContexte();
  contexte.skinApplique = true;
  CEcranVenteFrame::SetContexte(contexte);
  const ERegKey ancienne = ERegKey("Ecran de Ventes").SubKey("Afficheur");
  const ERegKey nouvelle = screen_settings::ParametrageKey().SubKey("Afficheur");
  ASSERT_TRUE(ancienne["Client"].SetBool(false));
  ASSERT_TRUE(ancienne.SubKey("Montant")["Bouton Couleur"].Set(7u));
  ASSERT_NE(Ouvrir(), nullptr);
  EXPECT_FALSE(ancienne.Exist());
  EXPECT_FALSE(nouvelle["Client"].GetBool(true));
  EXPECT_EQ(nouvelle.SubKey("Montant")["Bouton Couleur"].Get(0u), 7u);
  // When the new key exists already, the old one only goes.
  Fermer();
  ASSERT_TRUE(ancienne["Client"].SetBool(true));
  ASSERT_NE(Ouvrir(), nullptr);
  EXPECT_FALSE(ancienne.Exist());
  EXPECT_FALSE(nouvelle["Client"].GetBool(true));
}

TEST_F(EcranVente, LayoutEditModeShowsSampleRowsAndThePaneMenu) {
  CEcranVenteFrame* frame = Ouvrir(true);
  ASSERT_TRUE(frame->IsModeParametrage());
  EXPECT_EQ(frame->GetAide(), int(CEcranVenteFrame::kAideParametrage));
  CLignesTicketModel* modele = frame->GetModeleLignes();
  ASSERT_EQ(modele->rowCount(), 2);
  EXPECT_EQ(modele->index(0, modele->ColonneMontant()).data().toString(), QStringLiteral("49,70"));
  EXPECT_EQ(modele->index(1, modele->ColonneQuantite()).data().toString(), QStringLiteral("5"));
  EXPECT_EQ(modele->index(0, 0).data(CLignesTicketModel::kApercuRole).toString(), QStringLiteral("Désignation"));
  std::unique_ptr<QMenu> menu = frame->MenuPanes();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), QStringLiteral("4801"));
  std::map<int, bool> actives;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) actives[action->data().toInt()] = action->isEnabled();
  EXPECT_EQ(actives.size(), 10u);
  EXPECT_FALSE(actives[CEcranVenteFrame::kPaneTicket]);
  EXPECT_FALSE(actives[CEcranVenteFrame::kPaneFonctions]);
  EXPECT_TRUE(actives[CEcranVenteFrame::kPaneRayons]);
  // The pane's right click opens it: the menu pops up over the screen.
  QTimer::singleShot(0, [] {
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    if (popup) {
      EXPECT_EQ(popup->objectName(), QStringLiteral("4801"));
      popup->close();
    }
  });
  CXTPDockingPaneCaisse* rayons = frame->GetPane(CEcranVenteFrame::kPaneRayons);
  emit rayons->customContextMenuRequested(QPoint(5, 5));
}

TEST_F(EcranVente, TheColumnMenuAndTheColumnSettings) {
  CEcranVenteFrame* frame = Ouvrir(true);
  CXTPReportControlCaisse* grille = frame->GetReportArticles();
  std::unique_ptr<QMenu> menu = frame->MenuColonnes(3);
  ASSERT_NE(menu, nullptr);
  QMenu* colonnes = menu->actions()[0]->menu();
  // One item per column, in index order, under the column's caption.
  QStringList legendes, attendues{QStringLiteral("Famille"), QStringLiteral("Article")};
  for (QAction* action : colonnes->actions()) legendes << action->text();
  for (int axe = 1; axe <= frame->GetModeleLignes()->GetNbGammes(); ++axe)
    attendues << frame->GetModeleLignes()->headerData(1 + axe, Qt::Horizontal).toString();
  attendues << QStringLiteral("Qté") << QStringLiteral("Nombre") << QStringLiteral("Tarif") << QStringLiteral("P.U.")
            << QStringLiteral("%") << QStringLiteral("Prix");
  EXPECT_EQ(legendes.join(u'|').toStdString(), attendues.join(u'|').toStdString());
  EXPECT_FALSE(colonnes->actions()[1]->isEnabled());  // "Article"
  EXPECT_TRUE(colonnes->actions()[0]->isEnabled());
  frame->AppliquerCommandeColonne(3, CEcranVenteFrame::kCmdColonne + 1);
  EXPECT_FALSE(grille->isColumnHidden(1));
  frame->AppliquerCommandeColonne(3, CEcranVenteFrame::kCmdColonne + 0);
  EXPECT_TRUE(grille->isColumnHidden(0));
  frame->AppliquerCommandeColonne(3, CEcranVenteFrame::kCmdCentrer);
  frame->AppliquerCommandeColonne(4, CEcranVenteFrame::kCmdAlignerDroite);
  // A column widened keeps its width as far as the grid's width allows:
  // the columns fill the grid. (Widened once the screen has its size, as
  // a user widens it.)
  QApplication::processEvents();
  grille->header()->resizeSection(2, 77);
  QApplication::processEvents();
  const int largeur = grille->header()->sectionSize(2);
  EXPECT_GT(largeur, grille->header()->sectionSize(3));
  frame->EnregistrerParametrage();
  EXPECT_EQ(Ticket()["Colonne 3 alignement"].Get(9u), 1u);
  EXPECT_EQ(Ticket()["Colonne 4 alignement"].Get(9u), 2u);
  EXPECT_FALSE(Ticket()["Colonne 0 visible"].GetBool(true));
  EXPECT_EQ(Ticket()["Colonne 2 largeur"].Get(0u), uint32_t(largeur));
  menu.reset();
  // Read back at the next opening; no menu in sales mode.
  Fermer();
  frame = Ouvrir();
  EXPECT_EQ(frame->MenuColonnes(3), nullptr);
  EXPECT_TRUE(frame->GetReportArticles()->isColumnHidden(0));
  EXPECT_EQ(frame->GetModeleLignes()->GetAlignement(3), 1);
  // The sales grid is a little narrower than the layout's, the columns of
  // numbers keep the width of their texts and every column that of its
  // title: the widened column comes back within a few pixels, never the
  // narrower (here the titles take the whole of the narrow grid).
  EXPECT_NEAR(frame->GetReportArticles()->header()->sectionSize(2), largeur, 4);
  EXPECT_GE(frame->GetReportArticles()->header()->sectionSize(2), frame->GetReportArticles()->header()->sectionSize(3));
  // A variant axis more: the saved settings are dropped.
  Fermer();
  const int nbColonnes = 8 + RecordGet<int16_t>(R::Record(dossier.Societe()), CSociete::kNbGammes);
  RecordPut<int16_t>(R::Record(dossier.Societe()), CSociete::kNbGammes, int16_t(nbColonnes - 7));
  frame = Ouvrir();
  EXPECT_EQ(frame->GetModeleLignes()->columnCount(), nbColonnes + 1);
  EXPECT_FALSE(frame->GetReportArticles()->isColumnHidden(0));
  EXPECT_EQ(frame->GetModeleLignes()->GetAlignement(3), 0);
  EXPECT_FALSE(Ticket()["Colonne 3 alignement"].Exist());
}

// A row of the grid.
std::unique_ptr<CLigneRecord> Ligne(int genre, double montant, uint8_t etat = 0) {
  auto ligne = std::make_unique<CLigneRecord>();
  ligne->m_genre = genre;
  ligne->m_montant = montant;
  ligne->m_etat = etat;
  ligne->m_code = "A";
  ligne->m_apercu = "Désignation";
  return ligne;
}

TEST_F(EcranVente, GridRowsTheirImagesAndSubTotals) {
  CEcranVenteFrame* frame = Ouvrir();
  CGrilleTicket& grille = *frame->GetGrille();
  CLignesTicketModel* modele = frame->GetModeleLignes();
  QAbstractItemModelTester tester(modele, QAbstractItemModelTester::FailureReportingMode::Fatal);
  struct Cas {
    int genre;
    uint8_t etat;
    int image;
  } cas[] = {{CLigneRecord::rArticle, 0, 0}, {CLigneRecord::rArticle, 3, 5}, {CLigneRecord::rArticle, 4, 6},
             {CLigneRecord::rArticle, 6, 0}, {CLigneRecord::rCommentaire, 0, 1}, {CLigneRecord::rSousTotal, 0, 2},
             {CLigneRecord::rBonAchat, 0, 3}, {CLigneRecord::rAbonnement, 0, 4}};
  for (const Cas& c : cas) grille.AjouterLigne(Ligne(c.genre, 1, c.etat), true, true);
  grille.Populate();
  for (int i = 0; i < int(std::size(cas)); ++i)
    EXPECT_EQ(modele->index(i, CLignesTicketModel::kColonneArticle).data(CLignesTicketModel::kImageRole).toInt(),
              cas[i].image)
        << i;
  // Only article rows have a preview line.
  EXPECT_FALSE(modele->index(0, 0).data(CLignesTicketModel::kApercuRole).toString().isEmpty());
  EXPECT_TRUE(modele->index(4, 0).data(CLignesTicketModel::kApercuRole).toString().isEmpty());
  // The selection follows the grid's.
  EXPECT_EQ(frame->GetReportArticles()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(frame->GetReportArticles()->currentIndex().row(), int(std::size(cas)) - 1);

  // Sub-total display mode: 10 + 5 above the first sub-total below; the
  // comment and the rows above the previous sub-total do not count.
  grille.RemoveAll();
  grille.SetModeRegroupement(true);
  grille.AjouterLigne(Ligne(CLigneRecord::rArticle, 100), false, false);
  grille.AjouterLigne(Ligne(CLigneRecord::rSousTotal, 0), false, false);
  grille.AjouterLigne(Ligne(CLigneRecord::rArticle, 10), false, false);
  grille.AjouterLigne(Ligne(CLigneRecord::rCommentaire, 50), false, false);
  CLigneRecord* ajoutee = grille.AjouterLigne(Ligne(CLigneRecord::rBonAchat, 5), false, false);
  CLigneRecord* total = grille.AjouterLigne(Ligne(CLigneRecord::rSousTotal, 0), false, false);
  CLigneRecord* apres = grille.AjouterLigne(Ligne(CLigneRecord::rArticle, 7), false, false);
  total->m_decPrix = 2;
  frame->OnLigneAjoutee(ajoutee);
  EXPECT_DOUBLE_EQ(total->m_prixUnitaire, 15);
  EXPECT_EQ(modele->index(5, modele->ColonneMontant()).data().toString(), QStringLiteral("15,00"));
  EXPECT_DOUBLE_EQ(grille.GetAt(1)->m_prixUnitaire, 0);
  // No sub-total below: nothing changes.
  frame->OnLigneAjoutee(apres);
  EXPECT_DOUBLE_EQ(total->m_prixUnitaire, 15);
  EXPECT_DOUBLE_EQ(apres->m_montant, 7);
  // Outside the mode, nothing is summed.
  total->m_prixUnitaire = 0;
  grille.SetModeRegroupement(false);
  frame->OnLigneAjoutee(ajoutee);
  EXPECT_DOUBLE_EQ(total->m_prixUnitaire, 0);
}

TEST_F(EcranVente, RowsOrderByKindThenByTextWithoutCase) {
  CGrilleTicket grille;
  CLignesTicketModel modele(grille, 0);
  auto ligne = [](int genre, const char* code, const char* famille) {
    std::unique_ptr<CLigneRecord> l = Ligne(genre, 0);
    l->m_code = code;
    l->m_famille = famille;
    return l;
  };
  struct Cas {
    int genreA;
    const char* a;
    int genreB;
    const char* b;
    int colonne;
    int signe;
  } cas[] = {
      {CLigneRecord::rArticle, "Z", CLigneRecord::rCommentaire, "A", 1, -1},   // articles first
      {CLigneRecord::rCommentaire, "A", CLigneRecord::rBonAchat, "A", 1, -1},  // then comments, vouchers
      {CLigneRecord::rBonAchat, "A", CLigneRecord::rAbonnement, "A", 1, -1},   // subscriptions
      {CLigneRecord::rAbonnement, "A", CLigneRecord::rSousTotal, "A", 1, -1},  // and sub-totals last
      {CLigneRecord::rArticle, "abc", CLigneRecord::rArticle, "ABD", 1, -1},   // same kind: text, no case
      {CLigneRecord::rArticle, "abc", CLigneRecord::rArticle, "ABC", 1, 0},
      {CLigneRecord::rSousTotal, "a", CLigneRecord::rArticle, "b", 0, -1},     // family: by text only
  };
  for (const Cas& c : cas) {
    const std::unique_ptr<CLigneRecord> a = ligne(c.genreA, c.a, c.a), b = ligne(c.genreB, c.b, c.b);
    const int r = modele.Comparer(*a, *b, c.colonne);
    EXPECT_EQ((r > 0) - (r < 0), c.signe) << c.a << " " << c.b;
    const int inverse = modele.Comparer(*b, *a, c.colonne);
    EXPECT_EQ((inverse > 0) - (inverse < 0), -c.signe) << c.a << " " << c.b;
  }
}

TEST_F(EcranVente, TheConfiguredDevicesAreHeardUntilTheScreenGoes) {
  RegisterTillDevices();
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kPeripheriques, register_settings::kTiroir,
                      KeyText(kEssaiDrawer, "T").c_str()));
    ASSERT_TRUE(w.Set(register_settings::kPeripheriques, register_settings::kScanner,
                      KeyText(kEssaiScanner, "S").c_str()));
    ASSERT_TRUE(w.Commit());
  }
  CEcranVenteFrame* frame = Ouvrir();
  auto* scanner = static_cast<TillScanner*>(GetScanner(settings, true));
  CDevice* tiroir = GetCashDrawer(settings, true);
  ASSERT_NE(scanner, nullptr);
  ASSERT_NE(tiroir, nullptr);
  EXPECT_TRUE(scanner->events);
  QSignalSpy codes(frame, &CEcranVenteFrame::codeScanne), erreurs(frame, &CEcranVenteFrame::erreurPeripherique);
  const Chaine code("3760001234567"), panne("Tiroir hors ligne");
  scanner->GetNotifyConnection().SendEvent({kDeviceNotifyScanData, code, scanner, 0});
  tiroir->GetNotifyConnection().SendEvent({kDeviceNotifyError, panne, tiroir, 0});
  ASSERT_EQ(codes.size(), 1);
  EXPECT_EQ(codes[0][0].toString(), QStringLiteral("3760001234567"));
  ASSERT_EQ(erreurs.size(), 1);
  // Closed, the screen hears nothing more.
  Fermer();
  EXPECT_EQ(scanner->GetNotifyConnection().GetSubscriberCount(), 0);
  EXPECT_EQ(tiroir->GetNotifyConnection().GetSubscriberCount(), 0);
  // A factory emptied under the screen (peripheral configuration) leaves it
  // nothing to unsubscribe from.
  Ouvrir();
  CDeviceFactory::GetFactory().Get()->Clean();
  Fermer();
}

TEST_F(EcranVente, TheMessagesGoThroughTheRegistersBoxes) {
  CEcranVenteFrame* frame = Ouvrir();
  dossier.Messages().Clear();
  frame->MessageBoxCaisse(6633, Chaine(6633, nullptr), ITicketHost::iAvertissement);
  frame->AfficherRenduMonnaie(2.5);
  const std::vector<ERecordedMessage>& messages = dossier.Messages().Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_STREQ(messages[0].instruction, Chaine(6633, nullptr));
  EXPECT_STREQ(messages[0].content, "Tessary");
  EXPECT_NE(Chaine(messages[1].instruction).Find("2.50"), -1);
  EXPECT_NE(Chaine(messages[1].instruction).Find("\x80"), -1);
  EXPECT_STREQ(messages[1].content, "Tessary");
}

TEST_F(EcranVente, CaptionsInTheirPanesColours) {
  CEcranVenteFrame* frame = Ouvrir();
  // Colours are read at each paint: changed, they show at the next one.
  ASSERT_TRUE(screen_store::PaneKey("Rayons")["Couleur Fond 1"].Set(0x0000FFu));
  ASSERT_TRUE(screen_store::PaneKey("Articles")["Couleur Fond 1"].Set(0xFF0000u));
  frame->OnParametresModifies();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  auto image = [&](int id) {
    CXTCaptionCaisse* caption = frame->GetPane(id)->GetCaption();
    return caption->grab().toImage();
  };
  // A loaded machine may still be laying the frame out: a caption is read
  // once two grabs a little apart agree.
  auto settled = [&](int id) {
    QImage last = image(id);
    for (int i = 0; i < 40; ++i) {
      QTest::qWait(50);
      QImage next = image(id);
      if (next == last) break;
      last = next;
    }
    return last;
  };
  const QImage rayons = settled(CEcranVenteFrame::kPaneRayons), articles = settled(CEcranVenteFrame::kPaneArticles);
  ASSERT_FALSE(rayons.isNull());
  EXPECT_NE(rayons.pixelColor(2, 1), articles.pixelColor(2, 1));
  EXPECT_GT(rayons.pixelColor(2, 1).red(), 200);
  EXPECT_GT(articles.pixelColor(2, 1).blue(), 200);
  // The active pane's caption looks as the inactive one.
  frame->GetPane(CEcranVenteFrame::kPaneRayons)->widget()->setFocus();
  frame->activateWindow();
  EXPECT_EQ(settled(CEcranVenteFrame::kPaneRayons), rayons);
  // Long titles end with an ellipsis; short ones are whole.
  const QFont font = QApplication::font();
  const QRect etroit(0, 0, 60, 20);
  EXPECT_TRUE(CCaisseTheme::ShownText(QStringLiteral("Familles d'articles du magasin"), font, etroit, false)
                  .endsWith(QChar(0x2026)));
  EXPECT_EQ(CCaisseTheme::ShownText(QStringLiteral("Rayons"), font, QRect(0, 0, 200, 20), false),
            QStringLiteral("Rayons"));
  EXPECT_TRUE(CCaisseTheme::ShownText(QStringLiteral("Familles d'articles du magasin"), font, QRect(0, 0, 20, 60), true)
                  .endsWith(QChar(0x2026)));
}

}  // namespace EcranVenteTest

namespace EcranVenteTest {

TEST_F(EcranVente, TheNumericPadsLineKeysChangeTheSelectedLines) {
  AjouterArticle("PAIN", 1.5);
  AjouterArticle("LAIT", 2);
  CEcranVenteFrame* frame = Ouvrir();
  CPaveNum* pave = frame->GetPaveNum();
  ASSERT_NE(pave, nullptr);
  EXPECT_EQ(frame->GetPane(CEcranVenteFrame::kPanePaveNum)->widget(), pave);
  CTicket& ticket = frame->GetTicket();
  CLigneRecord* pain = ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0);
  CLigneRecord* lait = ticket.AjouterArticle("LAIT", 0, false, 0, 0, 0, 0);
  ASSERT_NE(pain, nullptr);
  ASSERT_NE(lait, nullptr);
  CGrilleTicket& grille = *frame->GetGrille();
  CLignesTicketModel* modele = frame->GetModeleLignes();
  auto taper = [&](const char* texte) {
    for (const char* c = texte; *c; ++c) pave->AjouterCaractere(*c);
  };
  auto quantite = [&](int ligne) { return modele->index(ligne, modele->ColonneQuantite()).data().toString(); };
  const int iPain = grille.IndexOf(pain), iLait = grille.IndexOf(lait);

  // "2,50" from the keyboard on both lines: 2.5 with 2 decimals; then "3"
  // on the bread alone: 0 decimals, and the milk keeps its 2.5.
  grille.SetSelection({pain, lait});
  taper("2,50");
  pave->OnTouche(CPaveNum::IDC_QUANTITE);
  EXPECT_DOUBLE_EQ(grille.GetAt(iPain)->m_quantite, 2.5);
  EXPECT_DOUBLE_EQ(grille.GetAt(iLait)->m_quantite, 2.5);
  EXPECT_EQ(quantite(iLait), QStringLiteral("2,50"));
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("0"));
  grille.SetSelection({pain});
  taper("3");
  pave->OnTouche(CPaveNum::IDC_QUANTITE);
  EXPECT_DOUBLE_EQ(grille.GetAt(iPain)->m_quantite, 3);
  EXPECT_EQ(grille.GetAt(iPain)->m_decQuantite, 0);
  EXPECT_EQ(quantite(iPain), QStringLiteral("3"));
  EXPECT_EQ(quantite(iLait), QStringLiteral("2,50"));

  // No selected line: only the refresh and the clearing.
  grille.SetSelection({});
  taper("7");
  pave->OnTouche(CPaveNum::IDC_QUANTITE);
  EXPECT_DOUBLE_EQ(grille.GetAt(iPain)->m_quantite, 3);
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("0"));

  // A ticket taken back, or layout-edit mode: nothing, the number stays.
  grille.SetSelection({pain});
  frame->SetTicketRepris(true);
  taper("9");
  pave->OnTouche(CPaveNum::IDC_QUANTITE);
  EXPECT_DOUBLE_EQ(grille.GetAt(iPain)->m_quantite, 3);
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("9"));
  frame->SetTicketRepris(false);
  pave->OnTouche(CPaveNum::IDC_PRIX);
  EXPECT_DOUBLE_EQ(grille.GetAt(iPain)->m_prixUnitaire, 9);
  EXPECT_DOUBLE_EQ(grille.GetAt(iPain)->m_montant, 27);

  // The register ticket reads the pad through the screen.
  taper("1.25");
  EXPECT_DOUBLE_EQ(frame->GetValeurPave(), 1.25);
  EXPECT_EQ(frame->GetNbDecimalesPave(), 2);
  frame->EffacerPave();
  EXPECT_EQ(pave->GetTexte(), "");
}

}  // namespace EcranVenteTest

namespace EcranVenteTest {

// The grid's selection drives the preview and the customer display: the
// first selected line from the top shows its amount, quantity and
// designation with the amount due and the article count, a comment line
// its text only, and the display shows the line. An empty sale redrawn
// clears the line texts and gives the display its welcome text.
TEST_F(EcranVente, TheSelectedLineReachesThePreviewAndTheCustomerDisplay) {
  RegisterTillDevices();
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kPeripheriques, register_settings::kAfficheur,
                      KeyText(kEssaiDisplay, "A").c_str()));
    ASSERT_TRUE(w.Commit());
  }
  AjouterArticle("PAIN", 1.25);
  AjouterArticle("LAIT", 0.95);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame, nullptr);
  CAfficheurForm* apercu = frame->GetAfficheurForm();
  ASSERT_NE(apercu, nullptr);
  auto* afficheur = static_cast<TillDisplay*>(GetLineDisplay(settings, true));
  ASSERT_NE(afficheur, nullptr);
  CTicket& ticket = frame->GetTicket();
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  ASSERT_TRUE(ticket.ChangerQuantite(Lignes(ticket)[0].data(), 3));
  ASSERT_NE(ticket.AjouterArticle("LAIT", 0, false, 0, 0, 0, 0), nullptr);
  ASSERT_NE(ticket.AjouterCommentaire("Sans sucre", 0, 0, 0), nullptr);
  ticket.MAJListeTicket();
  CGrilleTicket& grille = *frame->GetGrille();
  ASSERT_EQ(grille.GetCount(), 3);
  CLigneRecord* pain = grille.GetAt(0);
  CLigneRecord* lait = grille.GetAt(1);
  CLigneRecord* commentaire = grille.GetAt(2);
  auto texte = [&](int ligne) { return std::string(apercu->textes[size_t(ligne)].GetString()); };

  // Two rows selected bottom first: the upper one shows.
  const int affichages = afficheur->shown;
  grille.SetSelection({lait, pain});
  EXPECT_EQ(texte(CAfficheurForm::kDesignation), std::string(pain->m_apercu.GetString()));
  EXPECT_EQ(texte(CAfficheurForm::kQuantite), "3");
  EXPECT_EQ(texte(CAfficheurForm::kMontant).rfind("3.75 ", 0), 0u) << texte(CAfficheurForm::kMontant);
  EXPECT_EQ(texte(CAfficheurForm::kSousTotal).rfind("4.70 ", 0), 0u) << texte(CAfficheurForm::kSousTotal);
  EXPECT_EQ(texte(CAfficheurForm::kNbArticles), "Nb articles : 4");
  EXPECT_GT(afficheur->shown, affichages);

  // A comment: its text, no amount nor quantity.
  grille.SetSelection({commentaire});
  EXPECT_EQ(texte(CAfficheurForm::kDesignation), std::string(commentaire->m_code.GetString()));
  EXPECT_EQ(texte(CAfficheurForm::kMontant), "");
  EXPECT_EQ(texte(CAfficheurForm::kQuantite), "");

  // The sale redrawn without a line: the line texts go, the display
  // welcomes the next customer.
  ticket.NouveauTicket(false, false);
  frame->OnLigneAjoutee(nullptr);
  EXPECT_EQ(texte(CAfficheurForm::kDesignation), "");
  EXPECT_EQ(texte(CAfficheurForm::kMontant), "");
  EXPECT_EQ(texte(CAfficheurForm::kNbArticles), "");
  Fermer();
}

}  // namespace EcranVenteTest

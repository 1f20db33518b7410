// The register's window walk: the register program started on a real X
// server (see WindowWalkTest) on a dossier with a family, articles (one
// sold by its measures, a generic one in sizes and colours), a customer,
// a salesperson and the payment modes of a shop; its sales screen
// measured, then every key of its function pad touched in turn on a
// ticket in the state the key needs, a generic article's code typed, the
// lock ended by a salesperson's code, then every command of the
// program's menus run. Each window a key or a command opens is measured
// and closed as in the back office's walk, with the keys of the payment
// dialog, of the devices' configuration pages and the pages of the
// wizards; in the touch windows (those with touch buttons) every button
// is also at least a finger's size: 40 by 40 pixels in the dialogs, the
// smallest key of the register's layouts (30 by 30) on the sales screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWizard>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CFamille.h"
#include "dict/Article.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "data/CFolder.h"
#include "dict/Famille.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/barquel/EWizRestore.h"
#include "framework/orvasse/EDbCopy.h"
#include "framework/qt/CTreePropSheetEx.h"
#include "framework/qt/CWizPropertySheet.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CMainFrame.h"
#include "management/referenceviews/CModifParams.h"
#include "management/referenceviews/IModifParams.h"
#include "reports/statistics/CDlgPrintChiffreAffairePostal.h"
#include "reports/statistics/CDlgPrintStatArticle.h"
#include "reports/statistics/CPrintHistoTiers.h"
#include "reports/statistics/SPrintHistoTiers.h"
#include "reports/statistics/StatisticsCommands.h"
#include "business/parties/CClient.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"
#include "register/payment/CReglementsDlg.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/TouchesFonctions.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/screen/pads/CButtonFormFamille.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CUserCommercial.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "register/ticket/dialogs/CGammeDlg.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"
#include "reports/lists/PrintHistoBonsAchat.h"
#include "reports/lists/ListReport.h"
#include "reports/lists/PrintArticles.h"
#include "ui/grid/CGridCtrl.h"
#include <QMdiSubWindow>
#include "dict/Representant.h"
#include "tests/fixtures/PdfText.h"
#include "ui/controls/CDateEdit.h"
#include "ui/views/EPropertySheet.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/TactileControls.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/register/TessaryRun.h"
#include "tests/register/screen/EcranVenteFixture.h"
#include "tests/walk/Checks.h"
#include "tests/walk/Walker.h"
#include "ui/browse/CSaisirCodeDlg.h"
#include <QTabBar>
#include "business/documents/ReglementsCommon.h"
#include "business/parties/CBanque.h"
#include "dict/Banque.h"
#include "dict/Paiement.h"
#include "register/till/CommandesCaisse.h"
#include "reports/payments/CRemiseBqFenetre.h"
#include "ui/layout/GGridWnd.h"
#include "reports/payments/PrintRemises.h"
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidgetItem>
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/ENewPasswordDlg.h"
#include "framework/wistral/ERightsUser.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/CRepresentantView.h"
#include "register/settings/ERightsRepresentantTreeCtrl.h"
#include "register/settings/RegisterSettingsNames.h"

namespace {

namespace fs = std::filesystem;
namespace rs = register_settings;
namespace tf = touches_fonctions;

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/register-walk-XXXXXX");

// The smallest touch key the sales screen lays out (its pads follow the
// layout of their keys), and the smallest target of a register dialog.
constexpr QSize kToucherEcran(30, 30), kToucherDialogue(40, 40);

// The register's dossier, made with the register tests' fixtures, copied
// into dossier "Caisse" under `root`; its parameter file.
class DossierCaisse : public EcranVenteFixture::EcranVente {
 public:
  void TestBody() override {}
  std::string Faire(const std::string& root) {
    SetUp();
    if (HasFatalFailure()) return {};
    Inserer(CFamille::kTableId, [](uint8_t* f) {
      RecordPutText(f, dict::Famille::Code.offset, dict::Famille::Code.width, "BOUL");
      RecordPutText(f, dict::Famille::Libelle.offset, dict::Famille::Libelle.width, "Boulangerie");
    });
    AjouterArticle("PAIN", 1.20, [](uint8_t* a) {
      RecordPutText(a, CArticle::kCodeFam, CArticle::kCodeFamSize, "BOUL");
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Baguette");
    });
    AjouterArticle("LAIT", 0.95, [](uint8_t* a) {
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Lait entier");
    });
    // An article sold by its measures (width by length), for the
    // dimensions key.
    AjouterArticle("TISSU", 8.50, [](uint8_t* a) {
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Tissu au metre");
      RecordPutText(a, CArticle::kFormule, CArticle::kFormuleSize, "a*b");
    });
    // A pullover in sizes and colours, chosen on the variants' grid.
    R::Record(dossier.Societe())[CSociete::kNbGammes] = 2;
    EXPECT_GE(dossier.Societe().Update(-1), 0);
    for (const auto& [table, code, libelle] :
         {std::tuple{dict::Gamme1::kTableId, "S", "Small"}, std::tuple{dict::Gamme1::kTableId, "M", "Medium"},
          std::tuple{dict::Gamme2::kTableId, "R", "Rouge"}, std::tuple{dict::Gamme2::kTableId, "N", "Noir"}}) {
      GDataTable valeurs(static_cast<int>(table));
      valeurs.InitBuffer();
      RecordPutText(R::Record(valeurs), dict::Gamme1::Code.offset, dict::Gamme1::Code.width, code);
      RecordPutText(R::Record(valeurs), dict::Gamme1::Libelle.offset, dict::Gamme1::Libelle.width, libelle);
      EXPECT_GE(valeurs.Insert(), 0);
    }
    {
      CArtMaster generiques;
      generiques.InitBuffer();
      RecordPutText(R::Record(generiques), CArtMaster::kCode, CArtMaster::kCodeSize, "PULLOVR");
      RecordPutText(R::Record(generiques), CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Pull");
      RecordPut<int32_t>(R::Record(generiques), CArtMaster::kMasqueGammes, 0b0110);
      EXPECT_GE(generiques.Insert(), 0);
    }
    for (const auto& [g1, g2] : {std::pair{"S", "R"}, std::pair{"S", "N"}, std::pair{"M", "R"}, std::pair{"M", "N"}}) {
      const std::string code = std::string("PULLOVR-") + g1 + "-" + g2;
      AjouterArticle(code.c_str(), 20, [&](uint8_t* a) {
        RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, "PULLOVR");
        RecordPutText(a, CArticle::kCodeGamme1, CArticle::kCodeGammeSize, g1);
        RecordPutText(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize, CArticle::kCodeGammeSize, g2);
      });
    }
    AjouterClient("DUR001", "Durand", 1, 0, 0);
    // The salesperson whose code ends the lock.
    AjouterVendeur("V1", "Martin", "Paul", true, true);
    AjouterModeEspeces();
    // Modes of the other kinds a shop takes, which fill the payment
    // dialog's pages of modes beyond the first.
    for (auto [code, libelle, nature] : {std::tuple{"TR", "Titre restaurant", CModeRegl::natTitreRestaurant},
                                         {"BA", "Bon d'achat", CModeRegl::natBonAchat},
                                         {"AV", "Avoir", CModeRegl::natAvoir},
                                         {"VIR", "Virement", CModeRegl::natVirement},
                                         {"CV", "Titre vacances", CModeRegl::natChequeVacances}}) {
      CModeRegl modes;
      modes.InitBuffer();
      uint8_t* m = static_cast<uint8_t*>(modes.GetBuffer());
      RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, code);
      RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, libelle);
      m[CModeRegl::kNature] = nature;
      EXPECT_GE(modes.Insert(), 0);
    }
    EXPECT_GE(dossier.AddDepot("MAG", "Magasin"), 0);
    EXPECT_GE(caisse.GetFirst(0), 0);
    RecordPutText(R::Record(caisse), CIDCaisse::kDepot, CIDCaisse::kDepotSize, "MAG");
    EXPECT_GE(caisse.Update(), 0);
    EXPECT_GE(caisse.AttribuerPoste(caisse.GetFirst(0), nullptr), 0);
    {
      CRegisterSettings::Writer w(settings);
      w.Set(rs::kCaisse, rs::kModeReglementEspeces, "ESP");
      w.SetBoolean(rs::kReglements, rs::kEspeces, true);
      EXPECT_TRUE(w.Commit());
    }
    const std::string data = root + "/Societe/Fenk.0";
    fs::create_directories(data);
    DDicoHandler dico;
    EXPECT_TRUE(dico.Load(TRALON_DIC) && dico.Save(0, (data + "/tralon.dic").c_str(), 0));
    std::string erreur;
    EXPECT_TRUE(EDbCopyFolder(Chaine(dossier.Folder().c_str()), Chaine(data.c_str()), nullptr, erreur)) << erreur;
    fs::copy_file(settings.GetPath().GetString(), data + "/" + CRegisterSettings::FileName(7).GetString());
    TearDown();
    CFolder folder;
    EXPECT_TRUE(folder.Create((root + "/Societe").c_str(), "Caisse", 1, 0, ""));
    return folder.GetPath().GetString();
  }
};

// Commands the walk does not run: they end the program, the dossier or
// the sale screen, open another dossier, lock the session, start another
// program or run the self-test on the dossier.
bool Skipped(const QString& caption) {
  static const QStringList words{u"Quitter"_qs,     u"Fermer"_qs,     u"Nouveau..."_qs,  u"Ouvrir..."_qs,
                                 u"Restaurer"_qs,   u"Sauvegarder"_qs, u"Changer d'utilisateur"_qs,
                                 u"Verrouiller"_qs, u"Réorganiser"_qs, u"Réindexer"_qs,   u"Tests automatiques"_qs,
                                 u"Lancer Tessary"_qs, u"Paramétrage des modèles"_qs};
  const QString plain = e2e::Plain(caption);
  for (const QString& word : words)
    if (plain.startsWith(word, Qt::CaseInsensitive)) return true;
  return false;
}

// A window of the register's touch look: one whose buttons are touch
// buttons (a settings sheet that shows a touch button as a preview among
// its push buttons is not).
bool FenetreTactile(const QWidget* window) {
  int tactiles = 0, autres = 0;
  for (const QAbstractButton* bouton : window->findChildren<QAbstractButton*>()) {
    if (!bouton->isVisible()) continue;
    if (qobject_cast<const CHoverButtonEx*>(bouton))
      ++tactiles;
    else if (qobject_cast<const QPushButton*>(bouton))
      ++autres;
  }
  return tactiles > 0 && tactiles >= autres;
}

// The touch size of a window: the sales screen's keys, or a touch
// dialog's buttons, check boxes and option buttons.
QSize TailleToucher(const QWidget* window) {
  if (!FenetreTactile(window)) return QSize();
  return dynamic_cast<const CEcranVenteFrame*>(window) ? kToucherEcran : kToucherDialogue;
}

// What a touch button's face shows, once painted: the keys of the sales
// screen's pads too, whose captions fit their default 70x40 cell.
std::optional<QString> LegendeDessinee(const QWidget* widget) {
  auto* bouton = qobject_cast<CHoverButtonEx*>(const_cast<QWidget*>(widget));
  if (!bouton || bouton->GetButtonSize().isEmpty()) return std::nullopt;
  bouton->repaint();
  QString legende = bouton->DrawnCaption();
  legende.replace(u'\n', u' ').replace(u"&&"_qs, u"\x01"_qs).remove(u'&').replace(u'\x01', u'&');
  return legende;
}

// The buttons of a window that open another window without changing
// anything until confirmed: "Nouveau", "Modifier", "Propriétés", "Ajouter
// un ..." (a device's wizard) and those whose caption ends with "...".
QList<QAbstractButton*> Ouvrants(QWidget* window) {
  static const QStringList debuts{u"Nouveau"_qs, u"Modifier"_qs, u"Propriétés"_qs, u"Ajouter un"_qs};
  QList<QAbstractButton*> boutons;
  for (QAbstractButton* bouton : window->findChildren<QAbstractButton*>()) {
    const QString texte = e2e::Plain(bouton->text()).simplified();
    if (texte.endsWith(u"..."_qs) || texte.endsWith(u'…') ||
        std::any_of(debuts.begin(), debuts.end(), [&](const QString& d) { return texte.startsWith(d); }))
      boutons << bouton;
  }
  return boutons;
}

// The payment dialog's keys that open a window or change its payments
// but end nothing: each payment-mode key of each page pressed with
// nothing keyed (the amount due), its payment removed again, then with
// more than is due (a cheque or a card over the amount is refused with a
// message); the credit notes, vouchers, gift cheques, discounts and the
// bill split. Not its OK, "Facturette", exchange ticket or offer, which
// end the sale, nor "Calc", which starts another program.
QList<QAbstractButton*> ToucheReglements(CReglementsDlg& dialogue) {
  using D = CReglementsDlg;
  QList<QAbstractButton*> boutons;
  const auto ajouter = [&](int id) {
    if (CHoverButtonEx* bouton = dialogue.Bouton(id)) boutons << bouton;
  };
  // The dossier's modes fill three pages.
  for (int page = 0; page < 3; ++page) {
    for (int mode = 0; mode < D::kModesParPage; ++mode) {
      ajouter(D::IDC_MODE_1 + mode);
      ajouter(D::IDC_SUPPRIMER);
      ajouter(D::IDC_CHIFFRE_0 + 9);
      ajouter(D::IDC_CHIFFRE_0 + 9);
      ajouter(D::IDC_MODE_1 + mode);
      ajouter(D::IDC_SUPPRIMER);
      ajouter(D::IDC_EFFACER);
    }
    ajouter(D::IDC_PAGE_SUIVANTE);
  }
  for (int id : {D::IDC_AVOIRS, D::IDC_CHEQUES_CADEAU, D::IDC_BONS_ACHAT, D::IDC_REMISE_HT_TAUX, D::IDC_REMISE_TTC_TAUX,
                 D::IDC_REMISE_TTC_MONTANT, D::IDC_PARTAGE})
    ajouter(id);
  return boutons;
}

// A wizard's pages beyond the first, measured as it shows them: from a
// page with a choice list (a device's kind), each choice followed
// through "Suivant" to the end, then back; never "Terminer".
void PagesAssistant(walk::Walker& walker, QWizard& assistant) {
  // The program's wizards lay out their own Back and Next.
  const bool propres = dynamic_cast<CWizPropertySheet*>(&assistant) != nullptr;
  QAbstractButton* precedent = assistant.button(propres ? QWizard::CustomButton1 : QWizard::BackButton);
  QAbstractButton* suivant = assistant.button(propres ? QWizard::CustomButton2 : QWizard::NextButton);
  // A page that acts as it is left shows its commit button for Next.
  if (!propres && !suivant->isVisible()) suivant = assistant.button(QWizard::CommitButton);
  QWizardPage* premiere = assistant.currentPage();
  QComboBox* choix = premiere ? premiere->findChild<QComboBox*>() : nullptr;
  const int choix_nombre = choix ? choix->count() : 1;
  for (int i = 0; i < choix_nombre; ++i) {
    QString way = u"assistant "_qs + assistant.windowTitle();
    if (choix) {
      choix->setCurrentIndex(i);
      e2e::Settle();
      way += u" > "_qs + choix->currentText();
    }
    int pas = 0;
    for (; pas < 8 && suivant->isVisible() && suivant->isEnabled(); ++pas) {
      e2e::ClickAt(suivant);
      walker.Visit(&assistant, way + u" > page "_qs + QString::number(pas + 2));
    }
    for (; pas > 0 && assistant.currentPage() != premiere && precedent->isEnabled(); --pas) {
      e2e::ClickAt(precedent);
    }
  }
}

// A new ticket as key `commande` needs it, a key before may have held,
// given away or cancelled the last one: empty for the recall of a held
// ticket, a line given back for the credit note, a line sold and given
// back (nothing due) for the validation, a customer of his own for the
// subscriptions, an article sold by its measures for the dimensions, else
// one line.
void NouveauTicket(CEcranVenteFrame& ecran, int commande = 0) {
  CTicket& ticket = ecran.GetTicket();
  ticket.NouveauTicket(false, true);
  if (commande == tf::kAvoir) {
    EXPECT_NE(ticket.AjouterArticle(Chaine("PAIN"), 0, false, 0, 0, -1, 0), nullptr);
  } else if (commande == tf::kValidationTicket) {
    EXPECT_NE(ticket.AjouterArticle(Chaine("PAIN"), 0, false, 0, 0, 1, 0), nullptr);
    EXPECT_NE(ticket.AjouterArticle(Chaine("PAIN"), 0, false, 0, 0, -1, 0), nullptr);
  } else if (commande != tf::kRappelTicket && commande != -1) {
    if (commande == tf::kVendreAbonnement || commande == tf::kUtiliserAbonnement) {
      EXPECT_TRUE(ticket.ChangerClient(Chaine("DUR001")));
    }
    ecran.TraiterCode(Chaine(commande == tf::kSaisieDimensions ? "TISSU" : "PAIN"), 0);
  }
  ecran.MAJBoutonsFonctions();
  e2e::Settle();
}

TEST(RegisterWalk, EveryWindowOfTheRegisterFitsAndCanBeTouched) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  QElapsedTimer clock;
  clock.start();
  const std::set<QString> identifiers = walk::Identifiers();
  ASSERT_FALSE(identifiers.empty());

  const std::string root = g_tmp.Path() + "/" + screenSize.toStdString();
  fs::create_directories(root);
  std::string dossier;
  {
    DossierCaisse preparation;
    dossier = preparation.Faire(root);
  }
  ASSERT_FALSE(dossier.empty());
  ASSERT_FALSE(testing::Test::HasFailure());
  e2e::TessaryRun tessary(root);
  tessary.SetDossier(dossier);
  int windows = 0;
  std::array<std::set<QString>, walk::kCheckCount> failing;
  tessary.Session([&](e2e::Driver&) {
    CMainFrame& frame = tessary.Frame();
    const QRect screen = walk::Framed(frame, screenSize);
    CEcranVenteFrame* ecran = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(ecran, nullptr);
    ASSERT_FALSE(testing::Test::HasFailure());
    // The screen follows the main window to its size a moment after it shows.
    e2e::WaitFor([&] { return ecran->width() > screen.width() * 9 / 10; }, 3000);
    std::printf("sales screen %dx%d in %dx%d\n", ecran->width(), ecran->height(), screen.width(), screen.height());
    walk::Walker walker(frame, screen, &identifiers, Skipped);
    walker.SetTouch(TailleToucher);
    walker.GetInspector().SetDrawnText(LegendeDessinee);
    walker.SetInsertFromLists(false);
    // The register names itself in every title, its message boxes' too.
    std::set<QString> titresEtrangers;
    walker.SetOnVisit([&titresEtrangers](QWidget* window, const QString& key) {
      if (window->windowTitle().contains(u"Korvane"_qs, Qt::CaseInsensitive)) titresEtrangers.insert(key);
    });
    walker.SetExplore([&walker](QWidget* window) {
      if (auto* reglements = dynamic_cast<CReglementsDlg*>(window)) return ToucheReglements(*reglements);
      // The variants' grid: the first size touched, the colours shown.
      if (auto* gammes = dynamic_cast<CGammeDlg*>(window)) {
        if (!gammes->GetBoutons().empty() && gammes->GetBoutons().front()->m_pNoeud) {
          e2e::ClickAt(gammes->GetBoutons().front());
          walker.Visit(gammes, u"code d'un article générique > "_qs + e2e::Plain(gammes->windowTitle()));
        }
        return QList<QAbstractButton*>();
      }
      // A sheet of pages (the devices' configuration, a page per kind of
      // device): the buttons of every page, each page shown in turn.
      if (auto* feuilles = dynamic_cast<CTreePropSheetEx*>(window)) {
        const QPointer<QWidget> vivante = window;
        for (int i = 0; vivante && i < feuilles->GetPageCount(); ++i) {
          QWidget* page = feuilles->GetPage(i);
          feuilles->SetActivePage(page);
          e2e::Settle();
          for (const QPointer<QAbstractButton> bouton : Ouvrants(page))
            if (vivante && bouton && bouton->isVisible() && bouton->isEnabled()) e2e::ClickAt(bouton);
        }
        return QList<QAbstractButton*>();
      }
      // The restore's Next restores the archive over the open dossier; the
      // save's writes an archive of it among the run's documents and shows
      // the outcome.
      if (auto* assistant = qobject_cast<QWizard*>(window); assistant && !dynamic_cast<EWizRestore*>(window))
        PagesAssistant(walker, *assistant);
      return Ouvrants(window);
    });
    e2e::Settle();
    walker.Visit(&frame, u"la fenêtre principale"_qs);
    walker.Visit(ecran, u"l'écran de vente"_qs);

    // The function keys, each touched with a line on the ticket.
    CButtonFormDivers* pave = ecran->GetPadFonctions();
    ASSERT_NE(pave, nullptr);
    std::set<int> touchees;
    for (const int commande : tf::kTouchesDefaut) {
      CHoverButtonEx* touche = pave->GetTouche(commande);
      if (!touche || commande == tf::kQuitter || !CEcranVenteFrame::Instance()) continue;
      NouveauTicket(*ecran, commande);
      const QString way = u"touche "_qs + e2e::Plain(touche->text()).simplified();
      if (!touche->isVisible() || !touche->isEnabled()) {
        std::printf("  (not touchable: %s)\n", qPrintable(way));
        continue;
      }
      touchees.insert(commande);
      walker.Step(way, [touche] { e2e::ClickAt(touche); });
    }
    ASSERT_NE(CEcranVenteFrame::Instance(), nullptr) << "a key closed the sales screen";
    // A generic article's code typed: the grid of its variants.
    NouveauTicket(*ecran, -1);
    walker.Step(u"code d'un article générique"_qs, [ecran] { ecran->TraiterCode(Chaine("PULLOVR"), 0); });
    // The register's share of the family update and of the copy of a
    // record under a new code.
    InstallModifParams();
    walker.Step(u"famille > appliquer aux articles"_qs, [] {
      std::vector<uint8_t> famille(dict::Famille::kSize, 0);
      std::memcpy(famille.data(), "FAM", 3);
      if (std::unique_ptr<IModifParams> dialog = IModifParams::Create(IModifParams::kindArticles, famille.data()))
        dialog->Proposer(nullptr);
    });
    walker.Step(u"statistiques par code postaux"_qs, [] {
      SPrintChiffreAffairePostal provider;
      CDlgPrintChiffreAffairePostal dialog(&provider, nullptr);
      dialog.exec();
    });
    for (const uint32_t table : {1190u, 2104u, 2118u, 27017u, 27635u})
      walker.Step(u"dupliquer > "_qs + QString::number(table), [table] {
        std::vector<uint8_t> source(16384, 0);
        std::memcpy(source.data(), "SOURCE", 6);
        CSaisirCodeDlg dialog(CSaisirCodeDlg::IDD, table, source.data(), nullptr);
        dialog.exec();
      });
    // The functions offered besides the built-in keys, as their keys send
    // them, but for the lock (below).
    for (const int commande : tf::kTouchesAutres) {
      if (commande == tf::kVerrouiller || touchees.count(commande)) continue;
      NouveauTicket(*ecran);
      walker.Step(u"fonction "_qs + QString::number(commande), [pave, commande] { pave->OnCommand(commande); });
    }
    // The lock, measured, then ended as a salesperson does: his code typed
    // and confirmed (it cannot be cancelled).
    {
      NouveauTicket(*ecran, -1);
      const int avant = walker.Windows();
      bool fini = false;
      QTimer code;
      code.setInterval(15);
      QObject::connect(&code, &QTimer::timeout, [&] {
        auto* verrou = qobject_cast<CVerrouEdvDlg*>(QApplication::activeModalWidget());
        if (fini || !verrou || !verrou->isVisible() || walker.Windows() == avant) return;
        fini = true;
        e2e::ClickAt(verrou->GetEditCode());
        e2e::TypeKeys(u"V1"_qs);
        e2e::ClickAt(verrou->GetOkButton());
      });
      code.start();
      walker.Step(u"fonction Verrouiller"_qs, [pave] { pave->OnCommand(tf::kVerrouiller); });
      EXPECT_TRUE(fini) << "the lock did not show";
      EXPECT_EQ(qobject_cast<CVerrouEdvDlg*>(QApplication::activeModalWidget()), nullptr) << "the lock stays";
    }
    // The screen's layout mode: the settings sheet of its panes' menu, the
    // function keys' settings and an article key's editor (right clicks).
    ecran->OnModeParametrage();
    e2e::Settle();
    walker.Step(u"mode paramétrage > Paramétrages"_qs, [ecran] {
      std::unique_ptr<QMenu> menu = ecran->MenuPanes();
      for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->data().toInt() == CEcranVenteFrame::kParametrages) action->trigger();
    });
    const auto clicDroit = [](QWidget* cible, QPoint ou) { e2e::ClickAt(cible, ou, Qt::RightButton); };
    walker.Step(u"mode paramétrage > touches de fonction (clic droit)"_qs, [&] { clicDroit(pave, QPoint(2, 2)); });
    if (CHoverButtonEx* article = ecran->GetPadArticles()->GetBouton(0))
      walker.Step(u"mode paramétrage > touche d'article (clic droit)"_qs, [&] {
        clicDroit(ecran->GetPadArticles(), article->geometry().center());
      });
    ecran->OnModeVente();
    e2e::Settle();
    // The program's menus, with no sale in progress (most commands wait
    // for the end of the sale).
    NouveauTicket(*ecran, -1);
    for (const auto& [action, path] : walker.Commands()) walker.RunCommand(action, path);
    // The salespersons' list and its Insert, the sales screen left: the
    // register's salesperson window, with logins in use (its password
    // button shown).
    if (CEcranVenteFrame::Instance()) {
      CHoverButtonEx* quitter = CEcranVenteFrame::Instance()->GetPadFonctions()->GetTouche(tf::kQuitter);
      ASSERT_NE(quitter, nullptr);
      e2e::ClickAt(quitter);
      ASSERT_TRUE(e2e::WaitFor([] { return CEcranVenteFrame::Instance() == nullptr; }, 3000));
    }
    {
      CRegisterSettings* reglages = CEcranVenteFrame::GetContexte().settings;
      ASSERT_NE(reglages, nullptr);
      CRegisterSettings::Writer w(*reglages);
      ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kSaisirCodeVendeurOuverture, "1"));
      ASSERT_TRUE(w.Commit());
      walker.SetInsertFromLists(true);
      // As the login's management of users opens it.
      walker.Step(u"listes > commerciaux et vendeurs"_qs,
                  [&frame] { SendWindowMessage(&frame, 0x0111, CUsersConfig::kCommandeCommerciaux, 0); });
      walker.SetInsertFromLists(false);
      // Its password button's dialog.
      walker.Step(u"listes > commerciaux et vendeurs > Insertion > Mot de passe..."_qs, [] {
        IUser* vendeur = new CImplicitGuest;
        AskAnyUserNewPassword(vendeur, QApplication::activeWindow(), caisse::CRepresentantView::kLongueurMotDePasse);
        vendeur->Release();
      });
    }
    windows = walker.Windows();
    failing = walker.Failing();
    EXPECT_EQ(walker.Stuck(), 0) << "windows that would not close";
    for (const QString& titre : titresEtrangers) ADD_FAILURE() << "the back office's name in a title: " << titre.toStdString();
  });

  EXPECT_GT(windows, 30);
  walk::Report(screenSize, windows, clock.elapsed() / 1000.0, failing);
}

// The demonstration dossier a first start makes, its pads shown as it
// comes: every family touched in turn with its articles, then the payment
// window with its modes; every key's caption whole with the keys' default
// font (no "Bouton Police" set).
TEST(RegisterWalk, TheDemonstrationPadsShowEveryCaptionWhole) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  QElapsedTimer clock;
  clock.start();
  const std::set<QString> identifiers = walk::Identifiers();
  const std::string root = g_tmp.Path() + "/demo-" + screenSize.toStdString();
  fs::create_directories(root);
  e2e::TessaryRun tessary(root);
  int windows = 0;
  std::array<std::set<QString>, walk::kCheckCount> failing;
  tessary.Session([&](e2e::Driver& user) {
    CMainFrame& frame = tessary.Frame();
    const QRect screen = walk::Framed(frame, screenSize);
    // The walker answers the float the first opening proposes.
    walk::Walker walker(frame, screen, &identifiers, Skipped);
    walker.SetTouch(TailleToucher);
    walker.GetInspector().SetDrawnText(LegendeDessinee);
    CEcranVenteFrame* ecran = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(ecran, nullptr);
    e2e::WaitFor([&] { return ecran->width() > screen.width() * 9 / 10; }, 3000);
    e2e::Settle();
    CButtonFormFamille* familles = ecran->GetPadFamilles();
    ASSERT_NE(familles, nullptr);
    std::vector<CHoverButtonEx*> touches;
    for (int i = 0; i < familles->GetNbBoutons(); ++i)
      if (CHoverButtonEx* b = familles->GetBouton(i); b && b->isVisible() && !b->text().isEmpty()) touches.push_back(b);
    std::set<std::string> famillesDemo;
    for (const CDemoDossier::SArticle& article : CDemoDossier::Articles()) famillesDemo.insert(article.famille);
    ASSERT_EQ(touches.size(), famillesDemo.size());
    for (CHoverButtonEx* famille : touches) {
      const QString way = u"famille "_qs + e2e::Plain(famille->text()).simplified();
      walker.Step(way, [&] { user.Click(famille); });
      walker.Visit(ecran, way);
    }
    // A line on the ticket, then the payment window and its modes.
    NouveauTicket(*ecran, -1);
    ecran->TraiterCode(Chaine(CDemoDossier::Articles().front().code), 0);
    ecran->MAJBoutonsFonctions();
    e2e::Settle();
    CHoverButtonEx* reglements = ecran->GetPadFonctions()->GetTouche(tf::kReglements);
    ASSERT_NE(reglements, nullptr);
    walker.Step(u"touche Règlements"_qs, [&] { user.Click(reglements); });
    NouveauTicket(*ecran, -1);
    windows = walker.Windows();
    failing = walker.Failing();
  });
  EXPECT_GE(windows, 4);
  walk::Report(screenSize, windows, clock.elapsed() / 1000.0, failing);
}

// At the register a family's sales-screen setting reaches its articles as
// a person asks it: the one box ticked, OK, the count acknowledged.
TEST(RegisterWalk, AFamilysSalesScreenSettingReachesItsArticlesByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  const std::string root = g_tmp.Path() + "/famille-" + screenSize.toStdString();
  fs::create_directories(root);
  e2e::TessaryRun tessary(root);
  tessary.Session([&](e2e::Driver& user) {
    walk::Framed(tessary.Frame(), screenSize);
    ASSERT_NE(e2e::TessaryRun::WaitForScreen(), nullptr);
    std::vector<uint8_t> famille(dict::Famille::kSize, 0);
    RecordPutText(famille.data(), dict::Famille::Code.offset, dict::Famille::Code.width, "DUPLI");
    RecordPutText(famille.data(), dict::Famille::Libelle.offset, dict::Famille::Libelle.width, "Essai");
    famille[dict::Famille::AffichageEcranVente.offset] = 2;
    CArticle articles;
    for (const char* code : {"DUPLI1", "DUPLI2"}) {
      articles.InitBuffer();
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, code);
      RecordPutText(a, dict::Article::CodeFam.offset, dict::Article::CodeFam.width, "DUPLI");
      ASSERT_GE(articles.Insert(), 0);
    }
    // As the register's lists install it.
    InstallModifParams();
    std::unique_ptr<IModifParams> params = IModifParams::Create(IModifParams::kindArticles, famille.data());
    ASSERT_TRUE(params);
    bool accepte = false;
    user.Modal([&] { accepte = params->Proposer(nullptr); },
               [&](QWidget* dialog) {
                 EXPECT_EQ(dialog->findChildren<QCheckBox*>().size(), 1);
                 user.Click(user.Find(dialog, 28150));
                 user.Click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
               });
    ASSERT_TRUE(accepte);
    long modifies = 0;
    user.Modal([&] { modifies = params->Appliquer(); },
               [&](QWidget* message) { user.Key(message, Qt::Key_Return); });
    EXPECT_EQ(modifies, 2);
    for (const char* code : {"DUPLI1", "DUPLI2"}) {
      char cle[CArticle::kCodeArtSize] = {};
      std::strncpy(cle, code, sizeof cle - 1);
      ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
      EXPECT_EQ(static_cast<const uint8_t*>(articles.GetBuffer())[dict::Article::AffichageEcranVente.offset], 2);
    }
  });
}

}  // namespace

namespace {

// Runs `steps` in a session of the register program at the walk's screen
// size, on a dossier of its own in the folder `name`, once the sales
// screen is left by its key for the program's menus; skipped without the
// X server.
void RegisterWalkMenusSession(const char* name, const std::function<void(e2e::Driver&)>& steps) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  const std::string root = g_tmp.Path() + "/" + name + "-" + screenSize.toStdString();
  fs::create_directories(root);
  e2e::TessaryRun tessary(root);
  tessary.Session([&](e2e::Driver& user) {
    walk::Framed(tessary.Frame(), screenSize);
    CEcranVenteFrame* ecran = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(ecran, nullptr);
    user.Click(user.Button(ecran, u"Quitter"_qs));
    ASSERT_TRUE(e2e::WaitFor([] { return CEcranVenteFrame::Instance() == nullptr; }, 3000));
    steps(user);
  });
}

}  // namespace

// The register's history of the gift vouchers as a person asks it: the
// sales screen left, "&Bons d'achats et Chèques cadeaux..." of the sales
// history, "Chèques
// cadeaux vendus" chosen by a click, then the PDF from the output button's
// menu: the cheque sold on the first day of the period is there, in the
// state it reached since; the one sold the day before is not. The PDF is
// in the private temporary folder, its "/" no folder.
TEST(RegisterWalk, TheGiftChequesSoldAreListedByClicks) {
  RegisterWalkMenusSession("histo-bons", [&](e2e::Driver& user) {
    const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(CPrintHistoBA::kStringDocument))));
    ASSERT_FALSE(pdf.contains(u"chèques cadeux/"_qs)) << pdf.toStdString();
    QFile::remove(pdf);
    // A cheque sold by the ticket `ticket` dated `vendu`, used since.
    const auto vendre = [](int numero, int ticket, const EDate& vendu) {
      CPiece pieces;
      pieces.InitBuffer();
      auto* t = static_cast<uint8_t*>(pieces.GetBuffer());
      t[CPiece::kTypePiece] = 24;
      std::memcpy(t + CPiece::kPrefixePiece, "901", 3);
      RecordPut<int32_t>(t, CPiece::kNumeroPiece, ticket);
      RecordPut<sDate>(t, CPiece::kDatePiece, vendu.GetSDate());
      ASSERT_GE(pieces.GDataTable::Insert(), 0);
      CBonAchats bons;
      bons.InitBuffer();
      auto* b = static_cast<uint8_t*>(bons.GetBuffer());
      b[CBonAchats::kTypeBon] = CBonAchats::kChequeCadeau;
      RecordPut<int32_t>(b, CBonAchats::kNumBon, numero);
      RecordPut<sDate>(b, CBonAchats::kDateEmission, vendu.GetSDate());
      RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kRegle);
      std::memcpy(b + CBonAchats::kVentePrefixe, "901", 3);
      RecordPut<int32_t>(b, CBonAchats::kVenteNumero, ticket);
      ASSERT_GE(bons.GDataTable::Insert(), 0);
    };
    user.Modal([&] { user.Command(kCommandHistoBonsAchat); },
               [&](QWidget* dialog) {
                 auto* histo = dynamic_cast<CPrintHistoBA*>(dialog);
                 ASSERT_TRUE(histo);
                 COptionHistBA* general = histo->GetGeneralPage();
                 user.Tab(histo->GetSheet(), u"Général"_qs);
                 const EDate debut = general->GetStartEdit()->GetDate();
                 vendre(7771, 9001, debut);
                 vendre(7772, 9002, debut - 1);
                 // On its round: the button's row is wider than what takes a click.
                 QAbstractButton* vendus = general->GetButton(SPrinHistBA::kChoixChequesVendus);
                 ASSERT_TRUE(e2e::ClickAt(vendus, QPoint(6, vendus->height() / 2)));
                 ASSERT_TRUE(e2e::WaitFor(
                     [&] { return general->GetButton(SPrinHistBA::kChoixChequesVendus)->isChecked(); }, 3000));
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(histo->GetPreviewButton()); },
                                            LoadText(ID_REPORT_PDF)));
               });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(text.contains(u"Historique des chèques cadeaux"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"N° 7771"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Réglé"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"N° 7772"_qs)) << text.toStdString();
  });
}

// A bank remittance at the register as a person makes it: the sales
// screen left by its key, the window opened by its menu command on two
// cheques taken at register 1 today, the tab "Caisses (Tessary)" clicked,
// one payment ticked by a click in its first column and the other by the
// space bar, the bank chosen by keys, and the validation: no file asked,
// the statement written as a PDF, both payments remitted under the number
// shown, and gone from the list.
TEST(RegisterWalk, ABankRemittanceOfRegisterPaymentsIsValidatedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  const std::string root = g_tmp.Path() + "/remise-" + screenSize.toStdString();
  fs::create_directories(root);
  e2e::TessaryRun tessary(root);
  tessary.Session([&](e2e::Driver& user) {
    walk::Framed(tessary.Frame(), screenSize);
    CEcranVenteFrame* ecran = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(ecran, nullptr);
    user.Click(user.Button(ecran, u"Quitter"_qs));
    ASSERT_TRUE(e2e::WaitFor([] { return CEcranVenteFrame::Instance() == nullptr; }, 3000));
    namespace RP = dict::Paiement;
    EDate today;
    today.Today();
    {
      CBanque banques;
      banques.InitBuffer();
      auto* b = static_cast<uint8_t*>(banques.GetBuffer());
      RecordPutText(b, dict::Banque::Code.offset, dict::Banque::Code.width, "BQW");
      RecordPutText(b, dict::Banque::NomBanque.offset, dict::Banque::NomBanque.width, "Banque du Port");
      ASSERT_GE(banques.Insert(), 0);
    }
    std::vector<long> positions;
    for (int i = 1; i <= 2; ++i) {
      CPaiement paiements;
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      RecordPutText(p, RP::CodeTiers.offset, RP::CodeTiers.width, "WALKRB");
      RecordPut<int32_t>(p, RP::NumPaiement.offset, 9100 + i);
      RecordPut<double>(p, RP::PosPaiement.offset, 9100 + i);
      RecordPutText(p, RP::CodeModeRegl.offset, RP::CodeModeRegl.width, "CHQ");
      RecordPut<double>(p, RP::Montant.offset, 10.0 * i);
      RecordPut<double>(p, RP::MontantDevise.offset, 10.0 * i);
      RecordPut<EDate>(p, RP::DatePaiement.offset, today);
      RecordPutText(p, RP::CodeDevise.offset, RP::CodeDevise.width, Reglements::DeviseSociete().GetString());
      p[RP::Origine.offset] = CPaiement::origineCaisse;
      RecordPutText(p, RP::PrefixeTicketCodeCaisse.offset, RP::PrefixeTicketCodeCaisse.width, "1");
      positions.push_back(paiements.Insert());
      ASSERT_GE(positions.back(), 0);
    }
    user.Command(commandes_caisse::kRemiseBanque);
    CRemiseBqFenetre* vue = CRemiseBqFenetre::GetOuverte();
    ASSERT_TRUE(vue);
    EXPECT_TRUE(vue->GetGenre().caisse);
    QTabBar* source = vue->GetSource();
    ASSERT_TRUE(e2e::ClickAt(source, source->tabRect(remise_bq::kCaisses - 1).center()));
    ASSERT_TRUE(e2e::WaitFor([&] { return vue->GetFiltre().source == remise_bq::kCaisses; }, 3000));
    auto* grille = user.First<QAbstractItemView>(vue->GetGridWindow());
    ASSERT_TRUE(grille);
    ASSERT_EQ(user.WaitForRows(grille, 2).size(), 2u);
    QPushButton* valider = user.Find<QPushButton>(vue, CRemiseBqFenetre::ID_VALIDER);
    ASSERT_TRUE(valider);
    EXPECT_FALSE(valider->isEnabled());
    EXPECT_FALSE(user.Find<QPushButton>(vue, CRemiseBqFenetre::ID_BANQUE)->isVisible()) << "no bank details at the register";
    ASSERT_TRUE(e2e::ClickAt(grille->viewport(), grille->visualRect(grille->model()->index(0, 0)).center()));
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu > 0; }, 3000));
    // The second by the space bar on its first column.
    ASSERT_TRUE(e2e::ClickAt(grille->viewport(), grille->visualRect(grille->model()->index(1, 1)).center()));
    user.Key(grille, Qt::Key_Left);
    user.Key(grille, Qt::Key_Space);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu == 30; }, 3000)) << vue->GetTotaux().absolu;
    EXPECT_TRUE(valider->isEnabled());
    user.Choose(vue->GetBanques(), u"BQW - Banque du Port"_qs);
    user.Type(user.Find(vue, CRemiseBqFenetre::IDC_LIBELLE), u"Chèques de la caisse"_qs);
    const remise_bq::Numero numero = vue->GetNumero();
    user.Modal([&] { user.Click(valider); },
               [&](QWidget* dialog) {
                 auto* impression = dynamic_cast<CPrintRemiseBqDlg*>(dialog);
                 ASSERT_TRUE(impression) << "the statement's dialog comes first: the register writes no file";
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                            LoadText(ID_REPORT_PDF)));
               });
    EXPECT_TRUE(e2e::WaitFor([&] { return grille->model()->rowCount() == 0; }, 3000)) << "the remitted payments leave the list";
    CPaiement paiements;
    for (long position : positions) {
      ASSERT_GE(paiements.RePos(position), 0);
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      EXPECT_EQ(p[RP::RemisEnBanque.offset], 1);
      EXPECT_EQ(RecordGet<int32_t>(p, RP::NumeroRemise.offset), numero.numero);
      EXPECT_STREQ(reinterpret_cast<const char*>(p + RP::CodeBanque.offset), "BQW");
      EXPECT_EQ(Reglements::Texte(p, RP::Libelle.offset, RP::Libelle.width), FromQString(u"Chèques de la caisse"_qs));
    }
    EXPECT_EQ(vue->GetNumero().numero, numero.numero + 1);
    // Its window manager's close button is not the test's: closed as the
    // session ends.
    vue->close();
    EXPECT_TRUE(e2e::WaitFor([] { return CRemiseBqFenetre::GetOuverte() == nullptr; }, 3000));
  });
}

// The register's customer history of the delivery notes and its article
// statistics as a person asks them from the program's menus: the sales
// screen left, "&Client..." of "Historique des bons de livraisons" in the
// sales history opens the register's form (no currencies page) under its
// title, and the PDF chosen from the output button's menu lists the
// customer's delivery note of the period's first day, not the one of the
// day before; "&Articles..." of the statistics opens the article
// statistics without the suppliers page, closed by Escape.
TEST(RegisterWalk, TheDeliveryNotesCustomerHistoryAndTheArticleStatisticsOpenFromTheMenus) {
  RegisterWalkMenusSession("histo-bl-clients", [&](e2e::Driver& user) {
    const QString pdf = ToQString(GetTempPdfPath(SPrintHistoClient::TitreOf(1)));
    QFile::remove(pdf);
    CArticle articles;
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, "HBLART");
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Vis");
    ASSERT_GE(articles.Insert(), 0);
    CClient clients;
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(c, CClient::kCode, dict::Client::Code.width, "HBL1");
    RecordPutText(c, CClient::kNom, dict::Client::Nom.width, "Martin");
    ASSERT_GE(clients.GDataTable::Insert(), 0);
    // A delivery note `numero` of HBL1 dated `date`, its one line.
    const auto livrer = [](int32_t numero, const EDate& date) {
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      ASSERT_NE(societe, nullptr);
      CPiece pieces;
      pieces.InitBuffer();
      auto* t = static_cast<uint8_t*>(pieces.GetBuffer());
      t[CPiece::kTypePiece] = 22;
      std::memcpy(t + CPiece::kPrefixePiece, "BL", 2);
      RecordPut<int32_t>(t, CPiece::kNumeroPiece, numero);
      RecordPut<sDate>(t, CPiece::kDatePiece, date.GetSDate());
      RecordPutText(t, CPiece::kCodeTiers, dict::Piece::CodeTiers.width, "HBL1");
      std::memcpy(t + CPiece::kCodeDevise, societe + CSociete::kCodeDevise, dict::Piece::CodeDevise.width);
      ASSERT_GE(pieces.GDataTable::Insert(), 0);
      EDataTable lignes(dict::Ligne::kTableId, nullptr);
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      l[dict::Ligne::TypePiece.offset] = 22;
      std::memcpy(l + dict::Ligne::Prefixe.offset, "BL", 2);
      RecordPut<int32_t>(l, dict::Ligne::NumPiece.offset, numero);
      RecordPut<double>(l, dict::Ligne::Position.offset, 1);
      l[dict::Ligne::TypeLigne.offset] = 1;
      RecordPutText(l, dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, "HBLART");
      RecordPutText(l, dict::Ligne::Designation.offset, dict::Ligne::Designation.width, "Vis");
      RecordPut<sDate>(l, dict::Ligne::DatePiece.offset, date.GetSDate());
      RecordPutText(l, dict::Ligne::CodeTiers.offset, dict::Ligne::CodeTiers.width, "HBL1");
      RecordPut<double>(l, dict::Ligne::Quantite.offset, 3);
      std::memcpy(l + dict::Ligne::CodeDevise.offset, societe + CSociete::kCodeDevise, dict::Ligne::CodeDevise.width);
      ASSERT_GE(lignes.Insert(), 0);
    };
    user.Modal([&] { user.Command(kCommandHistoBonsLivraisonClient); },
               [&](QWidget* dialog) {
                 auto* histo = dynamic_cast<CDlgPrintHistoClient*>(dialog);
                 ASSERT_TRUE(histo);
                 EXPECT_EQ(histo->windowTitle(), u"Impression Historique des bons de livraisons par client"_qs);
                 EXPECT_EQ(histo->GetCurrencyPage(), nullptr);
                 user.Tab(histo->GetSheet(), u"Général"_qs);
                 const EDate debut = histo->GetGeneralPage()->GetStartEdit()->GetDate();
                 livrer(8801, debut);
                 livrer(8802, debut - 1);
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(histo->GetPreviewButton()); },
                                            LoadText(ID_REPORT_PDF)));
               });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(text.contains(u"Client HBL1 Martin"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"BL8801"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"HBLART Vis"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"BL8802"_qs)) << text.toStdString();

    bool vue = false;
    user.Modal([&] { user.Command(kCommandStatArticle); },
               [&](QWidget* dialog) {
                 auto* stats = dynamic_cast<CDlgPrintStatArticle*>(dialog);
                 ASSERT_TRUE(stats);
                 vue = true;
                 EXPECT_EQ(stats->GetSupplierPage(), nullptr);
                 user.Key(dialog, Qt::Key_Escape);
               });
    EXPECT_TRUE(vue);
  });
}

// The register's article list and representatives list as a person asks
// them from the program's menus: the sales screen left, "&Articles..." of
// the lists opens the register's form (no supplier page), the "Articles"
// tab clicked and the PDF chosen from the output button's menu under the
// file typed: the article is listed. Then the representatives' list: no
// export offered, its PDF in the private temporary folder holds the
// representative.
TEST(RegisterWalk, TheArticleAndRepresentativeListsArePrintedFromTheMenus) {
  RegisterWalkMenusSession("listes-caisse", [&](e2e::Driver& user) {
    CArticle articles;
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, "RLART1");
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Pince Caisse");
    ASSERT_GE(articles.Insert(), 0);
    articles.InitBuffer();
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, "RLART2");
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Marteau Laisse");
    ASSERT_GE(articles.Insert(), 0);
    EDataTable representants(dict::Representant::kTableId, nullptr);
    representants.InitBuffer();
    auto* r = static_cast<uint8_t*>(representants.GetBuffer());
    RecordPutText(r, dict::Representant::Code.offset, dict::Representant::Code.width, "RW1");
    RecordPutText(r, dict::Representant::Nom.offset, dict::Representant::Nom.width, "Vendeur Caisse");
    ASSERT_GE(representants.Insert(), 0);

    const QString list = QString::fromStdString(g_tmp.Path()) + u"/caisse-articles.pdf"_qs;
    QFile::remove(list);
    user.Modals([&] { user.Command(kCommandPrintArticles); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgOptionArticles*>(dialog);
                   ASSERT_TRUE(impression && impression->GetGeneralPage());
                   EXPECT_EQ(impression->GetSupplierPage(), nullptr);
                   user.Tab(impression->GetSheet(), u"Articles"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 },
                 [&](QWidget* file) { user.SaveAs(file, list); }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(list); }, 10000));
    const QString listed = PdfText(list);
    QFile::remove(list);
    EXPECT_TRUE(listed.contains(u"Liste des articles"_qs)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u"Pince Caisse"_qs)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u"Marteau Laisse"_qs)) << listed.toStdString();

    // From the register's article list: one article's row menu
    // "Imprimer...", its selection ticked: that article alone.
    QMdiSubWindow* liste = user.Command(5596);
    ASSERT_TRUE(liste) << "no article list";
    CGridCtrl* grille = user.First<CGridCtrl>(liste);
    ASSERT_TRUE(grille);
    user.WaitForRows(grille, -1);
    const int ligne = user.FindRow(grille, u"RLART1"_qs);
    ASSERT_GE(ligne, 0);
    const QString choisi = QString::fromStdString(g_tmp.Path()) + u"/caisse-articles-choisis.pdf"_qs;
    QFile::remove(choisi);
    user.Modals([&] { ASSERT_TRUE(user.RowMenu(grille, ligne, u"Imprimer..."_qs)); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgOptionArticles*>(dialog);
                   ASSERT_TRUE(impression && impression->GetGeneralPage());
                   EXPECT_EQ(impression->GetSupplierPage(), nullptr);
                   ASSERT_TRUE(impression->GetGeneralPage()->GetSelectionBox());
                   EXPECT_TRUE(impression->GetGeneralPage()->GetSelectionBox()->isChecked());
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 },
                 [&](QWidget* file) { user.SaveAs(file, choisi); }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(choisi); }, 10000));
    const QString selection = PdfText(choisi);
    QFile::remove(choisi);
    EXPECT_TRUE(selection.contains(u"Pince Caisse"_qs)) << selection.toStdString();
    EXPECT_FALSE(selection.contains(u"Marteau Laisse"_qs)) << selection.toStdString();
    liste->close();

    const ListReportDesc* vendeurs = FindRegisterListCommand(20064);
    ASSERT_NE(vendeurs, nullptr);
    const QString pdf = ToQString(GetTempPdfPath(Chaine(vendeurs->title)));
    QFile::remove(pdf);
    user.Modal([&] { user.Command(20064); },
               [&](QWidget* dialog) {
                 auto* impression = dynamic_cast<CPrintListDlg*>(dialog);
                 ASSERT_TRUE(impression);
                 EXPECT_FALSE(impression->IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                            LoadText(ID_REPORT_PDF)));
               });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(text.contains(u"Vendeur Caisse"_qs)) << text.toStdString();
  });
}

namespace {

// The check box of `right` in `tree` clicked, as a finger touches it.
void CocherDroit(ERightsTreeCtrl* tree, int right) {
  QTreeWidgetItem* item = tree->FindRight(right);
  ASSERT_NE(item, nullptr) << right;
  tree->scrollToItem(item);
  e2e::Settle();
  QStyleOptionViewItem option;
  option.initFrom(tree->viewport());
  option.rect = tree->visualItemRect(item);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  option.checkState = item->checkState(0);
  const QRect boite = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  const Qt::CheckState avant = item->checkState(0);
  e2e::ClickAt(tree->viewport(), boite.isValid() ? boite.center() : option.rect.topLeft() + QPoint(12, 12));
  EXPECT_TRUE(e2e::WaitFor([&] { return item->checkState(0) != avant; }, 3000)) << "right " << right << " not ticked";
}

}  // namespace

// A salesperson made at the register as a person makes him (the dossier
// has an administrator): the sales screen left, "Commerciaux et vendeurs" of the lists, Insert in the list,
// his code and name typed, rights 257 and 204 ticked by clicks (257 brings
// 212), a password typed twice in the password dialog, the window closed
// with Esc and the save accepted: he is stored with exactly those rights
// and his password's hash, and logs in at once with it.
TEST(RegisterWalk, ASalespersonIsCreatedWithRightsAndAPasswordAndLogsInWithThem) {
  RegisterWalkMenusSession("vendeur", [&](e2e::Driver& user) {
    CRegisterSettings* reglages = CEcranVenteFrame::GetContexte().settings;
    ASSERT_NE(reglages, nullptr);
    {
      CRegisterSettings::Writer w(*reglages);
      ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kSaisirCodeVendeurOuverture, "1"));
      ASSERT_TRUE(w.Commit());
    }
    // A marked administrator: the others hold their own rights only.
    {
      CRepresentant admin;
      admin.InitBuffer();
      RecordPutText(admin.Record(), CRepresentant::kCode, CRepresentant::kCodeSize, "ADM");
      admin.Record()[dict::Representant::Administrator.offset] = 1;
      ASSERT_GE(admin.Insert(), 0);
    }
    QMdiSubWindow* liste = user.Command(5597);
    ASSERT_TRUE(liste) << "no salespersons list";
    CGridCtrl* grille = user.First<CGridCtrl>(liste);
    ASSERT_TRUE(grille);
    user.WaitForRows(grille, -1);
    const QModelIndex premiere = grille->indexAt(QPoint(5, 5));
    e2e::ClickAt(grille->viewport(), premiere.isValid() ? grille->visualRect(premiere).center() : QPoint(5, 5));
    e2e::PressKey(Qt::Key_Insert);
    auto* fiche = user.WaitForWindow<caisse::CRepresentantView>(liste);
    ASSERT_TRUE(fiche) << "no salesperson window";
    user.Type(fiche->GetCodeEdit(), u"VX1"_qs);
    user.Type(user.Find<QWidget>(fiche, caisse::CRepresentantView::IDC_NOM), u"Caissier"_qs);
    ASSERT_TRUE(fiche->GetBoutonMotDePasse()->isVisible());
    CocherDroit(fiche->GetDroits(), 257);
    CocherDroit(fiche->GetDroits(), 204);
    EXPECT_TRUE(fiche->GetDroits()->IsRightChecked(212));
    user.Modal([&] { user.Click(fiche->GetBoutonMotDePasse()); },
               [&](QWidget* dialog) {
                 auto* saisie = dynamic_cast<ENewPasswordDlg*>(dialog);
                 ASSERT_TRUE(saisie);
                 user.Type(saisie->GetPasswordEdit(), u"Tiroir58"_qs);
                 user.Type(saisie->GetConfirmationEdit(), u"Tiroir58"_qs);
                 user.Click(user.Button(saisie, u"OK"_qs));
               });
    ASSERT_TRUE(fiche->IsModified());
    const QPointer<caisse::CRepresentantView> ouverte = fiche;
    user.Modal([&] { user.Key(fiche, Qt::Key_Escape); },
               [&](QWidget* question) { user.Answer(question, QMessageBox::Yes); });
    ASSERT_TRUE(e2e::WaitFor([&] { return !ouverte || !ouverte->isVisible(); }, 5000)) << "the window stays";

    CRepresentant vendeurs;
    char cle[CRepresentant::kCodeSize] = "VX1";
    ASSERT_GE(vendeurs.GetEqual(0, cle, sizeof cle), 0);
    ERightsUser droits;
    ASSERT_TRUE(vendeurs.LireDroits(droits));
    ERightsUser attendu;
    for (int d : {204, 212, 257}) attendu.AddRight(d);
    EXPECT_EQ(droits, attendu);
    const auto* r = vendeurs.Record();
    for (int i = 0; i < CRepresentant::kMotDePasseSize; ++i) EXPECT_EQ(r[CRepresentant::kMotDePasseCaisse + i], 0);
    EXPECT_TRUE(vendeurs.VerifierMotDePasseCaisse("Tiroir58"));
    EXPECT_FALSE(GetELogin().LoginAs(Chaine("VX1"), "Tiroir59"));
    ASSERT_TRUE(GetELogin().LoginAs(Chaine("VX1"), "Tiroir58"));
    EXPECT_STREQ(EWistral::GetCurrentUserCode().GetString(), "VX1");
    EXPECT_TRUE(EWistral::HasRight(257));
    EXPECT_FALSE(EWistral::HasRight(299));
    EWistral::ResetCurrentUser();
    liste->close();
  });
}

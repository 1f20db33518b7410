// The sales screen's screen settings: the sheet from the pane menu and the
// function-key editor from the pad, each for a user holding their right,
// and the screen's look read again after them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/TouchesFonctions.h"
#include "register/screen/pads/CBandeau.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/settings/screen/CCouleurBouton.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "register/settings/screen/CParamCouleurs.h"
#include "register/settings/screen/CParamCouleursTheme.h"
#include "register/settings/screen/CParamDivers.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/screen/EcranVenteFixture.h"

namespace EcranParametragesTest {

using EcranVenteFixture::EcranVente;
namespace fs = std::filesystem;

class Parametrages : public EcranVente {
 protected:
  // Runs `step` on the modal dialog of class D that `open` shows; false
  // when none showed.
  template <class D>
  static bool OnModal(const std::function<void(D&)>& step, const std::function<void()>& open) {
    bool seen = false;
    OnModalOf(open, [&](QWidget* modal) {
      if (auto* dialog = qobject_cast<D*>(modal)) {
        seen = true;
        step(*dialog);
      }
    });
    return seen;
  }
  static QAction* Action6536(QMenu& menu) {
    for (QAction* action : menu.actions())
      if (action->data().toInt() == CEcranVenteFrame::kParametrages) return action;
    return nullptr;
  }
  static void ClicDroit(QWidget* widget) {
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &clic);
  }
};

TEST_F(Parametrages, TheSheetFromThePaneMenuReloadsTheScreen) {
  CEcranVenteFrame* frame = Ouvrir(true);
  std::unique_ptr<QMenu> menu = frame->MenuPanes();
  QAction* action = Action6536(*menu);
  ASSERT_TRUE(action);
  ASSERT_TRUE(action->isEnabled());
  QSignalSpy recharge(frame, &CEcranVenteFrame::parametresModifies);
  EXPECT_TRUE(OnModal<CParamCouleurs>(
      [](CParamCouleurs& sheet) {
        static_cast<CParamCouleursBandeau*>(sheet.GetPage(0))->GetCouleur()->ChoisirCouleur(0x102030);
        sheet.accept();
      },
      [&] { action->trigger(); }));
  EXPECT_EQ(recharge.count(), 1);
  EXPECT_EQ(frame->GetBandeau()->GetCouleurFond1(), 0x102030u);
}

TEST_F(Parametrages, TheFunctionKeyEditorFromThePadRebuildsIt) {
  CEcranVenteFrame* frame = Ouvrir(true);
  CButtonFormDivers* pad = frame->GetPadFonctions();
  ASSERT_TRUE(pad);
  pad->CalculerDisposition(6 * 70, 8 * 40);
  pad->CreerBoutons(true);
  ASSERT_EQ(pad->GetNbBoutons(), 35);
  EXPECT_TRUE(OnModal<CParamDivers>(
      [](CParamDivers& dlg) {
        QListWidget* fonctions = dlg.GetFonctions();
        for (int i = 0; i < fonctions->count(); ++i)
          fonctions->item(i)->setSelected(fonctions->item(i)->data(Qt::UserRole).toInt() == touches_fonctions::kModeFormation);
        dlg.OnAjouter();
        dlg.accept();
      },
      [&] { ClicDroit(pad); }));
  ASSERT_EQ(pad->GetNbBoutons(), 36);
  EXPECT_EQ(pad->GetBouton(35)->objectName(), QStringLiteral("ctl%1").arg(int(touches_fonctions::kModeFormation)));
  // The layout file holds the keys for the next opening.
  CFichierBoutons relu;
  relu.Load(frame->GetCheminAffichage());
  EXPECT_EQ(relu.HolderDivers().Size(), 36);
}

TEST_F(Parametrages, ALineOfThePreviewTakesTheEditorsColoursAndFont) {
  CEcranVenteFrame* frame = Ouvrir(true);
  CAfficheurForm* afficheur = frame->GetAfficheurForm();
  ASSERT_TRUE(afficheur);
  CXTCaptionAfficheur* client = afficheur->GetCaption(CAfficheurForm::kClient);
  const uint32_t texte = client->GetTextColour();
  QMenu menu;
  afficheur->AjouterProprietes(menu, client);
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[1]->data().toInt(), int(CAfficheurForm::kCmdProprietes));
  EXPECT_TRUE(menu.actions()[1]->text().endsWith(QStringLiteral("(Client)")));
  EXPECT_TRUE(OnModal<CParamBtnDlg>(
      [](CParamBtnDlg& editeur) {
        // The caption shown in place of the button.
        EXPECT_TRUE(editeur.GetApercuLegende()->isVisible());
        EXPECT_FALSE(editeur.GetApercu()->isVisible());
        editeur.ChoisirCouleurFond(0x00FF00);
        editeur.accept();
      },
      [&] { afficheur->ProprietesLigne(client); }));
  EXPECT_EQ(client->GetFaceColour(), 0x00FF00u);
  EXPECT_EQ(client->GetBorderColour(), screen_store::BorderColour(0x00FF00));
  EXPECT_EQ(client->GetTextColour(), texte);
  EXPECT_EQ(screen_store::PaneKey("Afficheur", "Client")["Bouton Couleur"].Get(0u), 0x00FF00u);
}

TEST_F(Parametrages, AThemeKeepsThePadsOfTheScreenAndBringsThemBack) {
  const std::string programme = dossier.Folder() + "/programme";
  fs::create_directories(programme);
  SpecialZelkPath::Set(12, Chaine(programme.c_str()));
  SpecialZelkPath::AddRule("Themes", 12, "Themes");
  CEcranVenteFrame* frame = Ouvrir(true);
  CFichierBoutons& document = frame->GetFichierAffichage();
  auto Touche = [&](const char* code) {
    CParamBtnsXML pad;
    pad.ReadFromElement(document.HolderDivers());
    SBoutonCaisse b;
    b.code = code;
    pad.AddBouton()->WriteElement(b);
  };
  Touche("4569");
  std::unique_ptr<QMenu> menu = frame->MenuPanes();
  // Saved from the sheet: the screen's buttons go with the theme.
  EXPECT_TRUE(OnModal<CParamCouleurs>(
      [&](CParamCouleurs& sheet) {
        auto* themes = static_cast<CParamCouleursTheme*>(sheet.GetPage(9));
        EXPECT_TRUE(OnModal<CParamCouleursThemeEnreg>(
            [](CParamCouleursThemeEnreg& dlg) {
              dlg.GetCombo()->setEditText(QStringLiteral("Jour"));
              dlg.accept();
            },
            [&] { themes->OnEnregistrerSous(); }));
        sheet.reject();
      },
      [&] { Action6536(*menu)->trigger(); }));
  ASSERT_TRUE(fs::exists(programme + "/Themes/Jour.theme"));
  ASSERT_TRUE(fs::exists(programme + "/Themes/boutons Jour.xml"));
  // Other keys since; the theme applied brings its own back and keeps these.
  Touche("4563");
  ASSERT_TRUE(document.Save(true, frame->GetCheminAffichage()));
  EXPECT_TRUE(OnModal<CParamCouleurs>(
      [&](CParamCouleurs& sheet) {
        sheet.GetTabs()->setCurrentIndex(9);
        auto* themes = static_cast<CParamCouleursTheme*>(sheet.GetPage(9));
        themes->GetCombo()->setCurrentIndex(themes->GetCombo()->findText(QStringLiteral("Jour")));
        themes->OnSelEndOkTheme();
        sheet.accept();
      },
      [&] { Action6536(*menu)->trigger(); }));
  EXPECT_EQ(frame->GetFichierAffichage().HolderDivers().Size(), 1);
  Chaine old(frame->GetCheminAffichage());
  old.RemoveExtension();
  CFichierBoutons garde;
  garde.Load(old + ".old");
  EXPECT_EQ(garde.HolderDivers().Size(), 2);
  SpecialZelkPath::Reset();
}

TEST_F(Parametrages, WithoutTheRightNothingOpens) {
  CEcranVenteFrame* frame = Ouvrir(true);
  EWistral::SetCurrentUser("SANS", {228});
  dossier.Messages().Clear();
  std::unique_ptr<QMenu> menu = frame->MenuPanes();
  EXPECT_FALSE(OnModal<QDialog>([](QDialog& d) { d.reject(); }, [&] { Action6536(*menu)->trigger(); }));
  EXPECT_FALSE(OnModal<QDialog>([](QDialog& d) { d.reject(); }, [&] { ClicDroit(frame->GetPadFonctions()); }));
  EXPECT_EQ(dossier.Messages().Messages().size(), 2u);
  EWistral::ResetCurrentUser();
}

}  // namespace EcranParametragesTest

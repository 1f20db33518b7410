// The dialogs of a sale on a real X server at the register's screen sizes
// (tools/x-screens.sh): what an offscreen test cannot see, each dialog
// inside the screen and its controls inside the dialog, and where the
// focus goes after a click or a typed code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "business/catalogue/CArtMaster.h"
#include "dict/Gamme1.h"
#include "framework/palvik/ERegValue.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/dialogs/CArticlesReserves.h"
#include "register/ticket/dialogs/CChoixArticleFideliteDlg.h"
#include "register/ticket/dialogs/CDialoguesLigne.h"
#include "register/ticket/dialogs/CGammeDlg.h"
#include "register/ticket/dialogs/CNouveauClientDlg.h"
#include "register/ticket/dialogs/CReservationArticle.h"
#include "register/ticket/dialogs/CSaisieNbFO.h"
#include "register/ticket/dialogs/CSelectionRappelTicket.h"
#include "register/ticket/dialogs/CSelectionTarifDlg.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/touch/TactileControls.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace dialogues_on_screen_test {

namespace {

class DialoguesOnScreen : public DialoguesTest {
 protected:
  void SetUp() override {
    m_display = ScreenDisplay();
    if (m_display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
    // The application comes up on that server.
    setenv("DISPLAY", m_display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    DialoguesTest::SetUp();
    m_ecran = QApplication::primaryScreen()->availableGeometry();
  }
  void TearDown() override {
    if (!m_display.empty()) DialoguesTest::TearDown();
  }
  // Runs `dialogue` modally; `etapes` once it is shown and active on the
  // screen, after the checks that hold for every dialog: inside the
  // screen, and each visible control inside the dialog.
  template <class D>
  int Lancer(D& dialogue, const std::function<void(D&)>& etapes) {
    QTimer::singleShot(0, &dialogue, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogue));
      QTest::qWait(100);
      EXPECT_TRUE(m_ecran.contains(dialogue.frameGeometry())) << dialogue.windowTitle().toStdString();
      for (QWidget* enfant : dialogue.template findChildren<QWidget*>())
        if (enfant->isVisibleTo(&dialogue) && enfant->parentWidget() == &dialogue) {
          EXPECT_TRUE(dialogue.rect().contains(enfant->geometry())) << enfant->objectName().toStdString();
        }
      etapes(dialogue);
      if (dialogue.isVisible()) dialogue.done(QDialog::Rejected);
    });
    return dialogue.exec();
  }
  static void Cliquer(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QTest::qWait(50);
  }
  std::string m_display;
  QRect m_ecran;
};

}  // namespace

TEST_F(DialoguesOnScreen, KeypadAndLineTexts) {
  CSaisiePxUnitaireDlg prix(nullptr);
  EXPECT_EQ(Lancer<CSaisiePxUnitaireDlg>(prix,
                                         [&](CSaisiePxUnitaireDlg& d) {
                                           Cliquer(d.GetTouche(4));
                                           // After a click the keyboard still types into the keypad.
                                           QTest::keyClicks(QApplication::focusWidget(), "2,5");
                                           Cliquer(d.GetOkButton());
                                         }),
            QDialog::Accepted);
  EXPECT_DOUBLE_EQ(prix.GetValeur(), 42.5);

  CDesignationDlg designation("Pull rouge", nullptr);
  EXPECT_EQ(Lancer<CDesignationDlg>(designation,
                                    [&](CDesignationDlg& d) {
                                      auto* edit = d.findChild<QPlainTextEdit*>(
                                          QStringLiteral("ctl%1").arg(CDesignationDlg::IDC_DESIGNATION));
                                      Cliquer(edit);
                                      EXPECT_EQ(QApplication::focusWidget(), edit);
                                      QTest::keyClicks(QApplication::focusWidget(), "Pull en laine");
                                      Cliquer(d.GetOkButton());
                                    }),
            QDialog::Accepted);
  EXPECT_EQ(designation.m_strDesignation, Chaine("Pull en laine"));

  // A placement kept from a larger screen still opens inside this one.
  CSaisieAcompteDlg acompte("Acompte", nullptr);
  QTimer::singleShot(0, &acompte, [&] {
    acompte.move(1300, 700);
    acompte.reject();
  });
  acompte.exec();
  CSaisieAcompteDlg encore("Acompte", nullptr);
  Lancer<CSaisieAcompteDlg>(encore, [](CSaisieAcompteDlg&) {});
}

TEST_F(DialoguesOnScreen, SalespersonAndVariants) {
  AjouterVendeur("PW", "Durand", "Luc", true, false,
                 [](uint8_t* v) { std::memcpy(v + CRepresentant::kMotDePasseCaisse, "Secret", 6); });
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kSaisirCodeVendeurOuverture, "1"));
    ASSERT_TRUE(w.Commit());
    connexion->Liste().Clear();
  }
  CVendeurDlg vendeurs(nullptr, CRepresentant::filtreSelection);
  EXPECT_EQ(Lancer<CVendeurDlg>(vendeurs,
                                [&](CVendeurDlg& d) {
                                  EXPECT_EQ(d.windowTitle(), QStringLiteral("Vendeurs"));
                                  ASSERT_FALSE(d.GetBoutons().empty());
                                  for (CHoverButtonEx* b : d.GetBoutons())
                                    EXPECT_TRUE(d.GetZone()->geometry().contains(b->geometry()));
                                  Cliquer(d.GetEditCode());
                                  EXPECT_EQ(QApplication::focusWidget(), d.GetEditCode());
                                  QTest::keyClicks(d.GetEditCode(), "PW");
                                  // His password is asked: the focus goes to it.
                                  EXPECT_EQ(QApplication::focusWidget(), d.GetEditMotDePasse());
                                  QTest::keyClicks(QApplication::focusWidget(), "secret");
                                  Cliquer(d.GetOkButton());
                                }),
            QDialog::Accepted);
  EXPECT_EQ(vendeurs.GetCodeVendeur(), Chaine("PW"));

  R::Record(dossier.Societe())[CSociete::kNbGammes] = 1;
  for (const char* code : {"XS", "S", "M", "L", "XL"}) {
    GDataTable valeurs(static_cast<int>(dict::Gamme1::kTableId));
    valeurs.InitBuffer();
    RecordPutText(R::Record(valeurs), dict::Gamme1::Code.offset, dict::Gamme1::Code.width, code);
    ASSERT_GE(valeurs.Insert(), 0);
  }
  CArtMaster generiques;
  generiques.InitBuffer();
  RecordPutText(R::Record(generiques), CArtMaster::kCode, CArtMaster::kCodeSize, "PULLOVR");
  RecordPutText(R::Record(generiques), CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Pull");
  RecordPut<int32_t>(R::Record(generiques), CArtMaster::kMasqueGammes, 0b0010);
  ASSERT_GE(generiques.Insert(), 0);
  for (const char* taille : {"XS", "S", "M", "L", "XL"})
    AjouterArticle((std::string("PULLOVR-") + taille).c_str(), 20, [&](uint8_t* a) {
      RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, "PULLOVR");
      RecordPutText(a, CArticle::kCodeGamme1, CArticle::kCodeGammeSize, taille);
    });
  OuvrirEcran();
  CGammeDlg gamme("PULLOVR", nullptr, true);
  EXPECT_EQ(Lancer<CGammeDlg>(gamme,
                              [&](CGammeDlg& d) {
                                CGammeButton* premier = nullptr;
                                for (CGammeButton* b : d.GetBoutons())
                                  if (b->isVisible()) {
                                    EXPECT_TRUE(d.rect().contains(b->geometry()));
                                    if (!premier) premier = b;
                                  }
                                ASSERT_NE(premier, nullptr);
                                Cliquer(premier);
                              }),
            QDialog::Accepted);
  EXPECT_EQ(Lignes(*ticket).size(), 1u);
}

TEST_F(DialoguesOnScreen, CustomerDialogByTapsAndKeys) {
  OuvrirEcran();
  CNouveauClientDlg fiche(nullptr, true);
  const int resultat = Lancer<CNouveauClientDlg>(fiche, [&](CNouveauClientDlg& d) {
    // The code is asked first, from the moment the dialog is up.
    EXPECT_EQ(QApplication::focusWidget(), d.Controle(CNouveauClientDlg::IDC_CODE));
    Cliquer(d.Controle(CNouveauClientDlg::IDC_NOM));
    EXPECT_EQ(QApplication::focusWidget(), d.Controle(CNouveauClientDlg::IDC_NOM));
    QTest::keyClicks(QApplication::focusWidget(), "Fromagerie Blanc");
    // Validating without a code puts the focus back on it.
    Cliquer(d.GetOkButton());
    EXPECT_EQ(host.messages, std::vector<unsigned>{CNouveauClientDlg::kMsgCodeVide});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.Controle(CNouveauClientDlg::IDC_CODE));
    QTest::keyClicks(QApplication::focusWidget(), "FB01");
    // Tab runs on to the next field as the user expects.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), d.Controle(CNouveauClientDlg::IDC_CODE));
    Cliquer(d.GetOkButton());
  });
  EXPECT_EQ(resultat, QDialog::Accepted);
  EXPECT_EQ(fiche.GetPosition() >= 0, true);
  EXPECT_EQ(fiche.windowTitle(), QStringLiteral("Nouveau client"));
}

}  // namespace dialogues_on_screen_test

namespace dialogues_on_screen_test {

// The choices that change the ticket as a whole and the reservation
// dialogs: inside the screen with every key whole, used by clicks.
TEST_F(DialoguesOnScreen, PriceListGiftRecallAndReservations) {
  OuvrirEcran();
  CSelectionTarifDlg tarif(nullptr);
  EXPECT_EQ(Lancer<CSelectionTarifDlg>(tarif,
                                       [&](CSelectionTarifDlg& d) {
                                         Cliquer(d.findChild<CHoverButtonEx*>(QStringLiteral("ctl26704")));
                                       }),
            QDialog::Accepted);
  EXPECT_EQ(host.etat.tarifCourant, 1);

  std::vector<uint8_t> programme(CTicket::kTailleFidelite, 0);
  CChoixArticleFideliteDlg cadeau(nullptr, *ticket, programme.data(), 1);
  Lancer<CChoixArticleFideliteDlg>(cadeau, [&](CChoixArticleFideliteDlg& d) {
    Cliquer(d.GetCode());
    EXPECT_EQ(QApplication::focusWidget(), d.GetCode());
    for (CHoverButtonEx* b : d.GetBoutons()) EXPECT_TRUE(d.rect().contains(b->geometry()));
  });

  CSelectionRappelTicket rappel(nullptr);
  Lancer<CSelectionRappelTicket>(rappel, [](CSelectionRappelTicket& d) {
    for (int id : {int(CSelectionRappelTicket::IDC_EN_ATTENTE), int(CSelectionRappelTicket::IDC_ENCAISSE)}) {
      auto* b = d.findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
      ASSERT_TRUE(b);
      EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width()) << id;
    }
  });

  CReservationArticle reservation("A1", 20, nullptr);
  EXPECT_EQ(Lancer<CReservationArticle>(reservation,
                                        [](CReservationArticle& d) {
                                          auto* observation = d.findChild<QTextEdit*>(QStringLiteral("ctl4558"));
                                          Cliquer(observation);
                                          EXPECT_EQ(QApplication::focusWidget(), observation);
                                          QTest::keyClicks(observation, "Livrer le matin");
                                          Cliquer(d.GetOkButton());
                                        }),
            QDialog::Accepted);
  EXPECT_EQ(reservation.GetObservation(), Chaine("Livrer le matin"));

  CArticlesReserves reserves("DIV001", {}, nullptr);
  Lancer<CArticlesReserves>(reserves, [](CArticlesReserves& d) {
    EXPECT_TRUE(d.GetCancelButton() && d.GetCancelButton()->isVisible());
  });
}

}  // namespace dialogues_on_screen_test

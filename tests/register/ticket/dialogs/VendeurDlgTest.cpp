// The salesperson's identification at the register: the touch dialog and
// its grid, the screen lock, the password prompt, and the classic change
// of salesperson with its remembered code and its rights upgrade.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "framework/wistral/ELogin2.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/dialogs/CChangerVendeur.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/ticket/dialogs/CVendeurPasswordDlg.h"
#include "register/touch/TactileControls.h"
#include "tests/register/ticket/dialogs/DialoguesFixture.h"
#include "tests/register/ticket/dialogs/Toucher.h"
#include "ui/controls/GEditCombo.h"

namespace vendeur_dlg_test {

namespace {

namespace V = dict::Representant;

class VendeurDlg : public DialoguesTest {
 protected:
  void SetUp() override {
    DialoguesTest::SetUp();
    // PW has a password; BA is barred; NR may not sell (the fixture's).
    AjouterVendeur("PW", "Durand", "Luc", true, false, [](uint8_t* v) {
      std::memcpy(v + CRepresentant::kMotDePasseCaisse, "Secret", 6);
    });
    AjouterVendeur("BA", "Bernard", "Alain", true, false, [](uint8_t* v) { v[CRepresentant::kAccesInterdit] = 1; });
    connexion->Liste().Clear();
  }
  void SaisirCodeOuverture(bool oui) {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kSaisirCodeVendeurOuverture, oui ? "1" : "0"));
    ASSERT_TRUE(w.Commit());
    connexion->Liste().Clear();
  }
  // Runs `dialogue`, `etapes` done once it shows; cancelled after them
  // when still open (the lock is then closed by force).
  template <class D>
  int Lancer(D& dialogue, const std::function<void(D&)>& etapes) {
    QTimer::singleShot(0, &dialogue, [&] {
      etapes(dialogue);
      if (dialogue.isVisible()) dialogue.done(QDialog::Rejected);
    });
    return dialogue.exec();
  }
  static void Taper(QWidget* edit, const char* texte) {
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->clear();
    QTest::keyClicks(edit, QString::fromUtf8(texte));
  }
  static void Valider(CCaisseDialog& d) { QTest::mouseClick(d.GetOkButton(), Qt::LeftButton); }
  static Chaine Format(unsigned id, const char* a, const char* b) {
    Chaine texte;
    texte.FormatId(id, a, b);
    return texte;
  }
  static std::vector<std::string> Legendes(const CVendeurDlg& d) { return DialoguesTest::Legendes(d, d.GetBoutons()); }
  static CHoverButtonEx* Bouton(const CVendeurDlg& d, const char* legende) {
    return DialoguesTest::Bouton(d, d.GetBoutons(), legende);
  }
  static Chaine Utilisateur() { return GetELogin().GetCurrentUser(); }
};

}  // namespace

TEST_F(VendeurDlg, RefusalsKeepTheDialogOpen) {
  SaisirCodeOuverture(true);
  ASSERT_TRUE(GetELogin().SetCurrentUser("VD"));
  CVendeurDlg dialogue(nullptr, CRepresentant::filtreSelection);
  const int resultat = Lancer<CVendeurDlg>(dialogue, [&](CVendeurDlg& d) {
    // No such salesperson.
    Taper(d.GetEditCode(), "ZZ");
    EXPECT_TRUE(d.GetNom()->text().isEmpty());
    Valider(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Messages(), std::vector<Chaine>{Texte(CVendeurDlg::kMsgInconnu)});
    // Barred: not in the grid, but typed.
    dossier.Messages().Clear();
    Taper(d.GetEditCode(), "BA");
    Valider(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Messages(), std::vector<Chaine>{Format(CVendeurDlg::kMsgAccesRefuse, "Alain", "Bernard")});
    // Not allowed to sell: the salesperson before him stays.
    dossier.Messages().Clear();
    Taper(d.GetEditCode(), "NR");
    EXPECT_EQ(d.GetNom()->text(), QStringLiteral("Martin"));
    Valider(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Messages(), std::vector<Chaine>{Format(CVendeurDlg::kMsgSansDroit, "Paul", "Martin")});
    EXPECT_EQ(Utilisateur(), Chaine("VD"));
    // A wrong password, then the right one in another case.
    dossier.Messages().Clear();
    Taper(d.GetEditCode(), "PW");
    ASSERT_TRUE(d.GetEditMotDePasse()->isEnabled());
    EXPECT_EQ(d.focusWidget(), d.GetEditMotDePasse());
    Taper(d.GetEditMotDePasse(), "faux");
    Valider(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Messages(), std::vector<Chaine>{Texte(CVendeurDlg::kMsgMotDePasse)});
    EXPECT_EQ(Utilisateur(), Chaine("VD"));
    Taper(d.GetEditMotDePasse(), "SECRET");
    Valider(d);
  });
  EXPECT_EQ(resultat, QDialog::Accepted);
  EXPECT_EQ(dialogue.GetCodeVendeur(), Chaine("PW"));
  EXPECT_EQ(Utilisateur(), Chaine("PW"));
  // The password was checked against its hash only.
  EXPECT_EQ(Vendeur("PW")[CRepresentant::kMotDePasseCaisse], 0);
}

TEST_F(VendeurDlg, ButtonsPageThroughTheSalespersons) {
  for (const char* code : {"A1", "A2", "A3"}) AjouterVendeur(code, code, "", true);
  // VD, NR, PW and the three above pass the filter: seven with A1..A3.
  AjouterVendeur("ZZ", "Zola", "Emile", true);
  CVendeurDlg dialogue(nullptr, CRepresentant::filtreSelection);
  dialogue.GetZone()->setGeometry(dialogue.GetZone()->x(), dialogue.GetZone()->y(), 450, 120);  // 3 × 2
  const int resultat = Lancer<CVendeurDlg>(dialogue, [&](CVendeurDlg& d) {
    ASSERT_EQ(d.GetBoutons().size(), 6u);
    EXPECT_EQ(Legendes(d), (std::vector<std::string>{"A1 ", "A2 ", "A3 ", "Martin Paul", "Durand Luc", ">>"}));
    Toucher(Bouton(d, ">>"));
    EXPECT_EQ(Legendes(d), (std::vector<std::string>{"<<", "Dupont Jean", "Zola Emile"}));
    Toucher(Bouton(d, "<<"));
    EXPECT_EQ(Legendes(d)[0], "A1 ");
    // Without a password asked, a touch validates at once.
    Toucher(Bouton(d, "Durand Luc"));
  });
  EXPECT_EQ(resultat, QDialog::Accepted);
  EXPECT_EQ(Utilisateur(), Chaine("PW"));
}

TEST_F(VendeurDlg, AGridAreaOfNoSizeLeavesTheCode) {
  CVendeurDlg dialogue(nullptr, CRepresentant::filtreSelection);
  dialogue.GetZone()->setGeometry(QRect());
  EXPECT_EQ(Lancer<CVendeurDlg>(dialogue,
                                [&](CVendeurDlg& d) {
                                  EXPECT_TRUE(d.GetBoutons().empty());
                                  Taper(d.GetEditCode(), "vd");
                                  Valider(d);
                                }),
            QDialog::Accepted);
  EXPECT_EQ(Utilisateur(), Chaine("VD"));
}

TEST_F(VendeurDlg, TheLockAsksThePasswordAndCannotBeCancelled) {
  SaisirCodeOuverture(false);
  OuvrirEcran();
  {
    CVerrouEdvDlg verrou(nullptr);
    EXPECT_EQ(ecran->relance, std::vector<bool>{false});  // the inactivity lock waits
    const int resultat = Lancer<CVerrouEdvDlg>(verrou, [&](CVerrouEdvDlg& d) {
      EXPECT_EQ(d.windowTitle(), ToQString(Texte(CVerrouEdvDlg::kTitre)));
      EXPECT_FALSE(d.GetCancelButton()->isEnabled());
      QTest::keyClick(&d, Qt::Key_Escape);
      d.reject();
      EXPECT_TRUE(d.isVisible());
      // A touch on a salesperson with a password asks it, even so.
      Toucher(Bouton(d, "Durand Luc"));
      EXPECT_TRUE(d.isVisible());
      EXPECT_TRUE(d.GetEditMotDePasse()->isEnabled());
      Valider(d);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(host.messages, std::vector<unsigned>{CVendeurDlg::kMsgMotDePasse});
      Taper(d.GetEditMotDePasse(), "secret");
      Valider(d);
    });
    EXPECT_EQ(resultat, QDialog::Accepted);
  }
  EXPECT_EQ(ecran->reprises, 1);
  // The sale's dialog asks no password while the register does not.
  CVendeurDlg vendeurs(nullptr, CRepresentant::filtreSelection);
  EXPECT_EQ(Lancer<CVendeurDlg>(vendeurs, [&](CVendeurDlg& d) { QTest::mouseClick(Bouton(d, "Durand Luc"), Qt::LeftButton); }),
            QDialog::Accepted);
}

TEST_F(VendeurDlg, PasswordPrompt) {
  CVendeurPasswordDlg inconnu("ZZ");
  EXPECT_EQ(inconnu.DoModal(), CVendeurPasswordDlg::kInconnu);
  EXPECT_FALSE(inconnu.isVisible());
  SaisirCodeOuverture(true);
  CVendeurPasswordDlg invite("PW");
  EXPECT_EQ(Lancer<CVendeurPasswordDlg>(invite,
                                        [&](CVendeurPasswordDlg& d) {
                                          EXPECT_EQ(d.GetLibelle()->text(), QStringLiteral("Durand Luc:"));
                                          EXPECT_FALSE(d.GetOkButton()->isEnabled());
                                          Taper(d.GetEditMotDePasse(), "faux");
                                          EXPECT_TRUE(d.GetOkButton()->isEnabled());
                                          Valider(d);
                                          EXPECT_TRUE(d.isVisible());
                                          EXPECT_TRUE(d.GetEditMotDePasse()->text().isEmpty());
                                          Taper(d.GetEditMotDePasse(), "sEcReT");
                                          Valider(d);
                                        }),
            QDialog::Accepted);
  EXPECT_EQ(Messages(), std::vector<Chaine>{Texte(CVendeurDlg::kMsgMotDePasse)});
  // Nobody logs in here.
  EXPECT_NE(Utilisateur(), Chaine("PW"));
}

class ChangerVendeur : public VendeurDlg {
 protected:
  void SetUp() override {
    VendeurDlg::SetUp();
    m_fichier = m_folder + "/test.fenk";
    dossier.App().SetDossierPath(m_fichier.c_str());
  }
  void Memoriser(const char* code) {
    EIniFile fichier(m_fichier.c_str());
    ASSERT_TRUE(fichier.WritePrivateProfileStringA(CChangerVendeur::kSection, CChangerVendeur::kCle, code));
  }
  Chaine Memorise() { return EIniFile(m_fichier.c_str()).GetString(CChangerVendeur::kSection, CChangerVendeur::kCle); }
  Chaine Propose() {
    CChangerVendeur dialogue(nullptr);
    Chaine code;
    Lancer<CChangerVendeur>(dialogue, [&](CChangerVendeur& d) { code = FromQString(d.GetCombo()->text()); });
    EXPECT_EQ(code, dialogue.GetCodePropose());
    return code;
  }
  int Connecter(const char* code, const char* motDePasse) {
    CChangerVendeur dialogue(nullptr);
    return Lancer<CChangerVendeur>(dialogue, [&](CChangerVendeur& d) {
      d.GetCombo()->setText(QString::fromUtf8(code));
      Taper(d.GetEditMotDePasse(), motDePasse);
      d.accept();
    });
  }
  std::set<int> Droits(const char* code) {
    CRepresentant vendeurs;
    ERightsUser droits;
    EXPECT_TRUE(Lire(vendeurs, code));
    vendeurs.LireDroits(droits);
    return droits.GetRights();
  }
  // The rights of `code` become `droit` alone.
  void Donner(const char* code, int droit) {
    CRepresentant vendeurs;
    ASSERT_TRUE(Lire(vendeurs, code));
    ERightsUser droits;
    droits.AddRight(droit);
    ASSERT_TRUE(vendeurs.EcrireDroits(droits));
  }
  static bool Lire(CRepresentant& table, const char* code) {
    char cle[CRepresentant::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return table.GetEqual(0, cle, sizeof cle) >= 0;
  }
  std::string m_fichier;
};

TEST_F(ChangerVendeur, TheCodeProposed) {
  // A remembered code proposes him; one that no longer exists, nobody.
  Memoriser("NR");
  EXPECT_EQ(Propose(), Chaine("NR"));
  Memoriser("XX");
  EXPECT_TRUE(Propose().IsEmpty());
  // The dossier's only salesperson is proposed when none is remembered.
  for (const char* code : {"NR", "PW", "BA"}) {
    CRepresentant vendeurs;
    ASSERT_TRUE(Lire(vendeurs, code));
    ASSERT_TRUE(vendeurs.DeleteOne());
  }
  EXPECT_EQ(Propose(), Chaine("VD"));
}

TEST_F(ChangerVendeur, ThePasswordIsAlwaysChecked) {
  SaisirCodeOuverture(false);
  EXPECT_EQ(Connecter("PW", "faux"), QDialog::Rejected);
  EXPECT_EQ(Connecter("PW", ""), QDialog::Rejected);
  // A salesperson without password logs in with an empty one only.
  EXPECT_EQ(Connecter("VD", "x"), QDialog::Rejected);
  EXPECT_EQ(Messages(), std::vector<Chaine>(3, Texte(CVendeurDlg::kMsgMotDePasse)));
  EXPECT_EQ(Connecter("BA", ""), QDialog::Rejected);
  EXPECT_EQ(Messages().back(), Format(CVendeurDlg::kMsgAccesRefuse, "Alain", "Bernard"));
  EXPECT_TRUE(Memorise().IsEmpty());
  EXPECT_EQ(Connecter("PW", "SECRET"), QDialog::Accepted);
  EXPECT_EQ(Utilisateur(), Chaine("PW"));
  EXPECT_EQ(Memorise(), Chaine("PW"));
}

TEST_F(ChangerVendeur, TheRightsUpgradeRunsOnce) {
  uint8_t* s = R::Record(dossier.Societe());
  s[dict::Societe::MarqueurPassageRightsVendeur.offset] = 0;
  ASSERT_GE(dossier.Societe().Update(-1), 0);
  Donner("NR", CChangerVendeur::kDroitSource);
  ASSERT_EQ(Connecter("VD", ""), QDialog::Accepted);
  EXPECT_EQ(Droits("NR"), (std::set<int>{CChangerVendeur::kDroitSource, CChangerVendeur::kDroitAccorde,
                                         CChangerVendeur::kDroitPrixAchat}));
  EXPECT_EQ(Droits("VD"), (std::set<int>{CTicket::kDroitVente, CChangerVendeur::kDroitPrixAchat}));
  EXPECT_EQ(R::Record(dossier.Societe())[dict::Societe::MarqueurPassageRightsVendeur.offset], 1);
  CSociete relue;
  ASSERT_GE(relue.GetFirst(0), 0);
  EXPECT_EQ(R::Record(relue)[dict::Societe::MarqueurPassageRightsVendeur.offset], 1);
  // The rights changed since stay as they are at the next validation.
  EWistral::ResetCurrentUser();
  Donner("VD", CTicket::kDroitVente);
  ASSERT_EQ(Connecter("VD", ""), QDialog::Accepted);
  EXPECT_EQ(Droits("VD"), std::set<int>{CTicket::kDroitVente});
}

}  // namespace vendeur_dlg_test

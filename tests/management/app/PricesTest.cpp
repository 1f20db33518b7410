// The mass price changes: the wizard's pages and choices, the price update
// window's document (title, columns, row recalculation, validation) and
// its view.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QRadioButton>
#include <cstring>
#include <string>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/CGrilleTarifs.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/EventLog.h"
#include "dict/GTArtFam.h"
#include "dict/MAJArt.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/qt/QtText.h"
#include "ui/GHelp.h"
#include "framework/wistral/EWistral.h"
#include "management/app/prices/CMAJTarifs.h"
#include "management/app/prices/CMAJTarifsDoc.h"
#include "management/app/prices/CMAJTarifsView.h"
#include "management/app/prices/CMajGrilles.h"
#include "management/app/prices/CWizMajGrilleTarifs.h"
#include "tests/management/app/DossierFixture.h"

namespace {

namespace M = dict::MAJArt;
using dossier_fixture::Dossier;

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class Prices : public Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    auto* s = R(*EAppServices::Get()->GetSociete());
    const double taux = 20;
    std::memcpy(s + CSociete::kTableTVA + CSociete::kTailleTaux, &taux, sizeof taux);
    for (int i = 0; i < 5; ++i) {
      const std::string nom = "Tarif" + std::to_string(i + 1);
      std::memset(s + CSociete::kNomTarif + CSociete::kTailleNomTarif * i, 0, CSociete::kTailleNomTarif);
      std::memcpy(s + CSociete::kNomTarif + CSociete::kTailleNomTarif * i, nom.data(), nom.size());
    }
    for (const char* code : {"A", "B", "C"}) ASSERT_GE(Article(code), 0);
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    Dossier::TearDown();
  }

  static long Article(const char* code) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), 0, 17, code);
    RecordPut(R(articles), CArticle::kPxAchat, 10.0);
    for (int i = 0; i < 5; ++i) {
      RecordPut(R(articles), CArticle::kCoeff + 8 * i, 2.0);
      RecordPut(R(articles), CArticle::kPxVenteHT + 8 * i, 20.0);
      R(articles)[CArticle::kCodeTVA + i] = 1;
    }
    return articles.Insert();
  }
  static std::vector<uint8_t> Lire(const char* code) {
    CArticle articles;
    char key[17] = {};
    std::strncpy(key, code, 16);
    EXPECT_GE(articles.GetEqual(0, key, 17), 0);
    return std::vector<uint8_t>(R(articles), R(articles) + articles.GetSizeBuffer());
  }
  // A preparation of +`pourcentage` % on the HT price of `tariff` (0: all).
  static std::unique_ptr<CPreparationMAJTarifs> Preparation(int tarif, double pourcentage) {
    auto p = std::make_unique<CPreparationMAJTarifs>(CPreparationMAJTarifs::modeAssistant);
    p->bMajTarifs = 1;
    p->bPxVenteHT = 1;
    p->bPourcentage = 1;
    p->Pourcentage = pourcentage;
    p->ChoixTarif = tarif;
    p->bTous = 1;
    p->DateApplication = EDate(2031, 3, 1);
    return p;
  }
  std::vector<std::string> Evenements(const char* sorte) {
    GDataTable log(dict::EventLog::kTableId);
    std::vector<std::string> texts;
    for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) {
      if (Chaine(reinterpret_cast<const char*>(R(log) + dict::EventLog::TypeEvenement.offset)) != sorte) continue;
      std::string text;
      log.GetBlobValue(dict::EventLog::Texte.id, text);
      texts.push_back(text);
    }
    return texts;
  }
  bool ADit(unsigned id) {
    for (const ERecordedMessage& m : m_messages.Messages())
      if (m.instruction == Texte(id) || m.content == Texte(id)) return true;
    return false;
  }
};

struct Arret : ListeProgression {
  int apres = 0, vus = 0;
  void SetTitre(const Chaine&) override {}
  void Ajouter(const Chaine&) override { ++vus; }
  bool IsArretDemande() override { return apres > 0 && vus >= apres; }
};

QAbstractButton* Bouton(QWidget* w, int id) { return w->findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id)); }

}  // namespace

TEST_F(Prices, ThePreparationMarksTheChosenTariffAndComputesBeforeRounding) {
  auto p = Preparation(3, 10);
  EXPECT_DOUBLE_EQ(p->CalculerValeur(20.0), 22.0);
  ASSERT_EQ(p->LancerSelection(), 3);
  CMAJArt& lignes = p->GetMAJArt();
  ASSERT_GE(lignes.GetFirst(0), 0);
  const uint8_t* r = R(lignes);
  const int attendus[5] = {0, 0, 1, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[M::bModifHT0.At(i)], attendus[i]) << i;
}

TEST_F(Prices, TheDocumentTitleAndColumnsFollowTheFirstProposal) {
  CMAJTarifsDoc vide(nullptr);
  vide.Initialiser();
  EXPECT_FALSE(vide.IsModified());  // nothing to ask, nothing to apply
  EXPECT_TRUE(vide.SaveModified(nullptr));
  EXPECT_TRUE(m_messages.Messages().empty());

  // HT of tariff 1, TTC of tariffs 2 and 3: titled after tariff 1's HT.
  auto p = std::make_unique<CPreparationMAJTarifs>(CPreparationMAJTarifs::modeAssistant);
  CMAJArt& lignes = p->GetMAJArt();
  lignes.InitBuffer();
  RecordPutText(R(lignes), 0, 17, "A");
  R(lignes)[M::bModifHT0.offset] = 1;
  R(lignes)[M::bModifTTC0.At(1)] = 1;
  R(lignes)[M::bModifTTC0.At(2)] = 1;
  ASSERT_GE(lignes.Insert(), 0);
  CMAJTarifsDoc doc(std::move(p));
  doc.Initialiser();
  EXPECT_TRUE(doc.IsModified());
  Chaine titre;
  titre.Format(Texte(5090).GetString(), "Tarif1");
  EXPECT_EQ(doc.GetTitreFenetre(), titre);
  EXPECT_EQ(doc.GetCible(CMAJTarifsDoc::groupeHT), 0);
  EXPECT_EQ(doc.GetCible(CMAJTarifsDoc::groupeTTC), CMAJTarifsDoc::ciblePlusieurs);
  const std::vector<uint32_t> colonnes{M::CodeArt.id,     M::PxVenteHT0.id,  M::PxVenteTTC1.id,
                                       M::PxVenteTTC2.id, M::PxVenteTTC3.id, M::PxVenteTTC4.id};
  EXPECT_EQ(doc.GetColonnes(), colonnes);
  EXPECT_EQ(CMAJTarifsDoc::GetTitreColonne(M::PxVenteHT0.id), Chaine("Nouveau Tarif1 HT"));
  EXPECT_TRUE(CMAJTarifsDoc::IsColonneModifiable(M::PourcMarge4.id));
  EXPECT_FALSE(CMAJTarifsDoc::IsColonneModifiable(M::CodeArt.id));
}

TEST_F(Prices, ACorrectedValueRecomputesItsRowByColumn) {
  auto p = Preparation(0, 10);
  ASSERT_EQ(p->LancerSelection(), 3);
  CMAJTarifsDoc doc(std::move(p));
  doc.Initialiser();
  CMAJArt& lignes = doc.GetMAJArt();
  ASSERT_GE(lignes.GetFirst(0), 0);
  std::vector<uint8_t> ligne(R(lignes), R(lignes) + M::kSize);
  // A new purchase price: every tariff follows from its coefficient, 2.2
  // since the run's +10 %.
  RecordPut(ligne.data(), M::PxAchat.offset, 15.0);
  ASSERT_TRUE(doc.Recalculer(ligne.data(), M::PxAchat.id));
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(RecordGet<double>(ligne.data(), M::PxVenteHT0.At(i)), 33, 1e-6) << i;
  // A coefficient: only its tariff.
  RecordPut(ligne.data(), M::Coeff0.At(2), 3.0);
  ASSERT_TRUE(doc.Recalculer(ligne.data(), M::Coeff2.id));
  EXPECT_NEAR(RecordGet<double>(ligne.data(), M::PxVenteHT2.offset), 45, 1e-6);
  EXPECT_NEAR(RecordGet<double>(ligne.data(), M::PxVenteHT1.offset), 33, 1e-6);
  // An HT price: its TTC follows at 20 %.
  RecordPut(ligne.data(), M::PxVenteHT0.offset, 50.0);
  ASSERT_TRUE(doc.Recalculer(ligne.data(), M::PxVenteHT0.id));
  EXPECT_NEAR(RecordGet<double>(ligne.data(), M::PxVenteTTC0.offset), 60, 1e-6);
  // A row whose article is gone stays as typed.
  RecordPutText(ligne.data(), 0, 17, "GONE");
  EXPECT_FALSE(doc.Recalculer(ligne.data(), M::PxAchat.id));
}

TEST_F(Prices, ValidationAppliesEveryRowCountsThemAndLogsTheRun) {
  auto p = Preparation(0, 5);
  ASSERT_EQ(p->LancerSelection(), 3);
  CMAJTarifsDoc doc(std::move(p));
  doc.Initialiser();
  m_messages.QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(doc.SaveModified(nullptr));
  Chaine compte;
  compte.Format(Texte(5083).GetString(), 3);
  ASSERT_EQ(m_messages.Messages().size(), 2u);
  EXPECT_EQ(m_messages.Messages()[0].content, Texte(5099));
  EXPECT_EQ(m_messages.Messages()[1].content, compte);
  for (const char* code : {"A", "B", "C"}) {
    const std::vector<uint8_t> a = Lire(code);
    EXPECT_NEAR(RecordGet<double>(a.data(), CArticle::kNouveauPxVenteHT), 21, 1e-6) << code;
    EXPECT_EQ(RecordGet<EDate>(a.data(), CArticle::kDateChangementPrix), EDate(2031, 3, 1));
  }
  const std::vector<std::string> tar = Evenements("TAR");
  ASSERT_EQ(tar.size(), 1u);
  const std::string debut = std::string(Texte(4675).GetString()) + " ";
  const std::string fin = std::string("\r\n") + Texte(65401).GetString();
  EXPECT_EQ(tar[0].substr(0, debut.size()), debut);
  EXPECT_NE(tar[0].find("2031"), std::string::npos);
  EXPECT_EQ(tar[0].substr(tar[0].size() - fin.size()), fin);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(Prices, AStoppedOrForbiddenValidationLeavesEveryPrice) {
  const std::vector<uint8_t> avant = Lire("B");
  {
    auto p = Preparation(0, 5);
    ASSERT_EQ(p->LancerSelection(), 3);
    CMAJTarifsDoc doc(std::move(p));
    doc.Initialiser();
    Arret arret;
    arret.apres = 2;  // stopped on the third row
    EXPECT_EQ(doc.Appliquer(nullptr, &arret), -1);
    EXPECT_TRUE(doc.IsModified());
    for (const char* code : {"A", "B", "C"})
      EXPECT_EQ(RecordGet<double>(Lire(code).data(), CArticle::kNouveauPxVenteHT), 0) << code;
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].content, Texte(65403));
    m_messages.Clear();
    EXPECT_TRUE(Evenements("TAR").empty());

    // Without the right of the price updates nothing is written either.
    EWistral::SetCurrentUser("VENDEUR", {1, 2});
    EXPECT_EQ(doc.Appliquer(nullptr, nullptr), 0);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].content, Texte(65402));
    EXPECT_EQ(Lire("B"), avant);
    EXPECT_TRUE(Evenements("TAR").empty());
    m_messages.Clear();
    // No: nothing applied.
    EWistral::ResetCurrentUser();
    m_messages.QueueAnswer(EAppServices::kIdNo);
    EXPECT_TRUE(doc.SaveModified(nullptr));
    EXPECT_EQ(Lire("B"), avant);
  }
}

TEST_F(Prices, TheWizardFollowsItsPagesAndHandsOverTheChoices) {
  CPreparationMAJTarifs p(CPreparationMAJTarifs::modeAssistant);
  CMAJTarifs w(p, nullptr);
  w.show();
  using W = CMAJTarifs;
  auto chemin = [&](std::initializer_list<int> attendu) {
    std::vector<int> vus{w.currentId()};
    for (size_t i = 1; i < attendu.size(); ++i) {
      w.next();
      vus.push_back(w.currentId());
    }
    EXPECT_EQ(vus, std::vector<int>(attendu));
  };
  w.restart();
  chemin({W::IDD_OPERATION, W::IDD_ZONE, W::IDD_TARIF, W::IDD_ARTICLES, W::IDD_MODE, W::IDD_FIN});
  // A purchase price skips the tariff; a copy skips the field and the mode.
  w.restart();
  w.next();
  Bouton(w.currentPage(), 27053)->click();
  chemin({W::IDD_ZONE, W::IDD_ARTICLES, W::IDD_MODE});
  w.restart();
  Bouton(w.currentPage(), 27044)->click();
  chemin({W::IDD_OPERATION, W::IDD_COPIE, W::IDD_ARTICLES, W::IDD_FIN});

  // An article range: bounds checked in order.
  w.restart();
  Bouton(w.currentPage(), 27043)->click();
  w.next();
  Bouton(w.currentPage(), 27062)->click();
  w.next();
  auto* tarifs = w.currentPage()->findChild<QComboBox*>(QStringLiteral("ctl27045"));
  tarifs->setCurrentIndex(3);
  w.next();
  Bouton(w.currentPage(), 25433)->click();
  w.next();
  ASSERT_EQ(w.currentId(), W::IDD_SEL_ARTICLES);
  auto* bas = w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl25533"));
  auto* haut = w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl25534"));
  EXPECT_EQ(haut->text(), QStringLiteral("C"));  // the last code
  struct Cas {
    const char *bas, *haut;
    unsigned message;
  };
  for (const Cas& c : {Cas{"", "", 5678}, Cas{"B", "A", 5679}, Cas{"B", "", 5679}}) {
    m_messages.Clear();
    bas->setText(c.bas);
    haut->setText(c.haut);
    w.next();
    EXPECT_EQ(w.currentId(), W::IDD_SEL_ARTICLES) << c.bas << "-" << c.haut;
    EXPECT_TRUE(ADit(c.message)) << c.message;
  }
  m_messages.Clear();
  bas->setText("");
  haut->setText("B");
  w.next();
  ASSERT_EQ(w.currentId(), W::IDD_MODE);
  EXPECT_TRUE(m_messages.Messages().empty());
  // A fixed value of 0 keeps Next off.
  Bouton(w.currentPage(), 25987)->click();
  EXPECT_FALSE(w.button(QWizard::NextButton)->isEnabled());
  Bouton(w.currentPage(), 25986)->click();
  EXPECT_TRUE(w.button(QWizard::NextButton)->isEnabled());
  w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl27059"))->setText("10");
  EXPECT_DOUBLE_EQ(p.Pourcentage, 10);
  w.next();
  ASSERT_EQ(w.currentId(), W::IDD_FIN);
  EXPECT_EQ(w.GetResume(27074),
            FromQString(QString::fromUtf8("1) L'opération de mise à jour du Prix de Vente 'TARIF3'")));
  EXPECT_EQ(w.GetResume(27076), Chaine("2) La modification du Prix de Vente HT de : 10 %"));
  EXPECT_EQ(w.GetResume(27077), Chaine("3) Les articles ayant :- le code compris entre '' et 'B'"));
  // Declining the confirmation stays; Yes hands the choices over.
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(w.validateCurrentPage());
  EXPECT_EQ(p.bTous + p.bArticles, 0);
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(w.validateCurrentPage());
  EXPECT_EQ(p.bMajTarifs, 1);
  EXPECT_EQ(p.bPxVenteHT, 1);
  EXPECT_EQ(p.bPourcentage, 1);
  EXPECT_EQ(p.ChoixTarif, 3);
  EXPECT_EQ(p.bArticles, 1);
  EXPECT_EQ(p.CodeDebut, Chaine(""));
  EXPECT_EQ(p.CodeFin, Chaine("B"));
  EXPECT_EQ(p.bTousCodesTVA, 1);
  EXPECT_EQ(p.LancerSelection(), 2);
}

TEST_F(Prices, TheWindowShowsTheProposalsAndValidates) {
  auto p = Preparation(2, 10);
  ASSERT_EQ(p->LancerSelection(), 3);
  auto* vue = CMAJTarifsView::Ouvrir(std::move(p), nullptr);
  EXPECT_EQ(vue->GetGrid().GetNbRows(), 3);
  EXPECT_EQ(vue->GetGrid().GetNbCols(), 2);  // code, tariff 2's HT
  m_messages.QueueAnswer(EAppServices::kIdYes);
  Bouton(vue, CMAJTarifsView::ID_VALIDER)->click();
  QApplication::processEvents();
  Chaine compte;
  compte.Format(Texte(5083).GetString(), 3);
  EXPECT_TRUE(ADit(5099));
  ASSERT_FALSE(m_messages.Messages().empty());
  EXPECT_EQ(m_messages.Messages().back().content, compte);
  EXPECT_NEAR(RecordGet<double>(Lire("A").data(), CArticle::kNouveauPxVenteHT + 8), 22, 1e-6);
}

// A composite recomputation bounds composite articles only: a simple
// article as the lower bound is dropped, as the upper one replaced by the
// last composite article.
TEST_F(Prices, TheBoundsOfACompositeRecomputationAreCompositeArticles) {
  CArticle articles;
  articles.InitBuffer();
  RecordPutText(R(articles), 0, 17, "AK");
  R(articles)[CArticle::kTypeArt] = CArticle::typeCompose;
  ASSERT_GE(articles.Insert(), 0);
  CPreparationMAJTarifs p(CPreparationMAJTarifs::modeAssistant);
  CMAJTarifs w(p, nullptr);
  w.show();
  w.restart();
  Bouton(w.currentPage(), 28138)->click();
  w.next();
  w.next();
  w.next();
  ASSERT_EQ(w.currentId(), CMAJTarifs::IDD_ARTICLES);
  Bouton(w.currentPage(), 25433)->click();
  w.next();
  ASSERT_EQ(w.currentId(), CMAJTarifs::IDD_SEL_ARTICLES);
  auto* bas = w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl25533"));
  auto* haut = w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl25534"));
  EXPECT_EQ(haut->text(), QStringLiteral("AK"));  // not "C", the last code
  bas->setText("A");
  w.back();
  w.next();
  EXPECT_TRUE(bas->text().isEmpty());
  bas->setText("AK");
  w.back();
  w.next();
  EXPECT_EQ(bas->text(), QStringLiteral("AK"));
  // F1 asks for the help of the page shown.
  unsigned sujet = 0;
  SetHelpHandler([&sujet](unsigned topic) { sujet = topic; });
  QTest::keyClick(&w, Qt::Key_F1);
  SetHelpHandler({});
  EXPECT_EQ(sujet, 0x20000u + CMAJTarifs::IDD_SEL_ARTICLES);
}

// The window keeps its columns under its title; the VAT code columns
// choose among the company's rates; the menus of the titles and rows.
TEST_F(Prices, TheWindowKeepsItsColumnsAndOffersItsMenusAndRates) {
  auto p = Preparation(2, 10);
  ASSERT_EQ(p->LancerSelection(), 3);
  auto* vue = CMAJTarifsView::Ouvrir(std::move(p), nullptr);
  const uint32_t ht2 = dict::MAJArt::PxVenteHT0.id + 1;  // the second tariff
  ASSERT_EQ(vue->GetGrid().GetNbCols(), 2);
  auto* fenetre = vue->findChild<QTableView*>(QStringLiteral("ctl27207"));
  ASSERT_NE(fenetre, nullptr);
  fenetre->horizontalHeader()->resizeSection(1, 155);
  QMenu* lignes = vue->CreerMenu(false);
  QStringList commandes;
  for (QAction* a : lignes->findChildren<QAction*>())
    if (!a->objectName().isEmpty()) commandes << a->objectName();
  commandes.sort();
  EXPECT_EQ(commandes, QStringList({"cmd20120", "cmd20121", "cmd20122", "cmd20123", "cmd5584", "cmd57603"}));
  QMenu* titres = vue->CreerMenu(true);
  ASSERT_EQ(titres->actions().size(), 1);
  EXPECT_EQ(titres->actions()[0]->objectName(), QStringLiteral("cmd5584"));
  delete lignes;
  delete titres;
  // The VAT code column's editor is the list of the company's rates.
  QWidget parent;
  CMAJTarifsView::EGridMsgMAJTarifs msg(*vue);
  auto* tva = dynamic_cast<QComboBox*>(msg.GetControl(dict::MAJArt::CodeTVA0.id + 1, &parent));
  ASSERT_NE(tva, nullptr);
  EXPECT_GT(tva->count(), 0);
  // Closed without applying, then the same run again: the width kept.
  m_messages.QueueAnswer(EAppServices::kIdNo);
  vue->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto q = Preparation(2, 10);
  ASSERT_EQ(q->LancerSelection(), 3);
  auto* encore = CMAJTarifsView::Ouvrir(std::move(q), nullptr);
  ASSERT_EQ(encore->GetGrid().GetNbCols(), 2);
  uint32_t champ = 0, drapeaux = 0;
  int largeur = 0;
  ASSERT_TRUE(encore->GetGrid().GetColumnInfo(1, champ, largeur, drapeaux));
  EXPECT_EQ(champ, ht2);
  EXPECT_EQ(largeur, 155);
  EXPECT_EQ(encore->GetGrid().GetColTitle(1), CMAJTarifsDoc::GetTitreColonne(ht2));
  m_messages.QueueAnswer(EAppServices::kIdNo);
  encore->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

long Entree(const char* grille, int type, const char* code, double ht, uint8_t tva, bool prixArticle = false) {
  CGTArtFam entrees;
  entrees.InitBuffer();
  RecordPutText(R(entrees), CGTArtFam::kCodeGrille, CGTArtFam::kCodeGrilleSize, grille);
  R(entrees)[CGTArtFam::kTypeLigne] = static_cast<uint8_t>(type);
  RecordPutText(R(entrees), CGTArtFam::kCode, CGTArtFam::kCodeSize, code);
  RecordPut(R(entrees), CGTArtFam::kPrixHT, ht);
  R(entrees)[CGTArtFam::kCodeTVA] = tva;
  R(entrees)[dict::GTArtFam::PrixArticle.offset] = prixArticle;
  return entrees.Insert();
}

std::vector<double> Prix(int offset) {
  CGTArtFam entrees;
  std::vector<double> prix;
  for (long p = entrees.GetFirst(0); p >= 0; p = entrees.GetNext())
    prix.push_back(RecordGet<double>(R(entrees), offset));
  return prix;
}

}  // namespace

TEST_F(Prices, TheGridEntriesTakeTheirNewPricesInOneRun) {
  CGrilleTarifs grilles;
  grilles.InitBuffer();
  RecordPutText(R(grilles), CGrilleTarifs::kCodeGrille, CGrilleTarifs::kCodeGrilleSize, "G1");
  ASSERT_GE(grilles.Insert(), 0);
  ASSERT_GE(Entree("G1", 0, "A", 10, 1), 0);
  ASSERT_GE(Entree("G1", 0, "C", 20, 1, true), 0);
  ASSERT_GE(Entree("G1", 1, "FAM", 30, 2), 0);
  ASSERT_GE(Entree("GONE", 0, "A", 40, 1), 0);  // its grid is gone: skipped

  CMajGrilles maj;
  maj.Pourcentage = 5;
  EXPECT_EQ(maj.MettreAJourGrilles(), 3);
  EXPECT_EQ(maj.NbMaj, 3);
  const std::vector<double> ht = Prix(CGTArtFam::kPrixHT);
  ASSERT_EQ(ht.size(), 4u);
  EXPECT_DOUBLE_EQ(ht[0], 10.5);
  EXPECT_DOUBLE_EQ(ht[1], 21);
  EXPECT_DOUBLE_EQ(ht[2], 31.5);
  EXPECT_DOUBLE_EQ(ht[3], 40);
  EXPECT_NEAR(Prix(CGTArtFam::kPrixTTC)[0], 12.6, 1e-9);

  // A VAT change limited to code 1 keeping HT: the entry priced on its own
  // keeps its code, its TTC follows all the same.
  CMajGrilles tva;
  tva.ModeMaj = CMajGrilles::modeTVAGarderHT;
  tva.CodeTVANouveau = 0;
  tva.bTousCodesTVA = 0;
  tva.FiltreTVA = 1;
  EXPECT_EQ(tva.MettreAJourGrilles(), 2);
  CGTArtFam entrees;
  std::vector<int> codes;
  for (long p = entrees.GetFirst(0); p >= 0; p = entrees.GetNext()) codes.push_back(R(entrees)[CGTArtFam::kCodeTVA]);
  EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 1}));
  EXPECT_NEAR(Prix(CGTArtFam::kPrixTTC)[0], 10.5, 1e-9);

  // An article range with an empty upper code keeps no article entry.
  CMajGrilles plage;
  plage.bTousArticles = 0;
  plage.ArticleDebut = "A";
  plage.bValeur = 1;
  plage.Valeur = 1;
  EXPECT_EQ(plage.MettreAJourGrilles(), 1);
  EXPECT_DOUBLE_EQ(Prix(CGTArtFam::kPrixHT)[2], 32.5);

  // Without the right nothing changes.
  const std::vector<double> avant = Prix(CGTArtFam::kPrixHT);
  EWistral::SetCurrentUser("VENDEUR", {1});
  EXPECT_EQ(maj.MettreAJourGrilles(), 0);
  EXPECT_EQ(Prix(CGTArtFam::kPrixHT), avant);
}

TEST_F(Prices, TheGridWizardGoesThroughTheRangesItIsAskedAndHandsOverItsChoices) {
  using W = CWizMajGrilleTarifs;
  W w(nullptr);
  w.show();
  w.restart();
  Bouton(w.currentPage(), 28352)->click();  // VAT
  w.next();
  ASSERT_EQ(w.currentId(), W::IDD_ETENDUE);
  Bouton(w.currentPage(), 25952)->click();  // a range of articles
  Bouton(w.currentPage(), 27308)->click();  // and of families
  w.next();
  EXPECT_EQ(w.currentId(), W::IDD_ARTICLES);
  w.next();
  ASSERT_EQ(w.currentId(), W::IDD_FAMILLES);
  // Families are checked: both bounds empty stay.
  w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl25536"))->setText("");
  w.next();
  EXPECT_EQ(w.currentId(), W::IDD_FAMILLES);
  EXPECT_TRUE(ADit(5678));
  w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl25536"))->setText("Z");
  w.next();
  ASSERT_EQ(w.currentId(), W::IDD_TVA);
  Bouton(w.currentPage(), 26554)->click();
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(w.validateCurrentPage());
  EXPECT_TRUE(w.validateCurrentPage());  // Yes by default
  const CMajGrilles& m = w.GetParametres();
  EXPECT_EQ(m.ModeMaj, CMajGrilles::modeTVAGarderHT);
  EXPECT_EQ(m.bToutesGrilles, 1);
  EXPECT_EQ(m.bTousArticles, 0);
  EXPECT_EQ(m.bToutesFamilles, 0);
  EXPECT_EQ(m.FamilleFin, Chaine("Z"));
  EXPECT_EQ(m.bTousCodesTVA, 1);

  // A price change: a fixed value of 0 keeps Finish off.
  w.restart();
  Bouton(w.currentPage(), 27062)->click();
  w.next();
  Bouton(w.currentPage(), 25952)->click();
  Bouton(w.currentPage(), 27308)->click();
  w.next();
  ASSERT_EQ(w.currentId(), W::IDD_VALEUR);
  Bouton(w.currentPage(), 25987)->click();
  EXPECT_FALSE(w.button(QWizard::FinishButton)->isEnabled());
  w.currentPage()->findChild<QLineEdit*>(QStringLiteral("ctl27063"))->setText("9.90");
  EXPECT_TRUE(w.button(QWizard::FinishButton)->isEnabled());
}

// The run of the import of the quoting product's files in a test dossier,
// through its dialog as a user starts it: the row corrections, what a
// party the dossier had keeps, the stop on a faulty row, the files deleted
// after a whole run and only those, the command's right.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "data/GDataTable.h"
#include "dict/Unite.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/maintenance/import/CImportDevisDlg.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/management/app/DossierFixture.h"

namespace {

namespace fs = std::filesystem;

class ImportDevisRunTest : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    m_dossier = m_root + "/export";
    fs::create_directories(m_dossier);
    m_messages.Clear();
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    Dossier::TearDown();
  }
  std::string Ecrire(const std::string& nom, const std::string& texte) {
    const std::string path = m_dossier + "/" + nom;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << texte;
    return path;
  }
  void Inserer(uint32_t table, const std::function<void(uint8_t*)>& fill) {
    GDataTable t(table);
    t.InitBuffer();
    fill(static_cast<uint8_t*>(t.GetBuffer()));
    ASSERT_GE(t.Insert(), 0);
  }
  std::vector<uint8_t> Trouver(uint32_t table, const std::string& code, int length) {
    GDataTable t(table);
    std::vector<char> key(static_cast<size_t>(length), 0);
    std::memcpy(key.data(), code.data(), code.size());
    if (t.GetEqual(0, key.data(), length) < 0) return {};
    const auto* b = static_cast<const uint8_t*>(t.GetBuffer());
    return std::vector<uint8_t>(b, b + t.GetSizeBuffer());
  }
  // The contacts of the dossier, whole, of one party (kind, code).
  std::vector<std::vector<uint8_t>> Contacts(int kind, const std::string& code) {
    GDataTable t(CContacts::kTableId);
    std::vector<std::vector<uint8_t>> found;
    for (long pos = t.GetNextPhysical(-1); pos >= 0; pos = t.GetNextPhysical(pos)) {
      const auto* b = static_cast<const uint8_t*>(t.GetBuffer());
      if (b[CContacts::kTypeTiers] == kind && code == reinterpret_cast<const char*>(b + CContacts::kCodeTiers))
        found.emplace_back(b, b + t.GetSizeBuffer());
    }
    return found;
  }
  static std::string Texte(const std::vector<uint8_t>& r, int offset) {
    return r.empty() ? std::string("(absent)") : std::string(reinterpret_cast<const char*>(r.data()) + offset);
  }
  // The dialog on the folder, "OK" pressed: the summary's lines.
  std::vector<std::string> Lancer(CImportDevisDlg& dialog, bool supprimer = true) {
    dialog.GetChemin()->setText(QString::fromStdString(m_dossier));
    dialog.GetSupprimer()->setChecked(supprimer);
    dialog.GetOk()->click();
    std::vector<std::string> lignes;
    for (int i = 0; i < dialog.GetResume()->count(); ++i)
      lignes.push_back(dialog.GetResume()->item(i)->text().toStdString());
    return lignes;
  }
  void TauxSociete() {
    EDataTable* societe = m_app->GetSociete();
    ASSERT_TRUE(societe && societe->GetBuffer());
    auto* r = static_cast<uint8_t*>(societe->GetBuffer());
    const double taux[CSociete::kNbTaux] = {0, 20, 10, 5.5, 2.1, 0, 0, 0, 0, 0};
    for (int i = 0; i < CSociete::kNbTaux; ++i)
      std::memcpy(r + CSociete::kTableTVA + CSociete::kTailleTaux * i + CSociete::kTaux, &taux[i], sizeof(double));
  }
  std::string m_dossier;
};

constexpr const char* kEnteteClients =
    "Code;Nom;Adresse;CP;Ville;Livraison;CPLiv;VilleLiv;Famille;ModeRegl;TVA\r\n";

}  // namespace

TEST_F(ImportDevisRunTest, APartyTheDossierHadKeepsItsContactsAndDeliveryBlockNewOnesGetTheirMainContact) {
  TauxSociete();
  // A known customer with its own delivery block and one contact.
  Inserer(CClient::kTableId, [](uint8_t* r) {
    std::strcpy(reinterpret_cast<char*>(r), "CK");
    std::strcpy(reinterpret_cast<char*>(r) + CClient::kAdrFacturation, "1 rue Ancienne");
    std::strcpy(reinterpret_cast<char*>(r) + CClient::kAdrLivraison, "Quai 7, entrepot B");
  });
  Inserer(CContacts::kTableId, [](uint8_t* r) {
    r[CContacts::kTypeTiers] = 0;
    std::strcpy(reinterpret_cast<char*>(r) + CContacts::kCodeTiers, "CK");
    std::strcpy(reinterpret_cast<char*>(r) + CContacts::kNomContact, "Mme Durand");
    r[CContacts::kPrincipalFacturation] = 1;
  });
  const std::vector<uint8_t> ckAvant = Trouver(CClient::kTableId, "CK", 11);
  const auto contactsCkAvant = Contacts(0, "CK");
  ASSERT_EQ(contactsCkAvant.size(), 1u);

  Ecrire("DevisTralon-Clients.csv", std::string(kEnteteClients) +
                                        "C1;Martin;12 av. B;75001;Paris;Lot 4;;;;;\r\n"
                                        "CK;Durand;2 rue Neuve;75002;Paris;Ailleurs;;;;;\r\n");
  Ecrire("devistralon-unite.CSV", "CodeUnite;NomUnite\r\nKG;Kilogramme\r\n");
  Ecrire("DevisTralon-Familleclient.csv", "Code;Libelle\r\nPRO;Professionnels\r\nTROPLONG;Refusee\r\n");
  Ecrire("DevisTralon-Fournisseurs.csv", "Code;Nom;CP;Ville;Enl;CPEnl;VilleEnl;ModeRegl;TVA\r\nF1;Grossiste;;;;;;;\r\n");
  Ecrire("DevisTralon-Articles.csv",
         "CodeArt;Designation;CodeFam;Unite;PxRevient;PxVenteHT0;Taux;CodeFourn;RefFourn;Coeff0\r\n"
         "A1;Vis;;;2,5;10;5,499999999;F1;REF-1;4\r\n"
         "A2;Clou;;;1;3;7;;;3\r\n");
  const std::string notes = Ecrire("notes.txt", "garder\n");
  fs::create_directories(m_root + "/ailleurs");
  std::ofstream(m_root + "/ailleurs/contacts.csv") << "TypeTiers;CodeTiers;NomContact\r\nC;CK;Lien\r\n";
  fs::create_symlink(m_root + "/ailleurs/contacts.csv", m_dossier + "/DevisTralon-Contacts.csv");

  CImportDevisDlg dialog(m_app->GetDicoLoader(), nullptr);
  const std::vector<std::string> lignes = Lancer(dialog);
  ASSERT_TRUE(m_messages.Messages().empty())
      << m_messages.Messages()[0].content.GetString();
  // Byte order of the keys; the customer family of 8 characters refused.
  const std::vector<std::string> attendu = {
      "Fichier Articles : 2 enregistrements cr\xC3\xA9\xC3\xA9s.",     "Fichier Clients : 1 enregistrements cr\xC3\xA9\xC3\xA9s.",
      "Fichier Clients : 1 enregistrements modifi\xC3\xA9s.",   "Fichier Contacts : 2 enregistrements cr\xC3\xA9\xC3\xA9s.",
      "Fichier Contacts : 1 enregistrements modifi\xC3\xA9s.",  "Fichier Familleclient : 1 enregistrements cr\xC3\xA9\xC3\xA9s.",
      "Fichier Fournisseurs : 1 enregistrements cr\xC3\xA9\xC3\xA9s.", "Fichier unite : 1 enregistrements cr\xC3\xA9\xC3\xA9s.",
      "1 familles clients n'ont pas pu \xC3\xAAtre import\xC3\xA9" "es (taille du code >6)."};
  EXPECT_EQ(lignes, attendu);
  EXPECT_FALSE(dialog.GetOk()->isEnabled());
  EXPECT_FALSE(dialog.GetSupprimer()->isVisible() && dialog.GetSupprimer()->isVisibleTo(&dialog));

  // The known customer: its delivery block and its contact as they were.
  const std::vector<uint8_t> ck = Trouver(CClient::kTableId, "CK", 11);
  EXPECT_EQ(Texte(ck, CClient::kAdrFacturation), "2 rue Neuve\r\nAilleurs");
  EXPECT_TRUE(std::equal(ck.begin() + CClient::kAdrLivraison, ck.begin() + CClient::kAdrLivraison + 147,
                         ckAvant.begin() + CClient::kAdrLivraison));
  EXPECT_EQ(Contacts(0, "CK"), contactsCkAvant);
  // The new customer: the delivery text a further billing line, the
  // billing block copied; one main contact "SOCIETE".
  const std::vector<uint8_t> c1 = Trouver(CClient::kTableId, "C1", 11);
  EXPECT_EQ(Texte(c1, CClient::kAdrFacturation), "12 av. B\r\nLot 4");
  EXPECT_EQ(Texte(c1, CClient::kAdrLivraison), "12 av. B\r\nLot 4");
  const auto contactsC1 = Contacts(0, "C1");
  ASSERT_EQ(contactsC1.size(), 1u);
  EXPECT_EQ(Texte(contactsC1[0], CContacts::kNomContact), "SOCIETE");
  EXPECT_EQ(contactsC1[0][CContacts::kPrincipalFacturation], 1);
  EXPECT_EQ(contactsC1[0][CContacts::kPrincipalLivraison], 1);
  EXPECT_EQ(Contacts(2, "F1").size(), 1u);
  // The rate within 1e-6 of 5.5 takes its code, the rate field cleared; a
  // rate no code has leaves the row's code; the main supplier's price.
  const std::vector<uint8_t> a1 = Trouver(CArticle::kTableId, "A1", 17);
  ASSERT_FALSE(a1.empty());
  EXPECT_EQ(a1[dict::Article::CodeTVA0.offset], 3);
  double taux = -1;
  std::memcpy(&taux, a1.data() + dict::Article::TauxTVARang.offset, sizeof taux);
  EXPECT_EQ(taux, 0.0);
  // The coefficient pass over the same file: tariff 1's coefficient.
  double coeff = 0;
  std::memcpy(&coeff, a1.data() + CArticle::kCoeff, sizeof coeff);
  EXPECT_DOUBLE_EQ(coeff, 4.0);
  uint8_t cle[28] = {};
  std::strcpy(reinterpret_cast<char*>(cle), "A1");
  std::strcpy(reinterpret_cast<char*>(cle) + 17, "F1");
  std::vector<uint8_t> prix;
  {
    GDataTable t(CArtFourn::kTableId);
    ASSERT_GE(t.GetEqual(0, cle, sizeof cle), 0);
    const auto* b = static_cast<const uint8_t*>(t.GetBuffer());
    prix.assign(b, b + t.GetSizeBuffer());
  }
  double achat = 0;
  std::memcpy(&achat, prix.data() + CArtFourn::kPrixAchat, sizeof achat);
  EXPECT_DOUBLE_EQ(achat, 2.5);
  EXPECT_EQ(prix[CArtFourn::kPrincipal], 1);
  EXPECT_EQ(Texte(prix, CArtFourn::kRefFournisseur), "REF-1");
  // The files read are gone; "notes.txt", the link and what it points at
  // stay.
  std::vector<std::string> restes;
  for (const auto& e : fs::directory_iterator(m_dossier)) restes.push_back(e.path().filename().string());
  std::sort(restes.begin(), restes.end());
  EXPECT_EQ(restes, (std::vector<std::string>{"DevisTralon-Contacts.csv", "notes.txt"}));
  EXPECT_TRUE(fs::is_symlink(m_dossier + "/DevisTralon-Contacts.csv"));
  EXPECT_TRUE(fs::exists(m_root + "/ailleurs/contacts.csv"));
  // The dossier is given back.
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(ImportDevisRunTest, TheContactsFileKeepsItsContactsOnPartiesNewToTheDossier) {
  Ecrire("DevisTralon-Clients.csv", std::string(kEnteteClients) + "C2;Petit;;;;;;;;;\r\n");
  Ecrire("DevisTralon-Contacts.csv",
         "TypeTiers;CodeTiers;NomContact;Civilite;Nom;Prenom;Fonction;Telephone1;AdresseMail\r\n"
         "0;C2;Mme Petit;;;;;;\r\n");
  CImportDevisDlg dialog(m_app->GetDicoLoader(), nullptr);
  const std::vector<std::string> lignes = Lancer(dialog, false);
  ASSERT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].content.GetString();
  std::vector<std::string> noms;
  for (const auto& c : Contacts(0, "C2")) noms.push_back(Texte(c, CContacts::kNomContact));
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<std::string>{"Mme Petit", "SOCIETE"}));
  EXPECT_EQ(lignes, (std::vector<std::string>{"Fichier Clients : 1 enregistrements cr\xC3\xA9\xC3\xA9s.",
                                               "Fichier Contacts : 2 enregistrements cr\xC3\xA9\xC3\xA9s."}));
  // The box cleared: the files stay.
  EXPECT_TRUE(fs::exists(m_dossier + "/DevisTralon-Contacts.csv"));
}

TEST_F(ImportDevisRunTest, AFaultyArticleRowStopsTheRunLeavingTheArticlesAndTheFiles) {
  Inserer(CArticle::kTableId, [](uint8_t* r) {
    std::strcpy(reinterpret_cast<char*>(r), "A0");
    std::strcpy(reinterpret_cast<char*>(r) + CArticle::kDesignation, "Avant");
  });
  const std::string unite = Ecrire("DevisTralon-unite.csv", "CodeUnite;NomUnite\r\nM;Metre\r\n");
  const std::string articles = Ecrire("DevisTralon-Articles.csv",
                                      "CodeArt;Designation;CodeFam;Unite;PxRevient;PxVenteHT0;Taux;CodeFourn;RefFourn\r\n"
                                      "A0;Apres;;;1;2;20;;\r\n"
                                      "A9;Nouveau;;;abc;2;20;;\r\n");
  CImportDevisDlg dialog(m_app->GetDicoLoader(), nullptr);
  EXPECT_TRUE(Lancer(dialog).empty());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  const std::string message = m_messages.Messages()[0].content.GetString();
  EXPECT_NE(message.find("DevisTralon-Articles.csv"), std::string::npos) << message;
  EXPECT_NE(message.find("ligne 3"), std::string::npos) << message;
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(Texte(Trouver(CArticle::kTableId, "A0", 17), CArticle::kDesignation), "Avant");
  EXPECT_TRUE(Trouver(CArticle::kTableId, "A9", 17).empty());
  // Nothing deleted; the passes before it were kept; the dialog ready.
  EXPECT_TRUE(fs::exists(unite));
  EXPECT_TRUE(fs::exists(articles));
  EXPECT_FALSE(Trouver(dict::Unite::kTableId, "M", dict::Unite::CodeUnite.width).empty());
  EXPECT_TRUE(dialog.GetOk()->isEnabled());
  EXPECT_TRUE(dialog.GetFermer()->isEnabled());
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(ImportDevisRunTest, OnlyEmptyFilesShow6943AndDeleteNothing) {
  const std::string a = Ecrire("DevisTralon-Clients.csv", "");
  const std::string b = Ecrire("DevisTralon-unite.csv", "CodeUnite;NomUnite\r\n");
  CImportDevisDlg dialog(m_app->GetDicoLoader(), nullptr);
  EXPECT_TRUE(Lancer(dialog).empty());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(ToQString(m_messages.Messages()[0].content),
            QStringLiteral(u"Aucun fichier pour l'import du logiciel de devis n'a \u00e9t\u00e9 trouv\u00e9."));
  EXPECT_EQ(m_messages.Messages()[0].buttons, EAppServices::kTaskButtonNo);
  EXPECT_TRUE(fs::exists(a) && fs::exists(b));
  EXPECT_TRUE(dialog.GetOk()->isEnabled());
  EXPECT_FALSE(dialog.GetResume()->isVisibleTo(&dialog));
}

TEST_F(ImportDevisRunTest, WhileAnotherProgramHasTheDossierNothingIsReadNorDeleted) {
  const std::string unite = Ecrire("DevisTralon-unite.csv", "CodeUnite;NomUnite\r\nL;Litre\r\n");
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  CImportDevisDlg dialog(m_app->GetDicoLoader(), nullptr);
  {
    ESchema other;
    ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
    EXPECT_TRUE(Lancer(dialog).empty());
  }
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(fs::exists(unite));
  EXPECT_TRUE(Trouver(dict::Unite::kTableId, "L", dict::Unite::CodeUnite.width).empty());
  EXPECT_TRUE(dialog.GetOk()->isEnabled());
}

TEST_F(ImportDevisRunTest, TheCommandWantsItsOwnRight) {
  bool ouvert = false;
  EWistral::SetCurrentUser("VENDEUR", {20044});
  m_app->ExecuteCommand(20384);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  m_messages.Clear();
  EWistral::SetCurrentUser("IMPORT", {20384});
  OnNextModal([&ouvert](QWidget* modal) {
    ouvert = dynamic_cast<CImportDevisDlg*>(modal) != nullptr;
    modal->close();
  });
  m_app->ExecuteCommand(20384);
  EXPECT_TRUE(ouvert);
  EXPECT_TRUE(m_messages.Messages().empty());
}

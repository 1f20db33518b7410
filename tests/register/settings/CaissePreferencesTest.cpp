// The register's preferences: the OK without widgets, the sheet and its
// numbering, till and payments pages, on a test dossier.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "dict/Textes.h"
#include "framework/orvasse/EDicoLoader.h"
#include "framework/orvasse/controls/EButton.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/ProgrammesPoste.h"
#include "register/settings/RegisterSettingsNames.h"
#include "tests/fixtures/ScopedEnv.h"
#include "register/settings/VerifierDonneesCaisse.h"
#include "framework/fonsar/CListFormat.h"
#include "framework/fonsar/CTreeFormat.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "register/settings/preferences/CCaissePrefImpr.h"
#include "register/settings/preferences/CCaissePrefLiens.h"
#include "register/settings/preferences/CCaissePrefPages.h"
#include "register/settings/preferences/TexteAccueil.h"
#include "register/settings/preferences/CCaissePreferences.h"
#include "register/settings/preferences/CaissePrefOK.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/data/TralonDossier.h"
#include "tests/register/till/TillDevices.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/ports/CPortCOM.h"
#include "ui/controls/GSpinButton.h"
#include "ui/views/CEditeurFormats.h"

namespace CaissePreferencesTest {

namespace fs = std::filesystem;
using namespace caisse_prefs;
using namespace register_settings;

std::string Lire(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sheet as the OK sees it: the values the test gives, the messages
// and the fields it was sent to.
class Feuille : public IFeuille {
 public:
  bool Demander(unsigned message) override {
    questions.push_back(message);
    return oui;
  }
  void Afficher(const Chaine& texte, int) override { textes.emplace_back(texte.GetString()); }
  void MontrerChamp(Page page, int champ) override { champs.emplace_back(page, champ); }
  bool PrendreValeurs() override { return prendre; }
  const SVentes* Ventes() const override { return ventes ? &*ventes : nullptr; }
  const SCaisse* Caisse() const override { return caisse ? &*caisse : nullptr; }
  const SReglements* Reglements() const override { return regl ? &*regl : nullptr; }
  std::optional<bool> OpenScaleCoche() const override { return openScale; }

  bool oui = true;
  bool prendre = true;
  std::optional<SVentes> ventes;
  std::optional<SCaisse> caisse;
  std::optional<SReglements> regl;
  std::optional<bool> openScale;
  std::vector<unsigned> questions;
  std::vector<std::string> textes;
  std::vector<std::pair<Page, int>> champs;
};

std::string Texte(unsigned id) {
  Chaine t;
  t.LoadString(id);
  return t.GetString();
}

class CaissePreferences : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_settings.Open(Chaine(m_dossier.Folder().c_str()), 1));
    ASSERT_GE(VerifierDonneesCaisse(m_societe, &m_settings, nullptr), 0);
    // Every validity duration set: no question unless a test asks for it.
    for (uint32_t v : {kVarDureeFidelite, kVarDureeAvoirs, kVarDureeBonsAchat, kVarDureeChequesCadeau, kVarDureeAbonnements})
      ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), v, 12));
    ASSERT_GE(m_societe.Update(m_societe.GetCurrent()), 0);
    m_societe.Unlock();
    m_path = m_settings.GetPath().GetString();
    m_fichier = Lire(m_path);
    m_contexte.societe = &m_societe;
    m_contexte.settings = &m_settings;
    m_contexte.schema = m_dossier.Schema();
    m_contexte.numeroCaisse = "001";
    m_contexte.dossierProgramme = m_dossier.Folder().c_str();
    m_contexte.dossierTheme = m_dossier.Folder().c_str();
  }
  // The texts of the messages shown so far.
  std::vector<std::string> Textes() {
    std::vector<std::string> out;
    for (const ERecordedMessage& m : m_dossier.Messages().Messages()) out.emplace_back(m.content.GetString());
    return out;
  }
  static QString Mot(bool oui) {
    Chaine mot;
    mot.SetYesNo(oui);
    return ToQString(mot);
  }

  // The company variable `id` as the dossier stores it.
  uint64_t Stockee(uint32_t id) {
    CSociete autre;
    EXPECT_GE(autre.GetFirst(0), 0);
    return LireVariable(autre.GetBuffer(), id);
  }
  // Nothing of a refused OK is left: the file's bytes, the stored record,
  // the exclusive use (another connection opens the dossier).
  void RienNeReste(uint64_t numeroStocke) {
    EXPECT_EQ(Lire(m_path), m_fichier);
    EXPECT_EQ(Stockee(kVarNumAbonnement), numeroStocke);
    EXPECT_FALSE(m_dossier.Schema()->IsExclusive());
    {
      TralonDossier autre(m_dossier.Folder(), false);
      EXPECT_TRUE(autre.IsOpen());
    }
    ESchema::SetCurrent(m_dossier.Schema());
  }
  void AjouterBon(uint8_t type, int32_t numero) {
    GDataTable bons(CBonAchats::kTableId);
    bons.InitBuffer();
    auto* r = static_cast<uint8_t*>(bons.GetBuffer());
    r[CBonAchats::kTypeBon] = type;
    std::memcpy(r + CBonAchats::kNumBon, &numero, sizeof numero);
    ASSERT_GE(bons.Insert(), 0);
  }
  void AjouterTicket(uint32_t jour, uint16_t ticket) {
    GDataTable pieces(dict::Piece::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[CPiece::kTypePiece] = 24;
    std::memcpy(r + CPiece::kPrefixePiece, "001", 3);
    const uint32_t numero = jour * 10000 + ticket;
    std::memcpy(r + CPiece::kPrefixePiece + CPiece::kTaillePrefixe, &numero, sizeof numero);
    const auto j = static_cast<int32_t>(jour);
    const auto t = static_cast<int16_t>(ticket);
    std::memcpy(r + CPiece::kNumCaisseTicket, &j, sizeof j);
    std::memcpy(r + CPiece::kNumTicket, &t, sizeof t);
    ASSERT_GE(pieces.Insert(), 0);
  }

  CompanyDossier m_dossier;
  CSociete m_societe;
  CRegisterSettings m_settings;
  SDossier m_contexte;
  std::string m_path;
  std::string m_fichier;
};

TEST_F(CaissePreferences, OkWithoutAPageKeepsTheFileAndRewritesTheCompany) {
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumAbonnement, 77));
  Feuille feuille;
  ASSERT_TRUE(COkPreferences(m_contexte, feuille).Executer());
  EXPECT_TRUE(feuille.questions.empty());
  EXPECT_TRUE(feuille.textes.empty());
  EXPECT_EQ(Lire(m_path), m_fichier);
  EXPECT_EQ(Stockee(kVarNumAbonnement), 77u);
  EXPECT_FALSE(m_dossier.Schema()->IsExclusive());
  EXPECT_EQ(m_societe.GetLockedPosition(), -1);
}

TEST_F(CaissePreferences, AZeroDurationAnsweredNoSavesNothing) {
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarDureeChequesCadeau, 0));
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumAbonnement, 77));
  Feuille feuille;
  feuille.oui = false;
  feuille.caisse = SCaisse{};
  EXPECT_FALSE(COkPreferences(m_contexte, feuille).Executer());
  EXPECT_EQ(feuille.questions, std::vector<unsigned>{kMsgDureeNulle});
  EXPECT_TRUE(feuille.textes.empty());
  RienNeReste(0);
  // Yes goes on.
  feuille.oui = true;
  feuille.caisse.reset();
  EXPECT_TRUE(COkPreferences(m_contexte, feuille).Executer());
  EXPECT_EQ(Stockee(kVarDureeChequesCadeau), 0u);
}

// Each refusal of the till's values: its message, its field, and nothing
// left behind.
TEST_F(CaissePreferences, TheTillRefusalsKeepEverythingAsItWas) {
  struct Cas {
    const char* nom;
    std::optional<SCaisse> caisse;
    const char* cleVidee;  // a key emptied in the file first
    unsigned message;
    int champ;
  };
  SCaisse inconnu;
  inconnu.client = "INCONNU";
  inconnu.modeEspeces = "ES";
  SCaisse carte;
  carte.client = "DIV001";
  carte.modeEspeces = "CB";  // a bank card, not cash
  SCaisse vide;
  vide.client = "DIV001";
  const Cas cas[] = {
      {"customer unknown", inconnu, nullptr, kMsgClient, kChampClient},
      {"bank card as cash", carte, nullptr, kMsgModeEspeces, kChampModeEspeces},
      {"no cash mode", vide, nullptr, kMsgModeEspeces, kChampModeEspeces},
      {"page never shown, no cash key", std::nullopt, kModeReglementEspeces, kMsgModeEspeces, kChampModeEspeces},
      {"page never shown, no customer key", std::nullopt, kClientParDefaut, kMsgClient, kChampClient},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.cleVidee) {
      CRegisterSettings::Writer w(m_settings);
      ASSERT_TRUE(w.Set(c.cleVidee == kClientParDefaut ? kVentes : kCaisse, c.cleVidee, Chaine()) && w.Commit());
      m_fichier = Lire(m_path);
    }
    ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumAbonnement, 77));
    Feuille feuille;
    feuille.caisse = c.caisse;
    feuille.regl = SReglements{};
    EXPECT_FALSE(COkPreferences(m_contexte, feuille).Executer());
    EXPECT_EQ(feuille.textes, std::vector<std::string>{Texte(c.message)});
    ASSERT_FALSE(feuille.champs.empty());
    EXPECT_EQ(feuille.champs.back(), std::make_pair(Page::kCaisse, c.champ));
    RienNeReste(0);
    if (c.cleVidee) {
      CRegisterSettings::Writer w(m_settings);
      ASSERT_TRUE(w.Set(kVentes, kClientParDefaut, "DIV001") && w.Set(kCaisse, kModeReglementEspeces, "ES") && w.Commit());
      m_fichier = Lire(m_path);
    }
  }
}

TEST_F(CaissePreferences, VoucherGiftChequeAndCreditNoteNumbers) {
  for (int32_t n = 1; n <= 5; ++n) AjouterBon(CBonAchats::kBonAchat, n);
  AjouterBon(CBonAchats::kChequeCadeau, 9);
  struct Cas {
    uint32_t variable;
    uint64_t valeur;
    std::string message;  // empty: accepted
    int champ;
  } cas[] = {
      {kVarNumBonAchat, 3, "Bon d'achat : Dernier Numéro utilisé 5", kChampBonAchat},
      {kVarNumBonAchat, 5, "", 0},  // the last voucher issued
      {kVarNumBonAchat, 2147483647, "", kChampBonAchat},
      {kVarNumBonAchat, 0xFFFFFFFF, "", kChampBonAchat},  // negative: past the maximum too
      {kVarNumChequeCadeau, 4, "Chèque Cadeau : Dernier Numéro utilisé 9", kChampChequeCadeau},
      {kVarNumAvoir, 2147483647, "", kChampAvoir},
  };
  Chaine maximum;
  maximum.FormatId(kMsgMaximum, 2147483647ul);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.valeur);
    ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumBonAchat, 5));
    ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumChequeCadeau, 9));
    ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumAvoir, 0));
    ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), c.variable, c.valeur));
    Feuille feuille;
    feuille.ventes = SVentes{240315, 1};
    const bool ok = COkPreferences(m_contexte, feuille).Executer();
    if (c.champ == 0) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(feuille.textes.empty());
      continue;
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(feuille.textes.size(), 1u);
    EXPECT_EQ(feuille.textes[0], c.message.empty() ? std::string(maximum.GetString()) : c.message);
    EXPECT_EQ(feuille.champs.back(), std::make_pair(Page::kVentes, c.champ));
    EXPECT_FALSE(m_dossier.Schema()->IsExclusive());
  }
}

TEST_F(CaissePreferences, TheTicketCheckAndTheAutomaticNumbering) {
  AjouterTicket(240315, 41);
  AjouterTicket(240316, 7);
  Feuille feuille;
  feuille.ventes = SVentes{240315, 41};
  EXPECT_FALSE(COkPreferences(m_contexte, feuille).Executer());
  EXPECT_EQ(feuille.textes, std::vector<std::string>{"Le dernier numéro de ticket pour cette caisse a le numéro : 240316-0007"});
  EXPECT_EQ(feuille.champs.back(), std::make_pair(Page::kVentes, int{kChampTicket}));
  EXPECT_EQ(Lire(m_path), m_fichier);

  // With the automatic numbering the check passes.
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumerotationAuto, 1));
  Feuille automatique;
  automatique.ventes = SVentes{240315, 41};
  EXPECT_TRUE(COkPreferences(m_contexte, automatique).Executer());

  // A free number is written as day × 10000 + ticket.
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumerotationAuto, 0));
  Feuille libre;
  libre.ventes = SVentes{429496, 7295, true};
  EXPECT_TRUE(COkPreferences(m_contexte, libre).Executer());
  EXPECT_STREQ(m_settings.GetText(kVentes, kFuturNoTicket), "4294967295");
}

TEST_F(CaissePreferences, DayAndTicketBounds) {
  struct Cas {
    uint64_t jour, ticket;
    bool valide;
  } cas[] = {{1, 1, true},           {0, 1, false},      {1, 0, false},     {1, 9999, true},
             {1, 10000, false},      {429496, 7295, true}, {429496, 7296, false}, {429497, 1, false},
             {429495, 9999, true}};
  for (const Cas& c : cas) EXPECT_EQ(IsJourTicketValide(c.jour, c.ticket), c.valide) << c.jour << "-" << c.ticket;
}

TEST_F(CaissePreferences, TheNextTicketMovesPastTheNumbersUsed) {
  {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(w.Set(kVentes, kFuturNoTicket, "2403150042") && w.Commit());
  }
  EXPECT_EQ(ProchainTicket(m_settings, "001", false, 0), 2403150042u);
  AjouterTicket(240315, 42);
  AjouterTicket(240315, 43);
  EXPECT_EQ(ProchainTicket(m_settings, "001", false, 0), 2403150044u);
  EXPECT_EQ(ProchainTicket(m_settings, "002", false, 0), 2403150042u);  // another register's tickets
  EXPECT_EQ(ProchainTicket(m_settings, "001", true, 240315), 2403150001u);
  {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(w.Set(kVentes, kFuturNoTicket, "9999") && w.Commit());
  }
  EXPECT_EQ(ProchainTicket(m_settings, "001", false, 0), 10001u);
}

TEST_F(CaissePreferences, ShownPagesWriteTheirKeys) {
  Feuille feuille;
  SCaisse c;
  c.client = "DIV001";
  c.modeEspeces = "ES";
  c.saisirVendeur = 2;
  c.timerVerrous = 45;
  c.verrous = true;
  c.declarationMontants = true;
  feuille.caisse = c;
  SReglements r;
  r.tiroirs = {true, false, true, false, false, false};
  r.monnaieTR = false;
  r.tropPercu = true;
  feuille.regl = r;
  feuille.ventes = SVentes{240315, 42, true};
  ASSERT_TRUE(COkPreferences(m_contexte, feuille).Executer());
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(Chaine(m_path.c_str())));
  EXPECT_EQ(relu.GetSaisirCodeVendeur(), 2);
  EXPECT_EQ(relu.GetTimerVerrousEdv(), 45);
  EXPECT_TRUE(relu.GetVerrousEdv());
  EXPECT_TRUE(relu.GetDeclarationMontants());
  EXPECT_TRUE(relu.GetOuvrirTiroirEspeces());
  EXPECT_FALSE(relu.GetOuvrirTiroirCheques());
  EXPECT_TRUE(relu.GetOuvrirTiroirCB());
  EXPECT_FALSE(relu.GetMonnaieTR());
  EXPECT_TRUE(relu.GetTropPercu());
  EXPECT_EQ(relu.GetFuturNoTicket(), 2403150042u);
  EXPECT_STREQ(relu.GetText(kVentes, kVerrousEdv), "1");
  EXPECT_EQ(ToQString(relu.GetText(kReglements, kEspeces)), Mot(true));
}

TEST_F(CaissePreferences, ARefusedExclusiveUseWritesNothing) {
  EDicoLoader loader("", "", "", "");  // holds no dossier: exclusive use is refused
  m_contexte.loader = &loader;
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumAbonnement, 77));
  Feuille feuille;
  SCaisse c;
  c.client = "DIV001";
  c.modeEspeces = "ES";
  feuille.caisse = c;
  EXPECT_FALSE(COkPreferences(m_contexte, feuille).Executer());
  EXPECT_EQ(feuille.textes, std::vector<std::string>{Texte(kMsgExclusif)});
  RienNeReste(0);
}

TEST_F(CaissePreferences, TheScaleThemeIsCopiedOnlyWhenTheLinkIsSwitchedOn) {
  const std::string source = m_dossier.Folder() + "/OpenScale.theme";
  const std::string cible = m_dossier.Folder() + "/001.theme";
  std::ofstream(source, std::ios::binary) << "theme balance";
  std::ofstream(cible, std::ios::binary) << "ancien";
  Feuille feuille;
  feuille.openScale = true;
  feuille.oui = false;
  ASSERT_TRUE(COkPreferences(m_contexte, feuille).Executer());
  EXPECT_EQ(feuille.questions, std::vector<unsigned>{kMsgOpenScale});
  EXPECT_EQ(Lire(cible), "ancien");
  feuille.oui = true;
  ASSERT_TRUE(COkPreferences(m_contexte, feuille).Executer());
  EXPECT_EQ(Lire(cible), "theme balance");
  EXPECT_FALSE(fs::exists(cible + ".new"));
  // A missing source leaves the theme as it is.
  EXPECT_FALSE(CopierFichier(Chaine((m_dossier.Folder() + "/absent").c_str()), Chaine(cible.c_str())));
  EXPECT_EQ(Lire(cible), "theme balance");
}

// The sheet and its pages.

class Feuilles : public CaissePreferences {
 protected:
  void Montrer(CCaissePreferences& sheet, CCaissePrefPage* page) {
    sheet.SetActivePage(page);
    page->EnsureInitialised();
  }
  template <typename T>
  T* Ctl(CCaissePrefPage* page, int id) {
    return dynamic_cast<T*>(page->GetControl(id));
  }
};

TEST_F(Feuilles, OkOnTheSheetAsItOpensKeepsTheFileAndRewritesTheCompany) {
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  EXPECT_TRUE(sheet.GetVentes()->IsInitialise());  // the page on show
  EXPECT_FALSE(sheet.GetCaissePage()->IsInitialise());
  auto* abonnement = Ctl<QLineEdit>(sheet.GetVentes(), 26702);
  ASSERT_NE(abonnement, nullptr);
  abonnement->selectAll();
  QTest::keyClicks(abonnement, "88");
  ASSERT_TRUE(sheet.OnOK());
  EXPECT_TRUE(Textes().empty());
  EXPECT_EQ(Lire(m_path), m_fichier);
  EXPECT_EQ(Stockee(kVarNumAbonnement), 88u);
  EXPECT_FALSE(m_dossier.Schema()->IsExclusive());
}

TEST_F(Feuilles, CancelPutsTheCompanyBackAndTheUnknownCustomerIsRefused) {
  const uint64_t avant = LireVariable(m_societe.GetBuffer(), kVarNumAbonnement);
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetVentes());
    auto* abonnement = Ctl<QLineEdit>(sheet.GetVentes(), 26702);
    ASSERT_NE(abonnement, nullptr);
    abonnement->selectAll();
    QTest::keyClicks(abonnement, "4321");
    EXPECT_EQ(LireVariable(m_societe.GetBuffer(), kVarNumAbonnement), 4321u);
    sheet.reject();
    EXPECT_EQ(LireVariable(m_societe.GetBuffer(), kVarNumAbonnement), avant);
  }
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetCaissePage());
    auto* client = Ctl<QLineEdit>(sheet.GetCaissePage(), CCaissePrefCaisse::IDC_CLIENT);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->text(), QStringLiteral("DIV001"));
    client->setText(QStringLiteral("ABSENT"));
    Montrer(sheet, sheet.GetRegl());
    EXPECT_FALSE(sheet.OnOK());
    EXPECT_EQ(sheet.GetActivePage(), sheet.GetCaissePage());
    ASSERT_FALSE(Textes().empty());
    EXPECT_EQ(Textes().back(), Texte(kMsgClient));
    EXPECT_EQ(Lire(m_path), m_fichier);
    EXPECT_FALSE(m_dossier.Schema()->IsExclusive());
  }
}

TEST_F(Feuilles, TheNumberingPageShowsTheNextTicketAndGreysItWhenAutomatic) {
  {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(w.Set(kVentes, kFuturNoTicket, "2403150042") && w.Commit());
  }
  m_fichier = Lire(m_path);
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetVentes());
    auto* jour = Ctl<QLineEdit>(sheet.GetVentes(), CCaissePrefVentes::IDC_JOUR);
    auto* ticket = Ctl<QLineEdit>(sheet.GetVentes(), CCaissePrefVentes::IDC_TICKET);
    EXPECT_EQ(jour->text(), QStringLiteral("240315"));
    EXPECT_EQ(ticket->text(), QStringLiteral("42"));
    EXPECT_TRUE(jour->isEnabled());
    // Out of range: the range message, the page stays.
    jour->setText(QStringLiteral("429496"));
    ticket->setText(QStringLiteral("7296"));
    const size_t messages = Textes().size();
    EXPECT_FALSE(sheet.OnOK());
    EXPECT_EQ(Textes().size(), messages + 1);
    EXPECT_EQ(Lire(m_path), m_fichier);
    // Ticking the automatic numbering greys both edits.
    auto* automatique = Ctl<EButton>(sheet.GetVentes(), CCaissePrefVentes::IDC_AUTOMATIQUE);
    QTest::mouseClick(automatique, Qt::LeftButton, {}, QPoint(5, automatique->height() / 2));
    EXPECT_TRUE(automatique->isChecked());
    EXPECT_FALSE(jour->isEnabled());
    EXPECT_FALSE(ticket->isEnabled());
    EXPECT_EQ(LireVariable(m_societe.GetBuffer(), kVarNumerotationAuto), 1u);
    // The arrows of a validity move the record's value, within 0..9999.
    auto* fleches = sheet.GetVentes()->findChild<GSpinButton*>(QStringLiteral("ctl25712"));
    ASSERT_NE(fleches, nullptr);
    fleches->Step(+1);
    EXPECT_EQ(LireVariable(m_societe.GetBuffer(), kVarDureeAbonnements), 13u);
    sheet.reject();
  }
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarNumerotationAuto, 1));
  CCaissePreferences sheet(m_contexte, nullptr, 240316);
  Montrer(sheet, sheet.GetVentes());
  EXPECT_FALSE(Ctl<QLineEdit>(sheet.GetVentes(), CCaissePrefVentes::IDC_JOUR)->isEnabled());
  EXPECT_EQ(Ctl<QLineEdit>(sheet.GetVentes(), CCaissePrefVentes::IDC_JOUR)->text(), QStringLiteral("240316"));
  sheet.reject();
}

TEST_F(Feuilles, TheTillPageSalespersonRules) {
  {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(w.Set(kVentes, kSaisirCodeVendeur, "1") && w.Set(kVentes, kVerrousEdv, "1") && w.Commit());
  }
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  Montrer(sheet, sheet.GetCaissePage());
  CCaissePrefPage* page = sheet.GetCaissePage();
  auto* chaque = Ctl<QCheckBox>(page, CCaissePrefCaisse::IDC_CHAQUE_VENTE);
  auto* premiere = Ctl<QCheckBox>(page, CCaissePrefCaisse::IDC_PREMIERE_VENTE);
  auto* verrous = Ctl<QCheckBox>(page, CCaissePrefCaisse::IDC_VERROUS);
  auto* delai = Ctl<QLineEdit>(page, CCaissePrefCaisse::IDC_DELAI);
  EXPECT_EQ(delai->text(), QStringLiteral("120"));  // no key: 120 seconds
  EXPECT_TRUE(chaque->isChecked());
  EXPECT_TRUE(verrous->isChecked());
  auto clic = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); };
  clic(premiere);
  EXPECT_TRUE(premiere->isChecked());
  EXPECT_FALSE(chaque->isChecked());
  EXPECT_TRUE(verrous->isEnabled());
  clic(premiere);
  EXPECT_FALSE(verrous->isChecked());
  EXPECT_FALSE(verrous->isEnabled());
  EXPECT_FALSE(delai->isEnabled());
  SCaisse valeurs;
  sheet.GetCaissePage()->Prendre(valeurs);
  EXPECT_EQ(valeurs.saisirVendeur, 0);
  EXPECT_FALSE(valeurs.verrous);
  sheet.reject();
}

TEST_F(Feuilles, ThePaymentsPageListsAndDeposit) {
  {
    CRegisterSettings::Writer w(m_settings);
    for (const char* cle : {kCheques, kCB, kTR, kChequeVacances, kBA}) w[kReglements].RemoveLine(cle);
    const Chaine oui = FromQString(Mot(true));
    ASSERT_TRUE(w.Set(kReglements, kEspeces, oui) && w.Set(kReglements, kMonnaieTR, oui) && w.Commit());
  }
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarPourcentageAcompte, 30));
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarSansAcompte, 1));
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  Montrer(sheet, sheet.GetRegl());
  CCaissePrefPage* page = sheet.GetRegl();
  for (size_t i = 0; i < CCaissePrefRegl::kTiroirs.size(); ++i) {
    auto* liste = Ctl<QComboBox>(page, CCaissePrefRegl::kTiroirs[i]);
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->itemText(0), Mot(true));
    EXPECT_EQ(liste->itemText(1), Mot(false));
    EXPECT_EQ(liste->currentIndex(), i == 0 ? 0 : 1) << i;
  }
  // "Rendre la monnaie sur les tickets restaurants et chèques vacances"
  // ticked as the payments give change on them; untouched, kept.
  auto* monnaie = Ctl<QCheckBox>(page, CCaissePrefRegl::IDC_MONNAIE);
  EXPECT_TRUE(monnaie->isChecked());
  EXPECT_TRUE(monnaie->isVisibleTo(page));
  EXPECT_FALSE(Ctl<QCheckBox>(page, CCaissePrefRegl::IDC_NOTE_LIBRE)->isVisibleTo(page));
  SReglements valeurs;
  sheet.GetRegl()->Prendre(valeurs);
  EXPECT_TRUE(valeurs.monnaieTR);
  monnaie->click();
  sheet.GetRegl()->Prendre(valeurs);
  EXPECT_FALSE(valeurs.monnaieTR);

  auto* sans = Ctl<EButton>(page, CCaissePrefRegl::IDC_SANS_ACOMPTE);
  EXPECT_TRUE(sans->isChecked());
  EXPECT_TRUE(sans->isEnabled());
  auto* acompte = Ctl<QLineEdit>(page, CCaissePrefRegl::IDC_ACOMPTE);
  EXPECT_EQ(acompte->maxLength(), 2);
  acompte->selectAll();
  QTest::keyClicks(acompte, "0");
  EXPECT_EQ(LireVariable(m_societe.GetBuffer(), kVarPourcentageAcompte), 0u);
  EXPECT_FALSE(sans->isChecked());
  EXPECT_FALSE(sans->isEnabled());
  EXPECT_EQ(LireVariable(m_societe.GetBuffer(), kVarSansAcompte), 0u);
  QTest::keyClicks(acompte, "5");
  EXPECT_TRUE(sans->isEnabled());
  sheet.reject();
}

TEST_F(Feuilles, AUserWithoutTheRightGetsNoSheet) {
  EWistral::SetCurrentUser("VENDEUR", {204});
  EXPECT_FALSE(OuvrirPreferencesCaisse(m_contexte, nullptr, false));
  EWistral::ResetCurrentUser();
  EXPECT_EQ(Textes(), std::vector<std::string>{Texte(CCaissePreferences::IDS_PAS_LE_DROIT)});
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<CCaissePreferences*>(w), nullptr);
}

// The printing pages.

TEST_F(Feuilles, TheTicketGoesToThePosPrinterAndBack) {
  {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(w.Set(kImpressions, kImprimanteTicket, KeyText(kEssaiPrinter, "Caisse").c_str()) &&
                w.Set(kImpressions, kModeleTicketWin, "Mon ticket") && w.Commit());
  }
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  CCaissePrefImprTicket* page = sheet.GetImprTicket();
  Montrer(sheet, page);
  auto* modele = Ctl<QComboBox>(page, 26687);
  ASSERT_NE(modele, nullptr);
  EXPECT_EQ(modele->property("famille").toString(), QStringLiteral("Pieces de vente!Ticket de caisse"));
  EXPECT_EQ(modele->currentText(), QStringLiteral("Mon ticket"));
  EXPECT_TRUE(Ctl<QWidget>(page, 26690)->isHidden());
  EXPECT_TRUE(Ctl<QWidget>(page, 27391)->isHidden());
  EXPECT_TRUE(Ctl<QWidget>(page, CCaissePrefImprTicket::IDC_BANDE)->isHidden());

  Ctl<QRadioButton>(page, 26552)->click();
  EXPECT_EQ(page->m_ticketSpecifique, 1);
  EXPECT_STREQ(page->m_modeleTicketWin, "Mon ticket");  // pulled before the switch
  EXPECT_EQ(modele->property("famille").toString(), QStringLiteral("Ticket"));
  EXPECT_TRUE(Ctl<QRadioButton>(page, 26552)->isChecked());
  EXPECT_FALSE(Ctl<QRadioButton>(page, 26548)->isChecked());
  EXPECT_FALSE(Ctl<QWidget>(page, 26690)->isHidden());
  EXPECT_FALSE(Ctl<QWidget>(page, 27391)->isHidden());
  EXPECT_FALSE(Ctl<QWidget>(page, CCaissePrefImprTicket::IDC_BANDE)->isHidden());

  Ctl<QRadioButton>(page, 26548)->click();
  EXPECT_TRUE(Ctl<QWidget>(page, 26690)->isHidden());
  EXPECT_TRUE(Ctl<QWidget>(page, CCaissePrefImprTicket::IDC_BANDE)->isHidden());
  EXPECT_EQ(modele->currentText(), QStringLiteral("Mon ticket"));
  ASSERT_TRUE(sheet.OnOK());
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(Chaine(m_path.c_str())));
  EXPECT_TRUE(relu.Exist(kImpressions, kImprimanteTicket));
  EXPECT_STREQ(relu.GetText(kImpressions, kImprimanteTicket), "");
  EXPECT_STREQ(relu.GetText(kImpressions, kModeleTicketWin), "Mon ticket");
  // Only the page's own printouts are written.
  EXPECT_FALSE(relu.Exist(kImpressions, kModeleCouponWin));
  EXPECT_FALSE(relu.Exist(kImpressions, kImpressionCheque));
}

TEST_F(Feuilles, ThePendingGroupAndTheCopies) {
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  CCaissePrefImprTicket* page = sheet.GetImprTicket();
  page->m_attenteSpecifique = 1;
  *page->m_imprimantes = PTableau<DeviceKey>();
  page->m_imprimantes->Add(DeviceKey());
  page->m_imprimantes->Add(DeviceKey(kEssaiPrinter, "Attente"));
  page->m_imprimerAttente = 1;
  Montrer(sheet, page);
  auto* imprimer = Ctl<QCheckBox>(page, CCaissePrefImprTicket::IDC_ATTENTE);
  ASSERT_TRUE(imprimer->isChecked());
  auto* imprimantes = Ctl<QComboBox>(page, 28270);
  ASSERT_EQ(imprimantes->count(), 2);
  imprimantes->setCurrentIndex(1);
  imprimantes->activated(1);
  EXPECT_EQ(page->m_imprimanteAttente, DeviceKey(kEssaiPrinter, "Attente"));
  imprimer->click();
  for (int id : {28271, 28272, 28270, 26694, int{CCaissePrefImprTicket::IDC_COPIES_ATTENTE}})
    EXPECT_FALSE(Ctl<QWidget>(page, id)->isEnabled()) << id;
  EXPECT_TRUE(Ctl<QWidget>(page, 26687)->isEnabled());

  auto* copies = Ctl<QLineEdit>(page, CCaissePrefImprTicket::IDC_COPIES);
  struct SCas {
    const char* texte;
    bool accepte;
  };
  for (const SCas& c : {SCas{"0", false}, SCas{"100", false}, SCas{"", false}, SCas{"99", true}, SCas{"1", true}}) {
    copies->setText(QString::fromLatin1(c.texte));
    const size_t avant = Textes().size();
    EXPECT_EQ(page->PrendreSaisie(), c.accepte) << c.texte;
    EXPECT_EQ(Textes().size(), avant + (c.accepte ? 0 : 1)) << c.texte;
  }
  copies->setText(QStringLiteral("100"));
  EXPECT_FALSE(sheet.OnOK());
  EXPECT_EQ(sheet.GetActivePage(), page);
  EXPECT_EQ(Lire(m_path), m_fichier);
  EXPECT_FALSE(m_dossier.Schema()->IsExclusive());
  copies->setText(QStringLiteral("3"));
  ASSERT_TRUE(sheet.OnOK());
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(Chaine(m_path.c_str())));
  EXPECT_EQ(relu.GetNumber(kImpressions, kNombreExemplaires), 3);
  // Greyed, yet written.
  EXPECT_FALSE(relu.GetBoolean(kImpressions, kImprimerTicketsEnAttente));
  EXPECT_EQ(relu.GetText(kImpressions, kImprimanteAttente), Chaine(KeyText(kEssaiPrinter, "Attente").c_str()));
}

TEST_F(Feuilles, TheChequeModeGreysButTheChequePrinterIsWritten) {
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  CCaissePrefImprCheque* page = sheet.GetImprCheque();
  page->m_impressionCheque = 1;
  page->m_imprimanteCheque = DeviceKey(kEssaiPrinter, "Cheques");
  Montrer(sheet, page);
  auto* mode = Ctl<QComboBox>(page, CCaissePrefImprCheque::IDC_MODE);
  EXPECT_EQ(mode->currentIndex(), 1);
  EXPECT_EQ(Ctl<QComboBox>(page, CCaissePrefImprCheque::IDC_MODELE)->property("famille").toString(),
            ToQString(Chaine("Chèque")));
  mode->setCurrentIndex(0);
  for (int id : {int{CCaissePrefImprCheque::IDC_IMPRIMANTE}, int{CCaissePrefImprCheque::IDC_MODELE},
                 int{CCaissePrefImprCheque::IDC_CONFIRMER}})
    EXPECT_FALSE(Ctl<QWidget>(page, id)->isEnabled()) << id;
  Montrer(sheet, sheet.GetImprBonAchat());
  ASSERT_TRUE(sheet.OnOK());
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(Chaine(m_path.c_str())));
  EXPECT_EQ(relu.GetNumber(kImpressions, kImpressionCheque), 0);
  EXPECT_EQ(relu.GetText(kImpressions, kImprimanteCheque), Chaine(KeyText(kEssaiPrinter, "Cheques").c_str()));
  // The voucher goes to a page printer.
  EXPECT_TRUE(relu.Exist(kImpressions, kImprimanteBonAchatSpecifique));
  EXPECT_FALSE(relu.GetBoolean(kImpressions, kImprimanteBonAchatSpecifique));
  EXPECT_STREQ(relu.GetText(kImpressions, kImprimanteBonAchat), "");
  EXPECT_FALSE(relu.Exist(kImpressions, kImprimanteTicket));
}

// The scale and cash-machine pages.

TEST_F(Feuilles, TheLinkPagesProposeOnlyExistingFoldersAndWriteGreyedValues) {
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), kVarBalanceOpenScale, 1));
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  ASSERT_NE(sheet.GetOpenScale(), nullptr);
  std::vector<std::string> presents = {CCaissePrefCashDro::kDossierImport, CCaissePrefCashDro::kDossierTraite,
                                       CCaissePrefOpenScale::kDossierDefaut};
  const SDossiersLien dossiers{[&](const Chaine& d) {
                                 return std::find(presents.begin(), presents.end(), d.GetString()) != presents.end();
                               },
                               {}};
  CCaissePrefCashDro* cash = sheet.GetCashDro();
  cash->SetDossiers(dossiers);
  Montrer(sheet, cash);
  auto* actif = Ctl<QCheckBox>(cash, CCaissePrefCashDro::IDC_ACTIF);
  EXPECT_FALSE(Ctl<QWidget>(cash, CCaissePrefCashDro::IDC_IMPORT)->isEnabled());
  actif->click();
  EXPECT_TRUE(Ctl<QWidget>(cash, CCaissePrefCashDro::IDC_IMPORT)->isEnabled());
  for (int id : {int{CCaissePrefCashDro::IDC_IMPORT}, int{CCaissePrefCashDro::IDC_TRAITE}, int{CCaissePrefCashDro::IDC_EXE}})
    EXPECT_TRUE(Ctl<QLineEdit>(cash, id)->text().isEmpty()) << id;
  actif->click();
  presents.push_back(CCaissePrefCashDro::kDossierExe);
  actif->click();
  EXPECT_EQ(Ctl<QLineEdit>(cash, CCaissePrefCashDro::IDC_EXE)->text(), QString::fromLatin1(CCaissePrefCashDro::kDossierExe));
  Ctl<QLineEdit>(cash, CCaissePrefCashDro::IDC_TRAITE)->setText(QStringLiteral("/srv/retour"));
  actif->click();
  EXPECT_FALSE(Ctl<QWidget>(cash, CCaissePrefCashDro::IDC_TRAITE)->isEnabled());

  CCaissePrefOpenScale* balance = sheet.GetOpenScale();
  balance->SetDossiers(dossiers);
  Montrer(sheet, balance);
  Ctl<QLineEdit>(balance, CCaissePrefOpenScale::IDC_CHEMIN)->setText(QStringLiteral("/opt/balance"));
  Ctl<QCheckBox>(balance, CCaissePrefOpenScale::IDC_ACTIF)->click();
  EXPECT_EQ(Ctl<QLineEdit>(balance, CCaissePrefOpenScale::IDC_CHEMIN)->text(), QStringLiteral("/opt/balance"));
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);  // no scale sales screen
  ASSERT_TRUE(sheet.OnOK());
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(Chaine(m_path.c_str())));
  EXPECT_FALSE(relu.GetCashDroActif());
  EXPECT_STREQ(relu.GetCashDroCheminTraite(), "/srv/retour");
  EXPECT_STREQ(relu.GetCashDroCheminImport(), CCaissePrefCashDro::kDossierImport);
  EXPECT_TRUE(relu.GetOpenScaleActif());
  EXPECT_STREQ(relu.GetOpenScaleChemin(), "/opt/balance");
  EXPECT_FALSE(relu.Exist(kOpenScale, kSleepLaunchBalExe));
}

TEST_F(Feuilles, TheWorkstationProgramIsShownAndChangedOnlyByAnAdministrator) {
  using programmes_poste::Lien;
  const std::string racine = m_dossier.Folder() + "/registre-programmes";
  ScopedEnv env("TRALON_SETTINGS_ROOT", racine.c_str());
  const QString programme = QString::fromStdString(m_dossier.Folder() + "/cashdro");
  {
    QFile fichier(programme);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  }
  QFile::setPermissions(programme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // A salesperson sees no field, and the store refuses him.
  EWistral::SetCurrentUser("VENDEUR", {204});
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetCashDro());
    EXPECT_EQ(sheet.GetCashDro()->GetControl(CCaissePrefLien::IDC_PROGRAMME), nullptr);
    ASSERT_TRUE(sheet.OnOK());
  }
  EXPECT_FALSE(programmes_poste::Set(Lien::kCashDro, FromQString(programme)));
  EXPECT_TRUE(programmes_poste::Get(Lien::kCashDro).IsEmpty());
  EWistral::ResetCurrentUser();
  ASSERT_TRUE(programmes_poste::Set(Lien::kBalance, Chaine("/opt/balance/bal")));
  // An administrator: a path that may not be run is refused at OK, with
  // nothing written; the program typed next is written, the other kept.
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  Montrer(sheet, sheet.GetCashDro());
  auto* edit = Ctl<QLineEdit>(sheet.GetCashDro(), CCaissePrefLien::IDC_PROGRAMME);
  ASSERT_NE(edit, nullptr);
  const std::string avant = Lire(m_path);
  edit->setText(QStringLiteral("cashdro"));
  const size_t messages = Textes().size();
  EXPECT_FALSE(sheet.OnOK());
  EXPECT_EQ(Textes().size(), messages + 1);
  EXPECT_TRUE(programmes_poste::Get(Lien::kCashDro).IsEmpty());
  EXPECT_EQ(Lire(m_path), avant);
  edit->setText(programme);
  ASSERT_TRUE(sheet.OnOK());
  EXPECT_EQ(ToQString(programmes_poste::Get(Lien::kCashDro)), programme);
  EXPECT_EQ(programmes_poste::Executable(Lien::kCashDro), programme);
  EXPECT_EQ(programmes_poste::Get(Lien::kBalance), Chaine("/opt/balance/bal"));
}

// The texts page.

TEST_F(Feuilles, TheWelcomeTextIsMadeAtOpeningAndAnEmptiedTextSaved) {
  const std::string accueil = m_dossier.Folder() + "/Accueil.txt";
  ASSERT_FALSE(fs::exists(accueil));
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetTextes());
    // No ticket text chosen: nothing shown.
    for (int id : {CCaissePrefTexteAccueil::IDC_ENTETE, CCaissePrefTexteAccueil::IDC_PIED})
      EXPECT_EQ(Ctl<QLineEdit>(sheet.GetTextes(), id)->text(), QString()) << id;
    sheet.reject();
  }
  EXPECT_EQ(Lire(accueil), "Bonjour et bienvenue !!!");
  // The ticket's texts are the company's, shown by their labels, chosen by
  // typing a label and stored by their codes; a code no text has shows
  // nothing.
  {
    GDataTable textes(dict::Textes::kTableId);
    for (auto [code, libelle] : {std::pair{7, "BONJOUR"}, std::pair{5, "MERCI DE VOTRE VISITE"}}) {
      textes.InitBuffer();
      auto* r = static_cast<char*>(textes.GetBuffer());
      const int32_t c = code;
      std::memcpy(r + dict::Textes::ID.offset, &c, sizeof c);
      std::strcpy(r + dict::Textes::Libelle.offset, libelle);
      ASSERT_GE(textes.Insert(), 0);
    }
  }
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), CCaissePrefTexteAccueil::kVarEntete, 7));
  ASSERT_TRUE(EcrireVariable(m_societe.GetBuffer(), CCaissePrefTexteAccueil::kVarPied, 9));
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetTextes());
    auto* entete = Ctl<QLineEdit>(sheet.GetTextes(), CCaissePrefTexteAccueil::IDC_ENTETE);
    auto* pied = Ctl<QLineEdit>(sheet.GetTextes(), CCaissePrefTexteAccueil::IDC_PIED);
    ASSERT_TRUE(entete && pied);
    EXPECT_EQ(entete->text(), QStringLiteral("BONJOUR"));
    EXPECT_EQ(pied->text(), QString());
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    pied->setFocus();
    QTest::keyClicks(pied, QStringLiteral("MERCI"));
    entete->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pied->text(), QStringLiteral("MERCI DE VOTRE VISITE"));
    EXPECT_EQ(LireVariable(m_societe.GetBuffer(), CCaissePrefTexteAccueil::kVarPied), 5u);
    EXPECT_EQ(LireVariable(m_societe.GetBuffer(), CCaissePrefTexteAccueil::kVarEntete), 7u);
    sheet.reject();
  }
  std::ofstream(accueil, std::ios::binary) << "Ligne 1\r\nLigne \xe9t\xe9";
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetTextes());
    auto* edit = Ctl<QPlainTextEdit>(sheet.GetTextes(), CCaissePrefTexteAccueil::IDC_ACCUEIL);
    EXPECT_EQ(edit->toPlainText(), ToQString(Chaine("Ligne 1\nLigne \xe9t\xe9")));
    edit->appendPlainText(QStringLiteral("fin"));
    ASSERT_TRUE(sheet.OnOK());
  }
  EXPECT_EQ(Lire(accueil), "Ligne 1\r\nLigne \xe9t\xe9\r\nfin");
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetTextes());
    Ctl<QPlainTextEdit>(sheet.GetTextes(), CCaissePrefTexteAccueil::IDC_ACCUEIL)->clear();
    ASSERT_TRUE(sheet.OnOK());
  }
  EXPECT_TRUE(fs::exists(accueil));
  EXPECT_EQ(Lire(accueil), "");
  // A file past the bound is not read, and not replaced.
  std::ofstream(accueil, std::ios::binary) << std::string(CCaissePrefTexteAccueil::kMaxTaille + 1, 'x');
  Chaine texte;
  EXPECT_FALSE(LireAccueil(Chaine(accueil.c_str()), texte, CCaissePrefTexteAccueil::kMaxTaille));
  EXPECT_EQ(fs::file_size(accueil), static_cast<uintmax_t>(CCaissePrefTexteAccueil::kMaxTaille + 1));
}

// The peripherals page.

TEST_F(Feuilles, ThePeripheralsListTheirDevicesAndKeepAnUnconfiguredKey) {
  RegisterTillDevices();
  const DeviceKey tiroir(kEssaiDrawer, "Tiroir 1");
  // A drawer the factory cannot give: no driver name.
  const DeviceKey sansNom(kEssaiDrawer ^ kKindEssai ^ 0x4000000000000000LL, "Ancien");
  const DeviceKey parti(kEssaiReader, "Parti");
  {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(w.Set(kPeripheriques, kMSR, parti.ToString()) && w.Set(kPeripheriques, kTiroir, tiroir.ToString()) &&
                w.Commit());
  }
  auto liste = [&](int64_t classe) {
    PTableau<DeviceKey> devices;
    if (classe == kDeviceClassCashDrawer) {
      devices.Add(tiroir);
      devices.Add(sansNom);
    }
    if (classe == kDeviceClassStripeReader) devices.Add(DeviceKey(kEssaiReader, "Lecteur"));
    return devices;
  };
  CCaissePrefPeripheriques page(&m_settings, liste);
  page.EnsureInitialised();
  auto* scanner = Ctl<QComboBox>(&page, CCaissePrefPeripheriques::IDC_SCANNER);
  EXPECT_EQ(scanner->count(), 0);
  auto* tiroirs = Ctl<QComboBox>(&page, CCaissePrefPeripheriques::IDC_TIROIR);
  const QString aucun = QStringLiteral("Aucun");
  ASSERT_EQ(tiroirs->count(), 3);
  EXPECT_EQ(tiroirs->itemText(0), aucun);
  EXPECT_EQ(tiroirs->itemText(1), QStringLiteral("Pilote d'essai"));
  EXPECT_EQ(tiroirs->itemText(2), aucun);
  EXPECT_FALSE(tiroirs->itemIcon(1).isNull());
  EXPECT_EQ(tiroirs->currentIndex(), 1);
  EXPECT_EQ(Ctl<QComboBox>(&page, CCaissePrefPeripheriques::IDC_MSR)->currentIndex(), -1);

  auto ecrire = [&] {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(page.PrendreSaisie() && page.EcrireCles(w) && w.Commit());
  };
  tiroirs->setCurrentIndex(2);
  tiroirs->activated(2);
  ecrire();
  EXPECT_EQ(m_settings.GetText(kPeripheriques, kTiroir), sansNom.ToString());
  EXPECT_EQ(m_settings.GetText(kPeripheriques, kMSR), parti.ToString());
  EXPECT_STREQ(m_settings.GetText(kPeripheriques, kScanner), "");
  EXPECT_TRUE(m_settings.Exist(kPeripheriques, kScanner));
  tiroirs->setCurrentIndex(0);
  tiroirs->activated(0);
  ecrire();
  EXPECT_STREQ(m_settings.GetText(kPeripheriques, kTiroir), "");
}

// A payment terminal configured on a serial line with the driver that
// comes with the program is offered under "TPE connecté sur :" by its
// driver's name.
TEST_F(Feuilles, AConfiguredPaymentTerminalIsOfferedByItsDriversName) {
  const int64_t type = kDeviceKindSerial | kDeviceClassPaymentTerminal;
  const DeviceKey tpe(type, "/dev/ttyUSB0");
  CDevicesConfiguration store(true);
  store.SetDeviceVariable(type, tpe.deviceName, "Driver", EVariant(Chaine("Terminal de paiement.ini")));
  CPortCOM::SetDefaultConfiguration(&store);
  auto liste = [&](int64_t classe) {
    PTableau<DeviceKey> devices;
    if (classe == kDeviceClassPaymentTerminal) devices.Add(tpe);
    return devices;
  };
  CCaissePrefPeripheriques page(&m_settings, liste);
  page.EnsureInitialised();
  auto* terminaux = Ctl<QComboBox>(&page, CCaissePrefPeripheriques::IDC_TPE);
  ASSERT_EQ(terminaux->count(), 2);
  EXPECT_EQ(terminaux->itemText(1), QStringLiteral("Terminal de paiement (liaison caisse)"));
  terminaux->setCurrentIndex(1);
  terminaux->activated(1);
  {
    CRegisterSettings::Writer w(m_settings);
    ASSERT_TRUE(page.PrendreSaisie() && page.EcrireCles(w) && w.Commit());
  }
  EXPECT_EQ(m_settings.GetText(kPeripheriques, kTPE), tpe.ToString());
  CPortCOM::SetDefaultConfiguration(nullptr);
}

// The miscellaneous page.

TEST_F(Feuilles, TheMiscellaneousPageWritesOnlyWhenClicked) {
  const std::string racine = m_dossier.Folder() + "/registre";
  setenv("TRALON_SETTINGS_ROOT", racine.c_str(), 1);
  int reappliquee = 0;
  m_contexte.reappliquerApparence = [&] { ++reappliquee; };
  const ERegKey cle(Chaine("Settings"));
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetDivers());
    ASSERT_TRUE(sheet.OnOK());
  }
  EXPECT_FALSE(cle.Exist());
  EXPECT_EQ(Lire(m_path), m_fichier);
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetDivers());
    auto* theme = Ctl<QCheckBox>(sheet.GetDivers(), CCaissePrefDivers::IDC_THEME);
    theme->click();
    theme->click();
    Ctl<QCheckBox>(sheet.GetDivers(), CCaissePrefDivers::IDC_VIDER)->click();
    ASSERT_TRUE(sheet.OnOK());
  }
  EXPECT_EQ(reappliquee, 0);
  EXPECT_TRUE(ERegValue(cle, Chaine("Supprimer coontenu zone recherche")).GetBool(false));
  EXPECT_TRUE(ERegValue(cle, Chaine("Sauvegarder les paramètres des impressions")).Exist());
  CRegisterSettings relu;
  ASSERT_TRUE(relu.Open(Chaine(m_path.c_str())));
  EXPECT_TRUE(relu.Exist(kCaisse, kThemeEdv));
  EXPECT_FALSE(relu.GetThemeEdv());
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    Montrer(sheet, sheet.GetDivers());
    Ctl<QCheckBox>(sheet.GetDivers(), CCaissePrefDivers::IDC_THEME)->click();
    ASSERT_TRUE(sheet.OnOK());
  }
  EXPECT_EQ(reappliquee, 1);
  unsetenv("TRALON_SETTINGS_ROOT");
}

// The formats page.

TEST_F(Feuilles, TheFormatsPageSavesItsChangesAndAFailedSaveDoesNotStopTheOk) {
  const std::string dossier = m_dossier.Folder();
  CListFormat liste;
  auto chemins = [&](const std::string& utilisateur) {
    liste.SetPaths(Chaine((dossier + "/system.xml").c_str()), Chaine(utilisateur.c_str()));
  };
  chemins(dossier + "/user.xml");
  ASSERT_TRUE(liste.LoadXml());
  m_contexte.formats = &liste;
  auto changer = [&](CCaissePreferences& sheet, const char* format) {
    Montrer(sheet, sheet.GetFormats());
    CEditeurFormats* editeur = sheet.GetFormats()->GetEditeur();
    ASSERT_TRUE(editeur->GetTree()->SelectFormat(format));
    editeur->OnDefaut();
    ASSERT_TRUE(editeur->IsFormatsModifies());
  };
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    changer(sheet, "Montant");
    sheet.reject();
  }
  EXPECT_FALSE(liste.GetFormat("Montant")->defaut);  // read again
  EXPECT_FALSE(fs::exists(dossier + "/user.xml"));
  {
    CCaissePreferences sheet(m_contexte, nullptr, 240315);
    changer(sheet, "Montant");
    ASSERT_TRUE(sheet.OnOK());
  }
  CListFormat relue;
  relue.SetPaths(Chaine((dossier + "/system.xml").c_str()), Chaine((dossier + "/user.xml").c_str()));
  ASSERT_TRUE(relue.LoadXml());
  EXPECT_TRUE(relue.GetFormat("Montant")->defaut);
  EXPECT_TRUE(Textes().empty());

  chemins(dossier + "/absent/user.xml");
  CCaissePreferences sheet(m_contexte, nullptr, 240315);
  changer(sheet, "Décimal 2");
  Montrer(sheet, sheet.GetCaissePage());
  auto* client = Ctl<QLineEdit>(sheet.GetCaissePage(), CCaissePrefCaisse::IDC_CLIENT);
  ASSERT_NE(client, nullptr);
  ASSERT_TRUE(sheet.OnOK());
  EXPECT_EQ(Textes(), std::vector<std::string>{Texte(kMsgSauvegardeFormats)});
  CRegisterSettings apres;
  ASSERT_TRUE(apres.Open(Chaine(m_path.c_str())));
  EXPECT_STREQ(apres.GetClientParDefaut(), "DIV001");  // the rest written
  EXPECT_FALSE(m_dossier.Schema()->IsExclusive());
}

}  // namespace CaissePreferencesTest

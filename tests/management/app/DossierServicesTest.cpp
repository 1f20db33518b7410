// The services around the open dossier: its decimals read from its
// dictionary and used by the calculations, the set-up checks, the VAT
// rates, the settings and the dossier last opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <cstring>
#include <vector>

#include "management/app/CAppCommandTargets.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CHistDev.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/catalogue/RecordBytes.h"
#include "framework/ketrine/DDico.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/app/preferences/CNewPrefDecimaux.h"
#include "management/app/preferences/CNewPreferences.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/grid/ECategoryEditorCtrl.h"

namespace {

using dossier_fixture::Dossier;

class DossierServices : public Dossier {
 protected:
  // Sets a category's precision in the dossier's own dictionary file.
  void SetStoredPrecision(const char* category, int precision) {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
    ASSERT_TRUE(dico.SetPrecision(category, precision));
    ASSERT_TRUE(dico.Save(0, nullptr, 0));
  }
  // The net unit price including tax of a line entered at 100/3 including
  // tax, through the line's whole calculation.
  double PrixNetTTC() {
    std::vector<uint8_t> piece(CPiece::kTailleRecord, 0);
    CLigne lignes;
    lignes.InitBuffer();
    lignes.SetEntete(piece.data());
    auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
    r[CLigne::kSaisieTTC] = 1;
    RecordPut(r, CLigne::kQuantite, 1.0);
    RecordPut(r, CLigne::kPxUnitTTC, 100.0 / 3);
    const double tva[10] = {};
    lignes.GetCalcul().CalcLigne(tva, tva, 1, false);
    return RecordGet<double>(r, CLigne::kPxNetTTC);
  }
};

// A dossier of 3 price decimals prices 33.333; the decimals follow its
// dictionary at each opening and after a change while it is open.
TEST_F(DossierServices, TheDossiersDecimalsReachTheCalculations) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(m_app->GetDecimals().unitPrices, 2);
  EXPECT_EQ(m_app->GetDecimals().quantities, 3);
  EXPECT_DOUBLE_EQ(PrixNetTTC(), 33.33);
  m_app->CloseAllFiles();

  SetStoredPrecision("Prix", 3);
  SetStoredPrecision("Quantité", 0);
  // Not set: the dictionary's default precision.
  SetStoredPrecision("Poids", -1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(m_app->GetDecimals().unitPrices, 3);
  EXPECT_EQ(m_app->GetDecimals().quantities, 0);
  EXPECT_EQ(m_app->GetDecimals().weights, ESchema::GetCurrent()->GetDico()->GetDefaultPrecision());
  EXPECT_DOUBLE_EQ(PrixNetTTC(), 33.333);

  // Changed while open, then reloaded.
  ASSERT_TRUE(ESchema::GetCurrent()->GetDico()->SetPrecision("Prix", 1));
  m_app->ReloadPrecisions();
  EXPECT_DOUBLE_EQ(PrixNetTTC(), 33.3);
}

// The decimals page of the preferences: a category changed there reaches
// the next line calculation and the dictionary file at once; Cancel, or a
// dictionary that cannot be written, changes nothing.
TEST_F(DossierServices, DecimalsPageChangesThePrecisionAtOnce) {
  ASSERT_TRUE(Open());
  // A dossier with its currency: the preferences open at once.
  auto* societe = static_cast<uint8_t*>(m_app->GetSociete()->GetBuffer());
  std::memcpy(societe + CSociete::kCodeDevise, "EUR", 4);
  ASSERT_GE(m_app->GetSociete()->Update(), 0);
  DDicoHandler* dico = ESchema::GetCurrent()->GetDico();
  const int avant = dico->GetPrecision("Prix", 0);
  // "Prix" chosen at 3 decimals in the page, then the button `bouton`.
  auto choisir = [](QWidget* fenetre, std::initializer_list<const char*> boutons) {
    auto* sheet = dynamic_cast<CNewPreferences*>(fenetre);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(sheet->GetDecimaux());
    auto* editeur = fenetre->findChild<ECategoryEditorCtrl*>("ctl25549");
    ASSERT_NE(editeur, nullptr);
    int row = 0;
    while (row < static_cast<int>(editeur->GetRows().size()) &&
           std::string(editeur->GetRows()[row].id) != "Prix")
      ++row;
    ASSERT_LT(row, static_cast<int>(editeur->GetRows().size()));
    EGrid& grid = editeur->GetGrid();
    ASSERT_TRUE(grid.SetFocus(row, ECategoryEditorCtrl::kColPrecision));
    ASSERT_TRUE(grid.EditCurrent());
    auto* combo = qobject_cast<QComboBox*>(grid.GetEditor());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(4);
    emit combo->activated(4);
    for (const char* bouton : boutons) fenetre->findChild<QPushButton*>(bouton)->click();
  };
  auto stockee = [this] {
    DDicoHandler fichier;
    return fichier.Load((m_data + "/tralon.dic").c_str()) ? fichier.GetPrecision("Prix", 0) : -99;
  };

  OnNextModal([&](QWidget* fenetre) { choisir(fenetre, {"ctl2"}); });
  EXPECT_TRUE(m_app->ExecuteCommand(5590));
  EXPECT_EQ(dico->GetPrecision("Prix", 0), avant);
  EXPECT_DOUBLE_EQ(PrixNetTTC(), 33.33);

  // The file cannot be written: said, and the dialog stays for Cancel.
  std::filesystem::create_directory(m_data + "/tralon.dic.tmp");
  m_messages.Clear();
  OnNextModal([&](QWidget* fenetre) { choisir(fenetre, {"ctl1", "ctl2"}); });
  EXPECT_TRUE(m_app->ExecuteCommand(5590));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(dico->GetPrecision("Prix", 0), avant);
  EXPECT_EQ(stockee(), avant);
  EXPECT_DOUBLE_EQ(PrixNetTTC(), 33.33);
  std::filesystem::remove(m_data + "/tralon.dic.tmp");

  OnNextModal([&](QWidget* fenetre) { choisir(fenetre, {"ctl1"}); });
  EXPECT_TRUE(m_app->ExecuteCommand(5590));
  EXPECT_EQ(m_app->GetDecimals().unitPrices, 3);
  EXPECT_DOUBLE_EQ(PrixNetTTC(), 33.333);
  EXPECT_EQ(stockee(), 3);
}

// The register program installs its own preferences: the command reaches
// them, and the back office's sheet does not open.
TEST_F(DossierServices, TheRegisterProgramsPreferencesTakeTheCommand) {
  ASSERT_TRUE(Open());
  int appels = 0;
  bool pageCaisse = true;
  m_app->GetCommandTargets().preferences = [&](CTralonApp&, bool caisse) {
    ++appels;
    pageCaisse = caisse;
  };
  EXPECT_TRUE(m_app->ExecuteCommand(5590));
  m_app->GetCommandTargets().preferences = nullptr;
  EXPECT_EQ(appels, 1);
  EXPECT_FALSE(pageCaisse);
}

TEST_F(DossierServices, DossierLastOpenedAndVatRates) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(CTralonApp::GetCurrentDossier(), Chaine(m_path.c_str()));
  EXPECT_EQ(ERegValue(ERegKey("Dernier dossier"), "Société").Get(Chaine()), Chaine(m_path.c_str()));
  // The key the next start reads is still written.
  EXPECT_EQ(ERegValue(ERegKey("Settings"), "LastDoc").Get(Chaine()), Chaine(m_path.c_str()));

  auto* societe = static_cast<uint8_t*>(m_app->GetSociete()->GetBuffer());
  const double rate = 5.5;
  std::memcpy(societe + CSociete::kTableTVA + CSociete::kTailleTaux * 9 + CSociete::kTaux, &rate, sizeof rate);
  EXPECT_DOUBLE_EQ(m_app->GetVatRate(9), 5.5);
  EXPECT_DOUBLE_EQ(m_app->GetVatRate(10), 0);
  EXPECT_DOUBLE_EQ(m_app->GetVatRate(-1), 0);
  m_app->CloseAllFiles();
  EXPECT_DOUBLE_EQ(m_app->GetVatRate(9), 0);
}

TEST_F(DossierServices, SettingsOfInventoryAndInternalMode) {
  EXPECT_TRUE(CTralonApp::IsInventaireStockReel());
  ERegValue(ERegKey("Inventaire"), "Stock Réel").Set(0u);
  EXPECT_FALSE(CTralonApp::IsInventaireStockReel());

  EXPECT_TRUE(CTralonApp::GetFilesOwnerName().IsEmpty());
  ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM_MACHINE), "TQInterne").Set(1u);
  const Chaine owner = CTralonApp::GetFilesOwnerName();
  ASSERT_EQ(owner.GetLength(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::isupper(owner[i]) || std::isdigit(owner[i])) << owner.GetString();
}

// The set-up checks before documents: a rate for the company currency, a
// main depot; each failure is said.
TEST_F(DossierServices, SetUpChecks) {
  ASSERT_TRUE(Open());
  m_messages.Clear();
  EXPECT_TRUE(m_app->CheckDossierSetup());
  EXPECT_TRUE(m_messages.Messages().empty());

  auto* societe = static_cast<uint8_t*>(m_app->GetSociete()->GetBuffer());
  RecordPutText(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise, "EUR");
  EXPECT_FALSE(m_app->CheckCoursDevise());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Veuillez définir au moins un cours pour une devise..."));
  CHistDev().CreerTauxUnitaire("USD");
  m_messages.Clear();
  EXPECT_TRUE(m_app->CheckCoursDevise());
  EXPECT_TRUE(m_messages.Messages().empty());

  // No depot is the main one any more.
  std::vector<uint8_t>& depots = m_app->GetDepotCache();
  for (size_t entry = 0; entry + CDepot::kCacheEntrySize <= depots.size(); entry += CDepot::kCacheEntrySize)
    depots[entry + CDepot::kCachePrincipal] = 0;
  EXPECT_FALSE(m_app->CheckDossierSetup());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Veuillez définir un dépôt principal..."));
  // The depots' list it queued never reaches an application gone before it
  // ran.
  m_app.reset();
  QApplication::processEvents();
}

}  // namespace

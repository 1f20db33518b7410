#pragma once
// The sales screen on a test dossier of register 7, over a main window,
// with its settings store and themes folder in the dossier's folder.
#include <QApplication>
#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

#include "business/parties/RegisterPartyEffects.h"
#include "business/documents/CModeRegl.h"
#include "data/GDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "register/screen/CEcranVenteFrame.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/ticket/TicketFixture.h"
#include "ui/ScreenSettingsNames.h"

namespace EcranVenteFixture {

namespace fs = std::filesystem;

class EcranVente : public TicketTest {
 protected:
  void SetUp() override {
    EnsureQt();
    TicketTest::SetUp();
    // A sale saved from the screen updates its customer as in the program.
    RegisterPartyEffects();
    m_principale = std::make_unique<QMainWindow>();
    principale = m_principale.get();
    m_settingsRoot = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (dossier.Folder() + "/reglages").c_str());
    principale->setWindowTitle(QStringLiteral("Tessary - Test"));
    principale->setGeometry(40, 30, 1000, 700);
    principale->show();
    SContexteEcranVente contexte;
    contexte.principale = principale;
    contexte.settings = &settings;
    contexte.caisse = &caisse;
    contexte.titre = "Tessary";
    fs::create_directories(Themes());
    contexte.dossierTheme = Themes().c_str();
    CEcranVenteFrame::SetContexte(contexte);
  }
  void TearDown() override {
    delete CEcranVenteFrame::Instance();
    CEcranVenteFrame::SetContexte(SContexteEcranVente());
    m_settingsRoot.reset();
    TicketTest::TearDown();
  }
  // Opens the screen and lets its first posted message run.
  CEcranVenteFrame* Ouvrir(bool parametrage = false) {
    CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(parametrage, true);
    QApplication::processEvents();
    return frame;
  }
  // Closes the screen as the cashier does: its look is kept.
  void Fermer() {
    CEcranVenteFrame::Instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(CEcranVenteFrame::Instance(), nullptr);
  }
  // The sale's dialogs the screen is given from its next opening.
  static void Dialogues(IDialoguesVente* dialogues) {
    SContexteEcranVente contexte = CEcranVenteFrame::GetContexte();
    contexte.dialogues = dialogues;
    CEcranVenteFrame::SetContexte(contexte);
  }
  std::string Themes() const { return dossier.Folder() + "/themes"; }
  std::string DossierData() const { return ESchema::GetCurrent()->GetPathFile().GetString(); }
  // A raw record of table `id`.
  static void Inserer(int id, const std::function<void(uint8_t*)>& remplir) {
    GDataTable table(id);
    table.InitBuffer();
    remplir(static_cast<uint8_t*>(table.GetBuffer()));
    ASSERT_GE(table.Insert(), 0);
  }
  // The cash payment mode "ESP".
  static void AjouterModeEspeces() {
    CModeRegl modes;
    modes.InitBuffer();
    uint8_t* m = static_cast<uint8_t*>(modes.GetBuffer());
    RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, "ESP");
    RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, "Especes");
    m[CModeRegl::kNature] = CModeRegl::natEspeces;
    ASSERT_GE(modes.Insert(), 0);
  }
  static ERegKey Ticket() { return screen_settings::ParametrageKey().SubKey("Ticket"); }

  std::unique_ptr<QMainWindow> m_principale;
  QMainWindow* principale = nullptr;
  std::unique_ptr<ScopedEnv> m_settingsRoot;
};

}  // namespace EcranVenteFixture

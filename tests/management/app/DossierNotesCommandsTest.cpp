// The dossier's notes shown at its opening, the commands of the notes, the
// customer-manager launcher and the date shift of the demonstration
// dossier.
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "data/CFolder.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CCommandState.h"
#include "management/app/CDemoDossier.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/CMajDonneesDemo.h"
#include "ui/controls/CNotesDlg.h"

namespace fs = std::filesystem;
using dossier_fixture::Dossier;

namespace {

// Every modal window that shows is noted by its class and closed.
class ModalWatch {
 public:
  ModalWatch() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (dynamic_cast<CNotesDlg*>(modal)) ++notes;
        else if (dynamic_cast<CMajDonneesDemo*>(modal)) ++dateShift;
        else if (dynamic_cast<CMSFiltersDlg*>(modal)) ++launcher;
        else ++other;
        modal->close();
      }
    });
    m_timer.start(20);
  }
  int notes = 0, dateShift = 0, launcher = 0, other = 0;

 private:
  QTimer m_timer;
};

void WriteNotes(const std::string& folder, const char* text, bool doNotShow) {
  SDossierNotes notes;
  notes.text = text;
  notes.doNotShow = doNotShow;
  const QByteArray bytes = notes.Serialize();
  std::ofstream(folder + "/" + CNotesDlg::kFileName, std::ios::binary).write(bytes.constData(), bytes.size());
}

class DossierNotesCommands : public Dossier {};

}  // namespace

// The notes show at the opening only while their box is not ticked; a
// dossier without notes, or with unreadable ones, opens without them.
TEST_F(DossierNotesCommands, NotesShownAtOpeningUnlessTicked) {
  struct Case {
    const char* content;  // null: notes written with the flag below
    bool doNotShow;
    int shown;
  };
  // Shown, ticked, no file, a truncated file.
  const Case cases[] = {{nullptr, false, 1}, {nullptr, true, 0}, {"", false, 0}, {"\x05" "ab", false, 0}};
  for (const Case& c : cases) {
    const std::string file = m_data + "/" + CNotesDlg::kFileName;
    fs::remove(file);
    if (c.content == nullptr)
      WriteNotes(m_data, "A relire", c.doNotShow);
    else if (*c.content)
      std::ofstream(file, std::ios::binary) << c.content;  // truncated
    ModalWatch watch;
    ASSERT_TRUE(Open());
    EXPECT_EQ(watch.notes, c.shown) << c.doNotShow;
    EXPECT_EQ(watch.other, 0);
    m_app->CloseAllFiles();
  }
}

// The commands run their dialogs; the notes need an open dossier.
TEST_F(DossierNotesCommands, NotesAndLauncherCommands) {
  ModalWatch watch;
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_NOTES));
  EXPECT_EQ(watch.notes, 0);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_NOTES));
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_MS_FILTERS));
  EXPECT_EQ(watch.notes, 1);
  EXPECT_EQ(watch.launcher, 1);
  // Closing the notes without OK writes nothing.
  EXPECT_FALSE(fs::exists(m_data + "/" + CNotesDlg::kFileName));
}

// The date shift is offered, and runs, on the demonstration dossier alone.
TEST_F(DossierNotesCommands, DateShiftOnTheDemonstrationDossierOnly) {
  SpecialZelkPath::Set(0, Chaine((m_root + "/programme").c_str()));
  struct Reset {
    ~Reset() { SpecialZelkPath::Reset(); }
  } reset;
  ASSERT_TRUE(Open());
  EXPECT_FALSE(m_app->GetCommandContext(false).demoDossier);
  {
    ModalWatch watch;
    EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_MAJ_DONNEES_DEMO));
    EXPECT_EQ(watch.dateShift, 0);
  }
  m_app->CloseAllFiles();

  // The same dossier made again where the demonstration dossier lies.
  const std::string demo = CDemoDossier::GetPath().GetString();
  const fs::path demoFolder = fs::path(demo).parent_path();
  fs::create_directories(demoFolder / "Fenk.0");
  fs::copy(m_data, demoFolder / "Fenk.0", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  CFolder folder;
  ASSERT_TRUE(folder.Create(demoFolder.c_str(), "Demonstration", 1, 0, ""));
  ASSERT_TRUE(m_app->OpenDossier(demo.c_str()));
  EXPECT_TRUE(m_app->GetCommandContext(false).demoDossier);
  ModalWatch watch;
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_MAJ_DONNEES_DEMO));
  EXPECT_EQ(watch.dateShift, 1);
}

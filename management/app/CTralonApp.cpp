#include "management/app/CTralonApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <filesystem>

#include "base/AppIdentity.h"
#include "base/Path.h"
#include "data/CFolder.h"
#include "data/reorg/TralonLoader.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/qt/ELongOperationFeedback.h"
#include "framework/qt/QtText.h"
#include "management/app/GCommandLineInfo.h"
#include "management/app/TralonSchema.h"
#include "ui/GDocument.h"

namespace {
CTralonApp* g_app = nullptr;
}

CTralonApp::CTralonApp()
    : m_statsLog(CombinePath(Chaine::GetAppDataFolder(), "tralon/usage.log")),
      m_feedback(std::make_unique<ELongOperationFeedback>()) {
  g_app = this;
  EAppServices::Register(this);
  ZelkSaveRestoreApp::Register(this);
}

CTralonApp::~CTralonApp() {
  CloseAllFiles();
  if (ZelkSaveRestoreApp::Get() == this) ZelkSaveRestoreApp::Register(nullptr);
  if (EAppServices::Get() == this) EAppServices::Register(nullptr);
  if (g_app == this) g_app = nullptr;
}

CTralonApp* CTralonApp::GetApp() { return g_app; }

void CTralonApp::TransactionStarted() { ++m_transactions; }

void CTralonApp::TransactionEnded() {
  if (m_transactions > 0) --m_transactions;
}

bool CTralonApp::IsShiftKeyDown() const {
  return qGuiApp && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void CTralonApp::ShowLongOperation(const Chaine& text) { m_feedback->Show(text); }
void CTralonApp::HideLongOperation() { m_feedback->Hide(); }
bool CTralonApp::IsBreakRequested() { return m_feedback->IsBreakRequested(); }

void CTralonApp::CloseAllFiles() {
  m_transactions = 0;
  if (m_schema && ESchema::GetCurrent() == m_schema.get()) ESchema::SetCurrent(nullptr);
  // The loader outlives the files: a rebuild closes them and goes on with
  // the loader's dictionary; the next opening replaces it.
  if (m_loader) m_loader->CloseFile();
  if (m_schema) m_schema->Close();
  SetDossierOpen(false);
}

int CTralonApp::OpenWithDesktop(const Chaine& target) { return DesktopOpen(target, "open"); }

void CTralonApp::ParseCommandLine(GCommandLineInfo& info) const {
  for (size_t i = 0; i < m_arguments.size(); ++i) {
    const Chaine& argument = m_arguments[i];
    const bool isSwitch = argument.GetLength() > 1 && (argument[0] == '/' || argument[0] == '-');
    info.ParseParam(argument.GetString() + (isSwitch ? 1 : 0), isSwitch, i + 1 == m_arguments.size());
  }
}

bool CTralonApp::IsQuietRun() {
  if (m_runMode == 0) return false;
  GCommandLineInfo info;
  ParseCommandLine(info);
  return info.m_bQuiet;
}

std::unique_ptr<TralonLoader> CTralonApp::NewDicoLoader(const Chaine& dataFolder) {
  const Chaine program = Chaine(std::filesystem::path(Chaine::GetModuleFileName(nullptr).GetString())
                                    .parent_path()
                                    .c_str()) +
                         "/" + ESchema::kDictionaryFile;
  return std::make_unique<TralonLoader>(dataFolder + "/" + ESchema::kDictionaryFile, program, Chaine(), Chaine());
}

bool CTralonApp::OpenDossier(const char* path) {
  CloseAllFiles();
  if (!path || !*path) return false;
  CFolder folder;
  Chaine dataFolder;
  if (!folder.IsValidFolder(path, 0xFFFF)) return false;
  folder.Open(path);
  if (!folder.GetFiscalYearFolder(dataFolder, 0)) return false;
  auto schema = std::make_unique<TralonSchema>();
  std::unique_ptr<TralonLoader> loader = NewDicoLoader(dataFolder);
  const unsigned long options = EReOrgLauncher::optionBackup | EReOrgLauncher::optionShow;
  if (!loader || loader->OpenSchema(schema.get(), options) != dlOk) return false;
  m_schema = std::move(schema);
  m_loader = std::move(loader);
  ESchema::SetCurrent(m_schema.get());
  SetDossierPath(path);
  // Freshly reorganised data is the opening's alone until its dictionary
  // is settled: a program that opened the dossier meanwhile makes the
  // opening give up.
  const bool reorganised = m_loader->TakeReorganised();
  if (reorganised && !m_loader->SetExclusive(true)) {
    CloseAllFiles();
    return false;
  }
  m_loader->ApplyRememberedLabels();
  if (reorganised) m_loader->SetExclusive(false);
  SetDossierOpen(true);
  return true;
}

int CTralonApp::TaskMessageBox(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content,
                               int icon, int defaultButton) {
  const Chaine shownContent = content.IsEmpty() ? instruction : content;
  const Chaine shownInstruction = content.IsEmpty() ? Chaine() : instruction;
  if (m_runMode != 0) {
    std::fprintf(stderr, "%s\n", ToQString(shownContent).toUtf8().constData());
    return EMessageRecorder::DefaultAnswer(buttons, defaultButton);
  }
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(parent);
  box.setWindowTitle(ToQString(GetAppName()));
  if (!shownInstruction.IsEmpty()) {
    box.setText(ToQString(shownInstruction));
    box.setInformativeText(ToQString(shownContent));
  } else {
    box.setText(ToQString(shownContent));
  }
  switch (icon) {
    case kTaskIconError: box.setIcon(QMessageBox::Critical); break;
    case kTaskIconWarning: box.setIcon(QMessageBox::Warning); break;
    case kTaskIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    int flag;
    QMessageBox::StandardButton button;
    int id;
  };
  const Choice choices[] = {{kTaskButtonOk, QMessageBox::Ok, kIdOk},
                            {kTaskButtonYes, QMessageBox::Yes, kIdYes},
                            {kTaskButtonNo, QMessageBox::No, kIdNo},
                            {kTaskButtonCancel, QMessageBox::Cancel, kIdCancel}};
  if (buttons == 0) buttons = kTaskButtonOk;
  for (const Choice& choice : choices)
    if (buttons & choice.flag) box.addButton(choice.button);
  const int answer = EMessageRecorder::DefaultAnswer(buttons, defaultButton);
  for (const Choice& choice : choices)
    if (choice.id == answer && (buttons & choice.flag)) box.setDefaultButton(choice.button);
  // Escape: Cancel when there is one, No on a Yes/No message.
  if (buttons & kTaskButtonCancel)
    box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons & kTaskButtonNo)
    box.setEscapeButton(QMessageBox::No);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const Choice& choice : choices)
    if (clicked && clicked == box.button(choice.button)) return choice.id;
  return (buttons & kTaskButtonCancel) ? kIdCancel : (buttons & kTaskButtonNo) ? kIdNo : kIdOk;
}

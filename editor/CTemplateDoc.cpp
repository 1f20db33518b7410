#include "editor/CTemplateDoc.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include <QApplication>
#include <QFileDialog>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "device/CDeviceReport.h"
#include "device/SDeviceReportBase.h"
#include "device/ui/COpenReportDlg.h"
#include "editor/CMainFrame.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPMParams.h"
#include "editor/CPMReportList.h"
#include "editor/CPlemoraApp.h"
#include "editor/PlemoraResources.h"
#include "editor/TemplatePaths.h"
#include "editor/ui/CPropertiesDlg.h"
#include "editor/ui/CSaveAsDlg.h"
#include "editor/ui/CTemplateSelectDlg.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/QtText.h"

namespace {

Chaine (*g_savePathAsker)(const CTemplateDoc&) = nullptr;

Chaine AskSavePathTemplateDoc(const CTemplateDoc& document) {
  const QString path = QFileDialog::getSaveFileName(
      nullptr, QString(), ToQString(document.GetPathName()),
      QStringLiteral("Modèles de tickets (*.krv *.krd)"));
  return FromQString(path);
}

bool SystemTemplatesChangeable() { return (GetZelkOptions() & CTemplateDoc::kSystemOptions) != 0; }

int ShowTemplateDocMessage(unsigned id, const Chaine& detail, int icon, int buttons = EAppServices::kTaskButtonOk,
                           int defaultButton = EAppServices::kIdOk, const Chaine& more = Chaine()) {
  Chaine text;
  text.Format(PlemoraText(id).GetString(), detail.GetString(), more.GetString());
  CPlemoraApp* app = CPlemoraApp::Get();
  return EAppServices::ShowTaskMessage(app ? app->GetMainWnd() : nullptr, text, buttons, Chaine(), icon,
                                       defaultButton);
}

// Makes `path` an empty file of this editor's, never over another one.
bool ClaimNewFile(const Chaine& path) {
  const int fd = ::open(ToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

}  // namespace

CTemplateDoc::CTemplateDoc() = default;

CMainFrame* CTemplateDoc::Frame() {
  CPlemoraApp* app = CPlemoraApp::Get();
  return app ? app->GetMainWnd() : nullptr;
}
CTemplateDoc::~CTemplateDoc() {
  // A new template never saved goes; its lock goes with the lock object.
  DiscardUnsavedNew();
}

void CTemplateDoc::SetSavePathAsker(Chaine (*asker)(const CTemplateDoc&)) { g_savePathAsker = asker; }

PTableau<Chaine> CTemplateDoc::SectionNames(const Chaine& family) {
  CPlemoraApp* app = CPlemoraApp::Get();
  if (!app) return PTableau<Chaine>();
  const auto found = app->GetPlan().familySections.find(family);
  return found == app->GetPlan().familySections.end() ? PTableau<Chaine>() : found->second;
}

bool CTemplateDoc::OnOpenDocument(const Chaine& path) {
  CDeviceModele modele;
  if (!modele.Open(path, false)) return false;
  const TemplateLock::Result lock = m_lock.Take(path);
  m_lockRefused = lock == TemplateLock::Result::held;
  if (m_lockRefused) return false;
  Load(modele, path);
  const bool unwritable = lock == TemplateLock::Result::unwritable;
  SetReadOnly(unwritable || (m_modele.IsSystem() && !SystemTemplatesChangeable()));
  if (unwritable) {
    ShowTemplateDocMessage(kFolderReadOnly, path.GetDirectory(), EAppServices::kTaskIconInformation);
  }
  UpdateTitle();
  return true;
}

void CTemplateDoc::Load(const CDeviceModele& modele, const Chaine& path) {
  DiscardUnsavedNew(path);
  m_modele = modele;
  m_path = path;
  m_sections.clear();
  m_otherSections.clear();
  m_current = -1;
  const Chaine family = m_modele.GetFamilly();
  if (CPlemoraApp* app = CPlemoraApp::Get()) app->SetFamily(family);
  ResetPreview(family);
  const PTableau<Chaine> names = SectionNames(family);
  for (int i = 0; i < names.GetSize(); ++i) {
    PTableau<Chaine> lines;
    if (m_modele.SectionExist(names[i])) lines = m_modele.GetSection(names[i]);
    if (lines.GetSize() == 0) lines.Add(Chaine(kEmptyLine));
    m_sections.push_back(lines);
  }
  // What the plan does not name stays as the file has it.
  for (const Chaine& name : m_modele.GetSectionNames()) {
    bool planned = false;
    for (int i = 0; i < names.GetSize() && !planned; ++i) planned = EIniFile::IsSameName(name, names[i]);
    if (!planned) m_otherSections.emplace_back(name, m_modele.GetSection(name));
  }
  m_current = -1;
  SelectSection(0);
  UpdatePreview();
  m_modified = false;
}

bool CTemplateDoc::OnSaveDocument(const Chaine& path) {
  if (!m_modele.IsOpen()) return false;
  StoreViewText();
  // The file object is changed on a copy: a failed write leaves the
  // document's as it was.
  CDeviceModele modele = m_modele;
  modele.RemoveAllSections();
  const PTableau<Chaine> names = SectionNames(modele.GetFamilly());
  for (int i = 0; i < names.GetSize() && i < GetSectionCount(); ++i) {
    PTableau<Chaine> lines = m_sections[static_cast<size_t>(i)];
    modele.SetSection(names[i], lines);
  }
  for (auto& [name, lines] : m_otherSections) {
    PTableau<Chaine> copy = lines;
    modele.SetSection(name, copy);
  }
  if (!modele.SaveAs(path)) return false;
  m_modele = modele;
  if (path == m_path) m_unsavedNew = false;
  SetModifiedFlag(false);
  return true;
}

bool CTemplateDoc::DoSave(const Chaine& path, bool replace) {
  Chaine target = path;
  if (target.IsEmpty()) {
    target = (g_savePathAsker ? g_savePathAsker : &AskSavePathTemplateDoc)(*this);
    if (target.IsEmpty()) return false;
  }
  const bool moving = replace && !IsSameTemplatePath(target, m_path);
  // Another editor's template is not written over.
  if (moving && IsTemplateLocked(target)) {
    CDeviceModele other;
    other.Open(target, false);
    ShowTemplateDocMessage(kLocked, other.GetName(), EAppServices::kTaskIconError);
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool saved = OnSaveDocument(target);
  QApplication::restoreOverrideCursor();
  if (!saved) {
    ShowTemplateDocMessage(kSaveFailed, target, EAppServices::kTaskIconError);
    return false;
  }
  if (replace && !(target == m_path)) {
    // The header-only file of a new template is not left behind.
    if (moving) DiscardUnsavedNew(target);
    m_unsavedNew = false;
    TakeLockFor(target);
    m_modele.SetFilePath(target);
    SetPathName(target, true);
    // A user's copy of a system template is the user's to change.
    SetReadOnly(!m_lock.IsHeld() || (m_modele.IsSystem() && !SystemTemplatesChangeable()));
  }
  return true;
}

bool CTemplateDoc::OnFileSaveAs(QWidget* parent) {
  if (!m_modele.IsOpen()) return false;
  const Chaine name = m_modele.GetName();
  CSaveAsDlg dialog(m_modele, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (DoSave(dialog.GetChosenPath(), true)) {
    UpdateTitle();
    return true;
  }
  // Still the template of its old path, under its old name.
  m_modele.SetName(name);
  UpdateTitle();
  return false;
}

bool CTemplateDoc::SaveModified() {
  if (!m_modified) return true;
  Chaine question;
  question.Format(PlemoraText(kAskToSave).GetString(), m_modele.GetName().GetString());
  CPlemoraApp* app = CPlemoraApp::Get();
  const int answer = EAppServices::ShowTaskMessage(
      app ? app->GetMainWnd() : nullptr, question,
      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel, Chaine(),
      EAppServices::kTaskIconWarning, EAppServices::kIdYes);
  if (answer == EAppServices::kIdCancel) return false;
  if (answer == EAppServices::kIdYes) return DoFileSave();
  return true;
}

void CTemplateDoc::OnCloseDocument() {
  DiscardUnsavedNew();
  m_lock.Release();
  m_modele = CDeviceModele();
  m_path.Empty();
  m_sections.clear();
  m_otherSections.clear();
  m_report.reset();
  m_preview.Empty();
  m_modified = false;
  m_readOnly = false;
  m_current = 0;
  UpdateTitle();
}

void CTemplateDoc::DiscardUnsavedNew(const Chaine& keep) {
  if (!m_unsavedNew) return;
  m_unsavedNew = false;
  if (m_path.IsEmpty() || (!keep.IsEmpty() && IsSameTemplatePath(keep, m_path))) return;
  // Only while it still holds the header New wrote: a file another program
  // wrote there since is not ours to remove.
  CDeviceModele file;
  if (file.Open(m_path, false) && file.GetSectionNames().empty()) ::unlink(ToNativePath(m_path).c_str());
}

void CTemplateDoc::TakeLockFor(const Chaine& path) { m_lock.Take(path); }

void CTemplateDoc::SetPathName(const Chaine& path, bool addToRecent) {
  m_path = path;
  if (CPlemoraApp* app = CPlemoraApp::Get(); app && addToRecent) app->AddToRecentFileList(path);
}

Chaine CTemplateDoc::GetTitle() const {
  Chaine title = m_modele.GetDisplayName();
  if (title.IsEmpty()) return title;
  if (m_modified) title += " *";
  if (m_modele.IsSystem()) title += PlemoraText(kSystemSuffix);
  if (m_readOnly) title += PlemoraText(kReadOnlySuffix);
  return title;
}

void CTemplateDoc::UpdateTitle() {
  CPlemoraApp* app = CPlemoraApp::Get();
  if (CMainFrame* frame = app ? app->GetMainWnd() : nullptr) frame->UpdateFrameTitle(GetTitle());
}

void CTemplateDoc::SetModifiedFlag(bool modified) {
  if (!m_switching) m_modified = modified;
  UpdateTitle();
}

void CTemplateDoc::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  if (m_view) m_view->SetReadOnly(readOnly);
  UpdateTitle();
}

void CTemplateDoc::SetView(ITemplateSectionView* view) {
  m_view = view;
  if (!m_view) return;
  m_view->SetReadOnly(m_readOnly);
  if (m_current >= 0 && m_current < GetSectionCount()) {
    m_switching = true;
    m_view->SetSectionText(m_sections[static_cast<size_t>(m_current)]);
    m_switching = false;
  }
}

void CTemplateDoc::StoreViewText() {
  if (!m_view || m_current < 0) return;
  if (m_current >= GetSectionCount()) m_sections.resize(static_cast<size_t>(m_current) + 1);
  m_sections[static_cast<size_t>(m_current)] = m_view->GetSectionText();
}

void CTemplateDoc::SelectSection(int index) {
  StoreViewText();
  if (index < 0 || index >= GetSectionCount()) return;
  m_switching = true;
  m_current = index;
  if (m_view) m_view->SetSectionText(m_sections[static_cast<size_t>(index)]);
  if (CMainFrame* frame = Frame()) frame->ShowSectionTables(index);
  m_switching = false;
}

void CTemplateDoc::UpdatePreview() {
  StoreViewText();
  if (!m_report) return;
  for (int i = 0; i < GetSectionCount(); ++i) m_report->AddSection(i, m_sections[static_cast<size_t>(i)]);
  m_preview = m_report->DoPreview();
  if (CMainFrame* frame = Frame()) frame->SetPreviewText(m_preview);
}

void CTemplateDoc::ResetPreview(const Chaine& family) {
  m_report = std::make_unique<CDeviceReport>();
  // The request lives as long as the renderer that keeps it.
  static SDeviceReportBase request;
  request = SDeviceReportBase();
  request.printTraining = 1;
  request.family = family;
  request.planPath = theParams.Folder(CDeviceReportList::DirSystem);
  m_report->Init(&request, nullptr, nullptr);
  const PTableau<Chaine> names = SectionNames(family);
  for (int i = 0; i < names.GetSize(); ++i) m_report->AddSection(i, PTableau<Chaine>());
  SelectSection(0);
}

Chaine CTemplateDoc::GetTemplateText() {
  StoreViewText();
  const PTableau<Chaine> names = SectionNames(m_modele.GetFamilly());
  Chaine text;
  for (int i = 0; i < GetSectionCount(); ++i) {
    if (i > 0) text += "\r\n";
    text += Chaine("*** ") + names.GetAtCopy(i) + " ***\r\n";
    const PTableau<Chaine>& lines = m_sections[static_cast<size_t>(i)];
    for (int l = 0; l < lines.GetSize(); ++l) {
      if (l > 0) text += "\r\n";
      text += lines[l];
    }
  }
  return text;
}

bool CTemplateDoc::OnNewDocument(QWidget* parent) {
  CPlemoraApp* app = CPlemoraApp::Get();
  if (!app) return false;
  CTemplateSelectDlg dialog(app->GetPlan().familyNames, parent);
  if (dialog.exec() != QDialog::Accepted || dialog.GetFamilyIndex() < 0) return false;
  const Chaine family = dialog.GetFamily(), name = dialog.GetName();
  // The file is made before anything of the document changes, so that a
  // failure leaves the template open as it was. Of two editors making a
  // template of the same name at once, the second takes the next free
  // file name.
  const CPMReportList list(false);
  Chaine path;
  bool claimed = false;
  for (int attempt = 0; attempt < 3 && !claimed; ++attempt) {
    path = list.GenerateModelePath(name, family, dialog.IsSystem());
    if (path.IsEmpty()) break;
    claimed = ClaimNewFile(path);
    if (!claimed && errno != EEXIST) break;
  }
  CDeviceModele modele;
  bool written = false;
  if (claimed && modele.Open(path, true)) {
    modele.SetFamilly(family);
    modele.SetName(name);
    modele.SetPrintTraining(true);
    modele.SetVersion(2);
    written = modele.Save();
  }
  // A fresh file name has no lock but a left-over one.
  const bool locked = written && m_lock.Take(path) == TemplateLock::Result::taken;
  if (!locked) {
    if (claimed) ::unlink(ToNativePath(path).c_str());
    ShowTemplateDocMessage(kCreateFailed, path.IsEmpty() ? name : path, EAppServices::kTaskIconError);
    return false;
  }
  // The sections reach the file at the first save.
  Load(modele, path);
  m_unsavedNew = true;
  SetReadOnly(false);
  SetPathName(path, false);
  UpdateTitle();
  return true;
}

void CTemplateDoc::OnFileOpen(QWidget*) {
  Chaine path;
  CPlemoraApp* app = CPlemoraApp::Get();
  if (!app || !app->GetDocTemplate()) return;
  if (ShowOpenReportDlg(path, theParams.m_folders, COpenReportDlg::kHideNew, Chaine()) == COpenReportDlg::kResultOk &&
      !path.IsEmpty())
    app->GetDocTemplate()->OpenDocumentFile(path, true);
}

bool CTemplateDoc::OnFileProperties(QWidget* parent) {
  if (!m_modele.IsOpen()) return false;
  const Chaine name = m_modele.GetName();
  CPropertiesDlg dialog(m_modele, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  const Chaine path = dialog.GetNewPath();
  const bool moved = !IsSameTemplatePath(path, m_path);
  if (!(m_modele.GetName() == name) || moved) SetModifiedFlag(true);
  if (moved) {
    // The file is there already: its lock follows it.
    TakeLockFor(path);
    m_modele.SetFilePath(path);
    SetPathName(path, true);
  }
  UpdateTitle();
  UpdatePreview();
  return true;
}

bool CTemplateDoc::OnFileDelete(QWidget*) {
  Chaine path;
  if (ShowOpenReportDlg(path, theParams.m_folders, COpenReportDlg::kHideNew | COpenReportDlg::kUserOnly,
                        PlemoraText(kDeleteTitle)) != COpenReportDlg::kResultOk ||
      path.IsEmpty())
    return false;
  if (IsSameTemplatePath(path, m_path)) {
    ShowTemplateDocMessage(kDeleteCurrent, Chaine(), EAppServices::kTaskIconWarning);
    return false;
  }
  CDeviceModele modele;
  modele.Open(path, false);
  if (ShowTemplateDocMessage(kAskDelete, modele.GetName(), EAppServices::kTaskIconWarning,
                             EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                             EAppServices::kIdNo) != EAppServices::kIdYes)
    return false;
  // Its lock held while it goes: an editor opening it meanwhile is refused.
  TemplateLock lock;
  const TemplateLock::Result result = lock.Take(path);
  if (result == TemplateLock::Result::held) {
    ShowTemplateDocMessage(kLocked, modele.GetName(), EAppServices::kTaskIconError);
    return false;
  }
  if (::unlink(ToNativePath(path).c_str()) != 0) {
    const Chaine reason(std::strerror(errno));
    ShowTemplateDocMessage(kDeleteFailed, path, EAppServices::kTaskIconError, EAppServices::kTaskButtonOk,
                           EAppServices::kIdOk, reason);
    return false;
  }
  return true;
}

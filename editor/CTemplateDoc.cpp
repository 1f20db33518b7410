#include "editor/CTemplateDoc.h"

#include <unistd.h>

#include <QApplication>
#include <QFileDialog>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "device/CDeviceReport.h"
#include "device/SDeviceReportBase.h"
#include "editor/CMainFrame.h"
#include "editor/CPMParams.h"
#include "editor/CPlemoraApp.h"
#include "editor/PlemoraResources.h"
#include "editor/ui/CSaveAsDlg.h"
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

void ShowTemplateDocMessage(unsigned id, const Chaine& detail, int icon) {
  Chaine text;
  text.Format(PlemoraText(id).GetString(), detail.GetString());
  CPlemoraApp* app = CPlemoraApp::Get();
  EAppServices::ShowTaskMessage(app ? app->GetMainWnd() : nullptr, text,
                                EAppServices::kTaskButtonOk, Chaine(), icon, EAppServices::kIdOk);
}

}  // namespace

CTemplateDoc::CTemplateDoc() = default;
CTemplateDoc::~CTemplateDoc() = default;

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
  const bool unwritable = lock == TemplateLock::Result::unwritable;
  SetReadOnly(unwritable || (m_modele.IsSystem() && !SystemTemplatesChangeable()));
  if (unwritable) {
    ShowTemplateDocMessage(kFolderReadOnly, path.GetDirectory(), EAppServices::kTaskIconInformation);
  }
  UpdateTitle();
  return true;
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
  SetModifiedFlag(false);
  return true;
}

bool CTemplateDoc::DoSave(const Chaine& path, bool replace) {
  Chaine target = path;
  if (target.IsEmpty()) {
    target = (g_savePathAsker ? g_savePathAsker : &AskSavePathTemplateDoc)(*this);
    if (target.IsEmpty()) return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool saved = OnSaveDocument(target);
  QApplication::restoreOverrideCursor();
  if (!saved) {
    ShowTemplateDocMessage(kSaveFailed, target, EAppServices::kTaskIconError);
    return false;
  }
  if (replace && !(target == m_path)) {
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
  CSaveAsDlg dialog(m_modele, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  return DoSave(dialog.GetChosenPath(), true);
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
  m_switching = false;
}

void CTemplateDoc::UpdatePreview() {
  StoreViewText();
  if (!m_report) return;
  for (int i = 0; i < GetSectionCount(); ++i) m_report->AddSection(i, m_sections[static_cast<size_t>(i)]);
  m_preview = m_report->DoPreview();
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

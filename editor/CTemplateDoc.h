#pragma once
// CTemplateDoc: the editor's single document, the ticket template being
// edited: its file (a CDeviceModele of the device library) and its path,
// the lines of every section of its family in the order of the plan (a
// section the file lacks holds one empty line), the section shown, and the
// renderer of the preview. A section of the file that the plan does not
// list for the family is kept and written back after the plan's. While a
// template is open its lock file is held (TemplateLock); it goes when the
// document closes or takes another path. A system template (".krd") is
// read-only unless the option bits 0x101 or 0x202 are set; a template
// whose folder cannot be written opens read-only, with a message saying
// so. The document is made once by the document template and loads every
// later template; it works without a window, its view being the one that
// shows a section (ITemplateSectionView).
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "device/CDeviceModele.h"
#include "editor/TemplateLock.h"

class CDeviceReport;
class CMainFrame;
class QWidget;

// The view that shows one section of the document.
class ITemplateSectionView {
 public:
  virtual ~ITemplateSectionView() = default;
  virtual void SetSectionText(const PTableau<Chaine>& lines) = 0;
  virtual PTableau<Chaine> GetSectionText() const = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
};

class CTemplateDoc {
 public:
  // Texts of the editor's string table.
  enum : unsigned {
    kSystemSuffix = 4016,     // " - Modèle Système"
    kReadOnlySuffix = 4015,   // " - (Lecture Seule)"
    kSystemPrompt = 4014,     // the system template's save-as offer
    kAskToSave = 61699,       // "Enregistrer les modifications apportées à %s ?"
    kSaveFailed = 44040,      // the save that failed, with the path
    kFolderReadOnly = 44041,  // the folder that cannot be written
    kDeleteFailed = 44042,    // the template that could not be removed, why
    kCreateFailed = 44043,    // the new template that could not be written
    kLocked = 4011,           // the template another editor holds
    kDeleteTitle = 44087,     // "Supprimer un modèle"
    kAskDelete = 4008,        // "Voulez-vous vraiment supprimer le modèle %s?"
    kDeleteCurrent = 44088,   // the template being edited cannot be deleted
  };
  // The option bits that let system templates be changed.
  static constexpr uint64_t kSystemOptions = 0x101 | 0x202;
  // An empty line, as sections hold it.
  static constexpr const char* kEmptyLine = "\"\"";

  CTemplateDoc();
  virtual ~CTemplateDoc();
  CTemplateDoc(const CTemplateDoc&) = delete;
  CTemplateDoc& operator=(const CTemplateDoc&) = delete;

  // Loads the template file `path`: true when it opens as a template; the
  // plan of its family is then the application's, and its lock is taken
  // (the previous template's released). On failure the document keeps
  // the template it held.
  virtual bool OnOpenDocument(const Chaine& path);
  // Writes the template to `path` through a new file put in place of the
  // old: false, the file and the document as they were, when it fails.
  virtual bool OnSaveDocument(const Chaine& path);
  // The document closes: its lock goes and it forgets its template.
  virtual void OnCloseDocument();
  // Saves under `path` (empty: the path asked for); with `replace` the
  // document takes that path and its lock. A failed save says why.
  bool DoSave(const Chaine& path, bool replace);
  bool DoFileSave() { return DoSave(m_path, true); }
  // Save as: a new name and file chosen in its dialog, the template then
  // written there and the document's path and lock moved to it.
  bool OnFileSaveAs(QWidget* parent);
  // Asks whether to save a modified template: false when the user cancels
  // or the save fails.
  bool SaveModified();
  // New: a family and a name asked (CTemplateSelectDlg), then a new file
  // with its header alone, in the shared folder (the system folder for a
  // system template), locked and loaded, each section one empty line.
  // False, the document as it was, when the dialog is cancelled or the
  // file cannot be written. Such a file still unsaved when the document
  // closes or loads another template goes with its lock.
  bool OnNewDocument(QWidget* parent);
  // Open: a template chosen among the folders' and opened through the
  // document template (refused when locked, this editor's own included).
  void OnFileOpen(QWidget* parent);
  // Properties: the template's name and file name (CPropertiesDlg); a new
  // file name takes the document's path and its lock with it.
  bool OnFileProperties(QWidget* parent);
  // Delete: a user template chosen, other than the one edited, removed
  // after a confirmation; refused while another editor holds it; a removal
  // that fails says why.
  bool OnFileDelete(QWidget* parent);
  // The file made by New that was never saved since.
  bool IsUnsavedNew() const { return m_unsavedNew; }

  const Chaine& GetPathName() const { return m_path; }
  // The document's path, and the recent templates' first entry when
  // `addToRecent`.
  void SetPathName(const Chaine& path, bool addToRecent);
  // The title: the template's family, " : " and name, " *" when modified,
  // then the system and read-only suffixes; empty without a template.
  Chaine GetTitle() const;
  void UpdateTitle();

  bool IsModified() const { return m_modified; }
  // While sections are switched the flag stays as it was.
  void SetModifiedFlag(bool modified);
  bool IsReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);

  // The section shown (-1 while loading) and the sections' lines.
  int GetCurrentSection() const { return m_current; }
  int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
  const PTableau<Chaine>& GetSection(int index) const { return m_sections[static_cast<size_t>(index)]; }
  // The view's text goes to the section shown, then section `index` is
  // shown.
  void SelectSection(int index);
  // The view's text to the section shown, then the preview of every
  // section; its text.
  void UpdatePreview();
  const Chaine& GetPreviewText() const { return m_preview; }
  // A new renderer for `family`, every section of its plan empty.
  void ResetPreview(const Chaine& family);
  // The whole template: each section's "*** name ***" then its lines.
  Chaine GetTemplateText();

  void SetView(ITemplateSectionView* view);
  const CDeviceModele& GetModele() const { return m_modele; }
  CDeviceModele& GetModele() { return m_modele; }
  const TemplateLock& GetLock() const { return m_lock; }
  // The last open failed because another editor holds the template.
  bool WasLockRefused() const { return m_lockRefused; }
  // The lock of `path` taken for the document (save as, a new path from
  // the properties): the previous one goes.
  void TakeLockFor(const Chaine& path);

  // Where a save with no path asks for one; replaced by tests. Empty:
  // cancelled.
  static void SetSavePathAsker(Chaine (*asker)(const CTemplateDoc& document));

 private:
  // The names of the family's sections in the plan.
  static PTableau<Chaine> SectionNames(const Chaine& family);
  void StoreViewText();
  // `modele`, read from `path` or just made there, becomes the document's:
  // each section of its family's plan with its lines from the file (one
  // empty line when the file has none), the first one shown, the preview
  // drawn, nothing modified.
  void Load(const CDeviceModele& modele, const Chaine& path);
  // The file New made and nobody saved goes, unless it is `keep`.
  void DiscardUnsavedNew(const Chaine& keep = Chaine());
  // The main window when there is one.
  static CMainFrame* Frame();

  CDeviceModele m_modele;
  Chaine m_path;
  std::vector<PTableau<Chaine>> m_sections;
  // Sections of the file outside the plan, written back after them.
  std::vector<std::pair<Chaine, PTableau<Chaine>>> m_otherSections;
  int m_current = 0;
  std::unique_ptr<CDeviceReport> m_report;
  Chaine m_preview;
  bool m_modified = false;
  bool m_switching = false;
  bool m_readOnly = false;
  bool m_lockRefused = false;
  bool m_unsavedNew = false;
  ITemplateSectionView* m_view = nullptr;
  TemplateLock m_lock;
};

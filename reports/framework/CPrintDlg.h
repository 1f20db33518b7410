#pragma once
// CPrintDlg: the report dialog with a sheet of option pages. It ends with
// the output command the user chose (print, preview, PDF, fax, export);
// each report derives its own, adds its pages, names the report and copies
// the pages' values into its provider in ApplyOptions.
#include <QPointer>
#include <vector>

#include "base/Chaine.h"
#include "framework/yelbrin/EIxIndex.h"
#include "ui/GDialog.h"
#include "ui/controls/GSplitButton.h"

class CPrintDefaultPage;
class DDico;
class DRubricTable;
class EPropertySheet;
class QMenu;
class QPushButton;
class QToolButton;
class SPrintOption;

class CPrintDlg : public GDialog {
 public:
  enum { IDD = 4037, kPopupMenu = 20626, kTimerRestore = 151, kRightDesigner = 5629 };
  enum {
    ID_ADVANCED_EXPORT = 20390,
    ID_FILTERS = 20001,
    ID_EDIT_MODEL = 5629,
    ID_SETUP_PRINTER = 25160,
    ID_SAVE_PARAMS = 20598,
    ID_RESET_PARAMS = 20599,
    IDC_RESET = 26630,
    IDC_HELP = 57670,
    IDC_SHEET_FRAME = 25624,
  };
  enum { kStringReportName = 5545, kStringModelMissing = 5765, kStringExport = 5719 };

  // `hasReset`: the layout has the button "R.A.Z." (26630); without it
  // nothing is saved and the save and reset commands are greyed.
  CPrintDlg(int tableId, SPrintOption* provider, unsigned templateId = 0, QWidget* parent = nullptr,
            bool hasReset = true);
  ~CPrintDlg() override;

  void AddOptionPage(CPrintDefaultPage* page);
  // Takes every page out of the sheet, the last first, and empties the
  // list of option pages (the pages stay children of the dialog).
  void ClearOptionPages();
  // Puts `page` in the place of `old` (in the pages and, when `old` is in
  // the sheet, in the sheet); `old` is deleted.
  void ReplaceOptionPage(CPrintDefaultPage* old, CPrintDefaultPage* page);
  CPrintDefaultPage* GetOptionPage(int position) const;
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  // Pages removed from the sheet while the selection is printed.
  void AddSelectionPage(CPrintDefaultPage* page) { m_selectionPages.push_back(page); }
  const std::vector<CPrintDefaultPage*>& GetSelectionPages() const { return m_selectionPages; }
  // Takes a page out of the sheet or puts it back (in its place).
  void ShowPageInSheet(CPrintDefaultPage* page, bool shown);
  // Puts a page taken out back as the sheet's last page.
  void ShowPageInSheetAtEnd(CPrintDefaultPage* page);
  void ActivatePage(CPrintDefaultPage* page);
  CPrintDefaultPage* GetActivePage() const;

  const EIxIndex* GetSortIndex() const;
  int GetSortKeyNumber() const;
  void SetSortIndex(const EIxIndex* index, bool save);

  // A key bound for text variable `variable` of `table`: the text in a
  // zero-filled field of the variable's width, cut to the width less one.
  // A high bound fills the bytes after a shorter text up to the last but
  // one with 0xFF; a low bound leaves them zero, so that a stored code
  // equal to the text lies within the range. Empty when the table has no
  // such variable.
  static std::vector<uint8_t> MakeKeyBound(const Chaine& text, const Chaine& variable, const DRubricTable* table,
                                           bool high);

  virtual bool ApplyOptions();
  virtual void SetSortKey(int fieldId) { m_sortFieldId = fieldId; }
  virtual void RestoreSortOptions();
  virtual void EditModel();

  // Runs command `id` as its button or menu item would.
  void OnCommand(int id);
  // What the timer started at the opening does: restore saved values.
  void OnTimerRestore();
  // The enabled state of a command of the popup menu.
  bool IsCommandEnabled(int id) const;
  bool IsAdvancedExport() const { return m_advancedExport; }
  void SetFiltersEnabled(bool enabled) { m_filtersEnabled = enabled; }
  // The advanced-export command (enabled again by each OnInitDialog).
  void SetAdvancedExportEnabled(bool enabled) { m_advancedExportEnabled = enabled; }

  const Chaine& GetReportName() const { return m_reportName; }
  void SetReportName(const Chaine& name) { m_reportName = name; }
  // The key of the pages' saved values: the window's text.
  Chaine GetWindowKey() const;
  // The caption of `dialog`, which names the report's key; before the
  // dialog's first showing, the report name its title will be. Empty
  // without a dialog.
  static Chaine CaptionOf(const CPrintDlg* dialog);
  SPrintOption* GetProvider() const { return m_provider; }
  DRubricTable* GetTable() const { return m_table; }
  int GetTableId() const { return m_tableId; }
  DDico* GetDico() const { return m_dico; }
  int GetSortFieldId() const { return m_sortFieldId; }
  bool IsSavingParameters() const { return m_saveParameters; }
  void SetSavingParameters(bool on) { m_saveParameters = on; }
  // The output button: its main part previews, its drop-down part shows
  // the menu of the other outputs and commands.
  GSplitButton* GetPreviewButton() const { return m_preview; }
  QPushButton* GetExportButton() const { return m_export; }
  EPropertySheet* GetSheet() const { return m_sheet; }
  // The result the dialog ended with (also while it is not run modally).
  int GetOutputCommand() const { return m_command; }

  bool OnInitDialog() override;

 protected:
  void EndWith(int command);

 private:
  void BuildMenu();

  Chaine m_reportName;
  EPropertySheet* m_sheet = nullptr;
  std::vector<CPrintDefaultPage*> m_pages;
  std::vector<CPrintDefaultPage*> m_selectionPages;
  DRubricTable* m_table = nullptr;
  int m_tableId = 0;
  DDico* m_dico = nullptr;
  SPrintOption* m_provider = nullptr;
  int m_sortFieldId = 0;
  bool m_saveParameters = false;
  bool m_saveCommandsDisabled = false;
  bool m_filtersEnabled = false;
  bool m_advancedExportEnabled = true;
  bool m_advancedExport = false;
  bool m_hasReset = true;
  int m_command = 0;
  GSplitButton* m_preview = nullptr;
  QPushButton* m_export = nullptr;
  QPushButton* m_reset = nullptr;
  QMenu* m_menu = nullptr;
};

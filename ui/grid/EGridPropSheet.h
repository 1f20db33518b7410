#pragma once
// EGridPropSheet: the display properties ("Propriétés") of an editable
// grid of a record view or dialog, over the layout that stores the grid's
// look: its columns ("Champs", for a grid over a data table), the styles
// of its five parts ("Styles") and its background pattern and picture
// ("Motifs"). OK and Apply do something only while some page was changed
// (the Apply button is enabled then): each page that was shown writes its
// part into the layout, and the grid takes it at once. Cancel leaves the
// layout as it stood at the last apply and gives the grid back its
// heights of then.
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/layout/GLayoutSettings.h"

class EGrid;
class EGridPropSheet;
class EPropEGridMotif;
class EPropFields;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

// A page of the sheet: made when it is first shown; only a page made
// writes on OK and Apply.
class EGridPropPage : public QWidget {
 public:
  EGridPropPage(EGridPropSheet* sheet, unsigned templateId);
  EGridPropSheet* GetSheet() const { return m_sheet; }
  unsigned GetTemplateId() const { return m_templateId; }
  bool IsCreated() const { return m_created; }
  // Makes the page's contents when not made yet.
  void EnsureCreated();
  // Writes the page's part into the layout and onto the grid.
  virtual void Write() = 0;

 protected:
  virtual void OnCreate() = 0;
  // Some value changed: the sheet's Apply button is enabled.
  void SetModified();
  void showEvent(QShowEvent* event) override;

 private:
  EGridPropSheet* m_sheet;
  unsigned m_templateId;
  bool m_created = false;
};

// "Styles": colours, font and borders of the five parts of the grid.
class EPropColorsFonts : public EGridPropPage {
 public:
  enum { IDD = 4115 };
  enum {
    IDC_LIST = 25051, IDC_BORDER = 25053, IDC_FONT = 25044, IDC_TEXT = 25043, IDC_BACK = 25046,
    IDC_BORDER_COLOR = 25050, IDC_DEFAULTS = 25052, IDC_SAMPLE = 25045
  };
  // The border styles of the combo, in its order.
  static constexpr uint32_t kBorderNormal = 0x200000;
  static constexpr uint32_t kBorderButton = 0x400000;

  explicit EPropColorsFonts(EGridPropSheet* sheet);

  const GridStyleDef& GetStyle(int kind) const { return m_styles[kind]; }
  int GetSelected() const;
  void Select(int kind);
  // The buttons: each asks its chooser and changes the selected part.
  void OnFont();
  void OnColour(int which);  // IDC_TEXT, IDC_BACK or IDC_BORDER_COLOR
  void OnBorderStyle(int comboIndex);
  void OnDefaults();
  void Write() override;

 protected:
  void OnCreate() override;

 private:
  void ShowSelected();

  GridStyleDef m_styles[GLayoutSettings::kindCount];
  QListWidget* m_list = nullptr;
  QComboBox* m_border = nullptr;
  QPushButton* m_borderColour = nullptr;
  QLabel* m_sample = nullptr;
};

class EGridPropSheet : public QDialog {
 public:
  enum { IDC_APPLY = 12321, IDS_TITLE = 4740 };

  EGridPropSheet(GLayoutSettings* layout, EGrid* grid, QWidget* parent = nullptr);
  ~EGridPropSheet() override;

  // Fields, and linked tables, that the columns page does not offer (the
  // lists stay the caller's).
  void SetRubricList(const std::vector<uint32_t>* fields) { m_fields = fields; }
  void SetTableList(const std::vector<uint32_t>* tables) { m_tables = tables; }
  const std::vector<uint32_t>* GetRubricList() const { return m_fields; }
  const std::vector<uint32_t>* GetTableList() const { return m_tables; }

  GLayoutSettings* GetLayout() const { return m_layout; }
  EGrid* GetGrid() const { return m_grid; }
  // Null when the grid shows no data table.
  EPropFields* GetFieldsPage() const { return m_fieldsPage; }
  EPropColorsFonts* GetStylesPage() const { return m_stylesPage; }
  EPropEGridMotif* GetPatternsPage() const { return m_patternsPage; }
  QTabWidget* GetTabs() const { return m_tabs; }

  bool IsApplyEnabled() const;
  void SetModified(bool modified);
  // OK and Apply.
  void Apply();
  void accept() override;
  void done(int result) override;

  // The colour and font dialogs; tests put their own (none: the dialogs
  // again).
  using ColourChooser = std::function<bool(QWidget* parent, uint32_t& colour)>;
  using FontChooser = std::function<bool(QWidget* parent, ELogFont& font, uint32_t& colour)>;
  static void SetColourChooser(ColourChooser chooser);
  static void SetFontChooser(FontChooser chooser);
  static bool ChooseColour(QWidget* parent, uint32_t& colour);
  static bool ChooseFont(QWidget* parent, ELogFont& font, uint32_t& colour);

 private:
  struct Heights {
    int lines = 0, header = 0, selector = 0;
  };
  Heights TakeHeights() const;

  GLayoutSettings* m_layout;
  EGrid* m_grid;
  const std::vector<uint32_t>* m_fields = nullptr;
  const std::vector<uint32_t>* m_tables = nullptr;
  EPropFields* m_fieldsPage = nullptr;
  EPropColorsFonts* m_stylesPage = nullptr;
  EPropEGridMotif* m_patternsPage = nullptr;
  QTabWidget* m_tabs = nullptr;
  QPushButton* m_apply = nullptr;
  Heights m_pushed;  // the grid's heights at the last apply
};

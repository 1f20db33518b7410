#pragma once
// CBrowseGridMethodTralon: the strategy of every back-office list that has
// none of its own. It adds to the generic strategy the table's context
// menu (merged below the list's own items), the filter combo on every
// list, the country combo of the departments, the default columns read
// under the table's dictionary name, a payment-mode list that shows every
// kind of mode, and a row source (CBrowseGridData) that colours the cells
// of a few fields from their value. User-interface thread.
#include <QColor>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/browse/CBrowseGridMethod.h"
#include "ui/grid/CGridData.h"

class QMenu;

// The rows of a back-office list: the grid's rows, with the colours that
// some fields take from their value.
class CBrowseGridData : public CGridData {
  Q_OBJECT

 public:
  // Text colour of field `field` holding `value`; invalid: the line's.
  static QColor TextColorFor(uint32_t field, double value);
  // Background colour of field `field` holding `value`; invalid: the line's.
  static QColor BackColorFor(uint32_t field, double value);
  // The value of a cell's field, read from the record as its type stores
  // it (never parsed back from the shown text).
  static double FieldValue(const CGridCol& column);

  QColor GetCellColor(const CGridCol& column, int row, bool background) const override;
  bool HasCellColors() const override { return true; }

  // Pictures of cells: a composed article, a telephone, a printer, a
  // no-entry sign, a till, or the record's own image (kind of the image
  // table).
  enum Picture { pictureNone = 0, pictureImage = 1, pictureCubes = 4181, picturePhone = 4179, picturePrinter = 4178,
                 pictureNoEntry = 4180, pictureTill = 4325 };
  // The picture field `field` of a record of table `table` shows.
  static Picture PictureFor(uint32_t table, uint32_t field, const uint8_t* record);
  // The drawing of a picture (none for the record's image).
  static QPixmap DrawPicture(Picture picture);
  // The kind of the image table of the records of `table`; -1 when none.
  static int ImageKindOf(uint32_t table);
  // The code the image of a record of `table` is stored under.
  static Chaine ImageCodeOf(uint32_t table, const uint8_t* record);
  // The image of kind `kind` of the record of code `code`, cached once
  // found; a missing one is looked up again at the next paint.
  QPixmap RecordImage(int kind, const Chaine& code) const;
  QPixmap GetCellPicture(const CGridCol& column, int row) const override;
  bool HasCellPicture(const CGridCol& column) const override;

 private:
  mutable std::map<Picture, QPixmap> m_pictures;
  mutable std::map<std::pair<int, std::string>, QPixmap> m_images;
};

class CBrowseGridMethodTralon : public CBrowseGridMethod {
  Q_OBJECT

 public:
  enum {
    IDS_PAYS = 5567,      // "&Pays :"
    IDS_PAYS_TIP = 5568,  // "Liste des pays...\nPays"
    kCmdComptaConsult = 6173,
    kCmdResetFile = 20404,
    IDS_RESET_DEEE = 28904,  // "&Réinitialiser les barèmes DEEE"
    // The customers' 6268: the payments page here, the payments entry in
    // the register.
    kCmdSaisieReglements = 6268,
    IDS_SAISIE_REGLEMENTS = 4703,  // "Saisie des règlements (Vente en compte)"
  };
  // One item of a context menu: a command, a separator (0) or a sub-menu.
  struct MenuItem {
    MenuItem(int command) : id(command) {}  // NOLINT: the tables list commands bare
    MenuItem(int command, const char* title, std::vector<int> commands)
        : id(command), subMenu(title), items(std::move(commands)) {}
    int id = 0;
    const char* subMenu = nullptr;  // the sub-menu's title
    std::vector<int> items;         // the sub-menu's commands
  };

  explicit CBrowseGridMethodTralon(QWidget* parent);
  ~CBrowseGridMethodTralon() override;

  // The table's dictionary id (0 without a table).
  uint32_t GetTableId() const;
  CBrowseGridData* GetRowSource() { return m_rows.get(); }
  // The context menu of a table, and its items; 0 and none when it has none.
  static int ContextMenuOf(uint32_t tableId);
  static const std::vector<MenuItem>& ContextMenuItems(int menuId);

  void InitContextMenu() override;
  void UpdateContextMenu(QMenu* menu) override;
  bool GetDefaultColumns(std::vector<uint32_t>& ids, std::vector<int>* widths, const Chaine& listName) override;
  bool SetSearchKeyRange() override;
  // The articles' and generic articles' tabs, each naming its table in
  // its data; the list's own selected.
  void FillTabs() override;
  void MergeContextMenu(QMenu* target, int menuId, int fromEnd, bool separators) override;
  // The number of selected rows and the status of the one selected
  // customer (0 when not exactly one), for the status sub-menu.
  virtual int16_t SelectedCustomerStatus(int& selected) const;

 private:
  std::unique_ptr<CBrowseGridData> m_rows;
};

#pragma once
// The lines of a register list as a Qt model: the ticket of the sales
// screen and the detail lists of the register dialogs. Records are added
// one by one; the sub-total view groups the ticket's lines by their first
// column, sorted by the second, each group followed by its "Sous-total..."
// row, and hides the sub-total rows the cashier entered until the view is
// left.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// One record of a register list: its kind (0, 3 and 4 ticket lines, 2 a
// sub-total row), the texts of its columns (the first one the line's group)
// and its amount. The sales screen's ticket rows are the ticket's own
// CLigneRecord; this is the lighter row of the dialogs' lists.
struct CLigneListe {
  static constexpr int kSousTotal = 2;
  int kind = 0;
  QStringList items;
  double amount = 0;
  bool IsLine() const { return kind == 0 || kind == 3 || kind == 4; }
};

// What the ticket does when the list makes sub-total rows: it then
// recomputes them after a line is removed.
class ITicketSousTotaux {
 public:
  virtual ~ITicketSousTotaux() = default;
  virtual void SetContientSousTotaux() = 0;
};

class CTicketModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kKindRole = Qt::UserRole + 1;

  // `amountColumn`: the column showing the amount.
  CTicketModel(const QStringList& headers, int amountColumn, QObject* parent = nullptr);
  void SetTicket(ITicketSousTotaux* ticket) { m_ticket = ticket; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Adds a record; its row in the view, -1 when it is not shown. In the
  // sub-total view a line alone in its group brings the group's sub-total
  // row, and `lineAdded` is told for every record but sub-totals.
  int AjouterLigne(const CLigneListe& record);
  void EnterSubtotalMode();
  void LeaveSubtotalMode();
  bool IsSubtotalMode() const { return m_subtotalMode; }

  // The record shown at `row`; null past the end.
  const CLigneListe* RecordAt(int row) const;

 signals:
  // A line was added to the sub-total view, at that row.
  void lineAdded(int row);

 private:
  struct Entry {
    CLigneListe record;
    bool grouping = false;  // a sub-total row made by the sub-total view
  };
  void Repopulate();
  void AddGroupSubtotal(const QString& group);

  QStringList m_headers;
  int m_amountColumn;
  ITicketSousTotaux* m_ticket = nullptr;
  std::vector<Entry> m_entries;
  std::vector<int> m_rows;  // entries shown, in order
  bool m_subtotalMode = false;
};

#pragma once
// The rows of the ticket grid as a Qt model: one row per CLigneRecord of
// the sale's grid (CGrilleTicket), followed as the ticket adds, removes and
// refreshes them. Columns: "Famille", "Article", one per variant axis of the
// dossier, "Qté", "Nombre", "Tarif", "P.U.", "%", "Prix". The article column
// carries the row's image; article rows carry their designation as a
// preview line that CLigneRecordDelegate draws under them. User-interface
// thread.
#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QStyledItemDelegate>
#include <vector>

#include "register/ticket/CLigneRecord.h"

class QTreeView;

class CLignesTicketModel : public QAbstractTableModel, public IVueGrilleTicket {
  Q_OBJECT

 public:
  static constexpr int kGenreRole = Qt::UserRole + 1;   // the row's kind
  static constexpr int kImageRole = Qt::UserRole + 2;   // the article column's image, 0 to 6
  static constexpr int kApercuRole = Qt::UserRole + 3;  // the preview text
  static constexpr int kColonneFamille = 0;
  static constexpr int kColonneArticle = 1;
  static constexpr int kNbImages = 7;

  // Over `grille` (followed from here on until the model goes), with
  // `nbGammes` variant columns.
  CLignesTicketModel(CGrilleTicket& grille, int nbGammes, QObject* parent = nullptr);
  ~CLignesTicketModel() override;

  int GetNbGammes() const { return m_nbGammes; }
  // The columns after the variant ones.
  int ColonneQuantite() const { return 2 + m_nbGammes; }
  int ColonneNombre() const { return 3 + m_nbGammes; }
  int ColonneTarif() const { return 4 + m_nbGammes; }
  int ColonnePrixUnitaire() const { return 5 + m_nbGammes; }
  int ColonneRemise() const { return 6 + m_nbGammes; }
  int ColonneMontant() const { return 7 + m_nbGammes; }
  // The columns that show numbers: their texts are never broken over two
  // lines, and their widths never fall under what their texts need.
  bool EstColonneNombre(int column) const {
    return column == ColonneQuantite() || column == ColonneNombre() || column >= ColonnePrixUnitaire();
  }
  // The width the texts of `column`'s cells need in `metrics`, with the
  // cells' margins.
  int LargeurTextes(int column, const QFontMetrics& metrics) const;
  // The built-in width of a column.
  int LargeurDefaut(int column) const;

  // Alignment of a column: 0 left, 1 centre, 2 right.
  int GetAlignement(int column) const;
  void SetAlignement(int column, int alignement);
  // The font of comment rows (the grid's font).
  void SetPolice(const QFont& font) { m_police = font; }

  // The image of a row: kinds 1 to 4 their own number; an article row 5
  // when its line state is 3, 6 when it is 4, else 0.
  static int Image(const CLigneRecord& ligne);
  // The register's row images, drawn here: 0 article, 1 comment, 2
  // sub-total, 3 voucher, 4 subscription, 5 reservation settled, 6
  // reserved article taken back.
  static QIcon Icone(int image);
  // The same, drawn once for the model.
  const QIcon& IconeLigne(int image) const;
  // The order of two rows on a column: when either has a sort priority
  // (by kind: 1 a comment, 2 a voucher, 3 a subscription, 4 a sub-total,
  // 0 an article, none on the family and tariff columns) and the two
  // differ, this one's less the other's; otherwise their texts on the
  // column without regard to case.
  int Comparer(const CLigneRecord& a, const CLigneRecord& b, int column) const;
  // The text of a number with `decimales` decimals and the comma.
  static QString Nombre(double valeur, int decimales);

  CLigneRecord* LigneAt(int row) const;
  // The row of a record changed in place is shown again.
  void LigneModifiee(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // IVueGrilleTicket.
  void AvantAjout(int index) override;
  void ApresAjout(int index) override;
  void AvantSuppression(int first, int last) override;
  void ApresSuppression() override;
  void Montrer() override;
  void SelectionChangee() override;

 signals:
  // The grid's selection or focus changed on the ticket's side.
  void selectionGrilleChangee();

 private:
  QString Texte(const CLigneRecord& ligne, int column) const;

  CGrilleTicket& m_grille;
  int m_nbGammes;
  std::vector<int> m_alignements;
  QFont m_police;
  QStringList m_titres;
  mutable QIcon m_icones[kNbImages];
};

// Draws a row of the ticket grid: its texts on the first line (the
// article's image before its code), and under an article row its preview
// line across the whole row.
class CLigneRecordDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CLigneRecordDelegate(QTreeView* view);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QTreeView* m_view;
};

#pragma once
// CTreePropSheetEx: a modal sheet whose pages are listed in a tree beside
// them, with OK and Cancel below. A page's caption places it: "A" makes the
// page the node "A" (a node made earlier without a page takes it), "A::B"
// files it as the entry "B" under the node "A" (made, without a page of its
// own, when missing). A node without a page shows its first entry's page.
// Optionally the caption of the page on show is written above it, and each
// page may carry an icon in the tree. The sheet does not own the pages'
// lifetime beyond Qt's: a removed page stays a child of the sheet until
// its owner deletes it. User-interface thread.
#include <QDialog>
#include <QIcon>
#include <QString>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CTreePropSheetEx : public QDialog {
 public:
  explicit CTreePropSheetEx(QWidget* parent = nullptr);
  ~CTreePropSheetEx() override;

  // The tree's width; wider when a caption of the tree needs it, so that
  // none shows cut.
  void SetTreeWidth(int width);
  // Whether the caption of the page on show is written above it.
  void SetPageCaptionShown(bool shown);

  // Adds `page` after the others, filed in the tree by `caption`. Until a
  // page is made active, the sheet shows its first page when it opens.
  void AddPage(QWidget* page, const QString& caption, const QIcon& icon = QIcon());
  // Takes `page` out of the sheet and its tree item with it (entries under
  // a page's node move up to a node without a page). When it was on show,
  // the page of its node, else the first page, is shown.
  void RemovePage(QWidget* page);
  // Files the page under its new caption's last element at once.
  void SetPageCaption(QWidget* page, const QString& caption);
  QString GetPageCaption(const QWidget* page) const;

  // Shows `page`; false when it is no page of the sheet or the page on
  // show refused to be left.
  bool SetActivePage(QWidget* page);
  QWidget* GetActivePage() const;
  // The pages in the order they were added.
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  QWidget* GetPage(int index) const;
  int GetPageIndex(const QWidget* page) const;
  int GetActiveIndex() const { return GetPageIndex(GetActivePage()); }

  QTreeWidget* GetTree() const { return m_tree; }
  QTreeWidgetItem* FindItem(const QWidget* page) const;
  QDialogButtonBox* GetButtons() const { return m_buttons; }
  // The caption written above the page on show.
  QLabel* GetCaptionLabel() const { return m_caption; }

 protected:
  // `page` is about to be shown (each time, before it shows).
  virtual void OnPageActivating(QWidget* page);
  // `page`, on show, is about to be left for another one; false keeps it.
  virtual bool OnPageLeaving(QWidget* page);
  void showEvent(QShowEvent* event) override;

 private:
  struct SPage {
    QWidget* page;
    QString caption;
  };
  void OnTreeSelection(QTreeWidgetItem* item);
  void RefreshCaption();
  QTreeWidgetItem* FindNode(const QString& name) const;
  static QWidget* PageOf(const QTreeWidgetItem* item);

  // The tree as wide as asked, or as its widest caption needs.
  void FitTree();
  QTreeWidget* m_tree = nullptr;
  int m_treeWidth = 0;
  QStackedWidget* m_stack = nullptr;
  QLabel* m_caption = nullptr;
  QDialogButtonBox* m_buttons = nullptr;
  std::vector<SPage> m_pages;
  QWidget* m_shown = nullptr;
  bool m_changing = false;
};

#pragma once
// The docking panes of the sales screen: the ticket, the pads, the numeric
// pad, the customer-display preview, each a dock of the sales screen's
// window with the register's caption bar, tabbed together where they
// share a place. Outside the layout mode nothing moves or floats; in it,
// panes are dragged by their caption or tab to dock elsewhere. The layout
// is kept in the settings store under "DockingPaneLayouts\EditorLayout".
#include <QDockWidget>
#include <QObject>
#include <QByteArray>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"

class QMainWindow;
class CXTCaptionCaisse;
class CXTPDockingPaneManagerCaisse;
class ICaptionTheme;

class CXTPDockingPaneCaisse : public QDockWidget {
  Q_OBJECT

 public:
  static constexpr int kTicketPane = 6527;

  // The pane `id` (its store key is named by the text of that number).
  CXTPDockingPaneCaisse(int id, const QString& title, QWidget* parent);

  int GetId() const { return m_id; }
  CXTCaptionCaisse* GetCaption() const { return m_caption; }
  // The manager that made the pane; null for a pane made without one.
  CXTPDockingPaneManagerCaisse* GetManager() const { return m_manager; }
  void SetManager(CXTPDockingPaneManagerCaisse* manager) { m_manager = manager; }
  // The pane's key in the screen settings store; the store's root key
  // when its number names no pane.
  ERegKey StoreKey() const;

 protected:
  // A new title shows in the caption at once: the caption draws it itself.
  bool event(QEvent* event) override;

 private:
  int m_id;
  CXTCaptionCaisse* m_caption;
  CXTPDockingPaneManagerCaisse* m_manager = nullptr;
};

class CXTPDockingPaneManagerCaisse : public QObject {
  Q_OBJECT

 public:
  explicit CXTPDockingPaneManagerCaisse(QMainWindow* frame);
  ~CXTPDockingPaneManagerCaisse() override;

  // A new pane in `area`, tabbed with `tabbedWith` when given.
  CXTPDockingPaneCaisse* CreatePane(int id, const QString& title, QWidget* content, Qt::DockWidgetArea area,
                                    CXTPDockingPaneCaisse* tabbedWith = nullptr);
  const std::vector<CXTPDockingPaneCaisse*>& Panes() const { return m_panes; }
  // The pane of number `id`; null when none was made.
  CXTPDockingPaneCaisse* FindPane(int id) const;

  // The theme that paints the captions, owned from here on (replacing and
  // freeing the previous one); null: the captions' own look. The captions
  // are repainted.
  void SetCustomTheme(std::unique_ptr<ICaptionTheme> theme);
  ICaptionTheme* GetCustomTheme() const { return m_theme.get(); }
  // Repaints every pane and its caption.
  void RedrawPanes();

  // The sales screen's layout mode: panes move and float only in it.
  void SetLayoutMode(bool layoutMode);
  bool IsLayoutMode() const { return m_layoutMode; }

  // Saves the layout of the panes; false when the store refused it.
  bool SaveDockingLayout() const;
  // Applies the saved layout; false, the layout as it was and a trace
  // line written, when none is saved or it does not apply (another
  // version, damaged bytes).
  bool LoadDockingLayout();
  // The layout the last LoadDockingLayout applied, applied again to the
  // frame's present size, each pane given the share of the frame it had
  // when the layout was saved (a layout saved without its sizes comes
  // back as it was). False when no layout was applied.
  bool ReapplyLoadedLayout();
  static ERegKey LayoutKey();

 private:
  QMainWindow* m_frame;
  std::vector<CXTPDockingPaneCaisse*> m_panes;
  std::unique_ptr<ICaptionTheme> m_theme;
  // The panes' shares of the loaded layout given to the frame's size.
  void ApplyLoadedSizes();

  bool m_layoutMode = false;
  QByteArray m_loaded;
  QString m_loadedSizes;  // the sizes saved beside m_loaded
};

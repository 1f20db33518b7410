#pragma once
// The "Journal des événements" window: on the left the kinds of events the
// dossier's log holds, each with a box; on the right the preview of the
// events of the kinds ticked. The window builds the log, its print
// parameters, the form and the view, and links them; the first preview is
// built once the window is made (a posted message).
#include <QBrush>
#include <memory>

#include "base/Chaine.h"
#include "framework/heddon/EPrintEvents.h"
#include "framework/qt/GView.h"
#include "ui/layout/GLayoutSettings.h"

class EEventLog;
class GStatusBar;
class QSplitter;

class CPrintEventsParamsForm : public EPrintEventsParamsForm {
 public:
  explicit CPrintEventsParamsForm(QWidget* parent = nullptr);
};

class CPrintEventsView : public EPrintEventsView {
 public:
  enum { ID_FILE_PRINT = 57607, ID_PREVIEW_CHECKED = 2300 };
  static constexpr const char* kKey = "Journal des événements";
  explicit CPrintEventsView(QWidget* parent = nullptr);

  // The status bar that carries the preview's panes while the window is
  // active (the main frame's); null: none.
  void SetStatusBar(GStatusBar* bar) { m_statusBar = bar; }
  // The layout settings of the window's key, and the placement of `frame`
  // kept there.
  void OnInitialUpdate(QWidget* frame);
  void OnActivateView(bool activate) override;
  // The print command, greyed when asked from the frame's pane bar.
  bool IsPrintEnabled(bool fromPaneBar) const { return !fromPaneBar; }

 private:
  GLayoutSettings m_layout;
  GStatusBar* m_statusBar = nullptr;
  bool m_active = false;
};

class CPrintEventLogFrame : public GView {
 public:
  enum { WM_REFRESH_EVENTS = 2379, WM_GET_TITLE = 10345, WM_GET_TITLE_2 = 10347, kStringTitle = 6781,
         kFormWidth = 220 };

  // `statusBar`: the main frame's (null: the application's main frame's).
  explicit CPrintEventLogFrame(QWidget* parent = nullptr, GStatusBar* statusBar = nullptr);
  ~CPrintEventLogFrame() override;

  // Makes the panes and posts the first refresh; false when the log's
  // table cannot be opened.
  bool OnCreateClient();
  // Lists the log's kinds, filters on the kinds ticked and builds the
  // preview. Returns 0.
  intptr_t OnRefreshEvents();
  void OnActivateView(bool activate) override;

  void FillEvents(const std::vector<ELgEventDesc>& events);
  const Chaine& GetTitle() const { return m_title; }

  CPrintEventsParamsForm* GetForm() const { return m_form; }
  CPrintEventsView* GetView() const { return m_view; }
  EEventLog* GetEventLog() const { return m_log.get(); }

 protected:
  bool event(QEvent* event) override;

 private:
  Chaine m_title;
  std::unique_ptr<EEventLog> m_log;
  std::unique_ptr<EPrintEventsParams> m_params;
  QSplitter* m_splitter = nullptr;
  CPrintEventsParamsForm* m_form = nullptr;
  CPrintEventsView* m_view = nullptr;
  GStatusBar* m_statusBar;
};

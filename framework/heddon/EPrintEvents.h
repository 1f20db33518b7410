#pragma once
// The printing of the event log: the print parameters (the log's table and
// the kinds of events to print), the parameters form where the user ticks
// the kinds, and the preview view of the chosen events, in the order of
// time. User-interface thread.
#include <functional>
#include <set>
#include <vector>

#include <QWidget>

#include "base/Chaine.h"
#include "framework/plandor/CApView.h"

class DDicoHandler;
class QListWidget;

// A kind of events of the log.
struct ELgEventDesc {
  Chaine kind;
  Chaine label;
};

class EPrintEventsParams {
 public:
  // The log's table is the dictionary's table of file `path`; `title` the
  // preview's title (empty: the table's header); `filter` unused here.
  EPrintEventsParams(DDicoHandler* dico, const Chaine& path, const Chaine& title, const Chaine& filter);

  void SetEventsFilter(const std::set<Chaine>& kinds) { m_kinds = kinds; }
  const std::set<Chaine>& GetEventsFilter() const { return m_kinds; }
  DDicoHandler* GetDico() const { return m_dico; }
  const Chaine& GetPath() const { return m_path; }
  const Chaine& GetTitle() const { return m_title; }

 private:
  DDicoHandler* m_dico;
  Chaine m_path;
  Chaine m_title;
  std::set<Chaine> m_kinds;
};

// The kinds of events, each with a box, all ticked when listed.
class EPrintEventsParamsForm : public QWidget {
 public:
  enum { IDC_EVENTS = 1001 };
  explicit EPrintEventsParamsForm(QWidget* parent = nullptr);

  void FillEventList(const std::vector<ELgEventDesc>& events);
  // The kinds ticked.
  std::set<Chaine> SelectedEvents() const;
  QListWidget* GetList() const { return m_list; }
  // Called when the user ticks or unticks a kind.
  std::function<void()> onSelectionChanged;

 private:
  QListWidget* m_list = nullptr;
  bool m_filling = false;
};

// The preview of the events the parameters select.
class EPrintEventsView : public CApView {
 public:
  static constexpr const char* kModel = ":/heddon/JournalEvenements.xml";
  explicit EPrintEventsView(QWidget* parent = nullptr);
  ~EPrintEventsView() override;

  void SetParams(EPrintEventsParams* params) { m_params = params; }
  // Builds the preview again; false when the log cannot be read.
  bool CreateReport();
  // The events the last preview shows.
  int GetEventCount() const { return m_events; }

 private:
  EPrintEventsParams* m_params = nullptr;
  int m_events = 0;
};

#pragma once
// EPropertyPage: a page of a sheet inside a record view. The messages of its
// controls (2125 value changed, 2128 list asked for, 2130 list closed) go
// on to the record view three parents up (page, sheet's stack, sheet,
// view); so do the keys typed in it, but Tab. F1 asks for the page's help.
// Nothing is forwarded when that window is no record view.
#include <QWidget>

class CFichiersView;
class EWindowMessage;

class EPropertyPage : public QWidget {
 public:
  EPropertyPage(unsigned templateId, QWidget* parent = nullptr);
  unsigned GetTemplateId() const { return m_templateId; }

  // The record view the page belongs to; null when none.
  CFichiersView* GetOwningView() const;
  virtual intptr_t ForwardModified(intptr_t wParam, intptr_t lParam);
  virtual intptr_t ForwardOpenListe(intptr_t wParam, intptr_t lParam);
  virtual intptr_t ForwardListeClosed(intptr_t wParam, intptr_t lParam);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A key typed in the page; true when it went no further.
  virtual bool PreTranslateKey(QKeyEvent* event);

 private:
  void WatchChildren();
  unsigned m_templateId;
};

// What pages share: the record view three parents up, and a message sent
// on to it.
CFichiersView* RecordViewAbovePage(const QWidget* page);
intptr_t ForwardToRecordView(const QWidget* page, int message, intptr_t wParam, intptr_t lParam);

#pragma once
// CFichiersView: the form of one record of one table, the base of every
// record window. It keeps its own copy of the record (the buffer) which the
// form's data-bound controls show and change; the first change locks the
// record for this workstation (message 5281 while another holds it); a
// save inserts or updates it, a restore or "no" puts the stored values
// back. The title is "Fiche <table>" (string 5280), the record's key, and
// " *" while changed. Messages of the controls and pages: 2125 a value
// changed, 2128 a list is asked for, 2130 a list opened for a control
// closed, 2134 save. Esc closes (saving when asked), F2 starts a new
// record. Everything runs on the user-interface thread.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/EFormView.h"

class CFichiersDoc;
class CFichiersMDIChildWnd;
class GDataTable;

// Message 2136 as a list posts it: the positions of the chosen records
// travel with it by value (wParam their count, lParam the combo or 0).
class EChosenRecords : public EWindowMessage {
 public:
  EChosenRecords(std::vector<int32_t> chosen, intptr_t lParam)
      : EWindowMessage(2136, static_cast<intptr_t>(chosen.size()), lParam), positions(std::move(chosen)) {}
  std::vector<int32_t> positions;
};

class CFichiersView : public EFormView {
 public:
  enum {
    WM_CONTROL_MODIFIED = 2125,
    WM_OPEN_LISTE = 2128,
    WM_RECORD_CHANGED = 2129,
    WM_LISTE_CLOSED = 2130,
    WM_SAVE_REQUEST = 2134,
    WM_CHOSEN_RECORDS = 2136,
  };
  // Strings of the record windows.
  enum {
    IDS_FICHE = 5280, IDS_IN_USE = 5281, IDS_SAVE = 5282, IDS_UPDATE_FAILED = 5283, IDS_EXISTS = 5284,
    IDS_INSERT_FAILED = 5285, IDS_NEW = 5323, IDS_CONFIRM_DELETE = 5653, IDS_OPEN_ELSEWHERE = 7011,
  };
  // Answers of the save question.
  enum { kYes = 6, kNo = 7 };

  explicit CFichiersView(unsigned templateId, QWidget* parent = nullptr);
  ~CFichiersView() override;

  // Joins `document`; the document's first view is the main one.
  void SetDocument(CFichiersDoc* document);
  CFichiersDoc* GetDocument() const { return m_pDocument; }
  GDataTable* GetTable() const;

  void OnInitialUpdate() override;
  // Another view changed record `hint` (-1: asks for a new record).
  virtual void OnUpdate(CFichiersView* sender, long hint);

  virtual void SetModified(bool modified);
  virtual void UpdateTitle();
  virtual bool AfterQuerySave() { return true; }
  // Fills the controls from the buffer; the base shows the title.
  virtual void UpdateControls();
  virtual bool CanLeave() { return true; }
  virtual bool CanDelete() { return true; }
  virtual bool AfterDelete() { return true; }
  virtual bool ConfirmDelete();
  virtual bool QuerySave(bool validate);
  virtual bool AskSave();
  virtual bool Validate() { return true; }
  virtual bool Save();
  virtual void AfterSave() {}
  virtual void NotifyChildren();
  virtual bool CanModify() { return true; }
  virtual bool CanInsert() { return true; }
  virtual void RestoreFiche();
  virtual void OnDelete();
  virtual void NewFiche();
  virtual void SaveFiche();
  virtual void MoveFirst();
  virtual void MoveLast();
  virtual void MoveNext();
  virtual void MovePrev();

  // The window goes: its frame's placement is kept.
  virtual void OnDestroy();
  // Closes the window; the window that opened it hears of it (2130).
  void CloseFrame();
  virtual void SetCallerWnd(QWidget* caller) { m_pCallerWnd = caller; }
  QWidget* GetCallerWnd() const { return m_pCallerWnd; }

  // --- the lists opened for this view's combos, and a list view's side ---
  // The edit combo this view serves as a list (null: none); the combo's
  // link to its list view follows, and the combo hears of the close.
  virtual void SetEditCombo(EEditCombo* combo);
  EEditCombo* GetEditCombo() const { return m_pEditCombo; }
  // A list view returns its chosen records to its combo or caller.
  virtual void ChooseRecord() {}
  // A list this view opened hands back the one record chosen.
  virtual void OnRecordChosen(long /*position*/, CFichiersView* /*list*/) {}
  // Several records chosen in a list (2136): their positions, and the combo
  // the list served (null for a list opened by this view).
  virtual void OnChosenRecords(const std::vector<int32_t>& /*positions*/, EEditCombo* /*combo*/) {}
  // A list view (the template links it to the combos that ask for its
  // table's list).
  virtual bool IsListView() const { return false; }
  // A list view just linked to a combo by the template: it becomes active
  // again, and with `select` shows the record of the combo's text.
  virtual void OnLinkedToCombo(bool /*select*/) {}
  // Messages of the form's controls: 2128 (lParam the combo) opens the
  // combo's table's list; -1. 2130 (wParam the caller) the list closed:
  // the buffer is the controls' origin again and the caller takes the
  // focus; 1. 2134 save; 1.
  virtual intptr_t OnOpenListe(intptr_t wParam, intptr_t lParam);
  virtual intptr_t OnListeClosed(intptr_t wParam, intptr_t lParam);
  virtual intptr_t OnSaveRequest(intptr_t wParam, intptr_t lParam);
  virtual intptr_t OnControlModified(intptr_t wParam, intptr_t lParam);
  bool IsListOpened() const { return m_bListOpened; }

  // The keys the record form handles (Esc, F2); true when `event` was one.
  bool HandleKey(QKeyEvent* event);
  // A command of the main window's menus while this window is the active
  // one: true when the view carried it out, false to leave it to the
  // application.
  virtual bool OnFrameCommand(int /*id*/) { return false; }

  long GetPosition() const { return m_nPosition; }
  bool IsModified() const { return m_bModified; }
  // Another window wrote the record shown: a view without changes of its
  // own shows it as stored now. False when it has changes or no record.
  bool Relire();
  bool IsSynchronised() const { return m_bSynchronised; }
  const Chaine& GetTitle() const { return m_strTitle; }
  uint8_t* GetBuffer() { return m_pBuffer.data(); }
  int GetLastAnswer() const { return m_nLastAnswer; }
  GLayoutSettings& GetLayoutSettings() { return m_layoutSettings; }

  // The longest time Retry waits for a record held elsewhere before asking
  // again, in milliseconds.
  static void SetLockWaitMs(int ms);

 protected:
  // Tells the user the text of string `id` as an error, with OK alone.
  void ShowError(unsigned id);
  // The save of a record written with records of its own (its AfterSave
  // writes them): `save` (the base save, or the view's around it) and
  // then `written` (whether those records went in) inside one
  // transaction. When a write fails nothing is kept: the failure is told
  // and the window keeps what was typed, still to be saved. `keepWork` is
  // set while the window is refilled, so that the view keeps its working
  // rows. True when all was written.
  bool SaveInOneTransaction(const std::function<bool()>& save, const std::function<bool()>& written, bool& keepWork);
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // The record's key text in the buffer (title, duplicate-key message):
  // the zero-terminated text of `width` bytes at `offset`.
  void SetKeyText(int offset, int width) {
    m_nKeyOffset = offset;
    m_nKeyWidth = width;
  }
  Chaine GetKeyText() const;
  // A new record opened as a copy of the record shown in its list: the
  // fields the copy must not keep (its key, what belongs to the original
  // alone) are cleared here, before the controls show it.
  virtual void ClearCopiedFields(uint8_t* /*record*/) {}
  uint32_t GetTableId() const;
  void PlaceFocus(int startId);

  Chaine m_strBaseTitle;
  int m_nFirstControlId = 0;
  bool m_bF2Allowed = true;
  bool m_bLockRecord = true;

 private:
  // Puts the stored record into the buffer after a refused lock; false when
  // it could not be read.
  void ReloadStored();
  // Waits up to the bound for the lock, letting events through.
  bool WaitForLock();
  void SetOrigin();
  void InitBufferFromTable(bool fresh);

  CFichiersDoc* m_pDocument = nullptr;
  std::vector<uint8_t> m_pBuffer;
  long m_nPosition = -1;
  bool m_bSynchronised = false;
  bool m_bModified = false;
  bool m_bPrefilledNew = false;
  int m_nLastAnswer = kYes;
  bool m_bListOpened = false;
  QPointer<QWidget> m_pCallerWnd;
  QPointer<EEditCombo> m_pEditCombo;
  Chaine m_strTitle;
  int m_nKeyOffset = -1;
  int m_nKeyWidth = 0;
  Chaine m_strPlacementName;
  GLayoutSettings m_layoutSettings;
};

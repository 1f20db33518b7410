#include "ui/views/CFichiersView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>
#include <cstring>

#include "data/CLockRecord.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/EDataTable.h"
#include "ui/controls/GEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersMDIChildWnd.h"

namespace {

int g_lockWaitMs = 5000;

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

int Ask(QWidget* parent, const Chaine& text, int buttons, int icon, int defaultButton = 0) {
  return EAppServices::ShowTaskMessage(parent, text, buttons, Chaine(), icon, defaultButton);
}

}  // namespace

void CFichiersView::SetLockWaitMs(int ms) { g_lockWaitMs = ms; }

void CFichiersView::ShowError(unsigned id) {
  Ask(this, Text(id), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
}

bool CFichiersView::SaveInOneTransaction(const std::function<bool()>& save, const std::function<bool()>& written,
                                         bool& keepWork) {
  GDataTable* table = GetTable();
  const bool nouveau = m_nPosition == -1;
  const std::vector<uint8_t> saisie = m_pBuffer;
  if (!table->StartTransaction()) {
    ShowError(nouveau ? IDS_INSERT_FAILED : IDS_UPDATE_FAILED);
    return false;
  }
  keepWork = true;
  const bool saved = save();
  keepWork = false;
  if (saved && written() && table->CloseTransaction()) return true;
  if (table->IsInTransaction()) table->AbortTransaction();
  if (!saved) return false;
  ShowError(nouveau ? IDS_INSERT_FAILED : IDS_UPDATE_FAILED);
  keepWork = true;
  if (nouveau && m_nPosition != -1) {
    // The insert was taken back: the record is new again.
    UnregisterOpenRecord(GetTableId(), m_nPosition);
    m_nPosition = -1;
  }
  if (nouveau) OnUpdate(this, -1);
  m_pBuffer = saisie;
  EControl::SetOrigin(this, m_pBuffer.data());
  UpdateControls();
  keepWork = false;
  SetModified(true);
  return false;
}

CFichiersView::CFichiersView(unsigned templateId, QWidget* parent) : EFormView(templateId, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

CFichiersView::~CFichiersView() {
  if (auto* combo = dynamic_cast<GEditCombo*>(m_pEditCombo.data()); combo && combo->GetLinkedView() == this)
    combo->SetLinkedView(nullptr);
  if (m_pDocument) m_pDocument->RemoveView(this);
}

void CFichiersView::SetEditCombo(EEditCombo* combo) {
  m_pEditCombo = combo;
  if (!combo) return;
  if (auto* served = dynamic_cast<GEditCombo*>(combo)) served->SetLinkedView(this);
  // The combo's form hears of the close (2130).
  m_pCallerWnd = combo;
}

intptr_t CFichiersView::OnOpenListe(intptr_t, intptr_t lParam) {
  m_bListOpened = true;
  auto* combo = reinterpret_cast<EEditCombo*>(lParam);
  const EDataTable* table = combo ? combo->GetData() : nullptr;
  if (m_pDocument && table && table->GetRubric())
    m_pDocument->GetTemplate().OpenListeForCombo(table->GetRubric()->GetDDFName(), combo);
  return -1;
}

intptr_t CFichiersView::OnListeClosed(intptr_t wParam, intptr_t) {
  SetOrigin();
  if (auto* control = reinterpret_cast<QWidget*>(wParam); control && isAncestorOf(control)) control->setFocus();
  return 1;
}

intptr_t CFichiersView::OnSaveRequest(intptr_t, intptr_t) {
  if (QuerySave(true)) {
    Save();
  } else if (auto* frame = dynamic_cast<CFichiersMDIChildWnd*>(parentWidget())) {
    m_pDocument->GetTemplate().ActivateFrame(frame);
  }
  return 1;
}

intptr_t CFichiersView::OnControlModified(intptr_t, intptr_t) {
  SetModified(true);
  return 1;
}

void CFichiersView::SetDocument(CFichiersDoc* document) {
  m_pDocument = document;
  if (document) document->AddView(this);
}

GDataTable* CFichiersView::GetTable() const { return m_pDocument ? m_pDocument->GetTable() : nullptr; }

uint32_t CFichiersView::GetTableId() const {
  GDataTable* table = GetTable();
  return table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
}

Chaine CFichiersView::GetKeyText() const {
  if (m_nKeyOffset < 0 || m_nKeyOffset + m_nKeyWidth > static_cast<int>(m_pBuffer.size())) return Chaine();
  return Chaine(reinterpret_cast<const char*>(m_pBuffer.data()) + m_nKeyOffset, m_nKeyWidth, true);
}

void CFichiersView::SetOrigin() { EControl::SetOrigin(this, m_pBuffer.empty() ? nullptr : m_pBuffer.data()); }

void CFichiersView::InitBufferFromTable(bool fresh) {
  GDataTable* table = GetTable();
  if (fresh) {
    table->SaveBuffer();
    table->InitBuffer();
    table->CopyBuffer(m_pBuffer.data());
    table->RestoreBuffer();
  } else {
    table->CopyBuffer(m_pBuffer.data());
  }
}

void CFichiersView::OnInitialUpdate() {
  EFormView::OnInitialUpdate();
  GDataTable* table = GetTable();
  if (!table) return;
  m_pBuffer.assign(static_cast<size_t>(table->GetSizeBuffer()), 0);
  m_nPosition = table->GetCurrent();
  InitBufferFromTable(m_nPosition == -1 && !m_pDocument->m_bDuplicate);
  if (m_pDocument->m_bDuplicate) {
    m_bPrefilledNew = true;
    m_bModified = true;
    m_pDocument->m_bDuplicate = false;
    m_nPosition = -1;
    ClearCopiedFields(m_pBuffer.data());
  }
  SetOrigin();
  UpdateControls();
  RegisterOpenRecord(GetTableId(), m_nPosition);
  if (m_strBaseTitle.IsEmpty()) {
    const DRubricTable* rubric = table->GetRubric();
    const Chaine name = rubric ? (rubric->GetHeader().IsEmpty() ? rubric->GetName() : rubric->GetHeader()) : Chaine();
    m_strBaseTitle.Format(Text(IDS_FICHE).GetString(), name.GetString());
  }
  UpdateTitle();
  m_layoutSettings.Load(m_strBaseTitle);
  m_strPlacementName.Format("%d", GetTemplateId());
  if (QWidget* frame = parentWidget()) m_layoutSettings.RestoreWindowPlacement(frame, m_strPlacementName);
}

void CFichiersView::OnDestroy() {
  if (!m_strPlacementName.IsEmpty() && parentWidget())
    m_layoutSettings.SaveWindowPlacement(parentWidget(), m_strPlacementName);
}

void CFichiersView::OnUpdate(CFichiersView*, long hint) {
  if (hint == 0 || (!m_bSynchronised && m_nPosition != -1) || m_bModified) return;
  GDataTable* table = GetTable();
  UnregisterOpenRecord(GetTableId(), m_nPosition);
  m_bPrefilledNew = false;
  if (hint == -1) {
    InitBufferFromTable(true);
    table->InitBuffer();
  } else {
    table->CopyBuffer(m_pBuffer.data());
  }
  m_nPosition = hint;
  SetOrigin();
  UpdateControls();
  NotifyChildren();
  RegisterOpenRecord(GetTableId(), m_nPosition);
}

void CFichiersView::UpdateControls() { UpdateTitle(); }

void CFichiersView::NotifyChildren() {
  for (QObject* child : children())
    if (child->isWidgetType()) SendWindowMessage(child, WM_RECORD_CHANGED, reinterpret_cast<intptr_t>(this), 0);
}

// --- modified state and the record's lock ---------------------------------

bool CFichiersView::WaitForLock() {
  GDataTable* table = GetTable();
  QElapsedTimer elapsed;
  elapsed.start();
  while (table->Lock(m_nPosition, false) != m_nPosition) {
    if (elapsed.elapsed() >= g_lockWaitMs) return false;
    // The window stays responsive while the other station finishes.
    QEventLoop pause;
    QTimer::singleShot(100, &pause, &QEventLoop::quit);
    pause.exec();
    if (!m_pDocument) return false;
  }
  return true;
}

void CFichiersView::ReloadStored() {
  GDataTable* table = GetTable();
  if (table->RePos(m_nPosition, true) == m_nPosition) table->CopyBuffer(m_pBuffer.data());
  OnUpdate(this, m_nPosition);
  // The controls show the stored values, also when OnUpdate passed over a
  // view that keeps its own record.
  SetOrigin();
  UpdateControls();
}

bool CFichiersView::Relire() {
  if (m_bModified || m_nPosition < 0 || !GetTable()) return false;
  ReloadStored();
  return true;
}

void CFichiersView::SetModified(bool modified) {
  if (!CanModify() || modified == m_bModified) return;
  if (modified && m_nPosition != -1 && m_bLockRecord) {
    GDataTable* table = GetTable();
    if (table->Lock(m_nPosition, false) != m_nPosition) {
      // Held by another workstation: the stored values come back, and the
      // next change tries again. Retry waits a bounded time and asks again
      // while the record stays held.
      for (;;) {
        const int answer = Ask(this, Text(IDS_IN_USE), EAppServices::kTaskButtonCancel | EAppServices::kTaskButtonRetry,
                               EAppServices::kTaskIconInformation);
        if (answer != EAppServices::kIdRetry) {
          ReloadStored();
          table->Unlock();
          return;
        }
        if (WaitForLock()) {
          ReloadStored();
          table->Unlock();
          return;
        }
      }
    }
  }
  m_bModified = modified;
  UpdateTitle();
}

void CFichiersView::UpdateTitle() {
  if (IsListView()) {
    // A list is titled by its table alone, whatever row it stands on.
    m_strTitle = m_strBaseTitle;
  } else if (m_nPosition == -1) {
    m_strTitle = Text(IDS_NEW) + " " + m_strBaseTitle;
  } else {
    m_strTitle = m_strBaseTitle;
    const Chaine key = GetKeyText();
    if (m_nKeyOffset >= 0) m_strTitle += " : " + key;
  }
  if (m_bModified && (m_strTitle.IsEmpty() || m_strTitle[m_strTitle.GetLength() - 1] != '*')) m_strTitle += " *";
  if (auto* frame = dynamic_cast<CFichiersMDIChildWnd*>(parentWidget())) frame->OnUpdateFrameTitle();
}

// --- saving ------------------------------------------------------------------

bool CFichiersView::QuerySave(bool validate) {
  if (!m_bModified) return true;
  if (!CanLeave() || !AskSave()) return false;
  return validate ? AfterQuerySave() : true;
}

bool CFichiersView::AskSave() {
  if (!CanModify()) {
    m_nLastAnswer = kNo;
    return true;
  }
  m_nLastAnswer = Ask(this, Text(IDS_SAVE),
                      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel,
                      EAppServices::kTaskIconInformation);
  if (m_nLastAnswer != kYes && m_nLastAnswer != kNo) {
    m_nLastAnswer = kYes;
    return false;
  }
  return true;
}

bool CFichiersView::Save() {
  if (!m_bModified) return true;
  GDataTable* table = GetTable();
  if (m_nLastAnswer == kYes) {
    if (!Validate()) return false;
    if (m_nPosition != -1) {
      table->RePos(m_nPosition, false);
      table->ReceiveBuffer(m_pBuffer.data());
      if (table->Update(m_nPosition) != m_nPosition) {
        Ask(this, Text(IDS_UPDATE_FAILED), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
        return false;
      }
      AfterSave();
    } else {
      table->ReceiveBuffer(m_pBuffer.data());
      const long position = table->Insert();
      if (position == -1) {
        Chaine text;
        if (table->IsError() == 5)
          text.Format(Text(IDS_EXISTS).GetString(), GetKeyText().GetString());
        else
          text = Text(IDS_INSERT_FAILED);
        Ask(this, text, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
        return false;
      }
      table->CopyBuffer(m_pBuffer.data());
      AfterSave();
      m_nPosition = position;
      UpdateControls();
      RegisterOpenRecord(GetTableId(), m_nPosition);
    }
    m_pDocument->UpdateAllViews(this, m_nPosition);
  } else {
    if (m_nPosition != -1) {
      table->RePos(m_nPosition, true);
    } else {
      table->RestoreBuffer();
    }
    OnUpdate(this, m_nPosition);
  }
  m_bModified = false;
  UpdateTitle();
  if (m_bLockRecord && m_nPosition != -1) {
    table->RePos(m_nPosition, false);
    table->Unlock();
  }
  return true;
}

void CFichiersView::SaveFiche() { Save(); }

void CFichiersView::NewFiche() {
  if (!CanModify()) return;
  if (m_bModified) {
    if (!AskSave()) return;
    if (!Save()) return;
  }
  UnregisterOpenRecord(GetTableId(), m_nPosition);
  m_nPosition = -1;
  OnUpdate(this, -1);
  PlaceFocus(m_nFirstControlId);
  UpdateTitle();
}

void CFichiersView::PlaceFocus(int startId) {
  QList<QLineEdit*> edits = findChildren<QLineEdit*>();
  bool started = startId == 0;
  for (int turn = 0; turn < 2; ++turn) {
    for (QLineEdit* edit : edits) {
      if (!started && edit->objectName() == QStringLiteral("ctl%1").arg(startId)) started = true;
      if (started && !edit->isReadOnly() && edit->focusPolicy() & Qt::TabFocus && edit->isEnabled()) {
        edit->setFocus();
        return;
      }
    }
    started = true;
  }
}

void CFichiersView::RestoreFiche() {
  GDataTable* table = GetTable();
  if (m_nPosition == -1) {
    std::fill(m_pBuffer.begin(), m_pBuffer.end(), 0);
  } else {
    if (m_bLockRecord) table->Unlock();
    if (std::unique_ptr<GDataTable> reader = m_pDocument->GetTemplate().NewTable(GetTableId());
        reader && reader->RePos(m_nPosition, true) == m_nPosition)
      reader->CopyBuffer(m_pBuffer.data());
  }
  // Out of the modified state without the lock question.
  m_bModified = false;
  UpdateTitle();
  OnUpdate(this, m_nPosition);
  SetOrigin();
  UpdateControls();
  PlaceFocus(m_nFirstControlId);
}

bool CFichiersView::ConfirmDelete() {
  if (IsRecordOpenElsewhere(GetTableId(), m_nPosition)) {
    Ask(this, Text(IDS_OPEN_ELSEWHERE), EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    return false;
  }
  return Ask(this, Text(IDS_CONFIRM_DELETE), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
             EAppServices::kTaskIconInformation, EAppServices::kTaskButtonNo) == kYes;
}

void CFichiersView::OnDelete() {
  if (m_nPosition == -1) {
    RestoreFiche();
    return;
  }
  if (CanDelete() && ConfirmDelete() && GetTable()->DeleteOne(m_nPosition)) AfterDelete();
}

namespace {

// The move goes to the document's first view when that is another one (the
// list, which moves and updates the record views that follow it).
template <class Move>
void MoveThroughList(CFichiersView& view, Move move) {
  if (view.IsModified()) {
    if (!view.AskSave()) return;
    view.Save();
  }
  CFichiersDoc* document = view.GetDocument();
  if (document && !document->GetViews().empty() && document->GetViews().front() != &view)
    move(*document->GetViews().front());
}

}  // namespace

void CFichiersView::MoveFirst() { MoveThroughList(*this, [](CFichiersView& v) { v.MoveFirst(); }); }
void CFichiersView::MoveLast() { MoveThroughList(*this, [](CFichiersView& v) { v.MoveLast(); }); }
void CFichiersView::MoveNext() { MoveThroughList(*this, [](CFichiersView& v) { v.MoveNext(); }); }
void CFichiersView::MovePrev() { MoveThroughList(*this, [](CFichiersView& v) { v.MovePrev(); }); }

void CFichiersView::CloseFrame() {
  if (QWidget* frame = parentWidget()) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
  if (m_pCallerWnd && m_pCallerWnd->parentWidget())
    PostWindowMessage(m_pCallerWnd->parentWidget(), WM_LISTE_CLOSED, reinterpret_cast<intptr_t>(m_pCallerWnd.data()), 0);
}

// --- keys and messages -------------------------------------------------------

bool CFichiersView::HandleKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (!m_bModified) {
      CloseFrame();
    } else if (QuerySave(false) && Save()) {
      CloseFrame();
      AfterQuerySave();
    }
    return true;
  }
  if (event->key() == Qt::Key_F2 && m_bF2Allowed) {
    m_nLastAnswer = kYes;
    if (CanModify()) NewFiche();
    return true;
  }
  return false;
}

void CFichiersView::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(event)) {
    event->accept();
    return;
  }
  EFormView::keyPressEvent(event);
}

bool CFichiersView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    switch (message->message) {
      case WM_CONTROL_MODIFIED: message->result = OnControlModified(message->wParam, message->lParam); return true;
      case WM_OPEN_LISTE: message->result = OnOpenListe(message->wParam, message->lParam); return true;
      case WM_LISTE_CLOSED: message->result = OnListeClosed(message->wParam, message->lParam); return true;
      case WM_SAVE_REQUEST: message->result = OnSaveRequest(message->wParam, message->lParam); return true;
      case WM_CHOSEN_RECORDS:
        if (auto* chosen = dynamic_cast<EChosenRecords*>(message))
          OnChosenRecords(chosen->positions, reinterpret_cast<EEditCombo*>(chosen->lParam));
        message->result = 1;
        return true;
      default: break;
    }
  }
  return EFormView::event(event);
}

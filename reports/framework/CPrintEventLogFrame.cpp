#include "reports/framework/CPrintEventLogFrame.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>

#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportAppServices.h"
#include "ui/GStatusBar.h"

namespace {

GStatusBar* MainFrameStatusBar() {
  ReportAppServices* app = ReportAppServices::Get();
  return app ? app->GetStatusBar() : nullptr;
}

}  // namespace

// --- CPrintEventsParamsForm ----------------------------------------------------------

CPrintEventsParamsForm::CPrintEventsParamsForm(QWidget* parent) : EPrintEventsParamsForm(parent) {
  // The list is painted in the window colour, whatever the style.
  QPalette palette = GetList()->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  GetList()->setPalette(palette);
}

// --- CPrintEventsView --------------------------------------------------------------

CPrintEventsView::CPrintEventsView(QWidget* parent) : EPrintEventsView(parent) {}

void CPrintEventsView::OnInitialUpdate(QWidget* frame) {
  m_layout.Load(kKey);
  if (frame) m_layout.RestoreWindowPlacement(frame, kKey);
}

void CPrintEventsView::OnActivateView(bool activate) {
  if (activate == m_active) return;
  m_active = activate;
  if (m_statusBar) m_statusBar->ShowPreviewPanes(activate);
}

// --- CPrintEventLogFrame -----------------------------------------------------------

namespace {

DRubricTable* EventLogRubric() {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  DDico* dico = handler ? handler->GetDico() : nullptr;
  return dico ? dico->FindRubric("EventLog") : nullptr;
}

}  // namespace

CPrintEventLogFrame::CPrintEventLogFrame(QWidget* parent, GStatusBar* statusBar)
    : GView(parent), m_statusBar(statusBar ? statusBar : MainFrameStatusBar()) {
  m_title.LoadString(kStringTitle);
  setWindowTitle(ToQString(m_title));
  m_log = std::make_unique<EEventLog>(EventLogRubric(), ESchema::GetCurrent());
  ESchema* schema = ESchema::GetCurrent();
  m_params = std::make_unique<EPrintEventsParams>(schema ? schema->GetDico() : nullptr, m_log->BtrPathName(),
                                                  m_title, Chaine());
}

CPrintEventLogFrame::~CPrintEventLogFrame() {
  if (m_view) m_view->OnActivateView(false);
}

bool CPrintEventLogFrame::OnCreateClient() {
  if (m_splitter) return true;
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setObjectName(QStringLiteral("ctl%1").arg(0xE900));
  layout->addWidget(m_splitter);
  m_form = new CPrintEventsParamsForm(m_splitter);
  m_view = new CPrintEventsView(m_splitter);
  m_view->SetStatusBar(m_statusBar);
  m_splitter->addWidget(m_form);
  m_splitter->addWidget(m_view);
  m_splitter->setSizes({kFormWidth, 600});
  m_view->SetParams(m_params.get());
  // A kind ticked or unticked shows its events at once.
  m_form->onSelectionChanged = [this] {
    m_params->SetEventsFilter(m_form->SelectedEvents());
    m_view->CreateReport();
  };
  m_view->OnInitialUpdate(this);
  PostWindowMessage(this, WM_REFRESH_EVENTS);
  return m_log->IsOpen();
}

intptr_t CPrintEventLogFrame::OnRefreshEvents() {
  if (!m_form) return 0;
  FillEvents(m_log->GetEventDescs());
  m_params->SetEventsFilter(m_form->SelectedEvents());
  m_view->CreateReport();
  return 0;
}

void CPrintEventLogFrame::OnActivateView(bool activate) {
  if (m_view) m_view->OnActivateView(activate);
}

void CPrintEventLogFrame::FillEvents(const std::vector<ELgEventDesc>& events) {
  if (m_form) m_form->FillEventList(events);
}

bool CPrintEventLogFrame::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    switch (message->message) {
      case WM_REFRESH_EVENTS:
        message->result = OnRefreshEvents();
        return true;
      case WM_GET_TITLE:
      case WM_GET_TITLE_2:
        message->result = reinterpret_cast<intptr_t>(&m_title);
        return true;
      default:
        break;
    }
  }
  return GView::event(event);
}

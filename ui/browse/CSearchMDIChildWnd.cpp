#include "ui/browse/CSearchMDIChildWnd.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <vector>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/browse/CSearchPanel.h"

namespace {

constexpr const char* kLayoutValue = "State";

ERegKey LayoutKey() { return ERegKey(CSearchMDIChildWnd::GetSearchLayoutName(), EREG_ROOT_PROGRAM); }

}  // namespace

const char* CSearchMDIChildWnd::GetSearchLayoutName() { return "SearchLayout v20"; }

CSearchMDIChildWnd::CSearchMDIChildWnd(QWidget* parent) : EMDIChildWnd(parent) {
  m_inner = new QMainWindow(this);
  m_inner->setWindowFlags(Qt::Widget);
  m_pane = new QDockWidget(this);
  m_pane->setObjectName(QStringLiteral("pane%1").arg(IDC_PANE));
  Chaine caption;
  caption.LoadString(IDC_PANE);
  m_pane->setWindowTitle(ToQString(caption));
  m_pane->setMinimumSize(200, 120);
  m_inner->addDockWidget(Qt::LeftDockWidgetArea, m_pane);
  setWidget(m_inner);
  std::vector<unsigned char> state;
  if (LayoutKey()[kLayoutValue].GetBinary(state) && !state.empty())
    m_inner->restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<int>(state.size())),
                          kLayoutVersion);
}

CSearchMDIChildWnd::~CSearchMDIChildWnd() = default;

void CSearchMDIChildWnd::SetListView(QWidget* view) {
  m_view = view;
  m_inner->setCentralWidget(view);
  // The window is named as its list: the documents' kind shown, which
  // changes with the list's tab.
  if (!view->windowTitle().isEmpty()) setWindowTitle(view->windowTitle());
  connect(view, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
}

void CSearchMDIChildWnd::CreatePanelGroups() {
  CSearchPanel* panel = GetSearchPanel();
  if (!panel) return;
  panel->SetActiveView(m_view);
  panel->CreateGroups();
  if (!m_pane->widget()) m_pane->setWidget(panel);
}

bool CSearchMDIChildWnd::IsPaneOpen() const { return !m_pane->isHidden(); }

bool CSearchMDIChildWnd::OnCommand(int id) {
  if (id != ID_VOLET && id != ID_AFFICHER_VOLET && id != ID_MASQUER_VOLET) return false;
  m_pane->setVisible(!IsPaneOpen());
  return true;
}

bool CSearchMDIChildWnd::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_VOLET: return true;
    case ID_AFFICHER_VOLET: return !IsPaneOpen();
    case ID_MASQUER_VOLET: return IsPaneOpen();
    default: return false;
  }
}

bool CSearchMDIChildWnd::IsCommandChecked(int id) const { return id == ID_VOLET && IsPaneOpen(); }

void CSearchMDIChildWnd::SaveLayout() {
  if (m_saved) return;
  m_saved = true;
  if (CSearchPanel* panel = GetSearchPanel()) panel->SaveExpandedGroup();
  const QByteArray state = m_inner->saveState(kLayoutVersion);
  LayoutKey()[kLayoutValue].Set(state.constData(), static_cast<int>(state.size()));
}

void CSearchMDIChildWnd::closeEvent(QCloseEvent* event) {
  EMDIChildWnd::closeEvent(event);
  if (event->isAccepted()) SaveLayout();
}

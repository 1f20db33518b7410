#include "register/touch/CXTPDockingPaneCaisse.h"

#include <QEvent>
#include <QMainWindow>
#include <QStringList>

#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "trace/Vistrel.h"
#include "ui/ScreenSettingsNames.h"

namespace {

constexpr uint16_t kTracePanes = 0x01;
constexpr int kLayoutVersion = 1;
const char kLayoutKey[] = "DockingPaneLayouts\\EditorLayout";

QDockWidget::DockWidgetFeatures Features(bool layoutMode) {
  return layoutMode ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                    : QDockWidget::NoDockWidgetFeatures;
}

}  // namespace

CXTPDockingPaneCaisse::CXTPDockingPaneCaisse(int id, const QString& title, QWidget* parent)
    : QDockWidget(title, parent), m_id(id), m_caption(new CXTCaptionCaisse(this, this)) {
  setObjectName(QString::number(id));
  setFeatures(Features(false));
  setTitleBarWidget(m_caption);
}

bool CXTPDockingPaneCaisse::event(QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange) m_caption->update();
  return QDockWidget::event(event);
}

ERegKey CXTPDockingPaneCaisse::StoreKey() const {
  Chaine name;
  if (m_id != 0 && name.LoadString(static_cast<unsigned>(m_id)) && !name.IsEmpty())
    return screen_settings::ParametrageKey().SubKey(name);
  return screen_settings::ParametrageKey();
}

CXTPDockingPaneManagerCaisse::CXTPDockingPaneManagerCaisse(QMainWindow* frame) : QObject(frame), m_frame(frame) {
  frame->setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks);
}

CXTPDockingPaneManagerCaisse::~CXTPDockingPaneManagerCaisse() {
  // The panes outlive the manager (the frame's children go after it): they
  // must not reach its theme any more.
  for (CXTPDockingPaneCaisse* pane : m_panes) pane->SetManager(nullptr);
}

CXTPDockingPaneCaisse* CXTPDockingPaneManagerCaisse::FindPane(int id) const {
  for (CXTPDockingPaneCaisse* pane : m_panes)
    if (pane->GetId() == id) return pane;
  return nullptr;
}

void CXTPDockingPaneManagerCaisse::SetCustomTheme(std::unique_ptr<ICaptionTheme> theme) {
  m_theme = std::move(theme);
  RedrawPanes();
}

void CXTPDockingPaneManagerCaisse::RedrawPanes() {
  for (CXTPDockingPaneCaisse* pane : m_panes) {
    pane->update();
    pane->GetCaption()->update();
    if (pane->widget()) pane->widget()->update();
  }
}

CXTPDockingPaneCaisse* CXTPDockingPaneManagerCaisse::CreatePane(int id, const QString& title, QWidget* content,
                                                                Qt::DockWidgetArea area,
                                                                CXTPDockingPaneCaisse* tabbedWith) {
  auto* pane = new CXTPDockingPaneCaisse(id, title, m_frame);
  pane->SetManager(this);
  pane->setWidget(content);
  pane->setFeatures(Features(m_layoutMode));
  m_frame->addDockWidget(area, pane);
  if (tabbedWith) m_frame->tabifyDockWidget(tabbedWith, pane);
  // Every pane starts with its "<<" and ">>".
  pane->GetCaption()->EnsureNavigationButtons();
  m_panes.push_back(pane);
  return pane;
}

void CXTPDockingPaneManagerCaisse::SetLayoutMode(bool layoutMode) {
  m_layoutMode = layoutMode;
  for (CXTPDockingPaneCaisse* pane : m_panes) pane->setFeatures(Features(layoutMode));
}

bool CXTPDockingPaneManagerCaisse::ReapplyLoadedLayout() {
  if (m_loaded.isEmpty() || !m_frame->restoreState(m_loaded, kLayoutVersion)) return false;
  ApplyLoadedSizes();
  return true;
}

void CXTPDockingPaneManagerCaisse::ApplyLoadedSizes() {
  // "<frame width> <frame height>" then "<pane> <width> <height>" for each
  // pane shown, as SaveDockingLayout wrote them.
  const QStringList words = m_loadedSizes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.size() < 5 || words.size() % 3 != 2) return;
  const int savedWidth = words[0].toInt(), savedHeight = words[1].toInt();
  if (savedWidth <= 0 || savedHeight <= 0 || m_frame->width() <= 0 || m_frame->height() <= 0) return;
  QList<QDockWidget*> docks;
  QList<int> widths, heights;
  for (qsizetype i = 2; i + 2 < words.size(); i += 3) {
    CXTPDockingPaneCaisse* pane = FindPane(words[i].toInt());
    if (!pane || pane->isHidden() || pane->isFloating()) continue;
    docks << pane;
    widths << qMax(1, int(qint64(words[i + 1].toInt()) * m_frame->width() / savedWidth));
    heights << qMax(1, int(qint64(words[i + 2].toInt()) * m_frame->height() / savedHeight));
  }
  if (docks.isEmpty()) return;
  // Each pane alone, in turn: a list given at once shares out what its sum
  // misses by the separators among all of them.
  for (qsizetype i = 0; i < docks.size(); ++i) m_frame->resizeDocks({docks[i]}, {widths[i]}, Qt::Horizontal);
  for (qsizetype i = 0; i < docks.size(); ++i) m_frame->resizeDocks({docks[i]}, {heights[i]}, Qt::Vertical);
}

ERegKey CXTPDockingPaneManagerCaisse::LayoutKey() { return ERegKey(kLayoutKey); }

bool CXTPDockingPaneManagerCaisse::SaveDockingLayout() const {
  const QByteArray state = m_frame->saveState(kLayoutVersion);
  // The sizes in pixels of the frame and its panes beside the arrangement:
  // applied at another size, each pane keeps its share of the frame.
  QString sizes = QStringLiteral("%1 %2").arg(m_frame->width()).arg(m_frame->height());
  for (const CXTPDockingPaneCaisse* pane : m_panes)
    if (!pane->isHidden() && !pane->isFloating())
      sizes += QStringLiteral(" %1 %2 %3").arg(pane->GetId()).arg(pane->width()).arg(pane->height());
  return LayoutKey()["State"].Set(state.constData(), static_cast<int>(state.size())) &&
         LayoutKey()["Tailles"].Set(FromQString(sizes));
}

bool CXTPDockingPaneManagerCaisse::LoadDockingLayout() {
  std::vector<unsigned char> bytes;
  if (!LayoutKey()["State"].GetBinary(bytes) || bytes.empty()) return false;
  const QByteArray state(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  const QByteArray before = m_frame->saveState(kLayoutVersion);
  if (m_frame->restoreState(state, kLayoutVersion)) {
    m_loaded = state;
    m_loadedSizes = ToQString(LayoutKey()["Tailles"].Get(Chaine()));
    // A frame not shown yet takes its size later: ReapplyLoadedLayout
    // gives the panes their shares then.
    if (m_frame->isVisible()) ApplyLoadedSizes();
    return true;
  }
  // A layout of another version or damaged: the panes stay where they are.
  m_frame->restoreState(before, kLayoutVersion);
  Vistrel("CXTPDockingPaneManagerCaisse::LoadDockingLayout", kTracePanes)
      .Print("Disposition des volets illisible, disposition par défaut conservée");
  return false;
}

#include "ui/CProgressBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

#include "framework/qt/QtText.h"

namespace {
QMainWindow* MainWindow() {
  if (!qApp) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<QMainWindow*>(widget)) return frame;
  return nullptr;
}
}  // namespace

CProgressBar::CProgressBar(const Chaine& caption, int percent, int upper) : m_upper(upper) {
  QMainWindow* frame = MainWindow();
  if (!frame) return;
  m_status = frame->statusBar();
  m_status->showMessage(ToQString(caption));
  m_bar = new QProgressBar(m_status);
  m_bar->setRange(0, upper);
  m_bar->setTextVisible(false);
  const int width = m_status->width() * std::clamp(percent, 0, 100) / 100;
  m_bar->setMaximumWidth(std::max(width, 1));
  m_status->addPermanentWidget(m_bar);
  m_bar->show();
  m_status->repaint();
}

CProgressBar::~CProgressBar() {
  if (m_bar) delete m_bar.data();
  if (m_status) m_status->clearMessage();
}

int CProgressBar::Show(int previous) {
  if (m_bar) {
    m_bar->setValue(std::clamp(m_pos, 0, m_upper));
    m_bar->repaint();
  }
  return previous;
}

int CProgressBar::SetPos(int pos) {
  const int previous = m_pos;
  m_pos = pos;
  return Show(previous);
}

int CProgressBar::OffsetPos(int offset) { return SetPos(m_pos + offset); }

int CProgressBar::SetStep(int step) {
  const int previous = m_step;
  m_step = step;
  return previous;
}

int CProgressBar::StepIt() { return SetPos(m_pos + m_step); }

#include "management/app/CMainFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>

#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"

namespace {
enum { kMenuFile = 61220, kExit = 61221 };

QString Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}
}  // namespace

CMainFrame::CMainFrame(CTralonApp& app) : m_app(app) {
  setObjectName("ctl128");
  resize(1024, 700);
  QMenu* file = menuBar()->addMenu(Text(kMenuFile));
  m_exit = file->addAction(Text(kExit));
  m_exit->setObjectName(QString("ctl%1").arg(ID_APP_EXIT));
  m_exit->setShortcut(QKeySequence::Quit);
  m_exit->setData(ID_APP_EXIT);
  connect(m_exit, &QAction::triggered, this, &QWidget::close);
  connect(file, &QMenu::aboutToShow, this, &CMainFrame::OnUpdateCommands);
  OnUpdateFrameTitle();
}

void CMainFrame::OnUpdateFrameTitle() {
  Chaine title = m_app.GetAppTitle();
  if (m_app.IsDossierOpen()) {
    title += " - ";
    title += m_app.GetDossierPath().GetFileName();
  }
  setWindowTitle(ToQString(title));
}

void CMainFrame::OnUpdateCommands() { m_exit->setEnabled(m_app.CanRouteCommand(ID_APP_EXIT)); }

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!m_app.SaveAllModified()) {
    event->ignore();
    return;
  }
  event->accept();
  QCoreApplication::quit();
}

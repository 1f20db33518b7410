#include "trace/CTraceReaderDlg.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "base/EAssociative.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "trace/CTreeListCtrl.h"
#include "trace/ETraceState.h"
#include "trace/TraceBase.h"
#include "trace/TraceFile.h"
#include "trace/TraceResources.h"
#include "trace/TraceTime.h"

namespace {

enum { IMAGE_THREAD = 0, IMAGE_SCOPE = 1, IMAGE_COMMENT = 2 };
enum { COLUMN_FUNCTION = 0, COLUMN_BEGIN = 1, COLUMN_END = 2, COLUMN_ELAPSED = 3 };

// The window's place and size, saved on closing and restored on opening.
ERegValue PlacementValue() { return ERegKey("Vistrel\\Placement")["Placement"]; }

}  // namespace

CTraceReaderDlg::CTraceReaderDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(TraceString(IDS_TRACE_READER_CAPTION));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);
  resize(708, 402);

  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu(TraceString(IDS_TRACE_MENU_FILE));
  m_pOpen = file->addAction(TraceString(IDS_TRACE_OPEN));
  m_pOpen->setData(3907);
  m_pOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  m_pOpen->setStatusTip(TraceString(IDS_TRACE_OPEN_TIP));
  QAction* quit = file->addAction(TraceString(IDS_TRACE_QUIT));
  quit->setData(3908);
  quit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  quit->setStatusTip(TraceString(IDS_TRACE_QUIT_TIP));
  connect(m_pOpen, &QAction::triggered, this, [this] { OnOpen(); });
  connect(quit, &QAction::triggered, this, &QDialog::reject);

  m_pTree = new CTreeListCtrl(this);
  m_pTree->setObjectName("ctl3909");
  QStyle* style = QApplication::style();
  m_pTree->SetImageList({style->standardIcon(QStyle::SP_ComputerIcon),
                         style->standardIcon(QStyle::SP_FileIcon),
                         style->standardIcon(QStyle::SP_MessageBoxInformation)});
  for (unsigned id : {IDS_TRACE_COLUMN_FUNCTION, IDS_TRACE_COLUMN_BEGIN, IDS_TRACE_COLUMN_END,
                      IDS_TRACE_COLUMN_ELAPSED})
    m_pTree->InsertColumn(m_pTree->GetColumnCount(), TraceString(id), Qt::AlignLeft, 200);

  m_pStatusBar = new QStatusBar(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(m_pTree, 1);
  layout->addWidget(m_pStatusBar);

  std::vector<unsigned char> placement;
  if (PlacementValue().GetBinary(placement))
    restoreGeometry(QByteArray(reinterpret_cast<const char*>(placement.data()),
                               static_cast<qsizetype>(placement.size())));

  m_Caption = windowTitle();
  const ETraceState& state = ETraceState::Get();
  if (!state.path.IsEmpty() && !state.enabled) Load(state.path);
}

void CTraceReaderDlg::Load(const Chaine& path) {
  TraceFile file(path);
  m_pTree->DeleteAllItems();
  setWindowTitle(m_Caption);

  // Per thread, per depth: the node last opened at that depth; depth 0 is
  // the thread's own node.
  FAssociative<uint32_t, FAssociative<int16_t, QTreeWidgetItem*>> nodes;
  while (std::unique_ptr<TraceBase> record = file.ReadTraceRecord()) {
    switch (record->m_Kind) {
      case TRACE_BEGIN: {
        FAssociative<int16_t, QTreeWidgetItem*>& thread = nodes.GetAt(record->m_ThreadId);
        if (!thread.Lookup(0))
          thread.SetAt(0, m_pTree->InsertItem(QString::number(record->m_ThreadId), IMAGE_THREAD,
                                               nullptr));
        QTreeWidgetItem** parent = thread.Lookup(static_cast<int16_t>(record->m_Depth - 1));
        QTreeWidgetItem* node =
            m_pTree->InsertItem(ToQString(record->m_Text), IMAGE_SCOPE, parent ? *parent : nullptr);
        m_pTree->SetItemText(node, COLUMN_BEGIN, ToQString(FormatTraceTime(record->m_Time)));
        thread.SetAt(record->m_Depth, node);
        break;
      }
      case TRACE_END: {
        FAssociative<int16_t, QTreeWidgetItem*>* thread = nodes.Lookup(record->m_ThreadId);
        QTreeWidgetItem** node = thread ? thread->Lookup(record->m_Depth) : nullptr;
        if (!node) break;
        m_pTree->SetItemText(*node, COLUMN_END, ToQString(FormatTraceTime(record->m_Time)));
        m_pTree->SetItemText(*node, COLUMN_ELAPSED,
                             QString::number(static_cast<const TraceEnd&>(*record).m_Elapsed));
        break;
      }
      case TRACE_COMMENT: {
        FAssociative<int16_t, QTreeWidgetItem*>* thread = nodes.Lookup(record->m_ThreadId);
        QTreeWidgetItem** node = thread ? thread->Lookup(record->m_Depth) : nullptr;
        if (node) m_pTree->InsertItem(ToQString(record->m_Text), IMAGE_COMMENT, *node);
        break;
      }
      case TRACE_HEADER:
        setWindowTitle(m_Caption + QString::fromUtf16(u" - ") + ToQString(record->m_Text) +
                       QLatin1Char(' ') + ToQString(FormatTraceDate(record->m_Time)));
        break;
    }
  }
}

void CTraceReaderDlg::OnOpen() {
  const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString());
  if (chosen.isEmpty()) return;
  Load(FromQString(chosen));
}

void CTraceReaderDlg::done(int result) {
  const QByteArray placement = saveGeometry();
  PlacementValue().Set(placement.constData(), static_cast<int>(placement.size()));
  QDialog::done(result);
}

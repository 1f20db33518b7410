#include "framework/dravik/EDlgShowErrors.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/qt/QtText.h"

namespace {
EDlgShowErrors::Recorder* g_showErrorsRecorder = nullptr;

const char* ShowErrorsLevel(int level) {
  switch (level) {
    case kBankingError: return "Erreur";
    case kBankingWarning: return "Avertissement";
    default: return "Information";
  }
}
}  // namespace

EDlgShowErrors::Recorder::Recorder() : m_previous(g_showErrorsRecorder) { g_showErrorsRecorder = this; }
EDlgShowErrors::Recorder::~Recorder() { g_showErrorsRecorder = m_previous; }

EDlgShowErrors::EDlgShowErrors(QWidget* parent, const EBankingDataValidationMessageCollection& messages, int level,
                               const Chaine& title, bool written)
    : QDialog(parent) {
  setWindowTitle(ToQString(written ? "Fichier bancaire généré" : "Fichier bancaire non généré"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(style()
                      ->standardIcon(written ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxCritical)
                      .pixmap(32, 32));
  top->addWidget(icon, 0, Qt::AlignTop);
  auto* label = new QLabel(ToQString(title), this);
  label->setObjectName(QStringLiteral("ctl%1").arg(ctlTitle));
  label->setWordWrap(true);
  top->addWidget(label, 1);
  layout->addLayout(top);
  m_list = new QTreeWidget(this);
  m_list->setObjectName(QStringLiteral("ctl%1").arg(ctlList));
  m_list->setRootIsDecorated(false);
  m_list->setHeaderLabels({ToQString("Niveau"), ToQString("Concerne"), ToQString("Message")});
  for (const auto& m : messages.Messages()) {
    if (m.level < level) continue;
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, ToQString(ShowErrorsLevel(m.level)));
    item->setText(1, ToQString(m.reference));
    item->setText(2, ToQString(m.text));
  }
  // Every column as wide as its texts, the list as wide as its columns
  // within the screen (beyond, it scrolls).
  m_list->header()->setStretchLastSection(false);
  int columns = 0;
  for (int i = 0; i < m_list->columnCount(); ++i) {
    m_list->resizeColumnToContents(i);
    columns += m_list->columnWidth(i);
  }
  layout->addWidget(m_list, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const int room = screen ? screen->availableGeometry().width() - 80 : 1000;
  const int margins = 2 * m_list->frameWidth() + layout->contentsMargins().left() + layout->contentsMargins().right() + 24;
  resize(std::clamp(columns + margins, 480, std::max(480, room)), 360);
}

void EDlgShowErrors::ShowList(QWidget* parent, const EBankingDataValidationMessageCollection& messages, int level,
                              const Chaine& title, bool written) {
  if (g_showErrorsRecorder) {
    Shown shown;
    shown.title = title;
    shown.written = written;
    for (const auto& m : messages.Messages())
      if (m.level >= level) shown.messages.push_back(m);
    g_showErrorsRecorder->m_lists.push_back(std::move(shown));
    return;
  }
  EDlgShowErrors dialog(parent, messages, level, title, written);
  dialog.exec();
}

void EDlgShowErrors::Show(QWidget* parent, const EBankingDataValidationMessageCollection& messages, int level,
                          const Chaine& title) {
  ShowList(parent, messages, level, title, false);
}

void EDlgShowErrors::Show(QWidget* parent, const Chaine& text, const EBankingDataValidationMessageCollection& messages,
                          int level) {
  ShowList(parent, messages, level, text, true);
}

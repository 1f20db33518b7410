#include "ui/views/ERichEditFormView.h"

#include <QApplication>
#include <QTabWidget>
#include <algorithm>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"

ERichEditFormView::ERichEditFormView(unsigned templateId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId) {}

void ERichEditFormView::AddRichEdit(ERichEditCtrl* edit, int page) {
  m_richEdits.push_back(edit);
  m_richEditPages.push_back(page);
}

ERichEditCtrl* ERichEditFormView::GetActiveRichEdit() {
  if (m_richEdits.empty()) return nullptr;
  if (m_richEdits.size() == 1) return m_richEdits[0];
  if (auto* focused = dynamic_cast<ERichEditCtrl*>(QApplication::focusWidget())) m_pLastRichEdit = focused;
  const auto last = std::find(m_richEdits.begin(), m_richEdits.end(), m_pLastRichEdit);
  if (last != m_richEdits.end()) return *last;
  if (m_pSheet) {
    for (size_t i = 0; i < m_richEdits.size(); ++i)
      if (m_richEditPages[i] == m_pSheet->currentIndex()) return m_richEdits[i];
  }
  return nullptr;
}

bool ERichEditFormView::OnFormatCommand(int id) {
  ERichEditCtrl* edit = GetActiveRichEdit();
  return edit && edit->OnCommand(id);
}

bool ERichEditFormView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && (message->message == WM_FONT_FACE || message->message == WM_FONT_SIZE)) {
    if (ERichEditCtrl* edit = GetActiveRichEdit()) {
      QTextCharFormat format;
      if (message->message == WM_FONT_FACE)
        format.setFontFamilies({QString::fromLatin1(reinterpret_cast<const char*>(message->lParam)).left(31)});
      else
        format.setFontPointSize(static_cast<double>(message->wParam));
      edit->mergeCurrentCharFormat(format);
      PostWindowMessage(this, ERichEditCtrl::WM_CONTROL_MODIFIED, 0, 0);
    }
    return true;
  }
  return QWidget::event(event);
}

#include "management/referenceviews/CArtTexteRiche.h"

#include <QTextCursor>

#include "ui/views/EPropertyPage.h"

CArtTexteRiche::CArtTexteRiche(std::function<Chaine&()> texte, EPropertyPage* page, int limite)
    : ERichEditCtrl(page), m_texte(std::move(texte)), m_page(page), m_limite(limite) {
  setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  connect(this, &QTextEdit::textChanged, this, [this] { OnChange(); });
}

void CArtTexteRiche::Charger() {
  m_chargement = true;
  SetRTF(m_texte());
  m_chargement = false;
}

void CArtTexteRiche::OnChange() {
  if (m_chargement) return;
  if (m_limite > 0 && toPlainText().size() > m_limite) {
    // The characters past the limit are taken back.
    QTextCursor cursor(document());
    cursor.setPosition(m_limite);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return;
  }
  m_texte() = toPlainText().isEmpty() ? Chaine() : GetRTF();
  m_page->ForwardModified(IDC_TEXTE, 0);
}

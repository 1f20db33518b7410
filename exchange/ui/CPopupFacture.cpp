#include "exchange/ui/CPopupFacture.h"

#include <QStyle>
#include <QTimer>

#include "base/StringText.h"
#include "framework/qt/QtText.h"

namespace popup_facture {
enum : unsigned { kPiecesEnAttente = 6391 };
}  // namespace popup_facture

CPopupFacture::CPopupFacture(const Chaine& title, std::function<void()> reception)
    : m_reception(std::move(reception)) {
  setObjectName("PopupFacture");
  SetPopupAnimation(kAnimationFade);
  SetShowDelay(0);
  SetAnimateDelay(500);
  SetTransparency(200);
  SetPopupSize(QSize(329, 74));
  AllowMove(true);
  AddTextItem(QRect(QPoint(70, 16), QPoint(275, 41)), ToQString(title), 0, true);
  AddTextItem(QRect(QPoint(70, 29), QPoint(270, 54)), QTexte(popup_facture::kPiecesEnAttente), kLienReception, false,
              QColor(0, 61, 178));
  AddIconItem(QRect(QPoint(5, 16), QPoint(17, 28)), style()->standardIcon(QStyle::SP_FileIcon).pixmap(12, 12));
  AddButtonItem(QRect(QPoint(308, 14), QPoint(324, 30)), style()->standardIcon(QStyle::SP_TitleBarCloseButton), kCloseItem);
}

void CPopupFacture::OnItemClick(int id) {
  if (id != kLienReception) {
    EPopupControl::OnItemClick(id);
    return;
  }
  close();
  if (m_reception) QTimer::singleShot(0, m_reception);
}

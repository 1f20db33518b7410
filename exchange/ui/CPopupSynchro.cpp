#include "exchange/ui/CPopupSynchro.h"

#include <QStyle>
#include <QTimer>

#include "base/StringText.h"
#include "framework/qt/QtText.h"

namespace popup_synchro {
enum : unsigned { kDonneesBackOffice = 6913, kDonneesTessary = 6914 };
}  // namespace popup_synchro

CPopupSynchro::CPopupSynchro(const Chaine& title, bool frontOffice, std::function<void()> importer)
    : m_importer(std::move(importer)) {
  setObjectName("PopupSynchro");
  SetPopupAnimation(kAnimationFade);
  SetShowDelay(0);
  SetAnimateDelay(500);
  SetTransparency(200);
  SetPopupSize(QSize(329, 74));
  AllowMove(true);
  AddTextItem(QRect(QPoint(70, 16), QPoint(275, 41)), ToQString(title), 0, true);
  AddTextItem(QRect(QPoint(70, 29), QPoint(270, 54)),
              QTexte(frontOffice ? popup_synchro::kDonneesBackOffice : popup_synchro::kDonneesTessary), kLienImport,
              false, QColor(0, 61, 178));
  AddIconItem(QRect(QPoint(5, 16), QPoint(17, 28)), style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(12, 12));
  AddButtonItem(QRect(QPoint(308, 14), QPoint(324, 30)), style()->standardIcon(QStyle::SP_TitleBarCloseButton), kCloseItem);
}

void CPopupSynchro::OnItemClick(int id) {
  if (id != kLienImport) {
    EPopupControl::OnItemClick(id);
    return;
  }
  close();
  // Once the popup is gone: the import shows windows of its own.
  if (m_importer) QTimer::singleShot(0, m_importer);
}

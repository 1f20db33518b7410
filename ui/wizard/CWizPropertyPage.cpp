#include "ui/wizard/CWizPropertyPage.h"

#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/GHelp.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"

void CWizPropertyPage::OnHelp() { RequestHelp(HelpTopicOfTemplate(GetHelpId())); }

intptr_t CWizPropertyPage::OnOpenListe(intptr_t, intptr_t lParam) {
  if (auto* combo = dynamic_cast<GEditCombo*>(reinterpret_cast<QObject*>(lParam))) {
    CBrowseDlgTralon chooser(combo, nullptr);
    chooser.exec();
  }
  return -1;
}

bool CWizPropertyPage::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_OPEN_LISTE) {
      message->result = OnOpenListe(message->wParam, message->lParam);
      return true;
    }
  }
  return EWizardPage::event(event);
}

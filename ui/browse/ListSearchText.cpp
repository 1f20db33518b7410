#include "ui/browse/ListSearchText.h"

#include <QComboBox>
#include <QLineEdit>

#include "framework/qt/QtText.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersView.h"

Chaine ListSearchText(const CFichiersView& view) {
  if (!view.GetDocument()) return Chaine();
  for (CFichiersView* other : view.GetDocument()->GetViews()) {
    auto* owner = dynamic_cast<IGridOwner*>(other);
    QWidget* box = owner ? owner->GetSearchBox() : nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return FromQString(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(box)) return FromQString(combo->currentText());
  }
  return Chaine();
}

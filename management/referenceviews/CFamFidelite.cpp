#include "management/referenceviews/CFamFidelite.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "dict/Famille.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"

CFamFidelite::CFamFidelite(CFichiersView& view, QWidget* parent) : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Fidélité"));
  auto* layout = new QVBoxLayout(this);
  m_exclure = new RecordCheck(this, [this] { return Record(); }, dict::Famille::OptionFamille1.offset, IDC_EXCLURE,
                              "Exclure de la fidélité tous les articles de la famille");
  layout->addWidget(m_exclure->Box());
  layout->addStretch(1);
}

void CFamFidelite::OnSetActive() { m_exclure->Show(); }

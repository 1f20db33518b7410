#include "management/recordviews/CMessageCalculTarif.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/EResources.h"
#include "framework/qt/QtText.h"

namespace {
QString TextMessageCalculTarif(unsigned id) { return ToQString(Chaine(id, FindResourceModule("recordviews"))); }
}  // namespace

CMessageCalculTarif::CMessageCalculTarif(bool ttc, QWidget* parent) : GDialog(IDS_TEXTE, parent), m_answer(ttc) {
  setWindowTitle(QApplication::applicationName());
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(TextMessageCalculTarif(IDS_TEXTE), this);
  text->setWordWrap(true);
  layout->addWidget(text);
  m_ht = new QRadioButton(TextMessageCalculTarif(IDS_HT), this);
  m_ttc = new QRadioButton(TextMessageCalculTarif(IDS_TTC), this);
  (ttc ? m_ttc : m_ht)->setChecked(true);
  connect(m_ht, &QRadioButton::clicked, this, [this] { OnRadioButtonClicked(1); });
  connect(m_ttc, &QRadioButton::clicked, this, [this] { OnRadioButtonClicked(2); });
  layout->addWidget(m_ht);
  layout->addWidget(m_ttc);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
  layout->addWidget(buttons);
}

void CMessageCalculTarif::OnRadioButtonClicked(int id) { m_answer = id == 2; }

#include "ui/controls/EMessageBoxBT.h"

#include <QCheckBox>
#include <QPushButton>

#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/palvik/GenerateBTSetting.h"
#include "framework/qt/QtText.h"

namespace {

bool HasDepotStockOption() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[dict::Societe::OptionStockDepot.offset] != 0;
}

}  // namespace

EMessageBoxBT::EMessageBoxBT(QWidget* parent) : QMessageBox(parent) {
  if (HasDepotStockOption()) AddCheckBox();
}

EMessageBoxBT::EMessageBoxBT(QWidget* parent, bool state) : QMessageBox(parent) {
  m_remember = false;
  AddCheckBox();
  m_state = state;
  m_check->setChecked(state);
  m_initialised = true;
}

void EMessageBoxBT::AddCheckBox() {
  m_helpId = IDD;
  Chaine text;
  text.LoadString(ctlGenerateBT);
  m_check = new QCheckBox(ToQString(text), this);
  m_check->setObjectName(QStringLiteral("ctl%1").arg(int(ctlGenerateBT)));
  setCheckBox(m_check);
  connect(m_check, &QCheckBox::toggled, this, [this](bool on) { m_state = on; });
  // Only a Yes remembers the state; No and Cancel leave it as it was.
  connect(this, &QMessageBox::buttonClicked, this, [this](QAbstractButton* button) {
    if (m_remember && standardButton(button) == QMessageBox::Yes) WriteStockWarningState(m_state);
  });
}

void EMessageBoxBT::SetCaption(const Chaine& caption) { setWindowTitle(ToQString(caption)); }
void EMessageBoxBT::SetText(const Chaine& text) { setText(ToQString(text)); }
void EMessageBoxBT::SetDetail(const Chaine& detail) { setDetailedText(ToQString(detail)); }

void EMessageBoxBT::SetType(unsigned type) {
  if ((type & 0xF) == mbYesNo) {
    setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    setDefaultButton((type & 0xF00) == mbDefButton2 ? QMessageBox::No : QMessageBox::Yes);
  }
  if ((type & 0xF0) == mbIconExclamation) setIcon(QMessageBox::Warning);
}

bool EMessageBoxBT::ReadStockWarningState() { return ReadGenerateBT(); }
bool EMessageBoxBT::WriteStockWarningState(bool state) { return WriteGenerateBT(state); }

void EMessageBoxBT::showEvent(QShowEvent* event) {
  if (!m_initialised && m_check) {
    m_initialised = true;
    m_state = ReadStockWarningState();
    m_check->setChecked(m_state);
  }
  QMessageBox::showEvent(event);
}

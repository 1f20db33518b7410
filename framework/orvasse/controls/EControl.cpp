#include "framework/orvasse/controls/EControl.h"

#include <QWidget>

#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EWindowMessage.h"

EControl::EControl(QWidget* widget) : m_widget(widget) {}

EControl::~EControl() = default;

void EControl::Bind(const EFieldDesc& field) { m_field = field; }

bool EControl::Bind(const DVariable& variable) {
  if (variable.IsBlob() || variable.IsDicoCalc() || variable.GetOffset() < 0) return false;
  Bind(FieldDesc(variable));
  return true;
}

EControl* EControl::Of(QWidget* widget) { return dynamic_cast<EControl*>(widget); }

bool EControl::TakeTypedValue(Chaine&) { return true; }

void EControl::SetOrigin(QWidget* form, void* record) {
  if (!form) return;
  QList<QWidget*> widgets = form->findChildren<QWidget*>();
  widgets.prepend(form);
  for (QWidget* widget : widgets) {
    if (EControl* control = Of(widget)) {
      control->m_origin = record;
      control->UpdateFromRecord();
    }
  }
}

Chaine EControl::GetFieldText() const {
  return m_origin && IsBound() ? ReadFieldText(m_field, m_origin) : Chaine();
}

void EControl::OnUserChange(const Chaine& text) {
  if (m_filling) return;
  if (m_origin && IsBound()) WriteFieldText(m_field, m_origin, text);
  SendWindowMessage(GetOwnerWindow(m_widget), WM_CONTROL_MODIFIED, GetControlId(m_widget), 0);
}

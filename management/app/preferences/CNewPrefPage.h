#pragma once
// CNewPrefPage: a page of the dossier's preferences sheet. Its caption
// places it in the sheet's tree ("Internet::Proxy HTTP" goes under the node
// "Internet"); its controls are made when the page is first shown
// (OnInitDialog), after which the page counts as initialised: the sheet's
// OK leaves a page that was never shown as it was. A page whose controls
// report a change (message 2125) counts as modified.
#include <QString>
#include <cstdint>
#include <vector>

#include "framework/orvasse/controls/EWindowMessage.h"

#include "ui/views/GResizablePage.h"

class CNewPreferences;
class QCheckBox;
class QLineEdit;

class CNewPrefPage : public GResizablePage {
 public:
  CNewPrefPage(unsigned templateId, const QString& caption, unsigned iconId, QWidget* parent = nullptr);

  const QString& GetCaption() const { return m_caption; }
  void SetCaption(const QString& caption) { m_caption = caption; }
  unsigned GetIconId() const { return m_iconId; }
  void SetIconId(unsigned id) { m_iconId = id; }
  bool IsInitialise() const { return m_initialise; }
  bool IsModifie() const { return m_modifie; }
  void SetModifie(bool modified) { m_modifie = modified; }

  // Makes the controls once, when the page is first shown.
  void EnsureInitialised();
  // The OK of a library page: writes what the page holds; false when it
  // could not.
  virtual bool OnOK() { return true; }

  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

 protected:
  virtual void OnInitDialog() {}
  // `box` shows the byte at `offset` of `record` (non-zero: checked) and
  // stores 1 or 0 there when clicked, the page then counting as modified.
  void BindByte(QCheckBox* box, uint8_t* record, int offset);
  // `edit` shows the text of `width` bytes at `offset` of `record` and
  // writes what is typed back there, the page then counting as modified.
  void BindText(QLineEdit* edit, uint8_t* record, int offset, int width);
  // The sheet holding the page; null outside one.
  CNewPreferences* GetSheet() const;

 private:
  QString m_caption;
  unsigned m_iconId;
  bool m_initialise = false;
  bool m_modifie = false;
};

// The text of string `id`, for the widgets.
QString PrefText(unsigned id);

// `widget` under the name tests and layouts find it by: "ctl<id>".
template <typename T>
T* PrefNamed(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

// The control of `controls` numbered `id`; null when none is.
template <typename T>
T* PrefFind(const std::vector<T*>& controls, int id) {
  for (T* control : controls)
    if (GetControlId(control) == id) return control;
  return nullptr;
}

#pragma once
// CPMPrintDialog: the editor's print dialog ("Impression"): the printer's
// choices, a page range (1 to 65535) and copies, and the element to print
// ("Eléments à imprimer"): the template's source ("Modèle", the default)
// or the text of the preview pane ("Aperçu").
#include <QPrintDialog>

class QRadioButton;

class CPMPrintDialog : public QPrintDialog {
 public:
  enum Element { kTemplate = 0, kPreview = 1 };
  enum { IDD = 4011, IDC_MODELE = 1024, IDC_APERCU = 1023 };

  explicit CPMPrintDialog(QPrinter* printer, QWidget* parent = nullptr);

  // The element chosen at OK.
  int GetElement() const { return m_element; }
  QRadioButton* GetTemplateButton() const { return m_template; }
  QRadioButton* GetPreviewButton() const { return m_preview; }

  void accept() override;

 private:
  int m_element = kTemplate;
  QRadioButton* m_template;
  QRadioButton* m_preview;
};

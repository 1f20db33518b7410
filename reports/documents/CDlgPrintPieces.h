#pragma once
// CDlgPrintPieces: the dialog "Impression des pièces" shown before a
// document, or a selection of documents, is printed: copies, model (HT or
// TTC, or each document's own), and for quotes, orders, delivery notes and
// invoices a second print with the model of another kind on another
// printer, the print at validation, and the down-payment invoices with
// their own model and copies. Its values are kept under the settings key
// of the main model family.
#include "base/Chaine.h"
#include "reports/framework/CDlgPrintDefault.h"

class GDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;
class SPrintPiece;

class CDlgPrintPieces : public CDlgPrintDefault {
 public:
  enum { IDD = 4118 };
  enum {
    IDC_COPIES = 25289,
    IDC_PRINT_AT_VALIDATION = 26065,
    IDC_USE_DOCUMENT_MODEL = 27578,
    IDC_TTC = 25041,
    IDC_COPIES_DOWN_PAYMENT = 25298,
    IDC_INCLUDE_DOWN_PAYMENT = 26066,
    IDC_MODEL_DOWN_PAYMENT = 27022,
    IDC_SECOND_PRINT = 26064,
    IDC_COPIES_SECOND = 25294,
    IDC_SECOND_KIND = 25664,
    IDC_USE_DOCUMENT_MODEL_2 = 26540,
    IDC_TTC_2 = 27331,
    IDC_MODEL_SECOND = 27021,
    IDC_PRINTER_SECOND = 26234,
  };
  enum { kMaxCopies = 99, kStringCopiesRange = 47911 };

  CDlgPrintPieces(SPrintPiece* settings, GDocument* source, unsigned templateId = 0, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;
  void OnPrint() override;
  void OnPreview() override;
  void OnPdf() override;

  // The caption kept at the opening: the title of the print.
  Chaine GetCaption() const { return m_caption; }
  bool IsSecondGroupActive() const { return m_secondActive; }
  bool IsDownPaymentGroupActive() const { return m_downPaymentActive; }

  void FillSecondKinds();
  void FillSecondModels();
  void FillPrinters();
  void FillDownPaymentModels();
  void OnSecondPrint();
  void OnTtc();

 private:
  // False, said, when a copies count is out of 0..99.
  bool CheckCopies();
  void EnableModelControls();

  SPrintPiece* m_settings;
  GDocument* m_source;
  Chaine m_caption;
  Chaine m_key;
  int m_mainType = 0;
  bool m_secondActive = false;
  bool m_downPaymentActive = false;
  QSpinBox* m_copies = nullptr;
  QCheckBox* m_printAtValidation = nullptr;
  QCheckBox* m_useDocumentModel = nullptr;
  QCheckBox* m_ttc = nullptr;
  QGroupBox* m_downPaymentGroup = nullptr;
  QCheckBox* m_includeDownPayment = nullptr;
  QSpinBox* m_copiesDownPayment = nullptr;
  QComboBox* m_modelDownPayment = nullptr;
  QGroupBox* m_secondGroup = nullptr;
  QCheckBox* m_secondPrint = nullptr;
  QSpinBox* m_copiesSecond = nullptr;
  QComboBox* m_secondKind = nullptr;
  QCheckBox* m_useDocumentModel2 = nullptr;
  QCheckBox* m_ttc2 = nullptr;
  QComboBox* m_modelSecond = nullptr;
  QComboBox* m_printerSecond = nullptr;
};

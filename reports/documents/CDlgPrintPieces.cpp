#include "reports/documents/CDlgPrintPieces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/qt/QtText.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

template <class T>
T* Numbered(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

QSpinBox* CopiesEdit(QWidget* parent, int id) {
  auto* edit = Numbered(new QSpinBox(parent), id);
  // The range check is ours: the edit takes what is typed, the options
  // refuse what lies outside 0..99.
  edit->setRange(0, 999);
  return edit;
}

bool SocieteFlag(int offset) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s && s[offset] != 0;
}

bool IsSalesKind(int type) { return type >= TypePiece::kDevis && type <= TypePiece::kFacture; }

}  // namespace

CDlgPrintPieces::CDlgPrintPieces(SPrintPiece* settings, GDocument* source, unsigned templateId, QWidget* parent)
    : CDlgPrintDefault(CPiece::kTableId, settings, templateId ? templateId : unsigned(IDD), parent),
      m_settings(settings),
      m_source(source) {
  setWindowTitle(LoadText(4791));
  QVBoxLayout* layout = GetLayout();
  auto* row = new QHBoxLayout;
  auto* copiesLabel = new QLabel(QStringLiteral("Nombre d'e&xemplaires :"), this);
  row->addWidget(copiesLabel);
  row->addWidget(m_copies = CopiesEdit(this, IDC_COPIES));
  copiesLabel->setBuddy(m_copies);
  layout->insertLayout(0, row);
  layout->insertWidget(1, m_useDocumentModel = Numbered(new QCheckBox(QStringLiteral("Utiliser le modèle par défaut"), this),
                                                        IDC_USE_DOCUMENT_MODEL));
  layout->insertWidget(2, m_ttc = Numbered(new QCheckBox(QStringLiteral("&Modèles TTC :"), this), IDC_TTC));
  layout->insertWidget(3, m_printAtValidation = Numbered(new QCheckBox(QStringLiteral("Impression à la &validation"), this),
                                                         IDC_PRINT_AT_VALIDATION));

  m_downPaymentGroup = Numbered(new QGroupBox(this), 25924);
  auto* down = new QVBoxLayout(m_downPaymentGroup);
  down->addWidget(m_includeDownPayment = Numbered(new QCheckBox(QStringLiteral("&Inclure les Factures d'Acomptes"),
                                                                m_downPaymentGroup), IDC_INCLUDE_DOWN_PAYMENT));
  down->addWidget(m_copiesDownPayment = CopiesEdit(m_downPaymentGroup, IDC_COPIES_DOWN_PAYMENT));
  down->addWidget(m_modelDownPayment = Numbered(new QComboBox(m_downPaymentGroup), IDC_MODEL_DOWN_PAYMENT));
  layout->insertWidget(4, m_downPaymentGroup);

  m_secondGroup = Numbered(new QGroupBox(this), 25922);
  auto* second = new QVBoxLayout(m_secondGroup);
  second->addWidget(m_secondPrint = Numbered(new QCheckBox(QStringLiteral("&Imprimer avec un autre modèle"), m_secondGroup),
                                             IDC_SECOND_PRINT));
  second->addWidget(m_copiesSecond = CopiesEdit(m_secondGroup, IDC_COPIES_SECOND));
  second->addWidget(new QLabel(QStringLiteral("Choix du Type de pièce :"), m_secondGroup));
  second->addWidget(m_secondKind = Numbered(new QComboBox(m_secondGroup), IDC_SECOND_KIND));
  second->addWidget(m_useDocumentModel2 = Numbered(new QCheckBox(QStringLiteral("Utiliser le modèle par défaut"), m_secondGroup),
                                                   IDC_USE_DOCUMENT_MODEL_2));
  second->addWidget(m_ttc2 = Numbered(new QCheckBox(QStringLiteral("&Modèles TTC :"), m_secondGroup), IDC_TTC_2));
  second->addWidget(m_modelSecond = Numbered(new QComboBox(m_secondGroup), IDC_MODEL_SECOND));
  second->addWidget(new QLabel(QStringLiteral("Choix de l'imprimante :"), m_secondGroup));
  second->addWidget(m_printerSecond = Numbered(new QComboBox(m_secondGroup), IDC_PRINTER_SECOND));
  layout->insertWidget(5, m_secondGroup);

  connect(m_secondPrint, &QCheckBox::clicked, this, [this] { OnSecondPrint(); });
  connect(m_includeDownPayment, &QCheckBox::clicked, this, [this](bool on) {
    m_settings->m_downPayment.on = on;
    m_modelDownPayment->setEnabled(on);
  });
  connect(m_useDocumentModel, &QCheckBox::clicked, this, [this](bool on) {
    m_settings->m_options.useDocumentModel = on;
    EnableModelControls();
  });
  connect(m_useDocumentModel2, &QCheckBox::clicked, this, [this](bool on) {
    m_settings->m_options.useDocumentModel2 = on;
    EnableModelControls();
  });
  connect(m_ttc, &QCheckBox::clicked, this, [this] { OnTtc(); });
  connect(m_ttc2, &QCheckBox::clicked, this, [this] { FillSecondModels(); });
  connect(m_secondKind, &QComboBox::activated, this, [this] { FillSecondModels(); });
}

bool CDlgPrintPieces::OnInitDialog() {
  CDlgPrintDefault::OnInitDialog();
  m_caption = FromQString(windowTitle());
  SPrintPiece& s = *m_settings;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    const Chaine currency(reinterpret_cast<const char*>(societe + dict::Societe::LibelleDevise.offset),
                          dict::Societe::LibelleDevise.width, true);
    if (QCheckBox* euro = findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(IDC_EURO)); euro && !currency.IsEmpty())
      euro->setText(ToQString(currency));
  }
  if (s.m_nbCopies == 0) s.m_nbCopies = static_cast<uint16_t>(ReportKey(s.GetModelFamily())["Nombre Exemplaires"].Get(1u));
  s.m_nbCopies2 = s.m_nbCopiesAcompte = s.m_nbCopies;
  m_copies->setValue(s.m_nbCopies);

  // The document the dialog is about: the editor's, else the first selected.
  std::vector<uint8_t> header = s.m_header;
  CPiece pieces;
  if (!m_source && !s.Selection().empty()) {
    header.clear();
    if (pieces.RePosPiece(s.Selection().front())) {
      const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
      header.assign(r, r + CPiece::kTailleRecord);
    }
  }
  const bool single = m_source || s.Selection().size() <= 1;
  m_secondGroup->hide();
  m_downPaymentGroup->hide();
  m_printAtValidation->hide();
  if (!header.empty()) {
    m_mainType = header[CPiece::kTypePiece];
    const bool ttc = header[CPiece::kSaisieTTC] != 0;
    const bool salesDefault = SocieteFlag(dict::Societe::ModelesTTCVentes.offset);
    const bool purchaseDefault = SocieteFlag(dict::Societe::ModelesTTCAchats.offset);
    m_key = s.GetModelFamily();
    const ERegKey key = ReportKey(m_key);
    if (m_source && key["Print BL"].Exist()) {
      const bool printBL = key["Print BL"].Get(0u) != 0;
      key["Print Piece 2"].Set(printBL ? 1u : 0u);
      if (printBL) key["Type Piece 2"].Set(uint32_t(TypePiece::kBonLivraison));
      key["Print BL"].Delete();
    }
    s.m_second.on = key["Print Piece 2"].Get(0u) != 0;
    m_printAtValidation->setChecked(key["Print Fact"].Get(0u) != 0);
    m_ttc->setChecked(single ? ttc : (IsSalesKind(m_mainType) ? salesDefault : purchaseDefault));
    if (IsSalesKind(m_mainType)) {
      m_secondGroup->show();
      m_printAtValidation->show();
      m_secondPrint->setChecked(s.m_second.on);
      m_ttc2->setChecked(single ? ttc : salesDefault);
      FillSecondKinds();
      FillPrinters();
      m_secondKind->setEnabled(m_mainType == TypePiece::kFacture);
      m_secondActive = true;
    }
    const double downPayments = RecordGet<double>(header.data(), dict::Piece::TotalHTAcomptes.offset);
    if (m_mainType > TypePiece::kFactureAcompte && m_mainType != TypePiece::kTicketCaisse &&
        (!single || downPayments != 0)) {
      s.m_downPayment.on = key["Print FA"].Get(0u) != 0;
      m_includeDownPayment->setChecked(s.m_downPayment.on);
      m_modelDownPayment->setEnabled(s.m_downPayment.on);
      m_downPaymentGroup->show();
      FillDownPaymentModels();
      m_downPaymentActive = true;
    }
  }
  m_useDocumentModel->setChecked(s.m_options.useDocumentModel);
  m_useDocumentModel2->setChecked(s.m_options.useDocumentModel2);
  if (!SocieteFlag(dict::Societe::ModelesParClient.offset) || !IsSalesKind(m_mainType)) {
    m_useDocumentModel->hide();
    m_useDocumentModel2->hide();
    s.m_options.useDocumentModel = s.m_options.useDocumentModel2 = 0;
  }
  EnableModelControls();
  return true;
}

void CDlgPrintPieces::EnableModelControls() {
  const SPrintPiece& s = *m_settings;
  const bool perCustomer = SocieteFlag(dict::Societe::ModelesParClient.offset);
  const bool mainFixed = s.m_options.useDocumentModel && perCustomer && IsSalesKind(m_mainType);
  GetModelCombo()->setEnabled(!mainFixed);
  m_ttc->setEnabled(!mainFixed);
  if (auto* designer = findChild<QWidget*>(QStringLiteral("ctl%1").arg(ID_EDIT_MODEL))) designer->setEnabled(!mainFixed);
  const int secondType = m_secondKind->currentData().toInt();
  const bool secondFixed = s.m_options.useDocumentModel2 && perCustomer && IsSalesKind(secondType);
  for (QWidget* w : std::initializer_list<QWidget*>{m_copiesSecond, m_printerSecond, m_useDocumentModel2})
    w->setEnabled(s.m_second.on);
  m_modelSecond->setEnabled(s.m_second.on && !secondFixed);
  m_ttc2->setEnabled(s.m_second.on && !secondFixed);
  m_secondKind->setEnabled(s.m_second.on && m_mainType == TypePiece::kFacture);
}

void CDlgPrintPieces::OnSecondPrint() {
  m_settings->m_second.on = m_secondPrint->isChecked();
  EnableModelControls();
}

void CDlgPrintPieces::OnTtc() {
  const bool ttc = m_ttc->isChecked();
  DocumentModelName(m_mainType, ttc, *m_settings, nullptr, false);
  FillModelCombo();
}

void CDlgPrintPieces::FillSecondKinds() {
  const uint32_t saved = ReportKey(m_key)["Type Piece 2"].Get(uint32_t(m_mainType));
  m_secondKind->clear();
  for (int type = TypePiece::kDevis; type <= TypePiece::kFacture; ++type)
    m_secondKind->addItem(ToQString(TypePiece::GetNom(static_cast<uint8_t>(type))), type);
  m_secondKind->setCurrentIndex(m_secondKind->findData(int(saved)));
  FillSecondModels();
}

void CDlgPrintPieces::FillSecondModels() {
  SPrintPiece::OtherModel& second = m_settings->m_second;
  second.type = m_secondKind->currentData().toInt();
  SPrintBase target;
  DocumentModelName(second.type ? second.type : m_mainType, m_ttc2->isChecked(), target, nullptr, false);
  second.family = target.GetModelFamily();
  ObjLib* library = GetModelLibrary();
  if (library) library->Refresh();
  const Chaine saved = ReportKey(m_key)[second.family].Get(target.GetModelName());
  const int at = FillModelList(m_modelSecond, second.family, saved);
  if (m_modelSecond->count() == 0) return;
  m_modelSecond->setCurrentIndex(at >= 0 ? at : 0);
  second.name = FromQString(m_modelSecond->currentText());
  second.path = library ? library->GetPath(second.family, second.name) : Chaine();
  m_settings->m_nbCopies2 = static_cast<uint16_t>(ReportKey(second.family)["Nombre Exemplaires"].Get(1u));
  m_copiesSecond->setValue(m_settings->m_nbCopies2);
}

void CDlgPrintPieces::FillPrinters() {
  const int type = m_settings->m_second.type ? m_settings->m_second.type : m_mainType;
  const uint32_t saved = ReportKey(m_key)["Imprimante Piece2"].Get(uint32_t(DocumentPrinter(type)));
  m_printerSecond->clear();
  for (int id : ZelkPrn::GetPrintersID())
    if (EPrinter* printer = ZelkPrn::GetEPrinter(id)) m_printerSecond->addItem(ToQString(printer->GetDisplayName()), id);
  m_printerSecond->setCurrentIndex(m_printerSecond->findData(int(saved)));
}

void CDlgPrintPieces::FillDownPaymentModels() {
  SPrintPiece::OtherModel& down = m_settings->m_downPayment;
  SPrintBase target;
  DocumentModelName(TypePiece::kFactureAcompte, true, target, nullptr, false);
  down.family = target.GetModelFamily();
  down.name = target.GetModelName();
  ObjLib* library = GetModelLibrary();
  if (library) library->Refresh();
  down.path = library ? library->GetPath(down.family, down.name) : Chaine();
  m_settings->m_nbCopiesAcompte = static_cast<uint16_t>(ReportKey(down.family)["Nombre Exemplaires"].Get(1u));
  m_copiesDownPayment->setValue(m_settings->m_nbCopiesAcompte);
  const int at = FillModelList(m_modelDownPayment, down.family, down.name);
  if (m_modelDownPayment->count()) m_modelDownPayment->setCurrentIndex(at >= 0 ? at : 0);
}

bool CDlgPrintPieces::CheckCopies() {
  for (QSpinBox* edit : {m_copies, m_copiesSecond, m_copiesDownPayment}) {
    // No copies prints nothing: refused like any count outside the range.
    if (edit->isVisibleTo(this) && (edit->value() < 1 || edit->value() > kMaxCopies)) {
      Chaine text;
      text.LoadString(kStringCopiesRange);
      EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
      edit->setFocus();
      return false;
    }
  }
  return true;
}

bool CDlgPrintPieces::ApplyOptions() {
  SPrintPiece& s = *m_settings;
  s.m_nbCopies = static_cast<uint16_t>(m_copies->value());
  s.m_nbCopies2 = static_cast<uint16_t>(m_copiesSecond->value());
  s.m_nbCopiesAcompte = static_cast<uint16_t>(m_copiesDownPayment->value());
  ObjLib* library = GetModelLibrary();
  if (!m_key.IsEmpty()) {
    const ERegKey key = ReportKey(m_key);
    key["Print Piece 2"].Set(s.m_second.on ? 1u : 0u);
    key["Print FA"].Set(s.m_downPayment.on ? 1u : 0u);
    if (m_printAtValidation->isVisibleTo(this)) key["Print Fact"].Set(m_printAtValidation->isChecked() ? 1u : 0u);
    key["Nombre Exemplaires"].Set(uint32_t(s.m_nbCopies));
  }
  if (m_modelSecond->count()) s.m_second.name = FromQString(m_modelSecond->currentText());
  if (m_modelDownPayment->count()) s.m_downPayment.name = FromQString(m_modelDownPayment->currentText());
  if (library) {
    s.m_second.path = library->GetPath(s.m_second.family, s.m_second.name);
    s.m_downPayment.path = library->GetPath(s.m_downPayment.family, s.m_downPayment.name);
  }
  if (m_secondActive) {
    s.m_second.type = m_secondKind->currentData().toInt();
    s.m_second.printer = m_printerSecond->currentData().toInt();
    const ERegKey key = ReportKey(m_key);
    key["Imprimante Piece2"].Set(uint32_t(s.m_second.printer));
    key["Type Piece 2"].Set(uint32_t(s.m_second.type));
    ReportKey(s.m_second.family)["Nombre Exemplaires"].Set(uint32_t(s.m_nbCopies2));
    key[s.m_second.family].Set(s.m_second.name);
  } else if (m_downPaymentActive) {
    const ERegKey key = ReportKey(s.m_downPayment.family);
    key["Modele"].Set(s.m_downPayment.name);
    key["Nombre Exemplaires"].Set(uint32_t(s.m_nbCopiesAcompte));
  }
  return CDlgPrintDefault::ApplyOptions();
}

void CDlgPrintPieces::OnPrint() {
  if (CheckCopies()) CDlgPrintDefault::OnPrint();
}

void CDlgPrintPieces::OnPreview() {
  if (CheckCopies()) CDlgPrintDefault::OnPreview();
}

void CDlgPrintPieces::OnPdf() {
  if (CheckCopies()) CDlgPrintDefault::OnPdf();
}

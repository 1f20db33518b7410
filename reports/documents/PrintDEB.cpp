#include "reports/documents/PrintDEB.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/documents/DocumentsText.h"
#include "reports/framework/COptionDEB.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

// The document print's refusal of a count of copies outside 1 to 99.
constexpr unsigned kStringCopiesRange = 47911;

void InscrireDEB(EDataTable& table, SPrintOption& provider) {
  if (table.GetRubric()) AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), provider.GetEngineParams());
}

// Plays the detail section once per line of `lines` (its range set): 1
// when there was none or every play went through.
int PlayLignesDEB(TReportTralon& report, CLDEB& lines) {
  int result = 1;
  bool any = false;
  for (long l = lines.GetFirst(0); l >= 0; l = lines.GetNext()) {
    any = true;
    result = report.StartAndPlay(deb_print::sectionDetail);
    if (!result) break;
  }
  if (any && result) report.End();
  return result;
}

}  // namespace

SPrintDEB::SPrintDEB() { m_tableId = CEDEB::kTableId; }

SPrintDEB::~SPrintDEB() = default;

Chaine FamilleDEB(const uint8_t* header) {
  return Chaine(header[CEDEB::kDetaillee] == 0 ? deb_print::kFamilleSimplifiee : deb_print::kFamilleDetaillee);
}

int PrepareAllDEB(SReport* handle) {
  auto& provider = *static_cast<SPreparePrintAllDEB*>(handle->pProvider);
  TReportTralon report(handle);
  report.SetProgressText(TexteDocuments(deb_print::kStringFiltre));
  CPrintEDEB& headers = provider.Headers();
  if (!headers.GetExclusiveCursor(false)) return 0;
  headers.SetKeyRange(CEDEB::kCleDate, &provider.m_dateDebut, sizeof provider.m_dateDebut, &provider.m_dateFin,
                      sizeof provider.m_dateFin);
  headers.SetFilter(&provider.m_flux, 0);
  const int answer = provider.m_reponse;
  for (long pos = headers.GetFirst(CEDEB::kCleDate); pos >= 0 && !report.IsCanceled(); pos = headers.GetNext()) {
    const auto* h = static_cast<const uint8_t*>(headers.GetBuffer());
    const bool simplifiee = h[CEDEB::kDetaillee] == 0;
    provider.SetModelFamily(simplifiee ? provider.m_familleSimplifie : provider.m_familleDetaille);
    provider.SetModelName(simplifiee ? provider.m_modeleSimplifie : provider.m_modeleDetaille);
    provider.SetModelPath(simplifiee ? provider.m_cheminSimplifie : provider.m_cheminDetaille);
    auto* run = new SPrintAllDEB;
    if (answer == ID_REPORT_PDF) {
      run->SetOutputKind(SPrintBase::kOutputPdf);
      run->SetPrinterId(SPrintOption::kPrinterPdf);
      run->SetPrefOutputPathName(provider.GetPrefOutputPathName());
    }
    run->m_dateDebut = provider.m_dateDebut;
    run->m_dateFin = provider.m_dateFin;
    run->m_flux = provider.m_flux;
    run->SetDocumentTitle(provider.GetDocumentTitle());
    run->SetModelFamily(provider.GetModelFamily());
    run->SetModelName(provider.GetModelName());
    run->SetModelPath(provider.GetModelPath());
    run->m_position = pos;
    if (report.IsCanceled()) {
      delete run;
      break;
    }
    PrintReport(provider.GetDocumentTitle(), &PlayAllDEB, run, provider.GetComposite(), answer);
    EDate date;
    std::memcpy(&date, h + CEDEB::kDate, sizeof date);
    int16_t niveau = 0;
    std::memcpy(&niveau, h + CEDEB::kNiveau, sizeof niveau);
    Chaine progress;
    progress.Format("D.E.B du %s - %s %s Niveau d'obligation : %d", date.DateToString(EDate::formatLong).GetString(),
                    h[CEDEB::kFlux] == SPrintAllDEB::kFlowDispatches ? "Expédition" : "Introduction",
                    simplifiee ? "Simplifiée" : "Détaillée", niveau);
    report.SetProgressText(progress);
  }
  headers.SetFilter(nullptr, 0);
  headers.GetExclusiveCursor(true);
  return 0;
}

int PlayAllDEB(SReport* handle) {
  auto& provider = *static_cast<SPrintAllDEB*>(handle->pProvider);
  TReportTralon report(handle);
  CEDEB header;
  CLDEB lines;
  provider.AddInfosRubrics();
  InscrireDEB(header, provider);
  InscrireDEB(lines, provider);
  if (provider.m_position < 0 || header.RePos(provider.m_position) < 0) return 1;
  lines.SetRangeDeclaration(header.GetBuffer());
  return PlayLignesDEB(report, lines);
}

int PlayCurrentDEB(SReport* handle) {
  auto& provider = *static_cast<SPrintDEB*>(handle->pProvider);
  TReportTralon report(handle);
  provider.AddInfosRubrics();
  InscrireDEB(provider.Header(), provider);
  InscrireDEB(provider.Lines(), provider);
  provider.Header().CalcExtensions();
  return PlayLignesDEB(report, provider.Lines());
}

namespace {
// The title, model, copies and lines of the provider of the header read.
SPrintDEB* PreparerPrintDEB(std::unique_ptr<SPrintDEB> provider) {
  const auto* h = static_cast<const uint8_t*>(provider->Header().GetBuffer());
  provider->SetDocumentTitle(TexteDocuments(deb_print::kStringTitle));
  provider->SetModelFamily(FamilleDEB(h));
  provider->SetModelName(ReportKey(provider->GetModelFamily())["Modele"].Get(Chaine()));
  ObjLib* library = GetModelLibrary();
  provider->SetModelPath(library ? library->GetPath(provider->GetModelFamily(), provider->GetModelName()) : Chaine());
  provider->SetCopies(1);
  provider->Lines().SetRangeDeclaration(h);
  return provider.release();
}
}  // namespace

SPrintDEB* NewPrintDEB(long position) {
  auto provider = std::make_unique<SPrintDEB>();
  if (position < 0 || provider->Header().RePos(position) < 0) return nullptr;
  return PreparerPrintDEB(std::move(provider));
}

SPrintDEB* NewPrintDEB(const uint8_t* header) {
  if (!header) return nullptr;
  auto provider = std::make_unique<SPrintDEB>();
  provider->Header().InitBuffer();
  std::memcpy(provider->Header().GetBuffer(), header, static_cast<size_t>(dict::EDEB::kSize));
  return PreparerPrintDEB(std::move(provider));
}

CPrintDEB::CPrintDEB(SPreparePrintAllDEB* provider, QWidget* parent)
    : CPrintDlg(CEDEB::kTableId, provider, 0, parent), m_provider(provider) {
  m_page = new COptionDEB;
  m_page->SetProvider(provider);
  AddOptionPage(m_page);
  setWindowTitle(ToQString(TexteDocuments(deb_print::kStringTitle)));
}

bool CPrintDEB::OnInitDialog() {
  m_page->SetPeriode(&m_provider->m_dateDebut, &m_provider->m_dateFin, GetReportName());
  return CPrintDlg::OnInitDialog();
}

bool CPrintDEB::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  SPreparePrintAllDEB& p = *m_provider;
  ObjLib* library = GetModelLibrary();
  struct Famille {
    QComboBox* combo;
    Chaine& family;
    Chaine& model;
    Chaine& path;
  };
  for (const Famille& f : {Famille{m_page->GetDetailedCombo(), p.m_familleDetaille, p.m_modeleDetaille, p.m_cheminDetaille},
                           Famille{m_page->GetSimplifiedCombo(), p.m_familleSimplifie, p.m_modeleSimplifie,
                                   p.m_cheminSimplifie}}) {
    f.model = FromQString(f.combo->currentText());
    f.path = library ? library->GetPath(f.family, f.model) : Chaine();
    ReportKey(f.family)["Modele"].Set(f.model);
  }
  return true;
}

void CPrintDEB::EditModel() { OnModelButton(); }

void CPrintDEB::OnModelButton() {
  if (!EWistral::HasRight(deb_print::kRightModel)) return;
  const int answer = EAppServices::ShowTaskMessage(this, TexteDocuments(deb_print::kStringModelQuestion),
                                                   EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo |
                                                       EAppServices::kTaskButtonCancel,
                                                   Chaine(), EAppServices::kTaskIconInformation, 0);
  constexpr int kYes = 6, kNo = 7;
  const bool detailed = answer == kYes;
  if (!detailed && answer != kNo) return;
  QComboBox* combo = detailed ? m_page->GetDetailedCombo() : m_page->GetSimplifiedCombo();
  if (combo->currentIndex() < 0) return;
  Chaine& model = detailed ? m_provider->m_modeleDetaille : m_provider->m_modeleSimplifie;
  model = FromQString(combo->currentText());
  RunModelDesigner(detailed ? m_provider->m_familleDetaille : m_provider->m_familleSimplifie, model);
}

CPrintDEBDlg::CPrintDEBDlg(SPrintDEB* provider, QWidget* parent)
    : CDlgPrintDefault(CEDEB::kTableId, provider, IDD, parent), m_provider(provider) {
  setWindowTitle(QStringLiteral("Impression de la déclaration d'échanges de biens"));
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Nombre d'exemplaires :"), this);
  m_copies = new QSpinBox(this);
  m_copies->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_COPIES)));
  m_copies->setRange(0, kMaxCopies);
  m_copies->setValue(provider->m_copies);
  label->setBuddy(m_copies);
  row->addWidget(label);
  row->addWidget(m_copies);
  row->addStretch(1);
  GetLayout()->insertLayout(0, row);
  // Each change is the provider's at once.
  connect(m_copies, &QSpinBox::valueChanged, this, [this](int copies) {
    m_provider->m_copies = static_cast<int16_t>(copies);
  });
}

bool CPrintDEBDlg::ApplyOptions() {
  if (m_copies->value() < 1 || m_copies->value() > kMaxCopies) {
    EAppServices::ShowTaskMessage(this, TexteDocuments(kStringCopiesRange), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    m_copies->setFocus();
    return false;
  }
  return CDlgPrintDefault::ApplyOptions();
}

bool PrintCurrentDEB(long position, QWidget* parent) { return PrintDEB(NewPrintDEB(position), parent); }

bool PrintDEB(SPrintDEB* provider, QWidget* parent) {
  if (!provider) return false;
  int answer = 0;
  {
    CPrintDEBDlg dialog(provider, parent);
    dialog.exec();
    answer = dialog.GetOutputCommand();
  }
  provider->SetCopies(provider->m_copies);
  if (!PrepareTempOutput(*provider, answer, provider->GetDocumentTitle())) {
    delete provider;
    return false;
  }
  return PrintReport(provider->GetDocumentTitle(), &PlayCurrentDEB, provider, nullptr, answer) != 0;
}

bool StartPrintAllDEB(SPreparePrintAllDEB* provider, int answer) {
  switch (answer) {
    case ID_REPORT_EXPORT:
      provider->SetOutputKind(SPrintBase::kOutputExport);
      break;
    case ID_REPORT_PDF:
      if (!PrepareTempOutput(*provider, answer, provider->GetDocumentTitle())) {
        delete provider;
        return false;
      }
      break;
    case ID_REPORT_PRINT:
    case ID_REPORT_PREVIEW:
      break;
    default:
      delete provider;
      return false;
  }
  provider->m_reponse = answer;
  // The batch plays nothing itself: its declarations' runs do.
  provider->m_selectionRun = true;
  provider->m_outputCommand = answer;
  provider->SetModelPath(provider->m_cheminSimplifie);
  CompositeDoc* composite = provider->StartComposite(provider->GetDocumentTitle());
  if (!composite) {
    delete provider;
    return false;
  }
  PrintReport(provider->GetDocumentTitle(), &PrepareAllDEB, provider, composite, answer);
  return true;
}

void RunPrintAllDEB(QWidget* parent) {
  auto* provider = new SPreparePrintAllDEB;
  provider->m_flux = SPrintAllDEB::kFlowDispatches;
  provider->m_familleDetaille = deb_print::kFamilleDetaillee;
  provider->m_familleSimplifie = deb_print::kFamilleSimplifiee;
  provider->SetDocumentTitle(TexteDocuments(deb_print::kStringTitle));
  provider->SetModelFamily(deb_print::kFamilleSimplifiee);
  int answer = 0;
  {
    CPrintDEB dialog(provider, parent);
    dialog.exec();
    answer = dialog.GetOutputCommand();
  }
  StartPrintAllDEB(provider, answer);
}

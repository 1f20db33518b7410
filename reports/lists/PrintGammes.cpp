// The variant axes list: the values of each axis ticked (of those the
// company offers), one axis a page, each value handed to the model in
// the options record.
#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

#include "business/catalogue/CGamme.h"
#include "dict/Gamme1.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"

namespace {

// The options record: per axis its code and designation bounds, then the
// row the model prints (axis name, value code, value designation); the
// three print flags follow it in the provider's criteria.
enum { kGaCodeWidth = 10, kGaDesignWidth = 33, kGaAxisSize = 2 * kGaCodeWidth + 2 * kGaDesignWidth };
enum { kGaName = 3 * kGaAxisSize, kGaCode = kGaName + 33, kGaDesign = kGaCode + kGaCodeWidth };
enum { kGaOptionsSize = kGaDesign + kGaDesignWidth, kGaFlags = kGaOptionsSize, kGaCriteriaSize = kGaFlags + 3 };
constexpr uint32_t kGaTables[3] = {CGamme1::kTableId, CGamme2::kTableId, CGamme3::kTableId};

// An axis table keeping the values whose code lies within its axis'
// bounds, without case.
class GaAxisTable : public EDataTable {
 public:
  explicit GaAxisTable(int axis) : EDataTable(static_cast<int>(kGaTables[axis]), nullptr), m_axis(axis) {}
  bool IsInFilter() override {
    const auto* p = static_cast<const SPrintList*>(GetFilter());
    if (!p) return true;
    const uint8_t* c = p->CriteriaData() + m_axis * kGaAxisSize;
    return ListTextWithin(static_cast<const uint8_t*>(GetBuffer()) + CGamme1::kCode, CGamme1::kCodeSize, c,
                          c + kGaCodeWidth, kGaCodeWidth, true);
  }

 private:
  int m_axis;
};

// The general page: the model, the key, and a box per axis the company
// offers, kept as "PrintGamme1" to "PrintGamme3" under the report's key.
class COptionFicheGammes : public COptionDefault {
 public:
  enum { IDD = 4734, IDC_GAMME1 = 27547 };
  COptionFicheGammes()
      : COptionDefault(IDD, ToQString(Chaine("Général")), CPrintDefaultPage::hasFixedSort | CPrintDefaultPage::hasModel) {
    auto* group = new QGroupBox(ToQString(Chaine("&Choix des Gammes à imprimer")), this);
    auto* column = new QVBoxLayout(group);
    for (int axis = 0; axis < 3; ++axis) {
      m_boxes[axis] = new QCheckBox(QStringLiteral("Gamme%1").arg(axis + 1), group);
      m_boxes[axis]->setObjectName(QStringLiteral("ctl%1").arg(IDC_GAMME1 + axis));
      // As wide as its caption: a click beside it does nothing.
      column->addWidget(m_boxes[axis], 0, Qt::AlignLeft);
    }
    GetLayout()->addWidget(group);
  }
  void OnInitDialog() override {
    if (IsInitialised()) return;
    COptionDefault::OnInitDialog();
    const int axes = AxesInUse();
    const Chaine key = CPrintDlg::CaptionOf(GetDialog());
    for (int axis = 0; axis < 3; ++axis) {
      const QString header = TableHeader(kGaTables[axis]);
      if (!header.isEmpty()) m_boxes[axis]->setText(header);
      m_boxes[axis]->setVisible(axis < std::max(axes, 1));
      m_boxes[axis]->setChecked(!key.IsEmpty() && ReportKey(key)[ValueName(axis)].Get(0u) != 0);
    }
  }
  int OnApplyPrintOptions() override {
    const int result = COptionDefault::OnApplyPrintOptions();
    const Chaine key = CPrintDlg::CaptionOf(GetDialog());
    if (!key.IsEmpty()) {
      ERegKey reg = ReportKey(key);
      for (int axis = 0; axis < 3; ++axis)
        reg[ValueName(axis)].Set(static_cast<uint32_t>(m_boxes[axis]->isChecked() ? 1 : 0));
    }
    return result;
  }
  bool Ticked(int axis) const { return m_boxes[axis]->isChecked(); }

 private:
  static Chaine ValueName(int axis) { return Chaine(("PrintGamme" + std::to_string(axis + 1)).c_str()); }
  QCheckBox* m_boxes[3] = {};
};

// The flags of the axes ticked among those the company offers (the
// first always); the code bounds of those axes once the codes page has
// been shown.
void GaReadPages(SPrintList& p, CPrintListDlg& dialog) {
  const int axes = AxesInUse();
  uint8_t* c = p.Criteria().data();
  const auto* general = dynamic_cast<const COptionFicheGammes*>(dialog.GetGeneralPage());
  for (int axis = 0; axis < 3; ++axis)
    c[kGaFlags + axis] = general && (axis == 0 || axis < axes) && general->Ticked(axis) ? 1 : 0;
  const auto* codes = dynamic_cast<const COptionGammes*>(dialog.GetCriteriaPage());
  if (!codes || !codes->IsShown()) return;
  for (int axis = 0; axis < 3 && axis < codes->GetRangeCount() && (axis == 0 || axis < axes); ++axis) {
    p.SetBound(axis * kGaAxisSize, kGaCodeWidth, COptionRanges::GetBound(codes->GetFrom(axis)));
    p.SetBound(axis * kGaAxisSize + kGaCodeWidth, kGaCodeWidth, COptionRanges::GetBound(codes->GetTo(axis)));
  }
}

// The key chosen, never a range.
void GaKeyRange(SPrintList& p, CPrintDefaultPage&) {
  const int key = p.KeyRange().key;
  p.KeyRange() = sKeyRange();
  p.KeyRange().key = key;
  p.m_bounded = 0;
}

void GaPut(uint8_t* to, int width, const uint8_t* from, int fromWidth) {
  std::memset(to, 0, width);
  std::memcpy(to, from, strnlen(reinterpret_cast<const char*>(from), std::min(width - 1, fromWidth)));
}

int PrintGammesCallback(SReport* handle) {
  auto* p = static_cast<SPrintList*>(handle->pProvider);
  TReportTralon report(handle);
  const uint8_t* options = p->CriteriaData();
  p->AddOptionsRubric(options, kGaOptionsSize);
  p->AddInfosRubrics();
  // The row goes into the options buffer the report reads.
  uint8_t unregistered[kGaOptionsSize] = {};
  auto* row = p->GetOptionsBuffer() ? static_cast<uint8_t*>(const_cast<void*>(p->GetOptionsBuffer())) : unregistered;
  GaAxisTable second(1), third(2);
  EDataTable* tables[3] = {&p->Table(), &second, &third};
  for (EDataTable* table : tables) {
    table->SetKeyRange(p->KeyRange().key, nullptr, 0, nullptr, 0);
    table->SetFilter(p, 0);
  }
  int last = -1;  // no play made
  bool chosen = false;
  for (int axis = 0; axis < 3; ++axis) {
    if (!options[kGaFlags + axis]) continue;
    if (chosen) report.StartPage();
    chosen = true;
    const Chaine name = FromQString(TableHeader(kGaTables[axis]));
    GaPut(row + kGaName, 33, reinterpret_cast<const uint8_t*>(name.GetString()), name.GetLength());
    last = report.StartAndPlay(1);
    EDataTable& values = *tables[axis];
    for (long position = values.GetFirst(); position >= 0 && last; position = values.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(values.GetBuffer());
      GaPut(row + kGaCode, kGaCodeWidth, r + CGamme1::kCode, CGamme1::kCodeSize);
      GaPut(row + kGaDesign, kGaDesignWidth, r + CGamme1::kLibelle, CGamme1::kLibelleSize);
      last = report.Play(0);
    }
    if (axis < 2) report.EndPage();
  }
  if (last == 0) return 1;
  if (!report.EnsureStarted()) return 1;
  return report.End() ? 0 : 1;
}

ListReportDesc MakeAxesList() {
  ListReportDesc s{CGamme1::kTableId, 20420, "Gammes!Liste", "Liste des gammes", true, COptionFicheGammes::IDD,
                   [] { return static_cast<CPrintDefaultPage*>(new COptionGammes); }, dict::Gamme1::Code,
                   dict::Gamme1::Libelle, 0, 0, false, false, false, nullptr,
                   [] { return std::unique_ptr<EDataTable>(new GaAxisTable(0)); }};
  s.criteriaSize = kGaCriteriaSize;
  s.browsePrint = false;
  s.makeGeneralPage = [](SPrintList&) -> CPrintDefaultPage* { return new COptionFicheGammes; };
  s.readPages = &GaReadPages;
  s.keyRange = &GaKeyRange;
  s.callback = &PrintGammesCallback;
  return s;
}
const ListReportDesc kAxes = MakeAxesList();

}  // namespace

const ListReportDesc& AxesList() { return kAxes; }
int AxesListFlagsOffset() { return kGaFlags; }

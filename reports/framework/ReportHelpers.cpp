#include "reports/framework/ReportHelpers.h"

#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EData.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/EQuilvex.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"
#include "ui/browse/GFilterListDlg.h"

QString LoadText(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

QString Text(const char* text) { return ToQString(Chaine(text)); }

EDate Today() {
  EDate today;
  today.Today();
  return today;
}

void PutTextKeyBounds(sKeyRange& range, int offset, int width, const Chaine& low, const Chaine& high) {
  std::memset(range.low + offset, 0, width);
  std::memcpy(range.low + offset, low.GetString(), std::min(low.GetLength(), width - 1));
  std::memset(range.high + offset, 0, width);
  const int length = std::min(high.GetLength(), width - 1);
  std::memcpy(range.high + offset, high.GetString(), length);
  for (int i = length; i < width - 1; ++i) range.high[offset + i] = 0xFF;
  range.lowLength = range.highLength = offset + width;
}

Chaine MonthlyModelKey(const Chaine& report, const EDate& start, const EDate& end, uint8_t* over12) {
  EDate last = start;
  last.SetNbMonths(11);
  const bool twelve = start.IsValid() && end.IsValid() && last.GetMonth() == end.GetMonth() &&
                      last.GetYear() == end.GetYear();
  if (over12) *over12 = twelve ? 1 : 0;
  return report + (twelve ? "!sur 12 Mois" : "!Périodique");
}

ObjLib* GetModelLibrary() {
  const auto& get = SPrintOption::GetServices().modelLibrary;
  return get ? get() : nullptr;
}

int FillModelList(QComboBox* combo, const Chaine& family, const Chaine& remembered) {
  combo->clear();
  ObjLib* library = GetModelLibrary();
  std::unique_ptr<std::vector<Chaine>> models = library ? library->GetListeModele(family) : nullptr;
  int position = -1;
  if (!models) return position;
  for (const Chaine& name : *models) {
    if (name == remembered) position = combo->count();
    const int data = (library->IsForPreview(family, name) ? 1 << 16 : 0) | (library->IsEtiquette(family, name) ? 1 : 0);
    combo->addItem(ToQString(name), data);
  }
  return position;
}

void RunModelDesigner(const Chaine& family, const Chaine& model) {
  ObjLib* library = GetModelLibrary();
  EQuilvex designer(Chaine("Korvane"));
  designer.SetFolder(library ? library->GetFolder() : Chaine(), -1);
  if (!model.IsEmpty()) {
    designer.SetFamille(family);
    designer.SetModele(model);
  }
  designer.Run();
}

QMenu* NewOutputMenu(QWidget* dialog, const std::function<bool(int)>& enabled, const std::function<bool()>& checked,
                     const std::function<void(int)>& run) {
  auto* menu = new QMenu(dialog);
  menu->setObjectName(QStringLiteral("menu%1").arg(int(CPrintDlg::kPopupMenu)));
  for (int id : {27251, 25161, int(CPrintDlg::ID_ADVANCED_EXPORT), int(CPrintDlg::ID_FILTERS), int(CPrintDlg::ID_EDIT_MODEL),
                 int(CPrintDlg::ID_SETUP_PRINTER), int(CPrintDlg::ID_SAVE_PARAMS), int(CPrintDlg::ID_RESET_PARAMS)}) {
    QAction* action = menu->addAction(LoadText(id));
    action->setData(id);
    action->setCheckable(id == CPrintDlg::ID_ADVANCED_EXPORT);
    QObject::connect(action, &QAction::triggered, dialog, [dialog, run, id] {
      QTimer::singleShot(0, dialog, [run, id] { run(id); });
    });
  }
  QObject::connect(menu, &QMenu::aboutToShow, dialog, [menu, enabled, checked] {
    for (QAction* action : menu->actions()) {
      action->setEnabled(enabled(action->data().toInt()));
      if (action->isCheckable()) action->setChecked(checked());
    }
  });
  return menu;
}

void FillFilterList(QComboBox* combo, const DRubricTable* table, CFilterTableStorage* storage) {
  const int previous = combo->currentIndex();
  combo->clear();
  combo->addItem(LoadText(4662), 0);
  if (table && storage) {
    int32_t id = 0;
    Chaine name;
    for (int i = 0; storage->EnumFilters(table->GetFileName(), i, id, name); ++i) combo->addItem(ToQString(name), id);
  }
  combo->setCurrentIndex(previous >= 0 && previous < combo->count() ? previous : 0);
}

void RunFilterList(const DRubricTable* table, CFilterTableStorage* storage, QWidget* parent) {
  if (!table || !storage) return;
  Chaine format;
  format.LoadString(4738);
  Chaine title;
  title.Format(format.GetString(), table->GetHeader().GetString());
  GFilterListDlg dialog(nullptr, table, storage, parent);
  dialog.setWindowTitle(ToQString(title));
  dialog.exec();
}

QString TableHeader(uint32_t table) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  const DDicoBase* item = handler ? handler->GetItem(table) : nullptr;
  if (!item) return QString();
  return ToQString(item->GetNativeHeader().IsEmpty() ? item->GetHeader() : item->GetNativeHeader());
}

int AxesInUse(int withoutCompany) {
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  return company ? RecordGet<int16_t>(company, CSociete::kNbGammes) : withoutCompany;
}

EIxIndex IndexOfKey(const DKey& key) {
  EIxIndex index(key.GetNumber(), {});
  for (int i = 0; i < key.GetNbSegments(); ++i) {
    const DKeySegment& segment = key.GetSegment(i);
    index.AddField(segment.variable ? segment.variable->GetAccelerator() : 0);
  }
  return index;
}

std::vector<EIxIndex> FileIndexes(EDataTable& table) {
  table.SyncBuiltKeys();
  std::vector<EIxIndex> indexes;
  for (int number : table.GetKeyNumbers())
    if (const DKey* key = table.GetKeyDesc(number)) {
      indexes.push_back(IndexOfKey(*key));
      indexes.back().SetKeyNumber(number);
    }
  return indexes;
}

int KeyOfOrder(EDataTable& table, const EIxIndex* order) {
  if (!order || order->Count() == 0) return -1;
  for (const EIxIndex& index : FileIndexes(table))
    if (index.IsStrongerThan(*order)) return index.KeyNumber();
  return -1;
}

void FirstFieldKeyRange(const EIxIndex* index, SPrintOption& p, EDataTable& table,
                        const std::vector<FieldKeyBounds>& bounds) {
  sKeyRange& range = p.KeyRange();
  p.m_bounded = 0;
  if (!index || index->Count() == 0) return;
  for (const FieldKeyBounds& b : bounds) {
    if (index->GetField(0) != b.field || (b.byFrom ? b.from[0] : b.to[0]) == 0) continue;
    const std::vector<uint8_t> from = CPrintDlg::MakeKeyBound(Chaine(b.from), b.variable, table.GetRubric(), false);
    const std::vector<uint8_t> to = CPrintDlg::MakeKeyBound(Chaine(b.to), b.variable, table.GetRubric(), true);
    if (from.empty() || to.empty()) return;
    if (table.InitSegment(0, &range, from.data(), 0) && table.InitSegment(0, &range, to.data(), 1)) p.m_bounded = 1;
  }
}

// "... porte sur un champ que le dossier n'a pas ..."
constexpr unsigned kStringUnknownCriteria = 64797;

bool CheckSavedCriteria(CPrintDlg& dialog) {
  for (int i = 0; i < dialog.GetPageCount(); ++i) {
    const CPrintDefaultPage* page = dialog.GetOptionPage(i);
    if (!page || !page->IsShown() || !page->RefusesItsCriteria()) continue;
    Chaine text;
    text.LoadString(kStringUnknownCriteria);
    EAppServices::ShowTaskMessage(&dialog, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  return true;
}

namespace {

// The ten VAT and second-tax rates of a document header.
void TauxDocument(const uint8_t* piece, double (&tva)[10], double (&tpf)[10]) {
  std::memcpy(tva, piece + CPiece::kTauxTVA, sizeof tva);
  std::memcpy(tpf, piece + CPiece::kTauxTPF, sizeof tpf);
}

}  // namespace

void CalcLigneDocument(CLigne& lines, const uint8_t* piece, bool companyCurrency) {
  double tva[10], tpf[10];
  TauxDocument(piece, tva, tpf);
  lines.SetEntete(piece);
  lines.GetCalcul().CalcLigneDevise(tva, tpf, RecordGet<double>(piece, CPiece::kTauxDevise), companyCurrency);
  lines.CalcExtensionsLigne();
}

void CalcLigneCompDocument(CLigneComp& components, const uint8_t* piece, bool companyCurrency) {
  double tva[10], tpf[10];
  TauxDocument(piece, tva, tpf);
  components.SetEntete(piece);
  components.CalcLigneCompDevise(tva, tpf, RecordGet<double>(piece, CPiece::kTauxDevise), companyCurrency);
  components.CalcExtensionsComp();
}

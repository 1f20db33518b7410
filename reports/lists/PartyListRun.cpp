#include "reports/lists/PartyListRun.h"

#include <QFile>
#include <algorithm>

#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"

PartyListAnnexes::PartyListAnnexes() {
  memos.SetReadLinks(false);
  images.SetReadLinks(false);
  contacts.SetReadLinks(false);
  addresses.SetReadLinks(false);
}

void RegisterListTable(EDataTable& table, SPrintOption& provider) {
  if (table.GetRubric()) AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), provider.GetEngineParams());
}

void PartyListAnnexes::Register(SPrintOption& provider) {
  RegisterListTable(memos, provider);
  RegisterListTable(images, provider);
  RegisterListTable(contacts, provider);
  RegisterListTable(addresses, provider);
}

void PartyListAnnexes::FindAnnexes(int memoKind, int imageKind, const char* code) {
  if (memos.Find(memoKind, code) < 0) memos.InitBuffer();
  pictureFile = Chaine();
  if (images.Find(imageKind, Chaine(code)) >= 0)
    pictureFile = images.GetFichier();
  else
    images.InitBuffer();
}

void PartyListAnnexes::DeletePicture() {
  if (!pictureFile.IsEmpty()) QFile::remove(ToQString(pictureFile));
  pictureFile = Chaine();
}

bool PlayListDependents(TReportTralon& report, EDataTable& table, int before, int each, int after) {
  bool any = false;
  for (long p = table.GetFirst(); p >= 0; p = table.GetNext()) {
    if (!any && !report.StartAndPlay(before)) return false;
    any = true;
    if (!report.StartAndPlay(each)) return false;
  }
  return !any || report.StartAndPlay(after) != 0;
}

void SetListOrder(SPrintOption& p, EDataTable& table, const EIxIndex* order) {
  p.KeyRange() = sKeyRange{};
  p.m_bounded = 0;
  p.KeyRange().key = std::max(KeyOfOrder(table, order), 0);
  if (order && order->Count() > 0) p.m_sortFieldId = static_cast<int>(order->GetField(0));
}

int32_t ApplyListCopies(SPrintOption& p, const COptionEtiquettes* labelPage) {
  p.SetCopies(1);
  if (!labelPage) return 1;
  p.SetPrinterId(SPrintOption::kPrinterLabels);
  return std::clamp<int32_t>(labelPage->NbExemplaires, kListMinCopies, kListMaxCopies);
}

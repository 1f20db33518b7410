// The dashboard page generated from a template of any bytes over a small
// dossier (three customers with sales of the last months, an article, an
// invoice and a ticket of the day): the generation ends, and what it
// writes stays within its bounds.
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/NativePath.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/Client.h"
#include "dict/StatCli.h"
#include "reports/dashboard/DashboardPage.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

const EDate kToday(2026, 3, 16);

void Fill(CatalogueDossier&) {
  GDataTable clients(dict::Client::kTableId), stats(dict::StatCli::kTableId), pieces(CPiece::kTableId);
  const char* const names[] = {"<b>Dupont</b>", "Martin & Fils", "Durand"};
  for (int i = 0; i < 3; ++i) {
    const std::string code = "C" + std::to_string(i + 1);
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(c, dict::Client::Code.offset, dict::Client::Code.width, code.c_str());
    RecordPutText(c, dict::Client::Nom.offset, dict::Client::Nom.width, names[i]);
    clients.Insert();
    stats.InitBuffer();
    auto* s = static_cast<uint8_t*>(stats.GetBuffer());
    RecordPutText(s, dict::StatCli::CodeClient.offset, dict::StatCli::CodeClient.width, code.c_str());
    RecordPut<int16_t>(s, dict::StatCli::Annee.offset, 2026);
    RecordPut<double>(s, dict::StatCli::TaxeHTCAMois.offset + 8, 100.0 * (3 - i));
    stats.Insert();
  }
  for (const uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[CPiece::kTypePiece] = type;
    RecordPut<int32_t>(p, CPiece::kNumeroPiece, 1);
    RecordPut<EDate>(p, CPiece::kDatePiece, kToday);
    RecordPut<double>(p, CPiece::kTotalHTNet, 12.5);
    pieces.Insert();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CatalogueDossier* dossier = [] {
    auto* d = new CatalogueDossier;
    if (!d->IsReady()) std::abort();
    Fill(*d);
    return d;
  }();
  (void)dossier;
  if (size > static_cast<size_t>(dashboard::kMaxTemplateBytes)) return 0;
  dashboard::PageContext context;
  context.today = kToday;
  context.now = sTime(10, 0, 0);
  context.workFolder = WorkFolder().c_str();
  Chaine page;
  const Chaine text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  if (dashboard::GenerateDashboardPage(text, context, page)) {
    QFile file(QString::fromStdString(ToNativePath(page)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > dashboard::kMaxPageBytes * 4) std::abort();
  }
  return 0;
}

// A 5,000-page list report (100,000 records, 20 a page) written to PDF by
// the report engine, beside QPdfWriter drawing the same text lines at the
// same places directly. Alternated blocks; prints each side's pages per
// second and the ratio with its spread.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "bench/Alternate.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kPerPage = 20;
constexpr double kRow = 12.8;  // mm: 20 rows between header and footer

const char kModel[] = R"(<model family="Bench" name="Liste" margin="10">
  <header height="12"><text x="0" y="0" w="190" h="8" size="12" bold="1">Liste des familles</text></header>
  <footer height="8"><text x="0" y="0" w="190" h="6" align="right">Page {Page}</text></footer>
  <section number="1" height="12.8">
    <text x="0" y="0" w="30" h="6">{Family.Code}</text>
    <text x="40" y="0" w="150" h="6">{Family.Label}</text>
  </section>
</model>)";

void Fill(char* record, int n) {
  std::memset(record, 0, 40);
  std::snprintf(record, 6, "F%04u", static_cast<unsigned>(n) % 10000u);
  std::snprintf(record + 6, 31, "Famille numéro %d", n);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir dir;
  const QString model = dir.filePath(QStringLiteral("liste.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(kModel);
  }
  DDicoHandler dictionary;
  if (!dictionary.Load(TEST_DICTIONARY)) return 1;
  const QString enginePdf = dir.filePath(QStringLiteral("moteur.pdf"));
  const QString plainPdf = dir.filePath(QStringLiteral("direct.pdf"));
  int pages = 0;

  auto engine = [&] {
    SPrintBase* provider = new SPrintBase;
    provider->SetModelPath(FromQString(model));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrefOutputPathName(FromQString(enginePdf));
    CreateReport(nullptr, dictionary.GetDico(), 0, true, "Liste", [&](SReport* handle) {
      char record[40];
      AddRubricToReport("Family", record, handle->pProvider->GetEngineParams());
      handle->pReport->Start();
      for (int n = 0; n < kRecords; ++n) {
        Fill(record, n);
        if (!handle->pReport->Play(1)) return 0;
      }
      const int end = handle->pReport->End();
      pages = handle->pReport->GetPageCount();
      return end;
    }, provider, nullptr, 1);
  };

  auto plain = [&] {
    QPdfWriter writer(plainPdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const double k = 600 / 25.4;
    const auto px = [&](double mm) { return mm * 25.4 / 72.0 * k + 0.5; };
    QFont title, body;
    title.setPixelSize(static_cast<int>(px(12)));
    title.setBold(true);
    body.setPixelSize(static_cast<int>(px(10)));
    char record[40];
    for (int n = 0; n < kRecords; ++n) {
      const int row = n % kPerPage;
      if (row == 0) {
        if (n) {
          painter.setFont(body);
          painter.drawText(QRectF(10 * k, 279 * k, 190 * k, 6 * k), Qt::AlignRight | Qt::AlignTop,
                           QString::number(n / kPerPage).prepend(QStringLiteral("Page ")));
          writer.newPage();
        }
        painter.setFont(title);
        painter.drawText(QRectF(10 * k, 10 * k, 190 * k, 8 * k), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Liste des familles"));
        painter.setFont(body);
      }
      Fill(record, n);
      const double y = (22 + row * kRow) * k;
      painter.drawText(QRectF(10 * k, y, 30 * k, 6 * k), Qt::AlignLeft | Qt::AlignTop,
                       ToQString(Chaine(record)));
      painter.drawText(QRectF(50 * k, y, 150 * k, 6 * k), Qt::AlignLeft | Qt::AlignTop,
                       ToQString(Chaine(record + 6)));
    }
    painter.drawText(QRectF(10 * k, 279 * k, 190 * k, 6 * k), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1").arg(kRecords / kPerPage));
  };

  const int rounds = argc > 1 ? std::atoi(argv[1]) : 4;
  const Alternated a = Alternate(rounds, 1, engine, plain);
  const int expected = kRecords / kPerPage;
  std::printf("pages %d (expected %d), engine PDF %lld bytes, direct PDF %lld bytes\n", pages, expected,
              QFileInfo(enginePdf).size(), QFileInfo(plainPdf).size());
  std::printf("report engine %7.2f s  %7.0f pages/s | QPdfWriter direct %7.2f s  %7.0f pages/s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, expected / a.framework, a.plain, expected / a.plain, a.ratio, a.low, a.high, rounds);
  return pages == expected ? 0 : 1;
}

// The sales document list over 10,000 and 50,000 invoices, beside plain
// SQLite reading the same rows:
//  - the first screen: the list window opened on the invoices and the rows
//    on screen drawn, against the first screen of rows read on the same
//    key;
//  - a number search: a number typed in "Numéro de pièce", the list from
//    that number on, against the same range on the identity key;
//  - a name search: a name typed in "Raison Sociale", the names that begin
//    with it, against the same range on a (type, name) key.
// Both sides are timed in alternating blocks (bench/Alternate.h); the
// plain side reads its rows with the reader the grid benchmarks share.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/GridBench.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CCliSearchPanel.h"
#include "management/editor/COuvrirPiecesDoc.h"
#include "management/editor/COuvrirPiecesMDIChildWnd.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/editor/CPieceEditorApp.h"
#include "ui/browse/EEditSearchNoPiece.h"
#include "tests/data/TestAppServices.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/controls/GEditCombo.h"

namespace {

constexpr uint8_t kType = TypePiece::kFacture;
constexpr int kNameSize = dict::Piece::NomTiers.width;
const char* const kNames[] = {"DUP", "MAR", "BER"};

// Invoice n: its number, and a customer name of three capitals spread over
// the alphabet, not in the order of the numbers.
void Remplir(uint8_t* r, int n) {
  r[CPiece::kTypePiece] = kType;
  RecordPut<int32_t>(r, CPiece::kNumeroPiece, n);
  std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeTiers), "C1");
  const int m = (n * 7919) % 17576;
  std::snprintf(reinterpret_cast<char*>(r + dict::Piece::NomTiers.offset), kNameSize, "%c%c%c CLIENT %d",
                'A' + m / 676, 'A' + m / 26 % 26, 'A' + m % 26, n);
  RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2026, 1 + n % 12, 1 + n % 28));
}

// The stored form of an int32 key segment: big-endian, sign flipped.
void Int32Key(uint8_t* out, int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value) ^ 0x80000000u;
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

struct Fixture {
  bench::CompanyDossier dossier{"/tmp/bench-pieces-XXXXXX"};
  sqlite3* db = nullptr;
  sqlite3_stmt* byNumber = nullptr;
  sqlite3_stmt* byName = nullptr;
  std::vector<uint8_t> record;

  explicit Fixture(int count) {
    setenv("TRALON_SETTINGS_ROOT", (dossier.folder + "/settings").c_str(), 1);
    {
      CPiece pieces;
      pieces.StartTransaction();
      for (int n = 1; n <= count; ++n) {
        pieces.InitBuffer();
        Remplir(static_cast<uint8_t*>(pieces.GetBuffer()), n);
        if (pieces.GDataTable::Insert() < 0) std::abort();
      }
      pieces.CloseTransaction();
      record.resize(static_cast<size_t>(pieces.GetSizeBuffer()));
    }
    db = PlainOpenTable(dossier.folder + "/plain.db", 2);
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k0, k1) VALUES(?1, ?2, ?3)");
    PlainExec(db, "BEGIN");
    for (int n = 1; n <= count; ++n) {
      std::fill(record.begin(), record.end(), 0);
      Remplir(record.data(), n);
      uint8_t k0[9] = {kType};
      Int32Key(k0 + 5, n);
      uint8_t k1[1 + kNameSize] = {kType};
      std::memcpy(k1 + 1, record.data() + dict::Piece::NomTiers.offset, kNameSize);
      sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, k0, sizeof k0, SQLITE_TRANSIENT);
      sqlite3_bind_blob(insert, 3, k1, sizeof k1, SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);
    byNumber = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos LIMIT ?3");
    byName = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1, pos LIMIT ?3");
  }
  ~Fixture() {
    for (sqlite3_stmt* s : {byNumber, byName}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  int Range(sqlite3_stmt* stmt, const void* low, int lowSize, const void* high, int highSize) {
    sqlite3_bind_blob(stmt, 1, low, lowSize, SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, high, highSize, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, CGridData::kStep);
    return PlainReadRows(stmt, record);
  }
  int PlainFirst() {
    const uint8_t low[1] = {kType}, high[1] = {kType + 1};
    return Range(byNumber, low, 1, high, 1);
  }
  int PlainNumber(int32_t number) {
    uint8_t low[9] = {kType};
    Int32Key(low + 5, number);
    const uint8_t high[5] = {kType, 0, 0, 0, 1};
    return Range(byNumber, low, sizeof low, high, sizeof high);
  }
  int PlainName(const char* name) {
    std::string low(1, static_cast<char>(kType)), high;
    low += name;
    high = low;
    high.back() = static_cast<char>(high.back() + 1);
    return Range(byName, low.data(), static_cast<int>(low.size()), high.data(), static_cast<int>(high.size()));
  }
};

// The list window, sized as on a screen.
struct Liste {
  QMdiArea& area;
  std::unique_ptr<COuvrirPiecesMDIChildWnd> frame;
  explicit Liste(QMdiArea& a) : area(a) {
    CPieceEditorApp::Get().SetTypeVente(kType);
    frame = std::make_unique<COuvrirPiecesMDIChildWnd>(std::make_unique<COuvrirPiecesDoc>());
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    area.addSubWindow(frame.get());
    frame->resize(1000, 700);
    frame->GetView()->OnInitialUpdate();
    frame->show();
  }
  COuvrirPiecesView* View() const { return frame->GetView(); }
  CCliSearchPanel* Panel() const { return View()->GetPanel(); }
  int Screen() const { return bench::ReadGridScreen(View()->GetGrid()); }
};

void TypeNumber(CCliSearchPanel* panel, int32_t number) {
  char chars[16];
  std::snprintf(chars, sizeof chars, "   %d", number);
  panel->GetNumero()->SetMaskedChars(Chaine(chars));
  panel->GetNumero()->OnModifyValue();
}

void TypeName(CCliSearchPanel* panel, const char* name) {
  panel->GetNom()->setText(QString::fromLatin1(name));
  SendWindowMessage(panel, 2125, CCliSearchPanel::IDC_NOM, 0);
}

void FirstScreen(QMdiArea& area, int count) {
  auto fixture = std::make_unique<Fixture>(count);
  constexpr int kRounds = 9;
  int ours = 0, plain = 0;
  std::unique_ptr<Liste> liste;
  const Alternated opening = Alternate(
      kRounds, 1,
      [&] {
        liste = std::make_unique<Liste>(area);
        ours = liste->Screen();
      },
      [&] { plain = fixture->PlainFirst(); }, [&] { liste.reset(); });
  char what[64];
  std::snprintf(what, sizeof what, "first screen, %d invoices", count);
  std::printf("rows on the first screen: list %d, SQLite step %d\n", ours, plain);
  PrintAlternated(what, kRounds, opening);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  EWistral::SetCurrentUser("ADMIN", {248}, true);
  QMdiArea area;
  area.resize(1400, 900);
  area.show();
  FirstScreen(area, 10000);
  FirstScreen(area, 50000);

  constexpr int kCount = 50000;
  auto fixture = std::make_unique<Fixture>(kCount);
  {
    Liste liste(area);
    CCliSearchPanel* panel = liste.Panel();
    constexpr int kRounds = 15;
    int ours = 0, plain = 0;
    TypeNumber(panel, 1);  // the first change only arms the list
    int32_t number = 1000;
    const Alternated numbers = Alternate(
        kRounds, 3,
        [&] {
          for (int i = 0; i < 3; ++i) {
            TypeNumber(panel, number + 7 * i);
            ours = liste.Screen();
          }
        },
        [&] {
          for (int i = 0; i < 3; ++i) plain = fixture->PlainNumber(number + 7 * i);
        },
        [&] { number = (number * 31 + 17) % (kCount - 100) + 1; });
    std::printf("rows after a number: list %d, SQLite %d\n", ours, plain);
    PrintAlternated("number search", kRounds, numbers);

    // The name index is built once, in the background, before the timing.
    panel->ExpandOnlyGroup(CCliSearchPanel::kGroupeNom);
    while (liste.View()->GetMethod()->IsBuilding()) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    const Alternated names = Alternate(
        kRounds, 3,
        [&] {
          for (const char* name : kNames) {
            TypeName(panel, name);
            ours = liste.Screen();
          }
        },
        [&] {
          for (const char* name : kNames) plain = fixture->PlainName(name);
        });
    std::printf("rows after a name: list %d, SQLite %d\n", ours, plain);
    PrintAlternated("name search", kRounds, names);
  }
  fixture.reset();
  return 0;
}

#include "ui/merge/CPieceLines.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CDescArt.h"
#include "business/company/CMemos.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "dict/Ligne.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DRubricTable.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

constexpr int kIdentitySize = 9;
constexpr uint8_t kArticleLine = 1;
constexpr uint8_t kFirstSalesPieceType = 19;
constexpr int32_t kMemoArticle = 4;
constexpr int kDescriptionArticle = 0;

Chaine Text(const void* record, int offset, int width) {
  const char* p = static_cast<const char*>(record) + offset;
  return Chaine(p, static_cast<int>(strnlen(p, static_cast<size_t>(width))), true);
}

void RegisterTable(RemplFieldAccess& access, GDataTable& table) {
  DDicoBase* rubric = table.GetRubric();
  if (rubric) access.RegisterTable(rubric->GetDDFName(), rubric, table.GetBuffer());
}

double Get(const uint8_t* record, int offset) {
  double value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

}  // namespace

CPieceLines::CPieceLines()
    : m_lines(std::make_unique<CLigne>()),
      m_components(std::make_unique<CLigneComp>()),
      m_suppliers(std::make_unique<CArtFourn>()),
      m_memos(std::make_unique<CMemos>()),
      m_descriptions(std::make_unique<CDescArt>()) {
  // Reading a record reads the records its links lead to.
  m_lines->AddLinks(false);
  m_components->AddLinks(false);
  m_suppliers->AddLinks(false);
}

CPieceLines::~CPieceLines() = default;

void CPieceLines::Register(RemplFieldAccess& access) {
  access.RegisterTableAndLinks(*m_lines);
  access.RegisterTableAndLinks(*m_components);
  access.RegisterTableAndLinks(*m_suppliers);
  RegisterTable(access, *m_memos);
  RegisterTable(access, *m_descriptions);
}

void CPieceLines::SetDocument(const uint8_t* header, bool companyCurrency) {
  std::memcpy(m_identity, header, kIdentitySize);
  m_header = header;
  m_companyCurrency = companyCurrency;
  m_lines->SetEntete(header);
  m_components->SetEntete(header);
}

void CPieceLines::Rates(double (&tva)[10], double (&tpf)[10]) const {
  // The rate slots are not aligned in the record: copied.
  std::memcpy(tva, m_header + CPiece::kTauxTVA, sizeof tva);
  std::memcpy(tpf, m_header + CPiece::kTauxTPF, sizeof tpf);
}

bool CPieceLines::ShowLine(long position) {
  if (position < 0) return false;
  if (std::memcmp(m_lines->GetBuffer(), m_identity, kIdentitySize) != 0) return false;
  ReadArticle();
  // An article line's amounts in the currency the merge shows; the other
  // lines keep theirs (a subtotal's are sums, not a price times a quantity).
  if (static_cast<const uint8_t*>(m_lines->GetBuffer())[dict::Ligne::TypeLigne.offset] == kArticleLine) {
    double tva[10], tpf[10];
    Rates(tva, tpf);
    m_lines->GetCalcul().CalcLigneDevise(tva, tpf, Get(m_header, CPiece::kTauxDevise), m_companyCurrency);
  }
  return true;
}

bool CPieceLines::FirstLine() { return ShowLine(m_lines->GetGreaterEqual(0, m_identity, kIdentitySize)); }

bool CPieceLines::NextLine() { return ShowLine(m_lines->GetNext()); }

void CPieceLines::ReadArticle() {
  const auto* line = static_cast<const uint8_t*>(m_lines->GetBuffer());
  if (line[dict::Ligne::TypeLigne.offset] != kArticleLine) {
    // Nothing of the previous article shows on a text or comment line.
    m_suppliers->InitBuffer();
    m_memos->InitBuffer();
    m_descriptions->InitBuffer();
    return;
  }
  const Chaine code = Text(line, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
  if (m_memos->Find(kMemoArticle, code.GetString()) < 0) m_memos->InitBuffer();
  if (m_descriptions->Find(kDescriptionArticle, code) < 0) m_descriptions->InitBuffer();

  uint8_t key[CArtFourn::kCodeArticleSize + CArtFourn::kCodeFournisseurSize] = {};
  std::memcpy(key, code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), CArtFourn::kCodeArticleSize));
  long found = -1;
  if (line[0] >= kFirstSalesPieceType) {
    // the main supplier, else the first one, of the article
    uint8_t main[CArtFourn::kCodeArticleSize + 1] = {};
    std::memcpy(main, key, CArtFourn::kCodeArticleSize);
    main[CArtFourn::kCodeArticleSize] = 1;
    found = m_suppliers->GetEqual(2, main, sizeof main);
    if (found < 0) {
      found = m_suppliers->GetGreaterEqual(0, key, CArtFourn::kCodeArticleSize);
      if (found >= 0 && std::memcmp(m_suppliers->GetBuffer(), key, CArtFourn::kCodeArticleSize) != 0) found = -1;
    }
  } else {
    const Chaine supplier = Text(line, CLigne::kCodeFournisseur, CArtFourn::kCodeFournisseurSize);
    std::memcpy(key + CArtFourn::kCodeArticleSize, supplier.GetString(),
                std::min<size_t>(static_cast<size_t>(supplier.GetLength()), CArtFourn::kCodeFournisseurSize));
    found = m_suppliers->GetEqual(0, key, sizeof key);
  }
  if (found < 0) m_suppliers->InitBuffer();
}

bool CPieceLines::ShowComponent(long position) {
  if (position < 0) return false;
  double tva[10], tpf[10];
  Rates(tva, tpf);
  m_components->CalcLigneCompDevise(tva, tpf, Get(m_header, CPiece::kTauxDevise), m_companyCurrency);
  return true;
}

bool CPieceLines::FirstComponent() {
  return ShowComponent(m_components->GetFirstComposant(static_cast<const uint8_t*>(m_lines->GetBuffer())));
}

bool CPieceLines::NextComponent() { return ShowComponent(m_components->GetNext()); }

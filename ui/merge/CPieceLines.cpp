#include "ui/merge/CPieceLines.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CDescArt.h"
#include "business/company/CMemos.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "dict/Ligne.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DRubricTable.h"
#include "ui/merge/RemplFieldAccess.h"

namespace {

constexpr int kIdentitySize = 9;
constexpr uint8_t kArticleLine = 1;
constexpr uint8_t kFirstSalesType = 19;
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

}  // namespace

CPieceLines::CPieceLines()
    : m_lines(std::make_unique<CLigne>()),
      m_components(std::make_unique<CLigneComp>()),
      m_suppliers(std::make_unique<CArtFourn>()),
      m_memos(std::make_unique<CMemos>()),
      m_descriptions(std::make_unique<CDescArt>()) {}

CPieceLines::~CPieceLines() = default;

void CPieceLines::Register(RemplFieldAccess& access) {
  RegisterTable(access, *m_lines);
  RegisterTable(access, *m_components);
  RegisterTable(access, *m_suppliers);
  RegisterTable(access, *m_memos);
  RegisterTable(access, *m_descriptions);
}

void CPieceLines::SetDocument(const uint8_t* identity) { std::memcpy(m_identity, identity, kIdentitySize); }

bool CPieceLines::ShowLine(long position) {
  if (position < 0) return false;
  if (std::memcmp(m_lines->GetBuffer(), m_identity, kIdentitySize) != 0) return false;
  ReadArticle();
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
  if (line[0] >= kFirstSalesType) {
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

bool CPieceLines::FirstComponent() {
  return m_components->GetFirstComposant(static_cast<const uint8_t*>(m_lines->GetBuffer())) >= 0;
}

bool CPieceLines::NextComponent() { return m_components->GetNext() >= 0; }

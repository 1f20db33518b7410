#include "reports/charts/CTralonGraphDoc.h"

#include <cstring>

#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "framework/ketrine/DLayout.h"

namespace {

struct Fields {
  int kind;
  DFieldLayout code, name;
};

const Fields kFields[] = {
    {graph::kindArticle, dict::Article::CodeArt, dict::Article::Designation},
    {graph::kindCustomer, dict::Client::Code, dict::Client::Nom},
    {graph::kindArticleFamily, dict::Famille::Code, dict::Famille::Libelle},
    {graph::kindSupplier, dict::Fourn::Code, dict::Fourn::Nom},
    {graph::kindCustomerFamily, dict::FamCli::Code, dict::FamCli::Libelle},
    {graph::kindSupplierFamily, dict::FamilleFourn::Code, dict::FamilleFourn::Libelle},
};

const Fields* FieldsOf(int kind) {
  for (const Fields& f : kFields)
    if (f.kind == kind) return &f;
  return nullptr;
}

Chaine Text(const std::vector<uint8_t>& record, const DFieldLayout& field) {
  if (static_cast<int>(record.size()) < field.offset + field.width) return Chaine();
  const char* bytes = reinterpret_cast<const char*>(record.data() + field.offset);
  return Chaine(std::string(bytes, strnlen(bytes, field.width)).c_str());
}

}  // namespace

bool CTralonGraphDoc::OnNewDocument(int kind, const uint8_t* record, int size, IChartStatistics* statistics,
                                    const QDate& today) {
  m_figures = graph::MonthlyFigures();
  if (!FieldsOf(kind) || !record || size <= 0) return false;
  m_kind = kind;
  m_record.assign(record, record + size);
  const QDate start = today.addMonths(-11);
  const EDate from(start.year(), start.month(), start.day()), to(today.year(), today.month(), today.day());
  if (!statistics || !statistics->Compute(kind, m_record.data(), from, to, m_figures))
    m_figures = graph::MonthlyFigures();
  return true;
}

Chaine CTralonGraphDoc::GetCode() const {
  const Fields* f = FieldsOf(m_kind);
  return f ? Text(m_record, f->code) : Chaine();
}

Chaine CTralonGraphDoc::GetName() const {
  const Fields* f = FieldsOf(m_kind);
  return f ? Text(m_record, f->name) : Chaine();
}

#include "management/recordviews/CArtFormuleCalcul.h"

#include "dict/Article.h"

CArtFormuleCalcul::CArtFormuleCalcul(QWidget* parent) : CFormuleCoeffPage(parent) {}

void CArtFormuleCalcul::SetRecord(uint8_t* article) {
  namespace A = dict::Article;
  // A is the width, B the length, C the height, as the article's
  // formula quantity reads them.
  BindVariable(0, article, FieldDesc(A::Dimension2));
  BindVariable(1, article, FieldDesc(A::Dimension1));
  BindVariable(2, article, FieldDesc(A::Dimension3));
  BindFormule(article ? reinterpret_cast<char*>(article + A::Formule.offset) : nullptr);
}

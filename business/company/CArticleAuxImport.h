#pragma once
// CArticleAuxImport: the options of an article import as the application
// builds them: the article memo of a row goes to the memo table.
#include "business/catalogue/CArticleImport.h"

class CArticleAuxImport : public EArticleAuxImport {
 public:
  long EnregistrerMemo(const Chaine& code, const Chaine& rtf) override;
};

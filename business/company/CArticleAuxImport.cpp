#include "business/company/CArticleAuxImport.h"

#include "business/company/CMemos.h"

long CArticleAuxImport::EnregistrerMemo(const Chaine& code, const Chaine& rtf) {
  CMemos memos;
  memos.InitBuffer();
  memos.SetBlobValue(CMemos::kVarCorps, rtf.GetString(), rtf.GetLength());
  return memos.Enregistrer(CMemos::memoArticle, code.GetString(), false);
}

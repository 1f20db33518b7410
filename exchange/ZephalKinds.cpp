#include "exchange/ZephalKinds.h"

#include "exchange/ZephalLimits.h"
#include "framework/corvash/EInetStream.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubric.h"
#include "framework/orvasse/ESchema.h"

const DDicoHandler* ZephalDictionary(const DDicoHandler* given) {
  if (given) return given;
  const ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetDico() : nullptr;
}

const DRubric* ZephalFindRubric(const DDicoHandler* dictionary, uint32_t id) {
  const DDicoBase* item = dictionary && id ? dictionary->GetItem(id) : nullptr;
  if (!item || (item->GetKind() != DDicoBase::kindTable && item->GetKind() != DDicoBase::kindRubric)) return nullptr;
  return static_cast<const DRubric*>(item);
}

int ZephalReadTree(EXMLReader& tree, EInetIStream& stream, Chaine& errorText) {
  errorText = Chaine();
  if (tree.Read(stream, kZephalReadLimits)) return 0;
  if (stream.IsFailed()) errorText = stream.GetErrorText();
  return tree.GetReadError();
}

#pragma once
// ZephalDoc: a document of the tree family: the whole XML tree of an
// exchanged document held in memory (EXMLReader) and the element objects
// of the records it holds. A subclass registers its kinds in its
// constructor (AddElementKind), before anything is read or added; the
// registry is the document's own. The document is itself the element of
// its root: its WriteRecord and ReadRecord are those of its own header.
//
// A document is read whole (Read, or ReadFromElement for an element of
// another tree), or made (Create) and written whole (Write). Rubrics come
// from the dictionary given, or the open dossier's. One thread at a time.
#include <cstdint>

#include "base/Chaine.h"
#include "exchange/ZephalElement.h"
#include "exchange/ZephalRecordFields.h"
#include "framework/nardel/EXMLReader.h"

class DDicoHandler;
class EInetIStream;
class EInetOStream;

class ZephalDoc : public ZephalElement, public ZephalKinds<ZephalElement> {
 public:
  // `dictionary`: where the kinds' rubrics are found; null, the open
  // dossier's (none without one).
  explicit ZephalDoc(const DDicoHandler* dictionary = nullptr);
  ~ZephalDoc() override;

  // Starts an empty tree of that root, taken as the document's element;
  // false for a name that is no valid name (the document then has none).
  bool Create(const Chaine& rootName);
  // Reads a whole document in place of what the document held (every
  // element object of before is deleted) and builds its element objects,
  // within kZephalReadLimits. False when the stream fails or holds no
  // readable document within the bounds: the document then has no element
  // and no element objects, and the last error says why (the stream's
  // error and text, or EBADMSG, EFBIG without a text).
  bool Read(EInetIStream& stream);
  // Takes an element of another tree as its own and builds its element
  // objects from it; elements added later go into that tree. False for a
  // null element.
  bool ReadFromElement(const EXMLElement& element);
  // Writes the document's element (its tree, or the element taken) as a
  // document of its own; false, the last error then the stream's, when
  // the stream fails or the document has no element.
  bool Write(EInetOStream& stream);

  int GetLastError() const { return m_lastError; }
  const Chaine& GetLastErrorText() const { return m_lastErrorText; }

  // The rubric of a dictionary id; null without one.
  const DRubric* FindRubric(uint32_t id) const;
  ZephalFieldsCache& GetFieldsCache() { return m_sharedFields ? *m_sharedFields : m_fields; }
  // The rubrics' fields taken from `cache` (null: the document's own), for
  // documents made one after the other over the same rubrics; `cache`
  // must outlive the document.
  void ShareFieldsCache(ZephalFieldsCache* cache) { m_sharedFields = cache; }

 private:
  void SetLastError(int code, const Chaine& text);

  EXMLReader m_tree;
  int m_lastError = 0;
  Chaine m_lastErrorText;
  const DDicoHandler* m_dictionary;
  ZephalFieldsCache m_fields;
  ZephalFieldsCache* m_sharedFields = nullptr;
};

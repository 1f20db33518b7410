#pragma once
// What the fuzz targets of exchanged documents share: the dictionary of
// their records, loaded once, and record buffers whose blobs go with them.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/BlobData.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"

// The dictionary at `path`, the one of the process: loaded at the first
// call, the process stopped when it cannot be.
inline const DDicoHandler& FuzzDictionary(const char* path) {
  static DDicoHandler* dictionary = [path] {
    auto* d = new DDicoHandler;
    if (!d->Load(path)) {
      std::fprintf(stderr, "no dictionary %s\n", path);
      std::abort();
    }
    return d;
  }();
  return *dictionary;
}

// A record of `size` bytes of a rubric (null: none), as an element fills
// it; the blobs it got are released with it.
struct FuzzRecord {
  const DRubric* rubric;
  std::vector<char> bytes;
  FuzzRecord(const DRubric* r, int size) : rubric(r), bytes(static_cast<size_t>(size)) {}
  FuzzRecord(const FuzzRecord&) = delete;
  FuzzRecord& operator=(const FuzzRecord&) = delete;
  ~FuzzRecord() {
    for (int i = 0; rubric && i < rubric->GetChildCount(); ++i) {
      const auto* v = dynamic_cast<const DVariable*>(rubric->GetChild(i));
      if (v && v->IsBlob() && v->GetOffset() + static_cast<int>(sizeof(BlobData)) <= static_cast<int>(bytes.size()))
        reinterpret_cast<BlobData*>(bytes.data() + v->GetOffset())->SetLength(0);
    }
  }
  char* Data() { return bytes.data(); }
  int Size() const { return static_cast<int>(bytes.size()); }
};

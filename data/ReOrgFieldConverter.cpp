// A field whose kind changed between two layouts of a table is converted
// by the reorganisation through the field buffers, as any two record
// fields convert: the old value read in its own kind, assigned to the new
// field in its kind. Registered when the record layer is loaded.
#include <memory>

#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EReOrgLauncher.h"

namespace {

void ConvertField(const DVariable& from, const void* source, const DVariable& to, void* destination) {
  std::unique_ptr<ErBuffer> in(CreateErBuffer(from.GetType(), from.GetSize(), 0));
  std::unique_ptr<ErBuffer> out(CreateErBuffer(to.GetType(), to.GetSize(), 0));
  in->SetDataPtr(const_cast<void*>(source));
  out->SetDataPtr(destination);
  out->Assign(*in);
}

struct Registration {
  Registration() { EReOrgLauncher::SetFieldConverter(&ConvertField); }
  ~Registration() { EReOrgLauncher::SetFieldConverter(nullptr); }
} g_registration;

}  // namespace

#pragma once
// VFieldAccess: what a merge engine asks for the values of its variables.
// The engine looks each variable's name up once, when it parses, keeps the
// handle it gets, asks for the handle's text at each merge, and gives the
// handle back when the variable goes.
#include "base/Chaine.h"

// A handle: what one variable name was found to be; the access that made
// it knows its kind.
class FieldDescriptor {
 public:
  virtual ~FieldDescriptor() = default;
};

// The context of one merge, handed unchanged to every GetText: `preview` is
// the caller's; an access sets `fieldMet` when a variable names a field and
// `valueAsked` when it read a value or a mask for it.
struct RemplMergeState {
  bool preview = false;
  bool fieldMet = false;
  bool valueAsked = false;
};

class VFieldAccess {
 public:
  virtual ~VFieldAccess() = default;
  // A new handle for a variable name, or null when the name designates
  // nothing (the variable then merges to the unknown-variable text).
  virtual FieldDescriptor* Lookup(const Chaine& name) const = 0;
  virtual void Release(FieldDescriptor* handle) const = 0;
  // The text of the handle's current value; `flags` are the variable's
  // format flags (RemplEngine::kFlag...).
  virtual Chaine GetText(const FieldDescriptor* handle, RemplMergeState& context, int flags) const = 0;
  // Whether the value is HTML of the program's own, which an HTML merge
  // inserts unescaped when it begins with "<!--html-->".
  virtual bool IsRich(const FieldDescriptor* /*handle*/) const { return false; }
};

#pragma once
// CDeviceRemplFieldAccess: the field access of the ticket templates. Beside
// the record fields of the merge engine it knows the device commands: a
// variable written "${#name#}" becomes the command "{(name)}" of the
// rendered text, which the output device later turns into its bytes.
// Variables are resolved once, when a section is parsed.
//
// A field variable may carry, after its path, the condition "N:" + text
// ("${Ligne.Quantite,N:Retour }"): the variable then gives that text, as
// written, when the field's value is below zero, and nothing otherwise; the
// value itself is not printed. The text runs to the next "," or the end.
#include "base/Chaine.h"
#include "data/merge/RemplFieldAccess.h"

// A resolved template variable: a field (null when the path names none) or
// a device command text.
class CDeviceFieldDescriptor : public FieldDescriptor {
 public:
  CDeviceFieldDescriptor(ErField* field, const Chaine& command) : field(field), command(command) {}

  ErField* field;
  Chaine command;  // "{(" name ")}", empty for a field
  bool conditional = false;  // "N:": `belowZero` for a value below zero, else nothing
  Chaine belowZero;
};

class CDeviceRemplFieldAccess : public RemplFieldAccess {
 public:
  // Given the whole variable text (the engine's kOptionWholeVariables):
  // "#name#" (a lone "#" too) gives the command "{(name)}"; any other text
  // is cut at its first "," and the part before it looked up as a path;
  // a later "N:" option makes the variable conditional.
  FieldDescriptor* Lookup(const Chaine& name) const override;
  void Release(FieldDescriptor* handle) const override;
  // A field: its edit mask in preview, else its formatted text (empty for
  // an empty value with the engine's kOptionZeroAsNothing); conditional,
  // its text when the value is below zero (always in preview), else
  // nothing. A command: its text, nothing in preview. Anything else:
  // nothing.
  Chaine GetText(const FieldDescriptor* handle, RemplMergeState& state, int flags) const override;
  bool IsRich(const FieldDescriptor*) const override { return false; }
};

#include "framework/orvasse/EVarPerso.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/ketrine/DicoLimits.h"

bool EVarPerso::IsType(int type) {
  switch (type) {
    case kTexte:
    case kEntier:
    case kDecimal:
    case kDate:
    case kHeure:
    case kBooleen:
      return true;
    default:
      return false;
  }
}

int EVarPerso::WidthOf(int type, int length) {
  switch (type) {
    case kTexte: return length + 1;
    case kDecimal: return 8;
    case kBooleen: return 1;
    default: return 4;
  }
}

Chaine EVarPerso::NameOf(uint32_t id) { return Chaine(kPrefix) + Chaine(std::to_string(id).c_str()); }

std::vector<DVariable*> EVarPerso::GetFields(const DRubricTable& table) {
  std::vector<DVariable*> fields;
  for (int i = 0; i < table.GetChildCount(); ++i) {
    DDicoBase* item = table.GetChild(i);
    if (item->GetKind() == DDicoBase::kindVariable && item->IsCustomField())
      fields.push_back(static_cast<DVariable*>(item));
  }
  return fields;
}

Chaine EVarPerso::CheckBounds(int type, const Bounds& bounds) {
  if (type != kEntier && type != kDecimal) return "Seul un champ num\xE9rique a un minimum et un maximum.";
  if (!std::isfinite(bounds.min) || !std::isfinite(bounds.max)) return "Le minimum et le maximum sont des nombres.";
  if (type == kEntier) {
    for (double bound : {bounds.min, bounds.max})
      if (bound != std::trunc(bound) || bound < INT32_MIN || bound > INT32_MAX)
        return "Le minimum et le maximum d'un entier sont des nombres entiers de -2147483648 \xE0 2147483647.";
  }
  if (bounds.min > bounds.max) return "Le minimum d\xE9passe le maximum.";
  return Chaine();
}

DVariable* EVarPerso::Add(DRubricTable& table, const Chaine& label, int type, int length, Chaine& error,
                          const Bounds* bounds) {
  error.Empty();
  Chaine trimmed = label;
  trimmed.TrimLeftChars(" \t");
  trimmed.TrimRightChars(" \t");
  if (trimmed.IsEmpty()) error = "Le nom du champ est vide.";
  else if (trimmed.GetLength() > kMaxLabel) error = "Le nom du champ d\xE9passe 40 caract\xE8res.";
  for (int i = 0; error.IsEmpty() && i < trimmed.GetLength(); ++i)
    if (static_cast<unsigned char>(trimmed[i]) < 0x20) error = "Le nom du champ contient un caract\xE8re de contr\xF4le.";
  for (const DVariable* field : GetFields(table))
    if (error.IsEmpty() && field->GetHeader().EqualsNoCase(trimmed)) error = "Un champ porte d\xE9j\xE0 ce nom.";
  if (error.IsEmpty() && !IsType(type)) error = "Type de champ inconnu.";
  if (error.IsEmpty() && type == kTexte && (length < 1 || length > kMaxTexte))
    error = "La longueur d'un texte va de 1 \xE0 255 caract\xE8res.";
  if (error.IsEmpty() && bounds) error = CheckBounds(type, *bounds);
  const int width = WidthOf(type, length);
  if (error.IsEmpty() && table.GetRecordSize() > DICO_MAX_RECORD_SIZE - width)
    error = "La table ne peut plus recevoir de champ.";
  if (!error.IsEmpty()) return nullptr;
  DDicoBase* item = table.CreateChild(DDicoBase::kindVariable, Chaine("vp"), 1u << DDicoBase::flagCustomField);
  if (!item) {
    error = "La table ne peut pas recevoir de champ.";
    return nullptr;
  }
  auto* field = static_cast<DVariable*>(item);
  field->SetName(NameOf(field->GetAccelerator()));
  field->SetHeader(trimmed);
  field->SetType(static_cast<int16_t>(type));
  field->SetSize(width);
  if (bounds) field->SetMinMax(bounds->min, bounds->max);
  table.Complete();
  return field;
}

bool EVarPerso::Remove(DRubricTable& table, DVariable* field) {
  return field && field->IsCustomField() && field->GetParent() == &table && table.DeleteChild(field);
}

#pragma once
// Custom fields of one table for a test, laid over bytes no field of the
// program uses; gone with the object.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/orvasse/EDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EVarPerso.h"
#include "management/recordviews/CVarPersoEditor.h"

class ChampsDeTest {
 public:
  struct Champ {
    uint32_t id;
    const char* label;
    int16_t type;
    int offset;
    int size;
  };
  ChampsDeTest(uint32_t tableId, std::initializer_list<Champ> champs) {
    EDataTable table(static_cast<int>(tableId), nullptr);
    m_rubric = table.GetRubric();
    for (const Champ& c : champs) {
      auto field = std::make_unique<DVariable>(c.id, EVarPerso::NameOf(c.id));
      field->SetHeader(c.label);
      field->SetFlags(1u << DDicoBase::flagCustomField);
      field->SetType(c.type);
      field->SetOffset(c.offset);
      field->SetSize(c.size);
      m_added.push_back(m_rubric->AddChild(std::move(field)));
    }
  }
  // The value of field `id` bounded to [min, max].
  void Borner(uint32_t id, double min, double max) { m_rubric->FindVariable(id)->SetMinMax(min, max); }
  ~ChampsDeTest() {
    for (DDicoBase* added : m_added) m_rubric->DeleteChild(added);
    CVarPersoEditor::SetApplication(nullptr, nullptr);
  }
  ChampsDeTest(const ChampsDeTest&) = delete;
  ChampsDeTest& operator=(const ChampsDeTest&) = delete;

 private:
  DRubricTable* m_rubric = nullptr;
  std::vector<DDicoBase*> m_added;
};

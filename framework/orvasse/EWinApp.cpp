#include "framework/orvasse/EWinApp.h"

#include "framework/orvasse/ESchema.h"

ESchema* EWinApp::GetSchema() const { return ESchema::GetCurrent(); }

void EWinApp::SetSchema(ESchema* schema) { ESchema::SetCurrent(schema); }

Chaine EWinApp::GetPathFile() const {
  const ESchema* schema = GetSchema();
  return schema && schema->IsOpen() ? schema->GetPathFile() : Chaine();
}

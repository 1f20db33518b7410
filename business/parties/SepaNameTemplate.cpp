#include "business/parties/SepaNameTemplate.h"

#include <cstdio>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Paiement.h"

namespace {

void SepaTemplateReplaceFirst(std::string& text, const char* macro, const std::string& value) {
  const size_t at = text.find(macro);
  if (at != std::string::npos) text.replace(at, 2, value);
}

EDate SepaTemplateToday() {
  sDate today;
  today.SetToday();
  return EDate(today);
}

}  // namespace

Chaine SepaNameTemplate::ExpandWith(const Chaine& text, const EDate& today, int32_t sequence) {
  std::string out = text.GetString();
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%04d", today.GetYear());
  SepaTemplateReplaceFirst(out, "$A", std::string(buffer).substr(2, 2));
  std::snprintf(buffer, sizeof buffer, "%03d", today.GetSDate().GetDayOfYear());
  SepaTemplateReplaceFirst(out, "$J", buffer);
  std::snprintf(buffer, sizeof buffer, "%03d", static_cast<int>(sequence));
  SepaTemplateReplaceFirst(out, "$X", buffer);
  for (size_t at = out.find(".xml"); at != std::string::npos; at = out.find(".xml")) out.erase(at, 4);
  return Chaine(out.c_str());
}

Chaine SepaNameTemplate::Expand(const Chaine& text, CSociete& societe, const EDate& today) {
  const int32_t sequence = text.Find("$X") >= 0 ? societe.GetSequenceSepa(today) : 1;
  return ExpandWith(text, today, sequence);
}

Chaine SepaNameTemplate::Expand(const Chaine& text, CSociete& societe) {
  return Expand(text, societe, SepaTemplateToday());
}

Chaine SepaNameTemplate::ExpandPaymentId(const Chaine& expanded, uint32_t paymentId) {
  std::string out = expanded.GetString();
  SepaTemplateReplaceFirst(out, "$P", std::to_string(paymentId));
  return Chaine(out.c_str());
}

Chaine SepaNameTemplate::ExpandPaymentId(const Chaine& expanded, const uint8_t* paiement) {
  return ExpandPaymentId(expanded, RecordGet<uint32_t>(paiement, dict::Paiement::IdPaiement.offset));
}

bool SepaNameTemplate::AdvanceDailySequence(CSociete& societe, const EDate& today) {
  return societe.AvancerSequenceSepa(today);
}

bool SepaNameTemplate::AdvanceDailySequence(CSociete& societe) {
  return AdvanceDailySequence(societe, SepaTemplateToday());
}

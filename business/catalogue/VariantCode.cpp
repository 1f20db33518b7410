#include "business/catalogue/VariantCode.h"

namespace {

Chaine Completed(Chaine text, int width) {
  while (text.GetLength() < width) text += "0";
  return text;
}

Chaine At(const std::vector<Chaine>& values, size_t i) { return i < values.size() ? values[i] : Chaine(); }
int WidthAt(const std::vector<int>& widths, size_t i) { return i < widths.size() ? widths[i] : 0; }

}  // namespace

Chaine PadAxisValue(const Chaine& value, int width) {
  return Completed(value, width);
}

Chaine VariantCode(const Chaine& prefix, const std::vector<Chaine>& values, const std::vector<int>& widths) {
  Chaine code = Completed(prefix, kVariantPrefixLength);
  for (size_t k = 0; k < values.size(); ++k) code += PadAxisValue(values[k], WidthAt(widths, k));
  return code;
}

Chaine VariantCombinationName(const std::vector<Chaine>& values) {
  Chaine name;
  for (const Chaine& v : values) {
    if (v.IsEmpty()) continue;
    if (!name.IsEmpty()) name += " - ";
    name += v;
  }
  return name;
}

Chaine VariantLabel(const Chaine& designation, const std::vector<int>& axisOrder, const std::vector<Chaine>& values,
                    const std::vector<int>& widths, const AxisLabelLookup& label) {
  Chaine labels;
  for (int axis : axisOrder) {
    if (axis < 1) continue;
    const auto i = static_cast<size_t>(axis - 1);
    const Chaine value = At(values, i);
    if (value.IsEmpty() || !label) continue;
    const Chaine text = label(axis, PadAxisValue(value, WidthAt(widths, i)));
    if (text.IsEmpty()) continue;
    if (!labels.IsEmpty()) labels += " - ";
    labels += text;
  }
  Chaine result = designation;
  result += " (";
  result += labels;
  result += ")";
  return result;
}

Chaine VariantDesignation(const Chaine& designation, const std::vector<int>& axisOrder, const std::vector<Chaine>& values,
                          const std::vector<int>& widths, const AxisLabelLookup& label) {
  const Chaine composed = VariantLabel(designation, axisOrder, values, widths, label);
  return composed.GetLength() <= kVariantDesignationLength ? composed : designation;
}

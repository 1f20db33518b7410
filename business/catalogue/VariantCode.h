#pragma once
// The code and the designation of a variant article, composed from its
// generic article and its axis values: one rule for the generic article's
// tree, the copy of its changes to the variants and the article table.
// Pure: the caller gives the company's axis code widths and looks the
// axis labels up.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "dict/Article.h"

// Characters of an article code, of a generic code and of an article
// designation: the article record's fields, their terminating zero aside.
inline constexpr int kVariantCodeLength = dict::Article::CodeArt.width - 1;
inline constexpr int kVariantPrefixLength = dict::Article::CodeArtMaster.width - 1;
inline constexpr int kVariantDesignationLength = dict::Article::Designation.width - 1;

// `value` right-padded with "0" to `width` characters; a longer value is
// kept whole.
Chaine PadAxisValue(const Chaine& value, int width);

// The generic code `prefix` right-padded with "0" to kVariantPrefixLength,
// then `values[k]` (the value of axis k + 1, in axis order whatever order
// the tree shows its levels in) padded to `widths[k]`. May be longer than
// an article code: see VariantCodeFits.
Chaine VariantCode(const Chaine& prefix, const std::vector<Chaine>& values, const std::vector<int>& widths);
inline bool VariantCodeFits(const Chaine& code) { return code.GetLength() <= kVariantCodeLength; }

// The combination named in messages: its non-empty values joined by " - ".
Chaine VariantCombinationName(const std::vector<Chaine>& values);

// The label of axis `axis` (1 to 3) for the value code `value`, already
// padded to the axis's width; empty when there is none.
using AxisLabelLookup = std::function<Chaine(int axis, const Chaine& value)>;

// The generic designation, " (", the labels of the axes in the order
// `axisOrder` (axis numbers 1 to 3; `values` and `widths` indexed by axis
// number - 1) separated by " - ", and ")". Each value is padded to its
// axis's width before its label is looked up; an axis without value or
// label is left out.
Chaine VariantLabel(const Chaine& designation, const std::vector<int>& axisOrder, const std::vector<Chaine>& values,
                    const std::vector<int>& widths, const AxisLabelLookup& label);
// That label up to kVariantDesignationLength characters, else the generic
// designation alone.
Chaine VariantDesignation(const Chaine& designation, const std::vector<int>& axisOrder, const std::vector<Chaine>& values,
                          const std::vector<int>& widths, const AxisLabelLookup& label);

#pragma once
// The columns of a grid's layout as the columns page of the display
// properties orders them: each column is a field of the grid's table or a
// field reached through links. A column is known by the pair (field,
// nearest link), so two columns never share a key.
#include <cstdint>
#include <utility>
#include <vector>

class GLayoutSettings;

class EPropFields {
 public:
  struct Column {
    uint32_t field = 0;
    std::vector<uint32_t> links;  // nearest first
    // The list key: the field and the link nearest to it (0: none).
    std::pair<uint32_t, uint32_t> Key() const { return {field, links.empty() ? 0u : links.front()}; }
  };

  // The column entries of `layout`, in order, links nearest first.
  static std::vector<Column> ReadColumns(const GLayoutSettings& layout);
  // Rewrites the column entries of `layout` as `columns`, in that order:
  // each keeps the width of the first former entry of the same field (0
  // for a field that was not a column), display flags 0.
  static void RewriteColumns(GLayoutSettings& layout, const std::vector<Column>& columns);
};

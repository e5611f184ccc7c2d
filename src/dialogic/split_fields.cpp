// Comma lists of the dialog descriptions: split into fields, read as text or numbers.
#include "console/text_utils.h"
#include "dialogic/dialog_item.h"

namespace velmora {

// Splits a comma list into fields, where quotes protect commas, and reads single fields by number.
// A blank list gives no fields, and blanks are trimmed only at the ends of the whole list.
std::vector<std::string> SplitFields(std::string_view list) {
  size_t first = list.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  list = list.substr(first, list.find_last_not_of(' ') - first + 1);

  std::vector<std::string> fields;
  size_t pos = 0;
  // Reaching size() still yields a field, so "a," gives "a" and an empty one; size() + 1 ends the
  // loop.
  while (pos <= list.size() && int(fields.size()) < kMaxFields) {
    std::string_view field;
    if (pos < list.size() && list[pos] == '"') {
      size_t close = list.find('"', pos + 1);
      // Without a closing quote the field runs to the end of the list.
      if (close == std::string_view::npos) close = list.size();
      field = list.substr(pos + 1, close - pos - 1);
      pos = close + 1;
      // Text directly after a closing quote starts a new field: "a"b,c gives a, b and c.
      if (pos < list.size() && list[pos] == ',')
        ++pos;  // the comma after the closing quote
      else if (pos >= list.size())
        pos = list.size() + 1;
    } else {
      size_t comma = list.find(',', pos);
      if (comma == std::string_view::npos) {
        field = list.substr(pos);
        pos = list.size() + 1;
      } else {
        field = list.substr(pos, comma - pos);
        pos = comma + 1;
      }
    }
    fields.emplace_back(field.substr(0, kMaxFieldLength));
  }
  return fields;
}

std::string FieldText(const std::vector<std::string>& fields, int n) {
  // Fields are numbered from 1, and a missing one reads as empty.
  return n >= 1 && n <= int(fields.size()) ? fields[n - 1] : std::string();
}

int FieldNumber(const std::vector<std::string>& fields, int n) {
  return int(TextToLong(FieldText(fields, n)));
}

}  // namespace velmora

// ReplaceParameters and SplitParameters: the two ways DOS reads the words of a batch line.
#include "launcher/batch_text.h"

namespace velmora {

namespace {

// Builds a BatchText in one pass from left to right. ReplaceParameters sends the line's own
// characters through AppendLiteral and inserted values through AppendInsertion, and both extend
// text and origin together so that the two stay the same length. Inserted values are not scanned
// again, so a % inside one stays text.
void AppendLiteral(BatchText& out, char c) {
  out.text += c;
  out.origin.push_back(-1);
}

// An empty value adds an insertion but no characters. The value is moved last, after its text and
// size were used.
void AppendInsertion(BatchText& out, int parameter, std::string value) {
  const int index = int(out.insertions.size());
  out.text += value;
  out.origin.insert(out.origin.end(), value.size(), index);
  out.insertions.push_back({parameter, std::move(value)});
}

}  // namespace

BatchText ReplaceParameters(std::string_view line, const std::vector<std::string>& parameters,
                            const VariableLookup& variable) {
  BatchText out;
  for (size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c != '%') {
      AppendLiteral(out, c);
      continue;
    }
    if (at + 1 >= line.size()) break;  // a % at the end of the line is dropped
    const char next = line[at + 1];
    if (next == '%') {
      AppendLiteral(out, '%');
      ++at;
    } else if (next >= '0' && next <= '9') {
      // Only one digit counts: %10 is %1 followed by "0".
      const size_t n = size_t(next - '0');
      AppendInsertion(out, int(n), n < parameters.size() ? parameters[n] : "");
      ++at;
    } else {
      const size_t close = line.find('%', at + 1);
      if (close == std::string_view::npos) continue;  // the lone % goes, the text stays
      const std::string name(line.substr(at + 1, close - at - 1));
      AppendInsertion(out, -1, variable(name));
      // The loop's own step then passes the closing %.
      at = close;
    }
  }
  return out;
}

bool IsParameterSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

std::vector<std::string> SplitParameters(std::string_view tail) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < tail.size()) {
    while (at < tail.size() && IsParameterSeparator(tail[at])) ++at;
    const size_t start = at;
    while (at < tail.size() && !IsParameterSeparator(tail[at])) ++at;
    // Runs of separators yield no empty words: "a,,b = c" gives a, b and c.
    if (at > start) words.emplace_back(tail.substr(start, at - start));
  }
  return words;
}

}  // namespace velmora

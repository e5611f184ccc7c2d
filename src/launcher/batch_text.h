// A batch line after DOS's replacements, each character knowing whether the line or an answer
// brought it, and the splitting of a line into parameters as DOS splits it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One replacement made in a line: a parameter (%0 to %9) or a variable (%NAME%).
struct Insertion {
  int parameter = -1;  // 0 to 9, or -1 for a variable
  std::string value;
};

// The replaced line. origin[i] is -1 for a character the batch file itself holds, otherwise the
// index of the insertion that brought it: the host command built from the line passes those
// characters as data, never as code.
struct BatchText {
  std::string text;
  std::vector<int> origin;
  std::vector<Insertion> insertions;

  bool FromData(size_t at) const { return origin[at] >= 0; }
};

// The value of a variable, "" when it is not set.
using VariableLookup = std::function<std::string(const std::string& name)>;

// %0 to %9 become the parameters (missing ones nothing), %% a single %, %NAME% the variable's
// value; a % that starts none of these is dropped, as DOS drops it.
BatchText ReplaceParameters(std::string_view line, const std::vector<std::string>& parameters,
                            const VariableLookup& variable);

// DOS's separators between the parameters of a command.
bool IsParameterSeparator(char c);

// The words of a command tail split at blanks, tabs, commas, semicolons and equals signs.
std::vector<std::string> SplitParameters(std::string_view tail);

}  // namespace velmora

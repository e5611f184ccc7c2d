// HostCommand: the batch line as a /bin/sh script that takes the answers as positional data.
#include "launcher/host_command.h"

namespace velmora {

namespace {

// Splits a batch line into a script and the data it works on. HostCommand walks the line once: its
// own characters go to ScriptWriter::Literal, which follows the quoting they open and close, and
// each run of inserted text becomes a Reference that suits the quoting reached so far. The
// inserted text itself travels in argv, so argv must be filled in the order the reference numbers
// assume.
constexpr int kParameterZeroPosition = 10;
constexpr int kFirstExtraPosition = 11;

// The quoting context the script is in at some point, as /bin/sh will parse it.
enum class Context { Code, Single, Double, Backtick, Command, Brace };

// The innermost open context is on top of stack_. Each pop first tests for the context it closes,
// so the Code frame at the bottom stays and stack_.back() is always valid.
class ScriptWriter {
 public:
  void Literal(char c) {
    Context top = stack_.back().context;
    // Copied before the flag is cleared, so a dollar sign counts only for the very next character.
    // In \$( the escaped dollar never sets the flag, and the parenthesis opens no Command.
    const bool dollarBefore = bareDollar_;
    bareDollar_ = false;
    script_ += c;
    if (escaped_) {
      escaped_ = false;
      return;
    }
    // Must precede the backslash test, as sh gives a backslash no meaning here: in 'a\' the second
    // quote closes the string.
    if (top == Context::Single) {
      if (c == '\'') stack_.pop_back();
      return;
    }
    if (c == '\\') {
      escaped_ = true;
    } else if (c == '$') {
      bareDollar_ = true;
    } else if (c == '"') {
      if (top == Context::Double) {
        stack_.pop_back();
      } else {
        stack_.push_back({Context::Double});
      }
    } else if (c == '`') {
      if (top == Context::Backtick) {
        stack_.pop_back();
      } else {
        stack_.push_back({Context::Backtick});
      }
    } else if (c == '(' && dollarBefore) {
      stack_.push_back({Context::Command});
    } else if (c == '{' && dollarBefore) {
      stack_.push_back({Context::Brace});
    } else if (top == Context::Double) {
      return;  // inside double quotes nothing else opens or closes
    } else if (c == '\'') {
      stack_.push_back({Context::Single});
    } else if (c == '(' && top == Context::Command) {
      ++stack_.back().depth;
    } else if (c == ')' && top == Context::Command) {
      // In $(a (b) c) the first closing parenthesis brings depth from 1 to 0 and the second ends
      // the Command.
      if (stack_.back().depth == 0) {
        stack_.pop_back();
      } else {
        --stack_.back().depth;
      }
    } else if (c == '}' && top == Context::Brace) {
      stack_.pop_back();
    }
  }

  void Reference(int position) {
    const Context top = stack_.back().context;
    // A backslash or a dollar sign just before would join the reference: both stay literal.
    if (escaped_) {
      script_ += '\\';
      escaped_ = false;
    }
    if (bareDollar_) {
      // For "$%1" the script would otherwise hold $${1}, where sh reads $$ as its process number.
      // The backslash goes before the dollar already written: \$${1}.
      script_.insert(script_.size() - 1, 1, '\\');
      bareDollar_ = false;
    }
    // The braces matter from 10 on: $10 would mean $1 followed by a 0.
    const std::string ref = "${" + std::to_string(position) + "}";
    if (top == Context::Single) {
      // 'a%1b' becomes 'a'"${1}"'b'. The single quotes are open again afterwards, so stack_ needs
      // no change.
      script_ += "'\"" + ref + "\"'";
    } else if (top == Context::Double) {
      script_ += ref;
    } else {
      script_ += "\"" + ref + "\"";
    }
  }

  const std::string& Script() const { return script_; }

 private:
  struct Frame {
    Context context;
    int depth = 0;  // parentheses opened inside a $( ... )
  };
  std::string script_;
  std::vector<Frame> stack_{{Context::Code}};
  bool escaped_ = false;
  bool bareDollar_ = false;
};

}  // namespace

bool LooksLikeDosPath(const std::string& answer) {
  if (answer.size() < 3 || answer[1] != ':' || answer[2] != '\\') return false;
  const char d = answer[0];
  return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z');
}

std::vector<std::string> HostCommand(const BatchText& line, size_t from,
                                     const std::vector<std::string>& parameters,
                                     const AnswerConverter& convert) {
  auto parameter = [&](size_t n) {
    const std::string value = n < parameters.size() ? parameters[n] : "";
    return LooksLikeDosPath(value) ? convert(value) : value;
  };
  std::vector<std::string> extras;
  // Filled from the start of the line, not from position from, so a parameter cut by from is not
  // taken for a whole one; its tail goes to extras.
  std::vector<size_t> firstCharacter(line.insertions.size(), std::string::npos);
  for (size_t i = 0; i < line.origin.size(); ++i)
    if (line.FromData(i) && firstCharacter[size_t(line.origin[i])] == std::string::npos)
      firstCharacter[size_t(line.origin[i])] = i;

  ScriptWriter writer;
  for (size_t at = from; at < line.text.size();) {
    if (!line.FromData(at)) {
      writer.Literal(line.text[at++]);
      continue;
    }
    const int index = line.origin[at];
    const size_t start = at;
    while (at < line.text.size() && line.origin[at] == index) ++at;
    const Insertion& insertion = line.insertions[size_t(index)];
    const bool whole = start == firstCharacter[size_t(index)] && at - start == insertion.value.size();
    if (whole && insertion.parameter >= 1) {
      writer.Reference(insertion.parameter);
    } else if (whole && insertion.parameter == 0) {
      writer.Reference(kParameterZeroPosition);
    } else {
      extras.push_back(line.text.substr(start, at - start));
      writer.Reference(kFirstExtraPosition + int(extras.size()) - 1);
    }
  }

  // The word after the script is $0, so P1 is $1. All nine are pushed even when missing, which
  // keeps %0 at ${10} and the first extra at ${11}.
  std::vector<std::string> argv = {kHostShell, "-c", writer.Script(), "velmora"};
  for (size_t n = 1; n <= 9; ++n) argv.push_back(parameter(n));
  argv.push_back(parameter(0));
  argv.insert(argv.end(), extras.begin(), extras.end());
  return argv;
}

}  // namespace velmora

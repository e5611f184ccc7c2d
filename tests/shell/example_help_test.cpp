// The example help files: a SYSTEM.HLP topic for every fatal message, all of it shown whole.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "help/autohelp.h"
#include "shell/fatal_exit.h"
#include "support/temp_drives.h"

namespace velmora {
namespace {

class ExampleHelpTest : public DrivesTest {
 protected:
  // The example file's bytes, copied to C: under its own name.
  std::string Install(const std::string& name) {
    const char* fixtures = std::getenv("VELMORA_FIXTURES");
    EXPECT_NE(fixtures, nullptr);
    std::ifstream in(std::string(fixtures ? fixtures : ".") + "/../../examples/" + name,
                     std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_FALSE(bytes.empty()) << name;
    drives().Write('C', name, bytes);
    return bytes;
  }
  // Every line ends with CR LF and fits the help window uncut.
  void ExpectCleanLines(const std::string& name, const std::string& bytes) {
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
    size_t start = 0, lineNumber = 1;
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
      ASSERT_GT(end, start) << name << " line " << lineNumber << ": LF without CR";
      EXPECT_EQ(bytes[end - 1], '\r') << name << " line " << lineNumber;
      EXPECT_LE(end - 1 - start, size_t(kHelpShownWidth)) << name << " line " << lineNumber;
      ++lineNumber;
    }
  }
  // The topic's text lines (as AutoHelp reads them) and whether it was found.
  int Topic(const std::string& file, const std::string& pattern, int& lineCount) {
    int firstLine = 1, status = -1;
    items = std::make_unique<DialogItems>();
    AutoHelp(25, firstLine, file, pattern, 0, 1, status, *items, lines);
    lineCount = (*items)[1][2].LastLine - (*items)[1][2].Extra + 1;
    return status;
  }
  std::unique_ptr<DialogItems> items;
  ListLines lines = ListLines(51);
};

TEST_F(ExampleHelpTest, SystemHelpExplainsEveryFatalMessage) {
  const std::string bytes = Install("SYSTEM.HLP");
  ExpectCleanLines("SYSTEM.HLP", bytes);
  const std::vector<std::string> messages = {
      kFatalInitialization,
      kFatalPathsFile,
      kFatalShellBat,
      kFatalTempVelmBat,
      kFatalNoDefinitionFile,
      kFatalConfigFile,
      std::string("VELMORA.CNF") + kFatalConfigUpgrade,
  };
  for (const std::string& message : messages) {
    int lineCount = 0;
    ASSERT_EQ(Topic("SYSTEM.HLP", "%" + message, lineCount), HelpFound) << message;
    // Its first occurrence is a whole topic line, so the text starts on the next line.
    const size_t at = bytes.find("%" + message);
    EXPECT_EQ(bytes.substr(at - 1, message.size() + 4), "\n%" + message + "\r\n") << message;
    EXPECT_GT(lineCount, 5) << message;
    EXPECT_LT(lineCount, kHelpMaxLines) << message << ": cut by the line limit";
  }
}

TEST_F(ExampleHelpTest, MainHelpHasAGeneralTopic) {
  ExpectCleanLines("VELMORA.HLP", Install("VELMORA.HLP"));
  int lineCount = 0;
  ASSERT_EQ(Topic("VELMORA.HLP", "%Velmora", lineCount), HelpFound);
  EXPECT_GT(lineCount, 5);
}

}  // namespace
}  // namespace velmora

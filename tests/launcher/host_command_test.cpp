// HostCommand: every quoting context a reference can stand in, run by /bin/sh with answers that
// would be code if they were pasted in; each must arrive as the one literal word it is.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "launcher/batch_text.h"
#include "launcher/host_command.h"

extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string NoVariable(const std::string&) {
  return "";
}

std::string Unchanged(const std::string& answer) {
  return answer;
}

class HostCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("velmora-host-command-" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // What the command prints, run in the empty directory.
  std::string Run(const std::vector<std::string>& argv) {
    const fs::path out = dir_ / ".out";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0].c_str(), &files, nullptr, args.data(), environ), 0);
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    fs::remove(out);
    return s.str();
  }

  std::vector<std::string> Command(const std::string& line, const std::vector<std::string>& params,
                                   const AnswerConverter& convert = Unchanged) {
    return HostCommand(ReplaceParameters(line, params, NoVariable), 0, params, convert);
  }

  bool DirectoryEmpty() const { return fs::is_empty(dir_); }

  fs::path dir_;
};

TEST_F(HostCommandTest, AnswersStayOneLiteralWordInEveryQuotingContext) {
  const std::vector<std::string> answers = {
      "$(touch made)", "`touch made`", "a|touch made", "a>made", "*", "~", "a;touch made",
      "x'y\"z", "\\", "two words", "$HOME", "${HOME}", "'$(touch made)'", "\"$(touch made)\""};
  // Each line prints the answer in <>, with what the line puts around it; V stands for it.
  const std::vector<std::pair<std::string, std::string>> contexts = {
      {"printf '<%%s>' %1", "<V>"},
      {"printf '<%%s>' \"%1\"", "<V>"},
      {"printf '<%%s>' 'x%1y'", "<xVy>"},
      {"printf '<%%s>' \"a'%1'b\"", "<a'V'b>"},
      {"printf '<%%s>' pre%1post", "<preVpost>"},
      {"printf '<%%s>' \\%1", "<\\V>"},
      {"printf '<%%s>' \"\\%1\"", "<\\V>"},
      {"printf '<%%s>' $%1", "<$V>"},
      {"printf '<%%s>' \"$%1\"", "<$V>"},
      {"printf '<%%s>' \"$(printf '%%s' %1)\"", "<V>"},
      {"printf '<%%s>' \"`printf '%%s' %1`\"", "<V>"},
      {"printf '<%%s>' \"$(printf '%%s' \"(%1)\")\"", "<(V)>"},
      {"printf '<%%s>' ${NOTSET:-%1}", "<V>"},
      {"printf '<%%s>' %1 | cat", "<V>"},
  };
  for (const auto& [line, shape] : contexts) {
    for (const std::string& answer : answers) {
      std::string expected = shape;
      expected.replace(expected.find('V'), 1, answer);
      EXPECT_EQ(Run(Command(line, {"SHELL", answer})), expected) << line << " with " << answer;
    }
  }
  EXPECT_TRUE(DirectoryEmpty());
}

TEST_F(HostCommandTest, ParametersByPositionZeroAndVariablesAfterNine) {
  const BatchText line = ReplaceParameters("printf '<%%s>' %2 %0 %9 %NAME% x%1x", {"ZERO", "one", "two"},
                                           [](const std::string& name) {
                                             return name == "NAME" ? "$(touch made) v" : "";
                                           });
  const std::vector<std::string> argv = HostCommand(line, 0, {"ZERO", "one", "two"}, Unchanged);
  ASSERT_GE(argv.size(), 15u);
  EXPECT_EQ(argv[0], "/bin/sh");
  EXPECT_EQ(argv[1], "-c");
  EXPECT_EQ(argv[2], "printf '<%s>' \"${2}\" \"${10}\"  \"${11}\" x\"${1}\"x");
  EXPECT_EQ(argv[3], "velmora");
  EXPECT_EQ(argv[4], "one");
  EXPECT_EQ(argv[13], "ZERO");
  EXPECT_EQ(argv[14], "$(touch made) v");
  // An empty %9 adds no word, as it adds nothing in DOS.
  EXPECT_EQ(Run(argv), "<two><ZERO><$(touch made) v><xonex>");
  EXPECT_TRUE(DirectoryEmpty());
}

TEST_F(HostCommandTest, PartOfAParameterIsDataToo) {
  // A line taken up in the middle of an answer (the command after an if): the rest of the
  // answer is still a word of data, not the command's code.
  const BatchText line = ReplaceParameters("%1 tail", {"S", "a b;touch made"}, NoVariable);
  const std::vector<std::string> argv = HostCommand(line, 2, {"S", "a b;touch made"}, Unchanged);
  EXPECT_EQ(argv[2], "\"${11}\" tail");
  EXPECT_EQ(argv[14], "b;touch made");
  Run(argv);
  EXPECT_TRUE(DirectoryEmpty());
}

TEST_F(HostCommandTest, AnswersThatAreDosPathsBecomeHostPaths) {
  const auto convert = [](const std::string& answer) { return "/host/" + answer.substr(3); };
  // Only a drive letter, a colon and a backslash make a DOS path.
  EXPECT_EQ(Run(Command("printf '<%%s>' %1 %2 %3 %4",
                        {"S", "C:\\LETTER.TXT", "C:LETTER", "1:\\x", "d:\\sub"}, convert)),
            "</host/LETTER.TXT><C:LETTER><1:\\x></host/sub>");
}

}  // namespace
}  // namespace velmora

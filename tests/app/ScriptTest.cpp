/*
 * Feeds script text to the parser and checks the commands it returns, or the line number and
 * message of its error. Parsing needs no scene: a point given as an image stays an unresolved
 * reference beside the plain coordinates, and is looked up when the command runs. The accepted
 * forms come first, then comments and line numbers, then input that must be refused.
 */
#include <gtest/gtest.h>

#include "app/Script.h"

namespace app {
namespace {

using engine::Vec2;

// Parses text that should hold exactly one command. The checks don't stop the function, so it
// returns a default command when there is none, rather than indexing an empty list.
ScriptCommand only(const std::string& text) {
  auto parsed = parseScript(text);
  EXPECT_FALSE(parsed.error) << text << ": " << (parsed.error ? parsed.error->message : "");
  EXPECT_EQ(parsed.commands.size(), 1u) << text;
  return parsed.commands.empty() ? ScriptCommand{} : parsed.commands[0];
}

TEST(Script, ParsesEachCommand) {
  auto wait = only("wait 1.5");
  EXPECT_EQ(wait.kind, CommandKind::Wait);
  EXPECT_DOUBLE_EQ(wait.seconds, 1.5);

  const std::pair<const char*, CommandKind> points[] = {{"down 10 20", CommandKind::Down},
                                                        {"move 10 20", CommandKind::Move},
                                                        {"up 10 20", CommandKind::Up},
                                                        {"tap 10 20", CommandKind::Tap}};
  for (auto [text, kind] : points) {
    auto c = only(text);
    EXPECT_EQ(c.kind, kind) << text;
    EXPECT_EQ(std::get<Vec2>(c.from), Vec2(10, 20)) << text;
  }

  // Coordinates may be negative, fractional or in exponent form: 4e1 is 40.
  auto drag = only("drag 1 2.5 -3 4e1 0.25");
  EXPECT_EQ(drag.kind, CommandKind::Drag);
  EXPECT_EQ(std::get<Vec2>(drag.from), Vec2(1, 2.5f));
  EXPECT_EQ(std::get<Vec2>(drag.to), Vec2(-3, 40));
  EXPECT_DOUBLE_EQ(drag.seconds, 0.25);

  // The file name is the rest of the line, so a space inside it is kept; a button name works the
  // same way.
  EXPECT_EQ(only("shot out/frame 1.png").text, "out/frame 1.png");
  EXPECT_EQ(only("dump tree.txt").kind, CommandKind::Dump);
  auto answer = only("answer Rate Now");
  EXPECT_EQ(answer.kind, CommandKind::Answer);
  EXPECT_EQ(answer.text, "Rate Now");
  EXPECT_EQ(only("quit").kind, CommandKind::Quit);
}

// Letter case is folded, but the order of modifiers is not: ctrl+shift+z is accepted here, while
// shift+ctrl+z is refused as unknown among the bad lines below.
TEST(Script, KeysAreNamedInOneLowerCaseFormWithModifiersFirst) {
  const std::pair<const char*, const char*> keys[] = {
      {"key ctrl+q", "ctrl+q"},
      {"key Escape", "escape"},
      {"key f11", "f11"},
      {"key F1", "f1"},
      {"key c", "c"},
      {"key 7", "7"},
      {"key ctrl+shift+z", "ctrl+shift+z"},
  };
  for (auto [text, name] : keys) {
    auto c = only(text);
    EXPECT_EQ(c.kind, CommandKind::Key) << text;
    EXPECT_EQ(c.text, name) << text;
  }
}

// Without '#' the index is 1. An image takes one word where coordinates take two, and a drag may
// mix the two forms at either end.
TEST(Script, ImagePointsStandForNodesWithAnIndexFromTheFront) {
  EXPECT_EQ(std::get<ImageRef>(only("tap @home/2.png").from), (ImageRef{"home/2.png", 1}));
  EXPECT_EQ(std::get<ImageRef>(only("tap @home/2.png#3").from), (ImageRef{"home/2.png", 3}));
  auto drag = only("drag @a.png 100 200 1");
  EXPECT_EQ(std::get<ImageRef>(drag.from), (ImageRef{"a.png", 1}));
  EXPECT_EQ(std::get<Vec2>(drag.to), Vec2(100, 200));
  auto back = only("drag 5 6 @b/c.png#2 0");
  EXPECT_EQ(std::get<Vec2>(back.from), Vec2(5, 6));
  EXPECT_EQ(std::get<ImageRef>(back.to), (ImageRef{"b/c.png", 2}));
}

TEST(Script, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
  auto parsed = parseScript(
      "# a script\n"
      "\n"
      "   wait 1   # one second\n"
      "\ttap @x.png#2 # the second x\n"
      "shot a#b.png\n"
      "quit\r\n");
  ASSERT_FALSE(parsed.error);
  ASSERT_EQ(parsed.commands.size(), 4u);
  EXPECT_EQ(parsed.commands[0].line, 3);
  EXPECT_EQ(parsed.commands[1].line, 4);
  EXPECT_EQ(std::get<ImageRef>(parsed.commands[1].from), (ImageRef{"x.png", 2}));
  EXPECT_EQ(parsed.commands[2].text, "a#b.png");  // a '#' inside a word is not a comment
  EXPECT_EQ(parsed.commands[3].kind, CommandKind::Quit);
}

TEST(Script, ABinaryFileGivesOneShortEscapedMessage) {
  // The literal is split because 'E' is a hex digit and would otherwise be read as part of the
  // \x7f escape. The length is given explicitly and covers the seven bytes.
  std::string binary("\x7f" "ELF\x02\x01\x01", 7);
  binary += std::string(5000, '\xff');
  const auto parsed = parseScript(binary + "\nwait 1\n");
  ASSERT_TRUE(parsed.error);
  EXPECT_EQ(parsed.error->line, 1);
  EXPECT_EQ(parsed.error->message.rfind("unknown command '\\x7fELF\\x02\\x01\\x01\\xff", 0), 0u) << parsed.error->message;
  // Each \xff byte takes four characters once escaped, so the 5000 of them would make about 20000;
  // the quoted word has to be cut short.
  EXPECT_LE(parsed.error->message.size(), 170u);
}

TEST(Script, BadLinesGiveTheLineNumberAndWhatIsWrong) {
  // The message need only occur somewhere in the parser's text, so some entries give just a part
  // of it. The limit itself is allowed, as the longest drag in the runner's tests shows; 3600.02
  // is the nearest case beyond it.
  const std::pair<const char*, const char*> cases[] = {
      {"tapp 1 2", "unknown command 'tapp'"},
      {"Tap 1 2", "unknown command 'Tap'"},
      {"tap", "'tap' needs a point"},
      {"tap 1", "'tap' needs a point"},
      {"tap x 2", "bad number 'x'"},
      {"tap 1 2px", "bad number '2px'"},
      {"tap 1 nan", "bad number 'nan'"},
      {"tap 1 2 3", "unexpected '3' after 'tap'"},
      {"wait", "'wait' needs a duration"},
      {"wait -1", "negative duration '-1'"},
      {"wait soon", "bad number 'soon'"},
      {"drag 1 2 3 4", "'drag' needs a duration"},
      {"drag 1 2 3", "'drag' needs a point"},
      {"drag 1 2 3 4 -0.5", "negative duration"},
      // Beyond an hour: a drag of 1e12 s once reserved its frames, a wait of 1e300 overflowed to none.
      {"wait 1e300", "duration '1e300' over the limit of 3600 seconds"},
      {"wait 3600.02", "duration '3600.02' over the limit of 3600 seconds"},
      {"drag 10 10 20 20 1e12", "duration '1e12' over the limit of 3600 seconds"},
      {"shot", "'shot' needs a file"},
      {"dump   # nothing", "'dump' needs a file"},
      {"answer", "'answer' needs a button name"},
      {"quit now", "unexpected 'now' after 'quit'"},
      {"key", "'key' needs a key name"},
      {"key ctrl+", "unknown key 'ctrl+'"},
      {"key f13", "unknown key 'f13'"},
      {"key f01", "unknown key"},
      {"key shift+ctrl+z", "unknown key"},
      {"key hyper+a", "unknown key"},
      {"key ab", "unknown key"},
      {"key ctrl q", "unknown key 'ctrl q'"},
      {"tap @", "missing image path"},
      {"tap @#2", "missing image path"},
      {"tap @a.png#0", "bad index in '@a.png#0'"},
      {"tap @a.png#x", "bad index"},
      {"tap @a.png#", "bad index"},
      {"tap @a.png#-1", "bad index"},
  };
  for (auto [line, message] : cases) {
    auto parsed = parseScript(std::string("wait 0\n# fine so far\n") + line + "\nquit\n");
    ASSERT_TRUE(parsed.error) << line;
    EXPECT_EQ(parsed.error->line, 3) << line;
    EXPECT_NE(parsed.error->message.find(message), std::string::npos)
        << line << " -> " << parsed.error->message;
    EXPECT_TRUE(parsed.commands.empty());
  }
}

}  // namespace
}  // namespace app

// The README's picture lines: the alt texts come from the screenshot tool, which rewrites the line
// of each picture and nothing else, and refuses a README that does not show a picture.
#include "readme_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/temp_directory.h"

namespace cardvale {
namespace {

TEST(ReadmePictures, OnlyThePicturesLineGetsTheAltText) {
  struct Case {
    const char* readme;
    const char* link;
    const char* alt;
    const char* expected;
  };
  const Case cases[] = {
      {"# Title\n\n![old](docs/a.svg)\n\n![other](docs/b.svg)\ntext\n", "docs/a.svg", "new",
       "# Title\n\n![new](docs/a.svg)\n\n![other](docs/b.svg)\ntext\n"},
      {"![x](docs/a.svg)\n![y](docs/b.svg)", "docs/b.svg", "the dealer's Three",
       "![x](docs/a.svg)\n![the dealer's Three](docs/b.svg)"},
      // Brackets and backslashes in the text are escaped, so that they stay in the alt text.
      {"![](docs/a.svg)\n", "docs/a.svg", "[1] a\\b", "![\\[1\\] a\\\\b](docs/a.svg)\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(withPictureAlt(c.readme, c.link, c.alt), c.expected);
}

TEST(ReadmePictures, AReadmeWithoutThePictureIsRefused) {
  const char* const readmes[] = {"", "no pictures\n", "![a](docs/a.svg) and more\n",
                                 "see ![a](docs/b.svg)\n"};
  for (const char* readme : readmes) {
    EXPECT_THROW(withPictureAlt(readme, "docs/b.svg", "x"), std::runtime_error) << readme;
  }
}

// The tool on a copy of the README whose alt texts are stale: it writes the pictures and brings
// the picture lines to what the README in the tree says, the rest of the copy unchanged. So the
// README's alt texts are those of the scripted games of today.
class ScreenshotToolTest : public InTempDirectory {};

TEST_F(ScreenshotToolTest, RewritesStaleAltTexts) {
  const std::string source = CARDVALE_SOURCE_DIR;
  const std::string tree = readFile(source + "/README.md");
  std::string lines;
  std::istringstream in(tree);
  // The pictures this tool draws; the web page's is taken in a browser, and the strategy lab
  // draws its own (make lab-picture).
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("![") && line.ends_with(".svg)") && !line.ends_with("(docs/lab.svg)")) {
      lines += line + "\n";
    }
  }
  ASSERT_FALSE(lines.empty());
  writeFile("README.md",
            "# Copy\n![stale](docs/card-table.svg)\nmiddle\n![stale](docs/end-of-game.svg)\n");
  std::filesystem::create_directory("docs");
  const std::string command = std::string("'") + CARDVALE_SCREENSHOT + "' '" + source +
                              "/data/CARDVALE.HST' docs README.md >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream written(readFile("README.md"));
  std::string first, rest;
  std::getline(written, first);
  EXPECT_EQ(first, "# Copy");
  std::string pictureLines;
  for (std::string line; std::getline(written, line);) {
    if (line.starts_with("!["))
      pictureLines += line + "\n";
    else
      rest += line + "\n";
  }
  EXPECT_EQ(pictureLines, lines);
  EXPECT_EQ(rest, "middle\n");
  EXPECT_EQ(readFile("docs/card-table.svg"), readFile(source + "/docs/card-table.svg"));
  EXPECT_EQ(readFile("docs/end-of-game.svg"), readFile(source + "/docs/end-of-game.svg"));

  // A README without a picture's line is refused.
  writeFile("README.md", "![only](docs/card-table.svg)\n");
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace cardvale

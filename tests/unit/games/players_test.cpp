#include "games/players.h"

#include "database/cbase.h"
#include "fixture/builder.h"
#include "games/game.h"
#include "games/names.h"
#include "games/questions.h"
#include "games_helpers.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Games are described with designated initializers that leave out what they do not need.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using Name = std::optional<std::string>;

Name answer(const char *text) {
    return text != nullptr ? Name(text) : std::nullopt;
}

// A database whose games hold the given players texts, one game each.
class Players : public ::testing::Test {
  protected:
    TempDir dir;
    CBase *base = nullptr;
    OwnedGame game{newGame()};

    void SetUp() override {
        gamestest::useTestSymbols();
        clearError();
    }
    void TearDown() override {
        game.reset();
        if (base != nullptr) closeCBase(base);
    }
    void open(const std::vector<std::string> &players) {
        std::vector<fixture::GameDescription> games;
        for (const std::string &text : players) games.push_back({.players = text});
        fixture::writeDatabase(dir.file("db"), games);
        base = openCBase(dir.file("db").c_str(), "r");
        ASSERT_NE(base, nullptr);
    }
    void select(int32_t n) { ASSERT_EQ(selectGame(game.get(), n, base), 1); }
};

struct SplitCase {
    std::string players;
    Name white;
    Name black;
    std::string playersAfter; // the players text after White, then Black, were asked
};

TEST_F(Players, WhiteFirstThenBlack) {
    const std::vector<SplitCase> cases = {
        {"Karpov-Kasparov", "Karpov", "Kasparov", "Karpov-Kasparov"},
        // The only hyphen splits, even inside a known name.
        {"Jean-Pierre", "Jean", "Pierre", "Jean-Pierre"},
        {"Garcia-Palermo-Karpov", "Garcia Palermo", "Karpov", "Garcia Palermo-Karpov"},
        {"Karpov-Garcia-Palermo", "Karpov", "Garcia Palermo", "Karpov-Garcia Palermo"},
        // Found inside a longer word, but only with its exact capitals.
        {"XGarcia-PalermoX-Tal", "XGarcia PalermoX", "Tal", "XGarcia PalermoX-Tal"},
        {"garcia-palermo-Tal", std::nullopt, std::nullopt, "garcia-palermo-Tal"},
        // Two known names: Bellon-Lopez comes first in the list, then Garcia-Palermo.
        {"Garcia-Palermo-Bellon-Lopez", "Garcia Palermo", "Bellon Lopez",
         "Garcia Palermo-Bellon Lopez"},
        {"Mephisto-68020-Tal", "Mephisto 68020", "Tal", "Mephisto 68020-Tal"},
        // Every hyphen belonged to a known name: no separator is left.
        {"Tan-Lian-Ann", std::nullopt, std::nullopt, "Tan Lian Ann"},
        // Still two hyphens after the known name went.
        {"Garcia-Palermo-A-B", std::nullopt, std::nullopt, "Garcia Palermo-A-B"},
        {"A-B-C", std::nullopt, std::nullopt, "A-B-C"},
        {"Karpov", std::nullopt, std::nullopt, "Karpov"},
        {"", std::nullopt, std::nullopt, ""},
        // Both names are cleaned.
        {" van Wely_L -Smith,x.", "Van Wely L", "Smith", " van Wely_L -Smith,x."},
        {"-", "", "", "-"},
        {"M\x81ller-R\x82ti", "Mueller", "Reti", "M\x81ller-R\x82ti"},
    };
    std::vector<std::string> texts;
    for (const SplitCase &c : cases) texts.push_back(c.players);
    open(texts);
    for (size_t i = 0; i < cases.size(); ++i) {
        const SplitCase &c = cases[i];
        SCOPED_TRACE(c.players);
        select(static_cast<int32_t>(i + 1));
        const char *white = whiteGame(game.get());
        const char *black = blackGame(game.get());
        EXPECT_EQ(answer(white), c.white);
        EXPECT_EQ(answer(black), c.black);
        EXPECT_STREQ(playersGame(game.get()), c.playersAfter.c_str());
        EXPECT_EQ(isError(), 0);
    }
}

TEST_F(Players, BlackFirstNeitherSearchesNorChangesTheText) {
    open({"Garcia-Palermo-Karpov"});
    select(1);
    EXPECT_EQ(blackGame(game.get()), nullptr);
    EXPECT_STREQ(playersGame(game.get()), "Garcia-Palermo-Karpov");
    EXPECT_STREQ(whiteGame(game.get()), "Garcia Palermo");
    EXPECT_STREQ(blackGame(game.get()), "Karpov");
    EXPECT_STREQ(playersGame(game.get()), "Garcia Palermo-Karpov");
    EXPECT_EQ(hasHyphenGame(game.get()), 1);
}

TEST_F(Players, ChangeLastsForTheSelectionOnly) {
    open({"Garcia-Palermo-Karpov"});
    select(1);
    EXPECT_STREQ(whiteGame(game.get()), "Garcia Palermo");
    EXPECT_STREQ(whiteGame(game.get()), "Garcia Palermo");
    select(1);
    EXPECT_STREQ(playersGame(game.get()), "Garcia-Palermo-Karpov");
    EXPECT_EQ(blackGame(game.get()), nullptr);
}

TEST_F(Players, TheTwoAnswersAreHeldApart) {
    open({"Karpov-Kasparov", "Fischer-Spassky"});
    select(1);
    const char *white = whiteGame(game.get());
    const char *black = blackGame(game.get());
    EXPECT_STREQ(white, "Karpov");
    EXPECT_STREQ(black, "Kasparov");
    // A name cleaning in between overwrites neither answer.
    EXPECT_STREQ(cleanPlayerName("Tal"), "Tal");
    EXPECT_STREQ(white, "Karpov");
    EXPECT_STREQ(black, "Kasparov");
    select(2);
    EXPECT_STREQ(whiteGame(game.get()), "Fischer");
    EXPECT_STREQ(black, "Kasparov"); // Black's buffer is rewritten only by Black
}

TEST_F(Players, UnreadableOrUnselectedGameHasNoNames) {
    fixture::writeDatabase(dir.file("db"), {{.players = "Karpov-Kasparov", .keep = 20}});
    base = openCBase(dir.file("db").c_str(), "r");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(whiteGame(game.get()), nullptr);
    EXPECT_EQ(blackGame(game.get()), nullptr);
    EXPECT_EQ(isError(), 0);
    select(1);
    EXPECT_EQ(whiteGame(game.get()), nullptr);
    EXPECT_EQ(errorState.code, ErrorTextRead);
    clearError();
    EXPECT_EQ(blackGame(game.get()), nullptr);
    EXPECT_EQ(errorState.code, ErrorTextRead);
    clearError();
}

} // namespace

/*
 * Checks the functions that answer questions about a game, against small databases built for the
 * purpose. A test describes its games, writes them to a temporary directory, opens the result,
 * selects a game by number and compares answers. Selecting reads no record: the first question
 * that needs the header loads it, later ones answer from memory, and the move tree is decoded only
 * when the main line is asked for. Failures go to an error state shared by the whole program, so
 * tests clear it between steps, and several empty the file under the open database to show what
 * was already in memory.
 */
#include "games/questions.h"

#include "chess/board.h"
#include "chess/move.h"
#include "database/cbase.h"
#include "fixture/builder.h"
#include "games/game.h"
#include "games_helpers.h"
#include "support/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Games are described with designated initializers that leave out what they do not need.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Squares are file * 8 + rank, both counted from 0.
constexpr Square e2 = 4 * 8 + 1, e4 = 4 * 8 + 3;

// GoogleTest builds a new fixture for each test, so the directory, the database and the game are
// never shared between tests. A single Game serves all selections within one test.
class Questions : public ::testing::Test {
  protected:
    TempDir dir;
    CBase *base = nullptr;
    OwnedGame game{newGame()};

    void SetUp() override {
        gamestest::useTestSymbols();
        clearError();
    }
    // The game is released while the database it was selected from is still open. The error state
    // is global, so an error left pending by a failure test is cleared here.
    void TearDown() override {
        game.reset();
        if (base != nullptr) closeCBase(base);
        clearError();
    }
    // Stays void because ASSERT macros return from the enclosing function without a value; the
    // opened database is therefore handed over through base. Games are numbered from 1 in the
    // order of the vector.
    void open(const std::vector<fixture::GameDescription> &games) {
        fixture::writeDatabase(dir.file("db"), games);
        base = openCBase(dir.file("db").c_str(), "r");
        ASSERT_NE(base, nullptr);
    }
    void select(int32_t n) { ASSERT_EQ(selectGame(game.get(), n, base), 1); }
    // Empties the game file under the open database: any further read of a record fails.
    void emptyGameFile() { std::filesystem::resize_file(dir.file("db") + ".cbf", 0); }
    Game *g() { return game.get(); }
};

// Other tests depend on the lengths here: 15 bytes of players, 11 of source and 3 moves enter the
// record size of 43 expected from reloadHeaderGame.
const fixture::GameDescription karpovKasparov = {.players = "Karpov-Kasparov",
                                                 .source = "Linares(12)",
                                                 .year = 1985,
                                                 .result = fixture::WhiteWins,
                                                 .eloWhite = 2720,
                                                 .eloBlack = 2700,
                                                 .eco = "B55/69",
                                                 .marked = true,
                                                 .flags2 = true,
                                                 .moves = "e2e4 e7e5 g1f3"};

TEST_F(Questions, HeaderIsReadOncePerSelection) {
    open({karpovKasparov});
    select(1);
    // This first question loads the header. The answers below can then come only from memory, as
    // the file is emptied next.
    EXPECT_EQ(yearGame(g()), 1985);
    emptyGameFile();
    EXPECT_EQ(numberGame(g()), 1);
    EXPECT_STREQ(playersGame(g()), "Karpov-Kasparov");
    EXPECT_STREQ(sourceGame(g()), "Linares(12)");
    EXPECT_EQ(hasHyphenGame(g()), 1);
    // Place and round are both taken out of the source text "Linares(12)": what stands before the
    // bracket, and the number inside it.
    EXPECT_STREQ(placeGame(g()), "Linares");
    EXPECT_EQ(roundGame(g()), 12);
    EXPECT_STREQ(eventGame(g()), "");
    EXPECT_STREQ(annotatorGame(g()), "");
    EXPECT_EQ(resultGame(g()), 46);
    EXPECT_STREQ(ecoGame(g()), "B55/69");
    EXPECT_STREQ(ecoMajorGame(g()), "B55");
    EXPECT_EQ(deletedGame(g()), 0);
    EXPECT_EQ(markedGame(g()), 1);
    EXPECT_EQ(initialPositionGame(g()), 1);
    EXPECT_EQ(commentsGame(g()), 0);
    EXPECT_EQ(variationsGame(g()), 0);
    EXPECT_EQ(validGame(g()), 1);
    EXPECT_STREQ(whiteGame(g()), "Karpov");
    EXPECT_STREQ(blackGame(g()), "Kasparov");
    EXPECT_EQ(flags2Game(g()), 1);
    // Three plies count as 2 moves, since White's last move without a reply is a move of its own.
    EXPECT_EQ(movesGame(g()), 2);
    EXPECT_EQ(eloWhiteGame(g()), 2720);
    EXPECT_EQ(eloBlackGame(g()), 2700);
    EXPECT_EQ(isError(), 0);
    // Selecting the same number again reads again, and now finds the file empty.
    select(1);
    EXPECT_EQ(yearGame(g()), 0);
    EXPECT_EQ(errorState.code, ErrorHeaderRead);
}

TEST_F(Questions, NoLoadQuestionsAnswerZeroUntilAHeaderQuestionRan) {
    open({karpovKasparov});
    select(1);
    // These four read whatever the fields hold and never load, so right after a selection they
    // give 0 although the record has other values. The null record below proves that nothing was
    // read.
    EXPECT_EQ(flags2Game(g()), 0);
    EXPECT_EQ(movesGame(g()), 0);
    EXPECT_EQ(eloWhiteGame(g()), 0);
    EXPECT_EQ(eloBlackGame(g()), 0);
    EXPECT_EQ(g()->record, nullptr);
    // Any loading question would do here; once it has run, the same four calls give the stored
    // values.
    EXPECT_EQ(validGame(g()), 1);
    EXPECT_EQ(flags2Game(g()), 1);
    EXPECT_EQ(movesGame(g()), 2);
    EXPECT_EQ(eloWhiteGame(g()), 2720);
    EXPECT_EQ(eloBlackGame(g()), 2700);
}

TEST_F(Questions, EcoCodes) {
    open({{.eco = "A00"},
          {.eco = "E99/05"},
          {},
          {.setup = "4k3/8/8/8/8/8/8/4K3 w", .headerBytes = {{4, 0xC0}}}});
    select(1);
    EXPECT_STREQ(ecoGame(g()), "A00");
    EXPECT_STREQ(ecoMajorGame(g()), "A00");
    select(2);
    EXPECT_STREQ(ecoGame(g()), "E99/05");
    // The major code is the part before the slash. Without a slash, as with "A00", both answers
    // are equal.
    EXPECT_STREQ(ecoMajorGame(g()), "E99");
    select(3);
    // A missing ECO code is a null pointer, not an empty text, so callers must test before using
    // it.
    EXPECT_EQ(ecoGame(g()), nullptr);
    EXPECT_EQ(ecoMajorGame(g()), nullptr);
    // A set-up game has no ECO code whatever its bits say (here ECO bits 5 and 6).
    select(4);
    EXPECT_EQ(ecoGame(g()), nullptr);
    EXPECT_EQ(ecoMajorGame(g()), nullptr);
    EXPECT_EQ(initialPositionGame(g()), 0);
    EXPECT_NE(g()->startBoard, nullptr);
}

TEST_F(Questions, FlagsAndComments) {
    open({{.deleted = true, .moves = "e2e4 {Best by test} e7e5"}, {.moves = "e2e4 $1"}, {}});
    select(1);
    EXPECT_EQ(deletedGame(g()), 1);
    EXPECT_EQ(markedGame(g()), 0);
    EXPECT_EQ(flags2Game(g()), 0);
    EXPECT_EQ(commentsGame(g()), 1);
    select(2);
    EXPECT_EQ(deletedGame(g()), 0);
    // A move mark such as "$1" counts as a comment even when there is no text in braces.
    EXPECT_EQ(commentsGame(g()), 1);
    select(3);
    EXPECT_EQ(commentsGame(g()), 0);
    EXPECT_EQ(isError(), 0);
}

TEST_F(Questions, VariationsBeforeAndAfterDecoding) {
    // 6 move bytes (e4 e5 FF c5 80 Nf3) against 2 header moves; then 3 bytes against 2.
    open({{.moves = "e2e4 e7e5 (c7c5) g1f3"}, {.moves = "e2e4 e7e5 g1f3"}});
    select(1);
    EXPECT_EQ(variationsGame(g()), 1);
    // Before decoding, plies is only an estimate from the header: 2 moves give 4. Decoding
    // replaces it with the true length of the main line, 3, in which the variation c7c5 is not
    // counted.
    EXPECT_EQ(g()->plies, 4);
    Move *first = mainLineGame(g());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(isError(), 0);
    EXPECT_EQ(g()->plies, 3);
    EXPECT_EQ(variationsGame(g()), 1);
    select(2);
    // Here 3 move bytes do not exceed what 2 moves can need, so no variation is reported even
    // before decoding.
    EXPECT_EQ(variationsGame(g()), 0);
    ASSERT_NE(mainLineGame(g()), nullptr);
    EXPECT_EQ(g()->plies, 3);
    EXPECT_EQ(variationsGame(g()), 0);
}

TEST_F(Questions, MainLine) {
    open({{.moves = "e2e4 e7e5 g1f3"}, {}});
    select(1);
    Move *first = mainLineGame(g());
    ASSERT_NE(first, nullptr);
    // By the square formula e2 is 33 and e4 is 35.
    EXPECT_EQ(first->from, e2);
    EXPECT_EQ(first->to, e4);
    EXPECT_NE(g()->flags & GameMovesLoaded, 0);
    emptyGameFile(); // decoded once: nothing is read or decoded again
    EXPECT_EQ(mainLineGame(g()), first);
    EXPECT_EQ(isError(), 0);

    // A game without moves is loaded with an empty main line.
    select(2);
    EXPECT_EQ(mainLineGame(g()), nullptr);
    EXPECT_EQ(isError(), 0);
    // The flag, not the pointer, tells that decoding succeeded: a null main line with the flag set
    // and no error is a game without moves.
    EXPECT_NE(g()->flags & GameMovesLoaded, 0);
}

TEST_F(Questions, FailedDecodingLeavesThePartialTreeAndTriesAgain) {
    // Three plies make 2 moves, so a header claiming 5 fails the count check after all the moves
    // have been decoded.
    open({{.moves = "e2e4 e7e5 g1f3", .moveCount = 5}});
    select(1);
    Move *first = mainLineGame(g());
    EXPECT_EQ(errorState.code, ErrorMoveCount);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    ASSERT_NE(first->next->next, nullptr);
    EXPECT_EQ(first->next->next->next, nullptr);
    // The header stays loaded but the moves are not marked as loaded. That is why the next call
    // decodes again and raises the same error, instead of passing the partial tree off as
    // complete.
    EXPECT_EQ(g()->flags & GameMovesLoaded, 0);
    EXPECT_NE(g()->flags & GameHeaderLoaded, 0);
    clearError();
    EXPECT_NE(mainLineGame(g()), nullptr);
    EXPECT_EQ(errorState.code, ErrorMoveCount);
}

TEST_F(Questions, UnreadableRecordRaisesItsErrorAtEveryHeaderQuestion) {
    // The record ends inside its players text.
    open({karpovKasparov, {.players = "Tal-Botvinnik", .year = 1960, .keep = 18}});
    select(2);
    // Each question on its own, the error cleared before it: the read error comes again.
    using Question = bool (*)(Game *);
    // Each entry is true when the question gives its neutral answer. The text questions must
    // return an empty string, as they are dereferenced here, while the ECO, main line and player
    // name questions return null. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const std::vector<std::pair<const char *, Question>> questions = {
        {"numberGame", [](Game *x) { return numberGame(x) == 2; }},
        {"playersGame", [](Game *x) { return *playersGame(x) == '\0'; }},
        {"sourceGame", [](Game *x) { return *sourceGame(x) == '\0'; }},
        {"hasHyphenGame", [](Game *x) { return hasHyphenGame(x) == 0; }},
        {"placeGame", [](Game *x) { return *placeGame(x) == '\0'; }},
        {"roundGame", [](Game *x) { return roundGame(x) == 0; }},
        {"eventGame", [](Game *x) { return *eventGame(x) == '\0'; }},
        {"annotatorGame", [](Game *x) { return *annotatorGame(x) == '\0'; }},
        {"yearGame", [](Game *x) { return yearGame(x) == 0; }},
        {"resultGame", [](Game *x) { return resultGame(x) == 0; }},
        {"ecoGame", [](Game *x) { return ecoGame(x) == nullptr; }},
        {"ecoMajorGame", [](Game *x) { return ecoMajorGame(x) == nullptr; }},
        {"deletedGame", [](Game *x) { return deletedGame(x) == 0; }},
        {"markedGame", [](Game *x) { return markedGame(x) == 0; }},
        {"initialPositionGame", [](Game *x) { return initialPositionGame(x) == 0; }},
        {"commentsGame", [](Game *x) { return commentsGame(x) == 0; }},
        {"variationsGame", [](Game *x) { return variationsGame(x) == 0; }},
        {"validGame", [](Game *x) { return validGame(x) == 0; }},
        {"mainLineGame", [](Game *x) { return mainLineGame(x) == nullptr; }},
        {"whiteGame", [](Game *x) { return whiteGame(x) == nullptr; }},
        {"blackGame", [](Game *x) { return blackGame(x) == nullptr; }},
    };
    for (const auto &[name, question] : questions) {
        clearError();
        EXPECT_TRUE(question(g())) << name;
        EXPECT_EQ(errorState.code, ErrorTextRead) << name;
        // A failed load leaves neither a record nor a loaded flag behind. If either stayed, the
        // next question would take the header as present and answer without raising the error.
        EXPECT_EQ(g()->record, nullptr) << name;
        EXPECT_EQ(g()->flags, GameSelected) << name;
    }
    clearError();
    // The no-load questions read nothing and raise nothing.
    EXPECT_EQ(movesGame(g()), 0);
    EXPECT_EQ(flags2Game(g()), 0);
    EXPECT_EQ(eloWhiteGame(g()), 0);
    EXPECT_EQ(eloBlackGame(g()), 0);
    EXPECT_EQ(isError(), 0);
}

TEST_F(Questions, UnselectedGameAnswersFromEmptyFieldsAndRaisesNothing) {
    open({karpovKasparov});
    // Run twice: on a game never selected, and again on one whose selection was lost.
    auto check = [this]() {
        EXPECT_EQ(numberGame(g()), 0);
        EXPECT_STREQ(playersGame(g()), "");
        EXPECT_STREQ(sourceGame(g()), "");
        EXPECT_EQ(hasHyphenGame(g()), 0);
        EXPECT_STREQ(placeGame(g()), "");
        EXPECT_EQ(roundGame(g()), 0);
        EXPECT_EQ(yearGame(g()), 0);
        EXPECT_EQ(resultGame(g()), 0);
        EXPECT_EQ(ecoGame(g()), nullptr);
        EXPECT_EQ(ecoMajorGame(g()), nullptr);
        EXPECT_EQ(initialPositionGame(g()), 0);
        EXPECT_EQ(commentsGame(g()), 0);
        EXPECT_EQ(variationsGame(g()), 0);
        // Valid means that no load failed, so a game with nothing selected still answers 1.
        EXPECT_EQ(validGame(g()), 1);
        EXPECT_EQ(mainLineGame(g()), nullptr);
        EXPECT_EQ(reloadHeaderGame(g()), 0);
        EXPECT_EQ(isError(), 0);
    };
    check();
    // A failed selection leaves the game that was selected empty.
    select(1);
    // Loads the header first, so that the failed selection has real values to wipe out. The
    // database holds one game, which puts number 2 out of range.
    EXPECT_EQ(yearGame(g()), 1985);
    EXPECT_EQ(selectGame(g(), 2, base), 0);
    EXPECT_EQ(errorState.code, ErrorGameRange);
    clearError();
    check();
}

TEST_F(Questions, ReloadAnswersTheRecordSizeAndLeavesTheHeaderLoaded) {
    // 14 header bytes + 15 + 11 text bytes + 3 move bytes; a set-up game adds 33.
    open({karpovKasparov,
          {.players = "A-B", .setup = "4k3/8/8/8/8/8/8/4K3 w", .moves = "e1e2"},
          {.players = "Tal-Botvinnik", .keep = 18}});
    select(1);
    EXPECT_EQ(reloadHeaderGame(g()), 43);
    emptyGameFile();
    EXPECT_EQ(validGame(g()), 1);
    EXPECT_EQ(yearGame(g()), 1985);
    EXPECT_EQ(isError(), 0);
    // TearDown closes any base that is not null, so the pointer is cleared with the close. The
    // database is then written anew because its game file was emptied above.
    closeCBase(base);
    base = nullptr;
    open({karpovKasparov,
          {.players = "A-B", .setup = "4k3/8/8/8/8/8/8/4K3 w", .moves = "e1e2"},
          {.players = "Tal-Botvinnik", .keep = 18}});
    select(2);
    // The players text "A-B" takes 3 bytes, the single move 1 and the set-up position 33, which
    // makes 51 with the header.
    EXPECT_EQ(reloadHeaderGame(g()), 14 + 3 + 1 + 33);
    EXPECT_EQ(initialPositionGame(g()), 0);
    select(3);
    // The record keeps 18 bytes: 14 of header and only 4 of the 13 in "Tal-Botvinnik". The size
    // answer is then 0 with the read error raised.
    EXPECT_EQ(reloadHeaderGame(g()), 0);
    EXPECT_EQ(errorState.code, ErrorTextRead);
    EXPECT_EQ(g()->record, nullptr);
}

TEST_F(Questions, ReloadOnALoadedGameReadsAfresh) {
    open({{.players = "A-B", .deleted = true, .setup = "4k3/8/8/8/8/8/8/4K3 w", .moves = "e1e2"}});
    select(1);
    ASSERT_NE(mainLineGame(g()), nullptr);
    EXPECT_STREQ(whiteGame(g()), "A");
    EXPECT_EQ(reloadHeaderGame(g()), 14 + 3 + 1 + 33);
    // The exact comparison shows that the moves-loaded flag set by mainLineGame is gone, while the
    // deleted flag has been read again from the record.
    EXPECT_EQ(g()->flags, GameSelected | GameHeaderLoaded | GameDeleted);
    EXPECT_EQ(g()->mainLine, nullptr);
    ASSERT_NE(mainLineGame(g()), nullptr);
    EXPECT_EQ(isError(), 0);
}

// Unlike a record that cannot be read, an illegal result does not undo the load: the result
// becomes 0, the other fields keep their values, and the error comes only from the question that
// loaded the header.
TEST_F(Questions, IllegalResultLoadsTheHeaderWithErrorPending) {
    open({{.players = "A-B", .year = 1970, .result = 4}});
    select(1);
    EXPECT_EQ(validGame(g()), 0);
    EXPECT_EQ(errorState.code, ErrorResult);
    clearError();
    EXPECT_EQ(resultGame(g()), 0);
    EXPECT_EQ(yearGame(g()), 1970);
    EXPECT_EQ(validGame(g()), 1); // loaded already: the error is not raised again
}

struct RoundCase {
    std::string source;
    int round;
};

// The round is the number directly after an opening bracket, from 1 to 39. Leading zeros and a
// missing closing bracket do no harm, but a blank before the digits does. A bracket that gives no
// acceptable number is passed over for a later one: "(40) x (7)" gives 7, and a number too large
// for an integer must not wrap into the range.
TEST_F(Questions, RoundRule) {
    const std::vector<RoundCase> cases = {
        {"Linares (12)", 12},
        {"Linares (40)", 0},
        {"Linares ( 3)", 0},
        {"Linares (3a)", 3},
        {"Linares (40) x (7)", 7},
        {"(x)(39)", 39},
        {"(0)", 0},
        {"(1", 1},
        {"(", 0},
        {"(007)", 7},
        {"12", 0},
        {"(99999999999999999999)(2)", 2},
        {"((5)", 5},
        {"", 0},
    };
    std::vector<fixture::GameDescription> games;
    for (const RoundCase &c : cases) games.push_back({.source = c.source});
    open(games);
    for (size_t i = 0; i < cases.size(); ++i) {
        select(static_cast<int32_t>(i + 1));
        EXPECT_EQ(roundGame(g()), cases[i].round) << cases[i].source;
    }
}

} // namespace
